// The Token commands on a SoftHSM2 token made by the test, reached through
// PKCS#11 as the program reaches any token. pkcs11-tool checks what they
// leave on the token; openssl opens the certificate read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "TestPki.h"
#include "certsrc/src/SigningConfig.h"
#include "certsrc/src/SigningSequence.h"
#include "certsrc/src/TokenModule.h"
#include "certsrc/src/TokenOperations.h"
#include "platform/Fakes.h"
#include "platform/FileDialog.h"
#include "support/SoftHsmToken.h"
#include "support/TempPaths.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;
constexpr const char* kNewPin = "Nw-97531";
// The public marker of no value beside the certificate file.
constexpr const char* kMarker = "'EF03.marker' modifiable";
// The one token present shows no marker before a certificate is installed:
// it is used once the user confirms it (the fake answers Yes), once a run.
constexpr const char* kUseNewToken = "Use the token \"vlxtoken\" ?";
// A refused user PIN names the token that refused it.
constexpr const char* kRefused = "Login Failed ! ACCESS Denied !\nThe token \"vlxtoken\" refused the PIN.";


class SoftHsmTokenTest : public ::testing::Test {
protected:
    void SetUp() override {
        TokenOperations::ForgetSecurityOfficerRefusal();
        TokenOperations::ForgetUserPinRefusals();
        ASSERT_PKI();
        ASSERT_TRUE(m_token.Ready()) << m_token.Error();
        m_p12 = ReadFileBytes(Pki().File("signer.p12"));
        ASSERT_FALSE(m_p12.empty());
    }

    void TearDown() override {
        TokenOperations::ForgetSecurityOfficerRefusal();
        TokenOperations::ForgetUserPinRefusals();
        ForgetLoadedTokenModules();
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
        EXPECT_EQ(m_token.DataObjects(), Texts{kMarker});
        EXPECT_EQ(m_token.DataObjects(pin), (Texts{"'EF03' private", kMarker}));
        const fs::path out = m_paths.path() / "judge.p12";
        ASSERT_EQ(m_token.ReadCertificateObject(out, pin), m_p12);
        const ExternalToolRun opened = Pki().OpenSsl("pkcs12 -info -noout -in '" + out.string() +
                                                     "' -passin pass:" + kP12Password);
        EXPECT_EQ(opened.status, 0) << opened.output;
        fs::remove(out);
    }

    // Sign File with the token's certificate on a new plan: told in one
    // message, and openssl accepts the signature.
    void SignPlanWithToken(const std::string& name) {
        const fs::path plan = m_paths.path() / name;
        WriteBytes(plan, "II*plan " + name);
        EXPECT_EQ(SignFile(TokenRequest(plan), m_pin), 1);
        EXPECT_EQ(Messages().size(), 1u);
        const ExternalToolRun judged = Pki().OpenSsl("cms -verify -inform DER -binary -CAfile ca.pem -in '" +
                                                     plan.string() + ".p7s' -content '" + plan.string() +
                                                     "' -out /dev/null");
        EXPECT_EQ(judged.status, 0) << judged.output;
    }

    // Sign File's request for the token's certificate.
    static SignRequest TokenRequest(const fs::path& file) {
        SignRequest request;
        request.file = file.string();
        request.source = kSignSourceP12;
        request.origin = kSignOriginToken;
        request.password = SecretText(kP12Password);
        request.userPin = SecretText(kTokenUserPin);
        return request;
    }

    ScopedTempPaths m_paths;
    SoftHsmToken m_token{m_paths.path() / "softhsm"};
    FakeSigningDialogService m_signing;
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
    EXPECT_EQ(Messages(), (Texts{kUseNewToken, "File Transfered to Token !!"}));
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
    EXPECT_EQ(Messages(), Texts{kRefused});

    // Check Token with the PIN and with a wrong one.
    m_dialogs.m_pins = {std::string(kTokenUserPin), std::string("Wrong-11")};
    Ops().OnCheckToken();
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), (Texts{"Token Key Found !", kRefused, "Token Key Not Found !"}));

    // Change User Pin, then Check Token with the new PIN.
    m_dialogs.m_changes = {std::pair{std::string(kTokenUserPin), std::string(kNewPin)}};
    Ops().OnChangeUserPin();
    EXPECT_EQ(Messages(), Texts{"User Pin Changed !"});
    EXPECT_EQ(m_pin.view(), kNewPin);
    ExpectCertificateOnToken(kNewPin);
    m_dialogs.m_pins = {std::string(kTokenUserPin), std::string(kNewPin)};
    Ops().OnCheckToken();
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), (Texts{kRefused, "Token Key Not Found !", "Token Key Found !"}));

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

TEST_F(SoftHsmTokenTest, TheSecurityOfficerPinOfSigningCfgOnlyWhereTheTokenChanges) {
    m_dialogs.m_pins = {std::string(kTokenUserPin)};
    Install();
    ASSERT_EQ(Messages(), (Texts{kUseNewToken, "File Transfered to Token !!"}));
    // A wrong security officer PIN in signing.cfg spoils no ordinary use.
    m_token.WriteConfig("security_officer_pin = Other-SO\n");
    m_dialogs.m_pins = {std::string(kTokenUserPin), std::string(kTokenUserPin)};
    Ops().OnCheckToken();
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), (Texts{"Token Key Found !", "Token Key Found !"}));
    SignPlanWithToken("lot7.tif");
    EXPECT_EQ(m_token.TokenFlags("vlxtoken").find("count low"), std::string::npos) << m_token.TokenFlags("vlxtoken");

    // Init Token presents it once, and says where the refused PIN is kept.
    Ops().OnInitToken();
    const Texts refused = Messages();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], "SO Login Failed ! ACCESS Denied !\nThe PIN refused is security_officer_pin on line 3 of " +
                              SigningConfig::File().string() +
                              "; it is not presented again until it is changed there.");
    EXPECT_NE(m_token.TokenFlags("vlxtoken").find("SO PIN count low"), std::string::npos);
    // Not presented again until the program restarts.
    Install();
    EXPECT_EQ(Messages(), Texts{"The security officer PIN (security_officer_pin on line 3 of " + SigningConfig::File().string() +
                                ") was refused before; it is not presented again until it is changed there."});
    EXPECT_EQ(m_token.DataObjects(kTokenUserPin).size(), 2u);

    // Corrected in signing.cfg: used at the next command, without a restart.
    m_token.WriteConfig(std::string("security_officer_pin = ") + kTokenSoPin + "\n");
    Ops().OnInitToken();
    EXPECT_EQ(Messages(), Texts{"Token Reset !!"});
    EXPECT_EQ(m_token.DataObjects(kTokenUserPin), Texts{});
    // The value refused before is still never presented again.
    m_token.WriteConfig("security_officer_pin = Other-SO\n");
    Install();
    EXPECT_EQ(Messages(), Texts{"The security officer PIN (security_officer_pin on line 3 of " + SigningConfig::File().string() +
                                ") was refused before; it is not presented again until it is changed there."});
    EXPECT_EQ(m_token.DataObjects(kTokenUserPin), Texts{});
}

TEST_F(SoftHsmTokenTest, SigningCfgIsReadAsEachTokenCommandStartsAndAFailedModuleIsNamed) {
    // Edited after start-up, without a restart: a module that is not there
    // is named before any PIN is asked.
    std::ofstream(SigningConfig::File()) << "pkcs11_module = /nowhere/libmissing-pkcs11.so\n";
    m_dialogs.m_pins = {std::string(kTokenUserPin)};
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), Texts{"The token module /nowhere/libmissing-pkcs11.so (pkcs11_module in " +
                                SigningConfig::File().string() +
                                ") was not loaded: /nowhere/libmissing-pkcs11.so is not there. No token was chosen "
                                "and no PIN was presented."});
    EXPECT_EQ(m_dialogs.m_pinRequests, 0);
    // One that is there, in the user's own folder, but is no module.
    const fs::path bad = fs::canonical(m_paths.path()) / "mods" / "libbad-pkcs11.so";
    fs::create_directories(bad.parent_path());
    WriteBytes(bad, "no module");
    std::ofstream(SigningConfig::File()) << "pkcs11_module = " << bad.string() << "\n";
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), (Texts{"Error in CreateContent\nThe token module " + bad.string() + " (pkcs11_module in " +
                                     SigningConfig::File().string() + ") could not be loaded: file too short.",
                                 "Token Key Not Found !"}));
    m_token.WriteConfig("");
    m_dialogs.m_pins = {std::string(kTokenUserPin)};
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), (Texts{kUseNewToken, "Token Key Found !"}));
}

// The module is loaded from the file checked, only where no other user
// could have put it; a module file changed on disk after it was loaded is
// not called again (the copy mapped may be the one changed): the commands
// say so and the program goes on.
TEST_F(SoftHsmTokenTest, TheModuleComesOnlyFromAPlaceOfTheUsersAndIsNotCalledOnceChanged) {
    const fs::path base = fs::canonical(m_paths.path());
    const fs::path own = base / "own" / "libsofthsm2.so";
    const fs::path open = base / "open" / "libsofthsm2.so";
    for (const fs::path& copy : {own, open}) {
        fs::create_directories(copy.parent_path());
        fs::copy_file(fs::canonical(SoftHsmToken::Module()), copy);
        fs::permissions(copy, fs::perms(0755));
    }
    fs::permissions(open.parent_path(), fs::perms(0777));
    auto configure = [&](const fs::path& module) {
        WriteBytes(SigningConfig::File(), std::string("security_officer_pin = ") + kTokenSoPin +
                                              "\npkcs11_module = " + module.string() + "\n");
        fs::permissions(SigningConfig::File(), fs::perms(0600));
    };
    configure(open);
    m_dialogs.m_pins = {std::string(kTokenUserPin)};
    Ops().OnCheckToken();
    Ops().OnInstallCertToToken();
    EXPECT_EQ(Messages(), Texts(2, "The token module " + open.string() + " (pkcs11_module in " +
                                       SigningConfig::File().string() + ") was not loaded: the folder " +
                                       open.parent_path().string() +
                                       " can be written by other users. No token was chosen and no PIN was presented."));
    EXPECT_EQ(m_dialogs.m_pinRequests, 0);

    configure(own);
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), (Texts{kUseNewToken, "Token Key Found !"}));
    m_dialogs.m_pins = {std::string(kTokenUserPin)};
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), Texts{"Token Key Found !"});

    // Written over in place while loaded.
    std::ofstream(own, std::ios::app) << "changed";
    m_dialogs.m_pins = {std::string(kTokenUserPin)};
    const int asked = m_dialogs.m_pinRequests;
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), Texts{"The token module " + own.string() +
                                " was changed on disk after the program loaded it: restart the program to use the new "
                                "file. No token was chosen and no PIN was presented."});
    EXPECT_EQ(m_dialogs.m_pinRequests, asked);
    ForgetLoadedTokenModules();
}

TEST_F(SoftHsmTokenTest, WithoutAModuleLineTheModulesRegisteredWithP11KitReachTheToken) {
    PrivateP11KitHome home(m_paths.path() / "home");
    m_token.WriteConfig("", false);
    m_dialogs.m_pins = {std::string(kTokenUserPin)};
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), (Texts{kUseNewToken, "Token Key Found !"}));
    Install();
    EXPECT_EQ(Messages(), Texts{"File Transfered to Token !!"});
    ExpectCertificateOnToken(kTokenUserPin);
    m_pin.Clear();
    SignPlanWithToken("lot8.tif");
}

TEST_F(SoftHsmTokenTest, TheTokenHoldingTheCertificateIsUsedAndNoPinReachesAnother) {
    ASSERT_TRUE(m_token.AddToken("other", "Other-SO-9", "Other-Pin", true)) << m_token.Error();
    // Two tokens, neither known to hold the certificate: no PIN goes anywhere.
    m_dialogs.m_pins = {std::string(kTokenUserPin)};
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), (Texts{"Token Cannot Be Detected !\nSeveral tokens are present (\"other\", "
                                 "\"vlxtoken\"): name the signing one with token_label in " +
                                     SigningConfig::File().string() + ".",
                                 "Token Key Not Found !"}));
    // token_label names the token the certificate goes onto.
    m_token.WriteConfig("token_label = vlxtoken\n");
    m_dialogs.m_pins = {std::string(kTokenUserPin)};
    Install();
    EXPECT_EQ(Messages(), Texts{"File Transfered to Token !!"});
    ExpectCertificateOnToken(kTokenUserPin);
    // Without the setting, the token that holds the certificate is found.
    m_token.WriteConfig("");
    m_pin.Clear();
    m_dialogs.m_pins = {std::string(kTokenUserPin)};
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), Texts{"Token Key Found !"});
    SignPlanWithToken("lot9.tif");
    // The other token never saw a PIN.
    EXPECT_EQ(m_token.TokenFlags("other").find("count low"), std::string::npos) << m_token.TokenFlags("other");
    // A label no token has finds none.
    m_token.WriteConfig("token_label = elsewhere\n");
    m_dialogs.m_pins = {std::string(kTokenUserPin)};
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), (Texts{"Token Cannot Be Detected !\nNo token labelled \"elsewhere\" (token_label in " +
                                     SigningConfig::File().string() + ") is present.",
                                 "Token Key Not Found !"}));
}

// Two tokens carrying the label token_label names: neither is taken, and
// the message says why.
TEST_F(SoftHsmTokenTest, TwoTokensOfTheLabelNamedAreSaidSoAndNeitherGetsAPin) {
    ASSERT_TRUE(m_token.AddToken("vlxtoken", "Other-SO-9", "Other-Pin", false)) << m_token.Error();
    m_token.WriteConfig("token_label = vlxtoken\n");
    m_dialogs.m_pins = {std::string(kTokenUserPin)};
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), (Texts{"Token Cannot Be Detected !\n2 tokens carry the label \"vlxtoken\" (token_label in " +
                                     SigningConfig::File().string() +
                                     "): the signing one cannot be told from the others; give it a label of its own.",
                                 "Token Key Not Found !"}));
}

TEST_F(SoftHsmTokenTest, ViewCertificateShowsTheSubjectAndWritesNoFile) {
    m_token.WriteConfig(std::string("view_certificate_password = ") + kP12Password + "\n");
    m_pin = SecretText(kTokenUserPin);
    Install();
    ASSERT_EQ(Messages(), (Texts{kUseNewToken, "File Transfered to Token !!"}));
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

// The signing token pulled, a bank or ID card left in another reader: its
// PIN is not presented there, however often the user tries.
TEST_F(SoftHsmTokenTest, WithTheSigningTokenPulledNoPinGoesToTheOtherCard) {
    PrivateP11KitHome home(m_paths.path() / "home");
    ASSERT_TRUE(m_token.AddToken("OTHERCARD", "Other-SO-9", "Other-Pin", false)) << m_token.Error();
    m_token.WriteConfig("token_label = vlxtoken\n", false);
    m_dialogs.m_pins = {std::string(kTokenUserPin)};
    Install();
    ASSERT_EQ(Messages(), Texts{"File Transfered to Token !!"});
    // Without token_label the marked token signs, the other card beside it.
    m_token.WriteConfig("", false);
    m_pin.Clear();
    SignPlanWithToken("lot10.tif");

    ASSERT_EQ(RunExternalTool("softhsm2-util --delete-token --token vlxtoken").status, 0);
    const std::string notPresent = "The signing token is not present (\"OTHERCARD\" is another card) !";
    const fs::path plan = m_paths.path() / "lot11.tif";
    WriteBytes(plan, "II*plan lot11");
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        m_messages.m_answers = {kNo};
        EXPECT_EQ(SignFile(TokenRequest(plan), m_pin), 0);
        const Texts told = Messages();
        ASSERT_GE(told.size(), 2u);
        EXPECT_EQ(told[0], "Use the token \"OTHERCARD\" ?");
        EXPECT_EQ(told[1], "Token Cannot Be Detected !\n" + notPresent);
        EXPECT_FALSE(fs::exists(plan.string() + ".p7s"));
    }
    m_messages.m_answers = {kNo};
    m_dialogs.m_pins = {std::string(kTokenUserPin)};
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), (Texts{"Use the token \"OTHERCARD\" ?", "Token Cannot Be Detected !\n" + notPresent,
                                 "Token Key Not Found !"}));
    // None of the other card's tries was spent.
    EXPECT_EQ(m_token.TokenFlags("OTHERCARD").find("count low"), std::string::npos)
        << m_token.TokenFlags("OTHERCARD");
}

// Enter answers a question with its default button: Yes where Yes is the
// default, No where the question was asked with No as its default.
class EnterKeyMessages : public FakeMessageService {
public:
    int AskYesNoDefaultNo(const std::string& text, const std::string& caption) override {
        FakeMessageService::AskYesNoDefaultNo(text, caption);
        return kNo;
    }
};

// The signing token pulled, OTHERCARD left in another reader: Enter at the
// question sends nothing, however often; a Yes the card answers with a
// refusal is not kept, and the PIN it refused is not presented to it
// again; the card's own PIN, typed for it, still goes.
TEST_F(SoftHsmTokenTest, ACardThatRefusedThePinIsNotGivenItAgain) {
    PrivateP11KitHome home(m_paths.path() / "home");
    ASSERT_TRUE(m_token.AddToken("OTHERCARD", "Other-SO-9", "Other-Pin", false)) << m_token.Error();
    m_token.WriteConfig("", false);
    ASSERT_EQ(RunExternalTool("softhsm2-util --delete-token --token vlxtoken").status, 0);

    const std::string question = "Use the token \"OTHERCARD\" ?";
    const std::string notPresent =
        "Token Cannot Be Detected !\nThe signing token is not present (\"OTHERCARD\" is another card) !";
    const fs::path plan = m_paths.path() / "lot12.tif";
    WriteBytes(plan, "II*plan lot12");
    {
        EnterKeyMessages enter;
        for (int attempt = 0; attempt < 3; ++attempt) {
            SCOPED_TRACE(attempt);
            EXPECT_EQ(SignFile(TokenRequest(plan), m_pin), 0);
            ASSERT_GE(enter.m_calls.size(), 2u);
            EXPECT_EQ(enter.m_calls[0].text, question);
            EXPECT_TRUE(enter.m_calls[0].defaultNo);
            EXPECT_EQ(enter.Texts(), (Texts{question, notPresent}));
            enter.m_calls.clear();
        }
    }
    SetMessageService(&m_messages);
    EXPECT_EQ(m_token.TokenFlags("OTHERCARD").find("count low"), std::string::npos)
        << m_token.TokenFlags("OTHERCARD");

    // Yes, deliberately: the card refuses the signing PIN and is named.
    m_messages.m_answers = {kYes};
    EXPECT_EQ(SignFile(TokenRequest(plan), m_pin), 0);
    EXPECT_EQ(Messages(), (Texts{question, "Login Failed ! ACCESS Denied !\nThe token \"OTHERCARD\" refused the PIN."}));
    // Asked again each time; Yes sends no PIN it refused.
    for (int attempt = 0; attempt < 2; ++attempt) {
        m_messages.m_answers = {kYes};
        EXPECT_EQ(SignFile(TokenRequest(plan), m_pin), 0);
        EXPECT_EQ(Messages(), (Texts{question, "The token \"OTHERCARD\" refused this PIN before: it is not "
                                               "presented to it again."}));
    }
    // A PIN typed for it, its own, is presented (once more on a Yes).
    m_messages.m_answers = {kYes};
    m_dialogs.m_pins = {std::string("Other-Pin")};
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), (Texts{question, "Token Key Found !"}));
    EXPECT_FALSE(fs::exists(plan.string() + ".p7s"));
}

// A PIN with accented letters, set by pkcs11-tool (UTF-8, as PKCS#11 text
// is): the PIN typed in the program (kept as UTF-8) logs in with it, and
// Change User Pin stores a PIN other tools log in with.
TEST_F(SoftHsmTokenTest, ANonAsciiPinSetByAnotherToolLogsInAndChangesBack) {
    const std::string accented = "p\xC3\xADn-\xC3\xA7";  // "pín-ç"
    const ExternalToolRun set =
        m_token.Tool("--change-pin --new-pin '" + accented + "'", kTokenUserPin);
    ASSERT_EQ(set.status, 0) << set.output;
    m_dialogs.m_pins = {accented};
    Ops().OnCheckToken();
    EXPECT_EQ(Messages(), (Texts{kUseNewToken, "Token Key Found !"}));

    const std::string other = "\xC3\x9Cn\xC3\xAF-5";  // "Ünï-5"
    m_dialogs.m_changes = {std::pair{accented, other}, std::pair{other, std::string(kTokenUserPin)}};
    Ops().OnChangeUserPin();
    EXPECT_EQ(Messages(), Texts{"User Pin Changed !"});
    EXPECT_EQ(m_token.Tool("--list-objects", other).status, 0);
    // And back.
    Ops().OnChangeUserPin();
    EXPECT_EQ(Messages(), Texts{"User Pin Changed !"});
    EXPECT_EQ(m_token.Tool("--list-objects", kTokenUserPin).status, 0);
    EXPECT_EQ(m_token.TokenFlags("vlxtoken").find("count low"), std::string::npos) << m_token.TokenFlags("vlxtoken");
}

// signing.cfg as Windows editors save it (UTF-8 with a byte order mark,
// the security officer PIN on the first line, Windows line ends): a PIN with
// letters Windows-1252 lacks reaches the token as written. And the user PIN
// kept for one token is never presented to the one token_label names next:
// that token asks for its own.
TEST_F(SoftHsmTokenTest, SigningCfgAsSavedAndAKeptPinOnlyForItsOwnToken) {
    const std::string soPin = "\xC5\x82\xC3\xB3" "d\xC5\xBA\xCE\xA9";  // "łódźΩ"
    ASSERT_TRUE(m_token.AddToken("T8CP", soPin, "Cp-24680", false)) << m_token.Error();
    m_token.WriteConfig("token_label = vlxtoken\n");
    m_dialogs.m_pins = {std::string(kTokenUserPin)};
    Install();
    EXPECT_EQ(Messages(), Texts{"File Transfered to Token !!"});
    ExpectCertificateOnToken(kTokenUserPin);

    WriteBytes(SigningConfig::File(), "\xEF\xBB\xBFsecurity_officer_pin = " + soPin + "\r\npkcs11_module = " +
                                          SoftHsmToken::Module().string() + "\r\ntoken_label = T8CP\r\n");
    m_dialogs.m_pins = {std::string("Cp-24680")};
    Install();
    EXPECT_EQ(Messages(), Texts{"File Transfered to Token !!"});
    EXPECT_EQ(m_dialogs.m_pinRequests, 2);
    EXPECT_EQ(m_token.TokenFlags("T8CP").find("count low"), std::string::npos) << m_token.TokenFlags("T8CP");
    EXPECT_EQ(m_token.TokenFlags("vlxtoken").find("count low"), std::string::npos);
}

}  // namespace
