// A menu command's start through the main frame's command layer
// (CMainFrame::RunCommand: the hourly save's hold, the grids' rows
// settled, the command routed) on a district office's large job: the lot
// grid job of bench/LotGridJob.h filled up to 200,000 stations and 300,000
// lines, with the district drawing (bench/DistrictDrawing.h: 100,000
// points, 60,000 lines, 40,000 texts) filed in its store. The command is
// one no window handles, so only the layer's own work is timed.
// Targets: the start costs the same with AUTO SAVE on as off (within 10 %,
// counter `on_over_off` of the AUTO SAVE on case); the memory a start takes
// at its peak (`peak_MiB`) is not above the job's own (`job_MiB`).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "bench/DistrictDrawing.h"
#include "bench/LotGridJob.h"
#include "bench/OffscreenApp.h"
#include "drawing/GraphicContainer.h"
#include "model/Station.h"
#include "shell/MainFrame.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kStations = 200000;
constexpr int kLines = 300000;
// No window handles this command: the layer's start and nothing else.
constexpr int kUnhandledCommand = 32001;

// The resident set and its peak, in MiB (Linux /proc).
double StatusMiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
    return 0.0;
}
// Starts the peak over from the resident set now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Built, saved into a job folder and opened from there, as the program
// holds a job the user opened.
struct LargeJob : lot_grid::LotGridJob {
    TempFolder folder{"vlx-bench-command"};
    double jobMiB = 0.0;

    LargeJob() {
        // Filled as the lot grid job fills itself: far off, sharing stations.
        const int first = stations;
        for (int i = 0; stations < kStations; ++i)
            AddStation(Format("G%d", i), 90000.0 + 10.0 * (i % 400), 10.0 * (i / 400));
        const int filler = stations - first;
        for (int i = 0; lines < kLines; ++i)
            AddLine(Format("G%d", i % filler), Format("G%d", (i + 1 + i / filler) % filler), 90.0);
        workspace.SetVersionRead(kJobFileVersion);
        auto drawing = std::make_unique<GraphicContainer>("DISTRICT");
        large_drawing::Features features = district_drawing::MakeFeatures();
        large_drawing::File(*drawing, features);
        store.AddGraphicContainer(drawing.release());
        std::string path = (folder.path() / "x").string();
        workspace.SetJobFolderFromPath(path);
        workspace.SetJobName("BENCH");
        if (store.SaveJobFile() != 1) return;
        SetMapObj(nullptr);
        const double before = StatusMiB("VmRSS");
        if (workspace.OpenJob() != 1) return;
        jobMiB = StatusMiB("VmRSS") - before;
    }
};

LargeJob& Job() {
    App();
    // Its folder goes at exit.
    static LargeJob job;
    return job;
}

double g_offSeconds = 0.0;

void BM_CommandStart(benchmark::State& state) {
    LargeJob& job = Job();
    const bool autoSave = state.range(0) != 0;
    job.workspace.SetAutoSave(autoSave ? 1 : 0);
    if (!job.workspace.HoldsWholeJob()) {
        state.SkipWithError("the job was not opened whole");
        return;
    }
    CMainFrame frame;
    double seconds = 0.0;
    double peak = 0.0;
    int64_t runs = 0;
    for (auto _ : state) {
        ResetPeak();
        const double resident = StatusMiB("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(frame.RunCommand(kUnhandledCommand));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peak = std::max(peak, StatusMiB("VmHWM") - resident);
        ++runs;
    }
    const double mean = runs ? seconds / static_cast<double>(runs) : 0.0;
    if (!autoSave) g_offSeconds = mean;
    state.counters["ms"] = mean * 1000.0;
    state.counters["peak_MiB"] = peak;
    state.counters["job_MiB"] = job.jobMiB;
    if (autoSave && g_offSeconds > 0.0) state.counters["on_over_off"] = mean / g_offSeconds;
}
BENCHMARK(BM_CommandStart)->ArgName("autosave")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The start of a command after one that changed the job (a station moved),
// AUTO SAVE on: the job as it stands is taken once as the command's whole
// step, for the hourly save to write should the command stop half way.
// Not a target: the figure a changing command adds, to be read beside a
// save of the same job (bench_jobfile).
void BM_CommandStartAfterAChange(benchmark::State& state) {
    LargeJob& job = Job();
    job.workspace.SetAutoSave(1);
    if (!job.workspace.HoldsWholeJob()) {
        state.SkipWithError("the job was not opened whole");
        return;
    }
    CMainFrame frame;
    Station* moved = theMapObj()->GetStations().begin()->second.get();
    double x = 0.0, y = 0.0;
    moved->GetCoordinates(x, y);
    for (auto _ : state) {
        x += 0.001;
        moved->SetCoordinates(x, y);
        benchmark::DoNotOptimize(frame.RunCommand(kUnhandledCommand));
    }
    job.workspace.SetAutoSave(0);
}
BENCHMARK(BM_CommandStartAfterAChange)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
