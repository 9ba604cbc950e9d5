#include "shell/NewJobForm.h"

#include "model/Workspace.h"
#include "platform/Paths.h"
#include "platform/Services.h"

const char* const kForbiddenNameChars = "\\/:*?\"<>|";
const char* const kForbiddenNameWarning =
    "A Directory/Job Name cannot contain any of the following characters:\n"
    "                                                   "
    "\\  /  :  *  ?  \"  <  >  |";

namespace {

bool HasForbidden(const std::string& text) {
    return text.find_first_of(kForbiddenNameChars) != std::string::npos;
}

void WarnForbidden() {
    Messages().MessageBox(kForbiddenNameWarning, "Warning", MsgButtons::Ok, MsgIcon::None);
}

// The name as the workspace will keep it: up to the first blank, dot, tab
// or line feed. A kept name that is no plain file name counts as empty.
bool UsableName(const std::string& text) {
    const std::string cut = text.substr(0, text.find_first_of(" .\t\n"));
    return !cut.empty() && SafeFileName(cut);
}

}  // namespace

NewJobOkResult AcceptNewJob(NewJobForm& form, const std::string& jobText, bool subDirectoryChosen,
                            const std::string& subText) {
    if (subDirectoryChosen) {
        form.m_folderChoice = kFolderSubDirectory;
        if (HasForbidden(subText)) {
            WarnForbidden();
            return NewJobOkResult::FocusSubDirectory;
        }
        if (subText.empty() || !UsableName(subText)) return NewJobOkResult::FocusSubDirectory;
        form.m_subDirectory = subText;
    } else {
        form.m_folderChoice = kFolderDefault;
    }
    if (HasForbidden(jobText)) {
        WarnForbidden();
        return NewJobOkResult::FocusJobName;
    }
    if (!UsableName(jobText)) return NewJobOkResult::FocusJobName;
    form.m_jobName = jobText;
    // The workspace refuses a longer folder, which would leave the new job
    // in the old folder: refuse it here, before anything is closed.
    // (A data folder without a Windows-1252 name is refused by the command.)
    Workspace probe;
    std::string folder = BuildJobFolder(form);
    if (!folder.empty() && !probe.SetJobFolder(folder)) {
        Messages().MessageBox("The Directory And Job Name Are Too Long !", "Warning",
                              MsgButtons::Ok, MsgIcon::None);
        return NewJobOkResult::FocusJobName;
    }
    return NewJobOkResult::Accept;
}

const char* const kNewVersionMessage =
    "VLXWin32 version 2.0.1 has fulfilled the requirement stated in the "
    "Circular Bil. 3/2003 !\r\n"
    "1. The new format for JK and the margin for CP have been changed.\r\n"
    "2. Some of the old plotter may encounter problem to plot up to 13.5 mm "
    "margin !\r\n"
    "3. Please ensure that your hardware can support the new requirement "
    "before proceed "
    "further.\r\n"
    "4. You can access the CP format option from Comp>Window>WorkSpace !\r\n"
    "5. The line per page for JK should be default to 84 lines for new "
    "format.\r\n"
    "6. You can switch back to Old JK format from Comp>Window>WorkSpace for "
    "old query job !\r\n"
    "7. Always use A4 size paper to print.\r\n"
    "8. Please enter your company name into Jobinfo menu.\r\n";
