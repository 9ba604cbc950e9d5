// The layer commands on the benchmark drawing. Targets:
//  - Merge with "Real Point" of the drawing into an empty layer: under 1 s;
//  - Delete of the drawing while it is the current layer of two windows
//    (and an overlay of a third): under 100 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/LargeDrawing.h"
#include "drawing/LayerCommands.h"
#include "model/ActiveView.h"
#include "model/MapObj.h"
#include "platform/Fakes.h"
#include "platform/Services.h"
#include "platform/WindowService.h"

namespace {

using namespace large_drawing;

// A drawing window as the layer commands see it: its current layer and
// overlays, the Level dialog choosing `m_choice`, "Merge Layer" with Real
// Point.
class LayerBenchView final : public ActiveDrawingView {
public:
    GraphicContainer* GetGraphicContainer() const override { return m_current; }
    void SetGraphicContainer(GraphicContainer* drawing) override { m_current = drawing; }
    int16_t GetPlanScale() const override { return kDefaultPlanScale; }
    int16_t ChooseLayer(char& mode, std::string& name, int16_t& kind) override {
        mode = 'G';
        name = m_choice;
        kind = 31;
        return 1;
    }
    int16_t InputLayerMerge(LayerMergeChoice& choice) override {
        choice.mode = 2;
        return 1;
    }
    int16_t RemoveOverlay(const std::string& name) override {
        std::erase_if(m_overlays, [&](GraphicContainer* layer) { return layer->GetName() == name; });
        return 1;
    }
    void CloseLayerWindow() override {
        m_current = nullptr;
        m_overlays.clear();
        ++m_closes;
    }

    GraphicContainer* m_current = nullptr;
    std::vector<GraphicContainer*> m_overlays;
    std::string m_choice;
    int m_closes = 0;
};

// The drawing filed in a job store as "BENCH", with an empty "TARGET".
struct LayerFixture {
    LayerFixture() {
        SetMapObj(&store);
        store.AddGraphicContainer(fixture.drawing.release());
        store.AddGraphicContainer(new GraphicContainer("TARGET"));
    }
    ~LayerFixture() {
        store.DeleteAllGraphicContainers();
        SetMapObj(nullptr);
    }
    Fixture fixture;
    MapObj store;
    FakeMessageService messages;  // Yes to the questions
    FakeFrameService frame;
    RecordingWindowService windows;
};

double Elapsed(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_MergeRealPointIntoAnEmptyLayer(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto fx = std::make_unique<LayerFixture>();
        LayerBenchView view;
        view.m_current = fx->store.FindGraphicContainerText("TARGET");
        view.m_choice = "BENCH";
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        OnMergeLayer(view);
        state.SetIterationTime(Elapsed(start) / 1000.0);
        state.PauseTiming();
        size_t lines = 0;
        for (const auto& [key, cell] : view.m_current->GetCells()) lines += cell->Lines().Count();
        if (lines == 0) state.SkipWithError("nothing merged");
        fx.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MergeRealPointIntoAnEmptyLayer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_DeleteALayerCurrentInTwoWindows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto fx = std::make_unique<LayerFixture>();
        GraphicContainer* bench = fx->store.FindGraphicContainerText("BENCH");
        LayerBenchView first, second, third;
        first.m_current = second.m_current = bench;
        third.m_current = fx->store.FindGraphicContainerText("TARGET");
        third.m_overlays = {bench};
        fx->windows.m_children = {{"BENCH", "BENCH", &first}, {"BENCH", "BENCH", &second},
                                  {"TARGET", "TARGET", &third}};
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        OnDeleteLayer(first);
        state.SetIterationTime(Elapsed(start) / 1000.0);
        state.PauseTiming();
        if (first.m_closes != 1 || second.m_closes != 1 || !third.m_overlays.empty() ||
            fx->store.FindGraphicContainerText("BENCH"))
            state.SkipWithError("the layer was not deleted everywhere");
        fx.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteALayerCurrentInTwoWindows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
