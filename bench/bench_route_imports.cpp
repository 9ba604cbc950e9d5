// Importing a transfer route file of 3,000 lots, 500 traverses, 300
// connection lines and 2,000 fixed stations into a job of 20,000 stations
// and 30,000 lines. The file is written once into a temporary folder; each
// run imports it into a freshly built job (the build is not timed). Then
// a four-line block whose lot list names 99,999 lots that its route cannot
// give: reported and dropped at once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "entry/TextFileReader.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Format.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kStations = 20000;
constexpr int kLines = 30000;
constexpr int kLots = 3000;
constexpr int kTraverses = 500;
constexpr int kConnectionLines = 300;
constexpr int kFixedStations = 2000;
constexpr int kNamesPerLine = 20;  // as the route writers wrap station lines

std::string StationName(int i) { return Format("STN%05d", i % kStations); }

// Station lines of `count` consecutive stations from `first`, and "END".
std::string StationLines(int first, int count, const char* lineEnd = "\r\n") {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += StationName(first + i);
        text += (i + 1) % kNamesPerLine == 0 || i + 1 == count ? lineEnd : ",";
    }
    return text + "END" + lineEnd;
}

struct RouteFile {
    RouteFile() : folder("vlx-bench") {
        path = folder.path() / "routes.tps";
        std::string text;
        // Header lines end with LF, station lines with CR LF, as written.
        for (int i = 1; i <= kTraverses; ++i)
            text += Format("TRAV,%d\n", i) + StationLines(i * 37, 30);
        for (int i = 1; i <= kConnectionLines; ++i)
            text += Format("CONN,%d\n", i) + StationLines(i * 53, 12);
        for (int i = 1; i <= kLots; ++i) {
            std::string route = StationLines(i * 6, 6);
            // Lots close on their first station.
            const size_t end = route.rfind("\r\nEND");
            route.insert(end, StationName(i * 6));
            route.insert(end, 1, ',');
            text += Format("LOT,%d\n", i) + route;
        }
        for (int i = 0; i < kFixedStations; ++i)
            text += Format("FIXED,%s\n%.3f,%.3f,  ,,,M\nEND\n", StationName(i * 10).c_str(),
                           300000.0 + i, 500000.0 + i);
        std::ofstream(path, std::ios::binary) << text;
    }
    TempFolder folder;
    std::filesystem::path path;
};

struct Job {
    Workspace workspace;
    std::unique_ptr<MapObj> store = std::make_unique<MapObj>();

    Job() {
        SetWorkspace(&workspace);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        SetMapObj(store.get());
        for (int i = 0; i < kStations; ++i) store->AddStation(new Station(StationName(i)));
        for (int i = 0; i < kLines; ++i) {
            auto* line = new ReducedLine();
            line->SetFromStation(StationName(i));
            line->SetToStation(StationName(i + 1 + i / kStations));
            line->SetBearing(45.0, 3);
            line->SetDistance(20.0, 0);
            line->SetNumber(i + 1);
            line->SetKind(kLineObserved);
            store->AddLine(line);
        }
    }
    ~Job() {
        store.reset();
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
};

void BM_ImportPmxRoutes(benchmark::State& state) {
    static RouteFile file;
    for (auto _ : state) {
        state.PauseTiming();
        auto job = std::make_unique<Job>();
        TextFileReader reader;
        if (reader.Open(file.path.string()) != 1) {
            state.SkipWithError("no file");
            return;
        }
        state.ResumeTiming();

        reader.ImportPmxRoutes();

        state.PauseTiming();
        const MapObj& store = *job->store;
        if (store.GetLots().size() != kLots || store.GetTraverses().size() != kTraverses ||
            store.GetConnectionLines().size() != kConnectionLines ||
            store.GetStations().size() != kStations)
            state.SkipWithError("definitions lost");
        job.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportPmxRoutes)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ImportBlockOfManyLots(benchmark::State& state) {
    static TempFolder folder("vlx-bench");
    static const std::filesystem::path path = [] {
        const std::filesystem::path block = folder.path() / "block.tps";
        std::ofstream(block, std::ios::binary) << "BLOCK,1\n1-99999\nA,B\nEND\n";
        return block;
    }();
    Workspace workspace;
    SetWorkspace(&workspace);
    workspace.SetJobInfo(std::make_unique<JobInfo>());
    MapObj store;
    SetMapObj(&store);
    for (auto _ : state) {
        TextFileReader reader;
        if (reader.Open(path.string()) != 1) {
            state.SkipWithError("no file");
            break;
        }
        reader.ImportPmxRoutes();
        if (!store.GetLots().empty() || !store.GetBlocks().empty())
            state.SkipWithError("the block was kept");
    }
    SetMapObj(nullptr);
    SetWorkspace(nullptr);
}
BENCHMARK(BM_ImportBlockOfManyLots)->Unit(benchmark::kMillisecond);

}  // namespace
