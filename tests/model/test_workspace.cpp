// The workspace: defaults, job name and folder, job file paths, the
// drawing-pass counter and the small operations.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Fakes.h"
#include "platform/Launcher.h"
#include "test_workspace_fixture.h"
#include "varlo/VarloRecords.h"

namespace fs = std::filesystem;

namespace {

// Pins the values of a workspace on which nothing has been set; a changed default shows up here
// first.
TEST_F(WorkspaceTest, StartsWithTheDefaults) {
    const Workspace& ws = m_workspace;
    EXPECT_EQ(ws.GetSerializationMode(), kSerializeWholeJob);
    EXPECT_EQ(ws.GetVersionRead(), 30);
    EXPECT_EQ(ws.GetVersionWritten(), 30);
    EXPECT_EQ(ws.GetJobRulesVersion(), 23);
    EXPECT_EQ(ws.GetSignaturePositionY(), 0.5);
    EXPECT_EQ(ws.GetJobOpenFlag(), 0);
    EXPECT_EQ(ws.GetJobInfo(), nullptr);
    EXPECT_EQ(ws.GetClipboard(), nullptr);
    EXPECT_EQ(ws.GetDrawPass(), 0u);
    EXPECT_EQ(ws.GetSurveyMode(), 1);
    EXPECT_EQ(ws.GetRegionMode(), kRegion23);
    EXPECT_EQ(ws.GetOfficeName(), "JURUKUR");
    EXPECT_TRUE(ws.GetPdfReaderPath().empty());
    EXPECT_EQ(ws.GetTextStep(), 2.0);
    EXPECT_EQ(ws.GetComputationMode(), 2);

    // Every kind of text starts shown but areas; plain texts too.
    const uint8_t shown[] = {1, 0, 1, 1, 1, 1, 1, 1, 1};
    // The table is indexed by the TextSwitch value, so it needs kTextSwitchCount entries in enum
    // order. The single 0, at index 1, is the areas switch.
    for (int i = 0; i < kTextSwitchCount; ++i)
        EXPECT_EQ(ws.GetTextSwitch(static_cast<TextSwitch>(i)), shown[i]) << i;
    const double sizes[] = {2.0, 2.0, 3.5, 2.5, 2.0, 2.0};
    for (int i = 0; i < kPlanTextSizeCount; ++i)
        EXPECT_EQ(ws.GetPlanTextSize(static_cast<PlanTextSize>(i)), sizes[i]) << i;

    // Grid colours: row 0 white with a grey background, rows 1-3 green in
    // columns 0, 3, 6 and 7; the second table all 0.
    for (int row = 0; row < 4; ++row) {
        // Column 9 is tested first, so it stays grey in every row. For example, row 2 column 3 is
        // green, row 0 column 3 white and row 2 column 9 grey.
        for (int colour = 0; colour < 10; ++colour) {
            uint32_t expected = 0xffffff;
            if (colour == 9)
                expected = 0xc0c0c0;
            else if (row > 0 && (colour == 0 || colour == 3 || colour == 6 || colour == 7))
                expected = 0x00ff00;
            EXPECT_EQ(ws.GetGridColour(0, row, colour), expected) << row << "," << colour;
            EXPECT_EQ(ws.GetGridColour(1, row, colour), 0u);
        }
    }
    EXPECT_EQ(ws.GetPen(0, 0), 1);
    EXPECT_EQ(ws.GetPen(23, 8), 1);
    EXPECT_EQ(ws.GetPrintOffsetX(kFormatA3), -7);
    EXPECT_EQ(ws.GetPrintOffsetY(kFormatC3), -6);
    EXPECT_EQ(ws.GetScreenColour(), kScreenBlack);
    EXPECT_EQ(ws.GetDefaultMarker(), "BKL");
    EXPECT_EQ(ws.GetCP(), -1);
    EXPECT_EQ(ws.GetDxfVersion(), kDxfVersion12);
    EXPECT_EQ(ws.GetSketchLineOption(2), 1);
    EXPECT_EQ(ws.GetSketchLineOption(3), 0);
}

TEST_F(WorkspaceTest, DrawPassesCountOnWithoutWrapping) {
    EXPECT_EQ(m_workspace.GetDrawPass(), 0u);
    // NextDrawPass counts up first and returns the new value, so the first pass is 1 and 0 remains
    // the state before any drawing.
    for (uint32_t pass = 1; pass <= 1000; ++pass) ASSERT_EQ(m_workspace.NextDrawPass(), pass);
    // An object stamped in pass 1 must not pass for drawn in pass 1001.
    EXPECT_EQ(m_workspace.NextDrawPass(), 1001u);
    EXPECT_EQ(m_workspace.GetDrawPass(), 1001u);
}

TEST_F(WorkspaceTest, LinesPerPageFollowTheReportFormat) {
    EXPECT_EQ(m_workspace.GetLinesPerPage(), 84);
    // The switch from 84 to 78 lines shows that the default JK is not 0 and that the count is
    // worked out from the current setting.
    m_workspace.SetJK(0);
    EXPECT_EQ(m_workspace.GetLinesPerPage(), 78);
}

TEST_F(WorkspaceTest, CadWindowLimitIsNeverReached) {
    EXPECT_EQ(m_workspace.IsCadWindowLimitReached(), 0);
}

// The two setters cut differently. SetJobName takes the first token, ending at a blank, dot, tab
// or line end and skipping such characters in front. SetJobNameFromFileName cuts at the first dot
// and keeps blanks, so "LOT 12.v2.vlx" gives "LOT 12".
TEST_F(WorkspaceTest, JobNames) {
    m_workspace.SetJobName("ABC.vlx");
    EXPECT_EQ(m_workspace.GetJobName(), "ABC");
    m_workspace.SetJobNameFromFileName("XYZ");  // no dot: the name stays
    EXPECT_EQ(m_workspace.GetJobName(), "ABC");
    m_workspace.SetJobNameFromFileName("LOT 12.v2.vlx");
    EXPECT_EQ(m_workspace.GetJobName(), "LOT 12");
    m_workspace.SetJobName("  job7 rest");
    EXPECT_EQ(m_workspace.GetJobName(), "job7");
    m_workspace.SetJobName("\tab\ncd");
    EXPECT_EQ(m_workspace.GetJobName(), "ab");
}

TEST_F(WorkspaceTest, JobFolderInTheDataFolderCountsAsWrittenWithDriveC) {
    // The data folder's own path (long, with a blank and dots) does not
    // count: "c:\" and the rest must fit in 50 characters.
    const std::string root = DataDir().string();
    const std::string fits = std::string(47, 'f');  // "c:\" + 47 = 50
    std::string folder = root + "/" + fits;
    EXPECT_EQ(m_workspace.SetJobFolder(folder), 1);
    EXPECT_EQ(m_workspace.GetJobFolder(), root + "/" + fits);
    // The argument works both ways: an accepted folder is written back to the caller in the form
    // that was stored.
    EXPECT_EQ(folder, m_workspace.GetJobFolder());

    std::string tooLong = root + "/" + std::string(48, 'g');  // 51
    // A refusal changes neither the stored folder nor the caller's string.
    EXPECT_EQ(m_workspace.SetJobFolder(tooLong), 0);
    EXPECT_EQ(m_workspace.GetJobFolder(), root + "/" + fits);
    EXPECT_EQ(tooLong, root + "/" + std::string(48, 'g'));

    // The first token: a dot or blank in the folder's own part cuts it.
    std::string dotted = root + "/ab.c";
    EXPECT_EQ(m_workspace.SetJobFolder(dotted), 1);
    EXPECT_EQ(m_workspace.GetJobFolder(), root + "/ab");
    EXPECT_EQ(dotted, root + "/ab");
    // Slashes do not end the token, but the blank does, so "/survey/lot 5" is stored as
    // "/survey/lot".
    std::string nested = root + "/survey/lot 5";
    EXPECT_EQ(m_workspace.SetJobFolder(nested), 1);
    EXPECT_EQ(m_workspace.GetJobFolder(), root + "/survey/lot");
}

// Outside the data folder the whole path counts against the 50 characters: the slash plus 49 fits,
// the slash plus 50 does not. A text of blanks holds no token and is refused too.
TEST_F(WorkspaceTest, JobFolderElsewhereCountsWhole) {
    std::string fifty = "/" + std::string(49, 'x');
    EXPECT_EQ(m_workspace.SetJobFolder(fifty), 1);
    EXPECT_EQ(m_workspace.GetJobFolder(), fifty);
    std::string fiftyOne = "/" + std::string(50, 'y');
    EXPECT_EQ(m_workspace.SetJobFolder(fiftyOne), 0);
    EXPECT_EQ(m_workspace.GetJobFolder(), fifty);
    std::string blanks = "   ";
    EXPECT_EQ(m_workspace.SetJobFolder(blanks), 0);
    EXPECT_EQ(m_workspace.GetJobFolder(), fifty);
}

// Unlike SetJobFolder, this way in has no 50-character limit and keeps blanks and dots in the
// folder. The argument is cut to the folder as well, and a path without a slash is taken whole.
TEST_F(WorkspaceTest, JobFolderFromPathSplitsAtTheLastSlash) {
    std::string path = "/media/disk/job.vlx";
    m_workspace.SetJobFolderFromPath(path);
    EXPECT_EQ(m_workspace.GetJobFolder(), "/media/disk");
    EXPECT_EQ(path, "/media/disk");
    // Long folders are not cut.
    std::string deep = "/" + std::string(150, 'd') + "/a b.c/x.vlx";
    m_workspace.SetJobFolderFromPath(deep);
    EXPECT_EQ(m_workspace.GetJobFolder(), "/" + std::string(150, 'd') + "/a b.c");
    std::string bare = "job.vlx";
    m_workspace.SetJobFolderFromPath(bare);
    EXPECT_EQ(m_workspace.GetJobFolder(), "job.vlx");
}

TEST_F(WorkspaceTest, JobFilePathsRefuseUnsafeNames) {
    std::string path = "/jobs/a/A1.vlx";
    m_workspace.SetJobFolderFromPath(path);
    m_workspace.SetJobName("A1");
    // The path is the folder, then the job name with the ending joined straight on, so an ending
    // may also carry a suffix such as "_x.dat".
    EXPECT_EQ(m_workspace.JobFilePath(".vlx"), fs::path("/jobs/a/A1.vlx"));
    EXPECT_EQ(m_workspace.JobFilePath("_x.dat"), fs::path("/jobs/a/A1_x.dat"));

    // SetJobName cuts at dots, so "../etc/passwd" leaves "/etc/passwd".
    for (const char* unsafe : {"../etc/passwd", "a\\b", "bad\x01name"}) {
        // The setter accepts these names; the refusal comes from JobFilePath, as an empty path. A
        // slash, a backslash or a control character in the name is enough, so callers must test
        // for empty before opening a file.
        m_workspace.SetJobName(unsafe);
        EXPECT_TRUE(m_workspace.JobFilePath(".vlx").empty()) << unsafe;
    }
    m_workspace.SetJobNameFromFileName("a/b.vlx");
    EXPECT_TRUE(m_workspace.JobFilePath(".vlx").empty());
    m_workspace.SetJobName("ok");
    // The ending is checked as well as the name: with the good name "ok", an ending that climbs
    // out of the folder still gives an empty path.
    EXPECT_TRUE(m_workspace.JobFilePath("/../x").empty());
}

TEST_F(WorkspaceTest, EnsureJobInfoAsksTheFrameOnlyWithoutParticulars) {
    FakeFrameService frame;
    m_workspace.EnsureJobInfo();
    ASSERT_EQ(frame.m_calls.size(), 1u);
    EXPECT_EQ(frame.m_calls[0].kind, RecordedFrameCall::Kind::JobInfoDialog);
    // Once particulars exist, the second EnsureJobInfo must not open the dialog, so the recorded
    // calls stay at one.
    GiveJobInfo();
    m_workspace.EnsureJobInfo();
    EXPECT_EQ(frame.m_calls.size(), 1u);
}

TEST_F(WorkspaceTest, FindsFilesInAnyCase) {
    const fs::path folder = DataDir() / "job";
    WriteBytes(folder / "Job.VLX", "12345");
    FoundFile found;
    // The lookup ignores case but reports the name as it is on disk, along with the size: five
    // bytes were written. The result argument may be left out.
    EXPECT_EQ(m_workspace.FileExists(folder / "job.vlx", &found), 1);
    EXPECT_EQ(found.name, "Job.VLX");
    EXPECT_EQ(found.size, 5u);
    EXPECT_EQ(m_workspace.FileExists(folder / "Job.VLX"), 1);
    EXPECT_EQ(m_workspace.FileExists(folder / "other.vlx", &found), 0);
    EXPECT_EQ(found.name, "Job.VLX");  // untouched
    // A missing folder gives an empty result, just like a missing file.
    EXPECT_FALSE(m_workspace.FindFile(DataDir() / "none" / "x.txt"));
    std::optional<FoundFile> file = m_workspace.FindFile(folder / "JOB.vlx");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name, "Job.VLX");
}

// Sets PATH for one test.
class ScopedPath {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive the change.
    explicit ScopedPath(const std::string& value) {
        if (const char* old = std::getenv("PATH")) m_old = old;
        ::setenv("PATH", value.c_str(), 1);
    }
    // Runs even when an ASSERT leaves the test early, so later tests get their PATH back.
    ~ScopedPath() {
        if (m_old)
            ::setenv("PATH", m_old->c_str(), 1);
        else
            ::unsetenv("PATH");
    }

private:
    // Empty means PATH was not set at all, which is different from set to an empty text; the
    // destructor then removes the variable.
    std::optional<std::string> m_old;
};

// Adds a recording launcher to the workspace fixture. The member exists before the constructor
// body hands out its address, and the destructor body takes it back before the member is
// destroyed.
class PdfReaderTest : public WorkspaceTest {
protected:
    PdfReaderTest() { SetLauncher(&m_launcher); }
    ~PdfReaderTest() override { SetLauncher(nullptr); }

    // Makes a small script below the temporary folder. The mode is set explicitly, since a newly
    // written file has no execute permission.
    fs::path Program(const std::string& folder, const std::string& name, bool executable = true) {
        fs::path path = m_temp.path() / folder / name;
        WriteBytes(path, "#!/bin/sh\n");
        ::chmod(path.c_str(), executable ? 0755 : 0644);
        return path;
    }

    RecordingLauncher m_launcher;
};

// PATH here is bin1, an empty entry, a relative entry and bin2. The search for "okular" skips the
// file in bin1 that cannot be executed, gets past the two odd entries and ends in bin2.
TEST_F(PdfReaderTest, PrefersTheLaunchersReaderThenXdgOpen) {
    const fs::path reader = Program("bin2", "okular");
    const fs::path opener = Program("bin1", "xdg-open");
    Program("bin1", "okular", false);  // not executable: passed over
    ScopedPath path((m_temp.path() / "bin1").string() +
                    "::relative:" + (m_temp.path() / "bin2").string());

    m_launcher.SetRoleProgram(LaunchRole::PdfReader, "okular");
    EXPECT_EQ(m_workspace.FindPdfReader(), 1);
    EXPECT_EQ(m_workspace.GetPdfReaderPath(), reader.string());

    // No "evince" exists on this PATH, so the search falls back to xdg-open in bin1.
    m_launcher.SetRoleProgram(LaunchRole::PdfReader, "evince");
    EXPECT_EQ(m_workspace.FindPdfReader(), 1);
    EXPECT_EQ(m_workspace.GetPdfReaderPath(), opener.string());

    // A program given with its folder is taken as it stands.
    m_launcher.SetRoleProgram(LaunchRole::PdfReader, reader.string());
    EXPECT_EQ(m_workspace.FindPdfReader(), 1);
    EXPECT_EQ(m_workspace.GetPdfReaderPath(), reader.string());
}

TEST_F(PdfReaderTest, NothingFoundLeavesThePath) {
    // This folder is never made, so neither the reader nor xdg-open can be found. The result is 0
    // and the path set earlier stays.
    ScopedPath path((m_temp.path() / "empty").string());
    m_workspace.SetPdfReaderPath("/old/reader");
    m_launcher.SetRoleProgram(LaunchRole::PdfReader, "okular");
    EXPECT_EQ(m_workspace.FindPdfReader(), 0);
    EXPECT_EQ(m_workspace.GetPdfReaderPath(), "/old/reader");
}

// The workspace holds the particulars it is given, and GiveJobInfo returns a reference to that
// same object. After SetJobInfo(nullptr) the reference must not be used; the records can still be
// asked for and are empty.
TEST_F(WorkspaceTest, OwnsItsParticularsAndClipboard) {
    JobInfo& job = GiveJobInfo();
    EXPECT_EQ(m_workspace.GetJobInfo(), &job);
    m_workspace.SetClipboard(std::make_unique<CadClipboard>());
    EXPECT_NE(m_workspace.GetClipboard(), nullptr);
    m_workspace.SetJobInfo(nullptr);
    EXPECT_EQ(m_workspace.GetJobInfo(), nullptr);
    EXPECT_TRUE(m_workspace.GetVarloRecords().IsEmpty());
}

}  // namespace
