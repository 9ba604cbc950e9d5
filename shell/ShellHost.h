#pragma once
// Start-up's window side with Qt: the splash, the profile, the main frame
// and the About box. It owns the main frame and the program's message
// service.

#include <memory>

#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtMessageService.h"
#include "shell/Vlxwin32App.h"

class CMainFrame;

class QtShellHost : public StartupHost {
public:
    // Installs its message service (no owner until the frame is running).
    QtShellHost();
    ~QtShellHost() override;

    // The application the frame's commands end at.
    void SetApplication(CVlxwin32App* app) { m_app = app; }

    void EnableSplashScreen(int flag) override;
    void LoadProfile() override;
    FrameService* CreateMainFrame() override;
    void RunAboutBox() override;

    CMainFrame* MainFrame() const { return m_frame.get(); }
    // Boxes are owned by the frame from now on.
    void FrameRunning();
    // The frame goes before the application frees the workspace.
    void DestroyMainFrame();

private:
    CVlxwin32App* m_app = nullptr;
    QtMessageService m_messages;
    QtFileDialogService m_fileDialogs;
    std::unique_ptr<CMainFrame> m_frame;
};
