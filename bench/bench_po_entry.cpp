// The PO-line grid on the Qt grid, offscreen, over a district job of 20,000
// stations and 30,000 lines, 3,000 of them PO lines: "PO Line Entry" opened
// (load, layout, Refresh and the first paint), and Refresh on the open grid.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <memory>
#include <string>

#include "entry/POEntry.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/POLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/qt/QtGrid.h"
#include "bench/OffscreenApp.h"

namespace {

constexpr int kStations = 20000;
constexpr int kLines = 30000;
constexpr int kPOLines = 3000;

// The job, made once and kept for every benchmark.
void Job() {
    static Workspace* workspace = nullptr;
    if (workspace) return;
    workspace = new Workspace;
    SetWorkspace(workspace);
    workspace->SetJobInfo(std::make_unique<JobInfo>());
    auto* store = new MapObj;
    SetMapObj(store);
    for (int s = 1; s <= kStations; ++s) store->AddStation(new Station(std::to_string(s)));
    for (int k = 0; k < kLines; ++k) {
        const int from = k % kStations + 1;
        const int to = (from + 1 + (k / kStations) * 2) % kStations + 1;
        // Every tenth line is a PO line with its CP number.
        const bool po = k % 10 == 0;
        std::unique_ptr<ReducedLine> line = po ? std::make_unique<POLine>() : std::make_unique<ReducedLine>();
        line->SetFromStation(std::to_string(from));
        line->SetToStation(std::to_string(to));
        line->SetBearing(45.3020 + k % 300, kAnglePacked);
        line->SetDistance(10.0 + (k % 997) * 0.125, kMetre);
        line->SetKind(po ? kLinePO : kLineObserved);
        line->SetNumber(workspace->GetJobInfo()->NextLineNumber());
        if (po) {
            std::string cp = "CP" + std::to_string(k / 1000);
            line->SetFieldBookByName(cp);
        }
        line->AddToJob();
        line.release();
    }
}

// Target: under 300 ms to the first paint.
void BM_OpenPOLineEntryOf3000(benchmark::State& state) {
    App();
    Job();
    for (auto _ : state) {
        QtGrid grid;
        grid.resize(1024, 768);
        grid.show();
        auto entry = CPOEntry::Create(grid.Engine());
        QPixmap shot = grid.grab();
        benchmark::DoNotOptimize(shot);
        if (entry->LoadedCount() != kPOLines) state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_OpenPOLineEntryOf3000)->Unit(benchmark::kMillisecond);

// Target: under 150 ms.
void BM_RefreshPOLineEntryOf3000(benchmark::State& state) {
    App();
    Job();
    QtGrid grid;
    grid.resize(1024, 768);
    grid.show();
    auto entry = CPOEntry::Create(grid.Engine());
    for (auto _ : state) {
        entry->Refresh();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RefreshPOLineEntryOf3000)->Unit(benchmark::kMillisecond);

}  // namespace
