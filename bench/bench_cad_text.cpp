// TrueType labels in the drawing window on a 1600 x 1000 window, drawn as
// the system fonts' outlines: Redisplay at a working zoom (400 x 250 m)
// over 2,000 labels once their outlines and filled pixels are kept (target
// under 16 ms), and the first draw of 10,000 distinct labels, every outline
// made and filled anew (target under 1 s).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/OffscreenApp.h"
#include "bench/TargetCounters.h"
#include "cad/CadView.h"
#include "drawing/ContainerFactory.h"
#include "drawing/GraphicContainer.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Fakes.h"
#include "platform/GlyphOutlines.h"
#include "platform/qt/QtGlyphOutlines.h"
#include "platform/qt/QtPainter.h"
#include "platform/qt/QtTextMetrics.h"

namespace {

// Builds one drawing of labels, attaches it by name to a view on a canvas of the same pixel size,
// and times Redisplay on that view. The store, workspace and text services are reached through
// process-wide pointers, so only one Scene may exist at a time. The cached case draws once before
// its timed loop; the first-draw case empties the outline and pixel caches in each iteration.
constexpr int32_t kWidth = 1600;
constexpr int32_t kHeight = 1000;
constexpr double kX = 400000.0;
constexpr double kY = 300000.0;
// Both sides come to 4 pixels a metre (1600 / 400 and 1000 / 250), so the world window has the
// shape of the canvas.
constexpr double kWindowWidth = 400.0;
constexpr double kWindowHeight = 250.0;

class Scene {
public:
    explicit Scene(int labels) {
        SetWorkspace(&m_workspace);
        m_workspace.SetVersionRead(kJobFileVersion);
        m_workspace.SetScreenColour(kScreenBlack);
        SetTextMetricsService(&m_metrics);
        SetGlyphOutlineService(&m_outlines);
        SetOutputDevice(nullptr);
        SetMapObj(&m_store);
        auto drawing = std::make_unique<GraphicContainer>("TEXTS");
        uint32_t seed = 4711;
        // Yields a fraction from 0 up to but not including 1, from bits 8 to 23 of a 32-bit seed
        // that wraps on overflow. The fixed start gives each run the same layout: 4711 becomes
        // 1749903380, whose middle bits are 19816, so the first angle is 0.302 * 6.28, about 1.90.
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return ((seed >> 8) & 0xFFFF) / 65536.0;
        };
        for (int i = 0; i < labels; ++i) {
            auto* text = new GraphicText;
            text->SetText("LOT " + std::to_string(10000 + i));
            text->SetFont(0);
            text->SetHeight(2.0f);
            text->SetAngle(next() * 6.28);
            text->SetPosition(kX + kWindowWidth * next(), kY + kWindowHeight * next());
            drawing->AddText(text);
        }
        m_store.AddGraphicContainer(drawing.release());
        m_port.m_clientWidth = kWidth;
        m_port.m_clientHeight = kHeight;
        m_view = std::make_unique<CCadView>(m_port, std::make_unique<QtCanvas>(kWidth, kHeight));
        m_view->OnCreate();
        m_view->AttachLevel("TEXTS", kDrawingWindowSketch);
        m_view->SetWorldWindow(kX, kY, kX + kWindowWidth, kY + kWindowHeight);
    }
    ~Scene() {
        // The view goes while the store and services it draws from are still set. The pointers are
        // then cleared before the members they point to are destroyed.
        m_view.reset();
        SetMapObj(nullptr);
        SetGlyphOutlineService(nullptr);
        SetTextMetricsService(nullptr);
        SetWorkspace(nullptr);
    }
    CCadView& View() { return *m_view; }

private:
    QApplication& m_app = App();  // before the fonts are measured
    Workspace m_workspace;
    QtTextMetrics m_metrics;
    QtGlyphOutlines m_outlines;
    MapObj m_store;
    FakeMessageService m_messages;
    FakeViewWindowPort m_port;
    std::unique_ptr<CCadView> m_view;
};

void BM_RedisplayCachedLabels(benchmark::State& state) {
    Scene scene(2000);
    CCadView& view = scene.View();
    view.Redisplay();  // the outlines are cached from here on
    TargetClock clock;
    for (auto _ : state) view.Redisplay();
    clock.Report(state, 16.0);
}
BENCHMARK(BM_RedisplayCachedLabels)->Unit(benchmark::kMillisecond);

void BM_FirstDrawDistinctLabels(benchmark::State& state) {
    Scene scene(10000);
    CCadView& view = scene.View();
    TargetClock clock;
    for (auto _ : state) {
        // Both stores have to be emptied, since either one left full would spare the redraw part
        // of its work. The clearing itself falls within the timed loop.
        TheGlyphOutlineCache().Clear();
        QtCanvas::ForgetFilledOutlines();
        view.Redisplay();
    }
    clock.Report(state, 1000.0);
}
BENCHMARK(BM_FirstDrawDistinctLabels)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
