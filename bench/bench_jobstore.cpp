// The job store of a large district job: 20,000 stations, 30,000 lines with
// their field books, 3,000 lots and 3,000 traverses. Filling it and looking
// lines up, building route lists, taking the features of a large drawing's
// destroyed cells, and destroying the store.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "compute/Traverse.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Spatial.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Format.h"

namespace {

constexpr int kStations = 20000;
constexpr int kLines = 30000;
constexpr int kFieldBooks = 300;
constexpr int kLots = 3000;
constexpr int kTraverses = 3000;

std::string StationName(int i) { return Format("CP%05d", i); }

// The two ends of line i: consecutive stations first, then every other one.
void LineEnds(int i, int& from, int& to) {
    if (i < kStations - 1) {
        from = i;
        to = i + 1;
    } else {
        from = i - (kStations - 1);
        to = (from + 2) % kStations;
    }
}

// A job filled through the store's Add operations.
std::unique_ptr<MapObj> FillJob() {
    auto store = std::make_unique<MapObj>();
    SetMapObj(store.get());
    for (int b = 0; b < kFieldBooks; ++b) store->AddFieldBook(new LineFieldBook(Format("FB%d", b)));
    for (int s = 0; s < kStations; ++s) {
        auto* station = new Station(StationName(s));
        station->SetCoordinates(400000.0 + s, 600000.0 - s);
        station->SetMarkerType(static_cast<uint8_t>(1 + s % 37));
        store->AddStation(station);
    }
    for (int i = 0; i < kLines; ++i) {
        int from = 0, to = 0;
        LineEnds(i, from, to);
        auto* line = new ReducedLine;
        line->SetFromStation(StationName(from));
        line->SetToStation(StationName(to));
        line->SetNumber(i + 1);
        line->SetKind(kLineObserved);
        store->AddLine(line);
    }
    // Ids in an order unlike their numbers: the route list has to sort.
    for (int l = 0; l < kLots; ++l) store->AddLot(new Lot((l * 7919) % 100003 + 1));
    for (int t = 0; t < kTraverses; ++t)
        store->AddTraverse(new Traverse(Format("%d", (t * 7919) % 100003 + 1)));
    return store;
}

class BenchJob {
public:
    BenchJob() {
        SetWorkspace(&m_workspace);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
    }
    ~BenchJob() {
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }

private:
    Workspace m_workspace;
};

void BM_FillAndFindLines(benchmark::State& state) {
    BenchJob job;
    std::vector<std::string> names;
    for (int s = 0; s < kStations; ++s) names.push_back(StationName(s));
    size_t found = 0;
    for (auto _ : state) {
        auto store = FillJob();
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < kLines; ++i) {
                int from = 0, to = 0;
                LineEnds(i, from, to);
                // Routes look lines up both ways; half the lookups miss.
                found += pass == 0 ? store->FindLine(names[from], names[to]) != nullptr
                                   : store->FindLineByIds(names[to], names[from]) != nullptr;
            }
        }
        for (int n = 1; n <= kLines; ++n) found += store->FindLineByNumber(n) != nullptr;
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_FillAndFindLines)->Unit(benchmark::kMillisecond);

void BM_BuildRouteList(benchmark::State& state) {
    BenchJob job;
    auto store = FillJob();
    const auto kind = static_cast<int16_t>(state.range(0));
    for (auto _ : state) {
        store->BuildRouteList(kind);
        benchmark::DoNotOptimize(store->GetRouteList().data());
        store->ClearRouteLists();
    }
}
BENCHMARK(BM_BuildRouteList)->Arg(kKindLot)->Arg(kKindTraverse)->Unit(benchmark::kMillisecond);

// 100,000 features of a large drawing, each lying in three cells: every
// cell hands its lines and texts over, then the store deletes them once.
void BM_HandOverAndPurge(benchmark::State& state) {
    BenchJob job;
    MapObj store;
    constexpr int kFeatures = 100000;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Spatial*> features;
        features.reserve(kFeatures);
        for (int i = 0; i < kFeatures; ++i) features.push_back(new Spatial);
        state.ResumeTiming();
        for (int cell = 0; cell < 3; ++cell) {
            for (int i = 0; i < kFeatures; ++i) {
                if (i % 2)
                    store.AddSpatial(features[static_cast<size_t>(i)]);
                else
                    store.AddToObjectList(features[static_cast<size_t>(i)]);
            }
        }
        store.PurgeWorkLists();
    }
}
BENCHMARK(BM_HandOverAndPurge)->Unit(benchmark::kMillisecond);

void BM_DestroyStore(benchmark::State& state) {
    BenchJob job;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = FillJob();
        store->FindLineByNumber(1);
        state.ResumeTiming();
        store.reset();
    }
}
BENCHMARK(BM_DestroyStore)->Unit(benchmark::kMillisecond);

}  // namespace
