// The Qt grid filled with 30,000 rows of 10 columns and painted once, on the
// offscreen platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include "platform/Format.h"
#include "platform/qt/QtGrid.h"
#include "bench/OffscreenApp.h"

namespace {

// Times building, filling and painting a grid. Each pass makes a new grid, stores the cell texts
// directly and grabs the widget into a pixmap, while the listener supplies row numbers on request
// for column -1, counting from 1.
class SideNumbers : public GridListener {
public:
    void OnGetCell(int col, int row, GridCell& cell) override {
        if (col == -1 && row >= 0) cell.m_text = Format("%1d", row + 1);
    }
};

void BM_FillAndPaint30000x10(benchmark::State& state) {
    App();
    SideNumbers listener;
    for (auto _ : state) {
        QtGrid grid;
        grid.resize(1024, 768);
        grid.Surface().SetListener(&listener);
        grid.show();
        GridSurface& g = grid.Surface();
        g.SetNumberCols(10);
        g.SetNumberRows(30000);
        for (int r = 0; r < 30000; ++r)
            for (int c = 0; c < 10; ++c) g.QuickSetText(c, r, Format("%d.%03d", r, c));
        g.RedrawAll();
        QPixmap shot = grid.grab();
        benchmark::DoNotOptimize(shot);
        // Detaches the listener before the grid is destroyed at the end of the pass.
        grid.Surface().SetListener(nullptr);
    }
}
BENCHMARK(BM_FillAndPaint30000x10)->Unit(benchmark::kMillisecond);

}  // namespace
