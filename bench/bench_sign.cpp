// File signing of a large plan image:
//  - a generated 300 MB file signed detached (signature saved as .p7s) and
//    verified against it: under 4 s, peak memory under 64 MB (counter
//    peak_MiB), since the content is streamed and never held whole.
// The certificate is a .p12 made in memory, as the token's copy comes.

#include <benchmark/benchmark.h>

#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "certsrc/src/FileSigner.h"
#include "certsrc/src/SignatureVerifier.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPassword = "bench-password";
constexpr size_t kFileBytes = 300u * 1024 * 1024;

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A self-signed signer as a .p12 (AES, PBKDF2), in memory.
std::string MakeP12() {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24 * 365);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("MY"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Bench Surveyor"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509_set_pubkey(cert, key);
    X509_sign(cert, key, EVP_sha256());
    PKCS12* p12 = PKCS12_create(kPassword, "signer", key, cert, nullptr, 0, 0, 0, 0, 0);
    unsigned char* der = nullptr;
    const int size = i2d_PKCS12(p12, &der);
    std::string bytes(reinterpret_cast<char*>(der), static_cast<size_t>(size > 0 ? size : 0));
    OPENSSL_free(der);
    PKCS12_free(p12);
    X509_free(cert);
    EVP_PKEY_free(key);
    return bytes;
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
    const std::string p12 = MakeP12();
    auto signer = FileSigner::Create();
    auto verifier = SignatureVerifier::Create();
    bool ok = signer && verifier;
    for (auto _ : state) {
        const CertificateSource source = CertificateSource::P12Bytes(p12, kPassword);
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
