/*
 * Exercises the free functions behind the job particulars: typed or chosen texts are checked and
 * turned into codes and names, the code list is split into lines and filtered by state, district
 * and kind of area, and the finished values are copied into a job and the workspace. Message texts
 * are compared in full, so a changed word in one breaks its case here. The two Code Maintenance
 * cases work on real files reached through ThePaths(), with a recording launcher and a fake
 * message service in place of the real ones. That launcher is installed as a global pointer and
 * has to be taken out again before the case ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "output/ReportViewers.h"
#include "platform/Fakes.h"
#include "platform/FileSystem.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/ScopeExit.h"
#include "shell/JobInfoForm.h"
#include "support/FailWritesTo.h"
#include "support/TempPaths.h"

namespace {

// A small list: the line of a Johor town, a duplicate district line, a
// mukim, a small town, a short line and one of another state.
const char* const kInfoFormList =
    "010140|X|JOHOR BAHRU|BANDAR X|\r\n"
    "\r\n"
    "   010105|X|JOHOR BAHRU|MUKIM Y|   \n"
    "010275|X|BATU PAHAT|PEKAN Z|\n"
    "0103\n"
    "100141|X|PETALING|SHAH ALAM|\n";

}  // namespace

// The limit is 18 characters for one number. A text holding two numbers joined by '&' is measured
// number by number, and the message quotes only the number that is too long.
TEST(JobInfoForm, SurveyFileNumberLongerThanItsColumnIsRefusedAsTyped) {
    FormMessage message;
    // Exactly 18 characters, the longest number that still passes.
    EXPECT_TRUE(CheckSurveyFileNumber("JUPEM/PHG/BTG/0781", message));
    // The whole text has 19 characters, but the blanks round the '&' part it into two numbers of
    // 8, so it passes.
    EXPECT_TRUE(CheckSurveyFileNumber("111/2026 & 222/2026", message));
    EXPECT_FALSE(CheckSurveyFileNumber("JUPEM/PHG/BTG/2026/0781", message));
    EXPECT_EQ(message.m_text, "The survey file number \"JUPEM/PHG/BTG/2026/0781\" has 23 characters; "
                              "the .job file holds 18 !");
    EXPECT_EQ(message.m_caption, "Warning");
    // No blank after the '&': the second number is checked whole, its
    // first letter kept.
    EXPECT_FALSE(CheckSurveyFileNumber("PU/CONTOH/2026/118&PU/CONTOH/2026/1190", message));
    // The first number has 18 characters and passes; only the second, with 19, is quoted.
    EXPECT_EQ(message.m_text, "The survey file number \"PU/CONTOH/2026/1190\" has 19 characters; "
                              "the .job file holds 18 !");
    // 37 characters in all, yet 18 on each side of the '&', the longest pair that passes.
    EXPECT_TRUE(CheckSurveyFileNumber("PU/CONTOH/2026/118&PU/CONTOH/2026/119", message));
}

// The mode number picks both the labels of the form and the states offered: modes 21 and 22 offer
// a single state each, mode 23 a list of fifteen.
TEST(JobInfoForm, RegionTextsAndStatesFollowTheRegionMode) {
    const JobInfoRegionTexts brunei = RegionTextsFor(22);
    EXPECT_STREQ(brunei.m_surveyFile, "Rujukan");
    EXPECT_STREQ(brunei.m_landOfficeFile, "File Pejabat Tanah");
    EXPECT_STREQ(brunei.m_sheet, "Syit RSO");
    EXPECT_EQ(StateEntriesFor(22), std::vector<std::string>{"22 BRUNEI"});
    EXPECT_EQ(StateEntriesFor(21), std::vector<std::string>{"21 SABAH"});
    EXPECT_STREQ(RegionTextsFor(21).m_landOfficeFile, "Title .");
    EXPECT_STREQ(RegionTextsFor(23).m_surveyFile, "File Pejabat Ukur");
    // A mode without texts of its own gives an empty string and not a null pointer; EXPECT_STREQ
    // would fail on null.
    EXPECT_STREQ(RegionTextsFor(7).m_sheet, "");
    const std::vector<std::string> states = StateEntriesFor(23);
    ASSERT_EQ(states.size(), 15u);
    EXPECT_EQ(states.front(), "01 JOHOR");
    // The list is not sorted by code: 08 stands at index 6 and 07 at index 8. An index into it can
    // therefore not be worked out from a state code; the entry has to be searched for.
    EXPECT_EQ(states[6], "08 PERAK");
    EXPECT_EQ(states[8], "07 PULAU PINANG");
    EXPECT_EQ(states.back(), "21 SABAH");
}

TEST(JobInfoForm, CodeListLinesAreTrimmedSplitAndSkippedWhenEmpty) {
    const std::vector<std::string> lines = SplitCodeList(kInfoFormList);
    // The sample has six rows, one of them blank; the blank row gives no entry, so the indices
    // below count the remaining five.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "010140|X|JOHOR BAHRU|BANDAR X|");
    EXPECT_EQ(lines[1], "010105|X|JOHOR BAHRU|MUKIM Y|");
    EXPECT_EQ(lines[3], "0103");
    // 7 characters and 113 more make 120. A line is cut after 99 characters and the rest becomes a
    // line of its own, 99 + 21 = 120, so no text is lost.
    const std::string longLine = "010140|" + std::string(113, 'A');
    const std::vector<std::string> split = SplitCodeList(longLine + "\n");
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].size(), 99u);
    EXPECT_EQ(split[1].size(), 21u);
}

// A line whose code is no number is named with its line of the file and
// left out of every list, not filed under a code no one can choose.
TEST(JobInfoForm, CodeListLinesWhoseCodeIsNoNumberAreNamed) {
    std::vector<std::string> faults;
    const std::vector<std::string> lines =
        SplitCodeList("010701|JH|DAERAH A|MUKIM 1|\n\n01O745|JH|DAERAH A|BANDAR A|\r\n"
                      "  0107x2|JH|DAERAH A|PEKAN A|\n0103\n010712|JH|DAERAH A|MUKIM 2|\n",
                      &faults);
    EXPECT_EQ(lines, (std::vector<std::string>{"010701|JH|DAERAH A|MUKIM 1|", "0103",
                                               "010712|JH|DAERAH A|MUKIM 2|"}));
    EXPECT_EQ(faults, (std::vector<std::string>{"line 3 \"01O745|JH|DAERAH A|BANDAR A|\"",
                                                "line 4 \"0107x2|JH|DAERAH A|PEKAN A|\""}));
    // The bare "0103" is a number and so no fault; it still gives district 03, with an empty name
    // after the blank.
    EXPECT_EQ(DistrictEntries(lines, "01"), (std::vector<std::string>{"07 DAERAH A", "03 "}));
    const FormMessage said = CodeListFaultMessage("/install/codec.txt", faults);
    EXPECT_EQ(said.m_text, "The code list /install/codec.txt holds lines whose code is no number; their "
                           "places are left out:\nline 3 \"01O745|JH|DAERAH A|BANDAR A|\"\nline 4 "
                           "\"0107x2|JH|DAERAH A|PEKAN A|\"");
    EXPECT_EQ(said.m_caption, "Warning");
    // The shipped list has none.
    faults.clear();
    // Read as bytes, so the line ends reach SplitCodeList just as the file holds them.
    std::ifstream shipped(std::filesystem::path(VLX_SOURCE_DIR) / "data" / "codec.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    // A file that could not be opened also reads as empty text and would give no faults, so the
    // check below would pass without having looked at anything.
    ASSERT_FALSE(text.empty());
    SplitCodeList(text, &faults);
    EXPECT_TRUE(faults.empty());
}

// Fields are counted from 0, so index 3 is the fourth. The closing '|' is optional for the last
// field, and an index past the end gives an empty text instead of an error.
TEST(JobInfoForm, FieldsReadAsEmptyWhenMissingAndTheLastRunsToTheEnd) {
    EXPECT_EQ(CodeListField("010140|X|JOHOR BAHRU|BANDAR X|", 3), "BANDAR X");
    EXPECT_EQ(CodeListField("010140|X|JOHOR BAHRU|BANDAR X", 3), "BANDAR X");
    EXPECT_EQ(CodeListField("010140|X", 2), "");
    EXPECT_EQ(CodeListField("0101", 3), "");
}

// The code is read in pairs of digits: 010140 is state 01, district 01, place 40. The first two
// pairs decide here, so 010140 and 010105 fall together into one entry "01 JOHOR BAHRU", placed
// where the first of them stood.
TEST(JobInfoForm, DistrictsOfAStateAppearOnce) {
    const std::vector<std::string> lines = SplitCodeList(kInfoFormList);
    EXPECT_EQ(DistrictEntries(lines, "01"), (std::vector<std::string>{"01 JOHOR BAHRU", "02 BATU PAHAT", "03 "}));
    EXPECT_EQ(DistrictEntries(lines, "10"), std::vector<std::string>{"01 PETALING"});
    // A state without lines gives an empty list, not an error.
    EXPECT_TRUE(DistrictEntries(lines, "22").empty());
}

// The key is the four digits of state and district; the last pair of the code then decides the
// kind of area. Area 0 takes 40 and 41 here, area 1 takes 05 and area 2 takes 75.
TEST(JobInfoForm, PlacesFollowTheAreaType) {
    const std::vector<std::string> lines = SplitCodeList(kInfoFormList);
    struct Case {
        const char* key;
        int area;
        std::vector<std::string> places;
    };
    // "0101" has a place in areas 0 and 1 but none in area 2. "0103" has no third pair of digits,
    // so it offers no place even though its district is listed.
    const Case cases[] = {
        {"0101", 0, {"40 BANDAR X"}}, {"0101", 1, {"05 MUKIM Y"}}, {"0101", 2, {}},
        {"0102", 2, {"75 PEKAN Z"}},  {"0103", 1, {}},            {"1001", 0, {"41 SHAH ALAM"}},
    };
    for (const Case& c : cases) EXPECT_EQ(PlaceEntries(lines, c.key, c.area), c.places) << c.key << " " << c.area;
    // These are the edges of the ranges: 39 still belongs to area 1, 69 to area 0, and 70 is the
    // first code of area 2 and no longer one of area 0.
    EXPECT_TRUE(PlaceCodeInArea("69", 0));
    EXPECT_TRUE(PlaceCodeInArea("39", 1));
    EXPECT_TRUE(PlaceCodeInArea("70", 2));
    EXPECT_FALSE(PlaceCodeInArea("70", 0));
}

// A stored code and name are joined into a text such as "01 JOHOR" and looked up as the beginning
// of an entry. The result is the index in the list, or -1 where nothing begins that way.
TEST(JobInfoForm, StoredParticularsSelectTheirEntry) {
    const std::vector<std::string> states = StateEntriesFor(23);
    EXPECT_EQ(FindEntryByPrefix(states, CodedEntryText(1, "JOHOR")), 0);
    // Code 7 becomes "07" and the shortened lower-case name still finds "07 PULAU PINANG" at index
    // 8, so neither the case nor the missing end of the name matters.
    EXPECT_EQ(FindEntryByPrefix(states, CodedEntryText(7, "pulau")), 8);
    EXPECT_EQ(FindEntryByPrefix(states, CodedEntryText(99, "NEGERI CONTOH")), -1);
    EXPECT_EQ(CodedEntryText(5, "MUKIM Y"), "05 MUKIM Y");
}

// Leading digits give the code and the rest the name in capitals. One digit is enough, a code
// alone leaves the name empty, and a text without digits gives code 0.
TEST(JobInfoForm, TypedDistrictsAndPlacesGiveCodeAndName) {
    struct Case {
        const char* text;
        int16_t code;
        const char* name;
    };
    const Case cases[] = {{"7", 7, ""}, {"01 johor bahru", 1, "JOHOR BAHRU"}, {"12", 12, ""}, {"ab", 0, ""}};
    for (const Case& c : cases) {
        const CodedChoice choice = ReadCodedChoice(c.text);
        EXPECT_EQ(choice.m_code, c.code) << c.text;
        EXPECT_EQ(choice.m_name, c.name) << c.text;
    }
}

// Each row spoils a single field, so the message shows which check answered. The faults in the
// length of the section come with an empty caption, the missing fields with "Warning".
TEST(JobInfoForm, DoneChecksThePlaceInOrder) {
    struct Case {
        JobPlaceInput input;
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {{"", "01 A", "40 B", "001"}, "Which State !", "Warning"},
        {{"01 JOHOR", "", "40 B", "001"}, "Which District !", "Warning"},
        {{"01 JOHOR", "01 A", "", "001"}, "Which Town ?", "Warning"},
        {{"01 JOHOR", "01 A", "40 B", ""}, "Which Section !", "Warning"},
        {{"01 JOHOR", "01 A", "40 B", "12"}, "Invalid Section Code ! Must Be 3 Characters !", ""},
        {{"01 JOHOR", "01 A", "40 B", " 1234 "}, "Invalid Section Code ! Must Be 3 Characters !", ""},
    };
    // The section is measured after trimming: " 1234 " is refused for its 4 characters, not for
    // the 6 typed.
    for (const Case& c : cases) {
        JobPlace place;
        FormMessage message;
        EXPECT_FALSE(CheckJobPlace(c.input, place, message)) << c.text;
        EXPECT_EQ(message.m_text, c.text);
        EXPECT_EQ(message.m_caption, c.caption);
    }
}

// The accepting side of the check: the names come back in capitals, a district typed as a bare "7"
// keeps an empty name, and " 123 " is stored trimmed as text and also as the number 123.
TEST(JobInfoForm, DoneTakesTheTrimmedSectionAndTypedCodes) {
    JobPlace place;
    FormMessage message;
    ASSERT_TRUE(CheckJobPlace({"01 johor", "7", "40 bandar x", " 123 "}, place, message));
    EXPECT_EQ(place.m_stateCode, 1);
    EXPECT_EQ(place.m_stateName, "JOHOR");
    EXPECT_EQ(place.m_district.m_code, 7);
    EXPECT_EQ(place.m_district.m_name, "");
    EXPECT_EQ(place.m_place.m_code, 40);
    EXPECT_EQ(place.m_place.m_name, "BANDAR X");
    EXPECT_EQ(place.m_section, "123");
    EXPECT_EQ(place.m_sectionCode, 123);
}

TEST(JobInfoForm, MissingListMessageNamesThePath) {
    const FormMessage message = MissingCodeListMessage("/opt/vlx/codec.txt");
    EXPECT_EQ(message.m_text, "/opt/vlx/codec.txt Not Found !\nPlease copy the file !");
    EXPECT_EQ(message.m_caption, "Error");
}

// The year of the clock is passed in, so the rows give the same answer in whatever year the tests
// run. Days run from 1 to 31, months to 12 and years from 1951 to the clock year. Each part is
// judged alone; no row ties a day to its month.
TEST(JobInfoForm, DatePartsAcceptTheirRangeUpToTheClockYear) {
    struct Case {
        const char* text;
        DateStage stage;
        int clockYear;
        bool valid;
    };
    // Blanks before the number are accepted, as in " 3", but a sign, a letter behind the digits or
    // a second number is refused. The same limit moves with the clock: 2020 is too late for 2019,
    // while 2026 is allowed in 2026.
    const Case cases[] = {
        {"0", kDateDay, 2019, false},    {"1", kDateDay, 2019, true},      {"31", kDateDay, 2019, true},
        {"32", kDateDay, 2019, false},   {"13", kDateMonth, 2019, false},  {"12", kDateMonth, 2019, true},
        {"1950", kDateYear, 2019, false}, {"1951", kDateYear, 2019, true}, {"2019", kDateYear, 2019, true},
        {"2020", kDateYear, 2019, false}, {"2026", kDateYear, 2026, true}, {"2027", kDateYear, 2026, false},
        {"1x", kDateDay, 2019, false},   {"", kDateDay, 2019, false},     {"3x", kDateMonth, 2019, false},
        {"1 2", kDateMonth, 2019, false}, {" 3", kDateMonth, 2019, true},  {"+3", kDateMonth, 2019, false},
        {"-1", kDateDay, 2019, false},
    };
    for (const Case& c : cases) {
        // No valid row holds -1, so a call that answers true without storing the number is caught.
        int16_t value = -1;
        EXPECT_EQ(ReadDatePart(c.text, c.stage, c.clockYear, value), c.valid) << c.text << " " << c.clockYear;
        if (c.valid) {
            EXPECT_EQ(value, std::stoi(c.text));
        }
    }
    // The one check that reads the real clock; it fails on a machine whose date is set before
    // 2024.
    EXPECT_GE(CurrentClockYear(), 2024);
}

// Neighbouring fields are given different values, such as four dates with different years and the
// names A to D, so a copy that swaps two of them shows up.
TEST(JobInfoForm, ApplyCopiesEveryParticularAndTheOfficeToTheWorkspace) {
    Workspace workspace;
    JobInfo work;
    work.SetStateName("JOHOR");
    work.SetDistrict("DAERAH CONTOH A");
    work.SetMukim("MUKIM CONTOH 2");
    work.SetSection("004");
    work.SetStateCode(1);
    work.SetDistrictCode(3);
    work.SetMukimCode(5);
    work.SetSectionCode(4);
    work.SetStandardSheet("SP-12");
    work.SetSurveyFileRef("PU 1/2");
    work.SetLandOfficeFileRef("PT 3/4");
    work.SetSurveyClass(3);
    work.SetDistanceUnit(kDistanceChain);
    work.SetSurveyedBy("A");
    work.SetComputedBy("B");
    work.SetCheckedBy("C");
    work.SetApprovedBy("D");
    // The arguments are day, month and year: the checks below read month 4 from (3, 4, 2002) and
    // day 5 from (5, 6, 2003).
    work.SetApprovedDate(SurveyDate(1, 2, 2001));
    work.SetCheckedDate(SurveyDate(3, 4, 2002));
    work.SetComputedDate(SurveyDate(5, 6, 2003));
    work.SetCompletionDate(SurveyDate(7, 8, 2004));
    work.SetOfficeName("PEJABAT CONTOH");
    work.GetCalVol(2).SetName("K/CONTOH");
    work.GetCalVol(2).SetVolume(9);
    work.GetCalVol(2).SetStartPage(4);
    work.GetCalVol(2).SetEndPage(7);
    work.SetSheetType(kSheetSyitRso);
    work.SetAreaType(kAreaSmallTown);
    work.SetDistanceDecimals(1);
    work.SetLastLineNumber(77);

    // The target starts with its own decimals and line counter, 2 and 5 against 1 and 77 in the
    // source, so an unwanted copy of either would be seen.
    JobInfo target;
    target.SetDistanceDecimals(2);
    target.SetLastLineNumber(5);
    ApplyJobInfoValues(work, target, workspace);

    EXPECT_EQ(target.GetStateName(), "JOHOR");
    EXPECT_EQ(target.GetDistrict(), "DAERAH CONTOH A");
    EXPECT_EQ(target.GetMukim(), "MUKIM CONTOH 2");
    EXPECT_EQ(target.GetSection(), "004");
    EXPECT_EQ(target.GetStateCode(), 1);
    EXPECT_EQ(target.GetDistrictCode(), 3);
    EXPECT_EQ(target.GetMukimCode(), 5);
    EXPECT_EQ(target.GetSectionCode(), 4);
    EXPECT_EQ(target.GetStandardSheet(), "SP-12");
    EXPECT_EQ(target.GetSurveyFileRef(), "PU 1/2");
    EXPECT_EQ(target.GetLandOfficeFileRef(), "PT 3/4");
    EXPECT_EQ(target.GetSurveyClass(), 3);
    EXPECT_EQ(target.GetDistanceUnit(), kDistanceChain);
    EXPECT_EQ(target.GetSurveyedBy() + target.GetComputedBy() + target.GetCheckedBy() + target.GetApprovedBy(), "ABCD");
    EXPECT_EQ(target.GetApprovedDate().m_year, 2001);
    EXPECT_EQ(target.GetCheckedDate().m_month, 4);
    EXPECT_EQ(target.GetComputedDate().m_day, 5);
    EXPECT_EQ(target.GetCompletionDate().m_year, 2004);
    EXPECT_EQ(target.GetOfficeName(), "PEJABAT CONTOH");
    // The office name goes to two places, the job and the workspace, and both have to agree
    // afterwards.
    EXPECT_EQ(workspace.GetOfficeName(), "PEJABAT CONTOH");
    EXPECT_EQ(target.GetCalVol(2).GetName(), "K/CONTOH");
    EXPECT_EQ(target.GetCalVol(2).GetVolume(), 9);
    EXPECT_EQ(target.GetCalVol(2).GetStartPage(), 4);
    EXPECT_EQ(target.GetCalVol(2).GetEndPage(), 7);
    EXPECT_EQ(target.GetSheetType(), kSheetSyitRso);
    EXPECT_EQ(target.GetAreaType(), kAreaSmallTown);
    // Only the particulars travel: decimals and counters stay.
    EXPECT_EQ(target.GetDistanceDecimals(), 2);
    EXPECT_EQ(target.GetLastLineNumber(), 5);
    // The decimals fall as the class number rises. The class copied above is 3, which would mean
    // one decimal, but the target kept its 2: applying the values does not derive the decimals
    // from the class.
    EXPECT_EQ(ClassDistanceDecimals(1), 3);
    EXPECT_EQ(ClassDistanceDecimals(2), 2);
    EXPECT_EQ(ClassDistanceDecimals(3), 1);
}

// Code Maintenance with a text editor that cannot start: after the Info
// text, the warning names the editor and the user's copy of the list,
// which stays made and backed up.
TEST(JobInfoForm, CodeMaintenanceNamesTheEditorAndTheListWhenNoEditorStarts) {
    // Made before the files are written, so the list below and the copies made from it land in
    // temporary folders.
    const ScopedTempPaths paths;
    FakeMessageService messages;
    RecordingLauncher launcher;
    launcher.SetRoleProgram(LaunchRole::TextEditor, "no-such-editor");
    // A refusal from the launcher stands for an editor that cannot be started.
    launcher.m_answer = false;
    SetLauncher(&launcher);
    // Declared after the launcher and so destroyed before it: the global pointer is cleared while
    // the launcher still lives, even when an ASSERT leaves the test early.
    const ScopeExit restore([] { SetLauncher(nullptr); });
    {
        // The inner block closes the stream, so the whole list is on disk before Code Maintenance
        // reads it. It is written only to the install folder; the copy in the config folder has to
        // come from the run itself.
        std::ofstream out(ThePaths().InstallDir() / "codec.txt", std::ios::binary);
        out << kInfoFormList;
    }
    // The answer is true although no editor started; that failure is told by the second message
    // alone.
    EXPECT_TRUE(RunCodeMaintenance());
    const std::filesystem::path user = ThePaths().ConfigDir() / "codec.txt";
    EXPECT_TRUE(std::filesystem::exists(user));
    EXPECT_TRUE(std::filesystem::exists(ThePaths().ConfigDir() / "codec.bak"));
    ASSERT_EQ(launcher.m_calls.size(), 1u);
    EXPECT_EQ(launcher.m_calls[0].program, "no-such-editor");
    ASSERT_EQ(messages.m_calls.size(), 2u);
    EXPECT_EQ(messages.m_calls[0].text, kCodeMaintenanceInfo);
    EXPECT_EQ(messages.m_calls[1].text, ViewerFailedText("no-such-editor", user.string()));
    EXPECT_EQ(messages.m_calls[1].caption, "Warning");
    EXPECT_NE(messages.m_calls[1].text.find(PathText(user)), std::string::npos);
}

namespace {

// Reads the bytes unchanged, so line ends count in the comparison. A missing file gives an empty
// text, which matches neither of the texts expected below.
std::string BackupText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The backup Code Maintenance announces exists before it is announced; one
// that cannot be written (a read-only codec.bak, a full disk) is named with
// its reason, keeps its old text, and the list is not opened for changes.
TEST(JobInfoForm, CodeMaintenanceAnnouncesOnlyABackupThatWasWritten) {
    const ScopedTempPaths paths;
    RecordingLauncher launcher;
    SetLauncher(&launcher);
    const ScopeExit restore([] { SetLauncher(nullptr); });
    const std::filesystem::path user = ThePaths().ConfigDir() / "codec.txt";
    const std::filesystem::path backup = ThePaths().ConfigDir() / "codec.bak";
    // An ofstream does not create folders, and this case writes the user's list itself before the
    // first run.
    std::filesystem::create_directories(user.parent_path());
    // A null failWritesTo means that only the permission bits can stop the write; a null reason
    // marks the row in which the backup succeeds.
    struct Case {
        const char* name;
        bool readOnly;
        const char* failWritesTo;
        const char* reason;
    };
    const Case cases[] = {
        {"read-only backup", true, nullptr, "cannot replace it: Permission denied"},
        {"full disk", false, "codec.bak", "write failed: No space left on device"},
        {"written", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream(user, std::ios::binary) << kInfoFormList;
            // The row before may have left the backup at mode 0444, which would stop the rewrite
            // below. In the first row there is no backup yet, and that error is dropped.
            std::error_code ignored;
            std::filesystem::permissions(backup, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ignored);
            std::ofstream(backup, std::ios::binary) << "the backup before";
        }
        // The mode is changed only after the old text is written, since the same file could not be
        // opened for writing afterwards.
        if (c.readOnly) ASSERT_EQ(::chmod(backup.c_str(), 0444), 0);
        FailingFileOps ownerBits;
        ownerBits.ownerBitsOnly = true;  // as for a user who is not root
        // Built in each row but put to use only where a name is given; the "-" merely fills the
        // argument in the others.
        FailWritesTo fullDisk(c.failWritesTo ? c.failWritesTo : "-");
        // The cast gives both branches the common type FileOps*; pointers to two different derived
        // classes would not compile here.
        FileOps* ops = c.failWritesTo ? static_cast<FileOps*>(&fullDisk) : &ownerBits;
        FakeMessageService messages;
        launcher.m_calls.clear();
        bool ran = false;
        {
            // The replaced file operations hold for this one call; the checks that follow run with
            // the usual ones back in place.
            ScopedFileOps scoped(ops);
            ran = RunCodeMaintenance();
        }
        ASSERT_EQ(messages.m_calls.size(), 1u);
        if (!c.reason) {
            EXPECT_TRUE(ran);
            EXPECT_EQ(messages.m_calls[0].text, kCodeMaintenanceInfo);
            // The backup holds the list as it was before the editor could change it, byte for
            // byte.
            EXPECT_EQ(BackupText(backup), kInfoFormList);
            EXPECT_EQ(launcher.m_calls.size(), 1u);
            continue;
        }
        EXPECT_FALSE(ran);
        EXPECT_EQ(messages.m_calls[0].text,
                  "The backup copy " + backup.string() + " of the code list could not be written !\nCannot write \"" +
                      backup.string() + "\": " + c.reason + "\nThe code list has not been opened for changes.");
        EXPECT_EQ(messages.m_calls[0].caption, "Warning");
        // A failed write must not cost the user the earlier backup, so the old text has to be
        // there in full and not cut short or empty.
        EXPECT_EQ(BackupText(backup), "the backup before");
        EXPECT_TRUE(launcher.m_calls.empty());
    }
}
