#include "compute/AngleMath.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>

#include "platform/Codes.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
// Degrees to radians of everything outside the route engine. Not pi / 180:
// drawings and labels made before depend on this value.
constexpr double kGeneralDegreeToRadian = 0.017453292;
// The exact full circle, and the slightly wider one some normalisations add;
// each is kept where it has always been used.
constexpr double kFullCircle = 6.283185307179586;
constexpr double kWideCircle = 6.283185307180286;
// Five quarter circles: math angle and bearing turn into each other by it.
constexpr double kFiveQuarters = 7.853981634;
// Keeps a fraction like 0.3 (held as 0.29999..) from losing a whole unit
// when it is split again.
constexpr double kSplitGuard = 1e-13;
// Keeps atan2 away from (0, 0) in the guarded bearings.
constexpr double kDeltaGuard = 1e-10;

// The zone of the projection.
constexpr double kRsoCosSkew = 0.6;
constexpr double kRsoSinSkew = 0.8;
constexpr double kRsoB = 1.0033032092;
constexpr double kRsoA = 6376278.6919504;
constexpr double kRsoLnE = 2.99152e-6;
constexpr double kRsoE = 0.081472980982655;
constexpr double kRsoHalfE = 0.0407364904913275;
constexpr double kEllipsoidA = 6377298.5618;
constexpr double kEllipsoidE2 = 0.0066378466302;
constexpr double kRsoFalseEasting = 2000000.0;
constexpr double kRsoFalseNorthing = 5000000.0;
constexpr double kRsoLongitude0 = 1.9143692381868;
constexpr double kRsoLineTerm = 4.126468848177632e-15;  // 1 / (6 R^2)
constexpr double kQuarterPiRadians = 0.7853981633974483;

// A difference typed as "-0" must not turn a bearing into -pi or -0.
double PositiveZero(double value) { return value == 0.0 ? 0.0 : value; }

// The exact bearing of a difference, in [0, 2 pi).
double ExactBearing(double dx, double dy) {
    dx = PositiveZero(dx);
    dy = PositiveZero(dy);
    double bearing = std::atan2(dx, dy);
    if (dx < 0.0) bearing += kFullCircle;
    return bearing;
}

bool WithinSegmentRanges(double xA, double yA, double xB, double yB, double xP, double yP) {
    const bool inNorthing = yP >= std::min(yA, yB) && yP <= std::max(yA, yB);
    const bool inEasting = xP >= std::min(xA, xB) && xP <= std::max(xA, xB);
    return inNorthing || inEasting;
}

double DistanceToLine(double xA, double yA, double xB, double yB, double xP, double yP) {
    const double length = std::sqrt((xB - xA) * (xB - xA) + (yB - yA) * (yB - yA));
    // A segment of one point has no line through it: its point is the line.
    if (length == 0.0) return std::sqrt((xP - xA) * (xP - xA) + (yP - yA) * (yP - yA));
    return std::fabs((xP - xA) * (yB - yA) - (yP - yA) * (xB - xA)) / length;
}

// The interior angle of a triangle at the corner between two sides whose
// bearings differ by delta; NaN when the sides are in line.
double InteriorAngle(double delta) {
    if (delta > kPi) return delta - kPi;
    if (delta < kPi) {
        double angle = kPi - delta;
        if (angle > kPi && angle <= kFullCircle) angle = kFullCircle - angle;
        if (angle > kFullCircle) angle -= kFullCircle;
        return angle;
    }
    return std::nan("");
}

// The latitude term of the projection whose hyperbolic tangent the skew
// coordinates give.
double ProjectedLatitudeTerm(double latitude) {
    return kRsoB * IsometricLatitude(latitude) + kRsoLnE;
}

// k0 of the projection at a latitude.
double CentralScale(double latitude) {
    double radius = 0.0;
    PrimeVerticalRadius(latitude, radius);
    return kRsoA / (std::cosh(ProjectedLatitudeTerm(latitude)) * radius * std::cos(latitude));
}

}  // namespace

namespace angle_math_detail {

double PackedToDegrees(double packed) {
    double degrees = 0.0;
    const double f1 = std::modf(packed, &degrees);
    double minutes = 0.0;
    const double f2 = std::modf((f1 + kSplitGuard) * 100.0, &minutes);
    double seconds = (f2 + kSplitGuard) * 100.0;
    // A seconds field read as 60 (or typed above it) is the next minute;
    // the minutes themselves are not carried.
    if (seconds > 60.0) {
        minutes += 1.0;
        seconds = 0.0;
    }
    // The order of the sum is part of the result.
    return minutes / 60.0 + degrees + seconds / 3600.0;
}

}  // namespace angle_math_detail

// ---- Packed bearings and radians

void DmsToRadians(double& value) { value = DmsToRadiansValue(value); }

double DmsToRadiansValue(double packed) {
    return angle_math_detail::PackedToDegrees(packed) * kGeneralDegreeToRadian;
}

void RadiansToDms(double& value) { value = RadiansToDmsValue(value); }

double RadiansToDmsValue(double radians) {
    const double g = radians * 180.0 / kPi;
    double degrees = 0.0;
    const double f1 = std::modf(g, &degrees);
    double minutes = 0.0;
    const double f2 = std::modf((f1 + kSplitGuard) * 60.0, &minutes);
    // The seconds go straight to their place behind the minutes, fraction
    // and all.
    double seconds = (f2 + kSplitGuard) * 0.006;
    if (seconds > 0.00595) {
        seconds = 0.0;
        minutes += 1.0;
    }
    if (minutes > 59.5) {
        minutes = 0.0;
        degrees += 1.0;
    }
    return minutes / 100.0 + degrees + seconds;
}

// ---- Bearing and distance between points

void BearingDistanceDms(double x1, double y1, double x2, double y2, double& packed,
                        double& distance) {
    BearingDistance(x1, y1, x2, y2, packed, distance);
    RadiansToDms(packed);
}

void BearingDistance(double x1, double y1, double x2, double y2, double& bearing,
                     double& distance) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    distance = std::sqrt(dx * dx + dy * dy);
    bearing = ExactBearing(dx, dy);
}

double BearingRadians(double x1, double y1, double x2, double y2) {
    return ExactBearing(x2 - x1, y2 - y1);
}

void BearingDistanceFromDelta(double dx, double dy, double& bearing, double& distance) {
    dx += kDeltaGuard;
    dy += kDeltaGuard;
    bearing = std::atan2(dx, dy);
    if (bearing < 0.0) bearing += kWideCircle;
    distance = std::hypot(dy, dx);
}

void BearingDistanceFromPoints(double x1, double y1, double x2, double y2, double& bearing,
                               double& distance) {
    BearingDistanceFromDelta(x2 - x1, y2 - y1, bearing, distance);
}

// ---- Latitudes, departures and points

void LatDepFromBearing(double bearing, double distance, double& latitude, double& departure) {
    latitude = std::cos(bearing) * distance;
    departure = std::sin(bearing) * distance;
}

void PointFromBearingDistance(double packed, double distance, double x0, double y0, double& x,
                              double& y) {
    const double b = DmsToRadiansValue(packed);
    x = x0 + std::sin(b) * distance;
    y = y0 + std::cos(b) * distance;
}

void OffsetPointFromBearing(double x0, double y0, double packed, double distance, int16_t side,
                            double& x, double& y) {
    double b = DmsToRadiansValue(packed);
    if (side == kOffsetTurn) {
        b = b < kPi ? b + kHalfPi : b - kHalfPi;
    } else if (side != kOffsetAlong) {
        b = b <= kPi ? b + kHalfPi : b - kHalfPi;
        if (b > kWideCircle) b -= kWideCircle;
    }
    x = x0 + std::sin(b) * distance;
    y = y0 + std::cos(b) * distance;
}

void MoveByQuadrant(double distance, double angle, double& x, double& y, int16_t code) {
    switch (code) {
        case kMoveBack:
            x -= distance * std::cos(angle);
            y -= distance * std::sin(angle);
            break;
        case kMoveForward:
            x += distance * std::cos(angle);
            y += distance * std::sin(angle);
            break;
        case kMoveRight:
        case kMoveLeft: {
            double turned = kHalfPi - angle;
            if (turned < 0.0) {
                turned += kWideCircle;
            } else if (turned > kWideCircle) {
                turned -= kWideCircle;
            }
            if (code == kMoveRight) {
                x += distance * std::cos(turned);
                y -= distance * std::sin(turned);
            } else {
                x -= distance * std::cos(turned);
                y += distance * std::sin(turned);
            }
            break;
        }
        default: break;
    }
}

// ---- Angle helpers

void ReverseBearing(double& packed) { packed = packed >= 180.0 ? packed - 180.0 : packed + 180.0; }

double BearingToMathAngle(double packed, double& angle) {
    const double b = DmsToRadiansValue(packed);
    angle = b > kHalfPi ? kFiveQuarters - b : kHalfPi - b;
    return angle;
}

void MathAngleToBearing(double angle, double& packed) {
    packed = RadiansToDmsValue(angle > kHalfPi ? kFiveQuarters - angle : kHalfPi - angle);
}

void AddAnglesDms(double a, double b, double& packed) {
    double sum = a + b;
    if (sum < 0.0) sum += kFullCircle;
    if (sum > kFullCircle) sum -= kFullCircle;
    packed = RadiansToDmsValue(sum);
}

void ClockwiseAngleBetween(double a, double b, double& angle) {
    angle = (b >= a ? b : b + kWideCircle) - a;
}

double PackedBearingGap(double a, double b) {
    if (a >= 360.0) a = std::fmod(a, 360.0);
    if (b >= 360.0) b = std::fmod(b, 360.0);
    const double raw = std::fabs(a - b);
    if (!(raw > 180.0)) return raw;
    using angle_math_detail::PackedToDegrees;
    const double across = 360.0 - PackedToDegrees(std::max(a, b)) + PackedToDegrees(std::min(a, b));
    // Back to packed through whole micro-seconds of arc, so that 20 seconds
    // come out as 0.0020 and not a hair either side of it.
    const double seconds = std::round(across * 3600.0 * 1e6) / 1e6;
    const double degrees = std::floor(seconds / 3600.0);
    const double minutes = std::floor((seconds - degrees * 3600.0) / 60.0);
    return degrees + minutes / 100.0 + (seconds - degrees * 3600.0 - minutes * 60.0) / 10000.0;
}

double ReduceAngleDifference(double radians) {
    // remainder() is exact and never loops, whatever the value.
    double reduced = std::remainder(radians, kFullCircle);
    if (reduced <= -kPi) reduced += kFullCircle;
    return reduced;
}

int16_t AngleQuadrant(double angle) {
    if (angle >= kPi + kHalfPi) return kQuadrant4;
    if (angle >= kPi) return kQuadrant3;
    if (angle >= kHalfPi) return kQuadrant2;
    if (angle < kHalfPi) return kQuadrant1;
    return kQuadrantNone;
}

int16_t DirectionBetweenQuadrants(double x1, double y1, double x2, double y2, double directionB,
                                  double directionC, double& directionA) {
    double distance = 0.0;
    BearingDistanceFromPoints(x1, y1, x2, y2, directionA, distance);
    const int16_t qA = AngleQuadrant(directionA);
    const int16_t qB = AngleQuadrant(directionB);
    const int16_t qC = AngleQuadrant(directionC);
    const bool pairAcrossNorth =
        (qA == kQuadrant4 && qB == kQuadrant1) || (qA == kQuadrant1 && qB == kQuadrant4);
    if (pairAcrossNorth && (qC == kQuadrant4 || qC == kQuadrant1)) return kQuadrantAcrossNorth;
    const int16_t low = std::min(qA, qB);
    const int16_t high = std::max(qA, qB);
    return qC >= low && qC <= high ? kQuadrantBetween : kQuadrantOutside;
}

// ---- Rounding

int IntegerPart(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

int16_t RoundToStep(double step, double& value) {
    // A step below 1 truncates to 0, which the whole-number division cannot
    // take: such a step leaves the value alone.
    if (!(step >= 1.0)) return kDone;
    const int wholeStep = IntegerPart(step);
    const bool negative = value < 0.0;
    const int magnitude = IntegerPart(std::fabs(value));
    int quotient = magnitude / wholeStep;
    const int remainder = magnitude % wholeStep;
    if (remainder > step / 2) ++quotient;
    const double rounded = static_cast<double>(quotient) * step;
    // No "-0" for a small negative value that rounds to nothing.
    value = negative && rounded != 0.0 ? -rounded : rounded;
    return kDone;
}

// ---- Distances to segments and intersections

double PointToLineDistance(double xA, double yA, double xB, double yB, double xP, double yP) {
    if (!WithinSegmentRanges(xA, yA, xB, yB, xP, yP)) return 100.0;
    return DistanceToLine(xA, yA, xB, yB, xP, yP);
}

double PerpendicularDistanceToSegment(double xA, double yA, double xB, double yB, double xP,
                                      double yP) {
    constexpr double kFar = 100000.0;
    if (!WithinSegmentRanges(xA, yA, xB, yB, xP, yP)) return kFar;
    double packed = 0.0;
    double length = 0.0;
    BearingDistanceDms(xA, yA, xB, yB, packed, length);
    // A long line square to AB from P, first to one side, then to the other:
    // the foot lies on the segment when one of them meets it.
    double turned = packed + 90.0;
    if (turned >= 360.0) turned -= 360.0;
    double xQ = 0.0;
    double yQ = 0.0;
    double xI = 0.0;
    double yI = 0.0;
    PointFromBearingDistance(turned, kFar, xP, yP, xQ, yQ);
    if (!SegmentIntersection(xA, yA, xB, yB, xP, yP, xQ, yQ, xI, yI)) {
        turned = packed - 90.0;
        if (!(turned > 0.0)) turned += 360.0;
        PointFromBearingDistance(turned, kFar, xP, yP, xQ, yQ);
        if (!SegmentIntersection(xA, yA, xB, yB, xP, yP, xQ, yQ, xI, yI)) return kFar;
    }
    return DistanceToLine(xA, yA, xB, yB, xP, yP);
}

int16_t SegmentIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                            double x4, double y4, double& x, double& y) {
    if (std::max(x1, x2) < std::min(x3, x4) || std::max(x3, x4) < std::min(x1, x2)) {
        return kFailed;
    }
    if (std::max(y1, y2) < std::min(y3, y4) || std::max(y3, y4) < std::min(y1, y2)) {
        return kFailed;
    }
    const double ax = x2 - x1;
    const double ay = y2 - y1;
    const double bx = x3 - x4;
    const double by = y3 - y4;
    const double cx = x1 - x3;
    const double cy = y1 - y3;
    const double f = ay * bx - ax * by;
    const double d = by * cx - bx * cy;
    const double e = ax * cy - ay * cx;
    if (f > 0.0) {
        if (d < 0.0 || d > f || e < 0.0 || e > f) return kFailed;
    } else if (f < 0.0) {
        if (d > 0.0 || d < f || e > 0.0 || e < f) return kFailed;
    } else {
        return kFailed;  // parallel or collinear
    }
    const double px = x1 + ax * d / f;
    const double py = y1 + ay * d / f;
    if (px < std::min(x1, x2) || px > std::max(x1, x2) || py < std::min(y1, y2) ||
        py > std::max(y1, y2)) {
        return kFailed;
    }
    x = px;
    y = py;
    return kDone;
}

// ---- Tool-dialog solutions

int16_t SolveSecant(double b1, double b2, double c, double d, double& packed, double& length) {
    packed = 0.0;
    length = 0.0;
    if (b1 == b2 || b2 == b1 + 180.0 || b1 == b2 + 180.0) return kFailed;
    if (b1 > 360.0 || b2 > 360.0 || b1 < 0.0 || b2 < 0.0) return kFailed;
    const double alpha1 = DmsToRadiansValue(b1);
    const double alpha2 = DmsToRadiansValue(b2);
    double h = kPi + alpha1 - alpha2;
    if (b1 + 180.0 > 360.0) h -= kFullCircle;
    const double r = std::atan(std::sin(h) / (std::cos(h) + c / d));
    // A width of 0 leaves no secant (0 / 0): answer the failure rather than
    // a length that is not a number.
    const double secantLength = d / std::sin(std::fabs(r));
    if (!std::isfinite(secantLength)) return kFailed;
    double bearing = RadiansToDmsValue(alpha2 + r);
    if (bearing > 360.0) bearing -= 360.0;
    if (bearing < 0.0) bearing = RadiansToDmsValue(kPi + alpha2 + r);
    packed = bearing;
    length = secantLength;
    return kDone;
}

int16_t SolveTriangleSides(double a, double b1, double b2, double b3, double& length2,
                           double& length3) {
    const double r1 = DmsToRadiansValue(b1);
    const double r2 = DmsToRadiansValue(b2);
    const double r3 = DmsToRadiansValue(b3);
    if (r1 == r2 || r2 == r3 || r1 == r3) return kFailed;
    if (r1 > kFullCircle || r2 > kFullCircle || r3 > kFullCircle) return kFailed;
    if (r1 < 0.0 || r2 < 0.0 || r3 < 0.0) return kFailed;
    const double q = InteriorAngle(r2 - r1);
    const double r = InteriorAngle(r3 - r2);
    const double s = InteriorAngle(r1 - r3);
    if (std::isnan(q) || std::isnan(r) || std::isnan(s)) return kFailed;
    if (!CheckTriangleAngles(s, q, r)) return kFailed;
    length2 = a * std::sin(s) / std::sin(r);
    length3 = a * std::sin(q) / std::sin(r);
    return kDone;
}

int16_t CheckTriangleAngles(double a1, double a2, double a3) {
    for (const double angle : {a1, a2, a3}) {
        if (!(angle > 0.0 && angle < kPi)) return kFailed;
    }
    const double total = a1 + a2 + a3;
    if (total > kPi && total - kPi >= 0.01) return kFailed;
    if (total < kPi && kPi - total >= 0.01) return kFailed;
    return kDone;
}

void Midpoint(double x1, double y1, double x2, double y2, double& x, double& y) {
    x = (x1 + x2) / 2.0;
    y = (y1 + y2) / 2.0;
}

// ---- Rectified skew orthomorphic projection

void RsoGridToSkew(double x, double y, double& u, double& v) {
    const double c = x - kRsoFalseEasting;
    const double d = y - kRsoFalseNorthing;
    u = kRsoSinSkew * c + kRsoCosSkew * d;
    v = kRsoCosSkew * c - kRsoSinSkew * d;
}

double IsometricLatitude(double latitude) {
    const double es = kRsoE * std::sin(latitude);
    return std::log(std::tan(latitude / 2.0 + kQuarterPiRadians)) -
           kRsoHalfE * std::log((1.0 + es) / (1.0 - es));
}

int16_t BracketLatitude(double lo, double hi, double step, double target, double& start,
                        double& end) {
    // A step that does not move the latitude on would never reach hi.
    if (!(step > 0.0)) return kFailed;
    double previousValue = target;
    double previousLatitude = lo;
    for (double latitude = lo; latitude <= hi; latitude += step) {
        const double w = std::tanh(ProjectedLatitudeTerm(latitude));
        if (previousValue < target && target < w) {
            start = previousLatitude;
            end = latitude;
            return kDone;
        }
        previousValue = w;
        previousLatitude = latitude;
        if (latitude + step == latitude) break;
    }
    return kFailed;
}

int16_t RsoLatitude(double u, double v, double& latitude) {
    const double bu = kRsoB * u / kRsoA;
    const double bv = kRsoB * v / kRsoA;
    const double target =
        (kRsoCosSkew * std::sin(bu) - kRsoSinSkew * std::sinh(bv)) / std::cosh(bv);
    const double degree = DmsToRadiansValue(1.0);
    const double minute = DmsToRadiansValue(0.01);
    const double second = DmsToRadiansValue(0.0001);
    double start = 0.0;
    double end = 0.0;
    if (!BracketLatitude(DmsToRadiansValue(0.3), DmsToRadiansValue(8.0), degree, target, start,
                         end)) {
        return kFailed;
    }
    if (!BracketLatitude(start - minute, end + minute, minute, target, start, end)) {
        return kFailed;
    }
    // Within a minute the bracket is close enough: a miss here keeps it.
    BracketLatitude(start - second, end + second, second, target, start, end);
    latitude = (start + end) / 2.0;
    return kDone;
}

void PrimeVerticalRadius(double latitude, double& radius) {
    const double s = std::sin(latitude);
    radius = kEllipsoidA / std::sqrt(1.0 - kEllipsoidE2 * s * s);
}

int16_t RsoLineScaleFactor(double x1, double y1, double x2, double y2, double& factor) {
    double xm = 0.0;
    double ym = 0.0;
    Midpoint(x1, y1, x2, y2, xm, ym);
    double u = 0.0;
    double v = 0.0;
    RsoGridToSkew(xm, ym, u, v);
    double latitude = 0.0;
    if (!RsoLatitude(u, v, latitude)) {
        factor = 1.0;
        return kFailed;
    }
    double ua = 0.0;
    double va = 0.0;
    double ub = 0.0;
    double vb = 0.0;
    RsoGridToSkew(x1, y1, ua, va);
    RsoGridToSkew(x2, y2, ub, vb);
    factor = (1.0 + (va * va + va * vb + vb * vb) * kRsoLineTerm) * CentralScale(latitude);
    return kDone;
}

int16_t RsoPointScaleFactor(double x, double y, double& factor) {
    double u = 0.0;
    double v = 0.0;
    RsoGridToSkew(x, y, u, v);
    double latitude = 0.0;
    if (!RsoLatitude(u, v, latitude)) {
        factor = 1.0;
        return kFailed;
    }
    factor = (1.0 + 3.0 * v * v * kRsoLineTerm) * CentralScale(latitude);
    return kDone;
}

void RsoLongitude(double u, double v, double& longitude) {
    const double bu = kRsoB * u / kRsoA;
    const double bv = kRsoB * v / kRsoA;
    longitude =
        std::atan((kRsoCosSkew * std::sinh(bv) + kRsoSinSkew * std::sin(bu)) / std::cos(bu)) /
            kRsoB +
        kRsoLongitude0;
}
