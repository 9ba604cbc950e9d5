// The drawing window's redraws of the large drawing on a 1600 x 1000
// window: Redisplay at a working zoom of 400 x 250 m (target under 16 ms)
// and Plot All of the whole drawing (target under 1.5 s). Both surfaces are
// drawn, as the window draws them.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/LargeDrawing.h"
#include "bench/OffscreenApp.h"
#include "cad/CadView.h"
#include "drawing/ContainerFactory.h"
#include "model/MapObj.h"
#include "platform/Fakes.h"
#include "platform/qt/QtPainter.h"

namespace {

constexpr int32_t kWidth = 1600;
constexpr int32_t kHeight = 1000;

class Scene {
public:
    Scene() {
        App();
        SetOutputDevice(nullptr);  // the view's own device, not the counting one
        m_fixture.workspace.SetScreenColour(kScreenBlack);
        SetMapObj(&m_store);
        m_store.AddGraphicContainer(m_fixture.drawing.release());  // the store owns it
        m_port.m_clientWidth = kWidth;
        m_port.m_clientHeight = kHeight;
        m_view = std::make_unique<CCadView>(m_port, std::make_unique<QtCanvas>(kWidth, kHeight));
        m_view->OnCreate();
        m_view->AttachLevel("BENCH", kDrawingWindowSketch);
    }
    ~Scene() {
        m_view.reset();
        SetMapObj(nullptr);
    }
    CCadView& View() { return *m_view; }

private:
    large_drawing::Fixture m_fixture;
    MapObj m_store;
    FakeMessageService m_messages;
    FakeViewWindowPort m_port;
    std::unique_ptr<CCadView> m_view;
};

void BM_RedisplayWorkingZoom(benchmark::State& state) {
    Scene scene;
    CCadView& view = scene.View();
    const double x = large_drawing::kOriginX + 2000.0;
    const double y = large_drawing::kOriginY + 2000.0;
    view.SetWorldWindow(x, y, x + 400.0, y + 250.0);
    for (auto _ : state) view.Redisplay();
}
BENCHMARK(BM_RedisplayWorkingZoom)->Unit(benchmark::kMillisecond);

void BM_PlotAllWholeDrawing(benchmark::State& state) {
    Scene scene;
    CCadView& view = scene.View();
    for (auto _ : state) view.OnPlotAll();
}
BENCHMARK(BM_PlotAllWholeDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
