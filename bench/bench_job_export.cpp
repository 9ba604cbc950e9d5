// Exporting the large drawing of the drawing benchmarks into a new job file
// (target under 2 s).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/ConversionFolders.h"
#include "bench/CountingDevice.h"
#include "bench/LargeDrawing.h"
#include "drawing/PreCompGraphic.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "output/JobExport.h"
#include "platform/Fakes.h"

namespace {

// Times JobExportForm::Export on one large drawing that is built once and reused by every pass.
// The drawing goes into a store installed as the current MapObj, and a counting output device
// stands in until the end, when the earlier one is put back. Preparing the form is kept out of the
// timing.
void BM_ExportLargeDrawingIntoNewJob(benchmark::State& state) {
    BenchFolders folders("vlx-bench-export");
    Workspace workspace;
    SetWorkspace(&workspace);
    workspace.SetVersionRead(kJobFileVersion);
    auto previous = SetOutputDevice(std::make_unique<CountingDevice>());
    FakeMessageService messages;
    FakeFrameService frame;
    {
        // This inner scope destroys the store while the workspace and the counting device are
        // still installed.
        MapObj store;
        auto* drawing = new PreCompGraphic("BENCH");
        large_drawing::File(*drawing, large_drawing::MakeFeatures());
        drawing->Show().geometry = 0;
        store.AddGraphicContainer(drawing);
        SetMapObj(&store);
        const std::filesystem::path target = folders.Data() / "NEW.VLX";
        for (auto _ : state) {
            state.PauseTiming();
            // Removes the file left by the pass before, so each export starts without an existing
            // target.
            std::filesystem::remove(target);
            JobExportForm form;
            form.Open();
            form.AddSource(0);
            form.m_saveAs = target.string();
            state.ResumeTiming();
            if (form.Export() != 1) state.SkipWithError("the export failed");
        }
        state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(target));
        SetMapObj(nullptr);
    }
    SetOutputDevice(std::move(previous));
    SetWorkspace(nullptr);
}
BENCHMARK(BM_ExportLargeDrawingIntoNewJob)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
