// Exports and transfers of the large drawing of the index benchmarks
// (bench/LargeDrawing.h), to counting devices. Targets:
//  - the DXF content of the drawing: under 300 ms;
//  - the MapInfo lines and points (kinds 1 and 2): under 200 ms;
//  - a whole copy into another drawing: under 1 s;
//  - duplicate removal with 10,000 coincident pairs: under 1 s;
//  - a GENIO file of 20,000 rows: under 0.5 s.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "bench/LargeDrawing.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/ReportDevice.h"
#include "platform/FileDialog.h"

namespace {

using namespace large_drawing;

// Counts the DXF and MOSS calls and sums a little of each.
class CountingExportDevice : public OutputDevice {
public:
    int16_t GetDeviceType() const override { return kDeviceDxf; }
    // Has no coordinate to add to the sum, so it is only counted, as is the end of a sequence.
    void BeginDxfPolyline(const std::string&) override { ++m_calls; }
    void WriteDxfVertex(const std::string&, double x, double, double) override { Tally(x); }
    void WriteDxfPoint(const std::string&, double x, double, double) override { Tally(x); }
    void WriteDxfLine(const std::string&, double x1, double, double, double) override { Tally(x1); }
    void WriteDxfDashedLine(const std::string&, double x1, double, double, double, double, double,
                            uint8_t) override {
        Tally(x1);
    }
    void WriteDxfStyledLine(const std::string&, double x1, double, double, double, double,
                            double) override {
        Tally(x1);
    }
    void EndDxfSequence() override { ++m_calls; }
    void WriteDxfTextStyled(const std::string&, double x, double, double, double,
                            const std::string&, int32_t) override {
        Tally(x);
    }
    void WriteDxfText(const std::string&, double x, double, double, double,
                      const std::string& text) override {
        // The text length joins the sum, so the string itself is looked at and not just its
        // position.
        Tally(x + static_cast<double>(text.size()));
    }
    void WriteDxfCircle(const std::string&, double x, double, double) override { Tally(x); }
    void WriteDxfPolyline(const std::string&, double x, double, double, uint8_t) override {
        Tally(x);
    }
    int16_t WriteText(std::string_view text) override {
        Tally(static_cast<double>(text.size()));
        return 1;
    }

    // Runs on from the creation of the device and is never set back, so a figure per pass needs a
    // division by the iterations.
    int64_t m_calls = 0;
    double m_checksum = 0.0;

private:
    // Takes one value from each call, which makes the sum depend on the data passed. Handing that
    // sum to DoNotOptimize keeps the work from being dropped.
    void Tally(double value) {
        ++m_calls;
        m_checksum += value;
    }
};

// A report device that counts the bytes it is given.
class CountingReport : public ReportDevice {
public:
    int16_t WriteText(std::string_view line) override {
        m_bytes += static_cast<int64_t>(line.size());
        return 1;
    }
    int64_t m_bytes = 0;
};

// Sets up the workspace and the counting device before the drawing is filled, and keeps the
// earlier device so that it can be put back. Whatever filing might write would also reach the
// counting device.
struct ExportFixture {
    ExportFixture() {
        SetWorkspace(&workspace);
        workspace.SetVersionRead(kJobFileVersion);
        auto counting = std::make_unique<CountingExportDevice>();
        // The plain pointer is taken before the move, since `counting` is empty afterwards. It
        // stays valid until the destructor puts the earlier device back.
        device = counting.get();
        previous = SetOutputDevice(std::move(counting));
        features = MakeFeatures();
        drawing = std::make_unique<GraphicContainer>("BENCH DRAWING");
        File(*drawing, features);
    }
    ~ExportFixture() {
        // The drawing goes first, while the workspace and the device it was built under are still
        // in place.
        drawing.reset();
        SetOutputDevice(std::move(previous));
        SetWorkspace(nullptr);
    }
    Workspace workspace;
    CountingExportDevice* device = nullptr;
    std::unique_ptr<OutputDevice> previous;
    Features features;
    std::unique_ptr<GraphicContainer> drawing;
};

void BM_DxfContent(benchmark::State& state) {
    ExportFixture fx;
    for (auto _ : state) fx.drawing->WriteDxfTexts();
    // Read after the loop, when the number of iterations is final.
    state.counters["calls"] = static_cast<double>(fx.device->m_calls) / state.iterations();
    benchmark::DoNotOptimize(fx.device->m_checksum);
}
BENCHMARK(BM_DxfContent)->Unit(benchmark::kMillisecond);

void BM_MifLinesAndPoints(benchmark::State& state) {
    ExportFixture fx;
    // Both reports serve all passes and only add up bytes, so the total is divided by the
    // iterations below.
    CountingReport mif;
    CountingReport mid;
    for (auto _ : state) {
        fx.drawing->WriteMifRegions(mif, mid, 1);
        fx.drawing->WriteMifRegions(mif, mid, 2);
    }
    state.counters["bytes"] = static_cast<double>(mif.m_bytes + mid.m_bytes) / state.iterations();
}
BENCHMARK(BM_MifLinesAndPoints)->Unit(benchmark::kMillisecond);

void BM_CopyContents(benchmark::State& state) {
    ExportFixture fx;
    for (auto _ : state) {
        // A new target each time, so every copy goes into an empty drawing. Creating it is timed,
        // freeing it is not.
        auto target = std::make_unique<GraphicContainer>("COPY");
        fx.drawing->CopyContentsTo(*target);
        benchmark::DoNotOptimize(target->GetCells().size());
        state.PauseTiming();
        target.reset();
        // The timer has to be running again when the pass ends, because the next one starts with
        // timed work.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyContents)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10,000 points each 0.01 m from a point of the drawing, each with a
// two-point line that doubles one of the drawing's lines once merged.
void BM_EliminateDuplicates(benchmark::State& state) {
    Workspace workspace;
    SetWorkspace(&workspace);
    auto previous = SetOutputDevice(std::make_unique<CountingExportDevice>());
    for (auto _ : state) {
        // Removal changes the drawing, so each pass builds a new one outside the timing and cannot
        // share a fixture.
        state.PauseTiming();
        Features f = MakeFeatures();
        auto drawing = std::make_unique<GraphicContainer>("BENCH");
        File(*drawing, f);
        for (int i = 0; i < 10000; ++i) {
            // Steps of 7 keep the groups apart: i = 1 uses points 7 and 10, i = 2 uses 14 and 17.
            // The highest index is 69,996, within the 100,000 points of the drawing.
            Discrete* near = f.points[static_cast<size_t>(i) * 7u];
            double x = 0.0;
            double y = 0.0;
            near->GetLocation(x, y);
            auto* twin = new Discrete(x + 0.01, y + 0.01);
            drawing->AddPoint(twin);
            Discrete* other = f.points[static_cast<size_t>(i) * 7u + 3u];
            // Two lines run to the same far point, one from the original and one from its twin.
            // Once the twin is merged into the original they join the same two points, so one of
            // them is surplus. This adds 20,000 lines in all.
            for (Discrete* end : {near, twin}) {
                auto* line = new Linear;
                // This form of GetLocation() passes the point's location itself, not a pair of
                // numbers, and is called after the twin has been added to the drawing.
                line->AppendVertex(end->GetLocation());
                line->AppendVertex(other->GetLocation());
                drawing->AddLine(line);
            }
        }
        state.ResumeTiming();
        drawing->EliminateDuplicateLines();
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    SetOutputDevice(std::move(previous));
    SetWorkspace(nullptr);
}
BENCHMARK(BM_EliminateDuplicates)->Unit(benchmark::kMillisecond)->Iterations(3);

// 2,000 strings of ten rows of one point each.
void BM_GenioImport(benchmark::State& state) {
    Workspace workspace;
    SetWorkspace(&workspace);
    auto previous = SetOutputDevice(std::make_unique<CountingExportDevice>());
    // The process number in the name keeps benchmarks running at the same time from overwriting
    // each other's file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vlx-bench-genio-" + std::to_string(::getpid()) + ".mos");
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fputs("GENIO GROUND\n", file);
        // The file is written once, ahead of the timed loop. The first column steps with the
        // string and the second with the row, from 400000 and 300000, so no two of the 20,000 rows
        // share a position.
        for (int s = 0; s < 2000; ++s) {
            std::fputs("080,BC01,    ,5=       0.0,       0.0,       3\n", file);
            for (int r = 0; r < 10; ++r)
                std::fprintf(file, "%12.3lf %11.3lf %11.3lf\n", 400000.0 + s, 300000.0 + r, 1.5);
            std::fputs("0 0 0\n", file);
        }
        std::fputs("999\n", file);
        std::fclose(file);
    }
    FakeFileDialogService dialogs;
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = std::make_unique<GraphicContainer>("GENIO");
        // ImportGenio() takes no path, so the name is queued as the file dialog's answer, one for
        // each import.
        dialogs.m_answers.push_back(path.string());
        state.ResumeTiming();
        benchmark::DoNotOptimize(drawing->ImportGenio());
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    // Removed only after the last pass, since every import reads the same file.
    std::filesystem::remove(path);
    SetOutputDevice(std::move(previous));
    SetWorkspace(nullptr);
}
BENCHMARK(BM_GenioImport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
