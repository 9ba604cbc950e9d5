// Filling plans (targets in brackets):
//   BM_BuildLotsFromList    the lines of 3,000 lots (a grid of 60 x 50
//                           squares) and 200 connection lines, on a job of
//                           20,000 stations and 30,000 lines          (< 1 s)
//   BM_ClipDrawingIntoSheet the large drawing clipped into an A1 sheet
//                           at 1:5000                                  (< 1 s)

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/CountingDevice.h"
#include "bench/LargeDrawing.h"
#include "bench/LotGridJob.h"
#include "model/ActiveView.h"
#include "model/Workspace.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"

namespace {

using namespace lot_grid;

void BM_BuildLotsFromList(benchmark::State& state) {
    LotGridJob job;
    auto previous = SetOutputDevice(std::make_unique<CountingDevice>());
    std::vector<int32_t> numbers;
    for (int32_t n = 1; n <= kColumns * kRows; ++n) numbers.push_back(n);
    uint16_t id = 1;
    size_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<PreCompPlan>("CP1");
        // A new id each time: the job lines carry the last plan's.
        plan->SetId(id++);
        plan->SetPlanType(kPlanFormatA);
        plan->SetScale(1000);
        plan->SetSheetRect(MapRegion(900, 900, 2300, 2100));
        plan->SetLotNumbers(numbers);
        state.ResumeTiming();
        benchmark::DoNotOptimize(plan->BuildLotsFromList());
        state.PauseTiming();
        lines = 0;
        for (const auto& [key, cell] : plan->GetCells()) lines += cell->Lines().Items().size();
        plan.reset();
        state.ResumeTiming();
    }
    state.counters["filed lines"] = static_cast<double>(lines);
    SetOutputDevice(std::move(previous));
}
BENCHMARK(BM_BuildLotsFromList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClipDrawingIntoSheet(benchmark::State& state) {
    using namespace large_drawing;
    Fixture fixture;
    NullDrawingView view;
    fixture.workspace.SetActiveCadView(&view);
    uint16_t id = 1;
    size_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<PreCompPlan>("A1");
        plan->SetId(id++);
        plan->SetPlanType(8);  // "A1(L) 550 x 800": 780 x 550 mm
        plan->SetScale(5000);
        plan->SetSheetRect(
            MapRegion(kOriginX + 500, kOriginY + 1000, kOriginX + 4400, kOriginY + 3750));
        state.ResumeTiming();
        benchmark::DoNotOptimize(plan->ClipDrawingIntoSheet(fixture.drawing->GetCells()));
        state.PauseTiming();
        lines = 0;
        for (const auto& [key, cell] : plan->GetCells()) lines += cell->Lines().Items().size();
        plan.reset();
        state.ResumeTiming();
    }
    state.counters["filed lines"] = static_cast<double>(lines);
    fixture.workspace.SetActiveCadView(nullptr);
}
BENCHMARK(BM_ClipDrawingIntoSheet)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
