// Picks on the benchmark drawing, each through its command and the driver,
// with a window that answers from a list of positions. Targets:
//  - 1,000 point picks in the densest cell: under 20 ms;
//  - 1,000 line picks in the densest cell: under 20 ms (the first pick
//    after an edit, which finds again where every line runs, is measured
//    on its own, without a target);
//  - 1,000 text picks that miss their cell and fall back to the scan of
//    every cell: under 1 s;
// and in the densest cell of the district drawing (bench/DistrictDrawing.h):
//  - 1,000 point picks: under 5 ms;
//  - 1,000 line picks: under 5 ms.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "bench/DistrictDrawing.h"
#include "bench/LargeDrawing.h"
#include "bench/TargetCounters.h"
#include "drawing/GridCode.h"
#include "entry/InputProcessor.h"
#include "model/ActiveView.h"
#include "model/Location.h"

namespace {

using namespace large_drawing;

constexpr int kPicks = 1000;

// Answers each pick with the next position; once they run out, Esc.
class ListedPickView final : public ActiveDrawingView {
public:
    explicit ListedPickView(GraphicContainer& drawing) : m_drawing(drawing) {}
    GraphicContainer* GetGraphicContainer() const override { return &m_drawing; }
    int16_t GetPlanScale() const override { return kDefaultPlanScale; }
    double GetPickTolerance() const override { return 0.5; }
    int16_t PickPoint(double& x, double& y) override {
        if (m_next >= m_positions.size()) return 0;
        x = m_positions[m_next].x;
        y = m_positions[m_next].y;
        ++m_next;
        return 1;
    }
    void Reset(std::vector<WorldPoint> positions) {
        m_positions = std::move(positions);
        m_next = 0;
    }

private:
    GraphicContainer& m_drawing;
    std::vector<WorldPoint> m_positions;
    size_t m_next = 0;
};

const GridCode& DensestCell(const GraphicContainer& drawing) {
    const GridCode* densest = nullptr;
    for (const auto& [key, cell] : drawing.GetCells())
        if (!densest || cell->Points().Count() > densest->Points().Count()) densest = cell.get();
    return *densest;
}

// Positions of points of the cell, kPicks of them, round and round.
std::vector<WorldPoint> PointPositions(const GridCode& cell) {
    std::vector<WorldPoint> positions;
    const auto& points = cell.Points().Items();
    for (int i = 0; i < kPicks; ++i) {
        WorldPoint p;
        points[i % points.size()]->GetLocation(p.x, p.y);
        positions.push_back(p);
    }
    return positions;
}

// Vertices of lines filed in the cell that lie in it.
std::vector<WorldPoint> LinePositions(const GridCode& cell) {
    std::vector<WorldPoint> inside;
    for (Linear* line : cell.Lines().Items())
        for (const Location* vertex : line->GetVertices()) {
            WorldPoint p;
            vertex->GetXY(p.x, p.y);
            if (GridCode::KeyOf(p.x, p.y) == cell.GetKey()) inside.push_back(p);
        }
    std::vector<WorldPoint> positions;
    for (int i = 0; i < kPicks; ++i) positions.push_back(inside[i % inside.size()]);
    return positions;
}

template <class Drawing>
struct PickFixtureOf : Drawing {
    using Drawing::drawing;
    using Drawing::workspace;
    PickFixtureOf() : view(*drawing) {
        previousView = workspace.GetActiveCadView();
        workspace.SetActiveCadView(&view);
    }
    ~PickFixtureOf() {
        workspace.SetActiveCadView(previousView);
        SetInputProcessor(nullptr);
    }
    ListedPickView view;
    ActiveDrawingView* previousView = nullptr;
};
using PickFixture = PickFixtureOf<Fixture>;
using DistrictPickFixture = PickFixtureOf<district_drawing::Fixture>;

void BM_PointPicksInDensestCell(benchmark::State& state) {
    PickFixture fx;
    const std::vector<WorldPoint> positions = PointPositions(DensestCell(*fx.drawing));
    int picked = 0;
    for (auto _ : state) {
        fx.view.Reset(positions);
        for (int i = 0; i < kPicks; ++i) {
            Location* location = nullptr;
            picked += fx.drawing->PickPoint(location);
        }
    }
    benchmark::DoNotOptimize(picked);
    state.counters["points in cell"] = double(DensestCell(*fx.drawing).Points().Count());
}
BENCHMARK(BM_PointPicksInDensestCell)->Unit(benchmark::kMillisecond);

void BM_LinePicksInDensestCell(benchmark::State& state) {
    PickFixture fx;
    const GridCode& cell = DensestCell(*fx.drawing);
    const std::vector<WorldPoint> positions = LinePositions(cell);
    int picked = 0;
    for (auto _ : state) {
        fx.view.Reset(positions);
        for (int i = 0; i < kPicks; ++i) {
            Linear* line = nullptr;
            picked += fx.drawing->PickLine(line);
        }
    }
    benchmark::DoNotOptimize(picked);
    state.counters["lines in cell"] = double(cell.Lines().Count());
}
BENCHMARK(BM_LinePicksInDensestCell)->Unit(benchmark::kMillisecond);

// One line pick in the densest cell after an edit anywhere in the drawing
// (the benchmark drawing, the district drawing): where the lines run is
// made again, the densest cell's squares with it.
template <class PickSetUp>
void LinePicksAfterAnEdit(benchmark::State& state) {
    PickSetUp fx;
    const std::vector<WorldPoint> positions = LinePositions(DensestCell(*fx.drawing));
    size_t next = 0;
    int picked = 0;
    for (auto _ : state) {
        Location::NoteShapeChange();
        fx.view.Reset({positions[next++ % positions.size()]});
        Linear* line = nullptr;
        picked += fx.drawing->PickLine(line);
    }
    state.counters["picked"] = double(picked) / double(state.iterations());
}
void BM_LinePickAfterAnEdit(benchmark::State& state) { LinePicksAfterAnEdit<PickFixture>(state); }
BENCHMARK(BM_LinePickAfterAnEdit)->Unit(benchmark::kMillisecond);

// One text pick that misses 1,000 times, each miss scanning every cell.
void BM_TextPickMissesWithFullScan(benchmark::State& state) {
    PickFixture fx;
    const GridCode& cell = DensestCell(*fx.drawing);
    // Just beside a point of the cell where no text lies.
    WorldPoint miss;
    for (Discrete* point : cell.Points().Items()) {
        point->GetLocation(miss.x, miss.y);
        miss.x += 0.01;
        GraphicText* found = nullptr;
        if (fx.drawing->FindTextAt(miss.x, miss.y, found) != kFound) break;
    }
    std::vector<WorldPoint> positions(kPicks, miss);
    GraphicText* text = nullptr;
    for (auto _ : state) {
        fx.view.Reset(positions);
        benchmark::DoNotOptimize(fx.drawing->PickText(text));
    }
}
BENCHMARK(BM_TextPickMissesWithFullScan)->Unit(benchmark::kMillisecond);

// kPicks picks at the positions, each answering 1 when it took something,
// beside the target.
template <class Pick>
void DistrictPicks(benchmark::State& state, DistrictPickFixture& fx,
                   const std::vector<WorldPoint>& positions, Pick pick) {
    int picked = 0;
    TargetClock clock;
    for (auto _ : state) {
        fx.view.Reset(positions);
        for (int i = 0; i < kPicks; ++i) picked += pick(*fx.drawing);
    }
    clock.Report(state, 5.0);
    state.counters["picked"] = double(picked) / double(state.iterations());
}

void BM_DistrictPointPicks(benchmark::State& state) {
    DistrictPickFixture fx;
    const GridCode& cell = DensestCell(*fx.drawing);
    DistrictPicks(state, fx, PointPositions(cell), [](GraphicContainer& drawing) {
        Location* location = nullptr;
        return drawing.PickPoint(location);
    });
    state.counters["points in cell"] = double(cell.Points().Count());
}
BENCHMARK(BM_DistrictPointPicks)->Unit(benchmark::kMillisecond);

void BM_DistrictLinePicks(benchmark::State& state) {
    DistrictPickFixture fx;
    const GridCode& cell = DensestCell(*fx.drawing);
    DistrictPicks(state, fx, LinePositions(cell), [](GraphicContainer& drawing) {
        Linear* line = nullptr;
        return drawing.PickLine(line);
    });
    state.counters["lines in cell"] = double(cell.Lines().Count());
}
BENCHMARK(BM_DistrictLinePicks)->Unit(benchmark::kMillisecond);

void BM_DistrictLinePickAfterAnEdit(benchmark::State& state) {
    LinePicksAfterAnEdit<DistrictPickFixture>(state);
}
BENCHMARK(BM_DistrictLinePickAfterAnEdit)->Unit(benchmark::kMillisecond);

}  // namespace
