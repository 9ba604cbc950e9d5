// Input modes through their commands and the driver, with a window that
// answers from a list of positions. Targets:
//  - lines from 200 work lines crossing inside one polygon (about 20,000
//    crossings): under 200 ms;
//  - a polyline of 10,000 vertices on existing points: under 100 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/CountingDevice.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/InputModes.h"
#include "entry/InputProcessor.h"
#include "model/ActiveView.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"

namespace {

// Answers every pick, with or without a rubber line, with the next listed
// position; once they run out, Esc.
class ListedInputView final : public ActiveDrawingView {
public:
    GraphicContainer* GetGraphicContainer() const override { return m_drawing; }
    int16_t GetPlanScale() const override { return kDefaultPlanScale; }
    double GetPickTolerance() const override { return 0.5; }
    int16_t PickPoint(double& x, double& y) override { return Next(x, y); }
    int16_t PickPointWithRubberLine(double, double, double& x, double& y) override {
        return Next(x, y);
    }
    // Takes the drawing without owning it and rewinds to the first position. The caller keeps the
    // drawing alive until the next Reset, which is why each pass ends with Reset(nullptr, {})
    // before it frees the drawing.
    void Reset(GraphicContainer* drawing, std::vector<WorldPoint> positions) {
        m_drawing = drawing;
        m_positions = std::move(positions);
        m_next = 0;
    }

private:
    int16_t Next(double& x, double& y) {
        // Returning 0 leaves x and y untouched. With the four polygon corners listed, picks one to
        // four return 1 and the fifth returns 0, which is how an input mode comes to its end here.
        if (m_next >= m_positions.size()) return 0;
        x = m_positions[m_next].x;
        y = m_positions[m_next].y;
        ++m_next;
        return 1;
    }
    GraphicContainer* m_drawing = nullptr;
    std::vector<WorldPoint> m_positions;
    size_t m_next = 0;
};

struct InputFixture {
    InputFixture() {
        SetWorkspace(&workspace);
        workspace.SetActiveCadView(&view);
        // SetOutputDevice hands back the device it replaces; it is held here so that the
        // destructor can put it back.
        previous = SetOutputDevice(std::make_unique<CountingDevice>());
    }
    // The body runs before the members are destroyed, so the globals stop pointing at the view and
    // the workspace while both still exist.
    ~InputFixture() {
        SetOutputDevice(std::move(previous));
        workspace.SetActiveCadView(nullptr);
        SetInputProcessor(nullptr);
        SetWorkspace(nullptr);
    }
    Workspace workspace;
    std::unique_ptr<OutputDevice> previous;
    ListedInputView view;
};

constexpr int kWorkLines = 200;
// Neighbouring directions differ by pi/200, about 0.0157 rad, and the base points lie at most
// about 1,131 m apart, so even the flattest crossing is within some 72 km of them, well inside
// this half side.
constexpr double kPolygonHalf = 200000.0;

// Work lines through points of a 1 km square at spread directions; almost
// every pair crosses inside the large polygon.
std::unique_ptr<GraphicContainer> DrawingWithWorkLines() {
    auto drawing = std::make_unique<GraphicContainer>("GEOMETRY");
    for (int i = 0; i < kWorkLines; ++i) {
        const double x = 500.0 + 400.0 * std::sin(i * 1.7);
        const double y = 500.0 + 400.0 * std::cos(i * 2.3);
        // The directions step evenly through half a turn, so no two lines are parallel and 200
        // lines give 200 * 199 / 2 = 19,900 pairs. The half step keeps every line off the exact
        // horizontal and vertical.
        const double angle = std::numbers::pi * (i + 0.5) / kWorkLines;
        drawing->GetGeometry().AddWorkSegment(x, y, x + std::cos(angle), y + std::sin(angle));
    }
    return drawing;
}

void BM_LinesFromWorkLinesInPolygon(benchmark::State& state) {
    InputFixture fx;
    const std::vector<WorldPoint> corners = {{-kPolygonHalf, -kPolygonHalf},
                                             {kPolygonHalf, -kPolygonHalf},
                                             {kPolygonHalf, kPolygonHalf},
                                             {-kPolygonHalf, kPolygonHalf}};
    size_t lines = 0;
    size_t points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass needs a new drawing, since the mode adds its results to the one it runs on.
        // Building it stays outside the timed part.
        auto drawing = DrawingWithWorkLines();
        fx.view.Reset(drawing.get(), corners);
        state.ResumeTiming();
        benchmark::DoNotOptimize(drawing->RunInputMode(kInputModeGeometryInPolygon));
        state.PauseTiming();
        // Starting from zero in each pass makes the counters describe one pass, whatever the
        // number of iterations. A line listed in several cells is counted once in each.
        lines = points = 0;
        for (const auto& [key, cell] : drawing->GetCells()) {
            lines += cell->Lines().Count();
            points += cell->Points().Count();
        }
        fx.view.Reset(nullptr, {});
        drawing.reset();
        state.ResumeTiming();
    }
    state.counters["line entries in cells"] = double(lines);
    state.counters["crossing points"] = double(points);
}
BENCHMARK(BM_LinesFromWorkLinesInPolygon)->Unit(benchmark::kMillisecond);

// Used only for the reported counter, so it has to be kept equal to the 100 x 100 positions of the
// walk.
constexpr int kPolylineVertices = 10000;

void BM_PolylineOnExistingPoints(benchmark::State& state) {
    InputFixture fx;
    // A serpentine walk over a 100 x 100 grid of points 10 m apart.
    std::vector<WorldPoint> walk;
    for (int row = 0; row < 100; ++row)
        for (int col = 0; col < 100; ++col) {
            // Odd rows run backwards: row 0 ends at column 99 and row 1 starts there, so every leg
            // is 10 m, including the step between rows.
            const int c = row % 2 ? 99 - col : col;
            walk.push_back({c * 10.0, row * 10.0});
        }
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = std::make_unique<GraphicContainer>("POLYLINE");
        // The points have the same coordinates as the picks, and their 10 m spacing is far above
        // the 0.5 pick tolerance, so a pick is near one point only.
        for (const WorldPoint& p : walk) drawing->AddPoint(new Discrete(p.x, p.y));
        fx.view.Reset(drawing.get(), walk);
        state.ResumeTiming();
        benchmark::DoNotOptimize(drawing->RunInputMode(kInputModePolyline));
        state.PauseTiming();
        fx.view.Reset(nullptr, {});
        drawing.reset();
        state.ResumeTiming();
    }
    state.counters["vertices"] = kPolylineVertices;
}
BENCHMARK(BM_PolylineOnExistingPoints)->Unit(benchmark::kMillisecond);

}  // namespace
