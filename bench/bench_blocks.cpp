// Blocks of a district-office job: 50 blocks, each a strip of 60 lots of
// 20 m squares divided by 59 lines (3,000 lots, 2,950 mean lines). Forming
// the lots and defining the dividing lines of every block, then computing
// every block with its mean lines and rows into an in-memory device.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "compute/Block.h"
#include "compute/Lot.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "bench/BlockStrips.h"
#include "bench/MemoryDevice.h"
#include "output/OutputDevice.h"
#include "platform/Format.h"

namespace {

// Times the block work of a whole job, from bare strips to the finished report. Job installs its
// workspace and store as globals and fills the store through AddBlockStrips; each pass then forms
// the lots and mean lines of every block before computing any of them. Set-up and teardown run
// with the clock stopped, and the counters carry the sizes of the last pass.
constexpr int kBlocks = 50;
constexpr int kLotsPerBlock = 60;
constexpr double kSide = 20.0;

struct Job {
    Workspace workspace;
    std::unique_ptr<MapObj> store = std::make_unique<MapObj>();
    int lineNumber = 0;

    void AddLine(const std::string& from, const std::string& to, double bearing) {
        auto* line = new ReducedLine();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(bearing, 3);
        line->SetDistance(kSide, 0);
        line->SetNumber(++lineNumber);
        line->SetKind(kLineObserved);
        store->AddLine(line);
    }

    Job() {
        SetWorkspace(&workspace);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        workspace.GetJobInfo()->SetSurveyClass(1);
        workspace.SetMeanComp(0);
        workspace.SetIgnoreAdoptLine(1);
        SetMapObj(store.get());
        // The helper passes only the names and the bearing of a line; AddLine adds the fixed side
        // length and a number counting up from 1.
        AddBlockStrips(*store, kBlocks, kLotsPerBlock,
                       [this](const std::string& from, const std::string& to, double bearing) {
                           AddLine(from, to, bearing);
                       });
    }
    ~Job() {
        SetOutputDevice(nullptr);
        // Released before the globals are cleared, so the store's teardown still runs with a
        // workspace set.
        store.reset();
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
};

void BM_FormDefineAndComputeBlocks(benchmark::State& state) {
    size_t bytes = 0;
    size_t lots = 0;
    size_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Forming leaves lots and mean lines in the store, so a pass cannot start from the job of
        // the one before.
        auto job = std::make_unique<Job>();
        auto device = std::make_unique<MemoryDevice>();
        // Ownership moves away two lines on; this pointer is kept to read the size and is good
        // until ~Job clears the device.
        MemoryDevice* memory = device.get();
        SetOutputDevice(std::move(device));
        state.ResumeTiming();
        for (const auto& [id, block] : job->store->GetBlocks()) {
            block->FormLots();
            block->BuildMeanLines(0);
        }
        for (const auto& [id, block] : job->store->GetBlocks()) block->Compute();
        state.PauseTiming();
        // The sizes are read before job.reset(), which frees both the device and the store.
        bytes = memory->m_bytes.size();
        lots = job->store->GetLots().size();
        lines = job->store->GetMeanLines().size();
        benchmark::DoNotOptimize(bytes);
        job.reset();
        state.ResumeTiming();
    }
    state.counters["lots"] = static_cast<double>(lots);
    state.counters["mean_lines"] = static_cast<double>(lines);
    state.counters["report_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FormDefineAndComputeBlocks)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
