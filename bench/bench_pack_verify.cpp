// Pack And Go of 200 signed files of 1 MB each (each with its detached
// signature), then the archive unpacked by Verify Multiple File and every
// file verified: under 5 s per round.

#include <benchmark/benchmark.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSigner.h"
#include "certsrc/src/CertificateStore.h"
#include "certsrc/src/FileSigner.h"
#include "certsrc/src/SignedPack.h"
#include "certsrc/src/SigningSequence.h"
#include "certsrc/src/VerifyForms.h"
#include "platform/Fakes.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder stands in for the installation: the global paths are pointed at it, the bench
// signer's certificate goes into the trusted folder, and the files are generated and signed once
// before timing starts. Each timed round packs the signed names and hands the archive to the
// verification form, whose text entries are then searched for successes. The previous paths are
// put back at both early returns and at the end.
constexpr int kFiles = 200;
constexpr size_t kFileSize = 1 << 20;

// The bench signer's certificate among the store's trusted ones.
bool TrustBenchSigner(const std::string& p12Bytes) {
    // d2i_PKCS12 moves the pointer it is given past the parsed data, so it gets this local one.
    const auto* bytes = reinterpret_cast<const unsigned char*>(p12Bytes.data());
    PKCS12* p12 = d2i_PKCS12(nullptr, &bytes, static_cast<long>(p12Bytes.size()));
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    // On success PKCS12_parse hands over a key and a certificate that must be freed here, though
    // only the certificate is used.
    const bool parsed = p12 && PKCS12_parse(p12, kBenchP12Password, &key, &cert, nullptr) == 1;
    bool written = false;
    if (parsed && certstore::Ensure()) {
        BIO* out = BIO_new_file((certstore::TrustedFolder() / "bench.pem").c_str(), "w");
        written = out && PEM_write_bio_X509(out, cert) == 1;
        // BIO_free and the three frees below accept null, so one cleanup serves every failure as
        // well as success.
        BIO_free(out);
    }
    EVP_PKEY_free(key);
    X509_free(cert);
    PKCS12_free(p12);
    return written;
}

void BM_PackUnpackVerify(benchmark::State& state) {
    TempFolder folder("vlx-bench-pack");
    PathSettings settings;
    settings.installDir = folder.path() / "install";
    settings.dataDir = folder.path() / "data";
    settings.configDir = folder.path() / "config";
    settings.tempParent = folder.path();
    fs::create_directories(settings.installDir);
    fs::create_directories(settings.dataDir);
    // Held by value and taken before SetPaths, so the old settings can be restored.
    const Paths saved = ThePaths();
    SetPaths(Paths(settings));
    FakeMessageService messages;

    const std::string p12 = MakeBenchP12();
    if (!TrustBenchSigner(p12)) {
        state.SkipWithError("cannot trust the bench signer");
        SetPaths(saved);
        return;
    }
    const fs::path work = folder.path() / "work";
    fs::create_directories(work);
    std::vector<std::string> files;
    std::string bytes(kFileSize, '\0');
    // The state runs on from file to file, so the files differ in content. It must start nonzero,
    // because these xor and shift steps would keep a zero at zero.
    uint32_t seed = 2463534242u;
    for (int i = 0; i < kFiles; ++i) {
        for (char& byte : bytes) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            byte = static_cast<char>(seed >> 24);
        }
        const fs::path file = work / ("plan" + std::to_string(i) + ".tif");
        ReplaceFileContents(file, bytes);
        files.push_back(file.string());
    }
    std::unique_ptr<FileSigner> signer = FileSigner::Create();
    if (!signer || !signer->SignFiles(files, CertificateSource::P12Bytes(p12, kBenchP12Password))) {
        state.SkipWithError("signing failed");
        SetPaths(saved);
        return;
    }
    const std::vector<std::string> names = SignedFileNames(files);

    size_t verified = 0;
    for (auto _ : state) {
        // Preparing the folders is inside the loop and counts towards the round's time.
        PreparePackFolders();
        if (PackAndGo(names) != 1) {
            state.SkipWithError("Pack And Go failed");
            break;
        }
        VerifyFilesForm form;
        form.AddPaths({signpack::ArchivePath().string()});
        form.Verify();
        // Reset per round, so the counter reports the last round and not a sum.
        verified = 0;
        // An entry counts when it ends in the success text, whose length is 24 (3 + 8 + 1 + 12),
        // and has something before it; the bare text alone does not count.
        for (const std::string& entry : form.m_entries)
            if (entry.size() > 24 && entry.compare(entry.size() - 24, 24, "-->Verified Successfully") == 0)
                ++verified;
        // Recorded messages are dropped so that they do not pile up from round to round.
        messages.m_calls.clear();
    }
    state.counters["verified"] = static_cast<double>(verified);
    state.counters["archive MB"] = static_cast<double>(fs::file_size(signpack::ArchivePath())) / 1e6;
    SetPaths(saved);
}
BENCHMARK(BM_PackUnpackVerify)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
