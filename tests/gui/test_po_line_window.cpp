// The PO Line window as a new user meets it on the sample job: CP
// Information under Data Preparation in region mode 23, PO Line under Data
// Entry in the other regions, both from the computation window's menu; a
// PO line typed from station 1 to station 4.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <string>

#include "compute/ui/CalVolMenus.h"
#include "compute/ui/CalVolView.h"
#include "entry/DataEntryView.h"
#include "entry/POEntry.h"
#include "entry/ui/EntryMenus.h"
#include "entry/ui/FBView.h"
#include "gui/menu_shots.h"
#include "gui/entry_windows.h"
#include "gui/sample_job_windows.h"
#include "model/MapObj.h"
#include "model/POLine.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/qt/QtGrid.h"
#include "shell/ChildFrame.h"
#include "shell/DataEntryCommands.h"
#include "shell/MainFrame.h"
#include "shell/QtWindowService.h"
#include "support/TempPaths.h"
#include "tools/make-sample-job/SampleJob.h"

namespace {

// Triggers the PO command from the shown menu, where it reads `text`.
QtGrid* OpenPOFromMenu(CMainFrame& frame, const char* text) {
    frame.UpdateCommandStates();
    QAction* action = frame.MenuAction(kCmdPoLines);
    EXPECT_NE(action, nullptr);
    if (!action) return nullptr;
    EXPECT_EQ(action->text(), QString::fromLatin1(text));
    return OpenEntryFromMenu(frame, kCmdPoLines, "PO Line Entry");
}

TEST(POLineWindow, CpInformationAndPOLineOpenThePOGridOnTheSampleJob) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace& workspace) {
        FakeMessageService messages;
        auto& opener = static_cast<KindOpener&>(*workspace.GetApplication());
        ASSERT_EQ(workspace.GetRegionMode(), kRegion23);
        EXPECT_EQ(frame.ShownMenu(), &CalVolMenu147());

        // Region 23: Data Preparation > CP Information.
        QtGrid* grid = OpenPOFromMenu(frame, "&CP Information...");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(opener.m_kind, kKindPoLineEntry);
        EXPECT_EQ(frame.ShownMenu(), &DataEntryMenu136());
        const char* headings[] = {"Dari", "Ke", "Bering", "Jarak", "CP Number"};
        for (int c = 0; c < 5; ++c) EXPECT_EQ(EntryCellText(*grid, c, -1), headings[c]);

        // A PO line from station 1 to station 4.
        grid->Surface().GotoCell(0, 0);
        TypeEntryCells(*grid, {"1", "4", "129.2322", "220.5", "CP1"});
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
        ReducedLine* line = theMapObj()->FindLine("1", "4");
        ASSERT_NE(line, nullptr);
        EXPECT_NE(dynamic_cast<POLine*>(line), nullptr);
        EXPECT_EQ(line->GetKind(), kLinePO);
        std::string cp;
        line->GetFieldBookName(cp);
        EXPECT_EQ(cp, "CP1");
        EXPECT_EQ(EntryCellText(*grid, 4, 0), "CP1");
        EXPECT_EQ(EntryCellText(*grid, 0, 1), "4");
        SaveShotAs(frame.grab(), "po_line_entry.png");

        // The other regions: Data Entry > PO Line of a computation window
        // opened there; the grid lists the line stored.
        workspace.SetRegionMode(kRegion21);
        opener.SetWindowKind(kKindComputationReport);
        opener.OnFileNew();
        EXPECT_EQ(frame.ShownMenu(), &CalVolMenu181());
        grid = OpenPOFromMenu(frame, "&PO Line...");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(frame.ShownMenu(), &DataEntryMenu180());
        EXPECT_EQ(EntryCellText(*grid, 0, 0), "1");
        EXPECT_EQ(EntryCellText(*grid, 1, 0), "4");
        EXPECT_EQ(EntryCellText(*grid, 4, 0), "CP1");
        workspace.SetRegionMode(kRegion23);
    });
}

}  // namespace
