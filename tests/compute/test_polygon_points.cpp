// The route object's polygon-point list (area, centre, containment,
// precision ratio, legs) and the route helpers area by coordinates and
// span.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compute/RouteComputation.h"
#include "compute/route_job_builder.h"
#include "model/ActiveView.h"
#include "platform/Codes.h"
#include "support/RecordingDrawingView.h"

namespace {

using PolygonPoints = RouteJob;

// Offsets as large as real grid coordinates. Outlines are tested near the origin and shifted by
// these, since large coordinates leave fewer digits for small differences.
constexpr double kGridE = 412345.678;
constexpr double kGridN = 298765.432;

struct XY {
    double x, y;
};

// Replaces the whole list, so one route can be given several outlines in turn. Points go in as
// listed; an outline that must be closed has to repeat its first point.
void AddPoints(RouteComputation& route, const std::vector<XY>& points, double dx = 0.0,
               double dy = 0.0) {
    route.ClearPolygonPoints();
    for (const XY& p : points) route.AddPolygonPoint(p.x + dx, p.y + dy);
}

const std::vector<XY> kUnitSquareClosed = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};

// ---- Area

TEST_F(PolygonPoints, AreaSumsThePairsAsGiven) {
    struct Case {
        std::string what;
        std::vector<XY> points;
        double dx, dy;
        double area;
    };
    // The lot is a rectangle of 40.25 by 30.5 with a triangle of height 15.25 on top. For the open
    // triangle the pairs give 1*1 - 5*1 = -4 and 5*4 - 5*1 = 15, so half of 11 is 5.5. Such an
    // open sum depends on where the origin lies, so that case is not shifted.
    const std::vector<Case> cases = {
        {"closed unit square", kUnitSquareClosed, 0, 0, 1.0},
        {"closed unit square in grid coordinates", kUnitSquareClosed, kGridE, kGridN, 1.0},
        {"closed triangle", {{1, 1}, {5, 1}, {5, 4}, {1, 1}}, 0, 0, 6.0},
        {"closed lot in grid coordinates",
         {{0, 0}, {40.25, 0}, {40.25, 30.5}, {10, 45.75}, {0, 30.5}, {0, 0}},
         kGridE, kGridN, 40.25 * 30.5 + 40.25 * 15.25 / 2.0},
        // No closing pair is added: the open triangle lacks the pair from
        // (5, 4) back to (1, 1), which adds 1 to the doubled sum.
        {"open triangle", {{1, 1}, {5, 1}, {5, 4}}, 0, 0, 5.5},
    };
    for (const Case& c : cases) {
        RouteComputation route(kRouteParseOnly);
        AddPoints(route, c.points, c.dx, c.dy);
        route.ComputePolygonArea();
        EXPECT_DOUBLE_EQ(route.GetArea(), c.area) << c.what;
    }
}

// With fewer than three points the old area stays, and neither clearing nor refilling the list
// resets it. A caller reusing a route cannot take GetArea as the result of the latest list without
// checking the number of points.
TEST_F(PolygonPoints, AreaNeedsThreePoints) {
    RouteComputation route(kRouteParseOnly);
    AddPoints(route, kUnitSquareClosed);
    route.ComputePolygonArea();
    ASSERT_DOUBLE_EQ(route.GetArea(), 1.0);
    AddPoints(route, {{0, 0}, {10, 10}});
    route.ComputePolygonArea();
    EXPECT_DOUBLE_EQ(route.GetArea(), 1.0);  // unchanged
}

// ---- Centre

TEST_F(PolygonPoints, CentreLeavesOutTheRepeatAndKeepsTheFirstLongestSide) {
    RouteComputation route(kRouteParseOnly);
    double e = -1, n = -1, b = -1;
    AddPoints(route, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, kGridE, kGridN);
    ASSERT_NE(route.GetPolygonCentre(e, n, b), 0);
    // Counting the repeated first corner would pull the mean easting to 20 / 5 = 4 instead of 20 /
    // 4 = 5.
    EXPECT_NEAR(e, kGridE + 5.0, 1e-9);
    EXPECT_NEAR(n, kGridN + 5.0, 1e-9);
    EXPECT_NEAR(b, 90.0, 1e-9);  // four equal sides: the first

    // The sides (0, 5)-(20, 5) and (20, 0)-(0, 0) are equally longest.
    AddPoints(route, {{0, 0}, {0, 5}, {20, 5}, {20, 0}, {0, 0}});
    // The side met first runs east at 90 degrees, the other west at 270, so a comparison that let
    // an equal length replace the earlier one would be noticed. The mean northing is 10 / 4 = 2.5.
    ASSERT_NE(route.GetPolygonCentre(e, n, b), 0);
    EXPECT_NEAR(e, 10.0, 1e-12);
    EXPECT_NEAR(n, 2.5, 1e-12);
    EXPECT_NEAR(b, 90.0, 1e-9);
}

TEST_F(PolygonPoints, CentreOfFewerThanTwoPointsIsRefused) {
    RouteComputation route(kRouteParseOnly);
    for (const std::vector<XY>& points : {std::vector<XY>{}, std::vector<XY>{{3, 4}}}) {
        AddPoints(route, points);
        // Three different start values show that a refusal writes to none of the results.
        double e = -1, n = -2, b = -3;
        EXPECT_EQ(route.GetPolygonCentre(e, n, b), 0);
        EXPECT_EQ(e, -1.0);
        EXPECT_EQ(n, -2.0);
        EXPECT_EQ(b, -3.0);
    }
}

// ---- Containment

TEST_F(PolygonPoints, ContainmentBeepsOnlyForAPointOutside) {
    // The view is never passed to the route; its existence alone must be enough for it to receive
    // the beep.
    RecordingDrawingView view;
    RouteComputation route(kRouteParseOnly);
    AddPoints(route, {{0, 0}, {50, 0}, {50, 30}, {0, 30}, {0, 0}}, kGridE, kGridN);
    EXPECT_EQ(route.PolygonContainsPoint(kGridE + 25, kGridN + 15), 1);
    EXPECT_EQ(view.CountOf(RecordedViewCall::Kind::Beep), 0u);
    EXPECT_EQ(route.PolygonContainsPoint(kGridE + 60, kGridN + 15), 0);
    EXPECT_EQ(view.CountOf(RecordedViewCall::Kind::Beep), 1u);
    // The list is not closed for the caller.
    AddPoints(route, {{0, 0}, {50, 0}, {50, 30}, {0, 30}}, kGridE, kGridN);
    // Without the west side from (0, 30) back to (0, 0), a point well inside is answered as
    // outside.
    EXPECT_EQ(route.PolygonContainsPoint(kGridE + 25, kGridN + 15), 0);
}

// The point outside would call for a beep, yet with no view to take it the answer must still come
// back.
TEST_F(PolygonPoints, ContainmentWithoutADrawingWindow) {
    RouteComputation route(kRouteParseOnly);
    AddPoints(route, {{0, 0}, {50, 0}, {50, 30}, {0, 30}, {0, 0}}, kGridE, kGridN);
    EXPECT_EQ(route.PolygonContainsPoint(kGridE + 25, kGridN + 15), 1);
    EXPECT_EQ(route.PolygonContainsPoint(kGridE - 25, kGridN + 15), 0);
}

// ---- Precision ratio

TEST_F(PolygonPoints, PrecisionRatioOfTheOutline) {
    struct Case {
        std::string what;
        std::vector<XY> points;
        int16_t surveyClass;
        int32_t ratio;
    };
    // A square of side 100 whose last point misses the start by 0.01 m in
    // easting; its last side runs north to south, so the distances still
    // sum to 400.000.
    const std::vector<XY> missing = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0.01, 0}};
    // The ratio is outline length over closing gap: 400 / 0.01 = 40000, the same for both classes.
    // An exact closure has no gap to divide by and gives 0, as do two points. For the huge sides
    // 2e18 / 0.01 is far beyond int32_t, so the value is capped before it is converted.
    const std::vector<Case> cases = {
        {"closes within 0.01 m, class 1", missing, 1, 40000},
        {"closes within 0.01 m, class 3", missing, 3, 40000},
        {"closes exactly", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 1, 0},
        {"two points", {{0, 0}, {100, 0}}, 1, 0},
        // Open by its whole length: 2 / 2 + 0.5 truncated.
        {"a straight run", {{0, 0}, {0, 1}, {0, 2}}, 1, 1},
        // Coordinates no survey holds: the ratio stops at the top of its
        // range.
        {"sides of 1e18 m", {{0, 0}, {1e18, 0}, {0, 0.01}}, 1, INT32_MAX},
    };
    // The gap and the side lengths are differences, so moving the outline to grid coordinates must
    // not change a ratio.
    for (bool grid : {false, true}) {
        for (const Case& c : cases) {
            SurveyClass(c.surveyClass);
            RouteComputation route(kRouteParseOnly);
            AddPoints(route, c.points, grid ? kGridE : 0.0, grid ? kGridN : 0.0);
            // The ratio comes back both as the return value and through the argument; -1 shows
            // that the argument is written even when the ratio is 0.
            int32_t ratio = -1;
            EXPECT_EQ(route.PolygonPrecisionRatio(ratio), c.ratio) << c.what;
            EXPECT_EQ(ratio, c.ratio) << c.what;
        }
    }
}

// ---- Legs from the points

TEST_F(PolygonPoints, LegsFromPointsCloseWithAZeroLeg) {
    RouteComputation route(kRouteParseOnly);
    AddPoints(route, {{0, 0}, {10, 0}, {10, 10}}, kGridE, kGridN);
    // The argument 1 asks for a closing leg. Points are named by their place in the list, counted
    // from 1.
    ASSERT_EQ(route.BuildLegsFromPolygon(1), 1);
    const RouteHeader& h = *route.GetHeader();
    ASSERT_EQ(h.m_legCount, 3);
    ASSERT_NE(route.FindPoint("1"), nullptr);
    ASSERT_NE(route.FindPoint("3"), nullptr);
    EXPECT_EQ(h.m_startPoint, route.FindPoint("1"));
    EXPECT_EQ(h.m_startPoint->m_easting, kGridE);

    const RouteLeg* leg = h.m_firstLeg;
    EXPECT_NEAR(leg->m_bearing, 90.0, 1e-9);
    EXPECT_NEAR(leg->m_distance, 10.0, 1e-9);
    EXPECT_EQ(leg->m_toPoint, route.FindPoint("2"));
    leg = leg->m_next;
    EXPECT_NEAR(leg->m_bearing, 0.0, 1e-9);
    EXPECT_EQ(leg->m_toPoint, route.FindPoint("3"));
    EXPECT_EQ(route.FindPoint("3")->m_northing, kGridN + 10);
    leg = leg->m_next;
    // The closing leg carries no measurements, although the side from (10, 10) back to (0, 0) is
    // about 14.142 long. It only leads back to the start.
    EXPECT_EQ(leg->m_bearing, 0.0);
    EXPECT_EQ(leg->m_distance, 0.0);
    // The leg ends at the start point object itself, not at a fourth point with equal coordinates.
    EXPECT_EQ(leg->m_toPoint, h.m_startPoint);
    EXPECT_EQ(leg->m_next, nullptr);

    // A second build replaces the legs of the first: the count is 2, not 3 + 2.
    ASSERT_EQ(route.BuildLegsFromPolygon(0), 1);
    EXPECT_EQ(route.GetHeader()->m_legCount, 2);
}

// An empty list is refused, but a single point succeeds with no legs, even when closing is asked
// for.
TEST_F(PolygonPoints, LegsNeedAPoint) {
    RouteComputation route(kRouteParseOnly);
    EXPECT_EQ(route.BuildLegsFromPolygon(1), 0);
    EXPECT_EQ(route.BuildLegsFromPolygon(0), 0);
    AddPoints(route, {{5, 5}});
    ASSERT_EQ(route.BuildLegsFromPolygon(1), 1);  // nothing to close
    EXPECT_EQ(route.GetHeader()->m_legCount, 0);
}

// ---- Polyline crossings

TEST_F(PolygonPoints, PolylineCrossingsAreFoundInTurn) {
    const std::vector<WorldPoint> polyline = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    double x = -1, y = -1;
    // Both input and output: the search starts at this point, and a hit leaves the index of the
    // crossed segment's end, so calling again with it finds the next crossing. Here it goes 0, 1,
    // 3 and then 4, the size, when nothing is left.
    std::size_t position = 0;
    ASSERT_EQ(RouteComputation::FindPolylineCrossing(polyline, 5, -5, 5, 15, x, y, position), 1);
    EXPECT_NEAR(x, 5.0, 1e-12);
    EXPECT_NEAR(y, 0.0, 1e-12);
    EXPECT_EQ(position, 1u);  // the crossed segment's end
    ASSERT_EQ(RouteComputation::FindPolylineCrossing(polyline, 5, -5, 5, 15, x, y, position), 1);
    EXPECT_NEAR(y, 10.0, 1e-12);
    EXPECT_EQ(position, 3u);
    EXPECT_EQ(RouteComputation::FindPolylineCrossing(polyline, 5, -5, 5, 15, x, y, position), 0);
    EXPECT_EQ(position, polyline.size());
    position = 1;  // from the second point: the first segment is not tried
    ASSERT_EQ(RouteComputation::FindPolylineCrossing(polyline, 5, -5, 5, 15, x, y, position), 1);
    EXPECT_NEAR(y, 10.0, 1e-12);
    // A start beyond the last point must be answered as no crossing, without reading outside the
    // vector.
    position = 99;
    EXPECT_EQ(RouteComputation::FindPolylineCrossing(polyline, 5, -5, 5, 15, x, y, position), 0);
}

// ---- Area by coordinates and span of a route

TEST_F(PolygonPoints, RouteAreaByCoordinates) {
    // The route runs east, south, west and north round a rectangle of 100 by 50. That is
    // clockwise, and the area still comes out positive.
    Fixed("A", 412000.0, 298000.0);
    Line("A", "B", 90.0, 100.0);
    Line("B", "C", 180.0, 50.0);
    // Stored from D to C at 90 degrees, so the route from C to D has to take it at 270.
    Line("D", "C", 90.0, 100.0);  // used reversed
    Line("D", "A", 0.0, 50.0);
    RouteComputation route(kRouteTraverse);
    ASSERT_EQ(route.SetRoute("A,B,C,D,A"), 1);
    ASSERT_EQ(route.ComputeWithArea(), 1);
    EXPECT_DOUBLE_EQ(route.GetHeader()->m_area, 5000.0);
}

TEST_F(PolygonPoints, RouteAreaFailsWithTheComputation) {
    Line("A", "B", 90.0, 100.0);
    Line("B", "C", 180.0, 50.0);
    // This line closes the triangle, being the hypotenuse of 100 and 50, so the missing start
    // coordinates are what stops the computation.
    Line("C", "A", 296.3354, 111.803);
    RouteComputation route(kRouteTraverse);
    ASSERT_EQ(route.SetRoute("A,B,C,A"), 1);
    // The answer is queued before the call because the question is asked while ComputeWithArea
    // runs.
    m_messages.m_answers.push_back(kNo);  // no coordinates at the start: stop
    EXPECT_EQ(route.ComputeWithArea(), 0);
    EXPECT_EQ(route.GetHeader()->m_area, 0.0);
}

// The start station is left out of the mean: with A the easting would be 1066.667 instead of 1100.
// The bearing returned is that of the leg from B to C, and the length is the sum of both legs, 100
// + 50.
TEST_F(PolygonPoints, RouteSpan) {
    WithCoordinates("A", 1000.0, 2000.0, kStationFixed);
    WithCoordinates("B", 1100.0, 2000.0, kStationComputed);
    WithCoordinates("C", 1100.0, 2050.0, kStationComputed);
    Line("A", "B", 90.0, 100.0);
    Line("C", "B", 180.0, 50.0);  // used reversed: bearing 0 from B
    RouteComputation route(kRouteParseOnly);
    double e = 0, n = 0, b = -1, length = 0;
    ASSERT_EQ(route.GetRouteSpan("A,B,C", e, n, b, length), 1);
    EXPECT_DOUBLE_EQ(e, 1100.0);  // mean of B and C
    EXPECT_DOUBLE_EQ(n, 2025.0);
    EXPECT_NEAR(b, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(length, 150.0);

    EXPECT_EQ(route.GetRouteSpan("", e, n, b, length), 0);
    EXPECT_EQ(route.GetRouteSpan("A", e, n, b, length), 0);  // no leg
    // No line joins A and C, so the route asks how to go on, and the answer No makes the span
    // fail.
    m_messages.m_answers.push_back(kNo);
    EXPECT_EQ(route.GetRouteSpan("A,C", e, n, b, length), 0);  // no line, stopped
}

}  // namespace
