// Station latitude and convergence from the state origin: the Cassini-style
// factors of the peninsula's states and the RSO inverse of Labuan.
#include <cmath>

#include "solar/SolarAngles.h"
#include "solar/StateOrigin.h"
#include "solar_fixture.h"

using namespace solar;

namespace {

// 0.001 seconds of arc, in radians and in packed ddd.mmss.
constexpr double kMilliSecond = 0.001 * kSecond;
// One second is 0.0001 in packed ddd.mmss, so a thousandth of it is 1e-7.
constexpr double kPackedMilliSecond = 1e-7;

using StateOriginTest = SolarTest;

TEST_F(StateOriginTest, OriginTable) {
    struct Case {
        int16_t code;
        double easting;
        double northing;
        double latitude;
    };
    // Latitudes are packed and converted when compared. Codes 3 and 4 share one origin, as do 9
    // and 14. The last four codes have no origin: 11 and 12 are list positions, stored as codes 14
    // and 20, and must not be passed here in place of the codes.
    const Case cases[] = {
        {0, 0, 0, 2.02333},
        {1, 0, 0, 5.575433},
        {2, 0, 0, 5.533812},
        {3, -242, -949, 2.424422},
        {4, -242, -949, 2.424422},
        {5, 0, 0, 3.42395},
        {6, 0, 0, 5.251677},
        {7, 0, 133454, 4.513377},
        {8, 0, 0, 5.575433},
        {9, -21759, 55961, 3.404924},
        {10, 0, 0, 4.564611},
        {13, 909981.865, 471677.789, 4.1444},
        {14, -21759, 55961, 3.404924},
        {20, 0, 0, 5.1703},
        {11, 0, 0, 0},
        {12, 0, 0, 0},
        {15, 0, 0, 0},
        {19, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        StateOrigin origin;
        origin.SetByStateCode(kSolarSabah);  // every field set before
        // Sabah's three values are all nonzero, so a zero found after this call was written by it
        // and not left from construction.
        origin.SetByStateCode(c.code);
        EXPECT_EQ(origin.m_originEasting, c.easting);
        EXPECT_EQ(origin.m_originNorthing, c.northing);
        EXPECT_EQ(origin.m_originLatitude, PackedDmsToRadians(c.latitude));
    }
    // Codes outside the table clear the origin as well; the previous state's values must not
    // survive a bad code.
    for (int16_t code : {-1, 21, 100}) {
        SCOPED_TRACE(code);
        StateOrigin origin;
        origin.SetByStateCode(kSolarSabah);
        origin.SetByStateCode(code);
        EXPECT_EQ(origin.m_originEasting, 0.0);
        EXPECT_EQ(origin.m_originNorthing, 0.0);
        EXPECT_EQ(origin.m_originLatitude, 0.0);
    }
}

TEST_F(StateOriginTest, SelangorAtItsOrigin) {
    StateOrigin origin;
    // The station is put on Selangor's own table row, so both differences come out as exactly zero
    // and the station latitude is the origin's.
    origin.m_stationNorthing = 55961;
    origin.m_stationEasting = -21759;
    origin.SetByStateCode(kSolarSelangor);
    origin.ComputeFromCassiniOrigin();
    EXPECT_EQ(origin.m_northingDiff, 0.0);
    EXPECT_EQ(origin.m_eastingDiff, 0.0);
    EXPECT_NEAR(origin.m_stationLatitude, Radians(3, 40, 49.24), 1e-15);
    EXPECT_EQ(origin.m_convergence, 0.0);
    // The conversion to packed angles is done in place, so checks in radians have to come before
    // it.
    origin.ToDisplayUnits();
    EXPECT_NEAR(origin.m_stationLatitude, 3.404924, 1e-12);
    EXPECT_NEAR(origin.m_originLatitude, 3.404924, 1e-12);
    EXPECT_NEAR(origin.m_convergence, 0.0, 1e-15);
}

TEST_F(StateOriginTest, StationNorthEastOfJohore) {
    StateOrigin origin;
    origin.m_stationNorthing = 1000;
    origin.m_stationEasting = 1000;
    origin.SetByStateCode(kSolarJohore);
    origin.ComputeFromCassiniOrigin();
    EXPECT_EQ(origin.m_northingDiff, 1000.0);
    EXPECT_EQ(origin.m_eastingDiff, 1000.0);
    EXPECT_NEAR(origin.m_latitudeDiff, 32.56 * kSecond, kMilliSecond);
    // The origin's 2 deg 02 min 33.30 sec plus 32.56 sec carries into the minutes: 2 deg 03 min
    // 05.86 sec.
    EXPECT_NEAR(origin.m_stationLatitude, Radians(2, 3, 5.86), kMilliSecond);
    EXPECT_NEAR(origin.m_longitudeDiff, 32.46 * kSecond, kMilliSecond);
    // East of the origin the convergence is negative. Its size agrees with the longitude
    // difference times the sine of the latitude: 32.46 x 0.0358 = 1.162 sec.
    EXPECT_NEAR(origin.m_convergence, -1.162 * kSecond, kMilliSecond);
    // Kept in radians for the region 21 comparison, because ToDisplayUnits overwrites the field.
    const double convergence = origin.m_convergence;

    origin.ToDisplayUnits();
    EXPECT_NEAR(origin.m_stationLatitude, 2.030586, kPackedMilliSecond);
    EXPECT_NEAR(origin.m_latitudeDiff, 0.003256, kPackedMilliSecond);
    EXPECT_NEAR(origin.m_convergence, -0.0001162, kPackedMilliSecond);
    EXPECT_NEAR(origin.m_originLatitude, 2.02333, 1e-12);

    // Region mode 21 turns the convergence 0 deg 25 min 36 sec further.
    m_ws.SetRegionMode(kRegion21);
    // A new object is needed, since the first one now holds packed angles.
    StateOrigin region21;
    region21.m_stationNorthing = 1000;
    region21.m_stationEasting = 1000;
    region21.SetByStateCode(kSolarJohore);
    region21.ComputeFromCassiniOrigin();
    EXPECT_DOUBLE_EQ(region21.m_convergence, convergence - PackedDmsToRadians(0.2536));
    EXPECT_NEAR(region21.m_convergence, convergence - Radians(0, 25, 36), 1e-15);
    region21.ToDisplayUnits();
    // 25 min 36 sec plus 1.162 sec is 25 min 37.162 sec, packed as 0.2537162 with the sign kept.
    EXPECT_NEAR(region21.m_convergence, -0.2537162, kPackedMilliSecond);
}

// List entries 14 and 11 both store code 14, whose table row equals that of code 9.
TEST_F(StateOriginTest, BruneiUsesTheSelangorOrigin) {
    SolarInfo brunei;
    brunei.SetStateFromListIndex(14);
    SolarInfo wilayah;
    wilayah.SetStateFromListIndex(11);
    StateOrigin a;
    StateOrigin b;
    StateOrigin selangor;
    a.SetByStateCode(brunei.GetStateCode());
    b.SetByStateCode(wilayah.GetStateCode());
    selangor.SetByStateCode(kSolarSelangor);
    EXPECT_EQ(a.m_originLatitude, selangor.m_originLatitude);
    EXPECT_EQ(b.m_originNorthing, selangor.m_originNorthing);
    EXPECT_EQ(b.m_originEasting, selangor.m_originEasting);
}

// The latitude function, written out from its definition, for checking
// the search against.
double LatitudeFunction(double p) {
    const double e = 0.081472980982655;
    const double isometric = std::log(std::tan(p / 2 + solar::kPi / 4)) -
                             e / 2 * std::log((1 + e * std::sin(p)) / (1 - e * std::sin(p)));
    // Both the isometric latitude and tanh rise steadily, so each value belongs to one latitude
    // and a search can bracket it by comparing values.
    return std::tanh(1.00330320918 * isometric + 2.99133e-06);
}

TEST_F(StateOriginTest, RsoLatitudeSearchFindsTheSecond) {
    for (double packed : {0.55, 1.3012, 3.1, 5.17031, 5.4523, 7.4959}) {
        SCOPED_TRACE(packed);
        const double latitude = PackedDmsToRadians(packed);
        // No latitude tried here is negative, so -1 shows whether the search wrote a result.
        double found = -1.0;
        ASSERT_TRUE(RsoLatitude(LatitudeFunction(latitude), found));
        // The search is held to one second of arc, not to full precision; 5.17031 lies between two
        // whole seconds.
        EXPECT_NEAR(found, latitude, kSecond);
    }
    // Below 0 deg 50 min, or beyond the last whole-degree step from there
    // (7 deg 50 min), the first pass finds no bracket.
    for (double packed : {0.3, 7.55, 8.3}) {
        SCOPED_TRACE(packed);
        double found = -1.0;
        EXPECT_FALSE(RsoLatitude(LatitudeFunction(PackedDmsToRadians(packed)), found));
        EXPECT_EQ(found, -1.0);
    }
}

TEST_F(StateOriginTest, RsoBracketSteps) {
    double a = -1.0;
    double b = -1.0;
    const double t = LatitudeFunction(0.05);
    // The first step never succeeds, even on the target itself.
    EXPECT_FALSE(BracketLatitude(0.05, 0.05, 0.01, t, a, b));
    // Steps of 0.01 run up from 0.0. The target sits just under the value at 0.05, so rounding in
    // the summed steps cannot decide which interval holds it: 0.04 to 0.05.
    EXPECT_TRUE(BracketLatitude(0.0, 0.1, 0.01, t - 1e-9, a, b));
    EXPECT_NEAR(a, 0.04, 1e-12);
    EXPECT_NEAR(b, 0.05, 1e-12);
    // The start at 0.06 is already past the target, so no step crosses it.
    EXPECT_FALSE(BracketLatitude(0.06, 0.1, 0.01, t, a, b));
}

TEST_F(StateOriginTest, RsoAtTheOriginFindsNoLatitude) {
    double u = 1.0;
    double v = 1.0;
    RsoRectifiedToSkew(0.0, 0.0, u, v);
    EXPECT_EQ(u, 0.0);
    EXPECT_EQ(v, 0.0);
    double convergence = 1.0;
    double latitude = 0.123;
    double longitude = 0.0;
    // Zero coordinates give a latitude near the equator, below the search's start at 0 deg 50 min,
    // so the call fails. Convergence and longitude are still written, so a caller must check the
    // result before using the latitude.
    EXPECT_FALSE(RsoToGeographic(0.0, 0.0, convergence, latitude, longitude));
    EXPECT_NEAR(convergence, 0.0, 1e-15);
    EXPECT_EQ(latitude, 0.123);  // left as it was
    EXPECT_NEAR(longitude, 1.9143692381868, 1e-15);
}

TEST_F(StateOriginTest, RsoPointInLabuan) {
    // A point 600 km along the skew axis: about 5 deg 26 min north.
    double u = 0.0;
    double v = 0.0;
    // The angle g used below has sine 0.8 and cosine 0.6, so u = 480000 x 0.8 + 360000 x 0.6 =
    // 600000, and v = 480000 x 0.6 - 360000 x 0.8 = 0.
    RsoRectifiedToSkew(480000.0, 360000.0, u, v);
    EXPECT_NEAR(u, 600000.0, 1e-9);
    EXPECT_NEAR(v, 0.0, 1e-9);
    double convergence = 0.0;
    double latitude = 0.0;
    double longitude = 0.0;
    ASSERT_TRUE(RsoToGeographic(480000.0, 360000.0, convergence, latitude, longitude));
    // With v at zero the inverse reduces to short closed forms in u and g, which give the expected
    // values independently of the code under test.
    const double scale = 1.00330320918 / 6376278.6919504;
    const double g = 0.9272952180016;
    const double target = std::sin(600000.0 * scale) * std::cos(g);
    // The latitude is known only to a second, so the target must fall between the function's
    // values one second either side.
    EXPECT_LT(LatitudeFunction(latitude - kSecond), target);
    EXPECT_GT(LatitudeFunction(latitude + kSecond), target);
    EXPECT_NEAR(convergence,
                std::atan(std::tan(g) / std::cos(600000.0 * scale)) - g, 1e-15);
    // At u = 0 this form leaves just the constant 1.9143692381868, the longitude expected at the
    // origin in the test before.
    EXPECT_NEAR(longitude,
                std::atan(std::sin(g) * std::tan(600000.0 * scale)) / 1.00330320918 +
                    1.9143692381868,
                1e-15);
}

}  // namespace
