#pragma once
// The job commands of the main frame (New, Open, Recent File, Save, Save As,
// Close All, Job Info, COMP, CAD, Layer) and the removable-disk commands
// (Backup, Restore, Copy VARLO). They drive the workspace, the frame, window
// and file-dialog services and the dialogs below; no Qt here, so tests run
// them with the recording fakes. The Qt main frame's handlers forward here.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/Menus.h"

class FrameLogic;
class JobInfo;
class FileLock;

// Modes of the New Job dialog.
enum NewJobMode : int { kNewJobModeSaveAs = 0, kNewJobModeNew = 74 };
// Folder choices of the New Job dialog.
enum NewJobFolderChoice : int { kFolderDefault = 0, kFolderSubDirectory = 1 };
// Container kinds the level chooser answers.
enum LevelKind : int16_t { kLevelMap = 31, kLevelPlan = 41, kLevelTitlePlan = 46 };

// What the New Job dialog edits.
struct NewJobForm {
    std::string m_jobName;
    int m_folderChoice = kFolderDefault;
    std::string m_subDirectory;
    int m_mode = kNewJobModeNew;
};

// A layer the level chooser answered.
struct LevelChoice {
    std::string m_name;
    int16_t m_kind = kLevelMap;
};

// The dialogs the job commands run. The program installs the Qt forms; the
// default answers Cancel and shows nothing.
class JobDialogs {
public:
    virtual ~JobDialogs() = default;
    // The New Job dialog on `form`; true on OK (the form then holds what the
    // dialog accepted).
    virtual bool RunNewJob(NewJobForm& form) = 0;
    // The New Version Message, modal.
    virtual void RunVersionMessage() = 0;
    // The "Level" chooser in mode 'G'; true with a layer, false on Cancel.
    virtual bool ChooseLevel(LevelChoice& choice) = 0;
    // The Job Information dialog on the job's particulars `info` for the
    // region mode; on OK the particulars it edits are applied to `info`.
    // The default shows nothing.
    virtual bool RunJobInfo(JobInfo& info, int regionMode) {
        (void)info;
        (void)regionMode;
        return false;
    }
};

JobDialogs& TheJobDialogs();
// Null restores the default. The caller keeps ownership.
void SetJobDialogs(JobDialogs* dialogs);

// The job's folder as the New Job dialog's choice builds it, in the core's
// Windows-1252 text: the data folder stands for the root drive ("c:\%s",
// "c:\%s\%s"). Empty when the data folder's path has no such text.
std::string BuildJobFolder(const NewJobForm& form);

// A removable drive ('A' or 'B'): the folder named by VLXWIN32_DRIVE_A or
// VLXWIN32_DRIVE_B; empty when the variable is unset (no such drive).
std::string DriveFolder(char drive);
// The variable that names the drive's folder.
const char* DriveVariable(char drive);
// Empty when the drive's variable names a folder; else the message telling
// the user that the drive is not set up and how to set it up.
std::string DriveSetUpProblem(char drive);

class JobCommands {
public:
    explicit JobCommands(FrameLogic& logic) : m_logic(logic) {}

    void OnJobNew();
    void OnJobOpen();
    void OnJobRecent();
    // Settles the rows pending in the windows' grids first (stored, or
    // asked about as a window's close asks). 1 when the job was written;
    // 0 when the save failed (its own message was shown) or the settling
    // stopped it (Cancel, a refused row).
    int16_t OnJobSave();
    void OnJobSaveAs();
    // Closes every window after settling the rows pending in their grids;
    // Cancel or a refused row keeps them all open.
    void OnCloseAll();
    void OnJobInfo() { ShowJobInfoDialog(); }
    void OnWindowComp();
    void OnWindowCad();
    // Process Report: brings up the computation window, opening one when
    // none exists.
    void OnProcessReport();
    void OnLayerOpen();
    // Gives the workspace default particulars when it has none, then runs
    // the Job Information dialog on them.
    void ShowJobInfoDialog();

    // drive 'A' or 'B'.
    void OnBackupToDisk(char drive);
    void OnRestoreFromDisk(char drive);
    void OnCopyVarloFilesToDisk(char drive);
    // Saves and closes the open job and every window: false when the save
    // failed; the job is then kept open. A job store that is not the whole
    // job (Workspace::HoldsWholeJob) is let go without writing anything.
    static bool CloseOpenJob();
    // Whether the job store in hand may be written over a job file; when
    // not, the user is told why and that nothing was saved.
    bool MayWriteJobFile() const;
    // View > VARLO: the job's submission file of the command (7280 to
    // 7285) in the text editor. False for another id.
    static bool OnViewVarloFile(int id);

private:
    // Drops a loaded Varlo set without saving.
    void DiscardVarloSet();
    // While "CP" is unset, sets it to the new format after the New Version
    // Message, shown the first time only.
    void CheckPlanStampFormat();
    // After a successful open: name in pane 3, the computation window.
    void ShowOpenedJob(const char* status);
    // Open and Recent File: closes the open job, lets `nameJob` set the
    // folder and name of the next one and opens it, under the wait cursor.
    // True with "Job Opened !" shown; false with the timer running again
    // (and every window closed when the open failed).
    bool SwitchToJob(const std::function<void()>& nameJob);
    // Save As when the open job's own file could not be written: the open
    // store is written as the job `jobName` in `folder` and the job goes
    // on from there. Refused ("Path Not Correct !" or the write's own
    // message), the job stays open as it was. `lock` is the new file's,
    // when Save As could take it before.
    void SaveOpenJobElsewhere(std::string folder, const std::string& jobName, FileLock& lock);
    // Save As, before the open job is closed: takes the lock of the job
    // file `jobName` in `folder` when that file can be named and is not
    // there yet. False when another copy of the program holds it (told);
    // the workspace's folder and name stay as they are.
    static bool LockSaveAsTarget(FileLock& lock, std::string folder, const std::string& jobName);
    // The last steps of Save As: opens the job saved in its new place.
    void OpenSavedAsJob(const std::string& jobName);

    FrameLogic& m_logic;
    bool m_versionMessageShown = false;
};

// Command ids of the job and disk commands.
enum JobCommandId : int {
    kCmdJobSave = 7182,
    kCmdJobSaveAs = 7339,
    kCmdCloseAll = 721,
    kCmdJobInfo = 400,
    kCmdLayerOpen = 7052,
    kCmdLayerOpenNew = 691,
    kCmdRestoreFromA = 7286,
    kCmdRestoreFromB = 7287,
    kCmdBackupToA = 7288,
    kCmdBackupToB = 7289,
    kCmdCopyVarloToA = 7290,
    kCmdCopyVarloToB = 7291,
    // The report viewers of the data-entry and computation windows.
    kCmdViewBase = 8120,
    kCmdViewCoordinates = 8140,
    kCmdViewMainSheet = 8142,
    kCmdViewAllLines = 8151,
    kCmdViewSubSheet = 8153,
    kCmdProcessReport = 7042,
};

// The Job popup of the data-entry, computation and drawing windows.
MenuItem ChildJobPopup();
