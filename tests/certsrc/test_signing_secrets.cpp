// Passwords never leave the component: not in its status texts, the texts
// it gives, the files it writes or anything printed while it works.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SigningFixture.h"

namespace fs = std::filesystem;

// Drives signing, certificate display and verification with the right password and two others,
// gathering what comes back into one list that is searched for each password at the end. Returned
// texts, console output, file contents and prompt wording all go into that list. The order
// matters: the verifying half reads the signatures the signing half left on disk, and the files
// are read once all calls are done.
TEST_F(SigningTest, PasswordsAppearInNothingTheComponentGivesOrWrites) {
    const std::vector<std::string> secrets = {kP12Password, "wrong-Secret-5521", "store-Secret-8812"};
    InstallStoreCertificate();
    TrustCa();
    InstallCrl();
    const fs::path file = WriteContent("plan.tif", BinaryBytes(20000));
    std::vector<std::string> captured;

    // Capture must end before the first expectation, or the test's own failure messages would be
    // swallowed with the output.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // Good and bad passwords, from a file, from bytes and through the prompt.
    m_signer->SignAttached(file.string(), file.string() + ".p7m", P12());
    captured.push_back(m_signer->GetStatus());
    // A separate output name keeps this attempt away from the .p7m verified later.
    m_signer->SignAttached(file.string(), file.string() + ".bad.p7m", P12("signer.p12", secrets[1]));
    captured.push_back(m_signer->GetStatus());
    m_signer->SignFiles({file.string()},
                        CertificateSource::P12Bytes(ReadFileBytes(Pki().File("signer-legacy.p12")), kP12Password));
    captured.push_back(m_signer->GetStatus());
    // The right password comes second, so the first answer can be searched for as well.
    m_prompt.m_answers = {secrets[2], std::string(kP12Password)};
    m_signer->SignDetached(file.string(), CertificateSource::Store(kCertificateStoreDetached));
    captured.push_back(m_signer->GetStatus());
    SignAndSave(file, CertificateSource::Store(kCertificateStoreDetached));
    captured.push_back(m_signer->GetStatus());
    captured.push_back(m_signer->ShowCertificate(P12()));
    captured.push_back(m_signer->ShowCertificate(P12("signer.p12", secrets[1])));
    captured.push_back(m_signer->GetStatus());
    for (const char* signature : {".p7m", ".p7s"}) {
        m_verifier->VerifySignature(file.string() + signature, file.string());
        captured.push_back(m_verifier->GetStatus());
        captured.push_back(m_verifier->GetSignerName(1));
        captured.push_back(m_verifier->GetSigningTime(1));
        m_verifier->CheckTrust(1);
        captured.push_back(m_verifier->GetStatus());
        m_verifier->CheckRevocation(1);
        captured.push_back(m_verifier->GetStatus());
        captured.push_back(m_verifier->GetCertificate(1));
    }
    captured.push_back(testing::internal::GetCapturedStdout());
    captured.push_back(testing::internal::GetCapturedStderr());
    // The .p12 files are the test's input, so they are left out.
    for (const auto& entry : fs::recursive_directory_iterator(m_paths.path()))
        if (entry.is_regular_file() && entry.path().extension() != ".p12")
            captured.push_back(ReadFileBytes(entry.path()));
    for (const PasswordRequest& request : m_prompt.m_requests)
        captured.push_back(request.caption + request.prompt);

    // Without these two checks the search could pass because nothing had been signed.
    EXPECT_TRUE(fs::exists(file.string() + ".p7m"));
    EXPECT_TRUE(fs::exists(file.string() + ".p7s"));
    // The find runs over a std::string's full length, so zero bytes in a binary signature don't
    // end it early.
    for (const std::string& text : captured)
        for (const std::string& secret : secrets)
            EXPECT_EQ(text.find(secret), std::string::npos) << "a password shows in: " << text.substr(0, 200);
}
