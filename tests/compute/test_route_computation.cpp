// The route engine's computations: carrying coordinates, misclosure and
// precision ratio, the Bowditch and transit rules, the equal shift, lot
// areas, closing lines, storing results in the job, and the guards of
// routes that cannot be computed.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "compute/AngleMath.h"
#include "compute/RouteComputation.h"
#include "compute/route_job_builder.h"

namespace {

using RouteCompute = RouteJob;

// ---- Precision ratio and misclosure checks

TEST_F(RouteCompute, PrecisionRatioTable) {
    struct Case {
        double total, lat, dep;
        int32_t ratio;
    };
    // The ratio is the total distance over the length of the misclosure, plus 0.5, truncated: 0.03
    // and 0.04 give 0.05, and 1000 / 0.05 is 20000. A result below 1 is raised to 1, so that 0 can
    // stand for "no misclosure" alone, apart from a misclosure that is not a number.
    const std::vector<Case> cases = {
        {1000.0, 0.03, 0.04, 20000},
        {100.0, 0.06, 0.0, 1667},  // 1666.67 + 0.5 truncated
        {0.02, 0.05, 0.0, 1},      // 0.9 is below 1
        {500.0, 0.0, 0.0, 0},      // no misclosure: TIADA
        // Lengths no survey holds: the ratio stops at the top of its range.
        {2e20, 0.0, 12246.467991473532, INT32_MAX},
        {1e300, 1e-3, 0.0, INT32_MAX},
        {INFINITY, 0.03, 0.04, INT32_MAX},
        {std::nan(""), 0.03, 0.04, 1},
        {1000.0, INFINITY, 0.0, 1},
        {1000.0, std::nan(""), 0.0, 0},
    };
    RouteComputation route(kRouteTraverse);
    // The fields are filled in by hand, without legs, so the header has to be created explicitly.
    // All rows reuse it, which requires each call to overwrite the ratio left by the one before.
    ASSERT_EQ(route.CreateHeader(), 1);
    for (const Case& c : cases) {
        RouteHeader& h = *route.GetHeader();
        h.m_totalDistance = c.total;
        h.m_sumLatitudes = c.lat;
        h.m_sumDepartures = c.dep;
        route.ComputePrecisionRatio();
        EXPECT_EQ(h.m_precisionRatio, c.ratio) << c.total;
    }
}

TEST_F(RouteCompute, FixedPointMiscloseLine) {
    // The survey class sets the limit: here 1 : 2000 passes and 1 : 1999 fails.
    SurveyClass(3);
    RouteComputation route(kRouteTraverse);
    EXPECT_EQ(route.CheckFixedPointMisclose(0.0004, 0.0004, 10.0, "B"), 1);  // rounds to 0
    EXPECT_EQ(route.CheckFixedPointMisclose(1.0, 0.0, 1999.0, "B"), 0);
    EXPECT_EQ(route.CheckFixedPointMisclose(1.0, 0.0, 2000.0, "B"), 1);
    // This check truncates, so 1999.9 counts as 1999 and fails. ComputePrecisionRatio adds 0.5
    // first and would make it 2000.
    EXPECT_EQ(route.CheckFixedPointMisclose(0.0, 1.0, 1999.9, "B"), 0);  // truncated
    // Only failures are logged: four calls have been made and two lines are there.
    EXPECT_EQ(m_log.Texts(), (std::vector<std::string>{"At Fixed Point B Misc 1 : 1999",
                                                       "At Fixed Point B Misc 1 : 1999"}));
    EXPECT_EQ(m_log.m_lines[0].colour, kReportLineBlack);
    // Absurd lengths pass without a ratio out of range; one that is not a
    // number fails.
    m_log.m_lines.clear();
    EXPECT_EQ(route.CheckFixedPointMisclose(1.0, 0.0, 1e30, "B"), 1);
    EXPECT_EQ(route.CheckFixedPointMisclose(0.001, 0.0, INFINITY, "B"), 1);
    EXPECT_EQ(route.CheckFixedPointMisclose(1.0, 0.0, std::nan(""), "B"), 0);
    // A length that is not a number is reported as ratio 0, where a conversion of NaN to an
    // integer would be undefined.
    EXPECT_EQ(m_log.Texts(), (std::vector<std::string>{"At Fixed Point B Misc 1 : 0"}));
}

// A lot of two boundary lengths of 1e20 m, there and back: the misclosure
// is the rounding of the sums, and the ratio stays in its range.
TEST_F(RouteCompute, LotOfAbsurdLengthsKeepsItsRatioInRange) {
    RouteComputation route(kRouteLot);
    // AddLegValues takes a bearing and a distance, so a route can be built without stations or job
    // lines. The sine of 180 degrees is about 1.22e-16 in doubles, and times 1e20 that leaves some
    // 12246 m of departure. Dividing the total of 2e20 by it gives about 1.6e16, far beyond an
    // int32_t.
    route.AddLegValues(0.0, 1e20);
    route.AddLegValues(180.0, 1e20);
    ASSERT_EQ(route.ComputeLotArea(), 1);
    EXPECT_EQ(route.GetHeader()->m_precisionRatio, INT32_MAX);
}

// Unlike the check at a fixed point, this one logs a line on each call, whether it passes or not.
// The question comes only below the limit, which is 8000 for this class, and its answer becomes
// the result.
TEST_F(RouteCompute, BlockMiscloseLinesAndQuestion) {
    SurveyClass(1);
    RouteComputation route(kRouteBlock);
    route.SetName("B1");
    route.CreateHeader();
    // Ratio 0 means no misclosure here, so it must pass although it is numerically below the
    // limit.
    route.GetHeader()->m_precisionRatio = 0;
    EXPECT_EQ(route.CheckBlockMisclose(), 1);
    route.GetHeader()->m_precisionRatio = 7999;
    m_messages.m_answers = {kNo};
    EXPECT_EQ(route.CheckBlockMisclose(), 0);
    route.GetHeader()->m_precisionRatio = 8000;
    EXPECT_EQ(route.CheckBlockMisclose(), 1);
    EXPECT_EQ(m_log.Texts(), (std::vector<std::string>{"Block B1 Linear Misc = TIADA TIKAIAN",
                                                       "Block B1 Linear Misc = 7999",
                                                       "Block B1 Linear Misc = 8000"}));
    // Of the three calls only the one with 7999 may ask.
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "Block B1 has bad misclose = 7999 !\nDo you want to continue ?");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
}

// ---- Closed traverses

// A square of 100 m that closes within 0.03 N and 0.04 E over 400 m.
TEST_F(RouteCompute, ClosedTraverseBowditch) {
    Fixed("A", 1000, 1000);
    Line("A", "B", 0.0, 100.03);
    Line("B", "C", 90.0, 100.04);
    Line("C", "D", 180.0, 100.0);
    Line("D", "A", 270.0, 100.0);
    RouteComputation route(kRouteTraverse);
    route.SetName("T1");
    ASSERT_EQ(route.SetRoute("A,B,C,D,A"), 1);
    // The legs sum to 100.03 - 100 = 0.03 north and 100.04 - 100 = 0.04 east, a misclosure of
    // 0.05. The ratio is 400.07 / 0.05 = 8001.4, and with 0.5 added it truncates to 8001.
    ASSERT_EQ(route.Compute(), 1);
    const RouteHeader& h = *route.GetHeader();
    EXPECT_NEAR(h.m_sumLatitudes, 0.03, 1e-9);
    EXPECT_NEAR(h.m_sumDepartures, 0.04, 1e-9);
    EXPECT_NEAR(h.m_totalDistance, 400.07, 1e-9);
    EXPECT_EQ(h.m_precisionRatio, static_cast<int32_t>(400.07 / 0.05 + 0.5));
    double sumLat = 0, sumDep = 0;
    // The legs form a singly linked list that starts in the header. Their corrections must add up
    // to the misclosure with the opposite sign, or the figure would not close.
    for (const RouteLeg* leg = h.m_firstLeg; leg; leg = leg->m_next) {
        sumLat += leg->m_latitudeCorrection;
        sumDep += leg->m_departureCorrection;
    }
    EXPECT_NEAR(sumLat, -0.03, 1e-9);
    EXPECT_NEAR(sumDep, -0.04, 1e-9);
    // The start is also the end of the last leg, so it gets a computed position too. After the
    // corrections this must fall back on the fixed values.
    EXPECT_NEAR(h.m_startPoint->m_easting, 1000.0, 1e-9);
    EXPECT_NEAR(h.m_startPoint->m_northing, 1000.0, 1e-9);
    // B: 100.03 north less its share 0.03 * 100.03 / 400.07.
    EXPECT_NEAR(route.FindPoint("B")->m_northing, 1000 + 100.03 - 0.03 * 100.03 / 400.07, 1e-9);

    // Storing copies the adjusted points into the job. C was fresh and becomes computed; A is
    // fixed and keeps its status. Fresh serves here to fetch a station already in the job and does
    // not reset it.
    ASSERT_EQ(route.StoreCoordinates(), 1);
    double e = 0, n = 0;
    ASSERT_EQ(Fresh("C")->GetCoordinates(e, n), 1);
    EXPECT_EQ(Fresh("C")->GetStatus(), kStationComputed);
    EXPECT_NEAR(e, route.FindPoint("C")->m_easting, 1e-12);
    EXPECT_EQ(Fresh("A")->GetStatus(), kStationFixed);
}

TEST_F(RouteCompute, ZeroMisclosureGivesTiadaAndNoCorrections) {
    Fixed("A", 0, 0);
    Line("A", "B", 0.0, 100.0);
    Line("B", "C", 90.0, 100.0);
    Line("C", "D", 180.0, 100.0);
    Line("D", "A", 270.0, 100.0);
    RouteComputation route(kRouteTraverse);
    ASSERT_EQ(route.SetRoute("A,B,C,D,A"), 1);
    ASSERT_EQ(route.Compute(), 1);
    // Sines and cosines of right angles can leave residues of about 1e-14 in the sums. They have
    // to count as no misclosure, since the ratio and the corrections are compared with exact
    // zeros.
    EXPECT_EQ(route.GetHeader()->m_precisionRatio, 0);
    for (const RouteLeg* leg = route.GetHeader()->m_firstLeg; leg; leg = leg->m_next) {
        EXPECT_EQ(leg->m_latitudeCorrection, 0.0);
        EXPECT_EQ(leg->m_departureCorrection, 0.0);
    }
}

TEST_F(RouteCompute, UnsetStartIsAskedByRouteType) {
    Line("A", "B", 0.0, 10.0);
    Line("B", "A", 180.0, 10.0);
    RouteComputation traverse(kRouteTraverse);
    traverse.SetName("T7");
    ASSERT_EQ(traverse.SetRoute("A,B,A"), 1);
    // A No at the unset start ends the computation with 0 and leaves an error text. The question
    // names the route by its type, which is why three types are tried.
    m_messages.m_answers = {kNo};
    EXPECT_EQ(traverse.Compute(), 0);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text,
              "Coordinates for Start Station are 0.0 In Traverse T7 !!\nDo you want to continue ?");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_EQ(ErrorText(), "Coordinates for Start Station are 0.0 0.0!!");

    RouteComputation lot(kRouteLot);
    ASSERT_EQ(lot.SetRoute("A,B,A"), 1);
    // A lot is named by its number, not by SetName. The number lives in the header, so it can be
    // set only after SetRoute has made one.
    lot.GetHeader()->m_lotNumber = 12;
    m_messages.m_answers = {kYes};
    EXPECT_EQ(lot.TraverseCoordinates(), 1);  // goes on from 1e-30
    EXPECT_EQ(m_messages.m_calls.back().text,
              "Coordinates for Start Station are 0.0 In Lot 12 !!\nDo you want to continue ?");
    EXPECT_NEAR(lot.FindPoint("B")->m_northing, 10.0, 1e-12);

    RouteComputation connection(kRouteCoordConnection);
    connection.SetName("K2");
    ASSERT_EQ(connection.SetRoute("A,B"), 1);
    m_messages.m_answers = {kNo};
    EXPECT_EQ(connection.Compute(), 0);
    EXPECT_EQ(m_messages.m_calls.back().text,
              "Coordinates for Start Station are 0.0 In Connectivity K2 !!\nDo you want to "
              "continue ?");
}

// ---- Open routes, transit and the equal shift

// A coordinate connection of 4 legs that misses its fixed end by 0.040 N
// and -0.020 E.
class CoordConnectionJob : public RouteJob {
protected:
    CoordConnectionJob() {
        Fixed("S", 1000, 1000);
        // Four legs of 100 m due north reach northing 1400 and easting 1000. The known end is at
        // 1399.960 and 1000.020, and computed less known gives +0.040 and -0.020. Coordinates are
        // passed as easting, then northing.
        Fixed("E", 1000.020, 1399.960);
        Line("S", "P1", 0.0, 100.0);
        Line("P1", "P2", 0.0, 100.0);
        Line("P2", "P3", 0.0, 100.0);
        Line("P3", "E", 0.0, 100.0);
    }
};

TEST_F(CoordConnectionJob, EqualShiftPerLegCorrections) {
    RouteComputation route(kRouteCoordConnection);
    ASSERT_EQ(route.SetRoute("S,P1,P2,P3,E"), 1);
    ASSERT_EQ(route.Compute(), 1);
    const RouteHeader& h = *route.GetHeader();
    EXPECT_NEAR(h.m_sumLatitudes, 0.040, 1e-9);
    EXPECT_NEAR(h.m_sumDepartures, -0.020, 1e-9);
    // The call changes the meaning of the sums: before it they hold the misclosure, afterwards the
    // correction for one leg, -0.040 / 4 = -0.010 and 0.020 / 4 = 0.005. The misclosure itself is
    // kept in the two m_misclosure fields.
    ASSERT_EQ(route.DistributeMisclosureEqually(), 1);
    EXPECT_NEAR(h.m_sumLatitudes, -0.010, 1e-9);
    EXPECT_NEAR(h.m_sumDepartures, 0.005, 1e-9);
    EXPECT_NEAR(h.m_misclosureLatitude, 0.040, 1e-9);
    EXPECT_NEAR(h.m_misclosureDeparture, -0.020, 1e-9);
    // P3 is the end of the third leg, so it has moved by three shares: 3 * 0.005 = 0.015 east and
    // 1300 - 3 * 0.010 = 1299.970 north.
    EXPECT_NEAR(route.FindPoint("P3")->m_easting, 1000.015, 1e-9);
    EXPECT_NEAR(route.FindPoint("P3")->m_northing, 1299.970, 1e-9);

    ASSERT_EQ(route.StoreCoordinates(), 1);
    double e = 0, n = 0;
    Fresh("E")->GetCoordinates(e, n);
    EXPECT_EQ(e, 1000.020);  // a FIXED station is never written
    EXPECT_EQ(n, 1399.960);
}

TEST_F(CoordConnectionJob, TransitRuleSharesByLatitudesAndDepartures) {
    RouteComputation route(kRouteCoordConnection);
    ASSERT_EQ(route.SetRoute("S,P1,P2,P3,E"), 1);
    // Compute alone already applies the transit rule to this route type. The Bowditch rule would
    // share the easting misclosure by length, 0.005 for each leg, and the end would reach
    // 1000.020.
    ASSERT_EQ(route.Compute(), 1);
    const RoutePoint& end = *route.FindPoint("E");
    EXPECT_NEAR(end.m_northing, 1399.960, 1e-9);
    // All departures are 0: the rule has nothing to share the easting
    // misclosure over, so no departure corrections at all.
    EXPECT_NEAR(end.m_easting, 1000.000, 1e-9);
    for (const RouteLeg* leg = route.GetHeader()->m_firstLeg; leg; leg = leg->m_next) {
        EXPECT_EQ(leg->m_departureCorrection, 0.0);
        // Each leg has a quarter of the total latitude: -0.040 * 100 / 400 = -0.010.
        EXPECT_NEAR(leg->m_latitudeCorrection, -0.010, 1e-9);
    }
    // Applying the rule again must not add a second set of corrections: the end stays at 1399.960.
    ASSERT_EQ(route.DistributeMisclosureTransit(), 1);
    EXPECT_NEAR(route.FindPoint("E")->m_northing, 1399.960, 1e-9);
}

// A FIXED station inside the route is not written, but the running
// position still advances over its leg, so the end lands on the known end.
TEST_F(RouteCompute, EqualShiftPastAFixedPoint) {
    Fixed("S", 0, 0);
    Fixed("F", 0.0, 200.0);
    Fixed("E", 0.0, 399.96);
    Line("S", "P1", 0.0, 100.0);
    Line("P1", "F", 0.0, 100.0);
    Line("F", "P3", 0.0, 100.0);
    Line("P3", "E", 0.0, 100.0);
    RouteComputation route(kRouteCoordConnection);
    ASSERT_EQ(route.SetRoute("S,P1,F,P3,E"), 1);
    ASSERT_EQ(route.Compute(), 1);
    RoutePoint& f = *route.FindPoint("F");
    // F gets its route position in Compute. The value is remembered after that, because the equal
    // shift alone is what must leave it unchanged.
    const double fNorthing = f.m_northing;
    ASSERT_EQ(route.DistributeMisclosureEqually(), 1);
    EXPECT_EQ(f.m_northing, fNorthing);
    // The misclosure is 400 - 399.96 = 0.04, so each leg carries -0.01. P3 has three of these
    // shares, the one of the leg into F included; without it P3 would stand at 299.98.
    EXPECT_NEAR(route.FindPoint("P3")->m_northing, 300.0 - 0.03, 1e-9);
    // The fixed end is not written either; the position reached is it.
    EXPECT_NEAR(route.GetHeader()->m_sumLatitudes * 4 + 400.0, 399.96, 1e-9);
}

TEST_F(RouteCompute, EqualShiftWithoutLegsMovesNothing) {
    RouteComputation route(kRouteCoordConnection);
    // There is no header yet, and still the call answers success: nothing to distribute is not a
    // failure.
    EXPECT_EQ(route.DistributeMisclosureEqually(), 1);
    ASSERT_EQ(route.CreateHeader(), 1);
    // A misclosure without legs would mean a division by zero legs. The sum must stay 0.5 and must
    // not turn into an infinite share.
    route.GetHeader()->m_sumLatitudes = 0.5;
    EXPECT_EQ(route.DistributeMisclosureEqually(), 1);
    EXPECT_EQ(route.GetHeader()->m_sumLatitudes, 0.5);
}

TEST_F(RouteCompute, OpenTraverseToAFreshEndHasNoMisclosure) {
    Fixed("S", 10, 10);
    Line("S", "A", 90.0, 5.0);
    Line("A", "B", 90.0, 5.0);
    RouteComputation route(kRouteTraverse);
    ASSERT_EQ(route.SetRoute("S,A,B"), 1);
    ASSERT_EQ(route.Compute(), 1);
    // The legs add up to 10 m of departure, but B has no known position to compare with. The sums
    // are therefore exactly 0, and the computed position is kept as it is.
    EXPECT_EQ(route.GetHeader()->m_sumLatitudes, 0.0);
    EXPECT_EQ(route.GetHeader()->m_precisionRatio, 0);
    EXPECT_NEAR(route.FindPoint("B")->m_easting, 20.0, 1e-12);
}

// ---- Property: generated routes land on their known end

TEST_F(RouteCompute, GeneratedRoutesCloseAfterEveryRule) {
    // The fixed seed gives the same routes on each run with one standard library, so a failing
    // trial can be repeated by its number.
    std::mt19937 random(13);
    std::uniform_real_distribution<double> degrees(0, 359), length(20, 300);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        const bool closed = trial % 2 == 0;
        // All trials share one job. The prefix keeps their stations apart: trial 3 uses R3_0, R3_1
        // and so on.
        const std::string p = "R" + std::to_string(trial) + "_";
        Fixed(p + "0", 5000, 5000);
        // The remainder runs from 0 to 5, so the routes have 3 to 8 legs.
        const int legs = 3 + trial % 6;
        std::string text = p + "0";
        for (int i = 1; i <= legs; ++i) {
            const std::string to = closed && i == legs ? p + "0" : p + std::to_string(i);
            // The random angle is turned from degrees into radians and then into the written form
            // with minutes and seconds as decimals. Flooring at the fourth decimal in the next
            // line keeps whole seconds: 36.52116 becomes 36.5211.
            const double b = RadiansToDmsValue(DmsToRadiansValue(0) + degrees(random) * 3.141592653589793 / 180);
            Line(p + std::to_string(i - 1), to, std::floor(b * 10000) / 10000, length(random));
            text += "," + to;
        }
        const std::string end = closed ? p + "0" : p + std::to_string(legs);
        // The end of an open route is fixed at a place unrelated to the legs, so the misclosure
        // can be hundreds of metres. Trial 1 has 4 legs and ends at R1_4 with 5001 and 5099. This
        // must happen before SetRoute and Compute, which need the known end.
        if (!closed) Fixed(end, 5000 + trial, 5100 - trial);
        double knownE = 0, knownN = 0;
        Fresh(end)->GetCoordinates(knownE, knownN);
        // The two types bring in both rules, Bowditch for the traverse and transit for the
        // coordinate connection.
        for (int16_t type : {kRouteTraverse, kRouteCoordConnection}) {
            for (bool equalShift : {false, true}) {
                RouteComputation route(type);
                ASSERT_EQ(route.SetRoute(text), 1);
                ASSERT_EQ(route.Compute(), 1);
                const RouteHeader& h = *route.GetHeader();
                // The misclosure is copied now because the equal shift overwrites these sums with
                // its correction for one leg.
                const double misLat = h.m_sumLatitudes, misDep = h.m_sumDepartures;
                if (equalShift) route.DistributeMisclosureEqually();
                double cLat = 0, cDep = 0;
                for (const RouteLeg* leg = h.m_firstLeg; leg; leg = leg->m_next) {
                    // The equal shift keeps one share in the header, so it is added once for each
                    // leg; the other rules keep a correction in every leg.
                    cLat += equalShift ? h.m_sumLatitudes : leg->m_latitudeCorrection;
                    cDep += equalShift ? h.m_sumDepartures : leg->m_departureCorrection;
                }
                EXPECT_NEAR(cLat, -misLat, 1e-9);
                EXPECT_NEAR(cDep, -misDep, 1e-9);
                // For the equal shift on a closed route only the sum of the corrections is
                // checked, not the position of the last point.
                if (!equalShift || !closed) {
                    const RoutePoint& last = *h.m_lastLeg->m_toPoint;
                    EXPECT_NEAR(last.m_easting, knownE, 1e-7);
                    EXPECT_NEAR(last.m_northing, knownN, 1e-7);
                }
            }
        }
    }
}

// ---- Mends

TEST_F(RouteCompute, RouteWithoutLegsAnswersFailure) {
    Fixed("A", 1, 1);
    RouteComputation route(kRouteTraverse);
    // One station is accepted as a route but makes no leg. The object named none goes further and
    // has no route at all; both must fail in every computation before a question is asked.
    ASSERT_EQ(route.SetRoute("A"), 1);
    EXPECT_EQ(route.Compute(), 0);
    EXPECT_EQ(route.TraverseCoordinates(), 0);
    EXPECT_EQ(route.ComputeOpen(), kRouteStopped);
    EXPECT_EQ(route.ComputeClosed(), 0);
    RouteComputation none(kRouteTraverse);
    EXPECT_EQ(none.Compute(), 0);
    EXPECT_EQ(none.TraverseCoordinates(), 0);
    EXPECT_EQ(none.ComputeOpen(), kRouteStopped);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(RouteCompute, BowditchOverZeroLengthGivesZeroCorrections) {
    Fixed("S", 7, 8);
    // With a total length of 0 the Bowditch share, leg length over total, would be 0 / 0. A NaN
    // from it would spread into the coordinates, so the corrections must be plain zeros and A must
    // fall exactly on S.
    Line("S", "A", 45.0, 0.0);
    Line("A", "S", 225.0, 0.0);
    RouteComputation route(kRouteTraverse);
    ASSERT_EQ(route.SetRoute("S,A,S"), 1);
    ASSERT_EQ(route.Compute(), 1);
    for (const RouteLeg* leg = route.GetHeader()->m_firstLeg; leg; leg = leg->m_next) {
        EXPECT_EQ(leg->m_latitudeCorrection, 0.0);
        EXPECT_EQ(leg->m_departureCorrection, 0.0);
    }
    EXPECT_EQ(route.FindPoint("A")->m_easting, 7.0);
    EXPECT_EQ(route.FindPoint("A")->m_northing, 8.0);
}

// After a Yes that skipped B-C the route is computed and reported, but
// nothing of it reaches the job.
TEST_F(RouteCompute, SkippedPairWritesNothingIntoTheJob) {
    Fixed("A", 0, 0);
    Line("A", "B", 0.0, 10.0);
    Line("C", "D", 0.0, 10.0);
    RouteComputation route(kRouteTraverse);
    // The answer has to be ready before the route is set up, as it belongs to the missing pair
    // B-C.
    m_messages.m_answers = {kYes};
    ASSERT_EQ(route.SetRoute("A,B,C,D"), 1);
    ASSERT_EQ(route.Compute(), 1);
    ASSERT_EQ(route.ComputeClosingLine(), 1);
    // The count is taken after the closing line was computed and before it is saved, which
    // separates the two steps: computing must succeed, while each of the three calls that write to
    // the job must answer 0.
    const size_t lines = m_store->GetLines().size();
    EXPECT_EQ(route.StoreCoordinates(), 0);
    EXPECT_EQ(route.StoreFreshStations(), 0);
    EXPECT_EQ(route.SaveClosingLine(), 0);
    for (const char* name : {"B", "C", "D"}) {
        EXPECT_EQ(Fresh(name)->GetStatus(), kStationFresh) << name;
        EXPECT_EQ(Fresh(name)->GetLocation(), nullptr) << name;
    }
    EXPECT_EQ(m_store->GetLines().size(), lines);
}

// ---- Closing lines

TEST_F(RouteCompute, ClosingLineOfAClosedRouteWithoutMisclosure) {
    RouteComputation route(kRouteDirectLine);
    route.AddLegValues(0.0, 100.0);
    route.AddLegValues(90.0, 100.0);
    route.AddLegValues(180.0, 100.0);
    route.AddLegValues(270.0, 100.0);
    ASSERT_EQ(route.ComputeClosingLine(), 1);
    EXPECT_NEAR(route.GetHeader()->m_spareLeg->m_bearing, 270.0, 1e-12);
    // A closing line of length 0 has no direction of its own. The distance must be exactly 0, with
    // no rounding residue, and the bearing still has to be a definite number.
    EXPECT_EQ(route.GetHeader()->m_spareLeg->m_distance, 0.0);
}

TEST_F(RouteCompute, DirectLineClosingLineIsSavedAsAJobLine) {
    Fixed("A", 0, 0);
    Line("A", "B", 90.0, 30.0);
    Line("B", "C", 0.0, 40.0);
    RouteComputation route(kRouteDirectLine);
    route.SetLineFieldBook("DL7");
    ASSERT_EQ(route.SetRoute("A,B,C"), 1);
    ASSERT_EQ(route.ComputeClosingLine(), 1);
    const RouteLeg& spare = *route.GetHeader()->m_spareLeg;
    // 30 m east and 40 m north make a 3-4-5 triangle, so the closing distance is 50. It is
    // compared exactly, so the result has to be free of rounding residue.
    EXPECT_EQ(spare.m_distance, 50.0);
    ASSERT_EQ(route.SaveClosingLine(), 1);
    // The closing line runs from the last station back to the first, so it is stored as C-A.
    ReducedLine* made = m_store->FindLine("C", "A");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetKind(), kLineDirectComputed);
    // C to A: 216 deg 52 min 11.6 sec, rounded to the class-1 step of 10 sec.
    EXPECT_NEAR(made->GetBearing().GetValue(), 216.5210, 1e-9);
    EXPECT_EQ(made->GetDistance().GetMetres(), 50.0);
    std::string book;
    made->GetFieldBookName(book);
    EXPECT_EQ(book, "DL7");
    // The field book name set on the route reaches the spare leg as well as the saved line.
    EXPECT_EQ(spare.m_fieldBookRef, "DL7");
}

TEST_F(RouteCompute, ClosingLineOverAnObservedLineIsRefused) {
    Fixed("A", 0, 0);
    Line("A", "B", 90.0, 30.0);
    Line("B", "C", 0.0, 40.0);
    // The observed line is held as A-C, against the direction of the closing line C-A. It must be
    // recognised all the same, or a computed value would displace a measured one.
    ReducedLine* observed = Line("A", "C", 36.52, 50.0);
    RouteComputation route(kRouteDirectLine);
    ASSERT_EQ(route.SetRoute("A,B,C"), 1);
    route.ComputeClosingLine();
    EXPECT_EQ(route.SaveClosingLine(), 0);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "C-A is Observed Line, computed value will be ignored !!");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Error");
    EXPECT_EQ(observed->GetBearing().GetValue(), 36.52);
}

// ---- Mean lines

// Two closing bearings on either side of north average to north, not south.
TEST_F(RouteCompute, MeanOfTwoBearingsAcrossNorth) {
    SurveyClass(0);
    Line("A", "P", 180.0, 100.0);
    Line("P", "B", 270.0, 0.05);
    Line("B", "Q", 270.0, 0.1);
    Line("Q", "A", 0.0, 100.0);
    RouteComputation route(kRouteLineList);
    // Seen from B, the first route closes on A at about 0 deg 01 min 43 sec (0.05 m over 100 m)
    // and the second at about 359 deg 56 min 34 sec. A plain average of the two numbers would be
    // near 180; the mean across north is about 359 deg 59 min.
    ASSERT_EQ(route.MeanOfTwoRoutes("A,P,B", "B,Q,A"), 1);
    ReducedLine* mean = m_store->FindLine("B", "A");
    ASSERT_NE(mean, nullptr);
    const double bearing = mean->GetBearing().GetValue();
    EXPECT_GT(bearing, 359.5);
    EXPECT_LT(bearing, 360.0);
    EXPECT_EQ(mean->GetKind(), kLineDirect);
}

// ---- Lots, single lines and storing

TEST_F(RouteCompute, LotSquareArea) {
    Fixed("1", 0, 0);
    Line("1", "2", 0.0, 100.0);
    Line("2", "3", 90.0, 100.0);
    Line("3", "4", 180.0, 100.0);
    Line("4", "1", 270.0, 100.0);
    RouteComputation route(kRouteLot);
    std::vector<std::unique_ptr<ReducedLine>> copies;
    // "1-4,1" expands to the stations 1,2,3,4,1, which closes the lot. That makes four legs, and
    // copies receives one line for each.
    ASSERT_EQ(route.SetRouteCopyLines(copies, "1-4,1"), 1);
    ASSERT_EQ(route.ComputeLotArea(), 1);
    EXPECT_NEAR(route.GetHeader()->m_area, 10000.0, 1e-9);
    EXPECT_NEAR(route.GetArea(), 10000.0, 1e-9);
    EXPECT_EQ(copies.size(), 4u);
}

TEST_F(RouteCompute, ConnectionLineKeepsAKnownEndStation) {
    Fixed("S", 0, 0);
    // The legs would place E at 10,10, but it already has 5,5. Its status is only computed, not
    // fixed, so it is the role of known end of a connection line that keeps it. M between the ends
    // has no coordinates and is filled.
    WithCoordinates("E", 5, 5, kStationComputed);
    Line("S", "M", 0.0, 10.0);
    Line("M", "E", 90.0, 10.0);
    RouteComputation route(kRouteConnectionLine);
    ASSERT_EQ(route.SetRoute("S,M,E"), 1);
    ASSERT_EQ(route.TraverseCoordinates(), 1);
    ASSERT_EQ(route.StoreCoordinates(), 1);
    double e = 0, n = 0;
    Fresh("E")->GetCoordinates(e, n);
    EXPECT_EQ(e, 5.0);
    EXPECT_EQ(n, 5.0);
    Fresh("M")->GetCoordinates(e, n);
    EXPECT_NEAR(n, 10.0, 1e-12);
}

TEST_F(RouteCompute, LineCoordinatesFromEitherEnd) {
    ReducedLine* line = Line("A", "B", 90.0, 10.0);
    RouteComputation route(kRouteConnectionLine);
    // With neither end known there is nothing to start from: the call warns and answers 0.
    EXPECT_EQ(route.ComputeLineCoordinates(*line), 0);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "Coordinates for A - B are 0.0 0.0!!");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    Fixed("B", 100, 200);
    // B is known now, so the line is run backwards: 10 m at 90 degrees taken off 100 gives easting
    // 90 for A, and the northing stays 200.
    EXPECT_EQ(route.ComputeLineCoordinates(*line), 1);
    double e = 0, n = 0;
    Fresh("A")->GetCoordinates(e, n);
    EXPECT_NEAR(e, 90.0, 1e-9);
    EXPECT_NEAR(n, 200.0, 1e-9);
    EXPECT_EQ(Fresh("A")->GetStatus(), kStationComputed);
}

TEST_F(RouteCompute, RadiationLineReportsThePointComputed) {
    ReducedLine* line = Line("A", "B", 90.0, 10.0);
    RouteComputation route(kRouteConnectionLine);
    EXPECT_EQ(route.ComputeRadiationLine(*line), 0);
    Fixed("A", 100, 200);
    EXPECT_EQ(route.ComputeRadiationLine(*line), 1);
    // The line shows both names, the bearing, the distance, and easting and northing first of A,
    // then of B. B follows from A as 100 + 10 = 110. The earlier call with no known end left
    // nothing in this log.
    EXPECT_EQ(m_log.Texts(),
              std::vector<std::string>{"       A  -        B   90.0000      10.000     100.000  "
                                       "   200.000      110.000     200.000 --> Passed !!"});
    EXPECT_EQ(Fresh("B")->GetStatus(), kStationComputed);
    // The call before has given B coordinates, so the same line now has both ends known. That case
    // has its own return value, distinct from success and failure.
    EXPECT_EQ(route.ComputeRadiationLine(*line), kRadiationBothKnown);
}

TEST_F(RouteCompute, FreshStationsOnlyAreFilled) {
    Fixed("1", 0, 0);
    // The route itself passes 2 at 0,10, away from the stored 3,3. As 2 is not fresh,
    // StoreFreshStations must leave it there.
    WithCoordinates("2", 3, 3, kStationComputed);
    Line("1", "2", 0.0, 10.0);
    Line("2", "3", 90.0, 10.0);
    RouteComputation route(kRouteLot);
    ASSERT_EQ(route.SetRoute("1,2,3"), 1);
    ASSERT_EQ(route.TraverseCoordinates(), 1);
    ASSERT_EQ(route.StoreFreshStations(), 1);
    double e = 0, n = 0;
    Fresh("2")->GetCoordinates(e, n);
    EXPECT_EQ(e, 3.0);
    Fresh("3")->GetCoordinates(e, n);
    // Station 3 follows the position the route carried through 2, 0 + 10 east and 10 north.
    // Starting from the stored 3,3 would have given 13,3.
    EXPECT_NEAR(e, 10.0, 1e-12);
    EXPECT_NEAR(n, 10.0, 1e-12);
    EXPECT_EQ(Fresh("3")->GetStatus(), kStationComputed);
}

}  // namespace
