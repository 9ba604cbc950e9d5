// The parallel search of a subdivision over a boundary of 99 corners in a
// drawing view on the recording canvas: the full 10000 trial lines of one
// direction, each drawn and taken away on the window and measured against
// every edge, Esc polled before each (target under 200 ms). The view is the
// workspace's active drawing view, as a drawing window's is once created
// and activated: the search reaches its trial lines across that view's
// window. The steps pass the required area once, so the search also looks
// between the two trials around it before it goes on (counter `trials`);
// with a tolerance below zero it finds no line and asks for the direction
// again.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "cad/CadView.h"
#include "drawing/GraphicContainer.h"
#include "drawing/SubdivisionCommands.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"
#include "platform/RecordingPainter.h"

namespace {

constexpr int kCorners = 99;

class SubdivisionScene {
public:
    SubdivisionScene() {
        SetWorkspace(&m_workspace);
        SetOutputDevice(nullptr);
        m_workspace.SetSetOutTolerance(-1.0);
        m_port.m_clientWidth = 1920;
        m_port.m_clientHeight = 1080;
        auto canvas = std::make_unique<RecordingCanvas>(1920, 1080);
        m_canvas = canvas.get();
        m_view = std::make_unique<CCadView>(m_port, std::move(canvas));
        m_view->OnCreate();
        m_view->SetGraphicContainer(&m_drawing);
        m_view->SetWorldWindow(-10, -10, 210, 210);
        m_view->OnActivateView();
        for (int i = 0; i <= kCorners; ++i) {
            const double a = 2.0 * 3.14159265358979323846 * (i % kCorners) / kCorners;
            m_boundary.push_back({100.0 + 90.0 * std::cos(a), 100.0 + 90.0 * std::sin(a), 0.0});
        }
    }
    ~SubdivisionScene() {
        m_view->SetGraphicContainer(nullptr);
        m_view.reset();
        SetOutputDevice(nullptr);
        SetWorkspace(nullptr);
    }
    const SetOutBoundary& Boundary() const { return m_boundary; }
    bool ViewIsActive() const { return &TheDrawingView() == m_view.get(); }
    RecordingCanvas& Canvas() { return *m_canvas; }

private:
    Workspace m_workspace;
    FakeMessageService m_messages;
    FakeViewWindowPort m_port;
    GraphicContainer m_drawing{"LOT"};
    RecordingCanvas* m_canvas = nullptr;
    std::unique_ptr<CCadView> m_view;
    SetOutBoundary m_boundary;
};

void BM_ParallelSearchTenThousandSteps(benchmark::State& state) {
    SubdivisionScene scene;
    if (!scene.ViewIsActive()) {
        state.SkipWithError("the scene's view is not the active drawing view");
        return;
    }
    // Steps of 0.015 m from the west edge: every trial line crosses the lot;
    // a tolerance below zero never proposes one, so every step is measured
    // and the direction is asked again at the end.
    auto run = [](ParallelDivisionSearch& search) {
        search.Start();
        return search.OnInput({1, 100.0, 100.0});
    };
    {
        // One search untimed first: the recording canvas keeps the room its
        // records took (the first run's growth of the record lists is no
        // part of the search), as a window's surfaces are in place.
        ParallelDivisionSearch search(scene.Boundary(), 10.0, 100.0, 10.0, 110.0, 150.0);
        run(search);
        search.Abort();
        scene.Canvas().Clear();
    }
    for (auto _ : state) {
        ParallelDivisionSearch search(scene.Boundary(), 10.0, 100.0, 10.0, 110.0, 150.0);
        const CadStep again = run(search);
        benchmark::DoNotOptimize(again.IsDone());
        // An error ends the loop: the timer may not be paused after it.
        if (search.GetTrials() < kParallelSearchSteps) {
            state.SkipWithError("not every step was measured");
            break;
        }
        if (again.IsDone()) {
            state.SkipWithError("the search ended before its last step");
            break;
        }
        // The steps and the trials between the pair around the area.
        state.counters["trials"] = search.GetTrials();
        state.PauseTiming();
        search.Abort();
        scene.Canvas().Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ParallelSearchTenThousandSteps)->Unit(benchmark::kMillisecond);

}  // namespace
