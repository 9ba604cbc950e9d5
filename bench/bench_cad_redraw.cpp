// The drawing window's redraws on a 1600 x 1000 window: Redisplay of the
// large drawing at a working zoom of 400 x 250 m (target under 16 ms), Plot
// All of the whole large drawing (target under 1.5 s), and Redisplay of the
// district drawing (bench/DistrictDrawing.h, the usual cadastral case) at
// the same working zoom with its labels in the system's TrueType outlines,
// cached after the first draw (target under 8 ms). Both surfaces are drawn,
// as the window draws them.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/DistrictDrawing.h"
#include "bench/LargeDrawing.h"
#include "bench/OffscreenApp.h"
#include "bench/TargetCounters.h"
#include "cad/CadView.h"
#include "drawing/ContainerFactory.h"
#include "model/MapObj.h"
#include "platform/Fakes.h"
#include "platform/GlyphOutlines.h"
#include "platform/TextMetrics.h"
#include "platform/qt/QtGlyphOutlines.h"
#include "platform/qt/QtPainter.h"
#include "platform/qt/QtTextMetrics.h"

namespace {

constexpr int32_t kWidth = 1600;
constexpr int32_t kHeight = 1000;

template <class Drawing>
class SceneOf {
public:
    SceneOf() {
        App();
        SetOutputDevice(nullptr);  // the view's own device, not the counting one
        m_fixture.workspace.SetScreenColour(kScreenBlack);
        SetMapObj(&m_store);
        const std::string name = m_fixture.drawing->GetName();
        m_store.AddGraphicContainer(m_fixture.drawing.release());  // the store owns it
        m_port.m_clientWidth = kWidth;
        m_port.m_clientHeight = kHeight;
        m_view = std::make_unique<CCadView>(m_port, std::make_unique<QtCanvas>(kWidth, kHeight));
        m_view->OnCreate();
        m_view->AttachLevel(name, kDrawingWindowSketch);
    }
    ~SceneOf() {
        m_view.reset();
        SetMapObj(nullptr);
    }
    CCadView& View() { return *m_view; }

private:
    Drawing m_fixture;
    MapObj m_store;
    FakeMessageService m_messages;
    FakeViewWindowPort m_port;
    std::unique_ptr<CCadView> m_view;
};

using Scene = SceneOf<large_drawing::Fixture>;

void BM_RedisplayWorkingZoom(benchmark::State& state) {
    Scene scene;
    CCadView& view = scene.View();
    const double x = large_drawing::kOriginX + 2000.0;
    const double y = large_drawing::kOriginY + 2000.0;
    view.SetWorldWindow(x, y, x + 400.0, y + 250.0);
    TargetClock clock;
    for (auto _ : state) view.Redisplay();
    clock.Report(state, 16.0);
}
BENCHMARK(BM_RedisplayWorkingZoom)->Unit(benchmark::kMillisecond);

void BM_PlotAllWholeDrawing(benchmark::State& state) {
    Scene scene;
    CCadView& view = scene.View();
    for (auto _ : state) view.OnPlotAll();
}
BENCHMARK(BM_PlotAllWholeDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

// The district's lot numbers, station ids and bearing and distance labels
// in the system's faces, as the program draws them.
struct SystemFonts {
    SystemFonts() {
        SetTextMetricsService(&metrics);
        SetGlyphOutlineService(&outlines);
    }
    ~SystemFonts() {
        SetGlyphOutlineService(nullptr);
        SetTextMetricsService(nullptr);
    }
    QApplication& app = App();  // before the fonts are measured
    QtTextMetrics metrics;
    QtGlyphOutlines outlines;
};

void BM_RedisplayDistrictWorkingZoom(benchmark::State& state) {
    SystemFonts fonts;
    SceneOf<district_drawing::Fixture> scene;
    CCadView& view = scene.View();
    // Inside one cell of the index, away from the district's edges.
    const double x = district_drawing::kOriginX + 2200.0;
    const double y = district_drawing::kOriginY + 2200.0;
    view.SetWorldWindow(x, y, x + 400.0, y + 250.0);
    view.Redisplay();  // the labels' outlines are cached from here on
    TargetClock clock;
    for (auto _ : state) view.Redisplay();
    clock.Report(state, 8.0);
}
BENCHMARK(BM_RedisplayDistrictWorkingZoom)->Unit(benchmark::kMillisecond);

}  // namespace
