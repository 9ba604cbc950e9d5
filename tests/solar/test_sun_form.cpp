// The observation form sun.txt and the total-station sun import.
#include <algorithm>

#include "entry/InputProcessor.h"
#include "entry/TextFileReader.h"
#include "platform/FileDialog.h"
#include "platform/Format.h"
#include "platform/Launcher.h"
#include "solar/SolarDlgForm.h"
#include "solar/SunForm.h"
#include "solar/SunImport.h"
#include "solar_fixture.h"
#include "support/SolarObservation.h"
#include "support/SunFormLines.h"
#include "support/TextCaptureDevice.h"

namespace {

class SunFormTest : public SolarTest {
protected:
    // Sets 1 and 3 agree within seconds, set 2 is minutes off; bubbles
    // level, the third set at 14.30.
    SolarInfo& Observation() {
        auto record = std::make_unique<SolarInfo>("S1", "S2");
        record->SetObserver("AHMAD BIN ALI");
        record->SetFieldBook("FB7");
        record->SetPage(12);
        record->SetStateCode(kSolarSelangor);
        record->GetStateOrigin().m_stationNorthing = 58961.25;
        record->GetStateOrigin().m_stationEasting = -19759.5;
        const int times[3][2] = {{9, 0}, {10, 0}, {14, 30}};
        const double seconds[3] = {0, 300, 4};
        const int16_t bubbles[8] = {10, 10, 12, 12, 9, 9, 11, 11};
        for (int16_t n = 1; n <= 3; ++n) {
            Pointing p;
            p.day = 5;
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
    m_messages.m_answers = {kAnswerYes};
    info.ComputeAll(0);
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
    EXPECT_EQ(lines[44].substr(0, 9), "| 14.30 |");
}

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
        TextCaptureDevice& capture = *device;
        std::unique_ptr<OutputDevice> previous = SetOutputDevice(std::move(device));
        EXPECT_EQ(info.WriteForm(), c.written ? 1 : 0);
        EXPECT_EQ(capture.m_lines, c.written ? 64 : 0);
        SetOutputDevice(std::move(previous));
    }
}

// One valid set: the comparison marks it alone, the form file is made
// empty and the editor opens it all the same.
TEST_F(SunFormTest, OneValidSetGivesAnEmptyFileAndTheEditor) {
    SolarInfo& info = Observation();
    info.FindSet(2)->SetValid(0);
    info.FindSet(3)->SetValid(0);
    RecordingLauncher launcher;
    SetLauncher(&launcher);
    launcher.SetRoleProgram(LaunchRole::TextEditor, "editor");
    SolarDlgForm form;
    form.OnInitDialog();
    form.OpenSolarInfo("S1", "S2");
    EXPECT_EQ(info.GetSetMark(0), 1);
    EXPECT_EQ(info.GetSetMark(2), 0);
    form.OnPrint();
    SetLauncher(nullptr);
    EXPECT_TRUE(std::filesystem::exists(m_folder / "sun.txt"));
    EXPECT_EQ(Read(m_folder / "sun.txt"), "");
    ASSERT_EQ(launcher.m_calls.size(), 1u);
    EXPECT_EQ(launcher.m_calls[0].program, "editor");
    EXPECT_EQ(launcher.m_calls[0].args, (std::vector<std::string>{(m_folder / "sun.txt").string()}));
}

TEST_F(SunFormTest, UnopenedFileStartsNoEditor) {
    SolarInfo& info = Observation();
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
    "11.2030xyz,191.2035\n"
    "10.30,130.1010,50.2020,1,2\n"
    "10.31,130.1510,50.1020,3,4\n"
    "10.33,310.2010,309.4020,5,6\n"
    "10.35,310.2510,309.5020,7,8\n";

class SunImportTest : public SolarTest {
protected:
    SunImportTest() { SetInputProcessor(std::make_unique<TextFileReader>()); }
    ~SunImportTest() override { SetInputProcessor(nullptr); }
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
        EXPECT_EQ(m_store.SaveSunFile(), 1);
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
    EXPECT_EQ(month, 7);
    EXPECT_EQ(year, "2004");
    EXPECT_EQ(info->GetFieldBook(), "FB9");
    EXPECT_EQ(info->GetPage(), 33);
    EXPECT_EQ(info->GetStateCode(), kSolarJohore);
    EXPECT_EQ(info->GetStateOrigin().m_stationNorthing, 12345.678);
    EXPECT_EQ(info->GetStateOrigin().m_stationEasting, -2345.5);
    ASSERT_EQ(info->GetSets().size(), 2u);
    const SolarObserve& set1 = *info->FindSet(1);
    EXPECT_EQ(set1.GetReading(0), 10.2030);
    EXPECT_EQ(set1.GetReading(9), 190.2035);
    EXPECT_EQ(set1.GetReading(5), 300.2010);
    EXPECT_EQ(set1.GetReading(6), 299.4020);
    EXPECT_EQ(set1.GetTime(4), SurveyTime(9, 35));
    EXPECT_EQ(set1.GetBubble(0), 10);
    EXPECT_EQ(set1.GetBubble(7), 17);
    EXPECT_EQ(set1.GetValid(), 0);
    // A number field's trailing text is ignored.
    EXPECT_EQ(info->FindSet(2)->GetReading(0), 11.2030);
    EXPECT_EQ(info->FindSet(2)->GetBubble(7), 8);
}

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
        m_store.DeleteAllSolarInfo();
    }
}

TEST_F(SunImportTest, MergesIntoTheRecordAndKeepsTheOthers) {
    ArchiveOfTwo();
    // A12_A13 with three sets, set 1 valid.
    auto held = std::make_unique<SolarInfo>("A12", "A13");
    for (int16_t n = 1; n <= 3; ++n) {
        auto set = std::make_unique<SolarObserve>(n);
        set->SetReading(0, 5.0 * n);
        set->SetValid(n == 1 ? 1 : 0);
        held->AddSet(std::move(set));
    }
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
    EXPECT_EQ(info.FindSet(1)->GetValid(), 1);
    EXPECT_EQ(info.FindSet(2)->GetReading(0), 11.2030);
    EXPECT_EQ(info.FindSet(3)->GetReading(0), 15.0);
}

TEST_F(SunImportTest, FilesThatFailChangeNothing) {
    const std::string archive = ArchiveOfTwo();
    std::string full = kSunFile;
    // Ends after the third line of set 2.
    size_t cut = 0;
    for (int i = 0; i < 13; ++i) cut = full.find('\n', cut) + 1;
    const std::string cases[] = {
        full.substr(0, cut),
        "begin\n" + full.substr(full.find('\n') + 1),
        "BEGIN\nA12\n",
        "BEGIN\nA12,A13\nAHMAD,JUMAAT,5-8-2004,FB9,33\n",
        "",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_EQ(Import(text), 0);
        EXPECT_TRUE(m_store.GetSolarInfo().empty());
        EXPECT_EQ(Read(SunFile()), archive);
    }
    EXPECT_TRUE(m_messages.m_calls.empty());
    // Cancelled.
    m_dialogs.m_answers.clear();
    EXPECT_EQ(ImportDtmSunFile(), 0);
    EXPECT_EQ(Read(SunFile()), archive);
}

TEST_F(SunImportTest, ADamagedArchiveIsNotOverwritten) {
    Write(SunFile(), std::string("\x05\x00\x00", 3));
    EXPECT_EQ(Import(kSunFile), 0);
    EXPECT_EQ(Read(SunFile()), std::string("\x05\x00\x00", 3));
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_NE(m_messages.m_calls[0].text.find("is damaged"), std::string::npos);
}

}  // namespace
