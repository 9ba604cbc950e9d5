// CP to TIFF of an A1 plan through the built-in TIFF printer at 300 dpi, up
// to the copy in the job folder. Targets:
//  - a plan holding the boundaries of 3,000 lots of 20 m squares and 200
//    connection lines at 1:2000, as a dense cadastral sheet does: under 5 s;
//  - a plan filed with the district drawing (bench/DistrictDrawing.h:
//    100,000 points, 60,000 lines, 40,000 texts), its A1 sheet at 1:2000
//    over the middle of the district: under 2 s.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/ConversionFolders.h"
#include "bench/CountingDevice.h"
#include "bench/DistrictDrawing.h"
#include "bench/LotGridJob.h"
#include "bench/OffscreenApp.h"
#include "bench/TargetCounters.h"
#include "model/ActiveView.h"
#include "model/Workspace.h"
#include "output/PlanConversions.h"
#include "plan/Plan.h"
#include "plan/TextDrv.h"
#include "platform/Codes.h"
#include "platform/Fakes.h"
#include "platform/qt/TiffTarget.h"

namespace {

// The drawing window showing the plan.
class PlanView : public ActiveDrawingView {
public:
    explicit PlanView(GraphicContainer& plan) : m_plan(plan) {}
    GraphicContainer* GetGraphicContainer() const override { return &m_plan; }
    int16_t GetPlanScale() const override { return static_cast<int16_t>(m_plan.GetScale()); }

private:
    GraphicContainer& m_plan;
};

// Fills the plan; the lot grid job is the workspace.
using FillPlan = void (*)(PreCompPlan& plan, lot_grid::LotGridJob& job);

void RunCpToTiff(benchmark::State& state, FillPlan fill, const MapRegion& sheet,
                 double targetMs) {
    App();
    BenchFolders folders("vlx-bench-tiff");
    lot_grid::LotGridJob job;
    if (job.workspace.GetTextDrv().LoadFontFile() != 1) {
        state.SkipWithError("font file not found");
        return;
    }
    FakeMessageService messages;
    FakeFrameService frame;
    const std::filesystem::path jobFolder = folders.Data() / "JOB";
    std::filesystem::create_directories(jobFolder);
    std::string jobPath = (jobFolder / "JOB.vlx").string();
    job.workspace.SetJobFolderFromPath(jobPath);

    PreCompPlan plan("A1");
    plan.SetId(1);
    plan.SetPlanNumber("A1");
    plan.SetPlanType(8);  // "A1(L) 550 x 800"
    plan.SetScale(2000);
    plan.SetSheetRect(sheet);
    PlanView view(plan);
    job.workspace.SetActiveCadView(&view);
    fill(plan, job);

    PrinterLayer printers;
    InstallBuiltInPrinters(printers);
    SetPrinters(&printers);
    PlanConversions conversions(view);
    TargetClock clock;
    for (auto _ : state) {
        messages.m_answers = {kNo};
        conversions.OnCpToTiff();
    }
    clock.Report(state, targetMs);
    const std::filesystem::path tiff = jobFolder / "A1.tif";
    if (!std::filesystem::exists(tiff)) state.SkipWithError("no TIFF written");
    else state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(tiff));
    SetPrinters(nullptr);
    job.workspace.SetActiveCadView(&job.view);
}

void BM_CpToTiffOfAnA1Plan(benchmark::State& state) {
    RunCpToTiff(
        state,
        [](PreCompPlan& plan, lot_grid::LotGridJob&) {
            std::vector<int32_t> numbers;
            for (int32_t n = 1; n <= lot_grid::kColumns * lot_grid::kRows; ++n)
                numbers.push_back(n);
            plan.SetLotNumbers(numbers);
            auto previous = SetOutputDevice(std::make_unique<CountingDevice>());
            plan.BuildLotsFromList();
            SetOutputDevice(std::move(previous));
        },
        MapRegion(900, 900, 2460, 2000), 5000.0);
}
BENCHMARK(BM_CpToTiffOfAnA1Plan)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CpToTiffOfDistrictA1Plan(benchmark::State& state) {
    using namespace district_drawing;
    RunCpToTiff(
        state,
        [](PreCompPlan& plan, lot_grid::LotGridJob&) {
            large_drawing::File(plan, MakeFeatures());
        },
        MapRegion(kOriginX + 2500.0, kOriginY + 2500.0, kOriginX + 4060.0, kOriginY + 3600.0),
        2000.0);
}
BENCHMARK(BM_CpToTiffOfDistrictA1Plan)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
