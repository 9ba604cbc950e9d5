// The surveyed-line grid on the Qt grid, offscreen, over a district job of
// 20,000 stations and 30,000 lines with 10,000 of them in one field book:
// opening (load, layout, Refresh and the first paint), sorting by From and
// an Update of 10,000 unchanged rows.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <memory>
#include <string>

#include "entry/LineEntry.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/ObservedLine.h"
#include "model/Workspace.h"
#include "platform/qt/QtGrid.h"
#include "bench/OffscreenApp.h"

namespace {

constexpr int kStations = 20000;
constexpr int kLines = 30000;
constexpr int kBookLines = 10000;

// The job, made once and kept for every benchmark.
LineFieldBook* Job() {
    static Workspace* workspace = nullptr;
    static LineFieldBook* book = nullptr;
    if (workspace) return book;
    workspace = new Workspace;
    SetWorkspace(workspace);
    workspace->SetJobInfo(std::make_unique<JobInfo>());
    auto* store = new MapObj;
    SetMapObj(store);
    auto owned = std::make_unique<LineFieldBook>(std::string_view("FB1"));
    owned->AddToJob();
    book = owned.release();
    auto other = std::make_unique<LineFieldBook>(std::string_view("FB2"));
    other->AddToJob();
    LineFieldBook* otherBook = other.release();
    for (int k = 0; k < kLines; ++k) {
        // Every station starts lines; each pair is joined once.
        const int from = k % kStations + 1;
        const int to = (from + 1 + (k / kStations) * 2) % kStations + 1;
        auto line = std::make_unique<ObservedLine>();
        line->SetFromStation(std::to_string(from));
        line->SetToStation(std::to_string(to));
        line->SetBearing(45.3020 + k % 300, kAnglePacked);
        line->SetDistance(10.0 + (k % 997) * 0.125, kMetre);
        line->SetKind(kLineObserved);
        line->SetNumber(workspace->GetJobInfo()->NextLineNumber());
        // Every third line, the latest first, is booked in FB1.
        line->SetFieldBook(k % 3 == 2 ? book : otherBook);
        line->AddToJob();
        line.release();
    }
    workspace->SetCurrentFieldBook(book);
    return book;
}

struct OpenGrid {
    OpenGrid() {
        grid.resize(1024, 768);
        grid.show();
        entry = CLineEntry::Create(grid.Engine());
    }
    ~OpenGrid() { entry.reset(); }
    QtGrid grid;
    std::unique_ptr<CLineEntry> entry;
};

void BM_OpenFieldBookOf10000Lines(benchmark::State& state) {
    App();
    Job();
    for (auto _ : state) {
        OpenGrid open;
        QPixmap shot = open.grid.grab();
        benchmark::DoNotOptimize(shot);
        if (open.entry->LoadedCount() != kBookLines) state.SkipWithError("wrong line count");
    }
}
BENCHMARK(BM_OpenFieldBookOf10000Lines)->Unit(benchmark::kMillisecond);

void BM_SortByFrom(benchmark::State& state) {
    App();
    Job();
    OpenGrid open;
    for (auto _ : state) open.entry->SortByColumn(0);
}
BENCHMARK(BM_SortByFrom)->Unit(benchmark::kMillisecond);

void BM_UpdateUnchangedRows(benchmark::State& state) {
    App();
    Job();
    OpenGrid open;
    for (auto _ : state) open.entry->UpdateLines();
}
BENCHMARK(BM_UpdateUnchangedRows)->Unit(benchmark::kMillisecond);

}  // namespace
