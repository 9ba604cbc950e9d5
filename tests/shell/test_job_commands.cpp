#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "compute/CalVolReport.h"
#include "model/AutoSave.h"
#include "model/JobFile.h"
#include "model/JobInfo.h"
#include "model/Station.h"
#include "job_commands_fixture.h"
#include <unistd.h>

#include "platform/FileLock.h"
#include "platform/Format.h"
#include "platform/GridFake.h"
#include "platform/Paths.h"
#include "shell/NewJobForm.h"
#include "shell/WindowKinds.h"
#include "support/FailWritesTo.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {


}  // namespace

TEST_F(JobCommandsTest, NewDefaultFolderOpensEmptyJobWithWindowAndParticulars) {
    m_dialogs.m_jobName = "lot12";
    m_commands.OnJobNew();
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    EXPECT_EQ(m_workspace.GetJobFolder(), (Data() / "lot12").string());
    EXPECT_EQ(m_workspace.GetJobName(), "lot12");
    EXPECT_TRUE(fs::is_directory(Data() / "lot12"));
    EXPECT_EQ(m_frame.m_panes[0], "New Job Created !");
    EXPECT_EQ(m_frame.m_panes[3], "lot12");
    ASSERT_EQ(m_windows.m_kinds.size(), 1u);
    EXPECT_EQ(m_windows.m_kinds[0], kKindComputationReport);
    EXPECT_EQ(m_windows.m_children[0].title, "Computation Process Report");
    EXPECT_NE(m_workspace.GetJobInfo(), nullptr);
    EXPECT_TRUE(m_frame.m_timerRunning);
    EXPECT_EQ(m_dialogs.m_proposed.at(0).m_mode, kNewJobModeNew);
    // The job file comes with the first save.
    EXPECT_EQ(m_commands.OnJobSave(), kDone);
    EXPECT_TRUE(fs::exists(Data() / "lot12" / "lot12.vlx"));
    EXPECT_EQ(m_frame.m_panes[0], "File Saved !");
}

TEST_F(JobCommandsTest, NewInSubDirectoryMakesBothFolders) {
    m_dialogs.m_jobName = "a1";
    m_dialogs.m_folderChoice = kFolderSubDirectory;
    m_dialogs.m_subDirectory = "jobs";
    m_commands.OnJobNew();
    EXPECT_TRUE(fs::is_directory(Data() / "jobs" / "a1"));
    EXPECT_EQ(m_workspace.GetJobFolder(), (Data() / "jobs" / "a1").string());
    EXPECT_EQ(m_workspace.GetSubDirectory(), "jobs");
}

TEST_F(JobCommandsTest, NewCutsNameAtDotForFolderAndName) {
    m_dialogs.m_jobName = "ab.c";
    m_commands.OnJobNew();
    EXPECT_EQ(m_workspace.GetJobFolder(), (Data() / "ab").string());
    EXPECT_EQ(m_workspace.GetJobName(), "ab");
}

TEST_F(JobCommandsTest, NewOnExistingJobLoadsItUnchanged) {
    NewSavedJob("lot12");
    const std::string before = ReadAll(Data() / "lot12" / "lot12.vlx");
    m_commands.OnJobNew();
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    EXPECT_EQ(m_frame.m_panes[0], "New Job Created !");
    EXPECT_EQ(ReadAll(Data() / "lot12" / "lot12.vlx"), before);
}

TEST_F(JobCommandsTest, NewCancelledKeepsJobAndTimer) {
    NewSavedJob("lot12");
    m_dialogs.m_accept = false;
    m_commands.OnJobNew();
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    EXPECT_TRUE(m_frame.m_timerRunning);
}

TEST_F(JobCommandsTest, VersionMessageOnceWhileUnset) {
    m_workspace.SetCP(-1);
    NewSavedJob("lot12");
    EXPECT_EQ(m_dialogs.m_versionMessages, 1);
    EXPECT_EQ(m_workspace.GetCP(), 1);
    m_commands.OnJobNew();
    EXPECT_EQ(m_dialogs.m_versionMessages, 1);
}

TEST_F(JobCommandsTest, VersionMessageOnceInAFirstSessionFromRecentFileThenNew) {
    // A first run's settings file: "CP" unset, no job recorded.
    m_workspace.SetCP(-1);
    m_workspace.SetJobInfo(std::make_unique<JobInfo>());  // settings are written with one
    m_workspace.WriteSettings();
    m_workspace.SetJobInfo(nullptr);
    ASSERT_TRUE(std::filesystem::exists(ThePaths().SettingsFile()));
    // Recent File with no job recorded falls through to Open, cancelled:
    // the settings file is not written.
    m_commands.OnJobRecent();
    EXPECT_EQ(m_dialogs.m_versionMessages, 1);
    EXPECT_EQ(m_workspace.GetCP(), 1);
    // New reads the settings again, "CP" unset among them.
    m_dialogs.m_accept = false;
    m_commands.OnJobNew();
    EXPECT_EQ(m_dialogs.m_versionMessages, 1);
    EXPECT_EQ(m_workspace.GetCP(), 1);
}

TEST_F(JobCommandsTest, SaveAsCopiesThenSecondSaveAsFailsWithNoJobOpen) {
    NewSavedJob("a1");
    m_dialogs.m_jobName = "a1_1";
    m_commands.OnJobSaveAs();
    EXPECT_EQ(m_dialogs.m_proposed.back().m_jobName, "a1_1");
    EXPECT_EQ(m_dialogs.m_proposed.back().m_mode, kNewJobModeSaveAs);
    EXPECT_TRUE(fs::exists(Data() / "a1_1" / "a1_1.vlx"));
    EXPECT_EQ(m_workspace.GetJobName(), "a1_1");
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    EXPECT_EQ(m_frame.m_panes[3], "a1_1");
    EXPECT_TRUE(m_frame.m_timerRunning);

    m_dialogs.m_jobName = "a1_1";
    m_commands.OnJobSaveAs();
    EXPECT_TRUE(HasBox("Path Not Correct !", ""));
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 0);
    EXPECT_EQ(m_frame.m_panes[3], "");
    EXPECT_FALSE(m_frame.m_timerRunning);
}

TEST_F(JobCommandsTest, CommandsWithoutJobWarn) {
    m_commands.OnJobSaveAs();
    m_commands.OnWindowComp();
    m_commands.OnWindowCad();
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Please Open A Job First !", "Please Open A Job First!",
                                        "Please Open A Job First!"}));
    EXPECT_EQ(m_messages.m_calls[0].caption, "");
    EXPECT_EQ(m_messages.m_calls[1].caption, "Warning");
    EXPECT_TRUE(m_dialogs.m_proposed.empty());
    EXPECT_TRUE(m_windows.m_children.empty());
}

TEST_F(JobCommandsTest, OpenSetsFolderAndNameFromChosenFile) {
    NewSavedJob("x");
    fs::create_directories(Data() / "survey");
    fs::copy_file(Data() / "x" / "x.vlx", Data() / "survey" / "x.vlx");
    m_files.m_answers.push_back((Data() / "survey" / "x.vlx").string());
    m_commands.OnJobOpen();
    ASSERT_EQ(m_files.m_requests.size(), 1u);
    EXPECT_EQ(m_files.m_requests[0].fileName, "*.VLX");
    EXPECT_EQ(m_files.m_requests[0].filter, "Job Files ( *.VLX)|*.VLX|All Files (*.db)|*.db||");
    EXPECT_EQ(m_files.m_requests[0].initialFolder, ThePaths().DataDir().string());
    EXPECT_EQ(m_workspace.GetJobFolder(), (Data() / "survey").string());
    EXPECT_EQ(m_workspace.GetJobName(), "x");
    EXPECT_EQ(m_frame.m_panes[0], "Job Opened !");
    EXPECT_EQ(m_windows.m_children.at(0).title, "Computation Process Report");
    EXPECT_TRUE(m_frame.m_timerRunning);
}

TEST_F(JobCommandsTest, OpenRefusesNamesItCannotKeepAndKeepsJob) {
    NewSavedJob("lot12");
    struct Case {
        std::string name;
        std::string message;
    };
    const std::string unnamable = "The job file " + (Data() / "other").string() +
                                  "/?.vlx cannot be read : Invalid or incomplete multibyte or "
                                  "wide character !";
    const Case cases[] = {
        {"a b.vlx", "File could not be opened "},
        {"a.b.vlx", "File could not be opened "},
        // A character Windows-1252 has no byte for: the job could not keep it.
        {"\xE4\xB8\xAD.vlx", unnamable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Data() / "other" / c.name, ReadAll(Data() / "lot12" / "lot12.vlx"));
        m_files.m_answers.push_back((Data() / "other" / c.name).string());
        m_messages.m_calls.clear();
        m_commands.OnJobOpen();
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(m_messages.m_calls.at(0).caption, "Warning");
        EXPECT_EQ(m_workspace.GetJobName(), "lot12");
        EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
        EXPECT_TRUE(m_frame.m_timerRunning);
    }
}

TEST_F(JobCommandsTest, TruncatedJobFileFailsEveryOpeningCommandCleanly) {
    NewSavedJob("lot12");
    const std::string bytes = ReadAll(Data() / "lot12" / "lot12.vlx");
    WriteBytes(Data() / "bad" / "bad.vlx", bytes.substr(0, bytes.size() / 2));
    m_workspace.SetLastJobFolder((Data() / "bad").string());
    m_workspace.SetLastJobName("bad");

    auto expectClean = [&](const char* command) {
        SCOPED_TRACE(command);
        EXPECT_EQ(m_workspace.GetJobOpenFlag(), 0);
        EXPECT_TRUE(m_windows.m_children.empty());
        EXPECT_FALSE(m_frame.m_timerRunning);
        EXPECT_EQ(theMapObj(), nullptr);
        // The frame as after Close: no half-filled bar, no job name.
        EXPECT_FALSE(m_frame.m_progressShown);
        EXPECT_EQ(m_frame.m_panes[3], "");
        EXPECT_NE(m_frame.m_panes[0], "Job Opened !");
        EXPECT_NE(m_frame.m_panes[0], "New Job Created !");
    };
    m_files.m_answers.push_back((Data() / "bad" / "bad.vlx").string());
    m_commands.OnJobOpen();
    expectClean("open");

    m_dialogs.m_jobName = "bad";
    m_commands.OnJobNew();
    expectClean("new");

    // Recent reads the settings first: without a user's file the recorded
    // job stays as set here.
    fs::remove_all(m_temp.path() / "config");
    m_workspace.SetLastJobFolder((Data() / "bad").string());
    m_workspace.SetLastJobName("bad");
    m_messages.m_answers.push_back(kYes);
    m_commands.OnJobRecent();
    expectClean("recent");
}

// Another copy of the program holds the job (here a lock of this process
// that the workspace does not own): every command that opens it for writing
// is refused with the holder named, and leaves the job's files as they were.
TEST_F(JobCommandsTest, AJobOpenInAnotherCopyIsRefusedByEveryOpeningCommand) {
    NewSavedJob("lot12");
    ASSERT_TRUE(JobCommands::CloseOpenJob());
    const fs::path job = Data() / "lot12" / "lot12.vlx";
    const std::string bytes = ReadAll(job);
    FileLock otherCopy;
    ASSERT_EQ(otherCopy.Take(job), FileLock::Outcome::kTaken);
    const std::string refusal =
        Format("The job %s is open in another copy of the program (process %ld) !",
               job.string().c_str(), static_cast<long>(::getpid()));

    auto expectRefused = [&](const char* command) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(HasBox(refusal, "Warning"));
        EXPECT_EQ(m_workspace.GetJobOpenFlag(), 0);
        EXPECT_EQ(theMapObj(), nullptr);
        EXPECT_TRUE(m_windows.m_children.empty());
        EXPECT_FALSE(m_frame.m_timerRunning);
        EXPECT_EQ(m_frame.m_panes[3], "");
        EXPECT_EQ(ReadAll(job), bytes);
        EXPECT_FALSE(fs::exists(Data() / "lot12" / "lot12.tmp"));
        m_messages.m_calls.clear();
    };
    m_files.m_answers.push_back(job.string());
    m_commands.OnJobOpen();
    expectRefused("open");

    m_dialogs.m_jobName = "lot12";
    m_commands.OnJobNew();
    expectRefused("new on the job");

    fs::remove_all(m_temp.path() / "config");
    m_workspace.SetLastJobFolder((Data() / "lot12").string());
    m_workspace.SetLastJobName("lot12");
    m_messages.m_answers.push_back(kYes);
    m_commands.OnJobRecent();
    expectRefused("recent");

    // Given up by the other copy, the job opens.
    otherCopy.Release();
    m_files.m_answers.push_back(job.string());
    m_commands.OnJobOpen();
    EXPECT_EQ(m_frame.m_panes[0], "Job Opened !");
    EXPECT_TRUE(m_workspace.GetJobLock().Holds());
}

// Save As carries the lock to the new file, and does not write where
// another copy has begun a job of that name: refused before anything is
// closed, the job goes on as it was.
TEST_F(JobCommandsTest, SaveAsMovesTheLockToTheNewFile) {
    NewSavedJob("a1");
    const fs::path old = Data() / "a1" / "a1.vlx";
    const fs::path held = Data() / "b2" / "b2.vlx";
    const std::string saved = ReadAll(old);
    theMapObj()->AddStation(new Station("NEW"));
    MapObj* const store = theMapObj();
    // A new job b2 of another copy, not saved yet.
    fs::create_directories(held.parent_path());
    FileLock otherCopy;
    ASSERT_EQ(otherCopy.Take(held), FileLock::Outcome::kTaken);
    m_dialogs.m_jobName = "b2";
    m_messages.m_calls.clear();
    m_commands.OnJobSaveAs();
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{Format("The job %s is open in another copy of the program (process %ld) !",
                                              held.string().c_str(), static_cast<long>(::getpid()))});
    EXPECT_FALSE(fs::exists(held));
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    EXPECT_EQ(theMapObj(), store);
    EXPECT_NE(theMapObj()->FindStation("NEW"), nullptr);
    EXPECT_EQ(m_workspace.GetJobName(), "a1");
    EXPECT_EQ(m_workspace.GetJobFolder(), (Data() / "a1").string());
    EXPECT_EQ(m_frame.m_panes[3], "a1");
    EXPECT_TRUE(m_frame.m_timerRunning);
    EXPECT_EQ(ReadAll(old), saved);
    EXPECT_EQ(m_workspace.GetJobLock().Target(), old);

    m_dialogs.m_jobName = "a1_1";
    m_commands.OnJobSaveAs();
    ASSERT_EQ(m_workspace.GetJobName(), "a1_1");
    EXPECT_EQ(m_workspace.GetJobLock().Target(), Data() / "a1_1" / "a1_1.vlx");
    EXPECT_NE(theMapObj()->FindStation("NEW"), nullptr);
    FileLock probe;
    EXPECT_EQ(probe.Take(old), FileLock::Outcome::kTaken);
    EXPECT_EQ(probe.Take(Data() / "a1_1" / "a1_1.vlx"), FileLock::Outcome::kHeld);
}

// Job > Save on a job file changed on disk since it was read asks first;
// No saves nothing, leaves no bar running and keeps the job open.
TEST_F(JobCommandsTest, SaveAsksBeforeReplacingAFileChangedOnDisk) {
    NewSavedJob("lot12");
    const fs::path job = Data() / "lot12" / "lot12.vlx";
    WriteBytes(job, "written by another program");
    theMapObj()->AddStation(new Station("NEW"));
    const std::string question = "The job file " + job.string() +
                                 " has been changed outside the program since it was opened. "
                                 "Overwrite it ?";
    m_messages.m_calls.clear();
    m_messages.m_answers = {kNo};
    EXPECT_EQ(m_commands.OnJobSave(), kFailed);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{question});
    EXPECT_EQ(ReadAll(job), "written by another program");
    EXPECT_NE(m_frame.m_panes[0], "File Saved !");
    EXPECT_FALSE(m_frame.m_progressShown);
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);

    m_messages.m_calls.clear();
    m_messages.m_answers = {kYes};
    EXPECT_EQ(m_commands.OnJobSave(), kDone);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{question});
    EXPECT_EQ(m_frame.m_panes[0], "File Saved !");
    EXPECT_NE(ReadAll(job), "written by another program");
    EXPECT_EQ(ReadAll(Data() / "lot12" / "lot12.tmp"), ReadAll(job));
}

TEST_F(JobCommandsTest, FailedSaveKeepsJobOnEveryClosingCommand) {
    NewSavedJob("lot12");
    // A folder where the job file should be makes every save fail.
    fs::remove(Data() / "lot12" / "lot12.vlx");
    fs::create_directories(Data() / "lot12" / "lot12.vlx" / "keep");

    EXPECT_EQ(m_commands.OnJobSave(), kFailed);
    EXPECT_NE(m_frame.m_panes[0], "File Saved !");

    m_dialogs.m_jobName = "other";
    m_commands.OnJobNew();
    EXPECT_EQ(m_workspace.GetJobName(), "lot12");
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    EXPECT_FALSE(fs::exists(Data() / "other"));

    WriteBytes(Data() / "y" / "y.vlx", "x");
    m_files.m_answers.push_back((Data() / "y" / "y.vlx").string());
    m_commands.OnJobOpen();
    EXPECT_EQ(m_workspace.GetJobName(), "lot12");

    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    EXPECT_TRUE(m_frame.m_timerRunning);
    EXPECT_NE(theMapObj(), nullptr);
}

TEST_F(JobCommandsTest, RecentAsksWithRealPathAndOpens) {
    NewSavedJob("lot12");
    m_workspace.WriteSettings();
    m_commands.OnCloseAll();
    ASSERT_EQ(m_workspace.CloseJob(), kDone);
    m_messages.m_answers.push_back(kYes);
    m_commands.OnJobRecent();
    EXPECT_EQ(m_messages.Texts().back(), "Open " + (Data() / "lot12").string() + "/lot12 ?");
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    EXPECT_EQ(m_frame.m_panes[0], "Job Opened !");
    EXPECT_EQ(m_windows.m_children.at(0).title, "Computation Process Report");
    EXPECT_TRUE(m_frame.m_timerRunning);
}

TEST_F(JobCommandsTest, RecentWithoutRecordedJobRunsOpen) {
    m_commands.OnJobRecent();
    EXPECT_EQ(m_files.m_requests.size(), 1u);
}

TEST_F(JobCommandsTest, CloseAllKeepsJobAndCompOpensAnotherWindow) {
    NewSavedJob("lot12");
    m_commands.OnCloseAll();
    EXPECT_TRUE(m_windows.m_children.empty());
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    const MapObj* store = theMapObj();
    m_commands.OnWindowComp();
    EXPECT_EQ(theMapObj(), store);
    ASSERT_EQ(m_windows.m_children.size(), 1u);
    EXPECT_EQ(m_windows.m_kinds[0], kKindComputationReport);
}

// Close All keeps the job; its file replaced on disk meanwhile (a restore, a
// colleague's copy), opening the job again asks before the kept job is
// written over it. No, the default, opens the file as it now is, the kept
// job set aside and named (its last save is no longer on disk either), and
// the hourly save's copy of it, now in the one set aside, not offered
// again; Yes writes the kept job over the file and opens that. Either way
// the next open asks nothing.
TEST_F(JobCommandsTest, AJobKeptAfterCloseAllMeetsItsFileReplacedOnDisk) {
    const fs::path job = Data() / "lot12" / "lot12.vlx";
    const fs::path rescue = Data() / "lot12" / "rescue_lot12.vlx";
    const fs::path recovery = Data() / "lot12" / "lot12_autosave.vlx";
    struct Case {
        const char* name;
        int answer;
        bool unsavedWork;
        bool hourlyCopy;  // the hourly save found the file changed and kept the job beside it
    };
    const Case cases[] = {
        {"no, work not saved", kNo, true, false},
        {"no, all saved", kNo, false, false},
        {"no, work not saved, hourly copy", kNo, true, true},
        {"no, all saved, hourly copy", kNo, false, true},
        {"yes, work not saved", kYes, true, false},
        {"yes, all saved", kYes, false, false},
        {"yes, work not saved, hourly copy", kYes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (m_workspace.GetJobOpenFlag() > 0) m_workspace.DiscardJob();
        fs::remove_all(Data() / "lot12");
        NewSavedJob("lot12");
        const std::string restored = ReadAll(job);
        theMapObj()->AddStation(new Station("SAVED"));
        ASSERT_EQ(m_commands.OnJobSave(), kDone);
        if (c.unsavedWork) theMapObj()->AddStation(new Station("MINE"));
        m_commands.OnCloseAll();
        ASSERT_EQ(m_workspace.GetJobOpenFlag(), 1);
        WriteBytes(job, restored);
        if (c.hourlyCopy) {
            ASSERT_EQ(WriteRecoveryCopy(job, JobBytesAsSaved(*theMapObj())), recovery);
        }
        const std::string question = "The job file " + job.string() +
                                     " has been changed outside the program since it was "
                                     "opened. Overwrite it ?";
        m_messages.m_calls.clear();
        m_messages.m_answers = {c.answer, kAnswerOk};
        m_files.m_answers.push_back(job.string());
        m_commands.OnJobOpen();
        ASSERT_FALSE(m_messages.m_calls.empty());
        EXPECT_EQ(m_messages.m_calls[0].text, question);
        EXPECT_EQ(m_frame.m_panes[0], "Job Opened !");
        ASSERT_EQ(m_workspace.GetJobOpenFlag(), 1);
        ASSERT_NE(theMapObj(), nullptr);
        if (c.answer == kNo) {
            // The file as it was put there, and nothing written over it.
            EXPECT_EQ(ReadAll(job), restored);
            EXPECT_EQ(theMapObj()->FindStation("SAVED"), nullptr);
            EXPECT_EQ(theMapObj()->FindStation("MINE"), nullptr);
            const std::string kept = c.unsavedWork ? "\nThe work in the job that was not saved is kept in "
                                                   : "\nThe job as this program last opened or saved it is kept in ";
            ASSERT_EQ(m_messages.Texts(),
                      (std::vector<std::string>{question, "The job file " + job.string() +
                                                              " has been changed outside the program and is "
                                                              "left as it is." +
                                                              kept + rescue.string() + "."}));
            const std::string keptBytes = ReadAll(rescue);
            EXPECT_EQ(keptBytes.find("MINE") != std::string::npos, c.unsavedWork);
            EXPECT_NE(keptBytes.find("SAVED"), std::string::npos);
            EXPECT_FALSE(fs::exists(recovery));
        } else {
            EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{question});
            EXPECT_NE(theMapObj()->FindStation("SAVED"), nullptr);
            EXPECT_EQ(theMapObj()->FindStation("MINE") != nullptr, c.unsavedWork);
            EXPECT_NE(ReadAll(job), restored);
            EXPECT_FALSE(fs::exists(rescue));
        }
        for (const auto& entry : fs::directory_iterator(Data() / "lot12"))
            EXPECT_NE(entry.path().filename().string().rfind(".lot12.vlx.tmp-", 0), 0u)
                << entry.path();
        // The job is the program's own again: Close All and the next open
        // ask nothing.
        m_commands.OnCloseAll();
        m_messages.m_calls.clear();
        m_files.m_answers.push_back(job.string());
        m_commands.OnJobOpen();
        EXPECT_TRUE(m_messages.m_calls.empty()) << m_messages.m_calls[0].text;
        EXPECT_EQ(m_frame.m_panes[0], "Job Opened !");
        EXPECT_FALSE(fs::exists(recovery));
    }
}

// The kept job set aside on the way to another open (or found in the file
// already) holds the newest work: the copies older than it are done with,
// as after a save, and the open that follows offers neither of them with
// a question whose Enter would put it over the file the user chose to
// keep. The hourly save's copy, written when it met the replaced file
// before work went on; the working copy, left newer than the file by a
// restore that kept the file's own time (a backup tool, a copy keeping
// times). Job > Open and Job > New alike.
TEST_F(JobCommandsTest, AKeptJobSetAsideTakesItsOlderCopiesAlong) {
    const fs::path job = Data() / "lot12" / "lot12.vlx";
    const fs::path rescue = Data() / "lot12" / "rescue_lot12.vlx";
    const fs::path recovery = Data() / "lot12" / "lot12_autosave.vlx";
    struct Case {
        const char* name;
        bool hourlyCopy;       // else the restore kept the file's time
        bool unsavedWork;
        bool fileHoldsTheJob;  // the file put there is the job as kept
        bool byNew;            // Job > New of another job instead of Job > Open
    };
    const Case cases[] = {
        {"hourly copy, open", true, true, false, false},
        {"hourly copy, new", true, true, false, true},
        {"hourly copy, file holds the kept job", true, true, true, false},
        {"file time kept, work not saved", false, true, false, false},
        {"file time kept, all saved", false, false, false, false},
        {"file time kept, file holds the kept job", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (m_workspace.GetJobOpenFlag() > 0) m_workspace.DiscardJob();
        fs::remove_all(Data() / "lot12");
        fs::remove_all(Data() / "other");
        m_workspace.SetAutoSave(0);
        NewSavedJob("lot12");
        const std::string restored = ReadAll(job);
        const fs::file_time_type restoredTime = fs::last_write_time(job) - std::chrono::hours(24);
        theMapObj()->AddStation(new Station("SAVED"));
        ASSERT_EQ(m_commands.OnJobSave(), kDone);
        if (c.unsavedWork) theMapObj()->AddStation(new Station("MINE"));
        m_commands.OnCloseAll();
        ASSERT_EQ(m_workspace.GetJobOpenFlag(), 1);
        if (c.hourlyCopy) {
            WriteBytes(job, restored + "x");
            m_workspace.SetAutoSave(1);
            m_logic.OnTimerTick();
            ASSERT_TRUE(fs::exists(recovery));
            ASSERT_EQ(ReadAll(job), restored + "x");
            theMapObj()->AddStation(new Station("LATER"));
        }
        const std::string kept = JobBytesAsSaved(*theMapObj());
        if (c.fileHoldsTheJob) {
            WriteBytes(job, kept);
        } else if (!c.hourlyCopy) {
            WriteBytes(job, restored);
        }
        if (!c.hourlyCopy) fs::last_write_time(job, restoredTime);
        const std::string onDisk = ReadAll(job);

        m_messages.m_calls.clear();
        m_messages.m_answers = {kNo, kAnswerOk, kYes, kAnswerOk};
        if (c.byNew) {
            m_dialogs.m_jobName = "other";
            m_commands.OnJobNew();
        } else {
            m_files.m_answers.push_back(job.string());
            m_commands.OnJobOpen();
            EXPECT_EQ(m_frame.m_panes[0], "Job Opened !");
        }
        ASSERT_FALSE(m_messages.m_calls.empty());
        EXPECT_EQ(m_messages.m_calls[0].text,
                  "The job file " + job.string() +
                      " has been changed outside the program since it was opened. Overwrite it ?");
        // Nothing more is asked; the file is as the user chose to keep it.
        EXPECT_EQ(m_messages.Texts().size(), c.fileHoldsTheJob ? 1u : 2u) << m_messages.Texts().back();
        EXPECT_EQ(ReadAll(job), onDisk);
        EXPECT_FALSE(fs::exists(recovery));
        EXPECT_FALSE(fs::exists(Data() / "lot12" / "lot12.b4r"));
        EXPECT_FALSE(fs::exists(Data() / "lot12" / "rescue_lot12-2.vlx"));
        if (!c.fileHoldsTheJob) {
            EXPECT_EQ(ReadAll(rescue), kept);
        }
        // The working copy is the file as opened now, or gone with the job.
        if (c.byNew) {
            EXPECT_FALSE(fs::exists(Data() / "lot12" / "lot12.tmp"));
        } else {
            EXPECT_EQ(ReadAll(Data() / "lot12" / "lot12.tmp"), onDisk);
        }
    }
}

// A rescue copy of an earlier round stands under the first name: the kept
// job goes under the next free one, which the message names, and the
// earlier copy is left as it is.
TEST_F(JobCommandsTest, AKeptJobSetAsideNeverTakesTheNameOfAnEarlierRescueCopy) {
    const fs::path job = Data() / "lot12" / "lot12.vlx";
    const fs::path earlier = Data() / "lot12" / "rescue_lot12.vlx";
    const fs::path next = Data() / "lot12" / "rescue_lot12-2.vlx";
    NewSavedJob("lot12");
    const std::string restored = ReadAll(job);
    theMapObj()->AddStation(new Station("SAVED"));
    ASSERT_EQ(m_commands.OnJobSave(), kDone);
    m_commands.OnCloseAll();
    WriteBytes(earlier, "an earlier rescue copy");
    WriteBytes(job, restored);
    const std::string kept = JobBytesAsSaved(*theMapObj());
    m_messages.m_calls.clear();
    m_messages.m_answers = {kNo, kAnswerOk};
    m_files.m_answers.push_back(job.string());
    m_commands.OnJobOpen();
    ASSERT_EQ(m_messages.Texts().size(), 2u);
    EXPECT_EQ(m_messages.Texts()[1], "The job file " + job.string() +
                                         " has been changed outside the program and is left as it "
                                         "is.\nThe job as this program last opened or saved it is "
                                         "kept in " +
                                         next.string() + ".");
    EXPECT_EQ(ReadAll(earlier), "an earlier rescue copy");
    EXPECT_EQ(ReadAll(next), kept);
    EXPECT_EQ(ReadAll(job), restored);
}

// Quitting with the kept job over its replaced file: No keeps the file, and
// the question that follows does not call it the last saved file (the job
// as last saved is only in the program now); No to it keeps the job.
TEST_F(JobCommandsTest, QuittingWithAKeptJobOverItsReplacedFileSaysTheLastSaveIsGone) {
    const fs::path job = Data() / "lot12" / "lot12.vlx";
    NewSavedJob("lot12");
    const std::string restored = ReadAll(job);
    theMapObj()->AddStation(new Station("SAVED"));
    ASSERT_EQ(m_commands.OnJobSave(), kDone);
    m_commands.OnCloseAll();
    WriteBytes(job, restored);
    m_workspace.SetAutoSave(1);
    m_messages.m_calls.clear();
    m_messages.m_answers = {kNo, kNo};
    EXPECT_EQ(m_logic.CloseForExit(), kFailed);
    ASSERT_EQ(m_messages.Texts().size(), 2u);
    EXPECT_EQ(m_messages.Texts()[1],
              "The job could not be saved.\nThe job file " + job.string() +
                  " has been changed outside the program and is left as it is: the job as this "
                  "program last saved it is not in it. Save As can keep it.\nDo you want to quit "
                  "without saving ?");
    EXPECT_EQ(ReadAll(job), restored);
    ASSERT_NE(theMapObj(), nullptr);
    EXPECT_NE(theMapObj()->FindStation("SAVED"), nullptr);
}

// The kept job's unsaved work that cannot be set aside (its folder made
// read-only) keeps the job open: nothing is lost, nothing is written over.
TEST_F(JobCommandsTest, AKeptJobWhoseWorkCannotBeSetAsideStaysOpen) {
    const fs::path job = Data() / "lot12" / "lot12.vlx";
    NewSavedJob("lot12");
    const std::string restored = ReadAll(job);
    theMapObj()->AddStation(new Station("MINE"));
    m_commands.OnCloseAll();
    WriteBytes(job, restored + "x");
    {
        ReadOnlyFolder readOnly(Data() / "lot12");
        m_messages.m_calls.clear();
        m_messages.m_answers = {kNo, kAnswerOk};
        m_files.m_answers.push_back(job.string());
        m_commands.OnJobOpen();
        ASSERT_EQ(m_messages.Texts().size(), 2u);
        EXPECT_EQ(m_messages.Texts()[1].rfind("The rescue copy " +
                                                  (Data() / "lot12" / "rescue_lot12.vlx").string() +
                                                  " could not be written : ",
                                              0),
                  0u)
            << m_messages.Texts()[1];
        EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
        ASSERT_NE(theMapObj(), nullptr);
        EXPECT_NE(theMapObj()->FindStation("MINE"), nullptr);
        EXPECT_EQ(ReadAll(job), restored + "x");
    }
}

// Every path that closes a job lets its lock go, lock file and all, so a
// second copy of the program may open the job: New and Open of another
// job, and leaving without saving. Close All keeps the job open, and its
// lock with it.
TEST_F(JobCommandsTest, EveryCloseLetsTheJobsLockGo) {
    const fs::path a1 = Data() / "a1" / "a1.vlx";
    const fs::path b2 = Data() / "b2" / "b2.vlx";
    const auto heldHere = [](const fs::path& job) {
        FileLock other;
        return fs::exists(FileLock::LockPath(job)) && other.Take(job) == FileLock::Outcome::kHeld;
    };
    const auto unheld = [](const fs::path& job) {
        FileLock other;
        return !fs::exists(FileLock::LockPath(job)) && other.Take(job) == FileLock::Outcome::kTaken;
    };
    NewSavedJob("a1");
    EXPECT_TRUE(heldHere(a1));
    m_commands.OnCloseAll();
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    EXPECT_TRUE(heldHere(a1));

    NewSavedJob("b2");
    EXPECT_TRUE(unheld(a1));
    EXPECT_TRUE(heldHere(b2));

    m_files.m_answers.push_back(a1.string());
    m_commands.OnJobOpen();
    EXPECT_EQ(m_frame.m_panes[0], "Job Opened !");
    EXPECT_TRUE(unheld(b2));
    EXPECT_TRUE(heldHere(a1));
    m_commands.OnCloseAll();

    // Quit, answering No to the save.
    m_workspace.SetAutoSave(0);
    m_messages.m_answers.push_back(kNo);
    EXPECT_EQ(m_logic.CloseForExit(), kDone);
    EXPECT_FALSE(m_workspace.GetJobLock().Holds());
    EXPECT_TRUE(unheld(a1));
    EXPECT_TRUE(unheld(b2));
}

// A computation view whose window records that it was brought up.
class RaisedReportView : public ComputationReportView {
public:
    explicit RaisedReportView(GridEngine& grid) : ComputationReportView(grid) {}
    void ActivateWindow() override { ++m_raised; }
    int m_raised = 0;
};

TEST_F(JobCommandsTest, ProcessReportBringsUpTheComputationWindow) {
    // No window titled for it and no computation view: the frame comes to
    // the front and a computation window opens under its title.
    m_commands.OnProcessReport();
    ASSERT_EQ(m_windows.m_children.size(), 1u);
    EXPECT_EQ(m_windows.m_kinds[0], kKindComputationReport);
    EXPECT_EQ(m_windows.m_children[0].title, "Computation Process Report");
    ASSERT_GE(m_windows.m_calls.size(), 3u);
    EXPECT_EQ(m_windows.m_calls[0].kind, RecordedWindowCall::Kind::Foreground);

    // A window of that title exists: it is activated, nothing opens.
    m_frame.m_childTitles = {"Computation Process Report"};
    m_commands.OnProcessReport();
    EXPECT_EQ(m_windows.m_children.size(), 1u);
    EXPECT_EQ(m_frame.CountOf(RecordedFrameCall::Kind::ActivateChild), 2);

    // Renamed, but the workspace holds its view: that view's window comes up.
    m_frame.m_childTitles.clear();
    FakeGrid grid;
    RaisedReportView view(grid);
    view.OnActivateView();
    const size_t calls = m_windows.m_calls.size();
    m_commands.OnProcessReport();
    EXPECT_EQ(view.m_raised, 1);
    EXPECT_EQ(m_windows.m_calls.size(), calls);
}

TEST_F(JobCommandsTest, LayerActivatesWindowShowingItOrOpensOne) {
    NewSavedJob("lot12");
    m_dialogs.m_level = {"L1", kLevelMap};
    m_commands.OnLayerOpen();
    ASSERT_EQ(m_windows.m_kinds.front(), kKindDrawing);
    EXPECT_EQ(m_windows.m_children.front().title, "L1");
    EXPECT_EQ(m_logic.m_fieldBookMode, 'G');
    EXPECT_EQ(m_logic.m_currentLayerName, "L1");
    const size_t count = m_windows.m_children.size();
    m_commands.OnWindowComp();
    m_commands.OnLayerOpen();
    EXPECT_EQ(m_windows.m_children.size(), count + 1);
    EXPECT_EQ(m_windows.m_calls.back().kind, RecordedWindowCall::Kind::Activate);

    m_dialogs.m_level = {"P1", kLevelPlan};
    m_commands.OnLayerOpen();
    EXPECT_EQ(m_windows.m_kinds.front(), kKindPlan);
    EXPECT_EQ(m_logic.m_currentContainerKind, kLevelPlan);
}

TEST_F(JobCommandsTest, NewJobDialogChecksNames) {
    const std::string warning =
        "A Directory/Job Name cannot contain any of the following characters:\n" +
        std::string(51, ' ') + "\\  /  :  *  ?  \"  <  >  |";
    struct Case {
        const char* job;
        bool sub;
        const char* subText;
        NewJobOkResult result;
        const char* message;
    };
    const Case cases[] = {
        {"lot12", false, "", NewJobOkResult::Accept, nullptr},
        {"a1", true, "jobs", NewJobOkResult::Accept, nullptr},
        {"a1", true, "", NewJobOkResult::FocusSubDirectory, nullptr},
        {"a1", true, "j:x", NewJobOkResult::FocusSubDirectory, "w"},
        {"a1", true, "..", NewJobOkResult::FocusSubDirectory, nullptr},
        {"a|b", false, "", NewJobOkResult::FocusJobName, "w"},
        {"", false, "", NewJobOkResult::FocusJobName, nullptr},
        {".x", false, "", NewJobOkResult::FocusJobName, nullptr},
        {"abcdefghijabcdefghijabcdefghij", true, "abcdefghijabcdefghijx",
         NewJobOkResult::FocusJobName, "long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        m_messages.m_calls.clear();
        NewJobForm form;
        EXPECT_EQ(AcceptNewJob(form, c.job, c.sub, c.subText), c.result);
        if (!c.message) {
            EXPECT_TRUE(m_messages.m_calls.empty());
        } else {
            ASSERT_EQ(m_messages.m_calls.size(), 1u);
            EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
            EXPECT_EQ(m_messages.m_calls[0].text,
                      std::string(c.message) == "w" ? warning
                                                    : "The Directory And Job Name Are Too Long !");
        }
    }
}

TEST_F(JobCommandsTest, ChildJobPopupCarriesTheCommands) {
    const std::vector<int> ids = MenuCommandIds({ChildJobPopup()});
    for (int id : {394, 395, 7299, 7182, 7339, 721, 400, 7288, 7289, 7286, 7287})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
}

TEST_F(JobCommandsTest, DataFolderWithBlankAndDotCountsAsRootDrive) {
    // The data folder's own path neither cuts the job's folder nor counts
    // towards its length.
    PathSettings settings = m_temp.Settings();
    std::string data = (m_temp.path() / "my data.v2").string() + "/";
    data += std::string(80 - data.size(), 'd');
    ASSERT_EQ(data.size(), 80u);
    settings.dataDir = data;
    fs::create_directories(settings.dataDir);
    SetPaths(Paths(settings));

    m_dialogs.m_jobName = "abcdefghijabcdefghijabcdefghij";
    m_dialogs.m_folderChoice = kFolderSubDirectory;
    m_dialogs.m_subDirectory = "jobs";
    m_commands.OnJobNew();
    const std::string folder = data + "/jobs/abcdefghijabcdefghijabcdefghij";
    EXPECT_EQ(m_workspace.GetJobFolder(), folder);
    ASSERT_EQ(m_commands.OnJobSave(), kDone);
    EXPECT_TRUE(fs::exists(folder + "/abcdefghijabcdefghijabcdefghij.vlx"));

    m_workspace.WriteSettings();
    ASSERT_EQ(m_workspace.CloseJob(), kDone);
    m_commands.OnCloseAll();
    m_messages.m_answers.push_back(kYes);
    m_commands.OnJobRecent();
    EXPECT_EQ(m_messages.Texts().back(), "Open " + folder + "/abcdefghijabcdefghijabcdefghij ?");
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    EXPECT_EQ(m_workspace.GetJobFolder(), folder);
}

TEST_F(JobCommandsTest, CancelledCommandsKeepJobAndTimer) {
    NewSavedJob("lot12");
    const size_t windows = m_windows.m_children.size();
    m_commands.OnJobOpen();  // the file dialog is cancelled
    m_workspace.WriteSettings();
    m_messages.m_answers.push_back(kNo);
    m_commands.OnJobRecent();
    m_dialogs.m_accept = false;
    m_commands.OnJobSaveAs();
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    EXPECT_EQ(m_workspace.GetJobName(), "lot12");
    EXPECT_TRUE(m_frame.m_timerRunning);
    EXPECT_EQ(m_windows.m_children.size(), windows);
    EXPECT_EQ(m_messages.Texts().back(), "Open " + (Data() / "lot12").string() + "/lot12 ?");
}

// ---- Names with bytes above 127 ---------------------------------------------

namespace {

// "ÉÑ" as the core keeps it (Windows-1252) and as the file system names it.
const std::string kCoreName = "\xC9\xD1";
const std::string kFsName = "\xC3\x89\xC3\x91";

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

TEST_F(JobCommandsTest, JobNamedInWindows1252ReopensThroughTheFileDialog) {
    NewSavedJob(kCoreName);
    const std::string coreFolder = Data().string() + "/" + kCoreName;
    EXPECT_EQ(m_workspace.GetJobFolder(), coreFolder);
    EXPECT_EQ(m_workspace.GetJobName(), kCoreName);
    m_workspace.GetJobInfo()->SetMukim("MUKIM \xC9");
    ASSERT_EQ(m_commands.OnJobSave(), kDone);
    ASSERT_EQ(m_workspace.CloseJob(), kDone);
    m_commands.OnCloseAll();
    // On disk the folder and the file carry the UTF-8 name.
    EXPECT_EQ(Names(Data()), std::set<std::string>{kFsName});
    EXPECT_EQ(Names(Data() / kFsName), std::set<std::string>{kFsName + ".vlx"});

    m_messages.m_calls.clear();
    m_files.m_answers.push_back((Data() / kFsName / (kFsName + ".vlx")).string());
    m_commands.OnJobOpen();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{}) << m_messages.Texts().at(0);
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    EXPECT_EQ(m_workspace.GetJobFolder(), coreFolder);
    EXPECT_EQ(m_workspace.GetJobName(), kCoreName);
    EXPECT_EQ(m_frame.m_panes[3], kCoreName);
    ASSERT_NE(m_workspace.GetJobInfo(), nullptr);
    EXPECT_EQ(m_workspace.GetJobInfo()->GetMukim(), "MUKIM \xC9");
    // Saving writes the same file again, never a second one.
    ASSERT_EQ(m_commands.OnJobSave(), kDone);
    ASSERT_EQ(m_workspace.CloseJob(), kDone);
    EXPECT_EQ(Names(Data()), std::set<std::string>{kFsName});
    EXPECT_EQ(Names(Data() / kFsName), std::set<std::string>{kFsName + ".vlx"});

    // The settings record the job in Windows-1252, and Recent File opens it.
    m_messages.m_answers.push_back(kYes);
    m_commands.OnJobRecent();
    EXPECT_EQ(m_messages.Texts().back(), "Open " + coreFolder + "/" + kCoreName + " ?");
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    ASSERT_NE(m_workspace.GetJobInfo(), nullptr);
    EXPECT_EQ(m_workspace.GetJobInfo()->GetMukim(), "MUKIM \xC9");
}

TEST_F(JobCommandsTest, DataFolderWithoutAWindows1252NameTakesNoNewJob) {
    NewSavedJob("lot12");
    PathSettings settings = m_temp.Settings();
    settings.dataDir = m_temp.path() / "\xE6\x95\xB0";
    fs::create_directories(settings.dataDir);
    SetPaths(Paths(settings));
    m_messages.m_calls.clear();
    m_dialogs.m_jobName = "a1";
    m_dialogs.m_folderChoice = kFolderSubDirectory;
    m_dialogs.m_subDirectory = "jobs";
    for (const char* command : {"new", "save as"}) {
        SCOPED_TRACE(command);
        m_messages.m_calls.clear();
        command == std::string("new") ? m_commands.OnJobNew() : m_commands.OnJobSaveAs();
        EXPECT_EQ(m_messages.Texts(),
                  std::vector<std::string>{"The job file " + m_temp.path().string() +
                                           "/? cannot be read : Invalid or incomplete multibyte "
                                           "or wide character !"});
        EXPECT_EQ(m_workspace.GetJobName(), "lot12");
        EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
        EXPECT_TRUE(m_frame.m_timerRunning);
        EXPECT_TRUE(fs::is_empty(settings.dataDir));
    }
}

TEST_F(JobCommandsTest, RecentOpensTheRecordedNameItAskedAbout) {
    NewSavedJob("a");
    m_workspace.GetJobInfo()->SetMukim("JOB A");
    ASSERT_EQ(m_commands.OnJobSave(), kDone);
    const std::string job = ReadAll(Data() / "a" / "a.vlx");
    ASSERT_EQ(m_workspace.CloseJob(), kDone);
    m_commands.OnCloseAll();
    for (const std::string name : {"a b", "a.b"}) {
        SCOPED_TRACE(name);
        WriteBytes(Data() / "a" / (name + ".vlx"), job);
        // Without a user's settings file the recorded job stays as set here.
        fs::remove_all(m_temp.path() / "config");
        m_workspace.SetLastJobFolder((Data() / "a").string());
        m_workspace.SetLastJobName(name);
        m_messages.m_calls.clear();
        m_messages.m_answers.push_back(kYes);
        m_commands.OnJobRecent();
        EXPECT_EQ(m_messages.Texts().at(0), "Open " + (Data() / "a").string() + "/" + name + " ?");
        EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
        EXPECT_EQ(m_workspace.GetJobName(), name);
        ASSERT_EQ(m_commands.OnJobSave(), kDone);
        ASSERT_EQ(m_workspace.CloseJob(), kDone);
        m_commands.OnCloseAll();
        // The job cut at the blank or dot is left as it was.
        EXPECT_EQ(ReadAll(Data() / "a" / "a.vlx"), job);
    }
}

// ---- When the job's folder changes under the program ------------------------

// Save As on a full disk: the job's own save and the new file both fail
// naming the disk's reason (never "another copy"), the job stays open
// where it was, and no folder Save As made is left behind, in a
// sub-directory or not. With room again the job saves where it is.
TEST_F(JobCommandsTest, SaveAsOnAFullDiskSaysWhyAndLeavesNoFolder) {
    NewSavedJob("lot12");
    const std::string saved = ReadAll(Data() / "lot12" / "lot12.vlx");
    theMapObj()->AddStation(new Station("NEW"));
    for (const int choice : {int{kFolderDefault}, int{kFolderSubDirectory}}) {
        SCOPED_TRACE(choice);
        m_dialogs.m_jobName = "full";
        m_dialogs.m_folderChoice = choice;
        m_dialogs.m_subDirectory = "office";
        m_messages.m_calls.clear();
        {
            FailWritesTo fullDisk("", ENOSPC);
            ScopedFileOps ops(&fullDisk);
            FileLock::FailHolderWritesForTesting(ENOSPC);
            m_commands.OnJobSaveAs();
            FileLock::FailHolderWritesForTesting(0);
        }
        const std::vector<std::string> texts = m_messages.Texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], "The job file " + (Data() / "lot12" / "lot12.vlx").string() +
                                " could not be saved : No space left on device !\nThe previous "
                                "file is unchanged.");
        for (const std::string& text : texts)
            EXPECT_EQ(text.find("another copy"), std::string::npos) << text;
        EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                               [](const std::string& text) {
                                   return text.find("full.vlx could not be saved : No space left on "
                                                    "device !") != std::string::npos;
                               }),
                  texts.end());
        EXPECT_EQ(m_workspace.GetJobName(), "lot12");
        EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
        EXPECT_FALSE(std::filesystem::exists(Data() / "full"));
        EXPECT_FALSE(std::filesystem::exists(Data() / "office"));
    }
    m_dialogs.m_folderChoice = kFolderDefault;
    m_messages.m_calls.clear();
    EXPECT_EQ(m_commands.OnJobSave(), kDone);
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_NE(ReadAll(Data() / "lot12" / "lot12.vlx"), saved);

    // Only the new place full: the job is saved and closed where it was, as
    // a refused Save As leaves it, and the copy says why.
    m_messages.m_calls.clear();
    {
        FailWritesTo fullDisk("full.vlx", ENOSPC);
        ScopedFileOps ops(&fullDisk);
        m_commands.OnJobSaveAs();
    }
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"The job could not be copied to " +
                                       (Data() / "full" / "full.vlx").string() +
                                       " : No space left on device !"});
    EXPECT_FALSE(std::filesystem::exists(Data() / "full"));
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 0);
}

TEST_F(JobCommandsTest, SaveAsWorksAfterTheJobFolderBecameReadOnly) {
    NewSavedJob("lot12");
    const std::string saved = ReadAll(Data() / "lot12" / "lot12.vlx");
    theMapObj()->AddStation(new Station("NEW"));
    {
        ReadOnlyFolder readOnly(Data() / "lot12");
        m_messages.m_calls.clear();
        EXPECT_EQ(m_commands.OnJobSave(), kFailed);
        EXPECT_EQ(m_messages.Texts(),
                  std::vector<std::string>{"The job file " + (Data() / "lot12" / "lot12.vlx").string() +
                                           " could not be saved : Permission denied !\nThe previous "
                                           "file is unchanged."});

        // Save As to a folder that is there already and holds the name:
        // refused, and the job goes on where it was.
        WriteBytes(Data() / "taken" / "taken.vlx", "another job");
        m_dialogs.m_jobName = "taken";
        m_commands.OnJobSaveAs();
        EXPECT_TRUE(HasBox("Path Not Correct !", ""));
        EXPECT_EQ(m_workspace.GetJobName(), "lot12");
        EXPECT_EQ(m_workspace.GetJobFolder(), (Data() / "lot12").string());
        EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
        EXPECT_TRUE(m_frame.m_timerRunning);
        EXPECT_EQ(ReadAll(Data() / "taken" / "taken.vlx"), "another job");

        // Save As to a writable folder: the work is saved there and the
        // job goes on from there.
        m_dialogs.m_jobName = "moved";
        m_commands.OnJobSaveAs();
        EXPECT_EQ(m_workspace.GetJobName(), "moved");
        EXPECT_EQ(m_workspace.GetJobFolder(), (Data() / "moved").string());
        EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
        EXPECT_EQ(m_frame.m_panes[0], "New Job Created !");
        EXPECT_EQ(m_frame.m_panes[3], "moved");
        EXPECT_FALSE(m_frame.m_progressShown);
        EXPECT_TRUE(m_frame.m_timerRunning);
        ASSERT_NE(theMapObj(), nullptr);
        EXPECT_NE(theMapObj()->FindStation("NEW"), nullptr);
        EXPECT_EQ(m_windows.m_children.at(0).title, "Computation Process Report");
        EXPECT_EQ(ReadAll(Data() / "moved" / "moved.tmp"), ReadAll(Data() / "moved" / "moved.vlx"));
        // And it saves there, holding the new file's lock.
        EXPECT_EQ(m_commands.OnJobSave(), kDone);
        EXPECT_EQ(m_workspace.GetJobLock().Target(), Data() / "moved" / "moved.vlx");
    }
    // The old job's file is as last saved.
    EXPECT_EQ(ReadAll(Data() / "lot12" / "lot12.vlx"), saved);
    EXPECT_EQ(m_logic.CloseForExit(), kDone);
}

TEST_F(JobCommandsTest, RecentOnAJobWhoseFolderHasGoneIsRefusedAndKept) {
    NewSavedJob("lot12");
    const std::string saved = ReadAll(Data() / "lot12" / "lot12.vlx");
    m_workspace.WriteSettings();
    ASSERT_EQ(m_workspace.CloseJob(), kDone);
    m_commands.OnCloseAll();
    fs::rename(Data() / "lot12", Data() / "away");

    m_messages.m_calls.clear();
    m_messages.m_answers.push_back(kYes);
    m_commands.OnJobRecent();
    const std::string job = (Data() / "lot12" / "lot12.vlx").string();
    ASSERT_EQ(m_messages.m_calls.size(), 2u);
    EXPECT_EQ(m_messages.m_calls[1].text,
              "The job file " + job + " cannot be read : No such file or directory !");
    EXPECT_EQ(m_messages.m_calls[1].caption, "Warning");
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 0);
    EXPECT_EQ(theMapObj(), nullptr);
    EXPECT_TRUE(m_windows.m_children.empty());
    EXPECT_FALSE(m_frame.m_timerRunning);
    EXPECT_NE(m_frame.m_panes[0], "Job Opened !");
    EXPECT_EQ(m_frame.m_panes[3], "");
    EXPECT_FALSE(m_frame.m_progressShown);
    EXPECT_FALSE(fs::exists(Data() / "lot12"));

    // Leaving writes nothing, and the recent entry still names the job.
    EXPECT_EQ(m_logic.CloseForExit(), kDone);
    Workspace next;
    SetWorkspace(&next);
    next.ReadSettings();
    SetWorkspace(&m_workspace);
    EXPECT_EQ(next.GetLastJobFolder(), (Data() / "lot12").string());
    EXPECT_EQ(next.GetLastJobName(), "lot12");

    // Back in its place, the job opens as it was saved.
    fs::rename(Data() / "away", Data() / "lot12");
    m_messages.m_answers.push_back(kYes);
    m_commands.OnJobRecent();
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    EXPECT_EQ(m_frame.m_panes[0], "Job Opened !");
    EXPECT_EQ(ReadAll(Data() / "lot12" / "lot12.vlx"), saved);
}

TEST_F(JobCommandsTest, SaveKeepsTheWorkingCopyEqualToTheJobFile) {
    NewSavedJob("lot12");
    for (int i = 0; i < 40; ++i) theMapObj()->AddStation(new Station("S" + std::to_string(i)));
    ASSERT_EQ(m_commands.OnJobSave(), kDone);
    // A save that makes the file smaller refreshes it too.
    theMapObj()->DeleteAllStations();
    ASSERT_EQ(m_commands.OnJobSave(), kDone);
    EXPECT_EQ(ReadAll(Data() / "lot12" / "lot12.tmp"), ReadAll(Data() / "lot12" / "lot12.vlx"));
    EXPECT_FALSE(m_frame.m_progressShown);
}

TEST_F(JobCommandsTest, NewAndJobInfoRunTheDialogOnTheJobsParticulars) {
    m_dialogs.m_jobName = "lot13";
    m_commands.OnJobNew();
    ASSERT_NE(m_workspace.GetJobInfo(), nullptr);
    ASSERT_EQ(m_dialogs.m_jobInfoRuns.size(), 1u);
    EXPECT_EQ(m_dialogs.m_jobInfoRuns[0], m_workspace.GetJobInfo());
    m_commands.OnJobInfo();
    EXPECT_EQ(m_dialogs.m_jobInfoRuns.size(), 2u);
}

// A job opened for signing keeps its drawings alone when written, and one
// read for its drawings holds nothing else: Save and Save As write neither
// over the job file and say why; switching to another job lets it go
// without writing.
TEST_F(JobCommandsTest, JobOpenForSigningOrReadForItsDrawingsIsNeverWritten) {
    const struct {
        int32_t mode;
        const char* why;
    } cases[] = {
        {kSerializeGraphicsWhenStoring, "The job is open for signing: saved here, it would keep its drawings alone !"},
        {kSerializeGraphicsOnly, "Only the drawings of the job have been read: saved, it would keep them alone !"},
    };
    NewSavedJob("ABC");
    theMapObj()->AddStation(new Station("S1"));
    ASSERT_TRUE(JobCommands::CloseOpenJob());
    const fs::path job = Data() / "ABC" / "ABC.vlx";
    const std::string saved = ReadAll(job);
    ASSERT_NE(saved.find("S1"), std::string::npos);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        m_workspace.SetSerializationMode(c.mode);
        ASSERT_EQ(m_workspace.OpenJob(), 1);
        theMapObj()->AddStation(new Station("S2"));
        const std::string why = std::string(c.why) + "\nNothing has been saved; " + job.string() + " is unchanged.";
        const size_t proposed = m_dialogs.m_proposed.size();
        m_messages.m_calls.clear();
        EXPECT_EQ(m_commands.OnJobSave(), kFailed);
        m_commands.OnJobSaveAs();
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>(2, why));
        EXPECT_EQ(m_dialogs.m_proposed.size(), proposed);
        EXPECT_EQ(ReadAll(job), saved);
        // Another job's open lets it go unwritten.
        EXPECT_TRUE(JobCommands::CloseOpenJob());
        EXPECT_EQ(m_workspace.GetJobOpenFlag(), 0);
        EXPECT_EQ(ReadAll(job), saved);
    }
    // Opened whole again, it saves.
    m_workspace.SetSerializationMode(kSerializeWholeJob);
    ASSERT_EQ(m_workspace.OpenJob(), 1);
    theMapObj()->AddStation(new Station("S3"));
    EXPECT_EQ(m_commands.OnJobSave(), kDone);
    EXPECT_NE(ReadAll(job).find("S3"), std::string::npos);
}
