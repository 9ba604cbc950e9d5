// Import Lot in a 1600 x 1000 drawing window on the lot-grid job (3,000
// lots, 20,000 stations, 30,000 lines): the save, the extent of the lots,
// the retrieval and the drawing into both surfaces, into a new drawing
// each time. Target: under 0.5 s.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/ConversionFolders.h"
#include "bench/LotGridJob.h"
#include "bench/OffscreenApp.h"
#include "cad/CadView.h"
#include "drawing/ContainerFactory.h"
#include "drawing/GraphicContainer.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"
#include "platform/qt/QtPainter.h"

namespace {

constexpr int32_t kWidth = 1600;
constexpr int32_t kHeight = 1000;

void BM_ImportLotIntoANewDrawing(benchmark::State& state) {
    App();
    BenchFolders folders("vlx-bench-import");
    lot_grid::LotGridJob job;
    SetOutputDevice(nullptr);  // the drawing window's device
    FakeMessageService messages;
    FakeFrameService frame;
    SetFrameService(&frame);
    const std::filesystem::path jobFolder = folders.Data() / "JOB";
    std::filesystem::create_directories(jobFolder);
    std::string jobPath = (jobFolder / "JOB.vlx").string();
    job.workspace.SetJobFolderFromPath(jobPath);
    job.workspace.SetJobName("JOB");

    FakeViewWindowPort port;
    port.m_clientWidth = kWidth;
    port.m_clientHeight = kHeight;
    auto view = std::make_unique<CCadView>(port, std::make_unique<QtCanvas>(kWidth, kHeight));
    view->OnCreate();
    for (auto _ : state) {
        state.PauseTiming();
        // The drawing of the last round goes, so every save writes the same job.
        view->SetGraphicContainer(nullptr);
        job.store.DeleteAllGraphicContainers();
        view->SetGraphicContainer(CreateGraphicContainer("LOTS", kDrawingWindowSketch));
        frame.m_calls.clear();
        state.ResumeTiming();
        view->ImportLot();
    }
    if (!std::filesystem::exists(jobFolder / "JOB.vlx")) state.SkipWithError("the job was not saved");
    view.reset();
    SetFrameService(nullptr);
}
BENCHMARK(BM_ImportLotIntoANewDrawing)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
