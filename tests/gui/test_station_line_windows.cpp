// The station and reference-line windows as a new user meets them on the
// sample job: Data Entry > Marker > All Stations and Lot Stations, AK Line
// and CompLine Reference from the computation window's menus.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <string>

#include "compute/ui/CalVolView.h"
#include "entry/AkLineEntry.h"
#include "entry/DataEntryView.h"
#include "entry/StnEntry.h"
#include "entry/ui/FBView.h"
#include "gui/menu_shots.h"
#include "gui/entry_windows.h"
#include "gui/sample_job_windows.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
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

std::string StationCell(QtGrid& grid, int col, int row) { return EntryCellText(grid, col, row); }

CFBView* ActiveStationView(CMainFrame& frame) { return ActiveEntryView(frame); }

QtGrid* OpenFromMenu(CMainFrame& frame, int id, const char* title) {
    return OpenEntryFromMenu(frame, id, title);
}

void TypeCells(QtGrid& grid, std::initializer_list<const char*> texts) { TypeEntryCells(grid, texts); }

TEST(StationLineWindows, StationAndReferenceLineGridsOnTheSampleJob) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace& workspace) {
        workspace.SetRegionMode(kRegion23);
        FakeMessageService messages;

        // All Stations: the sample's stations 1-7 with their marks.
        QtGrid* grid = OpenFromMenu(frame, kCmdAllStations, "All Station Marker Type ");
        ASSERT_NE(grid, nullptr);
        for (int row = 0; row < 7; ++row) EXPECT_EQ(StationCell(*grid, 0, row), std::to_string(row + 1));
        EXPECT_EQ(StationCell(*grid, 1, 1), "PB");
        EXPECT_EQ(StationCell(*grid, 2, 1).substr(0, 2), "12");
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
        // The region-23 popup of the mark cell, photographed while open.
        QPixmap shot;
        QTimer::singleShot(0, [&frame, &shot] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            EXPECT_EQ(menu->actions().size(), 36);
            shot = frame.grab();
            QPainter painter(&shot);
            const QPoint at = frame.mapFromGlobal(menu->pos());
            painter.drawPixmap(at, menu->grab());
            painter.end();
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        const QPoint cell = grid->CellRect(1, 1).center();
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, cell);
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, cell);
        SaveShotAs(shot, "all_station_marker_type.png");

        // All Stations again opens a second window of the same title.
        const size_t before = frame.WindowsService().Children().size();
        ASSERT_NE(OpenFromMenu(frame, kCmdAllStations, "All Station Marker Type "), nullptr);
        EXPECT_EQ(frame.WindowsService().Children().size(), before + 1);

        // Lot Stations: the stations of the sample's lots.
        grid = OpenFromMenu(frame, kCmdLotStations, "Lot Station Marker Type ");
        ASSERT_NE(grid, nullptr);
        EXPECT_GT(ActiveStationView(frame)->Logic().Grid()->LoadedCount(), 0);
        EXPECT_EQ(StationCell(*grid, 0, 0), "1");
        SaveShotAs(frame.grab(), "lot_station_marker_type.png");

        // AK Line: 2 then 1 proposes the sample's line 1-2 reversed.
        grid = OpenFromMenu(frame, kCmdAkLines, "Akui Line Entry ");
        ASSERT_NE(grid, nullptr);
        grid->Surface().GotoCell(0, 0);
        TypeCells(*grid, {"2", "1"});
        EXPECT_EQ(StationCell(*grid, 2, 0), "225.5520");
        EXPECT_EQ(StationCell(*grid, 3, 0), " 117.083");
        SaveShotAs(frame.grab(), "akui_line_entry.png");
        // Stored on a pair no line joins yet.
        TypeCells(*grid, {"", ""});
        grid->Surface().QuickSetText(kColTo, 0, "20");
        TypeCells(*grid, {"AK1"});
        ReducedLine* ak = theMapObj()->FindLine("2", "20");
        ASSERT_NE(ak, nullptr);
        EXPECT_EQ(ak->GetKind(), kLineAk);
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();

        // CompLine Reference lists it.
        grid = OpenFromMenu(frame, kCmdCompLineReference, "Enter Computed Line Reference");
        ASSERT_NE(grid, nullptr);
        bool listed = false;
        const int count = ActiveStationView(frame)->Logic().Grid()->LoadedCount();
        for (int row = 0; row < count; ++row)
            listed = listed || (StationCell(*grid, 0, row) == "2" && StationCell(*grid, 1, row) == "20" &&
                                StationCell(*grid, 4, row) == "AK1");
        EXPECT_TRUE(listed);
        SaveShotAs(frame.grab(), "enter_computed_line_reference.png");
    });
}

}  // namespace
