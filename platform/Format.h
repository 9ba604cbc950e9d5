#pragma once
// printf-style formatting and C-style number parsing, independent of the
// process locale. Fixed and exponent conversions (%f %e %g and upper-case
// forms) round exact decimal ties away from zero, as the Windows runtime
// does: Format("%.0f", 2.5) is "3", Format("%.2f", 0.125) is "0.13".
// Values that are not exact ties print exactly as the C library prints them.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* fmt, va_list args);

// The value as a report prints it with `decimals` decimals (0 to 9): a
// negative value that rounds to zero, and -0.0 itself, become 0.0, so that
// no column of figures shows "-0.000". Any other value is given back as it
// is.
double NoNegativeZero(double value, int decimals);

// C semantics (atof, atoi): leading blanks, then the longest valid prefix;
// 0 when there is none. Never affected by the locale. Like "inf" and "nan",
// a number too large for a double ("1e400") is refused: 0, nothing used.
double ParseDouble(std::string_view text);
// As ParseDouble, also telling how many characters were used (0: none) and,
// when asked, whether the number was refused as too large for a double.
double ParseDoublePrefix(std::string_view text, size_t* used, bool* overflowed = nullptr);
// Whole numbers, saturating at the type's limits instead of wrapping.
int64_t ParseInt64(std::string_view text);
int ParseInt(std::string_view text);
