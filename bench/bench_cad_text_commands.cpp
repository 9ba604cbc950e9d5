// The text commands on the benchmark drawing. Targets:
//  - Sort Text of its 40,000 texts into the seven label layers: under
//    300 ms;
//  - Polygon Move of 10,000 texts (a quarter of the drawing), dragged and
//    committed by a click: under 300 ms.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "bench/LargeDrawing.h"
#include "drawing/TextCommands.h"
#include "model/ActiveView.h"
#include "model/MapObj.h"
#include "platform/Fakes.h"
#include "platform/Services.h"

namespace {

using namespace large_drawing;
// Times two text commands on a large drawing, with a scripted view standing in for the user. A
// fixture installs that view and a store in the process-wide pointers, and is rebuilt untimed for
// each iteration because the commands change the drawing. The move command asks the view for
// polygon corners and then for a drag; the view keeps its place in the polygon between those
// calls.
constexpr double kQuarterSide = kSide / 2.0;

// Answers the polygon (a square of half the drawing's side in its middle,
// then a cancel) and the drag (10 m east and north of the first corner).
class TextBenchView final : public ActiveDrawingView {
public:
    explicit TextBenchView(GraphicContainer& drawing) : m_drawing(drawing) {}
    GraphicContainer* GetGraphicContainer() const override { return &m_drawing; }
    int16_t GetPlanScale() const override { return kDefaultPlanScale; }
    // Restarts the polygon, so the first corner has to be asked for here. The rubber-line picks
    // then give corners two to four and, on the fourth such call, 0 to end the polygon.
    int16_t PickPoint(double& x, double& y) override {
        m_corner = 0;
        return Corner(x, y);
    }
    int16_t PickPointWithRubberLine(double, double, double& x, double& y) override { return Corner(x, y); }
    // The command has to have put its clipboard in the workspace before this call. The drop point
    // is set relative to the clipboard's own reference point, and 1 reports a completed drag.
    int16_t DragClipboard() override {
        double x = 0.0, y = 0.0;
        CadClipboard* clipboard = theWorkspace().GetClipboard();
        clipboard->GetReferencePoint(x, y);
        clipboard->SetDestination(x + 10.0, y + 10.0);
        return 1;
    }

private:
    int16_t Corner(double& x, double& y) {
        // The square runs from a quarter to three quarters of each side, so it covers a quarter of
        // the area: a side of 1000 would give 250 to 750.
        const double low = kSide / 4.0;
        const std::array<std::pair<double, double>, 4> corners = {{
            {low, low}, {low + kQuarterSide, low}, {low + kQuarterSide, low + kQuarterSide}, {low, low + kQuarterSide}}};
        if (m_corner >= corners.size()) return 0;
        x = kOriginX + corners[m_corner].first;
        y = kOriginY + corners[m_corner].second;
        ++m_corner;
        return 1;
    }

    GraphicContainer& m_drawing;
    size_t m_corner = 0;
};

struct TextFixture : Fixture {
    TextFixture() : view(*drawing) {
        // The former view is kept so that the destructor can put it back; otherwise the workspace
        // would go on pointing at this fixture's destroyed view.
        previousView = workspace.GetActiveCadView();
        workspace.SetActiveCadView(&view);
        SetMapObj(&store);
    }
    ~TextFixture() {
        workspace.SetClipboard(nullptr);
        workspace.SetActiveCadView(previousView);
        SetMapObj(nullptr);
    }
    FakeMessageService messages;
    FakeFrameService frame;
    MapObj store;  // the label layers
    TextBenchView view;
    ActiveDrawingView* previousView = nullptr;
};

void BM_SortTextIntoLayers(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto fx = std::make_unique<TextFixture>();
        state.ResumeTiming();
        // Sorting an already sorted drawing would be different work, hence the fresh fixture for
        // every run.
        benchmark::DoNotOptimize(fx->drawing->SortTextsIntoLayers());
        state.PauseTiming();
        fx.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortTextIntoLayers)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PolygonMoveTexts(benchmark::State& state) {
    size_t moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fx = std::make_unique<TextFixture>();
        std::vector<std::pair<double, double>> before;
        // Positions are kept in the order of features.texts, so the same index finds each text
        // again after the move.
        for (GraphicText* text : fx->features.texts) {
            double x = 0.0, y = 0.0;
            text->GetPosition(x, y);
            before.emplace_back(x, y);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(RunPolygonMoveTexts(*fx->drawing));
        state.PauseTiming();
        // Starts from zero in each iteration, so the counter reports the last run and not a sum.
        // An exact comparison is enough, because a text left alone keeps its coordinates bit for
        // bit.
        moved = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            double x = 0.0, y = 0.0;
            fx->features.texts[i]->GetPosition(x, y);
            if (x != before[i].first || y != before[i].second) ++moved;
        }
        fx.reset();
        state.ResumeTiming();
    }
    state.counters["texts moved"] = double(moved);
}
BENCHMARK(BM_PolygonMoveTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
