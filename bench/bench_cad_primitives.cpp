// The drawing view's primitives on the Qt canvas of a 1920 x 1080 screen:
// 200,000 segments of 20 to 200 pixels, a quarter of them patterned
// (target under 250 ms), and 100,000 marker symbols of mixed kinds (target
// under 150 ms). Both surfaces are drawn, as the window draws them.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/OffscreenApp.h"
#include "cad/CadView.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"
#include "platform/qt/QtPainter.h"

namespace {

// Measures how fast the view draws lines and marker symbols, apart from any stored drawing. A
// scene sets up the workspace and a view whose world window matches the canvas at 0.1 m a pixel,
// and each benchmark prepares its shapes before the timed loop. A timed round is a whole frame:
// clear, draw every shape, copy the bitmap to the window.
constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
// A working zoom at 1:1000: a pixel is 0.1 m, so a 0.5 mm mark is five
// pixels across and the dash pattern repeats every 45 pixels.
constexpr double kMetresPerPixel = 0.1;
// 1920 pixels make 192 m and 1080 make 108 m, so the world window has the same proportions as the
// canvas.
constexpr double kWorldWidth = kWidth * kMetresPerPixel;
constexpr double kWorldHeight = kHeight * kMetresPerPixel;

struct Segment {
    double x1, y1, x2, y2;
    bool patterned;
};

// The fixed seed gives the same segments on every run with the same standard library. Starts lie
// inside the window but ends may not: from x = 190 m, a 20 m segment at angle 0 ends at 210 m,
// beyond the 192 m edge.
std::vector<Segment> MakeSegments(size_t count) {
    std::mt19937 random(71);
    std::uniform_real_distribution<double> x(0.0, kWorldWidth), y(0.0, kWorldHeight);
    std::uniform_real_distribution<double> length(20.0 * kMetresPerPixel, 200.0 * kMetresPerPixel), angle(0.0, 6.283185307179586);
    std::vector<Segment> segments;
    segments.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const double x1 = x(random), y1 = y(random), l = length(random), a = angle(random);
        segments.push_back({x1, y1, x1 + l * std::cos(a), y1 + l * std::sin(a), i % 4 == 0});
    }
    return segments;
}

class Scene {
public:
    // The workspace and the port's size are set before the view is created, and the world window
    // before anything is drawn.
    Scene() {
        App();
        SetWorkspace(&m_workspace);
        SetOutputDevice(nullptr);
        m_workspace.SetScreenColour(kScreenBlack);
        m_port.m_clientWidth = kWidth;
        m_port.m_clientHeight = kHeight;
        m_view = std::make_unique<CCadView>(m_port, std::make_unique<QtCanvas>(kWidth, kHeight));
        m_view->OnCreate();
        m_view->SetWorldWindow(0, 0, kWorldWidth, kWorldHeight);
        m_view->ClearDisplay();
        m_view->SetDrawMode(kDrawModeDraw);
    }
    // The view goes first, while the workspace is still registered; the global pointer is cleared
    // before the workspace itself is destroyed.
    ~Scene() {
        m_view.reset();
        SetWorkspace(nullptr);
    }
    CCadView& View() { return *m_view; }

private:
    Workspace m_workspace;
    FakeMessageService m_messages;
    FakeViewWindowPort m_port;
    std::unique_ptr<CCadView> m_view;
};

void BM_Segments(benchmark::State& state) {
    Scene scene;
    CCadView& view = scene.View();
    const std::vector<Segment> segments = MakeSegments(200000);
    for (auto _ : state) {
        view.ClearDisplay();
        for (const Segment& s : segments) {
            // The pen is set for each segment, even where it does not change, so its cost is part
            // of the result.
            view.SetPen(0x00ff00, 0, 0, s.patterned ? '4' : 50);
            view.DrawLine(s.x1, s.y1, s.x2, s.y2);
        }
        view.CopyBitmapToWindow();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segments.size()));
}
BENCHMARK(BM_Segments)->Unit(benchmark::kMillisecond);

void BM_MarkerSymbols(benchmark::State& state) {
    Scene scene;
    CCadView& view = scene.View();
    std::mt19937 random(72);
    std::uniform_real_distribution<double> x(0.0, kWorldWidth), y(0.0, kWorldHeight);
    const int16_t kinds[] = {15, 19, 22, 24, 27, 28, 30, 32, 34, 81, 82, 84, 97};
    struct Mark {
        int16_t kind;
        double x, y;
    };
    std::vector<Mark> marks;
    // The 13 kinds take turns, so each occurs 7,692 or 7,693 times. The braces evaluate x before
    // y, which keeps the positions repeatable.
    for (size_t i = 0; i < 100000; ++i)
        marks.push_back({kinds[i % std::size(kinds)], x(random), y(random)});
    view.SetPen(0xffff00, 0, 0, 50);
    for (auto _ : state) {
        view.ClearDisplay();
        for (const Mark& m : marks) {
            // Worked out again for each marker, so this cost is timed too.
            view.ComputeSymbolUnit(0.5);
            view.DrawMarkerSymbol(m.kind, m.x, m.y);
        }
        view.CopyBitmapToWindow();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(marks.size()));
}
BENCHMARK(BM_MarkerSymbols)->Unit(benchmark::kMillisecond);

}  // namespace
