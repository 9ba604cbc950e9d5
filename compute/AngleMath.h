#pragma once
// Stateless arithmetic on bearings, distances and plane coordinates that
// every computation shares.
//
// Bearings called packed are ddd.mmss doubles (45 deg 30 min 15.5 sec is
// 45.30155), clockwise from grid north; every other angle is in radians.
// Points are easting x and northing y, x first. Two degree-to-radian factors
// are in use and each caller keeps its own: the functions here that take
// packed bearings use the general factor 0.017453292, the route engine
// (RouteComputation) multiplies by pi and divides by 180. They differ by
// about 0.04 sec at 360 deg, and mixing them would move legs against the
// drawings computed before.

#include <cstdint>

// ---- Packed bearings and radians

// Packed to radians with the general factor, in place. A seconds field above
// 60 becomes the next minute with 0 seconds; minutes of 60 stay.
void DmsToRadians(double& value);
double DmsToRadiansValue(double packed);
// Radians to packed, in place. Seconds are not rounded: 12.34 sec stays
// 0.001234; above 59.5 sec they become the next whole minute.
void RadiansToDms(double& value);
double RadiansToDmsValue(double radians);

// ---- Bearing and distance between points

// Exact bearings: atan2(dx, dy), a full circle added when dx < 0, so in
// [0, 2 pi). A zero difference typed as -0 counts as +0.
void BearingDistanceDms(double x1, double y1, double x2, double y2, double& packed,
                        double& distance);
void BearingDistance(double x1, double y1, double x2, double y2, double& bearing,
                     double& distance);
double BearingRadians(double x1, double y1, double x2, double y2);

// Guarded bearings: 1e-10 is added to both differences, so a zero vector has
// a bearing of 45 deg and a distance of about 1.414e-10; the circle added to
// a negative bearing is the widened 6.283185307180286.
void BearingDistanceFromDelta(double dx, double dy, double& bearing, double& distance);
void BearingDistanceFromPoints(double x1, double y1, double x2, double y2, double& bearing,
                               double& distance);

// ---- Latitudes, departures and points

void LatDepFromBearing(double bearing, double distance, double& latitude, double& departure);
void PointFromBearingDistance(double packed, double distance, double x0, double y0, double& x,
                              double& y);

// Side codes of OffsetPointFromBearing. Both turns take the bearing a
// quarter turn into the half from 90 to 270 deg; they differ only for a
// bearing of exactly 180 deg, which kOffsetTurn turns to 90 and every other
// code to 270.
enum OffsetSide : int16_t {
    kOffsetAlong = -1,  // the bearing itself
    kOffsetTurn = 0,
    kOffsetTurnAlt = 1,  // stands for every other code
};
void OffsetPointFromBearing(double x0, double y0, double packed, double distance, int16_t side,
                            double& x, double& y);

// How MoveByQuadrant moves a point; any other code leaves it where it is.
enum QuadrantMove : int16_t {
    kMoveBack = 1,     // back along the angle
    kMoveForward = 2,  // forward along it
    kMoveRight = 3,    // at right angles, to its right
    kMoveLeft = 4,     // at right angles, to its left
};
void MoveByQuadrant(double distance, double angle, double& x, double& y, int16_t code);

// ---- Angle helpers

// Packed, in place: 180 deg taken off from 180 on, else added.
void ReverseBearing(double& packed);
// Math angles run counter-clockwise from grid east.
double BearingToMathAngle(double packed, double& angle);
void MathAngleToBearing(double angle, double& packed);
// The sum of two radian angles brought into [0, 2 pi], as packed.
void AddAnglesDms(double a, double b, double& packed);
void ClockwiseAngleBetween(double a, double b, double& angle);
// A difference of two radian angles brought into (-pi, pi], so that
// bearings on either side of north differ by their few seconds, not by
// nearly a full circle. A value that is not finite gives NaN.
double ReduceAngleDifference(double radians);
// How far apart two packed bearings are, as packed numbers compare them:
// |a - b| while they lie within half a circle of each other; otherwise
// they lie either side of north and the gap is taken across it, so that
// 359.5950 and 0.0010 are 0.0020 apart. Whole circles are dropped first.
// NaN when either is NaN.
double PackedBearingGap(double a, double b);

enum AngleQuadrantCode : int16_t {
    kQuadrantNone = 0,  // NaN: in no quadrant
    kQuadrant1 = 1,     // below 90 deg, negative angles included
    kQuadrant2 = 2,
    kQuadrant3 = 3,
    kQuadrant4 = 4,  // from 270 deg on, full circles included
};
int16_t AngleQuadrant(double angle);

enum QuadrantRelation : int16_t {
    kQuadrantOutside = 0,
    kQuadrantBetween = 1,     // C's quadrant lies between A's and B's
    kQuadrantAcrossNorth = 2, // A and B in quadrants 4 and 1, C in one of them
};
// A is the guarded bearing of the pair of points, written to `directionA`;
// the answer places direction C against A and B by their quadrants.
int16_t DirectionBetweenQuadrants(double x1, double y1, double x2, double y2, double directionB,
                                  double directionC, double& directionA);

// ---- Rounding

// Truncated toward zero; values beyond the range of int saturate, NaN gives 0.
int IntegerPart(double value);
// The value's magnitude truncated to a whole number, then rounded to a
// multiple of the whole step (up only when the remainder exceeds half the
// step), with the value's sign. A step below 1 leaves the value unchanged.
// Answers 1.
int16_t RoundToStep(double step, double& value);

// ---- Distances to segments and intersections

// Perpendicular distance from P to the line through A and B, or 100.0 when P
// lies neither within the segment's easting range nor within its northing
// range. When A and B coincide, the distance from P to that point.
double PointToLineDistance(double xA, double yA, double xB, double yB, double xP, double yP);
// Perpendicular distance from P when its foot falls on segment AB, else
// 100000.0.
double PerpendicularDistanceToSegment(double xA, double yA, double xB, double yB, double xP,
                                      double yP);
// 1 with the crossing point of segment 1-2 and segment 3-4; 0 when they do
// not meet or are parallel (the outs are then untouched).
int16_t SegmentIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                            double x4, double y4, double& x, double& y);

// ---- Tool-dialog solutions

// The secant between two lines of packed bearings b1 and b2 with widths c
// and d: 1 with its packed bearing and length, or 0 with both outs 0.
int16_t SolveSecant(double b1, double b2, double c, double d, double& packed, double& length);
// A triangle whose sides run on packed bearings b1, b2, b3 in order round
// it, side 1 of length a: 1 with the lengths of sides 2 and 3, or 0.
int16_t SolveTriangleSides(double a, double b1, double b2, double b3, double& length2,
                           double& length3);
// 1 when each angle lies strictly between 0 and pi and their sum is within
// 0.01 of pi.
int16_t CheckTriangleAngles(double a1, double a2, double a3);
void Midpoint(double x1, double y1, double x2, double y2, double& x, double& y);

// ---- Rectified skew orthomorphic projection (one zone)

void RsoGridToSkew(double x, double y, double& u, double& v);
double IsometricLatitude(double latitude);
// Steps from lo to hi for the first latitude whose projected value passes
// the target: 1 with the bracket (previous latitude, this one), else 0.
int16_t BracketLatitude(double lo, double hi, double step, double target, double& start,
                        double& end);
// Latitude of skew coordinates, searched between 0 deg 30 min and 8 deg to
// the second: 1 with it, or 0.
int16_t RsoLatitude(double u, double v, double& latitude);
void PrimeVerticalRadius(double latitude, double& radius);
// Scale factor of the line between two grid points: 1 with it, or 0 with
// 1.0 when the latitude of the midpoint is not found.
int16_t RsoLineScaleFactor(double x1, double y1, double x2, double y2, double& factor);
// Scale factor at one grid point: 1 with it, or 0 with 1.0.
int16_t RsoPointScaleFactor(double x, double y, double& factor);
void RsoLongitude(double u, double v, double& longitude);

namespace angle_math_detail {
// The degrees of a packed bearing as the packed-to-radian conversions sum
// them (minutes / 60 + degrees + seconds / 3600); shared by both families.
double PackedToDegrees(double packed);
}  // namespace angle_math_detail
