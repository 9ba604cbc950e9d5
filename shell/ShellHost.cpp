#include "shell/ShellHost.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "model/Workspace.h"
#include "platform/Launcher.h"
#include "platform/Printers.h"
#include "platform/qt/QtPrintTargets.h"
#include "platform/qt/TextGuard.h"
#include "shell/AboutDlg.h"
#include "shell/MainFrame.h"
#include "shell/Profile.h"
#include "shell/SplashWnd.h"

QtShellHost::QtShellHost() {
    SetMessageService(&m_messages);
    // A letter the job's Windows-1252 texts cannot hold is refused where
    // it is typed or pasted, in every field.
    UnstorableTextGuard::Install();
    // A viewer that fails after it started is told on this thread, between
    // events (the launcher watches it on a thread of its own).
    SetEndedWatchWaker([] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { RunEndedWatches(); }, Qt::QueuedConnection);
    });
    SetFileDialogService(&m_fileDialogs);
    if (!ThePrinters().DefaultTarget()) InstallProgramPrinters(ThePrinters());
}

QtShellHost::~QtShellHost() {
    SetEndedWatchWaker(nullptr);
    DestroyMainFrame();
    if (&Messages() == &m_messages) SetMessageService(nullptr);
    SetFileDialogService(nullptr);
}

void QtShellHost::EnableSplashScreen(int flag) { CSplashWnd::EnableSplashScreen(flag); }

void QtShellHost::LoadProfile() {
    // Kept as the original keeps it: loaded, shown nowhere.
    Profile::LoadRecentFiles();
}

FrameService* QtShellHost::CreateMainFrame() {
    m_frame = std::make_unique<CMainFrame>(m_app);
    SetFrameService(m_frame.get());
    return m_frame.get();
}

void QtShellHost::RunAboutBox() {
    CAboutDlg about(m_frame.get());
    about.exec();
}

void QtShellHost::FrameRunning() { m_messages.SetOwner(m_frame.get()); }

void QtShellHost::DestroyMainFrame() {
    if (!m_frame) return;
    m_messages.SetOwner(nullptr);
    m_frame.reset();
}
