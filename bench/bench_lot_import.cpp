// Import Lot on a district job of 20,000 stations, 30,000 lines and 3,000
// lots of 10 boundary lines, and the enclosing-figure search in a dense
// network. Targets:
//  - Import Lot into an empty drawing: under 1 s;
//  - the same import again, adding nothing: under 0.3 s (also after another
//    drawing took every job line's stamp);
//  - FindEnclosingPolygon in a dense network that reaches the cap of head
//    paths: under 50 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Format.h"

namespace {

// A grid of 50 rows of 60 lots; each lot has four 5 m segments along its
// bottom and top and one 20 m side at each end: 10 lines, shared with its
// neighbours.
constexpr int kRows = 50;
constexpr int kColumns = 60;
constexpr int kSegments = 4;
constexpr double kSegment = 5.0;
constexpr double kDepth = 20.0;
constexpr int kStations = 20000;
constexpr int kLines = 30000;

struct Job {
    Workspace workspace;
    MapObj store;
    int lineNumber = 0;

    void AddStation(const std::string& name, double x, double y) {
        auto* station = new Station(name);
        station->SetCoordinates(x, y);
        station->SetStatus(kStationFixed);
        store.AddStation(station);
    }
    void AddLine(const std::string& from, const std::string& to, double bearing, double distance) {
        auto* line = new ReducedLine();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(bearing, 3);
        line->SetDistance(distance, 0);
        line->SetNumber(++lineNumber);
        line->SetKind(kLineObserved);
        store.AddLine(line);
    }
    static std::string Grid(int row, int k) { return Format("G%d_%d", row, k); }

    Job() {
        SetWorkspace(&workspace);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        workspace.GetJobInfo()->SetSurveyClass(1);
        SetMapObj(&store);
        const int across = kColumns * kSegments;
        int stations = 0;
        for (int r = 0; r <= kRows; ++r)
            for (int k = 0; k <= across; ++k, ++stations)
                AddStation(Grid(r, k), 300000.0 + kSegment * k, 200000.0 + kDepth * r);
        for (int r = 0; r <= kRows; ++r)
            for (int k = 0; k < across; ++k) AddLine(Grid(r, k), Grid(r, k + 1), 90.0, kSegment);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c <= kColumns; ++c)
                AddLine(Grid(r, c * kSegments), Grid(r + 1, c * kSegments), 0.0, kDepth);
        int32_t number = 0;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                std::string route;
                for (int k = 0; k <= kSegments; ++k) route += Grid(r, c * kSegments + k) + ",";
                for (int k = kSegments; k >= 0; --k) route += Grid(r + 1, c * kSegments + k) + ",";
                route += Grid(r, c * kSegments);
                auto* lot = new Lot(++number);
                lot->SetRoute(route);
                lot->AddToJob();
            }
        // The rest of the job: a chain of side shots away from the lots.
        const int extra = kStations - stations;
        for (int e = 0; e < extra; ++e)
            AddStation(Format("E%d", e), 250000.0 + 2.0 * e, 150000.0);
        for (int e = 0; lineNumber < kLines && e + 1 < extra; ++e)
            AddLine(Format("E%d", e), Format("E%d", e + 1), 90.0, 2.0);
        for (int e = 0; lineNumber < kLines && e < extra; ++e)
            AddLine(Grid(0, 0), Format("E%d", e), 225.0, 1.0);
    }
    ~Job() {
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
};

Job& TheJob() {
    static Job job;
    return job;
}

// A drawing id no drawing of an earlier run had: the job lines keep the
// stamp of the last drawing that took them.
uint16_t FreshId() {
    static uint16_t id = 0;
    return ++id;
}

size_t SurveyLineCount(const GraphicContainer& drawing) {
    std::set<const Linear*> lines;
    for (const auto& [key, cell] : drawing.GetCells())
        for (const Linear* line : cell->Lines().Items()) lines.insert(line);
    return lines.size();
}

void BM_ImportLotIntoEmptyDrawing(benchmark::State& state) {
    Job& job = TheJob();
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = std::make_unique<PreCompGraphic>("LOTS");
        drawing->SetId(FreshId());
        state.ResumeTiming();
        drawing->RetrieveLots();
        state.PauseTiming();
        state.counters["survey lines"] = static_cast<double>(SurveyLineCount(*drawing));
        drawing.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = job.lineNumber;
}
BENCHMARK(BM_ImportLotIntoEmptyDrawing)->Unit(benchmark::kMillisecond);

void BM_ImportLotAgain(benchmark::State& state) {
    TheJob();
    PreCompGraphic drawing("AGAIN");
    drawing.SetId(FreshId());
    drawing.RetrieveLots();
    for (auto _ : state) drawing.RetrieveLots();
    state.counters["survey lines"] = static_cast<double>(SurveyLineCount(drawing));
}
BENCHMARK(BM_ImportLotAgain)->Unit(benchmark::kMillisecond);

// Every job line last stamped by another drawing: the drawing's own survey
// lines tell what it shows.
void BM_ImportLotAgainAfterAnotherDrawing(benchmark::State& state) {
    Job& job = TheJob();
    PreCompGraphic drawing("AFTER");
    drawing.SetId(FreshId());
    drawing.RetrieveLots();
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& [key, line] : job.store.GetLines()) line->SetDrawStamp(0);
        state.ResumeTiming();
        drawing.RetrieveLots();
    }
    state.counters["survey lines"] = static_cast<double>(SurveyLineCount(drawing));
}
BENCHMARK(BM_ImportLotAgainAfterAnotherDrawing)->Unit(benchmark::kMillisecond);

// A 40 x 40 grid of squares of plain lines, and a position south of it: no
// figure holds it, so the search runs to its cap.
void BM_FindEnclosingPolygonDense(benchmark::State& state) {
    TheJob();
    {
        PreCompGraphic drawing("NET");
        constexpr int kCells = 40;
        std::vector<std::vector<Discrete*>> points(kCells + 1);
        for (int i = 0; i <= kCells; ++i)
            for (int j = 0; j <= kCells; ++j) {
                auto* point = new Discrete(10.0 * i, 10.0 * j);
                drawing.AddPoint(point);
                points[i].push_back(point);
            }
        auto line = [&](Discrete* a, Discrete* b) {
            auto* l = new Linear;
            l->AddVertex(a->GetLocation());
            l->AddVertex(b->GetLocation());
            a->AttachLine(l);
            b->AttachLine(l);
            drawing.AddLine(l);
            return l;
        };
        Linear* first = nullptr;
        for (int i = 0; i <= kCells; ++i)
            for (int j = 0; j <= kCells; ++j) {
                if (i < kCells) {
                    Linear* l = line(points[i][j], points[i + 1][j]);
                    if (!first) first = l;
                }
                if (j < kCells) line(points[i][j], points[i][j + 1]);
            }
        for (auto _ : state) {
            double x = 0.0, y = 0.0, area = -1.0, bearing = 0.0;
            benchmark::DoNotOptimize(
                first->FindEnclosingPolygon(5.0, -50.0, x, y, area, bearing, 10000.0));
        }
    }
}
BENCHMARK(BM_FindEnclosingPolygonDense)->Unit(benchmark::kMillisecond);

}  // namespace
