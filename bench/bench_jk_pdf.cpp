// The main sheet written as a PDF by the program's own writer: a mainsht.txt
// of 30,000 lines (about 380 pages of 79 lines) read and written as
// mainsht.pdf through WriteTextAsPdf: under 0.5 s per round.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "certsrc/src/MainSheetPdf.h"
#include "model/Workspace.h"
#include "platform/Format.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 30000;

void BM_WriteTextAsPdf(benchmark::State& state) {
    TempFolder folder;
    std::string text;
    for (int i = 0; i < kLines; ++i)
        text += Format("%-8s %3d%c%02d'%02d\" %10.3f  %-10s %12.3f %12.3f (%d)\r\n", Format("T%d", i).c_str(),
                       i % 360, '\xB0', i % 60, (i * 7) % 60, 25.0 + (i % 1000) / 8.0, "12", 1000.0 + i,
                       2000.0 - i, i);
    std::FILE* out = std::fopen((folder.path() / "mainsht.txt").c_str(), "wb");
    if (!out) {
        state.SkipWithError("cannot write mainsht.txt");
        return;
    }
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    Workspace workspace;
    SetWorkspace(&workspace);
    std::string job = (folder.path() / "A1.vlx").string();
    workspace.SetJobFolderFromPath(job);
    workspace.SetJobName("A1");
    for (auto _ : state) {
        if (WriteTextAsPdf() != 1) {
            state.SkipWithError("WriteTextAsPdf failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(folder.path() / "mainsht.pdf"));
    SetWorkspace(nullptr);
}
BENCHMARK(BM_WriteTextAsPdf)->Unit(benchmark::kMillisecond);

}  // namespace
