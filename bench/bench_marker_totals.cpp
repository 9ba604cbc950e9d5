// Marker totals and the station clean-up on a large district job: 20,000
// stations, 30,000 lines, 3,000 lots and 300 connection lines. Total must
// stay under 50 ms, and so must a clean-up that removes 2,000 stations.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/MarkerTotals.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Format.h"

namespace {

// Times the marker count and the removal of unused stations on one generated job. TotalsJob fills
// its own store and makes it the program-wide one; the benchmarks pass that store to the functions
// they time. Its lines touch every CP station, so only the stations put in by AddUnused are free
// of lines and routes. The removal benchmark adds those again before each timed call, and its
// final check relies on this.
constexpr int kStations = 20000;
constexpr int kLines = 30000;
constexpr int kLots = 3000;
constexpr int kConnectionLines = 300;
constexpr int kUnused = 2000;

std::string Name(int i) { return Format("CP%05d", i); }

// `count` consecutive stations from `first`, closed back to the first.
std::string Route(int first, int count) {
    // Route(6, 8) gives CP00006 to CP00013 and then CP00006 again. The modulo keeps names within
    // the stations that exist.
    std::string route;
    for (int k = 0; k < count; ++k) route += Name((first + k) % kStations) + ",";
    return route + Name(first % kStations);
}

class TotalsJob {
public:
    TotalsJob() {
        SetWorkspace(&m_workspace);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        SetMapObj(&m_store);
        for (int s = 0; s < kStations; ++s) {
            auto* station = new Station(Name(s));
            // Cycles through the types 1 to 37.
            station->SetMarkerType(static_cast<uint8_t>(1 + s % 37));
            m_store.AddStation(station);
        }
        for (int i = 0; i < kLines; ++i) {
            // The first 19,999 lines chain all stations, 0-1 up to 19998-19999. The other 10,001
            // skip one station, from 0-2 up to 10000-10002, so no pair occurs twice.
            const int from = i < kStations - 1 ? i : i - (kStations - 1);
            const int to = i < kStations - 1 ? i + 1 : (from + 2) % kStations;
            auto* line = new ReducedLine;
            line->SetFromStation(Name(from));
            line->SetToStation(Name(to));
            line->SetNumber(i + 1);
            line->SetKind(kLineObserved);
            m_store.AddLine(line);
        }
        // Neighbouring lots share two boundary stations.
        for (int l = 0; l < kLots; ++l) {
            auto* lot = new Lot(l + 1);
            lot->SetRoute(Route(l * 6, 8));
            m_store.AddLot(lot);
        }
        for (int c = 0; c < kConnectionLines; ++c) {
            auto* line = new ConnectionLine(Format("%d", c + 1));
            // Five stations from 60c + 3, all of them also on the route of lot 10c + 1, which
            // starts at 60c.
            line->SetRoute(Route(c * 60 + 3, 5));
            m_store.AddConnectionLine(line);
        }
    }
    ~TotalsJob() {
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
    // The U names match no CP name. Calling this again needs the earlier batch removed first, or
    // names would repeat.
    void AddUnused() {
        for (int s = 0; s < kUnused; ++s) m_store.AddStation(new Station(Format("U%05d", s)));
    }

    Workspace m_workspace;
    MapObj m_store;
};

void BM_MarkerTotals(benchmark::State& state) {
    TotalsJob job;
    for (auto _ : state) {
        MarkerTotalsResult result = CountMarkerTotals(job.m_store);
        benchmark::DoNotOptimize(result.m_totals.m_oldBoundary);
    }
}
BENCHMARK(BM_MarkerTotals)->Unit(benchmark::kMillisecond);

void BM_RemoveUnusedStations(benchmark::State& state) {
    TotalsJob job;
    int32_t removed = 0;
    for (auto _ : state) {
        // Keeps the making of the 2,000 stations out of the measured time.
        state.PauseTiming();
        job.AddUnused();
        state.ResumeTiming();
        removed = RemoveUnusedStations(job.m_store);
    }
    // Looks at the count from the last iteration.
    if (removed != kUnused) state.SkipWithError("the clean-up removed the wrong stations");
}
BENCHMARK(BM_RemoveUnusedStations)->Unit(benchmark::kMillisecond);

}  // namespace
