// The drawing view's pick loops over the scripted frame: what each answers
// for the codes that end it, the point, the right-button flag, the status
// texts, and a window surface that equals the bitmap afterwards (every
// rubber figure erased, none in the bitmap).

#include <cmath>
#include <functional>
#include <numbers>

#include "cad_picking_fixture.h"
#include "compute/AngleMath.h"
#include "drawing/CadCommand.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/InputModes.h"
#include "drawing/Linear.h"
#include "drawing/PlanRect.h"
#include "drawing/SheetLibrary.h"
#include "drawing/TextEditCommands.h"
#include "entry/InputProcessor.h"
#include "entry/InteractiveInput.h"
#include "model/Location.h"
#include "plan/ClipRect.h"
#include "plan/GraphicText.h"
#include "support/DrawingBuilder.h"

namespace {

constexpr char kAbort[] = "Input Processing Abort !!";

struct LoopCase {
    const char* name;
    // Runs the loop from (x, y) in/out.
    std::function<int16_t(CCadView&, double&, double&)> run;
    int16_t code;  // what ends it
    int16_t want;
    bool rightFlag;
    bool abortText;
    bool movesSetOut = false;  // a move already gives the point out
    // Centred text: the click moves the anchor by its offset from the box
    // centre instead of becoming the anchor.
    bool byBoxOffset = false;
};

const WorldPoint kFanPoints[] = {{50.0, 50.0, 0.0}, {350.0, 250.0, 0.0}, {50.0, 250.0, 0.0}};

int16_t RubberLine(CCadView& v, double& x, double& y) { return v.PickPointWithRubberLine(100, 100, x, y); }
int16_t TwoLines(CCadView& v, double& x, double& y) {
    return v.PickPointWithTwoRubberLines(100, 100, 300, 100, x, y);
}
int16_t FanLoop(CCadView& v, double& x, double& y) { return v.PickPointWithRubberFan(kFanPoints, x, y); }
int16_t Pick(CCadView& v, double& x, double& y) { return v.PickPoint(x, y); }
int16_t Rectangle(CCadView& v, double& x, double& y) {
    PainterPoint a, b;
    v.WorldToScreen(100, 200, a);
    v.WorldToScreen(200, 100, b);
    v.GetRubberRect() = {a.x, a.y, b.x, b.y};
    return v.DragRectangle(x, y);
}
int16_t TextBox(CCadView& v, double& x, double& y) { return v.DragTextBox(x, y, "LOT 7", 0); }

TEST_F(CadPickingTest, EachLoopAnswersTheCodeThatEndsIt) {
    const LoopCase cases[] = {
        {"pick point", Pick, kPickPoint, 1, false, false},
        {"pick point", Pick, kPickRightButton, 0, false, true},
        {"pick point", Pick, kPickRightDouble, 0, false, false},  // ignored, then nothing left
        {"pick point", Pick, kPickEnded, 0, false, false},
        {"rubber line", RubberLine, kPickPoint, 1, false, false},
        {"rubber line", RubberLine, kPickRightButton, 3, true, true},
        {"rubber line", RubberLine, kPickRightDouble, 0, false, false},
        {"rubber line", RubberLine, kPickEnded, 0, false, false},
        {"two lines", TwoLines, kPickPoint, 1, false, false},
        {"two lines", TwoLines, kPickRightButton, 3, true, false},
        {"two lines", TwoLines, kPickRightDouble, 2, true, false},
        {"two lines", TwoLines, kPickEnded, 2, false, false},
        {"fan", FanLoop, kPickPoint, 1, false, false},
        {"fan", FanLoop, kPickRightButton, 2, false, false},
        {"fan", FanLoop, kPickRightDouble, 2, false, false},
        {"fan", FanLoop, kPickEnded, 2, false, false},
        {"rectangle", Rectangle, kPickPoint, 1, false, false},
        {"rectangle", Rectangle, kPickRightButton, 2, false, false, true},
        {"rectangle", Rectangle, kPickRightDouble, 2, false, false, true},
        {"rectangle", Rectangle, kPickEnded, 2, false, false, true},
        {"text box", TextBox, kPickPoint, 1, false, false, false, true},
        {"text box", TextBox, kPickRightButton, 2, false, false},
        {"text box", TextBox, kPickEnded, 2, false, false},
    };
    const auto click = World(300, 80);
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ends on " + std::to_string(c.code));
        m_frame.m_calls.clear();
        m_view->GetFlags().rightButton = 0;
        Script({At(kPickMoved, 120, 100), At(kPickMoved, 240, 130),
                c.code == kPickPoint ? At(kPickPoint, 300, 80) : Code(c.code)});
        double x = 250.0, y = 50.0;
        auto want = click;
        if (c.byBoxOffset) {
            ASSERT_EQ(m_view->GetTextState().alignment, 0);
            TextBoxCorners box{};
            m_view->ComputeTextBox(x, y, "LOT 7", 0, box, 0);
            double cx = 0.0, cy = 0.0;
            for (const WorldPoint& corner : box) {
                cx += corner.x / 4.0;
                cy += corner.y / 4.0;
            }
            // A real box: its centre is off the anchor, so the two rules differ.
            ASSERT_GT(std::hypot(cx - x, cy - y), 0.5);
            want = {x + click.first - cx, y + click.second - cy};
        }
        EXPECT_EQ(c.run(*m_view, x, y), c.want);
        if (c.want == 1) {
            EXPECT_NEAR(x, want.first, 1e-9);
            EXPECT_NEAR(y, want.second, 1e-9);
        } else if (c.movesSetOut) {
            EXPECT_NEAR(x, World(240, 130).first, 1e-9);
        } else {
            EXPECT_EQ(x, 250.0);
            EXPECT_EQ(y, 50.0);
        }
        EXPECT_EQ(m_view->GetFlags().rightButton, c.rightFlag ? 1 : 0);
        const auto pane0 = Pane(0);
        EXPECT_EQ(!pane0.empty() && pane0.back() == kAbort, c.abortText);
        // Every move showed the cursor's coordinates.
        EXPECT_GE(Pane(2).size(), 2u);
        EXPECT_TRUE(WindowIsBitmap()) << Differing() << " pixels differ";
        EXPECT_EQ(m_frame.m_picks.size(), 0u);
    }
}

TEST_F(CadPickingTest, FanOfManyLinesAndTheStepLoopsLine) {
    // A fan of 150 lines: the loops take any count.
    std::vector<WorldPoint> many;
    for (int i = 0; i < 150; ++i) many.push_back({i * 2.0, 10.0 + i, 0.0});
    double x = 200.0, y = 100.0;
    Script({At(kPickMoved, 200, 200), At(kPickMoved, 210, 220)});
    EXPECT_EQ(m_view->PickPointWithRubberFan(many, x, y), 2);
    EXPECT_TRUE(WindowIsBitmap());

    // The step loop leaves its line drawn on a click, for its caller.
    PainterPoint anchor;
    m_view->WorldToScreen(100, 100, anchor);
    m_view->SetRubberAnchor(anchor);
    Script({At(kPickMoved, 300, 50)});
    EXPECT_EQ(m_view->TrackRubberLine(100, 100, x, y), 0);
    EXPECT_NEAR(x, World(300, 50).first, 1e-9);
    EXPECT_GT(Differing(), 100);  // the line, on the window only
    Script({At(kPickPoint, 300, 50)});
    EXPECT_EQ(m_view->TrackRubberLine(100, 100, x, y), 1);
    EXPECT_GT(Differing(), 100);
    EXPECT_EQ(m_view->GetFlags().rubberRasterMode, 0);
    // Esc is ignored; the right button takes the line away.
    Script({Code(kPickEnded), At(kPickMoved, 310, 60), Code(kPickRightButton)});
    EXPECT_EQ(m_view->TrackRubberLine(100, 100, x, y), 0);
    EXPECT_EQ(m_view->TrackRubberLine(100, 100, x, y), 3);
    EXPECT_EQ(m_view->GetFlags().rightButton, 1);
    EXPECT_TRUE(WindowIsBitmap()) << Differing();
}

TEST_F(CadPickingTest, TrackRubberLineEndsWhenItsWindowCloses) {
    m_port.m_closing = true;
    Script({At(kPickMoved, 300, 50), Code(kPickEnded)});
    double x = 0.0, y = 0.0;
    EXPECT_EQ(m_view->TrackRubberLine(100, 100, x, y), 0);
    EXPECT_EQ(m_view->TrackRubberLine(100, 100, x, y), 3);
    EXPECT_TRUE(WindowIsBitmap());
}

TEST_F(CadPickingTest, PickPointOnEscSaysNothingAndOnTheRightButtonSaysAbort) {
    double x = 1.0, y = 2.0;
    Script({Code(kPickEnded)});
    EXPECT_EQ(m_view->PickPoint(x, y), 0);
    EXPECT_TRUE(Pane(0).empty());
    Script({Code(kPickRightButton)});
    EXPECT_EQ(m_view->PickPoint(x, y), 0);
    EXPECT_EQ(Pane(0), std::vector<std::string>{kAbort});
    // A click remembers its client point and ends with the cursor restored.
    Script({At(kPickPoint, 30, 40)});
    EXPECT_EQ(m_view->PickPoint(x, y), 1);
    EXPECT_EQ(m_view->GetTextState().lastPick.x, 30);
    EXPECT_EQ(m_view->GetTextState().lastPick.y, 40);
    EXPECT_EQ(m_frame.m_calls.back().kind, RecordedFrameCall::Kind::Cursor);
}

TEST_F(CadPickingTest, BearingDistanceFanSlidesAlongItsStartBearing) {
    const WorldPoint from[] = {{50.0, 50.0, 0.0}};
    // Start due east of the first point: the point stays on y = 50.
    double x = 250.0, y = 50.0;
    Script({At(kPickMoved, 150, 120), At(kPickPoint, 380, 10)});
    EXPECT_EQ(m_view->PickPointWithRubberFanBrgDist(from, x, y), 1);
    const auto cursor = World(150, 120);
    const double d = std::hypot(cursor.first - 50.0, cursor.second - 50.0);
    // From the last move, not the click; the bearing goes through its
    // packed form, good to a thousandth of a second.
    EXPECT_NEAR(x, 50.0 + d, 1e-4);
    EXPECT_NEAR(y, 50.0, 1e-4);
    EXPECT_TRUE(WindowIsBitmap());

    // A click before any move: its projection onto the bearing.
    x = 250.0;
    y = 50.0;
    Script({At(kPickPoint, 180, 60)});
    EXPECT_EQ(m_view->PickPointWithRubberFanBrgDist(from, x, y), 1);
    EXPECT_NEAR(x, World(180, 60).first, 1e-4);
    EXPECT_NEAR(y, 50.0, 1e-4);
}

TEST_F(CadPickingTest, TableRowIgnoresTheHeadingAndTakesTheRowUnderTheClick) {
    // Four rows between y 250 (top) and 50, 50 world units each.
    auto pixelOf = [this](double wx, double wy) {
        PainterPoint logical;
        m_view->WorldToScreen(wx, wy, logical);
        double dx = 0, dy = 0;
        m_view->GetMapping().ToDevice(logical.x, logical.y, dx, dy);
        return std::pair<int32_t, int32_t>(std::lround(dx), std::lround(dy));
    };
    const auto heading = pixelOf(200, 230), third = pixelOf(200, 120), outside = pixelOf(350, 120);
    int16_t row = 1;
    Script({At(kPickMoved, third.first, third.second), At(kPickPoint, heading.first, heading.second),
            At(kPickPoint, outside.first, outside.second), At(kPickPoint, third.first, third.second)});
    EXPECT_EQ(m_view->PickTableRow(100, 50, 300, 250, 4, row), 1);
    EXPECT_EQ(row, 2);
    EXPECT_TRUE(WindowIsBitmap());
    // The cursor was put at the middle of the row shown first.
    ASSERT_FALSE(m_port.m_cursorSets.empty());
    EXPECT_EQ(m_port.m_cursorSets.front().x - m_port.m_originX, pixelOf(200, 175).first);

    Script({At(kPickMoved, third.first, third.second), Code(kPickRightButton)});
    EXPECT_EQ(m_view->PickTableRow(100, 50, 300, 250, 4, row), 2);
    EXPECT_TRUE(WindowIsBitmap());
}

TEST_F(CadPickingTest, PlaceSheetCentresTheSheetOnTheClick) {
    m_workspace.SetCP(1);
    ViewWindow rect;
    const auto click = World(200, 150);
    // Format A4(P) 200 x 263 mm at 1:500 is 100 x 131.5 world units.
    Script({At(kPickMoved, 100, 100), At(kPickPoint, 200, 150)});
    EXPECT_EQ(m_view->PlaceSheetRectangle(16, 500, rect), 1);
    EXPECT_NEAR(rect.xMax - rect.xMin, 100.0, 1e-9);
    EXPECT_NEAR(rect.yMax - rect.yMin, 131.5, 1e-9);
    EXPECT_NEAR((rect.xMin + rect.xMax) / 2, click.first, 1e-9);
    EXPECT_NEAR((rect.yMin + rect.yMax) / 2, click.second, 1e-9);
    EXPECT_TRUE(WindowIsBitmap());
    // The cursor went to the client's centre first.
    ASSERT_FALSE(m_port.m_cursorSets.empty());
    EXPECT_EQ(m_port.m_cursorSets.front().x, m_port.m_originX + kWidth / 2);
}

TEST_F(CadPickingTest, ASheetAwayFromTheWindowIsBroughtIntoViewAndDrawn) {
    GraphicContainer drawing{"SHEETS"};
    SheetLibrary library("LIB");
    auto* sheet = new PlanRect;
    sheet->SetRect(600.0, 400.0, 700.0, 480.0);
    library.AddSheet(sheet);
    drawing.SetSheetLibrary(&library);
    drawing.SetShowSheets(1);
    m_view->SetGraphicContainer(&drawing);
    const ClipRect& shown = m_view->GetViewClipRect();
    // Wholly in the window: nothing moves.
    m_view->BringIntoView(100.0, 100.0, 200.0, 200.0);
    EXPECT_EQ(shown.GetLeft(), 0.0);
    EXPECT_EQ(shown.GetBottom(), 0.0);
    m_view->BringIntoView(600.0, 400.0, 700.0, 480.0);
    // The window holds what it showed and the sheet.
    EXPECT_LE(shown.GetLeft(), 0.0);
    EXPECT_LE(shown.GetBottom(), 0.0);
    EXPECT_GT(shown.GetRight(), 700.0);
    EXPECT_GT(shown.GetTop(), 480.0);
    // Its frame is on the window: ink along the middle of its bottom side.
    const auto [px, py] = Pixel(650.0, 400.0);
    int ink = 0;
    for (int y = py - 2; y <= py + 2; ++y)
        if ((m_canvas->WindowImage().pixel(px, y) & 0xffffff) != 0) ++ink;
    EXPECT_GT(ink, 0);
    EXPECT_TRUE(WindowIsBitmap());
    m_view->SetGraphicContainer(nullptr);
    drawing.SetSheetLibrary(nullptr);
}

TEST_F(CadPickingTest, DragsMeasureFromWhereTheyPutTheCursorEvenWhenItCannotMove) {
    // The box drag puts the cursor at the box's middle; on a desktop that
    // keeps the pointer where it is the first move must not jump.
    m_port.m_cursorMoves = false;
    double x = 200.0, y = 150.0;
    m_view->GetTextState().alignment = 8;
    Script({At(kPickMoved, 210, 150), At(kPickPoint, 210, 150)});
    EXPECT_EQ(m_view->DragTextBox(x, y, "A", 0), 1);
    EXPECT_NEAR(x, World(210, 150).first, 1e-9);
    EXPECT_TRUE(WindowIsBitmap());
}

TEST_F(CadPickingTest, PollEscapeKeyAnswersZeroOnlyForEsc) {
    EXPECT_EQ(m_view->PollEscapeKey(), 1);
    m_port.m_pendingKeys = {65, 27};
    EXPECT_EQ(m_view->PollEscapeKey(), 1);
    EXPECT_EQ(m_view->PollEscapeKey(), 0);
    EXPECT_EQ(m_view->PollEscapeKey(), 1);
}

TEST_F(CadPickingTest, DialogsDockAtTheFrameCornerAboveTheStatusBar) {
    // A 200 x 120 dialog; the frame's outer left 10, bottom 810, border 4,
    // status bar 22 high.
    const LogicalRect placed = CCadView::PlaceDialogAtFrameCorner({300, 300, 500, 420}, 10, 810, 4, 22);
    EXPECT_EQ(placed.left, 14);
    EXPECT_EQ(placed.right, 214);
    EXPECT_EQ(placed.bottom, 810 - 22 - 4 - 1);
    EXPECT_EQ(placed.top, placed.bottom - 120);
}

TEST_F(CadPickingTest, MouseRotateTurnsTheTextTowardsTheCursorAroundItsBoxCentre) {
    GraphicText text;
    text.SetText("ROTATE");
    text.SetHeight(2.0f);
    text.SetPosition(200.0, 150.0);
    // The pixels due north and due west of the text's current box centre.
    std::pair<int32_t, int32_t> north, west;
    auto aimAtBoxCentre = [&] {
        text.UpdateExtent();
        double cx = 0.0, cy = 0.0;
        for (const WorldPoint& corner : text.GetBox()) {
            cx += corner.x / 4.0;
            cy += corner.y / 4.0;
        }
        auto pixelOf = [&](double wx, double wy) {
            PainterPoint logical;
            m_view->WorldToScreen(wx, wy, logical);
            double dx = 0, dy = 0;
            m_view->GetMapping().ToDevice(logical.x, logical.y, dx, dy);
            return std::pair<int32_t, int32_t>(std::lround(dx), std::lround(dy));
        };
        north = pixelOf(cx, cy + 100.0);
        west = pixelOf(cx - 100.0, cy);
    };
    aimAtBoxCentre();
    // The first move is ignored, Esc and the double click too.
    Script({At(kPickMoved, west.first, west.second), Code(kPickEnded), Code(kPickRightDouble),
            At(kPickMoved, west.first, west.second), At(kPickPoint, north.first, north.second)});
    EXPECT_EQ(m_view->MouseRotateText(text), 1);
    EXPECT_NEAR(text.GetAngle(), std::numbers::pi / 2.0, 0.02);
    EXPECT_EQ(m_view->GetModeLetter(), 0);
    EXPECT_TRUE(WindowIsBitmap()) << Differing();
    // The turned text's box has moved round its anchor: the next turn is
    // around the new centre. Due west: beta 3/2 pi, the angle
    // 7.85398634 - beta, about pi.
    aimAtBoxCentre();
    Script({At(kPickMoved, north.first, north.second), At(kPickPoint, west.first, west.second)});
    EXPECT_EQ(m_view->MouseRotateText(text), 1);
    EXPECT_NEAR(text.GetAngle(), std::numbers::pi, 0.02);
    // The right button keeps the angle it had.
    Script({At(kPickMoved, north.first, north.second), At(kPickMoved, north.first, north.second),
            Code(kPickRightButton)});
    EXPECT_EQ(m_view->MouseRotateText(text), 2);
    EXPECT_NEAR(text.GetAngle(), std::numbers::pi, 0.02);
    EXPECT_TRUE(WindowIsBitmap()) << Differing();
}

// ---- The landed commands through the real loops

class CadMachineTest : public CadPickingTest {
protected:
    CadMachineTest() {
        m_view->SetGraphicContainer(&m_drawing);
        SetInputProcessor(nullptr);
    }
    ~CadMachineTest() override {
        m_view->SetGraphicContainer(nullptr);
        SetInputProcessor(nullptr);
    }
    GraphicContainer m_drawing{"SKETCH"};
    DrawingBuilder m_build{m_drawing};
};

TEST_F(CadMachineTest, MovePointDragsItsLinesInTheFanAndDropsThePointAtTheClick) {
    Discrete* a = m_build.Point(50.0, 50.0);
    Discrete* moving = m_build.Point(150.0, 50.0);
    Discrete* b = m_build.Point(150.0, 200.0);
    m_build.Line({a, moving});
    m_build.Line({moving, b});
    m_view->OnPlotAll();
    const auto target = World(Pixel(260, 120).first, Pixel(260, 120).second);
    Script({AtWorld(kPickMoved, 200, 100), AtWorld(kPickMoved, 250, 110), AtWorld(kPickPoint, 260, 120)});
    GridCode::RemovePointFromIndex(m_drawing, moving);
    EXPECT_EQ(moving->MoveWithRubberBand(), 1);
    m_drawing.AddPoint(moving);
    double x = 0, y = 0;
    moving->GetLocation(x, y);
    EXPECT_NEAR(x, target.first, 1e-9);
    EXPECT_NEAR(y, target.second, 1e-9);
    EXPECT_TRUE(WindowIsBitmap()) << Differing();
    EXPECT_TRUE(DrawingFaults(m_drawing).empty());

    // Esc leaves it where it was.
    Script({AtWorld(kPickMoved, 100, 250), Code(kPickEnded)});
    GridCode::RemovePointFromIndex(m_drawing, moving);
    EXPECT_EQ(moving->MoveWithRubberBand(), 0);
    m_drawing.AddPoint(moving);
    double x2 = 0, y2 = 0;
    moving->GetLocation(x2, y2);
    EXPECT_EQ(x2, x);
    EXPECT_EQ(y2, y);
    EXPECT_TRUE(WindowIsBitmap()) << Differing();
}

TEST_F(CadMachineTest, TwoPointLineJoinsTheClickedPointsWithARubberLineBetween) {
    Discrete* first = m_build.Point(60.0, 60.0);
    Discrete* second = m_build.Point(300.0, 220.0);
    m_view->OnPlotAll();
    Script({AtWorld(kPickPoint, 60, 60), AtWorld(kPickMoved, 200, 150), AtWorld(kPickMoved, 250, 200),
            AtWorld(kPickPoint, 300, 220)});
    InputLineBuilder builder(m_drawing, kInputModeTwoPointLine);
    EXPECT_EQ(RunCadCommand(builder), 1);
    const Inventory inventory = InventoryOf(m_drawing);
    ASSERT_EQ(inventory.lines.size(), 1u);
    const auto& vertices = inventory.lines[0]->GetVertices();
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_EQ(vertices.front(), first->GetLocation());
    EXPECT_EQ(vertices.back(), second->GetLocation());
    EXPECT_TRUE(WindowIsBitmap()) << Differing();
}

TEST_F(CadMachineTest, DragTextPutsTheTextAtTheDropAndLeavesItOnEsc) {
    GraphicText* text = m_build.Text("LOT 12", 100.0, 100.0);
    const auto drop = World(Pixel(220, 180).first, Pixel(220, 180).second);
    Script({AtWorld(kPickMoved, 150, 150), AtWorld(kPickPoint, 220, 180)});
    DragTextCommand drag(*text);
    EXPECT_EQ(RunCadCommand(drag), 1);
    double x = 0, y = 0;
    text->GetPosition(x, y);
    EXPECT_NEAR(x, drop.first, 1e-9);
    EXPECT_NEAR(y, drop.second, 1e-9);
    EXPECT_TRUE(WindowIsBitmap()) << Differing();

    Script({AtWorld(kPickMoved, 300, 250), Code(kPickEnded)});
    DragTextCommand cancelled(*text);
    EXPECT_EQ(RunCadCommand(cancelled), 2);
    double x2 = 0, y2 = 0;
    text->GetPosition(x2, y2);
    EXPECT_EQ(x2, x);
    EXPECT_EQ(y2, y);
    EXPECT_TRUE(WindowIsBitmap()) << Differing();
}

}  // namespace
