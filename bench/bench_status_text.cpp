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

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_status_text";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt must not be torn down by the exit handlers.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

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
