#include "tools/almanac/Almanac.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <map>
#include <utility>

#include "platform/Format.h"

namespace almanac {

namespace {

constexpr int kFirstYearRange = 1990;
constexpr int kLastYear = 2100;  // the end of the Earth ephemeris's range
constexpr int kSamplesPerDay = 8;
constexpr int kDays = 32;

// TT minus UTC in days. UT is taken as UTC (within 0.9 s, far below what a
// declination table shows); the leap seconds of the last year in ERFA's
// table are kept for later years.
double TtMinusUtc(double mjd) {
    int year = 0, month = 0, day = 0;
    double fraction = 0.0;
    eraJd2cal(ERFA_DJM0, mjd, &year, &month, &day, &fraction);
    double dat = 0.0;
    eraDat(year, month, day, fraction, &dat);  // a later year warns and keeps the last value
    return (dat + 32.184) / ERFA_DAYSEC;
}

// Solves the normal equations of the fit (5 x 5), by Gaussian elimination
// with partial pivoting in long double.
Coefficients Solve(long double a[5][6]) {
    for (int col = 0; col < 5; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 5; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        for (int k = 0; k < 6; ++k) std::swap(a[col][k], a[pivot][k]);
        for (int row = 0; row < 5; ++row) {
            if (row == col) continue;
            const long double f = a[row][col] / a[col][col];
            for (int k = col; k < 6; ++k) a[row][k] -= f * a[col][k];
        }
    }
    Coefficients c{};
    for (int i = 0; i < 5; ++i) c[i] = static_cast<double>(a[i][5] / a[i][i]);
    return c;
}

}  // namespace

std::vector<int> Years() {
    std::vector<int> years{1985, 1987};
    for (int y = kFirstYearRange; y <= kLastYear; ++y) years.push_back(y);
    return years;
}

// Source of the method: the IAU SOFA/ERFA routines as the SOFA cookbook
// "Tools for Earth Attitude" and the ERFA documentation of eraEpv00, eraAb
// and eraPnm06a use them for the apparent place of a solar-system body:
// the Earth's barycentric and heliocentric state from eraEpv00 (VSOP87-based),
// the Sun's position at the time its light left it, annual aberration for
// the Earth's barycentric velocity, then the IAU 2006/2000A bias,
// precession and nutation to the true equator and equinox of date.
double ApparentDeclination(double mjd) {
    const double tt = mjd + TtMinusUtc(mjd);
    double pvh[2][3], pvb[2][3];
    eraEpv00(ERFA_DJM0, tt, pvh, pvb);
    // The Sun's barycentric position at a time: the Earth's barycentric
    // minus its heliocentric position.
    auto sunAt = [](double t, double out[3]) {
        double h[2][3], b[2][3];
        eraEpv00(ERFA_DJM0, t, h, b);
        for (int i = 0; i < 3; ++i) out[i] = b[0][i] - h[0][i];
    };
    // The first pass looks at the Sun as it stands at tt: the ephemeris was
    // just read there, so its state is reused. The Sun's barycentric motion
    // is under 15 m/s, so the light time of that pass is within 3e-5 s of
    // the true one and the position of the second pass within a millimetre:
    // a third pass changed no declination by more than 1e-13 degrees and
    // cost a fifth of the tables' time.
    double p[3];
    for (int i = 0; i < 3; ++i) p[i] = pvb[0][i] - pvh[0][i] - pvb[0][i];
    const double lightTime = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) / ERFA_DC;
    {
        double sun[3];
        sunAt(tt - lightTime, sun);
        for (int i = 0; i < 3; ++i) p[i] = sun[i] - pvb[0][i];
    }
    const double distance = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    double natural[3];
    for (int i = 0; i < 3; ++i) natural[i] = p[i] / distance;
    double v[3];
    double v2 = 0.0;
    for (int i = 0; i < 3; ++i) {
        v[i] = pvb[1][i] / ERFA_DC;
        v2 += v[i] * v[i];
    }
    const double bm1 = std::sqrt(1.0 - v2);
    const double heliocentric =
        std::sqrt(pvh[0][0] * pvh[0][0] + pvh[0][1] * pvh[0][1] + pvh[0][2] * pvh[0][2]);
    double proper[3];
    eraAb(natural, v, heliocentric, bm1, proper);
    double rnpb[3][3];
    eraPnm06a(ERFA_DJM0, tt, rnpb);
    double ofDate[3];
    eraRxp(rnpb, proper, ofDate);
    const double declination =
        std::atan2(ofDate[2], std::sqrt(ofDate[0] * ofDate[0] + ofDate[1] * ofDate[1]));
    return declination * ERFA_DR2D;
}

double MonthDayZero(int year, int month) {
    double djm0 = 0.0, djm = 0.0;
    eraCal2jd(year, month + 1, 1, &djm0, &djm);
    return djm - 1.0;
}

// A plain least-squares quartic errs most at the ends of the month (up to
// 1.1 sec around the equinoxes), and two months then meet up to 2 sec
// apart. Weights that grow towards the ends (Chebyshev's, softened) bring
// the largest error to about 0.7 sec, and day 0 weighted ten times more
// makes c0 the declination there, so the months meet within 0.4 sec.
double SampleWeight(int k, double x) {
    const double u = 2.0 * x - 1.0;
    const double weight = 1.0 / std::sqrt(1.0 - u * u + 0.01);
    return k == 0 ? 10.0 * weight : weight;
}

const std::vector<double>& MonthSamples(int year, int month) {
    static std::map<std::pair<int, int>, std::vector<double>> computed;
    auto [it, added] = computed.try_emplace({year, month});
    if (added) {
        const double start = MonthDayZero(year, month);
        it->second.reserve(kDays * kSamplesPerDay + 1);
        for (int k = 0; k <= kDays * kSamplesPerDay; ++k)
            it->second.push_back(ApparentDeclination(start + static_cast<double>(k) / kSamplesPerDay));
    }
    return it->second;
}

Coefficients FitMonth(int year, int month) {
    long double a[5][6] = {};
    const std::vector<double>& samples = MonthSamples(year, month);
    for (int k = 0; k <= kDays * kSamplesPerDay; ++k) {
        const double days = static_cast<double>(k) / kSamplesPerDay;
        const double x = days / kDays;
        const double y = samples[k];
        const long double w = SampleWeight(k, x);
        long double powers[9];
        powers[0] = 1.0L;
        for (int i = 1; i < 9; ++i) powers[i] = powers[i - 1] * x;
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j) a[i][j] += w * powers[i + j];
            a[i][5] += w * powers[i] * y;
        }
    }
    return Solve(a);
}

Coefficients Rounded(const Coefficients& c) {
    Coefficients out{};
    for (int i = 0; i < 5; ++i) out[i] = std::round(c[i] * 1e5) / 1e5;
    return out;
}

const std::vector<PinnedRow>& PinnedRows() {
    static const std::vector<PinnedRow> rows = {
        {1985, 0, {-23.10269, 2.32863, 3.94151, -0.21941, -0.12348},
         {-23.10269, 2.32863, 3.94151, -0.21941, -0.12348}},
        {1985, 6, {23.19157, -1.87316, -3.46341, 0.14158, 0.09293},
         {23.19157, -1.87316, -3.46341, 0.14158, 0.09293}},
        {2002, 0, {-23.10817, 2.29119, 3.96484, -0.24432, -0.11404},
         {-23.10804, 2.28924, 3.97084, -0.25118, -0.11145}},
        {2003, 0, {-23.12609, 2.23029, 3.98854, -0.28198, -0.08932},
         {-23.1259, 2.22764, 3.99767, -0.29375, -0.08426}},
        {2004, 5, {21.93381, 4.51644, -3.22613, -0.32374, 0.12839},
         {21.93381, 4.51644, -3.22613, -0.32374, 0.12839}},
        {2005, 11, {-21.62366, -5.23066, 3.53179, 0.44196, -0.15122},
         {-21.62366, -5.23066, 3.53179, 0.44196, -0.15122}},
    };
    return rows;
}

namespace {

std::string RowText(const Coefficients& c) {
    std::string text = "{";
    for (int i = 0; i < 5; ++i) {
        if (i) text += ", ";
        text += Format("%.5f", c[i]);
    }
    return text + "}";
}

const PinnedRow* FindPinned(int year, int month) {
    for (const PinnedRow& row : PinnedRows())
        if (row.year == year && row.month == month) return &row;
    return nullptr;
}

}  // namespace

std::string GenerateTables() {
    std::string text =
        "// Generated by tools/almanac (the target \"almanac\"); do not edit.\n"
        "// The Sun's apparent geocentric declination, degrees, per year and month:\n"
        "// c0 + c1 x + c2 x^2 + c3 x^3 + c4 x^4 with x = (d + t/24) / 32, d the day\n"
        "// of the month from day 0 (the last day of the month before) and t hours\n"
        "// UT; a weighted least-squares fit over days 0 to 32, every three hours, to\n"
        "// ERFA's ephemeris, rounded to five decimals. The rows given literally are\n"
        "// kept.\n"
        "#include \"solar/AlmanacTables.h\"\n"
        "\n"
        "const AlmanacYearTable kAlmanacYearTables[] = {\n";
    for (int year : Years()) {
        text += Format("    {%d,\n     {", year);
        for (int month = 0; month < 12; ++month) {
            const PinnedRow* pinned = FindPinned(year, month);
            const Coefficients c = pinned ? pinned->first : Rounded(FitMonth(year, month));
            if (month) text += ",\n      ";
            text += RowText(c);
        }
        text += "}},\n";
    }
    text += "};\n\nconst size_t kAlmanacYearTableCount = sizeof kAlmanacYearTables / "
            "sizeof kAlmanacYearTables[0];\n\n"
            "// The second version, where it differs from the first.\n"
            "const AlmanacMonthRow kAlmanacSecondVersionRows[] = {\n";
    for (const PinnedRow& row : PinnedRows()) {
        if (row.first == row.second) continue;
        text += Format("    {%d, %d, ", row.year, row.month) + RowText(row.second) + "},\n";
    }
    text += "};\n\nconst size_t kAlmanacSecondVersionRowCount = sizeof kAlmanacSecondVersionRows / "
            "sizeof kAlmanacSecondVersionRows[0];\n";
    return text;
}

}  // namespace almanac
