// The line commands of the construction geometry run over the scripted
// drawing window: the work lines they make, their prompts and read-outs,
// how picks repeat and end, the deletions, and the drawing's forwarding of
// the Line Geometry commands to its store.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "compute/AngleMath.h"
#include "drawing/GLine.h"
#include "drawing/GeometryForwarding.h"
#include "drawing/GeometryObj.h"
#include "drawing/GraphicContainer.h"
#include "entry/PointInput.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "support/GeometryCommandScene.h"

namespace {

using LgInput = RecordedInputCall::Kind;
using LgStrings = std::vector<std::string>;

constexpr double kLgPi = 3.14159265358979323846;

// For expected bearings given in plain degrees. Typed bearings are packed degrees, minutes and
// seconds, and go through DmsToRadiansValue instead, so the two conversions must not be swapped.
double LgRadians(double degrees) { return degrees * kLgPi / 180.0; }

// Whether the line runs at the bearing (radians), either way along it.
bool RunsAtBearing(const GLine& line, double bearing) {
    // Bearings run clockwise from north with y to the north, so the unit vector at a bearing is
    // (sin, cos). The expression is the cross product with that vector and vanishes when the two
    // are parallel; fabs makes the sense along the line irrelevant. At 90 degrees it comes down to
    // -dy, so dy has to be zero.
    double dx = 0.0, dy = 0.0;
    line.GetDirection(dx, dy);
    return std::fabs(dx * std::cos(bearing) - dy * std::sin(bearing)) < 1e-9;
}

// Whether the infinite line passes within a micrometre of the point.
bool Through(const GLine& line, double x, double y) {
    // The sum is a distance in metres when (a, b) has unit length, and the 1e-6 limit is read on
    // that basis. The line's end points play no part, so a point far beyond a limited segment
    // still counts.
    double a = 0.0, b = 0.0, c = 0.0;
    line.GetNormalForm(a, b, c);
    return std::fabs(a * x + b * y + c) < 1e-6;
}

bool LgContains(const LgStrings& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Tests reach new lines by index, relying on Lines() giving them in the order they were added:
// after one Cross the first new line is at index 2, after two it is at index 4.
class LineGeometryTest : public GeometryCommandTest {
protected:
    LgStrings Pane(int pane) const { return StatusTexts(pane); }
    // The kinds come in the order the command asked for them. The recording keeps growing over a
    // test, so a test that runs several commands clears m_inputs before it compares the whole
    // list.
    std::vector<LgInput> InputKinds() const {
        std::vector<LgInput> kinds;
        for (const auto& call : m_view->m_inputs) kinds.push_back(call.kind);
        return kinds;
    }
    // The lines added after the first `skip`.
    std::vector<GLine*> LinesAfter(size_t skip) {
        std::vector<GLine*> lines = Lines();
        // The min keeps the erase inside the vector: a skip larger than the count gives an empty
        // result instead of an iterator past the end.
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(std::min(skip, lines.size())));
        return lines;
    }
    // The store holds its elements through smart pointers, so the returned pointer is borrowed and
    // must not be dereferenced once the element has been removed.
    GLine* LineThrough(double x1, double y1, double x2, double y2) {
        return Geometry().AddWorkLineThroughPoints(x1, y1, x2, y2);
    }
};

// ---- Brg At Point ------------------------------------------------------------------

TEST_F(LineGeometryTest, BearingAtPointThroughAPointOrAnIntersection) {
    // The pick is deliberately a few tenths off its target, so a line that passes exactly through
    // the target shows that the pick was snapped.
    struct Case {
        const char* name;
        double bearing;  // as typed, packed
        double pickX, pickY;
        double wantX1, wantY1, wantX2, wantY2;  // the line clipped to the window
    };
    // A negative bearing asks for an east-west line whatever its size: -1 and -7.5 both expect y =
    // 100 from border to border. The window spans 0 to 1000 in both directions.
    const Case cases[] = {
        {"45 deg at the point", 45.0, 100.3, 100.2, 0.0, 0.0, 1000.0, 1000.0},
        {"-1 east-west at the point", -1.0, 100.3, 100.2, 0.0, 100.0, 1000.0, 100.0},
        {"below -1 east-west too", -7.5, 100.3, 100.2, 0.0, 100.0, 1000.0, 100.0},
        {"north at the intersection", 0.0, 400.4, 600.3, 400.0, 0.0, 400.0, 1000.0},
    };
    // The point and the crossing serve every case and the lines made pile up, which is why each
    // round counts the lines beforehand and looks just at what came after.
    m_build.Point(100.0, 100.0);
    Cross(400.0, 600.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Lines().size();
        m_view->m_inputs.clear();
        // A scripted entry is the answer code followed by the values delivered with it. Code 1
        // supplies an input; here the closing {0} answers the pick of the next round, and its code
        // becomes the command's return value.
        Script({{1, c.pickX, c.pickY}, {1, c.bearing}, {0}});
        EXPECT_EQ(m_drawing.GeoBearingAtPoint(), 0);
        const std::vector<GLine*> added = LinesAfter(before);
        ASSERT_EQ(added.size(), 1u);
        // Typed bearings convert with the general degree factor, a few
        // hundred-thousandths of a metre off the exact line at the border.
        EXPECT_NEAR(added[0]->GetX1(), c.wantX1, 1e-3);
        EXPECT_NEAR(added[0]->GetY1(), c.wantY1, 1e-3);
        EXPECT_NEAR(added[0]->GetX2(), c.wantX2, 1e-3);
        EXPECT_NEAR(added[0]->GetY2(), c.wantY2, 1e-3);
        // The anchor follows from the pick: x = 100.3 belongs to the drawn point (100, 100), x =
        // 400.4 to the crossing (400, 600). The tight tolerance holds here because a small error
        // in the bearing turns the line about this anchor and does not move it off.
        EXPECT_TRUE(Through(*added[0], c.pickX < 300.0 ? 100.0 : 400.0,
                            c.pickX < 300.0 ? 100.0 : 600.0));
        // Negative entries are a request for east-west, not an angle to convert, so those cases
        // rest on the coordinates checked above.
        if (c.bearing >= 0.0) {
            EXPECT_TRUE(RunsAtBearing(*added[0], DmsToRadiansValue(c.bearing)));
        }
        // The second PickPoint is the one answered with {0}: after adding a line the command goes
        // round again instead of returning.
        EXPECT_EQ(InputKinds(), (std::vector<LgInput>{LgInput::PickPoint, LgInput::Bearing,
                                                      LgInput::PickPoint}));
    }
    EXPECT_EQ(Pane(0).front(), "Locate The Point....");
}

TEST_F(LineGeometryTest, BearingAtPointPicksAgainUntilSomethingSnaps) {
    Cross(400.0, 600.0);
    // The pick at (700, 700) is near neither a point nor a crossing and is asked again. The next
    // snaps to (400, 600), takes bearing 90 and adds the line; {2} then answers the second round's
    // pick and is returned as it stands.
    Script({{1, 700.0, 700.0}, {1, 400.2, 599.9}, {1, 90.0}, {2}});
    EXPECT_EQ(m_drawing.GeoBearingAtPoint(), 2);
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_TRUE(Through(*Lines()[2], 400.0, 600.0));
    EXPECT_TRUE(RunsAtBearing(*Lines()[2], DmsToRadiansValue(90.0)));
    // The prompt once per round, not per missed pick; the abort ends it.
    const LgStrings pane = Pane(0);
    EXPECT_EQ(std::count(pane.begin(), pane.end(), "Locate The Point...."), 2);
    // A bearing dialog abandoned ends the command with its answer.
    m_view->m_inputs.clear();
    // The pick snaps, but {0} now answers the bearing dialog. The command returns at once without
    // another pick, and the count stays at three lines.
    Script({{1, 400.2, 599.9}, {0}});
    EXPECT_EQ(m_drawing.GeoBearingAtPoint(), 0);
    EXPECT_EQ(Lines().size(), 3u);
}

// ---- Snap Two Point, Two Intersects, Fix On Line ----------------------------------------

TEST_F(LineGeometryTest, SnapTwoPointRepeatsEachPickUntilItSnapsToAPoint) {
    m_build.Point(100.0, 100.0);
    m_build.Point(200.0, 150.0);
    // Read in order: a miss, a snap to (100, 100), a miss, a snap to (200, 150), and the end at
    // the next round's first pick. A miss on the second point does not discard the first.
    Script({{1, 400.0, 400.0}, {1, 100.2, 100.1}, {1, 300.0, 300.0}, {1, 200.0, 150.2}, {0}});
    EXPECT_EQ(m_drawing.GeoSnapTwoPoints(), 0);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(Through(*Lines()[0], 100.0, 100.0));
    EXPECT_TRUE(Through(*Lines()[0], 200.0, 150.0));
    EXPECT_EQ(InputKinds(), (std::vector<LgInput>{LgInput::PickPoint, LgInput::PickPoint,
                                                  LgInput::RubberLine, LgInput::RubberLine,
                                                  LgInput::PickPoint}));
    // Both rubber lines start at the snapped first point.
    EXPECT_EQ(m_view->m_inputs[2].values, (std::vector<double>{100.0, 100.0}));
    EXPECT_EQ(m_view->m_inputs[3].values, (std::vector<double>{100.0, 100.0}));
    const LgStrings pane = Pane(0);
    EXPECT_TRUE(LgContains(pane, "Locate First Point...."));
    EXPECT_TRUE(LgContains(pane, "Locate Second Point...."));
    // The read-out is from the first point to the second: 100 east and 50 north give sqrt(12500) =
    // 111.803, and a bearing of 63.435 degrees, which is 63 degrees 26 minutes 06 seconds, shown
    // packed as 63.2606.
    EXPECT_EQ(Pane(1).back(), "Br 63.2606 Dist 111.803");
}

TEST_F(LineGeometryTest, TwoIntersectsJoinsTwoCrossings) {
    Cross(100.0, 100.0);
    Cross(300.0, 300.0);
    // A miss on the second pick asks again from the first crossing.
    Script({{1, 100.3, 99.8}, {1, 200.0, 200.0}, {1, 299.7, 300.2}, {0}});
    EXPECT_EQ(m_drawing.GeoTwoIntersects(), 0);
    ASSERT_EQ(Lines().size(), 5u);
    EXPECT_TRUE(Through(*Lines()[4], 100.0, 100.0));
    EXPECT_TRUE(Through(*Lines()[4], 300.0, 300.0));
    // The second prompt appears once although that pick was made twice, so a miss is silent. The
    // last entry belongs to the round that {0} ends.
    EXPECT_EQ(Pane(0), (LgStrings{"Locate First Intersect....", "Locate Second Intersect....",
                                  "Locate First Intersect...."}));
    // The third input is the repeated second pick. Its rubber line is anchored at the snapped
    // crossing, not at the raw pick (100.3, 99.8).
    EXPECT_EQ(m_view->m_inputs[2].values, (std::vector<double>{100.0, 100.0}));
}

// The picks are the current input source's: typed coordinates serve too.
TEST_F(LineGeometryTest, TwoIntersectsTakesTypedCoordinates) {
    Cross(100.0, 100.0);
    Cross(300.0, 300.0);
    // The new input source is handed over as a unique_ptr. With it in place the second point is
    // asked for by coordinates as well, so no rubber line appears among the recorded kinds.
    SetInputProcessor(std::make_unique<CoordinatePointInput>());
    Script({{1, 100.3, 99.8}, {1, 299.7, 300.2}, {0}});
    EXPECT_EQ(m_drawing.GeoTwoIntersects(), 0);
    ASSERT_EQ(Lines().size(), 5u);
    EXPECT_TRUE(Through(*Lines()[4], 100.0, 100.0));
    EXPECT_TRUE(Through(*Lines()[4], 300.0, 300.0));
    EXPECT_EQ(InputKinds(), (std::vector<LgInput>(3, LgInput::ByXY)));
}

TEST_F(LineGeometryTest, FixOnLineFollowsTheDrawnSegment) {
    // One drawn line of two segments. The pick at (300.2, 300) is beside the upright second
    // segment, and (200, 150.3) is just above the middle of the first, so each work line has to
    // follow the segment picked and not the line as a whole.
    m_build.Line({m_build.Point(100.0, 100.0), m_build.Point(300.0, 200.0),
                  m_build.Point(300.0, 400.0)});
    Script({{1, 300.2, 300.0}, {1, 200.0, 150.3}, {0}});
    EXPECT_EQ(m_drawing.GeoFixOnLine(), 0);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0]->GetX1(), 300.0);
    EXPECT_EQ(Lines()[0]->GetX2(), 300.0);
    EXPECT_TRUE(Through(*Lines()[1], 100.0, 100.0));
    EXPECT_TRUE(Through(*Lines()[1], 300.0, 200.0));
    EXPECT_EQ(Pane(0).front(), "Locate A Line..");
}

// ---- Parallel Line ------------------------------------------------------------------------

TEST_F(LineGeometryTest, ParallelLinesAreRunningTotalsOnThePickedSide) {
    // The entries are typed one after another in the same distance dialog, and wantY holds the
    // height of the line each of them adds.
    struct Case {
        const char* name;
        double sideY;
        std::vector<double> entries;
        std::vector<double> wantY;
    };
    // Distances are measured from the picked line at y = 500, not from the last line added: 5 then
    // 3 gives 505 and 500 + 8 = 508. With 5 then -2 the total is 3 and the side turns, so the
    // second line is at 500 - 3 = 497.
    const Case cases[] = {
        {"5 then 3 to the north", 520.0, {5.0, 3.0}, {505.0, 508.0}},
        {"5 to the south", 480.0, {5.0}, {495.0}},
        {"a negative entry switches the side", 520.0, {5.0, -2.0}, {505.0, 497.0}},
    };
    LineThrough(100.0, 500.0, 200.0, 500.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first pick takes the work line, the second merely names the side by lying north or
        // south of it; its distance from the line has no effect on the result. Further Script
        // calls append to the same queue.
        Script({{1, 300.0, 500.3}, {1, 300.0, c.sideY}});
        for (double d : c.entries) Script({{1, d}});
        // The distance dialog closed goes back to the work line pick.
        Script({{0}, {0}});
        EXPECT_EQ(m_drawing.GeoParallelLine(), 0);
        const std::vector<GLine*> added = LinesAfter(1);
        ASSERT_EQ(added.size(), c.wantY.size());
        for (size_t i = 0; i < added.size(); ++i) {
            EXPECT_TRUE(Through(*added[i], 600.0, c.wantY[i])) << i;
            EXPECT_TRUE(RunsAtBearing(*added[i], LgRadians(90.0))) << i;
        }
        while (Lines().size() > 1) Geometry().RemoveElement(Lines().back());
    }
}

TEST_F(LineGeometryTest, ParallelLineTellsAMissedWorkLineAndPicksAgain) {
    LineThrough(100.0, 500.0, 200.0, 500.0);
    // The first pick is 200 m off the line and misses. The second finds it, the third names the
    // north side, and 2.0 gives y = 502. The two zeros close the distance dialog and then the next
    // work line pick.
    Script({{1, 300.0, 700.0}, {1, 300.0, 500.4}, {1, 300.0, 520.0}, {1, 2.0}, {0}, {0}});
    EXPECT_EQ(m_drawing.GeoParallelLine(), 0);
    // After a miss the message stands in for the prompt, which is not shown again until the next
    // round.
    EXPECT_EQ(Pane(0), (LgStrings{"Locate the Work line..", "Work Line Not Found. Try Again..",
                                  "Locate the Work line.."}));
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_TRUE(Through(*Lines()[1], 0.0, 502.0));
    EXPECT_EQ(InputKinds(), (std::vector<LgInput>{LgInput::PickPoint, LgInput::PickPoint,
                                                  LgInput::RubberLine, LgInput::ShiftDistance,
                                                  LgInput::ShiftDistance, LgInput::PickPoint}));
}

// ---- Offset Intersect ------------------------------------------------------------------

TEST_F(LineGeometryTest, OffsetIntersectAlongTheDirectionLine) {
    struct Case {
        const char* name;
        double distance;
        double bearing;  // typed
        double wantBearing;  // degrees
    };
    // The typed 45 is expected through the same conversion the command uses, turned back into
    // degrees for LgRadians. Plain 45 degrees would differ by more than the 1e-9 that
    // RunsAtBearing allows. A right angle to the east-west direction line is north-south, hence
    // 180.
    const Case cases[] = {
        {"a right angle", 30.0, -1.0, 180.0},
        {"a typed bearing, the distance taken as positive", -30.0, 45.0,
         DmsToRadiansValue(45.0) * 180.0 / kLgPi},
    };
    Cross(500.0, 500.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second pick does two jobs: it selects the east-west line through the crossing and,
        // lying east of it, sets the way the distance is laid off. That leads to x = 530 for 30
        // and for -30 alike.
        Script({{1, 500.2, 500.3}, {1, 600.0, 500.4}, {1, c.distance}, {1, c.bearing}, {0}});
        EXPECT_EQ(m_drawing.GeoOffsetIntersect(), 0);
        ASSERT_EQ(Lines().size(), 3u);
        EXPECT_TRUE(Through(*Lines()[2], 530.0, 500.0));
        EXPECT_TRUE(RunsAtBearing(*Lines()[2], LgRadians(c.wantBearing)));
        // Puts the scene back to the two crossing lines, so the next case finds its new line at
        // index 2 again.
        Geometry().RemoveElement(Lines()[2]);
    }
    EXPECT_TRUE(LgContains(Pane(0), "Select Workline For Direction !"));
    EXPECT_TRUE(LgContains(Pane(0), "Input Bearing Of Work Line.. Right Angle = -1 "));
}

TEST_F(LineGeometryTest, OffsetIntersectStartsAgainWhenTheBearingIsAbandoned) {
    Cross(500.0, 500.0);
    // The {0} abandons the bearing dialog. Unlike Bearing At Point, this command does not return
    // there but goes back to the intersection pick, which {2} then aborts; hence the prompt
    // appears twice and the result is 2.
    Script({{1, 500.2, 500.3}, {1, 600.0, 500.4}, {1, 30.0}, {0}, {2}});
    EXPECT_EQ(m_drawing.GeoOffsetIntersect(), 2);
    EXPECT_EQ(Lines().size(), 2u);
    const LgStrings pane = Pane(0);
    EXPECT_EQ(std::count(pane.begin(), pane.end(), "Locate Intersect Point.."), 2);
    EXPECT_EQ(pane.back(), "Input Processing Abort !!");
}

TEST_F(LineGeometryTest, OffsetIntersectEndsQuietlyWithoutALineThroughTheIntersection) {
    Cross(500.0, 500.0);
    LineThrough(100.0, 700.0, 200.0, 700.0);
    // The second pick does hit a work line, the one at y = 700, but that line does not pass
    // through the picked crossing (500, 500). The command returns 1 before asking for a distance,
    // so the script needs no closing entry.
    Script({{1, 500.2, 500.3}, {1, 600.0, 700.2}});
    EXPECT_EQ(m_drawing.GeoOffsetIntersect(), 1);
    EXPECT_EQ(InputKinds(), (std::vector<LgInput>{LgInput::PickPoint, LgInput::RubberLine}));
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// ---- Corner Set Back --------------------------------------------------------------------

TEST_F(LineGeometryTest, CornerSetBackOfTenAtARightAngle) {
    Cross(100.0, 500.0);
    // The picks also choose the quadrant: one lies east of the corner on the east-west line, the
    // other north of it on the north-south line. The setback of 10 is therefore laid off to (110,
    // 500) and (100, 510).
    Script({{1, 150.0, 500.2}, {1, 100.3, 560.0}, {1, 10.0}, {0}});
    EXPECT_EQ(m_drawing.GeoCornerSetBack(), 0);
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_TRUE(Through(*Lines()[2], 110.0, 500.0));
    EXPECT_TRUE(Through(*Lines()[2], 100.0, 510.0));
    EXPECT_EQ(Pane(0), (LgStrings{"Locate the first workline..", "Locate the second workline..",
                                  "Input Corner Setback Distance (End = ENTER)",
                                  "Locate the first workline.."}));
    // From (110, 500) to (100, 510) is 10 west and 10 north: bearing 315 and length 10 times the
    // square root of 2, or 14.142.
    EXPECT_EQ(Pane(1).back(), "Br 315.0000 Dist 14.142");
    EXPECT_EQ(m_view->CountOf(RecordedViewCall::Kind::Beep), 1u);
}

// Parallel work lines have no corner: refused, and the command starts again.
TEST_F(LineGeometryTest, CornerSetBackRefusesParallelWorkLines) {
    LineThrough(100.0, 500.0, 200.0, 500.0);
    LineThrough(100.0, 520.0, 200.0, 520.0);
    Script({{1, 300.0, 500.2}, {1, 300.0, 520.3}, {0}});
    EXPECT_EQ(m_drawing.GeoCornerSetBack(), 0);
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Pane(0), (LgStrings{"Locate the first workline..", "Locate the second workline..",
                                  "Error in Work Line..", "Locate the first workline.."}));
    // No distance was asked for.
    EXPECT_EQ(InputKinds(), (std::vector<LgInput>{LgInput::PickPoint, LgInput::RubberLine,
                                                  LgInput::PickPoint}));
}

// ---- Equal Parts ---------------------------------------------------------------------------

TEST_F(LineGeometryTest, EqualPartsOfAHundredMetres) {
    struct Case {
        const char* name;
        double bearing;      // typed
        double wantBearing;  // degrees
    };
    // Four parts of the 100 m between the crossings are 25 m each, giving lines at x = 125, 150
    // and 175. None is added at the two ends.
    const Case cases[] = {
        {"a typed bearing", 45.0, DmsToRadiansValue(45.0) * 180.0 / kLgPi},
        {"-1 at right angles to the joining line", -1.0, 180.0},
    };
    // The two upright lines are defined by points well below y = 500. They still cross the first
    // line at (100, 500) and (200, 500) because unlimited work lines run on past their defining
    // points.
    LineThrough(100.0, 500.0, 200.0, 500.0);
    LineThrough(100.0, 400.0, 100.0, 450.0);
    LineThrough(200.0, 400.0, 200.0, 450.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script({{1, 100.2, 500.3}, {1, 199.8, 500.2}, {1, 4.0}, {1, c.bearing}, {0}});
        EXPECT_EQ(m_drawing.GeoEqualParts(), 0);
        const std::vector<GLine*> added = LinesAfter(3);
        ASSERT_EQ(added.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(Through(*added[i], 125.0 + 25.0 * i, 500.0)) << i;
            EXPECT_TRUE(RunsAtBearing(*added[i], LgRadians(c.wantBearing))) << i;
        }
        while (Lines().size() > 3) Geometry().RemoveElement(Lines().back());
    }
    EXPECT_TRUE(LgContains(Pane(0), "Input Number Of Parts.."));
    EXPECT_TRUE(LgContains(Pane(0), "Input Bearing Of Work Lines.. Right Angle = -1 "));
}

TEST_F(LineGeometryTest, EqualPartsOfOneAddsNothing) {
    Cross(100.0, 500.0);
    Cross(200.0, 500.0);
    // N parts need N - 1 dividing lines, so one part needs none. The count of four is the two
    // lines of each Cross.
    Script({{1, 100.2, 500.3}, {1, 199.8, 500.2}, {1, 1.0}, {1, 0.0}, {0}});
    EXPECT_EQ(m_drawing.GeoEqualParts(), 0);
    EXPECT_EQ(Lines().size(), 4u);
}

// ---- Limit Line and Unlimit Line ------------------------------------------------------

TEST_F(LineGeometryTest, LimitLineLimitsTheLineBothPicksAreOn) {
    struct Case {
        const char* name;
        double x1, y1, x2, y2;  // the picks
        int which;              // the line limited: 0 east-west, 1 north-south
        double wantX1, wantY1, wantX2, wantY2;
    };
    // In the first case both picks lie beside the east-west line and are dropped onto it, so y
    // becomes 500. In the second the first pick is near the crossing and fits both lines; the pick
    // at (100.2, 600) fits the north-south line alone and decides it. The ends are the picks
    // projected, not the crossing: y starts at 500.1.
    const Case cases[] = {
        {"both picks on one line", 200.2, 500.4, 300.0, 499.8, 0, 200.2, 500.0, 300.0, 500.0},
        {"the second line at the first pick", 100.1, 500.1, 100.2, 600.0, 1, 100.0, 500.1, 100.0,
         600.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A line limited in one case must not carry over, and the indexes 0 and 1 used below count
        // from an empty store.
        Geometry().DeleteAll();
        Cross(100.0, 500.0);
        Script({{1, c.x1, c.y1}, {1, c.x2, c.y2}, {0}});
        EXPECT_EQ(m_drawing.GeoLimitLine(), 0);
        const GLine& line = *Lines()[c.which];
        EXPECT_EQ(line.GetLimited(), 1);
        EXPECT_EQ(Lines()[1 - c.which]->GetLimited(), 0);
        EXPECT_NEAR(line.GetX1(), c.wantX1, 1e-9);
        EXPECT_NEAR(line.GetY1(), c.wantY1, 1e-9);
        EXPECT_NEAR(line.GetX2(), c.wantX2, 1e-9);
        EXPECT_NEAR(line.GetY2(), c.wantY2, 1e-9);
    }
}

TEST_F(LineGeometryTest, UnlimitLineClipsTheLineToTheWindowAgain) {
    GLine* line = LineThrough(100.0, 500.0, 200.0, 500.0);
    // Limited to x from 100 to 200, the line can no longer be found at x = 700, although its
    // course passes there. The pick at x = 150 lies on the segment and releases it.
    line->LimitTo(100.0, 500.0, 200.0, 500.0);
    Script({{1, 700.0, 500.2}, {1, 150.0, 500.2}, {0}});
    EXPECT_EQ(m_drawing.GeoUnlimitLine(), 0);
    EXPECT_EQ(line->GetLimited(), 0);
    EXPECT_EQ(line->GetX1(), 0.0);
    EXPECT_EQ(line->GetX2(), 1000.0);
    // A pick beside the segment finds nothing; each round shows the prompt.
    EXPECT_EQ(Pane(0), (LgStrings(3, "Locate Work Line To Unlimit..")));
}

// ---- Delete Line --------------------------------------------------------------------------

TEST_F(LineGeometryTest, DeleteLineAsksAndDeletesOnlyOnYes) {
    struct Case {
        int answer;
        size_t wantLeft;
    };
    for (const Case& c : {Case{kNo, 2u}, Case{kYes, 1u}}) {
        SCOPED_TRACE(c.answer);
        Geometry().DeleteAll();
        m_messages.m_calls.clear();
        Cross(500.0, 500.0);
        // Drawing the cross has itself been recorded. Clearing here leaves just the command's own
        // draw modes for the first and last checks below.
        m_view->m_calls.clear();
        // Cross adds the east-west line first, so index 1 is the vertical one. After a Yes this
        // pointer is stale; it is compared in the No case alone and never dereferenced.
        Geo* vertical = Geometry().GetElements()[1].get();
        m_messages.m_answers = {c.answer};
        // The pick at (300, 300) is near neither line and raises no question, which is why a
        // single answer is enough. The next one is on the vertical line.
        Script({{1, 300.0, 300.0}, {1, 500.3, 700.0}, {0}});
        EXPECT_EQ(m_drawing.GeoDeleteLine(), 0);
        ASSERT_EQ(Geometry().GetElementCount(), c.wantLeft);
        EXPECT_EQ(Geometry().GetElements()[0]->GetType(), kGeoLine);
        if (c.answer == kNo) {
            EXPECT_EQ(Geometry().GetElements()[1].get(), vertical);
        }
        ASSERT_EQ(m_messages.Texts(), (LgStrings{"Are You Sure !"}));
        EXPECT_EQ(m_messages.m_calls.back().caption, "Confirmation");
        // Erased first, drawn again when kept.
        const auto modes = m_view->CallsOf(RecordedViewCall::Kind::DrawMode);
        ASSERT_GE(modes.size(), 1u);
        EXPECT_EQ(modes.front().code, kRasterErase);
        EXPECT_EQ(modes.back().code, c.answer == kNo ? kRasterDraw : kRasterErase);
    }
}

TEST_F(LineGeometryTest, DeleteLineTakesCirclesToo) {
    Geometry().AddCircle(500.0, 500.0, 50.0);
    m_messages.m_answers = {kYes};
    // The pick is 0.4 m outside the rim, 50 m from the centre: a circle is picked by its
    // circumference.
    Script({{1, 550.4, 500.0}, {0}});
    EXPECT_EQ(m_drawing.GeoDeleteLine(), 0);
    EXPECT_EQ(Geometry().GetElementCount(), 0u);
}

// ---- Intersect Delete ------------------------------------------------------------------

// One delete line across three elements (two lines and a circle), a fourth
// element beyond its end: the answers given in turn, what is left, and
// whether the command went on to the next delete line. The store is walked
// while elements leave it, which the sanitizer build watches.
TEST_F(LineGeometryTest, IntersectDeleteAnswers) {
    // The result tells whether the command went on: 2 comes from the scripted abort of the next
    // delete line, 0 from a cancel that returned before reading it.
    struct Case {
        const char* name;
        std::vector<int16_t> answers;
        size_t questions;
        std::vector<int> left;  // indexes of the elements left
        int16_t result;
    };
    // Cancel stops the questions but does not undo: after Yes then Cancel, element 0 is gone while
    // 1 and 2 stay. Element 3 survives throughout, since the delete line ends before reaching it.
    const Case cases[] = {
        {"Yes to each", {kYes, kYes, kYes}, 3, {3}, 2},
        {"Yes, then Yes To All", {kYes, kConfirmYesToAll}, 2, {3}, 2},
        {"Cancel at once", {kNo}, 1, {0, 1, 2, 3}, 0},
        {"Yes, then Cancel", {kYes, kNo}, 2, {1, 2, 3}, 0},
        {"a dialog closed without an answer cancels", {}, 1, {0, 1, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry().DeleteAll();
        m_frame.m_calls.clear();
        // The cancelled cases leave their {2} unread, and it would otherwise be taken as the first
        // pick of the next case.
        m_view->m_script.clear();
        // Were this old answer taken up, the case without any answer would delete the crossed
        // elements instead of cancelling.
        m_ws.SetConfirmationAnswer(kConfirmYesToAll);  // stale from an earlier dialog
        // The delete line from (50, 450) to (350, 550) crosses x = 100 and x = 300 and passes
        // through the circle's centre at (200, 500). The line at x = 800 is out of its reach. The
        // pointers serve for comparing identity and order afterwards, as some of their elements
        // will have been deleted.
        std::vector<Geo*> elements = {LineThrough(100.0, 0.0, 100.0, 10.0),
                                      Geometry().AddCircle(200.0, 500.0, 20.0),
                                      LineThrough(300.0, 0.0, 300.0, 10.0),
                                      LineThrough(800.0, 0.0, 800.0, 10.0)};
        m_confirmations.assign(c.answers.begin(), c.answers.end());
        // Slanted: the circle is met where the line's box holds the points.
        Script({{1, 50.0, 450.0}, {1, 350.0, 550.0}, {2}});
        EXPECT_EQ(Geometry().IntersectDelete(), c.result);
        EXPECT_EQ(m_frame.CountOf(RecordedFrameCall::Kind::Confirmation), int(c.questions));
        std::vector<Geo*> want;
        for (int i : c.left) want.push_back(elements[i]);
        std::vector<Geo*> left;
        for (const auto& e : Geometry().GetElements()) left.push_back(e.get());
        EXPECT_EQ(left, want);  // the delete line gone in every case
        // The search over the crossed elements must not stay open: asked for the next near
        // element, the store has none to give.
        EXPECT_EQ(Geometry().FindNextNear(kSearchBoth), nullptr);
    }
    EXPECT_EQ(m_frame.m_calls.back().text, "Are You Sure ?");
}

TEST_F(LineGeometryTest, IntersectDeleteYesToAllHoldsForTheNextDeleteLine) {
    LineThrough(100.0, 0.0, 100.0, 10.0);
    LineThrough(300.0, 0.0, 300.0, 10.0);
    LineThrough(500.0, 0.0, 500.0, 10.0);
    // A single answer for two delete lines. The first crosses x = 100 and asks; the second crosses
    // x = 300 and x = 500 and must delete both without a question, so the count of confirmations
    // stays at 1.
    m_confirmations = {kConfirmYesToAll};
    Script({{1, 50.0, 500.0}, {1, 150.0, 500.0}, {1, 250.0, 400.0}, {1, 550.0, 400.0}, {0}});
    EXPECT_EQ(Geometry().IntersectDelete(), 0);
    EXPECT_EQ(Geometry().GetElementCount(), 0u);
    EXPECT_EQ(m_frame.CountOf(RecordedFrameCall::Kind::Confirmation), 1);
    EXPECT_EQ(Pane(0), (LgStrings{"Locate First Point Of Delete Line....",
                                  "Locate Second Point Of Delete Line....",
                                  "Locate First Point Of Delete Line....",
                                  "Locate Second Point Of Delete Line....",
                                  "Locate First Point Of Delete Line...."}));
}

TEST_F(LineGeometryTest, IntersectDeleteWithTwoPointsTooCloseAsksAgain) {
    LineThrough(100.0, 0.0, 100.0, 10.0);
    // Both points are the same, so there is no line to cross anything with. The element at x = 100
    // stays although the picks lie right on it, and {0} answers the renewed first pick.
    Script({{1, 100.0, 500.0}, {1, 100.0, 500.0}, {0}});
    EXPECT_EQ(Geometry().IntersectDelete(), 0);
    EXPECT_EQ(Geometry().GetElementCount(), 1u);
    EXPECT_EQ(m_frame.CountOf(RecordedFrameCall::Kind::Confirmation), 0);
}

// ---- Forwarding ---------------------------------------------------------------------------

// A store that records which command it was asked for and with what.
struct RecordingGeometryStore {
    std::string op;
    GraphicContainer* drawing = nullptr;
    double tolerance = std::numeric_limits<double>::quiet_NaN();

    // The 7 differs from the 0 and 1 that forwarding answers by itself, so seeing it again proves
    // that the store's own result was handed back.
    int16_t Take(const char* name, GraphicContainer* d, double t) {
        op = name;
        drawing = d;
        tolerance = t;
        return 7;
    }
    // NaN is unequal even to itself, so this mark has to be tested with isnan and not with an
    // equality check.
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    int16_t BearingAtPoint(GraphicContainer& d, double t) { return Take("BearingAtPoint", &d, t); }
    int16_t SnapTwoPoints(GraphicContainer& d) { return Take("SnapTwoPoints", &d, kNone); }
    int16_t TwoIntersects(GraphicContainer& d, double t) { return Take("TwoIntersects", &d, t); }
    int16_t FixOnLine(GraphicContainer& d) { return Take("FixOnLine", &d, kNone); }
    int16_t ParallelLine(GraphicContainer& d, double t) { return Take("ParallelLine", &d, t); }
    int16_t OffsetIntersect(GraphicContainer& d, double t) {
        return Take("OffsetIntersect", &d, t);
    }
    int16_t CornerSetBack(GraphicContainer& d, double t) { return Take("CornerSetBack", &d, t); }
    int16_t EqualParts(GraphicContainer& d, double t) { return Take("EqualParts", &d, t); }
    int16_t LimitLine(GraphicContainer& d, double t) { return Take("LimitLine", &d, t); }
    int16_t UnlimitLine(GraphicContainer& d, double t) { return Take("UnlimitLine", &d, t); }
    int16_t IntersectDelete() { return Take("IntersectDelete", nullptr, kNone); }
    int16_t DeleteElement(double t) { return Take("DeleteElement", nullptr, t); }
    // There is no result to hand back here, so the 1 expected for this command has to come from
    // the forwarding.
    void DeleteAll() { Take("DeleteAll", nullptr, kNone); }
};

TEST_F(LineGeometryTest, ForwardingOfTheLineGeometryCommands) {
    struct Case {
        int16_t id;
        const char* op;
        bool drawing;
        bool tolerance;
        int16_t answer;
    };
    // The identifiers 953 and 954 reach no store method: op stays empty and the answer is 0.
    const Case cases[] = {
        {940, "BearingAtPoint", true, true, 7},   {941, "SnapTwoPoints", true, false, 7},
        {942, "TwoIntersects", true, true, 7},    {943, "FixOnLine", true, false, 7},
        {944, "ParallelLine", true, true, 7},     {945, "OffsetIntersect", true, true, 7},
        {946, "CornerSetBack", true, true, 7},    {947, "EqualParts", true, true, 7},
        {948, "LimitLine", true, true, 7},        {949, "UnlimitLine", true, true, 7},
        {950, "IntersectDelete", false, false, 7}, {951, "DeleteElement", false, true, 7},
        {952, "DeleteAll", false, false, 1},      {953, "", false, false, 0},
        {954, "", false, false, 0},
    };
    // Forwarding gets no tolerance as an argument; the value the store receives must be the one
    // the drawing's view reports.
    m_view->m_pickTolerance = 2.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A fresh store for every identifier, so that a command that was not forwarded cannot pass
        // on what the previous case recorded.
        RecordingGeometryStore store;
        EXPECT_EQ(ForwardGeometryCommand(store, m_drawing, c.id), c.answer);
        EXPECT_EQ(store.op, c.op);
        EXPECT_EQ(store.drawing, c.drawing ? &m_drawing : nullptr);
        if (c.tolerance) {
            EXPECT_EQ(store.tolerance, 2.5);
        } else {
            EXPECT_TRUE(std::isnan(store.tolerance));
        }
    }
}

// The drawing's own operations reach their commands (each shows its first
// prompt and ends at the abandoned pick), Delete All empties the store, and
// Show and Hide stay with the drawing.
TEST_F(LineGeometryTest, DrawingOperationsRunTheirCommands) {
    struct Case {
        int16_t (GraphicContainer::*op)();
        const char* prompt;
    };
    const Case cases[] = {
        {&GraphicContainer::GeoBearingAtPoint, "Locate The Point...."},
        {&GraphicContainer::GeoSnapTwoPoints, "Locate First Point...."},
        {&GraphicContainer::GeoTwoIntersects, "Locate First Intersect...."},
        {&GraphicContainer::GeoFixOnLine, "Locate A Line.."},
        {&GraphicContainer::GeoParallelLine, "Locate the Work line.."},
        {&GraphicContainer::GeoOffsetIntersect, "Locate Intersect Point.."},
        {&GraphicContainer::GeoCornerSetBack, "Locate the first workline.."},
        {&GraphicContainer::GeoEqualParts, "Locate First Intersect Point.."},
        {&GraphicContainer::GeoLimitLine, "Locate the First Limiting Point.."},
        {&GraphicContainer::GeoUnlimitLine, "Locate Work Line To Unlimit.."},
        {&GraphicContainer::GeoDeleteLine, "Locate Work Line/Circle To Delete.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        // Pane(0) is compared as a whole below, so the prompts of the previous operation have to
        // go first.
        m_frame.m_calls.clear();
        Script({{0}});
        EXPECT_EQ((m_drawing.*c.op)(), 0);
        EXPECT_EQ(Pane(0), (LgStrings{c.prompt}));
    }
    // The runs above added nothing, so the store needs some lines before Delete All can show an
    // effect.
    Cross(500.0, 500.0);
    EXPECT_EQ(m_drawing.GeoDeleteAllLines(), 1);
    EXPECT_EQ(Geometry().GetElementCount(), 0u);
}

}  // namespace
