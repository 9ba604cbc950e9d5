// Station picking on a large sketch: 1,000 picks, each finding the station
// nearest to the cursor among 20,000 laid-out stations (10 m apart, so a
// pick meets several candidates). The target is 50 ms for the 1,000 picks.
// Measured three ways: over a grid built once (what a drawing window keeps
// between layouts), the grid's build alone, and the search that builds its
// grid from the job at each pick.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "compute/StationSearch.h"
#include "model/MapObj.h"
#include "model/Station.h"

namespace {

constexpr int kStations = 20000;
constexpr int kPicks = 1000;
constexpr int kColumns = 150;
constexpr double kSpacing = 10.0;
constexpr double kTolerance = 15.0;

struct PickJob {
    MapObj store;
    std::vector<std::pair<double, double>> picks;

    PickJob() {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> jitter(-2.0, 2.0);
        for (int i = 0; i < kStations; ++i) {
            auto* station = new Station(std::to_string(100000 + (i * 7919) % kStations));
            station->SetAltCoordinates(400000.0 + (i % kColumns) * kSpacing + jitter(random),
                                       300000.0 + (i / kColumns) * kSpacing + jitter(random));
            store.AddStation(station);
        }
        std::uniform_real_distribution<double> x(400000.0, 400000.0 + kColumns * kSpacing);
        std::uniform_real_distribution<double> y(300000.0,
                                                 300000.0 + kStations / kColumns * kSpacing);
        for (int i = 0; i < kPicks; ++i) picks.emplace_back(x(random), y(random));
    }
};

void BM_ThousandPicksOverAKeptGrid(benchmark::State& state) {
    PickJob job;
    StationGrid grid;
    grid.Build(job.store, StationGrid::Positions::LaidOut);
    for (auto _ : state) {
        int found = 0;
        for (auto [x, y] : job.picks) {
            std::string name;
            found += FindNearestStation(grid, kTolerance, x, y, name) == kStationFound;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ThousandPicksOverAKeptGrid)->Unit(benchmark::kMillisecond);

void BM_GridBuild(benchmark::State& state) {
    PickJob job;
    for (auto _ : state) {
        StationGrid grid;
        grid.Build(job.store, StationGrid::Positions::LaidOut);
        benchmark::DoNotOptimize(grid.Size());
    }
}
BENCHMARK(BM_GridBuild)->Unit(benchmark::kMillisecond);

void BM_ThousandPicksBuildingEachTime(benchmark::State& state) {
    PickJob job;
    SetMapObj(&job.store);
    for (auto _ : state) {
        int found = 0;
        for (auto [x, y] : job.picks) {
            std::string name;
            found += FindNearestStation(kTolerance, x, y, name) == kStationFound;
        }
        benchmark::DoNotOptimize(found);
    }
    SetMapObj(nullptr);
}
BENCHMARK(BM_ThousandPicksBuildingEachTime)->Unit(benchmark::kMillisecond);

}  // namespace
