#pragma once
// The USB token's library as the signing commands call it: a context, a
// device session, PIN checks and one certificate file (id 0xEF03) holding
// the bytes of a .p12. Every call answers 0 or one of the token codes
// below. Two backends: PKCS#11 through p11-kit (any token the system's
// modules reach, SoftHSM2 included) and a scripted fake for tests.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The codes the token library answers; TokenErrorText gives their texts.
enum TokenCode : uint32_t {
    kTokenOk = 0,
    kTokenCannotOpenDriver = 1,
    kTokenAccessDenied = 4,
    kTokenDeviceNotFound = 6,
    kTokenDeviceRemoved = 7,
    kTokenDeviceError = 8,
    kTokenFileNotFound = 10,
    kTokenNoRetryLeft = 14,
    kTokenFileExists = 15,
    kTokenOutOfMemory = 16,
    kTokenInvalidParameter = 17,
    kTokenUnknown = 18,
    kTokenDataTooLong = 19,
    kTokenInvalidFile = 20,
    kTokenDeviceInUse = 21,
};

// Arguments of the calls.
enum TokenArgument : uint32_t {
    kTokenContextVersion = 0x200,
    kTokenOpenExclusive = 1,
    kTokenOpenShared = 0,
    kTokenSecurityOfficer = 1,
    kTokenUser = 0x2000,
    kTokenCertificateFileId = 0xEF03,
    kTokenFileTypeData = 2,
};

// The file record the create and open calls pass: 44 bytes, little-endian.
struct TokenFileRecord {
    static constexpr size_t kSize = 44;
    uint32_t fileId = kTokenCertificateFileId;
    uint32_t size = 0;
    uint8_t type = kTokenFileTypeData;

    std::array<uint8_t, kSize> Pack() const;
    static TokenFileRecord Unpack(const uint8_t* bytes);
};

using TokenContext = void*;

// The token a connection chose, as it shows itself just before a PIN is
// presented to it.
struct TokenLoginInfo {
    std::string label;      // its label, without the padding blanks
    std::string identity;   // label, maker, model and serial number: one token wherever it is
    bool finalTry = false;  // one user PIN try is left: a wrong PIN locks it
    bool locked = false;    // the user PIN is locked
};

class TokenApi {
public:
    virtual ~TokenApi() = default;
    virtual uint32_t epas_CreateContext(TokenContext* ctx, uint32_t flags, uint32_t version) = 0;
    virtual uint32_t epas_DeleteContext(TokenContext ctx) = 0;
    virtual uint32_t epas_OpenDevice(TokenContext ctx, uint32_t flags, const void* id) = 0;
    virtual uint32_t epas_CloseDevice(TokenContext ctx) = 0;
    // `pin` holds `length` bytes, no terminator: PKCS#11 text, UTF-8.
    virtual uint32_t epas_Verify(TokenContext ctx, uint32_t who, const char* pin, size_t length) = 0;
    virtual uint32_t epas_ChangeCode(TokenContext ctx, uint32_t who, const char* oldPin,
                                     size_t oldLength, const char* newPin, size_t newLength) = 0;
    // `record` points at a packed TokenFileRecord of `length` bytes.
    virtual uint32_t epas_CreateFile(TokenContext ctx, uint32_t flags, uint8_t* record,
                                     size_t length) = 0;
    // Fills the record (its size field tells how many bytes to read).
    virtual uint32_t epas_OpenFile(TokenContext ctx, uint32_t flags, uint32_t fileId,
                                   uint8_t* record, size_t length) = 0;
    virtual uint32_t epas_Write(TokenContext ctx, uint32_t flags, size_t offset, const uint8_t* bytes,
                                size_t count, size_t* written) = 0;
    virtual uint32_t epas_Read(TokenContext ctx, uint32_t flags, size_t offset, uint8_t* buffer,
                               size_t count, size_t* read) = 0;
    virtual uint32_t epas_CloseFile(TokenContext ctx) = 0;
    virtual uint32_t epas_DeleteFile(TokenContext ctx, uint32_t flags, uint32_t fileId) = 0;
    // Why the last context or device could not be had, in words (the
    // module that failed and where it was configured); empty when unknown.
    virtual std::string FailureDetail() const { return {}; }
    // The token the context's device session is on, its flags read now;
    // nullopt when the library cannot tell.
    virtual std::optional<TokenLoginInfo> LoginInfo(TokenContext) { return std::nullopt; }
};

// The library the token commands use: by default PKCS#11 through p11-kit
// as signing.cfg says at each connection. The caller of SetTokenApi keeps
// ownership; null restores the default.
TokenApi& TheTokenApi();
void SetTokenApi(TokenApi* api);

// PKCS#11 through p11-kit. Each connection reads signing.cfg's settings
// as they are then: with a pkcs11_module, that module alone; without one,
// every module registered with p11-kit (its system and user module
// folders), their slots walked in turn. Of the tokens set up for a user it
// takes the one token_label names; without that setting the one that
// shows the certificate file's public marker, or, when no token present
// shows it, the one token present once the user confirms it by its label
// ("Use the token ... ?", No the default; No: "The signing token is not
// present (... is another card) !"); a token that refused a user PIN is
// asked about again at its next connection. No PIN ever reaches another token. The certificate file is one
// private data object labelled "EF03", with a public marker of no value
// labelled "EF03.marker" beside it.
std::unique_ptr<TokenApi> MakePkcs11TokenApi();

// Answers from a script, for the message paths; records each call by name
// (never a PIN). A call with no scripted code behaves as a token holding
// at most one file would: it answers 0, and keeps the file in memory.
class FakeTokenApi : public TokenApi {
public:
    FakeTokenApi();
    ~FakeTokenApi() override;
    FakeTokenApi(const FakeTokenApi&) = delete;
    FakeTokenApi& operator=(const FakeTokenApi&) = delete;

    uint32_t epas_CreateContext(TokenContext* ctx, uint32_t flags, uint32_t version) override;
    uint32_t epas_DeleteContext(TokenContext ctx) override;
    uint32_t epas_OpenDevice(TokenContext ctx, uint32_t flags, const void* id) override;
    uint32_t epas_CloseDevice(TokenContext ctx) override;
    uint32_t epas_Verify(TokenContext ctx, uint32_t who, const char* pin, size_t length) override;
    uint32_t epas_ChangeCode(TokenContext ctx, uint32_t who, const char* oldPin, size_t oldLength,
                             const char* newPin, size_t newLength) override;
    uint32_t epas_CreateFile(TokenContext ctx, uint32_t flags, uint8_t* record,
                             size_t length) override;
    uint32_t epas_OpenFile(TokenContext ctx, uint32_t flags, uint32_t fileId, uint8_t* record,
                           size_t length) override;
    uint32_t epas_Write(TokenContext ctx, uint32_t flags, size_t offset, const uint8_t* bytes,
                        size_t count, size_t* written) override;
    uint32_t epas_Read(TokenContext ctx, uint32_t flags, size_t offset, uint8_t* buffer,
                       size_t count, size_t* read) override;
    uint32_t epas_CloseFile(TokenContext ctx) override;
    uint32_t epas_DeleteFile(TokenContext ctx, uint32_t flags, uint32_t fileId) override;
    std::optional<TokenLoginInfo> LoginInfo(TokenContext) override { return m_loginInfo; }

    // The token LoginInfo shows (none by default).
    std::optional<TokenLoginInfo> m_loginInfo;
    // The PINs presented, in order, as the bytes the token got (a test's
    // own fake token: nothing the program shows or writes).
    std::vector<std::string> m_presented;

    // Codes answered in turn by the call of that name ("epas_Verify", ...);
    // for epas_Verify the security officer's and the user's checks are
    // scripted apart as "epas_Verify(SO)" and "epas_Verify(User)".
    std::map<std::string, std::deque<uint32_t>> m_script;
    // Names of the calls made, in order.
    std::vector<std::string> m_calls;
    // The token's state.
    std::optional<std::string> m_file;
    std::string m_soPin;
    std::string m_userPin;

    // How many calls of `name` were made.
    int Count(std::string_view name) const;

private:
    // The scripted code of `name`, when one is left.
    std::optional<uint32_t> Next(const std::string& name);

    std::string m_writing;
    uint32_t m_writeSize = 0;
    bool m_creating = false;
    TokenApi* m_previous;
};
