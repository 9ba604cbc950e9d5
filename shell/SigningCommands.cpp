/*
 * Runs the signing and verifying commands as sequences over the workspace, the frame and the
 * dialogs. They share the workspace's serialisation mode, which tells a job opened whole from one
 * opened for its drawings alone. CloseJobForSigning reads that mode to choose between saving and
 * discarding, so a command sets its own mode only after that call has returned true. FrameCpSigner
 * works apart from them in two steps, keeping the dialog's choices from RunDialog until Sign uses
 * them up.
 */
#include "shell/SigningCommands.h"

#include <optional>

#include "certsrc/src/MainSheetPdf.h"
#include "certsrc/src/SigningSequence.h"
#include "certsrc/src/VerifyForms.h"
#include "model/Workspace.h"
#include "output/ReportViewers.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/WindowService.h"
#include "shell/CommandRouting.h"
#include "shell/FrameLogic.h"
#include "shell/JobCommands.h"
#include "shell/Menus.h"

namespace {

// The caption also picks the icon: exactly "Info" gives the information icon, and another caption
// such as "Warning" gives the warning icon.
void SigningWarn(const std::string& text, const char* caption) {
    const std::string cap = caption;
    Messages().MessageBox(text, cap, MsgButtons::Ok,
                          cap == "Info" ? MsgIcon::Information : MsgIcon::Warning);
}

// Cuts at the last slash of either kind, so "jobs\north/a1" gives "a1". A path without a slash
// comes back whole, and one that ends in a slash gives an empty name.
std::string NameWithoutFolder(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string MainSheetPdfPath() { return theWorkspace().GetJobFolder() + "/mainsht.pdf"; }

}  // namespace

void SigningCommands::OnSignFile() {
    Frame().SetStatusText(0, "Select a file to sign !");
    if (m_logic.m_varloJobFlag) m_logic.CloseJob();
    Frame().KillAutoSaveTimer();
    std::string path;
    if (!BrowseForFile(path, 1, "*.*", kSignFileFilter)) return;
    // Held in an optional so that the job branch can end the wait cursor early. OpenJobForSigning
    // sets its own and later waits for the user; the other branches keep this one until they
    // return.
    std::optional<FrameWaitCursor> wait(std::in_place);
    switch (KindOfFileToSign(path)) {
        case SignFileKind::kJob:
            wait.reset();
            OpenJobForSigning(path, NameWithoutFolder(path));
            return;
        case SignFileKind::kPdf:
            // The 1 asks for an attached signature; the 0 in the branch below asks for a detached
            // one.
            RunSignDialog(path, 1, m_logic.m_tokenUserPin);
            return;
        case SignFileKind::kOther:
            RunSignDialog(path, 0, m_logic.m_tokenUserPin);
            return;
    }
}

void SigningCommands::OpenJobForSigning(std::string path, const std::string& fileName) {
    Workspace& workspace = theWorkspace();
    {
        // The block ends the wait cursor before OnLayerOpen lets the user choose a drawing.
        FrameWaitCursor wait;
        // The old job is closed while the workspace still holds its folder and name, which the
        // next lines overwrite.
        if (!CloseJobForSigning()) return;
        workspace.SetJobFolderFromPath(path);
        workspace.SetJobName(fileName);
        // Set only after the close: CloseJobForSigning would otherwise take a normally opened job
        // for one opened for signing and discard its changes.
        workspace.SetSerializationMode(kSerializeGraphicsWhenStoring);
        if (!workspace.OpenJob()) return;
    }
    Frame().SetStatusText(0, "Job Opened !");
    Frame().SetStatusText(3, workspace.GetJobName());
    workspace.ReadSettings();
    workspace.EnsureJobInfo();
    // A save in this mode would keep the drawings alone, so none may start by itself.
    workspace.SetAutoSave(0);
    m_jobs.OnLayerOpen();
}

bool SigningCommands::CloseJobForSigning() {
    Workspace& workspace = theWorkspace();
    // With no job open there is nothing to close, and the caller may go on.
    if (workspace.GetJobOpenFlag() <= 0) return true;
    if (workspace.GetSerializationMode() != kSerializeWholeJob) {
        // Saved in this mode the job file would keep its drawings alone;
        // signing changed nothing to keep.
        workspace.DiscardJob();
        Windows().CloseAllDocuments();
        return true;
    }
    // False here means the user kept the job open, and the calling command then stops with the
    // mode unchanged.
    return JobCommands::CloseOpenJob();
}

void SigningCommands::SignMultipleFiles() {
    std::optional<SignFilesAnswer> answer = SigningDialogs().RunSignFilesDialog();
    if (!answer) return;
    // Packing is offered only when the list was signed with result 1; another result ends the
    // command here.
    if (SignFileList(answer->files, answer->choices, m_logic.m_tokenUserPin) != 1) return;
    VerifyDialogs().RunPackDialog(SignedFileNames(answer->files));
}

void SigningCommands::OnVerifyFile() {
    Workspace& workspace = theWorkspace();
    if (!CloseJobForSigning()) return;
    workspace.SetSerializationMode(kSerializeGraphicsOnly);
    VerifyDialogs().RunVerifyDialog();
}

void SigningCommands::VerifyMultipleFiles() {
    Workspace& workspace = theWorkspace();
    // Unpacking replaces files in the data folder: the open job is closed
    // first (the user asked to save it), as the other commands that
    // replace files do, and mode 1 then cannot touch its save.
    if (!CloseJobForSigning()) return;
    workspace.SetSerializationMode(kSerializeGraphicsWhenStoring);
    VerifyDialogs().RunVerifyFilesDialog();
}

void SigningCommands::SignJk() {
    Workspace& workspace = theWorkspace();
    // Whole-job mode means the job was not opened through the signing path, so Sign JK refuses it
    // before looking for the sheet.
    if (workspace.GetSerializationMode() == kSerializeWholeJob) {
        SigningWarn("Please Open the job from Sign CP menu and sign CP first !", "Warning");
        return;
    }
    const std::string path = MainSheetPdfPath();
    if (workspace.FileExists(FsPath(path)) != 1) {
        SigningWarn("The Main Sheet Is Not Generated Yet !", "Info");
        return;
    }
    // ViewPdfFile returns nothing, so the question about signing follows whether the sheet was
    // shown, declined or had no reader.
    ViewPdfFile();
    if (Messages().AskYesNo(path + " Converted !\nContinue for signing !", "") != kYes) return;
    RunSignDialog(path, 1, m_logic.m_tokenUserPin);
}

void SigningCommands::ViewPdfFile() {
    if (Messages().AskYesNo("PDF File Generated !\nView PDF File ?", "Info") != kYes) return;
    Workspace& workspace = theWorkspace();
    // The search for a reader runs only when no path is stored; a result other than 1 leads to the
    // warning.
    if (workspace.GetPdfReaderPath().empty() && workspace.FindPdfReader() != 1) {
        SigningWarn(
            "The system not able to locate the Report Reader !\nPlease goto WorkSpace to locate the "
            "path for Report Reader \nor install from VLXWIN32V2.0 CD !",
            "Warning");
        return;
    }
    ShowPdfFile(FsPath(MainSheetPdfPath()).string());
}

void SigningCommands::MakeAndViewJkPdf() {
    if (WriteTextAsPdf() == 1) ViewPdfFile();
}

// ---- Sign CP's signer -------------------------------------------------------

bool FrameCpSigner::RunDialog(const std::filesystem::path& target) {
    // Cleared first, so that a cancelled dialog or a path without core text cannot leave earlier
    // choices for Sign.
    m_pending.reset();
    const std::optional<std::string> file = CorePath(target);
    if (!file) return false;
    m_pending = SigningDialogs().RunSignDialog(*file);
    return m_pending.has_value();
}

void FrameCpSigner::Sign(const std::filesystem::path& target) {
    if (!m_pending) return;
    SignChoices choices = std::move(*m_pending);
    // The choices are taken out before signing, so one dialog answer serves one Sign call at most.
    // A second call without a new RunDialog returns at the top.
    m_pending.reset();
    const std::optional<std::string> file = CorePath(target);
    if (file) SignFile(MakeSignRequest(*file, 0, choices), m_tokenUserPin);
}

// The handlers hold `commands` by reference, so it must live as long as the map can run them.
void MapSigningCommands(CommandMap& map, SigningCommands& commands) {
    map.On(kCmdSignFile, [&commands] { commands.OnSignFile(); });
    map.On(kCmdSignJk, [&commands] { commands.SignJk(); });
    map.On(kCmdSignMultipleFiles, [&commands] { commands.SignMultipleFiles(); });
    map.On(kCmdVerifyFile, [&commands] { commands.OnVerifyFile(); });
    map.On(kCmdVerifyMultipleFiles, [&commands] { commands.VerifyMultipleFiles(); });
}
