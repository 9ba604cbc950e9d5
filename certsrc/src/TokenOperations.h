#pragma once
// The signing certificate on the USB token: PIN checks, reading, writing
// and deleting the token's certificate file, the user PIN change, and the
// five Token commands. Each operation runs a connection of its own (the
// token library's context and device session), reports every failure
// itself in a message box and answers 1 or 0. The user PIN the program
// keeps is handed in by its owner (the main frame); it is never shown,
// logged or written anywhere. No Qt here.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "certsrc/src/SecretText.h"
#include "certsrc/src/TokenApi.h"

// What the operations answer.
enum TokenResult : int16_t {
    kTokenFailed = 0,
    kTokenDone = 1,
    kTokenCancelled = 2,  // the user cancelled a dialog: no message follows
};

// The text of a token library code: empty for 0, "Error : An unknown error
// occurred." for a code it does not know.
std::string TokenErrorText(uint32_t code);

// The three PINs of "Change Token User Pin".
struct ChangePinAnswer {
    SecretText oldPin;
    SecretText newPin;
    SecretText confirmation;
};

// The PIN boxes of the token dialogs take at most this many characters.
inline constexpr int kTokenPinMaxLength = 8;

// "Change Token User Pin"'s OK: nothing while a box is empty; a new PIN
// other than its confirmation (letter case counting) is sent back.
enum class ChangePinCheck { Incomplete, Mismatch, Accepted };
ChangePinCheck CheckChangePin(std::string_view oldPin, std::string_view newPin,
                              std::string_view confirmation);

// The dialogs the token commands open mid-sequence. The program installs
// the Qt ones; without them every dialog is cancelled.
class TokenDialogService {
public:
    virtual ~TokenDialogService() = default;
    // "Password Dialog": the user PIN, nullopt on Cancel.
    virtual std::optional<SecretText> AskUserPin() = 0;
    // "Change Token User Pin": nullopt on Cancel.
    virtual std::optional<ChangePinAnswer> AskChangePin() = 0;
    // The certificate dialog on a certificate's description.
    virtual void ShowCertificate(const std::string& description) = 0;
};

TokenDialogService& TokenDialogs();
// Null restores the cancelling default. The caller keeps ownership.
void SetTokenDialogService(TokenDialogService* service);

// Answers from a script and records what was asked, for tests. Installs
// itself for its life, then puts the previous service back.
class FakeTokenDialogService : public TokenDialogService {
public:
    FakeTokenDialogService();
    ~FakeTokenDialogService() override;
    FakeTokenDialogService(const FakeTokenDialogService&) = delete;
    FakeTokenDialogService& operator=(const FakeTokenDialogService&) = delete;

    std::optional<SecretText> AskUserPin() override;
    std::optional<ChangePinAnswer> AskChangePin() override;
    void ShowCertificate(const std::string& description) override;

    // Answers in turn; nullopt is Cancel, as is a script that ran out.
    std::deque<std::optional<std::string>> m_pins;
    // Old and new PIN of each answer (the confirmation repeats the new).
    std::deque<std::optional<std::pair<std::string, std::string>>> m_changes;
    int m_pinRequests = 0;
    int m_changeRequests = 0;
    std::vector<std::string> m_certificates;

private:
    TokenDialogService* m_previous;
};

class TokenOperations {
public:
    // `userPin` is the program's kept user PIN, empty while none is known.
    // signing.cfg is read again, as each token command starts.
    explicit TokenOperations(SecretText& userPin, TokenApi& api = TheTokenApi());

    // As after a restart: the security officer's PIN may be presented again
    // after the token refused it.
    static void ForgetSecurityOfficerRefusal();
    // As after a restart: the user PINs tokens refused may be presented
    // to them again.
    static void ForgetUserPinRefusals();

    // The kept user PIN, in one connection, sent as UTF-8. Before any PIN
    // goes, the token's flags are read: a locked token gets none, one with
    // a single try left only when the user says so; a PIN a token refused
    // is not presented to it again in the program's run. The security officer's PIN is
    // presented only by the commands that change the token (Init Token,
    // Install Certificate to Token), and a value a token refused is never
    // presented to that token again in the program's run; a corrected one
    // in signing.cfg is presented at the next command. While signing.cfg is
    // there but cannot be used (unreadable, another user's or writable by
    // others, a line not understood, a key given twice), no token is chosen
    // and no PIN presented.
    int16_t LoginToken();
    // LoginToken with the kept PIN, asking for one first when none is
    // kept (kTokenCancelled when the dialog is cancelled); a signing.cfg
    // the token commands may not use is told before any PIN is asked. A failed login
    // forgets the PIN, so the next use asks again. The kept PIN goes only
    // to the token it was typed for; another token asks for its own.
    int16_t EnsureTokenLogin();
    // The certificate file's bytes (a .p12), in a connection logged in as
    // the user. The caller wipes them after use.
    int16_t ReadTokenCertificate(std::string& bytes);
    // Creates the certificate file from `bytes` (the security officer's PIN
    // first): "File Transfered to Token !!".
    int16_t WriteTokenCertificate(const std::string& bytes);
    // A connection that deletes the certificate file (the security
    // officer's PIN first).
    int16_t InitToken();
    // Asks for a .p12 and writes its bytes to the token.
    int16_t InstallCertificateToToken();
    // Changes the user PIN from the kept one to `newPin`, which is kept on
    // success: "User Pin Changed !".
    int16_t ChangeTokenUserPin(const SecretText& newPin);

    // The five commands of the Token menu.
    void OnInitToken();
    void OnInstallCertToToken();
    void OnChangeUserPin();
    void OnCheckToken();
    void OnViewCertificate();

    // The code of the last refused PIN (0 when none was refused).
    uint32_t LastRefusal() const { return m_lastRefusal; }

    // How many times the device is asked while it answers "in use", and
    // the pause between two attempts.
    static constexpr int kOpenAttempts = 10;
    static constexpr int kOpenPauseMs = 100;
    // The pause; tests replace it.
    std::function<void(int milliseconds)> m_sleep;

private:
    class Connection;
    // Tells why signing.cfg may not be used, when it may not: true then.
    bool ConfigRefused() const;
    // Deletes the certificate file in an open connection: "Token Reset !!"
    // or "Clean Token !!".
    int16_t DeleteTokenFile(Connection& connection);
    void Pause();

    SecretText& m_userPin;
    TokenApi& m_api;
    uint32_t m_lastRefusal = 0;
    // The user cancelled the PIN another token than the kept PIN's asked for.
    bool m_loginCancelled = false;
};
