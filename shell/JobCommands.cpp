#include "shell/JobCommands.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "compute/CalVolReport.h"
#include "entry/ui/EntryMenus.h"
#include "model/JobFile.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/FileDialog.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "output/ReportViewers.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"
#include "platform/WindowService.h"
#include "shell/DrawingCommands.h"
#include "shell/FrameLogic.h"
#include "shell/WindowKinds.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNameSeparators = " .\t\n";
constexpr const char* kComputationTitle = "Computation Process Report";
// Each of the recorded folder and name fits a buffer of 99 characters.
constexpr size_t kRecentBuffer = 99;

class NoJobDialogs : public JobDialogs {
public:
    bool RunNewJob(NewJobForm&) override { return false; }
    void RunVersionMessage() override {}
    bool ChooseLevel(LevelChoice&) override { return false; }
};

NoJobDialogs g_noDialogs;
JobDialogs* g_dialogs = nullptr;

void Warn(const std::string& text, const std::string& caption) {
    Messages().MessageBox(text, caption, MsgButtons::Ok, MsgIcon::None);
}

void WaitCursor() { Frame().SetCursorByCode(kCursorWait); }
void EndWaitCursor() { Frame().SetCursorByCode(0); }

// The data folder as the core names it; nullopt when its path has no
// Windows-1252 form, so that no job folder can be named in it.
std::optional<std::string> DataRoot() {
    std::optional<std::string> root = CorePath(ThePaths().DataDir());
    if (root)
        while (root->size() > 1 && root->back() == '/') root->pop_back();
    return root;
}

// A path that has no name in the core's text: the file cannot be opened.
void WarnUnnamable(const fs::path& path) {
    WarnJobFileUnreadable(PathText(path), std::generic_category().message(EILSEQ));
}

void MakeFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(FsPath(folder), ec);
}

// The folder of the job the New Job dialog named, with the sub-directory
// it chose made; empty, with the warning shown, when the data folder has no
// Windows-1252 name.
std::string PrepareJobFolder(const NewJobForm& form) {
    std::string folder = BuildJobFolder(form);
    if (folder.empty()) {
        WarnUnnamable(ThePaths().DataDir());
        return folder;
    }
    if (form.m_folderChoice == kFolderSubDirectory)
        MakeFolder(*DataRoot() + "/" + form.m_subDirectory);
    return folder;
}

// The file `name` (core text) in `folder`, as found there in any case; the
// name as given when there is none.
fs::path FoundOrNew(const fs::path& folder, const std::string& name) {
    const std::string fsName = FsPath(name).string();
    if (std::optional<fs::path> found = FindFile(folder, fsName)) return *found;
    return folder / fsName;
}

// The recorded folder cut to its buffer. A folder in the data folder is
// measured as written with "c:\" for the data folder, so the data folder's
// own path never shortens it.
std::string CutToBuffer(const std::string& folder) {
    const std::string root = DataRoot().value_or(std::string());
    const bool inData = !root.empty() && folder.compare(0, root.size(), root) == 0 &&
                        (folder.size() == root.size() || folder[root.size()] == '/');
    if (!inData) return folder.substr(0, kRecentBuffer);
    const size_t kept = root.size() + (kRecentBuffer - 3 + 1);
    return folder.substr(0, kept);
}

// The folders Save As may make for the new job, as they were before: those
// it made go again when the job did not get there (they are still empty).
class FoldersMadeForSaveAs {
public:
    explicit FoldersMadeForSaveAs(const NewJobForm& form) {
        const std::optional<std::string> root = DataRoot();
        const std::string folder = BuildJobFolder(form);
        if (!root || folder.empty()) return;
        if (form.m_folderChoice == kFolderSubDirectory)
            Note(FsPath(*root + "/" + form.m_subDirectory));
        Note(FsPath(folder));
    }
    ~FoldersMadeForSaveAs() {
        // Innermost first; a folder that holds anything stays.
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) {
            std::error_code ec;
            if (fs::is_directory(*it, ec) && fs::is_empty(*it, ec) && !ec) fs::remove(*it, ec);
        }
    }
    FoldersMadeForSaveAs(const FoldersMadeForSaveAs&) = delete;
    FoldersMadeForSaveAs& operator=(const FoldersMadeForSaveAs&) = delete;

private:
    void Note(const fs::path& folder) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(folder, ec))) m_made.push_back(folder);
    }
    std::vector<fs::path> m_made;
};

bool Readable(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The drive's folder; empty, with the user told how to set the drive up,
// when it is not set up. A missing drive is a set-up problem, not a full
// disk, and nothing may be touched for it.
std::string SetUpDriveFolder(char drive) {
    const std::string problem = DriveSetUpProblem(drive);
    if (problem.empty()) return DriveFolder(drive);
    Warn(problem, "Warning");
    return {};
}

}  // namespace

JobDialogs& TheJobDialogs() { return g_dialogs ? *g_dialogs : g_noDialogs; }
void SetJobDialogs(JobDialogs* dialogs) { g_dialogs = dialogs; }

std::string BuildJobFolder(const NewJobForm& form) {
    const std::optional<std::string> root = DataRoot();
    if (!root) return {};
    if (form.m_folderChoice == kFolderSubDirectory)
        return *root + "/" + form.m_subDirectory + "/" + form.m_jobName;
    return *root + "/" + form.m_jobName;
}

std::string DriveFolder(char drive) {
    const char* value = std::getenv(DriveVariable(drive));
    return value ? std::string(value) : std::string();
}

const char* DriveVariable(char drive) {
    return drive == 'B' || drive == 'b' ? "VLXWIN32_DRIVE_B" : "VLXWIN32_DRIVE_A";
}

std::string DriveSetUpProblem(char drive) {
    const std::string folder = DriveFolder(drive);
    std::error_code ec;
    if (!folder.empty() && fs::is_directory(folder, ec)) return {};
    const std::string letter = drive == 'B' || drive == 'b' ? "b:" : "a:";
    const std::string variable = DriveVariable(drive);
    std::string text = "Drive " + letter + " is not set up !\n";
    // The variable holds the folder as the file system spells it (UTF-8).
    if (!folder.empty())
        text += variable + " names " + Utf8ToCp1252(folder) + ", which is no folder.\n";
    return text + "Set " + variable + " to the folder for drive " + letter +
           "\nand start the program again.";
}

// ---- Common steps -----------------------------------------------------------

void JobCommands::DiscardVarloSet() {
    if (m_logic.m_varloJobFlag == 1) m_logic.CloseJob();
}

void JobCommands::CheckPlanStampFormat() {
    Workspace& workspace = theWorkspace();
    if (workspace.GetCP() >= 0) return;
    // The settings file keeps "CP" unset until it is next written, and every
    // job command reads it again: the message is shown once a session.
    if (!m_versionMessageShown) TheJobDialogs().RunVersionMessage();
    m_versionMessageShown = true;
    workspace.SetCP(1);
}

bool JobCommands::CloseOpenJob() {
    Workspace& workspace = theWorkspace();
    if (workspace.GetJobOpenFlag() > 0) {
        // A row changed in a grid and not stored yet is asked about before
        // the job is saved.
        if (!Windows().QueryCloseWindows()) return false;
        if (!workspace.HoldsWholeJob()) {
            // Written, it would replace the job file by a part of the job.
            workspace.DiscardJob();
        } else if (!workspace.CloseJobForAnother()) {
            // A save that failed keeps the job: closing now would lose its
            // work.
            return false;
        }
        Windows().CloseAllDocuments();
    }
    return true;
}

bool JobCommands::MayWriteJobFile() const {
    Workspace& workspace = theWorkspace();
    if (workspace.HoldsWholeJob()) return true;
    std::string why;
    if (m_logic.m_varloJobFlag == 1) {
        why = "The loaded VARLO files are not a job and cannot be saved as one !";
    } else if (workspace.GetJobOpenFlag() <= 0 || !theMapObj()) {
        Warn("Please Open A Job First !", "");
        return false;
    } else if (workspace.GetSerializationMode() == kSerializeGraphicsWhenStoring) {
        why = "The job is open for signing: saved here, it would keep its drawings alone !";
    } else {
        why = "Only the drawings of the job have been read: saved, it would keep them alone !";
    }
    const fs::path file = workspace.JobFilePath(".vlx");
    why += "\nNothing has been saved";
    why += file.empty() ? std::string(".") : "; " + PathText(ResolveExisting(file)) + " is unchanged.";
    Warn(why, "Warning");
    return false;
}

bool JobCommands::SwitchToJob(const std::function<void()>& nameJob) {
    WaitCursor();
    if (!CloseOpenJob()) {
        EndWaitCursor();
        Frame().StartAutoSaveTimer();
        return false;
    }
    nameJob();
    if (!theWorkspace().OpenJob()) {
        EndWaitCursor();
        Windows().CloseAllDocuments();
        Frame().StartAutoSaveTimer();
        return false;
    }
    EndWaitCursor();
    ShowOpenedJob("Job Opened !");
    return true;
}

void JobCommands::ShowOpenedJob(const char* status) {
    Frame().SetStatusText(0, status);
    Frame().SetStatusText(3, theWorkspace().GetJobName());
}

// ---- New, Open, Recent File -------------------------------------------------

void JobCommands::OnJobNew() {
    Workspace& workspace = theWorkspace();
    DiscardVarloSet();
    workspace.SetSerializationMode(0);
    Frame().KillAutoSaveTimer();
    workspace.ReadSettings();
    CheckPlanStampFormat();

    NewJobForm form;
    form.m_mode = kNewJobModeNew;
    form.m_subDirectory = workspace.GetSubDirectory();
    if (!TheJobDialogs().RunNewJob(form)) {
        Frame().StartAutoSaveTimer();
        return;
    }
    workspace.SetSubDirectory(form.m_subDirectory);
    std::string folder = PrepareJobFolder(form);
    if (folder.empty()) {
        Frame().StartAutoSaveTimer();
        return;
    }

    if (!CloseOpenJob()) {
        Frame().StartAutoSaveTimer();
        return;
    }
    // The dialog refused folders the workspace does not take, so this one
    // is taken.
    if (!workspace.SetJobFolder(folder)) {
        Frame().StartAutoSaveTimer();
        return;
    }
    workspace.SetJobName(form.m_jobName);
    MakeFolder(folder);
    if (!workspace.OpenJob()) {
        Windows().CloseAllDocuments();
        Frame().StartAutoSaveTimer();
        return;
    }
    workspace.SetJobName(form.m_jobName);
    ShowOpenedJob("New Job Created !");
    OnWindowComp();
    workspace.WriteSettings();
    ShowJobInfoDialog();
    Frame().StartAutoSaveTimer();
}

void JobCommands::OnJobOpen() {
    Workspace& workspace = theWorkspace();
    DiscardVarloSet();
    workspace.SetSerializationMode(0);
    Frame().KillAutoSaveTimer();

    FileOpenRequest request;
    request.fileName = "*.VLX";
    request.filter = "Job Files ( *.VLX)|*.VLX|All Files (*.db)|*.db||";
    // The data folder stands for the drive the jobs were kept on.
    request.initialFolder = ThePaths().DataDir().string();
    std::optional<std::string> chosen = FileDialogs().AskOpenFileName(request);
    if (!chosen) {
        Frame().StartAutoSaveTimer();
        return;
    }
    // The dialog answers with the file system's name; the job keeps its
    // Windows-1252 text, and a name without one cannot be kept.
    const std::optional<std::string> corePath = CorePath(*chosen);
    if (!corePath) {
        WarnUnnamable(*chosen);
        Frame().StartAutoSaveTimer();
        return;
    }
    std::string path = *corePath;
    const size_t slash = path.rfind('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    // The job is named by the text before the first blank or dot: a name
    // holding one before its extension would open another job.
    const size_t lastDot = fileName.rfind('.');
    const std::string stem = lastDot == std::string::npos ? fileName : fileName.substr(0, lastDot);
    if (stem.empty() || stem.find_first_of(kNameSeparators) != std::string::npos ||
        !SafeFileName(stem)) {
        Warn("File could not be opened ", "Warning");
        Frame().StartAutoSaveTimer();
        return;
    }

    if (!SwitchToJob([&] {
            workspace.SetJobFolderFromPath(path);
            workspace.SetJobName(fileName);
        }))
        return;
    workspace.ReadSettings();
    workspace.EnsureJobInfo();
    CheckPlanStampFormat();
    OnWindowComp();
    Frame().StartAutoSaveTimer();
}

void JobCommands::OnJobRecent() {
    Workspace& workspace = theWorkspace();
    DiscardVarloSet();
    workspace.ReadSettings();
    workspace.SetSerializationMode(0);
    CheckPlanStampFormat();

    std::string folder = CutToBuffer(workspace.GetLastJobFolder());
    std::string name = workspace.GetLastJobName().substr(0, kRecentBuffer);
    // A recorded name that is no plain file name counts as none.
    if (folder.empty() || !SafeFileName(name)) {
        OnJobOpen();
        return;
    }
    Frame().KillAutoSaveTimer();
    if (Messages().AskYesNo("Open " + folder + "/" + name + " ?", "Info") != kYes) {
        Frame().StartAutoSaveTimer();
        return;
    }
    // Taken as recorded, without the cut at blanks and dots: the job asked
    // about is the job opened.
    std::string folderPath = folder + "/";
    if (!SwitchToJob([&] {
            workspace.SetJobFolderFromPath(folderPath);
            workspace.SetJobNameAsRecorded(name);
        }))
        return;
    workspace.EnsureJobInfo();
    Frame().StartAutoSaveTimer();
    OnWindowComp();
}

// ---- Save, Save As ----------------------------------------------------------

int16_t JobCommands::OnJobSave() {
    if (!MayWriteJobFile()) return kFailed;
    // A row typed in a grid reaches the job first, or is asked about:
    // "File Saved !" is never said over a line the file does not hold.
    if (!Windows().QueryCloseWindows()) return kFailed;
    Frame().CreateProgressBar();
    Frame().SetStatusTextSz("Saving File .....");
    WaitCursor();
    const int16_t saved = theWorkspace().SaveJob();
    Frame().StepProgress(1000);
    EndWaitCursor();
    // A failed save has shown its own message; claiming success would hide
    // that the file on disk is old. Nor may its bar stay as if it went on.
    if (saved)
        Frame().SetStatusTextSz("File Saved !");
    else
        Frame().FinishProgress();
    return saved ? kDone : kFailed;
}

void JobCommands::OnJobSaveAs() {
    Workspace& workspace = theWorkspace();
    if (workspace.GetJobOpenFlag() <= 0 && m_logic.m_varloJobFlag != 1) {
        Warn("Please Open A Job First !", "");
        return;
    }
    // Save As starts by saving the job where it is.
    if (!MayWriteJobFile()) return;
    NewJobForm form;
    form.m_mode = kNewJobModeSaveAs;
    form.m_jobName = workspace.GetJobName() + "_1";
    form.m_subDirectory = workspace.GetSubDirectory();
    if (!TheJobDialogs().RunNewJob(form)) return;

    workspace.SetSubDirectory(form.m_subDirectory);
    // Declared before the lock, so that its file has gone when they go.
    const FoldersMadeForSaveAs made(form);
    std::string folder = PrepareJobFolder(form);
    if (folder.empty()) return;

    // A row changed in a grid is asked about first: a Cancel is no failed
    // save.
    if (!Windows().QueryCloseWindows()) return;
    Frame().KillAutoSaveTimer();
    // The lock goes with the job to its new file, taken before anything is
    // closed or written there: another copy may have begun a job of that
    // name, and this one then stays open as it is.
    FileLock lock;
    if (!LockSaveAsTarget(lock, folder, form.m_jobName)) {
        Frame().StartAutoSaveTimer();
        return;
    }
    if (!CloseOpenJob()) {
        // The job's own file could not be written (its folder may have
        // become read-only): the work goes straight to the new place.
        SaveOpenJobElsewhere(folder, form.m_jobName, lock);
        return;
    }
    const fs::path source = FoundOrNew(workspace.JobFolderPath(), workspace.GetJobName() + ".vlx");
    if (!workspace.SetJobFolder(folder)) {
        Warn("Path Not Correct !", "");
        Frame().SetStatusText(3, "");
        return;
    }
    workspace.SetJobName(form.m_jobName);
    MakeFolder(folder);
    const fs::path target = workspace.JobFilePath(".vlx");
    if (target.empty() || FindFile(target.parent_path(), target.filename().string())) {
        Warn("Path Not Correct !", "");
        Frame().SetStatusText(3, "");
        return;
    }
    // Held already where the folder was there before; a folder made just
    // now gets its lock here, before the copy.
    if (!TakeJobLock(lock, target)) {
        Frame().SetStatusText(3, "");
        return;
    }
    std::string error;
    if (!CopyFile(source, target, false, &error)) {
        // A folder that takes files but not this one (a full disk) says why.
        const size_t colon = error.rfind(": ");
        if (IsWritable(target.parent_path()) && !FileExists(target) && colon != std::string::npos)
            Warn(Format("The job could not be copied to %s : %s !", PathText(target).c_str(),
                        error.substr(colon + 2).c_str()),
                 "Warning");
        else
            Warn("Path Not Correct !", "");
        Frame().SetStatusText(3, "");
        return;
    }
    workspace.AdoptJobLock(std::move(lock));
    OpenSavedAsJob(form.m_jobName);
}

bool JobCommands::LockSaveAsTarget(FileLock& lock, std::string folder, const std::string& jobName) {
    Workspace& workspace = theWorkspace();
    const std::string oldFolder = workspace.GetJobFolder();
    const std::string oldName = workspace.GetJobName();
    fs::path target;
    if (workspace.SetJobFolder(folder)) {
        workspace.SetJobName(jobName);
        target = workspace.JobFilePath(".vlx");
    }
    std::string back = oldFolder + "/";
    workspace.SetJobFolderFromPath(back);
    workspace.SetJobNameAsRecorded(oldName);
    // A name that makes no file and a file that is there are refused by
    // Save As itself.
    if (target.empty() || FindFile(target.parent_path(), target.filename().string())) return true;
    return TakeJobLock(lock, target);
}

void JobCommands::SaveOpenJobElsewhere(std::string folder, const std::string& jobName, FileLock& lock) {
    Workspace& workspace = theWorkspace();
    const std::string oldFolder = workspace.GetJobFolder();
    const std::string oldName = workspace.GetJobName();
    // Refused, the job stays open under its own name: nothing is lost.
    auto refuse = [&](bool warn) {
        if (warn) Warn("Path Not Correct !", "");
        std::string back = oldFolder + "/";
        workspace.SetJobFolderFromPath(back);
        workspace.SetJobNameAsRecorded(oldName);
        Frame().StartAutoSaveTimer();
    };
    if (!workspace.SetJobFolder(folder)) return refuse(true);
    workspace.SetJobName(jobName);
    MakeFolder(folder);
    const fs::path target = workspace.JobFilePath(".vlx");
    if (target.empty() || FindFile(target.parent_path(), target.filename().string()) ||
        !IsWritable(target.parent_path()))
        return refuse(true);
    if (!TakeJobLock(lock, target)) return refuse(false);
    // The save knows this copy's lock by the one the workspace holds: the
    // new file's for the length of the save, the old one's kept meanwhile.
    FileLock oldLock = workspace.HandOverJobLock();
    workspace.AdoptJobLock(std::move(lock));
    const bool written = theMapObj()->SaveJobFile();
    lock = workspace.HandOverJobLock();
    workspace.AdoptJobLock(std::move(oldLock));
    // The save's bar goes before the open starts one of its own.
    Frame().FinishProgress();
    // A failed write has said why.
    if (!written) return refuse(false);
    // Saved in the new place: the old job's files stay as last saved.
    workspace.DiscardJob();
    Windows().CloseAllDocuments();
    workspace.AdoptJobLock(std::move(lock));
    OpenSavedAsJob(jobName);
}

void JobCommands::OpenSavedAsJob(const std::string& jobName) {
    Workspace& workspace = theWorkspace();
    if (!workspace.OpenJob()) {
        Frame().SetStatusText(3, "");
        return;
    }
    Frame().StartAutoSaveTimer();
    workspace.SetJobName(jobName);
    ShowOpenedJob("New Job Created !");
    OnWindowComp();
}

// ---- Windows ----------------------------------------------------------------

void JobCommands::OnCloseAll() {
    // A row typed in a grid and not stored yet is asked about first.
    if (!Windows().QueryCloseWindows()) return;
    Windows().CloseAllDocuments();
}

void JobCommands::ShowJobInfoDialog() {
    Workspace& workspace = theWorkspace();
    if (!workspace.GetJobInfo()) workspace.SetJobInfo(std::make_unique<JobInfo>());
    TheJobDialogs().RunJobInfo(*workspace.GetJobInfo(), workspace.GetRegionMode());
}

void JobCommands::OnWindowComp() {
    Workspace& workspace = theWorkspace();
    if (workspace.GetJobOpenFlag() <= 0) {
        Warn("Please Open A Job First!", "Warning");
        return;
    }
    ApplicationWindows* app = workspace.GetApplication();
    if (!app) return;
    app->SetWindowKind(kKindComputationReport);
    app->OnFileNew();
    Windows().SetActiveTitle(kComputationTitle);
}

void JobCommands::OnProcessReport() {
    if (Frame().ActivateChildByTitle(kComputationTitle)) return;
    if (ComputationReportView* view = theWorkspace().GetReportView()) {
        view->ActivateWindow();
        return;
    }
    Windows().BringMainToFront();
    ApplicationWindows* app = theWorkspace().GetApplication();
    if (!app) return;
    app->SetWindowKind(kKindComputationReport);
    app->OnFileNew();
    Windows().SetActiveTitle(kComputationTitle);
}

void JobCommands::OnWindowCad() {
    if (theWorkspace().GetJobOpenFlag() <= 0) {
        Warn("Please Open A Job First!", "Warning");
        return;
    }
    OnLayerOpen();
}

void JobCommands::OnLayerOpen() {
    if (!theMapObj()) return;
    LevelChoice choice;
    if (!TheJobDialogs().ChooseLevel(choice)) return;
    Frame().CreateToolBars();
    Frame().ShowToolBarByCode(100, 1);
    m_logic.m_currentLayerName = choice.m_name;

    const std::vector<ChildWindowInfo> children = Windows().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        const ChildWindowInfo& child = children[i];
        const bool match = child.title == choice.m_name ||
                           (!IsNonCadTitle(child.title) && child.drawingName == choice.m_name);
        if (match) {
            Windows().ActivateChild(i);
            return;
        }
    }
    m_logic.m_currentContainerKind = choice.m_kind;
    m_logic.m_fieldBookMode = 'G';
    ApplicationWindows* app = theWorkspace().GetApplication();
    if (!app) return;
    app->SetWindowKind(choice.m_kind == kLevelPlan ? kKindPlan : kKindDrawing);
    app->OnFileNew();
    Windows().SetActiveTitle(choice.m_name);
    Windows().MaximiseActiveChild();
    TheDrawingWindow().PlotAll();
}

// ---- Removable disks --------------------------------------------------------

void JobCommands::OnBackupToDisk(char drive) {
    Workspace& workspace = theWorkspace();
    const std::string driveFolder = SetUpDriveFolder(drive);
    if (driveFolder.empty()) return;
    WaitCursor();
    // A failed save has told the user; copying the previous file now would
    // report it as backed up.
    if (!OnJobSave()) {
        EndWaitCursor();
        return;
    }
    const fs::path source = FoundOrNew(workspace.JobFolderPath(), workspace.GetJobName() + ".vlx");
    const std::string name = workspace.GetJobName();
    bool ok = false;
    if (SafeFileName(name)) {
        const fs::path target = FoundOrNew(driveFolder, name + ".vlx");
        // Only a copy that succeeded and has the job file's size counts: an
        // older copy left on the disk must not pass.
        const std::optional<std::uintmax_t> sourceSize = FileSize(source);
        ok = sourceSize && CopyFile(source, target, true) && FileSize(target) == sourceSize;
    }
    if (ok) {
        Warn("File has been saved in the diskette !", "Info");
    } else {
        Warn("Error ! Disk Full or File Too Big to be saved in the diskette !", "Warning");
    }
    EndWaitCursor();
}

void JobCommands::OnRestoreFromDisk(char drive) {
    Workspace& workspace = theWorkspace();
    const std::string driveFolder = SetUpDriveFolder(drive);
    if (driveFolder.empty()) return;
    WaitCursor();
    const std::string name = workspace.GetJobName();
    fs::path source;
    if (SafeFileName(name)) source = FoundOrNew(driveFolder, name + ".vlx");
    if (source.empty() || !Readable(source)) {
        EndWaitCursor();
        Warn("FILE Not Found !", "Warning");
        return;
    }
    if (!CloseOpenJob()) {
        EndWaitCursor();
        return;
    }
    const fs::path target = FoundOrNew(workspace.JobFolderPath(), name + ".vlx");
    // A copy that failed leaves the saved job in place: it is opened again,
    // but the restore is not reported as done.
    const bool copied = CopyFile(source, target, true);
    const int16_t opened = workspace.OpenJob();
    EndWaitCursor();
    if (opened && copied) {
        Warn("File has been restored to the hard disk !", "Info");
    } else {
        Warn("Open File Error !", "Warning");
    }
}

void JobCommands::OnCopyVarloFilesToDisk(char drive) {
    Workspace& workspace = theWorkspace();
    WaitCursor();
    const std::string name = workspace.GetJobName();
    const fs::path varlo = FoundOrNew(workspace.JobFolderPath(), "VARLO");
    const bool named = SafeFileName(name) && !workspace.GetJobFolder().empty();
    if (!named || !Readable(FoundOrNew(varlo, name + ".JOB"))) {
        Warn("VARLO FILE Is Not Generated Yet !", "Info");
        EndWaitCursor();
        return;
    }
    const std::string driveFolder = SetUpDriveFolder(drive);
    if (driveFolder.empty()) {
        EndWaitCursor();
        return;
    }
    bool failed = false;
    for (const char* suffix : {".JOB", ".BKL", ".LOT", ".BDY", ".NCP", ".tps"}) {
        const fs::path source = FoundOrNew(varlo, name + suffix);
        if (!Readable(source)) continue;  // not written for this job
        // A file that is there but does not arrive is a failed transfer.
        if (!CopyFile(source, FoundOrNew(driveFolder, name + suffix), true)) failed = true;
    }
    if (failed) {
        Warn("Error ! Disk Full or File Too Big to be saved in the diskette !", "Warning");
    } else {
        Warn("VARLO Files transfered !", "Info");
    }
    EndWaitCursor();
}

bool JobCommands::OnViewVarloFile(int id) {
    static constexpr struct {
        int id;
        const char* suffix;
    } kFiles[] = {{kCmdVarloFileJob, ".Job"},  {kCmdVarloFileFieldBook, ".bkl"},
                  {kCmdVarloFileLot, ".lot"},  {kCmdVarloFileBoundary, ".BDY"},
                  {kCmdVarloFileLine, ".ncp"}, {kCmdVarloFileRoute, ".tps"}};
    const char* suffix = nullptr;
    for (const auto& file : kFiles)
        if (file.id == id) suffix = file.suffix;
    if (!suffix) return false;
    Workspace& workspace = theWorkspace();
    const std::string name = workspace.GetJobName();
    // Written on Windows, the files come in any case.
    const fs::path path = FoundOrNew(FoundOrNew(workspace.JobFolderPath(), "VARLO"), name + suffix);
    if (!SafeFileName(name) || workspace.GetJobFolder().empty() || !Readable(path)) {
        Warn("VARLO FILE Is Not Generated Yet !", "Info");
        return true;
    }
    ShowTextFile(path.string());
    return true;
}

// ---- The Job popup ----------------------------------------------------------

MenuItem ChildJobPopup() {
    MenuItem backup = MenuPopup("&Backup", {MenuCommand("Diskette In &A:", kCmdBackupToA),
                                            MenuCommand("Diskette In &B:", kCmdBackupToB)});
    MenuItem restore = MenuPopup("&Restore", {MenuCommand("&Diskette From &A:", kCmdRestoreFromA),
                                              MenuCommand("Diskette From &B:", kCmdRestoreFromB)});
    return MenuPopup("&Job",
                     {MenuCommand("&New...", kCmdJobNew), MenuCommand("&Open...", kCmdJobOpen),
                      MenuCommand("&Recent File", kCmdJobRecent), MenuCommand("&Save", kCmdJobSave),
                      MenuCommand("Save &As", kCmdJobSaveAs), MenuSeparator(),
                      MenuCommand("&Job Info...", kCmdJobInfo), MenuSeparator(),
                      MenuPopup("&Window", {MenuCommand("&COMP", kCmdWindowComp),
                                            MenuCommand("C&AD", kCmdWindowCad)}),
                      MenuCommand("&Layer...", kCmdLayerOpen), MenuSeparator(), std::move(backup),
                      std::move(restore), MenuSeparator(), MenuCommand("Clo&se All", kCmdCloseAll),
                      MenuCommand("&Quit", kCmdAppExit)});
}
