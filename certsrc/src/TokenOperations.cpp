#include "certsrc/src/TokenOperations.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>

#include "certsrc/src/FileSigner.h"
#include "certsrc/src/SigningConfig.h"
#include "platform/FileDialog.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

namespace {

constexpr const char* kCaptionError = "Error";
constexpr const char* kCaptionInfo = "Info";
constexpr const char* kCaptionWarning = "Warning";

void Show(const std::string& text, const std::string& caption) {
    const MsgIcon icon = caption == kCaptionError  ? MsgIcon::Error
                         : caption == kCaptionInfo ? MsgIcon::Information
                                                   : MsgIcon::Warning;
    Messages().MessageBox(text, caption, MsgButtons::Ok, icon);
}

// The refusal texts of one PIN check: access denied, no try left, other.
struct RefusalTexts {
    const char* denied;
    const char* locked;
    const char* other;
};

constexpr RefusalTexts kSecurityOfficerRefused{"SO Login Failed ! ACCESS Denied !",
                                               "SO Login Failed ! No More Try Allow !! ",
                                               "SO ogin Failed !"};
constexpr RefusalTexts kUserRefused{"Login Failed ! ACCESS Denied !",
                                    "Login Failed ! No More Try Allow !! ", "Login Failed !"};
constexpr RefusalTexts kChangeRefused{"Change User Pin Failed !! ! ACCESS Denied !",
                                      "Change User Pin Failed !! ! No More Try Allow !! ",
                                      "Change User Pin Failed !!"};

const char* RefusalText(const RefusalTexts& texts, uint32_t code) {
    if (code == kTokenAccessDenied) return texts.denied;
    if (code == kTokenNoRetryLeft) return texts.locked;
    return texts.other;
}

TokenDialogService* g_dialogs = nullptr;

// The security officer's PINs of signing.cfg each token refused, by the
// token's identity: on a real card every refusal spends one of the few
// tries before its administration locks for good, so a refused value is
// not presented to that token again in this run. A corrected value in
// signing.cfg, or another token, is presented at the next command.
std::vector<std::pair<std::string, SecretText>>& RefusedSecurityOfficerPins() {
    static std::vector<std::pair<std::string, SecretText>> refused;
    return refused;
}

std::string SigningCfgText() { return PathText(SigningConfig::File()); }

// The user PINs each token refused in this run, by the token's identity: a
// refused PIN is not presented to that token again (each refusal spends
// one of its few tries); the user types another for it.
std::vector<std::pair<std::string, SecretText>>& RefusedUserPins() {
    static std::vector<std::pair<std::string, SecretText>> refused;
    return refused;
}

bool RefusedBefore(const std::string& identity, const SecretText& pin) {
    const auto& refused = RefusedUserPins();
    return std::any_of(refused.begin(), refused.end(), [&](const auto& entry) {
        return entry.first == identity && entry.second.view() == pin.view();
    });
}

class CancellingTokenDialogs : public TokenDialogService {
public:
    std::optional<SecretText> AskUserPin() override { return std::nullopt; }
    std::optional<ChangePinAnswer> AskChangePin() override { return std::nullopt; }
    void ShowCertificate(const std::string&) override {}
};

}  // namespace

std::string TokenErrorText(uint32_t code) {
    switch (code) {
        case 0: return {};
        case 1: return "Error : Can't open the driver.";
        case 2: return "Error : Driver version not supported.";
        case 3: return "Error : Invalid command sent to API.";
        case 4: return "Error : Access denied.";
        case 5: return "Error : Counter already zero.";
        case 6: return "Error : Device not found.";
        case 7: return "Error : Device removed.";
        case 8: return "Error : Device communication error.";
        case 9: return "Error : Directory does not exist.";
        case 10: return "Error : File not found.";
        case 11: return "Error : Device memory is corrupted.";
        case 12: return "Error : Internal hardware error.";
        case 13: return "Error : Invalid response received from the device.";
        case 14: return "Error : PIN retry attempts has expired.";
        case 15: return "Error : Directory or file already exist.";
        case 16: return "Error : Not enough memory to perform the operation.";
        case 17: return "Error : Invalid parameter sent to API.";
        case 19: return "Error : Input data is too long.";
        case 20: return "Error : Invalid file selected or operation.";
        case 21: return "Error : The device is currently in use.";
        case 22: return "Error : The version of this library is not supported.";
        case 23: return "Error : Communication time-out.";
        case 24: return "Error : Item not found.";
        case 25: return "Error : Communication error, command aborted.";
        case 255: return "Error : Invalid status.";
        default: return "Error : An unknown error occurred.";
    }
}

// ---- dialogs

ChangePinCheck CheckChangePin(std::string_view oldPin, std::string_view newPin,
                              std::string_view confirmation) {
    if (oldPin.empty() || newPin.empty() || confirmation.empty()) return ChangePinCheck::Incomplete;
    return newPin == confirmation ? ChangePinCheck::Accepted : ChangePinCheck::Mismatch;
}

TokenDialogService& TokenDialogs() {
    static CancellingTokenDialogs cancelling;
    return g_dialogs ? *g_dialogs : cancelling;
}

void SetTokenDialogService(TokenDialogService* service) { g_dialogs = service; }

FakeTokenDialogService::FakeTokenDialogService() : m_previous(g_dialogs) { g_dialogs = this; }

FakeTokenDialogService::~FakeTokenDialogService() { g_dialogs = m_previous; }

std::optional<SecretText> FakeTokenDialogService::AskUserPin() {
    ++m_pinRequests;
    if (m_pins.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(m_pins.front());
    m_pins.pop_front();
    if (!answer) return std::nullopt;
    return SecretText(*answer);
}

std::optional<ChangePinAnswer> FakeTokenDialogService::AskChangePin() {
    ++m_changeRequests;
    if (m_changes.empty()) return std::nullopt;
    auto answer = std::move(m_changes.front());
    m_changes.pop_front();
    if (!answer) return std::nullopt;
    return ChangePinAnswer{SecretText(answer->first), SecretText(answer->second),
                           SecretText(answer->second)};
}

void FakeTokenDialogService::ShowCertificate(const std::string& description) {
    m_certificates.push_back(description);
}

// ---- one connection

// The token library's context and device session for one operation. A
// failure's message is held until the file, the device and the context
// are closed, and shown last.
class TokenOperations::Connection {
public:
    Connection(TokenOperations& owner, const char* notDetected = "Token Cannot Be Detected !")
        : m_owner(owner), m_api(owner.m_api), m_notDetected(notDetected) {}
    ~Connection() { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Context and device; while the device is in use it is asked again.
    bool Open() {
        // A signing.cfg that is there but not read whole chooses no token
        // and lets no secret go: its lines would otherwise be replaced,
        // unsaid, by defaults.
        const std::string refusal = TheSigningConfig().Refusal();
        if (!refusal.empty()) return Fail(refusal, kCaptionError);
        if (m_api.epas_CreateContext(&m_ctx, 0, kTokenContextVersion) != kTokenOk) {
            m_ctx = nullptr;
            return Fail(WithDetail("Error in CreateContent"), kCaptionInfo);
        }
        m_hasContext = true;
        uint32_t code = m_api.epas_OpenDevice(m_ctx, kTokenOpenExclusive, nullptr);
        for (int attempt = 1; code == kTokenDeviceInUse && attempt < kOpenAttempts; ++attempt) {
            m_owner.Pause();
            code = m_api.epas_OpenDevice(m_ctx, kTokenOpenShared, nullptr);
        }
        if (code != kTokenOk) return Fail(WithDetail(m_notDetected), kCaptionError);
        m_deviceOpen = true;
        return true;
    }

    // The security officer's PIN from signing.cfg, for the commands that
    // change the token; never again once the token refused it.
    bool CheckSecurityOfficer() {
        const SigningConfig& config = TheSigningConfig();
        // An empty PIN would only spend a try.
        if (config.emptySecurityOfficerPinLine != 0)
            return Fail(Format("%s line %d (security_officer_pin) is empty: no security officer PIN was presented.",
                               SigningCfgText().c_str(), config.emptySecurityOfficerPinLine),
                        kCaptionError);
        // The built-in PIN stands in only where there is no file at all: a
        // file, even an empty one, is where the user keeps the token's own.
        if (config.exists && !config.hasSecurityOfficerPin)
            return Fail(Format("%s holds no security_officer_pin line: no security officer PIN was presented (the "
                               "built-in one is presented only when there is no signing.cfg).",
                               SigningCfgText().c_str()),
                        kCaptionError);
        // Where the PIN came from, for the messages.
        const bool builtIn = !config.exists;
        const std::string source =
            builtIn ? Format("the built-in security officer PIN, as there is no %s", SigningCfgText().c_str())
                    : Format("security_officer_pin on line %d of %s", config.securityOfficerPinLine,
                             SigningCfgText().c_str());
        const char* notAgain = builtIn ? "it is not presented again in this run: put the token's own into "
                                         "signing.cfg as security_officer_pin"
                                       : "it is not presented again until it is changed there";
        const SecretText& pin = config.securityOfficerPin;
        m_info = m_api.LoginInfo(m_ctx);
        const std::string token = m_info ? m_info->identity : std::string();
        auto& refused = RefusedSecurityOfficerPins();
        if (std::any_of(refused.begin(), refused.end(), [&](const auto& entry) {
                return entry.first == token && entry.second.view() == pin.view();
            }))
            return Fail(Format("The security officer PIN (%s) was refused before; %s.", source.c_str(), notAgain),
                        kCaptionError);
        const uint32_t code = m_api.epas_Verify(m_ctx, kTokenSecurityOfficer, pin.c_str(), pin.size());
        if (code == kTokenOk) return true;
        refused.emplace_back(token, pin.Clone());
        m_owner.m_lastRefusal = code;
        return Fail(std::string(RefusalText(kSecurityOfficerRefused, code)) +
                        Format("\nThe PIN refused is %s; %s.", source.c_str(), notAgain),
                    kCaptionError);
    }

    // The kept user PIN; a refused one is forgotten.
    bool LoginUser() {
        const SecretText& pin = m_owner.m_userPin;
        if (!MayPresentUserPin(pin)) return false;
        BindToThisToken(m_owner.m_userPin);
        const uint32_t code = m_api.epas_Verify(m_ctx, kTokenUser, pin.c_str(), pin.size());
        if (code == kTokenOk) return true;
        NoteUserRefusal(pin, code);
        return Refused(kUserRefused, code);
    }

    // Before a user PIN goes to the token, its flags as they are now: a
    // locked token gets none, one with a single try left only when the
    // user says so, and a PIN the token refused before in this run is not
    // presented to it again. False, with the message, when the PIN stays.
    bool MayPresentUserPin(const SecretText& pin) {
        m_info = m_api.LoginInfo(m_ctx);
        if (!m_info) return true;
        const char* label = m_info->label.c_str();
        // A kept PIN belongs to the token it was typed for: another token
        // (token_label changed, another card) gets a PIN typed for it.
        if (!pin.Token().empty() && pin.Token() != m_info->identity) {
            std::optional<SecretText> typed = TokenDialogs().AskUserPin();
            if (!typed) {
                m_owner.m_loginCancelled = true;
                return false;
            }
            m_owner.m_userPin = std::move(*typed);
        }
        if (RefusedBefore(m_info->identity, pin)) {
            m_owner.m_lastRefusal = kTokenAccessDenied;
            m_owner.m_userPin.Clear();
            return Fail(Format("The token \"%s\" refused this PIN before: it is not presented to it again.", label),
                        kCaptionError);
        }
        if (m_info->locked) {
            m_owner.m_lastRefusal = kTokenNoRetryLeft;
            m_owner.m_userPin.Clear();
            return Fail(std::string(kUserRefused.locked) +
                            Format("\nThe token \"%s\" is locked: no PIN was presented to it.", label),
                        kCaptionError);
        }
        if (m_info->finalTry &&
            Messages().AskYesNoDefaultNo(
                Format("The token \"%s\" allows one more PIN try: a wrong PIN locks it.\nPresent the PIN ?", label),
                kCaptionWarning) != kYes) {
            m_owner.m_lastRefusal = kTokenNoRetryLeft;
            m_owner.m_userPin.Clear();
            return false;
        }
        return true;
    }

    // The PIN goes to this token: it is kept for it alone.
    void BindToThisToken(SecretText& pin) const {
        if (m_info) pin.SetToken(m_info->identity);
    }

    // Remembers a PIN the token refused, so that it is not presented again.
    void NoteUserRefusal(const SecretText& pin, uint32_t code) {
        if (m_info && (code == kTokenAccessDenied || code == kTokenNoRetryLeft) &&
            !RefusedBefore(m_info->identity, pin))
            RefusedUserPins().emplace_back(m_info->identity, pin.Clone());
    }

    // The token's PIN is now `pin`: it is presented again.
    void PinChangedTo(const SecretText& pin) {
        if (!m_info) return;
        auto& refused = RefusedUserPins();
        std::erase_if(refused, [&](const auto& entry) {
            return entry.first == m_info->identity && entry.second.view() == pin.view();
        });
    }

    // An ordinary login: the user's PIN alone.
    bool Login() { return LoginUser(); }
    // The login of a command that changes the token.
    bool LoginToChange() { return CheckSecurityOfficer() && LoginUser(); }

    // The text with what the library told of its failure, when it did.
    std::string WithDetail(const char* text) const {
        const std::string detail = m_api.FailureDetail();
        return detail.empty() ? std::string(text) : std::string(text) + "\n" + detail;
    }

    // The refusal's text, naming the token that refused when it is known.
    bool Refused(const RefusalTexts& texts, uint32_t code) {
        m_owner.m_lastRefusal = code;
        if (&texts != &kChangeRefused) m_owner.m_userPin.Clear();
        std::string text = RefusalText(texts, code);
        if (m_info) text += Format("\nThe token \"%s\" refused the PIN.", m_info->label.c_str());
        return Fail(std::move(text), kCaptionError);
    }

    // A token file call's result: false with its text when refused.
    bool Check(uint32_t code) { return code == kTokenOk || Fail(TokenErrorText(code), kCaptionError); }

    // The message shown once the connection is closed.
    bool Fail(std::string text, const char* caption) {
        Report(std::move(text), caption);
        return false;
    }
    void Report(std::string text, const char* caption) {
        m_report = std::move(text);
        m_caption = caption;
    }

    // Closes an open file: false with "Close File Failed" when refused.
    bool CloseFile() {
        if (!m_fileOpen) return true;
        m_fileOpen = false;
        if (m_api.epas_CloseFile(m_ctx) == kTokenOk) return true;
        Show("Close File Failed", kCaptionError);
        return false;
    }

    void Close() {
        CloseFile();
        if (m_deviceOpen && m_api.epas_CloseDevice(m_ctx) != kTokenOk)
            Show("Close device Failed", kCaptionError);
        m_deviceOpen = false;
        if (m_hasContext && m_api.epas_DeleteContext(m_ctx) != kTokenOk)
            Show("Delete context handle", kCaptionError);
        m_hasContext = false;
        if (!m_report.empty()) Show(m_report, m_caption);
        m_report.clear();
    }

    TokenApi& Api() { return m_api; }
    TokenContext Context() const { return m_ctx; }
    void FileOpened() { m_fileOpen = true; }

private:
    TokenOperations& m_owner;
    TokenApi& m_api;
    const char* m_notDetected;
    TokenContext m_ctx = nullptr;
    bool m_hasContext = false;
    bool m_deviceOpen = false;
    bool m_fileOpen = false;
    std::string m_report;
    const char* m_caption = kCaptionError;
    // The token as it showed itself before the user PIN was presented.
    std::optional<TokenLoginInfo> m_info;
};

// ---- operations

TokenOperations::TokenOperations(SecretText& userPin, TokenApi& api)
    : m_sleep([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }),
      m_userPin(userPin),
      m_api(api) {
    // A token command reads signing.cfg as it is when it starts.
    LoadSigningConfig();
}

void TokenOperations::ForgetSecurityOfficerRefusal() { RefusedSecurityOfficerPins().clear(); }

void TokenOperations::ForgetUserPinRefusals() { RefusedUserPins().clear(); }

void TokenOperations::Pause() {
    if (m_sleep) m_sleep(kOpenPauseMs);
}

bool TokenOperations::ConfigRefused() const {
    const std::string refusal = TheSigningConfig().Refusal();
    if (refusal.empty()) return false;
    Show(refusal, kCaptionError);
    return true;
}

int16_t TokenOperations::LoginToken() {
    m_lastRefusal = 0;
    m_loginCancelled = false;
    Connection connection(*this);
    if (connection.Open() && connection.Login()) return kTokenDone;
    return m_loginCancelled ? kTokenCancelled : kTokenFailed;
}

int16_t TokenOperations::EnsureTokenLogin() {
    // signing.cfg is read, and refused, before a PIN is asked. A kept PIN
    // not yet bound to a token (the signing dialog asks for it first) was
    // typed while the file chose none: it is forgotten, so that the token
    // the mended file chooses gets one typed for it.
    if (ConfigRefused()) {
        if (m_userPin.Token().empty()) m_userPin.Clear();
        return kTokenFailed;
    }
    if (m_userPin.empty()) {
        std::optional<SecretText> pin = TokenDialogs().AskUserPin();
        if (!pin) return kTokenCancelled;
        m_userPin = std::move(*pin);
    }
    const int16_t login = LoginToken();
    if (login != kTokenFailed) return login;
    m_userPin.Clear();
    return kTokenFailed;
}

int16_t TokenOperations::ReadTokenCertificate(std::string& bytes) {
    WipeBytes(bytes);
    Connection connection(*this);
    if (!connection.Open() || !connection.Login()) return kTokenFailed;
    TokenApi& api = connection.Api();
    std::array<uint8_t, TokenFileRecord::kSize> record{};
    if (!connection.Check(api.epas_OpenFile(connection.Context(), 0, kTokenCertificateFileId,
                                            record.data(), record.size())))
        return kTokenFailed;
    connection.FileOpened();
    const uint32_t size = TokenFileRecord::Unpack(record.data()).size;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return connection.Fail("Can't alloc memory for read-buffer.\n", kCaptionError);
    }
    size_t read = 0;
    const uint32_t code = api.epas_Read(connection.Context(), 0, 0,
                                        reinterpret_cast<uint8_t*>(bytes.data()), size, &read);
    if (!connection.Check(code)) {
        WipeBytes(bytes);
        return kTokenFailed;
    }
    bytes.resize(read);
    connection.CloseFile();
    return kTokenDone;
}

int16_t TokenOperations::WriteTokenCertificate(const std::string& bytes) {
    Connection connection(*this);
    if (!connection.Open() || !connection.LoginToChange()) return kTokenFailed;
    TokenApi& api = connection.Api();
    TokenFileRecord wanted;
    wanted.size = uint32_t(bytes.size());
    std::array<uint8_t, TokenFileRecord::kSize> record = wanted.Pack();
    if (!connection.Check(api.epas_CreateFile(connection.Context(), 0, record.data(), record.size())))
        return kTokenFailed;
    connection.FileOpened();
    size_t written = 0;
    if (!connection.Check(api.epas_Write(connection.Context(), 0, 0,
                                         reinterpret_cast<const uint8_t*>(bytes.data()),
                                         bytes.size(), &written)))
        return kTokenFailed;
    if (!connection.CloseFile()) return kTokenFailed;
    connection.Report("File Transfered to Token !!", kCaptionInfo);
    return kTokenDone;
}

int16_t TokenOperations::DeleteTokenFile(Connection& connection) {
    if (connection.Api().epas_DeleteFile(connection.Context(), 0, kTokenCertificateFileId) ==
        kTokenOk) {
        connection.Report("Token Reset !!", kCaptionInfo);
        return kTokenDone;
    }
    connection.Report("Clean Token !!", kCaptionInfo);
    return kTokenFailed;
}

int16_t TokenOperations::InitToken() {
    Connection connection(*this, "Token Cannot Be Detected ! ");
    if (!connection.Open() || !connection.LoginToChange()) return kTokenFailed;
    return DeleteTokenFile(connection);
}

int16_t TokenOperations::InstallCertificateToToken() {
    FileOpenRequest request;
    request.fileName = "*.p12";
    request.filter = "Certificate Files ( *.p12) | (*.p12) | All Files (*.*) |*.* ||";
    request.initialFolder = ThePaths().DataDir().string();
    const std::optional<std::string> chosen = FileDialogs().AskOpenFileName(request);
    if (!chosen) return kTokenCancelled;
    std::string bytes;
    if (!ReadFile(FsPath(*chosen), bytes)) {
        WipeBytes(bytes);
        Show("File Not Found !", "Warining");
        return kTokenFailed;
    }
    const int16_t result = WriteTokenCertificate(bytes);
    WipeBytes(bytes);
    return result;
}

int16_t TokenOperations::ChangeTokenUserPin(const SecretText& newPin) {
    m_lastRefusal = 0;
    Connection connection(*this);
    if (!connection.Open() || !connection.MayPresentUserPin(m_userPin)) return kTokenFailed;
    const uint32_t code = connection.Api().epas_ChangeCode(connection.Context(), kTokenUser, m_userPin.c_str(),
                                                           m_userPin.size(), newPin.c_str(), newPin.size());
    if (code != kTokenOk) {
        connection.NoteUserRefusal(m_userPin, code);
        return connection.Refused(kChangeRefused, code);
    }
    connection.PinChangedTo(newPin);
    m_userPin = newPin.Clone();
    connection.BindToThisToken(m_userPin);
    connection.Report("User Pin Changed !", kCaptionInfo);
    return kTokenDone;
}

// ---- commands

void TokenOperations::OnInitToken() {
    if (EnsureTokenLogin() == kTokenDone) InitToken();
}

void TokenOperations::OnInstallCertToToken() {
    if (EnsureTokenLogin() == kTokenDone) InstallCertificateToToken();
}

void TokenOperations::OnChangeUserPin() {
    if (ConfigRefused()) return;
    for (;;) {
        std::optional<ChangePinAnswer> answer = TokenDialogs().AskChangePin();
        if (!answer) return;
        m_userPin = std::move(answer->oldPin);
        if (LoginToken() == kTokenDone) {
            ChangeTokenUserPin(answer->newPin);
            return;
        }
        // Each refused PIN costs one of the token's tries: once none is
        // left, asking again could only repeat the refusal.
        if (m_lastRefusal == kTokenNoRetryLeft) return;
    }
}

void TokenOperations::OnCheckToken() {
    if (ConfigRefused()) return;
    std::optional<SecretText> pin = TokenDialogs().AskUserPin();
    if (!pin) return;
    m_userPin = std::move(*pin);
    if (LoginToken() == kTokenDone)
        Show("Token Key Found !", kCaptionInfo);
    else
        Show("Token Key Not Found !", kCaptionWarning);
}

void TokenOperations::OnViewCertificate() {
    // A refused signing.cfg is its own message, not a missing key.
    if (ConfigRefused()) return;
    const int16_t login = EnsureTokenLogin();
    if (login == kTokenCancelled) return;
    if (login != kTokenDone) {
        Show("Token Key Not Found !", kCaptionWarning);
        return;
    }
    std::string bytes;
    if (ReadTokenCertificate(bytes) != kTokenDone) return;
    // The .p12 goes to the signing component as bytes, never through a file.
    const CertificateSource source = CertificateSource::P12Bytes(
        std::move(bytes), TheSigningConfig().viewCertificatePassword.view());
    WipeBytes(bytes);
    std::unique_ptr<FileSigner> signer = FileSigner::Create();
    if (!signer) {
        Show("CoCreateInstance Failed.", kCaptionWarning);
        return;
    }
    const std::string description = signer->ShowCertificate(source);
    TokenDialogs().ShowCertificate(description.empty() ? signer->GetStatus() : description);
}
