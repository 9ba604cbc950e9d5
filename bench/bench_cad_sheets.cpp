// Transfer of an A1 sheet (800 x 550 mm at 1:5000, 4 x 2.75 km) over the
// large drawing: the plan made from the sheet (the part of the drawing
// inside it copied) and its plan window opened and drawn on a 1600 x 1000
// window. Target: under 1 s.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/LargeDrawing.h"
#include "bench/OffscreenApp.h"
#include "cad/CadView.h"
#include "drawing/ContainerFactory.h"
#include "drawing/SheetCommands.h"
#include "model/MapObj.h"
#include "plan/PlanFromSheet.h"
#include "platform/Fakes.h"
#include "platform/WindowService.h"
#include "platform/qt/QtPainter.h"

namespace {

constexpr int32_t kWidth = 1600;
constexpr int32_t kHeight = 1000;

// The new-window operation: each window a view on its own port and canvas.
class SheetBenchWindows final : public ApplicationWindows {
public:
    int16_t GetWindowKind() const override { return m_kind; }
    void SetWindowKind(int16_t kind) override { m_kind = kind; }
    void OnFileNew() override {
        auto port = std::make_unique<FakeViewWindowPort>();
        port->m_clientWidth = kWidth;
        port->m_clientHeight = kHeight;
        auto view = std::make_unique<CCadView>(*port, std::make_unique<QtCanvas>(kWidth, kHeight));
        view->OnCreate();
        m_ports.push_back(std::move(port));
        m_views.push_back(std::move(view));
    }
    void CloseAll() {
        m_views.clear();
        m_ports.clear();
    }

private:
    int16_t m_kind = 0;
    std::vector<std::unique_ptr<FakeViewWindowPort>> m_ports;
    std::vector<std::unique_ptr<CCadView>> m_views;
};

void BM_TransferA1Sheet(benchmark::State& state) {
    using namespace large_drawing;
    App();
    Fixture fixture;
    SetOutputDevice(nullptr);  // the views' own device
    MapObj store;
    SetMapObj(&store);
    FakeMessageService messages;
    GraphicContainer* drawing = fixture.drawing.release();
    store.AddGraphicContainer(drawing);  // the store owns it
    SheetBenchWindows windows;
    fixture.workspace.SetApplication(&windows);
    FakeViewWindowPort port;
    port.m_clientWidth = kWidth;
    port.m_clientHeight = kHeight;
    auto source = std::make_unique<CCadView>(port, std::make_unique<QtCanvas>(kWidth, kHeight));
    source->OnCreate();
    source->AttachLevel("BENCH", kDrawingWindowSketch);

    PlanRect sheet;
    sheet.SetName("CP1");
    sheet.SetFormat(8);
    sheet.SetScale(5000);
    sheet.SetRect(kOriginX + 500, kOriginY + 1000, kOriginX + 4500, kOriginY + 3750);
    size_t lines = 0;
    double makeMs = 0.0, windowMs = 0.0;
    for (auto _ : state) {
        // The two halves apart: the plan made, then its window opened and drawn.
        const auto start = std::chrono::steady_clock::now();
        GraphicContainer* plan = MakePlanFromSheet(sheet, drawing);
        const auto made = std::chrono::steady_clock::now();
        if (plan) source->OpenPlanWindow(*plan);
        const auto end = std::chrono::steady_clock::now();
        state.PauseTiming();
        makeMs = std::chrono::duration<double, std::milli>(made - start).count();
        windowMs = std::chrono::duration<double, std::milli>(end - made).count();
        if (!plan) {
            state.SkipWithError("no plan");
            break;
        }
        lines = 0;
        for (const auto& [key, cell] : plan->GetCells()) lines += cell->Lines().Items().size();
        windows.CloseAll();
        fixture.workspace.SetActiveCadView(source.get());
        store.DeleteGraphicContainer(plan->GetName());
        store.PurgeDeletedContainers();
        state.ResumeTiming();
    }
    state.counters["plan lines"] = static_cast<double>(lines);
    state.counters["make ms"] = makeMs;
    state.counters["window ms"] = windowMs;
    state.counters["ms"] = makeMs + windowMs;  // the last round's
    state.counters["target_ms"] = 1000.0;
    source.reset();
    fixture.workspace.SetApplication(nullptr);
    SetMapObj(nullptr);
}
BENCHMARK(BM_TransferA1Sheet)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
