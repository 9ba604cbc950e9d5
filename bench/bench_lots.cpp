// Lots of a district-office job: 3,000 lots of 10 boundary lines in strips
// of 13 identical neighbours, 100 of them with a special lot. Computing
// every lot and writing every lot sheet into an in-memory device; and
// 100,000 point-in-lot tests over the same lots, as a drawing window makes
// them under the mouse. Target: under 1 us a test (us_per_test beside
// target_us), the lots' rings kept while the job does not change.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compute/Lot.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "bench/MemoryDevice.h"
#include "output/OutputDevice.h"
#include "platform/Format.h"

namespace {

// Builds a synthetic job of square lots and times two uses of it. Job lays out stations, lines and
// lots and makes its workspace and store the program-wide ones; each benchmark builds one Job
// before its timed loop. The first computes the lots, gathers the sheets to write and then writes
// them to a fresh device in each iteration. The second works out its test points from the lot
// numbers alone, so it depends on the numbering and spacing that Job uses.
constexpr int kLots = 3000;
constexpr int kStripLength = 13;
// With kSegment this also fixes the width of a lot: 4 * 5.0 = 20 m, the same as kDepth.
constexpr int kSegments = 4;       // bottom and top sides of a lot: 4 lines each
constexpr double kSegment = 5.0;   // metres
constexpr double kDepth = 20.0;
constexpr int kSpecialEvery = 30;  // 100 lots with a special lot

// Sets the program-wide pointers when built and clears them when destroyed, so two of these must
// not be alive at once.
struct Job {
    Workspace workspace;
    MapObj store;
    int lineNumber = 0;

    Station* AddStation(const std::string& name, double x, double y) {
        auto* station = new Station(name);
        station->SetCoordinates(x, y);
        station->SetStatus(kStationFixed);
        store.AddStation(station);
        return station;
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

    Job() {
        SetWorkspace(&workspace);
        // Must come before the next line, which goes through the job info.
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        workspace.GetJobInfo()->SetSurveyClass(1);
        workspace.SetAutoSearch(0);
        workspace.SetPrintIndividualLot(0);
        // Set before the lots are made: AddToJob is given no store, and the FindLot calls at the
        // end look for the lots in this one.
        SetMapObj(&store);
        // Rounded up: (3000 + 12) / 13 = 231 strips, the last with 3000 - 230 * 13 = 10 lots.
        const int strips = (kLots + kStripLength - 1) / kStripLength;
        int number = 0;
        for (int s = 0; s < strips && number < kLots; ++s) {
            // Strips are 20 m deep and start 50 m apart, so they share no station or line.
            const double y0 = 100000.0 + 50.0 * s;
            const int cells = std::min(kStripLength, kLots - number);
            const int columns = cells * kSegments;
            auto bottom = [s](int k) { return Format("B%d_%d", s, k); };
            auto top = [s](int k) { return Format("T%d_%d", s, k); };
            // Inclusive, as 52 segments need 53 stations on each side.
            for (int k = 0; k <= columns; ++k) {
                AddStation(bottom(k), 200000.0 + kSegment * k, y0);
                AddStation(top(k), 200000.0 + kSegment * k, y0 + kDepth);
            }
            for (int k = 0; k < columns; ++k) {
                AddLine(bottom(k), bottom(k + 1), 90.0, kSegment);
                // Entered from right to left, the way the lot routes walk the top side.
                AddLine(top(k + 1), top(k), 270.0, kSegment);
            }
            // 13 lots need 14 uprights. An inner one serves both neighbours; the lot on its right
            // walks it downwards, against its entered direction.
            for (int c = 0; c <= cells; ++c)
                AddLine(bottom(c * kSegments), top(c * kSegments), 0.0, kDepth);
            for (int c = 0; c < cells; ++c) {
                const int k0 = c * kSegments;
                std::string route = bottom(k0);
                auto add = [&route](const std::string& station) {
                    route += ',';
                    route += station;
                };
                // Up the bottom side, back along the top and closed on the first station: lot 1
                // gets B0_0 to B0_4, T0_4 to T0_0, then B0_0 again, 11 names for 10 lines.
                for (int k = k0 + 1; k <= k0 + kSegments; ++k) add(bottom(k));
                for (int k = k0 + kSegments; k >= k0; --k) add(top(k));
                add(bottom(k0));
                auto* lot = new Lot(++number);
                lot->SetRoute(route);
                lot->AddToJob();
            }
        }
        // Each special lot takes in its next lot, which has none of its own.
        for (int n = kSpecialEvery; n <= kLots; n += kSpecialEvery)
            store.FindLot(n)->SetSpecialLot(Format("%d", n - 1));
    }
    ~Job() {
        // Runs before the members are destroyed, so the program-wide pointers never outlast what
        // they point to.
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
};

void BM_ComputeLotsAndWriteSheets(benchmark::State& state) {
    Job job;
    size_t bytes = 0;
    size_t sheetCount = 0;
    for (auto _ : state) {
        auto device = std::make_unique<MemoryDevice>();
        // Ownership moves away on the next line; this pointer is kept to read the byte count and
        // must not be used once the device is replaced.
        MemoryDevice* memory = device.get();
        SetOutputDevice(std::move(device));
        std::vector<Lot*> sheets;
        for (const auto& [number, lot] : job.store.GetLots()) {
            if (lot->GetMeanLineOnly() == 1) continue;
            lot->Compute();
            lot->AddToLotSheets(sheets);
        }
        // A second pass, so that writing starts only after the first has computed its lots and
        // completed the list.
        for (Lot* head : sheets) {
            head->WriteLotSheet();
            if (head->GetSpecialLot()) head->WriteTrueAreaReport();
        }
        bytes = memory->m_bytes.size();
        sheetCount = sheets.size();
        benchmark::DoNotOptimize(bytes);
        SetOutputDevice(nullptr);
    }
    // Both counters show the last iteration, not a sum, since the device and the list start empty
    // each time.
    state.counters["sheets"] = static_cast<double>(sheetCount);
    state.counters["report_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ComputeLotsAndWriteSheets)->Unit(benchmark::kMillisecond);

void BM_ContainsPointTest(benchmark::State& state) {
    Job job;
    std::vector<Lot*> lots;
    for (const auto& [number, lot] : job.store.GetLots()) lots.push_back(lot.get());
    constexpr int kTests = 100000;
    std::chrono::steady_clock::duration elapsed{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int inside = 0;
        for (int i = 0; i < kTests; ++i) {
            // With 3,000 lots, an even number, a lot meets the same kind of point on every round.
            const Lot* lot = lots[static_cast<size_t>(i) % lots.size()];
            // Undoes the constructor's numbering: lot 30 gives strip 29 / 13 = 2 and cell 29 % 13
            // = 3. Its middle is x = 200070, y = 100110; the other point is 20 m further on, at x
            // = 200090.
            const int strip = (lot->GetLotNumber() - 1) / kStripLength;
            const int cell = (lot->GetLotNumber() - 1) % kStripLength;
            // Alternately the middle of the lot and a point of its neighbour.
            const double x = 200000.0 + kSegment * kSegments * (cell + (i % 2 ? 1.5 : 0.5));
            const double y = 100000.0 + 50.0 * strip + kDepth / 2;
            // A result of 0 is what counts as inside.
            inside += lot->ContainsPointTest(x, y) == 0;
        }
        benchmark::DoNotOptimize(inside);
        elapsed += std::chrono::steady_clock::now() - start;
        state.counters["inside"] = inside;
    }
    const double tests = static_cast<double>(state.iterations()) * kTests;
    // Average over all iterations: 50 ms for one iteration of 100,000 tests gives 0.5.
    state.counters["us_per_test"] =
        std::chrono::duration<double, std::micro>(elapsed).count() / tests;
    state.counters["target_us"] = 1.0;
}
BENCHMARK(BM_ContainsPointTest)->Unit(benchmark::kMillisecond);

}  // namespace
