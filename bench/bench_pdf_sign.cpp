// A main sheet of at least 500 pages from the report PDF writer, signed in
// place (an incremental update with its signature) and verified: under 1 s
// per round. Each round signs a fresh copy of the unsigned sheet.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchSigner.h"
#include "certsrc/src/FileSigner.h"
#include "certsrc/src/SignatureVerifier.h"
#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "output/ReportDevice.h"
#include "platform/Format.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The report is written once through a temporary workspace and a report device in PDF mode, and
// its pages are counted from the raw bytes. The loop then signs and verifies a copy per round,
// with the copying kept out of the measured time. A failure makes the later rounds skip both
// steps, and it is reported after the loop.
constexpr int kLines = 36000;  // about 520 pages

// The sheet, and how many pages it has (counted by its "/Type /Page" objects).
int WriteMainSheet(const fs::path& file) {
    Workspace workspace;
    SetWorkspace(&workspace);
    auto info = std::make_unique<JobInfo>();
    info->SetOfficeName("JABATAN UKUR DAN PEMETAAN");
    info->SetComputedBy("MUHAMMAD FAIZAL BIN ABDULLAH");
    workspace.SetJobInfo(std::move(info));
    {
        // The inner block destroys the device while the workspace is still set, and before the
        // file is read back.
        ReportDevice device;
        device.SetPdfMode(1);
        device.SetReportKind(kReportMainSheet);
        device.SetFileName(file.string());
        if (device.OpenFile() == 1) {
            for (int i = 0; i < kLines; ++i)
                device.WriteLine(Format("%-8s %3d%c%02d'%02d\" %10.3f  %-10s %12.3f %12.3f\r\n",
                                        Format("T%d", i).c_str(), i % 360, '\xB0', i % 60, (i * 7) % 60,
                                        25.0 + (i % 1000) / 8.0, "12", 1000.0 + i, 2000.0 - i));
            device.EndPdf();
            device.FinishOutput();
        }
    }
    // The workspace is a local, so the global pointer is cleared before it goes out of scope.
    SetWorkspace(nullptr);
    std::string bytes;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    // Zero pages falls under the caller's minimum of 500, so an unreadable file stops the
    // benchmark there.
    if (!in) return 0;
    char buffer[1 << 16];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
    std::fclose(in);
    int pages = 0;
    // The search text is also the start of "/Type /Pages", the page tree nodes, so those hits are
    // left out.
    for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pages;
    return pages;
}

void BM_SignAndVerifyMainSheetPdf(benchmark::State& state) {
    TempFolder folder("vlx-bench-pdf-sign");
    const fs::path unsignedSheet = folder.path() / "unsigned.pdf";
    const fs::path sheet = folder.path() / "mainsht.pdf";
    const int pages = WriteMainSheet(unsignedSheet);
    if (pages < 500) {
        state.SkipWithError(Format("the main sheet has %d pages, fewer than 500", pages).c_str());
        return;
    }
    const std::string p12 = MakeBenchP12();
    auto signer = FileSigner::Create();
    auto verifier = SignatureVerifier::Create();
    bool ok = signer && verifier;
    for (auto _ : state) {
        state.PauseTiming();
        // The signed sheet of the round before is still there, and copy_file would fail on it
        // without overwriting.
        fs::copy_file(unsignedSheet, sheet, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        int isSigned = 0;
        // Both results are needed: the verifier must return 0 and also set isSigned, which starts
        // at 0 each round.
        ok = ok && signer->SignFiles({sheet.string()}, CertificateSource::P12Bytes(p12, kBenchP12Password)) &&
             verifier->VerifySignedPdf(sheet.string(), isSigned) == 0 && isSigned == 1;
    }
    if (!ok) state.SkipWithError("signing or verifying failed");
    state.counters["pages"] = pages;
    state.counters["MB"] = static_cast<double>(fs::file_size(unsignedSheet)) / 1e6;
}
BENCHMARK(BM_SignAndVerifyMainSheetPdf)->Unit(benchmark::kMillisecond);

}  // namespace
