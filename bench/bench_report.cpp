// The paginated report writer on district-sized jobs: the lines listing of
// 30,000 lines, and a sub sheet of 30,000 lines with its page footers and
// the field books of every line. Each run writes its file anew.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "output/ReportDevice.h"
#include "platform/Format.h"
#include "tests/support/TempFolder.h"

namespace {

// Times two text reports written through a ReportDevice: a plain listing, and a sub sheet whose
// lines also register field books. A Job supplies the workspace and job details and must exist
// before the device is used. Each pass then sets the report kind and file name, opens the file,
// writes the heading and lines and finishes the output. The file size is read after the last pass.
constexpr int kLines = 30000;

struct Job {
    Job() {
        SetWorkspace(&workspace);
        auto info = std::make_unique<JobInfo>();
        info->SetComputedBy("MUHAMMAD FAIZAL BIN ABDULLAH");
        info->SetCheckedBy("SITI");
        info->SetApprovedBy("TAN");
        info->SetSurveyedBy("JURUUKUR SDN BHD");
        info->SetSurveyFileRef("PUU/123/2020 & PTG/45/2019");
        info->SetStateName("SELANGOR");
        info->SetDistrict("PETALING");
        info->SetMukim("DAMANSARA");
        info->SetSection("020");
        workspace.SetJobInfo(std::move(info));
    }
    // Runs before the workspace member is destroyed, so the global pointer does not outlive it.
    ~Job() { SetWorkspace(nullptr); }
    Workspace workspace;
};

void BM_LinesListing(benchmark::State& state) {
    Job job;
    TempFolder folder("vlx-bench");
    const std::string file = (folder.path() / "lines.txt").string();
    for (auto _ : state) {
        ReportDevice device;
        device.SetReportKind(kReportLinesListing);
        device.SetFileName(file);
        if (device.OpenFile() != 1) {
            state.SkipWithError("cannot open the report file");
            return;
        }
        device.WriteInputHeading();
        for (int i = 0; i < kLines; ++i) {
            const std::string from = Format("S%d", i);
            const std::string to = Format("S%d", i + 1);
            // The values vary by line but repeat in every pass: the bearing column goes from
            // 123.4510 to 219.4510 and the distance from 25.000 to 149.875 in steps of 0.125.
            device.WriteText(Format("%-10s%-10s%-10s%-10s%-10s%-10s%-10.4lf%-10.3lf%-10s  %s %d\r\n",
                                    from.c_str(), "BKL", "12/4", to.c_str(), "BT", "",
                                    123.4510 + i % 97, 25.0 + (i % 1000) / 8.0, "FB12",
                                    i % 3 ? "MEAS" : "COMP", i + 1));
        }
        device.FinishOutput();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_LinesListing)->Unit(benchmark::kMillisecond);

void BM_SubSheetWithFooters(benchmark::State& state) {
    Job job;
    TempFolder folder("vlx-bench");
    const std::string file = (folder.path() / "subsht.txt").string();
    std::vector<std::string> books;
    // Forty different references, from "100,200-210" to "139,239-249".
    for (int i = 0; i < 40; ++i) books.push_back(Format("%d,%d-%d", 100 + i, 200 + i, 210 + i));
    int32_t sheets = 0;
    for (auto _ : state) {
        ReportDevice device;
        device.SetReportKind(kReportSubSheet);
        device.SetFileName(file);
        if (device.OpenFile() != 1) {
            state.SkipWithError("cannot open the report file");
            return;
        }
        device.WriteSheetHeading();
        for (int i = 0; i < kLines; ++i) {
            device.AddFieldBooks(books[static_cast<size_t>(i / 25) % books.size()]);
            device.WriteLine(Format("%-8s %3d%c%02d'%02d\" %10.3f  %-10s %12.3f %12.3f\r\n",
                                    Format("T%d", i).c_str(), i % 360, '\xB0', i % 60, (i * 7) % 60,
                                    25.0 + (i % 1000) / 8.0, "FB12", 1000.0 + i, -500.0 - i));
        }
        // Closes the last page, which the lines may have left partly filled, before the sheet
        // count is taken.
        device.EndPage();
        sheets = device.GetSheetCount();
        device.FinishOutput();
    }
    state.counters["sheets"] = sheets;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_SubSheetWithFooters)->Unit(benchmark::kMillisecond);

}  // namespace
