// The exchange files of a district-office job: 20,000 stations (2,000
// fixed, with marks), 30,000 lines, 3,000 lots, 500 traverses and 300
// connection lines. Generate CP Data (.pob and .tps, target under 150 ms),
// Generate Merge File (.ifo, .ln, .blc, under 300 ms) and reading those
// merge files into an empty job (under 1 s).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "compute/Traverse.h"
#include "entry/InputProcessor.h"
#include "entry/TextFileReader.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/ReportFiles.h"
#include "platform/Format.h"
#include "tests/support/TempFolder.h"
#include "varlo/ExchangeFile.h"
#include "varlo/FileSetWriter.h"
#include "varlo/LineRecords.h"
#include "varlo/MergeInfo.h"
#include "varlo/RouteBlocks.h"

namespace {

constexpr int kStations = 20000;
constexpr int kFixed = 2000;
constexpr int kLines = 30000;
constexpr int kLots = 3000;
constexpr int kTraverses = 500;
constexpr int kConnectionLines = 300;

std::string StationName(int i) { return Format("STN%05d", i % kStations); }

std::string Route(int first, int count, bool closed) {
    std::string route;
    for (int i = 0; i < count; ++i) route += (i ? "," : "") + StationName(first + i);
    return closed ? route + "," + StationName(first) : route;
}

// The program-wide workspace and store for one job in a temporary folder.
struct Job {
    Workspace workspace;
    std::unique_ptr<MapObj> store = std::make_unique<MapObj>();
    TempFolder folder{"vlx-bench"};

    explicit Job(bool filled) {
        SetWorkspace(&workspace);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        std::string path = folder.path().string();
        workspace.SetJobFolder(path);
        workspace.SetJobName("big");
        SetMapObj(store.get());
        if (filled) Fill();
    }
    ~Job() {
        store.reset();
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
    void Fill() {
        for (int i = 0; i < kStations; ++i) {
            auto* station = new Station(StationName(i));
            if (i % 10 == 0) {
                station->SetCoordinates(300000.0 + i, 500000.0 + i);
                station->SetStatus(kStationFixed);
                // Stone numbers a line record's ten columns hold: the
                // writers refuse a longer pair ("10000/10001").
                station->SetMarkerText("BKL", Format("%d", i / 10), Format("%d", i / 10 + 1));
            }
            store->AddStation(station);
        }
        for (int i = 0; i < kLines; ++i) {
            auto* line = new ReducedLine();
            line->SetFromStation(StationName(i));
            line->SetToStation(StationName(i + 1 + i / kStations));
            line->SetBearing(45.3015, 3);
            line->SetDistance(20.125, 0);
            line->SetNumber(kLines - i);
            line->SetKind(kLineObserved);
            store->AddLine(line);
        }
        for (int i = 1; i <= kTraverses; ++i) {
            auto* traverse = new Traverse(Format("%d", i));
            traverse->SetRoute(Route(i * 37, 30, false));
            traverse->AddToJob();
        }
        for (int i = 1; i <= kConnectionLines; ++i) {
            auto* line = new ConnectionLine(Format("%d", i));
            line->SetRoute(Route(i * 53, 12, false));
            line->AddToJob();
        }
        for (int i = 1; i <= kLots; ++i) {
            auto* lot = new Lot(Format("%d", i), i);
            lot->SetRoute(Route(i * 6, 6, true));
            lot->AddToJob();
        }
    }
};

// False, with the benchmark ended in error, when a set was not written;
// the loop then ends too.
bool Written(benchmark::State& state, bool written) {
    if (!written) state.SkipWithError("file not written");
    return written;
}

// Generate CP Data To Field System: the .pob and .tps set, as the command
// writes it (column check in force).
void BM_GenerateCpData(benchmark::State& state) {
    Job job(true);
    for (auto _ : state)
        if (!Written(state, WriteFieldSystemFileSet())) break;
}
BENCHMARK(BM_GenerateCpData)->Unit(benchmark::kMillisecond)->Iterations(10);

// Generate Merge File: the .ifo, .ln and .blc set, as the command writes it.
void BM_GenerateMergeFile(benchmark::State& state) {
    Job job(true);
    for (auto _ : state)
        if (!Written(state, WriteMergeFileSet())) break;
}
BENCHMARK(BM_GenerateMergeFile)->Unit(benchmark::kMillisecond)->Iterations(10);

void Read(const std::filesystem::path& path) {
    SetInputProcessor(std::make_unique<TextFileReader>());
    theInputProcessor().Open(path.string());
}

void BM_ReadMergeFileIntoEmptyJob(benchmark::State& state) {
    static TempFolder files("vlx-bench");
    static const bool written = [] {
        Job source(true);
        if (!WriteMergeFileSet()) return false;
        for (const char* ext : {".ifo", ".ln", ".blc"})
            std::filesystem::copy_file(source.folder.path() / (std::string("big") + ext),
                                       files.path() / (std::string("big") + ext));
        return true;
    }();
    if (!Written(state, written)) return;
    for (auto _ : state) {
        state.PauseTiming();
        auto job = std::make_unique<Job>(false);
        state.ResumeTiming();

        Read(files.path() / "big.ifo");
        ReadMergeInfoFile();
        theInputProcessor().Close();
        Read(files.path() / "big.ln");
        ReadMergeLineFile();
        Read(files.path() / "big.blc");
        theInputProcessor().ImportPmxRoutes();
        theInputProcessor().Close();

        state.PauseTiming();
        const MapObj& store = *job->store;
        const bool whole = store.GetLines().size() == kLines && store.GetLots().size() == kLots &&
                           store.GetTraverses().size() == kTraverses &&
                           store.GetConnectionLines().size() == kConnectionLines;
        job.reset();
        SetInputProcessor(nullptr);
        // An error ends the loop with the timer stopped.
        if (!whole) {
            state.SkipWithError("definitions lost");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadMergeFileIntoEmptyJob)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
