// 10,000 report lines appended to a shown computation window on the
// offscreen platform, painted once at the end.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "compute/ui/CalVolView.h"
#include "platform/Format.h"
#include "bench/OffscreenApp.h"

namespace {

void BM_AddLine10000(benchmark::State& state) {
    App();
    std::vector<std::string> lines;
    for (int i = 0; i < 10000; ++i)
        lines.push_back(Format("Route %d = Linear Misc 1 : %d --> Passed !!", i, 8000 + i));
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<CCalVolView>();
        view->resize(800, 600);
        view->show();
        QApplication::processEvents();
        state.ResumeTiming();
        CCalVolGrid& grid = view->ReportGrid();
        for (const std::string& line : lines) grid.AddLine(line);
        // The paint the lines asked for.
        QApplication::processEvents();
        state.PauseTiming();
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddLine10000)->Unit(benchmark::kMillisecond);

}  // namespace
