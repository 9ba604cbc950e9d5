/*
 * Converts between radians, decimal hours and angles or times packed into one double, and checks
 * or rounds packed angles for entry and display. The conversions split a number with modf, and
 * small guards keep a value that binary storage holds just below a whole minute or second from
 * losing one.
 */
#include "solar/SolarAngles.h"

#include <cmath>
#include <string>

#include "platform/Format.h"

using solar::kPi;

namespace {

// Packed to radians with `guard` added to each fraction before it is split;
// with `carry`, seconds of 60 become the next minute.
double PackedToRadians(double packed, double guard, bool carry) {
    double degrees = 0.0;
    const double fraction = std::modf(packed, &degrees);
    // 45.3015 has the fraction 0.3015, so m is 30.15: 30 minutes, and the 0.15 left gives 15
    // seconds. Without the guard a fraction stored just under 0.30 would split into 29 minutes and
    // nearly 100 seconds.
    const double m = (fraction + guard) * 100.0;
    double minutes = 0.0;
    const double minuteFraction = std::modf(m, &minutes);
    double seconds = (minuteFraction + guard) * 100.0;
    if (carry && seconds > 59.999999) {
        minutes = minutes + 1.0;
        seconds = 0.0;
    }
    return (degrees + minutes / 60.0 + seconds / 3600.0) * kPi / 180.0;
}

}  // namespace

double PackedDmsToRadians(double packed) { return PackedToRadians(packed, 1e-15, true); }

double PackedDmsToRadiansFine(double packed) { return PackedToRadians(packed, 1e-11, false); }

double RadiansToPackedDms(double radians) {
    const double d = radians * 180.0 / kPi;
    double degrees = 0.0;
    const double fraction = std::modf(d, &degrees);
    const double m = (fraction + 1e-15) * 60.0;
    double minutes = 0.0;
    const double minuteFraction = std::modf(m, &minutes);
    // The seconds already divided by 10000.
    double s = (minuteFraction + 1e-15) * 0.006;
    // In this scale 60 seconds are 0.006, so the test sits just below that. The minute test has to
    // follow, because this carry can bring the minutes to 60.
    if (s > 0.0059999999) {
        s = 0.0;
        minutes = minutes + 1.0;
    }
    if (minutes > 59.999999) {
        minutes = 0.0;
        degrees = degrees + 1.0;
    }
    return degrees + minutes / 100.0 + s;
}

double HoursToPackedHm(double hours) {
    const double sign = hours < 0.0 ? -1.0 : 1.0;
    double whole = 0.0;
    const double fraction = std::modf(std::fabs(hours), &whole);
    const double m = (fraction + 1e-15) * 60.0;
    double minutes = 0.0;
    const double minuteFraction = std::modf(m, &minutes);
    // Half a minute rounds up: 9.842 hours are 9 h 50.52 min and give 9.51.
    if (minuteFraction + 1e-15 >= 0.5) minutes = minutes + 1.0;
    return sign * (whole + minutes / 100.0);
}

double PackedDmsShown(double packed, int decimals) {
    // Rounded as the form prints it, so that every value without a carry
    // prints exactly as before.
    const double size = std::fabs(packed);
    if (decimals < 1 || decimals > 6 || !std::isfinite(packed)) return packed;
    const std::string text = Format("%.*f", decimals, size);
    const size_t point = text.find('.');
    if (point == std::string::npos) return packed;
    std::string digits = text.substr(point + 1);
    // With two decimals 45.30 yields "30", padded to "3000" so that the seconds read as 0.
    if (digits.size() < 4) digits.append(4 - digits.size(), '0');
    int minutes = ParseInt(digits.substr(0, 2));
    int seconds = ParseInt(digits.substr(2, 2));
    if (minutes < 60 && seconds < 60) return packed;
    double degrees = ParseDouble(text.substr(0, point));
    // Seconds carry first because they can fill the minutes: 4.2960 becomes 4.3000, and 4.5960
    // becomes 5.0000.
    if (seconds >= 60) {
        seconds -= 60;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes -= 60;
        degrees += 1.0;
    }
    // Digits below the seconds (their fraction) stay as they were.
    const double fraction =
        digits.size() > 4 ? ParseDouble("0." + digits.substr(4)) / 10000.0 : 0.0;
    const double shown = degrees + minutes / 100.0 + seconds / 10000.0 + fraction;
    return packed < 0.0 ? -shown : shown;
}

int16_t IsValidPackedAngle(double packed) {
    const std::string text = Format("%.4f", packed);
    const size_t point = text.find('.');
    if (point == std::string::npos || point < 1 || point > 3) return 0;
    double degrees = 0.0;
    const double fraction = std::modf(packed, &degrees);
    double minutes = 0.0;
    double seconds = 0.0;
    if (fraction > 1e-20) {
        const double m = fraction * 100.0;
        const double minuteFraction = std::modf(m, &minutes);
        // A fraction stored just under 0.30 gives 29.99999999 minutes. It counts as 30 whole
        // minutes, not as 29 with almost 100 seconds, which the last test would refuse.
        if (minuteFraction > 0.9999999) {
            minutes = minutes + 1.0;
        } else {
            seconds = minuteFraction * 100.0;
        }
    }
    return degrees < 360.0 && minutes < 60.0 && seconds <= 60.0 ? 1 : 0;
}
