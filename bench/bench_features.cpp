// Point and line features in the large drawing of the index benchmark, its
// points given boundary-mark types and its lines every line type, shown in
// a drawing window at 1:1000. Targets:
//  - a full draw to the counting device: under 150 ms;
//  - 1,000 point-and-line lookups in the densest cell: under 20 ms;
//  - the label anchor and the mark-type label of 20,000 points: under 100 ms;
//  - the DXF vertices of all 60,000 lines to the counting device: under
//    100 ms.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "bench/CountingDevice.h"
#include "bench/LargeDrawing.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/ActiveView.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"

namespace {

using namespace large_drawing;

constexpr int kLookups = 1000;
constexpr int kLabelledPoints = 20000;
// 1 % of a 1000 m window, the pick tolerance of a view showing one cell.
constexpr double kPickTolerance = 10.0;

// The spline line types, solid and dashed.
constexpr uint8_t kCurveType = 55;
constexpr uint8_t kDashedCurveType = 56;

// Boundary-mark codes with and without a mark-type label.
constexpr uint8_t kMarkTypes[] = {0, 1, 3, 5, 7, 9, 12, 15, 17, 20, 31, 40};

// The window showing the drawing; texts in the TrueType face.
class FeatureBenchView : public ActiveDrawingView {
public:
    explicit FeatureBenchView(GraphicContainer& drawing) : m_drawing(&drawing) {
        theWorkspace().SetActiveCadView(this);
    }
    ~FeatureBenchView() override { theWorkspace().SetActiveCadView(nullptr); }
    FeatureBenchView(const FeatureBenchView&) = delete;
    FeatureBenchView& operator=(const FeatureBenchView&) = delete;
    GraphicContainer* GetGraphicContainer() const override { return m_drawing; }
    int16_t GetPlanScale() const override { return kDefaultPlanScale; }
    int16_t GetCurrentFont() const override { return 0; }
    double GetPickTolerance() const override { return kPickTolerance; }

private:
    GraphicContainer* m_drawing;
};

// The large drawing in a window, with real styles; without curves the
// two curve types become solid lines.
struct StyledFixture : Fixture {
    explicit StyledFixture(bool curves = true) : view(*drawing) {
        size_t n = 0;
        for (Discrete* point : features.points) {
            point->SetTypeCode(kMarkTypes[n % std::size(kMarkTypes)]);
            point->SetColor(static_cast<uint8_t>(1 + n % 23));
            ++n;
        }
        n = 0;
        for (Linear* line : features.lines) {
            auto type = static_cast<uint8_t>(kNewLineType + n % 23);
            if (!curves && (type == kCurveType || type == kDashedCurveType)) type = kNewLineType;
            line->SetTypeCode(type);
            line->SetColor(static_cast<uint8_t>(n % 24));
            line->SetWidth(static_cast<int16_t>(1 + n % 5));
            ++n;
        }
    }
    CountingDevice& Device() { return static_cast<CountingDevice&>(theOutputDevice()); }

    FeatureBenchView view;
};

// This drawing's lines run kilometres between vertices: a curve through
// them takes one point per paper millimetre of chord (over 2,000 a chord at
// 1:1000), which the second run leaves out.
void BM_FullDrawRealFeatures(benchmark::State& state) {
    StyledFixture fx(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(fx.drawing->Draw());
    const auto runs = static_cast<double>(state.iterations());
    state.counters["calls per draw"] = static_cast<double>(fx.Device().Total()) / runs;
    state.counters["polyline points per draw"] =
        static_cast<double>(fx.Device().m_polylinePoints) / runs;
}
BENCHMARK(BM_FullDrawRealFeatures)->ArgName("curves")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A pick asks the cell for a point, then for a line: half the picks at a
// point, half where no point is.
void BM_PointAndLineLookupsInDensestCell(benchmark::State& state) {
    StyledFixture fx;
    GridCode* densest = nullptr;
    size_t most = 0;
    for (const auto& [key, cell] : fx.drawing->GetCells()) {
        const size_t entries = cell->Points().Count() + cell->Lines().Count();
        if (entries > most) {
            most = entries;
            densest = cell.get();
        }
    }
    const std::vector<Discrete*> points = densest->Points().Items();
    std::vector<WorldPoint> picks;
    Lcg random;
    for (int i = 0; i < kLookups; ++i) {
        double x = 0.0;
        double y = 0.0;
        points[random.Next() % points.size()]->GetLocation(x, y);
        if (i % 2) {
            x += kPickTolerance * 1.5;
            y -= kPickTolerance * 1.5;
        }
        picks.push_back({x, y, 0.0});
    }
    int64_t found = 0;
    for (auto _ : state) {
        for (const WorldPoint& at : picks) {
            Location* location = nullptr;
            found += densest->FindPointNear(at.x, at.y, location, kPickTolerance) == kFound;
            Location* start = nullptr;
            Location* end = nullptr;
            Linear* line = nullptr;
            found += densest->FindLineNear(at.x, at.y, start, end, line, kPickTolerance) == kFound;
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["points in cell"] = static_cast<double>(densest->Points().Count());
    state.counters["lines in cell"] = static_cast<double>(densest->Lines().Count());
}
BENCHMARK(BM_PointAndLineLookupsInDensestCell)->Unit(benchmark::kMillisecond);

void BM_LabelPlacementAndMarkTypeLabels(benchmark::State& state) {
    StyledFixture fx;
    std::vector<GraphicText*> labels;
    labels.reserve(kLabelledPoints);
    for (auto _ : state) {
        for (int i = 0; i < kLabelledPoints; ++i) {
            Discrete* point = fx.features.points[static_cast<size_t>(i)];
            double x = 0.0;
            double y = 0.0;
            point->FindLabelPlacement(x, y, kStoneNumberLabel);
            benchmark::DoNotOptimize(x + y);
            if (GraphicText* label = point->CreateMarkTypeLabel()) labels.push_back(label);
        }
        state.PauseTiming();
        state.counters["labels"] = static_cast<double>(labels.size());
        for (GraphicText* label : labels) delete label;
        labels.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LabelPlacementAndMarkTypeLabels)->Unit(benchmark::kMillisecond);

void BM_WriteDxfVerticesOfAllLines(benchmark::State& state) {
    StyledFixture fx;
    const std::string layer = "BOUNDARY";
    for (auto _ : state)
        for (Linear* line : fx.features.lines) benchmark::DoNotOptimize(line->WriteDxfVertices(layer));
    state.counters["vertices per run"] =
        static_cast<double>(fx.Device().CountOf(CountingDevice::kWriteDxfVertex)) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_WriteDxfVerticesOfAllLines)->Unit(benchmark::kMillisecond);

}  // namespace
