// Opening and saving a large district job: 20,000 stations, 30,000 lines
// sharing them, 3,000 lots, 300 traverses and 300 blocks; and the same job ten
// times over (200,000 stations, 300,000 lines, 30,000 lots, 3,000 traverses
// and 3,000 blocks), so the cost shows whether it grows with the job. The open
// includes the working copy, the save the flush and the rename.
// Target: open and save each under 1 s at the larger size (target_ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "compute/Block.h"
#include "compute/Lot.h"
#include "compute/Traverse.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Format.h"

namespace {

constexpr double kTargetMs = 1000.0;

// The job's size: stations; lines, lots, traverses and blocks follow it.
struct BenchJob {
    explicit BenchJob(int stations) {
        folder = std::filesystem::temp_directory_path() / Format("vlx-bench-%d", ::getpid());
        std::filesystem::create_directories(folder);
        SetWorkspace(&ws);
        std::string path = (folder / "x").string();
        ws.SetJobFolderFromPath(path);
        ws.SetJobName("BENCH");
        ws.SetRegionMode(kRegion22);
        ws.SetJobInfo(std::make_unique<JobInfo>());
        auto* store = new MapObj;
        SetMapObj(store);
        const int lines = stations * 3 / 2;
        const int lots = stations / 20;
        const int routes = stations / 200;
        for (int s = 0; s < stations; ++s) {
            auto* station = new Station(Format("CP%05d", s));
            station->SetCoordinates(400000.0 + s, 600000.0 - s);
            store->AddStation(station);
        }
        const int chain = stations - 1;
        for (int i = 0; i < lines; ++i) {
            const int from = i < chain ? i : i - chain;
            const int to = i < chain ? i + 1 : (from + 2) % stations;
            auto* line = new ReducedLine;
            line->SetFromStation(Format("CP%05d", from));
            line->SetToStation(Format("CP%05d", to));
            line->SetNumber(i + 1);
            line->SetKind(kLineObserved);
            store->AddLine(line);
        }
        for (int l = 1; l <= lots; ++l) {
            auto* lot = new Lot(l);
            lot->SetRoute(Format("CP%05d,CP%05d,CP%05d", l, l + 1, l + 2));
            store->AddLot(lot);
        }
        for (int t = 1; t <= routes; ++t) {
            auto* traverse = new Traverse(Format("%d", t));
            traverse->SetRoute(Format("CP%05d-CP%05d", t * 10, t * 10 + 20));
            store->AddTraverse(traverse);
            auto* block = new Block(Format("%d", t));
            block->SetRoute(Format("CP%05d,CP%05d", t, t + 5));
            store->AddBlock(block);
        }
        store->SaveJobFile();
    }
    ~BenchJob() {
        delete theMapObj();
        SetMapObj(nullptr);
        ws.SetJobInfo(nullptr);
        SetWorkspace(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    Workspace ws;
    std::filesystem::path folder;
};

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration elapsed) {
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

// The measured time of one pass beside the target, with the job's size.
void Report(benchmark::State& state, const BenchJob& job, Clock::duration total) {
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ms"] = iterations > 0 ? Milliseconds(total) / iterations : 0.0;
    state.counters["target_ms"] = kTargetMs;
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(job.ws.JobFilePath(".vlx"), ec);
    state.counters["bytes"] = ec ? 0.0 : static_cast<double>(bytes);
}

void BM_SaveJobFile(benchmark::State& state) {
    BenchJob job(static_cast<int>(state.range(0)));
    Clock::duration total{};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(theMapObj()->SaveJobFile());
        total += Clock::now() - start;
    }
    Report(state, job, total);
}
// Several passes at the larger size too, so one slow pass on a busy
// machine does not make the figure.
BENCHMARK(BM_SaveJobFile)
    ->ArgName("stations")
    ->Arg(20000)
    ->Arg(200000)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

// The same save of a job file that has a second name (a hard link): it is
// written over in place, with a copy of the old bytes kept until done.
void BM_SaveLinkedJobFile(benchmark::State& state) {
    BenchJob job(static_cast<int>(state.range(0)));
    const std::filesystem::path file = job.ws.JobFilePath(".vlx");
    std::filesystem::create_hard_link(file, job.folder / "second-name.vlx");
    Clock::duration total{};
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!theMapObj()->SaveJobFile()) {
            state.SkipWithError("the save failed");
            break;
        }
        total += Clock::now() - start;
    }
    Report(state, job, total);
}
BENCHMARK(BM_SaveLinkedJobFile)
    ->ArgName("stations")
    ->Arg(20000)
    ->Arg(200000)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

void BM_OpenJob(benchmark::State& state) {
    BenchJob job(static_cast<int>(state.range(0)));
    delete theMapObj();
    SetMapObj(nullptr);
    Clock::duration total{};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(job.ws.OpenJob());
        total += Clock::now() - start;
        state.PauseTiming();
        delete theMapObj();
        SetMapObj(nullptr);
        state.ResumeTiming();
    }
    Report(state, job, total);
    job.ws.SetJobInfo(std::make_unique<JobInfo>());
}
BENCHMARK(BM_OpenJob)
    ->ArgName("stations")
    ->Arg(20000)
    ->Arg(200000)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
