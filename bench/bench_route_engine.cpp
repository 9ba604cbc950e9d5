// The route engine on a district-office job: 20,000 stations and about
// 30,000 lines; 3,000 lot routes of 8 legs (legs with copied lines, area)
// and 300 closed traverses of 60 legs (legs, computation, coordinates
// stored) per iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "compute/RouteComputation.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"

namespace {

// Builds a grid of stations joined by observed lines, then runs lot and traverse routes over it as
// comma-separated station names. The Job installs its workspace and store as the current ones, so
// it must live as long as any route computation. It is built once, outside the timed loop, and
// later passes work on a store that earlier passes have already written coordinates to.
constexpr int kColumns = 200;
constexpr int kRows = 100;
constexpr int kLinkedColumns = 101;  // columns joined to the next row

// Numbers the stations row by row from 1: row 0 column 0 is "1", row 1 column 0 is "201" and the
// last one is "20000".
std::string Name(int row, int column) { return std::to_string(row * kColumns + column + 1); }

struct Job {
    Workspace workspace;
    MapObj store;
    std::vector<std::string> lots;
    std::vector<std::string> traverses;

    Job() {
        SetWorkspace(&workspace);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        workspace.GetJobInfo()->SetSurveyClass(1);
        SetMapObj(&store);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                auto* station = new Station(Name(r, c));
                if (c == 0) {
                    // The first station of each row is fixed, 10 lower than the row above, which
                    // agrees with the links of bearing 180 and distance 10 between rows.
                    station->SetCoordinates(100000.0, 200000.0 - 10.0 * r);
                    station->SetStatus(kStationFixed);
                }
                store.AddStation(station);
            }
        int number = 0;
        auto line = [&](const std::string& from, const std::string& to, double bearing,
                        double distance) {
            auto* l = new ReducedLine();
            l->SetFromStation(from);
            l->SetToStation(to);
            l->SetBearing(bearing, 3);
            l->SetDistance(distance, 0);
            l->SetNumber(++number);
            l->SetKind(kLineObserved);
            store.AddLine(l);
        };
        // Gives 100 * 199 = 19,900 lines along the rows; the links below add 99 * 101 = 9,999,
        // together 29,899. Bearings and distances vary slightly, the distance from 10.000 to
        // 10.006 by row.
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c + 1 < kColumns; ++c)
                line(Name(r, c), Name(r, c + 1), 90.0001 + 0.0001 * (c % 5), 10.0 + 0.001 * (r % 7));
        for (int r = 0; r + 1 < kRows; ++r)
            for (int c = 0; c < kLinkedColumns; ++c)
                line(Name(r, c), Name(r + 1, c), 180.0, 10.0);

        // Lots: three columns by one row, 8 legs, all over the linked part.
        for (int i = 0; lots.size() < 3000; ++i) {
            // The row stops one short of the last because a lot also uses the row below. There are
            // 99 * 33 = 3,267 different positions, so 3,000 lots do not repeat. For i = 100 the
            // row is 1 and the column 3: 204,205,206,207,407,406,405,404,204.
            const int r = i % (kRows - 1);
            const int c = 3 * ((i / (kRows - 1)) % 33);
            std::string route = Name(r, c);
            for (int k = 1; k <= 3; ++k) route += "," + Name(r, c + k);
            for (int k = 3; k >= 0; --k) route += "," + Name(r + 1, c + k);
            route += "," + Name(r, c);
            lots.push_back(route);
        }
        // Traverses: 29 legs along a row, down, 29 back, up: 60 legs.
        for (int i = 0; traverses.size() < 300; ++i) {
            // The start columns are 0, 30 and 60, so the furthest column is 89, within the linked
            // part. That makes 297 different routes; the last three repeat the first three.
            const int r = i % (kRows - 1);
            const int c0 = 30 * ((i / (kRows - 1)) % 3);
            std::string route = Name(r, c0);
            for (int c = c0 + 1; c < c0 + 30; ++c) route += "," + Name(r, c);
            for (int c = c0 + 29; c >= c0; --c) route += "," + Name(r + 1, c);
            route += "," + Name(r, c0);
            traverses.push_back(route);
        }
    }
    ~Job() {
        // Both global pointers are cleared before the store and workspace members are destroyed.
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
};

void BM_LotsAndTraverses(benchmark::State& state) {
    Job job;
    for (auto _ : state) {
        double area = 0;
        for (const std::string& route : job.lots) {
            RouteComputation lot(kRouteLot);
            std::vector<std::unique_ptr<ReducedLine>> copies;
            lot.SetRouteCopyLines(copies, route);
            lot.ComputeLotArea();
            area += lot.GetArea();
        }
        int32_t ratio = 0;
        for (const std::string& route : job.traverses) {
            RouteComputation traverse(kRouteTraverse);
            // The steps depend on this order: the route supplies the legs, Compute works on them,
            // and the coordinates and precision ratio are read from its results.
            traverse.SetRoute(route);
            traverse.Compute();
            traverse.StoreCoordinates();
            ratio += traverse.GetHeader()->m_precisionRatio;
        }
        benchmark::DoNotOptimize(area);
        benchmark::DoNotOptimize(ratio);
    }
}
BENCHMARK(BM_LotsAndTraverses)->Unit(benchmark::kMillisecond);

}  // namespace
