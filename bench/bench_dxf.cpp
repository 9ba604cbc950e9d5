// DXF import and export on generated files. Targets (Release build, two
// cores):
//  - Import of 1,000,000 entities (LINE, LWPOLYLINE, POLYLINE, POINT,
//    TEXT, MTEXT) on 20 layers of a 50 km district whose lines share their
//    vertices: under 15 s, at least twice as fast as ogr2ogr converting the
//    same file to FlatGeobuf in the same run (counter ogr_ratio <= 0.5),
//    peak memory at most 2.5 times the file (counter mem_ratio <= 2.5).
//  - Closing the job after that import (the store and its 24 drawings
//    freed): under 0.5 s (counter close_s).
//  - A dense cell, 200,000 LINEs sharing their ends in one 1000 m cell: at
//    most twice the district's time per entity (counter us_per_entity).
//  - Export of a 100,000-feature drawing (and more: bench/LargeDrawing.h)
//    to a DXF file: under 1 s.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/LargeDrawing.h"
#include "drawing/GraphicContainer.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/StringList.h"
#include "model/Workspace.h"
#include "output/DxfReader.h"
#include "output/DxfWriter.h"
#include "platform/Launcher.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDistrictEntities = 1000000;
constexpr int kDistrictLayers = 20;
constexpr double kDistrictSide = 50000.0;
// Vertices lie on a 25 m grid of nodes, so that lines meet at shared ends.
constexpr double kNodeStep = 25.0;
constexpr int kDenseLines = 200000;

fs::path BenchFolder() {
    const fs::path folder = fs::temp_directory_path() / ("vlx-bench-dxf-" + std::to_string(getpid()));
    fs::create_directories(folder);
    return folder;
}

class DxfText {
public:
    explicit DxfText(const fs::path& path) : m_file(std::fopen(path.c_str(), "wb")) {}
    ~DxfText() {
        if (m_file) std::fclose(m_file);
    }
    void Group(int code, const char* value) { std::fprintf(m_file, "%d\n%s\n", code, value); }
    void Number(int code, double value) { std::fprintf(m_file, "%d\n%.3f\n", code, value); }
    void Int(int code, long value) { std::fprintf(m_file, "%d\n%ld\n", code, value); }

private:
    std::FILE* m_file;
};

// A node of the district's grid by its number.
void Node(uint64_t n, double& x, double& y) {
    const uint64_t perRow = static_cast<uint64_t>(kDistrictSide / kNodeStep);
    x = 400000.0 + static_cast<double>(n % perRow) * kNodeStep;
    y = 300000.0 + static_cast<double>((n / perRow) % perRow) * kNodeStep;
}

void WriteDistrict(const fs::path& path) {
    DxfText out(path);
    out.Group(0, "SECTION");
    out.Group(2, "HEADER");
    out.Group(9, "$ACADVER");
    out.Group(1, "AC1015");
    out.Group(0, "ENDSEC");
    out.Group(0, "SECTION");
    out.Group(2, "ENTITIES");
    uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return seed >> 33;
    };
    const uint64_t nodes = static_cast<uint64_t>(kDistrictSide / kNodeStep) *
                           static_cast<uint64_t>(kDistrictSide / kNodeStep);
    char layer[16];
    // Every other entity of a layer starts where the layer's last line
    // ended, so that lines share their vertices as a surveyed network does.
    uint64_t lastEnd[kDistrictLayers] = {};
    for (int i = 0; i < kDistrictEntities; ++i) {
        const int layerIndex = i % kDistrictLayers;
        std::snprintf(layer, sizeof layer, "LAYER%02d", layerIndex);
        const uint64_t random = next();
        const uint64_t start = (random & 1) ? lastEnd[layerIndex] : (random >> 1) % nodes;
        double x = 0.0;
        double y = 0.0;
        Node(start, x, y);
        switch (i % 6) {
            case 0: {
                double x2 = 0.0, y2 = 0.0;
                Node(start + 1, x2, y2);
                lastEnd[layerIndex] = start + 1;
                out.Group(0, "LINE");
                out.Group(8, layer);
                out.Number(10, x);
                out.Number(20, y);
                out.Number(30, 0.0);
                out.Number(11, x2);
                out.Number(21, y2);
                out.Number(31, 0.0);
                break;
            }
            case 1:
                out.Group(0, "LWPOLYLINE");
                out.Group(8, layer);
                out.Int(90, 4);
                out.Int(70, 0);
                lastEnd[layerIndex] = start + 3;
                for (uint64_t v = 0; v < 4; ++v) {
                    Node(start + v, x, y);
                    out.Number(10, x);
                    out.Number(20, y);
                }
                break;
            case 2:
                out.Group(0, "POLYLINE");
                out.Group(8, layer);
                out.Int(66, 1);
                out.Int(70, 0);
                // Vertices 175 m apart, along a row of nodes.
                lastEnd[layerIndex] = start + 14;
                for (uint64_t v = 0; v < 3; ++v) {
                    Node(start + v * 7, x, y);
                    out.Group(0, "VERTEX");
                    out.Group(8, layer);
                    out.Number(10, x);
                    out.Number(20, y);
                    out.Number(30, 0.0);
                }
                out.Group(0, "SEQEND");
                break;
            case 3:
                out.Group(0, "POINT");
                out.Group(8, layer);
                out.Number(10, x);
                out.Number(20, y);
                out.Number(30, 0.0);
                break;
            case 4:
                out.Group(0, "TEXT");
                out.Group(8, layer);
                out.Number(10, x + 2.0);
                out.Number(20, y + 2.0);
                out.Number(40, 2.5);
                out.Group(1, "LOT 12345");
                out.Number(50, 30.0);
                break;
            default:
                out.Group(0, "MTEXT");
                out.Group(8, layer);
                out.Number(10, x + 4.0);
                out.Number(20, y + 4.0);
                out.Number(40, 2.0);
                out.Group(1, "PT 1234");
                break;
        }
    }
    out.Group(0, "ENDSEC");
    out.Group(0, "EOF");
}

void WriteDenseCell(const fs::path& path) {
    DxfText out(path);
    out.Group(0, "SECTION");
    out.Group(2, "ENTITIES");
    // 400 x 400 nodes 2.5 m apart inside one cell; line k joins node k and
    // node k + 1.
    constexpr int kPerRow = 400;
    auto node = [](int n, double& x, double& y) {
        x = 400000.5 + (n % kPerRow) * 2.495;
        y = 300000.5 + ((n / kPerRow) % kPerRow) * 2.495;
    };
    for (int i = 0; i < kDenseLines; ++i) {
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        node(i, x1, y1);
        node(i + 1, x2, y2);
        out.Group(0, "LINE");
        out.Group(8, "DENSE");
        out.Number(10, x1);
        out.Number(20, y1);
        out.Number(11, x2);
        out.Number(21, y2);
    }
    out.Group(0, "ENDSEC");
    out.Group(0, "EOF");
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct JobSetting {
    JobSetting() {
        SetWorkspace(&workspace);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        SetMapObj(store.get());
    }
    ~JobSetting() {
        store.reset();
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
    Workspace workspace;
    std::unique_ptr<MapObj> store = std::make_unique<MapObj>();
};

// Imports the file into a fresh job store: the seconds it took. Freeing
// the drawings is not part of the import: `closeSeconds`, when given, takes
// the seconds the job store took to go.
double TimedImport(const fs::path& path, JobSetting& job, double* closeSeconds = nullptr) {
    job.store = std::make_unique<MapObj>();
    SetMapObj(job.store.get());
    const auto start = Clock::now();
    ImportDxfFile(path.string());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto closing = Clock::now();
    job.store.reset();
    if (closeSeconds)
        *closeSeconds = std::chrono::duration<double>(Clock::now() - closing).count();
    SetMapObj(nullptr);
    return seconds;
}

void BM_ImportDistrict(benchmark::State& state) {
    const fs::path folder = BenchFolder();
    const fs::path input = folder / "district.dxf";
    WriteDistrict(input);
    const double fileMiB = static_cast<double>(fs::file_size(input)) / (1024.0 * 1024.0);
    JobSetting job;
    double importSeconds = 0.0;
    double closeSeconds = 0.0;
    double ogrSeconds = 0.0;
    bool ogrRan = false;
    for (auto _ : state) {
        importSeconds = TimedImport(input, job, &closeSeconds);
        state.SetIterationTime(importSeconds);
        const fs::path converted = folder / "district.fgb";
        fs::remove(converted);
        ProcessLauncher launcher;
        const auto start = Clock::now();
        const RunResult run = launcher.RunAndWait(
            "ogr2ogr", {"-f", "FlatGeobuf", converted.string(), input.string()},
            std::chrono::minutes(10));
        ogrSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        ogrRan = run.end == RunEnd::kEnded && run.exitCode == 0;
    }
    if (!ogrRan) state.SkipWithError("ogr2ogr did not convert the file (scripts/setup-deps)");
    state.counters["import_s"] = importSeconds;
    state.counters["ogr2ogr_s"] = ogrSeconds;
    state.counters["ogr_ratio"] = ogrSeconds > 0.0 ? importSeconds / ogrSeconds : 0.0;
    state.counters["ogr_ratio_target"] = 0.5;
    state.counters["us_per_entity"] = importSeconds * 1e6 / kDistrictEntities;
    state.counters["close_s"] = closeSeconds;
    state.counters["close_target_s"] = 0.5;
    state.counters["peak_MiB"] = PeakMiB();
    state.counters["file_MiB"] = fileMiB;
    state.counters["mem_ratio"] = PeakMiB() / fileMiB;
    state.counters["mem_ratio_target"] = 2.5;
    fs::remove_all(folder);
}
BENCHMARK(BM_ImportDistrict)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_ImportDenseCell(benchmark::State& state) {
    const fs::path folder = BenchFolder();
    const fs::path input = folder / "dense.dxf";
    WriteDenseCell(input);
    JobSetting job;
    double seconds = 0.0;
    for (auto _ : state) {
        seconds = TimedImport(input, job);
        state.SetIterationTime(seconds);
    }
    state.counters["us_per_entity"] = seconds * 1e6 / kDenseLines;
    fs::remove_all(folder);
}
BENCHMARK(BM_ImportDenseCell)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ExportDrawing(benchmark::State& state) {
    using namespace large_drawing;
    JobSetting job;
    job.workspace.SetVersionRead(kJobFileVersion);
    const Features features = MakeFeatures();
    auto* drawing = new GraphicContainer("BENCH DRAWING");
    File(*drawing, features);
    job.store->AddGraphicContainer(drawing);
    StringList chosen;
    chosen.Add("BENCH DRAWING");
    const fs::path folder = BenchFolder();
    const fs::path output = folder / "export.dxf";
    for (auto _ : state) GenerateDxfFile(output.string(), chosen);
    state.counters["MiB"] = static_cast<double>(fs::file_size(output)) / (1024.0 * 1024.0);
    state.counters["features"] = kPoints + kLines + kTexts;
    fs::remove_all(folder);
}
BENCHMARK(BM_ExportDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
