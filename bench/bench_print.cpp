// Printing through the print device, painter calls only counted: a drawing
// of 100,000 features (target under 400 ms) and a dashed polyline of
// 100,000 points (target under 10 ms).

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/PrintDrawing.h"
#include "plan/TextDrv.h"

namespace {

using namespace print_drawing;

// Both benchmarks install a workspace, put the current output device aside and let BeginPrint set
// up printing to a painter that counts its calls. The first prints a whole drawing and needs an
// active view and a loaded font; the second sends one long polyline straight to the device.
// Afterwards the former device returns and the workspace is cleared before the local one dies.
void BM_PrintDrawing(benchmark::State& state) {
    Workspace workspace;
    SetWorkspace(&workspace);
    ShowingView view;
    workspace.SetActiveCadView(&view);
    if (workspace.GetTextDrv().LoadFontFile() != 1) {
        state.SkipWithError("font file not found");
        SetWorkspace(nullptr);
        return;
    }
    const Drawing drawing = MakeDrawing();
    auto painter = std::make_unique<CountingPainter>();
    // Taken before the move, which leaves the unique_ptr empty; the count is read through it while
    // printing is still set up.
    CountingPainter& counting = *painter;
    auto previous = SetOutputDevice(nullptr);
    BeginPrint(std::move(painter));
    for (auto _ : state) Print(drawing);
    state.counters["painter calls"] =
        benchmark::Counter(static_cast<double>(counting.m_calls) / state.iterations());
    SetOutputDevice(std::move(previous));
    workspace.SetActiveCadView(nullptr);
    SetWorkspace(nullptr);
}
BENCHMARK(BM_PrintDrawing)->Unit(benchmark::kMillisecond);

void BM_DashedPolyline(benchmark::State& state) {
    Workspace workspace;
    SetWorkspace(&workspace);
    std::vector<WorldPoint> points;
    points.reserve(100000);
    // x runs from 0 to 399.996 and y swings between 40 and 240 over about eight waves.
    for (int i = 0; i < 100000; ++i)
        points.push_back({i * 0.004, 140.0 + 100.0 * std::sin(i * 0.0005), 0.0});
    auto painter = std::make_unique<CountingPainter>();
    CountingPainter& counting = *painter;
    auto previous = SetOutputDevice(nullptr);
    PrintDevice& device = BeginPrint(std::move(painter));
    for (auto _ : state) device.DrawDashedPolyline(points);
    state.counters["painter calls"] =
        benchmark::Counter(static_cast<double>(counting.m_calls) / state.iterations());
    SetOutputDevice(std::move(previous));
    SetWorkspace(nullptr);
}
BENCHMARK(BM_DashedPolyline)->Unit(benchmark::kMillisecond);

}  // namespace
