// The drawing helpers under the load of a large drawing:
//  - 1,000,000 segments clipped to a window (target: under 30 ms);
//  - 10,000 spline lines of 20 vertices, each about 200 m long at 1:1000,
//    about 2 million curve points (target: under 100 ms);
//  - styles set and marker symbols composed for 100,000 points of mixed
//    types through a counting device (target: under 50 ms).

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/CountingDevice.h"
#include "compute/RouteComputation.h"
#include "model/Workspace.h"
#include "plan/ClipRect.h"
#include "plan/DrawStyle.h"
#include "plan/Spline.h"

namespace {

constexpr int kSegments = 1000000;
constexpr int kSplineLines = 10000;
constexpr int kSplineVertices = 20;
constexpr int kMarkers = 100000;

// A small fixed generator, so every run draws the same.
class Random {
public:
    explicit Random(uint32_t seed) : m_seed(seed) {}
    // Uniform in [0, 1).
    double Next() {
        m_seed = m_seed * 1103515245u + 12345u;
        return static_cast<double>((m_seed >> 8) & 0xFFFFFF) / 16777216.0;
    }

private:
    uint32_t m_seed;
};

void BM_ClipSegments(benchmark::State& state) {
    // A 1 km window in a 3 km square: about a third of the segments cross
    // it, a ninth lie inside, the rest are rejected.
    ClipRect window;
    window.SetFromCorners(401000, 301000, 402000, 302000);
    Random random(17);
    std::vector<std::array<double, 4>> segments(kSegments);
    for (auto& segment : segments) {
        const double x = 400000 + 3000 * random.Next();
        const double y = 300000 + 3000 * random.Next();
        segment = {x, y, x + 600 * (random.Next() - 0.5), y + 600 * (random.Next() - 0.5)};
    }
    int64_t inside = 0;
    for (auto _ : state) {
        inside = 0;
        double sum = 0.0;
        for (const auto& segment : segments) {
            double x1 = segment[0], y1 = segment[1], x2 = segment[2], y2 = segment[3];
            if (window.ClipLine(x1, y1, x2, y2) == kClipInside) {
                ++inside;
                sum += x1 + y2;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["visible"] = static_cast<double>(inside);
    state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_ClipSegments)->Unit(benchmark::kMillisecond);

void BM_SplineLines(benchmark::State& state) {
    // Meandering lines of 19 chords of about 10.5 m, turning up to 50
    // degrees at a vertex and now and then 100 (corner points).
    Random random(4711);
    std::vector<std::vector<RoutePoint>> lines(kSplineLines);
    for (auto& line : lines) {
        double x = 400000 + 5000 * random.Next();
        double y = 300000 + 5000 * random.Next();
        double bearing = 6.28 * random.Next();
        for (int i = 0; i < kSplineVertices; ++i) {
            line.emplace_back(x, y);
            const double turn = random.Next() < 0.1 ? 1.75 : 0.87;
            bearing += turn * (2 * random.Next() - 1);
            const double chord = 10.5 + random.Next() - 0.5;
            x += chord * std::sin(bearing);
            y += chord * std::cos(bearing);
        }
    }
    std::vector<RoutePoint> curve(kMaxSplinePoints);
    int64_t points = 0;
    for (auto _ : state) {
        points = 0;
        for (const auto& line : lines) {
            int32_t count = kSplineVertices;
            ComputeSpline(line, curve, 1, 1, 1000, count);
            points += count;
            benchmark::DoNotOptimize(curve[static_cast<size_t>(count) - 1].m_easting);
        }
    }
    state.counters["points"] = static_cast<double>(points);
    state.SetItemsProcessed(state.iterations() * kSplineLines);
}
BENCHMARK(BM_SplineLines)->Unit(benchmark::kMillisecond);

void BM_MarkerSymbols(benchmark::State& state) {
    Workspace workspace;
    SetWorkspace(&workspace);
    auto device = std::make_unique<CountingDevice>();
    CountingDevice* counting = device.get();
    auto previous = SetOutputDevice(std::move(device));

    // Boundary marks of a district's points: every type of the marker
    // table, the plain ones most often, in all colours.
    const uint8_t types[] = {0,  3,  15, 19, 20, 22, 24, 25, 27, 28, 32, 34, 81, 82,
                             83, 84, 85, 87, 88, 94, 96, 97, 102, 102, 102, 110, 111};
    struct Mark {
        uint8_t type, colour;
        double x, y;
    };
    Random random(99);
    std::vector<Mark> marks(kMarkers);
    for (Mark& mark : marks) {
        mark.type = types[static_cast<size_t>(random.Next() * std::size(types))];
        mark.colour = static_cast<uint8_t>(random.Next() * 24);
        mark.x = 400000 + 5000 * random.Next();
        mark.y = 300000 + 5000 * random.Next();
    }
    for (auto _ : state) {
        for (const Mark& mark : marks) {
            MarkerStyle style;
            style.SetStyle(mark.type, mark.colour, 3);
            style.DrawMarkerSymbol(mark.x, mark.y);
        }
        benchmark::DoNotOptimize(counting->m_checksum);
    }
    state.counters["calls/run"] =
        static_cast<double>(counting->Total()) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kMarkers);
    SetOutputDevice(std::move(previous));
    SetWorkspace(nullptr);
}
BENCHMARK(BM_MarkerSymbols)->Unit(benchmark::kMillisecond);

}  // namespace
