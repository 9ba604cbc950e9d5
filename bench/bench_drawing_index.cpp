// The cell index of a large drawing: 100,000 points, 60,000 lines of 2-5
// vertices sharing them and 40,000 texts (fixed face metrics) over 5 km x
// 5 km, its kilometre-long chords the worst case of the index. Targets:
//  - filing everything: under 0.3 s;
//  - a full draw to the counting device: under 0.1 s;
//  - a 500 m window draw: under 8 ms;
// and on the district drawing of the same size (bench/DistrictDrawing.h):
//  - a full draw: under 30 ms;
//  - a 500 m window draw: under 3 ms, inside one cell and across four;
//  - 100,000 point lookups at tolerance 0: under 0.1 s;
//  - writing the drawing to an archive, and reading it back: each under 0.5 s.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/CountingDevice.h"
#include "bench/DistrictDrawing.h"
#include "bench/LargeDrawing.h"
#include "bench/TargetCounters.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Archive.h"

namespace {

using namespace large_drawing;

void BM_Filing(benchmark::State& state) {
    Workspace workspace;
    SetWorkspace(&workspace);
    for (auto _ : state) {
        state.PauseTiming();
        Features f = MakeFeatures();
        auto drawing = std::make_unique<GraphicContainer>("BENCH");
        state.ResumeTiming();
        File(*drawing, f);
        benchmark::DoNotOptimize(drawing->GetCells().size());
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    SetWorkspace(nullptr);
}
BENCHMARK(BM_Filing)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the counting device was handed in one draw: calls, and lines and
// polylines.
void CountCalls(benchmark::State& state) {
    const auto& device = static_cast<const CountingDevice&>(theOutputDevice());
    const double draws = double(state.iterations());
    state.counters["calls"] = double(device.Total()) / draws;
    state.counters["strokes"] = double(device.CountOf(CountingDevice::kDrawLine) +
                                       device.CountOf(CountingDevice::kDrawPolyline)) /
                                draws;
}

void BM_FullDraw(benchmark::State& state) {
    Fixture fx;
    TargetClock clock;
    for (auto _ : state) benchmark::DoNotOptimize(fx.drawing->Draw());
    clock.Report(state, 100.0);
    CountCalls(state);
    size_t texts = 0;
    for (const auto& [key, cell] : fx.drawing->GetCells()) texts += cell->Texts().Count();
    state.counters["text entries"] = static_cast<double>(texts);
}
BENCHMARK(BM_FullDraw)->Unit(benchmark::kMillisecond);

void BM_WindowDraw500m(benchmark::State& state) {
    Fixture fx;
    const WorldWindow window{kOriginX + 2200.0, kOriginY + 2700.0, kOriginX + 2700.0,
                             kOriginY + 2200.0};
    TargetClock clock;
    for (auto _ : state) benchmark::DoNotOptimize(fx.drawing->DrawRegion(window));
    clock.Report(state, 8.0);
    CountCalls(state);
}
BENCHMARK(BM_WindowDraw500m)->Unit(benchmark::kMillisecond);


void BM_DistrictFullDraw(benchmark::State& state) {
    district_drawing::Fixture fx;
    TargetClock clock;
    for (auto _ : state) benchmark::DoNotOptimize(fx.drawing->Draw());
    clock.Report(state, 30.0);
    CountCalls(state);
    state.counters["points"] = double(fx.features.points.size());
    state.counters["lines"] = double(fx.features.lines.size());
    state.counters["texts"] = double(fx.features.texts.size());
}
BENCHMARK(BM_DistrictFullDraw)->Unit(benchmark::kMillisecond);

// A 500 m window inside one cell, and one across the corner of four.
void BM_DistrictWindowDraw500m(benchmark::State& state) {
    district_drawing::Fixture fx;
    const double left = district_drawing::kOriginX + double(state.range(0));
    const double bottom = district_drawing::kOriginY + double(state.range(0));
    const WorldWindow window{left, bottom + 500.0, left + 500.0, bottom};
    TargetClock clock;
    for (auto _ : state) benchmark::DoNotOptimize(fx.drawing->DrawRegion(window));
    clock.Report(state, 3.0);
    CountCalls(state);
}
BENCHMARK(BM_DistrictWindowDraw500m)->Arg(3200)->Arg(2750)->Unit(benchmark::kMillisecond);

void BM_FindPointNearExact(benchmark::State& state) {
    Fixture fx;
    for (auto _ : state) {
        int found = 0;
        for (Discrete* point : fx.features.points) {
            double x = 0.0;
            double y = 0.0;
            point->GetLocation()->GetXY(x, y);
            GridCode* cell = fx.drawing->FindCell(GridCode::KeyOf(x, y));
            Location* location = nullptr;
            found += cell->FindPointNear(x, y, location, 0.0) == kFound;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindPointNearExact)->Unit(benchmark::kMillisecond);

void BM_ArchiveWrite(benchmark::State& state) {
    Fixture fx;
    for (auto _ : state) {
        Archive out;
        out.WriteObject(fx.drawing.get());
        benchmark::DoNotOptimize(out.Buffer().size());
    }
}
BENCHMARK(BM_ArchiveWrite)->Unit(benchmark::kMillisecond);

void BM_ArchiveRead(benchmark::State& state) {
    Fixture fx;
    Archive out;
    out.WriteObject(fx.drawing.get());
    const std::string bytes = out.TakeBuffer();
    for (auto _ : state) {
        Archive in(bytes);
        auto read = in.ReadOwned<GraphicContainer>();
        benchmark::DoNotOptimize(read->GetCells().size());
        state.PauseTiming();
        read.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ArchiveRead)->Unit(benchmark::kMillisecond);

}  // namespace
