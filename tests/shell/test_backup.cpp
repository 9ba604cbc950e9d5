/*
 * Runs the backup, restore and VARLO copy commands on a saved job, with a folder in the test's
 * temporary directory standing for drive a:. BackupTest points VLXWIN32_DRIVE_A at that folder and
 * saves the job lot12. A test then prepares files on either side, calls one of the commands, and
 * compares the files, the recorded message boxes and the job-open flag. The drive variables belong
 * to the whole process, so they are unset again for the tests that follow.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "job_commands_fixture.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {


}  // namespace

class BackupTest : public JobCommandsTest {
protected:
    // The folder is made before the commands run because a variable that names no folder counts as
    // a drive not set up. Messages recorded while the job is created are dropped last, so
    // m_calls[0] is the first message of the command under test.
    BackupTest() {
        fs::create_directories(DriveA());
        setenv("VLXWIN32_DRIVE_A", DriveA().c_str(), 1);
        unsetenv("VLXWIN32_DRIVE_B");
        NewSavedJob("lot12");
        m_messages.m_calls.clear();
    }
    ~BackupTest() override { unsetenv("VLXWIN32_DRIVE_A"); }

    fs::path DriveA() const { return m_temp.path() / "drive a"; }
    fs::path JobFile() const { return Data() / "lot12" / "lot12.vlx"; }
    fs::path Varlo() const { return Data() / "lot12" / "VARLO"; }
    // A directory iterator gives names in no fixed order, so they are sorted to compare with a
    // literal list. The list must be in byte order, with capitals before small letters:
    // "lot12.NCP" comes before "lot12.tps".
    std::vector<std::string> DriveFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(DriveA()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(BackupTest, BackupCopiesJobFileAndOverwritesOlderCopy) {
    WriteBytes(DriveA() / "lot12.vlx", "old copy");
    m_commands.OnBackupToDisk('A');
    // The job file is read after the command, not before, because the backup saves the job first
    // and the copy has to match what that save wrote.
    EXPECT_EQ(ReadAll(DriveA() / "lot12.vlx"), ReadAll(JobFile()));
    EXPECT_TRUE(HasBox("File has been saved in the diskette !", "Info"));
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    // The second run meets the copy made by the first, so overwriting is checked for the command's
    // own output as well as for a foreign file.
    m_commands.OnBackupToDisk('A');
    EXPECT_EQ(ReadAll(DriveA() / "lot12.vlx"), ReadAll(JobFile()));
}

TEST_F(BackupTest, CopyThatFailsDoesNotPassOnAStaleCopy) {
    // A folder of that name stands for a copy the disk will not take.
    fs::create_directories(DriveA() / "lot12.vlx" / "stale");
    // The folder in the way is not empty, so neither a file copy nor a plain remove can put a file
    // in its place. The failure text must be the sole message, with no success box beside it.
    m_commands.OnBackupToDisk('A');
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{
                  "Error ! Disk Full or File Too Big to be saved in the diskette !"});
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
}

namespace {

// The whole text for a variable that is unset or empty. A variable that names something other than
// a folder gets a different middle line, which quotes the path.
const char kDriveBUnset[] =
    "Drive b: is not set up !\nSet VLXWIN32_DRIVE_B to the folder for drive b:\n"
    "and start the program again.";

}  // namespace

// A drive whose variable is unset or names no folder is a set-up problem:
// each command says so, and how to set it up, and touches nothing (no save,
// no close, no copy).
TEST_F(BackupTest, DriveNotSetUpTouchesNothing) {
    // Gives the VARLO command something to copy. Without it an empty drive would prove nothing, as
    // the command has nothing to transfer when no VARLO file exists.
    WriteBytes(Varlo() / "lot12.JOB", "J");
    const fs::path notAFolder = m_temp.path() / "stick.img";
    WriteBytes(notAFolder, "x");
    struct Case {
        const char* what;
        char drive;
        std::function<void(JobCommands&, char)> run;
    };
    const Case commands[] = {
        {"backup", 'B', [](JobCommands& c, char d) { c.OnBackupToDisk(d); }},
        {"restore", 'B', [](JobCommands& c, char d) { c.OnRestoreFromDisk(d); }},
        {"copy varlo", 'B', [](JobCommands& c, char d) { c.OnCopyVarloFilesToDisk(d); }},
    };
    for (const Case& c : commands) {
        // Four states of the variable: unset, empty, a path that does not exist, and a plain file.
        // With three commands that makes 12 runs, each of which must end in the same kind of
        // warning.
        for (const char* value : {static_cast<const char*>(nullptr), "", "missing", "file"}) {
            SCOPED_TRACE(std::string(c.what) + " with " + (value ? value : "unset"));
            if (!value) {
                unsetenv("VLXWIN32_DRIVE_B");
            } else {
                // "missing" and "file" are tokens that are turned into real paths here; the empty
                // string falls through to an empty value.
                const std::string folder = std::string(value) == "missing"
                                               ? (m_temp.path() / "no such stick").string()
                                           : std::string(value) == "file" ? notAFolder.string()
                                                                          : std::string();
                setenv("VLXWIN32_DRIVE_B", folder.c_str(), 1);
            }
            // Taken just before the command, so an equal time afterwards shows that the job was
            // not saved.
            const auto jobTime = fs::last_write_time(JobFile());
            m_messages.m_calls.clear();
            m_frame.m_calls.clear();
            c.run(m_commands, c.drive);
            ASSERT_EQ(m_messages.m_calls.size(), 1u);
            EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
            const std::string& text = m_messages.m_calls[0].text;
            // rfind with start position 0 can match only at the beginning, so this is a test for a
            // prefix.
            EXPECT_EQ(text.rfind("Drive b: is not set up !\n", 0), 0u) << text;
            EXPECT_NE(text.find("Set VLXWIN32_DRIVE_B to the folder for drive b:"),
                      std::string::npos);
            if (!value || !*value) { EXPECT_EQ(text, kDriveBUnset); }
            // Nothing saved, closed or copied; no wait cursor left behind.
            EXPECT_EQ(fs::last_write_time(JobFile()), jobTime);
            EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
            EXPECT_FALSE(m_windows.m_children.empty());
            std::vector<int> cursors;
            // Cursor changes are the one kind of frame call accepted, so a status text such as a
            // save notice would fail here too.
            for (const RecordedFrameCall& call : m_frame.m_calls) {
                EXPECT_EQ(call.kind, RecordedFrameCall::Kind::Cursor);
                cursors.push_back(call.value);
            }
            if (!cursors.empty()) { EXPECT_EQ(cursors.back(), 0); }
            // The command must not create the folder that the variable names.
            EXPECT_FALSE(fs::exists(m_temp.path() / "no such stick"));
            EXPECT_EQ(ReadAll(notAFolder), "x");
            EXPECT_EQ(DriveFiles(), std::vector<std::string>{});
        }
    }
    unsetenv("VLXWIN32_DRIVE_B");
}

TEST(DriveSetUp, AFolderNamedByTheVariableIsSetUp) {
    // The system's temporary folder serves as a folder that exists, so nothing has to be created
    // or removed. The drive letter is accepted in either case.
    const fs::path folder = fs::temp_directory_path();
    setenv("VLXWIN32_DRIVE_A", folder.c_str(), 1);
    EXPECT_EQ(DriveSetUpProblem('A'), "");
    EXPECT_EQ(DriveSetUpProblem('a'), "");
    setenv("VLXWIN32_DRIVE_A", (folder / "vlx no such folder").c_str(), 1);
    EXPECT_EQ(DriveSetUpProblem('A'),
              "Drive a: is not set up !\nVLXWIN32_DRIVE_A names " +
                  (folder / "vlx no such folder").string() +
                  ", which is no folder.\nSet VLXWIN32_DRIVE_A to the folder for "
                  "drive a:\nand start the program again.");
    unsetenv("VLXWIN32_DRIVE_A");
    // Needed for the last check, which expects the text for an unset variable whatever ran before.
    unsetenv("VLXWIN32_DRIVE_B");
    EXPECT_NE(DriveSetUpProblem('A').find("drive a:"), std::string::npos);
    EXPECT_EQ(DriveSetUpProblem('B'), kDriveBUnset);
}

TEST_F(BackupTest, FailedSaveStopsBackupAndLeavesDriveUntouched) {
    // A folder with content takes the place of the job file, so the save cannot replace it. The
    // backup must stop there: the older copy on the drive keeps its bytes, and neither the "Info"
    // box nor the "File Saved !" pane appears.
    fs::remove(JobFile());
    fs::create_directories(JobFile() / "keep");
    WriteBytes(DriveA() / "lot12.vlx", "old copy");
    m_commands.OnBackupToDisk('A');
    EXPECT_EQ(ReadAll(DriveA() / "lot12.vlx"), "old copy");
    EXPECT_EQ(DriveFiles(), std::vector<std::string>{"lot12.vlx"});
    for (const RecordedMessage& call : m_messages.m_calls) EXPECT_NE(call.caption, "Info");
    EXPECT_NE(m_frame.m_panes[0], "File Saved !");
}

TEST_F(BackupTest, RestoreWithoutDiskFileChangesNothing) {
    const std::string before = ReadAll(JobFile());
    m_commands.OnRestoreFromDisk('A');
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"FILE Not Found !"});
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    // The job and its windows are still open, so the search for the disk file has to come before
    // anything is closed.
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    EXPECT_EQ(ReadAll(JobFile()), before);
    EXPECT_FALSE(m_windows.m_children.empty());
}

TEST_F(BackupTest, RestoreBringsBackDiskCopyAndOpensIt) {
    m_commands.OnBackupToDisk('A');
    const std::string saved = ReadAll(DriveA() / "lot12.vlx");
    m_messages.m_calls.clear();
    m_commands.OnRestoreFromDisk('A');
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"File has been restored to the hard disk !"});
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    // The set-up leaves at least one child window open. An empty list with the job flag at 1 shows
    // that the old windows were closed and the job was opened again without a new child window.
    EXPECT_TRUE(m_windows.m_children.empty());
    EXPECT_EQ(ReadAll(JobFile()).size(), saved.size());
}

TEST_F(BackupTest, RestoreOfDamagedCopyLeavesNoJobOpen) {
    const std::string good = ReadAll(JobFile());
    // Half of the bytes make a copy that is found but cannot be opened. The capitals also check
    // that the name on the disk is matched in any case. The current job is closed before the copy
    // is opened, so the failure leaves no job and no map object.
    WriteBytes(DriveA() / "LOT12.VLX", good.substr(0, good.size() / 2));
    m_commands.OnRestoreFromDisk('A');
    EXPECT_TRUE(HasBox("Open File Error !", "Warning"));
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 0);
    EXPECT_EQ(theMapObj(), nullptr);
}

// The steps build on one another in the same drive folder: no VARLO file, then one, then six.
TEST_F(BackupTest, CopyVarloCases) {
    m_commands.OnCopyVarloFilesToDisk('A');
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"VARLO FILE Is Not Generated Yet !"});
    EXPECT_EQ(m_messages.m_calls[0].caption, "Info");
    EXPECT_TRUE(DriveFiles().empty());

    // Only the job-detail file, written in another case.
    WriteBytes(Varlo() / "lot12.job", "J");
    m_messages.m_calls.clear();
    m_commands.OnCopyVarloFilesToDisk('A');
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"VARLO Files transfered !"});
    // The source is "lot12.job" but the copy is "lot12.JOB": the name on the drive takes the
    // command's own spelling of the suffix.
    EXPECT_EQ(DriveFiles(), std::vector<std::string>{"lot12.JOB"});

    // Each file holds its own suffix as content, so reading a copy shows which source it came
    // from.
    for (const char* suffix : {".BKL", ".LOT", ".BDY", ".NCP", ".tps"})
        WriteBytes(Varlo() / (std::string("lot12") + suffix), suffix);
    m_commands.OnCopyVarloFilesToDisk('A');
    EXPECT_EQ(DriveFiles(), (std::vector<std::string>{"lot12.BDY", "lot12.BKL", "lot12.JOB",
                                                      "lot12.LOT", "lot12.NCP", "lot12.tps"}));
    EXPECT_EQ(ReadAll(DriveA() / "lot12.tps"), ".tps");
}

TEST_F(BackupTest, CopyVarloFailureIsReported) {
    WriteBytes(Varlo() / "lot12.JOB", "J");
    WriteBytes(Varlo() / "lot12.LOT", "L");
    // Blocks one of the two files with a folder that is not empty. One failed copy is enough for
    // the warning, and the success text must not follow it.
    fs::create_directories(DriveA() / "lot12.LOT" / "x");
    m_commands.OnCopyVarloFilesToDisk('A');
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{
                  "Error ! Disk Full or File Too Big to be saved in the diskette !"});
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
}
