// Station routes of a large job and the token reading of big text imports.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/RouteString.h"
#include "model/StringList.h"
#include "model/TokenReader.h"

namespace {

// The list is made afresh in every pass, so no pass starts from an already filled one. Its
// construction and destruction are timed along with the split.
void BM_SplitToList(benchmark::State& state) {
    RouteString route("1-20000");
    for (auto _ : state) {
        StringList list;
        route.SplitToList(list);
        benchmark::DoNotOptimize(list.GetCount());
    }
}
BENCHMARK(BM_SplitToList)->Unit(benchmark::kMillisecond);

// The list is filled once before the loop, so only Join is timed.
void BM_Join(benchmark::State& state) {
    RouteString route("1-20000");
    StringList list;
    route.SplitToList(list);
    std::string joined;
    for (auto _ : state) {
        list.Join(joined);
        benchmark::DoNotOptimize(joined.data());
    }
}
BENCHMARK(BM_Join)->Unit(benchmark::kMillisecond);

void BM_TokenReaderSixNumbers(benchmark::State& state) {
    std::vector<std::string> lines;
    lines.reserve(100000);
    // Six numbers a line, to match the six reads below; i = 1000 gives "1000 123456.789,
    // 654321.123 12.3045 -45.5 23.25", as 1000 % 977 is 23.
    for (int i = 0; i < 100000; ++i)
        lines.push_back(std::to_string(i) + " 123456.789, 654321.123 12.3045 -45.5 " +
                        std::to_string(i % 977) + ".25");
    for (auto _ : state) {
        // One reader serves all 100,000 lines of a pass, taking each through SetText.
        TokenReader reader;
        double sum = 0;
        for (const std::string& line : lines) {
            reader.SetText(line);
            double value = 0;
            for (int n = 0; n < 6; ++n) {
                reader.ReadDouble(value);
                sum += value;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TokenReaderSixNumbers)->Unit(benchmark::kMillisecond);

}  // namespace
