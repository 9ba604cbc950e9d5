// A text import sets a status text for every line: 30,000 texts into the
// main frame's status bar, on the offscreen platform, with the events of
// the repaints handled at the end as the import's pump would.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

#include <memory>
#include <string>

#include "platform/Format.h"
#include "platform/qt/StatusPanes.h"
#include "bench/OffscreenApp.h"

namespace {

void BM_ThirtyThousandStatusTexts(benchmark::State& state) {
    App();
    QMainWindow window;
    window.resize(1024, 768);
    StatusPanes panes(window.statusBar());
    window.show();
    QApplication::processEvents();

    int line = 0;
    for (auto _ : state) {
        for (int i = 0; i < 30000; ++i) {
            ++line;
            panes.SetStatusText(0, Format("Line %d : K%d-K%d Imported !", line, line, line + 1));
        }
        QApplication::processEvents();
    }
    state.counters["immediate_repaints"] = panes.ImmediateRepaints();
}
BENCHMARK(BM_ThirtyThousandStatusTexts)->Unit(benchmark::kMillisecond);

}  // namespace
