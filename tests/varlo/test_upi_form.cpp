// "Set UPI Code" without its window: the code list as read, the job's codes
// preselected, the district and town boxes of each choice, the check of the
// code, the moves and the Save and Reset All steps on the job's lots, and
// what the lot files then carry.

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "submission_job.h"
#include "varlo/SubmissionFiles.h"
#include "varlo/UpiForm.h"
#include "varlo_columns.h"

namespace fs = std::filesystem;
namespace vc = varlo_columns;

namespace {

// The path starts at the source folder given by the build, so the tests find the list from
// whatever folder they are run in.
const std::string kShippedCodeList = std::string(VLX_SOURCE_DIR) + "/data/codec.txt";

// Drops the lot that stands behind each entry and keeps the shown text, so a whole list box can be
// compared at once.
std::vector<std::string> TextsOf(const std::vector<UpiLotEntry>& entries) {
    std::vector<std::string> texts;
    for (const UpiLotEntry& entry : entries) texts.push_back(entry.m_text);
    return texts;
}

// Drives the form directly, with a job whose place is in the shipped code list. A test sets up
// lots and codes first, then opens the form, makes its choices, and looks at the boxes or at the
// lots' codes.
class UpiFormTest : public SubmissionJob {
protected:
    // Runs after the base fixture has built the workspace and before the test's own lines, so a
    // test can still replace any of these values before it opens the form.
    UpiFormTest() {
        // The sample job's place: Johor, district 07, mukim 12.
        JobInfo& job = Job();
        job.SetStateCode(1);
        job.SetStateName("JOHOR");
        job.SetDistrictCode(7);
        job.SetDistrict("DAERAH CONTOH A");
        job.SetMukimCode(12);
        job.SetMukim("MUKIM CONTOH 2");
        job.SetSection("004");
        job.SetAreaType(kAreaMukim);
    }
    JobInfo& Job() { return *m_workspace.GetJobInfo(); }

    // Written in binary so that "\r\n" and "\n" reach the file as given. The stream is a temporary
    // and closes at the end of its statement, so the file is complete when the path is returned.
    std::string WriteCodeList(const std::string& text, const std::string& name = "codec.txt") {
        const fs::path path = m_temp.path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Opening reads the list and preselects the job's codes, so the job and its lots must be ready
    // by now. It may also record messages, which is why several tests clear them afterwards.
    UpiForm OpenForm(const std::string& codeList = kShippedCodeList) {
        UpiForm form(*m_store, Job(), codeList);
        form.Open();
        return form;
    }
    // The route is a mere filler: the lines between A and B are not created, as the form's lists
    // need just the lot numbers.
    void Lots(std::initializer_list<int32_t> numbers) {
        for (int32_t number : numbers) AddLot(number, "A,B,A");
    }
    // Reads the code stored with the lot, without the lot number; an empty text means the lot has
    // no code yet. The lot must still be in the job.
    std::string Upi(int32_t lot) const { return m_store->FindLot(lot)->GetExtraText(); }
};

// A code list with one district of state 06 whose towns are of each kind.
const char kPahangList[] =
    "060301|PH|DAERAH TIGA|MUKIM SATU|\n"
    "060345|PH|DAERAH TIGA|BANDAR EMPAT|\n"
    "060372|PH|DAERAH TIGA|PEKAN TUJUH|\n"
    "060345|PH|Daerah Tiga|Bandar Empat|\n";

// ---- The code list

TEST_F(UpiFormTest, CodeListIsReadInTrimmedChunksOf99EmptyOnesIncluded) {
    const std::string long150(150, 'x');
    const std::string exact99(99, 'y');
    const std::string exact98(98, 'z');
    // A chunk holds at most 99 characters, line end included. 150 x's split into 99 and 51. The 99
    // y's fill their chunk, and the line end left over is read as an empty entry. The 98 z's leave
    // no such entry although "\r\n" follows, so that pair counts as one character.
    const std::string path =
        WriteCodeList("  010701|JH|A|B|  \r\n\n" + long150 + "\n" + exact99 + "\n" + exact98 + "\r\nlast");
    UpiForm form(*m_store, Job(), path);
    form.ReadCodeList();
    EXPECT_EQ(form.CodeList(),
              (std::vector<std::string>{"010701|JH|A|B|", "", std::string(99, 'x'), std::string(51, 'x'),
                                        exact99, "", exact98, "last"}));
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(UpiFormTest, CodeListInAReadOnlyFolderOpens) {
    const fs::path folder = m_temp.path() / "install";
    fs::create_directories(folder);
    std::ofstream(folder / "codec.txt") << "010701|JH|DAERAH CONTOH A|MUKIM CONTOH 1|\n";
    // The folder needs its execute bits as well, or the list inside it could not be reached at
    // all.
    const fs::perms read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(folder / "codec.txt", read);
    fs::permissions(folder, read | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    // As another user, so that the modes hold for an administrator too.
    struct OtherUser {
        // Remembered when the object is made, so that the destructor undoes exactly what the
        // constructor did. setfsuid changes just the identity used for file access and leaves the
        // process otherwise as it was.
        const bool administrator = geteuid() == 0;
        OtherUser() {
            if (administrator) setfsuid(65534);
        }
        ~OtherUser() {
            if (administrator) setfsuid(0);
        }
    };
    // Held in an optional so that the identity can be given back in mid-test by reset(), while an
    // early return from the ASSERT below still restores it through the destructor.
    std::optional<OtherUser> other(std::in_place);
    // Confirms that the modes really forbid writing. Otherwise the form could open the file for
    // reading and writing and the test would still pass.
    ASSERT_FALSE(std::fstream(folder / "codec.txt", std::ios::in | std::ios::out).is_open());
    UpiForm form = OpenForm((folder / "codec.txt").string());
    // The own identity has to return before the next line, since changing the folder's mode takes
    // its owner or an administrator. Write access is then restored so that the temporary folder
    // can be removed.
    other.reset();
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(form.Districts().m_rows, (std::vector<std::string>{"07 DAERAH CONTOH A"}));
}

// Without a list the boxes have no rows to choose, but the code can still be put together from
// typed numbers: 01 of the selected state, "9" widened to 09, 31, and "abc" in capitals give
// 010931ABC.
TEST_F(UpiFormTest, MissingCodeListIsToldAndACodeOfTypedNumbersIsStillSaved) {
    Lots({1, 2});
    const std::string path = (m_temp.path() / "nowhere" / "codec.txt").string();
    UpiForm form = OpenForm(path);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, path + " Not Found !\nPlease copy the file !");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Error");
    EXPECT_TRUE(form.Districts().m_rows.empty());
    EXPECT_TRUE(form.Towns().m_rows.empty());
    // The job's codes stand typed in the boxes.
    EXPECT_EQ(form.Districts().m_edit, "07 DAERAH CONTOH A");
    form.TypeDistrict("9");
    form.TypeTown("31");
    form.SetSectionText("abc");
    // The moves take rows of the list, not lot numbers: row 0 is lot 1.
    form.MoveLots({0});
    ASSERT_TRUE(form.Save());
    EXPECT_EQ(Upi(1), "010931ABC");
    EXPECT_EQ(Upi(2), "");
    EXPECT_EQ(TextsOf(form.UpiList()), std::vector<std::string>{"010931ABC1"});
}

// ---- Opening: the job's codes preselected

TEST_F(UpiFormTest, OpensOnTheJobsStateDistrictAndMukim) {
    Lots({1, 2});
    UpiForm form = OpenForm();
    ASSERT_EQ(form.States().m_rows.size(), 12u);
    // Rows do not follow the state codes: 08 stands in row 6 and 07 in row 8. Code that needs the
    // state must take it from the row's text, not from its position.
    EXPECT_EQ(form.States().m_rows[6], "08 Perak");
    EXPECT_EQ(form.States().m_rows[8], "07 Pulau Pinang");
    EXPECT_EQ(form.States().m_rows[11], "14 Wilayah Persekutuan");
    EXPECT_EQ(form.States().m_selected, 0);
    EXPECT_EQ(form.Districts().m_rows,
              (std::vector<std::string>{"07 DAERAH CONTOH A", "08 DAERAH CONTOH B"}));
    EXPECT_EQ(form.Districts().m_selected, 0);
    EXPECT_EQ(form.Towns().m_rows, (std::vector<std::string>{"01 MUKIM CONTOH 1", "12 MUKIM CONTOH 2"}));
    EXPECT_EQ(form.Towns().Text(), "12 MUKIM CONTOH 2");
    EXPECT_EQ(form.KindButton(), kUpiMukim);
    EXPECT_EQ(form.SectionText(), "004");
    EXPECT_EQ(TextsOf(form.LotNumbers()), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(form.UpiList().empty());
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// Number and name must both agree with a row, whatever the letter case: 7 with "PERAK" fails
// because 07 is Pulau Pinang. A longer name such as "WILAYAH PERSEKUTUAN KUALA LUMPUR" fails too,
// and such a job opens on row 0, Johor.
TEST_F(UpiFormTest, AStateThatMatchesNoRowSelectsJohor) {
    const struct {
        int16_t code;
        const char* name;
        int row;
    } cases[] = {
        {10, "SELANGOR", 9},
        {14, "WILAYAH PERSEKUTUAN", 11},
        {14, "WILAYAH PERSEKUTUAN KUALA LUMPUR", 0},
        {16, "WILAYAH PERSEKUTUAN PUTRA JAYA", 0},
        {20, "LABUAN", 0},
        {21, "SABAH", 0},
        {22, "BRUNEI", 0},
        {7, "PERAK", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Job().SetStateCode(c.code);
        Job().SetStateName(c.name);
        UpiForm form = OpenForm();
        EXPECT_EQ(form.States().m_selected, c.row);
    }
}

// A district missing from the list is not lost: it stands in the edit field in the form of a row,
// number and name, with no row selected.
TEST_F(UpiFormTest, AJobDistrictOrTownNotListedIsTyped) {
    Job().SetDistrictCode(9);
    Job().SetDistrict("Lain");
    UpiForm form = OpenForm();
    EXPECT_EQ(form.Districts().m_selected, -1);
    EXPECT_EQ(form.Districts().m_edit, "09 Lain");
    // No district row: the towns are not filled.
    EXPECT_TRUE(form.Towns().m_rows.empty());
    EXPECT_EQ(form.Towns().m_edit, "12 MUKIM CONTOH 2");
}

// ---- Choosing states, districts and kinds on the shipped list

TEST_F(UpiFormTest, EachListedStateFillsItsDistricts) {
    UpiForm form = OpenForm();
    // Row 9 comes first because Johor is already selected on opening, and choosing the selected
    // state again would leave the boxes untouched. Row 1 is a state for which the shipped list has
    // no district.
    const struct {
        int row;
        std::vector<std::string> districts;
    } cases[] = {
        {9, {"01 DAERAH CONTOH C", "02 DAERAH CONTOH D"}},
        {0, {"07 DAERAH CONTOH A", "08 DAERAH CONTOH B"}},
        {1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        form.ChooseState(c.row);
        EXPECT_EQ(form.Districts().m_rows, c.districts);
        EXPECT_EQ(form.Districts().m_selected, -1);
        EXPECT_EQ(form.Districts().m_edit, "");
    }
}

// A town's kind follows from its two-digit code: 01 and 12 are offered as mukim, 41 and 45 as
// bandar, 72 as pekan. The button filters the towns of the district chosen at the moment.
TEST_F(UpiFormTest, EachKindButtonOffersTheTownsOfItsCodeRange) {
    UpiForm form = OpenForm();
    const struct {
        int kind;
        std::vector<std::string> towns;
    } cases[] = {
        {kUpiBandar, {"45 BANDAR CONTOH A"}},
        {kUpiPekan, {"72 PEKAN CONTOH A"}},
        {kUpiMukim, {"01 MUKIM CONTOH 1", "12 MUKIM CONTOH 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        form.ClickKind(c.kind);
        EXPECT_EQ(form.KindButton(), c.kind);
        EXPECT_EQ(form.Towns().m_rows, c.towns);
    }
    // District 08 with bandar on: its bandar 41 only.
    form.ClickKind(kUpiBandar);
    form.ChooseDistrict(1);
    EXPECT_EQ(form.Towns().m_rows, std::vector<std::string>{"41 BANDAR CONTOH B"});
}

TEST_F(UpiFormTest, TheSameStateTwiceLeavesTheDistrictsAloneAndAKindAlwaysRebuildsTheTowns) {
    UpiForm form = OpenForm();
    form.ChooseState(9);
    form.ChooseDistrict(0);
    ASSERT_EQ(form.Districts().m_selected, 0);
    // Had this repeated choice rebuilt the box, the selection would be back at -1, as it is after
    // a real change of state.
    form.ChooseState(9);
    EXPECT_EQ(form.Districts().m_selected, 0);
    EXPECT_EQ(form.Districts().m_edit, "01 DAERAH CONTOH C");

    // The same district again leaves the chosen town; its kind button
    // clicked again clears and rebuilds the town box.
    form.ChooseTown(0);
    form.ChooseDistrict(0);
    EXPECT_EQ(form.Towns().m_selected, 0);
    form.ClickKind(form.KindButton());
    EXPECT_EQ(form.Towns().m_selected, -1);
    EXPECT_EQ(form.Towns().m_rows, std::vector<std::string>{"01 MUKIM CONTOH 4"});
}

TEST_F(UpiFormTest, ADistrictChosenWithNoKindOnTakesTheJobsKindElseMukim) {
    // This area type matches none of the three buttons, so the form opens with no kind on and no
    // towns, although the district is found. Choosing a district then switches to mukim.
    Job().SetAreaType(7);
    UpiForm form = OpenForm();
    EXPECT_EQ(form.KindButton(), kUpiNoKind);
    EXPECT_TRUE(form.Towns().m_rows.empty());
    // The job's own district is remembered: another one is chosen.
    form.ChooseDistrict(1);
    EXPECT_EQ(form.Towns().m_rows, std::vector<std::string>{"01 MUKIM CONTOH 3"});
}

TEST_F(UpiFormTest, NamesNeedTheirClosingBarAndTextsAreListedOnce) {
    // In the added lines the last name lacks its '|': the district of 0604 and the town of 060501
    // are therefore read as empty and listed as "04 " and "01 ".
    UpiForm form =
        OpenForm(WriteCodeList(std::string(kPahangList) + "060401|PH|DAERAH EMPAT\n060501|PH|LIMA|MUKIM\n"));
    form.ChooseState(5);
    EXPECT_EQ(form.Districts().m_rows, (std::vector<std::string>{"03 DAERAH TIGA", "04 ", "05 LIMA"}));
    form.ChooseDistrict(2);
    EXPECT_EQ(form.Towns().m_rows, std::vector<std::string>{"01 "});
    form.ChooseDistrict(0);
    form.ClickKind(kUpiBandar);
    // The list holds this town twice in different letter case; it is shown once, in the spelling
    // that came first. The same goes for DAERAH TIGA above.
    EXPECT_EQ(form.Towns().m_rows, std::vector<std::string>{"45 BANDAR EMPAT"});
}

TEST_F(UpiFormTest, ChoosingWithNoStateSelectedAsksWhichState) {
    UpiForm form = OpenForm();
    // A typed state leaves no row selected, even if the number is a valid one, and districts can
    // be chosen for a selected row alone.
    form.TypeState("01");
    form.ChooseDistrict(0);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Which State??"});
    EXPECT_EQ(m_messages.m_calls[0].caption, "QUESTION");
    EXPECT_EQ(form.TakeFocus(), kUpiFocusState);
    // Taking the focus request also clears it, so the second call finds nothing.
    EXPECT_EQ(form.TakeFocus(), kUpiFocusNone);
}

// ---- The check

TEST_F(UpiFormTest, CheckReadsTheCodeOrTellsWhatIsMissing) {
    // The parts are checked in the order state, district, town, section, and one message is given.
    // The section is trimmed before it is measured: " xy" has two characters and is refused, " xyz
    // " passes as XYZ. Three blanks are not an empty section and get the length message. Of a
    // typed number up to two leading digits count: "123" gives 12, "7x" gives 07.
    const struct {
        int stateRow;  // -1: typed
        const char* district;
        const char* town;
        const char* section;
        const char* message;
        const char* caption;
        const char* code;
    } cases[] = {
        {-1, "07", "12", "abc", "Which State !", "Warning", ""},
        {0, "", "12", "abc", "Which District !", "Warning", ""},
        {0, "07", "", "abc", "Which Town ?", "Warning", ""},
        {0, "07", "12", "", "Which Section !", "Warning", ""},
        {0, "07", "12", " xy", "Invalid Section Code ! Must Be 3 Characters !", "", ""},
        {0, "07", "12", "abcd", "Invalid Section Code ! Must Be 3 Characters !", "", ""},
        {0, "07", "12", "   ", "Invalid Section Code ! Must Be 3 Characters !", "", ""},
        {5, "3", "45 BANDAR", " xyz ", "", "", "060345XYZ"},
        {9, "123", "7x", "a1b", "", "", "101207A1B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.district) + "/" + c.section);
        m_messages.m_calls.clear();
        UpiForm form = OpenForm();
        if (c.stateRow < 0)
            form.TypeState("01");
        else
            form.ChooseState(c.stateRow);
        // Typed after the state, because choosing another state empties the district box.
        form.TypeDistrict(c.district);
        form.TypeTown(c.town);
        form.SetSectionText(c.section);
        // Cleared again so that messages from opening the form or choosing the state do not mix
        // with those of the check.
        m_messages.m_calls.clear();
        const bool complete = form.CheckSection();
        EXPECT_EQ(complete, *c.message == 0);
        if (complete) {
            EXPECT_TRUE(m_messages.m_calls.empty());
            EXPECT_EQ(form.Code(), c.code);
        } else {
            ASSERT_EQ(m_messages.m_calls.size(), 1u);
            EXPECT_EQ(m_messages.m_calls[0].text, c.message);
            EXPECT_EQ(m_messages.m_calls[0].caption, c.caption);
            EXPECT_EQ(m_messages.m_calls[0].buttons, MsgButtons::Ok);
        }
    }
}

// ---- Moves, Save and Reset All

TEST_F(UpiFormTest, ListsSortAsTextAndMovesCarryTheLotNumbers) {
    Lots({9, 10, 11, 2});
    m_store->FindLot(11)->SetExtraText("010712004");
    m_store->FindLot(2)->SetExtraText("010712004");
    UpiForm form = OpenForm();
    EXPECT_EQ(TextsOf(form.LotNumbers()), (std::vector<std::string>{"10", "9"}));
    EXPECT_EQ(TextsOf(form.UpiList()), (std::vector<std::string>{"01071200411", "0107120042"}));
    // Row 1 is lot 2 in one list and lot 9 in the other. In the selection an entry shows the lot
    // number without its code.
    form.MoveUpis({1});
    form.MoveLots({1});
    EXPECT_EQ(TextsOf(form.UpiList()), std::vector<std::string>{"01071200411"});
    EXPECT_EQ(TextsOf(form.LotNumbers()), std::vector<std::string>{"10"});
    EXPECT_EQ(TextsOf(form.Selection()), (std::vector<std::string>{"2", "9"}));
    form.MoveAllUpis();
    form.MoveAllLots();
    EXPECT_TRUE(form.UpiList().empty());
    EXPECT_TRUE(form.LotNumbers().empty());
    EXPECT_EQ(TextsOf(form.Selection()), (std::vector<std::string>{"10", "11", "2", "9"}));
}

TEST_F(UpiFormTest, SaveCodesTheSelectionAndSkipsLotsGoneFromTheJob) {
    Lots({12, 13, 14});
    UpiForm form = OpenForm(WriteCodeList(kPahangList));
    form.ChooseState(5);
    form.ChooseDistrict(0);
    form.ClickKind(kUpiBandar);
    form.ChooseTown(0);
    form.SetSectionText("xyz");
    form.MoveLots({0, 1, 2});
    // Deleted after it was moved into the selection, so the form still holds an entry for a lot
    // that no longer exists. Save passes over it without a message.
    m_store->DeleteLot(14);
    m_messages.m_calls.clear();
    ASSERT_TRUE(form.Save());
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(Upi(12), "060345XYZ");
    EXPECT_EQ(Upi(13), "060345XYZ");
    EXPECT_EQ(TextsOf(form.UpiList()), (std::vector<std::string>{"060345XYZ12", "060345XYZ13"}));
    EXPECT_TRUE(form.LotNumbers().empty());
    EXPECT_TRUE(form.Selection().empty());

    // A refused code changes nothing.
    form.MoveAllUpis();
    form.SetSectionText("xy");
    EXPECT_FALSE(form.Save());
    EXPECT_EQ(Upi(12), "060345XYZ");
    EXPECT_EQ(form.Selection().size(), 2u);
}

TEST_F(UpiFormTest, SaveRefusesAUpiLongerThanItsColumn) {
    // Nine code characters and the lot number: 16 columns hold seven digits.
    Lots({1234567, 12345678});
    UpiForm form = OpenForm(WriteCodeList(kPahangList));
    form.ChooseState(5);
    form.ChooseDistrict(0);
    form.ClickKind(kUpiBandar);
    form.ChooseTown(0);
    form.SetSectionText("xyz");
    form.MoveLots({0, 1});
    m_messages.m_calls.clear();
    // Lot 1234567 would fit, with 9 + 7 = 16 characters, but stays without a code as well: one UPI
    // that is too long refuses the whole Save before any lot is changed.
    EXPECT_FALSE(form.Save());
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{
                                      "The UPI \"060345XYZ12345678\" has 17 characters; the .bdy "
                                      "file holds 16 !"});
    EXPECT_EQ(Upi(1234567), "");
    EXPECT_EQ(Upi(12345678), "");
}

TEST_F(UpiFormTest, AllUpisMovedAndSavedAreRecodedAndResetAllClearsThem) {
    Lots({1, 2, 7});
    m_store->FindLot(1)->SetExtraText("010712004");
    // A UPI text of 8 characters: its entry does not show lot 7 where the
    // moves read the number, but the entry still stands for lot 7.
    m_store->FindLot(7)->SetExtraText("12345678");
    UpiForm form = OpenForm();
    EXPECT_EQ(TextsOf(form.UpiList()), (std::vector<std::string>{"0107120041", "123456787"}));
    form.MoveAllUpis();
    // The shown number is what follows the first nine characters: "0107120041" leaves "1", while
    // "123456787" has just nine and leaves an empty text.
    EXPECT_EQ(TextsOf(form.Selection()), (std::vector<std::string>{"", "1"}));
    form.SetSectionText("045");
    ASSERT_TRUE(form.Save());
    EXPECT_EQ(Upi(1), "010712045");
    EXPECT_EQ(Upi(7), "010712045");
    EXPECT_EQ(Upi(2), "");

    // Set on the lot behind the form's back, so the lists must be filled again to show it.
    m_store->FindLot(7)->SetExtraText("12345678");
    form.FillLotLists();
    // Works on the coded lots directly: nothing has been moved into the selection, and no Save is
    // needed afterwards.
    form.ResetAll();
    EXPECT_EQ(Upi(1), "");
    EXPECT_EQ(Upi(7), "");
    EXPECT_TRUE(form.UpiList().empty());
    EXPECT_EQ(TextsOf(form.LotNumbers()), (std::vector<std::string>{"1", "2", "7"}));
}

// Saved codes reach the lot files; after Reset All the job's codes do.
TEST_F(UpiFormTest, SavedCodesAreTheUpisOfTheLotAndBoundaryFiles) {
    // Also replaces the fixture's place with that of the sample job, 14, 01, 02 and section 12,
    // which is what the UPIs fall back to at the end.
    BuildSubmissionJob();
    // Both new lots get a CP number. Without one the boundary writer would ask about them, and the
    // single answer prepared below is meant for lot 6.
    AddLot(12, "A,B,C,D,A")->SetPaText("PA 12");
    AddLot(13, "B,E,F,C,B")->SetPaText("PA 13");
    UpiForm form = OpenForm(WriteCodeList(kPahangList));
    form.ChooseState(5);
    form.ChooseDistrict(0);
    form.ClickKind(kUpiBandar);
    form.ChooseTown(0);
    form.SetSectionText("xyz");
    // The rows are looked up by text, since the sample job's own lots stand in the same list and
    // shift the positions.
    const std::vector<std::string> numbers = TextsOf(form.LotNumbers());
    std::vector<int> rows;
    for (size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] == "12" || numbers[i] == "13") rows.push_back(static_cast<int>(i));
    form.MoveLots(rows);
    ASSERT_TRUE(form.Save());

    MakeVarloFolder();
    // Writes both files and returns the UPIs that end in one of the given lot numbers. The size is
    // tested before the subtraction, which is unsigned and would wrap for a UPI shorter than the
    // number.
    auto upisOf = [&](const std::vector<std::string>& lots) {
        std::vector<std::string> lotUpis, boundaryUpis;
        // Prepared anew for each call, together with an empty set of labelled lots, because lot
        // 6's question comes up on every run.
        m_messages.m_answers = {kNo};
        LabelledLots labelled;
        EXPECT_EQ(WriteVarloBdyFile(labelled), 1);
        EXPECT_EQ(WriteVarloLotFile(labelled), 1);
        for (const vc::Record& record : vc::ReadRecords(VarloBytes(".lot"), vc::kLot))
            for (const std::string& lot : lots)
                if (record.at("upi").size() > lot.size() &&
                    record.at("upi").compare(record.at("upi").size() - lot.size(), lot.size(), lot) == 0)
                    lotUpis.push_back(record.at("upi"));
        // The boundary file repeats a lot's UPI for each of its lines, so a UPI already collected
        // is skipped. What remains must match the .lot file in content and order.
        for (const vc::Record& record : vc::ReadRecords(VarloBytes(".bdy"), vc::kBdy))
            for (const std::string& lot : lots)
                if (record.at("upi").size() > lot.size() &&
                    record.at("upi").compare(record.at("upi").size() - lot.size(), lot.size(), lot) == 0 &&
                    std::find(boundaryUpis.begin(), boundaryUpis.end(), record.at("upi")) == boundaryUpis.end())
                    boundaryUpis.push_back(record.at("upi"));
        EXPECT_EQ(lotUpis, boundaryUpis);
        return lotUpis;
    };
    EXPECT_EQ(upisOf({"12", "13"}), (std::vector<std::string>{"060345XYZ12", "060345XYZ13"}));

    form.ResetAll();
    // Lot 3's code came with the sample job and not from this form, and Reset All clears it too.
    EXPECT_EQ(Upi(3), "");
    EXPECT_EQ(upisOf({"12", "13"}), (std::vector<std::string>{"140102 1212", "140102 1213"}));
}

}  // namespace
