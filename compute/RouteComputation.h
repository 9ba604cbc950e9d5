#pragma once
// The route computation engine. So far only its packed-bearing conversion,
// which the rounded radians of a bearing share with the route legs.

class RouteComputation {
public:
    // Packed ddd.mmss to radians, in the route engine's own arithmetic (pi
    // to full double precision, multiplied before dividing by 180). A
    // seconds field above 60 becomes the next minute.
    static double DmsToRadians(double packed);
};
