// Computation-volume numbers from the companion program: the settings
// file, the request run on a stand-in companion script, the answer file,
// and the two passes of Generate CV with the numbers in the footers.

#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "output/Companion.h"
#include "output/OutputDevice.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "shell/CvCommands.h"
#include "shell/FrameLogic.h"
#include "support/TempPaths.h"
#include "support/ViewerRecordingLauncher.h"
#include "varlo/varlo_job.h"

namespace fs = std::filesystem;

// Records what the answer stores.
class CvTableDevice : public OutputDevice {
public:
    // Kept in the order of the calls as {index, volume number, page}, so tests can check both
    // position and content.
    void StoreCvNumber(int32_t index, int32_t cvNumber, int32_t page) override {
        m_entries.push_back({index, cvNumber, page});
    }
    std::vector<std::array<int32_t, 3>> m_entries;
};

class CvCommandsTest : public VarloJob {
protected:
    // The launcher and the time-out are global. Thirty seconds leaves a slow machine room to run
    // the script; the test for a hanging companion sets a much shorter time. The destructor takes
    // the launcher back because it is a member and dies with the fixture.
    CvCommandsTest() {
        SetLauncher(&m_launcher);
        SetCompanionTimeout(std::chrono::seconds(30));
    }
    ~CvCommandsTest() override {
        SetLauncher(nullptr);
        SetCompanionTimeout(std::chrono::milliseconds(0));
    }

    fs::path SettingsFile() const { return ThePaths().MapWindowsPath(kKwtPathFile); }
    // The name can be given in another case to check how the settings file is looked up; the
    // folder is the one the mapped Windows path leads to.
    void WriteSettings(const std::string& bytes, const std::string& name = "path.txt") {
        const fs::path path = SettingsFile().parent_path() / name;
        fs::create_directories(path.parent_path());
        WriteBytes(path, bytes);
    }
    // Settings whose line 3 runs the stand-in in `mode` (with `source` for
    // the copy mode); line 4 names the answer file.
    void UseCompanion(const std::string& mode, const std::string& source = {}) {
        // Each path stands in quotes because the record and answer files have a blank in their
        // names. The line is split into words at blanks, and without the quotes one path would
        // arrive as two arguments.
        std::string program = "\"" + Script() + "\" " + mode + " \"" + Record().string() + "\" \"" +
                              Answer().string() + "\"";
        if (!source.empty()) program += " \"" + source + "\"";
        WriteSettings("KWT\r\nsettings\r\n" + program + "\r\n" + Answer().string() + "\r\n");
    }
    static std::string Script() {
        return (fs::path(VLX_FIXTURES_DIR) / "companion" / "fake-kwt.sh").string();
    }
    fs::path Record() const { return m_paths.path() / "kwt args.txt"; }
    fs::path Answer() const { return m_paths.path() / "kwt answer.txt"; }
    // The arguments the companion got after its own words; the first line
    // of the record is its process id.
    std::vector<std::string> CompanionArgs() const {
        std::ifstream in(Record());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (!lines.empty()) lines.erase(lines.begin());
        return lines;
    }
    // The plain pointer is taken before the move, since owned is null afterwards. The device then
    // belongs to whoever holds the output device, so the test may look at it but must not delete
    // it.
    int16_t Request(int count, CvTableDevice*& device) {
        auto owned = std::make_unique<CvTableDevice>();
        device = owned.get();
        SetOutputDevice(std::move(owned));
        return RequestCvNumbers(count);
    }

    // Holds the settings, the record and the answer file. The job and its sheets live in m_temp of
    // the base fixture, so the two sets of files do not mix.
    ScopedTempPaths m_paths;
    ViewerRecordingLauncher m_launcher;
};

TEST_F(CvCommandsTest, SettingsLinesTable) {
    struct Case {
        const char* name;
        std::string bytes;
        int line;
        int16_t answer;
        std::string text;
    };
    const std::string longLine(500, 'x');
    const Case cases[] = {
        {"LF", "a\nb\nprog\nans\n", 3, 1, "prog"},
        {"CR LF", "a\r\nb\r\nprog x\r\nans\r\n", 4, 1, "ans"},
        {"first line", "a\r\nb\r\n", 1, 1, "a"},
        {"empty second line", "a\n\nprog\nans\n", 3, 0, ""},
        {"CR alone is empty", "a\r\n\r\nprog\nans\n", 3, 0, ""},
        {"line missing", "a\nb\nprog", 4, 0, ""},
        {"last line without end", "a\nb\nprog", 3, 1, "prog"},
        {"any length", "a\nb\n" + longLine + "\n", 3, 1, longLine},
        {"line 0", "a\n", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.bytes);
        std::string text;
        EXPECT_EQ(GetKwtPathLine(text, c.line), c.answer);
        EXPECT_EQ(text, c.text);
    }
    fs::remove(SettingsFile());
    std::string text;
    EXPECT_EQ(GetKwtPathLine(text, 1), 0);
    // Found in any case.
    WriteSettings("a\nb\n", "PATH.TXT");
    EXPECT_EQ(GetKwtPathLine(text, 2), 1);
    EXPECT_EQ(text, "b");
}

// A run of blanks separates words once, so the two blanks after kwt.exe make no empty word. Quotes
// are dropped and keep their blanks inside one word, and a pair of quotes with nothing between
// gives one empty word. Shell signs such as ';', '|' and "$(" are ordinary characters here, and
// backslashes stay as they are.
TEST_F(CvCommandsTest, ProgramWordsSplitAtBlanksWithQuotesGrouping) {
    EXPECT_EQ(SplitProgramWords("  kwt.exe  /x \"c:\\my dir\\a b\"  "),
              (std::vector<std::string>{"kwt.exe", "/x", "c:\\my dir\\a b"}));
    EXPECT_EQ(SplitProgramWords("a;rm -rf x|y $(z)"),
              (std::vector<std::string>{"a;rm", "-rf", "x|y", "$(z)"}));
    EXPECT_EQ(SplitProgramWords("\"\""), std::vector<std::string>{""});
    EXPECT_TRUE(SplitProgramWords("   ").empty());
}

TEST_F(CvCommandsTest, RequestStartsTheCompanionOnceWithItsCount) {
    m_workspace.GetJobInfo()->SetSurveyFileRef("PU 1 \"A\";B");
    UseCompanion("answer");
    CvTableDevice* device = nullptr;
    EXPECT_EQ(Request(7, device), 1);
    EXPECT_EQ(m_launcher.m_runs, 1);
    // The reference with its blank, quote and ';' is one argument.
    EXPECT_EQ(CompanionArgs(), (std::vector<std::string>{"/F:PU 1 \"A\";B", "/Q:7"}));
    ASSERT_EQ(device->m_entries.size(), 7u);
    // Indexes count from 0, so the last of seven numbers is the entry with index 6.
    EXPECT_EQ(device->m_entries[6], (std::array<int32_t, 3>{6, 1201, 11}));
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"Requesting CV Number. Please Wait !",
                                                       "CV Requested !"}));
    // The last call to the frame must set the cursor value back to 0, after both status texts.
    EXPECT_EQ(m_frame.m_calls.back().kind, RecordedFrameCall::Kind::Cursor);
    EXPECT_EQ(m_frame.m_calls.back().value, 0);

    // An empty reference gives "/F:" alone.
    m_workspace.GetJobInfo()->SetSurveyFileRef("");
    EXPECT_EQ(Request(1, device), 1);
    EXPECT_EQ(CompanionArgs(), (std::vector<std::string>{"/F:", "/Q:1"}));
}

// The first line is a heading and is not stored. Entries then run until END, an empty line or a
// line without a second field. The small "end" is no end mark, but it has no second field and so
// stops the reading as well. A heading without entries still answers 1; an empty file answers 0.
TEST_F(CvCommandsTest, AnswerFileEntriesUpToTheirEnd) {
    struct Case {
        const char* name;
        std::string bytes;
        int16_t answer;
        size_t stored;
    };
    std::string many = "HEAD\n";
    // Makes the lines "1000,0" to "1502,502", one more than the 502 entries that are stored.
    for (int i = 0; i < 503; ++i) many += Format("%d,%d\n", 1000 + i, i);
    const Case cases[] = {
        {"two then END", "KWT\r\n1201,5\r\n1201,6\r\nEND\r\n1201,7\r\n", 1, 2},
        {"end lowercase is an entry line", "KWT\nend\n1201,5\n", 1, 0},
        {"empty line ends", "KWT\n1201,5\n\n1201,6\n", 1, 1},
        {"no second field ends", "KWT\n1201,5\n1201,\n1201,7\n", 1, 1},
        {"heading only", "KWT\n", 1, 0},
        {"empty file", "", 0, 0},
        {"503 entry lines store 502", many, 1, 502},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = m_paths.path() / "source.txt";
        WriteBytes(source, c.bytes);
        UseCompanion("copy", source.string());
        CvTableDevice* device = nullptr;
        // The request asks for 2 numbers in each case, while up to 502 are stored: the amount
        // stored follows the answer file and not the count asked for.
        EXPECT_EQ(Request(2, device), c.answer);
        EXPECT_EQ(device->m_entries.size(), c.stored);
        if (c.stored >= 2) {
            // The index comes from the position of the line in the answer, as the file itself
            // holds only volume and page.
            EXPECT_EQ(device->m_entries[1][0], 1);
        }
    }
}

TEST_F(CvCommandsTest, AnswerStoresVolumeAndPageByIndex) {
    const fs::path source = m_paths.path() / "source.txt";
    WriteBytes(source, "KWT ANSWER\n1201,5\n1201,6\nEND\n");
    UseCompanion("copy", source.string());
    CvTableDevice* device = nullptr;
    EXPECT_EQ(Request(2, device), 1);
    EXPECT_EQ(device->m_entries, (std::vector<std::array<int32_t, 3>>{{0, 1201, 5}, {1, 1201, 6}}));
}

TEST_F(CvCommandsTest, RequestFailsWithoutStartingOnShortSettings) {
    WriteSettings("KWT\n\n" + Script() + " answer x y\n" + Answer().string() + "\n");
    CvTableDevice* device = nullptr;
    EXPECT_EQ(Request(3, device), 0);
    EXPECT_EQ(m_launcher.m_runs, 0);
    fs::remove(SettingsFile());
    EXPECT_EQ(Request(3, device), 0);
    EXPECT_EQ(m_launcher.m_runs, 0);
}

TEST_F(CvCommandsTest, LeftoverAnswerIsNeverRead) {
    // The old file has valid entries, and this companion writes no answer. The old file must
    // therefore be deleted before the run; otherwise volume 999 would be stored as if it had just
    // been issued.
    WriteBytes(Answer(), "OLD\n999,1\n999,2\nEND\n");
    UseCompanion("none");
    CvTableDevice* device = nullptr;
    EXPECT_EQ(Request(2, device), 0);
    EXPECT_TRUE(device->m_entries.empty());
    EXPECT_FALSE(fs::exists(Answer()));
    EXPECT_EQ(m_launcher.m_runs, 1);
}

TEST_F(CvCommandsTest, CompanionPastTheTimeOutIsStoppedAndAnswersZero) {
    // Replaces the 30 seconds of the fixture, so the hanging script is stopped after 200
    // milliseconds.
    SetCompanionTimeout(std::chrono::milliseconds(200));
    UseCompanion("hang");
    CvTableDevice* device = nullptr;
    EXPECT_EQ(Request(2, device), 0);
    EXPECT_TRUE(device->m_entries.empty());
    std::ifstream in(Record());
    long pid = 0;
    in >> pid;
    ASSERT_GT(pid, 0);
    // Signal 0 sends nothing and only asks whether the process exists. A stopped child that has
    // not been waited for still counts as existing, so a failure here shows that it was both ended
    // and collected.
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);
}

TEST_F(CvCommandsTest, CompanionThatCannotStartAnswersZero) {
    // All four lines are filled, so the request gets as far as the start, and it is the start that
    // fails.
    WriteSettings("a\nb\n/no/such/kwt\n" + Answer().string() + "\n");
    CvTableDevice* device = nullptr;
    EXPECT_EQ(Request(2, device), 0);
}

// A job with one closed lot in survey mode 2, with JK at 0 and a companion that answers. Tests
// change one of these settings to reach the other paths of Generate CV.
class GenerateCvTest : public CvCommandsTest {
protected:
    GenerateCvTest() {
        SquareLines();
        AddLot(1, "A,B,C,D,A");
        m_workspace.SetSurveyMode(kSurveyMode2);
        m_workspace.SetJK(0);
        UseCompanion("answer");
    }
    std::string MainSheet() const { return ReadFileBytes(m_temp.path() / "mainsht.txt"); }
    // The main sheet is written into the job folder, so changing the folder keeps the sheet of one
    // pass apart from that of another.
    void SetJobFolderTo(const fs::path& folder) {
        fs::create_directories(folder);
        std::string text = folder.string();
        m_workspace.SetJobFolder(text);
    }
};

TEST_F(GenerateCvTest, TwoPassesInSurveyMode2RequestOnceAndShowTheSheet) {
    ASSERT_TRUE(RunCvCommand(kCmdGenerateCvLots));
    EXPECT_EQ(m_frame.GetCurrentRouteKind(), kKindLot);
    EXPECT_EQ(m_launcher.m_runs, 1);
    // The count asked for is what the first pass's footers consumed.
    int counted = 0;
    {
        // Repeats the first pass on its own to learn the count. It writes into a folder of its own
        // because the same name in the job folder would replace the finished sheet checked below.
        // The folder is set back before that sheet is read.
        SetJobFolderTo(m_temp.path() / "first");
        WriteMainSheetWithCv(counted);
        SetJobFolderTo(m_temp.path());
    }
    // With a count of 0 there would be nothing to request, so the comparison of "/Q:" needs at
    // least one footer.
    EXPECT_GE(counted, 1);
    EXPECT_EQ(CompanionArgs(),
              (std::vector<std::string>{"/F:", Format("/Q:%d", counted)}));
    const std::string sheet = MainSheet();
    // The issued numbers stand in the footers.
    EXPECT_NE(sheet.find("| 1201 |"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("| 5    |"), std::string::npos) << sheet;
    ASSERT_EQ(m_launcher.m_viewers.size(), 1u);
    EXPECT_EQ(fs::path(m_launcher.m_viewers[0].args.at(0)).filename(), "mainsht.txt");
    EXPECT_EQ(m_messages.BeepCount() >= 2, true);
}

TEST_F(GenerateCvTest, SurveyMode1NeverStartsTheCompanion) {
    m_workspace.SetSurveyMode(kSurveyMode1);
    ASSERT_TRUE(RunCvCommand(kCmdGenerateCvTraverses));
    EXPECT_EQ(m_frame.GetCurrentRouteKind(), kKindTraverse);
    EXPECT_EQ(m_launcher.m_runs, 0);
    EXPECT_TRUE(m_launcher.m_viewers.empty());
    // The sheet is still written in this mode; just the request and the viewer are left out.
    EXPECT_TRUE(fs::exists(m_temp.path() / "mainsht.txt"));
}

TEST_F(GenerateCvTest, ShortAnswerLeavesTheFootersAtZero) {
    // An answer with no entries: the issued table stays zeroed.
    const fs::path source = m_paths.path() / "source.txt";
    // The companion runs and its answer is accepted, but END follows the heading at once, so no
    // entry is stored. The footers then print 0 in place of a volume number.
    WriteBytes(source, "KWT\nEND\n");
    UseCompanion("copy", source.string());
    ASSERT_TRUE(RunCvCommand(kCmdGenerateCvLots));
    EXPECT_EQ(m_launcher.m_runs, 1);
    const std::string sheet = MainSheet();
    EXPECT_EQ(sheet.find("| 1201 |"), std::string::npos);
    EXPECT_NE(sheet.find("| 0    |"), std::string::npos) << sheet;
}

TEST_F(GenerateCvTest, WithJK1TheSheetIsShownInThePdfReader) {
    m_workspace.SetJK(1);
    m_workspace.SetPdfReaderPath("/opt/reader/bin/reader");
    // The PDF sheet's footers take no issued numbers: the first pass
    // counts none, and Generate CV asks for none.
    ASSERT_TRUE(RunCvCommand(kCmdGenerateCvLots));
    EXPECT_EQ(m_launcher.m_runs, 0);
    EXPECT_TRUE(m_launcher.m_viewers.empty());
    // A second pass with a count asks, then shows the PDF in the reader.
    int count = 2;
    WriteMainSheetWithCv(count);
    EXPECT_EQ(m_launcher.m_runs, 1);
    ASSERT_EQ(m_launcher.m_viewers.size(), 1u);
    EXPECT_EQ(m_launcher.m_viewers[0].program, "/opt/reader/bin/reader");
    EXPECT_EQ(fs::path(m_launcher.m_viewers[0].args.at(0)).filename(), "mainsht.pdf");
}

TEST_F(GenerateCvTest, NoToTheStartCoordinatesQuestionIsReportedAndAskedOnce) {
    // Lot 2 starts from a station without coordinates.
    Line("E", "F", 0.0, 100.0);
    Line("F", "G", 90.0, 100.0);
    Line("G", "E", 225.0, 141.421);
    AddLot(2, "E,F,G,E");
    // One answer is queued for one question. If a second pass ran after the No, the question would
    // be recorded again and the list below would be longer.
    m_messages.m_answers = {kNo};
    ASSERT_TRUE(RunCvCommand(kCmdGenerateCvLots));
    std::vector<std::string> questions;
    for (const RecordedMessage& call : m_messages.m_calls)
        if (call.kind == RecordedMessage::Kind::Question) questions.push_back(call.text);
    EXPECT_EQ(questions, std::vector<std::string>{"Coordinates for Start Station are 0.0 In Lot 2 "
                                                  "!!\nDo you want to continue ?"});
    const std::vector<std::string> log = m_log.Texts();
    // Guards the step back by two from the end of the list, which needs at least two entries.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{"Coordinates for Start Station are 0.0 0.0!!",
                                        "Process Abort !!"}));
    // No numbers are asked for an unfinished sheet, and none is shown.
    EXPECT_EQ(m_launcher.m_runs, 0);
    EXPECT_TRUE(m_launcher.m_viewers.empty());
}

TEST_F(GenerateCvTest, PassWhoseSheetDoesNotOpenRequestsNothing) {
    // The parent folder is missing too, so the sheet cannot be opened there. A count of 3 would
    // otherwise lead to a request; here it has to come back unchanged.
    std::string folder = (m_temp.path() / "missing" / "deeper").string();
    m_workspace.SetJobFolder(folder);
    int count = 3;
    WriteMainSheetWithCv(count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(m_launcher.m_runs, 0);
    EXPECT_TRUE(m_launcher.m_viewers.empty());
    EXPECT_EQ(m_messages.Texts().size(), 1u);  // the report switch's warning
}

// A disk that fills: the main sheet there is the old one, so it is named
// and never shown, and no numbers are asked for a sheet not written.
TEST_F(GenerateCvTest, SheetNotWrittenIsNamedAndNotShown) {
    WriteBytes(m_temp.path() / "mainsht.txt", "old sheet");
    // The new sheet is written under another name and then renamed over the old one. With the
    // rename failing, the old bytes stay in place. ops is declared before useOps so that it
    // outlives the guard that points to it.
    FailingFileOps ops;
    ops.failRename = true;
    const ScopedFileOps useOps(&ops);
    ASSERT_TRUE(RunCvCommand(kCmdGenerateCvLots));
    EXPECT_EQ(m_launcher.m_runs, 0);
    EXPECT_TRUE(m_launcher.m_viewers.empty());
    EXPECT_EQ(MainSheet(), "old sheet");
    std::vector<std::string> warnings;
    // Beeps are recorded in the same list as the boxes and are left out of the comparison.
    for (const RecordedMessage& call : m_messages.m_calls)
        if (call.kind != RecordedMessage::Kind::Beep) warnings.push_back(call.text);
    EXPECT_EQ(warnings, std::vector<std::string>{"The file " + (m_temp.path() / "mainsht.txt").string() +
                                                 " could not be written : cannot replace it: "
                                                 "Input/output error !"});

    // A second pass with its numbers asked for shows nothing either.
    int count = 2;
    EXPECT_EQ(WriteMainSheetWithCv(count), 0);
    EXPECT_TRUE(m_launcher.m_viewers.empty());
    EXPECT_EQ(MainSheet(), "old sheet");
}

// AddCvNumber works on the list it is given, so no fixture or service is needed.
TEST(CvNumberList, AddedInTheOrderTheyCame) {
    FrameLogic logic;
    AddCvNumber(logic.m_volumeNumbers, "CP 12");
    AddCvNumber(logic.m_volumeNumbers, "CP 13");
    EXPECT_EQ(logic.m_volumeNumbers, (std::vector<std::string>{"CP 12", "CP 13"}));
}
