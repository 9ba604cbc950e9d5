// The token library on PKCS#11 through p11-kit.

#include <p11-kit/p11-kit.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "certsrc/src/P11KitModules.h"
#include "certsrc/src/SecretText.h"
#include "certsrc/src/SigningConfig.h"
#include "certsrc/src/TokenApi.h"
#include "certsrc/src/TokenModule.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace {

// The certificate file is the private data object with this label; the
// public object of no value labelled kMarkerLabel tells, without a PIN,
// which token holds it.
constexpr std::string_view kCertificateLabel = "EF03";
constexpr std::string_view kMarkerLabel = "EF03.marker";

CK_ATTRIBUTE LabelAttribute(std::string_view label = kCertificateLabel) {
    return {CKA_LABEL, const_cast<char*>(label.data()), CK_ULONG(label.size())};
}

uint32_t ToTokenCode(CK_RV rv) {
    switch (rv) {
        case CKR_OK:
            return kTokenOk;
        case CKR_PIN_INCORRECT:
            return kTokenAccessDenied;
        case CKR_PIN_LOCKED:
            return kTokenNoRetryLeft;
        case CKR_TOKEN_NOT_PRESENT:
        case CKR_TOKEN_NOT_RECOGNIZED:
        case CKR_SLOT_ID_INVALID:
            return kTokenDeviceNotFound;
        case CKR_DEVICE_REMOVED:
            return kTokenDeviceRemoved;
        case CKR_DEVICE_ERROR:
            return kTokenDeviceError;
        case CKR_HOST_MEMORY:
        case CKR_DEVICE_MEMORY:
            return kTokenOutOfMemory;
        case CKR_ARGUMENTS_BAD:
            return kTokenInvalidParameter;
        case CKR_DATA_LEN_RANGE:
            return kTokenDataTooLong;
        case CKR_SESSION_COUNT:
            return kTokenDeviceInUse;
        default:
            return kTokenUnknown;
    }
}

// The modules loaded in this run (the one signing.cfg names, those
// registered with p11-kit), by the file checked and copied: each stays
// loaded to the end of the run and is only initialised and finalised by
// each connection.
struct LoadedModule {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    CK_FUNCTION_LIST* module;

    // The same file as loaded (an inode number may be given again to
    // another file once this one is gone).
    bool Is(const TokenModuleFile& file) const {
        return device == file.device && inode == file.inode && size == file.size &&
               modified.tv_sec == file.modified.tv_sec && modified.tv_nsec == file.modified.tv_nsec;
    }
};
std::vector<LoadedModule>& LoadedModules() {
    static std::vector<LoadedModule> loaded;
    return loaded;
}

// The module of the file checked: the one loaded from it before, or a new
// load (null with `why`).
CK_FUNCTION_LIST* ModuleOf(const TokenModuleFile& file, std::string& why) {
    for (const LoadedModule& loaded : LoadedModules())
        if (loaded.Is(file)) return loaded.module;
    CK_FUNCTION_LIST* module = LoadCheckedTokenModule(file, why);
    if (module) {
        NoteTokenModuleLoaded(file);
        LoadedModules().push_back({file.device, file.inode, file.size, file.modified, module});
    }
    return module;
}

struct Connection {
    // The modules initialised for this connection (the one signing.cfg
    // names, or those registered with p11-kit), and the one whose token is
    // used.
    std::vector<CK_FUNCTION_LIST*> initialised;
    CK_FUNCTION_LIST* module = nullptr;
    bool hasSlot = false;
    CK_SLOT_ID slot = 0;
    // The chosen token's identity (see Candidate), and whether it was
    // taken on the user's Yes, showing no marker.
    std::string identity;
    bool confirmed = false;
    CK_SESSION_HANDLE session = CK_INVALID_HANDLE;
    // The file being created: its recorded size and the bytes written so far.
    bool creating = false;
    uint32_t createSize = 0;
    std::string pending;
    // The file opened.
    CK_OBJECT_HANDLE opened = CK_INVALID_HANDLE;

    ~Connection() { WipeBytes(pending); }
};

Connection* Conn(TokenContext ctx) { return static_cast<Connection*>(ctx); }

CK_UTF8CHAR_PTR PinBytes(const char* pin) {
    return reinterpret_cast<CK_UTF8CHAR_PTR>(const_cast<char*>(pin));
}

// A token's label without the blanks that pad it to 32 characters.
std::string TokenLabelOf(const CK_TOKEN_INFO& info) {
    std::string label(reinterpret_cast<const char*>(info.label), sizeof info.label);
    const size_t end = label.find_last_not_of(' ');
    label.erase(end == std::string::npos ? 0 : end + 1);
    return label;
}

// A slot whose token may hold the signing certificate.
struct Candidate {
    CK_FUNCTION_LIST* module;
    CK_SLOT_ID slot;
    std::string label;
    // Label, maker, model and serial number: one token wherever it is.
    std::string identity;
};

constexpr const char* kNotPresent = "The signing token is not present (\"%s\" is another card) !";

// The tokens without the marker the user accepted in this run: asked once,
// not at each connection of one command.
std::set<std::string>& ConfirmedTokens() {
    static std::set<std::string> confirmed;
    return confirmed;
}

// The tokens taken on a Yes that then refused a user PIN: the Yes is not
// kept for them, they are asked about at each connection.
std::set<std::string>& RefusingTokens() {
    static std::set<std::string> refusing;
    return refusing;
}

// True when the user takes the one token present, which shows no marker
// (a new token, or one written before the marker was), for the signing one.
// A PIN sent to the wrong card spends one of its few tries, so No is the
// default answer, and a card that refuses a PIN is asked about again.
bool ConfirmedUnmarked(const Candidate& candidate) {
    if (ConfirmedTokens().count(candidate.identity)) return true;
    if (Messages().AskYesNoDefaultNo("Use the token \"" + candidate.label + "\" ?", "Warning") != kYes)
        return false;
    if (!RefusingTokens().count(candidate.identity)) ConfirmedTokens().insert(candidate.identity);
    return true;
}

// True when the token shows, without a login, the public marker written
// beside the certificate file.
bool ShowsCertificateFile(const Candidate& candidate) {
    CK_FUNCTION_LIST* m = candidate.module;
    CK_SESSION_HANDLE session = CK_INVALID_HANDLE;
    if (m->C_OpenSession(candidate.slot, CKF_SERIAL_SESSION, nullptr, nullptr, &session) != CKR_OK) return false;
    CK_OBJECT_CLASS dataClass = CKO_DATA;
    CK_ATTRIBUTE filter[] = {{CKA_CLASS, &dataClass, sizeof dataClass}, LabelAttribute(kMarkerLabel)};
    CK_OBJECT_HANDLE object = CK_INVALID_HANDLE;
    CK_ULONG found = 0;
    if (m->C_FindObjectsInit(session, filter, CK_ULONG(std::size(filter))) == CKR_OK) {
        m->C_FindObjects(session, &object, 1, &found);
        m->C_FindObjectsFinal(session);
    }
    m->C_CloseSession(session);
    return found > 0;
}

class Pkcs11TokenApi : public TokenApi {
public:
    Pkcs11TokenApi() {
        // p11-kit would otherwise print its failures on standard error.
        p11_kit_be_quiet();
    }

    std::string FailureDetail() const override { return m_failure; }

    std::optional<TokenLoginInfo> LoginInfo(TokenContext ctx) override {
        Connection* conn = Conn(ctx);
        if (!conn || !conn->hasSlot || !conn->module) return std::nullopt;
        CK_TOKEN_INFO info{};
        if (conn->module->C_GetTokenInfo(conn->slot, &info) != CKR_OK) return std::nullopt;
        TokenLoginInfo login;
        login.label = TokenLabelOf(info);
        login.identity = conn->identity;
        login.finalTry = (info.flags & CKF_USER_PIN_FINAL_TRY) != 0;
        login.locked = (info.flags & CKF_USER_PIN_LOCKED) != 0;
        return login;
    }

    uint32_t epas_CreateContext(TokenContext* ctx, uint32_t, uint32_t) override {
        *ctx = nullptr;
        m_failure.clear();
        const SigningConfig& config = TheSigningConfig();
        auto conn = std::make_unique<Connection>();
        std::vector<CK_FUNCTION_LIST*> modules;
        // A module file changed on disk since it was loaded may be the copy
        // mapped: it is not called again.
        if (const std::string changed = ChangedTokenModule(); !changed.empty()) {
            m_failure = "The token module " + changed + ".";
            return kTokenCannotOpenDriver;
        }
        if (!config.pkcs11Module.empty()) {
            // The module signing.cfg names, and no other, loaded from the
            // files checked (certsrc/src/TokenModule.h).
            TokenModuleFile file = OpenTokenModule(config.pkcs11Module, TheP11KitPlaces().moduleFolder);
            if (!file.Ok()) {
                m_failure = TokenModuleRefusal(config.pkcs11Module, PathText(SigningConfig::File()), file.Refusal());
                return kTokenCannotOpenDriver;
            }
            if (file.reachesRegistrations) {
                if (m_failure = RegisteredModulesRefusal(); !m_failure.empty()) return kTokenCannotOpenDriver;
            }
            std::string why;
            CK_FUNCTION_LIST* module = ModuleOf(file, why);
            const CK_RV rv = module ? p11_kit_module_initialize(module) : CKR_GENERAL_ERROR;
            if (rv != CKR_OK) {
                m_failure = Format("The token module %s (pkcs11_module in %s) could not be loaded%s.",
                                   config.pkcs11Module.c_str(), PathText(SigningConfig::File()).c_str(),
                                   module ? "" : (": " + why).c_str());
                return module ? ToTokenCode(rv) : kTokenCannotOpenDriver;
            }
            conn->initialised.push_back(module);
        } else {
            // The modules registered with p11-kit, as p11-kit finds them,
            // each checked and loaded as the one signing.cfg names; one
            // that cannot be loaded or started is passed over, as p11-kit
            // passes over it.
            for (const P11KitRegistration& registration : P11KitRegistrations()) {
                TokenModuleFile file;
                if (registration.refusal.empty()) file = OpenTokenModuleAt(registration.module);
                if (!file.Ok()) {
                    m_failure = RegisteredModuleRefusal(registration, registration.refusal.empty()
                                                                          ? file.Refusal()
                                                                          : registration.refusal);
                    for (CK_FUNCTION_LIST* module : conn->initialised) p11_kit_module_finalize(module);
                    return kTokenCannotOpenDriver;
                }
                std::string why;
                CK_FUNCTION_LIST* module = ModuleOf(file, why);
                if (module && p11_kit_module_initialize(module) == CKR_OK) conn->initialised.push_back(module);
            }
            if (conn->initialised.empty()) {
                m_failure = Format("No token module registered with p11-kit could be loaded (no pkcs11_module "
                                   "in %s).",
                                   PathText(SigningConfig::File()).c_str());
                return kTokenCannotOpenDriver;
            }
        }
        modules = conn->initialised;
        // The tokens that are set up for a user; a blank token, or one
        // without a user PIN (a trust store), is none.
        // A token two registrations reach (one module named twice) counts once.
        std::vector<Candidate> candidates;
        std::set<std::string> seen;
        for (CK_FUNCTION_LIST* module : modules) {
            CK_ULONG count = 0;
            if (module->C_GetSlotList(CK_TRUE, nullptr, &count) != CKR_OK || count == 0) continue;
            std::vector<CK_SLOT_ID> slots(count);
            if (module->C_GetSlotList(CK_TRUE, slots.data(), &count) != CKR_OK) continue;
            for (CK_ULONG i = 0; i < count; ++i) {
                CK_TOKEN_INFO info{};
                if (module->C_GetTokenInfo(slots[i], &info) != CKR_OK) continue;
                const std::string identity(reinterpret_cast<const char*>(&info),
                                           sizeof info.label + sizeof info.manufacturerID + sizeof info.model +
                                               sizeof info.serialNumber);
                if ((info.flags & CKF_TOKEN_INITIALIZED) && (info.flags & CKF_USER_PIN_INITIALIZED) &&
                    seen.insert(identity).second)
                    candidates.push_back({module, slots[i], TokenLabelOf(info), identity});
            }
        }
        // The token token_label names; else the one that shows the
        // certificate file's marker; else, when no token present shows it,
        // the one token there is once the user has confirmed it by its
        // label. No PIN ever goes to another token: with the signing token
        // pulled, a bank or ID card in another reader is not taken for it.
        std::vector<Candidate> chosen;
        if (!config.tokenLabel.empty()) {
            for (const Candidate& candidate : candidates)
                if (candidate.label == config.tokenLabel) chosen.push_back(candidate);
            if (chosen.empty())
                m_failure = Format("No token labelled \"%s\" (token_label in %s) is present.",
                                   config.tokenLabel.c_str(), PathText(SigningConfig::File()).c_str());
            else if (chosen.size() > 1)
                m_failure = Format("%d tokens carry the label \"%s\" (token_label in %s): the signing one cannot "
                                   "be told from the others; give it a label of its own.",
                                   int(chosen.size()), config.tokenLabel.c_str(),
                                   PathText(SigningConfig::File()).c_str());
        } else {
            for (const Candidate& candidate : candidates)
                if (ShowsCertificateFile(candidate)) chosen.push_back(candidate);
            if (chosen.empty() && candidates.size() == 1) {
                if (ConfirmedUnmarked(candidates.front())) {
                    chosen = candidates;
                    conn->confirmed = true;
                } else {
                    m_failure = Format(kNotPresent, candidates.front().label.c_str());
                }
            } else if (chosen.size() != 1 && candidates.size() > 1) {
                std::string labels;
                for (const Candidate& candidate : candidates)
                    labels += (labels.empty() ? "\"" : ", \"") + candidate.label + "\"";
                m_failure = Format("Several tokens are present (%s): name the signing one with token_label "
                                   "in %s.",
                                   labels.c_str(), PathText(SigningConfig::File()).c_str());
                chosen.clear();
            }
        }
        if (chosen.size() == 1) {
            conn->module = chosen.front().module;
            conn->slot = chosen.front().slot;
            conn->identity = chosen.front().identity;
            conn->hasSlot = true;
        } else {
            conn->module = modules.empty() ? nullptr : modules.front();
        }
        *ctx = conn.release();
        return kTokenOk;
    }

    uint32_t epas_DeleteContext(TokenContext ctx) override {
        Connection* conn = Conn(ctx);
        if (!conn) return kTokenInvalidParameter;
        CK_RV rv = CKR_OK;
        // The modules stay loaded (LoadedModules).
        for (CK_FUNCTION_LIST* module : conn->initialised)
            if (const CK_RV finalised = p11_kit_module_finalize(module); rv == CKR_OK) rv = finalised;
        delete conn;
        return ToTokenCode(rv);
    }

    uint32_t epas_OpenDevice(TokenContext ctx, uint32_t, const void*) override {
        Connection* conn = Conn(ctx);
        if (!conn) return kTokenInvalidParameter;
        if (!conn->hasSlot || !conn->module) return kTokenDeviceNotFound;
        return ToTokenCode(conn->module->C_OpenSession(
            conn->slot, CKF_SERIAL_SESSION | CKF_RW_SESSION, nullptr, nullptr, &conn->session));
    }

    uint32_t epas_CloseDevice(TokenContext ctx) override {
        Connection* conn = Conn(ctx);
        if (!conn || conn->session == CK_INVALID_HANDLE) return kTokenInvalidParameter;
        // Closing the last session logs the token out as well.
        const CK_RV rv = conn->module->C_CloseSession(conn->session);
        conn->session = CK_INVALID_HANDLE;
        return ToTokenCode(rv);
    }

    uint32_t epas_Verify(TokenContext ctx, uint32_t who, const char* pin, size_t length) override {
        Connection* conn = Conn(ctx);
        if (!conn || conn->session == CK_INVALID_HANDLE) return kTokenInvalidParameter;
        CK_FUNCTION_LIST* m = conn->module;
        if (who == kTokenSecurityOfficer) {
            // A check only: the security officer is logged out again, so
            // the user can log in on the same session.
            const CK_RV rv = m->C_Login(conn->session, CKU_SO, PinBytes(pin), CK_ULONG(length));
            if (rv != CKR_OK) return ToTokenCode(rv);
            m->C_Logout(conn->session);
            return kTokenOk;
        }
        if (who != kTokenUser) return kTokenInvalidParameter;
        CK_RV rv = m->C_Login(conn->session, CKU_USER, PinBytes(pin), CK_ULONG(length));
        if (rv == CKR_USER_ALREADY_LOGGED_IN) {
            // Another check on the same session: log out and test this PIN.
            m->C_Logout(conn->session);
            rv = m->C_Login(conn->session, CKU_USER, PinBytes(pin), CK_ULONG(length));
        }
        NoteRefusal(*conn, rv);
        return ToTokenCode(rv);
    }

    uint32_t epas_ChangeCode(TokenContext ctx, uint32_t who, const char* oldPin, size_t oldLength,
                             const char* newPin, size_t newLength) override {
        Connection* conn = Conn(ctx);
        if (!conn || conn->session == CK_INVALID_HANDLE || who != kTokenUser)
            return kTokenInvalidParameter;
        const CK_RV rv = conn->module->C_SetPIN(conn->session, PinBytes(oldPin), CK_ULONG(oldLength),
                                                PinBytes(newPin), CK_ULONG(newLength));
        NoteRefusal(*conn, rv);
        return ToTokenCode(rv);
    }

    uint32_t epas_CreateFile(TokenContext ctx, uint32_t, uint8_t* record, size_t length) override {
        Connection* conn = Conn(ctx);
        if (!conn || conn->session == CK_INVALID_HANDLE || length < TokenFileRecord::kSize)
            return kTokenInvalidParameter;
        const TokenFileRecord wanted = TokenFileRecord::Unpack(record);
        if (wanted.fileId != kTokenCertificateFileId) return kTokenInvalidFile;
        CK_OBJECT_HANDLE existing = CK_INVALID_HANDLE;
        const uint32_t found = Find(*conn, existing);
        if (found == kTokenOk) return kTokenFileExists;
        if (found != kTokenFileNotFound) return found;
        conn->creating = true;
        conn->createSize = wanted.size;
        WipeBytes(conn->pending);
        return kTokenOk;
    }

    uint32_t epas_OpenFile(TokenContext ctx, uint32_t, uint32_t fileId, uint8_t* record,
                           size_t length) override {
        Connection* conn = Conn(ctx);
        if (!conn || conn->session == CK_INVALID_HANDLE || length < TokenFileRecord::kSize)
            return kTokenInvalidParameter;
        if (fileId != kTokenCertificateFileId) return kTokenFileNotFound;
        CK_OBJECT_HANDLE object = CK_INVALID_HANDLE;
        if (const uint32_t code = Find(*conn, object); code != kTokenOk) return code;
        CK_ATTRIBUTE value{CKA_VALUE, nullptr, 0};
        const CK_RV rv = conn->module->C_GetAttributeValue(conn->session, object, &value, 1);
        if (rv != CKR_OK) return ToTokenCode(rv);
        conn->opened = object;
        TokenFileRecord opened;
        opened.size = uint32_t(value.ulValueLen);
        const auto packed = opened.Pack();
        std::memcpy(record, packed.data(), packed.size());
        return kTokenOk;
    }

    // The object is made on the token once every byte of the recorded size
    // has come, so a failed write leaves nothing behind.
    uint32_t epas_Write(TokenContext ctx, uint32_t, size_t offset, const uint8_t* bytes, size_t count,
                        size_t* written) override {
        *written = 0;
        Connection* conn = Conn(ctx);
        if (!conn || conn->session == CK_INVALID_HANDLE) return kTokenInvalidParameter;
        if (!conn->creating || offset != conn->pending.size()) return kTokenInvalidFile;
        if (offset + count > conn->createSize) return kTokenDataTooLong;
        conn->pending.append(reinterpret_cast<const char*>(bytes), count);
        if (conn->pending.size() < conn->createSize) {
            *written = count;
            return kTokenOk;
        }
        CK_OBJECT_CLASS dataClass = CKO_DATA;
        CK_BBOOL yes = CK_TRUE;
        CK_BBOOL no = CK_FALSE;
        CK_ATTRIBUTE attributes[] = {
            {CKA_CLASS, &dataClass, sizeof dataClass},
            {CKA_TOKEN, &yes, sizeof yes},
            {CKA_PRIVATE, &yes, sizeof yes},
            {CKA_MODIFIABLE, &no, sizeof no},
            LabelAttribute(),
            {CKA_VALUE, conn->pending.data(), CK_ULONG(conn->pending.size())},
        };
        CK_OBJECT_HANDLE object = CK_INVALID_HANDLE;
        const CK_RV rv = conn->module->C_CreateObject(conn->session, attributes,
                                                      CK_ULONG(std::size(attributes)), &object);
        conn->creating = false;
        WipeBytes(conn->pending);
        if (rv != CKR_OK) return ToTokenCode(rv);
        // A public marker of no value beside it, by which the token that
        // holds the certificate is found without presenting any PIN.
        CK_ATTRIBUTE marker[] = {
            {CKA_CLASS, &dataClass, sizeof dataClass},
            {CKA_TOKEN, &yes, sizeof yes},
            {CKA_PRIVATE, &no, sizeof no},
            LabelAttribute(kMarkerLabel),
            {CKA_VALUE, nullptr, 0},
        };
        CK_OBJECT_HANDLE markerObject = CK_INVALID_HANDLE;
        conn->module->C_CreateObject(conn->session, marker, CK_ULONG(std::size(marker)), &markerObject);
        *written = count;
        return kTokenOk;
    }

    uint32_t epas_Read(TokenContext ctx, uint32_t, size_t offset, uint8_t* buffer, size_t count,
                       size_t* read) override {
        *read = 0;
        Connection* conn = Conn(ctx);
        if (!conn || conn->session == CK_INVALID_HANDLE || conn->opened == CK_INVALID_HANDLE)
            return kTokenInvalidParameter;
        if (offset != 0) return kTokenInvalidParameter;
        CK_ATTRIBUTE value{CKA_VALUE, buffer, CK_ULONG(count)};
        const CK_RV rv = conn->module->C_GetAttributeValue(conn->session, conn->opened, &value, 1);
        if (rv == CKR_BUFFER_TOO_SMALL) return kTokenInvalidParameter;
        if (rv != CKR_OK) return ToTokenCode(rv);
        *read = value.ulValueLen;
        return kTokenOk;
    }

    uint32_t epas_CloseFile(TokenContext ctx) override {
        Connection* conn = Conn(ctx);
        if (!conn) return kTokenInvalidParameter;
        conn->opened = CK_INVALID_HANDLE;
        conn->creating = false;
        WipeBytes(conn->pending);
        return kTokenOk;
    }

    uint32_t epas_DeleteFile(TokenContext ctx, uint32_t, uint32_t fileId) override {
        Connection* conn = Conn(ctx);
        if (!conn || conn->session == CK_INVALID_HANDLE) return kTokenInvalidParameter;
        if (fileId != kTokenCertificateFileId) return kTokenFileNotFound;
        CK_OBJECT_HANDLE object = CK_INVALID_HANDLE;
        if (const uint32_t code = Find(*conn, object); code != kTokenOk) return code;
        const CK_RV rv = conn->module->C_DestroyObject(conn->session, object);
        if (rv == CKR_OK)
            for (CK_OBJECT_HANDLE marker = CK_INVALID_HANDLE; Find(*conn, marker, kMarkerLabel) == kTokenOk;)
                if (conn->module->C_DestroyObject(conn->session, marker) != CKR_OK) break;
        return ToTokenCode(rv);
    }

private:
    // A token taken on a Yes that refused a user PIN loses the Yes: each
    // later connection asks again before any PIN goes there.
    static void NoteRefusal(const Connection& conn, CK_RV rv) {
        if (!conn.confirmed || (rv != CKR_PIN_INCORRECT && rv != CKR_PIN_LOCKED)) return;
        ConfirmedTokens().erase(conn.identity);
        RefusingTokens().insert(conn.identity);
    }

    // The data object labelled "EF03" the session sees (or its marker).
    static uint32_t Find(Connection& conn, CK_OBJECT_HANDLE& object,
                         std::string_view label = kCertificateLabel) {
        CK_FUNCTION_LIST* m = conn.module;
        CK_OBJECT_CLASS dataClass = CKO_DATA;
        CK_ATTRIBUTE filter[] = {{CKA_CLASS, &dataClass, sizeof dataClass}, LabelAttribute(label)};
        CK_RV rv = m->C_FindObjectsInit(conn.session, filter, CK_ULONG(std::size(filter)));
        if (rv != CKR_OK) return ToTokenCode(rv);
        CK_ULONG found = 0;
        rv = m->C_FindObjects(conn.session, &object, 1, &found);
        m->C_FindObjectsFinal(conn.session);
        if (rv != CKR_OK) return ToTokenCode(rv);
        return found == 1 ? kTokenOk : kTokenFileNotFound;
    }

    std::string m_failure;
};

}  // namespace

std::unique_ptr<TokenApi> MakePkcs11TokenApi() { return std::make_unique<Pkcs11TokenApi>(); }
