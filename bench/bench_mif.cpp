// MapInfo export and import and the transfer file on generated jobs.
// Targets (Release build, two cores):
//  - MIF command over 10 drawings of 10,000 features each, in a job of
//    3,000 lots: under 2 s.
//  - Import of a 500,000-object pair with one label column, labelled: under
//    10 s, at least twice as fast as ogr2ogr converting the same pair to
//    FlatGeobuf in the same run (counter ogr_ratio <= ogr_ratio_target, 0.5),
//    the process's resident memory growing by at most 2.5 times the size of
//    the .mif and .mid while importing (counter mem_ratio <= mem_ratio_target).
//    The growth is the peak resident size (VmHWM, started afresh through
//    /proc/self/clear_refs) less the resident size before, the drawing made
//    still held; drawing_MiB is the heap the drawing holds afterwards
//    (mallinfo2, with the object pools' blocks), work_ratio what the import
//    needed beyond it.
//  - All Lots of a job of 20,000 stations, 30,000 lines, 3,000 lots and 300
//    connection lines: under 0.5 s.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/MifExport.h"
#include "output/MifReader.h"
#include "output/TransferFile.h"
#include "platform/Format.h"
#include "platform/Launcher.h"
#include "platform/ObjectPool.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kColumns = 200;  // stations per row
constexpr int kRows = 100;
constexpr int kVerticalColumns = 102;  // columns with upright lines
constexpr double kSpacing = 20.0;
constexpr double kOriginX = 400000.0;
constexpr double kOriginY = 300000.0;
constexpr int kLots = 3000;
constexpr int kConnectionLines = 300;
constexpr int kDrawings = 10;
constexpr int kFeaturesPerDrawing = 10000;
constexpr int kImportObjects = 500000;

fs::path BenchFolder(const char* what) {
    const fs::path folder =
        fs::temp_directory_path() / (std::string("vlx-bench-") + what + "-" + std::to_string(getpid()));
    fs::create_directories(folder);
    return folder;
}

std::string StationName(int column, int row) { return Format("S%d_%d", column, row); }

// A job on a grid of stations: every level line, upright lines in the first
// columns, square lots over those, connection lines along the bottom row.
struct GridJob {
    explicit GridJob(const fs::path& folder) {
        SetWorkspace(&workspace);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        std::string text = folder.string();
        workspace.SetJobFolder(text);
        workspace.SetJobNameAsRecorded("BENCH");
        SetMapObj(&store);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                auto* station = new Station(StationName(c, r));
                station->SetCoordinates(kOriginX + kSpacing * c, kOriginY + kSpacing * r);
                station->SetStatus(kStationFixed);
                store.AddStation(station);
            }
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c + 1 < kColumns; ++c) AddLine(c, r, c + 1, r, 90.0);
        for (int c = 0; c < kVerticalColumns; ++c)
            for (int r = 0; r + 1 < kRows; ++r) AddLine(c, r, c, r + 1, 0.0);
        for (int n = 0; n < kLots; ++n) {
            const int c = n % (kVerticalColumns - 1);
            const int r = n / (kVerticalColumns - 1);
            auto* lot = new Lot(n + 1);
            lot->SetRoute(StationName(c, r) + "," + StationName(c + 1, r) + "," +
                          StationName(c + 1, r + 1) + "," + StationName(c, r + 1) + "," +
                          StationName(c, r));
            lot->SetArea(kSpacing * kSpacing);
            lot->AddToJob();
        }
        for (int n = 0; n < kConnectionLines; ++n) {
            auto* connection = new ConnectionLine(std::to_string(n + 1));
            connection->SetRoute(StationName(n % (kColumns - 1), kRows - 1) + "," +
                                 StationName(n % (kColumns - 1) + 1, kRows - 1));
            connection->AddToJob();
        }
    }
    ~GridJob() {
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
    void AddLine(int c1, int r1, int c2, int r2, double bearing) {
        auto* line = new ReducedLine;
        line->SetFromStation(StationName(c1, r1));
        line->SetToStation(StationName(c2, r2));
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(kSpacing, kMetre);
        line->SetNumber(++lines);
        line->SetKind(kLineObserved);
        store.AddLine(line);
    }

    Workspace workspace;
    MapObj store;
    int lines = 0;
};

// A drawing of 6,000 points and 4,000 lines of two to four of them over
// the job's area.
void FillDrawing(GraphicContainer& drawing, uint32_t seed) {
    drawing.SetExtent(kOriginX, kOriginY, kOriginX + kSpacing * kColumns, kOriginY + kSpacing * kRows);
    std::vector<Discrete*> points;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    for (int i = 0; i < 6000; ++i) {
        auto* point = new Discrete(kOriginX + kSpacing * kColumns * next() / 65536.0,
                                   kOriginY + kSpacing * kRows * next() / 65536.0);
        drawing.AddPoint(point);
        points.push_back(point);
    }
    for (int i = 0; i < 4000; ++i) {
        auto* line = new Linear;
        const int vertices = 2 + static_cast<int>(next() % 3);
        const size_t start = next() % points.size();
        for (int v = 0; v < vertices; ++v) {
            Discrete* point = points[(start + v * 7u) % points.size()];
            line->AddVertex(point->GetLocation());
            point->AttachLine(line);
        }
        drawing.AddLine(line);
    }
}

void BM_MifCommand(benchmark::State& state) {
    const fs::path folder = BenchFolder("mif");
    GridJob job(folder);
    for (int d = 0; d < kDrawings; ++d) {
        auto* drawing = new GraphicContainer(Format("D%d", d));
        FillDrawing(*drawing, 4711u + d);
        job.store.AddGraphicContainer(drawing);
    }
    for (auto _ : state)
        if (RunMifCommand() != 1) state.SkipWithError("the MIF command failed");
    fs::remove_all(folder);
}
BENCHMARK(BM_MifCommand)->Unit(benchmark::kMillisecond)->Iterations(3);

// A figure in kB of /proc/self/status ("VmRSS", "VmHWM"); 0 when missing.
double StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
    return 0.0;
}

// Starts the peak resident figure (VmHWM) afresh from the current one, so
// that the peak read afterwards belongs to what runs in between; false
// where the kernel does not allow it.
bool ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// Bytes the heap has handed out and not taken back, with the blocks the
// drawing objects' pools hold (mapped apart from the heap).
double HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd + object_pool::HeldBytes());
}

// A pair of every object kind over a 50 km district, one label column.
void WritePair(const fs::path& base) {
    FILE* mif = std::fopen((base.string() + ".mif").c_str(), "wb");
    FILE* mid = std::fopen((base.string() + ".mid").c_str(), "wb");
    std::fputs("Version 300\nCharset \"WindowsLatin1\"\nDelimiter \",\"\n"
               "CoordSys NonEarth Units \"m\" Bounds (0, 0) (50000, 50000)\n"
               "Columns 1\n  Name Char(20)\nData\n\n",
               mif);
    uint32_t seed = 52;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    auto coordinate = [&] { return 50000.0 * next() / 65536.0; };
    for (int i = 0; i < kImportObjects; ++i) {
        const double x = coordinate();
        const double y = coordinate();
        switch (i % 10) {
            case 0: case 1: case 2: case 3:
                std::fprintf(mif, "Point %.3f %.3f\n    Symbol (40,0,12)\n", x, y);
                break;
            case 4: case 5:
                std::fprintf(mif, "Line %.3f %.3f %.3f %.3f\n    Pen (1,2,0)\n", x, y, x + 15.0, y + 5.0);
                break;
            case 6: case 7: case 8: {
                const int n = 2 + static_cast<int>(next() % 4);
                std::fprintf(mif, "Pline %d\n", n);
                for (int v = 0; v < n; ++v) std::fprintf(mif, "%.3f %.3f\n", x + 10.0 * v, y + 3.0 * v);
                std::fputs("    Pen (1,2,0)\n", mif);
                break;
            }
            default:
                std::fprintf(mif, "Region  1\n  5\n%.3f %.3f\n%.3f %.3f\n%.3f %.3f\n%.3f %.3f\n%.3f %.3f\n"
                             "    Pen (1,2,0)\n    Brush (2,16777215,16777215)\n    Center %.3f %.3f\n",
                             x, y, x, y + 20, x + 20, y + 20, x + 20, y, x, y, x + 10, y + 10);
                break;
        }
        std::fprintf(mid, "\"LOT %d\"\n", i);
    }
    std::fclose(mif);
    std::fclose(mid);
}

void BM_ImportPair(benchmark::State& state) {
    const fs::path folder = BenchFolder("mifimport");
    const fs::path base = folder / "district";
    WritePair(base);
    Workspace workspace;
    SetWorkspace(&workspace);
    const double pairBytes = static_cast<double>(fs::file_size(base.string() + ".mif") +
                                                 fs::file_size(base.string() + ".mid"));
    double importSeconds = 0.0;
    double ogrSeconds = 0.0;
    double growthBytes = 0.0;
    double drawingBytes = 0.0;
    bool ogrRan = false;
    for (auto _ : state) {
        auto drawing = std::make_unique<GraphicContainer>("district");
        const bool peakReset = ResetPeakResident();
        const double residentBefore = StatusKiB("VmRSS");
        const double heapBefore = HeapInUse();
        const auto start = Clock::now();
        {
            MifReader reader;
            reader.OpenPath(base.string() + ".mif");
            std::vector<std::string> columns;
            reader.ReadColumns(columns);
            reader.ChooseColumn(0);
            reader.ReadObjects(*drawing);
        }
        importSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(importSeconds);
        // The drawing is still held: the peak covers the files read, the
        // reader's work and the drawing made.
        const double peak = peakReset ? StatusKiB("VmHWM") : StatusKiB("VmRSS");
        growthBytes = (peak - residentBefore) * 1024.0;
        drawingBytes = HeapInUse() - heapBefore;
        // Freeing the drawing is not part of the import.
        drawing.reset();

        const fs::path converted = folder / "district.fgb";
        fs::remove(converted);
        ProcessLauncher launcher;
        const auto ogrStart = Clock::now();
        const RunResult run = launcher.RunAndWait(
            "ogr2ogr", {"-f", "FlatGeobuf", converted.string(), base.string() + ".mif"},
            std::chrono::minutes(10));
        ogrSeconds = std::chrono::duration<double>(Clock::now() - ogrStart).count();
        ogrRan = run.end == RunEnd::kEnded && run.exitCode == 0;
    }
    SetWorkspace(nullptr);
    if (!ogrRan) state.SkipWithError("ogr2ogr did not convert the pair (scripts/setup-deps)");
    state.counters["import_s"] = importSeconds;
    state.counters["ogr2ogr_s"] = ogrSeconds;
    state.counters["ogr_ratio"] = ogrSeconds > 0.0 ? importSeconds / ogrSeconds : 0.0;
    state.counters["ogr_ratio_target"] = 0.5;
    state.counters["pair_MiB"] = pairBytes / (1024.0 * 1024.0);
    state.counters["growth_MiB"] = growthBytes / (1024.0 * 1024.0);
    state.counters["mem_ratio"] = growthBytes / pairBytes;
    state.counters["mem_ratio_target"] = 2.5;
    state.counters["drawing_MiB"] = drawingBytes / (1024.0 * 1024.0);
    state.counters["work_ratio"] = (growthBytes - drawingBytes) / pairBytes;
    fs::remove_all(folder);
}
BENCHMARK(BM_ImportPair)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_TransferAllLots(benchmark::State& state) {
    const fs::path folder = BenchFolder("xfile");
    GridJob job(folder);
    for (auto _ : state)
        if (TransferAllLots() != 1) state.SkipWithError("the transfer file was not written");
    fs::remove_all(folder);
}
BENCHMARK(BM_TransferAllLots)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
