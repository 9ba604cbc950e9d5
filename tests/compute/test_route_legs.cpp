// The route engine's legs: building a route over the job's lines, missing
// and reversed lines, names, rounding of latitudes and departures by class,
// rules version and route type, and the class table of the roundings.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "compute/RouteComputation.h"
#include "compute/route_job_builder.h"

namespace {

using RouteLegs = RouteJob;

// The figure closes by its own numbers: 100 m east, 100 m south, then 141.421 m (100 times the
// root of 2) north-west back to A. The end of the last leg is compared with the start by pointer,
// so a second point object with the name A and equal coordinates would fail the test.
TEST_F(RouteLegs, ClosedRouteSharesTheStartPoint) {
    Fixed("A", 1000, 1000);
    Line("A", "B", 90.0, 100.0);
    Line("B", "C", 180.0, 100.0);
    Line("C", "A", 315.0, 141.421);
    RouteComputation route(kRouteTraverse);
    ASSERT_EQ(route.SetRoute("A,B,C,A"), 1);
    RouteHeader* h = route.GetHeader();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->m_state, kRouteStateClosed);
    EXPECT_EQ(h->m_legCount, 3);
    EXPECT_EQ(h->m_lastLeg->m_toPoint, h->m_startPoint);
    EXPECT_EQ(h->m_startPoint->m_status, kStationFixed);
    EXPECT_EQ(route.GetStartFixed(), 1);
    EXPECT_EQ(route.GetLines().size(), 3u);
    EXPECT_EQ(route.GetStartStation(), "A");
    EXPECT_EQ(route.GetEndStation(), "A");
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// Bearings are written as degrees.minutes-seconds, so 30.1020 is 30 deg 10 min 20 sec. The line is
// filed from B to A; used from A to B it gains 180 degrees and reads 210.1020, with minutes and
// seconds unchanged.
TEST_F(RouteLegs, LineFoundTheOtherWayIsUsedReversed) {
    ReducedLine* line = Line("B", "A", 30.1020, 50.0);
    RouteComputation route(kRouteTraverse);
    ASSERT_EQ(route.SetRoute("A,B"), 1);
    const RouteLeg& leg = *route.GetHeader()->m_firstLeg;
    EXPECT_EQ(leg.m_fromStation, "A");
    EXPECT_EQ(leg.m_toStation, "B");
    EXPECT_DOUBLE_EQ(leg.m_bearing, 210.1020);
    EXPECT_EQ(leg.m_reversed, 1);
    EXPECT_EQ(line->GetReversed(), 1);  // later users read the direction
    EXPECT_EQ(route.GetHeader()->m_state, kRouteStateOpen);
}

// Only B-C is missing. Yes drops that pair and carries on with C-D, so the route keeps a gap: two
// legs, where the second does not start at the point where the first ended.
TEST_F(RouteLegs, MissingPairAskedAndSkippedOnYes) {
    Line("A", "B", 0.0, 10.0);
    Line("C", "D", 0.0, 10.0);
    RouteComputation route(kRouteTraverse);
    m_messages.m_answers = {kYes};
    ASSERT_EQ(route.SetRoute("A,B,C,D"), 1);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].kind, RecordedMessage::Kind::Question);
    EXPECT_EQ(m_messages.m_calls[0].text, "Line from B to C Not Found !\nContinue ?");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    // The error text holds the bare sentence; the "Continue ?" line belongs to the question alone.
    EXPECT_EQ(ErrorText(), "Line from B to C Not Found !");
    const RouteHeader& h = *route.GetHeader();
    // The legs are read through pointers below, so a wrong count has to end the test here.
    ASSERT_EQ(h.m_legCount, 2);
    EXPECT_EQ(h.m_firstLeg->m_fromStation, "A");
    EXPECT_EQ(h.m_firstLeg->m_toStation, "B");
    EXPECT_EQ(h.m_lastLeg->m_fromStation, "C");
    EXPECT_EQ(h.m_lastLeg->m_toStation, "D");
    EXPECT_EQ(route.GetEndStation(), "D");
    EXPECT_TRUE(route.HasSkippedPair());
}

// No rejects the route as a whole, although A-B was found before the gap and C-D exists after it.
TEST_F(RouteLegs, MissingPairAnsweredNoFailsTheRoute) {
    Line("A", "B", 0.0, 10.0);
    Line("C", "D", 0.0, 10.0);
    RouteComputation route(kRouteTraverse);
    m_messages.m_answers = {kNo};
    EXPECT_EQ(route.SetRoute("A,B,C,D"), 0);
}

// The same gap as in the two tests above, but this route type shows a plain box instead of a
// question, so there is no answer to script and the route fails at once.
TEST_F(RouteLegs, ConnectionLineStopsAtAMissingPairWithoutAsking) {
    Line("A", "B", 0.0, 10.0);
    Line("C", "D", 0.0, 10.0);
    RouteComputation route(kRouteConnectionLine);
    EXPECT_EQ(route.SetRoute("A,B,C,D"), 0);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].kind, RecordedMessage::Kind::Box);
    EXPECT_EQ(m_messages.m_calls[0].text, "Line from B to C Not Found !");
}

// Empty text fails and leaves no header at all, so callers must check the result before using
// GetHeader(). One station is a valid route: it has no legs and counts as closed, since its start
// is also its end.
TEST_F(RouteLegs, EmptyTextAndSingleStation) {
    RouteComputation empty(kRouteTraverse);
    EXPECT_EQ(empty.SetRoute(""), 0);
    EXPECT_EQ(empty.GetHeader(), nullptr);

    Fresh("A");
    RouteComputation single(kRouteTraverse);
    ASSERT_EQ(single.SetRoute("A"), 1);
    EXPECT_EQ(single.GetHeader()->m_legCount, 0);
    EXPECT_EQ(single.GetHeader()->m_state, kRouteStateClosed);
    EXPECT_EQ(single.GetStartStation(), "A");
    EXPECT_EQ(single.GetEndStation(), "A");
}

// Names are never cut to a fixed slot.
TEST_F(RouteLegs, LongStationNamesAreKeptWhole) {
    // Both names are 25 characters long and agree in their first 15, so cutting them to that
    // length or less would turn them into one station.
    const std::string a = "BOUNDARY_STONE_NORTH_0001";
    const std::string b = "BOUNDARY_STONE_SOUTH_0002";
    Fixed(a, 0, 0);
    Line(a, b, 180.0, 25.0);
    RouteComputation route(kRouteTraverse);
    ASSERT_EQ(route.SetRoute(a + "," + b), 1);
    const RouteLeg& leg = *route.GetHeader()->m_firstLeg;
    EXPECT_EQ(leg.m_fromStation, a);
    EXPECT_EQ(leg.m_toStation, b);
    EXPECT_EQ(route.GetStartStation(), a);
    EXPECT_EQ(route.GetEndStation(), b);
    EXPECT_NE(route.FindPoint(b), nullptr);
}

// The point map outlives a second route on the same object.
TEST_F(RouteLegs, PointMapSurvivesASecondRoute) {
    Fixed("A", 0, 0);
    Line("A", "B", 0.0, 10.0);
    Line("B", "C", 0.0, 10.0);
    RouteComputation route(kRouteTraverse);
    ASSERT_EQ(route.SetRoute("A,B"), 1);
    route.Compute();
    RoutePoint* b = route.FindPoint("B");
    ASSERT_NE(b, nullptr);
    // Kept as a plain number: b is expected to be the same object after the second route, and
    // comparing its field with itself would prove nothing.
    const double northing = b->m_northing;
    // Drops the legs of the first route but not the points, so b stays valid and the second route
    // starts from it with its computed northing.
    route.FreeLegs();
    ASSERT_EQ(route.SetRoute("B,C"), 1);
    EXPECT_EQ(route.GetHeader()->m_startPoint, b);
    EXPECT_DOUBLE_EQ(b->m_northing, northing);
}

// The second line is filed from C to B with bearing 0 but walked from B to C. Its copy therefore
// carries 180, the bearing of the leg, while the distance stays 100. The copies belong to the
// caller's vector.
TEST_F(RouteLegs, CopiedLinesCarryTheLegValues) {
    Line("A", "B", 90.0, 100.0);
    Line("C", "B", 0.0, 100.0);
    RouteComputation route(kRouteLot);
    std::vector<std::unique_ptr<ReducedLine>> copies;
    ASSERT_EQ(route.SetRouteCopyLines(copies, "A,B,C"), 1);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_DOUBLE_EQ(copies[0]->GetBearing().GetValue(), 90.0);
    EXPECT_DOUBLE_EQ(copies[1]->GetBearing().GetValue(), 180.0);
    EXPECT_DOUBLE_EQ(copies[1]->GetDistance().GetMetres(), 100.0);
}

// The reversed flag set beforehand decides the direction: a line filed A to B at bearing 10 is
// read from B to A at 190. The result is found in the header's spare leg.
TEST_F(RouteLegs, SingleLineInItsDirectionOfUse) {
    ReducedLine* line = Line("A", "B", 10.0, 12.5, kLineAk);
    line->SetReversed(1);
    RouteComputation route(kRouteConnectionLine);
    ASSERT_EQ(route.SetSingleLine(*line), 1);
    const RouteLeg& spare = *route.GetHeader()->m_spareLeg;
    EXPECT_DOUBLE_EQ(spare.m_bearing, 190.0);
    EXPECT_DOUBLE_EQ(spare.m_distance, 12.5);
    EXPECT_EQ(spare.m_kind, kLineAk);
    EXPECT_EQ(route.GetStartStation(), "B");
    EXPECT_EQ(route.GetEndStation(), "A");
}

// Points get the names "0", "1", "2" in order of arrival, and the second leg starts at p1, where
// the first one ended. Location takes the easting first: bearing 90 over 10 m leads from (0, 10)
// to (10, 10).
TEST_F(RouteLegs, LegsFromSubmissionLinesAreKeyedByNumber) {
    RouteComputation route(kRouteLot);
    Location p0(0, 0), p1(0, 10), p2(10, 10);
    ASSERT_EQ(route.AddLegFromLine(0.0, 10.0, p0, p1), 1);
    ASSERT_EQ(route.AddLegFromLine(90.0, 10.0, p1, p2), 1);
    EXPECT_EQ(route.GetHeader()->m_startPoint, route.FindPoint("0"));
    ASSERT_NE(route.FindPoint("2"), nullptr);
    EXPECT_DOUBLE_EQ(route.FindPoint("2")->m_easting, 10.0);
    EXPECT_EQ(route.GetHeader()->m_lastLeg->m_toPoint, route.FindPoint("2"));
}

// Latitude and departure of bearing 30, 100 m: 86.6025..., 49.99999...
TEST_F(RouteLegs, LatDepRoundingByTypeClassAndRulesVersion) {
    struct Case {
        int16_t type;
        int16_t surveyClass;
        int16_t rules;
        double latitude;
        double departure;
        bool exact;  // unrounded
    };
    // Rounded rows show the class at work: classes 2 and 3 give two decimals, 1 and the unlisted 0
    // and 7 give three. Type and rules version decide whether rounding happens at all. A line list
    // of class 2 is rounded under rules 23 and exact under 24, a direct line is already exact
    // under 23, and a coordinate connection is still rounded under 30.
    const std::vector<Case> cases = {
        {kRouteTraverse, 1, 30, 86.603, 50.0, false},
        {kRouteTraverse, 2, 30, 86.60, 50.0, false},
        {kRouteTraverse, 3, 30, 86.60, 50.0, false},
        {kRouteTraverse, 0, 30, 86.603, 50.0, false},
        {kRouteTraverse, 7, 30, 86.603, 50.0, false},
        {kRouteDirectLine, 2, 23, 0, 0, true},
        {kRouteLineList, 2, 24, 0, 0, true},
        {kRouteConnectionLine, 2, 30, 0, 0, true},
        {kRouteLineList, 2, 23, 86.60, 50.0, false},
        {kRouteConnectionLine, 1, 23, 86.603, 50.0, false},
        {kRouteCoordConnection, 2, 30, 86.60, 50.0, false},
    };
    const double b = RouteComputation::DmsToRadians(30.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " class " << c.surveyClass
                                        << " rules " << c.rules);
        SurveyClass(c.surveyClass);
        RulesVersion(c.rules);
        RouteComputation route(c.type);
        double lat = 0, dep = 0;
        // The bearing goes in as degrees.minutes-seconds, unlike LatDepRadians, which takes
        // radians.
        route.LegLatDep(30.0, 100.0, lat, dep);
        if (c.exact) {
            // Compared without tolerance against the same cosine product, so even a rounding to
            // many decimals would show up.
            EXPECT_EQ(lat, std::cos(b) * 100.0);
            EXPECT_EQ(dep, std::sin(b) * 100.0);
        } else {
            EXPECT_EQ(lat, c.latitude);
            EXPECT_EQ(dep, c.departure);
        }
    }
}

// One row per class: lat/dep decimals, bearing step, precision limit.
TEST_F(RouteLegs, ClassTable) {
    // The 16 seconds separate the classes: to 10 seconds they become 20, to 30 seconds they become
    // 30, to the full minute they become 0, and the classes outside 1 to 3 keep 16.
    struct Row {
        int16_t surveyClass;
        int16_t decimals;
        double bearing16s;  // 45 deg 0 min 16 sec rounded to the class's step
        int32_t limit;
    };
    const std::vector<Row> rows = {
        {1, 3, 45.0020, 8000},
        {2, 2, 45.0030, 4000},
        {3, 2, 45.0000, 2000},
        {0, 3, 45.0016, 2000},
        {5, 3, 45.0016, 2000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.surveyClass);
        // The functions below are static and take no class argument; they read it from the job, so
        // it has to be set first.
        SurveyClass(r.surveyClass);
        EXPECT_EQ(RouteComputation::LatDepDecimals(), r.decimals);
        EXPECT_EQ(RouteComputation::PrecisionLimit(), r.limit);
        EXPECT_NEAR(RouteComputation::RoundBearing(45.0016), r.bearing16s, 1e-9);
        RouteComputation route(kRouteTraverse);
        double lat = 0, dep = 0;
        route.LatDepRadians(RouteComputation::DmsToRadians(30.0), 100.0, lat, dep);
        // Only the latitude is checked, because the departure is 50.0 at two decimals and at
        // three.
        EXPECT_EQ(lat, r.decimals == 2 ? 86.60 : 86.603);
    }
}

// Bearing rounding of a class-1 job (10 seconds) and of another class.
TEST_F(RouteLegs, RoundBearingByJobClass) {
    SurveyClass(1);
    EXPECT_NEAR(RouteComputation::RoundBearing(45.0004), 45.0000, 1e-9);
    EXPECT_NEAR(RouteComputation::RoundBearing(45.0006), 45.0010, 1e-9);
    // 45 seconds lies halfway between two steps and goes to 40, not 50.
    EXPECT_NEAR(RouteComputation::RoundBearing(12.3045), 12.3040, 1e-9);
    // The carry runs through seconds, minutes and degrees and stops at 360; the result is not
    // folded back to 0.
    EXPECT_NEAR(RouteComputation::RoundBearing(359.5959), 360.0000, 1e-9);
    SurveyClass(0);
    // Outside class 1 the 59.7 seconds round to 60, which must appear as the next minute, 10.2100,
    // and not as 10.2060.
    EXPECT_NEAR(RouteComputation::RoundBearing(10.20597), 10.2100, 1e-9);
}

// The number 7 stands for a code without a text of its own, which falls back to the general
// message.
TEST_F(RouteLegs, MemoryMessage) {
    RouteComputation::ReportError(kRouteErrorNoMemory);
    RouteComputation::ReportError(7);
    ASSERT_EQ(m_messages.m_calls.size(), 2u);
    EXPECT_EQ(m_messages.m_calls[0].text, "Not Enought Memory To Proceed !");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_EQ(m_messages.m_calls[1].text, "Unknown Error !");
}

}  // namespace
