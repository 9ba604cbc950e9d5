// CP to TIFF of an A1 plan filled from the large drawing of the drawing
// benchmarks, through the built-in TIFF printer at 300 dpi, up to the copy
// in the job folder (target under 5 s).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/ConversionFolders.h"
#include "bench/CountingDevice.h"
#include "bench/LargeDrawing.h"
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
    using namespace large_drawing;
    App();
    BenchFolders folders("vlx-bench-tiff");
    Fixture fixture;
    if (fixture.workspace.GetTextDrv().LoadFontFile() != 1) {
        state.SkipWithError("font file not found");
        return;
    }
    FakeMessageService messages;
    FakeFrameService frame;
    const std::filesystem::path jobFolder = folders.Data() / "JOB";
    std::filesystem::create_directories(jobFolder);
    std::string job = (jobFolder / "JOB.vlx").string();
    fixture.workspace.SetJobFolderFromPath(job);

    PreCompPlan plan("A1");
    plan.SetId(1);
    plan.SetPlanNumber("A1");
    plan.SetPlanType(8);  // "A1(L) 550 x 800"
    plan.SetScale(5000);
    plan.SetSheetRect(MapRegion(kOriginX + 500, kOriginY + 1000, kOriginX + 4400, kOriginY + 3750));
    PlanView view(plan);
    fixture.workspace.SetActiveCadView(&view);
    plan.ClipDrawingIntoSheet(fixture.drawing->GetCells());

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
    fixture.workspace.SetActiveCadView(nullptr);
}
BENCHMARK(BM_CpToTiffOfAnA1Plan)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
