// The field-book sketch of a large job: 20,000 stations joined by 30,000
// observed lines in one network. LayOutSketch (target under 200 ms) and
// DrawSketch of the laid-out sketch on a 1600 x 1000 Qt window (target
// under 300 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/OffscreenApp.h"
#include "cad/CadView.h"
#include "model/Angle.h"
#include "model/Length.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"
#include "platform/qt/QtPainter.h"

namespace {

// Builds a connected network of stations and observed lines in a job store, then times a view
// laying it out and drawing it. The scene registers the workspace, frame service and store
// globally, fills the store and creates the view last. Each benchmark builds its scene once
// outside the loop, so its rounds all work on the same view and job.
constexpr int32_t kWidth = 1600;
constexpr int32_t kHeight = 1000;
constexpr int kStations = 20000;
constexpr int kLines = 30000;

class SketchScene {
public:
    // One generator with a fixed seed feeds the shuffle first and then the lines, so adding or
    // moving a draw changes the whole network after it.
    SketchScene() {
        App();
        SetOutputDevice(nullptr);
        SetWorkspace(&m_workspace);
        SetFrameService(&m_frame);
        m_workspace.SetScreenColour(kScreenBlack);
        SetMapObj(&m_store);
        for (int i = 0; i < kStations; ++i) m_store.AddStation(new Station("S" + std::to_string(i)));
        std::mt19937 random(82);
        std::uniform_real_distribution<double> bearing(0.0, 359.0);
        std::uniform_int_distribution<int> earlier(0, kStations - 1);
        // A tree over every station, then loops; numbered in a shuffled
        // order so that the layout needs many passes.
        std::vector<int> numbers(kLines);
        // Numbers 1 to 30,000, each used once; the shuffle changes only their order.
        for (int i = 0; i < kLines; ++i) numbers[i] = i + 1;
        std::shuffle(numbers.begin(), numbers.end(), random);
        for (int i = 0; i < kLines; ++i) {
            int from = 0, to = 0;
            // Station i + 1 is joined to one of the stations 0 to i, so the first 19,999 lines
            // link all 20,000 stations without a loop. For i = 4, station 5 is joined to one of 0
            // to 4.
            if (i + 1 < kStations) {
                to = i + 1;
                from = std::uniform_int_distribution<int>(0, i)(random);
            } else {
                // The remaining 10,001 lines take both ends from all the stations, so a line may
                // repeat a pair or start and end at the same station.
                from = earlier(random);
                to = earlier(random);
            }
            auto* line = new ReducedLine();
            line->SetFromStation("S" + std::to_string(from));
            line->SetToStation("S" + std::to_string(to));
            // The whole part runs from 0 to 358 and the fraction is fixed: a draw of 127.8 becomes
            // 127.1530.
            line->SetBearing(std::floor(bearing(random)) + 0.1530, kAnglePacked);
            line->SetDistance(20.0 + (i % 50), kMetre);
            line->SetKind(kLineObserved);
            line->SetNumber(numbers[i]);
            m_store.AddLine(line);
        }
        m_port.m_clientWidth = kWidth;
        m_port.m_clientHeight = kHeight;
        m_view = std::make_unique<CCadView>(m_port, std::make_unique<QtCanvas>(kWidth, kHeight));
        m_view->OnCreate();
    }
    // The view is destroyed while the services it was created with are still registered, and the
    // globals are cleared before the members they point to are gone.
    ~SketchScene() {
        m_view.reset();
        SetMapObj(nullptr);
        SetFrameService(nullptr);
        SetWorkspace(nullptr);
    }
    CCadView& View() { return *m_view; }

private:
    Workspace m_workspace;
    FakeFrameService m_frame;
    MapObj m_store;
    FakeMessageService m_messages;
    FakeViewWindowPort m_port;
    std::unique_ptr<CCadView> m_view;
};

void BM_LayOutSketch(benchmark::State& state) {
    SketchScene scene;
    CCadView& view = scene.View();
    for (auto _ : state) view.LayOutSketch();
}
BENCHMARK(BM_LayOutSketch)->Unit(benchmark::kMillisecond);

void BM_DrawSketch(benchmark::State& state) {
    SketchScene scene;
    CCadView& view = scene.View();
    view.DrawSketch();  // laid out once, as the window's first draw
    for (auto _ : state) view.DrawSketch();
}
BENCHMARK(BM_DrawSketch)->Unit(benchmark::kMillisecond);

}  // namespace
