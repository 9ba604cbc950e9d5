// The drawing's own commands: coordinate read-outs, showing and hiding its
// construction geometry, texts added to the drawing shown, and a text over
// four cells drawn once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "entry/InputProcessor.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "platform/Fakes.h"
#include "support/RecordingOutputDevice.h"
#include "support/ScriptedGeometryView.h"

namespace {

using ViewKind = RecordedViewCall::Kind;

// Checks what a GraphicContainer writes to the status panes and sends to the geometry view and the
// output device. The read-out tests use a bare container, while the geometry and text tests take a
// drawing window from View() and work on that view's own m_drawing. Panes are preset to "old", so
// a read-out that writes nothing can be told from one that writes an empty string. The workspace
// is set before a test body runs and stays set until the view is gone.
class GraphicContainerTest : public ::testing::Test {
protected:
    GraphicContainerTest() { SetWorkspace(&m_ws); }
    ~GraphicContainerTest() override {
        // The view goes first, while the workspace is still set; left to the member destructors,
        // it would go after SetWorkspace(nullptr).
        m_view.reset();
        SetInputProcessor(nullptr);
        SetWorkspace(nullptr);
    }
    // Built on the first call, so a test can act while there is no drawing window and then bring
    // one in; later calls return the same view.
    ScriptedGeometryView& View() {
        if (!m_view) m_view = std::make_unique<ScriptedGeometryView>();
        return *m_view;
    }

    Workspace m_ws;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    std::unique_ptr<ScriptedGeometryView> m_view;
};

TEST_F(GraphicContainerTest, ReadOutsInEachUnit) {
    struct Case {
        int16_t unit;
        std::string pane;
    };
    // A metre is 3.28084 ft or 4.97097 lk, so 1000 reads 3280.840 and 4970.970. Unit 3 has no
    // read-out and must blank the pane, not leave the old text there.
    const Case cases[] = {
        {kReadoutMetre, "X 1000.000 Y 2000.000 (m)"},
        {kReadoutFeet, "X 3280.840 Y 6561.680 (ft)"},
        {kReadoutLink, "X 4970.970 Y 9941.939 (lk)"},
        {3, ""},
    };
    GraphicContainer drawing("SKETCH");
    const Location location(1000.0, 2000.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        drawing.SetLengthUnit(c.unit);
        m_frame.m_panes[0] = m_frame.m_panes[1] = "old";
        drawing.ShowPointCoordinates(location);
        EXPECT_EQ(m_frame.m_panes[1], c.pane);
        EXPECT_EQ(m_frame.m_panes[0], "Feature Code = Point");
        // Spoilt again, or the second read-out could pass on the text the first one left.
        m_frame.m_panes[1] = "old";
        drawing.ShowCoordinates(1000.0, 2000.0);
        EXPECT_EQ(m_frame.m_panes[1], c.pane);
    }
}

// The line query: bearing as stored, distance in the drawing's unit, in
// paper millimetres while distance scaling is on.
TEST_F(GraphicContainerTest, BearingDistanceReadOut) {
    struct Case {
        int16_t unit;
        uint8_t scaling;
        double dx;
        double dy;
        const char* pane;
    };
    // The bearing turns clockwise from +y: dx 25 gives 90, dx -25 gives 270. At 1:500 a distance
    // of 25 m is 50 mm on paper, and the unit factor is then applied to that 50, so the link row
    // reads 50 x 4.97097 = 248.548.
    const Case cases[] = {
        {kReadoutMetre, 1, 0.0, 25.0, "Brg   0.0000  Dist    50.000 (m) "},
        {kReadoutMetre, 0, 0.0, 25.0, "Brg   0.0000  Dist    25.000 (m) "},
        {kReadoutFeet, 0, 25.0, 0.0, "Brg  90.0000  Dist    82.021 (ft)"},
        {kReadoutLink, 1, -25.0, 0.0, "Brg 270.0000  Dist   248.548 (lk)"},
        {3, 0, 0.0, 25.0, ""},
    };
    GraphicContainer drawing("SKETCH");
    drawing.SetScale(500);
    Location from(1000.0, 2000.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        Location to(1000.0 + c.dx, 2000.0 + c.dy);
        Linear line;
        line.AddVertex(&from);
        line.AddVertex(&to);
        drawing.SetLengthUnit(c.unit);
        drawing.SetDistanceScaling(c.scaling);
        m_frame.m_panes[1] = "old";
        EXPECT_EQ(drawing.ShowBearingDistance(line), 1);
        EXPECT_EQ(m_frame.m_panes[1], c.pane);
    }
    // Without vertices the call returns 0 and leaves the pane alone, unlike unit 3, which returns
    // 1 and blanks it.
    Linear bare;
    m_frame.m_panes[1] = "old";
    EXPECT_EQ(drawing.ShowBearingDistance(bare), 0);
    EXPECT_EQ(m_frame.m_panes[1], "old");
}

TEST_F(GraphicContainerTest, GeometryIsShownHiddenAndUndisplayed) {
    ScriptedGeometryView& view = View();
    GraphicContainer& drawing = view.m_drawing;
    GeometryObj& g = view.Geometry();
    g.AddWorkSegment(10.0, 10.0, 90.0, 10.0);
    g.AddCircle(50.0, 50.0, 10.0);
    drawing.SetGeometryShown(0);
    EXPECT_EQ(drawing.Show().geometry, 0);
    EXPECT_EQ(g.IsActive(), 0);
    EXPECT_EQ(m_frame.m_panes[1], "Geometry Inactive");

    // Cleared so that the counts below cover this one command: the work segment gives one Line,
    // the circle one Arc.
    view.m_calls.clear();
    drawing.SetGeometryShown(1);
    EXPECT_EQ(drawing.Show().geometry, 1);
    EXPECT_NE(g.IsActive(), 0);
    EXPECT_EQ(m_frame.m_panes[1], "Geometry Active");
    ASSERT_FALSE(view.m_calls.empty());
    EXPECT_EQ(view.m_calls[0].kind, ViewKind::DrawMode);
    EXPECT_EQ(view.m_calls[0].code, 1);
    EXPECT_EQ(view.CountOf(ViewKind::Line), 1u);
    EXPECT_EQ(view.CountOf(ViewKind::Arc), 1u);

    // Undisplay erases the geometry, then leaves the device erasing.
    view.m_calls.clear();
    drawing.Undisplay({0, 100, 100, 0});
    EXPECT_EQ(drawing.Show().geometry, 0);
    EXPECT_EQ(g.IsActive(), 0);
    ASSERT_FALSE(view.m_calls.empty());
    // Code 0 has to come before the Line call, because the same drawing calls that show the
    // geometry in mode 1 take it away in mode 0.
    EXPECT_EQ(view.m_calls.front().kind, ViewKind::DrawMode);
    EXPECT_EQ(view.m_calls.front().code, 0);
    EXPECT_EQ(view.CountOf(ViewKind::Line), 1u);
    EXPECT_EQ(view.m_calls.back().kind, ViewKind::DrawMode);
    EXPECT_EQ(view.m_calls.back().code, 0);
}

TEST_F(GraphicContainerTest, TextOverFourCellsIsAddedToTheDrawingShownAndDrawnOnce) {
    auto* text = new GraphicText;
    text->SetText("CORNER");
    text->SetHeight(2.0f);
    // Close to (1000, 1000), where the text's box reaches over a cell corner and so into four
    // cells.
    text->SetPosition(998.0, 1001.0);
    text->SetFont(0);  // a TrueType face: drawn through the view
    EXPECT_EQ(text->AddToActiveContainer(), 0);  // no drawing window
    ScriptedGeometryView& view = View();
    GraphicContainer& drawing = view.m_drawing;
    EXPECT_EQ(text->AddToActiveContainer(), 1);
    std::vector<int32_t> keys;
    drawing.GetTextCells(*text, keys);
    ASSERT_EQ(keys.size(), 4u);
    for (int32_t key : keys) EXPECT_TRUE(drawing.FindCell(key)->Texts().Contains(text));
    ScopedRecordingDevice device;
    drawing.Show().geometry = 0;
    EXPECT_EQ(drawing.Draw(), 1);
    // The text is filed in four cells but must set its style once; its visit stamp, equal to the
    // current draw pass, tells that this pass has already dealt with it.
    EXPECT_EQ(device->CountOf(RecordedDeviceCall::Kind::SetTextStyle), 1u);
    EXPECT_EQ(text->GetVisitStamp(), m_ws.GetDrawPass());
    GraphicText* found = nullptr;
    double x = 0.0, y = 0.0;
    text->GetPosition(x, y);
    EXPECT_EQ(drawing.FindTextAt(x + 0.5, y - 0.5, found), kFound);
    EXPECT_EQ(found, text);
    // Every cell has to let go of the text before the delete below, or it would keep a dangling
    // pointer.
    drawing.RemoveTextEverywhere(text);
    EXPECT_EQ(drawing.FindTextAt(x + 0.5, y - 0.5, found), kNotFound);
    delete text;
}

}  // namespace
