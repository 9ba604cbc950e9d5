#pragma once
// The figure of a benchmark that has a target, printed beside it: "ms" (wall
// clock of the timed loop per iteration) and "target_ms". Start the clock
// just before the loop; the loop must not pause timing.

#include <benchmark/benchmark.h>

#include <chrono>

class TargetClock {
public:
    TargetClock() : m_start(std::chrono::steady_clock::now()) {}
    void Report(benchmark::State& state, double targetMs) const {
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - m_start;
        const double iterations = state.iterations() > 0 ? double(state.iterations()) : 1.0;
        state.counters["ms"] = elapsed.count() / iterations;
        state.counters["target_ms"] = targetMs;
    }

private:
    std::chrono::steady_clock::time_point m_start;
};
