#pragma once
// Spline curves of line features: a smooth curve through every vertex, built
// chord by chord. Each chord is replaced by a cubic that leaves and enters its
// vertices along the bisectors of the neighbouring chord directions; a vertex
// with a sharp turn first gets two corner points that spread the turn.
//
// Bearings here are radians clockwise from north (+y), from 0 up to a full
// turn. The full turn is 6.283185307180286, a hair more than 2 pi; it is
// kept as it stands so curves keep their exact shape.

#include <cstdint>
#include <span>
#include <vector>

#include "compute/RouteComputation.h"

struct WorldPoint;

// Most points one curve is made of; callers size their output arrays by it.
constexpr int32_t kMaxSplinePoints = 100000;

// One node of the working chain.
struct SplineNode {
    double x = 0.0;
    double y = 0.0;
    double t = 0.0;  // tangent of half the turn at this node
    double d = 0.0;  // bearing of the chord to the next node
};

// The curve through `count` points of `input` (at least three) at a plan
// scale (500 means 1:500): one point per paper millimetre of chord, written to
// `output` (at most its size, and never more than kMaxSplinePoints); `count`
// becomes the number written. `refineCorners` non-zero spreads sharp turns
// first; `writePoints` zero writes nothing. Fewer than three points are
// copied unchanged; a scale that is not positive gives one step per chord.
// Answers 1.
int16_t ComputeSpline(std::span<const RoutePoint> input, std::span<RoutePoint> output,
                      int16_t refineCorners, int16_t writePoints, double scale, int32_t& count);
// The same curve written straight as device points (z 0), for drawing
// without a second copy.
int16_t ComputeSpline(std::span<const RoutePoint> input, std::span<WorldPoint> output,
                      int16_t refineCorners, int16_t writePoints, double scale, int32_t& count);

// Gives every vertex of the chain that turns by more than about 70 degrees
// (and, for a closed chain, its closing vertex) a corner point a quarter of
// the chord before and after it, pushed outward so the turn is shared by the
// three. The bearings of the changed chords are recomputed.
void RefineSplineCorners(std::vector<SplineNode>& chain);

// Bearing of the chord from the first point to the second.
double ChordDirection(const SplineNode& from, const SplineNode& to);

// The clockwise angle from bearing a to bearing b, 0 up to a full turn.
double AngleDifference(double a, double b);
