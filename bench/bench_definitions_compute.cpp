// Definitions computed over a district-sized job: 20,000 stations on a
// 50 m grid, 30,000 observed lines, 400 closed traverses of 60 legs and 500
// connection lines. One run searches the direct lines of every traverse and
// connection line, computes every traverse with its report and every
// connection line, reports going into memory.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/MemoryDevice.h"
#include "compute/ConnectionLine.h"
#include "compute/RouteComputation.h"
#include "compute/Traverse.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"
#include "platform/Format.h"

namespace {

constexpr int kRows = 100;
constexpr int kColumns = 200;  // 20,000 stations
constexpr int kLines = 30000;
constexpr int kTraverses = 400;
constexpr int kSide = 15;  // 4 sides of 15 legs
constexpr int kConnections = 500;
constexpr int kConnectionLegs = 6;
constexpr double kSpacing = 50.0;

// Starts a new page when the lines asked for do not fit.
class PagedMemoryDevice : public MemoryDevice {
public:
    // Returns 1 when a new page was begun and 0 when the lines still fit; filling the page exactly
    // counts as fitting. The lines asked for are not added to the count here.
    int16_t EnsureLines(int16_t lines) override {
        if (m_lines + lines <= kPageLines) return 0;
        m_lines = 0;
        return 1;
    }
    int32_t GetLinesOnPage() const override { return m_lines; }
};

// Numbers the grid row by row from 1: row 2, column 5 is 2 * 200 + 5 + 1, so S406.
std::string Name(int row, int column) { return Format("S%d", row * kColumns + column + 1); }

struct Job {
    Workspace workspace;
    FakeMessageService messages;
    FakeComputationLog log;
    std::unique_ptr<MapObj> store;
    // Only observes the device. The global slot owns it from the constructor until the destructor
    // empties that slot.
    PagedMemoryDevice* device = nullptr;
    std::vector<std::unique_ptr<Traverse>> traverses;
    std::vector<std::unique_ptr<ConnectionLine>> connections;
    int32_t lineNumber = 0;
    // The fixed seed gives every run the same line lengths, so timings stay comparable.
    std::mt19937 random{7};

    Job() {
        SetWorkspace(&workspace);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        workspace.GetJobInfo()->SetSurveyClass(1);
        workspace.SetJobRulesVersion(30);
        workspace.SetShowCoord(1);
        workspace.SetOnLineSearch(0);
        store = std::make_unique<MapObj>();
        SetMapObj(store.get());
        auto memory = std::make_unique<PagedMemoryDevice>();
        device = memory.get();
        SetOutputDevice(std::move(memory));
        // All stations go in before Build(), which uses the result of FindStation() without a null
        // check.
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) store->AddStation(new Station(Name(r, c)));
        Build();
    }
    ~Job() {
        // The device handed back is dropped here, so `device` must not be used afterwards. The
        // definitions then go before the store, and the store goes while the workspace is still
        // set.
        SetOutputDevice(nullptr);
        traverses.clear();
        connections.clear();
        store.reset();
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }

    // A line of a few millimetres' error, so the traverses misclose.
    void Line(int r1, int c1, int r2, int c2) {
        const std::string from = Name(r1, c1);
        const std::string to = Name(r2, c2);
        // Looks in both directions because neighbouring traverses walk a shared side in opposite
        // senses. The line stored first stays, and a repeat uses up neither a line number nor a
        // random value.
        if (store->FindLine(from, to) || store->FindLine(to, from)) return;
        std::uniform_real_distribution<double> error(-0.005, 0.005);
        // Rows grow northwards and columns eastwards, matching the coordinates given to the start
        // stations. Bearings are exact; only the distances carry an error, up to 5 mm either way.
        const double bearing = r2 > r1 ? 0.0 : r2 < r1 ? 180.0 : c2 > c1 ? 90.0 : 270.0;
        auto* line = new ReducedLine();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(kSpacing + error(random), kMetre);
        line->SetNumber(++lineNumber);
        line->SetKind(kLineObserved);
        store->AddLine(line);
    }

    void Build() {
        // Every row carries its horizontal lines; traverse sides stand on
        // columns that are multiples of 15.
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c + 1 < kColumns; ++c) Line(r, c, r, c + 1);
        for (int i = 0; i < kTraverses; ++i) {
            // Thirteen traverses stand side by side, and each further band starts two rows higher,
            // so bands overlap and share sides. T15 (i = 14) starts at row 2, column 15. The last
            // band reaches row 75 and the last column used is 195, both inside the grid.
            const int r0 = (i / 13) * 2;
            const int c0 = (i % 13) * kSide;
            std::string route = Name(r0, c0);
            int r = r0, c = c0;
            // Row and column steps for east, north, west and south. Fifteen legs each way lead
            // back to the start, so a route lists 61 names, the first one again at the end.
            const int steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
            for (const auto& step : steps) {
                for (int k = 0; k < kSide; ++k) {
                    Line(r, c, r + step[0], c + step[1]);
                    r += step[0];
                    c += step[1];
                    route += "," + Name(r, c);
                }
            }
            Station* start = store->FindStation(Name(r0, c0));
            start->SetCoordinates(c0 * kSpacing, r0 * kSpacing);
            start->SetStatus(kStationFixed);
            auto traverse = std::make_unique<Traverse>(Format("T%d", i + 1));
            traverse->SetRoute(route);
            traverses.push_back(std::move(traverse));
        }
        // Vertical lines elsewhere until the job holds 30,000 lines.
        for (int c = 1; c < kColumns && store->GetLines().size() < kLines; ++c)
            for (int r = 0; r + 1 < kRows && store->GetLines().size() < kLines; ++r)
                Line(r, c, r + 1, c);
        // Connection lines up the filled columns from fixed stations.
        for (int i = 0; i < kConnections; ++i) {
            // Ninety lines stand side by side in columns 1 to 90, which the fill above completes
            // before it stops in column 97. Every 90 lines the start moves up six rows, so K1 ends
            // at S1202, where K91 begins.
            const int c = 1 + i % 90;
            const int r0 = (i / 90) * kConnectionLegs;
            Station* start = store->FindStation(Name(r0, c));
            // The station may already be fixed as the start of a traverse: K15 starts at row 0,
            // column 15, as T2 does.
            if (start->GetStatus() != kStationFixed) {
                start->SetCoordinates(c * kSpacing, r0 * kSpacing);
                start->SetStatus(kStationFixed);
            }
            std::string route = Name(r0, c);
            for (int k = 1; k <= kConnectionLegs; ++k) route += "," + Name(r0 + k, c);
            auto connection = std::make_unique<ConnectionLine>(Format("K%d", i + 1));
            connection->SetRoute(route);
            connections.push_back(std::move(connection));
        }
    }
};

void BM_DefinitionsCompute(benchmark::State& state) {
    Job job;
    for (auto _ : state) {
        // Emptied on every pass so that the report does not pile up; the report_kb counter below
        // is therefore the size of one run's report.
        job.device->m_bytes.clear();
        RouteComputation::ResetLineNetwork();
        int16_t done = 0;
        // Every definition has its direct lines searched before the first one is computed.
        for (auto& traverse : job.traverses) done += traverse->SearchDirectLines();
        for (auto& connection : job.connections) done += connection->SearchDirectLines();
        for (auto& traverse : job.traverses) done += traverse->Compute();
        for (auto& connection : job.connections) done += connection->Compute();
        // Each of the 900 definitions adds 1 for its search and 1 for its computation, so a
        // complete run gives 1,800.
        if (done != 2 * (kTraverses + kConnections)) state.SkipWithError("a definition failed");
        benchmark::DoNotOptimize(job.device->m_bytes.data());
    }
    state.counters["lines"] = static_cast<double>(job.store->GetLines().size());
    state.counters["report_kb"] = static_cast<double>(job.device->m_bytes.size()) / 1024.0;
}
BENCHMARK(BM_DefinitionsCompute)->Unit(benchmark::kMillisecond);

}  // namespace
