// Opening and saving a large district job: 20,000 stations, 30,000 lines
// sharing them, 3,000 lots, 300 traverses and 300 blocks. The open includes
// the working copy, the save the flush and the rename.
#include <benchmark/benchmark.h>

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

struct BenchJob {
    BenchJob() {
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
        for (int s = 0; s < 20000; ++s) {
            auto* station = new Station(Format("CP%05d", s));
            station->SetCoordinates(400000.0 + s, 600000.0 - s);
            store->AddStation(station);
        }
        for (int i = 0; i < 30000; ++i) {
            const int from = i < 19999 ? i : i - 19999;
            const int to = i < 19999 ? i + 1 : (from + 2) % 20000;
            auto* line = new ReducedLine;
            line->SetFromStation(Format("CP%05d", from));
            line->SetToStation(Format("CP%05d", to));
            line->SetNumber(i + 1);
            line->SetKind(kLineObserved);
            store->AddLine(line);
        }
        for (int l = 1; l <= 3000; ++l) {
            auto* lot = new Lot(l);
            lot->SetRoute(Format("CP%05d,CP%05d,CP%05d", l, l + 1, l + 2));
            store->AddLot(lot);
        }
        for (int t = 1; t <= 300; ++t) {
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

void BM_SaveJobFile(benchmark::State& state) {
    BenchJob job;
    for (auto _ : state) benchmark::DoNotOptimize(theMapObj()->SaveJobFile());
}
BENCHMARK(BM_SaveJobFile)->Unit(benchmark::kMillisecond);

void BM_OpenJob(benchmark::State& state) {
    BenchJob job;
    delete theMapObj();
    SetMapObj(nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(job.ws.OpenJob());
        state.PauseTiming();
        delete theMapObj();
        SetMapObj(nullptr);
        state.ResumeTiming();
    }
    job.ws.SetJobInfo(std::make_unique<JobInfo>());
}
BENCHMARK(BM_OpenJob)->Unit(benchmark::kMillisecond);

}  // namespace
