// Construction-geometry commands on a busy store, run through the drawing
// window's scripted picks and dialogs. Targets: Intersect Delete whose
// delete line crosses 5,000 of 10,000 work elements, answered Yes To All,
// under 100 ms; Equal Parts with 1,000 parts under 50 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <string>

#include "CountingDevice.h"
#include "drawing/GeometryObj.h"
#include "drawing/GraphicContainer.h"
#include "entry/InputProcessor.h"
#include "model/ActiveView.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/ViewTransform.h"
#include "platform/Services.h"

namespace {

constexpr int kElements = 10000;
constexpr double kSide = 10000.0;  // the world window, metres
constexpr int16_t kParts = 1000;

struct Answer {
    int16_t answer = 1;
    double x = 0.0;  // the point, or the value
    double y = 0.0;
};

// A drawing window whose picks and value dialogs answer from a script
// (0 once it runs out).
class ScriptedBenchView : public ActiveDrawingView {
public:
    ScriptedBenchView() : m_drawing("SKETCH"), m_window(kTransformScreen) {
        m_window.SetWindow(0.0, 0.0, kSide, kSide);
        m_previous = theWorkspace().GetActiveCadView();
        theWorkspace().SetActiveCadView(this);
    }
    ~ScriptedBenchView() override { theWorkspace().SetActiveCadView(m_previous); }
    GraphicContainer* GetGraphicContainer() const override { return &m_drawing; }
    int16_t GetPlanScale() const override { return kDefaultPlanScale; }
    const ViewTransform* GetViewTransform() const override { return &m_window; }
    double GetPickTolerance() const override { return 1.0; }

    int16_t PickPoint(double& x, double& y) override { return Next(x, y); }
    int16_t PickPointWithRubberLine(double, double, double& x, double& y) override {
        return Next(x, y);
    }
    int16_t InputBearing(double& bearing) override {
        double unused = 0.0;
        return Next(bearing, unused);
    }
    int16_t InputNumberOfParts(int16_t& count) override {
        double value = 0.0, unused = 0.0;
        const int16_t answer = Next(value, unused);
        count = static_cast<int16_t>(value);
        return answer;
    }

    mutable GraphicContainer m_drawing;
    ViewTransform m_window;
    std::deque<Answer> m_script;

private:
    int16_t Next(double& x, double& y) {
        if (m_script.empty()) return 0;
        const Answer next = m_script.front();
        m_script.pop_front();
        x = next.x;
        y = next.y;
        return next.answer;
    }

    ActiveDrawingView* m_previous = nullptr;
};

// Answers every Confirmation dialog with Yes To All.
class YesToAllFrame : public FrameService {
public:
    void SetStatusText(int, const std::string&) override {}
    void StepProgress(int) override {}
    void FinishProgress() override {}
    void SetCursorByCode(int) override {}
    void ShowJobInfoDialog() override {}
    void ShowConfirmationText(const std::string&) override {
        theWorkspace().SetConfirmationAnswer(kConfirmYesToAll);
    }
};

struct CommandBench {
    CommandBench() {
        SetOutputDevice(std::make_unique<CountingDevice>());
        SetFrameService(&frame);
    }
    ~CommandBench() {
        SetFrameService(nullptr);
        SetInputProcessor(nullptr);
        SetOutputDevice(nullptr);
    }
    GeometryObj& Store() { return view.m_drawing.GetGeometry(); }

    YesToAllFrame frame;
    ScriptedBenchView view;
};

// 10,000 short north-south segments one metre apart, every other one
// across the line y = 50, so the crossed ones lie all through the list.
void BuildSegments(GeometryObj& g) {
    for (int i = 0; i < kElements; ++i) {
        const double x = i + 0.5;
        const double y = i % 2 == 0 ? 0.0 : 200.0;
        g.AddWorkSegment(x, y, x, y + 100.0);
    }
}

void BM_IntersectDeleteYesToAll(benchmark::State& state) {
    CommandBench bench;
    size_t left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Store().DeleteAll();
        BuildSegments(bench.Store());
        bench.view.m_script = {{1, 0.0, 50.0}, {1, kSide, 50.0}, {0}};
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench.Store().IntersectDelete());
        left = bench.Store().GetElementCount();
    }
    state.counters["left"] = static_cast<double>(left);
}
BENCHMARK(BM_IntersectDeleteYesToAll)->Unit(benchmark::kMillisecond);

void BM_EqualPartsThousand(benchmark::State& state) {
    CommandBench bench;
    size_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GeometryObj& g = bench.Store();
        g.DeleteAll();
        g.AddWorkLineThroughPoints(0.0, 5000.0, 1.0, 5000.0);
        g.AddWorkLineThroughPoints(1000.0, 0.0, 1000.0, 1.0);
        g.AddWorkLineThroughPoints(9000.0, 0.0, 9000.0, 1.0);
        // The two crossings, the parts and a right angle.
        bench.view.m_script = {
            {1, 1000.2, 5000.3}, {1, 8999.8, 5000.2}, {1, kParts}, {1, -1.0}, {0}};
        state.ResumeTiming();
        benchmark::DoNotOptimize(g.EqualParts(bench.view.m_drawing, 1.0));
        made = g.GetElementCount() - 3;
    }
    state.counters["lines"] = static_cast<double>(made);
}
BENCHMARK(BM_EqualPartsThousand)->Unit(benchmark::kMillisecond);

}  // namespace
