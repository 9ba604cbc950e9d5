// The Token commands on a SoftHSM2 token made by the test, reached through
// PKCS#11 as the program reaches any token. pkcs11-tool checks what they
// leave on the token; openssl opens the certificate read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "TestPki.h"
#include "certsrc/src/SigningConfig.h"
#include "certsrc/src/TokenOperations.h"
#include "platform/Fakes.h"
#include "platform/FileDialog.h"
#include "support/SoftHsmToken.h"
#include "support/TempPaths.h"

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;
constexpr const char* kNewPin = "Nw-97531";


class SoftHsmTokenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_PKI();
        ASSERT_TRUE(m_token.Ready()) << m_token.Error();
        m_p12 = ReadFileBytes(Pki().File("signer.p12"));
        ASSERT_FALSE(m_p12.empty());
    }

    const TestPki& Pki() const { return TestPki::Get(); }
    TokenOperations Ops() { return TokenOperations(m_pin); }
    // Messages since the last call.
    Texts Messages() {
        Texts texts = m_messages.Texts();
        m_messages.m_calls.clear();
        return texts;
    }
    void Install() {
        m_files.m_answers = {Pki().File("signer.p12").string()};
        Ops().OnInstallCertToToken();
    }
    // pkcs11-tool finds the certificate object only after login, and reads
    // back the .p12's bytes, which openssl opens with their password.
    void ExpectCertificateOnToken(const std::string& pin) {
        EXPECT_EQ(m_token.DataObjects(), Texts{});
        EXPECT_EQ(m_token.DataObjects(pin), Texts{"'EF03' private"});
        const fs::path out = m_paths.path() / "judge.p12";
        ASSERT_EQ(m_token.ReadCertificateObject(out, pin), m_p12);
        const ExternalToolRun opened = Pki().OpenSsl("pkcs12 -info -noout -in '" + out.string() +
                                                     "' -passin pass:" + kP12Password);
        EXPECT_EQ(opened.status, 0) << opened.output;
        fs::remove(out);
    }

    ScopedTempPaths m_paths;
    SoftHsmToken m_token{m_paths.path() / "softhsm"};
    FakeMessageService m_messages;
    FakeTokenDialogService m_dialogs;
    FakeFileDialogService m_files;
    SecretText m_pin;
    std::string m_p12;
};

TEST_F(SoftHsmTokenTest, InstallCheckChangeAndInit) {
    // Install Certificate to Token asks for the PIN, then for the file.
    m_dialogs.m_pins = {std::string(kTokenUserPin)};
    Install();
    EXPECT_EQ(Messages(), Texts{"File Transfered to Token !!"});
    ExpectCertificateOnToken(kTokenUserPin);
    Install();
    EXPECT_EQ(Messages(), Texts{"Error : Directory or file already exist."});
    ExpectCertificateOnToken(kTokenUserPin);

    // Read back equal; not without the user PIN.
    std::string bytes;
    EXPECT_EQ(Ops().ReadTokenCertificate(bytes), kTokenDone);
    EXPECT_EQ(bytes, m_p12);
    m_pin = SecretText("0000");
    EXPECT_EQ(Ops().ReadTokenCertificate(bytes), kTokenFailed);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(Messages(), Texts{"Login Failed ! ACCESS Denied !"});

    // Check Token with the PIN and with a wrong one.
    m_dialogs.m_pins = {std::string(kTokenUserPin), std::string("Wrong-11")};
    Ops().OnCheckToken();
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), (Texts{"Token Key Found !", "Login Failed ! ACCESS Denied !", "Token Key Not Found !"}));

    // Change User Pin, then Check Token with the new PIN.
    m_dialogs.m_changes = {std::pair{std::string(kTokenUserPin), std::string(kNewPin)}};
    Ops().OnChangeUserPin();
    EXPECT_EQ(Messages(), Texts{"User Pin Changed !"});
    EXPECT_EQ(m_pin.view(), kNewPin);
    ExpectCertificateOnToken(kNewPin);
    m_dialogs.m_pins = {std::string(kTokenUserPin), std::string(kNewPin)};
    Ops().OnCheckToken();
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), (Texts{"Login Failed ! ACCESS Denied !", "Token Key Not Found !", "Token Key Found !"}));

    // Init Token deletes the certificate, then finds the token clean.
    Ops().OnInitToken();
    EXPECT_EQ(Messages(), Texts{"Token Reset !!"});
    EXPECT_EQ(m_token.DataObjects(kNewPin), Texts{});
    Ops().OnInitToken();
    EXPECT_EQ(Messages(), Texts{"Clean Token !!"});
    // And a certificate can be installed again.
    Install();
    EXPECT_EQ(Messages(), Texts{"File Transfered to Token !!"});
    ExpectCertificateOnToken(kNewPin);
}

TEST_F(SoftHsmTokenTest, AnotherSecurityOfficerPinIsRefused) {
    m_token.WriteConfig("security_officer_pin = Other-SO\n");
    m_dialogs.m_pins = {std::string(kTokenUserPin), std::string(kTokenUserPin)};
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), (Texts{"SO Login Failed ! ACCESS Denied !", "Token Key Not Found !"}));
    Ops().OnInstallCertToToken();
    EXPECT_EQ(Messages(), Texts{"SO Login Failed ! ACCESS Denied !"});
    EXPECT_EQ(m_token.DataObjects(kTokenUserPin), Texts{});
}

TEST_F(SoftHsmTokenTest, ViewCertificateShowsTheSubjectAndWritesNoFile) {
    m_token.WriteConfig(std::string("view_certificate_password = ") + kP12Password + "\n");
    m_pin = SecretText(kTokenUserPin);
    Install();
    ASSERT_EQ(Messages(), Texts{"File Transfered to Token !!"});
    const std::vector<fs::path> folders = {ThePaths().DataDir(), ThePaths().TempDir(), ThePaths().InstallDir(),
                                           ThePaths().ConfigDir()};
    const std::set<fs::path> before = FilesUnder(folders);
    m_pin.Clear();
    m_dialogs.m_pins = {std::string(kTokenUserPin)};
    Ops().OnViewCertificate();
    EXPECT_EQ(Messages(), Texts{});
    ASSERT_EQ(m_dialogs.m_certificates.size(), 1u);
    EXPECT_NE(m_dialogs.m_certificates[0].find("Subject: C=MY, O=Juru Ukur Bersekutu, CN=Ahmad Surveyor"),
              std::string::npos)
        << m_dialogs.m_certificates[0];
    EXPECT_EQ(FilesUnder(folders), before);
    EXPECT_FALSE(fs::exists(FsPath("c:\\temp.p12")));
    EXPECT_FALSE(fs::exists(FsPath("c:\\temp.tmp")));

    // The default password of the built-in setting does not open this .p12.
    m_token.WriteConfig("");
    Ops().OnViewCertificate();
    ASSERT_EQ(m_dialogs.m_certificates.size(), 2u);
    EXPECT_EQ(m_dialogs.m_certificates[1], kStatusBadCertificate);
}

TEST_F(SoftHsmTokenTest, NoPinOrPasswordInAnyOutput) {
    const std::vector<std::string> secrets = {kTokenUserPin, kNewPin, "Wrong-11", kTokenSoPin, kP12Password};
    m_token.WriteConfig(std::string("view_certificate_password = ") + kP12Password + "\n");
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    m_dialogs.m_pins = {std::string(kTokenUserPin), std::string("Wrong-11"), std::string(kTokenUserPin)};
    Install();
    Install();
    Ops().OnCheckToken();
    Ops().OnViewCertificate();
    m_dialogs.m_changes = {std::pair{std::string("Wrong-11"), std::string(kNewPin)}, std::nullopt,
                           std::pair{std::string(kTokenUserPin), std::string(kNewPin)}};
    Ops().OnChangeUserPin();
    Ops().OnChangeUserPin();
    Ops().OnViewCertificate();
    Ops().OnInitToken();
    m_token.WriteConfig("security_officer_pin = Wrong-11\n");
    Ops().OnInitToken();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();

    std::vector<std::string> outputs = m_messages.Texts();
    for (const RecordedMessage& call : m_messages.m_calls) outputs.push_back(call.caption);
    outputs.insert(outputs.end(), m_dialogs.m_certificates.begin(), m_dialogs.m_certificates.end());
    outputs.push_back(err);
    outputs.push_back(out);
    for (const FileOpenRequest& request : m_files.m_requests) outputs.push_back(request.fileName + request.filter);
    ASSERT_EQ(m_dialogs.m_certificates.size(), 2u);
    EXPECT_GE(m_messages.Texts().size(), 6u);
    for (const std::string& secret : secrets)
        for (const std::string& text : outputs) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

}  // namespace
