// Subdivision and area setting out over a scripted drawing window: the
// part a trial line cuts off a lot, the parallel and pivot searches with
// their questions, the boundary picks, a whole subdivision pass, Boundary
// Points and View 2 Pts Brg/Dist.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/SubdivisionCommands.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "plan/GraphicText.h"
#include "plan/ViewTransform.h"
#include "platform/Codes.h"
#include "support/ScriptedCadScene.h"
#include "support/SurveyLineJob.h"

namespace {

// The scripted window with the setting-out parts: the area dialog's answer,
// Esc after a number of polls, the rubber-line steps, and the inverted
// segments it shows.
class SetOutView : public ScriptedDrawingView {
public:
    int16_t RunAreaSetOutDialog(double total, double& area) override {
        m_totals.push_back(total);
        if (m_areas.empty()) return 0;
        area = m_areas.front();
        m_areas.pop_front();
        return 1;
    }
    int16_t PollEscapeKey() override { return ++m_polls == m_escapeAt ? 0 : 1; }
    void InvertSegment(double x1, double y1, double x2, double y2) override {
        ++m_inverted;
        auto key = std::make_tuple(x1, y1, x2, y2);
        if (!m_shown.erase(key)) m_shown.insert(key);
    }
    void StartRubberLine(double x, double y) override { m_anchors.push_back({x, y, 0.0}); }
    void EndRubberLine() override { ++m_rubberEnds; }
    void RedrawShown() override { ++m_redraws; }

    std::deque<double> m_areas;
    std::vector<double> m_totals;
    int m_polls = 0;
    int m_escapeAt = -1;
    int m_inverted = 0;
    std::set<std::tuple<double, double, double, double>> m_shown;
    std::vector<WorldPoint> m_anchors;
    int m_rubberEnds = 0;
    int m_redraws = 0;
};

const SetOutBoundary kSquare = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 0}};

class SubdivisionTest : public ScriptedCadTest {
protected:
    SubdivisionTest() {
        m_view.reset();
        auto view = std::make_unique<SetOutView>();
        m_setOut = view.get();
        view->ShowDrawing(&m_drawing);
        view->m_pickTolerance = 1.0;
        view->m_overlays = {&m_overlay};
        m_window.SetWindow(-50.0, -50.0, 150.0, 150.0);
        view->m_transform = &m_window;
        m_view = std::move(view);
    }
    // The square lot's corners and sides as points and lines of the drawing.
    void BuildSquare() {
        for (const WorldPoint& p : std::span(kSquare).first(4)) m_corners.push_back(m_build.Point(p.x, p.y));
        for (int i = 0; i < 4; ++i) m_build.Line({m_corners[i], m_corners[(i + 1) % 4]});
    }
    GLine Trial(double x1, double y1, double x2, double y2) {
        GLine line;
        EXPECT_EQ(line.SetThroughPoints(x1, y1, x2, y2), 1);
        return line;
    }
    std::vector<std::string> Questions() const {
        std::vector<std::string> out;
        for (const auto& call : m_messages.m_calls)
            if (call.kind == RecordedMessage::Kind::Question) out.push_back(call.text);
        return out;
    }
    // Pictures of the lines of the drawing: their end points.
    std::vector<std::array<double, 4>> Lines() const {
        std::vector<std::array<double, 4>> out;
        for (Linear* line : InventoryOf(m_drawing).lines) {
            const auto& v = line->GetVertices();
            double x1, y1, x2, y2;
            v.front()->GetXY(x1, y1);
            v.back()->GetXY(x2, y2);
            out.push_back({x1, y1, x2, y2});
        }
        return out;
    }

    ViewTransform m_window{kTransformScreen};
    SetOutView* m_setOut = nullptr;
    std::vector<Discrete*> m_corners;
};

// ---- The part a trial line cuts off ---------------------------------------------------

TEST_F(SubdivisionTest, ThePartMeasuredLiesOnTheSideAwayFromTheFirstCorner) {
    struct Case {
        const char* name;
        std::array<double, 4> through;
        double area;
        std::array<double, 4> crossings;
    } cases[] = {
        {"horizontal: the part above", {0, 75, 10, 75}, 2500.0, {100, 75, 0, 75}},
        {"vertical: the part east", {30, 0, 30, 10}, 7000.0, {30, 0, 30, 100}},
        // Through the first corner: the side that holds the second.
        {"diagonal through the first corner", {0, 0, 10, 10}, 5000.0, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        DividedPart part;
        ASSERT_EQ(MeasureDividedPart(kSquare, Trial(c.through[0], c.through[1], c.through[2], c.through[3]), part), 1)
            << c.name;
        EXPECT_NEAR(part.area, c.area, 1e-6) << c.name;
        EXPECT_NEAR(part.x1, c.crossings[0], 1e-9) << c.name;
        EXPECT_NEAR(part.y1, c.crossings[1], 1e-9) << c.name;
        EXPECT_NEAR(part.x2, c.crossings[2], 1e-9) << c.name;
        EXPECT_NEAR(part.y2, c.crossings[3], 1e-9) << c.name;
    }
    DividedPart part;
    EXPECT_EQ(MeasureDividedPart(kSquare, Trial(0, 120, 10, 120), part), 0);
}

// A part a hair larger than the area asked differs by nothing: the status
// text and the questions print 0.0%, never -0.0%.
TEST_F(SubdivisionTest, ADifferenceThatRoundsToNothingPrintsNoSign) {
    for (double required : {2499.99, 2500.01}) {
        m_messages.m_calls.clear();
        m_messages.m_answers = {kYes, kNo};
        double x1, y1, x2, y2;
        EXPECT_EQ(AreaDivider(kSquare, Trial(0, 0, 100, 50), required, x1, y1, x2, y2), 0);
        const std::vector<std::string> asked = Questions();
        ASSERT_EQ(asked.size(), 2u) << required;
        for (const std::string& text : asked) {
            EXPECT_NE(text.find(" = 0.0%"), std::string::npos) << text;
            EXPECT_EQ(text.find("-0.0%"), std::string::npos) << text;
        }
    }
}

// The part is a list, not a fixed array: a boundary of 150 corners cut
// across keeps every corner on its side.
TEST_F(SubdivisionTest, APartOfMoreThanNinetyNineCornersIsMeasuredWhole) {
    SetOutBoundary ring;
    constexpr int kCorners = 150;
    for (int i = 0; i <= kCorners; ++i) {
        const double angle = 2.0 * 3.14159265358979323846 * (i % kCorners) / kCorners;
        ring.push_back({50.0 + 40.0 * std::cos(angle), 50.0 + 40.0 * std::sin(angle), 0.0});
    }
    DividedPart part;
    // Cuts off a thin cap on the east, which holds the first corner: the
    // part away from it holds almost the whole ring.
    ASSERT_EQ(MeasureDividedPart(ring, Trial(88.0, 0.0, 88.0, 10.0), part), 1);
    EXPECT_GT(part.corners.size(), 100u);
    double full = 0.0;
    for (std::size_t i = 1; i < ring.size(); ++i)
        full += ring[i - 1].x * ring[i].y - ring[i].x * ring[i - 1].y;
    EXPECT_GT(part.area, 0.9 * full / 2.0);
    EXPECT_LT(part.area, full / 2.0);
}

// ---- The parallel search --------------------------------------------------------------------

TEST_F(SubdivisionTest, TheParallelSearchProposesTheFirstLineWithinTheTolerance) {
    struct Case {
        const char* side;
        std::array<double, 4> picked;
        std::array<double, 2> direction;
        double y;
    } cases[] = {
        {"top", {100, 100, 0, 100}, {50, 50}, 75.0},
        // The bottom side holds the first corner: the part above is measured.
        {"bottom", {0, 0, 100, 0}, {50, 50}, 75.0},
    };
    for (const Case& c : cases) {
        m_messages.m_calls.clear();
        ParallelDivisionSearch search(kSquare, c.picked[0], c.picked[1], c.picked[2], c.picked[3], 2500.0);
        const CadStep ask = search.Start();
        ASSERT_FALSE(ask.IsDone()) << c.side;
        EXPECT_EQ(ask.Request().kind, CadInputKind::GetPointFrom);
        EXPECT_EQ(ask.Request().fromX, 50.0);
        EXPECT_EQ(StatusTexts(0).back(), kShowDirection);
        const CadStep done = search.OnInput({1, c.direction[0], c.direction[1]});
        ASSERT_TRUE(done.IsDone()) << c.side;
        EXPECT_EQ(done.Result(), kDone);
        const auto& s = search.GetSegment();
        EXPECT_NEAR(s[1], c.y, 1e-9) << c.side;
        EXPECT_NEAR(s[3], c.y, 1e-9) << c.side;
        // Steps of 2500 / 10000 m: the lines 25 m from the top side.
        const double steps = c.side[0] == 't' ? 100 : 300;
        EXPECT_EQ(search.GetTrials(), steps) << c.side;
        EXPECT_EQ(Questions(),
                  (std::vector<std::string>{
                      "Area Divided 2500.000 m sq !\nDiff 2500.000 - 2500.000 = 0.0%\nAccept Line Computed ? ",
                      "Area Divided 2500.000 m sq\nDiff 2500.000 - 2500.000 = 0.0%\nAre You Sure ? "}))
            << c.side;
        EXPECT_TRUE(m_setOut->m_shown.empty()) << "base or trial line left on the window";
    }
}

// A lot 210 m wide: each step of A / 10000 m adds 220.5 m², more than
// the window of 0.5 % either side of half the lot (10,447.5 to 10,552.5
// m²), so one step jumps over it. The line is then looked for between the
// two steps and proposed within the tolerance.
TEST_F(SubdivisionTest, AStepOverTheToleranceWindowIsRefinedBetweenTheTwoTrials) {
    const SetOutBoundary wide = {{0, 0, 0}, {210, 0, 0}, {210, 100, 0}, {0, 100, 0}, {0, 0, 0}};
    m_window.SetWindow(-50.0, -100.0, 260.0, 200.0);
    struct Case {
        double tolerance;
        double required;
    } cases[] = {{0.5, 10500.0}, {0.5, 7000.0}, {0.1, 10500.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tolerance);
        SCOPED_TRACE(c.required);
        m_ws.SetSetOutTolerance(c.tolerance);
        m_messages.m_calls.clear();
        ParallelDivisionSearch search(wide, 210, 100, 0, 100, c.required);
        search.Start();
        const CadStep done = search.OnInput({1, 100, 50});
        ASSERT_TRUE(done.IsDone());
        EXPECT_EQ(done.Result(), kDone);
        const auto& seg = search.GetSegment();
        EXPECT_NEAR(seg[1], seg[3], 1e-9);
        const double part = 210.0 * (100.0 - seg[1]);
        EXPECT_LE(std::fabs(part - c.required) / c.required * 100.0, c.tolerance);
        // One proposal, accepted: no further steps.
        EXPECT_EQ(Questions().size(), 2u);
        EXPECT_LT(search.GetTrials(), 100);
        EXPECT_TRUE(m_setOut->m_shown.empty());
    }
    // The picked line itself cuts off a part just short of the required
    // area and the first step one past it: the line lies between them.
    m_ws.SetSetOutTolerance(0.1);
    m_messages.m_calls.clear();
    ParallelDivisionSearch between(wide, 0, 50, 210, 50, 10550.0);
    between.Start();
    const CadStep done = between.OnInput({1, 100, 20});
    ASSERT_TRUE(done.IsDone());
    EXPECT_EQ(done.Result(), kDone);
    EXPECT_NEAR(210.0 * (100.0 - between.GetSegment()[1]), 10550.0, 10.55);
    EXPECT_EQ(Questions().size(), 2u);
}

TEST_F(SubdivisionTest, NoToEitherQuestionGoesOnToTheNextStep) {
    m_ws.SetSetOutTolerance(2.0);
    for (int refused : {0, 1}) {
        m_messages.m_answers.clear();
        if (refused == 1) m_messages.m_answers.push_back(kYes);
        m_messages.m_answers.push_back(kNo);
        ParallelDivisionSearch search(kSquare, 100, 100, 0, 100, 2500.0);
        search.Start();
        const CadStep done = search.OnInput({1, 50, 50});
        ASSERT_TRUE(done.IsDone());
        EXPECT_EQ(done.Result(), kDone);
        // 24.5 m proposed first (2450, 2 %), refused; 24.75 m accepted.
        EXPECT_NEAR(search.GetSegment()[1], 100.0 - 24.75, 1e-9) << refused;
        EXPECT_TRUE(m_setOut->m_shown.empty());
    }
}

TEST_F(SubdivisionTest, EscCancelAndAbortTakeTheBaseAndTrialLinesAway) {
    {
        m_setOut->m_escapeAt = 3;
        ParallelDivisionSearch search(kSquare, 100, 100, 0, 100, 2500.0);
        search.Start();
        const CadStep done = search.OnInput({1, 50, 50});
        EXPECT_TRUE(done.IsDone());
        EXPECT_EQ(done.Result(), kFailed);
        EXPECT_EQ(search.GetTrials(), 2);
        EXPECT_TRUE(m_setOut->m_shown.empty());
    }
    {
        ParallelDivisionSearch search(kSquare, 100, 100, 0, 100, 2500.0);
        search.Start();
        EXPECT_EQ(m_setOut->m_shown.size(), 1u);  // the base line
        const CadStep done = search.OnInput({0, 0, 0});
        EXPECT_EQ(done.Result(), kFailed);
        EXPECT_TRUE(m_setOut->m_shown.empty());
    }
    {
        ParallelDivisionSearch search(kSquare, 100, 100, 0, 100, 2500.0);
        search.Start();
        search.Abort();
        EXPECT_TRUE(m_setOut->m_shown.empty());
    }
    // A side too short for a line: no search at all.
    ParallelDivisionSearch search(kSquare, 0, 0, 0, 1e-6, 2500.0);
    EXPECT_EQ(search.Start().Result(), kFailed);
}

// Lines are cut to the visible extent: a boundary reaching out of it is
// never crossed twice, and after 10000 steps the direction is asked again.
TEST_F(SubdivisionTest, ABoundaryOutsideTheExtentIsNeverMeasured) {
    m_window.SetWindow(0.0, 0.0, 60.0, 150.0);
    ParallelDivisionSearch search(kSquare, 100, 100, 0, 100, 2500.0);
    search.Start();
    const CadStep again = search.OnInput({1, 50, 50});
    ASSERT_FALSE(again.IsDone());
    EXPECT_EQ(again.Request().kind, CadInputKind::GetPointFrom);
    EXPECT_EQ(search.GetTrials(), kParallelSearchSteps);
    EXPECT_TRUE(Questions().empty());
    EXPECT_EQ(m_setOut->m_shown.size(), 1u);  // the base line, for the next direction
    EXPECT_EQ(StatusTexts(0).back(), kShowDirection);
    // The user is told that the run found nothing before the side is asked
    // again.
    ASSERT_FALSE(m_messages.m_calls.empty());
    EXPECT_EQ(m_messages.m_calls.back().text, kNoLineFound);
}

// The drawing's construction geometry keeps the extent it was first shown
// at (a new layer's empty window, before Import Lot brings its lot into
// view); the searches' lines reach across the window as it is now.
TEST_F(SubdivisionTest, BothSearchesUseTheWindowShownNotTheDrawingsOldGeometryExtent) {
    m_window.SetWindow(-500.0, -500.0, -100.0, -100.0);
    m_drawing.GetGeometry().FitToViewExtent();
    m_window.SetWindow(-50.0, -50.0, 150.0, 150.0);

    ParallelDivisionSearch search(kSquare, 100, 100, 0, 100, 2500.0);
    search.Start();
    const CadStep done = search.OnInput({1, 50, 50});
    ASSERT_TRUE(done.IsDone());
    EXPECT_EQ(done.Result(), kDone);
    EXPECT_NEAR(search.GetSegment()[1], 75.0, 1e-9);
    EXPECT_EQ(search.GetTrials(), 100);

    PivotSetOutCommand pivot(kSquare, 2500.0);
    pivot.Start();
    const CadStep turned = pivot.OnInput({1, 100, 50});
    ASSERT_TRUE(turned.IsDone());
    EXPECT_EQ(turned.Result(), kDone);
    EXPECT_EQ(pivot.GetSegment(), (std::array<double, 4>{0, 0, 100, 50}));
    // The drawing's own work lines keep their extent.
    double xMin, yMin, xMax, yMax;
    m_drawing.GetGeometry().GetExtent(xMin, yMin, xMax, yMax);
    EXPECT_EQ(xMax, -100.0);
}

// ---- The pivot search ------------------------------------------------------------------------

TEST_F(SubdivisionTest, ThePivotLineIsMeasuredAtEveryMoveAndEndsOnTheRightButton) {
    PivotSetOutCommand pivot(kSquare, 2500.0);
    CadStep step = pivot.Start();
    ASSERT_FALSE(step.IsDone());
    EXPECT_EQ(step.Request().kind, CadInputKind::TrackRubberLine);
    ASSERT_EQ(m_setOut->m_anchors.size(), 1u);
    EXPECT_EQ(m_setOut->m_anchors[0].x, 0.0);
    // A move to the far side's middle: the triangle of 5000 m2 is too big.
    m_messages.m_answers = {kNo};
    step = pivot.OnInput({0, 100, 100});
    EXPECT_FALSE(step.IsDone());
    EXPECT_TRUE(Questions().empty());
    // Half way up the east side: 2500 m2, refused once, then accepted.
    step = pivot.OnInput({0, 100, 50});
    EXPECT_FALSE(step.IsDone());
    EXPECT_EQ(StatusTexts(1).back(), "Brg = 63.2606 Dist = 112");
    step = pivot.OnInput({1, 100, 50});
    ASSERT_TRUE(step.IsDone());
    EXPECT_EQ(step.Result(), kDone);
    EXPECT_EQ(pivot.GetSegment(), (std::array<double, 4>{0, 0, 100, 50}));
    EXPECT_EQ(m_setOut->m_rubberEnds, 1);

    PivotSetOutCommand ended(kSquare, 2500.0);
    ended.Start();
    step = ended.OnInput({3, 40, 40});
    EXPECT_TRUE(step.IsDone());
    EXPECT_EQ(step.Result(), kFailed);
    EXPECT_EQ(m_setOut->m_rubberEnds, 2);
}

// The side is the one that holds the second corner, at every position of
// the line: on a lot far from the origin the rounding of the line's normal
// form puts the pivot a hair to either side of it, and the part measured
// must not flip between the two sides. The cursor sweeps both far sides a
// few centimetres at a time; the part grows steadily from 0 to the lot.
TEST_F(SubdivisionTest, ThePivotMeasuresTheSideOfTheSecondCornerAllAlongASweep) {
    const double e = 412345.678, n = 512345.678;
    const SetOutBoundary lot = {{e, n, 0},
                                {e + 100.314, n + 2.107, 0},
                                {e + 95.733, n + 80.219, 0},
                                {e - 3.208, n + 85.941, 0},
                                {e, n, 0}};
    double total = 0.0;
    for (std::size_t i = 1; i < lot.size(); ++i)
        total += (lot[i - 1].x - e) * (lot[i].y - n) - (lot[i].x - e) * (lot[i - 1].y - n);
    total /= 2.0;
    m_window.SetWindow(e - 50.0, n - 50.0, e + 150.0, n + 150.0);
    PivotSetOutCommand pivot(lot, 1.0);  // never within the tolerance
    pivot.Start();
    std::vector<double> areas;
    for (int side = 1; side <= 2; ++side) {
        const WorldPoint& from = lot[side];
        const WorldPoint& to = lot[side + 1];
        constexpr int kSteps = 1000;
        for (int i = 1; i < kSteps; ++i) {
            const double t = static_cast<double>(i) / kSteps;
            const CadStep step = pivot.OnInput(
                {0, from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)});
            ASSERT_FALSE(step.IsDone());
            const std::vector<std::string> shown = StatusTexts(0);
            ASSERT_FALSE(shown.empty());
            double area = 0.0;
            ASSERT_EQ(std::sscanf(shown.back().c_str(), "Area Divided %lf", &area), 1) << shown.back();
            areas.push_back(area);
            m_frame.m_calls.clear();
            m_setOut->m_calls.clear();
        }
    }
    int flips = 0;
    for (std::size_t i = 1; i < areas.size(); ++i)
        if (areas[i] < areas[i - 1] - 1e-3) ++flips;
    EXPECT_EQ(flips, 0) << "the part changed sides";
    EXPECT_LT(areas.front(), 0.01 * total);
    EXPECT_GT(areas.back(), 0.99 * total);
}

// ---- Boundary picks and a whole pass --------------------------------------------------------

TEST_F(SubdivisionTest, PickingTheFirstPointAgainClosesATriangleAndTwoPicksEndTheCommand) {
    BuildSquare();
    m_view->m_script = {{1, 0, 0}, {1, 100, 0}, {1, 100, 100}, {1, 0, 0}};
    PickBoundaryPointFeaturesCommand triangle(m_drawing);
    EXPECT_EQ(RunCadCommand(triangle), kDone);
    EXPECT_EQ(triangle.GetBoundary().size(), 4u);
    EXPECT_EQ(triangle.GetLocations().front(), triangle.GetLocations().back());
    EXPECT_EQ(StatusTexts(0).back(), "4 Pt Selected");

    m_view->m_script = {{1, 0, 0}, {1, 100, 0}, {0}};
    PickBoundaryPointFeaturesCommand two(m_drawing);
    EXPECT_EQ(RunCadCommand(two), kFailed);
    // The first pick takes existing points only: empty ground is picked again.
    m_view->m_script = {{1, 40, 40}, {0}};
    PickBoundaryPointFeaturesCommand none(m_drawing);
    EXPECT_EQ(RunCadCommand(none), kFailed);
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 4u);
}

TEST_F(SubdivisionTest, ASubdivisionAddsTheAcceptedLineWithItsTwoPointsAndRepeats) {
    BuildSquare();
    // Four corners and the first again, the top side, the direction; then
    // the next pass's first pick is cancelled.
    m_view->m_script = {{1, 0, 0}, {1, 100, 0}, {1, 100, 100}, {1, 0, 100}, {1, 0, 0},
                        {1, 50, 100}, {1, 50, 50}, {0}};
    m_setOut->m_areas = {2500.0};
    SubdivisionCommand command(m_drawing, SubdividePassCommand::Kind::Parallel);
    EXPECT_EQ(RunCadCommand(command), kFailed);
    EXPECT_EQ(command.GetLinesAdded(), 1);
    EXPECT_EQ(m_setOut->m_totals, (std::vector<double>{10000.0}));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    int found = 0;
    for (const auto& l : lines)
        if (std::abs(l[1] - 75.0) < 1e-9 && std::abs(l[3] - 75.0) < 1e-9) ++found;
    EXPECT_EQ(found, 1);
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 6u);
    EXPECT_TRUE(m_view->m_script.empty());
    EXPECT_TRUE(m_setOut->m_shown.empty());
    // The accepted pass's outline stays until the command ends, then goes.
    EXPECT_EQ(m_setOut->m_redraws, 1);
}

TEST_F(SubdivisionTest, APassEndedWithoutALineRedrawsTheWindowOnlyWhenItDrewAnOutline) {
    BuildSquare();
    struct Case {
        const char* way;
        std::deque<ScriptedInput> picks;
        int redraws;
    };
    const Case cases[] = {
        {"the first pick cancelled", {{0}}, 0},
        {"one corner, then cancelled", {{1, 0, 0}, {3}}, 0},
        {"two corners, then cancelled", {{1, 0, 0}, {1, 100, 0}, {3}}, 1},
        {"closed, the dialog cancelled", {{1, 0, 0}, {1, 100, 0}, {1, 100, 100}, {1, 0, 0}}, 1},
        {"closed, the side pick cancelled", {{1, 0, 0}, {1, 100, 0}, {1, 100, 100}, {1, 0, 0}, {0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        m_view->m_script = c.picks;
        m_setOut->m_areas.clear();
        if (c.picks.size() == 5) m_setOut->m_areas = {2500.0};
        m_setOut->m_redraws = 0;
        SubdivisionCommand command(m_drawing, SubdividePassCommand::Kind::Parallel);
        EXPECT_EQ(RunCadCommand(command), kFailed);
        EXPECT_TRUE(m_view->m_script.empty());
        EXPECT_EQ(m_setOut->m_redraws, c.redraws);
    }
}

TEST_F(SubdivisionTest, ARequiredAreaOfZeroOrACancelledDialogEndsThePassWithoutALine) {
    BuildSquare();
    for (bool cancelled : {false, true}) {
        m_view->m_script = {{1, 0, 0}, {1, 100, 0}, {1, 100, 100}, {1, 0, 0}};
        m_setOut->m_areas.clear();
        if (!cancelled) m_setOut->m_areas = {0.0};
        SubdividePassCommand pass(m_drawing, SubdividePassCommand::Kind::Parallel);
        EXPECT_EQ(RunCadCommand(pass), kFailed);
        EXPECT_EQ(Lines().size(), 4u);
        EXPECT_TRUE(m_view->m_script.empty());
    }
    EXPECT_NEAR(m_setOut->m_totals.back(), 5000.0, 1e-9);
}

// ---- Boundary Points -------------------------------------------------------------------------

TEST_F(SubdivisionTest, BoundaryPointsOnThreeCollinearPointsReportsAnInvalidArea) {
    for (double x : {0.0, 50.0, 100.0}) m_build.Point(x, 0.0);
    m_view->m_script = {{1, 0, 0}, {1, 50, 0}, {1, 100, 0}, {0}};
    BoundaryPointsCommand command(m_drawing);
    EXPECT_EQ(RunCadCommand(command), kDone);
    EXPECT_EQ(StatusTexts(0).back(), "Area = 0.000 m\xB2");
    EXPECT_EQ(m_messages.Texts().back(), "Area = 0.000 m\xB2\nInvalid Area !!");
    EXPECT_EQ(m_view->GetQueryFlag(), 0);
}

TEST_F(SubdivisionTest, BoundaryPointsLabelsTheAreaOfPickedPositionsOnRequest) {
    BuildSquare();
    // A miss on empty ground is picked again; the first corner closes.
    m_view->m_script = {{1, 0, 0}, {1, 40, 40}, {1, 100, 0}, {1, 100, 100}, {1, 0, 100}, {1, 0, 0}};
    BoundaryPointsCommand command(m_drawing);
    EXPECT_EQ(RunCadCommand(command), kDone);
    EXPECT_EQ(Questions(), (std::vector<std::string>{"Area = 10000.000 m\xB2\nLabel Area ?"}));
    EXPECT_EQ(InventoryOf(m_drawing).texts.size(), 1u);
}

// ---- View 2 Pts Brg/Dist -----------------------------------------------------------------------

TEST_F(SubdivisionTest, ViewTwoPointsShowsBearingAndDistanceOfTwoPoints) {
    m_build.Point(0, 0);
    m_build.Point(30, 40);
    // The second pick misses first and is asked again; then a new first
    // pick is cancelled.
    m_view->m_script = {{1, 0, 0}, {1, 10, 10}, {1, 30, 40}, {0}};
    ViewTwoPointsCommand command(m_drawing);
    EXPECT_EQ(RunCadCommand(command), kFailed);
    EXPECT_EQ(StatusTexts(1).back(), "Brg   36.5212    Dist  50.000    ");
    EXPECT_TRUE(m_view->m_script.empty());
    // Empty ground makes no point.
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 2u);
}

// ---- Total Dist -------------------------------------------------------------------------

TEST_F(SubdivisionTest, TotalDistLabelsTheLengthOfTheStraightChainBetweenTwoStations) {
    SurveyLineJob job;
    for (const auto& [name, y] : {std::pair{"A", 0.0}, {"B", 100.0}, {"C", 250.0}, {"D", 400.0}})
        job.AddStation(name, 0.0, y);
    job.AddStation("E", 300.0, 0.0);
    job.AddJobLine("A", "B", 0.0, 100.0);
    job.AddJobLine("B", "C", 0.0, 150.0);
    job.AddJobLine("A", "E", 90.0, 300.0);
    m_view->SnapToStationsOf(*theMapObj(), 1.0);
    // A miss; A to E (no chain of two lines or more); No; then Yes; then
    // the first pick is cancelled.
    m_view->m_script = {{1, 50, 50}, {1, 0, 0}, {1, 300, 0}, {1, 0, 0}, {1, 0, 250},
                        {1, 0, 0}, {1, 0, 250}, {0}};
    m_messages.m_answers = {kNo, kYes};
    TotalDistCommand command(m_drawing);
    EXPECT_EQ(RunCadCommand(command), kFailed);
    EXPECT_TRUE(m_view->m_script.empty());
    const std::vector<std::string> panes = StatusTexts(0);
    EXPECT_EQ(std::count(panes.begin(), panes.end(), std::string(kTotalDistNoStation)), 1);
    EXPECT_EQ(std::count(panes.begin(), panes.end(), std::string(kLineRouteFailed)), 1);
    const std::string asked = "Total Distance For A - C\n(A,B,C ) = ( 250.000 )\nLabel ?";
    EXPECT_EQ(Questions(), (std::vector<std::string>{asked, asked}));
    EXPECT_EQ(m_messages.m_calls.back().caption, "Confirmation");
    const std::vector<GraphicText*> texts = InventoryOf(m_drawing).texts;
    ASSERT_EQ(texts.size(), 1u);
    std::string value;
    texts[0]->GetAttribute()->GetText(value);
    EXPECT_EQ(value, "( 250.000 )");
    EXPECT_EQ(texts[0]->GetColour(), kTotalDistColour);
    EXPECT_FLOAT_EQ(texts[0]->GetHeight(), kTotalDistHeight);
}

}  // namespace
