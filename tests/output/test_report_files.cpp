// The numbered report files: which file each code writes, text or PDF,
// and the device swap around opening and closing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "output/ReportFiles.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "support/TempPaths.h"
#include "test_output_fixture.h"

namespace fs = std::filesystem;

namespace {

// Puts the workspace on a job named a1 in the temporary folder, with the text forms chosen. The
// tests ask ChooseReportFile for a path, then go through OpenNumberedReport and
// CloseNumberedReport, which answer 1 for success and 0 for failure. A successful open makes
// theOutputDevice() a ReportDevice and the close gives the screen back, so report lines have to be
// written between the two. The current device, the workspace and the recorded messages are shared
// state, which is why the checks look at them after each step.
class ReportFilesTest : public OutputTest {
protected:
    ReportFilesTest() {
        // The job folder is taken from the path of a file in it; a1.vlx itself is not created
        // here.
        std::string path = (m_temp.path() / "a1.vlx").string();
        m_workspace.SetJobFolderFromPath(path);
        m_workspace.SetJobName("a1");
        // JK picks between the two forms of a sheet: code 1 gives mainsht.txt with 0 and
        // mainsht.pdf with 1.
        m_workspace.SetJK(0);
    }

    // Works by elimination: whatever device is not a ReportDevice counts as the screen. The cast
    // is made on a pointer so that a mismatch gives null; on a reference it would throw.
    bool ScreenIsCurrent() { return dynamic_cast<ReportDevice*>(&theOutputDevice()) == nullptr; }

    // Opens the code, writes one line and closes; answers the file's bytes.
    std::string WriteOne(int16_t code, const std::string& expectedName) {
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
        // After a failed open the line below therefore still goes to whichever device is current.
        EXPECT_EQ(OpenNumberedReport(code), 1);
        theOutputDevice().WriteLine("REPORT LINE\r\n");
        EXPECT_EQ(CloseNumberedReport(), 1);
        EXPECT_TRUE(ScreenIsCurrent());
        // Read after the close, since the new bytes reach the final name by a rename at that
        // point.
        return ReadBytes(PathOf(expectedName));
    }

    static bool IsPdf(const std::string& bytes) {
        // rfind with position 0 can match at the very start alone, so this is a "starts with"
        // test. The trailer and the end mark show that the document was finished, not just begun.
        return bytes.rfind("%PDF", 0) == 0 && Contains(bytes, "trailer") &&
               Contains(bytes, "%%EOF");
    }
};

// One row of the table: code, jk and region are set before the open, and file, pdf and kind are
// what must come out. The region matters too: code 10 with JK 1 gives CC.pdf in region 23 but
// SL.txt in 21 and 22.
struct CodeCase {
    int16_t code;
    int16_t jk;
    int16_t region;
    // Relative to the job folder, and may hold a subfolder, as in VARLO/a1.job.
    const char* file;
    bool pdf;
    // Not simply the code again: code 16 has kind 16, but codes 8 and 10 both have kind 2.
    uint8_t kind;
};

// Joins the job set up by the fixture with GetParam, so that each row runs on a newly built
// fixture.
class ReportFileTable : public ReportFilesTest, public ::testing::WithParamInterface<CodeCase> {};

// Checks the choice by itself first, then a real open, write and close, so that a path that is
// chosen but not the one written would show up.
TEST_P(ReportFileTable, WritesTheFileOfTheCode) {
    const CodeCase& c = GetParam();
    m_workspace.SetJK(c.jk);
    m_workspace.SetRegionMode(c.region);
    const ReportFileChoice choice = ChooseReportFile(c.code);
    EXPECT_EQ(choice.path, PathOf(c.file));
    EXPECT_EQ(choice.pdf, c.pdf);
    EXPECT_EQ(choice.kind, c.kind);

    // Fatal, because the lines below write to the report device that a successful open installs.
    ASSERT_EQ(OpenNumberedReport(c.code), 1);
    EXPECT_EQ(GetCurrentReportCode(), c.code);
    auto* report = dynamic_cast<ReportDevice*>(&theOutputDevice());
    // Fatal as well: the pointer is dereferenced from here on.
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->GetReportKind(), c.kind);
    report->WriteLine("REPORT LINE\r\n");
    EXPECT_EQ(CloseNumberedReport(), 1);
    EXPECT_TRUE(ScreenIsCurrent());
    EXPECT_EQ(GetCurrentReportCode(), c.code) << "the code stays after closing";

    const std::string bytes = ReadBytes(PathOf(c.file));
    // For a PDF the frame of the document is checked and not the line inside it. A text report
    // must hold the line with its CR LF ending and no trace of the PDF frame.
    if (c.pdf) {
        EXPECT_TRUE(IsPdf(bytes));
    } else {
        EXPECT_TRUE(Contains(bytes, "REPORT LINE\r\n"));
        EXPECT_FALSE(Contains(bytes, "%PDF"));
        EXPECT_FALSE(Contains(bytes, "trailer"));
    }
}

// Codes 3 and 42 share comp.txt and kind 0, the second even with JK 1. Several codes have a text
// form whatever JK says, such as 4, 15 and 16. Row 101 expects its file in a VARLO folder that the
// test does not make, while row 100 expects a1.tps directly in the job folder.
INSTANTIATE_TEST_SUITE_P(
    Codes, ReportFileTable,
    ::testing::Values(CodeCase{1, 0, 23, "mainsht.txt", false, 1},
                      CodeCase{1, 1, 23, "mainsht.pdf", true, 1},
                      CodeCase{2, 1, 23, "subsht.pdf", true, 2},
                      CodeCase{2, 0, 23, "subsht.txt", false, 2},
                      CodeCase{4, 1, 23, "lines.txt", false, 4},
                      CodeCase{6, 0, 23, "a1.ln", false, 0},
                      CodeCase{8, 1, 21, "Trav.pdf", true, 2},
                      CodeCase{10, 1, 23, "CC.pdf", true, 2},
                      CodeCase{10, 0, 23, "CC.txt", false, 2},
                      CodeCase{10, 1, 21, "SL.txt", false, 2},
                      CodeCase{10, 1, 22, "SL.txt", false, 2},
                      CodeCase{12, 1, 23, "Lot.pdf", true, 1},
                      CodeCase{13, 0, 23, "ConnLn.txt", false, 1},
                      CodeCase{14, 0, 23, "a1.ifo", false, 1},
                      CodeCase{15, 1, 23, "base.txt", false, 8},
                      CodeCase{16, 1, 23, "mainsht.txt", false, 16},
                      CodeCase{17, 0, 23, "route.txt", false, 17},
                      CodeCase{3, 0, 23, "comp.txt", false, 0},
                      CodeCase{42, 1, 23, "comp.txt", false, 0},
                      CodeCase{100, 0, 23, "a1.tps", false, 0},
                      CodeCase{101, 0, 23, "VARLO/a1.job", false, 0},
                      CodeCase{290, 0, 23, "coord.txt", false, 0},
                      CodeCase{300, 0, 23, "refix.txt", false, 8}));

TEST_F(ReportFilesTest, ExistingVarloFolderIsUsed) {
    fs::create_directories(PathOf("VARLO"));
    EXPECT_EQ(ChooseReportFile(kReportCodeVarloRoutes).path, PathOf("VARLO/a1.tps"));
    WriteOne(kReportCodeVarloLots, "VARLO/a1.lot");
    WriteOne(kReportCodeVarloJob, "VARLO/a1.job");
    EXPECT_TRUE(fs::exists(PathOf("VARLO/a1.lot")));
}

// Names are matched without regard to case against what is on the disk, for the folder as well as
// the file, and the spelling found there is the one written to.
TEST_F(ReportFilesTest, ExistingFilesAreFoundInAnyCaseAndOverwritten) {
    fs::create_directories(PathOf("varlo"));
    { std::ofstream(PathOf("varlo/A1.JOB")) << "old"; }
    { std::ofstream(PathOf("COORD.TXT")) << "old"; }
    // Compares the whole contents, so "old" must be gone: the file is replaced and not appended
    // to.
    EXPECT_EQ(WriteOne(kReportCodeVarloJob, "varlo/A1.JOB"), "REPORT LINE\r\n");
    // Needs a file system that tells case apart; elsewhere varlo would answer to this name too.
    EXPECT_FALSE(fs::exists(PathOf("VARLO")));
    EXPECT_EQ(WriteOne(kReportCodeCoordinates, "COORD.TXT"), "REPORT LINE\r\n");
    EXPECT_FALSE(fs::exists(PathOf("coord.txt")));
}

TEST_F(ReportFilesTest, FolderThatIsGoneIsNamedWithTheReasonAndLeavesTheScreen) {
    // The "missing" folder is never created, so the failure comes at the open and not at the
    // close.
    std::string path = (m_temp.path() / "missing" / "a1.vlx").string();
    m_workspace.SetJobFolderFromPath(path);
    EXPECT_EQ(OpenNumberedReport(kReportCodeSubSheet), 0);
    EXPECT_TRUE(ScreenIsCurrent());
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    // Not "in use": there is no file, and the folder cannot take one.
    EXPECT_EQ(m_messages.m_calls[0].text,
              "The file " + (m_temp.path() / "missing" / "subsht.txt").string() +
                  " could not be written : cannot make a temporary file: No such file or directory !");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    // The wait cursor stays until the next cursor change.
    EXPECT_EQ(m_frame.m_calls.back().kind, RecordedFrameCall::Kind::Cursor);
    // The close sets 0, but a failed open has no close after it, so 203 is still the last cursor
    // value recorded.
    EXPECT_EQ(m_frame.m_calls.back().value, 203);
}

// The counterpart of the missing folder: here a file stands at the path and cannot be replaced, so
// the message speaks of a file in use and gives no system reason.
TEST_F(ReportFilesTest, FileThereThatRefusesToBeReplacedMayBeInUse) {
    FailingFileOps ops;
    ops.ownerBitsOnly = true;  // read-only holds for root as well
    // Declared after ops and so destroyed before it, which keeps the pointer valid as long as it
    // is held.
    const ScopedFileOps useOps(&ops);
    { std::ofstream(PathOf("subsht.txt")) << "old"; }
    // Done after "old" is written, because an ordinary user could not open the file for writing
    // afterwards.
    fs::permissions(PathOf("subsht.txt"), fs::perms::owner_read);
    EXPECT_EQ(OpenNumberedReport(kReportCodeSubSheet), 0);
    EXPECT_TRUE(ScreenIsCurrent());
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_EQ(m_messages.Texts()[0], "The " + PathOf("subsht.txt").string() +
                                         " file may be in use !\nPlease close the file before proceed !");
    EXPECT_EQ(ReadBytes(PathOf("subsht.txt")), "old");
}

// Every code of the program's table, text and PDF forms, with a disk that
// fails the write, the flush or the final rename: the report answers 0, the
// user is told the file and the reason, and the file from before stays
// byte for byte.
struct FailingWrite {
    // Also becomes the last part of the test's name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* what;
    // A plain function pointer; the lambdas in the list convert to it because they capture
    // nothing.
    void (*arm)(FailingFileOps&);
    // The part of the message between "could not be written : " and the closing " !".
    const char* reason;
};

class ReportFileNotWritten : public ReportFilesTest, public ::testing::WithParamInterface<FailingWrite> {
protected:
    ScopedTempPaths m_paths;  // the settings file's folder
};

// For each code in both JK settings an old file is put in place, the disk is armed to fail, and a
// report is opened, written and closed.
TEST_P(ReportFileNotWritten, EveryCodeNamesTheFileAndKeepsTheOldOne) {
    const FailingWrite& failing = GetParam();
    for (int16_t jk : {0, 1}) {
        m_workspace.SetJK(jk);
        for (int16_t code : ListedReportCodes()) {
            SCOPED_TRACE(testing::Message() << "code " << code << ", JK " << jk);
            // Asked again in each round, since a folder made for an earlier code can change the
            // choice for a later one, as VARLO does for the routes file.
            const fs::path file = ChooseReportFile(code).path;
            ASSERT_FALSE(file.empty());
            // The folder must exist, or the open would fail first and the armed failure would
            // never be reached.
            fs::create_directories(file.parent_path());
            { std::ofstream(file, std::ios::binary) << "the report from before"; }
            // Cleared per code, so that the count of one message below belongs to this report
            // alone.
            m_messages.m_calls.clear();

            // A new object for each code, so that no flag or count carries over from the last one.
            FailingFileOps ops;
            failing.arm(ops);
            const ScopedFileOps useOps(&ops);
            // The open succeeds for all three failures, even the failed write; the trouble is
            // answered by the close.
            ASSERT_EQ(OpenNumberedReport(code), 1);
            theOutputDevice().WriteLine("REPORT LINE\r\n");
            EXPECT_EQ(CloseNumberedReport(), 0);
            EXPECT_TRUE(ScreenIsCurrent());

            EXPECT_EQ(ReadBytes(file), "the report from before");
            ASSERT_EQ(m_messages.m_calls.size(), 1u);
            EXPECT_EQ(m_messages.m_calls[0].text, "The file " + file.string() +
                                                      " could not be written : " + failing.reason + " !");
            EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
            // The new bytes go to a temporary file first. A name with ".tmp-" still in the folder
            // would mean that the failed close left it behind.
            for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path()))
                EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                    << entry.path();
        }
    }
}

// The three rows follow the order of a close: write, flush, rename. Each reason joins the step
// that failed with the system's text for an I/O error.
INSTANTIATE_TEST_SUITE_P(
    Disks, ReportFileNotWritten,
    ::testing::Values(
        FailingWrite{"write", [](FailingFileOps& ops) { ops.failWriteNumber = 1; },
                     "write failed: Input/output error"},
        FailingWrite{"flush", [](FailingFileOps& ops) { ops.failFlush = true; },
                     "flush failed: Input/output error"},
        FailingWrite{"rename", [](FailingFileOps& ops) { ops.failRename = true; },
                     "cannot replace it: Input/output error"}),
    [](const auto& info) { return std::string(info.param.what); });

// The second open closes the first report, and there the rename fails. The answer 1 is about the
// new report alone, so the loss of the first is told by the message and not by the return value.
TEST_F(ReportFilesTest, AReportFinishedByTheNextOpenIsNamedWhenNotWritten) {
    FailingFileOps ops;
    ops.failRename = true;
    const ScopedFileOps useOps(&ops);
    ASSERT_EQ(OpenNumberedReport(kReportCodeTraverse), 1);
    theOutputDevice().WriteLine("FIRST\r\n");
    ASSERT_EQ(OpenNumberedReport(kReportCodeBase), 1) << "the next report still opens";
    // Lifted before the second report is closed, or its rename would fail as well.
    ops.failRename = false;
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_TRUE(Contains(m_messages.Texts()[0], PathOf("Trav.txt").string() + " could not be written"));
    EXPECT_EQ(CloseNumberedReport(), 1);
    EXPECT_FALSE(fs::exists(PathOf("Trav.txt")));
}

TEST_F(ReportFilesTest, CursorWaitsWhileOpenAndIsRestoredOnClose) {
    ASSERT_EQ(OpenNumberedReport(kReportCodeBase), 1);
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(m_frame.m_calls.empty());
    EXPECT_EQ(m_frame.m_calls.back().value, 203);
    CloseNumberedReport();
    EXPECT_EQ(m_frame.m_calls.back().kind, RecordedFrameCall::Kind::Cursor);
    EXPECT_EQ(m_frame.m_calls.back().value, 0);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// JK 1 gives the first report its PDF form while the base report stays text. The PDF has to be
// complete with its trailer, although no close was called for it directly.
TEST_F(ReportFilesTest, OpeningAReportFinishesTheOpenOneFirst) {
    m_workspace.SetJK(1);
    ASSERT_EQ(OpenNumberedReport(kReportCodeSubSheet), 1);
    theOutputDevice().WriteLine("FIRST\r\n");
    ASSERT_EQ(OpenNumberedReport(kReportCodeBase), 1);
    theOutputDevice().WriteLine("SECOND\r\n");
    CloseNumberedReport();
    EXPECT_TRUE(IsPdf(ReadBytes(PathOf("subsht.pdf"))));
    EXPECT_TRUE(Contains(ReadBytes(PathOf("base.txt")), "SECOND\r\n"));
}

// This path comes from ThePaths() and not from the job folder, so the job's name and folder have
// no part in it.
TEST_F(ReportFilesTest, SettingsCodeNamesTheUserSettingsFile) {
    EXPECT_EQ(ChooseReportFile(kReportCodeSettings).path, ThePaths().SettingsFile());
    EXPECT_EQ(ChooseReportFile(kReportCodeSettings).kind, 0);
}

// With a slash in the job name, a file name built from it would lead into a subfolder "a". The
// choice is then an empty path, and the open takes that as a refusal: it answers 0 and leaves the
// device alone.
TEST_F(ReportFilesTest, UnsafeJobNameNamesNoFile) {
    m_workspace.SetJobName("a/b");
    EXPECT_TRUE(ChooseReportFile(kReportCodeMergeLines).path.empty());
    EXPECT_EQ(OpenNumberedReport(kReportCodeMergeLines), 0);
    EXPECT_TRUE(ScreenIsCurrent());
}

}  // namespace
