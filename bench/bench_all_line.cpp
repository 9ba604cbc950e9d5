// The list of all lines of a district job: 30,000 lines over 20,000
// stations, a third with stone numbers, numbers filed out of order and some
// repeated. Target: under 0.3 s, file written out included.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ObservedLine.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/AllLineList.h"
#include "output/ReportDevice.h"
#include "platform/Format.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kStations = 20000;
constexpr int kLines = 30000;

// Zero padding gives names of equal length up to 99999: station 42 is CP00042.
std::string StationName(int i) { return Format("CP%05d", i); }

// Fills a job store and makes it and its workspace the program's current ones. The destructor
// clears both globals before the members themselves are destroyed.
class BenchJob {
public:
    BenchJob() {
        SetWorkspace(&m_workspace);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        SetMapObj(&m_store);
        for (int s = 0; s < kStations; ++s) {
            auto* station = new Station(StationName(s));
            // Station 99 gets BKB with 2 and 8. A remainder of 2 leaves the station without marker
            // text.
            if (s % 3 == 0)
                station->SetMarkerText("BKB", Format("%d", s % 97), Format("%d", s % 13));
            else if (s % 3 == 1)
                station->SetMarkerText("PB", "", "");
            m_store.AddStation(station);
        }
        for (int k = 0; k < kLines; ++k) {
            const int from = k % kStations;
            const int to = (from + 1 + k / kStations) % kStations;
            ReducedLine* line = k % 2 ? new ObservedLine : new ReducedLine;
            line->SetFromStation(StationName(from));
            line->SetToStation(StationName(to));
            line->SetKind(k % 2 ? kLineObserved : kLineDirect);
            // Numbers in scattered order; every hundredth repeats.
            line->SetNumber(k % 100 == 0 ? 7 : (k * 7919) % kLines + 1);
            line->SetBearing((k % 360) + 0.3015, kAnglePacked);
            line->SetDistance(10.0 + k % 500, kMetre);
            if (k % 2) {
                std::string book = Format("FB%d", k % 100);
                line->SetFieldBookByName(book);
            }
            m_store.AddLine(line);
        }
    }
    ~BenchJob() {
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }

    MapObj m_store;

private:
    Workspace m_workspace;
};

void BM_AllLineList(benchmark::State& state) {
    // The job and folder are made once, outside the timed loop.
    BenchJob job;
    TempFolder folder("vlx-bench");
    const std::string file = (folder.path() / "lines.txt").string();
    int32_t written = 0;
    for (auto _ : state) {
        ReportDevice device;
        device.SetReportKind(kReportLinesListing);
        device.SetFileName(file);
        // Any result but 1 ends the benchmark with an error, before a count is reported.
        if (device.OpenFile() != 1) {
            state.SkipWithError("cannot open the report file");
            return;
        }
        written = WriteAllLineList(job.m_store, device);
        // Finishing the output belongs to the timed work, so it stays inside the loop.
        device.FinishOutput();
    }
    state.counters["lines"] = written;
}
BENCHMARK(BM_AllLineList)->Unit(benchmark::kMillisecond);

}  // namespace
