// A new user's first run: the run command seeds empty settings and data
// folders with the sample job, and Job > Recent File opens it with its
// computation window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <filesystem>

#include "compute/ui/CalVolView.h"
#include "gui/sample_job_windows.h"
#include "gui/test_pictures.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Paths.h"
#include "platform/qt/StatusPanes.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/QtWindowService.h"
#include "shell/WindowKinds.h"
#include "support/TempPaths.h"
#include "tools/make-sample-job/SampleJob.h"

TEST(FirstRun, RecentFileOpensTheSampleJobWithItsComputationWindow) {
    const ScopedTempPaths paths({.installDir = VLX_STAGE_DIR, .makeDataDir = false});
    std::string error;
    ASSERT_EQ(SeedFirstRun(ThePaths(), error), SeedResult::kSeeded) << error;

    RegisterComputationWindow();
    Workspace workspace;
    SetWorkspace(&workspace);
    KindOpener opener;
    workspace.SetApplication(&opener);
    // Yes to "Open ... ?".
    FakeMessageService messages;
    {
        CMainFrame frame;
        EXPECT_EQ(OpenSampleJobInFrame(frame, 900, 600), 1);

        ASSERT_EQ(workspace.GetJobOpenFlag(), 1) << (messages.Texts().empty() ? "" : messages.Texts().back());
        ASSERT_FALSE(messages.m_calls.empty());
        EXPECT_EQ(messages.m_calls.front().caption, "Info");
        EXPECT_EQ(messages.m_calls.front().text.rfind("Open ", 0), 0u);
        EXPECT_EQ(frame.Panes().PaneText(0), QStringLiteral("Job Opened !"));
        EXPECT_EQ(frame.Panes().PaneText(3), QStringLiteral("sample"));
        CChildFrame* child = frame.WindowsService().ActiveChild();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->windowTitle(), QStringLiteral("Computation Process Report"));
        EXPECT_EQ(child->Kind(), kKindComputationReport);
        EXPECT_NE(dynamic_cast<CCalVolView*>(child->View()), nullptr);
        frame.AddReportLine("Job Opened !");
        QApplication::processEvents();
        frame.grab().save(PicturePath("first_run_recent_file.png"));

        // Job > New in the same first session: the settings file still
        // holds "CP" unset, but the New Version Message was seen already.
        CountingJobDialogs dialogs;  // the New Job dialog cancelled
        SetJobDialogs(&dialogs);
        frame.UpdateCommandStates();
        QAction* newJob = frame.MenuAction(kCmdJobNew);
        ASSERT_NE(newJob, nullptr);
        newJob->trigger();
        SetJobDialogs(nullptr);
        EXPECT_EQ(dialogs.m_versionMessages, 0);
        EXPECT_EQ(workspace.GetCP(), 1);
        EXPECT_EQ(workspace.GetJobOpenFlag(), 1);

        ASSERT_EQ(workspace.CloseJob(), kDone);
        workspace.SetMainFrame(nullptr);
        SetFrameService(nullptr);
    }
    workspace.SetApplication(nullptr);
    SetWorkspace(nullptr);
}
