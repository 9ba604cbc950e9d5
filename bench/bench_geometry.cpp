// Construction geometry of a busy drawing: 10,000 work elements, half of
// them lines (half of those unlimited, clipped to the view) and half
// circles. Targets: fitting to the view and drawing through the counting
// device under 5 ms; 1,000 nearest-intersection picks under 50 ms; writing
// the store and reading it back under 20 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "CountingDevice.h"
#include "drawing/GLine.h"
#include "drawing/GeometryObj.h"
#include "drawing/GraphicContainer.h"
#include "model/ActiveView.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/ViewTransform.h"
#include "platform/Archive.h"

namespace {

constexpr int kElements = 10000;
constexpr double kSide = 10000.0;  // the world window, metres
constexpr int kPicks = 1000;

// A drawing window showing one drawing over the whole world window.
class BenchGeometryView : public ActiveDrawingView {
public:
    BenchGeometryView() : m_drawing("SKETCH"), m_window(kTransformScreen) {
        m_window.SetWindow(0.0, 0.0, kSide, kSide);
        m_previous = theWorkspace().GetActiveCadView();
        theWorkspace().SetActiveCadView(this);
    }
    ~BenchGeometryView() override { theWorkspace().SetActiveCadView(m_previous); }
    GraphicContainer* GetGraphicContainer() const override { return &m_drawing; }
    int16_t GetPlanScale() const override { return kDefaultPlanScale; }
    const ViewTransform* GetViewTransform() const override { return &m_window; }
    double GetPickTolerance() const override { return kSide / 100.0; }

    mutable GraphicContainer m_drawing;
    ViewTransform m_window;

private:
    ActiveDrawingView* m_previous = nullptr;
};

// A small deterministic generator, so every run builds the same store.
class Lcg {
public:
    double Next(double scale) {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_state >> 11) / 9007199254740992.0 * scale;
    }

private:
    uint64_t m_state = 12345;
};

void BuildStore(GeometryObj& g) {
    Lcg random;
    for (int i = 0; i < kElements; ++i) {
        const double x = random.Next(kSide);
        const double y = random.Next(kSide);
        switch (i % 4) {
        case 0: {  // unlimited line
            auto line = std::make_unique<GLine>();
            if (line->SetThroughPoints(x, y, x + random.Next(100.0) + 1.0,
                                       y + random.Next(100.0) - 50.0))
                g.AddElement(std::move(line));
            break;
        }
        case 1:
            g.AddWorkSegment(x, y, x + random.Next(400.0) + 1.0, y + random.Next(400.0) - 200.0);
            break;
        default: {
            auto circle = std::make_unique<GCircle>();
            circle->Set(x, y, random.Next(200.0) + 5.0);
            g.AddElement(std::move(circle));
            break;
        }
        }
    }
}

// What every case shares: the view, the counting device and the store.
struct GeometryBench {
    GeometryBench() {
        SetOutputDevice(std::make_unique<CountingDevice>());
        BuildStore(view.m_drawing.GetGeometry());
    }
    ~GeometryBench() { SetOutputDevice(nullptr); }
    GeometryObj& Store() { return view.m_drawing.GetGeometry(); }

    BenchGeometryView view;
};

void BM_FitAndDraw(benchmark::State& state) {
    GeometryBench bench;
    for (auto _ : state) {
        bench.Store().FitToViewExtent();
        bench.Store().Draw(kRasterDraw);
    }
    auto& device = static_cast<CountingDevice&>(theOutputDevice());
    benchmark::DoNotOptimize(device.m_checksum);
    state.counters["elements"] = static_cast<double>(bench.Store().GetElementCount());
}
BENCHMARK(BM_FitAndDraw)->Unit(benchmark::kMillisecond);

void BM_NearestIntersectionPicks(benchmark::State& state) {
    GeometryBench bench;
    // Picks at random places; the tolerance is the view's, 1 % of its side.
    Lcg random;
    double xs[kPicks];
    double ys[kPicks];
    for (int i = 0; i < kPicks; ++i) {
        xs[i] = random.Next(kSide);
        ys[i] = random.Next(kSide);
    }
    const double tolerance = bench.view.GetPickTolerance();
    for (auto _ : state) {
        int found = 0;
        for (int i = 0; i < kPicks; ++i) {
            double x = 0.0;
            double y = 0.0;
            found += bench.Store().NearestIntersection(xs[i], ys[i], kSearchBoth, tolerance, x, y);
        }
        benchmark::DoNotOptimize(found);
        state.counters["found"] = found;
    }
}
BENCHMARK(BM_NearestIntersectionPicks)->Unit(benchmark::kMillisecond);

void BM_WriteAndRead(benchmark::State& state) {
    GeometryBench bench;
    for (auto _ : state) {
        Archive out;
        bench.Store().Serialize(out);
        const std::string bytes = out.TakeBuffer();
        GeometryObj copy;
        Archive in(bytes);
        copy.Serialize(in);
        benchmark::DoNotOptimize(copy.GetElementCount());
        state.counters["bytes"] = static_cast<double>(bytes.size());
    }
}
BENCHMARK(BM_WriteAndRead)->Unit(benchmark::kMillisecond);

}  // namespace
