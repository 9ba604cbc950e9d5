#pragma once
// The application object: start-up in its fixed order, the "new window"
// operation driven by the window kind, and the Support command. No Qt here:
// what needs windows is asked of the start-up host and the window service,
// so the sequence runs in tests without a display.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/WindowService.h"
#include "shell/CommandRouting.h"

class FrameService;
class Workspace;

// What the command line asks for.
struct CommandLineInfo {
    enum class ShellCommand { FileNew, FileOpen };
    ShellCommand shellCommand = ShellCommand::FileNew;
    std::string fileName;  // FileOpen
    bool embedding = false;
    bool automation = false;
};

// Arguments after the program's name: "/Embedding" or "-Embedding",
// "/Automation" (any case) and the first other argument as a file to open.
CommandLineInfo ParseCommandLine(const std::vector<std::string>& args);

// What start-up needs from the window system.
class StartupHost {
public:
    virtual ~StartupHost() = default;
    virtual void EnableSplashScreen(int flag) = 0;
    // The profile's recent-file list (four entries).
    virtual void LoadProfile() = 0;
    // Creates the main frame with menu 219 and makes it the main window;
    // null when it cannot be created.
    virtual FrameService* CreateMainFrame() = 0;
    // The About box, modal.
    virtual void RunAboutBox() = 0;
};

// Start-up results.
enum StartupResult : int {
    kStartupFailed = 0,
    kStartupRunning = 1,
    // Started embedded or for automation: the frame was made, then the
    // program ends normally, since no client can connect.
    kStartupEmbedded = 2,
};

class CVlxwin32App : public ApplicationWindows, public CommandTarget {
public:
    explicit CVlxwin32App(StartupHost& host);
    // Frees what start-up made: the input source, the output device and the
    // workspace (which the main frame's destructor frees in the original
    // order; the frame is gone by then).
    ~CVlxwin32App() override;
    CVlxwin32App(const CVlxwin32App&) = delete;
    CVlxwin32App& operator=(const CVlxwin32App&) = delete;

    // Start-up: kStartupRunning to run the event loop, kStartupFailed to end.
    int InitInstance(const std::vector<std::string>& args);

    int16_t GetWindowKind() const override { return m_windowKind; }
    void SetWindowKind(int16_t kind) override { m_windowKind = kind; }
    // Opens one window of the current kind; it becomes the active child.
    void OnFileNew() override;
    // Support: window kind 0, then the About box.
    void OnAppAbout();

    int16_t IsEmbedded() const { return m_embedded; }

private:
    StartupHost& m_host;
    int16_t m_windowKind = 0;
    int16_t m_embedded = 0;
    std::unique_ptr<Workspace> m_workspace;
};
