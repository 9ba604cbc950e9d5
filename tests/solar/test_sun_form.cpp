// The observation form sun.txt and the total-station sun import.
#include <algorithm>

#include "entry/InputProcessor.h"
#include "entry/TextFileReader.h"
#include "platform/FileDialog.h"
#include "platform/Format.h"
#include "platform/Launcher.h"
#include "output/ReportViewers.h"
#include "solar/SolarDlgForm.h"
#include "solar/SunForm.h"
#include "solar/SunImport.h"
#include "solar_fixture.h"
#include "support/SolarObservation.h"
#include "support/SunFormLines.h"
#include "support/TextCaptureDevice.h"

namespace {

// Shared set-up for the form tests. Observation builds one record with three sets and files it in
// m_store; each test then computes, marks or invalidates sets before asking for the form.
class SunFormTest : public SolarTest {
protected:
    // Sets 1 and 3 agree within seconds, set 2 is minutes off; bubbles
    // level, the third set at 14.30.
    SolarInfo& Observation(int16_t state = kSolarSelangor, double northing = 58961.25,
                           double easting = -19759.5) {
        // The unique_ptr owns the record while its sets are added, so an exception on the way
        // frees it. AddSolarInfo gets the raw pointer, and release comes only after that call has
        // returned, which leaves the store as the owner. The reference handed back is therefore
        // good only as long as the store keeps the record.
        auto record = std::make_unique<SolarInfo>("S1", "S2");
        record->SetObserver("AHMAD BIN ALI");
        record->SetFieldBook("FB7");
        record->SetPage(12);
        record->SetStateCode(state);
        record->GetStateOrigin().m_stationNorthing = northing;
        record->GetStateOrigin().m_stationEasting = easting;
        const int times[3][2] = {{9, 0}, {10, 0}, {14, 30}};
        // Seconds of arc added to a bearing of 1 degree. Sets 1 and 3 differ by 4 seconds, sets 1
        // and 2 by 300 and sets 2 and 3 by 296, so the closest pair is clearly 1 and 3.
        const double seconds[3] = {0, 300, 4};
        // Left and right bubble of four pointings in turn. The two values of each pair are equal,
        // which is what makes the instrument level.
        const int16_t bubbles[8] = {10, 10, 12, 12, 9, 9, 11, 11};
        for (int16_t n = 1; n <= 3; ++n) {
            Pointing p;
            p.day = 5;
            // Months count from zero here: 7 is August, and the golden form expects AUG.
            p.month = 7;
            p.year = 2004;
            p.hour = times[n - 1][0];
            p.minute = times[n - 1][1];
            p.markBearing = 1.0 + seconds[n - 1] * kSecond;
            std::copy(bubbles, bubbles + 8, p.bubbles);
            record->AddSet(ConstructSet(*record, n, p));
        }
        m_store.AddSolarInfo(record.get());
        return *record.release();
    }
};

TEST_F(SunFormTest, GoldenFormOfTheBestPair) {
    SolarInfo& info = Observation();
    // The answer is queued before ComputeAll so that a question asked during the computation finds
    // its yes waiting.
    m_messages.m_answers = {kAnswerYes};
    info.ComputeAll(0);
    // Marks are indexed from 0 while sets are numbered from 1, so marks 1, 0, 1 choose sets 1 and
    // 3. These are the set numbers given to ExpectLines below. Asserting the marks first keeps a
    // wrong choice of sets apart from a wrong layout.
    ASSERT_EQ(info.GetSetMark(0), 1);
    ASSERT_EQ(info.GetSetMark(1), 0);
    ASSERT_EQ(info.GetSetMark(2), 1);
    ASSERT_EQ(WriteSunForm(info), 1);
    const std::string text = Read(m_folder / "sun.txt");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const std::vector<std::string> lines = sun_form::Lines(text);
    sun_form::ExpectLines(lines, info, 1, 3,
                          {.observer = "AHMAD BIN ALI", .month = "AUG", .year = "2004", .station = "S1",
                           .reference = "S2", .book = "FB7", .day = 5, .page = 12});

    // The telling columns in plain words.
    EXPECT_EQ(lines[3].substr(58), "Tarikh  5    Bulan AUG     Tahun 2004      |");
    // The time of set 3, the second set of the chosen pair. Set 2 was taken at 10.00, so a form
    // that used the wrong pair would show another time here.
    EXPECT_EQ(lines[44].substr(0, 9), "| 14.30 |");
}

// Computes all three sets and then overwrites their marks by hand, so the outcome depends on the
// marks alone and not on which pair agrees best. Each of the three possible pairs gives a form; a
// single mark or none gives no output at all.
TEST_F(SunFormTest, SetsChosenByTheirMarks) {
    SolarInfo& info = Observation();
    for (int16_t n = 1; n <= 3; ++n) info.FindSet(n)->EnsureResult();
    struct Case {
        uint8_t marks[3];
        bool written;
    } cases[] = {{{1, 1, 0}, true}, {{1, 0, 1}, true}, {{0, 1, 1}, true},
                 {{1, 0, 0}, false}, {{0, 1, 0}, false}, {{0, 0, 1}, false}, {{0, 0, 0}, false}};
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) info.SetSetMark(i, c.marks[i]);
        auto device = std::make_unique<TextCaptureDevice>();
        // The reference is taken before the device is moved into SetOutputDevice, because the
        // local unique_ptr is empty afterwards. A new device for each case starts the line count
        // from zero.
        TextCaptureDevice& capture = *device;
        std::unique_ptr<OutputDevice> previous = SetOutputDevice(std::move(device));
        EXPECT_EQ(info.WriteForm(), c.written ? 1 : 0);
        EXPECT_EQ(capture.m_lines, c.written ? 64 : 0);
        // Puts the earlier device back and drops the capturing one, so capture must not be read
        // after this line.
        SetOutputDevice(std::move(previous));
    }
}

// Perak (revised), 39735 m south of the origin: the station latitude of
// 4 deg 29 min 59.998 sec prints as 4.3000 (it printed 4.2960).
TEST_F(SunFormTest, PackedValuesCarryTheirSixtySeconds) {
    // This station is picked for a latitude just short of a full minute, where rounding to four
    // decimals is the hard part.
    SolarInfo& info = Observation(7, 93719.0, 1000.0);
    m_messages.m_answers = {kAnswerYes};
    info.ComputeAll(0);
    // The stored value is packed as degrees, then two digits of minutes and two of seconds. 4 deg
    // 29 min 59.998 sec is 4.2959998, which four decimals round to 4.2960, that is 29 minutes and
    // 60 seconds. The assertion proves that the input really has this trap; the form has to carry
    // the 60 seconds into the minutes and print 4.3000.
    ASSERT_EQ(Format("%.4f", info.GetStateOrigin().m_stationLatitude), "4.2960");
    ASSERT_EQ(WriteSunForm(info), 1);
    const std::vector<std::string> lines = sun_form::Lines(Read(m_folder / "sun.txt"));
    ASSERT_EQ(lines.size(), 64u);
    EXPECT_EQ(lines[22].substr(78), "         4.3000        |");
    EXPECT_EQ(lines[62].substr(0, 31), "|G.Lintang Stesen U     4.3000|");
    // The latitude appears in more than one place on the form, so every line is searched for the
    // uncarried value, not just the two checked above.
    for (const std::string& line : lines) EXPECT_EQ(line.find("4.2960"), std::string::npos);
}

// Fewer than two computed sets: nothing is written (the form printed
// before stays), the user is told why and no editor opens.
TEST_F(SunFormTest, OneComputedSetWritesNothingAndSaysWhy) {
    SolarInfo& info = Observation();
    // Only set 1 stays valid, one short of the pair a form needs.
    info.FindSet(2)->SetValid(0);
    info.FindSet(3)->SetValid(0);
    // Known contents put in place beforehand show whether the file is opened for writing, and so
    // emptied, before the sets are counted.
    Write(m_folder / "sun.txt", "the form printed before\n");
    RecordingLauncher launcher;
    // The launcher is a local object registered by pointer and must be unregistered before it goes
    // out of scope. The checks up to that point are EXPECT, since a failing ASSERT would return
    // early and leave the pointer dangling.
    SetLauncher(&launcher);
    launcher.SetRoleProgram(LaunchRole::TextEditor, "editor");
    SolarDlgForm form;
    form.OnInitDialog();
    form.OpenSolarInfo("S1", "S2");
    EXPECT_EQ(info.GetSetMark(0), 1);
    EXPECT_EQ(info.GetSetMark(2), 0);
    form.OnPrint();
    // Asks for the form a second time without the dialog. The single message counted below covers
    // both calls, so the user is not told twice.
    EXPECT_EQ(WriteSunForm(info), 0);
    SetLauncher(nullptr);
    EXPECT_EQ(Read(m_folder / "sun.txt"), "the form printed before\n");
    EXPECT_TRUE(launcher.m_calls.empty());
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    const std::string& text = m_messages.m_calls[0].text;
    EXPECT_NE(text.find("fewer than two sets"), std::string::npos) << text;
    EXPECT_NE(text.find((m_folder / "sun.txt").string()), std::string::npos) << text;
}

// Print hands sun.txt to the editor and names it in the status bar; an
// editor that fails after it started (xdg-open with no program for text)
// is told with the file's path.
TEST_F(SunFormTest, PrintTellsAnEditorThatFailsLater) {
    Observation().ComputeAll(0);
    FakeFrameService frame;
    RecordingLauncher launcher;
    SetLauncher(&launcher);
    launcher.SetRoleProgram(LaunchRole::TextEditor, "xdg-open");
    SolarDlgForm form;
    form.OnInitDialog();
    form.OpenSolarInfo("S1", "S2");
    // Drops whatever was said while computing and opening, so that the later checks see only the
    // messages of the print.
    m_messages.m_calls.clear();
    form.OnPrint();
    SetLauncher(nullptr);
    const std::string path = (m_folder / "sun.txt").string();
    ASSERT_EQ(launcher.m_calls.size(), 1u);
    EXPECT_EQ(launcher.m_calls[0].args, std::vector<std::string>{path});
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(frame.m_panes[0], "Showing " + path);
    // The launcher kept the failure callback of the call. It is checked before use because calling
    // an empty one would not report a plain test failure.
    ASSERT_TRUE(launcher.m_calls[0].failed);
    // Plays the editor failing after a start that looked good. Up to here there was no message and
    // the status bar said Showing; now one warning appears and the same pane changes to Could not
    // show. The number passed is not part of the expected text.
    launcher.m_calls[0].failed(4);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{ViewerFailedText("xdg-open", path)});
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_EQ(frame.m_panes[0], "Could not show " + path);
}

TEST_F(SunFormTest, UnopenedFileStartsNoEditor) {
    SolarInfo& info = Observation();
    // A directory with the form's name stops a file from being opened for writing there.
    std::filesystem::create_directory(m_folder / "sun.txt");
    EXPECT_EQ(WriteSunForm(info), 0);
}

// ---- the total-station import -------------------------------------------------------

const char* const kSunFile =
    "BEGIN observation\n"
    "A12,A13\n"
    "AHMAD,JUMAAT,5/8/2004,FB9,33\n"
    "JOH,12345.678,-2345.5\n"
    "2\n"
    "10.2030,190.2035\n"
    "9.30,120.1010,60.2020,10,11\n"
    "9.31,120.1510,60.1020,12,13\n"
    "9.33,300.2010,299.4020,14,15\n"
    "9.35,300.2510,299.5020,16,17\n"
    "11.2030,191.2035\n"
    "10.30,130.1010,50.2020,1,2\n"
    "10.31,130.1510,50.1020,3,4\n"
    "10.33,310.2010,309.4020,5,6\n"
    "10.35,310.2510,309.5020,7,8\n";

// The file with `from` replaced by `to`, once.
std::string Replaced(const std::string& from, const std::string& to,
                     std::string text = kSunFile) {
    // Changes the first occurrence only, in a copy, so kSunFile stays intact. If the text is not
    // found, find gives npos and replace throws, so a mistyped case cannot quietly test the
    // undamaged file. Calls can be nested to damage two places, the inner result being the outer
    // text.
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Runs imports from text to archive. The fixture supplies the file reader and the dialog service,
// and the tests reload the archive to see what was stored, since the import leaves the store in
// memory empty.
class SunImportTest : public SolarTest {
protected:
    SunImportTest() { SetInputProcessor(std::make_unique<TextFileReader>()); }
    ~SunImportTest() override { SetInputProcessor(nullptr); }
    // Writes the text to obs.sun and queues that path as the file dialog's answer before the
    // import asks for it. Both are replaced on each call, so a loop can import one case after
    // another. The result is 1 when everything was taken and 0 when the file was refused or a set
    // was left out.
    int16_t Import(const std::string& text) {
        const std::filesystem::path file = m_temp.path() / "obs.sun";
        Write(file, text);
        m_dialogs.m_answers = {file.string()};
        return ImportDtmSunFile();
    }
    // An archive of two other records.
    std::string ArchiveOfTwo() {
        m_store.AddSolarInfo(new SolarInfo("B1", "B2"));
        m_store.AddSolarInfo(new SolarInfo("C1", "C2"));
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(m_store.SaveSunFile(), 1);
        // The store is emptied after saving, so the two records exist only in the archive and a
        // test has to load them to see them. The bytes returned serve for comparing the archive
        // later.
        m_store.DeleteAllSolarInfo();
        return Read(SunFile());
    }
    FakeFileDialogService m_dialogs;
};

TEST_F(SunImportTest, ReadsTheObservationIntoTheArchive) {
    ASSERT_EQ(Import(kSunFile), 1);
    ASSERT_EQ(m_dialogs.m_requests.size(), 1u);
    EXPECT_TRUE(m_store.GetSolarInfo().empty());
    ASSERT_EQ(m_store.LoadSunFile(), 1);
    const SolarInfo* info = m_store.FindSolarInfo("A12", "A13");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetObserver(), "AHMAD");
    int16_t day = 0, month = 0;
    std::string year;
    info->GetDate(day, month, year);
    EXPECT_EQ(day, 5);
    // The file has 5/8/2004 with months from 1; the record holds them from 0, so August is read
    // back as 7.
    EXPECT_EQ(month, 7);
    EXPECT_EQ(year, "2004");
    EXPECT_EQ(info->GetFieldBook(), "FB9");
    EXPECT_EQ(info->GetPage(), 33);
    EXPECT_EQ(info->GetStateCode(), kSolarJohore);
    EXPECT_EQ(info->GetStateOrigin().m_stationNorthing, 12345.678);
    EXPECT_EQ(info->GetStateOrigin().m_stationEasting, -2345.5);
    ASSERT_EQ(info->GetSets().size(), 2u);
    const SolarObserve& set1 = *info->FindSet(1);
    // Shows where the fields of a set go. The two reference readings of its first line take places
    // 0 and 9, around the pointings; pointing 3, 300.2010 and 299.4020, lands at 5 and 6. Times
    // are numbered from 1, so GetTime(4) is the last pointing, while bubbles run from 0 to 7.
    EXPECT_EQ(set1.GetReading(0), 10.2030);
    EXPECT_EQ(set1.GetReading(9), 190.2035);
    EXPECT_EQ(set1.GetReading(5), 300.2010);
    EXPECT_EQ(set1.GetReading(6), 299.4020);
    EXPECT_EQ(set1.GetTime(4), SurveyTime(9, 35));
    EXPECT_EQ(set1.GetBubble(0), 10);
    EXPECT_EQ(set1.GetBubble(7), 17);
    // An imported set that is new to the archive arrives as not yet computed.
    EXPECT_EQ(set1.GetValid(), 0);
    EXPECT_EQ(info->FindSet(2)->GetReading(0), 11.2030);
    EXPECT_EQ(info->FindSet(2)->GetBubble(7), 8);
}

// The abbreviation must match in upper case. An unknown one, or joh in lower case, does not refuse
// the file but gives state code 9.
TEST_F(SunImportTest, StatesByAbbreviation) {
    const struct {
        const char* text;
        int16_t code;
    } cases[] = {{"JOH", 0}, {"KED", 1}, {"TRE", 10}, {"WP", 14}, {"XYZ", 9}, {"joh", 9}};
    for (const auto& c : cases) {
        std::string file = kSunFile;
        file.replace(file.find("JOH"), 3, c.text);
        ASSERT_EQ(Import(file), 1) << c.text;
        ASSERT_EQ(m_store.LoadSunFile(), 1);
        EXPECT_EQ(m_store.FindSolarInfo("A12", "A13")->GetStateCode(), c.code) << c.text;
        // Without this the record of the previous case would still be in memory when the next file
        // is imported and loaded.
        m_store.DeleteAllSolarInfo();
    }
}

TEST_F(SunImportTest, MergesIntoTheRecordAndKeepsTheOthers) {
    ArchiveOfTwo();
    // A12_A13 with three sets, set 1 valid.
    auto held = std::make_unique<SolarInfo>("A12", "A13");
    for (int16_t n = 1; n <= 3; ++n) {
        auto set = std::make_unique<SolarObserve>(n);
        // First readings of 5, 10 and 15 differ from those in the file, so each set shows
        // afterwards whether it was replaced.
        set->SetReading(0, 5.0 * n);
        set->SetValid(n == 1 ? 1 : 0);
        held->AddSet(std::move(set));
    }
    // ArchiveOfTwo left the store empty, so the two other records are loaded again before the
    // third joins them and all are saved together.
    ASSERT_EQ(m_store.LoadSunFile(), 1);
    m_store.AddSolarInfo(held.release());
    ASSERT_EQ(m_store.SaveSunFile(), 1);
    m_store.DeleteAllSolarInfo();

    ASSERT_EQ(Import(kSunFile), 1);
    EXPECT_TRUE(m_store.GetSolarInfo().empty());
    ASSERT_EQ(m_store.LoadSunFile(), 1);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"A12_A13", "B1_B2", "C1_C2"}));
    const SolarInfo& info = *m_store.FindSolarInfo("A12", "A13");
    EXPECT_EQ(info.FindSet(1)->GetReading(0), 10.2030);
    // The reading of set 1 was replaced but its valid flag stays as the record had it, unlike a
    // set new to the archive, which gets 0.
    EXPECT_EQ(info.FindSet(1)->GetValid(), 1);
    EXPECT_EQ(info.FindSet(2)->GetReading(0), 11.2030);
    // The file brings two sets only, so set 3 keeps its 5.0 * 3.
    EXPECT_EQ(info.FindSet(3)->GetReading(0), 15.0);
}

// A file refused changes nothing, and the user is told which line of which
// file stopped it.
TEST_F(SunImportTest, FilesThatFailChangeNothingAndSayWhere) {
    const std::string archive = ArchiveOfTwo();
    std::string full = kSunFile;
    // Ends after the third line of set 2.
    size_t cut = 0;
    for (int i = 0; i < 13; ++i) cut = full.find('\n', cut) + 1;
    std::string lateDate = kSunFile;
    // Well formed but not a real day, so it gets a different message from a date with the wrong
    // shape.
    lateDate.replace(lateDate.find("5/8/2004"), 8, "31/2/2005");
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {full.substr(0, cut),
         "the file ends before line 14, which should hold set 2 of 2: time, horizontal and "
         "vertical reading and two bubbles of pointing 3"},
        {"begin\n" + full.substr(full.find('\n') + 1),
         "line 1 does not begin with BEGIN: this is no total-station sun file"},
        {"BEGIN\nA12\n",
         "line 2 has 1 field where 2 are needed: the station and the reference mark"},
        {"BEGIN\nA12,A13\nAHMAD,JUMAAT,5-8-2004,FB9,33\n",
         "line 3 has the date \"5-8-2004\" where day/month/year is needed"},
        {lateDate, "line 3 has the date \"31/2/2005\", which is no day of the calendar"},
        {"", "the file is empty; line 1 should begin with BEGIN"},
        {Replaced("12345.678", "1234O.678"),
         "line 4 field 2 (the station northing) \"1234O.678\" is not a number"},
        {Replaced("-2345.5", "-2,345.5"), "line 4 has 4 fields where 3 are needed: the state, "
                                          "the station northing and easting"},
        {Replaced(",33\n", ",3x3\n"), "line 3 field 5 (the page) \"3x3\" is not a number"},
        {Replaced("\n2\n", "\n2O\n"),
         "line 5 field 1 (the number of sets) \"2O\" is not a number"},
        {Replaced("5/8/2004", "5/8O/2004"),
         "line 3 has the date \"5/8O/2004\" where day/month/year is needed"},
        // Every set refused: nothing to store.
        {Replaced("11.2030,", "#1.2030,", Replaced("10.2030,", "#10.2030,")),
         "no set could be read\nset 1: line 6 field 1 (the first reference reading) "
         "\"#10.2030\" is not a number\nset 2: line 11 field 1 (the first reference reading) "
         "\"#1.2030\" is not a number"},
        // A line of 2,000 characters is one line: set 2 is named at its own.
        {Replaced("11.2030,", "#1.2030,",
                  Replaced("10.2030,190.2035", "#10.2030," + std::string(2000, '1'))),
         "no set could be read\nset 1: line 6 field 1 (the first reference reading) "
         "\"#10.2030\" is not a number\nset 2: line 11 field 1 (the first reference reading) "
         "\"#1.2030\" is not a number"},
    };
    const std::string path = (m_temp.path() / "obs.sun").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        m_messages.m_calls.clear();
        EXPECT_EQ(Import(c.text), 0);
        EXPECT_TRUE(m_store.GetSolarInfo().empty());
        // Compares the bytes of the archive, so even a rewrite with the same records in another
        // form would be noticed.
        EXPECT_EQ(Read(SunFile()), archive);
        EXPECT_EQ(m_messages.Texts(),
                  std::vector<std::string>{"The sun file " + path + " was not imported: " +
                                           c.why + " !\nNothing was stored."});
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    }
    // Cancelled: nothing said.
    m_messages.m_calls.clear();
    // With no answer queued the dialog counts as cancelled. The import returns 0 as for a refused
    // file, and only the missing message tells the two apart.
    m_dialogs.m_answers.clear();
    EXPECT_EQ(ImportDtmSunFile(), 0);
    EXPECT_EQ(Read(SunFile()), archive);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// A file stored says how many sets it brought and that each is computed in
// the SUN dialog; the file dialog leaves the job's own archive out.
TEST_F(SunImportTest, AnImportSaysWhatItStoredAndTheDialogLeavesTheArchiveOut) {
    ArchiveOfTwo();
    ASSERT_EQ(Import(kSunFile), 1);
    const std::string path = (m_temp.path() / "obs.sun").string();
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{
                  "2 sets of station A12 to A13 from " + path +
                  " are stored with the job.\nImported sets are not computed yet: open Compute "
                  "> SUN, Search for A12 - A13 and press Compute on each set to see its "
                  "results."});
    EXPECT_EQ(m_messages.m_calls[0].caption, "Info");
    ASSERT_EQ(m_dialogs.m_requests.size(), 1u);
    const FileOpenRequest& request = m_dialogs.m_requests[0];
    EXPECT_EQ(request.fileName, "*.SUN");
    EXPECT_EQ(request.filter, "DTM SUN Files (*.sun)| *.dat |All Files (*.*)|*.*||");
    EXPECT_TRUE(IsHiddenFile(request, SunFile().string()));
    // The same archive reached through a dot in its path must be hidden too, so comparing the path
    // strings as they stand is not enough.
    EXPECT_TRUE(IsHiddenFile(request, (m_folder / "." / "SUNJOB.sun").string()));
    EXPECT_FALSE(IsHiddenFile(request, path));
    // Only the job's own archive is hidden; another .sun file in the same folder can still be
    // chosen.
    EXPECT_FALSE(IsHiddenFile(request, (m_folder / "OTHER.sun").string()));
}

// A set with a field that is no number, a line of another count or a line
// that is no set line is left out and named; the other sets are stored, and
// the import says how many it took and left.
TEST_F(SunImportTest, ASetWithADamagedLineIsLeftOutAndNamed) {
    const std::string path = (m_temp.path() / "obs.sun").string();
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {Replaced("130.1510", "13O.1510"),
         "set 2: line 13 field 2 (the horizontal reading) \"13O.1510\" is not a number"},
        {Replaced("310.2510,309.5020,7,8", "310.2510,309.5020,7,8,9"),
         "set 2: line 15 has 6 fields where 5 are needed: set 2 of 2: time, horizontal and "
         "vertical reading and two bubbles of pointing 4"},
        {Replaced("10.31,130.1510,50.1020,3,4", "END OF SET"),
         "set 2: line 13 has 1 field where 5 are needed: set 2 of 2: time, horizontal and "
         "vertical reading and two bubbles of pointing 2"},
        {Replaced(",50.2020,1,2", ",50.2020,#1,2"),
         "set 2: line 12 field 4 (the left bubble) \"#1\" is not a number"},
        {Replaced("10.33,", "1O.33,"), "set 2: line 14 field 1 (the time) \"1O.33\" is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        m_messages.m_calls.clear();
        // The result is 0 although set 1 is stored, so it must not be read as nothing imported.
        // The archive and the message tell which it was.
        EXPECT_EQ(Import(c.text), 0);
        ASSERT_EQ(m_store.LoadSunFile(), 1);
        const SolarInfo* info = m_store.FindSolarInfo("A12", "A13");
        ASSERT_NE(info, nullptr);
        ASSERT_EQ(info->GetSets().size(), 1u);
        // The last reading of set 1, which shows that it was taken in full.
        EXPECT_EQ(info->FindSet(1)->GetReading(9), 190.2035);
        m_store.DeleteAllSolarInfo();
        EXPECT_EQ(m_messages.Texts(),
                  std::vector<std::string>{
                      "1 set of station A12 to A13 from " + path +
                      " is stored with the job.\nImported sets are not computed yet: open "
                      "Compute > SUN, Search for A12 - A13 and press Compute on each set to see "
                      "its results.\n1 set was left out:\n" + std::string(c.why)});
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
        // Removes the archive so that the next case does not merge into the record this one
        // stored.
        std::filesystem::remove(SunFile());
    }
}

// A set left out leaves the record's set of that number as it was.
TEST_F(SunImportTest, ASetLeftOutKeepsTheRecordsSet) {
    auto held = std::make_unique<SolarInfo>("A12", "A13");
    for (int16_t n = 1; n <= 2; ++n) {
        auto set = std::make_unique<SolarObserve>(n);
        set->SetReading(0, 5.0 * n);
        held->AddSet(std::move(set));
    }
    m_store.AddSolarInfo(held.release());
    ASSERT_EQ(m_store.SaveSunFile(), 1);
    m_store.DeleteAllSolarInfo();
    // Spoils the first pointing of set 1 with a letter O. That set keeps its old 5.0, while the
    // intact set 2 goes from 10.0 to 11.2030.
    EXPECT_EQ(Import(Replaced("9.30,120.1010", "9.30,12O.1010")), 0);
    ASSERT_EQ(m_store.LoadSunFile(), 1);
    const SolarInfo& info = *m_store.FindSolarInfo("A12", "A13");
    EXPECT_EQ(info.FindSet(1)->GetReading(0), 5.0);
    EXPECT_EQ(info.FindSet(2)->GetReading(0), 11.2030);
}

TEST_F(SunImportTest, ADamagedArchiveIsNotOverwritten) {
    // The length is given because the text holds zero bytes; without it the string would end at
    // the first of them and be one byte long.
    Write(SunFile(), std::string("\x05\x00\x00", 3));
    EXPECT_EQ(Import(kSunFile), 0);
    // An archive that cannot be read must stay byte for byte as it was, since storing the import
    // over it would lose whatever it still holds.
    EXPECT_EQ(Read(SunFile()), std::string("\x05\x00\x00", 3));
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_NE(m_messages.m_calls[0].text.find("is damaged"), std::string::npos);
}

}  // namespace
