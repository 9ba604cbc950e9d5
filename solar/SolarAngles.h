#pragma once
// Angle and time conversions of the solar observation. Packed angles are
// degrees, minutes and seconds in one double (45.3015 is 45 deg 30 min 15
// sec); packed times hours and minutes (9.50 is 9 h 50 min). The guards and
// carries below are those the observation forms and archives were made with,
// so results repeat to the last digit.

#include <cstdint>

namespace solar {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kThreeHalfPi = 4.71238898038469;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegToRad = 0.017453292519943295;
// One second of arc in radians.
constexpr double kSecondToRad = 4.84813681109536e-06;

}  // namespace solar

// Packed ddd.mmss to radians; seconds of 60 (after the guard) carry into
// the minutes.
double PackedDmsToRadians(double packed);
// As PackedDmsToRadians with finer guards and no carry of the seconds: the
// bounds and steps of the latitude search.
double PackedDmsToRadiansFine(double packed);
// Radians to packed ddd.mmss. Fractions of a second stay in the lower digits;
// a second or minute count that reaches 60 carries.
double RadiansToPackedDms(double radians);
// Decimal hours to packed h.mm, the minutes rounded; minutes are not carried
// into the hours (8.9999 gives 8.60). The sign is kept.
double HoursToPackedHm(double hours);
// The packed angle to print with `decimals` places (4 in every form and
// dialog): the value itself unless its seconds or minutes, rounded to the
// places shown, reach 60; those carry, so 4 deg 29 min 59.9999 sec shows as
// 4.3000, never 4.2960. The sign is kept; what is computed never changes.
double PackedDmsShown(double packed, int decimals = 4);
// 1 when the packed angle has one to three degree digits, degrees below 360,
// minutes below 60 and seconds at most 60; else 0.
int16_t IsValidPackedAngle(double packed);
