#include "shell/HelpCommands.h"

#include <optional>
#include <string>

#include "certsrc/src/SigningSequence.h"
#include "output/ReportViewers.h"
#include "platform/FileDialog.h"
#include "platform/FileSystem.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "shell/CommandRouting.h"
#include "shell/Menus.h"

namespace fs = std::filesystem;

namespace {

fs::path InstallFile(const char* windowsPath) {
    return ResolveExisting(ThePaths().MapWindowsPath(windowsPath));
}

// A document the installer did not write: the user is told where it
// belongs, as for the other files of the install folder.
bool DocumentInstalled(const fs::path& document) {
    if (FileExists(document)) return true;
    Messages().MessageBox(PathText(document) + " Not Found !\nPlease copy the file !", "Error",
                          MsgButtons::Ok, MsgIcon::None);
    return false;
}

HelpPageOpener& TheHelpPageOpener() {
    static HelpPageOpener opener;
    return opener;
}

}  // namespace

fs::path OnlineHelpPath() {
    return ResolveExisting(ThePaths().InstallDir() / "help" / "user-guide.html");
}

void SetHelpPageOpener(HelpPageOpener opener) { TheHelpPageOpener() = std::move(opener); }

fs::path ReadMePath() { return InstallFile("c:\\program files\\vlxwin32\\readmeV16.doc"); }

void OnOnlineHelp() {
    const fs::path help = OnlineHelpPath();
    if (!DocumentInstalled(help)) return;
    if (const HelpPageOpener& opener = TheHelpPageOpener())
        if (opener(help)) return;
    // Told, with the page's file, when no browser shows it.
    ShowHelpPage(help.string());
}

void OnReadMe() {
    Launcher& launcher = TheLauncher();
    const fs::path readMe = ReadMePath();
    // Without the document no word processor is looked for.
    if (!DocumentInstalled(readMe)) return;
    const std::string document = readMe.string();
    if (FindProgram(launcher.RoleProgram(LaunchRole::WordProcessor))) {
        launcher.StartRole(LaunchRole::WordProcessor, {document});
        return;
    }
    Messages().MessageBox(
        "Directory For Microsoft Word Not Found !\nSystem is searching for WinWord.exe\nPlease "
        "locate the file yourself !",
        "Error", MsgButtons::Ok, MsgIcon::None);
    FileOpenRequest request;
    request.fileName = "winword.exe";
    request.filter = "*.exe|*.exe||";
    const std::optional<std::string> chosen = FileDialogs().AskOpenFileName(request);
    if (!chosen) {
        Messages().MessageBox("The Help file is located in " + PathText(document) +
                                  " !\nPlease refer to this file later !",
                              "", MsgButtons::Ok, MsgIcon::None);
        return;
    }
    launcher.Start(*chosen, {document}, false, nullptr);
}

void OnInstallCertificate() {
    Launcher& launcher = TheLauncher();
    // A certificate manager set for the role still takes the command;
    // without one the .p12 goes into the program's certificate store.
    if (!launcher.RoleProgram(LaunchRole::CertificateManager).empty()) {
        launcher.StartRole(LaunchRole::CertificateManager, {});
        return;
    }
    InstallCertificateFromFile();
}

void MapHelpCommands(CommandMap& map) {
    map.On(kCmdHelpOnLine, [] { OnOnlineHelp(); });
    map.On(kCmdReadMe, [] { OnReadMe(); });
    map.On(kCmdInstallCertificate, [] { OnInstallCertificate(); });
}
