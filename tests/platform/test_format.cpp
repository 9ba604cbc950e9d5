/*
 * Checks a printf-style formatter and the number parsers that go with it. Formatting is held to
 * the C library's results except where a value lies exactly halfway between two outputs: those
 * ties must round away from zero. Expected text comes from literal tables, from a digit-by-digit
 * reference built on a value's full decimal expansion, and from snprintf where no tie is involved.
 * The parsers read a numeric prefix, report how many bytes they used, and are compared with
 * literals and strtod. The locale tests switch the process or thread to a comma decimal point, so
 * each must restore the old locale before later tests use snprintf as a reference.
 */
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <limits>
#include <locale.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Calls without the printf attribute, for format strings the compiler would
// rightly warn about.
std::string Unchecked(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // FormatV reads the arguments through args, so the finished string is kept in a local and
    // va_end runs only after it.
    std::string s = FormatV(fmt, args);
    va_end(args);
    return s;
}

// The macro below fills `got` while the table is being built, so the formatting has already
// happened when the comparison loop starts. `fmt` is kept only to name the failing case.
struct FormatCase {
    std::string got;
    const char* want;
    const char* fmt;
};
// __VA_OPT__ drops the comma when there are no arguments, as in FC("100%", "100%%"). `fmt` is
// expanded twice, so pass a literal without side effects.
#define FC(want, fmt, ...) FormatCase{Format(fmt __VA_OPT__(, ) __VA_ARGS__), want, fmt}

// EXPECT rather than ASSERT lets the loop report every wrong case in a table. Failures all point
// at this one line, so the format text is what tells them apart.
void CheckAll(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) EXPECT_EQ(c.got, c.want) << "format \"" << c.fmt << "\"";
}

// These inputs are exact in binary, so the dropped part is precisely one half. Rounding half to
// even would give "2" for 2.5 at %.0f, where "3" is wanted. With %g the tie is judged at the
// significant digits: 1234565 cut to six digits gives 1.23457e+06, not 1.23456e+06.
TEST(Format, ExactTiesRoundAwayFromZero) {
    CheckAll({
        FC("1", "%.0f", 0.5),
        FC("2", "%.0f", 1.5),
        FC("3", "%.0f", 2.5),
        FC("-3", "%.0f", -2.5),
        FC("-1", "%.0f", -0.5),
        FC("1235", "%.0f", 1234.5),
        FC("1000.063", "%.3f", 1000.0625),
        FC("0.13", "%.2f", 0.125),
        FC("-0.13", "%.2f", -0.125),
        FC("0.38", "%.2f", 0.375),
        FC("0.3", "%.1f", 0.25),
        FC("4503599627370496", "%.0f", 4503599627370495.5),
        FC("1.3e+02", "%.1e", 125.0),
        FC("-1.3E+02", "%.1E", -125.0),
        FC("3e+00", "%.0e", 2.5),
        FC("1e+01", "%.0e", 9.5),
        FC("1.3e-01", "%.1e", 0.125),
        FC("1.25e-01", "%.2e", 0.125),              // enough digits: not a tie
        FC("9.536743164063e-07", "%.12e", 0x1p-20),  // 9.5367431640625e-07
        FC("1.23457e+06", "%g", 1234565.0),
        FC("1234565", "%.7g", 1234565.0),
        FC("0.13", "%.2g", 0.125),
        FC("0.3", "%.1g", 0.25),
        FC("3E+03", "%.1G", 2500.0),
        FC("3", "%.0g", 2.5),
        FC("   0.3", "%*.*f", 6, 1, 0.25),
        FC("+2.3", "%+.1f", 2.25),
        FC("3", "%.0Lf", 2.5L),
        FC("0.3", "%.1Lf", 0.25L),
        FC("1.3e+02", "%.1Le", 125.0L),
        FC("1235", "%.4Lg", 1234.5L),
    });
}

// Literals that look like ties but are not must follow their stored binary value. 0.35 is held
// slightly below 0.35 and gives 0.3, while 0.45 is held slightly above and gives 0.5. Rounding by
// the shortest decimal text would break these cases.
TEST(Format, NonTiesPrintAsTheCLibrary) {
    CheckAll({
        FC("1.00", "%.2f", 1.005),  // just below the tie in binary
        FC("2.67", "%.2f", 2.675),
        FC("0.3", "%.1f", 0.35),
        FC("0.5", "%.1f", 0.45),    // just above
        FC("1.000", "%.3f", 1.0005),
        FC("1.000000", "%f", 1.0),
        FC("1234.567", "%.3lf", 1234.567),
        FC("0.000000e+00", "%e", 0.0),
        FC("100000", "%g", 100000.0),
        FC("1e+06", "%g", 1e6),
        FC("0.0001", "%g", 0.0001),
        FC("1e-05", "%g", 0.00001),
        FC("0x1p+0", "%a", 1.0),
        FC("1.797693e+308", "%e", DBL_MAX),
        FC("4.940656e-324", "%e", 4.9406564584124654e-324),
    });
}

// The formatter itself keeps the sign of a zero, also when a negative value rounds to it: -0.04 at
// one decimal gives "-0.0". Removing that sign is the separate job of NoNegativeZero.
TEST(Format, NegativeZeroInfinityAndNan) {
    CheckAll({
        FC("-0", "%.0f", -0.0),
        FC("-0.0", "%.1f", -0.04),
        FC("-0", "%.0f", -0.4),
        FC("-0", "%g", -0.0),
        FC("0.000", "%.3f", 0.0),
        FC("inf", "%f", HUGE_VAL),
        FC("INF", "%F", HUGE_VAL),
        FC("-inf", "%.2e", -HUGE_VAL),
        FC("  inf", "%5.1f", HUGE_VAL),
        FC("nan", "%.2f", std::numeric_limits<double>::quiet_NaN()),
    });
}

// A report's figure never prints as "-0": neither a negative value that
// rounds to zero nor an exact zero with its sign (a correction of -0.0).
TEST(Format, NoNegativeZeroTakesTheSignOffEveryZero) {
    for (const double value : {-0.0, 0.0, -0.0004, -1e-300}) {
        SCOPED_TRACE(value);
        const double shown = NoNegativeZero(value, 3);
        // The sign bit is tested because -0.0 == 0.0 is true, so comparing values would miss a
        // leftover sign.
        EXPECT_FALSE(std::signbit(shown));
        EXPECT_EQ(Format("%.3lf", shown), "0.000");
    }
    // At three decimals this rounds to 0.001, which is not zero, so the minus must stay. A NaN
    // must come through as a NaN.
    EXPECT_EQ(Format("%.3lf", NoNegativeZero(-0.0005, 3)), "-0.001");
    EXPECT_TRUE(std::isnan(NoNegativeZero(std::numeric_limits<double>::quiet_NaN(), 3)));
}

// The length modifiers narrow the promoted int: 70000 - 65536 = 4464 for %hd and 300 - 256 = 44
// for %hhu. The minimum values are included because their magnitude does not fit the same signed
// type. The %ld cases expect a 64-bit long.
TEST(Format, WidthFlagsAndIntegers) {
    CheckAll({
        FC("   3.142", "%8.3f", 3.14159),
        FC("1.50    |", "%-8.2f|", 1.5),
        FC("-0001.50", "%08.2f", -1.5),
        FC(" 42", "% d", 42),
        FC("-0042", "%05d", -42),
        FC("7    |", "%-5d|", 7),
        FC("0xff", "%#x", 255),
        FC("010", "%#o", 8),
        FC("BEEF", "%X", 0xBEEFu),
        FC("-2147483648", "%d", INT_MIN),
        FC("-17", "%i", -17),
        FC("9223372036854775807", "%ld", LONG_MAX),
        FC("-9223372036854775808", "%lld", LLONG_MIN),
        FC("4294967295", "%u", UINT_MAX),
        FC("18446744073709551615", "%llu", ULLONG_MAX),
        FC("4464", "%hd", 70000),
        FC("44", "%hhu", 300),
        FC("12345", "%zu", size_t{12345}),
        FC("-5", "%jd", intmax_t{-5}),
        FC("-6", "%td", ptrdiff_t{-6}),
        FC("    3.14", "%*.*f", 8, 2, 3.14159),
        FC("7   |", "%*d|", -4, 7),              // negative width: left-justified
        FC("1.500000", "%.*f", -1, 1.5),         // negative precision: as if none
        FC("100%", "100%%"),
        FC("%d", "%%d"),
        FC("0x10", "%p", reinterpret_cast<void*>(0x10)),
    });
}

// Width and precision count bytes, and bytes that are not valid UTF-8 pass through unchanged: one
// byte in %5s gets four spaces. The literal "\xB0" "07'03\"" is split because a hex escape would
// otherwise take in the digits that follow it.
TEST(Format, StringsAreBytes) {
    CheckAll({
        FC("Abc\xB0", "%s", "Abc\xB0"),
        FC("\xB0\xB2", "%.2s", "\xB0\xB2\xF8"),
        FC("    \xB0", "%5s", "\xB0"),
        FC("\xF8  |", "%-3s|", "\xF8"),
        FC("\xB0", "%c", 0xB0),
        FC(" 45\xB0" "07'03\"", "%3d%c%02d'%02d\"", 45, 0xB0, 7, 3),
    });
}

// Output length must not be limited by a fixed size. The width of 300 covers 299 spaces and the
// digit, with the bar after it, and 0.5 at 400 decimals is a 5 followed by 399 zeros.
TEST(Format, LongResults) {
    const std::string padded = Format("%300d|", 1);
    EXPECT_EQ(padded, std::string(299, ' ') + "1|");
    const std::string text(5000, 'x');
    EXPECT_EQ(Format("<%s>", text.c_str()), "<" + text + ">");
    EXPECT_EQ(Format("%.400f", 0.5), "0.5" + std::string(399, '0'));
}

// %n must still consume its pointer argument, or the second %d would not receive the 2. The
// starting value -7 shows that nothing was stored through the pointer.
TEST(Format, PercentNWritesNothingAndKeepsArgumentsInStep) {
    int n = -7;
    EXPECT_EQ(Unchecked("%d%n|%d", 1, &n, 2), "1|2");
    EXPECT_EQ(n, -7);
}

// An unfinished conversion at the end of the format is copied as it stands. An unknown one such as
// %y is copied too and takes no argument, so the 3 still reaches the %d after it.
TEST(Format, MalformedConversionsStayText) {
    EXPECT_EQ(Unchecked("50%"), "50%");
    EXPECT_EQ(Unchecked("a%5.2"), "a%5.2");
    EXPECT_EQ(Unchecked("%y|%d", 3), "%y|3");
    EXPECT_EQ(Format("%s", ""), "");
}

// Reference rounding on the exact decimal expansion, which glibc prints in
// full: half away from zero by digit arithmetic.
struct ExactDecimal {
    // Taken from the sign bit, not from x < 0, so that -0.0 counts as negative and prints as "-0".
    bool negative = false;
    std::string fixedDigits;  // all digits of %f, the point after `point` of them
    // For 12.5 the digits are "125" followed by zeros and this is 2.
    size_t point = 0;
    std::string sigDigits;    // all digits of %e
    int exp = 0;

    // Needs a finite x, since the second scan runs until the 'e' that %e writes.
    explicit ExactDecimal(double x) : negative(std::signbit(x)) {
        // The smallest subnormal, 2^-1074, has 1074 decimals, so 1100 shows every double in full.
        // The longest text is that of DBL_MAX: 309 digits, the point, 1100 decimals and the NUL
        // make 1411 bytes.
        std::vector<char> buf(1500);
        std::snprintf(buf.data(), buf.size(), "%.1100f", std::fabs(x));
        for (const char* c = buf.data(); *c; ++c) {
            // Relies on a locale whose decimal point is '.'; a comma would end up among the digits
            // and leave `point` at 0.
            if (*c == '.')
                point = fixedDigits.size();
            else
                fixedDigits += *c;
        }
        std::snprintf(buf.data(), buf.size(), "%.1100e", std::fabs(x));
        const char* c = buf.data();
        for (; *c != 'e'; ++c)
            if (*c != '.') sigDigits += *c;
        exp = std::atoi(c + 1);
    }

    // Keeps `keep` digits, rounding half away; true when a new leading digit appears.
    static bool Round(std::string& digits, size_t keep) {
        // The first dropped digit decides alone: '5' or more means at least half, and a tie goes
        // up as well. This holds because the digits are the exact expansion, not already rounded.
        // `keep` must be below digits.size().
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (!up) return false;
        // Carries through trailing nines, turning each to '0'. "996" with keep 2 becomes "99",
        // then "00", and the inserted 1 makes "100", one digit longer than asked.
        size_t i = keep;
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i > 0) {
            ++digits[i - 1];
            return false;
        }
        digits.insert(digits.begin(), '1');
        return true;
    }

    std::string Fixed(int prec) const {
        std::string digits = fixedDigits;
        size_t p = point;
        // A carry out of the top adds an integer digit, so the point moves right: 9.5 at precision
        // 0 goes from "9" to "10" and p from 1 to 2.
        if (Round(digits, point + static_cast<size_t>(prec))) ++p;
        std::string out = negative ? "-" : "";
        out += digits.substr(0, p);
        if (prec > 0) {
            out += '.';
            out += digits.substr(p);
        }
        return out;
    }

    std::string Exponent(int prec) const {
        std::string digits = sigDigits;
        int e = exp;
        // The kept digits are the one before the point plus prec decimals. After a carry they are
        // a 1 and zeros, one too many, so the last zero goes and the exponent rises: 9.5 at
        // precision 0 becomes "10", then "1" with e = 1, giving "1e+01".
        if (Round(digits, static_cast<size_t>(prec) + 1)) {
            digits.pop_back();
            ++e;
        }
        std::string out = negative ? "-" : "";
        out += digits[0];
        if (prec > 0) {
            out += '.';
            out += digits.substr(1);
        }
        char tail[16];
        // The exponent has a sign and at least two digits, as %e writes it.
        std::snprintf(tail, sizeof tail, "e%c%02d", e < 0 ? '-' : '+', std::abs(e));
        return out + tail;
    }
};

TEST(Format, AgreesWithExactDecimalRounding) {
    // The fixed seed repeats the generator's sequence on each run, so a failure can be reproduced
    // with the same standard library.
    std::mt19937_64 rng(20240611);
    std::vector<double> values = {0.5, 1.5, 99.5, 999.95, 0.05, 9.5, 0.95, 1e22, 123456789012345680.0, 5e-324, DBL_MAX};
    // Values with few binary fraction digits are often exact ties.
    for (int i = 0; i < 2000; ++i) {
        // A whole number from -1000000 to 1000000 divided by a power of two up to 2^11. ldexp is
        // exact here, so 5 / 2 stays 2.5, a true tie at precision 0.
        const auto k = static_cast<double>(rng() % 2000001) - 1000000.0;
        values.push_back(std::ldexp(k, -static_cast<int>(rng() % 12)));
    }
    // Arbitrary bit patterns over a surveyor's range of magnitudes.
    std::uniform_real_distribution<double> mag(-6.0, 9.0);
    for (int i = 0; i < 2000; ++i) {
        // Drawing the exponent evenly gives small and large magnitudes equal weight; drawing the
        // value itself would leave almost nothing below 1.
        const double v = std::pow(10.0, mag(rng));
        values.push_back(rng() % 2 ? v : -v);
    }
    for (double x : values) {
        const ExactDecimal exact(x);
        for (int prec = 0; prec <= 8; ++prec) {
            // ASSERT stops at the first mismatch, so one rounding error does not print thousands
            // of failures.
            ASSERT_EQ(Format("%.*f", prec, x), exact.Fixed(prec)) << "x=" << Format("%.17g", x) << " prec " << prec;
            ASSERT_EQ(Format("%.*e", prec, x), exact.Exponent(prec)) << "x=" << Format("%.17g", x) << " prec " << prec;
        }
    }
}

// Widths, flags and the zero and huge values around the fixed and integer
// conversions: every form pads the exactly rounded digits as the C library
// pads them, whether or not a flag sends it through the C library.
TEST(Format, PaddedFixedAndIntegersAgreeWithTheCLibraryAndExactRounding) {
    std::mt19937_64 rng(20261218);
    std::vector<double> values = {0.0, -0.0, 0.5, -2.5, 1e300, -1e300, DBL_MAX, 5e-324, -0.0004, 999.9995, 1e22};
    std::uniform_real_distribution<double> mag(-6.0, 9.0);
    for (int i = 0; i < 400; ++i) {
        const double v = std::pow(10.0, mag(rng));
        values.push_back(rng() % 2 ? v : -v);
        const auto k = static_cast<double>(rng() % 2000001) - 1000000.0;
        values.push_back(std::ldexp(k, -static_cast<int>(rng() % 12)));
    }
    // printf's padding of the digits, written out here as a model.
    auto padded = [](std::string body, const std::string& flags, int width, int prec, bool negative) {
        // Order matters: the point from '#' and the sign count towards the width, so they are
        // added before padding. '+' wins over a space, and '-' wins over '0'.
        if (flags.find('#') != std::string::npos && prec == 0) body += '.';
        if (!negative && flags.find('+') != std::string::npos) body.insert(0, "+");
        else if (!negative && flags.find(' ') != std::string::npos) body.insert(0, " ");
        // The cast keeps the comparison signed, so a width of -1 returns the body unpadded. printf
        // reads -1 as left-justified in width 1, which gives the same text because the body has at
        // least one character.
        if (static_cast<int>(body.size()) >= width) return body;
        const size_t pad = static_cast<size_t>(width) - body.size();
        if (flags.find('-') != std::string::npos) return body + std::string(pad, ' ');
        if (flags.find('0') != std::string::npos) {
            // Zeros go between the sign and the digits: "-2.50" at width 8 becomes "-0002.50".
            const size_t sign = body[0] == '-' || body[0] == '+' || body[0] == ' ' ? 1 : 0;
            return body.insert(sign, std::string(pad, '0'));
        }
        return std::string(pad, ' ') + body;
    };
    const char* const flagSets[] = {"", "-", "0", "-0", "+", " ", "#", "+0", " -"};
    for (double x : values) {
        const ExactDecimal exact(x);
        // Ties are rounded away at the precisions figures are written with;
        // at 40 digits only values that are no tie are asked.
        for (int prec : {0, 1, 3, 6, 9, 40}) {
            const std::string digits = exact.Fixed(prec);
            // An exact tie: the C library rounds it to even.
            const std::string rest = exact.fixedDigits.substr(exact.point + static_cast<size_t>(prec));
            const bool tie = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
            if (tie && prec > 9) continue;
            for (int width : {-1, 2, 9, 50}) {
                for (const char* flags : flagSets) {
                    for (const char* conv : {"f", "lf", "F"}) {
                        if (*conv != 'f' && *flags) continue;  // the length and case once
                        const std::string form = std::string("%") + flags + "*.*" + conv;
                        const std::string want = padded(digits, flags, width, prec, std::signbit(x));
                        ASSERT_EQ(Unchecked(form.c_str(), width, prec, x), want)
                            << form << " w" << width << " p" << prec << " x=" << Format("%.17g", x);
                        // Also checks the model itself against snprintf, so a mistake in the
                        // padding lambda cannot pass as the expected result. Ties are left out
                        // because the two round them differently.
                        if (!tie) {
                            char c[2048];
                            std::snprintf(c, sizeof c, form.c_str(), width, prec, x);
                            ASSERT_EQ(want, c) << "model: " << form << " w" << width << " p" << prec;
                        }
                    }
                }
            }
        }
    }
    // The two tables are paired by index: `starred` is worked out from intForms and reused for
    // longForms, so a new form must go in both at the same place with the same use of '*'.
    const char* const intForms[] = {"%d", "%*d", "%-*d", "%0*d", "%+*d", "% *d", "%*.3d", "%0*.2d", "%i"};
    const char* const longForms[] = {"%ld", "%*ld", "%-*ld", "%0*ld", "%+*ld", "% *ld", "%*.4ld", "%0*.2li", "%li"};
    std::vector<long> ints = {0, 1, -1, 7, -42, INT_MAX, INT_MIN, LONG_MAX, LONG_MIN};
    // Shifting by 0 to 62 bits spreads the values over short and long digit counts; unshifted ones
    // would nearly all be close to full length.
    for (int i = 0; i < 500; ++i) ints.push_back(static_cast<long>(rng()) >> (rng() % 63));
    for (long v : ints) {
        // Keeps the low 32 bits, so the long extremes turn into ordinary ints here: LONG_MAX
        // becomes -1 and LONG_MIN becomes 0.
        const int iv = static_cast<int>(v);
        for (int width : {-1, 0, 3, 12, 25}) {
            for (size_t f = 0; f < std::size(intForms); ++f) {
                char c[128];
                // A form without '*' must not be given the width, or it would print the width as
                // its value.
                const bool starred = std::strchr(intForms[f], '*') != nullptr;
                if (starred) std::snprintf(c, sizeof c, intForms[f], width, iv);
                else std::snprintf(c, sizeof c, intForms[f], iv);
                ASSERT_EQ(starred ? Unchecked(intForms[f], width, iv) : Unchecked(intForms[f], iv), c)
                    << intForms[f] << " w" << width << " v" << iv;
                if (starred) std::snprintf(c, sizeof c, longForms[f], width, v);
                else std::snprintf(c, sizeof c, longForms[f], v);
                ASSERT_EQ(starred ? Unchecked(longForms[f], width, v) : Unchecked(longForms[f], v), c)
                    << longForms[f] << " w" << width << " v" << v;
            }
        }
    }
}

// A locale whose decimal point is a comma, if the system has one.
std::string FindCommaLocale() {
    // Common names are tried first, then whatever the system lists. If popen fails, only these
    // names are tried.
    std::vector<std::string> names = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR",
                                      "de_DE@euro", "nl_NL.UTF-8", "it_IT.UTF-8", "es_ES.UTF-8", "ru_RU.UTF-8"};
    if (FILE* p = popen("locale -a 2>/dev/null", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, p)) {
            // Cuts the line ending, which would otherwise be part of the name passed to newlocale.
            line[std::strcspn(line, "\r\n")] = '\0';
            names.emplace_back(line);
        }
        pclose(p);
    }
    for (const std::string& name : names) {
        const locale_t loc = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
        if (!loc) continue;
        // The returned string belongs to the locale, so it is compared before freelocale.
        const bool comma = std::strcmp(nl_langinfo_l(RADIXCHAR, loc), ",") == 0;
        freelocale(loc);
        if (comma) return name;
    }
    // An empty name tells the callers that no comma locale was found, and they fail with a hint on
    // how to install one.
    return {};
}

void ExpectLocaleFree() {
    // Proves with snprintf that the comma is really active; without this the checks below could
    // pass in a plain locale and show nothing. A failed ASSERT leaves only this function, so the
    // caller still restores its locale.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "comma locale not in effect";

    EXPECT_EQ(Format("%.2f", 1234.5), "1234.50");
    EXPECT_EQ(Format("%.0f", 2.5), "3");
    EXPECT_EQ(Format("%g|%e", 0.5, 1.5), "0.5|1.500000e+00");
    // The ' flag asks for the locale's digit grouping, and none may appear.
    EXPECT_EQ(Format("%'d", 1234567), "1234567");
    EXPECT_EQ(ParseDouble("1.5"), 1.5);
    // Starts at a value that is not expected, so a count left unwritten is noticed. Reading must
    // stop at the comma: value 1, one byte used.
    size_t used = 9;
    EXPECT_EQ(ParseDoublePrefix("1,5", &used), 1.0);
    EXPECT_EQ(used, 1u);
    EXPECT_EQ(ParseDouble(" -2.25e1"), -22.5);
}

TEST(FormatLocale, ProcessLocaleWithCommaChangesNothing) {
    const std::string name = FindCommaLocale();
    ASSERT_FALSE(name.empty()) << "no locale with a comma decimal point is installed: run scripts/setup-deps "
                                  "(it makes de_DE.UTF-8)";
    // Copied into a string because the next setlocale call may overwrite the buffer the pointer
    // refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, name.c_str()), nullptr);
    ExpectLocaleFree();
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(FormatLocale, ThreadLocaleWithCommaChangesNothingAndIsKept) {
    const std::string name = FindCommaLocale();
    ASSERT_FALSE(name.empty()) << "no locale with a comma decimal point is installed: run scripts/setup-deps "
                                  "(it makes de_DE.UTF-8)";
    const locale_t loc = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
    ASSERT_NE(loc, static_cast<locale_t>(0));
    const locale_t previous = uselocale(loc);
    ExpectLocaleFree();
    // uselocale with a zero argument only asks for the current locale and does not change it.
    EXPECT_EQ(uselocale(static_cast<locale_t>(0)), loc);  // Format put the caller's locale back
    // The old locale goes back first, since a locale must not be freed while a thread still uses
    // it.
    uselocale(previous);
    freelocale(loc);
}

// Threads each with their own locale, half of them with a comma: every call,
// whether it needs the C library or not, writes '.' and leaves the calling
// thread's locale as it found it.
TEST(FormatLocale, ThreadsKeepTheirOwnLocaleAfterEveryCall) {
    const std::string name = FindCommaLocale();
    ASSERT_FALSE(name.empty()) << "no locale with a comma decimal point is installed: run scripts/setup-deps "
                                  "(it makes de_DE.UTF-8)";
    const locale_t comma = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
    ASSERT_NE(comma, static_cast<locale_t>(0));
    struct Case {
        std::string got;
        const char* want;
    };
    // One list per thread, sized before the threads start and not resized afterwards, so each
    // thread appends to its own list without a lock.
    std::vector<std::vector<std::string>> faults(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < faults.size(); ++t) {
        // `t` is captured by value because the loop changes it while earlier threads are running;
        // the rest is shared by reference and outlives the joins.
        threads.emplace_back([&, t] {
            // Odd threads use the comma locale and even ones follow the process locale, so the two
            // kinds run side by side.
            const locale_t mine = t % 2 ? comma : LC_GLOBAL_LOCALE;
            const locale_t before = uselocale(mine);
            for (int i = 0; i < 300; ++i) {
                const Case cases[] = {
                    {Format("%.3f", 1.25), "1.250"},                // no C library
                    {Format("%5d|%-4ld|", -7, 12L), "   -7|12  |"},  // no C library
                    {Format("%+.1f", 2.25), "+2.3"},                // C library
                    {Format("%.2e", 0.125), "1.25e-01"},            // tie test through the C library
                    {Format("%08.2f|%g", -2.5, 0.5), "-0002.50|0.5"},
                };
                for (const Case& c : cases)
                    if (c.got != c.want) faults[t].push_back(c.got + " for " + c.want);
                if (uselocale(static_cast<locale_t>(0)) != mine) faults[t].push_back("thread locale changed");
            }
            uselocale(before);
        });
    }
    // Joining comes before reading the lists and before freeing `comma`, which the odd threads use
    // until they end.
    for (std::thread& thread : threads) thread.join();
    // The streamed message, with its front(), is evaluated only when the expectation fails, and
    // then the list is not empty.
    for (size_t t = 0; t < faults.size(); ++t)
        EXPECT_TRUE(faults[t].empty()) << "thread " << t << ": " << faults[t].size() << " faults, first "
                                       << faults[t].front();
    freelocale(comma);
}

// Leading blanks count as used only if a number follows: "  -2.25xyz" uses 2 + 5 = 7 bytes, "   "
// uses 0. An exponent without digits is left unread, so "1e+" uses 1, and hex stops after the 0.
TEST(ParseDouble, CPrefixWithoutLocaleHexOrWords) {
    struct Case {
        std::string_view text;
        double value;
        size_t used;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"   ", 0, 0},
        {"-", 0, 0},
        {".", 0, 0},
        {"+.e5", 0, 0},
        {"1.5", 1.5, 3},
        {"  -2.25xyz", -2.25, 7},
        {"\t\n+3", 3, 4},
        {"5.", 5, 2},
        {".5", 0.5, 2},
        {"-.5e1", -5, 5},
        {"1e", 1, 1},
        {"1e+", 1, 1},
        {"1e-2", 0.01, 4},
        {"2E3m", 2000, 3},
        {"1,5", 1, 1},
        {"1 000", 1, 1},
        {"0.1", 0.1, 3},
        {"123456789.123456789", 123456789.123456789, 19},
        // Words and hex the C library would take: a surveyor's "nan" is 0.
        {"nan", 0, 0},
        {"NaN(1)", 0, 0},
        {"inf", 0, 0},
        {"-infinity", 0, 0},
        {"0x1p3", 0, 1},
        {"0X10", 0, 1},
        // Views need not end in a NUL.
        {std::string_view("12345", 3), 123, 3},
        {std::string_view("1.5e10", 4), 1.5, 3},
        {std::string_view("12\0 3", 5), 12, 2},
    };
    for (const Case& c : cases) {
        // Starts at 99, a count no case expects, so a call that fails to set it is caught even
        // when 0 is wanted.
        size_t used = 99;
        EXPECT_EQ(ParseDoublePrefix(c.text, &used), c.value) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(used, c.used) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(ParseDouble(c.text), c.value);
    }
}

// Underflow gives zero and is not refused, unlike overflow. The long text has 1 + 300 + 2 = 303
// characters; the .5 is far too small to change the double, yet its bytes still count as used.
TEST(ParseDouble, SignedZeroRangeAndLongDigitStrings) {
    EXPECT_TRUE(std::signbit(ParseDouble("-0")));
    EXPECT_EQ(ParseDouble("1e-400"), 0.0);
    const std::string longDigits = "1" + std::string(300, '0') + ".5";
    size_t used = 0;
    EXPECT_EQ(ParseDoublePrefix(longDigits, &used), 1e300);
    EXPECT_EQ(used, longDigits.size());
    // Correctly rounded, as strtod.
    EXPECT_EQ(ParseDouble("0.30000000000000004"), 0.1 + 0.2);
    EXPECT_EQ(ParseDouble("2.2250738585072011e-308"), 2.2250738585072011e-308);
}

// The same bits as the C library's strtod for every number it reads: long
// and short digit strings, halfway cases, tiny and subnormal numbers.
TEST(ParseDouble, AgreesWithStrtodBitForBit) {
    // The fixed texts include exact halfway cases: 9007199254740993 is 2^53 + 1, midway between
    // two doubles, and the last is 1 + 2^-53. 2e-324 is less than half the smallest subnormal and
    // reads as zero.
    std::mt19937_64 random(112);
    std::vector<std::string> texts = {"0.1", "-0.0", "+7.125", "4.9e-324", "2e-324", "1e-320",
                                      "9007199254740993", "0.30000000000000004441",
                                      "1.00000000000000011102230246251565404236316680908203125"};
    for (int n = 0; n < 20000; ++n) {
        std::string text = (random() % 3 == 0) ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 25);
        for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
        // The offset from the end is at most digits - 1, so the point lands after the first digit
        // or later and cannot come before the sign.
        if (random() % 2) text.insert(text.size() - random() % digits, ".");
        // Exponents run from -330 to 309, reaching past both ends of the double range.
        if (random() % 2) text += "e" + std::to_string(static_cast<int>(random() % 640) - 330);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const double expected = std::strtod(text.c_str(), nullptr);
        // strtod gives infinity on overflow while ParseDouble refuses such text, so those are left
        // to the overflow test.
        if (!std::isfinite(expected)) continue;
        const double value = ParseDouble(text);
        uint64_t expectedBits = 0, bits = 0;
        // Comparing bits tells -0.0 from 0.0, which == would treat as equal.
        std::memcpy(&expectedBits, &expected, sizeof expected);
        std::memcpy(&bits, &value, sizeof value);
        EXPECT_EQ(bits, expectedBits) << text;
    }
}

// A number too large for a double is refused as "inf" is: nothing used, 0,
// and the caller can tell it from a text without a number.
TEST(ParseDouble, OverflowToInfinityIsRefused) {
    const std::string manyDigits = "1" + std::string(400, '0');
    const struct {
        std::string text;
        bool overflowed;
    } cases[] = {
        {"1e400", true},
        {"-1e400", true},
        {"  1.7976931348623159e308", true},
        {manyDigits, true},
        {manyDigits + ".5", true},
        {"inf", false},
        {".", false},
        {"1.7976931348623157e308", false},  // the largest double still reads
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        size_t used = 99;
        // Starts as the opposite of the expected answer, so the call has to write the flag both
        // when it is true and when it is false.
        bool overflowed = !c.overflowed;
        const double value = ParseDoublePrefix(c.text, &used, &overflowed);
        EXPECT_EQ(overflowed, c.overflowed);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_TRUE(std::isfinite(ParseDouble(c.text)));
        if (c.overflowed) {
            EXPECT_EQ(value, 0.0);
            EXPECT_EQ(used, 0u);
        }
    }
}

// Values beyond the range stop at its nearest end instead of wrapping, for each width separately:
// "2147483648" is exact as 64 bits but gives INT_MAX as int. The negative limits are tested one
// step further out, since their magnitude is one larger. Reading stops at the first byte that is
// not a digit, so "12.9" gives 12 and "1e5" gives 1.
TEST(ParseInt, CPrefixSaturating) {
    struct Case {
        std::string_view text;
        int64_t value64;
        int value;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"-", 0, 0},
        {"  42", 42, 42},
        {"-17x", -17, -17},
        {"+5", 5, 5},
        {"\t-0", 0, 0},
        {"12.9", 12, 12},
        {"0x10", 0, 0},
        {"1e5", 1, 1},
        {"2147483647", 2147483647, INT_MAX},
        {"2147483648", 2147483648LL, INT_MAX},
        {"-2147483648", -2147483648LL, INT_MIN},
        {"-2147483649", -2147483649LL, INT_MIN},
        {"9223372036854775807", INT64_MAX, INT_MAX},
        {"9223372036854775808", INT64_MAX, INT_MAX},
        {"-9223372036854775808", INT64_MIN, INT_MIN},
        {"-9223372036854775809", INT64_MIN, INT_MIN},
        {"99999999999999999999999999", INT64_MAX, INT_MAX},
        {"-99999999999999999999999999", INT64_MIN, INT_MIN},
        {std::string_view("12345", 2), 12, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseInt64(c.text), c.value64) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(ParseInt(c.text), c.value) << testing::PrintToString(std::string(c.text));
    }
}

}  // namespace
