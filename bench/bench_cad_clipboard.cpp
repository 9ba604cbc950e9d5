// The drawing clipboard on the benchmark drawing. Targets:
//  - Rect. Copy of a 1 km window (about 4 % of the drawing) and Paste:
//    under 100 ms;
//  - Cut of the same window committed by a click: under 100 ms;
//  - Undelete All of 10,000 deleted points: under 100 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/LargeDrawing.h"
#include "drawing/EditCommands.h"
#include "drawing/GridCode.h"
#include "model/ActiveView.h"
#include "platform/Fakes.h"
#include "platform/Services.h"

namespace {

using namespace large_drawing;

// Times copy with paste, cut, and undelete on the large drawing, with scripted answers in place of
// a user. Each round builds a fixture of its own while the timer is paused, runs its commands on
// that drawing and destroys the fixture with the timer paused again, so no round starts from a
// drawing that an earlier one changed. The fixture makes its view the workspace's active one for
// as long as it lives.
constexpr double kWindow = 1000.0;

// Answers the window, the Scale dialog (factor 1) and one click 10 m
// to the right of the frame's centre.
class ClipboardBenchView final : public ActiveDrawingView {
public:
    explicit ClipboardBenchView(GraphicContainer& drawing) : m_drawing(drawing) {}
    GraphicContainer* GetGraphicContainer() const override { return &m_drawing; }
    int16_t GetPlanScale() const override { return kDefaultPlanScale; }
    // The square is centred on the drawing, lower corner first: on both axes it runs from 500 m
    // before the middle to 500 m after it.
    int16_t SelectWindow(double& x1, double& y1, double& x2, double& y2) override {
        const double cx = kOriginX + kSide / 2.0, cy = kOriginY + kSide / 2.0;
        x1 = cx - kWindow / 2.0;
        y1 = cy - kWindow / 2.0;
        x2 = cx + kWindow / 2.0;
        y2 = cy + kWindow / 2.0;
        return 1;
    }
    // Only the factor is written; the two other arguments keep whatever the caller put in them.
    int16_t InputCopyScale(double& factor, int16_t&, int16_t&) override {
        factor = 1.0;
        return 1;
    }
    // Every call gives the same point and never a cancel, so a command that asks again gets an
    // identical click.
    int16_t WaitMouseInput(double& x, double& y) override {
        x = kOriginX + kSide / 2.0 + 10.0;
        y = kOriginY + kSide / 2.0;
        return kPickPoint;
    }

private:
    GraphicContainer& m_drawing;
};

// The base is built before the members, so the drawing exists when the view takes its reference,
// and it is destroyed after them.
struct ClipboardFixture : Fixture {
    ClipboardFixture() : view(*drawing) {
        previousView = workspace.GetActiveCadView();
        workspace.SetActiveCadView(&view);
    }
    // Runs while the view and the drawing still exist: the workspace must let go of both the
    // clipboard and the view's address before the members go.
    ~ClipboardFixture() {
        workspace.SetClipboard(nullptr);
        workspace.SetActiveCadView(previousView);
    }
    FakeMessageService messages;  // Yes to the questions
    FakeFrameService frame;
    ClipboardBenchView view;
    ActiveDrawingView* previousView = nullptr;
};

void BM_RectCopyAndPaste(benchmark::State& state) {
    double copyMs = 0.0, bothMs = 0.0;
    size_t points = 0, lines = 0, texts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fx = std::make_unique<ClipboardFixture>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        RectCopyCommand copy(*fx->drawing);
        benchmark::DoNotOptimize(RunCadCommand(copy));
        // Both times count from the same start, so the paste alone is the difference: 30 ms here
        // and 70 ms in the total mean 40 ms, including the reading of the counts below.
        copyMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const GridCode& cell = fx->workspace.GetClipboard()->GetCopyCell();
        points = cell.Points().Count();
        lines = cell.Lines().Count();
        texts = cell.Texts().Count();
        benchmark::DoNotOptimize(PasteClipboard(*fx->drawing));
        bothMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        fx.reset();
        state.ResumeTiming();
    }
    state.counters["copy ms"] = copyMs;
    state.counters["ms"] = bothMs;  // the last round's copy and paste
    state.counters["target_ms"] = 100.0;
    state.counters["points"] = double(points);
    state.counters["lines"] = double(lines);
    state.counters["texts"] = double(texts);
}
// The round count is fixed because the library would otherwise choose it from the timed part alone
// and repeat the costly untimed set-up as often.
BENCHMARK(BM_RectCopyAndPaste)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CutAndCommit(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto fx = std::make_unique<ClipboardFixture>();
        state.ResumeTiming();
        CutCommand cut(*fx->drawing);
        benchmark::DoNotOptimize(RunCadCommand(cut));
        state.PauseTiming();
        fx.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CutAndCommit)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndeleteAll(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto fx = std::make_unique<ClipboardFixture>();
        for (int i = 0; i < 10000; ++i) {
            // Every tenth point is taken, up to index 99,990, so the fixture must hold at least
            // 99,991 points.
            Discrete* point = fx->features.points[static_cast<size_t>(i) * 10];
            GridCode::RemovePointFromIndex(*fx->drawing, point);
            point->EraseAndRemove();
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(fx->drawing->UndeleteAll());
        state.PauseTiming();
        fx.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndeleteAll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
