// The station and computed-line grids on the Qt grid, offscreen, over a
// district job of 20,000 marked stations, 30,000 lines (10,000 of them
// computed) and 3,000 lots: All Stations and Lot Stations opened (load,
// layout, Refresh and the first paint), and the computed-line grid opened.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <memory>
#include <string>

#include "compute/Lot.h"
#include "entry/AkLineEntry.h"
#include "entry/StnEntry.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Marker.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/qt/QtGrid.h"
#include "bench/OffscreenApp.h"

namespace {

constexpr int kStations = 20000;
constexpr int kLines = 30000;
constexpr int kComputedLines = 10000;
constexpr int kLots = 3000;

// The job, made once and kept for every benchmark.
void Job() {
    static Workspace* workspace = nullptr;
    if (workspace) return;
    workspace = new Workspace;
    SetWorkspace(workspace);
    workspace->SetJobInfo(std::make_unique<JobInfo>());
    auto* store = new MapObj;
    SetMapObj(store);
    for (int s = 1; s <= kStations; ++s) {
        auto station = std::make_unique<Station>(std::to_string(s));
        station->SetMarker(new MarkerNumber("BKL", std::to_string(s % 50), std::to_string(s % 7)));
        station->GetMarker()->SetCode(static_cast<uint8_t>(s % 37 + 1));
        store->AddStation(station.release());
    }
    for (int k = 0; k < kLines; ++k) {
        const int from = k % kStations + 1;
        const int to = (from + 1 + (k / kStations) * 2) % kStations + 1;
        auto line = std::make_unique<ReducedLine>();
        line->SetFromStation(std::to_string(from));
        line->SetToStation(std::to_string(to));
        line->SetBearing(45.3020 + k % 300, kAnglePacked);
        line->SetDistance(10.0 + (k % 997) * 0.125, kMetre);
        // Every third line is a computed one.
        line->SetKind(k % 3 == 0 && k / 3 < kComputedLines ? kLineDirectComputed : kLineObserved);
        line->SetNumber(workspace->GetJobInfo()->NextLineNumber());
        line->AddToJob();
        line.release();
    }
    // Lots of six stations each, a range among them.
    for (int lot = 1; lot <= kLots; ++lot) {
        const int first = (lot * 6) % (kStations - 10) + 1;
        auto owned = std::make_unique<Lot>(lot);
        owned->SetRoute(std::to_string(first) + "-" + std::to_string(first + 3) + "," +
                        std::to_string(first + 4) + "," + std::to_string(first + 5));
        store->AddLot(owned.release());
    }
}

template <class Make>
void OpenAndPaint(benchmark::State& state, Make make, int expected) {
    App();
    Job();
    for (auto _ : state) {
        QtGrid grid;
        grid.resize(1024, 768);
        grid.show();
        auto entry = make(grid.Engine());
        QPixmap shot = grid.grab();
        benchmark::DoNotOptimize(shot);
        if (entry->LoadedCount() != expected) state.SkipWithError("wrong row count");
    }
}

void BM_AllStationsOf20000(benchmark::State& state) {
    OpenAndPaint(state, [](GridEngine& grid) { return CStnEntry::Create(grid, false); }, kStations);
}
BENCHMARK(BM_AllStationsOf20000)->Unit(benchmark::kMillisecond);

void BM_LotStationsOf3000Lots(benchmark::State& state) {
    OpenAndPaint(state, [](GridEngine& grid) { return CStnEntry::Create(grid, true); }, kLots * 6);
}
BENCHMARK(BM_LotStationsOf3000Lots)->Unit(benchmark::kMillisecond);

void BM_ComputedLinesOf10000(benchmark::State& state) {
    OpenAndPaint(state, [](GridEngine& grid) { return CCompLineEntry::Create(grid); }, kComputedLines);
}
BENCHMARK(BM_ComputedLinesOf10000)->Unit(benchmark::kMillisecond);

}  // namespace
