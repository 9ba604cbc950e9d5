#pragma once
// The route computation engine. So far only the conversions and roundings
// of its bearings, distances, latitudes and departures, which other values
// share with the route legs.

#include <cstdint>

class RouteComputation {
public:
    // Packed ddd.mmss to radians, in the route engine's own arithmetic (pi
    // to full double precision, multiplied before dividing by 180). A
    // seconds field above 60 becomes the next minute.
    static double DmsToRadians(double packed);
    // Radians to packed ddd.mmss; the same conversion as everywhere else.
    static double RadiansToDms(double radians);

    // The value printed with `decimals` decimals (exact ties away from
    // zero) and read back.
    static double RoundDecimals(double value, int16_t decimals);
    // Rounded to the open job's distance decimals: 1 or 2 as set, any other
    // setting (or no job) 3.
    static double RoundToJobDecimals(double value);
    // A packed bearing rounded to the step of the job's class of survey.
    // Only values above 360 are reduced, so 359.5959 may come back as 360.
    static double RoundBearing(double packed);
};
