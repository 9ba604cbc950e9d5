// The enclosing-figure searches of a line and the area commands of a
// drawing, over a scripted drawing window: which figure each finds, what it
// shows and asks, and the area labels it leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "drawing/AreaCommands.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/PolygonPath.h"
#include "model/Area.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"
#include "support/ScriptedCadScene.h"

namespace {

using AreaViewKind = RecordedViewCall::Kind;

// Squares of side 100 with their south-west corner at (x0, y0), sharing
// the points and lines of the squares built before.
class AreaScene : public ScriptedCadTest {
protected:
    // Looks points up by exact coordinates, so two figures share a corner only when both callers
    // pass identical doubles. A new map entry starts as null, which is what triggers building the
    // point once.
    Discrete* PointAt(double x, double y) {
        auto& point = m_points[{x, y}];
        if (!point) point = m_build.Point(x, y);
        return point;
    }
    // Gives one line per side whichever way round it is asked for. After Square(0, 0), asking for
    // (100,100)-(100,0) as the left side of Square(100, 0) returns the existing right side, which
    // still runs from (100,0) to (100,100).
    Linear* Edge(double x1, double y1, double x2, double y2) {
        const std::pair<std::pair<double, double>, std::pair<double, double>> key{{x1, y1},
                                                                                   {x2, y2}};
        const auto reversed = std::pair{key.second, key.first};
        // The test uses count because indexing with the reversed key would insert a null entry,
        // and a later call for the same side would then return that null.
        if (m_edges.count(reversed)) return m_edges[reversed];
        auto& line = m_edges[key];
        if (!line) line = m_build.Line({PointAt(x1, y1), PointAt(x2, y2)});
        return line;
    }
    // Edges anticlockwise from the south-west corner: bottom, right, top,
    // left.
    std::vector<Linear*> Square(double x0, double y0, double side = 100.0) {
        // The braced list is evaluated left to right, so missing sides are built in this order. A
        // side shared with an earlier square keeps its first direction, so callers must not assume
        // that every returned line runs anticlockwise.
        return {Edge(x0, y0, x0 + side, y0), Edge(x0 + side, y0, x0 + side, y0 + side),
                Edge(x0 + side, y0 + side, x0, y0 + side), Edge(x0, y0 + side, x0, y0)};
    }

    // Takes a new inventory of the drawing on each call, so a test sees the labels present at that
    // moment.
    std::vector<GraphicText*> Texts() const { return InventoryOf(m_drawing).texts; }
    std::vector<std::string> AreaTexts() const {
        std::vector<std::string> out;
        for (GraphicText* text : Texts()) {
            std::string value;
            text->GetAttribute()->GetText(value);
            out.push_back(value);
        }
        return out;
    }
    // Adds the beeps recorded by the message recorder to those recorded by the view, so a test
    // need not know which of the two sounded.
    int Beeps() const {
        return m_messages.BeepCount() + static_cast<int>(m_view->CountOf(AreaViewKind::Beep));
    }
    std::vector<std::string> Boxes() const { return m_messages.Texts(); }

    std::map<std::pair<double, double>, Discrete*> m_points;
    // Each side is stored under the direction in which it was first built; Edge checks the
    // opposite direction before adding an entry.
    std::map<std::pair<std::pair<double, double>, std::pair<double, double>>, Linear*> m_edges;
};

// ---- The breadth-first search -----------------------------------------------------------

TEST_F(AreaScene, TheSquareAroundThePositionIsFoundWithItsAreaCentreAndRatio) {
    const std::vector<Linear*> square = Square(0.0, 0.0);
    double x = 0.0, y = 0.0, area = -1.0, bearing = 0.0;
    // The position is off the middle on purpose: a centre of (50, 50) then cannot be the input
    // (50, 40) handed back. The last argument is the search tolerance, here far above the 40 units
    // to the bottom line.
    ASSERT_EQ(square[0]->FindEnclosingPolygon(50.0, 40.0, x, y, area, bearing, 10000.0), 1);
    EXPECT_DOUBLE_EQ(area, 10000.0);
    EXPECT_DOUBLE_EQ(x, 50.0);
    EXPECT_DOUBLE_EQ(y, 50.0);
    EXPECT_EQ(StatusTexts(1), (std::vector<std::string>{"Area =  10000.0  Misc = 0"}));
    EXPECT_EQ(Beeps(), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AreaScene, APositionOutsideEveryFigureIsRefusedWithBeepsAndAWarning) {
    const std::vector<Linear*> square = Square(0.0, 0.0);
    double x = 0.0, y = 0.0, area = -1.0, bearing = 0.0;
    // The start line x = 100 is only 50 units from the position, well within the tolerance, so the
    // 0 comes from no figure enclosing the point and not from a missing start line.
    EXPECT_EQ(square[1]->FindEnclosingPolygon(150.0, 50.0, x, y, area, bearing, 10000.0), 0);
    EXPECT_GE(Beeps(), 1);
    ASSERT_EQ(m_messages.m_calls.back().text, "Polygon Not Found !");
    EXPECT_EQ(m_messages.m_calls.back().caption, "Warning");
    // The -1 set beforehand shows that a refused search leaves the caller's area untouched.
    EXPECT_EQ(area, -1.0);
    EXPECT_TRUE(StatusTexts(1).empty());
}

TEST_F(AreaScene, NoSegmentWithinTheToleranceAnswersZeroWithoutAMessage) {
    const std::vector<Linear*> square = Square(0.0, 0.0);
    double x = 0.0, y = 0.0, area = -1.0, bearing = 0.0;
    // The bottom line lies 40 units from the position, beyond the tolerance of 10. The result is 0
    // as for a figure not found, and only the absence of messages tells the two apart.
    EXPECT_EQ(square[0]->FindEnclosingPolygon(50.0, 40.0, x, y, area, bearing, 10.0), 0);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(AreaScene, AClosedPolylineOfFiveVerticesClosesThroughItsVertices) {
    std::vector<Discrete*> corners = {PointAt(0, 0), PointAt(100, 0), PointAt(150, 80),
                                      PointAt(50, 150), PointAt(-50, 80)};
    // Repeating the first corner closes the ring within a single line, so the figure must be
    // formed from the line's own vertices and not from a chain of lines.
    Linear* ring = m_build.Line(
        {corners[0], corners[1], corners[2], corners[3], corners[4], corners[0]});
    double x = 0.0, y = 0.0, area = -1.0, bearing = 0.0;
    ASSERT_EQ(ring->FindEnclosingPolygon(50.0, 60.0, x, y, area, bearing, 10000.0), 1);
    // The cross products of successive corners are 0, 8000, 18500, 11500 and 0; half their sum of
    // 38000 is 19000.
    EXPECT_NEAR(area, 19000.0, 1e-6);
    EXPECT_NEAR(x, 50.0, 1e-9);
    // The centre is the mean of the five corners, (0 + 0 + 80 + 150 + 80) / 5 = 62. The centroid
    // of the surface would lie higher, near 66.1.
    EXPECT_NEAR(y, 62.0, 1e-9);
}

// A closure refused at a point does not end the path: the point's later
// lines still lead round the position.
TEST_F(AreaScene, AFigureThroughALaterLineOfARefusingPointIsFound) {
    // The position (20, 70) lies above the diagonal y = x, so the triangle (0,0), (100,0),
    // (100,100) does not hold it while the whole square does. The diagonal must be built before
    // the top line for the refusal to come first.
    Linear* bottom = Edge(0, 0, 100, 0);
    Edge(100, 0, 100, 100);
    Edge(100, 100, 0, 0);  // the diagonal closes a triangle first
    Edge(100, 100, 0, 100);
    Edge(0, 100, 0, 0);
    double x = 0.0, y = 0.0, area = -1.0, bearing = 0.0;
    ASSERT_EQ(bottom->FindEnclosingPolygon(20.0, 70.0, x, y, area, bearing, 10000.0), 1);
    EXPECT_DOUBLE_EQ(area, 10000.0);
    EXPECT_EQ(Beeps(), 1);  // the triangle
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AreaScene, PathsLeaveEveryAttachedLineListAsItWas) {
    Square(0.0, 0.0);
    const std::vector<Linear*> right = Square(100.0, 0.0);
    std::map<const Discrete*, std::vector<Linear*>> before;
    // Copies the lists by value before any path exists. The later comparison covers the order of
    // the lines as well as their presence.
    for (const auto& [at, point] : m_points) before[point] = point->GetAttachedLines();
    {
        // The inner block ends the life of both paths before the lists are compared, so the
        // effects of their destruction are covered too. Adding the location of (0, 0) a second
        // time answers 0, as a path holds a location once.
        PolygonPath path;
        EXPECT_EQ(path.AddUnique(PointAt(0, 0)->GetLocation()), 1);
        EXPECT_EQ(path.AddUnique(PointAt(100, 0)->GetLocation()), 1);
        EXPECT_EQ(path.AddUnique(PointAt(0, 0)->GetLocation()), 0);
        PolygonPath copy;
        path.CopyTo(copy);
        EXPECT_EQ(copy.GetVertices(), path.GetVertices());
    }
    double x = 0.0, y = 0.0, area = -1.0, bearing = 0.0;
    // One search has a figure around its position, the right square, and the other has none, since
    // (50, 250) is above both squares. The lists must survive either outcome.
    right[0]->FindEnclosingPolygon(150.0, 50.0, x, y, area, bearing, 10000.0);
    right[0]->FindEnclosingPolygon(50.0, 250.0, x, y, area, bearing, 10000.0);
    for (const auto& [at, point] : m_points) EXPECT_EQ(point->GetAttachedLines(), before[point]);
    EXPECT_TRUE(DrawingFaults(m_drawing).empty());
}

// ---- The boundary walk and the crossing test ---------------------------------------------

TEST_F(AreaScene, TheWalkAlongADeadEndClosesBackToItsStart) {
    Linear* first = Edge(0, 0, 100, 0);
    Edge(100, 0, 100, 100);
    double x = 0.0, y = 0.0, area = -1.0, bearing = 0.0, tolerance = 1000.0;
    // The two lines end at (100, 100), and closing from there to (0, 0) gives a triangle of 100 x
    // 100 / 2 = 5000. The short test segment stays inside it and meets no line, hence the null
    // result. The tolerance is also an output: it goes in as 1000 and comes back as 100.
    EXPECT_EQ(first->TraceBoundaryPolygon(60.0, 30.0, 60.0, 35.0, x, y, area, bearing, tolerance),
              nullptr);
    EXPECT_DOUBLE_EQ(area, 5000.0);
    EXPECT_EQ(tolerance, 100.0);
}

// A spur into a loop: the walk comes round to the spur's inner end again
// and closes there instead of going round the loop for ever.
TEST_F(AreaScene, AWalkThatComesRoundToAPointAgainClosesThere) {
    Linear* spur = Edge(200, -100, 0, 0);
    Square(0.0, 0.0);
    double x = 0.0, y = 0.0, area = -1.0, bearing = 0.0, tolerance = 1000.0;
    EXPECT_EQ(spur->TraceBoundaryPolygon(30.0, 40.0, 30.0, 45.0, x, y, area, bearing, tolerance),
              nullptr);
    // The figure runs (200,-100), (0,0), (0,100), (100,100), (100,0) and back to the start. That
    // is the square of 10000 plus the triangle (200,-100), (0,0), (100,0) of 5000; the spur's
    // inner end counts once.
    EXPECT_DOUBLE_EQ(area, 15000.0);
}

TEST_F(AreaScene, TheWalkReportsTheBoundaryLineTheSegmentCrosses) {
    const std::vector<Linear*> left = Square(0.0, 0.0);
    Square(100.0, 0.0);
    double x = 0.0, y = 0.0, area = -1.0, bearing = 0.0, tolerance = 1000.0;
    // The segment runs from the middle of the left square to the middle of the right one and meets
    // x = 100. That side is one line object shared by both squares, so the result can be compared
    // with left[1] by pointer.
    EXPECT_EQ(left[0]->TraceBoundaryPolygon(50.0, 50.0, 150.0, 50.0, x, y, area, bearing, tolerance),
              left[1]);
    EXPECT_DOUBLE_EQ(area, 10000.0);
    EXPECT_DOUBLE_EQ(x, 50.0);
}

// A test segment from (x1, y1) to (x2, y2) and the expected answer, 1 for meeting the chain and 0
// for missing it.
struct CrossCase {
    const char* name;
    double x1, y1, x2, y2;
    int16_t answer;
};

class CrossesSegmentCases : public AreaScene, public ::testing::WithParamInterface<CrossCase> {};

TEST_P(CrossesSegmentCases, AnswersWhetherASegmentOfTheLineMeetsIt) {
    const CrossCase& c = GetParam();
    // An L-shaped chain of two segments, so a case can meet the second segment while missing the
    // first.
    Linear* chain = m_build.Line({PointAt(0, 0), PointAt(100, 0), PointAt(100, 100)});
    EXPECT_EQ(chain->CrossesSegment(c.x1, c.y1, c.x2, c.y2), c.answer);
}

// Touching counts as meeting: a segment that begins on the chain's end (100, 100) answers 1, while
// one that stops a unit below the bottom answers 0. The parallel case ends at x = 90, so it also
// stays clear of the upright segment at x = 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossesSegmentCases,
    ::testing::Values(CrossCase{"CrossesFirstSegment", 50, -10, 50, 10, 1},
                      CrossCase{"CrossesSecondSegment", 90, 50, 110, 50, 1},
                      CrossCase{"TouchesAnEndPoint", 100, 100, 150, 150, 1},
                      CrossCase{"StopsShort", 50, -10, 50, -1, 0},
                      CrossCase{"Parallel", 0, 10, 90, 10, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Area from picked lines ----------------------------------------------------------------

// The triangle (0,0), (100,0), (100,100) as three lines entered either way
// round, picked in the order given: each way the second segment meets the
// first, and each way a later one meets the open end.
struct ChainCase {
    const char* name;
    // Each edge is given as x1, y1, x2, y2; the direction matters here because it decides which
    // ends meet.
    std::array<std::array<double, 4>, 3> edges;  // in pick order
    std::array<std::array<double, 2>, 3> picks;
};

class PickedLineChains : public AreaScene, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(PickedLineChains, EachWayRoundClosesTheTriangleAtTheThirdPick) {
    const ChainCase& c = GetParam();
    // The lines are all in the drawing before the first pick. A script entry starting with 1 is a
    // pick at the coordinates that follow, and a lone 0 is a cancel.
    for (const auto& e : c.edges) Edge(e[0], e[1], e[2], e[3]);
    for (const auto& p : c.picks) m_view->m_script.push_back({1, p[0], p[1]});
    // Declining the label still counts as done: the area is shown in the question and the status
    // text, but no text is added to the drawing.
    m_messages.m_answers = {kNo};
    EXPECT_EQ(m_drawing.AreaByPickedLines(), kDone);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Area = 5000.000 m\xB2\nLabel Area ?"}));
    EXPECT_EQ(m_messages.m_calls.back().caption, "Ask");
    EXPECT_EQ(StatusTexts(0).back(), "Area = 5000.000 m\xB2");
    EXPECT_TRUE(Texts().empty());
    // An empty script shows that all three picks were used; as it held no cancel, the third pick
    // alone ends the command.
    EXPECT_TRUE(m_view->m_script.empty());
}

// Midpoints of the bottom, right and diagonal sides, in that order. The last case below takes the
// diagonal second and so needs its own list.
constexpr std::array<std::array<double, 2>, 3> kBottomRightDiagonal{{{50, 0}, {100, 50}, {50, 50}}};

INSTANTIATE_TEST_SUITE_P(
    Orders, PickedLineChains,
    ::testing::Values(
        // A of the second is the first's A; the third's B meets the open end.
        ChainCase{"StartAtFirstStart",
                  {{{100, 0, 0, 0}, {100, 0, 100, 100}, {0, 0, 100, 100}}},
                  kBottomRightDiagonal},
        // A of the second is the first's B; the third's A meets the open end.
        ChainCase{"StartAtFirstEnd",
                  {{{0, 0, 100, 0}, {100, 0, 100, 100}, {100, 100, 0, 0}}},
                  kBottomRightDiagonal},
        // B of the second is the first's B.
        ChainCase{"EndAtFirstEnd",
                  {{{0, 0, 100, 0}, {100, 100, 100, 0}, {0, 0, 100, 100}}},
                  kBottomRightDiagonal},
        // B of the second is the first's A.
        ChainCase{"EndAtFirstStart",
                  {{{0, 0, 100, 0}, {100, 100, 0, 0}, {100, 0, 100, 100}}},
                  {{{50, 0}, {50, 50}, {100, 50}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AreaScene, RefusedSegmentsAreReportedAndLeaveTheChainAsItWas) {
    Edge(0, 0, 100, 0);
    Edge(100, 0, 100, 100);
    Edge(100, 100, 0, 0);
    Edge(500, 500, 600, 500);
    // Same line twice, a line elsewhere, then the triangle.
    m_view->m_script = {{1, 50, 0}, {1, 60, 0}, {1, 550, 500}, {1, 100, 50}, {1, 50, 50}};
    m_messages.m_answers = {kYes};
    EXPECT_EQ(m_drawing.AreaByPickedLines(), kDone);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Same Line Found !", "The Line Is Not Connected !",
                                                 "Area = 5000.000 m\xB2\nLabel Area ?"}));
    EXPECT_EQ(AreaTexts().size(), 1u);
}

TEST_F(AreaScene, TwoSegmentsThenACancelGiveNoArea) {
    Edge(0, 0, 100, 0);
    Edge(100, 0, 100, 100);
    m_view->m_script = {{1, 50, 0}, {1, 100, 50}, {0}};
    // An open chain of two lines has no area to offer, so the cancel gives a failure and the label
    // question is not asked.
    EXPECT_EQ(m_drawing.AreaByPickedLines(), kFailed);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AreaScene, BoundaryLinesSearchesWithTheQueryFlagAndClearsIt) {
    Square(0.0, 0.0);
    m_view->m_script = {{0}};
    BoundaryLinesCommand command(m_drawing);
    EXPECT_EQ(RunCadCommand(command), kFailed);
    std::vector<int> flags;
    for (const auto& call : m_view->m_calls)
        if (call.kind == AreaViewKind::QueryFlag) flags.push_back(call.code);
    // The flag is raised once and lowered once even though the only input is a cancel, so leaving
    // early does not keep the view in query mode.
    EXPECT_EQ(flags, (std::vector<int>{1, 0}));
}

// ---- Area label ---------------------------------------------------------------------------

struct LabelCase {
    // One combination of label settings and the exact text expected for an area of 12345.678
    // square metres.
    const char* name;
    uint8_t unit;
    uint8_t decimals;
    uint8_t showAreas;
    const char* text;
};

class AreaLabels : public AreaScene, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(AreaLabels, ShownInTheAreaLabelUnitAndDecimals) {
    const LabelCase& c = GetParam();
    m_ws.SetAreaLabelUnit(c.unit);
    m_ws.SetAreaLabelDecimals(c.decimals);
    m_ws.SetTextSwitch(kShowAreas, c.showAreas);
    // In hectares the value is 12345.678 / 10000 = 1.2345678, shown as 1.23 with two decimals. In
    // square metres it rounds to 12346 with none and 12345.7 with one. The unit is written with
    // the areas switch on or off.
    EXPECT_EQ(m_drawing.AddAreaLabel(12345.678, 500.0, 500.0, 90.0), 1);
    EXPECT_EQ(AreaTexts(), (std::vector<std::string>{c.text}));
}

INSTANTIATE_TEST_SUITE_P(
    Units, AreaLabels,
    ::testing::Values(LabelCase{"HectaresTwoDecimals", kHectare, 2, 0, "1.23 Ha"},
                      LabelCase{"SquareMetresNoDecimalsAreasShown", kSquareMetre, 0, 1, "12346 m\xB2"},
                      LabelCase{"SquareMetresOneDecimal", kSquareMetre, 1, 0, "12345.7 m\xB2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AreaScene, AnAreaLabelIsPlacedByKind25AndShiftedToItsLowerSide) {
    m_view->SetCurrentFont(3);
    // Reads the whole style, changes the size alone and writes it back, so the other style
    // settings stay as they were.
    LabelStyle style = m_view->GetLabelStyle();
    style.currentSize = 2.5f;
    m_view->SetLabelStyle(style);
    m_drawing.AddAreaLabel(10000.0, 500.0, 500.0, 90.0);
    ASSERT_EQ(Texts().size(), 1u);
    const GraphicText& label = *Texts()[0];
    EXPECT_EQ(label.GetAlignment(), kAlignBottomCentre);
    double x = 0.0, y = 0.0;
    label.GetPosition(x, y);
    // Along the east bearing the lower side is south: 1.5 mm at 1:1000.
    EXPECT_NEAR(x, 500.0, 1e-6);
    EXPECT_NEAR(y, 500.0 - 1.5, 1e-6);
    EXPECT_FLOAT_EQ(label.GetHeight(), 2.5f);
    EXPECT_EQ(label.GetFont(), 3);
    EXPECT_EQ(label.GetAttribute()->GetType(), 2);
}

// ---- Area at a picked point -----------------------------------------------------------------

struct AnswerCase {
    // The labelling setting in force before the pick, and the number of labels expected after it.
    const char* name;
    uint8_t labelling;
    size_t labels;
};

class InsidePointLabelling : public AreaScene, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(InsidePointLabelling, LabelsOnlyAfterYes) {
    const AnswerCase& c = GetParam();
    m_ws.SetAreaLabelling(c.labelling);
    Square(0.0, 0.0);
    m_view->m_script = {{1, 50, 40}};
    // The result is kDone in every case: finding the figure is the success, and the setting
    // decides only whether a label follows. A setting of 0, neither yes nor no, adds no label.
    EXPECT_EQ(m_drawing.AreaAtPickedPoint(), kDone);
    EXPECT_EQ(Texts().size(), c.labels);
    EXPECT_EQ(StatusTexts(0).front(), "Pick A Point Inside A PolyGon ..");
}

INSTANTIATE_TEST_SUITE_P(Answers, InsidePointLabelling,
                         ::testing::Values(AnswerCase{"Yes", kYes, 1}, AnswerCase{"No", kNo, 0},
                                           AnswerCase{"NeverAsked", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AreaScene, InsidePointAnswersTwoOnCancelAndZeroWhereNoLineIs) {
    Square(0.0, 0.0);
    m_view->m_script = {{0}};
    // A cancelled pick and a pick with no line near it give different results, so a caller can
    // tell when to stop. Neither opens a message box.
    EXPECT_EQ(m_drawing.AreaAtPickedPoint(), kAborted);
    m_view->m_script = {{1, 5500.0, 5500.0}};
    EXPECT_EQ(m_drawing.AreaAtPickedPoint(), kFailed);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(AreaScene, PointPickAsksOnceThenLabelsEachPickUntilCancelled) {
    Square(0.0, 0.0);
    Square(100.0, 0.0);
    // One answer serves two picks: it is stored in the workspace as the labelling setting and the
    // question does not come up again. The closing cancel ends the command as done, and the query
    // flag is back at 0.
    m_messages.m_answers = {kYes};
    m_view->m_script = {{1, 50, 40}, {1, 150, 40}, {0}};
    AreaPointPickCommand command(m_drawing);
    EXPECT_EQ(RunCadCommand(command), kDone);
    EXPECT_EQ(m_ws.GetAreaLabelling(), kYes);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Label The Area Text ?"}));
    EXPECT_EQ(m_messages.m_calls.front().caption, "Ask");
    EXPECT_EQ(Texts().size(), 2u);
    EXPECT_EQ(m_view->GetQueryFlag(), 0);
    EXPECT_TRUE(DrawingFaults(m_drawing).empty());
}

TEST_F(AreaScene, PointPickAnsweredNoComputesWithoutLabels) {
    Square(0.0, 0.0);
    m_messages.m_answers = {kNo};
    m_view->m_script = {{1, 50, 40}, {0}};
    AreaPointPickCommand command(m_drawing);
    RunCadCommand(command);
    EXPECT_EQ(m_ws.GetAreaLabelling(), kNo);
    // Answering no stops only the labels; the figure is still searched for and its area is still
    // reported in the status text.
    EXPECT_EQ(StatusTexts(1), (std::vector<std::string>{"Area =  10000.0  Misc = 0"}));
    EXPECT_TRUE(Texts().empty());
}

// ---- Areas along a polyline ------------------------------------------------------------------

TEST_F(AreaScene, APolylineAcrossTwoLotsLabelsEach) {
    Square(0.0, 0.0);
    Square(100.0, 0.0);
    // The two picks are the vertices of the polyline and the cancel ends its entry. It crosses the
    // shared side at x = 100, so both squares are visited.
    m_view->m_script = {{1, 50, 50}, {1, 150, 50}, {0}};
    EXPECT_EQ(m_drawing.AreaOperation(0), kDone);
    const std::vector<GraphicText*> labels = Texts();
    ASSERT_EQ(labels.size(), 2u);
    std::vector<double> eastings;
    for (const GraphicText* label : labels) {
        double x = 0.0, y = 0.0;
        label->GetPosition(x, y);
        eastings.push_back(x);
        double value = 0.0;
        label->GetAttribute()->GetValueInto(value);
        EXPECT_DOUBLE_EQ(value, 10000.0);
    }
    // Sorting frees the test from the order in which the labels were stored. The margin of 2
    // leaves room for the 1.5 shift of a label off the centre of its figure.
    std::sort(eastings.begin(), eastings.end());
    EXPECT_NEAR(eastings[0], 50.0, 2.0);
    EXPECT_NEAR(eastings[1], 150.0, 2.0);
}

TEST_F(AreaScene, APolylineWithoutALineNearItsStartOrNotEnteredLabelsNothing) {
    Square(0.0, 0.0);
    m_view->m_script = {{1, 5050, 5050}, {1, 5150, 5050}, {0}};
    // Here the polyline is entered but lies thousands of units from the square, which is a
    // failure. The second script cancels before any vertex, which is an abort.
    EXPECT_EQ(m_drawing.AreaOperation(0), kFailed);
    m_view->m_script = {{0}};
    EXPECT_EQ(m_drawing.AreaOperation(0), kAborted);
    EXPECT_TRUE(Texts().empty());
}

}  // namespace

namespace {

// A position outside a dense grid: the search gives up after its cap of
// head paths instead of walking every path of the network.
TEST_F(AreaScene, ADenseNetworkWithoutAFigureAroundThePositionIsGivenUp) {
    std::vector<Linear*> first;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            // Neighbouring squares share sides, so the grid has 81 points and 144 lines, not 256.
            // The number of possible paths through such a network grows far too fast to try them
            // all.
            const std::vector<Linear*> square = Square(i * 100.0, j * 100.0);
            if (first.empty()) first = square;
        }
    double x = 0.0, y = 0.0, area = -1.0, bearing = 0.0;
    // The position is 500 below the grid, yet within the tolerance of 10000 from the bottom line.
    // The search therefore does start, and it ends with the same warning and beeps as an ordinary
    // figure not found.
    EXPECT_EQ(first[0]->FindEnclosingPolygon(50.0, -500.0, x, y, area, bearing, 10000.0), 0);
    EXPECT_EQ(Boxes().back(), "Polygon Not Found !");
    EXPECT_GT(Beeps(), 0);
}

}  // namespace
