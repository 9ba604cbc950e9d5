// The interactive point commands over a scripted drawing window: a point
// made by pick, and points moved with their lines, re-filed so that the
// index stays sound.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "entry/InputProcessor.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "support/ScriptedCadScene.h"

namespace {

using MoveInput = RecordedInputCall::Kind;

class CadPointMoveTest : public ScriptedCadTest {
protected:
    std::vector<std::string> StatusPane0() const { return StatusTexts(0); }
    // The move as the Move Point command makes it: the point leaves its
    // cell, moves, and is filed in the cell of its new place.
    int16_t MoveAndRefile(Discrete* point, bool bearing = false) {
        GridCode::RemovePointFromIndex(m_drawing, point);
        const int16_t result = bearing ? point->MoveWithBearingDistance()
                                       : point->MoveWithRubberBand();
        m_drawing.AddPoint(point);
        return result;
    }
    static std::pair<double, double> At(const Discrete* point) {
        double x = 0.0, y = 0.0;
        point->GetLocation(x, y);
        return {x, y};
    }
    // Colours given to the device's pens, in order.
    std::vector<std::string> PenLetters() const {
        std::vector<std::string> letters;
        for (const auto& call : m_device->m_calls)
            if (call.kind == RecordedDeviceCall::Kind::SetPen) letters.push_back(call.text);
        return letters;
    }

};

TEST_F(CadPointMoveTest, InputByPickStartsFromTheLastPoint) {
    m_ws.SetLastEasting(120.0);
    m_ws.SetLastNorthing(340.0);
    Discrete point;
    m_view->m_script = {{1, 125.0, 345.0}, {0}};
    EXPECT_EQ(point.InputByPick(), 1);
    ASSERT_EQ(m_view->m_inputs.size(), 1u);
    EXPECT_EQ(m_view->m_inputs[0].values, (std::vector<double>{120.0, 340.0}));
    EXPECT_EQ(At(&point), std::make_pair(125.0, 345.0));
    EXPECT_EQ(StatusPane0(), (std::vector<std::string>{"Point Created !"}));
    EXPECT_EQ(m_ws.GetLastEasting(), 120.0);

    // Esc: 2 and nothing changed.
    EXPECT_EQ(point.InputByPick(), 2);
    EXPECT_EQ(At(&point), std::make_pair(125.0, 345.0));
}

// Without lines the point goes where it is put, even onto another point.
TEST_F(CadPointMoveTest, PointWithoutLinesNeverSnaps) {
    Discrete* point = m_build.Point(10.0, 10.0);
    m_build.Point(50.0, 50.0);
    m_view->m_script = {{1, 50.4, 50.3}};
    EXPECT_EQ(MoveAndRefile(point), 1);
    EXPECT_EQ(At(point), std::make_pair(50.4, 50.3));
    EXPECT_EQ(m_messages.BeepCount(), 0);
    EXPECT_TRUE(StatusPane0().empty());
    ASSERT_EQ(m_view->m_inputs.size(), 1u);
    EXPECT_EQ(m_view->m_inputs[0].kind, MoveInput::PickPoint);

    m_view->m_script = {{0}};
    EXPECT_EQ(MoveAndRefile(point), 0);
    EXPECT_EQ(At(point), std::make_pair(50.4, 50.3));
    EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});
}

TEST_F(CadPointMoveTest, PointOfTwoLinesSnapsOrTakesTheNewLocation) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* moving = m_build.Point(100.0, 0.0);
    Discrete* b = m_build.Point(100.0, 100.0);
    Discrete* other = m_build.Point(200.0, 50.0);
    m_build.Line({a, moving});
    m_build.Line({moving, b});

    m_view->m_script = {{1, 200.5, 49.6}};
    EXPECT_EQ(MoveAndRefile(moving), 1);
    EXPECT_EQ(At(moving), At(other));
    EXPECT_NE(moving->GetLocation(), other->GetLocation());  // two records still
    EXPECT_EQ(m_messages.BeepCount(), 1);
    EXPECT_EQ(StatusPane0().back(), "Snap to Point.");
    // The fan runs from both neighbours, starting at the point.
    ASSERT_EQ(m_view->m_inputs.size(), 1u);
    EXPECT_EQ(m_view->m_inputs[0].kind, MoveInput::RubberFan);
    EXPECT_EQ(m_view->m_inputs[0].values,
              (std::vector<double>{0, 0, 0, 100, 100, 0, 100, 0}));

    m_view->m_script = {{1, 700.0, 800.0}};
    EXPECT_EQ(MoveAndRefile(moving), 1);
    EXPECT_EQ(At(moving), std::make_pair(700.0, 800.0));
    EXPECT_EQ(StatusPane0().back(), "New Location.");
    EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});
}

// Cancelled: the lines are drawn once in the moving colour, then again in
// their own; the point stays and is drawn last.
TEST_F(CadPointMoveTest, CancelledMoveRedrawsTheLinesInTheirColours) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* moving = m_build.Point(100.0, 0.0);
    Linear* line = m_build.Line({a, moving});
    line->SetColor(5);
    m_view->m_script = {{2}};
    m_device->m_calls.clear();
    EXPECT_EQ(MoveAndRefile(moving), 0);
    EXPECT_EQ(At(moving), std::make_pair(100.0, 0.0));
    EXPECT_EQ(line->GetColor(), 5);
    std::vector<int32_t> lineColours;
    for (const auto& call : m_device->m_calls)
        if (call.kind == RecordedDeviceCall::Kind::SetPen && call.text == std::string(1, char(50)))
            lineColours.push_back(call.colour);
    ASSERT_EQ(lineColours.size(), 2u);
    EXPECT_NE(lineColours[0], lineColours[1]);
    EXPECT_EQ(m_device->m_calls.back().kind, RecordedDeviceCall::Kind::DrawStyledPoint);
    EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});
}

// A point inside 11 polylines moved into the next 1000 m cell: the
// neighbour table fills after ten lines, but every line leaves its old
// cells.
TEST_F(CadPointMoveTest, EveryLineIsRefiledWhenTheNeighbourTableFills) {
    Discrete* moving = m_build.Point(1010.0, 500.0);
    std::vector<Linear*> lines;
    for (int i = 0; i < 11; ++i)
        lines.push_back(m_build.Line({m_build.Point(900.0, 100.0 + 50.0 * i), moving,
                                      m_build.Point(950.0, 120.0 + 50.0 * i)}));
    m_view->m_script = {{1, 2500.0, 500.0}};
    EXPECT_EQ(MoveAndRefile(moving), 1);
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Too Many Lines Attached To This Point"}));
    ASSERT_EQ(m_view->m_inputs.size(), 1u);
    EXPECT_EQ(m_view->m_inputs[0].values.size(), 20u * 3 + 2);
    EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});
    EXPECT_EQ(m_drawing.FindCell(GridCode::KeyOf(1010.0, 500.0))->Lines().Count(), 0u);
    const GridCode* east = m_drawing.FindCell(GridCode::KeyOf(2500.0, 500.0));
    ASSERT_NE(east, nullptr);
    EXPECT_EQ(east->Lines().Count(), 11u);
}

// A line that does not hold the point stops the neighbours, not the
// re-filing: the line after it leaves the cell its moved vertex left.
TEST_F(CadPointMoveTest, NoNextPointStopsOnlyTheNeighbours) {
    Discrete* moving = m_build.Point(990.0, 500.0);
    Linear* stray = m_build.Line({m_build.Point(900.0, 100.0), m_build.Point(950.0, 100.0)});
    Linear* held = m_build.Line({m_build.Point(1900.0, 600.0), moving});
    moving->ClearAttachedLines();
    moving->AttachLine(stray);
    moving->AttachLine(held);
    const GridCode* left = m_drawing.FindCell(GridCode::KeyOf(990.0, 500.0));
    ASSERT_TRUE(left->Lines().Contains(held));
    m_view->m_script = {{1, 2500.0, 500.0}};
    EXPECT_EQ(MoveAndRefile(moving), 1);
    const auto texts = m_messages.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "No Next Point Found");
    EXPECT_EQ(m_view->m_inputs[0].values.size(), 2u);  // no fixed point
    EXPECT_FALSE(left->Lines().Contains(held));
    EXPECT_TRUE(left->Lines().Contains(stray));
    EXPECT_TRUE(m_drawing.FindCell(GridCode::KeyOf(2500.0, 500.0))->Lines().Contains(held));
}

// Without a drawing shown the point is drawn again and the move answers 0.
TEST_F(CadPointMoveTest, MoveWithoutADrawingRedrawsThePoint) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* moving = m_build.Point(100.0, 0.0);
    m_build.Line({a, moving});
    m_view->ShowDrawing(nullptr);
    m_device->m_calls.clear();
    EXPECT_EQ(moving->MoveWithRubberBand(), 0);
    EXPECT_TRUE(m_view->m_inputs.empty());
    size_t symbols = 0;
    for (const auto& call : m_device->m_calls)
        symbols += call.kind == RecordedDeviceCall::Kind::DrawStyledPoint;
    ASSERT_EQ(symbols, 2u);  // erased, then drawn
    EXPECT_EQ(m_device->m_calls.back().kind, RecordedDeviceCall::Kind::DrawStyledPoint);
    const auto modes = m_view->CallsOf(RecordedViewCall::Kind::DrawMode);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back().code, 1);
}

TEST_F(CadPointMoveTest, BearingMoveOfAOneLinePointSlidesFromItsNeighbour) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* moving = m_build.Point(100.0, 100.0);
    Linear* line = m_build.Line({a, moving});
    m_view->m_script = {{1, 150.0, 150.0}};
    m_device->m_calls.clear();
    EXPECT_EQ(MoveAndRefile(moving, true), 1);
    ASSERT_EQ(m_view->m_inputs.size(), 1u);
    EXPECT_EQ(m_view->m_inputs[0].kind, MoveInput::RubberFanBrgDist);
    EXPECT_EQ(m_view->m_inputs[0].values, (std::vector<double>{0, 0, 0, 100, 100}));
    EXPECT_EQ(At(moving), std::make_pair(150.0, 150.0));
    EXPECT_EQ(StatusPane0().back(), "New Location.");
    // Not highlighted: the line is only erased and drawn again.
    const auto letters = PenLetters();
    EXPECT_EQ(std::count(letters.begin(), letters.end(), std::string(1, char(50))), 2);
    EXPECT_EQ(line->GetColor(), 3);
    EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});

    // With two lines it is the free move.
    m_build.Line({moving, m_build.Point(300.0, 0.0)});
    m_view->m_script = {{0}};
    EXPECT_EQ(MoveAndRefile(moving, true), 0);
    EXPECT_EQ(m_view->m_inputs.back().kind, MoveInput::RubberFan);
}

TEST_F(CadPointMoveTest, BearingMoveKeepsTenNeighbours) {
    Discrete* moving = m_build.Point(500.0, 500.0);
    for (int i = 0; i < 6; ++i)
        m_build.Line({m_build.Point(100.0 + i, 100.0), moving, m_build.Point(800.0 + i, 100.0)});
    m_view->m_script = {{0}};
    EXPECT_EQ(MoveAndRefile(moving, true), 0);
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Too Many Lines Attached To This Point"}));
    EXPECT_EQ(m_view->m_inputs[0].values.size(), 10u * 3 + 2);
}

}  // namespace
