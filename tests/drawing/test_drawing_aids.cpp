// The drawing aids over a scripted drawing window: chains, arrows,
// connection and abuttal lines, clamp marks and stone-number labels, with
// the lines they file and what they leave behind when refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/DrawingAids.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/StoneNum.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"
#include "support/ScriptedCadScene.h"

namespace {

using AidInputKind = RecordedInputCall::Kind;

// Each test queues the user's answers in the view's script, runs a drawing command and reads the
// result back from the drawing's inventory. A script entry starts with 1 for an accepted input or
// 0 for a cancelled one, followed by the values entered, and the view records the inputs it was
// asked for in m_inputs.
class DrawingAidTest : public ScriptedCadTest {
protected:
    void ExpectSoundAids() { EXPECT_TRUE(DrawingFaults(m_drawing).empty()); }
    // Copies the vertex coordinates in line order, so that whole lines can be compared by value.
    // Vertices shared between lines have to be compared by pointer instead.
    static std::vector<std::pair<double, double>> Chain(const Linear& line) {
        std::vector<std::pair<double, double>> out;
        for (const Location* v : line.GetVertices()) {
            double x = 0.0;
            double y = 0.0;
            v->GetXY(x, y);
            out.emplace_back(x, y);
        }
        return out;
    }
    // The straight distance from first to last vertex, not the length along the line. The line
    // must have at least one vertex, as front and back of an empty list are undefined.
    static double Length(const Linear& line) {
        const auto c = Chain(line);
        return std::hypot(c.back().first - c.front().first, c.back().second - c.front().second);
    }
    std::vector<Linear*> Lines() const { return InventoryOf(m_drawing).lines; }
};

using XY = std::pair<double, double>;

TEST_F(DrawingAidTest, VerticalChainRepeatsEveryJoint) {
    m_build.Point(0.0, 0.0);
    // A start point and two steps of 10. No cancel entry closes this script, and the chain still
    // counts as made.
    m_view->m_script = {{1, 0.0, 0.0}, {1, 10.0}, {1, 10.0}};
    EXPECT_EQ(m_drawing.DrawVerticalChain(), 1);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Each step adds its own start and the last one its end: 0, 0, then 10, 10, then 20. Two steps
    // therefore give five vertices, not three.
    EXPECT_EQ(Chain(*lines[0]), (std::vector<XY>{{0, 0}, {0, 0}, {0, 10}, {0, 10}, {0, 20}}));
    ExpectSoundAids();
}

TEST_F(DrawingAidTest, VerticalChainWithoutAStepOrStartMakesNothing) {
    Discrete* p = m_build.Point(0.0, 0.0);
    // The start is accepted and the first step cancelled. The point existed before the command, so
    // it must not keep a link to a line that was given up.
    m_view->m_script = {{1, 0.0, 0.0}, {0}};
    EXPECT_EQ(m_drawing.DrawVerticalChain(), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(p->GetAttachedLines().empty());
    m_view->m_script = {{0}};
    EXPECT_EQ(m_drawing.DrawVerticalChain(), 0);
    EXPECT_EQ(m_drawing.DrawHorzVertChain(), 0);
}

TEST_F(DrawingAidTest, HorzVertStepsAreSeparateLinesSharingTheirJoints) {
    m_build.Point(0.0, 0.0);
    // The second value of a step is its direction: 72 moves 5 along x to (5, 0), 73 moves 3 along
    // y to (5, 3). The last entry ends the chain.
    m_view->m_script = {{1, 0.0, 0.0}, {1, 5.0, 72.0}, {1, 3.0, 73.0}, {0}};
    EXPECT_EQ(m_drawing.DrawHorzVertChain(), 1);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::vector<XY>> chains{Chain(*lines[0]), Chain(*lines[1])};
    // Sorted so that the test does not depend on the order in which the inventory lists the lines.
    std::sort(chains.begin(), chains.end());
    EXPECT_EQ(chains, (std::vector<std::vector<XY>>{{{0, 0}, {5, 0}}, {{5, 0}, {5, 3}}}));
    // Equal coordinates would not prove a shared joint. The first vertex found at (5, 0) is
    // remembered and the other line's vertex there must be the same object.
    Location* joint = nullptr;
    for (const Linear* l : lines)
        for (Location* v : l->GetVertices()) {
            double x = 0.0, y = 0.0;
            v->GetXY(x, y);
            if (x == 5.0 && y == 0.0) {
                if (joint) {
                    EXPECT_EQ(v, joint);
                }
                joint = v;
            }
        }
    // The first dialog offers the horizontal line; the next one what the
    // user chose.
    ASSERT_EQ(m_view->m_inputs.size(), 4u);
    // Input 0 is the pick of the start, inputs 1 to 3 are the step dialogs. The last one was
    // cancelled, but it still shows which direction it offered.
    EXPECT_EQ(m_view->m_inputs[1].kind, AidInputKind::HorzVertDistance);
    EXPECT_EQ(m_view->m_inputs[1].values, (std::vector<double>{72.0}));
    EXPECT_EQ(m_view->m_inputs[3].values, (std::vector<double>{73.0}));
    ExpectSoundAids();
}

TEST_F(DrawingAidTest, ArrowHeadsAreTwoPaperMillimetres) {
    // At 1:500 two millimetres on paper are 1.0 on the ground, the length by which the heads are
    // told from the 20 long shaft.
    m_drawing.SetScale(500);
    m_view->m_script = {{1, 0.0, 0.0}, {1, 0.0, 20.0}};
    EXPECT_EQ(m_drawing.DrawArrow(), 1);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    int heads = 0;
    for (const Linear* l : lines) {
        EXPECT_EQ(l->GetTypeCode(), kArrowLineType);
        EXPECT_EQ(l->GetColor(), kArrowLineColor);
        if (std::abs(Length(*l) - 1.0) < 1e-9) {
            ++heads;
            // Both heads start at the tip and fall back 45 degrees south.
            EXPECT_EQ(Chain(*l).front(), XY(0.0, 20.0));
            // A head of length 1.0 at 45 degrees drops by the square root of 0.5, about 0.707, so
            // it ends near y = 19.293.
            EXPECT_NEAR(Chain(*l).back().second, 20.0 - std::sqrt(0.5), 1e-6);
        }
    }
    EXPECT_EQ(heads, 2);
    ExpectSoundAids();
    // Cancelling the tip makes no arrow. The three lines still counted are those of the first one.
    m_view->m_script = {{1, 0.0, 0.0}, {0}};
    EXPECT_EQ(m_drawing.DrawArrow(), 0);
    EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(DrawingAidTest, AbuttalIsTwentyPaperMillimetresWhateverTheDirectionDistance) {
    m_build.Point(100.0, 100.0);
    // A type other than 0, so that the checks below can tell that the end point does not take the
    // current type and that the command leaves the setting as it was.
    m_drawing.SetCurrentPointType(9);
    // The second pick gives the direction only: 300 east and 400 north is a distance of 500, or
    // 0.6 and 0.8 per unit. Twenty units along it add 12 and 16, which gives the end (112, 116).
    m_view->m_script = {{1, 100.0, 100.0}, {1, 400.0, 500.0}};
    EXPECT_EQ(m_drawing.DrawAbuttalLine(), 1);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(Length(*lines[0]), 20.0, 1e-9);
    EXPECT_NEAR(Chain(*lines[0]).back().first, 112.0, 1e-6);
    EXPECT_NEAR(Chain(*lines[0]).back().second, 116.0, 1e-6);
    EXPECT_EQ(lines[0]->GetColor(), kAbuttalLineColor);
    auto* end = dynamic_cast<Discrete*>(lines[0]->GetVertices().back()->GetPointFeature());
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->GetAnchorCode(), kAbuttalEndAnchor);
    EXPECT_EQ(end->GetTypeCode(), 0);
    EXPECT_EQ(m_drawing.GetCurrentPointType(), 9);
    ExpectSoundAids();
}

TEST_F(DrawingAidTest, ConnectionLineIsLabelledWithItsBearingAndDistance) {
    m_build.Point(0.0, 0.0);
    // A 3-4-5 triangle: the distance is 50 and the bearing from north is atan(30/40), about 36.87
    // degrees, so its degrees read 36.
    m_build.Point(30.0, 40.0);
    m_view->m_script = {{1, 0.0, 0.0}, {1, 30.0, 40.0}};
    EXPECT_EQ(m_drawing.DrawConnectionLine(), 1);
    const Inventory items = InventoryOf(m_drawing);
    ASSERT_EQ(items.lines.size(), 1u);
    EXPECT_EQ(items.lines[0]->GetTypeCode(), kConnectionLineType);
    EXPECT_EQ(items.lines[0]->GetColor(), kConnectionLineColor);
    ASSERT_EQ(items.texts.size(), 2u);
    std::vector<std::string> values;
    for (const GraphicText* t : items.texts) {
        std::string v;
        t->GetText(v);
        values.push_back(v);
    }
    // The two labels are joined because the test does not fix which of them comes first.
    const std::string both = values[0] + "|" + values[1];
    EXPECT_NE(both.find("36"), std::string::npos) << both;
    EXPECT_NE(both.find("50"), std::string::npos) << both;
    ExpectSoundAids();
    // Cancelled at the second point: nothing.
    m_drawing.SetCurrentLocation(nullptr);
    m_view->m_script = {{1, 0.0, 0.0}, {0}};
    EXPECT_EQ(m_drawing.DrawConnectionLine(), 0);
    EXPECT_EQ(InventoryOf(m_drawing).lines.size(), 1u);
}

TEST_F(DrawingAidTest, FreeDrawNeedsTwoVerticesAndSnapGridRoundsByTheGrid) {
    m_view->m_script = {{1, 10.0, 10.0}, {0}};
    EXPECT_EQ(m_drawing.DrawFreehand(), 0);
    EXPECT_TRUE(Lines().empty());
    // Coordinates go to the nearest multiple of 10: 1234.9 becomes 1230, 1236 becomes 1240 and
    // 1251 becomes 1250. Cutting off would give 1230 for the second.
    m_view->m_gridInterval = 10.0;
    // Set to differ from the default, so that the width check below shows that the snap grid line
    // does not take the current width.
    m_drawing.SetCurrentLineWidth(7);
    m_view->m_script = {{1, 1234.9, 1236.0}, {1, 1251.0, 1236.0}, {0}};
    EXPECT_EQ(m_drawing.DrawOnSnapGrid(), 1);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Chain(*lines[0]), (std::vector<XY>{{1230, 1240}, {1250, 1240}}));
    EXPECT_EQ(lines[0]->GetWidth(), kDefaultFeatureWidth);
    ExpectSoundAids();
}

// ---- Clamp marks ---------------------------------------------------------------------

TEST_F(DrawingAidTest, ClampMarkDueEastRunsItsFirstLegEast) {
    m_drawing.SetScale(500);
    // The second point only sets the direction. The first leg ends 4 away, which is 8 mm at 1:500,
    // although the points are 100 apart.
    EXPECT_EQ(m_drawing.PlaceClampMark(100.0, 100.0, 200.0, 100.0), 1);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    const auto c = Chain(*lines[0]);
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0], XY(100.0, 100.0));
    EXPECT_NEAR(c[1].first, 104.0, 1e-9);
    EXPECT_NEAR(c[1].second, 100.0, 1e-9);
    // (4, 6) mm turned east: 3 east, 2 south at 1:500.
    EXPECT_NEAR(c[7].first, 103.0, 1e-9);
    // Turning from north to east takes (x, y) to (y, -x), so (4, 6) becomes (6, -4) mm, and half
    // of that in ground units.
    EXPECT_NEAR(c[7].second, 98.0, 1e-9);
    // One point feature for each of the eight vertices, and these have to go as well when a mark
    // is refused.
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 8u);
    ExpectSoundAids();
}

TEST_F(DrawingAidTest, RefusedClampMarkLeavesNothingBehind) {
    // The answer to the question at the end of the command. With no, neither the line nor its
    // points may stay in the drawing.
    m_messages.m_answers = {kNo};
    EXPECT_EQ(m_drawing.PlaceClampMark(100.0, 100.0, 100.0, 200.0), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(InventoryOf(m_drawing).points.empty());
    ASSERT_FALSE(m_messages.m_calls.empty());
    EXPECT_EQ(m_messages.m_calls.back().text, "Are You Sure !");
}

// One mark kept and one refused, then the job closed: the kept mark's
// points are filed with its line and freed once with the drawing (the
// sanitizer build reports anything left or freed twice).
TEST_F(DrawingAidTest, KeptClampMarkPointsAreFreedOnceWithTheDrawing) {
    MapObj store;
    auto* drawing = new GraphicContainer("PLAN");
    store.AddGraphicContainer(drawing);
    m_view->ShowDrawing(drawing);
    // Answers are used in order: the first mark is kept, the second refused. The point count below
    // is therefore 8 and not 16.
    m_messages.m_answers = {kYes, kNo};
    EXPECT_EQ(drawing->PlaceClampMark(0.0, 0.0, 0.0, 10.0), 1);
    EXPECT_EQ(drawing->PlaceClampMark(50.0, 0.0, 50.0, 10.0), 0);
    EXPECT_EQ(InventoryOf(*drawing).points.size(), 8u);
    EXPECT_EQ(InventoryOf(*drawing).lines.size(), 1u);
    EXPECT_TRUE(DrawingFaults(*drawing).empty());
    // The view has to let go of the drawing before the store deletes it, or it would go on showing
    // a freed object.
    m_view->ShowDrawing(&m_drawing);
    EXPECT_EQ(store.DeleteGraphicContainer("PLAN"), 1);
    // Only the line waits for the store.
    EXPECT_EQ(store.GetSpatialCount(), 1u);
}

TEST_F(DrawingAidTest, ClampMarkCommandRepeatsUntilAPickIsCancelled) {
    // Two picks make the first mark. The third starts another one, which the cancel gives up, so
    // one line remains. The command returns 0 although a mark was placed.
    m_view->m_script = {{1, 0.0, 0.0}, {1, 10.0, 0.0}, {1, 50.0, 0.0}, {0}};
    EXPECT_EQ(m_drawing.PlaceClampMarks(), 0);
    EXPECT_EQ(Lines().size(), 1u);
    ASSERT_EQ(m_view->m_inputs.size(), 4u);
    EXPECT_EQ(m_view->m_inputs[0].kind, AidInputKind::PickPoint);
    EXPECT_EQ(m_view->m_inputs[1].kind, AidInputKind::RubberLine);
    // The rubber line hangs on the point picked just before it.
    EXPECT_EQ(m_view->m_inputs[1].values, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(m_view->m_inputs[2].kind, AidInputKind::PickPoint);
    EXPECT_EQ(m_view->m_inputs[3].kind, AidInputKind::RubberLine);
}

// ---- Stone number --------------------------------------------------------------------

TEST_F(DrawingAidTest, StoneNumberIsFiledWhereDroppedAndDroppedWhenAborted) {
    StoneNumberRecord record{500.0, 600.0, "12", "34", 5};
    // The first entry drops the label at (510, 620), away from the record's own (500, 600). The
    // second aborts the next call, which must not add a text.
    m_view->m_script = {{1, 510.0, 620.0}, {0}};
    EXPECT_EQ(m_drawing.PlaceStoneNumber(record), 1);
    EXPECT_EQ(m_drawing.PlaceStoneNumber(record), 0);
    const Inventory items = InventoryOf(m_drawing);
    ASSERT_EQ(items.texts.size(), 1u);
    const GraphicText& text = *items.texts[0];
    std::string value;
    text.GetText(value);
    EXPECT_EQ(value, "12/34");
    auto* numbers = dynamic_cast<const StoneNum*>(text.GetAttribute());
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->GetRadius(), 5);
    EXPECT_FLOAT_EQ(text.GetHeight(), kStoneNumberHeight);
    double x = 0.0;
    double y = 0.0;
    text.GetPosition(x, y);
    EXPECT_EQ(XY(x, y), XY(510.0, 620.0));
    ASSERT_EQ(m_view->m_inputs.size(), 2u);
    // Either way of dragging is accepted; the test only requires that the label was dragged.
    EXPECT_TRUE(m_view->m_inputs[0].kind == AidInputKind::DragTextObject ||
                m_view->m_inputs[0].kind == AidInputKind::DragTextBox);
    ExpectSoundAids();
}

}  // namespace
