#pragma once
// Makes the Sun's declination tables of solar/AlmanacTables.cpp: for each
// year and month a quartic in x = (d + t/24) / 32 (d the day of the month
// from day 0, the last day of the month before; t hours UT) fitted to the
// Sun's apparent geocentric declination of date.

#include <array>
#include <string>
#include <vector>

namespace almanac {

using Coefficients = std::array<double, 5>;

// The years the tables cover.
std::vector<int> Years();

// The Sun's apparent declination, degrees, at `mjd` (a modified Julian date
// in UT).
double ApparentDeclination(double mjd);
// The modified Julian date of 0 h UT of day 0 of a month (0-11).
double MonthDayZero(int year, int month);

// The declination at each sample of a month: days 0 to 32 every three hours,
// sample k at day k / 8. Worked out once per month and process (the
// ephemeris is slow): the fit and the tables' checks share them.
const std::vector<double>& MonthSamples(int year, int month);

// The weighted least-squares quartic of a month over its samples (weights
// growing towards the ends, day 0 the most), not rounded.
Coefficients FitMonth(int year, int month);
// Each coefficient rounded to five decimals.
Coefficients Rounded(const Coefficients& c);

// The rows given literally, which the tables keep as they are: the first
// version's, and the second version's where it differs from the first.
struct PinnedRow {
    int year;
    int month;
    Coefficients first;
    Coefficients second;
};
const std::vector<PinnedRow>& PinnedRows();

// The text of solar/AlmanacTables.cpp.
std::string GenerateTables();

}  // namespace almanac
