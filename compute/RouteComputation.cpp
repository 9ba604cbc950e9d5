#include "compute/RouteComputation.h"

#include <cmath>

double RouteComputation::DmsToRadians(double packed) {
    double degrees = 0.0;
    const double f1 = std::modf(packed, &degrees);
    double minutes = 0.0;
    const double f2 = std::modf((f1 + 1e-13) * 100.0, &minutes);
    double seconds = (f2 + 1e-13) * 100.0;
    if (seconds > 60.0) {
        minutes += 1.0;
        seconds = 0.0;
    }
    // The order of the sum and of the scaling is part of the result: legs
    // computed elsewhere must agree to the last bit.
    const double decimal = minutes / 60.0 + degrees + seconds / 3600.0;
    return decimal * 3.141592653589793 / 180.0;
}
