#pragma once
// The Sun's declination almanac: for each year it covers and each month, a
// quartic in the time since day 0 of the month (the last day of the month
// before) gives the declination in degrees. Two versions: the first ("UK"),
// and the second ("UTM"), which differs only in January of 2002 and 2003.

#include <cstdint>
#include <memory>

#include "platform/Object.h"

class AlmanacPoly : public CObject {
    DECLARE_SERIAL(AlmanacPoly)
public:
    AlmanacPoly() = default;

    // The declination, degrees, at x = (d + t/24) / 32 for day d (0-32) of
    // the month and t hours UT.
    double Evaluate(double x) const;

    int32_t m_recordNumber = 1;
    double m_first[5] = {};   // c0..c4
    double m_second[5] = {};  // not used by the tables
};

class AlmanacLoader {
public:
    // 0: the first almanac version; any other value the second.
    explicit AlmanacLoader(int32_t versionFlag = 0) : m_versionFlag(versionFlag) {}

    // 1 for a year the tables cover, else 0.
    static int16_t IsYearAvailable(int year);
    // Fills the polynomial (made at the first call) with the month's row of
    // the year: 1. 0 for a year without a table or a month outside 0-11,
    // and nothing changes.
    int16_t LoadMonth(int year, int month);

    // Null before the first successful lookup.
    const AlmanacPoly* GetPoly() const { return m_poly.get(); }

    int32_t m_year = 0;  // not used by the lookup

private:
    std::unique_ptr<AlmanacPoly> m_poly;
    int32_t m_versionFlag = 0;
};
