// Line patterns of a large drawing: 30,000 two-point lines of the common
// patterned types (52, 57, 58 and 68 in turn, 20 to 200 m long) and 3,000
// polylines of 50 vertices, laid out
//  - on the screen at 1:1000 (target: under 150 ms together);
//  - on the printer at 1:500, from device points (target: under 150 ms).
// Each line gets a pattern of its own, as the devices make one per line.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "compute/RouteComputation.h"
#include "plan/LinePattern.h"
#include "plan/LineTypes.h"
#include "plan/ViewTransform.h"

namespace {

constexpr int kPatternLines = 30000;
constexpr int kPatternPolylines = 3000;
constexpr int kPolylineVertices = 50;
// The generators choose from this list with i % 4, so the divisor must change along with the
// number of entries.
constexpr int32_t kBenchTypes[] = {kLineTypeDash, kLineTypeInternational, kLineTypeState,
                                   kLineTypeFence};

struct BenchLine {
    int32_t type;
    double x1, y1, x2, y2;
};

struct BenchPolyline {
    int32_t type;
    std::vector<RoutePoint> points;
};

// The same drawing every run, in a 3 km square: lines of 20 to 200 m in
// any direction, polylines wandering by 2 to 20 m a leg.
class PatternDrawing {
public:
    // All values come from one random sequence, lines first. Changing the number of lines, or the
    // order of the draws, therefore changes every polyline as well.
    PatternDrawing() {
        std::mt19937 random(29);
        // Dividing by 2^32 gives values from 0 up to but not including 1. The standard fixes the
        // output of mt19937 but not that of its distributions, so this gives the same numbers with
        // any library.
        auto next = [&random] { return random() / 4294967296.0; };
        for (int i = 0; i < kPatternLines; ++i) {
            const double x = 400000 + 3000 * next();
            const double y = 300000 + 3000 * next();
            const double length = 20 + 180 * next();
            const double bearing = 6.283185307179586 * next();
            // Bearings are in radians clockwise from north, hence sine for the easting and cosine
            // for the northing: a bearing of pi/2 and a length of 100 add 100 to x and nothing to
            // y.
            lines.push_back({kBenchTypes[i % 4], x, y, x + length * std::sin(bearing),
                             y + length * std::cos(bearing)});
        }
        for (int i = 0; i < kPatternPolylines; ++i) {
            BenchPolyline polyline{kBenchTypes[i % 4], {}};
            double x = 400000 + 3000 * next();
            double y = 300000 + 3000 * next();
            double bearing = 6.283185307179586 * next();
            for (int v = 0; v < kPolylineVertices; ++v) {
                // The vertex is stored before the step, so the first one is the start point and
                // the 50 vertices make 49 legs; the step after the last vertex is not used.
                polyline.points.emplace_back(x, y);
                const double leg = 2 + 18 * next();
                // Each turn is at most half a radian either way and adds to the previous bearing,
                // so the polyline bends gradually instead of jumping about.
                bearing += next() - 0.5;
                x += leg * std::sin(bearing);
                y += leg * std::cos(bearing);
            }
            polylines.push_back(std::move(polyline));
        }
    }

    std::vector<BenchLine> lines;
    std::vector<BenchPolyline> polylines;
};

// Built on the first call and then shared, so both benchmarks lay out the same lines. They call it
// before their timed loops, which keeps the building out of the results.
const PatternDrawing& Drawing() {
    static const PatternDrawing drawing;
    return drawing;
}

// No drawing window is open, so the screen scale is 1:1000.
void BM_ScreenPatterns(benchmark::State& state) {
    const PatternDrawing& drawing = Drawing();
    int64_t points = 0;
    for (auto _ : state) {
        // Reset in each pass, so the counter reports the points of one pass and does not grow with
        // the iterations.
        points = 0;
        for (const BenchLine& line : drawing.lines) {
            LinePattern pattern;
            pattern.DrawSegment(line.type, line.x1, line.y1, line.x2, line.y2);
            points += static_cast<int64_t>(pattern.GetScreenPoints().size());
        }
        for (const BenchPolyline& polyline : drawing.polylines) {
            LinePattern pattern;
            pattern.DrawPolyline(polyline.type, polyline.points);
            points += static_cast<int64_t>(pattern.GetScreenPoints().size());
        }
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_ScreenPatterns)->Unit(benchmark::kMillisecond);

void BM_PrinterPatterns(benchmark::State& state) {
    const PatternDrawing& drawing = Drawing();
    ViewTransform paper(kTransformPrinter);
    // The window is 3,200 m wide and high: the 3,000 m square of start points plus the 200 m that
    // the longest two-point line can reach to the east or north.
    paper.SetWindow(400000, 300000, 403200, 303200);
    paper.SetScale(500, 1);

    // Ends in whole device units. They are converted once, ahead of the loop, so that the timing
    // covers the pattern layout and not the coordinate transform.
    struct DeviceLine {
        int32_t type;
        int32_t x1, y1, x2, y2;
    };
    std::vector<DeviceLine> lines;
    for (const BenchLine& line : drawing.lines) {
        // The zeros are placeholders; WorldToPlotter writes the converted ends through its last
        // two arguments.
        DeviceLine device{line.type, 0, 0, 0, 0};
        paper.WorldToPlotter(line.x1, line.y1, device.x1, device.y1);
        paper.WorldToPlotter(line.x2, line.y2, device.x2, device.y2);
        lines.push_back(device);
    }
    std::vector<std::pair<int32_t, std::vector<PatternPoint>>> polylines;
    for (const BenchPolyline& polyline : drawing.polylines) {
        std::vector<PatternPoint> device;
        for (const RoutePoint& p : polyline.points) {
            int32_t x = 0;
            int32_t y = 0;
            paper.WorldToPlotter(p.m_easting, p.m_northing, x, y);
            device.emplace_back(x, y);
        }
        polylines.emplace_back(polyline.type, std::move(device));
    }

    int64_t points = 0;
    for (auto _ : state) {
        points = 0;
        for (const DeviceLine& line : lines) {
            LinePattern pattern;
            pattern.PlotSegment(line.type, line.x1, line.y1, line.x2, line.y2);
            points += static_cast<int64_t>(pattern.GetPlotPoints().size());
        }
        // Bound by reference, so no vertex list is copied inside the timed part.
        for (const auto& [type, device] : polylines) {
            LinePattern pattern;
            pattern.PlotPolyline(type, device);
            points += static_cast<int64_t>(pattern.GetPlotPoints().size());
        }
        // Using the total keeps the compiler from dropping the layout work as unused.
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_PrinterPatterns)->Unit(benchmark::kMillisecond);

}  // namespace
