// Interactive line input and vertex edits of a line over a scripted drawing
// window: which picks they ask for, what they accept, the vertex chains they
// build, the current point they leave and what they show.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/LineInput.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "support/ScriptedCadScene.h"

namespace {

using InputCallKind = RecordedInputCall::Kind;

// Drives the line's input and edit methods from a scripted window: a test lays points in the
// drawing, fills the view's script with pick answers, calls a method and then checks its answer
// code, the vertex chain, the prompts and the current point. Lines made by NewLine belong to the
// fixture until File hands them to the drawing, so a test files a line before ExpectSound if the
// checks are to cover it. The current point is shared state that carries over from one input to
// the next: for several inputs it decides whether a first point is asked for at all.
class LineInputTest : public ScriptedCadTest {
protected:
    // A line not yet filed; the test files or drops it.
    Linear& NewLine() {
        // The vector holds pointers, so a reference given out stays valid when later calls make
        // the vector grow. The chaining test keeps four such lines at once.
        m_lines.push_back(std::make_unique<Linear>());
        return *m_lines.back();
    }
    // File the line so that the drawing's checks see it.
    void File(Linear& line) {
        // Releasing passes the line to the drawing and leaves a null slot behind, which the
        // destructor has to skip. A line that is not in the vector, such as one from m_build,
        // matches nothing and stays as it was.
        for (auto& owned : m_lines)
            if (owned.get() == &line) m_drawing.AddLine(owned.release());
    }
    // Copies the coordinates out, for tests that expect a position where no point existed
    // beforehand and so have no Location to compare with.
    static std::vector<WorldPoint> Vertices(const Linear& line) {
        std::vector<WorldPoint> out;
        for (const Location* v : line.GetVertices()) {
            WorldPoint p;
            v->GetXY(p.x, p.y);
            out.push_back(p);
        }
        return out;
    }
    // Gives the kinds in the order of asking, which shows whether an input began with a
    // first-point pick or went straight to a rubber line.
    std::vector<InputCallKind> InputKinds() const {
        std::vector<InputCallKind> kinds;
        for (const auto& call : m_view->m_inputs) kinds.push_back(call.kind);
        return kinds;
    }
    void ExpectSound() { EXPECT_TRUE(DrawingFaults(m_drawing).empty()); }
    // Unfiled lines still hang on points of the drawing, so they are detached before the vector
    // destroys them. This body runs before the base fixture's members go, while the drawing and
    // its points still exist.
    ~LineInputTest() override {
        for (auto& line : m_lines)
            if (line) line->DetachFromPoints(0);
    }
    std::vector<std::unique_ptr<Linear>> m_lines;
};

// Compares exactly, without a tolerance: it is used where a pick must come through unsnapped or
// rounded to a whole spacing, and a small shift would be an error.
bool SameXY(const WorldPoint& p, double x, double y) { return p.x == x && p.y == y; }

// ---- Two-point line ------------------------------------------------------------

TEST_F(LineInputTest, TwoPointLineSkipsItsOwnFirstPointAndShowsTheReadout) {
    // From A to B is 30 in x and 40 in y, which gives the distance of 50; the bearing counts from
    // the y axis, as atan(30/40) is 36.87 degrees.
    Discrete* a = m_build.Point(100.0, 100.0);
    Discrete* b = m_build.Point(130.0, 140.0);
    // An empty place, then the first point again: two attempts, then B.
    m_view->m_script = {{1, 100.2, 100.1}, {1, 500.0, 500.0}, {1, 100.1, 100.0}, {1, 130.0, 140.0}};
    // The first pick lies 0.2 and 0.1 off A and still takes A. The third lies just as close, but A
    // is already the first vertex, so it counts as a miss like the empty place.
    Linear& line = NewLine();
    EXPECT_EQ(line.InputTwoPoint(), 1);
    EXPECT_EQ(line.GetVertices(), (std::vector<Location*>{a->GetLocation(), b->GetLocation()}));
    EXPECT_EQ(InputKinds(), (std::vector<InputCallKind>{InputCallKind::PickPoint,
                                                        InputCallKind::RubberLine,
                                                        InputCallKind::RubberLine,
                                                        InputCallKind::RubberLine}));
    // Bearing 36 deg 52 min 11.6 sec, distance 50.
    EXPECT_EQ(StatusTexts(1), (std::vector<std::string>{"Br 36.5212 Dist 50.000"}));
    // Each unusable position says so.
    EXPECT_EQ(StatusTexts(0), (std::vector<std::string>{kPickFirstPoint, kPickSecondPoint, kPointNotFound,
                                                        kPointNotFound}));
    // The end point becomes current, which is what lets the next two-point line start without a
    // first pick.
    EXPECT_EQ(m_drawing.GetCurrentLocation(), b->GetLocation());
    File(line);
    ExpectSound();
}

TEST_F(LineInputTest, TwoPointLineGivesUpQuietlyAfterTenUnusablePositions) {
    m_build.Point(100.0, 100.0);
    m_view->m_script = {{1, 100.0, 100.0}};
    // Two more misses are scripted than the input may use, so the count of asks below shows that
    // the input stopped by itself and did not just run out of script.
    for (int i = 0; i < kSecondPointAttempts + 2; ++i) m_view->m_script.push_back({1, 300.0 + i, 300.0});
    Linear& line = NewLine();
    EXPECT_EQ(line.InputTwoPoint(), 0);
    // Giving up leaves the first vertex in the line, so a caller that gets 0 still holds a line
    // attached to that point.
    EXPECT_EQ(line.GetVertices().size(), 1u);
    EXPECT_EQ(m_view->m_inputs.size(), 1u + kSecondPointAttempts);
    EXPECT_TRUE(StatusTexts(1).empty());
}

// The current point chains the input; Esc at the second pick clears it, an
// abort keeps it.
TEST_F(LineInputTest, TwoPointLinesChainThroughTheCurrentPoint) {
    Discrete* a = m_build.Point(100.0, 100.0);
    Discrete* b = m_build.Point(200.0, 100.0);
    Discrete* c = m_build.Point(200.0, 200.0);
    // The first two answers serve the first line. The second line starts at B and uses one pick,
    // and the last two lines start at C and get one answer each: 3 for the abort, 0 for Esc.
    m_view->m_script = {{1, 100.0, 100.0}, {1, 200.0, 100.0}, {1, 200.0, 200.0}, {3}, {0}};
    Linear& first = NewLine();
    Linear& second = NewLine();
    Linear& aborted = NewLine();
    Linear& cancelled = NewLine();
    EXPECT_EQ(first.InputTwoPoint(), 1);
    EXPECT_EQ(second.InputTwoPoint(), 1);
    EXPECT_EQ(second.GetVertices().front(), b->GetLocation());
    // The abort's code comes back unchanged and C stays current, so the line after it again starts
    // at C without a first pick.
    EXPECT_EQ(aborted.InputTwoPoint(), 3);
    EXPECT_EQ(m_drawing.GetCurrentLocation(), c->GetLocation());
    EXPECT_EQ(cancelled.InputTwoPoint(), 0);
    EXPECT_EQ(m_drawing.GetCurrentLocation(), nullptr);
    // Only the very first line asked for its first point.
    EXPECT_EQ(m_view->m_inputs[0].kind, InputCallKind::PickPoint);
    // Five answers were consumed: one point pick and four rubber lines, the last two belonging to
    // the lines that were given up.
    for (size_t i = 1; i < m_view->m_inputs.size(); ++i)
        EXPECT_EQ(m_view->m_inputs[i].kind, InputCallKind::RubberLine);
    EXPECT_EQ(first.GetVertices().front(), a->GetLocation());
}

TEST_F(LineInputTest, TwoPointLineMakesAPointOnAConstructionIntersection) {
    m_build.Point(100.0, 100.0);
    // One segment runs along y = 150 and the other along x = 150, so they cross at (150, 150). The
    // second pick at (150.3, 149.8) is near the crossing but not on it.
    m_drawing.GetGeometry().AddWorkSegment(140.0, 150.0, 160.0, 150.0);
    m_drawing.GetGeometry().AddWorkSegment(150.0, 140.0, 150.0, 160.0);
    m_view->m_script = {{1, 100.0, 100.0}, {1, 150.3, 149.8}};
    Linear& line = NewLine();
    EXPECT_EQ(line.InputTwoPoint(), 1);
    const auto v = Vertices(line);
    ASSERT_EQ(v.size(), 2u);
    // The crossing is computed, so it is compared with a tolerance, unlike the picks that are
    // taken over as given.
    EXPECT_NEAR(v[1].x, 150.0, 1e-9);
    EXPECT_NEAR(v[1].y, 150.0, 1e-9);
    // One point was there before and the crossing adds the second, so the new vertex carries a
    // point of the drawing.
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 2u);
    File(line);
    ExpectSound();
}

// The answer depends on the method: a failed first pick gives 2 from the two-point input and from
// the input from a first point, but 0 from the polyline. Callers cannot treat the codes alike.
TEST_F(LineInputTest, FirstPickNotAPointAnswersTwo) {
    m_view->m_script = {{2}};
    EXPECT_EQ(NewLine().InputTwoPoint(), 2);
    m_view->m_script = {{0}};
    EXPECT_EQ(NewLine().InputFromFirstPoint(), 2);
    m_view->m_script = {{0}};
    EXPECT_EQ(NewLine().InputPolyline(), 0);
}

// ---- Input from a first point ------------------------------------------------------

TEST_F(LineInputTest, InputFromFirstPointNeverSnapsItsSecondPosition) {
    Discrete* a = m_build.Point(100.0, 100.0);
    Discrete* b = m_build.Point(120.0, 100.0);
    m_drawing.SetCurrentLocation(a->GetLocation());
    // The pick is only 0.2 from B, closer than the 0.22 at which the two-point test still finds
    // its first point, yet B must not be taken.
    m_view->m_script = {{1, 120.2, 100.0}};
    Linear& line = NewLine();
    EXPECT_EQ(line.InputFromFirstPoint(), 1);
    ASSERT_EQ(line.GetVertices().size(), 2u);
    EXPECT_NE(line.GetVertices()[1], b->GetLocation());
    EXPECT_TRUE(SameXY(Vertices(line)[1], 120.2, 100.0));
    EXPECT_EQ(m_drawing.GetCurrentLocation(), line.GetVertices()[1]);
    // A and B plus one new point at the picked place, which also becomes the current point.
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 3u);
    // No first pick: the input went straight to the rubber line.
    ASSERT_EQ(m_view->m_inputs.size(), 1u);
    EXPECT_EQ(m_view->m_inputs[0].kind, InputCallKind::RubberLine);
    File(line);
    ExpectSound();
}

// With no current point the first pick is asked for and its point becomes current. Esc at the
// second position then leaves it so, whereas the same Esc in the two-point input clears the
// current point.
TEST_F(LineInputTest, InputFromFirstPointCancelledKeepsThePickedPointCurrent) {
    Discrete* a = m_build.Point(100.0, 100.0);
    m_view->m_script = {{1, 100.0, 100.0}, {0}};
    Linear& line = NewLine();
    EXPECT_EQ(line.InputFromFirstPoint(), 0);
    EXPECT_EQ(m_drawing.GetCurrentLocation(), a->GetLocation());
    EXPECT_EQ(StatusTexts(0).front(), kPickFirstPoint);
}

// ---- Polyline ----------------------------------------------------------------------

TEST_F(LineInputTest, PolylineKeepsAskingWhereNothingLiesAndClearsTheCurrentPoint) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* b = m_build.Point(30.0, 40.0);
    Discrete* c = m_build.Point(30.0, 80.0);
    m_drawing.SetCurrentLocation(a->GetLocation());
    // Two empty places, B, B once more, C and the end. Picking B again straight after it was added
    // counts as a miss, so the chain never gets the same vertex twice in a row.
    m_view->m_script = {{1, 10.0, 10.0}, {1, 20.0, 20.0}, {1, 30.0, 40.0},
                        {1, 30.0, 40.0}, {1, 30.0, 80.0}, {0}};
    Linear& line = NewLine();
    // Ending with 0 is the normal way to finish a polyline: three vertices make it a success, and
    // the answer is 1.
    EXPECT_EQ(line.InputPolyline(), 1);
    EXPECT_EQ(line.GetVertices(), (std::vector<Location*>{a->GetLocation(), b->GetLocation(),
                                                          c->GetLocation()}));
    EXPECT_EQ(StatusTexts(0), (std::vector<std::string>{
                                  "1 Points In Polyline, Pick Next Point........", kPointNotFound,
                                  kPointNotFound, "2 Points In Polyline, Pick Next Point........",
                                  kPointNotFound, "3 Points In Polyline, Pick Next Point........"}));
    // One readout for each leg added: (0, 0) to (30, 40) is 50 long, then 40 straight along y,
    // which reads as bearing 0. The misses add no readout.
    EXPECT_EQ(StatusTexts(1), (std::vector<std::string>{"Br 36.5212 Dist 50.000",
                                                        "Br 0.0000 Dist 40.000"}));
    // Unlike the two-point line, a finished polyline leaves no current point, so the next input
    // does not continue from its end.
    EXPECT_EQ(m_drawing.GetCurrentLocation(), nullptr);
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 3u);
    File(line);
    ExpectSound();
}

// One vertex makes no line, so leaving after the first pick gives 0 even though that pick
// succeeded.
TEST_F(LineInputTest, PolylineOfOnePointAnswersZero) {
    m_build.Point(0.0, 0.0);
    m_view->m_script = {{1, 0.0, 0.0}, {3}};
    EXPECT_EQ(NewLine().InputPolyline(), 0);
}

// ---- Include and exclude -------------------------------------------------------------

TEST_F(LineInputTest, IncludedPointsGoBetweenTheSegmentEndsInOrder) {
    Discrete* s = m_build.Point(0.0, 0.0);
    Discrete* e = m_build.Point(100.0, 0.0);
    Discrete* p1 = m_build.Point(20.0, 10.0);
    Discrete* p2 = m_build.Point(40.0, 10.0);
    Discrete* p3 = m_build.Point(60.0, 10.0);
    Linear* line = m_build.Line({s, e});
    // With point snap on an empty place is asked again.
    m_view->m_script = {{1, 20.0, 10.0}, {1, 30.0, 30.0}, {1, 40.0, 10.0}, {1, 60.0, 10.0}, {0}};
    // The two locations name the segment to open. Each accepted point becomes the new start of
    // what is left, so the order of picking is the order along the line, and the closing Esc gives
    // 0.
    EXPECT_EQ(line->IncludePoint(s->GetLocation(), e->GetLocation()), 0);
    EXPECT_EQ(line->GetVertices(),
              (std::vector<Location*>{s->GetLocation(), p1->GetLocation(), p2->GetLocation(),
                                      p3->GetLocation(), e->GetLocation()}));
    ASSERT_EQ(m_view->m_inputs.size(), 5u);
    EXPECT_EQ(m_view->m_inputs[0].kind, InputCallKind::TwoRubberLines);
    // The two rubber lines hang on the segment's ends, here (0, 0) and (100, 0).
    EXPECT_EQ(m_view->m_inputs[0].values, (std::vector<double>{0.0, 0.0, 100.0, 0.0}));
    // The fourth ask follows P1, a miss and P2, so its start has moved to P2 at (40, 10) while the
    // end stays at (100, 0).
    EXPECT_EQ(m_view->m_inputs[3].values, (std::vector<double>{40.0, 10.0, 100.0, 0.0}));
    EXPECT_EQ(StatusTexts(0), (std::vector<std::string>(3, kPointFound)));
    // IncludePoint was called directly on a line that is already in the drawing, so the test
    // gathers its cells after the change and reindexes it before the drawing is checked.
    std::vector<int32_t> keys;
    m_drawing.GetLineCells(*line, keys);
    m_drawing.ReindexLine(line, keys);
    ExpectSound();
}

// Bare while the input runs; at its end the vertex gets a plain point the
// drawing owns.
TEST_F(LineInputTest, IncludeWithoutPointSnapAddsABareVertex) {
    Discrete* s = m_build.Point(0.0, 0.0);
    Discrete* e = m_build.Point(100.0, 0.0);
    Linear* line = m_build.Line({s, e});
    m_drawing.SetPointSnap(0);
    m_view->m_script = {{1, 50.0, 5.0}, {0}};
    bool bareWhileAsking = false;
    // The callback looks at the line while the input is asking. At the first ask there are still
    // two vertices, so the size test keeps it from reading the end vertex as the new one.
    m_view->m_during = [&] {
        if (line->GetVertices().size() == 3)
            bareWhileAsking = line->GetVertices()[1]->GetPointFeature() == nullptr;
    };
    line->IncludePoint(s->GetLocation(), e->GetLocation());
    // The callback refers to locals of this test, so it is taken off as soon as the input has
    // returned.
    m_view->m_during = nullptr;
    EXPECT_TRUE(bareWhileAsking);
    ASSERT_EQ(line->GetVertices().size(), 3u);
    EXPECT_EQ(StatusTexts(0), (std::vector<std::string>{kNewPointCreated}));
    // The cast checks that the vertex now has a real point feature, and type code 0 is the plain
    // point.
    auto* given = dynamic_cast<Discrete*>(line->GetVertices()[1]->GetPointFeature());
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->GetTypeCode(), 0);
    std::vector<int32_t> keys;
    m_drawing.GetLineCells(*line, keys);
    m_drawing.ReindexLine(line, keys);
    ExpectSound();
}

// The end location belongs to a point the line does not pass through, so no segment matches and
// the method returns before it asks for a pick.
TEST_F(LineInputTest, IncludeIntoASegmentTheLineLacksDoesNothing) {
    Discrete* s = m_build.Point(0.0, 0.0);
    Discrete* e = m_build.Point(100.0, 0.0);
    Discrete* other = m_build.Point(300.0, 0.0);
    Linear* line = m_build.Line({s, e});
    EXPECT_EQ(line->IncludePoint(s->GetLocation(), other->GetLocation()), 0);
    EXPECT_TRUE(m_view->m_inputs.empty());
    EXPECT_EQ(line->GetVertices().size(), 2u);
}

// Taking one of two vertices away would leave no line, so the whole line is deleted. The second
// scripted pick is never asked for, because the line it would edit is gone.
TEST_F(LineInputTest, ExcludingFromATwoPointLineDeletesItAndEnds) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* b = m_build.Point(100.0, 0.0);
    Linear* line = m_build.Line({a, b});
    m_view->m_script = {{1, 0.0, 0.0}, {1, 100.0, 0.0}};
    EXPECT_EQ(line->ExcludePoint(), 1);
    EXPECT_EQ(m_view->m_inputs.size(), 1u);
    // The drawing keeps the deleted line, so the pointer can still be used for this question,
    // while the inventory no longer lists it.
    EXPECT_TRUE(m_drawing.HoldsDeleted(line));
    EXPECT_TRUE(InventoryOf(m_drawing).lines.empty());
    EXPECT_TRUE(a->GetAttachedLines().empty());
    EXPECT_EQ(StatusTexts(0).front(), kExcludeWhichPoint);
    ExpectSound();
}

// With three vertices there is still a line after the first exclusion, so the input goes on asking
// until Esc, which gives 2 where the deletion gave 1.
TEST_F(LineInputTest, ExcludingAnInnerVertexThenCancellingAnswersTwo) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* b = m_build.Point(50.0, 0.0);
    Discrete* c = m_build.Point(100.0, 0.0);
    Linear* line = m_build.Line({a, b, c});
    m_view->m_script = {{1, 50.0, 0.0}, {0}};
    EXPECT_EQ(line->ExcludePoint(), 2);
    EXPECT_EQ(line->GetVertices(), (std::vector<Location*>{a->GetLocation(), c->GetLocation()}));
    // The excluded point stays in the drawing but must no longer list the line among its attached
    // ones.
    EXPECT_TRUE(b->GetAttachedLines().empty());
    ExpectSound();
}

// ---- Append --------------------------------------------------------------------------

TEST_F(LineInputTest, AppendOnAnEmptyLineSnapsAPointToCreateFirst) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* b = m_build.Point(50.0, 0.0);
    Discrete* c = m_build.Point(50.0, 50.0);
    m_view->m_script = {{1, 0.0, 0.0}, {1, 10.0, 10.0}, {1, 50.0, 0.0}, {1, 50.0, 50.0}, {0}};
    Linear& line = NewLine();
    // The first pick gives the empty line its start and the later ones extend it. Esc after points
    // were added gives 0.
    EXPECT_EQ(line.AppendFromLastPoint(), 0);
    EXPECT_EQ(line.GetVertices(), (std::vector<Location*>{a->GetLocation(), b->GetLocation(),
                                                          c->GetLocation()}));
    const auto shown = StatusTexts(0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), kSnapToCreate);
    // Four answers follow the first pick, yet the prompt comes twice, so it is not repeated for
    // each ask.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string(kSnapToAppend)), 2);
    // Only existing points: the empty place made none.
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 3u);
    File(line);
    ExpectSound();
}

TEST_F(LineInputTest, AppendWhoseFirstPickFailsAnswersTwo) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* b = m_build.Point(50.0, 0.0);
    Linear* line = m_build.Line({a, b});
    // Nothing was appended before the input ended, and 2 tells this apart from the 0 given after
    // at least one point.
    m_view->m_script = {{3}};
    EXPECT_EQ(line->AppendFromLastPoint(), 2);
    ASSERT_EQ(m_view->m_inputs.size(), 1u);
    // The rubber line starts at the last vertex, (50, 0), so the line grows from its end and not
    // from its start.
    EXPECT_EQ(m_view->m_inputs[0].values, (std::vector<double>{50.0, 0.0}));
}

// ---- Digitising ------------------------------------------------------------------------

TEST(RoundToSpacingTest, RoundsToWholeSpacingsAndLeavesSpacingsBelowOne) {
    struct Case {
        double spacing, value, expected;
    };
    // A half goes down: 1235 becomes 1230. A spacing of 10.5 works as 10, since steps of 10.5
    // could not give 1240. At spacing 1, 7.75 gives 7 and not the nearer 8, so the fraction is
    // dropped. Below 1, zero and negative spacings included, the value is returned untouched.
    const Case cases[] = {
        {10.0, 1234.9, 1230.0}, {10.0, 1236.0, 1240.0},   {10.0, -1236.0, -1240.0},
        {10.0, 1235.0, 1230.0}, {10.5, 1236.0, 1240.0},   {0.5, 1234.9, 1234.9},
        {0.0, 7.25, 7.25},      {-1.0, 7.25, 7.25},      {1.0, 7.75, 7.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundToSpacing(c.spacing, c.value), c.expected)
            << c.spacing << " " << c.value;
}

TEST_F(LineInputTest, GridDigitisingStartsAtTheCurrentPointAndRounds) {
    Discrete* a = m_build.Point(1200.0, 1200.0);
    m_drawing.SetCurrentLocation(a->GetLocation());
    m_view->m_gridInterval = 10.0;
    // Each coordinate is rounded on its own: 1234.9 goes down to 1230 and 1236.0 up to 1240. The
    // start at the current point is not picked.
    m_view->m_script = {{1, 1234.9, 1236.0}, {0}};
    Linear& line = NewLine();
    EXPECT_EQ(line.DigitizeOnGrid(), 1);
    const auto v = Vertices(line);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(line.GetVertices()[0], a->GetLocation());
    EXPECT_TRUE(SameXY(v[1], 1230.0, 1240.0));
    File(line);
    ExpectSound();
}

TEST_F(LineInputTest, GridBelowOneLeavesPicksAsGivenAndFreehandIgnoresTheCurrentPoint) {
    Discrete* a = m_build.Point(0.0, 0.0);
    m_drawing.SetCurrentLocation(a->GetLocation());
    m_view->m_gridInterval = 0.5;
    m_view->m_script = {{1, 1234.9, 17.3}, {1, 1300.2, 17.3}, {0}};
    Linear& grid = NewLine();
    EXPECT_EQ(grid.DigitizeOnGrid(), 1);
    // Index 0 is the current point, so the picks are vertices 1 and 2.
    EXPECT_TRUE(SameXY(Vertices(grid)[1], 1234.9, 17.3));
    EXPECT_TRUE(SameXY(Vertices(grid)[2], 1300.2, 17.3));

    m_view->m_script = {{1, 500.0, 500.0}, {1, 600.0, 500.0}, {0}};
    Linear& free = NewLine();
    EXPECT_EQ(free.DigitizeFreehand(), 1);
    // The first vertex is the first pick itself, so freehand input does not start from a point
    // that is already current.
    EXPECT_TRUE(SameXY(Vertices(free)[0], 500.0, 500.0));
    EXPECT_EQ(Vertices(free).size(), 2u);
    EXPECT_EQ(StatusTexts(0).back(), kLocateFirstPoint);

    m_view->m_script = {{0}};
    // Ending before a vertex was located leaves nothing to keep, and the answer is 0 instead of 1.
    EXPECT_EQ(NewLine().DigitizeFreehand(), 0);
    File(grid);
    File(free);
    ExpectSound();
}

}  // namespace
