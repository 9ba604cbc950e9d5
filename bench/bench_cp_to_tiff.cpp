// CP to TIFF of an A1 plan through the built-in TIFF printer at 300 dpi, up
// to the copy in the job folder (target under 5 s). The plan holds the
// boundaries of 3,000 lots of 20 m squares and 200 connection lines at
// 1:2000, as a dense cadastral sheet does.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/ConversionFolders.h"
#include "bench/CountingDevice.h"
#include "bench/LotGridJob.h"
#include "bench/OffscreenApp.h"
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

void BM_CpToTiffOfAnA1Plan(benchmark::State& state) {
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
    plan.SetSheetRect(MapRegion(900, 900, 2460, 2000));
    PlanView view(plan);
    job.workspace.SetActiveCadView(&view);
    std::vector<int32_t> numbers;
    for (int32_t n = 1; n <= lot_grid::kColumns * lot_grid::kRows; ++n) numbers.push_back(n);
    plan.SetLotNumbers(numbers);
    {
        auto previous = SetOutputDevice(std::make_unique<CountingDevice>());
        plan.BuildLotsFromList();
        SetOutputDevice(std::move(previous));
    }

    PrinterLayer printers;
    InstallBuiltInPrinters(printers);
    SetPrinters(&printers);
    PlanConversions conversions(view);
    for (auto _ : state) {
        messages.m_answers = {kNo};
        conversions.OnCpToTiff();
    }
    const std::filesystem::path tiff = jobFolder / "A1.tif";
    if (!std::filesystem::exists(tiff)) state.SkipWithError("no TIFF written");
    else state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(tiff));
    SetPrinters(nullptr);
    job.workspace.SetActiveCadView(&job.view);
}
BENCHMARK(BM_CpToTiffOfAnA1Plan)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
