#include "platform/Format.h"

#include <benchmark/benchmark.h>

#include <string>

// Report and listing columns: one coordinate or distance per call.
static void BM_FormatFixed3(benchmark::State& state) {
    double value = 1234.5678;
    for (auto _ : state) {
        std::string s = Format("%.3lf", value);
        benchmark::DoNotOptimize(s);
        value += 0.0625;  // now and then an exact tie
    }
}
BENCHMARK(BM_FormatFixed3);

// A bearing as degrees, degree sign, minutes and seconds.
static void BM_FormatBearing(benchmark::State& state) {
    int seconds = 0;
    for (auto _ : state) {
        std::string s = Format("%3d%c%02d'%02d\"", seconds / 3600 % 360, 0xB0, seconds / 60 % 60, seconds % 60);
        benchmark::DoNotOptimize(s);
        seconds += 37;
    }
}
BENCHMARK(BM_FormatBearing);

static void BM_ParseDouble(benchmark::State& state) {
    const std::string text = "  123456.789 ";
    for (auto _ : state) benchmark::DoNotOptimize(ParseDouble(text));
}
BENCHMARK(BM_ParseDouble);
