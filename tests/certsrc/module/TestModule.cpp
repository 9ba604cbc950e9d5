// A PKCS#11 module of one token, "vlxtest" (user PIN "Pin-2468"), that
// shows the certificate file's marker and hands every PIN it is given to
// its companion library. Enough of the interface for a login.
#include <p11-kit/pkcs11.h>
#include <string.h>

extern "C" {
// Both companion functions have C linkage here and in the companion, so the unmangled names match
// when the loader resolves them.
void vlx_companion_note_pin(const char* pin, unsigned long length);
const char* vlx_companion_label(void);
CK_RV C_GetFunctionList(CK_FUNCTION_LIST** list);
}

namespace {

// Set by Initialize and cleared by Finalize, which are the only functions that look at it; the
// others answer without checking it.
int g_initialised;
// Carries one search's result from FindObjectsInit to FindObjects.
int g_found;
// Static, because callers keep the pointer that C_GetFunctionList gives them.
CK_FUNCTION_LIST g_functions;

// PKCS#11 text fields have a fixed width, blank padding and no terminating NUL. "vlx" in a 32-byte
// field becomes three letters and 29 spaces; a longer text is cut at `size`.
void Padded(unsigned char* into, size_t size, const char* text) {
    memset(into, ' ', size);
    memcpy(into, text, strlen(text) < size ? strlen(text) : size);
}

CK_RV Initialize(void* args) {
    (void)args;
    if (g_initialised) return CKR_CRYPTOKI_ALREADY_INITIALIZED;
    g_initialised = 1;
    return CKR_OK;
}

CK_RV Finalize(void* reserved) {
    (void)reserved;
    if (!g_initialised) return CKR_CRYPTOKI_NOT_INITIALIZED;
    g_initialised = 0;
    return CKR_OK;
}

CK_RV GetInfo(CK_INFO* info) {
    memset(info, 0, sizeof *info);
    info->cryptokiVersion.major = 2;
    info->cryptokiVersion.minor = 40;
    Padded(info->manufacturerID, sizeof info->manufacturerID, "vlx");
    Padded(info->libraryDescription, sizeof info->libraryDescription, "vlx test module");
    return CKR_OK;
}

CK_RV GetSlotList(CK_BBOOL present, CK_SLOT_ID* slots, CK_ULONG* count) {
    (void)present;
    // Callers may ask twice: with null `slots` they get just the count, 1, then pass an array. An
    // array with room for 0 is refused, but `*count` still tells the size needed.
    if (slots && *count < 1) {
        *count = 1;
        return CKR_BUFFER_TOO_SMALL;
    }
    if (slots) slots[0] = 1;
    *count = 1;
    return CKR_OK;
}

CK_RV GetSlotInfo(CK_SLOT_ID slot, CK_SLOT_INFO* info) {
    if (slot != 1) return CKR_SLOT_ID_INVALID;
    memset(info, 0, sizeof *info);
    Padded(info->slotDescription, sizeof info->slotDescription, "vlx slot");
    Padded(info->manufacturerID, sizeof info->manufacturerID, "vlx");
    info->flags = CKF_TOKEN_PRESENT;
    return CKR_OK;
}

CK_RV GetTokenInfo(CK_SLOT_ID slot, CK_TOKEN_INFO* info) {
    if (slot != 1) return CKR_SLOT_ID_INVALID;
    memset(info, 0, sizeof *info);
    // The label comes from the companion, so a token that shows "vlxtest" also proves that library
    // was found and linked.
    Padded(info->label, sizeof info->label, vlx_companion_label());
    Padded(info->manufacturerID, sizeof info->manufacturerID, "vlx");
    Padded(info->model, sizeof info->model, "test");
    Padded(info->serialNumber, sizeof info->serialNumber, "0001");
    info->flags = CKF_TOKEN_INITIALIZED | CKF_USER_PIN_INITIALIZED | CKF_LOGIN_REQUIRED;
    info->ulMaxPinLen = 64;
    info->ulMinPinLen = 4;
    return CKR_OK;
}

CK_RV OpenSession(CK_SLOT_ID slot, CK_FLAGS flags, void* app, CK_NOTIFY notify, CK_SESSION_HANDLE* session) {
    (void)flags, (void)app, (void)notify;
    if (slot != 1) return CKR_SLOT_ID_INVALID;
    *session = 1;
    return CKR_OK;
}

CK_RV CloseSession(CK_SESSION_HANDLE session) { return session == 1 ? CKR_OK : CKR_SESSION_HANDLE_INVALID; }

CK_RV CloseAllSessions(CK_SLOT_ID slot) {
    (void)slot;
    return CKR_OK;
}

CK_RV Login(CK_SESSION_HANDLE session, CK_USER_TYPE user, CK_UTF8CHAR* pin, CK_ULONG length) {
    (void)session, (void)user;
    // Noted before the comparison, so wrong PINs reach the log too. The length goes along because
    // a PKCS#11 PIN is not NUL-terminated.
    vlx_companion_note_pin(reinterpret_cast<const char*>(pin), length);
    // The length is tested first, which keeps memcmp from reading beyond a shorter PIN.
    return length == 8 && memcmp(pin, "Pin-2468", 8) == 0 ? CKR_OK : CKR_PIN_INCORRECT;
}

CK_RV Logout(CK_SESSION_HANDLE session) {
    (void)session;
    return CKR_OK;
}

CK_RV FindObjectsInit(CK_SESSION_HANDLE session, CK_ATTRIBUTE* filter, CK_ULONG count) {
    (void)session;
    // Drops a match that an earlier search left unfetched.
    g_found = 0;
    // One label attribute of exactly these 11 bytes is enough for a match; other attributes are
    // ignored, and an empty filter finds nothing.
    for (CK_ULONG i = 0; i < count; ++i)
        if (filter[i].type == CKA_LABEL && filter[i].ulValueLen == 11 && memcmp(filter[i].pValue, "EF03.marker", 11) == 0)
            g_found = 1;
    return CKR_OK;
}

CK_RV FindObjects(CK_SESSION_HANDLE session, CK_OBJECT_HANDLE* objects, CK_ULONG most, CK_ULONG* count) {
    (void)session;
    *count = 0;
    if (g_found && most > 0) {
        objects[0] = 7;
        *count = 1;
        // The match is handed out once: the next call reports 0 objects, which ends a caller's
        // fetch loop. With `most` 0 it stays pending.
        g_found = 0;
    }
    return CKR_OK;
}

CK_RV FindObjectsFinal(CK_SESSION_HANDLE session) {
    (void)session;
    return CKR_OK;
}

CK_RV GetMechanismList(CK_SLOT_ID slot, CK_MECHANISM_TYPE* list, CK_ULONG* count) {
    (void)slot, (void)list;
    *count = 0;
    return CKR_OK;
}

CK_RV NotSupported(void) { return CKR_FUNCTION_NOT_SUPPORTED; }

}  // namespace

CK_RV C_GetFunctionList(CK_FUNCTION_LIST** list) {
    // Every entry answers; those a login does not need say so.
    auto** entry = reinterpret_cast<CK_RV (**)()>(&g_functions.C_Initialize);
    // One past the last entry, so the loop below covers C_WaitForSlotEvent as well. `version` lies
    // before C_Initialize and is set separately.
    auto** end = reinterpret_cast<CK_RV (**)()>(&g_functions.C_WaitForSlotEvent + 1);
    // Must run before the assignments below, which replace the default for the supported calls;
    // run later, it would wipe them out.
    for (; entry < end; ++entry) *entry = NotSupported;
    g_functions.version.major = 2;
    g_functions.version.minor = 40;
    g_functions.C_Initialize = Initialize;
    g_functions.C_Finalize = Finalize;
    g_functions.C_GetInfo = GetInfo;
    g_functions.C_GetFunctionList = C_GetFunctionList;
    g_functions.C_GetSlotList = GetSlotList;
    g_functions.C_GetSlotInfo = GetSlotInfo;
    g_functions.C_GetTokenInfo = GetTokenInfo;
    g_functions.C_GetMechanismList = GetMechanismList;
    g_functions.C_OpenSession = OpenSession;
    g_functions.C_CloseSession = CloseSession;
    g_functions.C_CloseAllSessions = CloseAllSessions;
    g_functions.C_Login = Login;
    g_functions.C_Logout = Logout;
    g_functions.C_FindObjectsInit = FindObjectsInit;
    g_functions.C_FindObjects = FindObjects;
    g_functions.C_FindObjectsFinal = FindObjectsFinal;
    *list = &g_functions;
    return CKR_OK;
}
