// The field-book grid on the Qt grid, offscreen, over a district job of
// 20,000 marked stations and 30,000 observed lines in 100 field books:
// View All opened (load, layout, Refresh and the first paint), Refresh
// alone, the lines.txt listing of every line, and committing a typed row
// below 30,000 loaded ones.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <filesystem>
#include <memory>
#include <string>

#include "entry/FBEntry.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/ObservedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Format.h"
#include "platform/Launcher.h"
#include "platform/qt/QtGrid.h"
#include "bench/OffscreenApp.h"

namespace {

constexpr int kStations = 20000;
constexpr int kLines = 30000;
constexpr int kBooks = 100;

// The job, made once and kept for every benchmark; the listing goes to a
// temporary job folder and no editor is started.
Workspace& Job() {
    static Workspace* workspace = nullptr;
    if (workspace) return *workspace;
    workspace = new Workspace;
    SetWorkspace(workspace);
    workspace->SetJobInfo(std::make_unique<JobInfo>());
    auto* store = new MapObj;
    SetMapObj(store);
    static RecordingLauncher launcher;
    SetLauncher(&launcher);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "vlx-bench-fb-entry";
    std::filesystem::create_directories(folder);
    std::string path = (folder / "bench.vlx").string();
    workspace->SetJobFolderFromPath(path);
    workspace->SetJobName("bench");

    LineFieldBook* books[kBooks];
    for (int b = 0; b < kBooks; ++b) {
        auto book = std::make_unique<LineFieldBook>(std::string_view(Format("FB%d", b + 1)));
        book->AddToJob();
        books[b] = book.release();
    }
    for (int k = 0; k < kLines; ++k) {
        const int from = k % kStations + 1;
        const int to = (from + 1 + (k / kStations) * 2) % kStations + 1;
        auto line = std::make_unique<ObservedLine>();
        line->SetFromStation(std::to_string(from));
        line->SetToStation(std::to_string(to));
        line->SetBearing(45.3020 + k % 300, kAnglePacked);
        line->SetDistance(10.0 + (k % 997) * 0.125, kMetre);
        line->SetKind(kLineObserved);
        line->SetNumber(workspace->GetJobInfo()->NextLineNumber());
        line->SetPage(k % 100 + 1);
        line->SetFieldBook(books[k / (kLines / kBooks)]);
        line->AddToJob();
        line.release();
    }
    for (const auto& [name, station] : store->GetStations()) {
        const int n = std::stoi(name);
        if (n % 3 == 0)
            station->SetMarkerText("PB", std::to_string(n % 97), std::to_string(n % 13));
        else
            station->SetMarkerText(n % 3 == 1 ? "BKL" : "BKB", "", "");
    }
    workspace->SetCurrentFieldBook(books[0]);
    return *workspace;
}

struct OpenGrid {
    explicit OpenGrid(int8_t mode) {
        grid.resize(1024, 768);
        grid.show();
        entry = CFBEntry::Create(grid.Engine(), mode);
    }
    ~OpenGrid() { entry.reset(); }
    QtGrid grid;
    std::unique_ptr<CFBEntry> entry;
};

void BM_ViewAllOpen(benchmark::State& state) {
    App();
    Job();
    for (auto _ : state) {
        OpenGrid open(kFBModeView);
        QPixmap shot = open.grid.grab();
        benchmark::DoNotOptimize(shot);
        if (open.entry->LoadedCount() != kLines) state.SkipWithError("wrong line count");
    }
}
BENCHMARK(BM_ViewAllOpen)->Unit(benchmark::kMillisecond);

void BM_ViewAllRefresh(benchmark::State& state) {
    App();
    Job();
    OpenGrid open(kFBModeView);
    for (auto _ : state) open.entry->Refresh();
}
BENCHMARK(BM_ViewAllRefresh)->Unit(benchmark::kMillisecond);

void BM_ListingOfAllLines(benchmark::State& state) {
    App();
    Workspace& workspace = Job();
    OpenGrid open(kFBModeView);
    workspace.SetSurveyMode(kSurveyMode2);
    for (auto _ : state) open.entry->PrintLines();
    workspace.SetSurveyMode(kSurveyMode1);
}
BENCHMARK(BM_ListingOfAllLines)->Unit(benchmark::kMillisecond);

// Each iteration types a new line into the row after the loaded ones and
// commits it: checks, the store, the marks and the grid's line map.
void BM_CommitRowBelow30000(benchmark::State& state) {
    App();
    Workspace& workspace = Job();
    workspace.SetUserDefineMarker(1);
    OpenGrid open(kFBModeEdit);
    CFBEntry& entry = *open.entry;
    entry.ClearLineMap();
    entry.LoadAllObservedLines();
    GridEngine& grid = open.grid.Engine();
    grid.SetNumberRows(entry.LoadedCount() + 1);
    entry.Refresh();
    int next = kStations + 1;
    for (auto _ : state) {
        state.PauseTiming();
        const int row = entry.LoadedCount();
        if (grid.GetNumberRows() < row + 2) grid.AppendRow();
        grid.QuickSetText(0, row, std::to_string(next));
        grid.QuickSetText(1, row, "BKB");
        grid.QuickSetText(3, row, std::to_string(next + 1));
        grid.QuickSetText(4, row, "PB");
        grid.QuickSetText(5, row, "12/3");
        grid.QuickSetText(6, row, "45.3020");
        grid.QuickSetText(7, row, "12.345");
        next += 2;
        state.ResumeTiming();
        entry.CommitRow(row);
    }
    if (entry.LoadedCount() < kLines) state.SkipWithError("nothing stored");
    workspace.SetUserDefineMarker(0);
}
BENCHMARK(BM_CommitRowBelow30000)->Unit(benchmark::kMicrosecond);

}  // namespace
