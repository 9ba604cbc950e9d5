// The traverse dialog's Check over a long preview list: 500 traverses of 50
// stations, each starting where the one before ended, so that every entry
// is checked against all entries above it and no question is asked.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "compute/TraverseDef.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Format.h"

namespace {

constexpr int kTraverses = 500;
constexpr int kStations = 50;

void BM_TraverseCheck(benchmark::State& state) {
    Workspace workspace;
    MapObj store;
    SetWorkspace(&workspace);
    workspace.SetJobInfo(std::make_unique<JobInfo>());
    SetMapObj(&store);
    TraverseDefForm form;
    std::string previousEnd = "S0";
    for (int traverse = 1; traverse <= kTraverses; ++traverse) {
        std::string route = previousEnd;
        for (int station = 1; station < kStations; ++station)
            route += Format(",T%d_%d", traverse, station);
        previousEnd = Format("T%d_%d", traverse, kStations - 1);
        form.m_entries.push_back(Format("%-5d : ", traverse) + route);
        form.m_selected.push_back(false);
    }
    for (auto _ : state) form.OnCheck();
    SetMapObj(nullptr);
    SetWorkspace(nullptr);
}
BENCHMARK(BM_TraverseCheck)->Unit(benchmark::kMillisecond);

}  // namespace
