// Survey lines in a district job of 20,000 stations: importing 30,000 line
// exchange records (a tenth of them duplicates of field-book lines, which
// the job refuses), and filing 30,000 lines of which a third replace lines
// the job holds. Targets: the import under 0.5 s, the filing under 0.3 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ObservedLine.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

constexpr int kStations = 20000;
constexpr int kRecords = 30000;
constexpr int kBooks = 100;

std::string StationName(int i) { return Format("CP%05d", i); }

// The ends of distinct line k: neighbours first, then every other station.
void LineEnds(int k, int& from, int& to) {
    from = k % kStations;
    to = (from + 1 + k / kStations) % kStations;
}

// The main frame while line files are imported: refusals go to the status
// bar, which shows nothing here.
class ImportFrame : public FrameService {
public:
    void SetStatusText(int, const std::string&) override {}
    void StepProgress(int) override {}
    void FinishProgress() override {}
    void SetCursorByCode(int) override {}
    void ShowJobInfoDialog() override {}
    char GetFieldBookMode() const override { return kFieldBookModeLineImport; }
};

class BenchJob {
public:
    BenchJob() {
        SetWorkspace(&m_workspace);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        SetFrameService(&m_frame);
    }
    ~BenchJob() {
        SetFrameService(nullptr);
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }

    // A store holding the job's stations only, made current.
    std::unique_ptr<MapObj> NewStore() {
        auto store = std::make_unique<MapObj>();
        SetMapObj(store.get());
        for (int s = 0; s < kStations; ++s) store->AddStation(new Station(StationName(s)));
        return store;
    }

private:
    Workspace m_workspace;
    ImportFrame m_frame;
};

std::string Record(int from, int to, int k, const char* code) {
    return Format("%-10s%-10s%-10s%-10s%-10s%-10s%-10.4f%-10.3f%-10s%-2s",
                  StationName(from).c_str(), "BKB", k % 3 ? "" : "12/3", StationName(to).c_str(),
                  "PB", "", (k % 360) + 0.3015, 10.0 + k % 500,
                  Format("FB%d/%d", k % kBooks, 1 + k % 128).c_str(), code);
}

// Every tenth record repeats an earlier field-book line the other way
// round with a new number: refused.
std::vector<std::string> Records() {
    std::vector<std::string> out;
    out.reserve(kRecords);
    int next = 0;
    for (int i = 0; i < kRecords; ++i) {
        int from = 0, to = 0;
        if (i % 10 == 9) {
            // Every fourth line is of kind 9, which would be replaced.
            int earlier = (i / 10) * 9;
            if (earlier % 4 == 0) ++earlier;
            LineEnds(earlier, from, to);
            out.push_back(Record(to, from, i, ""));
        } else {
            LineEnds(next, from, to);
            out.push_back(Record(from, to, next, next % 4 ? "" : "1"));
            ++next;
        }
    }
    return out;
}

void BM_ReadLineRecords(benchmark::State& state) {
    BenchJob job;
    const std::vector<std::string> records = Records();
    int64_t filed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = job.NewStore();
        state.ResumeTiming();
        ReducedLine reader;
        int32_t counter = 0;
        for (const std::string& record : records) filed += reader.ReadFromRecord(record, counter);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    // Lines filed per pass: 27,000.
    state.counters["filed"] = static_cast<double>(filed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReadLineRecords)->Unit(benchmark::kMillisecond);

// 20,000 lines new to the job and 10,000 over lines it holds (of kind 9):
// half with the same number, half with another.
void BM_StoreLines(benchmark::State& state) {
    BenchJob job;
    constexpr int kReplacing = kRecords / 3;
    int64_t filed = 0;
    int64_t deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = job.NewStore();
        std::vector<Station*> stations;
        stations.reserve(kStations);
        for (int s = 0; s < kStations; ++s) stations.push_back(store->FindStation(StationName(s)));
        for (int k = 0; k < kReplacing; ++k) {
            int from = 0, to = 0;
            LineEnds(k * 3, from, to);
            auto* held = new ReducedLine;
            held->SetFromStation(StationName(from));
            held->SetToStation(StationName(to));
            held->SetNumber(k + 1);
            held->SetKind(kLineDirect);
            store->AddLine(held);
        }
        std::vector<std::unique_ptr<ReducedLine>> lines;
        lines.reserve(kRecords);
        for (int k = 0; k < kRecords; ++k) {
            int from = 0, to = 0;
            LineEnds(k, from, to);
            auto line = std::make_unique<ObservedLine>();
            line->SetFromStation(stations[static_cast<size_t>(from)]->GetName());
            line->SetToStation(stations[static_cast<size_t>(to)]->GetName());
            // Lines over held ones take the held number every other time.
            const bool over = k % 3 == 0;
            line->SetNumber(over && (k / 3) % 2 == 0 ? k / 3 + 1 : 100000 + k);
            line->SetKind(kLineObserved);
            lines.push_back(std::move(line));
        }
        state.ResumeTiming();
        for (auto& line : lines) {
            if (line->StoreInJob()) {
                line.release();
                ++filed;
            }
        }
        state.PauseTiming();
        deleted += static_cast<int64_t>(store->GetDeletedLineCount());
        lines.clear();
        store.reset();
        state.ResumeTiming();
    }
    // Lines filed per pass: all 30,000.
    state.counters["filed"] = static_cast<double>(filed) / static_cast<double>(state.iterations());
    state.counters["deleted"] =
        static_cast<double>(deleted) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StoreLines)->Unit(benchmark::kMillisecond);

}  // namespace
