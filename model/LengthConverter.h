#pragma once
// A small calculator that turns a length typed in one unit into another.
// Its constants are its own and differ in the last places from the length
// values' unit table; the drawing window's distance dialogs rely on them.

#include <cstdint>

class LengthConverter {
public:
    // Unit codes, as the length values number them.
    enum Unit : int {
        kMetre = 0,
        kFeet = 1,
        kLink = 2,
        kChain = 3,
    };

    // Converts `value` from one unit to the other into `out`. Answers 0 when
    // done, 1 when either unit is unknown. Equal units give the value
    // unchanged (answer 0). With an unknown unit `out` receives the result
    // of the last good conversion (0 for a new converter).
    int16_t Convert(int from, double value, int to, double& out);

private:
    double m_value = 0.0;
    double m_result = 0.0;
    int16_t m_error = 0;
};
