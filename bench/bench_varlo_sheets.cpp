// The Lot Boundary page of the data sheet over 30,000 boundary records
// (3,000 lots of ten), filled, auto-sized and painted once in the Qt grid on
// the offscreen platform (target 2 s).

#include <benchmark/benchmark.h>

#include <QPixmap>

#include <memory>
#include <string>

#include "bench/OffscreenApp.h"
#include "platform/qt/QtGrid.h"
#include "varlo/VarloPages.h"
#include "varlo/VarloRecords.h"

namespace {

void BuildSet(VarloRecordLists& records) {
    for (int l = 0; l < 3000; ++l) {
        auto lot = std::make_unique<VarloLot>();
        // Counting from 10000 keeps the suffix at five digits for all 3,000 lots, 10000 to 12999,
        // so each id has the same length.
        lot->m_upi = "01071200" + std::to_string(10000 + l);
        for (int i = 0; i < 10; ++i) {
            auto line = std::make_unique<VarloBoundaryLine>();
            line->SetXY(1000.0 + i, 2000.0 + l);
            // The far end lies 10 further on both axes, which gives the distance 14.142. The lines
            // of a lot do not join up; they only have to fill cells.
            line->m_givenTo.SetXY(1010.0 + i, 2010.0 + l);
            line->m_bearing = 45.3015;
            line->m_distance = 14.142;
            line->m_fromMark = "BKB";
            line->m_toMark = "PB";
            line->m_fromStone = std::to_string(i);
            line->m_remark = "REMARK";
            lot->m_lines.push_back(std::move(line));
        }
        records.AddLot(std::move(lot));
    }
}

void BM_LotBoundaryPage30000(benchmark::State& state) {
    // Qt needs its application object before the first widget is made.
    App();
    VarloRecordLists records;
    BuildSet(records);
    for (auto _ : state) {
        QtGrid grid;
        grid.resize(1000, 600);
        grid.show();
        {
            // The control works on the grid's engine, so this block ends the page and the control
            // before the grid goes.
            CGridCtrl control(grid.Engine());
            VarloBdyDlg page(control);
            page.OnInitDialog(records);
            // Grabbing renders the grid into a pixmap at once, without waiting for an event loop.
            QPixmap shot = grid.grab();
            benchmark::DoNotOptimize(shot);
        }
    }
}
BENCHMARK(BM_LotBoundaryPage30000)->Unit(benchmark::kMillisecond);

}  // namespace
