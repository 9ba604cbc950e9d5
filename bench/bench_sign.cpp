// File signing of a large plan image:
//  - a generated 300 MB file signed detached (signature saved as .p7s) and
//    verified against it: under 4 s, peak memory under 64 MB (counter
//    peak_MiB), since the content is streamed and never held whole.
// The certificate is a .p12 made in memory, as the token's copy comes.
//  - the revocation state of a signer judged from 2,000 lists of one issuer
//    (half complete lists, half their deltas, all issued at one moment,
//    after an older list that held the signer): under 1 s.
//  - the store's list folder read with one DER list of 4.6 million
//    entries (about 100 MB).

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSigner.h"
#include "certsrc/src/FileSigner.h"
#include "certsrc/src/OpenSsl.h"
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

void AddRevoked(X509_CRL* crl, long serial, int reason) {
    X509_REVOKED* entry = X509_REVOKED_new();
    ASN1_INTEGER* number = ASN1_INTEGER_new();
    ASN1_INTEGER_set(number, serial);
    X509_REVOKED_set_serialNumber(entry, number);
    ASN1_TIME* when = X509_time_adj_ex(nullptr, -3, 0, nullptr);
    X509_REVOKED_set_revocationDate(entry, when);
    ASN1_ENUMERATED* code = ASN1_ENUMERATED_new();
    ASN1_ENUMERATED_set(code, reason);
    X509_REVOKED_add1_ext_i2d(entry, NID_crl_reason, code, 0, 0);
    X509_CRL_add0_revoked(crl, entry);
    ASN1_ENUMERATED_free(code);
    ASN1_TIME_free(when);
    ASN1_INTEGER_free(number);
}

// A list of the CA issued `hoursAgo`, numbered `number` (a delta of `base`
// when that is not 0), naming `held` on hold when asked and 20 others.
ossl::CrlPtr MakeList(X509* ca, EVP_PKEY* key, long hoursAgo, long number, long base, long held) {
    ossl::CrlPtr crl(X509_CRL_new());
    X509_CRL_set_version(crl.get(), 1);
    X509_CRL_set_issuer_name(crl.get(), X509_get_subject_name(ca));
    ASN1_TIME* issued = X509_time_adj_ex(nullptr, 0, -hoursAgo * 3600, nullptr);
    ASN1_TIME* next = X509_time_adj_ex(nullptr, 30, 0, nullptr);
    X509_CRL_set1_lastUpdate(crl.get(), issued);
    X509_CRL_set1_nextUpdate(crl.get(), next);
    ASN1_TIME_free(issued);
    ASN1_TIME_free(next);
    for (long serial = 5000; serial < 5020; ++serial) AddRevoked(crl.get(), serial, 1);
    if (held) AddRevoked(crl.get(), held, 6);
    ASN1_INTEGER* value = ASN1_INTEGER_new();
    ASN1_INTEGER_set(value, number);
    X509_CRL_add1_ext_i2d(crl.get(), NID_crl_number, value, 0, 0);
    if (base) {
        ASN1_INTEGER_set(value, base);
        X509_CRL_add1_ext_i2d(crl.get(), NID_delta_crl, value, 1, 0);
    }
    ASN1_INTEGER_free(value);
    X509_CRL_sort(crl.get());
    X509_CRL_sign(crl.get(), key, EVP_sha256());
    return crl;
}

X509* MakeCertificate(const char* commonName, long serial, X509* issuer, EVP_PKEY* publicKey, EVP_PKEY* signingKey) {
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -86400);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24 * 365);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(cert, X509_get_subject_name(issuer ? issuer : cert));
    X509_set_pubkey(cert, publicKey);
    X509_sign(cert, signingKey, EVP_sha256());
    return cert;
}

void BM_RevocationOfManyLists(benchmark::State& state) {
    const long lists = state.range(0);
    EVP_PKEY* caKey = EVP_RSA_gen(2048);
    EVP_PKEY* signerKey = EVP_RSA_gen(2048);
    ossl::X509Ptr ca(MakeCertificate("Bench CA", 1, nullptr, caKey, caKey));
    ossl::X509Ptr signer(MakeCertificate("Bench Surveyor", 1000, ca.get(), signerKey, caKey));
    std::vector<ossl::CrlPtr> crls;
    crls.push_back(MakeList(ca.get(), caKey, 5, 6, 0, 1000));  // the older list holding the signer
    for (long i = 1; i < lists; ++i)
        crls.push_back(i % 2 ? MakeList(ca.get(), caKey, 1, 7, 0, 0) : MakeList(ca.get(), caKey, 1, 8, 7, 0));
    ossl::Revocation answer = ossl::Revocation::kUnknown;
    for (auto _ : state) answer = ossl::RevocationOf(signer.get(), ca.get(), crls);
    if (answer != ossl::Revocation::kGood) state.SkipWithError("the hold was not released");
    state.counters["lists"] = static_cast<double>(lists);
    EVP_PKEY_free(signerKey);
    EVP_PKEY_free(caKey);
}
BENCHMARK(BM_RevocationOfManyLists)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The store's list folder holding one DER list of a national CA's size
// (4.6 million entries, about 100 MB), read as Verify and Sign read it.
void BM_ReadLargeListFolder(benchmark::State& state) {
    const long entries = state.range(0);
    EVP_PKEY* caKey = EVP_RSA_gen(2048);
    ossl::X509Ptr ca(MakeCertificate("Bench CA", 1, nullptr, caKey, caKey));
    ossl::CrlPtr crl(X509_CRL_new());
    X509_CRL_set_version(crl.get(), 1);
    X509_CRL_set_issuer_name(crl.get(), X509_get_subject_name(ca.get()));
    ASN1_TIME* now = X509_time_adj_ex(nullptr, 0, -3600, nullptr);
    ASN1_TIME* next = X509_time_adj_ex(nullptr, 30, 0, nullptr);
    X509_CRL_set1_lastUpdate(crl.get(), now);
    X509_CRL_set1_nextUpdate(crl.get(), next);
    for (long serial = 100000; serial < 100000 + entries; ++serial) {
        X509_REVOKED* entry = X509_REVOKED_new();
        ASN1_INTEGER* number = ASN1_INTEGER_new();
        ASN1_INTEGER_set(number, serial);
        X509_REVOKED_set_serialNumber(entry, number);
        X509_REVOKED_set_revocationDate(entry, now);
        ASN1_INTEGER_free(number);
        X509_CRL_add0_revoked(crl.get(), entry);
    }
    X509_CRL_sign(crl.get(), caKey, EVP_sha256());
    ASN1_TIME_free(next);
    ASN1_TIME_free(now);
    const fs::path folder = fs::temp_directory_path() / ("vlx-bench-crl-" + std::to_string(getpid()));
    fs::create_directories(folder);
    {
        BIO* out = BIO_new_file((folder / "national.crl").c_str(), "wb");
        i2d_X509_CRL_bio(out, crl.get());
        BIO_free(out);
    }
    crl.reset();
    size_t read = 0;
    bool whole = true;
    for (auto _ : state) {
        ossl::FolderReport report;
        read = ossl::CrlsInFolder(folder, &report).size();
        whole = whole && report.unread.empty();
    }
    if (read != 1 || !whole) state.SkipWithError("the list was not read whole");
    state.counters["MB"] = static_cast<double>(fs::file_size(folder / "national.crl")) / 1e6;
    fs::remove_all(folder);
    EVP_PKEY_free(caKey);
}
BENCHMARK(BM_ReadLargeListFolder)->Arg(4600000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
