// The coordinate dialog on a job of 20,000 stations (a third fixed, a
// third computed, a third without coordinates), offscreen: opening (the
// list filled and sorted) and one Save (the list filled again). Each
// should stay under 300 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <memory>

#include "compute/CoordinateForm.h"
#include "compute/ui/CoordinateDlg.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Format.h"
#include "bench/OffscreenApp.h"

namespace {

constexpr int kStations = 20000;

// Puts its own workspace and store in the global slots for as long as it lives, so it must be
// built before a dialog and outlive it.
class StationJob {
public:
    StationJob() {
        SetWorkspace(&m_workspace);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        SetMapObj(&m_store);
        for (int i = 0; i < kStations; ++i) {
            // Names alternate between plain numbers and an S prefix, so the sort meets both kinds:
            // 1, S2, 3, S4.
            auto* station = new Station(Format(i % 2 ? "S%d" : "%d", i + 1));
            // The remainder by 3 picks the kind: i = 0 is fixed, i = 1 (S2) has coordinates with
            // status 0, i = 2 gets none.
            if (i % 3 != 2) {
                station->SetCoordinates(50000.0 + i * 0.37, 37000.0 + i * 0.21);
                station->SetStatus(i % 3 == 0 ? 1 : 0);
            }
            m_store.AddStation(station);
        }
    }
    ~StationJob() {
        // This body runs before the members are destroyed, so the global pointers are cleared
        // while their objects still exist.
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }

private:
    Workspace m_workspace;
    MapObj m_store;
    FakeMessageService m_messages;
};

void BM_CoordinateDialogOpen(benchmark::State& state) {
    App();
    StationJob job;
    for (auto _ : state) {
        // Form and dialog live inside the loop, so their destruction is timed as well.
        CoordinateForm form;
        CCoordinateDlg dialog(form);
        benchmark::DoNotOptimize(dialog.List()->count());
    }
}
BENCHMARK(BM_CoordinateDialogOpen)->Unit(benchmark::kMillisecond);

void BM_CoordinateDialogSave(benchmark::State& state) {
    App();
    StationJob job;
    CoordinateForm form;
    CCoordinateDlg dialog(form);
    int i = 0;
    for (auto _ : state) {
        dialog.StationEdit()->setText(QStringLiteral("S2"));
        // The counter gives each save a new easting, 50001 then 50002, for S2, a station the job
        // already holds.
        dialog.EastingEdit()->setText(QString::number(50000 + ++i));
        dialog.NorthingEdit()->setText(QStringLiteral("37000"));
        dialog.OnSave();
        benchmark::DoNotOptimize(dialog.List()->count());
    }
}
BENCHMARK(BM_CoordinateDialogSave)->Unit(benchmark::kMillisecond);

}  // namespace
