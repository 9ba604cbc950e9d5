// The stroke font at work: laying out and drawing the labels of a large
// plan, 20,000 labels of a bearing with its degree sign, a distance and a
// lot number, through a device that only counts (target: under 250 ms);
// and loading the shipped font file at start-up (target: under 5 ms).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/CountingDevice.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/TextDrv.h"
#include "platform/Format.h"

namespace {

constexpr int kLabels = 20000;

struct Label {
    double x;
    double y;
    double angle;
    std::string bearing;
    std::string distance;
    std::string lot;
};

// The seed is fixed, so repeated runs of one build lay out the same labels and their times can be
// compared.
std::vector<Label> MakeLabels() {
    std::vector<Label> labels(kLabels);
    uint32_t seed = 4711;
    auto next = [&seed] {
        // The product wraps modulo 2^32. The low bits of such a generator repeat quickly, so the
        // lowest 8 are shifted out and the next 16 give 0 to 65535.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    for (int i = 0; i < kLabels; ++i) {
        Label& label = labels[static_cast<size_t>(i)];
        label.x = 400000.0 + next();
        label.y = 300000.0 + next();
        label.angle = (next() % 628) / 100.0;
        // The % after \xB0 ends the hex escape; a hex digit there would be read as part of it.
        // Values 7, 5 and 9 print 7, the degree byte, then 05'09".
        label.bearing = Format("%u\xB0%02u'%02u\"", next() % 360, next() % 60, next() % 60);
        // Ranges from 1.000 to 656.350 (65535 / 100 + 1).
        label.distance = Format("%.3f", 1.0 + next() / 100.0);
        label.lot = Format("%d", 1000 + i);
    }
    return labels;
}

void BM_DrawPlanLabels(benchmark::State& state) {
    Workspace workspace;
    SetWorkspace(&workspace);
    TextDrv& font = workspace.GetTextDrv();
    // Loaded before the timed loop and before the device is swapped, so a failure has only the
    // workspace pointer to undo.
    if (font.LoadFontFile() != 1) {
        state.SkipWithError("font file not found");
        SetWorkspace(nullptr);
        return;
    }
    const std::vector<Label> labels = MakeLabels();
    auto device = std::make_unique<CountingDevice>();
    // Taken before the move empties device; valid only while the counting device stays installed.
    CountingDevice* counting = device.get();
    auto previous = SetOutputDevice(std::move(device));
    for (auto _ : state) {
        for (const Label& label : labels) {
            font.SetTextStyle(2.0, label.angle, 14, 3);
            font.DrawString(label.x, label.y, label.bearing);
            font.SetTextStyle(2.0, label.angle, 6, 3);
            font.DrawString(label.x, label.y, label.distance);
            font.SetTextStyle(3.5, 0.0, 6, 3);
            font.DrawString(label.x, label.y, label.lot);
        }
        benchmark::DoNotOptimize(counting->m_checksum);
    }
    // The counts add up over all iterations, hence the division.
    state.counters["points/run"] =
        static_cast<double>(counting->CountOf(CountingDevice::kAddPoint)) /
        static_cast<double>(state.iterations());
    state.counters["polylines/run"] =
        static_cast<double>(counting->CountOf(CountingDevice::kDrawPointList)) /
        static_cast<double>(state.iterations());
    // The counters are read before this, as counting must not be used afterwards. The workspace is
    // a local, so its global pointer is cleared too.
    SetOutputDevice(std::move(previous));
    SetWorkspace(nullptr);
}
BENCHMARK(BM_DrawPlanLabels)->Unit(benchmark::kMillisecond);

void BM_LoadFontFile(benchmark::State& state) {
    for (auto _ : state) {
        // A new object each time, so its construction and destruction are timed with the load.
        TextDrv font;
        if (font.LoadFontFile() != 1) {
            state.SkipWithError("font file not found");
            return;
        }
        benchmark::DoNotOptimize(font.GetGlyphCount());
    }
}
BENCHMARK(BM_LoadFontFile)->Unit(benchmark::kMillisecond);

}  // namespace
