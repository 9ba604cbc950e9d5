// The construction geometry's bearing and distance read-out reaching the
// real main frame's status bar, with scripted picks in a stand-in drawing
// window; the status bar is saved for a look by eye.

#include <gtest/gtest.h>

#include <QStatusBar>
#include <memory>

#include "entry/InputProcessor.h"
#include "gui/test_pictures.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/qt/StatusPanes.h"
#include "shell/MainFrame.h"
#include "support/ScriptedGeometryView.h"
#include "support/TempPaths.h"

namespace {

TEST(GeometryReadoutFrame, BearingAndDistanceShowInPaneOne) {
    ScopedTempPaths temp;
    Workspace workspace;
    FakeMessageService messages;
    SetWorkspace(&workspace);
    auto frame = std::make_unique<CMainFrame>();
    SetFrameService(frame.get());
    workspace.SetMainFrame(frame.get());
    frame->resize(900, 500);
    frame->show();
    {
        // A 1:500 drawing with distance scaling on: 10 m read as 20 mm.
        ScriptedGeometryView view(500);
        view.m_drawing.SetDistanceScaling(1);
        GeometryObj& geometry = view.Geometry();
        geometry.AddWorkLineThroughPoints(10.0, 50.0, 20.0, 50.0);
        geometry.AddWorkLineThroughPoints(40.0, 10.0, 40.0, 20.0);
        geometry.AddWorkLineThroughPoints(40.0, 40.0, 50.0, 30.0);
        geometry.AddWorkLineThroughPoints(10.0, 30.0, 20.0, 30.0);
        // From (40, 50) to (50, 30): 22.361 m at 153 26 06; then the user
        // ends it.
        view.m_script = {{1, 40.2, 50.1}, {1, 50.1, 30.2}, {0, 0.0, 0.0}};
        EXPECT_EQ(geometry.ViewBrDist(1.0), 1);
    }
    StatusPanes& panes = frame->Panes();
    EXPECT_EQ(panes.PaneText(1), QStringLiteral("Br 153.2606 Dist 44.721"));
    EXPECT_EQ(panes.PaneText(0), QStringLiteral("Locate The First Intersect...."));

    const QPixmap shot = frame->statusBar()->grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(PicturePath("geometry_readout_status.png")));

    SetInputProcessor(nullptr);
    SetFrameService(nullptr);
    frame.reset();
    delete theMapObj();
    SetMapObj(nullptr);
    SetWorkspace(nullptr);
}

}  // namespace
