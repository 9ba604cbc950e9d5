#include "platform/Format.h"

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <memory>
#include <optional>
#include <type_traits>
#include <wchar.h>

// Sub-formats are built at run time from the caller's format string, whose
// argument types were checked at the call site by the printf attribute.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

namespace {

locale_t CLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

// Every conversion runs in the C locale, whatever setlocale() the program
// (or Qt) did: the decimal point is always '.'.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(0)) {}
    ~CLocaleScope() {
        if (m_previous) uselocale(m_previous);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

// The C locale, set for the rest of one Format call at its first
// conversion through the C library (most need none).
class LazyCLocale {
public:
    LazyCLocale() = default;
    void Ensure() {
        if (!m_scope) m_scope.emplace();
    }

private:
    std::optional<CLocaleScope> m_scope;
};

// One conversion: formatted straight into the result, through a stack buffer
// for the usual short texts.
template <class T>
void Emit(LazyCLocale& cLocale, std::string& out, const char* sub, T value) {
    cLocale.Ensure();
    char buf[256];
    const int n = std::snprintf(buf, sizeof buf, sub, value);
    if (n < 0) return;  // e.g. a width beyond INT_MAX, or a wide character with no C-locale form
    if (static_cast<size_t>(n) < sizeof buf) {
        out.append(buf, static_cast<size_t>(n));
        return;
    }
    const size_t old = out.size();
    out.resize(old + static_cast<size_t>(n) + 1);
    std::snprintf(&out[old], static_cast<size_t>(n) + 1, sub, value);
    out.resize(old + static_cast<size_t>(n));
}

// Whether |x| (finite, non-zero) lies exactly halfway between two values
// printable by conversion `conv` with precision `prec` (already defaulted).
//
// Write |x| = k * 2^-m with k odd. For m > 0 its exact decimal expansion has
// exactly m fractional digits and ends in 5; for m <= 0 it is an integer.
// %f: a tie at precision p iff m == p + 1.
// %e (p digits after the first) and %g (p + 1 significant digits): a tie iff
// the expansion, trailing zeros dropped, has exactly p + 2 significant digits
// and ends in 5. The digit count is narrowed down from the binary exponent;
// only near-candidates are printed exactly and checked.
template <class T>
bool IsDecimalTie(T ax, char conv, long long prec) {
    constexpr int kDigits = std::numeric_limits<T>::digits;
    int exp = 0;
    const T mant = std::frexp(ax, &exp);  // ax = mant * 2^exp, mant in [0.5, 1)
    int tz = 0;
    if constexpr (kDigits <= 64) {
        const auto k = static_cast<uint64_t>(std::ldexp(mant, kDigits));
        tz = std::countr_zero(k);
    } else {
        T k = std::ldexp(mant, kDigits);
        while (std::fmod(k, T(2)) == 0) {
            k /= 2;
            ++tz;
        }
    }
    const long long m = static_cast<long long>(kDigits) - exp - tz;

    if (conv == 'f' || conv == 'F') return m == prec + 1;

    // Decimal exponent E = floor(log10 ax) is elow or elow + 1.
    const auto elow = static_cast<long long>(std::floor((exp - 1) * 0.30102999566398119521));
    const long long wantSig = prec + 2;
    if (m > 0) {
        // Significant digits: E + 1 + m.
        if (wantSig < elow + m || wantSig > elow + 3 + m) return false;
    } else {
        // An integer has at most E + 1 significant digits.
        if (wantSig > elow + 2) return false;
    }

    // Print with more significant digits than the expansion has: exact.
    const long long after = elow + 3 + (m > 0 ? m : 0);
    if (after < 0 || after > std::numeric_limits<int>::max() - 64) return false;
    const size_t size = static_cast<size_t>(after) + 64;
    char small[512];
    std::unique_ptr<char[]> big;
    char* buf = small;
    if (size > sizeof small) {
        big.reset(new char[size]);
        buf = big.get();
    }
    int n;
    if constexpr (std::is_same_v<T, long double>)
        n = std::snprintf(buf, size, "%.*Le", static_cast<int>(after), ax);
    else
        n = std::snprintf(buf, size, "%.*e", static_cast<int>(after), static_cast<double>(ax));
    if (n < 0 || static_cast<size_t>(n) >= size) return false;

    long long sig = 0;       // significant digits up to the last non-zero one
    long long count = 0;     // digits seen
    char last = 0;
    for (const char* c = buf; *c && *c != 'e'; ++c) {
        if (*c < '0' || *c > '9') continue;
        ++count;
        if (*c != '0') {
            sig = count;
            last = *c;
        }
    }
    return sig == wantSig && last == '5';
}

// The flags and width of one conversion.
struct Spec {
    bool minus = false;
    bool plus = false;
    bool space = false;
    bool hash = false;
    bool zero = false;
    int width = -1;
};

// A number's `body` (a sign, if any, then digits) padded to the width as
// printf pads: blanks on the left, blanks on the right with '-', zeros
// after the sign with '0'.
void AppendPadded(std::string& out, const char* body, size_t n, const Spec& spec) {
    const size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
    if (n >= width) {
        out.append(body, n);
        return;
    }
    const size_t pad = width - n;
    if (spec.minus) {
        out.append(body, n);
        out.append(pad, ' ');
    } else if (spec.zero) {
        const size_t sign = n > 0 && body[0] == '-' ? 1 : 0;
        out.append(body, sign);
        out.append(pad, '0');
        out.append(body + sign, n - sign);
    } else {
        out.append(pad, ' ');
        out.append(body, n);
    }
}

// %f of a finite double with no '+', ' ' or '#': <charconv> writes the
// exactly rounded digits the C library writes (ties to even, as glibc),
// without its locale and stream machinery. False when the text does not
// fit the buffer; the caller then goes through the C library.
bool EmitFixed(std::string& out, const Spec& spec, long long prec, double x) {
    if (spec.plus || spec.space || spec.hash || prec > 64) return false;
    char buf[128];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, static_cast<int>(prec));
    if (ec != std::errc()) return false;
    AppendPadded(out, buf, static_cast<size_t>(end - buf), spec);
    return true;
}

// %d and %i with no flag but '-' or '0' and no precision.
template <class T>
bool EmitDecimal(std::string& out, const Spec& spec, bool hasPrec, T value) {
    if (spec.plus || spec.space || spec.hash || hasPrec) return false;
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return false;
    AppendPadded(out, buf, static_cast<size_t>(end - buf), spec);
    return true;
}

template <class T>
void EmitFloat(LazyCLocale& cLocale, std::string& out, const char* sub, const Spec& spec, char conv, bool hasPrec, long long prec, T x) {
    const bool fixed = conv == 'f' || conv == 'F';
    if (std::isfinite(x) && x != 0) {
        long long p = -1;
        switch (conv) {
        case 'f': case 'F': case 'e': case 'E':
            p = hasPrec ? prec : 6;
            break;
        case 'g': case 'G': {
            const long long sig = hasPrec ? (prec == 0 ? 1 : prec) : 6;
            p = sig - 1;
            break;
        }
        default:
            break;  // %a: binary, no decimal ties
        }
        // The value just beyond the tie rounds the way the Windows runtime
        // rounds the tie itself: away from zero.
        if (p >= 0 && !fixed) cLocale.Ensure();  // the tie test prints %e
        if (p >= 0 && IsDecimalTie(std::fabs(x), conv, p))
            x = std::nextafter(x, std::copysign(std::numeric_limits<T>::infinity(), x));
    }
    if constexpr (std::is_same_v<T, double>) {
        if (fixed && std::isfinite(x) && EmitFixed(out, spec, hasPrec ? prec : 6, x)) return;
    }
    Emit(cLocale, out, sub, x);
}

inline bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a width or precision written as digits, saturating.
int ReadCount(const char*& p) {
    long long v = 0;
    while (IsDigit(*p)) {
        v = v * 10 + (*p - '0');
        if (v > std::numeric_limits<int>::max()) v = std::numeric_limits<int>::max();
        ++p;
    }
    return static_cast<int>(v);
}

enum class Length { None, hh, h, l, ll, L, j, z, t };

}  // namespace

std::string Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out;
    try {
        out = FormatV(fmt, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
    return out;
}

std::string FormatV(const char* fmt, va_list args) {
    std::string out;
    if (!fmt) return out;
    va_list ap;
    va_copy(ap, args);
    try {
        LazyCLocale cLocale;
        const char* p = fmt;
        while (*p) {
            const char* lit = p;
            while (*p && *p != '%') ++p;
            out.append(lit, static_cast<size_t>(p - lit));
            if (!*p) break;

            const char* start = p++;
            // Flags and width.
            Spec spec;
            for (;; ++p) {
                if (*p == '-') spec.minus = true;
                else if (*p == '+') spec.plus = true;
                else if (*p == ' ') spec.space = true;
                else if (*p == '#') spec.hash = true;
                else if (*p == '0') spec.zero = true;
                else if (*p == '\'') continue;  // grouping: none in the C locale
                else break;
            }
            if (*p == '*') {
                ++p;
                const int w = va_arg(ap, int);
                if (w < 0) {
                    spec.minus = true;
                    spec.width = w == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -w;
                } else {
                    spec.width = w;
                }
            } else if (IsDigit(*p)) {
                spec.width = ReadCount(p);
            }
            // Precision.
            bool hasPrec = false;
            int prec = 0;
            if (*p == '.') {
                ++p;
                if (*p == '*') {
                    ++p;
                    const int v = va_arg(ap, int);
                    if (v >= 0) {  // a negative precision counts as none
                        hasPrec = true;
                        prec = v;
                    }
                } else {
                    hasPrec = true;
                    prec = ReadCount(p);
                }
            }
            // Length modifier.
            Length len = Length::None;
            switch (*p) {
            case 'h':
                ++p;
                if (*p == 'h') {
                    ++p;
                    len = Length::hh;
                } else {
                    len = Length::h;
                }
                break;
            case 'l':
                ++p;
                if (*p == 'l') {
                    ++p;
                    len = Length::ll;
                } else {
                    len = Length::l;
                }
                break;
            case 'L': case 'q': ++p; len = Length::L; break;
            case 'j': ++p; len = Length::j; break;
            case 'z': ++p; len = Length::z; break;
            case 't': ++p; len = Length::t; break;
            default: break;
            }

            const char conv = *p;
            if (conv == '\0') {
                out.append(start, static_cast<size_t>(p - start));  // incomplete: keep as text
                break;
            }
            ++p;

            // The one-conversion sub-format, with * resolved to numbers.
            char sub[64];
            char* s = sub;
            *s++ = '%';
            if (spec.minus) *s++ = '-';
            if (spec.plus) *s++ = '+';
            if (spec.space) *s++ = ' ';
            if (spec.hash) *s++ = '#';
            if (spec.zero) *s++ = '0';
            char* const end = sub + sizeof sub;
            if (spec.width >= 0) s = std::to_chars(s, end, spec.width).ptr;
            if (hasPrec) {
                *s++ = '.';
                s = std::to_chars(s, end, prec).ptr;
            }
            auto finish = [&](const char* lengthText) {
                for (const char* c = lengthText; *c; ++c) *s++ = *c;
                *s++ = conv;
                *s = '\0';
            };

            switch (conv) {
            case 'd': case 'i': {
                // int and long, the usual ones, without the C library when
                // no flag or precision needs it.
                auto decimal = [&](auto v, const char* lengthText) {
                    if (EmitDecimal(out, spec, hasPrec, v)) return;
                    finish(lengthText);
                    Emit(cLocale, out, sub, v);
                };
                switch (len) {
                case Length::hh: finish("hh"); Emit(cLocale, out, sub, va_arg(ap, int)); break;
                case Length::h: finish("h"); Emit(cLocale, out, sub, va_arg(ap, int)); break;
                case Length::l: decimal(va_arg(ap, long), "l"); break;
                case Length::ll: case Length::L: finish("ll"); Emit(cLocale, out, sub, va_arg(ap, long long)); break;
                case Length::j: finish("j"); Emit(cLocale, out, sub, va_arg(ap, intmax_t)); break;
                case Length::z: finish("z"); Emit(cLocale, out, sub, va_arg(ap, std::make_signed_t<size_t>)); break;
                case Length::t: finish("t"); Emit(cLocale, out, sub, va_arg(ap, ptrdiff_t)); break;
                default: decimal(va_arg(ap, int), ""); break;
                }
                break;
            }
            case 'u': case 'o': case 'x': case 'X':
                switch (len) {
                case Length::hh: finish("hh"); Emit(cLocale, out, sub, va_arg(ap, unsigned)); break;
                case Length::h: finish("h"); Emit(cLocale, out, sub, va_arg(ap, unsigned)); break;
                case Length::l: finish("l"); Emit(cLocale, out, sub, va_arg(ap, unsigned long)); break;
                case Length::ll: case Length::L: finish("ll"); Emit(cLocale, out, sub, va_arg(ap, unsigned long long)); break;
                case Length::j: finish("j"); Emit(cLocale, out, sub, va_arg(ap, uintmax_t)); break;
                case Length::z: finish("z"); Emit(cLocale, out, sub, va_arg(ap, size_t)); break;
                case Length::t: finish("t"); Emit(cLocale, out, sub, va_arg(ap, std::make_unsigned_t<ptrdiff_t>)); break;
                default: finish(""); Emit(cLocale, out, sub, va_arg(ap, unsigned)); break;
                }
                break;
            case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
                if (len == Length::L) {
                    finish("L");
                    EmitFloat(cLocale, out, sub, spec, conv, hasPrec, prec, va_arg(ap, long double));
                } else {
                    finish("");
                    EmitFloat(cLocale, out, sub, spec, conv, hasPrec, prec, va_arg(ap, double));
                }
                break;
            case 'c':
                if (len == Length::l) {
                    finish("l");
                    Emit(cLocale, out, sub, va_arg(ap, wint_t));
                } else {
                    finish("");
                    Emit(cLocale, out, sub, va_arg(ap, int));
                }
                break;
            case 's':
                if (len == Length::l) {
                    finish("l");
                    Emit(cLocale, out, sub, va_arg(ap, const wchar_t*));
                } else {
                    finish("");
                    Emit(cLocale, out, sub, va_arg(ap, const char*));
                }
                break;
            case 'p':
                finish("");
                Emit(cLocale, out, sub, va_arg(ap, void*));
                break;
            case '%':
                out += '%';
                break;
            case 'n':
                // Never write through a caller's pointer: the argument is
                // consumed so the following ones stay in step, nothing printed.
                (void)va_arg(ap, void*);
                break;
            default:
                out.append(start, static_cast<size_t>(p - start));  // unknown: keep as text
                break;
            }
        }
    } catch (...) {
        va_end(ap);
        throw;
    }
    va_end(ap);
    return out;
}

double ParseDoublePrefix(std::string_view text, size_t* used, bool* overflowed) {
    if (overflowed) *overflowed = false;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && IsCSpace(text[i])) ++i;
    const size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        size_t j = i + 1;
        while (j < n && IsDigit(text[j])) {
            ++j;
            ++digits;
        }
        if (digits > 0) i = j;
    }
    if (digits == 0) {
        if (used) *used = 0;
        return 0.0;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && IsDigit(text[j])) {
            while (j < n && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    if (used) *used = i;

    // The prefix is validated above (no hex, inf or nan reaches the
    // conversion). from_chars rounds correctly as strtod does and needs no
    // locale; a leading "+" it does not take is skipped, and a number out of
    // its range (an underflow or an overflow) goes to strtod, which answers
    // such numbers as it always has.
    {
        const char* first = text.data() + start;
        if (*first == '+') ++first;
        double fast = 0.0;
        const auto [end, error] = std::from_chars(first, text.data() + i, fast);
        if (error == std::errc() && end == text.data() + i && std::isfinite(fast)) return fast;
    }
    const size_t len = i - start;
    char small[128];
    std::string big;
    char* buf = small;
    if (len >= sizeof small) {
        big.resize(len + 1);
        buf = big.data();
    }
    std::memcpy(buf, text.data() + start, len);
    buf[len] = '\0';
    const locale_t loc = CLocale();
    const double value = loc ? strtod_l(buf, nullptr, loc) : std::strtod(buf, nullptr);
    // An infinity would pass every range check that compares with it and
    // reach reports and int conversions: refused as "inf" is.
    if (!std::isfinite(value)) {
        if (used) *used = 0;
        if (overflowed) *overflowed = true;
        return 0.0;
    }
    return value;
}

double ParseDouble(std::string_view text) { return ParseDoublePrefix(text, nullptr); }

int64_t ParseInt64(std::string_view text) {
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && IsCSpace(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    uint64_t value = 0;
    for (; i < n && IsDigit(text[i]); ++i) {
        const auto d = static_cast<uint64_t>(text[i] - '0');
        value = value > (limit - d) / 10 ? limit : value * 10 + d;
    }
    if (!negative) return static_cast<int64_t>(value);
    if (value == uint64_t{1} << 63) return std::numeric_limits<int64_t>::min();
    return -static_cast<int64_t>(value);
}

int ParseInt(std::string_view text) {
    const int64_t v = ParseInt64(text);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double NoNegativeZero(double value, int decimals) {
    // An exact zero may carry a sign too.
    if (value == 0.0) return 0.0;
    if (!(value < 0.0)) return value;
    // Rounded as every Format of the reports rounds it.
    const std::string text = Format("%.*f", decimals < 0 ? 0 : decimals, value);
    return text.find_first_not_of("-0.") == std::string::npos ? 0.0 : value;
}
