// Reading a line file of 30,000 records line by line, as the importers and
// the settings reader do: open, ReadLine until the end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "entry/TextFileReader.h"
#include "platform/Format.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kLines = 30000;

struct LineFile {
    LineFile() : folder("vlx-bench") {
        path = folder.path() / "lines.ncp";
        std::ofstream out(path, std::ios::binary);
        // Mixed line ends, as files edited on both systems come.
        for (int i = 0; i < kLines; ++i)
            out << Format("CP%05d,BKL,0,CP%05d,PB,0,%d.%04d,%d.%03d,,,FB%d", i, i + 1, i % 360,
                          i % 6000, 10 + i % 90, i % 1000, i % 40)
                << (i % 2 ? "\r\n" : "\n");
    }
    TempFolder folder;
    std::filesystem::path path;
};

void BM_ReadLine30000(benchmark::State& state) {
    static LineFile file;
    std::string line;
    for (auto _ : state) {
        TextFileReader reader;
        if (reader.Open(file.path.string()) != 1) {
            state.SkipWithError("no file");
            return;
        }
        int lines = 0;
        while (reader.ReadLine(line) == 1) ++lines;
        if (lines != kLines) state.SkipWithError("lines lost");
        benchmark::DoNotOptimize(line.data());
    }
}
BENCHMARK(BM_ReadLine30000)->Unit(benchmark::kMillisecond);

}  // namespace
