/*
 * Works out where a station lies relative to its state's projection origin, and the convergence of
 * the meridians there. SetByStateCode loads the origin, ComputeFromCassiniOrigin derives the
 * differences, latitude and convergence from it, and ToDisplayUnits then turns the angles to
 * packed form in place, so it must run last and once per computation. The functions in namespace
 * solar are a separate route for state code 20: they touch no StateOrigin member and hand their
 * results back through references. The workspace's region mode matters twice, for what Serialize
 * stores and for the convergence.
 */
#include "solar/StateOrigin.h"

#include <cmath>

#include "compute/AngleMath.h"
#include "model/Workspace.h"
#include "platform/Archive.h"
#include "solar/SolarAngles.h"

IMPLEMENT_SERIAL(StateOrigin, CObject, 1)

namespace {

// In dialog list order, which is not the order of the state codes: entry 11 is WILAYAH
// PERSEKUTUAN, whose code is 14. The array bound lets the compiler reject a name too many, but a
// missing one would leave a null pointer at the end.
const char* const kStateListNames[kSolarStateListCount] = {
    "JOHORE",          "KEDAH",  "KELANTAN",        "MELAKA",    "NEGERI SEMBILAN",
    "PAHANG",          "PULAU PINANG", "PERAK (REVISED)", "PERLIS", "SELANGOR",
    "TRENGGANU",       "WILAYAH PERSEKUTUAN", "LABUAN", "SABAH",  "BRUNEI",
};

// Easting stands before northing here, while Serialize puts northing first.
struct OriginRow {
    int16_t code;
    double easting;
    double northing;
    double latitude;  // packed ddd.mmss
};

// Codes 11, 12 and 15 to 19 have a zero origin; a code outside the table
// gets zeros too.
constexpr OriginRow kOrigins[] = {
    {kSolarJohore, 0, 0, 2.02333},
    {kSolarKedah, 0, 0, 5.575433},
    {kSolarKelantan, 0, 0, 5.533812},
    {kSolarMelaka, -242, -949, 2.424422},
    {kSolarNegeriSembilan, -242, -949, 2.424422},
    {kSolarPahang, 0, 0, 3.42395},
    {kSolarPulauPinang, 0, 0, 5.251677},
    {kSolarPerak, 0, 133454, 4.513377},
    {kSolarPerlis, 0, 0, 5.575433},
    {kSolarSelangor, -21759, 55961, 3.404924},
    {kSolarTrengganu, 0, 0, 4.564611},
    {11, 0, 0, 0},
    {12, 0, 0, 0},
    {kSolarSabah, 909981.865, 471677.789, 4.1444},
    {kSolarWilayah, -21759, 55961, 3.404924},
    {15, 0, 0, 0},
    {16, 0, 0, 0},
    {17, 0, 0, 0},
    {18, 0, 0, 0},
    {19, 0, 0, 0},
    {kSolarLabuan, 0, 0, 5.1703},
};

// Seconds of arc per metre of the Cassini approximation.
constexpr double kLatitudeSecondsPerMetre = 0.03256;
constexpr double kLongitudeSecondsPerMetre = 0.03246;
// Region mode 21 reduces the convergence by 0 deg 25 min 36 sec.
constexpr double kRegion21ConvergenceShift = 0.2536;

// Files of this version on hold the origin in region mode 21.
constexpr int kVersionWithOrigin = 28;

// The RSO projection of state code 20.
constexpr double kSkewAngle = 0.9272952180016;
constexpr double kRsoB = 1.00330320918;
// Turns metres of u and v into the dimensionless arguments of the trigonometric functions. Its
// numerator repeats kRsoB, so the two have to change together.
constexpr double kRsoScale = 1.00330320918 / 6376278.6919504;
constexpr double kRsoShift = 2.99133e-06;
constexpr double kRsoLongitudeOrigin = 1.9143692381868;

// The latitude function whose value the search brackets.
double LatitudeFunction(double p) { return std::tanh(kRsoB * IsometricLatitude(p) + kRsoShift); }

}  // namespace

const char* SolarStateListName(int index) {
    return index >= 0 && index < kSolarStateListCount ? kStateListNames[index] : "";
}

void StateOrigin::Serialize(Archive& ar) {
    Workspace& ws = theWorkspace();
    const bool region21 = ws.GetRegionMode() == kRegion21;
    if (ar.IsStoring()) {
        ar << m_stationNorthing << m_stationEasting;
        if (region21) {
            ar << m_originNorthing << m_originEasting;
            ws.SetVersionRead(ws.GetVersionWritten());
        }
        return;
    }
    ar >> m_stationNorthing >> m_stationEasting;
    // The version byte is a signed character in the files: one of 128 or
    // more stands before version 28.
    const int version = static_cast<int8_t>(ws.GetVersionRead());
    // When the origin is not read, its two members keep the values they had before.
    if (region21 && version >= kVersionWithOrigin) ar >> m_originNorthing >> m_originEasting;
}

void StateOrigin::SetByStateCode(int16_t code) {
    m_originEasting = 0.0;
    m_originNorthing = 0.0;
    m_originLatitude = 0.0;
    for (const OriginRow& row : kOrigins) {
        if (row.code != code) continue;
        m_originEasting = row.easting;
        m_originNorthing = row.northing;
        m_originLatitude = PackedDmsToRadians(row.latitude);
        return;
    }
}

// Needs the origin latitude in radians, and the station latitude before the convergence, which
// takes its sine. From the JOHORE origin (2.02333, or 2 deg 02 min 33.3 sec) a station 10000 m
// north lies 325.6 sec further, at 2 deg 07 min 58.9 sec. If it is also 10000 m east, that is
// 324.6 sec of longitude, and times sin(latitude) 0.0372 gives a convergence of about -12.1 sec,
// negative for east.
void StateOrigin::ComputeFromCassiniOrigin() {
    m_northingDiff = m_stationNorthing - m_originNorthing;
    m_latitudeDiff = m_northingDiff * kLatitudeSecondsPerMetre * solar::kSecondToRad;
    m_stationLatitude = m_originLatitude + m_latitudeDiff;
    m_eastingDiff = m_stationEasting - m_originEasting;
    const double longitudeSeconds = m_eastingDiff * kLongitudeSecondsPerMetre;
    m_convergence = -(std::sin(m_stationLatitude) * longitudeSeconds) * solar::kSecondToRad;
    if (theWorkspace().GetRegionMode() == kRegion21)
        m_convergence = m_convergence - PackedDmsToRadians(kRegion21ConvergenceShift);
    m_longitudeDiff = longitudeSeconds * solar::kSecondToRad;
}

void StateOrigin::ToDisplayUnits() {
    m_originLatitude = RadiansToPackedDms(m_originLatitude);
    m_stationLatitude = RadiansToPackedDms(m_stationLatitude);
    m_latitudeDiff = RadiansToPackedDms(m_latitudeDiff);
    m_convergence = RadiansToPackedDms(m_convergence);
}

// ---- RSO inverse --------------------------------------------------------------

namespace solar {

// 0.8 and 0.6 are the sine and cosine of kSkewAngle, so lengths are kept: easting 3, northing 4
// gives u 4.8, v -1.4, still 5 from the origin.
void RsoRectifiedToSkew(double easting, double northing, double& u, double& v) {
    u = 0.8 * (easting - 0.0) + 0.6 * (northing - 0.0);
    v = 0.6 * (easting - 0.0) - 0.8 * (northing - 0.0);
}

bool BracketLatitude(double start, double end, double step, double target, double& a,
                     double& b) {
    // The first step never succeeds: the previous value starts at the target.
    double previousValue = target;
    double previousLatitude = start;
    for (double p = start; p <= end; p += step) {
        const double f = LatitudeFunction(p);
        if (previousValue < target && target < f) {
            a = previousLatitude;
            b = p;
            return true;
        }
        previousValue = f;
        previousLatitude = p;
    }
    return false;
}

bool RsoLatitude(double target, double& latitude) {
    double a = 0.0;
    double b = 0.0;
    if (!BracketLatitude(PackedDmsToRadiansFine(0.5), PackedDmsToRadiansFine(8.0),
                         PackedDmsToRadiansFine(1.0), target, a, b))
        return false;
    // The degree pass samples 0 deg 50 min, 1 deg 50 min and so on up to 7 deg 50 min. Each finer
    // pass starts a step before the bracket and ends a step after it, because p grows by repeated
    // addition and rounding could otherwise drop the last sample.
    const double minute = PackedDmsToRadiansFine(0.01);
    if (!BracketLatitude(a - minute, b + minute, minute, target, a, b)) return false;
    // The last pass narrows the bracket when it can; its failure keeps the
    // minute bracket.
    const double second = PackedDmsToRadiansFine(0.0001);
    BracketLatitude(a - second, b + second, second, target, a, b);
    latitude = (a + b) / 2.0;
    return true;
}

double RsoLongitude(double uScaled, double vScaled) {
    return std::atan((std::cos(kSkewAngle) * std::sinh(vScaled) +
                      std::sin(kSkewAngle) * std::sin(uScaled)) /
                     std::cos(uScaled)) /
               kRsoB +
           kRsoLongitudeOrigin;
}

// A point at 0, 0 gives convergence 0 and the origin longitude, but its target of 0 lies below the
// searched latitudes, so the answer is false and latitude stays untouched.
bool RsoToGeographic(double easting, double northing, double& convergence, double& latitude,
                     double& longitude) {
    double u = 0.0;
    double v = 0.0;
    RsoRectifiedToSkew(easting, northing, u, v);
    const double us = u * kRsoScale;
    const double vs = v * kRsoScale;
    convergence = std::atan((std::tan(kSkewAngle) + std::sinh(vs) * std::sin(us)) /
                            (std::cosh(vs) * std::cos(us))) -
                  kSkewAngle;
    const double target =
        (std::sin(us) * std::cos(kSkewAngle) - std::sinh(vs) * std::sin(kSkewAngle)) /
        std::cosh(vs);
    const bool found = RsoLatitude(target, latitude);
    longitude = RsoLongitude(us, vs);
    return found;
}

}  // namespace solar
