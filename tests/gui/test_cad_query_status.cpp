// The point query reaching the real main frame's status bar, with scripted
// picks in a stand-in drawing window. The next pick's prompt follows each
// read-out at once, so the status bar is taken as the read-out completes,
// and saved for a look by eye.

#include <gtest/gtest.h>

#include <QStatusBar>
#include <array>
#include <memory>
#include <string>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "entry/InputProcessor.h"
#include "gui/test_pictures.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/qt/StatusPanes.h"
#include "shell/MainFrame.h"
#include "support/ScriptedDrawingView.h"
#include "support/TempPaths.h"

namespace {

// Takes the status bar each time the feature text completes a read-out.
class ReadoutShotFrame : public CMainFrame {
public:
    void SetStatusText(int pane, const std::string& text) override {
        CMainFrame::SetStatusText(pane, text);
        if (pane != 0 || text != "Feature Code = Point") return;
        m_shot = statusBar()->grab();
        m_panes = {Panes().PaneText(0), Panes().PaneText(1)};
    }
    QPixmap m_shot;
    std::array<QString, 2> m_panes;
};

TEST(CadQueryStatus, PointQueryShowsTheFeatureAndItsCoordinates) {
    ScopedTempPaths temp;
    Workspace workspace;
    FakeMessageService messages;
    SetWorkspace(&workspace);
    auto frame = std::make_unique<ReadoutShotFrame>();
    SetFrameService(frame.get());
    workspace.SetMainFrame(frame.get());
    frame->resize(900, 500);
    frame->show();
    {
        GraphicContainer drawing("SKETCH");
        drawing.AddPoint(new Discrete(412345.678, 301234.5));
        ScriptedDrawingView view;
        view.ShowDrawing(&drawing);
        view.m_pickTolerance = 2.0;
        // A miss, the point, then Esc.
        view.m_script = {{1, 412300.0, 301200.0}, {1, 412346.2, 301233.9}, {0, 0.0, 0.0}};
        EXPECT_EQ(drawing.InquirePoints(), 0);
        EXPECT_EQ(view.m_queryFlag, 0);
    }
    EXPECT_EQ(frame->m_panes[0], QStringLiteral("Feature Code = Point"));
    EXPECT_EQ(frame->m_panes[1], QStringLiteral("X 412345.678 Y 301234.500 (m)"));
    // Waiting for the next point when Esc came.
    EXPECT_EQ(frame->Panes().PaneText(0), QStringLiteral("Pick A Point....."));

    ASSERT_FALSE(frame->m_shot.isNull());
    EXPECT_TRUE(frame->m_shot.save(PicturePath("cad_query_status.png")));

    SetInputProcessor(nullptr);
    SetFrameService(nullptr);
    frame.reset();
    delete theMapObj();
    SetMapObj(nullptr);
    SetWorkspace(nullptr);
}

}  // namespace
