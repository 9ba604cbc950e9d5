// File signing of a large plan image:
//  - a generated 300 MB file signed detached (signature saved as .p7s) and
//    verified against it: under 4 s, peak memory under 64 MB (counter
//    peak_MiB), since the content is streamed and never held whole.
// The certificate is a .p12 made in memory, as the token's copy comes.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/BenchSigner.h"
#include "certsrc/src/FileSigner.h"
#include "certsrc/src/SignatureVerifier.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kFileBytes = 300u * 1024 * 1024;

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The file written in pieces, so the benchmark itself holds no copy.
void WriteLargeFile(const fs::path& path) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::string chunk(1u << 20, '\0');
    uint32_t state = 2463534242u;
    for (size_t written = 0; written < kFileBytes; written += chunk.size()) {
        for (char& byte : chunk) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            byte = static_cast<char>(state);
        }
        std::fwrite(chunk.data(), 1, chunk.size(), out);
    }
    std::fclose(out);
}

void BM_SignAndVerifyLargeFile(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("vlx-bench-sign-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "plan.tif";
    WriteLargeFile(file);
    const std::string p12 = MakeBenchP12();
    auto signer = FileSigner::Create();
    auto verifier = SignatureVerifier::Create();
    bool ok = signer && verifier;
    for (auto _ : state) {
        const CertificateSource source = CertificateSource::P12Bytes(p12, kBenchP12Password);
        std::optional<DetachedSignature> signature = signer->SignDetached(file.string(), source);
        ok = ok && signature && verifier->SaveSignature(*signature, file.string() + ".p7s") &&
             verifier->VerifySignature(file.string() + ".p7s", file.string());
    }
    if (!ok) state.SkipWithError("signing or verifying failed");
    state.counters["MB_per_s"] =
        benchmark::Counter(static_cast<double>(kFileBytes) / 1e6 * 2, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MiB"] = PeakMiB();
    fs::remove_all(folder);
}
BENCHMARK(BM_SignAndVerifyLargeFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
