// Generate VARLO Files on a district office's job: the lot grid job
// (20,000 stations, 30,000 lines, 3,000 lots, 200 connection lines) with
// 100 special lots, 300 traverses and 300 more connection lines, 100 of
// them island-lot connection lines. The six files are written in full;
// target under 1 s. The route definition report of the same job is
// measured beside it.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/LotGridJob.h"
#include "compute/Traverse.h"
#include "tests/support/TempFolder.h"
#include "varlo/RouteDefinitionReport.h"
#include "varlo/SubmissionFiles.h"

namespace {

using lot_grid::kColumns;
using lot_grid::kRows;
using lot_grid::Node;

constexpr int kSpecialLots = 100;
constexpr int kTraverses = 300;
constexpr int kMoreConnections = 300;

struct VarloGridJob : lot_grid::LotGridJob {
    TempFolder folder{"vlx-bench"};

    VarloGridJob() {
        std::string path = folder.path().string();
        workspace.SetJobFolder(path);
        workspace.SetJobName("grid");
        workspace.SetJobOpenFlag(1);
        JobInfo& job = *workspace.GetJobInfo();
        job.SetSurveyFileRef("PU/100/2026 & PU/200/2026");
        job.GetCalVol(0).SetVolume(7);
        job.GetCalVol(0).SetStartPage(1);
        job.GetCalVol(0).SetEndPage(99);
        for (const auto& [number, lot] : store.GetLots()) {
            lot->SetPaText(Format("PA %d", number));
            lot->SetArea(400.0);
        }
        // Lots 1-100 include the lot above them and exclude the one above that.
        for (int i = 1; i <= kSpecialLots; ++i)
            store.FindLot(i)->SetSpecialLot(Format("%d,-%d", i + kColumns, i + 2 * kColumns));
        for (int i = 0; i < kTraverses; ++i) {
            const int row = i % (kRows + 1);
            const int first = (i / (kRows + 1)) * 10;
            std::string route = Node(first, row);
            for (int c = first + 1; c <= first + 10 && c <= kColumns; ++c) {
                route += ',';
                route += Node(c, row);
            }
            auto* traverse = new Traverse(Format("%d", i + 1));
            traverse->SetRoute(route);
            traverse->AddToJob();
        }
        for (int i = 0; i < kMoreConnections; ++i) {
            const int c = i % kColumns;
            const int r = (i / kColumns) % kRows;
            auto* connection = new ConnectionLine(Format("%d", lot_grid::kConnections + i + 1));
            // Stored direction reversed for every other one.
            connection->SetRoute(i % 2 ? Node(c + 1, r) + "," + Node(c, r)
                                       : Node(c, r) + "," + Node(c + 1, r));
            if (i < 100) connection->SetLineType(kIslandLotConnectionLine);
            connection->AddToJob();
        }
    }
};

void BM_GenerateVarloFiles(benchmark::State& state) {
    VarloGridJob job;
    for (auto _ : state)
        if (!WriteVarloFileSet()) state.SkipWithError("a file was not written");
}
BENCHMARK(BM_GenerateVarloFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RouteDefinitionReport(benchmark::State& state) {
    VarloGridJob job;
    for (auto _ : state)
        if (WriteRouteDefinitionReport() != 1) state.SkipWithError("route.txt not written");
}
BENCHMARK(BM_RouteDefinitionReport)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
