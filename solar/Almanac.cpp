/*
 * Looks up the Sun's declination quartic for a year and month and evaluates it. LoadMonth copies
 * five coefficients into a polynomial the loader owns, and Evaluate then takes the scaled time.
 * The polynomial is reused, so a later LoadMonth changes what an earlier GetPoly pointer shows.
 */
#include "solar/Almanac.h"

#include <algorithm>

#include "solar/AlmanacTables.h"

IMPLEMENT_SERIAL(AlmanacPoly, CObject, 1)

namespace {

const AlmanacYearTable* FindYear(int year) {
    const AlmanacYearTable* end = kAlmanacYearTables + kAlmanacYearTableCount;
    // The binary search relies on the tables ascending by year; an entry out of order could be
    // missed.
    const AlmanacYearTable* it = std::lower_bound(
        kAlmanacYearTables, end, year,
        [](const AlmanacYearTable& table, int y) { return table.year < y; });
    return it != end && it->year == year ? it : nullptr;
}

}  // namespace

double AlmanacPoly::Evaluate(double x) const {
    const double* c = m_first;
    return c[0] + c[1] * x + c[2] * x * x + c[3] * x * x * x + c[4] * x * x * x * x;
}

int16_t AlmanacLoader::IsYearAvailable(int year) { return FindYear(year) ? 1 : 0; }

int16_t AlmanacLoader::LoadMonth(int year, int month) {
    const AlmanacYearTable* table = FindYear(year);
    // A month outside the year (a date read as "5/13/2004") has no row.
    if (!table || month < 0 || month > 11) return 0;
    const double* row = table->months[month];
    // A second-version row replaces the whole first-version row; months without one keep it.
    if (m_versionFlag != 0) {
        for (size_t i = 0; i < kAlmanacSecondVersionRowCount; ++i) {
            const AlmanacMonthRow& other = kAlmanacSecondVersionRows[i];
            if (other.year == year && other.month == month) row = other.coefficients;
        }
    }
    if (!m_poly) m_poly = std::make_unique<AlmanacPoly>();
    std::copy(row, row + 5, m_poly->m_first);
    return 1;
}
