// The block and PA-number dialogs on a large job, offscreen: dialog 227 on
// 3,000 lots of 10 lines each, filled and every row saved (under 500 ms),
// and Delete All Mean Line on 3,000 mean lines among 30,000 lines (under
// 100 ms).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/OffscreenApp.h"
#include "compute/BlockDef.h"
#include "compute/Lot.h"
#include "compute/MeanLine.h"
#include "compute/ui/PaDlgs.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Format.h"
#include "platform/qt/QtGrid.h"

namespace {

// Builds synthetic jobs and times two user actions on them. BenchJob owns a workspace and a store
// and installs both as globals, so it must be alive while a dialog or form runs, and two of them
// must not overlap. The dialog benchmark keeps one job for all its passes, while the deletion
// benchmark uses up its data and so builds a new job for each pass outside the timing.
constexpr int kLots = 3000;
constexpr int kLotSides = 10;
constexpr int kLines = 30000;
constexpr int kMeanLineEvery = 10;

class BenchJob {
public:
    BenchJob() {
        SetWorkspace(&m_workspace);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
    }
    ~BenchJob() {
        // The store is destroyed while the workspace global is still set, so code run by its
        // teardown can still reach it.
        m_store.reset();
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }

    void AddStation(const std::string& name) {
        // Neighbouring lines share an end station, so a name already stored is skipped.
        if (!m_store->FindStation(name)) m_store->AddStation(new Station(name));
    }
    ReducedLine* AddLine(const std::string& from, const std::string& to, uint8_t kind) {
        AddStation(from);
        AddStation(to);
        auto* line = new ReducedLine();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(90.0, kAnglePacked);
        line->SetDistance(10.0, kMetre);
        line->SetKind(kind);
        m_store->AddLine(line);
        return line;
    }

    // Lot k goes round the stations L<k>_0 .. L<k>_9.
    void AddLots() {
        for (int k = 1; k <= kLots; ++k) {
            std::string route;
            for (int s = 0; s < kLotSides; ++s) {
                const std::string from = Format("L%d_%d", k, s);
                // The modulo closes the ring: the last line of lot 1 runs from L1_9 to L1_0, and
                // the route gets L1_0 again after the loop.
                AddLine(from, Format("L%d_%d", k, (s + 1) % kLotSides), kLineObserved);
                route += from + ',';
            }
            route += Format("L%d_0", k);
            auto* lot = new Lot(k);
            lot->SetRoute(route);
            lot->AddToJob();
        }
    }

    // A chain of lines S0-S1-...; every tenth a mean line's kind-9 line.
    void AddMeanLines() {
        for (int i = 0; i < kLines; ++i) {
            const std::string from = Format("S%d", i), to = Format("S%d", i + 1);
            const bool mean = i % kMeanLineEvery == 0;
            AddLine(from, to, mean ? kLineDirect : i % 7 == 0 ? kLineAk : kLineObserved);
            if (!mean) continue;
            auto* meanLine = new MeanLine(Format("B%d", i), 1);
            // Two routes over the same single line, there and back: for i = 10 they are S11,S10
            // and S10,S11.
            meanLine->SetRoutes(to + "," + from, from + "," + to);
            meanLine->AddToJob();
        }
    }

    MapObj& Store() { return *m_store; }

private:
    Workspace m_workspace;
    std::unique_ptr<MapObj> m_store;
    FakeMessageService m_messages;
};

void BM_PaLotDialogFillAndSave(benchmark::State& state) {
    App();
    BenchJob job;
    job.AddLots();
    int round = 0;
    for (auto _ : state) {
        CPaLotDlg dialog(kKindLot);
        GridEngine& grid = dialog.Grid()->Engine();
        // The round number gives each pass new texts, row 5 getting PA 5 & 1 and then PA 5 & 2, so
        // a save does not meet the values of the pass before.
        ++round;
        for (int row = 0; row < dialog.Form().m_rowCount; ++row)
            grid.QuickSetText(0, row, Format("PA %d & %d", row, round));
        dialog.Form().Save();
        benchmark::DoNotOptimize(grid.GetNumberRows());
    }
}
BENCHMARK(BM_PaLotDialogFillAndSave)->Unit(benchmark::kMillisecond);

void BM_DeleteAllMeanLines(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto job = std::make_unique<BenchJob>();
        job->AddMeanLines();
        state.ResumeTiming();
        BlockDefForm::DeleteAllMeanLines(job->Store());
        benchmark::DoNotOptimize(job->Store().GetLines().size());
        state.PauseTiming();
        // Freed while the clock is stopped; left to the end of the scope, the teardown would be
        // timed.
        job.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteAllMeanLines)->Unit(benchmark::kMillisecond);

}  // namespace
