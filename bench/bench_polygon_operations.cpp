// Polygon operations on the benchmark drawing, each through the polygon
// input with a window that answers the corners from a list. Targets:
//  - Polygon Delete (code 50) over a square holding about 10,000 points,
//    their lines going with them: under 1 s;
//  - Polygon Auto Label (code 23) over a rectangle whose cells hold about
//    20,000 lines, the labels measured by fixed face metrics: under 2 s.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/LargeDrawing.h"
#include "compute/PolygonGeometry.h"
#include "drawing/GridCode.h"
#include "drawing/PolygonOperations.h"
#include "entry/InputProcessor.h"
#include "model/ActiveView.h"
#include "plan/TextBox.h"
#include "platform/Fakes.h"

namespace {

using namespace large_drawing;

// Answers the picks with the corners of a rectangle, then Esc; measures texts
// as the null view does.
class CornerListView final : public ActiveDrawingView {
public:
    // The view keeps a reference to the drawing, so the drawing must outlive it. The settings are
    // read, changed in one field and written back, which leaves the other label settings as they
    // were.
    explicit CornerListView(GraphicContainer& drawing) : m_drawing(drawing) {
        LabelSettings settings = GetLabelSettings();
        settings.kind = 4;  // bearing and distance
        SetLabelSettings(settings);
    }
    GraphicContainer* GetGraphicContainer() const override { return &m_drawing; }
    int16_t GetPlanScale() const override { return kDefaultPlanScale; }
    double GetPickTolerance() const override { return 0.5; }
    // Keeps the style for later ComputeTextBox calls, which measure with whatever was set last, so
    // the style has to be set before a text is measured. The unnamed sixth argument is ignored.
    int16_t SetTextStyle(double height, double angle, uint8_t weight, uint8_t italic,
                         uint8_t underline, uint8_t, int16_t font, int32_t alignment,
                         uint8_t colour) override {
        m_text.Set(height, angle, weight, italic, underline, font, alignment, colour);
        return 1;
    }
    // Measures from the stored text state at a fixed scale, so no real window or font device takes
    // part in the timing. For a screen-only request the box is left as the caller passed it.
    void ComputeTextBox(double x, double y, const std::string& text, int16_t wrapWidth,
                        TextBoxCorners& box, char kind) override {
        if (kind != kTextBoxScreenOnly)
            ComputeWorldTextBox(x, y, text, wrapWidth, m_text, kTextBoxDefaultScale, box);
    }
    int16_t PickPoint(double& x, double& y) override { return Next(x, y); }
    int16_t PickPointWithRubberLine(double, double, double& x, double& y) override {
        return Next(x, y);
    }
    // Lists the corners in order round the edge, so consecutive picks form sides that do not
    // cross. The first corner is not repeated at the end. Resetting m_next lets the same view
    // answer a new polygon.
    void Rectangle(double x1, double y1, double x2, double y2) {
        m_corners = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
        m_next = 0;
    }

private:
    // Both pick methods draw from this one list, so it does not matter which of them asks for a
    // given corner. After four corners the fifth call returns 0, leaves x and y untouched and so
    // ends the picking; further calls also return 0 until Rectangle is called again.
    int16_t Next(double& x, double& y) {
        if (m_next >= m_corners.size()) return 0;
        x = m_corners[m_next].x;
        y = m_corners[m_next].y;
        ++m_next;
        return 1;
    }
    GraphicContainer& m_drawing;
    TrueTypeTextState m_text;
    std::vector<WorldPoint> m_corners;
    size_t m_next = 0;
};

// The base Fixture is built before the members, so its drawing exists when the view binds to it,
// and it is destroyed after the view. The view is the workspace's active one for the life of the
// fixture.
struct PolygonFixture : Fixture {
    PolygonFixture() : view(*drawing) {
        previousView = workspace.GetActiveCadView();
        workspace.SetActiveCadView(&view);
    }
    ~PolygonFixture() {
        // The former view goes back before the member view is destroyed, so the workspace is not
        // left pointing at a dead object.
        workspace.SetActiveCadView(previousView);
        SetInputProcessor(nullptr);
    }
    // A rectangle about the drawing's centre.
    void Rectangle(double width, double height) {
        // Width and height are full extents, halved on each side of the centre: a side of 1580
        // puts the corners 790 away from it in x and in y.
        const double cx = kOriginX + kSide / 2.0;
        const double cy = kOriginY + kSide / 2.0;
        view.Rectangle(cx - width / 2.0, cy - height / 2.0, cx + width / 2.0, cy + height / 2.0);
    }
    FakeMessageService messages;  // Yes to "Are You Sure !"
    CornerListView view;
    ActiveDrawingView* previousView = nullptr;
};

// Used both for the polygon and for the count of points in it, so the reported counter follows the
// square when this is changed.
constexpr double kDeleteSide = 1580.0;
// Three cells in a row.
constexpr double kLabelWidth = 2200.0;
constexpr double kLabelHeight = 400.0;

// Counts by adding the comparison result, 1 for a point inside and 0 otherwise. The comparisons
// are strict, so a point exactly on the edge is left out. It has to run before the delete, while
// the points are still there.
size_t PointsInSquare(const Features& f, double side) {
    const double cx = kOriginX + kSide / 2.0;
    const double cy = kOriginY + kSide / 2.0;
    size_t n = 0;
    for (Discrete* point : f.points) {
        double x = 0.0, y = 0.0;
        point->GetLocation(x, y);
        n += std::abs(x - cx) < side / 2.0 && std::abs(y - cy) < side / 2.0;
    }
    return n;
}

size_t LinesUnderRectangle(const GraphicContainer& drawing, double width, double height) {
    const double cx = kOriginX + kSide / 2.0;
    const double cy = kOriginY + kSide / 2.0;
    CellRefMap cells;
    // The window is given as least x, greatest y, greatest x, least y. For 2200 by 400 that is cx
    // - 1100, cy + 200, cx + 1100, cy - 200. Whole cells are collected, so lines of those cells
    // lying outside the rectangle are counted too.
    GridCode::CollectCellsInWindow(
        drawing.GetCells(),
        WorldWindow{cx - width / 2.0, cy + height / 2.0, cx + width / 2.0, cy - height / 2.0},
        cells);
    // A set, so that a line held by more than one cell counts once.
    std::set<const Linear*> lines;
    for (const auto& [key, cell] : cells)
        for (Linear* line : cell->Lines().Items()) lines.insert(line);
    return lines.size();
}

size_t TextCount(const GraphicContainer& drawing) {
    std::set<const GraphicText*> texts;
    for (const auto& [key, cell] : drawing.GetCells())
        for (GraphicText* text : cell->Texts().Items()) texts.insert(text);
    return texts.size();
}

void BM_PolygonDeletePoints(benchmark::State& state) {
    size_t deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every pass needs a new drawing, since the delete uses up its points. Building it lies
        // outside the timed part.
        auto fx = std::make_unique<PolygonFixture>();
        deleted = PointsInSquare(fx->features, kDeleteSide);
        fx->Rectangle(kDeleteSide, kDeleteSide);
        state.ResumeTiming();
        benchmark::DoNotOptimize(fx->drawing->ApplyToPolygon(kPolygonDeletePoints));
        state.PauseTiming();
        // Destroyed before the next pass builds its fixture, so the former active view is restored
        // first and two fixtures never overlap.
        fx.reset();
        state.ResumeTiming();
    }
    state.counters["points deleted"] = double(deleted);
}
// The count is fixed because the library otherwise picks it from the timed part alone, and the
// untimed building of each large drawing would be repeated many times.
BENCHMARK(BM_PolygonDeletePoints)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PolygonAutoLabel(benchmark::State& state) {
    size_t lines = 0;
    size_t labels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fx = std::make_unique<PolygonFixture>();
        lines = LinesUnderRectangle(*fx->drawing, kLabelWidth, kLabelHeight);
        fx->Rectangle(kLabelWidth, kLabelHeight);
        state.ResumeTiming();
        benchmark::DoNotOptimize(fx->drawing->ApplyToPolygon(kPolygonAutoLabel));
        state.PauseTiming();
        // Taken after the labelling and before the fixture goes. It counts every text in the
        // drawing's cells, including any that were there beforehand.
        labels = TextCount(*fx->drawing);
        fx.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = double(lines);
    state.counters["texts after"] = double(labels);
}
BENCHMARK(BM_PolygonAutoLabel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
