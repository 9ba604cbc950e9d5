// The texts of a large job's lines: for each of 30,000 lines the compact and
// the spaced text of its bearing and the text of its distance, as reports and
// plan labels form them. Target: under 200 ms for all of them on one core.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Angle.h"
#include "model/Length.h"
#include "model/Workspace.h"

namespace {

constexpr int kLines = 30000;

struct Line {
    Angle bearing;
    Length distance;
};

// Deterministic bearings and distances spread over the circle.
std::vector<Line> MakeLines() {
    std::vector<Line> lines(kLines);
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    for (Line& line : lines) {
        const double degrees = next() % 360;
        const double minutes = next() % 60;
        const double seconds = next() % 60;
        line.bearing.SetValueAndUnit(degrees + minutes / 100.0 + seconds / 10000.0, kAnglePacked);
        line.bearing.SetAnnotation(next() % 4 == 0 ? kAngleComputed : 0);
        line.distance.SetLengthAndUnit(1.0 + next() / 100.0, kMetre);
        line.distance.SetAnnotation(next() % 4 == 0 ? kLengthComputed : 0);
    }
    return lines;
}

void BM_LineTexts(benchmark::State& state) {
    Workspace workspace;
    auto job = std::make_unique<JobInfo>();
    job->SetSurveyClass(kSurveyClassFirst);  // bearings to 10 seconds
    workspace.SetJobInfo(std::move(job));
    SetWorkspace(&workspace);
    const std::vector<Line> lines = MakeLines();

    std::string text;
    for (auto _ : state) {
        size_t total = 0;
        for (const Line& line : lines) {
            line.bearing.GetText(text);
            total += text.size();
            line.bearing.GetSpacedText(text);
            total += text.size();
            line.distance.GetText(text);
            total += text.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    SetWorkspace(nullptr);
}
BENCHMARK(BM_LineTexts)->Unit(benchmark::kMillisecond);

}  // namespace
