// The whole copy of a plan holding the large drawing (target in brackets):
//   BM_PlanCopyAll  every line and text once, the tables and sheet   (< 1 s)

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/CountingDevice.h"
#include "bench/LargeDrawing.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"

namespace {

using namespace large_drawing;

// Times the copying of a filled plan into a newly created one. The workspace and the counting
// device are installed globally first, and the source plan is filled once, outside the loop. The
// measured time therefore holds the creation of the target and the copy itself.
void BM_PlanCopyAll(benchmark::State& state) {
    Workspace workspace;
    SetWorkspace(&workspace);
    auto previous = SetOutputDevice(std::make_unique<CountingDevice>());
    Features features = MakeFeatures();
    auto plan = std::make_unique<PreCompPlan>("CP 1");
    File(*plan, features);
    plan->SetPlanType(kPlanFormatA);
    plan->SetScale(10000);
    plan->SetSheetRect(MapRegion(kOriginX, kOriginY, kOriginX + kSide, kOriginY + kSide));
    plan->AddTable(kOriginX, kOriginY + 500, kOriginX + 300, kOriginY + 200);
    plan->AddTable(kOriginX + 400, kOriginY + 500, kOriginX + 700, kOriginY + 200);
    for (auto _ : state) {
        auto target = std::make_unique<PreCompPlan>("COPY");
        plan->CopyAllTo(*target);
        benchmark::DoNotOptimize(target->GetCells().size());
        state.PauseTiming();
        // Destroyed while the clock is paused, so freeing the copy is not measured.
        target.reset();
        state.ResumeTiming();
    }
    // The source plan is destroyed while its device and workspace are still installed.
    plan.reset();
    SetOutputDevice(std::move(previous));
    SetWorkspace(nullptr);
}
BENCHMARK(BM_PlanCopyAll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
