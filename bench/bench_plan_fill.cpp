// Filling plans (targets in brackets):
//   BM_BuildLotsFromList    the lines of 3,000 lots (a grid of 60 x 50
//                           squares) and 200 connection lines, on a job of
//                           20,000 stations and 30,000 lines          (< 1 s)
//   BM_ClipDrawingIntoSheet the large drawing clipped into an A1 sheet
//                           at 1:5000                                  (< 1 s)

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/CountingDevice.h"
#include "bench/LargeDrawing.h"
#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "model/ActiveView.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "platform/Format.h"

namespace {

constexpr int kColumns = 60;
constexpr int kRows = 50;
constexpr int kJobStations = 20000;
constexpr int kJobLines = 30000;
constexpr int kConnections = 200;
constexpr double kSquare = 20.0;

std::string Node(int column, int row) { return Format("N%d_%d", column, row); }

// A job whose lots tile a grid; the stations and lines past the grid lie
// far off, as a district office's other work would.
struct LotGridJob {
    Workspace workspace;
    MapObj store;
    NullDrawingView view;
    int stations = 0;
    int lines = 0;

    void AddStation(const std::string& name, double x, double y) {
        auto* station = new Station(name);
        station->SetCoordinates(x, y);
        station->SetStatus(kStationFixed);
        store.AddStation(station);
        ++stations;
    }
    void AddLine(const std::string& from, const std::string& to, double bearing) {
        auto* line = new ReducedLine();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(kSquare, kMetre);
        line->SetNumber(++lines);
        line->SetKind(kLineObserved);
        store.AddLine(line);
    }

    LotGridJob() {
        SetWorkspace(&workspace);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        workspace.SetActiveCadView(&view);
        SetMapObj(&store);
        for (int c = 0; c <= kColumns; ++c)
            for (int r = 0; r <= kRows; ++r)
                AddStation(Node(c, r), 1000.0 + kSquare * c, 1000.0 + kSquare * r);
        for (int c = 0; c <= kColumns; ++c)
            for (int r = 0; r <= kRows; ++r) {
                if (c < kColumns) AddLine(Node(c, r), Node(c + 1, r), 90.0);
                if (r < kRows) AddLine(Node(c, r), Node(c, r + 1), 0.0);
            }
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                auto* lot = new Lot(r * kColumns + c + 1);
                lot->SetRoute(Node(c, r) + "," + Node(c + 1, r) + "," + Node(c + 1, r + 1) + "," +
                              Node(c, r + 1) + "," + Node(c, r));
                lot->AddToJob();
            }
        // Connection lines from the bottom row to stations below it.
        for (int i = 0; i < kConnections; ++i) {
            const std::string far = Format("C%d", i);
            AddStation(far, 1000.0 + 6.0 * i, 990.0);
            const std::string near = Node(i % (kColumns + 1), 0);
            AddLine(near, far, 180.0);
            auto* connection = new ConnectionLine(Format("%d", i + 1));
            connection->SetRoute(near + "," + far);
            connection->AddToJob();
        }
        const int filler = kJobStations - stations;
        for (int i = 0; i < filler; ++i)
            AddStation(Format("F%d", i), 50000.0 + 10.0 * (i % 200), 10.0 * (i / 200));
        for (int i = 0; lines < kJobLines; ++i)
            AddLine(Format("F%d", i % filler), Format("F%d", (i + 1 + i / filler) % filler), 90.0);
    }
    ~LotGridJob() {
        workspace.SetActiveCadView(nullptr);
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
};

void BM_BuildLotsFromList(benchmark::State& state) {
    LotGridJob job;
    auto previous = SetOutputDevice(std::make_unique<CountingDevice>());
    std::vector<int32_t> numbers;
    for (int32_t n = 1; n <= kColumns * kRows; ++n) numbers.push_back(n);
    uint16_t id = 1;
    size_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<PreCompPlan>("CP1");
        // A new id each time: the job lines carry the last plan's.
        plan->SetId(id++);
        plan->SetPlanType(kPlanFormatA);
        plan->SetScale(1000);
        plan->SetSheetRect(MapRegion(900, 900, 2300, 2100));
        plan->SetLotNumbers(numbers);
        state.ResumeTiming();
        benchmark::DoNotOptimize(plan->BuildLotsFromList());
        state.PauseTiming();
        lines = 0;
        for (const auto& [key, cell] : plan->GetCells()) lines += cell->Lines().Items().size();
        plan.reset();
        state.ResumeTiming();
    }
    state.counters["filed lines"] = static_cast<double>(lines);
    SetOutputDevice(std::move(previous));
}
BENCHMARK(BM_BuildLotsFromList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClipDrawingIntoSheet(benchmark::State& state) {
    using namespace large_drawing;
    Fixture fixture;
    NullDrawingView view;
    fixture.workspace.SetActiveCadView(&view);
    uint16_t id = 1;
    size_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<PreCompPlan>("A1");
        plan->SetId(id++);
        plan->SetPlanType(8);  // "A1(L) 550 x 800": 780 x 550 mm
        plan->SetScale(5000);
        plan->SetSheetRect(
            MapRegion(kOriginX + 500, kOriginY + 1000, kOriginX + 4400, kOriginY + 3750));
        state.ResumeTiming();
        benchmark::DoNotOptimize(plan->ClipDrawingIntoSheet(fixture.drawing->GetCells()));
        state.PauseTiming();
        lines = 0;
        for (const auto& [key, cell] : plan->GetCells()) lines += cell->Lines().Items().size();
        plan.reset();
        state.ResumeTiming();
    }
    state.counters["filed lines"] = static_cast<double>(lines);
    fixture.workspace.SetActiveCadView(nullptr);
}
BENCHMARK(BM_ClipDrawingIntoSheet)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
