#pragma once
// Data-entry windows on the sample job: the job opened as a new user does,
// a window opened from its menu action, cells typed with the keyboard.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <string>

#include "compute/ui/CalVolView.h"
#include "entry/ui/FBView.h"
#include "gui/sample_job_windows.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/qt/QtGrid.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/QtWindowService.h"
#include "support/TempPaths.h"
#include "tools/make-sample-job/SampleJob.h"

inline std::string EntryCellText(QtGrid& grid, int col, int row) {
    std::string text;
    grid.Surface().GetCellText(col, row, text);
    return text;
}

inline CFBView* ActiveEntryView(CMainFrame& frame) {
    CChildFrame* child = frame.WindowsService().ActiveChild();
    return child ? dynamic_cast<CFBView*>(child->View()) : nullptr;
}

// Opens a data-entry command's window through its menu action, maximised:
// its grid, or null.
inline QtGrid* OpenEntryFromMenu(CMainFrame& frame, int id, const char* title) {
    frame.UpdateCommandStates();
    QAction* action = frame.MenuAction(id);
    EXPECT_NE(action, nullptr);
    if (!action) return nullptr;
    EXPECT_TRUE(action->isEnabled()) << id;
    action->trigger();
    CChildFrame* child = frame.WindowsService().ActiveChild();
    EXPECT_NE(child, nullptr);
    if (!child) return nullptr;
    EXPECT_EQ(child->windowTitle(), QString::fromLatin1(title));
    child->showMaximized();
    QApplication::processEvents();
    CFBView* view = ActiveEntryView(frame);
    return view ? view->GridWidget() : nullptr;
}

// Types each text into the focused cell and leaves it with Return.
inline void TypeEntryCells(QtGrid& grid, std::initializer_list<const char*> texts) {
    for (const char* text : texts) {
        for (const char* p = text; *p; ++p) QTest::keyClicks(grid.FocusTarget(), QString(QChar(*p)));
        QTest::keyClick(grid.FocusTarget(), Qt::Key_Return);
    }
}

// Opens the sample job as a new user does (first run, then Recent File) on
// a shown main frame, runs `body`, then closes the windows and the job.
inline void WithSampleJobFrame(const std::function<void(CMainFrame&, Workspace&)>& body) {
    const ScopedTempPaths paths({.installDir = VLX_STAGE_DIR, .makeDataDir = false});
    std::string error;
    ASSERT_EQ(SeedFirstRun(ThePaths(), error), SeedResult::kSeeded) << error;

    RegisterComputationWindow();
    RegisterDataEntryWindow();
    Workspace workspace;
    SetWorkspace(&workspace);
    KindOpener opener;
    workspace.SetApplication(&opener);
    FakeMessageService messages;
    {
        CMainFrame frame;
        OpenSampleJobInFrame(frame, 900, 600);
        EXPECT_EQ(workspace.GetJobOpenFlag(), 1);
        if (workspace.GetJobOpenFlag() == 1) body(frame, workspace);
        frame.WindowsService().CloseAllDocuments();
        EXPECT_EQ(workspace.CloseJob(), kDone);
        workspace.SetMainFrame(nullptr);
        SetFrameService(nullptr);
    }
    workspace.SetApplication(nullptr);
    SetWorkspace(nullptr);
}
