// The pick commands of a drawing run over a scripted drawing window: which
// cells and drawings they search, what they show, what they answer, and
// that a pick in an empty place leaves the index as it was.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "drawing/PickCommands.h"
#include "entry/InputProcessor.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "support/ScriptedCadScene.h"

namespace {

using InputKind = RecordedInputCall::Kind;
using ViewKind = RecordedViewCall::Kind;

class CadPickTest : public ScriptedCadTest {
protected:
    std::vector<std::string> Pane(int pane) const { return StatusTexts(pane); }
    size_t Beeps() const { return m_view->CountOf(ViewKind::Beep); }
    size_t CellCount() const { return m_drawing.GetCells().size() + m_overlay.GetCells().size(); }
};

// A lot's 2.1 m splay at a whole-lot view (a tolerance of 3 m): a click
// 3 cm from corner 4 takes corner 4, though corner 3 was filed first and
// lies within the tolerance too.
TEST_F(CadPickTest, PointPickTakesTheNearestPointWithinTheTolerance) {
    m_view->m_pickTolerance = 3.0;
    Discrete* corner3 = m_build.Point(100.0, 100.0);
    Discrete* corner4 = m_build.Point(101.485, 101.485);
    struct Case {
        double x, y;
        const Discrete* want;
        const char* readout;
    };
    const Case cases[] = {
        {101.515, 101.485, corner4, "X 101.485 Y 101.485 (m)"},
        {100.02, 99.99, corner3, "X 100.000 Y 100.000 (m)"},
    };
    for (const Case& c : cases) {
        m_view->m_script = {{1, c.x, c.y}};
        Location* picked = nullptr;
        EXPECT_EQ(m_drawing.PickPoint(picked), 1);
        EXPECT_EQ(picked, c.want->GetLocation()) << c.x;
        EXPECT_EQ(Pane(1).back(), c.readout);
    }
    EXPECT_EQ(Pane(0).back(), "Feature Code = Point");
    EXPECT_EQ(Beeps(), 2u);
}

// Of the overlays' points within the tolerance the nearest is copied in,
// whichever overlay comes first.
TEST_F(CadPickTest, OverlayPointSearchTakesTheNearestOfAllOverlays) {
    GraphicContainer second("SECOND");
    m_view->m_overlays = {&m_overlay, &second};
    m_under.Point(300.0, 400.0);
    DrawingBuilder(second).Point(300.6, 400.0);
    double x = 300.5, y = 400.0;
    EXPECT_EQ(m_drawing.FindPointNearInView(x, y), 0);
    EXPECT_EQ(x, 300.6);
    Location* found = nullptr;
    EXPECT_EQ(m_drawing.FindPointForPaste(300.2, 400.0, found), 0);
    ASSERT_NE(found, nullptr);
    found->GetXY(x, y);
    EXPECT_EQ(x, 300.0);
    m_view->m_overlays = {&m_overlay};
}

// Nothing is searched across a cell border, nothing is made where nothing
// is found, and neither drawing gains a cell.
TEST_F(CadPickTest, PointPickMissesAcrossACellBorderAndMakesNothing) {
    m_build.Point(1000.2, 500.0);
    m_under.Point(1000.3, 500.0);
    const size_t cells = CellCount();
    m_view->m_script = {{1, 999.9, 500.0}, {1, 5500.0, 5500.0}, {0}};
    Location* picked = nullptr;
    EXPECT_EQ(m_drawing.PickPoint(picked), 0);
    EXPECT_EQ(picked, nullptr);
    EXPECT_EQ(m_view->m_inputs.size(), 3u);
    EXPECT_EQ(Pane(0), (std::vector<std::string>{"Pick A Point.....",
                                                 "Point Not Found ! Pick Again.....",
                                                 "Point Not Found ! Pick Again....."}));
    EXPECT_EQ(CellCount(), cells);
    EXPECT_EQ(m_drawing.GetCells().begin()->second->Points().Count(), 1u);
    EXPECT_EQ(Beeps(), 0u);
}

// An overlay point picked is copied into the edited drawing, in the point
// query too.
TEST_F(CadPickTest, OverlayPointIsCopiedInDuringTheQuery) {
    m_drawing.SetCurrentPointType(7);
    m_under.Point(300.0, 400.0);
    m_view->m_script = {{1, 300.4, 400.3}, {0}};
    EXPECT_EQ(m_drawing.InquirePoints(), 0);
    ASSERT_EQ(m_drawing.GetCells().size(), 1u);
    const GridCode& cell = *m_drawing.GetCells().begin()->second;
    ASSERT_EQ(cell.Points().Count(), 1u);
    Discrete* copy = cell.Points().Items().front();
    EXPECT_EQ(copy->GetTypeCode(), 7);
    double x = 0.0, y = 0.0;
    copy->GetLocation(x, y);
    EXPECT_EQ(x, 300.0);
    EXPECT_EQ(y, 400.0);
}

TEST_F(CadPickTest, PointQueryShowsEachPickUntilAbandonedWithTheFlagSet) {
    m_build.Point(10.0, 20.0);
    m_build.Point(30.5, 40.25);
    // 2: the right button; the interactive source passes it on.
    m_view->m_script = {{1, 10.0, 20.0}, {1, 30.5, 40.0}, {2}};
    EXPECT_EQ(m_drawing.InquirePoints(), 0);
    EXPECT_EQ(Pane(1), (std::vector<std::string>{"X 10.000 Y 20.000 (m)", "X 10.000 Y 20.000 (m)",
                                                 "X 30.500 Y 40.250 (m)",
                                                 "X 30.500 Y 40.250 (m)"}));
    const auto flags = m_view->CallsOf(ViewKind::QueryFlag);
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0].code, 1);
    EXPECT_EQ(flags[1].code, 0);
    EXPECT_EQ(m_view->m_queryFlag, 0);
    EXPECT_EQ(Pane(0).back(), "Input Processing Abort !!");
}

TEST_F(CadPickTest, ReadoutsFollowTheLengthUnit) {
    m_build.Point(20.1168, 0.0);
    m_view->m_script = {{1, 20.1168, 0.0}, {1, 20.1168, 0.0}, {1, 20.1168, 0.0}, {1, 20.1168, 0.0}};
    const char* want[] = {"X 20.117 Y 0.000 (m)", "X 66.000 Y 0.000 (ft)",
                          "X 100.000 Y 0.000 (lk)", ""};
    for (int16_t unit = 0; unit < 4; ++unit) {
        m_frame.m_calls.clear();
        m_drawing.SetLengthUnit(unit);
        Location* picked = nullptr;
        EXPECT_EQ(m_drawing.PickPoint(picked), 1);
        EXPECT_EQ(Pane(1).back(), want[unit]) << unit;
    }
}

TEST_F(CadPickTest, CurrentPointIsThePickedLocation) {
    Discrete* point = m_build.Point(5.0, 6.0);
    m_view->m_script = {{1, 5.0, 6.0}, {0}};
    EXPECT_EQ(m_drawing.SetCurrentPoint(), 1);
    EXPECT_EQ(m_drawing.GetCurrentLocation(), point->GetLocation());
    EXPECT_EQ(m_drawing.SetCurrentPoint(), 0);
    EXPECT_EQ(m_drawing.GetCurrentLocation(), point->GetLocation());
}

// The line picks search the overlays only while the view's query flag is
// set.
TEST_F(CadPickTest, LinePickSearchesOverlaysOnlyWithTheQueryFlag) {
    Linear* under = m_under.Line({m_under.Point(0.0, 0.0), m_under.Point(100.0, 0.0)});
    for (int16_t flag : {0, 1}) {
        SCOPED_TRACE(flag);
        m_frame.m_calls.clear();
        m_view->m_calls.clear();
        m_view->m_queryFlag = flag;
        m_view->m_script = {{1, 50.0, 0.5}, {0}};
        Location* start = nullptr;
        Location* end = nullptr;
        Linear* line = nullptr;
        const int16_t result = m_drawing.PickLineAndEndPoints(start, end, line);
        if (flag == 0) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(line, nullptr);
            EXPECT_EQ(Pane(0), (std::vector<std::string>{"Pick A Line...",
                                                         "Line Not Found ! Pick Again....."}));
            EXPECT_EQ(Beeps(), 0u);
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(line, under);
            EXPECT_EQ(start, under->GetVertices().front());
            EXPECT_EQ(end, under->GetVertices().back());
            EXPECT_EQ(Pane(0), (std::vector<std::string>{"Pick A Line..."}));
            EXPECT_EQ(Beeps(), 1u);
        }
    }
}

// A long segment through a cell holding none of its vertices is not found
// there; the line pick asks the current source, not a fresh one.
TEST_F(CadPickTest, LinePickIgnoresSegmentsCrossingACellWithoutVertices) {
    m_build.Line({m_build.Point(500.0, 500.0), m_build.Point(2500.0, 500.0)});
    m_build.Point(1500.0, 900.0);  // the middle cell exists
    m_view->m_script = {{1, 1500.0, 500.0}, {0}};
    Linear* line = nullptr;
    EXPECT_EQ(m_drawing.PickLine(line), 0);
    EXPECT_EQ(Pane(0).back(), "Line Not Found ! Pick Again.....");
    m_view->m_script = {{1, 700.0, 500.5}};
    EXPECT_EQ(m_drawing.PickLine(line), 1);
    EXPECT_NE(line, nullptr);
}

// The line query shows each picked line's bearing and distance until a pick
// is abandoned, with the query flag set meanwhile.
TEST_F(CadPickTest, LineQueryShowsEachPickedLineUntilAbandoned) {
    m_build.Line({m_build.Point(100.0, 100.0), m_build.Point(100.0, 125.0)});
    m_build.Line({m_build.Point(300.0, 100.0), m_build.Point(325.0, 100.0)});
    m_view->m_script = {{1, 100.2, 110.0}, {1, 310.0, 100.1}, {0}};
    EXPECT_EQ(m_drawing.InquireLines(), 0);
    const std::vector<std::string> panes = Pane(1);
    ASSERT_GE(panes.size(), 2u);
    EXPECT_EQ(panes[panes.size() - 2], "Brg   0.0000  Dist    25.000 (m) ");
    EXPECT_EQ(panes.back(), "Brg  90.0000  Dist    25.000 (m) ");
    EXPECT_EQ(m_view->m_queryFlag, 0);
}

TEST_F(CadPickTest, LinePositionSearchesOverlaysWhateverTheFlag) {
    m_under.Line({m_under.Point(0.0, 0.0), m_under.Point(100.0, 50.0)});
    m_view->m_queryFlag = 0;
    m_view->m_script = {{1, 50.0, 25.2}};
    double x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    EXPECT_EQ(m_drawing.PickLinePosition(x1, y1, x2, y2), 1);
    EXPECT_EQ((std::vector<double>{x1, y1, x2, y2}), (std::vector<double>{0, 0, 100, 50}));
    EXPECT_EQ(Beeps(), 1u);

    // The input's own answer passes; hidden lines answer 0 before asking.
    m_view->m_script = {{3, 0.0, 0.0}};
    SetInputProcessor(nullptr);
    EXPECT_EQ(m_drawing.PickLinePosition(x1, y1, x2, y2), 3);
    m_drawing.Show().lines = 0;
    const size_t asked = m_view->m_inputs.size();
    EXPECT_EQ(m_drawing.PickLinePosition(x1, y1, x2, y2), 0);
    EXPECT_EQ(m_view->m_inputs.size(), asked);
}

// A text wider than a cell is found from a cell that holds none of its
// corners, by the scan of every cell.
TEST_F(CadPickTest, TextPickFallsBackToEveryCell) {
    GraphicText* text = m_build.Text("A TEXT FAR WIDER THAN ONE CELL", 100.0, 100.0, 200.0f);
    const TextBoxCorners& box = text->GetBox();
    const double cx = (box[0].x + box[2].x) / 2.0;
    const double cy = (box[0].y + box[2].y) / 2.0;
    for (const WorldPoint& corner : box)
        ASSERT_NE(GridCode::KeyOf(corner.x, corner.y), GridCode::KeyOf(cx, cy));
    m_view->m_script = {{1, cx + 5000.0, cy}, {1, cx, cy}};
    GraphicText* picked = nullptr;
    EXPECT_EQ(m_drawing.PickText(picked), 1);
    EXPECT_EQ(picked, text);
    EXPECT_EQ(Pane(0), (std::vector<std::string>{"Text Not Found ! Pick Again....."}));
    EXPECT_EQ(Beeps(), 1u);
}

TEST_F(CadPickTest, HiddenPointsRefuseTheSnapAndTheRubberPick) {
    m_build.Point(10.0, 10.0);
    m_drawing.SetShowPoints(0);
    double x = 10.0, y = 10.0;
    Location* picked = nullptr;
    EXPECT_EQ(m_drawing.PickPointCoordinates(x, y), 0);
    EXPECT_EQ(m_drawing.PickPointLocation(0.0, 0.0, picked), 0);
    EXPECT_TRUE(m_view->m_inputs.empty());
    EXPECT_TRUE(Pane(0).empty());
}

TEST_F(CadPickTest, RubberPointPickSearchesThisDrawingOnly) {
    Discrete* own = m_build.Point(40.0, 40.0);
    m_under.Point(20.0, 20.0);
    m_view->m_script = {{1, 20.0, 20.0}, {1, 40.5, 39.5}};
    Location* picked = nullptr;
    EXPECT_EQ(m_drawing.PickPointLocation(1.0, 2.0, picked), 1);
    EXPECT_EQ(picked, own->GetLocation());
    ASSERT_EQ(m_view->m_inputs.size(), 2u);
    EXPECT_EQ(m_view->m_inputs[1].kind, InputKind::RubberLine);
    EXPECT_EQ(m_view->m_inputs[1].values, (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(Pane(0), (std::vector<std::string>{"Point Not Found ! Pick Again.....",
                                                 "Feature Code = Point"}));
    // The rubber line's abort answer passes.
    m_view->m_script = {{3}};
    EXPECT_EQ(m_drawing.PickPointLocation(1.0, 2.0, picked), 3);
}

TEST_F(CadPickTest, PositionSnapFindsThisDrawingThenTheOverlays) {
    m_build.Point(10.0, 10.0);
    m_under.Point(60.0, 60.0);
    double x = 10.4, y = 9.7;
    EXPECT_EQ(m_drawing.PickPointCoordinates(x, y), 1);
    EXPECT_EQ(x, 10.0);
    x = 60.5;
    y = 60.5;
    EXPECT_EQ(m_drawing.PickPointCoordinates(x, y), 1);
    EXPECT_EQ(y, 60.0);
    x = 90.0;
    EXPECT_EQ(m_drawing.PickPointCoordinates(x, y), 0);
    EXPECT_EQ(Pane(1), (std::vector<std::string>{"X 10.000 Y 10.000 (m)", "X 60.000 Y 60.000 (m)"}));
    EXPECT_EQ(Pane(0).back(), "Point Not Found ! Pick Again.....");
    EXPECT_EQ(Beeps(), 2u);
    // Paste on snap leaves the position alone.
    Location* found = nullptr;
    x = 60.5;
    EXPECT_EQ(m_drawing.FindPointForPaste(x, 60.5, found), kFound);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(x, 60.5);
}

TEST_F(CadPickTest, NearestLineTakesTheLaterOfEquals) {
    Discrete* a = m_build.Point(0.0, 0.0);
    m_build.Line({a, m_build.Point(100.0, 0.0)});
    Linear* second = m_build.Line({m_build.Point(0.0, 10.0), m_build.Point(100.0, 10.0)});
    double limit = 10000.0;
    EXPECT_EQ(m_drawing.FindNearestLine(50.0, 5.0, limit), second);
    EXPECT_DOUBLE_EQ(limit, 5.0);

    // Overlays only with the query flag, and not where this drawing has one.
    Linear* under = m_under.Line({m_under.Point(3000.0, 0.0), m_under.Point(3100.0, 0.0)});
    limit = 10000.0;
    EXPECT_EQ(m_drawing.FindNearestLine(3050.0, 5.0, limit), nullptr);
    m_view->m_queryFlag = 1;
    EXPECT_EQ(m_drawing.FindNearestLine(3050.0, 5.0, limit), under);
}

TEST_F(CadPickTest, HighlightRedrawsPickedLinesPlainUntilCancelled) {
    Linear* line = m_build.Line({m_build.Point(0.0, 0.0), m_build.Point(100.0, 0.0)});
    line->SetTypeCode(52);
    line->SetColor(3);
    line->SetWidth(4);
    m_view->m_script = {{1, 50.0, 0.2}, {1, 20.0, 0.1}, {0}};
    EXPECT_EQ(m_drawing.HighlightPickedLines(), 0);
    EXPECT_EQ(m_view->m_inputs.size(), 3u);
    // Each pick: the erase, then the plain segment in draw mode with the
    // highlight pen.
    std::vector<const RecordedDeviceCall*> pens;
    for (const auto& call : m_device->m_calls)
        if (call.kind == RecordedDeviceCall::Kind::SetPen) pens.push_back(&call);
    ASSERT_FALSE(pens.empty());
    // The mode letter carries the line type; the width code is 1.
    EXPECT_EQ(pens.back()->text, std::string(1, char(50)));
    EXPECT_EQ(pens.back()->fontKind, 1);
    EXPECT_NE(pens.front()->text, std::string(1, char(50)));
    EXPECT_EQ(line->GetTypeCode(), 52);
    EXPECT_EQ(line->GetColor(), 3);
    EXPECT_EQ(line->GetWidth(), 4);
    const auto modes = m_view->CallsOf(ViewKind::DrawMode);
    ASSERT_GE(modes.size(), 2u);
    EXPECT_EQ(modes.back().code, 1);
}

}  // namespace
