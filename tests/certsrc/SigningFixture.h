#pragma once
// A signing test's surroundings: the test PKI, the program's folders in a
// fresh temporary folder (so the certificate store is the test's own), a
// scripted password prompt, a signer and a verifier.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TestPki.h"
#include "certsrc/src/CertificateStore.h"
#include "certsrc/src/FileSigner.h"
#include "certsrc/src/SignatureVerifier.h"
#include "support/TempPaths.h"

class SigningTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_PKI();
        m_signer = FileSigner::Create();
        m_verifier = SignatureVerifier::Create();
        ASSERT_TRUE(m_signer && m_verifier);
        std::filesystem::create_directories(Work());
    }

    const TestPki& Pki() const { return TestPki::Get(); }
    std::filesystem::path Work() const { return m_paths.path() / "work"; }

    // A .p12 of the PKI as a signing source.
    CertificateSource P12(const std::string& name = "signer.p12",
                          const std::string& password = kP12Password) const {
        return CertificateSource::P12File(Pki().File(name).string(), password);
    }

    // The store's certificate and what it trusts.
    void InstallStoreCertificate(const std::string& p12 = "signer.p12") const {
        ASSERT_TRUE(certstore::Ensure());
        std::filesystem::copy_file(Pki().File(p12), certstore::InstalledCertificate());
    }
    void TrustCa(const std::string& ca = "ca.pem") const {
        ASSERT_TRUE(certstore::Ensure());
        std::filesystem::copy_file(Pki().File(ca), certstore::TrustedFolder() / ca);
    }
    void InstallCrl(const std::string& crl = "ca.crl") const {
        ASSERT_TRUE(certstore::Ensure());
        std::filesystem::copy_file(Pki().File(crl), certstore::CrlFolder() / crl);
    }

    std::filesystem::path WriteContent(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path path = Work() / name;
        WriteBytes(path, bytes);
        return path;
    }

    // Signs `file` detached with `source` and saves "<file>.p7s".
    bool SignAndSave(const std::filesystem::path& file, const CertificateSource& source) {
        std::optional<DetachedSignature> signature = m_signer->SignDetached(file.string(), source);
        if (!signature) return false;
        return m_verifier->SaveSignature(*signature, file.string() + ".p7s");
    }

    // A signature openssl makes itself with the PKI's certificate `name`
    // (as a signature made elsewhere, or before the certificate expired):
    // detached, or attached with the content.
    bool OpenSslSign(const std::filesystem::path& file, const std::string& name, const std::filesystem::path& out,
                     bool attached = false) const {
        const std::string command =
            "openssl cms -sign -binary -md sha256 -outform DER " + std::string(attached ? "-nodetach " : "") +
            "-signer " + ShellQuoted(Pki().File(name + ".pem")) + " -inkey " +
            ShellQuoted(Pki().File(name + ".key")) + " -certfile " + ShellQuoted(Pki().File("ca.pem")) +
            " -in " + ShellQuoted(file) + " -out " + ShellQuoted(out);
        return RunExternalTool(command).status == 0;
    }

    // The outside judge: openssl's own CMS verification against the CA.
    ExternalToolRun Judge(const std::filesystem::path& signature,
                          const std::filesystem::path& content = {},
                          const std::filesystem::path& out = "/dev/null") const {
        std::string command = "openssl cms -verify -inform DER -binary -CAfile " +
                              ShellQuoted(Pki().File("ca.pem")) + " -in " + ShellQuoted(signature) +
                              " -out " + ShellQuoted(out);
        if (!content.empty()) command += " -content " + ShellQuoted(content);
        return RunExternalTool(command);
    }

    ScopedTempPaths m_paths;
    FakePasswordPromptService m_prompt;
    std::unique_ptr<FileSigner> m_signer;
    std::unique_ptr<SignatureVerifier> m_verifier;
};

// Bytes of every value, from a fixed seed.
inline std::string BinaryBytes(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 2463534242u;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}
