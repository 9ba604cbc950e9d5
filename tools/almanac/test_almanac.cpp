// The generated declination tables against the ephemeris they were fitted
// to: each quartic over its month, the joins between months, the rows given
// literally against the tool's own fit, and the committed file against the
// tool's output.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"
#include "solar/Almanac.h"
#include "solar/AlmanacTables.h"
#include "tools/almanac/Almanac.h"

namespace {

// In degrees, the unit of the tables and the samples.
constexpr double kArcSecond = 1.0 / 3600.0;

// Goes through AlmanacPoly, so the checks exercise the evaluation that solar/Almanac.h offers and
// not a second copy of the formula.
double Evaluate(const double c[5], double x) {
    AlmanacPoly poly;
    for (int i = 0; i < 5; ++i) poly.m_first[i] = c[i];
    return poly.Evaluate(x);
}

// Pinned rows are literal values and not this tool's fit, so the tests below skip them or allow
// them a wider limit.
bool IsPinned(int year, int month) {
    for (const almanac::PinnedRow& row : almanac::PinnedRows())
        if (row.year == year && row.month == month) return true;
    return false;
}

TEST(AlmanacTables, CoverTheYearsOfTheEphemeris) {
    // Asserted before the loop, which indexes Years() by the table's own count.
    ASSERT_EQ(kAlmanacYearTableCount, almanac::Years().size());
    for (size_t i = 0; i < kAlmanacYearTableCount; ++i)
        EXPECT_EQ(kAlmanacYearTables[i].year, almanac::Years()[i]);
}

TEST(AlmanacTables, EachQuarticFollowsTheEphemeris) {
    double worst = 0.0;
    for (size_t i = 0; i < kAlmanacYearTableCount; ++i) {
        const AlmanacYearTable& table = kAlmanacYearTables[i];
        for (int month = 0; month < 12; ++month) {
            if (IsPinned(table.year, month)) continue;
            const std::vector<double>& declination = almanac::MonthSamples(table.year, month);
            // Both ends are sampled: 32 days of 8 samples plus the closing one make 257, so index
            // 256 in the loop is valid.
            ASSERT_EQ(declination.size(), 32u * 8 + 1);
            for (int k = 0; k <= 32 * 8; ++k) {
                const double days = k / 8.0;
                const double error =
                    std::fabs(Evaluate(table.months[month], days / 32) - declination[k]);
                // Taken before the assertion, so it holds the largest error seen so far; it is
                // reported in arc seconds, a margin to watch when the fit's weights change.
                worst = std::max(worst, error);
                ASSERT_LT(error, kArcSecond) << table.year << " month " << month << " day " << days;
            }
        }
    }
    RecordProperty("worst_arcsec", std::to_string(worst * 3600));
}

// The samples the check above compares with are the ephemeris itself.
TEST(AlmanacTables, SamplesAreTheEphemerisEveryThreeHours) {
    // The first and last years of the tables and one between. Exact equality is right here: k /
    // 8.0 has no rounding in binary, so both sides pass the same date to the same function.
    for (const auto& [year, month] : {std::pair{1985, 0}, std::pair{2026, 2}, std::pair{2100, 11}}) {
        const std::vector<double>& declination = almanac::MonthSamples(year, month);
        const double start = almanac::MonthDayZero(year, month);
        for (int k : {0, 1, 100, 32 * 8})
            EXPECT_EQ(declination[k], almanac::ApparentDeclination(start + k / 8.0))
                << year << " month " << month << " sample " << k;
    }
}

// Evaluates each month's quartic at day 0 of the next month and compares it with the next quartic
// there, which is just its c0 because x is 0. For January, day 0 of February is day 31, so x = 31
// / 32 = 0.96875.
TEST(AlmanacTables, MonthsJoin) {
    for (size_t i = 0; i < kAlmanacYearTableCount; ++i) {
        const AlmanacYearTable& table = kAlmanacYearTables[i];
        for (int month = 0; month < 12; ++month) {
            const double* next = nullptr;
            bool pinned = IsPinned(table.year, month);
            if (month < 11) {
                next = table.months[month + 1];
                pinned = pinned || IsPinned(table.year, month + 1);
            } else if (i + 1 < kAlmanacYearTableCount &&
                       kAlmanacYearTables[i + 1].year == table.year + 1) {
                next = kAlmanacYearTables[i + 1].months[0];
                pinned = pinned || IsPinned(table.year + 1, 0);
            }
            // No neighbour to join: the last year's December, or a December before a gap in the
            // years, such as 1985, which is followed by 1987.
            if (!next) continue;
            // The comparison adds 1 to the year for December only, and the remainder turns month
            // 12 into 0, January.
            const double days = almanac::MonthDayZero(table.year + (month == 11), (month + 1) % 12) -
                                almanac::MonthDayZero(table.year, month);
            const double end = Evaluate(table.months[month], days / 32);
            // One pinned side is enough to widen the limit to two arc seconds, since the two
            // curves then come from different fits.
            EXPECT_LT(std::fabs(end - next[0]), (pinned ? 2 : 1) * kArcSecond)
                << table.year << " month " << month;
        }
    }
}

// Compares the curves and not the coefficients, because quite different coefficients can give
// nearly the same declination over the month. Just the first version's rows are held to the fit.
TEST(AlmanacTables, PinnedRowsAgreeWithTheFit) {
    for (const almanac::PinnedRow& row : almanac::PinnedRows()) {
        const almanac::Coefficients fit = almanac::FitMonth(row.year, row.month);
        for (int k = 0; k <= 32 * 8; ++k) {
            const double x = k / 8.0 / 32;
            EXPECT_LT(std::fabs(Evaluate(row.first.data(), x) - Evaluate(fit.data(), x)),
                      2 * kArcSecond)
                << row.year << " month " << row.month << " x " << x;
        }
    }
}

// The committed file against a fresh build, byte for byte. In this process
// the fit reuses the samples the checks above worked out; the rebuilt file
// stays in the build folder, to compare by hand.
TEST(AlmanacTables, CommittedFileIsWhatTheToolWrites) {
    // Written out before the comparison, so the rebuilt file is there to inspect when the
    // comparison fails. The texts are compared as a bool to keep two whole files out of the
    // failure message.
    const std::string rebuilt = almanac::GenerateTables();
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(VLX_ALMANAC_REBUILT, rebuilt, &error)) << error;
    std::string committed;
    ASSERT_TRUE(ReadFile(VLX_SOURCE_DIR "/solar/AlmanacTables.cpp", committed, &error)) << error;
    EXPECT_TRUE(rebuilt == committed)
        << "solar/AlmanacTables.cpp differs from the tables built by tools/almanac ("
        << VLX_ALMANAC_REBUILT << ")";
}

}  // namespace
