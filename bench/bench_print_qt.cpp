// The drawing of bench_print printed through the Qt painter onto an A3
// image at 150 dpi (target under 3 s).

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "bench/OffscreenApp.h"
#include "bench/PrintDrawing.h"
#include "plan/TextDrv.h"
#include "platform/qt/QtPainter.h"

namespace {

using namespace print_drawing;

// Prints the same drawing in each pass onto one reused image through a Qt painter made anew for
// that pass. The workspace, view and font must be in place before the drawing is made and printed,
// and the former output device returns at the end.
void BM_PrintDrawingOnA3(benchmark::State& state) {
    App();
    Workspace workspace;
    SetWorkspace(&workspace);
    ShowingView view;
    workspace.SetActiveCadView(&view);
    if (workspace.GetTextDrv().LoadFontFile() != 1) {
        state.SkipWithError("font file not found");
        SetWorkspace(nullptr);
        return;
    }
    const Drawing drawing = MakeDrawing();
    constexpr double kDpi = 150.0;
    // Sizes are in tenths of a millimetre, 254 to the inch, and fractions are cut off: 2480 by
    // 1753 pixels.
    QImage image(static_cast<int>(4200 * kDpi / 254.0), static_cast<int>(2970 * kDpi / 254.0),
                 QImage::Format_RGB32);
    auto previous = SetOutputDevice(nullptr);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        BeginPrint(std::make_unique<QtPainter>(painter, kDpi, PainterPoint{100, 85}));
        Print(drawing);
        // Drops the print device while the QPainter it draws through is still alive.
        SetOutputDevice(nullptr);
    }
    SetOutputDevice(std::move(previous));
    workspace.SetActiveCadView(nullptr);
    SetWorkspace(nullptr);
}
BENCHMARK(BM_PrintDrawingOnA3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
