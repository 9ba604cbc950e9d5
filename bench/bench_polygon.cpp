// Containment tests of a lot outline: 100,000 points against an outline of
// 500 edges in real grid coordinates, once through the edge store (built
// once, asked many times) and once through the array test. Target: each
// run of 100,000 tests under 1 s.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "compute/PolygonGeometry.h"
#include "model/ActiveView.h"

namespace {

constexpr int kEdges = 500;
constexpr int kTests = 100000;
constexpr double kOriginX = 412345.0;
constexpr double kOriginY = 298765.0;

// A star-shaped outline with jagged sides, first corner repeated at the end.
std::vector<WorldPoint> Outline() {
    std::vector<WorldPoint> points;
    for (int i = 0; i <= kEdges; ++i) {
        const double angle = 2.0 * 3.141592653589793 * (i % kEdges) / kEdges;
        const double radius = 400.0 + ((i % kEdges) % 2 ? 60.0 : 0.0);
        points.push_back({kOriginX + radius * std::sin(angle), kOriginY + radius * std::cos(angle),
                          0.0});
    }
    return points;
}

// Points over the outline's box, from a small linear congruential sequence.
std::vector<WorldPoint> Probes() {
    std::vector<WorldPoint> probes;
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    };
    for (int i = 0; i < kTests; ++i)
        probes.push_back({kOriginX - 500.0 + 1000.0 * next(), kOriginY - 500.0 + 1000.0 * next(),
                          0.0});
    return probes;
}

void BM_ContainsPoint(benchmark::State& state) {
    const std::vector<WorldPoint> outline = Outline();
    const std::vector<WorldPoint> probes = Probes();
    std::vector<double> xs, ys;
    for (const WorldPoint& p : outline) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    PolygonGeometry geometry;
    geometry.AddEdges(xs.data(), ys.data(), static_cast<int32_t>(xs.size()));
    for (auto _ : state) {
        int inside = 0;
        for (const WorldPoint& p : probes) inside += geometry.ContainsPoint(p.x, p.y);
        benchmark::DoNotOptimize(inside);
    }
}
BENCHMARK(BM_ContainsPoint)->Unit(benchmark::kMillisecond);

void BM_ContainsPointInArray(benchmark::State& state) {
    std::vector<WorldPoint> outline = Outline();
    outline.pop_back();  // the array test closes the ring itself
    const std::vector<WorldPoint> probes = Probes();
    for (auto _ : state) {
        int inside = 0;
        for (const WorldPoint& p : probes)
            inside += PolygonGeometry::ContainsPointInArray(outline, p.x, p.y);
        benchmark::DoNotOptimize(inside);
    }
}
BENCHMARK(BM_ContainsPointInArray)->Unit(benchmark::kMillisecond);

}  // namespace
