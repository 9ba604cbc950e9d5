#include "shell/Vlxwin32App.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "cad/CadViewWidget.h"
#include "certsrc/src/SigningConfig.h"
#include "compute/ui/CalVolView.h"
#include "entry/ui/FBView.h"
#include "entry/InputProcessor.h"
#include "model/Workspace.h"
#include "output/CadScreenDevice.h"
#include "output/OutputDevice.h"
#include "platform/Services.h"
#include "shell/Menus.h"
#include "shell/WindowKinds.h"

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A file the framework's File Open could read; its window is closed again
// before the user sees it, so nothing of it is read.
bool Readable(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

}  // namespace

CommandLineInfo ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineInfo info;
    for (const std::string& arg : args) {
        // "/Embedding" is a switch; "/home/x.vlx" is a file.
        const bool flag =
            !arg.empty() &&
            (arg[0] == '-' || (arg[0] == '/' && arg.find('/', 1) == std::string::npos));
        if (flag) {
            const std::string name = Lower(arg.substr(1));
            if (name == "embedding") info.embedding = true;
            if (name == "automation") info.automation = true;
            // Other switches (print, DDE) are not ours; they are passed by.
            continue;
        }
        if (info.shellCommand == CommandLineInfo::ShellCommand::FileNew) {
            info.shellCommand = CommandLineInfo::ShellCommand::FileOpen;
            info.fileName = arg;
        }
    }
    return info;
}

CVlxwin32App::CVlxwin32App(StartupHost& host) : m_host(host) {
    m_commandMap.On(kCmdFileNew, [this] { OnFileNew(); });
    m_commandMap.On(kCmdSupport, [this] { OnAppAbout(); });
}

CVlxwin32App::~CVlxwin32App() {
    if (!m_workspace) return;
    SetInputProcessor(nullptr);
    SetOutputDevice(nullptr);
    if (m_workspace->GetApplication() == this) m_workspace->SetApplication(nullptr);
    SetWorkspace(nullptr);
    m_workspace.reset();
}

int CVlxwin32App::InitInstance(const std::vector<std::string>& args) {
    // 1. The splash is shown whatever the command line says.
    ParseCommandLine(args);
    m_host.EnableSplashScreen(1);
    // 2.
    m_windowKind = kKindDefault;
    m_embedded = 0;
    // The views of the window kinds built so far.
    RegisterComputationWindow();
    RegisterDataEntryWindow();
    RegisterDrawingWindows();
    // 3, 4: sockets and OLE need no start here. 5: the recent-file list.
    m_host.LoadProfile();
    // The token's settings (signing.cfg), read once.
    LoadSigningConfig();
    // 6: the start-up template is the default row of the kind table.
    // 7.
    const CommandLineInfo command = ParseCommandLine(args);
    if (command.embedding || command.automation) {
        m_embedded = 1;
        m_windowKind = kKindDrawing;
    }
    // 8, 9: no OLE registration. 10.
    m_workspace = std::make_unique<Workspace>();
    SetWorkspace(m_workspace.get());
    // 11, 12.
    FrameService* frame = m_host.CreateMainFrame();
    if (!frame) {
        SetWorkspace(nullptr);
        m_workspace.reset();
        return kStartupFailed;
    }
    m_workspace->SetMainFrame(frame);
    m_workspace->SetApplication(this);
    // 13: no client can connect to an embedded server here, so an embedded
    // start ends after the frame was made, as it stops in the original.
    if (m_embedded) return kStartupEmbedded;
    // 14: no registry. 15.
    if (command.shellCommand == CommandLineInfo::ShellCommand::FileOpen) {
        if (!Readable(command.fileName)) return kStartupFailed;
        const std::string title = std::filesystem::path(command.fileName).filename().string();
        Windows().OpenWindow(kKindDefault, kResDefault, title);
    } else {
        OnFileNew();
    }
    // 16.
    Windows().ShowMainMaximised();
    // 17: whatever the shell command opened is closed again.
    Windows().CloseAllDocuments();
    // 18: the slot makes an InteractiveInput when it is empty.
    theInputProcessor();
    // 19: SetOutputDevice puts a screen device in an empty slot; a device
    // already there goes back.
    std::unique_ptr<OutputDevice> device = SetOutputDevice(nullptr);
    if (device) SetOutputDevice(std::move(device));
    // 20.
    if (!m_workspace->GetTextDrv().LoadFontFile()) {
        Messages().MessageBox("Quillmap Font File Not Found !", "Warning", MsgButtons::Ok,
                              MsgIcon::None);
        return kStartupFailed;
    }
    return kStartupRunning;
}

void CVlxwin32App::OnFileNew() {
    const Workspace& workspace = theWorkspace();
    const int resource = WindowKindResource(m_windowKind, workspace.GetRegionMode(),
                                            workspace.GetSerializationMode());
    Windows().OpenWindow(m_windowKind, resource, NewWindowTitle(resource));
}

void CVlxwin32App::OnAppAbout() {
    m_windowKind = kKindDefault;
    m_host.RunAboutBox();
}
