// Line-chain search and radiation lines on a district-office job.
//
// Chain search: 20,000 stations on a grid of 100 rows by 200 columns, joined
// along each row and, in the first 101 columns, down to the next row
// (29,899 lines). One iteration builds the line network and runs 2,000
// searches: 1,000 between stations four lines apart, 1,000 towards the far
// end of a row that the 300 expansions never reach (searched both ways, as
// the callers do).
//
// Radiation lines: 1,200 chains of 25 measured lines (30,000 lines), each
// starting at a fixed station, numbered from the far end so that every pass
// gains one station per chain and all 21 passes run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compute/LineNetwork.h"
#include "compute/RouteComputation.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"

namespace {

constexpr int kColumns = 200;
constexpr int kRows = 100;
constexpr int kLinkedColumns = 101;  // columns joined to the next row

std::string Name(int row, int column) { return std::to_string(row * kColumns + column + 1); }

void AddLine(MapObj& store, const std::string& from, const std::string& to, double bearing,
             double distance, int32_t number) {
    auto* line = new ReducedLine();
    line->SetFromStation(from);
    line->SetToStation(to);
    line->SetBearing(bearing, kAnglePacked);
    line->SetDistance(distance, kMetre);
    line->SetNumber(number);
    line->SetKind(kLineObserved);
    store.AddLine(line);
}

struct JobScope {
    Workspace workspace;
    MapObj store;

    JobScope() {
        SetWorkspace(&workspace);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        workspace.GetJobInfo()->SetSurveyClass(1);
        workspace.SetJobRulesVersion(30);
        SetMapObj(&store);
    }
    ~JobScope() {
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
};

struct GridJob : JobScope {
    std::vector<std::pair<std::string, std::string>> found;
    std::vector<std::pair<std::string, std::string>> failing;

    GridJob() {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) store.AddStation(new Station(Name(r, c)));
        int32_t number = 0;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c + 1 < kColumns; ++c)
                AddLine(store, Name(r, c), Name(r, c + 1), 90.0, 10.0, ++number);
        for (int r = 0; r + 1 < kRows; ++r)
            for (int c = 0; c < kLinkedColumns; ++c)
                AddLine(store, Name(r, c), Name(r + 1, c), 180.0, 10.0, ++number);
        for (int i = 0; i < 1000; ++i) {
            const int r = i % (kRows - 2);
            const int c = (i / (kRows - 2)) * 9 % (kLinkedColumns - 2);
            found.emplace_back(Name(r, c), Name(r + 2, c + 2));
            failing.emplace_back(Name(r, c), Name((r + 50) % kRows, kColumns - 1));
        }
    }
};

void BM_BuildNetworkAndSearch(benchmark::State& state) {
    GridJob job;
    // The job must give what the benchmark claims: every near pair found,
    // every far one not.
    RouteComputation::ResetLineNetwork();
    for (const auto& [a, b] : job.found) {
        std::string route;
        if (!RouteComputation::SearchAnyLineChain(route, a, b)) {
            std::fprintf(stderr, "no chain %s - %s\n", a.c_str(), b.c_str());
            std::abort();
        }
    }
    for (const auto& [a, b] : job.failing) {
        std::string route;
        if (RouteComputation::SearchAnyLineChain(route, a, b)) {
            std::fprintf(stderr, "unexpected chain %s - %s\n", a.c_str(), b.c_str());
            std::abort();
        }
    }
    for (auto _ : state) {
        RouteComputation::ResetLineNetwork();
        RouteComputation::BuildLineNetwork(kLineFilterAll);
        int found = 0;
        std::string route;
        for (size_t i = 0; i < job.found.size(); ++i) {
            found += RouteComputation::SearchAnyLineChain(route, job.found[i].first,
                                                          job.found[i].second);
            found += RouteComputation::SearchAnyLineChain(route, job.failing[i].first,
                                                          job.failing[i].second);
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_BuildNetworkAndSearch)->Unit(benchmark::kMillisecond);

constexpr int kChains = 1200;
constexpr int kChainLines = 25;

struct RadiationJob : JobScope {
    std::vector<Station*> free;

    RadiationJob() {
        for (int i = 0; i < kChains; ++i) {
            auto* root = new Station("R" + std::to_string(i));
            root->SetCoordinates(100000.0 + 50.0 * i, 200000.0);
            root->SetStatus(kStationFixed);
            store.AddStation(root);
            std::string previous = root->GetName();
            for (int k = 1; k <= kChainLines; ++k) {
                const std::string name = "P" + std::to_string(i) + "_" + std::to_string(k);
                // Far lines first: a pass reaches one more station per chain.
                AddLine(store, previous, name, 0.1530, 12.5,
                        (kChainLines - k) * kChains + i + 1);
                previous = name;
                free.push_back(store.FindStation(name));
            }
        }
    }
};

void BM_RadiationLines(benchmark::State& state) {
    RadiationJob job;
    for (auto _ : state) {
        state.PauseTiming();
        for (Station* station : job.free) station->SetStatus(kStationFresh);
        state.ResumeTiming();
        ComputeRadiationLines();
    }
    // After the first sweep and 21 passes, 22 stations of each chain.
    int computed = 0;
    for (Station* station : job.free) computed += station->GetStatus() == kStationComputed;
    if (computed != kChains * 22) {
        std::fprintf(stderr, "computed %d stations\n", computed);
        std::abort();
    }
}
BENCHMARK(BM_RadiationLines)->Unit(benchmark::kMillisecond);

}  // namespace
