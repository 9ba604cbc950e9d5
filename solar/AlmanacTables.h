#pragma once
// The compiled-in declination tables (AlmanacTables.cpp, made by
// tools/almanac): per year, twelve months (0 January) of the five
// coefficients c0..c4 of a quartic, degrees.

#include <cstddef>

struct AlmanacYearTable {
    int year;
    double months[12][5];
};

struct AlmanacMonthRow {
    int year;
    int month;
    double coefficients[5];
};

// Ascending by year.
extern const AlmanacYearTable kAlmanacYearTables[];
extern const size_t kAlmanacYearTableCount;
// The rows in which the second almanac version differs from the first.
extern const AlmanacMonthRow kAlmanacSecondVersionRows[];
extern const size_t kAlmanacSecondVersionRowCount;
