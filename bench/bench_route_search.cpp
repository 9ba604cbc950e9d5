// Search Route on a large job: one station looked up in every definition's
// expanded route, over 20,000 stations in 300 traverses of ranges and
// 3,000 lots of listed stations. The target is 50 ms a search.
#include <benchmark/benchmark.h>

#include <string>

#include "compute/Lot.h"
#include "compute/RouteSearch.h"
#include "compute/Traverse.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "platform/Format.h"

namespace {

constexpr int kStations = 20000;
constexpr int kTraverses = 300;
constexpr int kLots = 3000;

struct SearchJob {
    MapObj store;

    SearchJob() {
        for (int i = 1; i <= kStations; ++i) store.AddStation(new Station(std::to_string(i)));
        // Each traverse runs over its own stretch of stations, as a range
        // with a closing leg back to its start.
        constexpr int stretch = kStations / kTraverses;
        for (int t = 0; t < kTraverses; ++t) {
            auto* traverse = new Traverse(std::to_string(t + 1));
            const int first = t * stretch + 1;
            traverse->SetRoute(Format("%d-%d,%d", first, first + stretch, first));
            store.AddTraverse(traverse);
        }
        // Lots of eight listed corners spread over the stations.
        for (int l = 0; l < kLots; ++l) {
            auto* lot = new Lot(l + 1);
            const int first = (l * 6) % (kStations - 8) + 1;
            std::string route;
            for (int k = 0; k < 8; ++k) route += std::to_string(first + k) + ",";
            route += std::to_string(first);
            lot->SetRoute(route);
            store.AddLot(lot);
        }
    }
};

void BM_SearchRouteOneStation(benchmark::State& state) {
    SearchJob job;
    for (auto _ : state) {
        const auto rows = SearchRoutesThrough(job.store, "12345");
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_SearchRouteOneStation)->Unit(benchmark::kMillisecond);

}  // namespace
