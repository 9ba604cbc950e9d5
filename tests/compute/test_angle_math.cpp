// Bearing, distance and coordinate arithmetic shared by the computations,
// and the route engine's roundings of bearings and distances.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "compute/AngleMath.h"
#include "compute/RouteComputation.h"
#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "platform/Format.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kGeneral = 0.017453292;     // degree to radian, general family
constexpr double kRoute = kPi / 180.0;       // degree to radian, route family
constexpr double kSecond = kPi / 180.0 / 3600.0;
constexpr double kWideCircle = 6.283185307180286;
constexpr double kFullCircle = 6.283185307179586;

double Dms(double d, double m, double s) { return d + m / 60.0 + s / 3600.0; }

double BearingOfDms(double x1, double y1, double x2, double y2) {
    double packed = 0.0;
    double distance = 0.0;
    BearingDistanceDms(x1, y1, x2, y2, packed, distance);
    return packed;
}

double BearingOfDistance(double x1, double y1, double x2, double y2) {
    double bearing = 0.0;
    double distance = 0.0;
    BearingDistance(x1, y1, x2, y2, bearing, distance);
    return bearing;
}

double Rounded(double step, double value) {
    RoundToStep(step, value);
    return value;
}

// A fresh workspace per test, so the job's class and decimals never leak.
class RouteRounding : public ::testing::Test {
protected:
    RouteRounding() { SetWorkspace(&m_workspace); }
    ~RouteRounding() override { SetWorkspace(nullptr); }

    JobInfo& OpenJob(int16_t surveyClass, int16_t distanceDecimals = 3) {
        auto job = std::make_unique<JobInfo>();
        job->SetSurveyClass(surveyClass);
        job->SetDistanceDecimals(distanceDecimals);
        JobInfo& ref = *job;
        m_workspace.SetJobInfo(std::move(job));
        return ref;
    }

    Workspace m_workspace;
};

}  // namespace

TEST(AngleMath, WorkedExamples) {
    struct Example {
        const char* what;
        std::function<double()> actual;
        double expected;
        double tolerance;
    };
    const double tieGuard = 3e-13;  // degrees the splitting guard may add
    const Example examples[] = {
        {"packed 45.3000, general family", [] { return DmsToRadiansValue(45.3000); },
         45.5 * kGeneral, tieGuard * kGeneral},
        {"packed 45.3000, route family", [] { return RouteComputation::DmsToRadians(45.3000); },
         45.5 * kRoute, tieGuard * kRoute},
        {"packed 45.3015", [] { return DmsToRadiansValue(45.3015); }, Dms(45, 30, 15) * kGeneral,
         tieGuard * kGeneral},
        {"seconds field 60 is the next minute", [] { return DmsToRadiansValue(10.0560); },
         10.1 * kGeneral, tieGuard * kGeneral},
        {"seconds field 61 loses its second", [] { return DmsToRadiansValue(10.0561); },
         10.1 * kGeneral, tieGuard * kGeneral},
        {"seconds field 59 stays", [] { return DmsToRadiansValue(10.0559); },
         Dms(10, 5, 59) * kGeneral, tieGuard * kGeneral},
        {"in place as by value",
         [] {
             double value = 10.0559;
             DmsToRadians(value);
             return value;
         },
         Dms(10, 5, 59) * kGeneral, tieGuard * kGeneral},
        {"59.7 seconds carry into the degrees",
         [] { return RadiansToDmsValue(Dms(89, 59, 59.7) * kRoute); }, 90.0, 1e-12},
        {"seconds are not rounded", [] { return RadiansToDmsValue(Dms(12, 34, 56.2) * kRoute); },
         12.34562, 1e-12},
        {"route family to packed",
         [] { return RouteComputation::RadiansToDms(Dms(12, 34, 56.2) * kRoute); }, 12.34562,
         1e-12},
        {"due west, packed", [] { return BearingOfDms(10, 5, 3, 5); }, 270.0, 1e-12},
        {"due west, radians and distance", [] { return BearingOfDistance(10, 5, 3, 5); },
         3 * kPi / 2, 1e-15},
        {"due west, radians", [] { return BearingRadians(10, 5, 3, 5); }, 3 * kPi / 2, 1e-15},
        {"due south, packed", [] { return BearingOfDms(4, 9, 4, 2); }, 180.0, 1e-12},
        {"due south, radians and distance", [] { return BearingOfDistance(4, 9, 4, 2); }, kPi,
         0.0},
        {"due south, radians", [] { return BearingRadians(4, 9, 4, 2); }, kPi, 0.0},
        {"guarded zero vector: bearing of the guard",
         [] {
             double bearing = 0.0;
             double distance = 0.0;
             BearingDistanceFromDelta(0, 0, bearing, distance);
             return bearing;
         },
         kPi / 4, 1e-15},
        {"guarded zero vector: length of the guard",
         [] {
             double bearing = 0.0;
             double distance = 0.0;
             BearingDistanceFromDelta(0, 0, bearing, distance);
             return distance;
         },
         std::sqrt(2.0) * 1e-10, 1e-24},
        {"reverse of 180",
         [] {
             double b = 180.0;
             ReverseBearing(b);
             return b;
         },
         0.0, 0.0},
        {"reverse of 179.5959",
         [] {
             double b = 179.5959;
             ReverseBearing(b);
             return b;
         },
         359.5959, 1e-12},
        {"step 5 truncates 12.9 first", [] { return Rounded(5, 12.9); }, 10.0, 0.0},
        {"step 5 rounds -13 away", [] { return Rounded(5, -13); }, -15.0, 0.0},
        {"quadrant of pi/2", [] { return double(AngleQuadrant(kPi / 2)); }, 2, 0},
        {"quadrant of pi", [] { return double(AngleQuadrant(kPi)); }, 3, 0},
        {"quadrant of 3pi/2", [] { return double(AngleQuadrant(3 * kPi / 2)); }, 4, 0},
        {"equilateral triangle, side 2",
         [] {
             double s2 = 0.0;
             double s3 = 0.0;
             SolveTriangleSides(10, 0, 120, 240, s2, s3);
             return s2;
         },
         10.0, 1e-5},
        {"equilateral triangle, side 3",
         [] {
             double s2 = 0.0;
             double s3 = 0.0;
             SolveTriangleSides(10, 0, 120, 240, s2, s3);
             return s3;
         },
         10.0, 1e-5},
        // On v = 0 the line term vanishes: the zone's central scale 0.99984.
        {"scale factor on the central line",
         [] {
             double factor = 0.0;
             RsoLineScaleFactor(2400000, 5300000, 2400800, 5300600, factor);
             return factor;
         },
         0.99984, 1e-7},
        {"scale factor of an unfound latitude",
         [] {
             double factor = 0.0;
             RsoLineScaleFactor(2000000, 5000000, 2000010, 5000000, factor);
             return factor;
         },
         1.0, 0.0},
        {"answer for an unfound latitude",
         [] {
             double factor = 0.0;
             return double(RsoLineScaleFactor(2000000, 5000000, 2000010, 5000000, factor));
         },
         0, 0},
    };
    for (const Example& e : examples) {
        EXPECT_NEAR(e.actual(), e.expected, e.tolerance) << e.what;
    }
}

// A step below 1 truncated to 0 and divided by it.
TEST(AngleMath, RoundToStepBelowOneLeavesTheValue) {
    for (const double step : {0.0, 0.5, 0.999, -5.0, std::nan("")}) {
        double value = 12.9;
        EXPECT_EQ(RoundToStep(step, value), 1) << step;
        EXPECT_EQ(value, 12.9) << step;
    }
    // From 1 on the whole step is used; the remainder is compared with
    // half the step as given.
    EXPECT_EQ(Rounded(1.0, -7.9), -7.0);
    EXPECT_EQ(Rounded(10.0, 1234.9), 1230.0);
    EXPECT_EQ(Rounded(10.0, 1236.0), 1240.0);
    EXPECT_EQ(Rounded(10.0, 1235.0), 1230.0);  // remainder 5 is not above 5
    EXPECT_EQ(Rounded(2.5, 7.0), 7.5);         // 7 / 2 = 3 r 1, 1 not above 1.25: 3 x 2.5
    // A small negative value that rounds to nothing gives 0, not -0.
    const double nothing = Rounded(5.0, -2.0);
    EXPECT_EQ(nothing, 0.0);
    EXPECT_FALSE(std::signbit(nothing));
}

// A segment whose ends coincide divided 0 by 0.
TEST(AngleMath, DistanceToASegmentOfOnePoint) {
    EXPECT_DOUBLE_EQ(PointToLineDistance(10, 10, 10, 10, 10, 13), 3.0);  // in the easting range
    EXPECT_DOUBLE_EQ(PointToLineDistance(10, 10, 10, 10, 14, 10), 4.0);  // in the northing range
    EXPECT_EQ(PointToLineDistance(10, 10, 10, 10, 10, 10), 0.0);
    // Outside both ranges the sentinel stays, as for any other segment.
    EXPECT_EQ(PointToLineDistance(10, 10, 10, 10, 13, 14), 100.0);
    // The perpendicular foot of one point never lies on a segment.
    EXPECT_EQ(PerpendicularDistanceToSegment(10, 10, 10, 10, 10, 13), 100000.0);
}

// A coordinate typed "-0" made a difference of -0, and atan2 gave -pi or -0.
TEST(AngleMath, NegativeZeroDifferencesGiveOrdinaryBearings) {
    const double nz = -0.0;
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        double radians;
        const char* text;
    };
    const Case cases[] = {
        {"due south from 0 to -0", 0.0, 5.0, nz, 0.0, kPi, "180.0000"},
        {"due north from 0 to -0", 0.0, 0.0, nz, 5.0, 0.0, "0.0000"},
        {"due west to a -0 northing", 8.0, 0.0, 3.0, nz, 3 * kPi / 2, "270.0000"},
        {"same point, -0 typed for both", 0.0, 0.0, nz, nz, 0.0, "0.0000"},
        {"same point, -0 typed for the northing", 7.0, 0.0, 7.0, nz, 0.0, "0.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double packed = 0.0;
        double distance = 0.0;
        BearingDistanceDms(c.x1, c.y1, c.x2, c.y2, packed, distance);
        EXPECT_EQ(Format("%.4f", packed), c.text);
        double radians = 0.0;
        BearingDistance(c.x1, c.y1, c.x2, c.y2, radians, distance);
        EXPECT_DOUBLE_EQ(radians, c.radians);
        EXPECT_FALSE(std::signbit(radians));
        const double plain = BearingRadians(c.x1, c.y1, c.x2, c.y2);
        EXPECT_DOUBLE_EQ(plain, c.radians);
        EXPECT_FALSE(std::signbit(plain));
    }
}

TEST(AngleMath, ExactAndGuardedBearingsUseTheirOwnCircles) {
    // Exact: atan2 of the differences plus the true full circle.
    EXPECT_DOUBLE_EQ(BearingRadians(0, 0, -1, 1), std::atan2(-1.0, 1.0) + kFullCircle);
    double bearing = 0.0;
    double distance = 0.0;
    BearingDistance(0, 0, -3, -4, bearing, distance);
    EXPECT_EQ(bearing, std::atan2(-3.0, -4.0) + kFullCircle);
    EXPECT_EQ(distance, 5.0);

    // Guarded: the guard in both differences, the widened circle, and the
    // distance of the guarded vector.
    BearingDistanceFromPoints(2, 3, 1, 4, bearing, distance);
    EXPECT_EQ(bearing, std::atan2(-1.0 + 1e-10, 1.0 + 1e-10) + kWideCircle);
    EXPECT_EQ(distance, std::hypot(1.0 + 1e-10, -1.0 + 1e-10));
    // The widened circle sits 7e-13 beyond the exact one.
    EXPECT_NEAR(bearing - (7 * kPi / 4 + 1e-10), 7e-13, 1e-14);
    BearingDistanceFromDelta(0, -2, bearing, distance);
    EXPECT_NEAR(bearing, kPi, 1e-9);  // the guard turns due south positive
    EXPECT_GT(bearing, 0.0);
}

TEST(AngleMath, TheTwoDegreeFactorsStayApart) {
    // 0.04 seconds apart at a full circle.
    const double general = DmsToRadiansValue(360.0);
    const double route = RouteComputation::DmsToRadians(360.0);
    EXPECT_NEAR(general, 360.0 * kGeneral, 1e-14);
    EXPECT_NEAR(route, 360.0 * kPi / 180.0, 1e-14);
    EXPECT_NEAR((route - general) / kSecond, 0.0386, 0.001);
    // Minutes of 60 are not carried, but still count as a degree.
    EXPECT_NEAR(DmsToRadiansValue(10.6), 11.0 * kGeneral, 1e-14);
}

TEST(AngleMath, RadiansToPackedCarries) {
    struct Case {
        double degrees;
        double packed;
    };
    const Case cases[] = {
        {Dms(10, 20, 59.6), 10.21},       // above 59.5 seconds: next minute, 0 seconds
        {Dms(10, 20, 59.4), 10.205940},   // kept with its fraction
        {Dms(10, 59, 59.7), 11.0},        // and the minute into the degrees
        {Dms(0, 0, 0.5), 0.000050},
        {0.0, 0.0},
    };
    for (const Case& c : cases) {
        double value = c.degrees * kRoute;
        RadiansToDms(value);
        EXPECT_NEAR(value, c.packed, 1e-11) << c.degrees;
    }
}

TEST(AngleMath, PointsFromBearingsAndMoves) {
    double x = 0.0;
    double y = 0.0;
    PointFromBearingDistance(30.0, 10.0, 100.0, 200.0, x, y);
    EXPECT_NEAR(x, 105.0, 1e-6);
    EXPECT_NEAR(y, 200.0 + 10.0 * std::cos(kPi / 6), 1e-6);
    EXPECT_NEAR(x, 100.0 + std::sin(30.0 * kGeneral) * 10.0, 1e-10);  // the general factor

    struct Offset {
        double bearing;
        int16_t side;
        double x, y;
    };
    const double c20 = 10.0 * std::cos(20 * kRoute);
    const double s20 = 10.0 * std::sin(20 * kRoute);
    const Offset offsets[] = {
        {0.0, kOffsetAlong, 0.0, 10.0},
        {0.0, kOffsetTurn, 10.0, 0.0},
        {0.0, kOffsetTurnAlt, 10.0, 0.0},
        {0.0, 7, 10.0, 0.0},
        {90.0, kOffsetTurn, 0.0, -10.0},
        {270.0, kOffsetTurn, 0.0, -10.0},
        {270.0, kOffsetTurnAlt, 0.0, -10.0},
        {200.0, kOffsetTurn, c20, -s20},  // turned back to 110
        {200.0, kOffsetAlong, -s20, -c20},
    };
    for (const Offset& o : offsets) {
        OffsetPointFromBearing(0.0, 0.0, o.bearing, 10.0, o.side, x, y);
        EXPECT_NEAR(x, o.x, 1e-5) << o.bearing << " side " << o.side;
        EXPECT_NEAR(y, o.y, 1e-5) << o.bearing << " side " << o.side;
    }

    // Back, forward, right and left of an angle; any other code stays.
    const double d = 10.0;
    for (const double a : {0.3, 2.0, 5.9}) {
        struct Move {
            int16_t code;
            double dx, dy;
        };
        const Move moves[] = {
            {kMoveBack, -d * std::cos(a), -d * std::sin(a)},
            {kMoveForward, d * std::cos(a), d * std::sin(a)},
            {kMoveRight, d * std::sin(a), -d * std::cos(a)},
            {kMoveLeft, -d * std::sin(a), d * std::cos(a)},
            {0, 0.0, 0.0},
            {5, 0.0, 0.0},
        };
        for (const Move& m : moves) {
            x = 50.0;
            y = 60.0;
            MoveByQuadrant(d, a, x, y, m.code);
            EXPECT_NEAR(x, 50.0 + m.dx, 1e-9) << a << " code " << m.code;
            EXPECT_NEAR(y, 60.0 + m.dy, 1e-9) << a << " code " << m.code;
        }
    }

    double latitude = 0.0;
    double departure = 0.0;
    LatDepFromBearing(kPi / 6, 10.0, latitude, departure);
    EXPECT_NEAR(latitude, 10.0 * std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(departure, 5.0, 1e-12);
    Midpoint(1, 2, 4, 8, x, y);
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(y, 5.0);
}

TEST(AngleMath, AngleHelpers) {
    double angle = 0.0;
    EXPECT_NEAR(BearingToMathAngle(0.0, angle), kPi / 2, 1e-14);
    EXPECT_EQ(angle, BearingToMathAngle(0.0, angle));
    BearingToMathAngle(180.0, angle);  // past a quarter: from five quarters
    EXPECT_NEAR(angle, 7.853981634 - 180.0 * kGeneral, 1e-12);
    BearingToMathAngle(30.0, angle);
    EXPECT_NEAR(angle, kPi / 3, 1e-7);

    double packed = 0.0;
    MathAngleToBearing(0.0, packed);
    EXPECT_NEAR(packed, 90.0, 1e-12);
    MathAngleToBearing(kPi, packed);
    EXPECT_NEAR(packed, 270.0, 1e-8);  // five quarters is cut at the tenth decimal
    MathAngleToBearing(kPi / 3, packed);
    EXPECT_NEAR(packed, 30.0, 1e-12);

    AddAnglesDms(3 * kPi / 2, kPi, packed);
    EXPECT_NEAR(packed, 90.0, 1e-12);
    AddAnglesDms(-1.0, 0.5, packed);  // 360 deg less 28 deg 38 min 52.40 sec
    EXPECT_NEAR(packed, 331.2107596, 1e-7);

    ClockwiseAngleBetween(1.0, 2.0, angle);
    EXPECT_EQ(angle, 1.0);
    ClockwiseAngleBetween(2.0, 1.0, angle);
    EXPECT_EQ(angle, 1.0 + kWideCircle - 2.0);

    double b = 0.0;
    ReverseBearing(b);
    EXPECT_EQ(b, 180.0);
    b = 270.1234;
    ReverseBearing(b);
    EXPECT_NEAR(b, 90.1234, 1e-12);

    EXPECT_EQ(AngleQuadrant(-0.1), 1);
    EXPECT_EQ(AngleQuadrant(0.0), 1);
    EXPECT_EQ(AngleQuadrant(kPi / 2 - 1e-15), 1);
    EXPECT_EQ(AngleQuadrant(7.0), 4);
    EXPECT_EQ(AngleQuadrant(std::nan("")), 0);

    // A is the bearing of the points; C between A and B by quadrants.
    struct Relation {
        double x2, y2, b, c;
        int16_t answer;
    };
    const Relation relations[] = {
        {1, 1, 100 * kRoute, 50 * kRoute, kQuadrantBetween},     // A in 1, B in 2, C in 1
        {1, 1, 100 * kRoute, 200 * kRoute, kQuadrantOutside},    // C in 3
        {-1, 1, 10 * kRoute, 350 * kRoute, kQuadrantAcrossNorth},  // A in 4, B in 1
        {-1, 1, 10 * kRoute, 5 * kRoute, kQuadrantAcrossNorth},
        {-1, 1, 10 * kRoute, 100 * kRoute, kQuadrantBetween},    // 2 lies in 1..4
        {1, -1, 100 * kRoute, 300 * kRoute, kQuadrantOutside},   // A in 2, B in 2
    };
    for (const Relation& r : relations) {
        double a = 0.0;
        EXPECT_EQ(DirectionBetweenQuadrants(0, 0, r.x2, r.y2, r.b, r.c, a), r.answer)
            << r.x2 << "," << r.y2 << " " << r.c;
        double expected = 0.0;
        double distance = 0.0;
        BearingDistanceFromPoints(0, 0, r.x2, r.y2, expected, distance);
        EXPECT_EQ(a, expected);
    }

    EXPECT_EQ(IntegerPart(12.9), 12);
    EXPECT_EQ(IntegerPart(-12.9), -12);
    EXPECT_EQ(IntegerPart(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(IntegerPart(-1e300), std::numeric_limits<int>::min());
    EXPECT_EQ(IntegerPart(std::nan("")), 0);
}

TEST(AngleMath, AngleDifferencesAreReducedIntoAHalfTurnEitherSide) {
    const double second = kSecond;
    const struct {
        double difference, reduced;
    } cases[] = {
        {0.0, 0.0},
        {10 * second, 10 * second},
        {-10 * second, -10 * second},
        {kFullCircle - 10 * second, -10 * second},  // 359 59 50 against 0
        {10 * second - kFullCircle, 10 * second},
        {kPi, kPi},
        {-kPi, kPi},  // the half turn counts positive
        {3 * kFullCircle + 1.0, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ReduceAngleDifference(c.difference), c.reduced, 1e-12) << c.difference;
    EXPECT_TRUE(std::isnan(ReduceAngleDifference(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(ReduceAngleDifference(std::nan(""))));
}

TEST(AngleMath, PackedBearingGapIsTakenAcrossNorth) {
    const struct {
        double a, b, gap;
    } cases[] = {
        {0.0010, 359.5950, 0.0020},     // 20 seconds either side of north
        {359.5950, 0.0010, 0.0020},
        {0.0000, 359.5959, 0.0001},     // one second, as 0 00 01 from 0 00 00
        {90.0010, 89.5950, 0.4060},     // on one side: packed numbers as they are
        {10.3000, 10.3000, 0.0},
        {180.0010, 0.0000, 179.5950},   // really the other way
        {179.5950, 359.5950, 180.0},    // half a circle exactly
        {0.0000, 180.0000, 180.0},
        {200.0000, 10.0000, 170.0},     // across north: 160 + 10
        {360.0000, 0.0000, 0.0},        // a whole circle is north
        {359.5950, 720.0010, 0.0020},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(PackedBearingGap(c.a, c.b), c.gap, 1e-9) << c.a << " " << c.b;
    EXPECT_TRUE(std::isnan(PackedBearingGap(std::nan(""), 10.0)));
    EXPECT_TRUE(std::isnan(PackedBearingGap(350.0, std::nan(""))));
}

TEST(AngleMath, DistancesToSegmentsAndCrossings) {
    // Horizontal segment from (0, 0) to (10, 0).
    EXPECT_DOUBLE_EQ(PointToLineDistance(0, 0, 10, 0, 4, 3), 3.0);
    EXPECT_DOUBLE_EQ(PointToLineDistance(0, 0, 10, 0, 10, -2), 2.0);  // end included
    // Past the end but level with it: the northing range lets it through,
    // and the distance is to the infinite line.
    EXPECT_DOUBLE_EQ(PointToLineDistance(0, 0, 10, 0, 15, 0), 0.0);
    EXPECT_EQ(PointToLineDistance(0, 0, 10, 0, 15, 3), 100.0);
    // A slanted segment: the distance to the line through it.
    EXPECT_NEAR(PointToLineDistance(0, 0, 10, 10, 0, 5), 5.0 / std::sqrt(2.0), 1e-12);

    EXPECT_NEAR(PerpendicularDistanceToSegment(0, 0, 10, 0, 4, 3), 3.0, 1e-12);
    EXPECT_NEAR(PerpendicularDistanceToSegment(0, 0, 10, 0, 4, -3), 3.0, 1e-12);
    EXPECT_NEAR(PerpendicularDistanceToSegment(0, 0, 0, 10, -2, 7), 2.0, 1e-12);
    EXPECT_NEAR(PerpendicularDistanceToSegment(0, 0, 10, 10, 0, 5), 5.0 / std::sqrt(2.0), 1e-9);
    EXPECT_EQ(PerpendicularDistanceToSegment(0, 0, 10, 0, 15, 3), 100000.0);
    // In the northing range but with the foot beyond the end.
    EXPECT_EQ(PerpendicularDistanceToSegment(0, 0, 10, 10, 12, 9), 100000.0);

    struct Crossing {
        const char* what;
        double x1, y1, x2, y2, x3, y3, x4, y4;
        int16_t answer;
        double x, y;
    };
    const Crossing crossings[] = {
        {"diagonals", 0, 0, 2, 2, 0, 2, 2, 0, 1, 1, 1},
        {"other order", 0, 2, 2, 0, 0, 0, 2, 2, 1, 1, 1},
        {"touching at an end", 0, 0, 4, 0, 4, -1, 4, 3, 1, 4, 0},
        {"T short of the line", 0, 0, 4, 0, 2, 1, 2, 3, 0, 0, 0},
        {"boxes apart", 0, 0, 1, 1, 5, 5, 6, 7, 0, 0, 0},
        {"parallel", 0, 0, 4, 0, 0, 1, 4, 1, 0, 0, 0},
        {"collinear overlap", 0, 0, 4, 0, 2, 0, 6, 0, 0, 0, 0},
        {"boxes overlap, lines miss", 0, 0, 4, 4, 3, 0, 4, 2, 0, 0, 0},
    };
    for (const Crossing& c : crossings) {
        double x = -7.0;
        double y = -7.0;
        EXPECT_EQ(SegmentIntersection(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, x, y),
                  c.answer)
            << c.what;
        if (c.answer) {
            EXPECT_NEAR(x, c.x, 1e-12) << c.what;
            EXPECT_NEAR(y, c.y, 1e-12) << c.what;
        } else {
            EXPECT_EQ(x, -7.0) << c.what;
            EXPECT_EQ(y, -7.0) << c.what;
        }
    }
}

TEST(AngleMath, SecantAndTriangleSolutions) {
    double packed = -1.0;
    double length = -1.0;
    // East and north with equal widths: the secant runs at 45 deg across.
    EXPECT_EQ(SolveSecant(90.0, 0.0, 10.0, 10.0, packed, length), 1);
    EXPECT_NEAR(packed, 135.0, 1e-4);
    EXPECT_NEAR(length, 10.0 * std::sqrt(2.0), 1e-5);

    struct Refused {
        const char* what;
        double b1, b2, c, d;
    };
    const Refused refused[] = {
        {"equal bearings", 45.0, 45.0, 1.0, 1.0},
        {"second opposite", 45.0, 225.0, 1.0, 1.0},
        {"first opposite", 225.0, 45.0, 1.0, 1.0},
        {"above 360", 360.5, 45.0, 1.0, 1.0},
        {"negative", 45.0, -1.0, 1.0, 1.0},
        // 0 / 0 for the length: no secant rather than a length of nan.
        {"second width 0", 90.0, 0.0, 10.0, 0.0},
        {"both widths 0", 90.0, 0.0, 0.0, 0.0},
    };
    for (const Refused& r : refused) {
        packed = -1.0;
        length = -1.0;
        EXPECT_EQ(SolveSecant(r.b1, r.b2, r.c, r.d, packed, length), 0) << r.what;
        EXPECT_EQ(packed, 0.0) << r.what;
        EXPECT_EQ(length, 0.0) << r.what;
    }

    // A 3-4-5 triangle: 4 east, 3 north, back on 233 deg 07 min 48.37 sec.
    double side2 = 0.0;
    double side3 = 0.0;
    EXPECT_EQ(SolveTriangleSides(4.0, 90.0, 0.0, 233.074837, side2, side3), 1);
    EXPECT_NEAR(side2, 3.0, 1e-5);
    EXPECT_NEAR(side3, 5.0, 1e-5);
    // North, north-east, east never close.
    EXPECT_EQ(SolveTriangleSides(4.0, 0.0, 45.0, 90.0, side2, side3), 0);
    EXPECT_EQ(SolveTriangleSides(4.0, 10.0, 10.0, 200.0, side2, side3), 0);
    EXPECT_EQ(SolveTriangleSides(4.0, 10.0, -20.0, 200.0, side2, side3), 0);
    EXPECT_EQ(SolveTriangleSides(4.0, 10.0, 20.0, 400.0, side2, side3), 0);

    struct Angles {
        double a, b, c;
        int16_t answer;
    };
    const Angles angles[] = {
        {kPi / 3, kPi / 3, kPi / 3, 1},   {kPi / 2, kPi / 2, 0.005, 1},
        {kPi / 2, kPi / 2, 0.02, 0},      {kPi / 2, kPi / 4, kPi / 4 - 0.009, 1},
        {kPi / 2, kPi / 4, kPi / 4 - 0.011, 0}, {0.0, kPi / 2, kPi / 2, 0},
        {kPi, 0.1, 0.1, 0},
    };
    for (const Angles& t : angles) {
        EXPECT_EQ(CheckTriangleAngles(t.a, t.b, t.c), t.answer) << t.a << " " << t.b << " " << t.c;
    }
}

TEST(AngleMath, ProjectionLatitudeAndScale) {
    // The isometric latitude, written through the inverse Gudermannian.
    const double e = 0.081472980982655;
    for (const double phi : {0.0, 0.02, 0.1, 0.5}) {
        const double expected = std::asinh(std::tan(phi)) - e * std::atanh(e * std::sin(phi));
        EXPECT_NEAR(IsometricLatitude(phi), expected, 1e-14) << phi;
    }

    // Skew coordinates of a latitude on the central line, found back to
    // within half the last search step (and the general factor's drift).
    const double B = 1.0033032092;
    const double A = 6376278.6919504;
    for (const double degrees : {0.8, 3.123456, 6.9}) {
        const double phi = degrees * kRoute;
        const double target = std::tanh(B * IsometricLatitude(phi) + 2.99152e-6);
        const double u = A / B * std::asin(target / 0.6);
        double latitude = 0.0;
        ASSERT_EQ(RsoLatitude(u, 0.0, latitude), 1) << degrees;
        EXPECT_NEAR(latitude, phi, 0.5 * kSecond + 1e-8) << degrees;
    }
    double latitude = 0.0;
    EXPECT_EQ(RsoLatitude(0.0, 0.0, latitude), 0);  // at the equator

    double u = 0.0;
    double v = 0.0;
    RsoGridToSkew(2400000, 5300000, u, v);
    EXPECT_DOUBLE_EQ(u, 500000.0);
    EXPECT_DOUBLE_EQ(v, 0.0);
    RsoGridToSkew(2000000, 5000100, u, v);
    EXPECT_DOUBLE_EQ(u, 60.0);
    EXPECT_DOUBLE_EQ(v, -80.0);

    double radius = 0.0;
    PrimeVerticalRadius(0.0, radius);
    EXPECT_EQ(radius, 6377298.5618);
    PrimeVerticalRadius(kPi / 2, radius);
    EXPECT_NEAR(radius, 6377298.5618 / std::sqrt(1.0 - 0.0066378466302), 1e-6);

    // Along the central line the factor is the zone's 0.99984 wherever the
    // line lies; off it, the line term raises it.
    double onLine = 0.0;
    double elsewhere = 0.0;
    ASSERT_EQ(RsoLineScaleFactor(2400000, 5300000, 2400800, 5300600, onLine), 1);
    ASSERT_EQ(RsoLineScaleFactor(2160000, 5120000, 2161600, 5121200, elsewhere), 1);
    EXPECT_NEAR(onLine, elsewhere, 1e-7);
    double point = 0.0;
    ASSERT_EQ(RsoPointScaleFactor(2400400, 5300300, point), 1);
    EXPECT_EQ(point, onLine);  // the midpoint, with the same latitude and v = 0

    // Two points 50 km off the line with the same v: the line factor is the
    // point factor of their midpoint.
    RsoGridToSkew(2430000, 5260000, u, v);
    EXPECT_NEAR(v, 50000.0, 1e-6);
    double offLine = 0.0;
    ASSERT_EQ(RsoLineScaleFactor(2430000, 5260000, 2430800, 5260600, offLine), 1);
    ASSERT_EQ(RsoPointScaleFactor(2430400, 5260300, point), 1);
    EXPECT_NEAR(offLine, point, 1e-12);
    EXPECT_NEAR(offLine, 0.99984 * (1 + 3 * 50000.0 * 50000.0 * 4.126468848177632e-15), 2e-7);

    point = 0.0;
    EXPECT_EQ(RsoPointScaleFactor(2000000, 5000000, point), 0);
    EXPECT_EQ(point, 1.0);

    double longitude = 0.0;
    RsoLongitude(0.0, 0.0, longitude);
    EXPECT_EQ(longitude, 1.9143692381868);
    RsoLongitude(500000.0, 0.0, longitude);
    EXPECT_GT(longitude, 1.9143692381868);  // u grows to the east

    // The bracket search itself.
    double start = 0.0;
    double end = 0.0;
    const double w = std::tanh(B * IsometricLatitude(0.055) + 2.99152e-6);
    ASSERT_EQ(BracketLatitude(0.0, 0.1, 0.01, w, start, end), 1);
    EXPECT_NEAR(start, 0.05, 1e-12);
    EXPECT_NEAR(end, 0.06, 1e-12);
    EXPECT_EQ(BracketLatitude(0.0, 0.04, 0.01, w, start, end), 0);  // passed hi first
    // The target must lie strictly between two values: one met exactly on
    // a step is passed over.
    const double onStep = std::tanh(B * IsometricLatitude(0.5) + 2.99152e-6);
    EXPECT_EQ(BracketLatitude(0.5, 0.6, 0.01, onStep, start, end), 0);
    EXPECT_EQ(BracketLatitude(0.0, 0.1, 0.0, w, start, end), 0);    // no step, no search
}

TEST_F(RouteRounding, RoundDecimalsGoesThroughTheText) {
    struct Case {
        double value;
        int16_t decimals;
        double rounded;
    };
    const Case cases[] = {
        {2.675, 2, 2.67},     // held as 2.67499..: no tie
        {0.125, 2, 0.13},     // an exact tie goes away from zero
        {-0.125, 2, -0.13},
        {2.5, 0, 3.0},
        {1.0625, 3, 1.063},
        {123.4567, 1, 123.5},
        {1e-30, 3, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RouteComputation::RoundDecimals(c.value, c.decimals), c.rounded)
            << c.value << " to " << c.decimals;
    }
}

TEST_F(RouteRounding, RoundToJobDecimalsByTheDistanceDecimals) {
    // No job: 3 decimals.
    EXPECT_EQ(RouteComputation::RoundToJobDecimals(1.0625), 1.063);
    struct Case {
        int16_t word;
        double rounded;
    };
    const Case cases[] = {{0, 1.063}, {1, 1.1}, {2, 1.06}, {3, 1.063}, {4, 1.063}, {-1, 1.063}};
    for (const Case& c : cases) {
        OpenJob(1, c.word);
        EXPECT_EQ(RouteComputation::RoundToJobDecimals(1.0625), c.rounded) << c.word;
    }
}

TEST_F(RouteRounding, RoundBearingUsesTheStepOfTheJobsClass) {
    struct Case {
        int16_t surveyClass;
        double packed;
        double rounded;
    };
    const Case cases[] = {
        // Class 1: 10 seconds.
        {1, 45.0004, 45.0000},
        {1, 45.0006, 45.0010},
        {1, 12.3045, 12.3040},  // an exact half step goes down
        {1, 359.5959, 360.0000},  // not brought back to 0
        {1, 370.0030, 10.0030},   // only values above 360 are reduced
        {1, 360.0, 360.0},
        // Class 2: 30 seconds; class 3: a minute.
        {2, 45.0616, 45.0630},
        {2, 45.0614, 45.0600},
        {3, 45.0629, 45.0600},
        {3, 45.0631, 45.0700},
        // Any other class: a second.
        {0, 10.20597, 10.2100},
        {7, 10.20597, 10.2100},
        {7, 10.20594, 10.2059},
    };
    for (const Case& c : cases) {
        OpenJob(c.surveyClass);
        EXPECT_NEAR(RouteComputation::RoundBearing(c.packed), c.rounded, 1e-9)
            << c.packed << " in class " << c.surveyClass;
    }
    // With no job open the step is a second.
    m_workspace.SetJobInfo(nullptr);
    EXPECT_NEAR(RouteComputation::RoundBearing(10.20597), 10.2100, 1e-9);
}
