// Every message of the token operations, driven through the scripted token
// library: the context, the busy device, PIN refusals, the PIN change, and
// each file call's failure through all of the error texts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "certsrc/src/SigningConfig.h"
#include "certsrc/src/TokenApi.h"
#include "certsrc/src/TokenModule.h"
#include "certsrc/src/TokenOperations.h"
#include "platform/Fakes.h"
#include "platform/FileDialog.h"
#include "support/TempPaths.h"
#include "support/TestFiles.h"

namespace {

using Texts = std::vector<std::string>;

class TokenPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSigningConfig(SigningConfig{});
        TokenOperations::ForgetSecurityOfficerRefusal();
        TokenOperations::ForgetUserPinRefusals();
        m_token.m_file = "p12-bytes";
    }
    void TearDown() override {
        SetSigningConfig(SigningConfig{});
        TokenOperations::ForgetSecurityOfficerRefusal();
        TokenOperations::ForgetUserPinRefusals();
    }

    TokenOperations Ops() {
        TokenOperations ops(m_pin);
        ops.m_sleep = [this](int ms) { m_pauses.push_back(ms); };
        return ops;
    }
    void Script(const std::string& call, std::deque<uint32_t> codes) { m_token.m_script[call] = codes; }
    // Every context made was deleted, every device opened was closed.
    void ExpectClosed() const {
        EXPECT_EQ(m_token.Count("epas_CreateContext"), m_token.Count("epas_DeleteContext"));
    }

    FakeMessageService m_messages;
    FakeTokenApi m_token;
    FakeTokenDialogService m_dialogs;
    SecretText m_pin{"1234"};
    std::vector<int> m_pauses;
};

TEST(TokenRecord, PacksFortyFourLittleEndianBytes) {
    TokenFileRecord record;
    record.size = 0x01020304;
    const auto bytes = record.Pack();
    const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 13);
    EXPECT_EQ(head, (std::vector<uint8_t>{0x03, 0xEF, 0, 0, 0, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 2}));
    for (size_t i = 13; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0) << i;
    const TokenFileRecord back = TokenFileRecord::Unpack(bytes.data());
    EXPECT_EQ(back.fileId, 0xEF03u);
    EXPECT_EQ(back.size, 0x01020304u);
    EXPECT_EQ(back.type, 2);
}

TEST(TokenErrorTexts, EveryCode) {
    const std::vector<std::pair<uint32_t, std::string>> table = {
        {0, ""},
        {1, "Error : Can't open the driver."},
        {2, "Error : Driver version not supported."},
        {3, "Error : Invalid command sent to API."},
        {4, "Error : Access denied."},
        {5, "Error : Counter already zero."},
        {6, "Error : Device not found."},
        {7, "Error : Device removed."},
        {8, "Error : Device communication error."},
        {9, "Error : Directory does not exist."},
        {10, "Error : File not found."},
        {11, "Error : Device memory is corrupted."},
        {12, "Error : Internal hardware error."},
        {13, "Error : Invalid response received from the device."},
        {14, "Error : PIN retry attempts has expired."},
        {15, "Error : Directory or file already exist."},
        {16, "Error : Not enough memory to perform the operation."},
        {17, "Error : Invalid parameter sent to API."},
        {18, "Error : An unknown error occurred."},
        {19, "Error : Input data is too long."},
        {20, "Error : Invalid file selected or operation."},
        {21, "Error : The device is currently in use."},
        {22, "Error : The version of this library is not supported."},
        {23, "Error : Communication time-out."},
        {24, "Error : Item not found."},
        {25, "Error : Communication error, command aborted."},
        {26, "Error : An unknown error occurred."},
        {254, "Error : An unknown error occurred."},
        {255, "Error : Invalid status."},
        {256, "Error : An unknown error occurred."},
    };
    for (const auto& [code, text] : table) EXPECT_EQ(TokenErrorText(code), text) << code;
}

TEST_F(TokenPathTest, ConnectionFailures) {
    struct Case {
        const char* name;
        std::map<std::string, std::deque<uint32_t>> script;
        Texts texts;
        int opens;
        int16_t result;
        bool forgetsPin;
    };
    const std::deque<uint32_t> busy9(9, kTokenDeviceInUse), busy10(10, kTokenDeviceInUse);
    const int16_t done = kTokenDone, failed = kTokenFailed;
    const std::vector<Case> cases = {
        {"no context", {{"epas_CreateContext", {1}}}, {"Error in CreateContent"}, 0, failed, false},
        {"no device", {{"epas_OpenDevice", {6}}}, {"Token Cannot Be Detected !"}, 1, failed, false},
        {"busy until the last attempt", {{"epas_OpenDevice", busy9}}, {}, 10, done, false},
        {"busy at every attempt", {{"epas_OpenDevice", busy10}}, {"Token Cannot Be Detected !"}, 10, failed, false},
        // An ordinary login never presents the security officer's PIN.
        {"SO would refuse", {{"epas_Verify(SO)", {4}}}, {}, 1, done, false},
        {"user denied", {{"epas_Verify(User)", {4}}}, {"Login Failed ! ACCESS Denied !"}, 1, failed, true},
        {"user locked", {{"epas_Verify(User)", {14}}}, {"Login Failed ! No More Try Allow !! "}, 1, failed, true},
        {"user other", {{"epas_Verify(User)", {18}}}, {"Login Failed !"}, 1, failed, true},
        {"device close", {{"epas_CloseDevice", {8}}}, {"Close device Failed"}, 1, done, false},
        {"context delete", {{"epas_DeleteContext", {8}}}, {"Delete context handle"}, 1, done, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.m_calls.clear();
        m_token.m_calls.clear();
        m_token.m_script = c.script;
        m_pauses.clear();
        m_pin = SecretText("1234");
        EXPECT_EQ(Ops().LoginToken(), c.result);
        EXPECT_EQ(m_messages.Texts(), c.texts);
        EXPECT_EQ(m_token.Count("epas_OpenDevice"), c.opens);
        EXPECT_EQ(m_pauses, std::vector<int>(c.opens > 1 ? c.opens - 1 : 0, 100));
        // A refused PIN is forgotten.
        EXPECT_EQ(m_pin.empty(), c.forgetsPin);
        EXPECT_EQ(m_token.Count("epas_Verify(SO)"), 0);
        if (c.opens > 0) {
            EXPECT_EQ(m_token.Count("epas_DeleteContext"), 1);
        }
        if (std::string(c.name).starts_with("busy at")) {
            EXPECT_EQ(m_token.Count("epas_CloseDevice"), 0);
        }
    }
}

TEST_F(TokenPathTest, SecurityOfficerPinOnlyWhereTheTokenChangesAndNeverAfterARefusal) {
    // No signing.cfg: the built-in PIN, and the refusal says so.
    const std::string builtIn =
        "the built-in security officer PIN, as there is no " + SigningConfig::File().string();
    const std::string notAgain =
        "it is not presented again in this run: put the token's own into signing.cfg as security_officer_pin.";
    const std::string where = "\nThe PIN refused is " + builtIn + "; " + notAgain;
    const std::vector<std::pair<uint32_t, std::string>> table = {
        {4, "SO Login Failed ! ACCESS Denied !"},
        {14, "SO Login Failed ! No More Try Allow !! "},
        {8, "SO ogin Failed !"},
    };
    for (const auto& [code, text] : table) {
        SCOPED_TRACE(code);
        TokenOperations::ForgetSecurityOfficerRefusal();
        m_messages.m_calls.clear();
        m_token.m_calls.clear();
        Script("epas_Verify(SO)", {code});
        m_pin = SecretText("1234");
        EXPECT_EQ(Ops().InitToken(), kTokenFailed);
        EXPECT_EQ(m_messages.Texts(), Texts{text + where});
        EXPECT_EQ(m_token.Count("epas_Verify(User)"), 0);
        EXPECT_EQ(m_token.Count("epas_DeleteFile"), 0);
        EXPECT_TRUE(m_token.m_file.has_value());
        ExpectClosed();
    }
    // Once refused it is not presented again: not by Install, not by Init.
    m_messages.m_calls.clear();
    m_token.m_calls.clear();
    const std::string again = "The security officer PIN (" + builtIn + ") was refused before; " + notAgain;
    EXPECT_EQ(Ops().WriteTokenCertificate("other"), kTokenFailed);
    EXPECT_EQ(Ops().InitToken(), kTokenFailed);
    EXPECT_EQ(m_messages.Texts(), (Texts{again, again}));
    EXPECT_EQ(m_token.Count("epas_Verify(SO)"), 0);
    // Ordinary logins go on with the user's PIN alone.
    m_messages.m_calls.clear();
    std::string bytes;
    EXPECT_EQ(Ops().ReadTokenCertificate(bytes), kTokenDone);
    EXPECT_EQ(bytes, "p12-bytes");
    EXPECT_EQ(Ops().LoginToken(), kTokenDone);
    EXPECT_EQ(m_token.Count("epas_Verify(SO)"), 0);
    EXPECT_EQ(m_messages.Texts(), Texts{});
    // As after a restart: presented again, and accepted.
    TokenOperations::ForgetSecurityOfficerRefusal();
    EXPECT_EQ(Ops().InitToken(), kTokenDone);
    EXPECT_EQ(m_token.Count("epas_Verify(SO)"), 1);
    EXPECT_EQ(m_messages.Texts(), Texts{"Token Reset !!"});
}

TEST_F(TokenPathTest, CaptionsOfTheConnectionMessages) {
    Script("epas_CreateContext", {1});
    Ops().LoginToken();
    Script("epas_Verify(SO)", {4});
    Ops().InitToken();
    ASSERT_EQ(m_messages.m_calls.size(), 2u);
    EXPECT_EQ(m_messages.m_calls[0].caption, "Info");
    EXPECT_EQ(m_messages.m_calls[1].caption, "Error");
}

TEST_F(TokenPathTest, FileCallFailuresShowTheirErrorText) {
    // Each code the token can answer, through create, write, open and read.
    std::vector<uint32_t> codes;
    for (uint32_t code = 1; code <= 26; ++code) codes.push_back(code);
    codes.push_back(255);
    for (const char* call : {"epas_CreateFile", "epas_Write", "epas_OpenFile", "epas_Read"}) {
        for (uint32_t code : codes) {
            SCOPED_TRACE(std::string(call) + " " + std::to_string(code));
            m_messages.m_calls.clear();
            m_token.m_calls.clear();
            m_token.m_file.reset();
            m_token.m_script = {{call, {code}}};
            const bool writing = call == std::string("epas_CreateFile") || call == std::string("epas_Write");
            int16_t result = 0;
            if (writing) {
                result = Ops().WriteTokenCertificate("p12-bytes");
                EXPECT_FALSE(m_token.m_file.has_value());
            } else {
                m_token.m_file = "p12-bytes";
                std::string bytes = "old";
                result = Ops().ReadTokenCertificate(bytes);
                EXPECT_TRUE(bytes.empty());
            }
            EXPECT_EQ(result, kTokenFailed);
            EXPECT_EQ(m_messages.Texts(), Texts{TokenErrorText(code)});
            // The file opened is closed, then the device and the context.
            const bool fileOpened = call != std::string("epas_CreateFile") && call != std::string("epas_OpenFile");
            EXPECT_EQ(m_token.Count("epas_CloseFile"), fileOpened ? 1 : 0);
            EXPECT_EQ(m_token.Count("epas_CloseDevice"), 1);
            EXPECT_EQ(m_token.m_calls.back(), "epas_DeleteContext");
        }
    }
}

TEST_F(TokenPathTest, WriteAndReadThenCloseFailures) {
    m_token.m_file.reset();
    EXPECT_EQ(Ops().WriteTokenCertificate("abc"), kTokenDone);
    EXPECT_EQ(m_messages.Texts(), Texts{"File Transfered to Token !!"});
    EXPECT_EQ(m_messages.m_calls[0].caption, "Info");
    std::string bytes;
    EXPECT_EQ(Ops().ReadTokenCertificate(bytes), kTokenDone);
    EXPECT_EQ(bytes, "abc");
    // The file is there already: create refused, nothing written.
    m_messages.m_calls.clear();
    EXPECT_EQ(Ops().WriteTokenCertificate("other"), kTokenFailed);
    EXPECT_EQ(m_messages.Texts(), Texts{"Error : Directory or file already exist."});
    EXPECT_EQ(*m_token.m_file, "abc");

    // A refused file close ends the write without the success message.
    m_messages.m_calls.clear();
    m_token.m_file.reset();
    Script("epas_CloseFile", {8});
    EXPECT_EQ(Ops().WriteTokenCertificate("abc"), kTokenFailed);
    EXPECT_EQ(m_messages.Texts(), Texts{"Close File Failed"});
    m_messages.m_calls.clear();
    Script("epas_CloseFile", {8});
    EXPECT_EQ(Ops().ReadTokenCertificate(bytes), kTokenDone);
    EXPECT_EQ(m_messages.Texts(), Texts{"Close File Failed"});
    ExpectClosed();
}

TEST_F(TokenPathTest, InitTokenResetsThenFindsTheTokenClean) {
    EXPECT_EQ(Ops().InitToken(), kTokenDone);
    EXPECT_EQ(Ops().InitToken(), kTokenFailed);
    EXPECT_EQ(m_messages.Texts(), (Texts{"Token Reset !!", "Clean Token !!"}));
    // Its own "not detected" text ends in a blank.
    m_messages.m_calls.clear();
    Script("epas_OpenDevice", {kTokenDeviceNotFound});
    Ops().InitToken();
    EXPECT_EQ(m_messages.Texts(), Texts{"Token Cannot Be Detected ! "});
}

TEST_F(TokenPathTest, PinChangeRefusals) {
    const std::vector<std::pair<uint32_t, std::string>> table = {
        {4, "Change User Pin Failed !! ! ACCESS Denied !"},
        {14, "Change User Pin Failed !! ! No More Try Allow !! "},
        {8, "Change User Pin Failed !!"},
    };
    for (const auto& [code, text] : table) {
        m_messages.m_calls.clear();
        Script("epas_ChangeCode", {code});
        m_pin = SecretText("1234");
        EXPECT_EQ(Ops().ChangeTokenUserPin(SecretText("5678")), kTokenFailed);
        EXPECT_EQ(m_messages.Texts(), Texts{text});
        EXPECT_EQ(m_pin.view(), "1234");
    }
    // The change is the user's own: no security officer's PIN is presented.
    m_messages.m_calls.clear();
    Script("epas_Verify(SO)", {4});
    EXPECT_EQ(Ops().ChangeTokenUserPin(SecretText("5678")), kTokenDone);
    EXPECT_EQ(m_messages.Texts(), Texts{"User Pin Changed !"});
    EXPECT_EQ(m_pin.view(), "5678");
    EXPECT_EQ(m_token.m_userPin, "5678");
    EXPECT_EQ(m_token.Count("epas_Verify(SO)"), 0);
}

TEST_F(TokenPathTest, ChangeUserPinAsksAgainUntilCancelButNotOnceLocked) {
    m_token.m_userPin = "1234";
    // Refused with 4 twice, asked again each time; cancelled the third time.
    m_dialogs.m_changes = {std::pair{"1111", "9999"}, std::pair{"2222", "9999"}, std::nullopt};
    Ops().OnChangeUserPin();
    EXPECT_EQ(m_dialogs.m_changeRequests, 3);
    EXPECT_EQ(m_messages.Texts(),
              (Texts{"Login Failed ! ACCESS Denied !", "Login Failed ! ACCESS Denied !"}));
    EXPECT_TRUE(m_pin.empty());

    // A refusal with 14 (no try left) ends the command.
    m_messages.m_calls.clear();
    m_dialogs.m_changeRequests = 0;
    m_dialogs.m_changes = {std::pair{"1111", "9999"}, std::pair{"1234", "9999"}};
    Script("epas_Verify(User)", {14});
    Ops().OnChangeUserPin();
    EXPECT_EQ(m_dialogs.m_changeRequests, 1);
    EXPECT_EQ(m_messages.Texts(), Texts{"Login Failed ! No More Try Allow !! "});
    EXPECT_EQ(m_token.Count("epas_Verify(SO)"), 0);

    // The right old PIN: changed.
    m_messages.m_calls.clear();
    m_dialogs.m_changes = {std::pair{"1234", "9999"}};
    Ops().OnChangeUserPin();
    EXPECT_EQ(m_messages.Texts(), Texts{"User Pin Changed !"});
    EXPECT_EQ(m_pin.view(), "9999");
    EXPECT_EQ(m_token.m_userPin, "9999");
}

TEST_F(TokenPathTest, CheckTokenAndTheKeptPin) {
    m_token.m_userPin = "1234";
    m_pin.Clear();
    m_dialogs.m_pins = {std::string("1234"), std::string("0000"), std::nullopt};
    Ops().OnCheckToken();
    Ops().OnCheckToken();
    Ops().OnCheckToken();  // cancelled: nothing shown
    EXPECT_EQ(m_messages.Texts(),
              (Texts{"Token Key Found !", "Login Failed ! ACCESS Denied !", "Token Key Not Found !"}));
    EXPECT_EQ(m_messages.m_calls[0].caption, "Info");
    EXPECT_EQ(m_messages.m_calls[2].caption, "Warning");

    // A wrong PIN kept fails one login and is forgotten; the next command asks.
    m_messages.m_calls.clear();
    m_dialogs.m_pinRequests = 0;
    m_pin = SecretText("0000");
    Ops().OnInitToken();
    EXPECT_EQ(m_dialogs.m_pinRequests, 0);
    EXPECT_TRUE(m_pin.empty());
    m_dialogs.m_pins = {std::string("1234")};
    Ops().OnInitToken();
    EXPECT_EQ(m_dialogs.m_pinRequests, 1);
    EXPECT_EQ(m_messages.Texts(), (Texts{"Login Failed ! ACCESS Denied !", "Token Reset !!"}));
    EXPECT_EQ(m_pin.view(), "1234");
}

// The token's flags are read before a user PIN goes: a locked token gets
// none, one with a single try left only after the user's Yes (No being the
// default); and a PIN a token refused is not presented to it again.
TEST_F(TokenPathTest, NoPinToALockedTokenOrOnItsLastTryWithoutAskingNorARefusedOneAgain) {
    m_token.m_userPin = "1234";
    m_token.m_loginInfo = TokenLoginInfo{"OTHERCARD", "id-other", false, true};
    m_pin = SecretText("1234");
    EXPECT_EQ(Ops().LoginToken(), kTokenFailed);
    EXPECT_EQ(m_messages.Texts(), Texts{"Login Failed ! No More Try Allow !! \nThe token \"OTHERCARD\" is locked: no "
                                        "PIN was presented to it."});
    EXPECT_TRUE(m_token.m_presented.empty());

    const std::string lastTry =
        "The token \"OTHERCARD\" allows one more PIN try: a wrong PIN locks it.\nPresent the PIN ?";
    m_token.m_loginInfo = TokenLoginInfo{"OTHERCARD", "id-other", true, false};
    for (const int answer : {kNo, kYes}) {
        SCOPED_TRACE(answer);
        m_messages.m_calls.clear();
        m_messages.m_answers = {answer};
        m_pin = SecretText("1234");
        EXPECT_EQ(Ops().LoginToken(), answer == kYes ? kTokenDone : kTokenFailed);
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_EQ(m_messages.m_calls[0].text, lastTry);
        EXPECT_TRUE(m_messages.m_calls[0].defaultNo);
        EXPECT_EQ(m_token.m_presented.size(), answer == kYes ? 1u : 0u);
    }

    // Refused once, that PIN is kept back from that token; another PIN
    // the user types goes, and the same PIN still goes to another token.
    m_token.m_presented.clear();
    m_messages.m_calls.clear();
    m_token.m_loginInfo = TokenLoginInfo{"OTHERCARD", "id-other", false, false};
    m_token.m_userPin = "4321";
    m_pin = SecretText("1234");
    EXPECT_EQ(Ops().LoginToken(), kTokenFailed);
    m_pin = SecretText("1234");
    EXPECT_EQ(Ops().LoginToken(), kTokenFailed);
    m_pin = SecretText("1234");
    m_dialogs.m_changes = {std::pair{"1234", "9999"}, std::nullopt};
    Ops().OnChangeUserPin();
    EXPECT_EQ(m_messages.Texts(),
              (Texts{"Login Failed ! ACCESS Denied !\nThe token \"OTHERCARD\" refused the PIN.",
                     "The token \"OTHERCARD\" refused this PIN before: it is not presented to it again.",
                     "The token \"OTHERCARD\" refused this PIN before: it is not presented to it again."}));
    EXPECT_EQ(m_token.m_presented, Texts{"1234"});
    EXPECT_TRUE(m_pin.empty());
    m_pin = SecretText("4321");
    EXPECT_EQ(Ops().LoginToken(), kTokenDone);
    m_token.m_loginInfo = TokenLoginInfo{"vlxtoken", "id-signing", false, false};
    m_token.m_userPin = "1234";
    m_pin = SecretText("1234");
    EXPECT_EQ(Ops().LoginToken(), kTokenDone);
    EXPECT_EQ(m_token.m_presented, (Texts{"1234", "4321", "1234"}));
    // Changed to the PIN it refused, it takes that PIN from then on.
    m_token.m_loginInfo = TokenLoginInfo{"OTHERCARD", "id-other", false, false};
    m_token.m_userPin = "4321";
    m_pin = SecretText("4321");
    EXPECT_EQ(Ops().ChangeTokenUserPin(SecretText("1234")), kTokenDone);
    EXPECT_EQ(Ops().LoginToken(), kTokenDone);
}

// PKCS#11 text is UTF-8: a PIN is kept as the user typed it, in UTF-8,
// and reaches the token as those bytes, in a login and in a change, letters
// Windows-1252 lacks included.
TEST_F(TokenPathTest, PinsReachTheTokenAsUtf8) {
    m_token.m_userPin = "p\xC3\xADn-\xC3\xA7";  // "pín-ç"
    m_pin = SecretText("p\xC3\xADn-\xC3\xA7");
    EXPECT_EQ(Ops().LoginToken(), kTokenDone);
    const std::string letters = "\xC5\x81\xC3\xB3" "d\xC5\xBA\xCE\xA9";  // "ŁódźΩ"
    EXPECT_EQ(Ops().ChangeTokenUserPin(SecretText(letters)), kTokenDone);
    EXPECT_EQ(m_token.m_userPin, letters);
    EXPECT_EQ(m_pin.view(), letters);
    EXPECT_EQ(Ops().LoginToken(), kTokenDone);
    EXPECT_EQ(m_token.m_presented, (Texts{"p\xC3\xADn-\xC3\xA7", "p\xC3\xADn-\xC3\xA7", letters, letters}));
    EXPECT_EQ(m_messages.Texts(), Texts{"User Pin Changed !"});
}

// signing.cfg is read as the user saved it: UTF-8 with or without a byte
// order mark (as Windows editors save it), or Windows-1252. Its secrets
// are kept as UTF-8 and reach the token as the bytes the user wrote.
TEST_F(TokenPathTest, SecretsOfSigningCfgReachTheTokenAsTheUserWroteThem) {
    ScopedTempPaths paths;
    const std::string bom = "\xEF\xBB\xBF";
    const std::string euro = "S\xC3\xB6-\xE2\x82\xAC" "1";                // "Sö-€1"
    const std::string letters = "\xC5\x81\xC3\xB3" "d\xC5\xBA\xCE\xA9";  // "ŁódźΩ"
    const struct {
        const char* name;
        std::string file;
        std::string secret;  // as it reaches the token
    } cases[] = {
        {"UTF-8", "security_officer_pin = " + euro + "\nview_certificate_password = " + euro + "\n", euro},
        {"Windows-1252", "security_officer_pin = S\xF6-\x80" "1\nview_certificate_password = S\xF6-\x80" "1\n", euro},
        {"a letter Windows-1252 lacks",
         "security_officer_pin = " + letters + "\nview_certificate_password = " + letters + "\n", letters},
        {"byte order mark, the PIN first",
         bom + "security_officer_pin = " + letters + "\r\nview_certificate_password = " + letters + "\r\n", letters},
        {"byte order mark, Windows line ends",
         bom + "view_certificate_password = " + euro + "\r\nsecurity_officer_pin = " + euro + "\r\n", euro},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(SigningConfig::File(), c.file);
        LoadSigningConfig();
        EXPECT_EQ(TheSigningConfig().securityOfficerPin.view(), c.secret);
        EXPECT_EQ(TheSigningConfig().viewCertificatePassword.view(), c.secret);
        EXPECT_TRUE(TheSigningConfig().linesNotUnderstood.empty());
        m_token.m_soPin = c.secret;
        m_token.m_presented.clear();
        m_token.m_file = "p12-bytes";
        EXPECT_EQ(Ops().InitToken(), kTokenDone);
        ASSERT_FALSE(m_token.m_presented.empty());
        EXPECT_EQ(m_token.m_presented.front(), c.secret);
    }
    EXPECT_EQ(m_messages.Texts(), Texts(std::size(cases), "Token Reset !!"));
}

// While signing.cfg holds a line the program does not understand, no
// token command chooses a token or presents a secret: the message names
// the line and its key, never a value, and no context is made.
TEST_F(TokenPathTest, ALineNotUnderstoodStopsEveryTokenCommand) {
    ScopedTempPaths paths;
    const std::string file = SigningConfig::File().string();
    const struct {
        const char* line;
        const char* named;
    } cases[] = {
        {"tokenlabel = T9B", "line 3 (tokenlabel)"},
        {"pkcs11module = /usr/lib/other-pkcs11.so", "line 3 (pkcs11module)"},
        {"securty_officer_pin = Secret-7", "line 3 (securty_officer_pin)"},
        {"Secret-8", "line 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        WriteBytes(SigningConfig::File(),
                   std::string("# signing\nsecurity_officer_pin = So-Secret-1\n") + c.line + "\n");
        m_dialogs.m_pins = {std::string("1234")};
        m_pin.Clear();
        Ops().OnInitToken();
        m_pin = SecretText("1234");
        EXPECT_EQ(Ops().LoginToken(), kTokenFailed);
        EXPECT_EQ(Ops().InitToken(), kTokenFailed);
        EXPECT_EQ(m_token.Count("epas_CreateContext"), 0);
        EXPECT_TRUE(m_token.m_presented.empty());
        const std::string said = file + " holds lines the program does not understand (" + c.named +
                                 "): no token was chosen and no PIN was presented.";
        EXPECT_EQ(m_messages.Texts(), Texts(3, said));
        m_messages.m_calls.clear();
    }
    // Corrected, the file's PIN goes; without a file at all, the built-in one.
    WriteBytes(SigningConfig::File(), "security_officer_pin = So-Secret-1\ntoken_label = T9B\n");
    EXPECT_EQ(Ops().InitToken(), kTokenDone);
    std::filesystem::remove(SigningConfig::File());
    m_token.m_file = "p12-bytes";
    EXPECT_EQ(Ops().InitToken(), kTokenDone);
    EXPECT_EQ(m_token.m_presented, (Texts{"So-Secret-1", "1234", "tulmab", "1234"}));
}

// A signing.cfg that is a link is read through it; one that is there but
// cannot be read stops the token commands, naming it, and the built-in
// security officer PIN is never presented in its place.
TEST_F(TokenPathTest, ASigningCfgThatIsThereIsReadThroughItsLinkOrNamed) {
    namespace fs = std::filesystem;
    ScopedTempPaths paths;
    const fs::path cfg = SigningConfig::File();
    const fs::path elsewhere = paths.path() / "dotfiles" / "signing.cfg";
    fs::create_directories(elsewhere.parent_path());
    fs::create_directories(cfg.parent_path());
    WriteBytes(elsewhere, "security_officer_pin = Linked-5\n");
    fs::permissions(elsewhere, fs::perms(0644));
    fs::create_symlink(elsewhere, cfg);
    EXPECT_EQ(Ops().InitToken(), kTokenDone);
    EXPECT_EQ(m_token.m_presented.front(), "Linked-5");
    EXPECT_EQ(fs::status(elsewhere).permissions() & fs::perms(077), fs::perms::none);
    fs::remove(cfg);

    const struct {
        const char* name;
        std::function<void()> make;
        const char* why;
    } cases[] = {
        {"a link to nothing", [&] { fs::create_symlink(paths.path() / "gone.cfg", cfg); },
         "is a link to a file that is not there"},
        {"a folder", [&] { fs::create_directories(cfg); }, "is not a file"},
        {"UTF-16", [&] { WriteBytes(cfg, std::string("\xFF\xFEs\0e\0c\0=\0x\0", 12)); },
         "is not text in UTF-8 or Windows-1252 (UTF-16?)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        m_token.m_presented.clear();
        m_messages.m_calls.clear();
        EXPECT_EQ(Ops().InitToken(), kTokenFailed);
        EXPECT_EQ(Ops().LoginToken(), kTokenFailed);
        EXPECT_TRUE(m_token.m_presented.empty());
        EXPECT_EQ(m_messages.Texts(),
                  Texts(2, cfg.string() + " " + c.why + ": no token was chosen and no PIN was presented."));
        fs::remove_all(cfg);
    }
}

// signing.cfg names the library every PIN goes to: it is used only when it
// is the user's own, no one else could write it, and each key is given
// once. Otherwise every token command stops with one message, before a PIN
// is asked or a module loaded. The built-in security officer PIN stands in
// only where there is no file at all.
TEST_F(TokenPathTest, ASigningCfgIsUsedOnlyWhenItIsTheUsersOwnAndEachKeyGivenOnce) {
    namespace fs = std::filesystem;
    ScopedTempPaths paths;
    const fs::path cfg = SigningConfig::File();
    fs::create_directories(cfg.parent_path());
    const std::string file = cfg.string();
    const std::string good = "security_officer_pin = So-1\ntoken_label = T9A\n";
    const std::string stops = ": no token was chosen and no PIN was presented.";
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        std::string bytes;
        fs::perms mode;
        std::function<void()> then;
        std::string refusal;
    } refused[] = {
        {"security_officer_pin twice", "security_officer_pin = So-1\ntoken_label = T9A\n# older\nsecurity_officer_pin = So-2\n",
         fs::perms(0600), nullptr, file + " gives a key more than once (security_officer_pin on lines 1 and 4)" + stops},
        {"token_label three times", "token_label = T10A\nsecurity_officer_pin = So-1\ntoken_label = T10B\ntoken_label=T10C\n",
         fs::perms(0600), nullptr, file + " gives a key more than once (token_label on lines 1, 3 and 4)" + stops},
        {"anyone may write it", good, fs::perms(0666), nullptr,
         file + " can be written by other users (chmod 600 makes it private)" + stops},
        {"its group may write it", good, fs::perms(0620), nullptr,
         file + " can be written by other users (chmod 600 makes it private)" + stops},
        {"another user's", good, fs::perms(0600),
         [&] {
             if (root) {
                 ASSERT_EQ(::chown(cfg.c_str(), 4242, 4242), 0);
             }
         },
         root ? file + " belongs to another user" + stops : std::string()},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        if (c.refusal.empty()) continue;  // only root can give the file away
        fs::remove(cfg);
        WriteBytes(cfg, c.bytes);
        fs::permissions(cfg, c.mode);
        if (c.then) c.then();
        m_messages.m_calls.clear();
        m_token.m_calls.clear();
        m_token.m_presented.clear();
        m_dialogs.m_pinRequests = 0;
        m_dialogs.m_changeRequests = 0;
        m_dialogs.m_pins = {std::string("1234"), std::string("1234"), std::string("1234")};
        m_dialogs.m_changes = {std::make_pair(std::string("1234"), std::string("5678"))};
        m_pin.Clear();
        Ops().OnInitToken();
        Ops().OnInstallCertToToken();
        Ops().OnCheckToken();
        Ops().OnViewCertificate();
        Ops().OnChangeUserPin();
        m_pin = SecretText("1234");
        EXPECT_EQ(Ops().LoginToken(), kTokenFailed);
        // One message each, the file's; nothing asked, loaded or presented.
        EXPECT_EQ(m_messages.Texts(), Texts(6, c.refusal));
        EXPECT_EQ(m_dialogs.m_pinRequests, 0);
        EXPECT_EQ(m_dialogs.m_changeRequests, 0);
        EXPECT_EQ(m_token.Count("epas_CreateContext"), 0);
        EXPECT_TRUE(m_token.m_presented.empty());
        // Its mode is the user's to mend: the file is left as it is.
        EXPECT_EQ(fs::status(cfg).permissions() & fs::perms::mask, c.mode);
    }

    // A file others may only read is made private and used.
    fs::remove(cfg);
    WriteBytes(cfg, good);
    fs::permissions(cfg, fs::perms(0644));
    m_token.m_soPin = "So-1";
    m_messages.m_calls.clear();
    m_token.m_presented.clear();
    EXPECT_EQ(Ops().InitToken(), kTokenDone);
    EXPECT_EQ(fs::status(cfg).permissions() & fs::perms::mask, fs::perms(0600));
    EXPECT_EQ(m_token.m_presented.front(), "So-1");

    // An empty file, or one of comments only, is a file: the built-in PIN
    // is not presented, and the message says where the PIN is missing;
    // logins with the user's PIN go on.
    for (const char* bytes : {"", "# the token's settings\n\n   # none yet\n"}) {
        SCOPED_TRACE(bytes);
        WriteBytes(cfg, bytes);
        m_messages.m_calls.clear();
        m_token.m_calls.clear();
        m_token.m_file = "p12-bytes";
        EXPECT_EQ(Ops().InitToken(), kTokenFailed);
        EXPECT_EQ(m_token.Count("epas_Verify(SO)"), 0);
        EXPECT_EQ(m_messages.Texts(), Texts{file + " holds no security_officer_pin line: no security officer PIN "
                                                   "was presented (the built-in one is presented only when there "
                                                   "is no signing.cfg)."});
        EXPECT_EQ(Ops().LoginToken(), kTokenDone);
    }
    // With no file at all the built-in one goes; refused, it is named as
    // the built-in one, never as a line of a file that is not there.
    fs::remove(cfg);
    m_token.m_soPin = "other";
    m_messages.m_calls.clear();
    m_token.m_presented.clear();
    EXPECT_EQ(Ops().InitToken(), kTokenFailed);
    EXPECT_EQ(m_token.m_presented, Texts{"tulmab"});
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_NE(m_messages.Texts()[0].find("The PIN refused is the built-in security officer PIN, as there is no " + file),
              std::string::npos);
    // From a file, its line is named.
    TokenOperations::ForgetSecurityOfficerRefusal();
    WriteBytes(cfg, "token_label = T9A\n\nsecurity_officer_pin = So-3\n");
    m_messages.m_calls.clear();
    EXPECT_EQ(Ops().InitToken(), kTokenFailed);
    EXPECT_NE(m_messages.Texts()[0].find("The PIN refused is security_officer_pin on line 3 of " + file +
                                         "; it is not presented again until it is changed there."),
              std::string::npos)
        << m_messages.Texts()[0];
}

// A PIN typed while signing.cfg chose no token (the signing dialog asks
// for it before the file is read) was typed for no token: the refusal
// forgets it, and once the file is mended the token chosen gets a PIN
// typed for it.
TEST_F(TokenPathTest, APinTypedWhileSigningCfgIsRefusedIsNotKept) {
    namespace fs = std::filesystem;
    ScopedTempPaths paths;
    const fs::path cfg = SigningConfig::File();
    fs::create_directories(cfg.parent_path());
    WriteBytes(cfg, "token_label = T10A\nsecurity_officer_pin = So-1\ntoken_label = T10B\n");
    fs::permissions(cfg, fs::perms(0600));
    m_token.m_userPin = "87654321";
    m_token.m_loginInfo = TokenLoginInfo{"T10B", "id-t10b", false, false};
    m_pin = SecretText("12345678");  // as the signing dialog leaves it
    EXPECT_EQ(Ops().EnsureTokenLogin(), kTokenFailed);
    EXPECT_TRUE(m_pin.empty());
    WriteBytes(cfg, "token_label = T10B\nsecurity_officer_pin = So-1\n");
    m_messages.m_calls.clear();
    m_dialogs.m_pinRequests = 0;
    m_dialogs.m_pins = {std::string("87654321")};
    EXPECT_EQ(Ops().EnsureTokenLogin(), kTokenDone);
    EXPECT_EQ(m_dialogs.m_pinRequests, 1);
    EXPECT_EQ(m_token.m_presented, Texts{"87654321"});
    // A PIN already bound to its token stays through a refusal.
    WriteBytes(cfg, "token_label = T10B\ntoken_label = T10B\n");
    EXPECT_EQ(Ops().EnsureTokenLogin(), kTokenFailed);
    EXPECT_EQ(m_pin.view(), "87654321");
}

// An empty security officer PIN is never presented: the line is named.
TEST_F(TokenPathTest, AnEmptySecurityOfficerPinIsNotPresented) {
    ScopedTempPaths paths;
    WriteBytes(SigningConfig::File(), "token_label = T9A\nsecurity_officer_pin =\n");
    EXPECT_EQ(Ops().InitToken(), kTokenFailed);
    EXPECT_EQ(m_token.Count("epas_Verify(SO)"), 0);
    EXPECT_EQ(m_messages.Texts(), Texts{SigningConfig::File().string() +
                                        " line 2 (security_officer_pin) is empty: no security officer PIN was "
                                        "presented."});
    // Ordinary logins present no security officer PIN and go on.
    EXPECT_EQ(Ops().LoginToken(), kTokenDone);
}

// A security officer PIN one token refused is kept back from that token
// only: another token still gets it.
TEST_F(TokenPathTest, ASecurityOfficerRefusalIsKeptPerToken) {
    ScopedTempPaths paths;
    WriteBytes(SigningConfig::File(), "security_officer_pin = So-T9B\n");
    m_token.m_loginInfo = TokenLoginInfo{"T9A", "id-t9a", false, false};
    m_token.m_soPin = "So-T9A";
    EXPECT_EQ(Ops().InitToken(), kTokenFailed);
    EXPECT_EQ(Ops().InitToken(), kTokenFailed);
    EXPECT_EQ(m_token.Count("epas_Verify(SO)"), 1);
    m_token.m_loginInfo = TokenLoginInfo{"T9B", "id-t9b", false, false};
    m_token.m_soPin = "So-T9B";
    m_messages.m_calls.clear();
    EXPECT_EQ(Ops().InitToken(), kTokenDone);
    EXPECT_EQ(m_token.Count("epas_Verify(SO)"), 2);
    EXPECT_EQ(m_messages.Texts(), Texts{"Token Reset !!"});
}

// A kept PIN belongs to the token it was typed for (label and serial): once
// token_label names another token, that token asks for its own PIN and never
// gets the kept one; cancelled, the kept PIN stays its own token's.
TEST_F(TokenPathTest, AKeptPinGoesOnlyToTheTokenItWasTypedFor) {
    const TokenLoginInfo signing{"T8SIGN", "id-t8sign", false, false};
    const TokenLoginInfo other{"T8CP", "id-t8cp", false, false};
    m_token.m_userPin = "12345678";
    m_token.m_loginInfo = signing;
    m_pin.Clear();
    m_dialogs.m_pins = {std::string("12345678")};
    EXPECT_EQ(Ops().EnsureTokenLogin(), kTokenDone);
    EXPECT_EQ(Ops().EnsureTokenLogin(), kTokenDone);  // kept: not asked again
    EXPECT_EQ(m_dialogs.m_pinRequests, 1);

    // Another token: asked, and only the PIN typed for it goes.
    m_token.m_loginInfo = other;
    m_token.m_userPin = "87654321";
    m_dialogs.m_pins = {std::nullopt, std::string("87654321")};
    EXPECT_EQ(Ops().EnsureTokenLogin(), kTokenCancelled);
    EXPECT_EQ(m_pin.view(), "12345678");
    EXPECT_EQ(Ops().EnsureTokenLogin(), kTokenDone);
    EXPECT_EQ(m_dialogs.m_pinRequests, 3);
    EXPECT_EQ(m_token.m_presented, (Texts{"12345678", "12345678", "87654321"}));
    EXPECT_TRUE(m_messages.m_calls.empty());

    // Its PIN, now kept, goes to it and not back to the first token.
    m_token.m_loginInfo = signing;
    m_token.m_userPin = "12345678";
    m_dialogs.m_pins = {std::string("12345678")};
    Ops().OnInitToken();
    EXPECT_EQ(m_dialogs.m_pinRequests, 4);
    EXPECT_EQ(m_token.m_presented.back(), "12345678");
    EXPECT_EQ(m_messages.Texts(), Texts{"Token Reset !!"});
    // A changed PIN is kept for the token that took it.
    m_token.m_file = "p12-bytes";
    EXPECT_EQ(Ops().ChangeTokenUserPin(SecretText("11112222")), kTokenDone);
    m_token.m_loginInfo = other;
    m_dialogs.m_pins = {std::nullopt};
    EXPECT_EQ(Ops().EnsureTokenLogin(), kTokenCancelled);
    EXPECT_EQ(m_token.Count("epas_Verify(User)"), 5);
}

TEST_F(TokenPathTest, CancelledDialogsEndCommandsSilently) {
    m_pin.Clear();
    Ops().OnInitToken();
    Ops().OnInstallCertToToken();
    Ops().OnViewCertificate();
    Ops().OnChangeUserPin();
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(m_token.Count("epas_CreateContext"), 0);
    EXPECT_EQ(m_dialogs.m_pinRequests, 3);
    EXPECT_EQ(m_dialogs.m_changeRequests, 1);
}

TEST_F(TokenPathTest, InstallCertificateAsksForAP12) {
    ScopedTempPaths paths;
    FakeFileDialogService files;
    m_token.m_file.reset();
    const std::filesystem::path p12 = paths.path() / "mine.p12";
    WriteBytes(p12, "pkcs12-bytes");
    files.m_answers = {std::nullopt, (paths.path() / "missing.p12").string(), p12.string()};
    EXPECT_EQ(Ops().InstallCertificateToToken(), kTokenCancelled);
    EXPECT_EQ(Ops().InstallCertificateToToken(), kTokenFailed);
    EXPECT_EQ(Ops().InstallCertificateToToken(), kTokenDone);
    EXPECT_EQ(m_messages.Texts(), (Texts{"File Not Found !", "File Transfered to Token !!"}));
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warining");
    EXPECT_EQ(*m_token.m_file, "pkcs12-bytes");
    ASSERT_EQ(files.m_requests.size(), 3u);
    EXPECT_EQ(files.m_requests[0].fileName, "*.p12");
    EXPECT_EQ(files.m_requests[0].filter, "Certificate Files ( *.p12) | (*.p12) | All Files (*.*) |*.* ||");
    EXPECT_EQ(files.m_requests[0].initialFolder, ThePaths().DataDir().string());
}

TEST_F(TokenPathTest, ViewCertificateFailures) {
    // Login refused: "Token Key Not Found !"; file missing: its error text.
    Script("epas_Verify(User)", {4});
    Ops().OnViewCertificate();
    EXPECT_EQ(m_messages.Texts(), (Texts{"Login Failed ! ACCESS Denied !", "Token Key Not Found !"}));
    m_messages.m_calls.clear();
    m_pin = SecretText("1234");
    m_token.m_file.reset();
    Ops().OnViewCertificate();
    EXPECT_EQ(m_messages.Texts(), Texts{"Error : File not found."});
    // Bytes that are no .p12: the dialog says so.
    m_messages.m_calls.clear();
    m_token.m_file = "not a p12";
    Ops().OnViewCertificate();
    EXPECT_TRUE(m_messages.m_calls.empty());
    ASSERT_EQ(m_dialogs.m_certificates.size(), 1u);
    EXPECT_EQ(m_dialogs.m_certificates[0], kStatusBadCertificate);
}

}  // namespace

namespace {

// The module file a test stands for a PKCS#11 module: any bytes do for the
// check, which never loads it.
void WriteModule(const std::filesystem::path& file, std::filesystem::perms mode = std::filesystem::perms(0755)) {
    std::filesystem::create_directories(file.parent_path());
    WriteBytes(file, "\x7f" "ELF module");
    std::filesystem::permissions(file, mode);
}

}  // namespace

// The module signing.cfg names gets every PIN: it is loaded only from a
// place the user or the system owns and no one else may write, judged on
// the real path, before any PIN is asked.
TEST_F(TokenPathTest, ATokenModuleIsLoadedOnlyFromAPlaceNoOtherUserCanWrite) {
    namespace fs = std::filesystem;
    ScopedTempPaths paths;
    const fs::path base = fs::canonical(paths.path());
    fs::permissions(base, fs::perms(0700));
    const bool root = ::geteuid() == 0;
    const fs::path own = base / "own" / "libmine.so";
    WriteModule(own);
    const fs::path open = base / "open" / "libopen.so";
    WriteModule(open);
    fs::permissions(open.parent_path(), fs::perms(0777));
    const fs::path sticky = base / "sticky" / "libsticky.so";
    WriteModule(sticky);
    fs::permissions(sticky.parent_path(), fs::perms(01777));
    const fs::path writable = base / "own" / "libwritable.so";
    WriteModule(writable, fs::perms(0666));
    const fs::path groupWritable = base / "own" / "libgroup.so";
    WriteModule(groupWritable, fs::perms(0775));
    const fs::path linked = base / "own" / "liblinked.so";
    fs::create_symlink(open, linked);
    const fs::path theirs = base / "theirs" / "libtheirs.so";
    WriteModule(theirs);
    const fs::path theirFile = base / "own" / "libtheirfile.so";
    WriteModule(theirFile);
    if (root) {
        ASSERT_EQ(::chown(theirs.parent_path().c_str(), 4242, 4242), 0);
        ASSERT_EQ(::chown(theirFile.c_str(), 4242, 4242), 0);
    }
    // p11-kit's module folder stand-in, for bare names.
    const fs::path folder = base / "pkcs11";
    WriteModule(folder / "libbare.so");
    const struct {
        const char* name;
        std::string setting;
        std::string refusal;  // empty: loaded, from `real`
        fs::path real;
    } cases[] = {
        {"own folder", own.string(), "", own},
        {"a sticky folder others may write (as /tmp)", sticky.string(), "", sticky},
        {"a folder others may write", open.string(),
         "the folder " + open.parent_path().string() + " can be written by other users", {}},
        {"a link to a folder others may write", linked.string(),
         "the folder " + open.parent_path().string() + " can be written by other users", {}},
        {"a file others may write", writable.string(), "the file " + writable.string() + " can be written by other users",
         {}},
        {"a file its group may write", groupWritable.string(),
         "the file " + groupWritable.string() + " can be written by other users", {}},
        {"a folder of another user", theirs.string(),
         root ? "the folder " + theirs.parent_path().string() + " belongs to another user" : "", theirs},
        {"a file of another user", theirFile.string(),
         root ? "the file " + theirFile.string() + " belongs to another user" : "", theirFile},
        {"a relative path", "../../../" + own.filename().string(),
         "a relative path is not taken: give the module's full path, or its bare name for p11-kit's module folder (" +
             folder.string() + ")",
         {}},
        {"a relative path into a folder", "sub/libbare.so",
         "a relative path is not taken: give the module's full path, or its bare name for p11-kit's module folder (" +
             folder.string() + ")",
         {}},
        {"a bare name, in p11-kit's folder", "libbare.so", "", folder / "libbare.so"},
        {"a bare name not there", "libmine.so", (folder / "libmine.so").string() + " is not there", {}},
        {"a path not there", (base / "own" / "none.so").string(), (base / "own" / "none.so").string() + " is not there",
         {}},
        {"a folder", (base / "own").string(), (base / "own").string() + " is not a file", {}},
        {"dot-dot alone", "..", "it is no module name", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TokenModuleFile module = OpenTokenModule(c.setting, folder);
        EXPECT_EQ(module.Refusal(), c.refusal);
        EXPECT_EQ(module.Ok(), c.refusal.empty());
        if (module.Ok()) {
            EXPECT_EQ(module.RealPath(), c.real.string());
            // The descriptor held is the file checked.
            EXPECT_EQ(fs::read_symlink("/proc/self/fd/" + std::to_string(module.Fd())), c.real);
        }
    }

    // Through the commands: named before anything is asked, loaded or
    // presented.
    const std::string cfg = SigningConfig::File().string();
    WriteBytes(SigningConfig::File(), "security_officer_pin = So-1\npkcs11_module = " + open.string() + "\n");
    fs::permissions(SigningConfig::File(), fs::perms(0600));
    m_dialogs.m_pins = {std::string("1234")};
    m_pin.Clear();
    Ops().OnCheckToken();
    Ops().OnInitToken();
    const std::string said = "The token module " + open.string() + " (pkcs11_module in " + cfg +
                             ") was not loaded: the folder " + open.parent_path().string() +
                             " can be written by other users. No token was chosen and no PIN was presented.";
    EXPECT_EQ(m_messages.Texts(), Texts(2, said));
    EXPECT_EQ(m_dialogs.m_pinRequests, 0);
    EXPECT_EQ(m_token.Count("epas_CreateContext"), 0);
    EXPECT_TRUE(m_token.m_presented.empty());

    // From the user's own folder it is used.
    m_messages.m_calls.clear();
    WriteBytes(SigningConfig::File(), "security_officer_pin = So-1\npkcs11_module = " + own.string() + "\n");
    m_token.m_soPin = "So-1";
    m_pin = SecretText("1234");
    EXPECT_EQ(Ops().InitToken(), kTokenDone);
    EXPECT_EQ(m_token.m_presented, (Texts{"So-1", "1234"}));
}

// A module file changed on disk after it was loaded is not called again:
// the copy mapped may be the one changed. Every token command says so.
TEST_F(TokenPathTest, AModuleFileChangedAfterItWasLoadedStopsTheTokenCommands) {
    namespace fs = std::filesystem;
    ScopedTempPaths paths;
    const fs::path module = fs::canonical(paths.path()) / "mods" / "libmod.so";
    WriteModule(module);
    fs::permissions(paths.path(), fs::perms(0700));
    const TokenModuleFile file = OpenTokenModule(module.string());
    ASSERT_TRUE(file.Ok()) << file.Refusal();
    NoteTokenModuleLoaded(file);
    EXPECT_EQ(ChangedTokenModule(), "");
    m_token.m_soPin = "tulmab";
    EXPECT_EQ(Ops().InitToken(), kTokenDone);

    // Written over in place, then replaced by another file of its name.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "written over");
        if (replace) {
            fs::remove(module);
            WriteModule(module);
        } else {
            std::ofstream(module, std::ios::app) << "more";
        }
        const std::string why =
            module.string() + " was changed on disk after the program loaded it: restart the program to use the new file";
        EXPECT_EQ(ChangedTokenModule(), why);
        m_messages.m_calls.clear();
        m_token.m_presented.clear();
        m_dialogs.m_pins = {std::string("1234")};
        m_pin.Clear();
        Ops().OnCheckToken();
        EXPECT_EQ(m_messages.Texts(),
                  Texts{"The token module " + why + ". No token was chosen and no PIN was presented."});
        EXPECT_EQ(m_dialogs.m_pinRequests, 0);
        EXPECT_TRUE(m_token.m_presented.empty());
    }
    ForgetLoadedTokenModules();
    EXPECT_EQ(ChangedTokenModule(), "");
}
