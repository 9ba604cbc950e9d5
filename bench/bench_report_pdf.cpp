// A main sheet of 30,000 lines written as PDF, with the footer and CV box of
// every page (goal: under 150 ms). Each run writes its file anew.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "output/ReportDevice.h"
#include "platform/Format.h"
#include "tests/support/TempFolder.h"

namespace {

// Times a main sheet written as PDF through a ReportDevice, from opening the file to finishing it.
// The Job installs a workspace whose job details include a calculation volume and the current page
// in it, and it must outlive the device. PDF mode, report kind and file name are set before the
// file is opened.
constexpr int kLines = 30000;

struct Job {
    Job() {
        SetWorkspace(&workspace);
        auto info = std::make_unique<JobInfo>();
        info->SetOfficeName("JABATAN UKUR DAN PEMETAAN");
        info->SetComputedBy("MUHAMMAD FAIZAL BIN ABDULLAH");
        info->SetCheckedBy("SITI");
        info->SetApprovedBy("TAN");
        info->SetSurveyedBy("JURUUKUR SDN BHD");
        info->SetSurveyFileRef("PUU/123/2020 & PTG/45/2019");
        info->SetStateName("SELANGOR");
        info->SetDistrict("PETALING");
        info->SetMukim("DAMANSARA");
        info->SetSection("020");
        info->GetCalVol(0).SetVolume(7);
        info->GetCalVol(0).SetStartPage(1);
        // The volume has as many pages as the report has lines, so even one line to a page would
        // stay within it.
        info->GetCalVol(0).SetEndPage(30000);
        // Matches the volume number given to entry 0 above, with the page at that volume's start.
        info->SetCurrentVolume(7);
        info->SetCurrentPage(1);
        workspace.SetJobInfo(std::move(info));
    }
    // Clears the global pointer while the workspace member still exists.
    ~Job() { SetWorkspace(nullptr); }
    Workspace workspace;
};

void BM_MainSheetPdf(benchmark::State& state) {
    Job job;
    TempFolder folder("vlx-bench");
    const std::string file = (folder.path() / "mainsht.pdf").string();
    for (auto _ : state) {
        ReportDevice device;
        device.SetPdfMode(1);
        device.SetReportKind(kReportMainSheet);
        device.SetFileName(file);
        if (device.OpenFile() != 1) {
            state.SkipWithError("cannot open the report file");
            return;
        }
        for (int i = 0; i < kLines; ++i) {
            device.WriteLine(Format("%-8s %3d%c%02d'%02d\" %10.3f  %-10s %12.3f %12.3f\r\n",
                                    Format("T%d", i).c_str(), i % 360, '\xB0', i % 60,
                                    (i * 7) % 60, 25.0 + (i % 1000) / 8.0, "12",
                                    1000.0 + i, 2000.0 - i));
        }
        // The PDF is ended before the output is finished, and both steps are part of the timed
        // work.
        device.EndPdf();
        device.FinishOutput();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_MainSheetPdf)->Unit(benchmark::kMillisecond);

}  // namespace
