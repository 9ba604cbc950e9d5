/*
 * Packs and unpacks the token's file record, keeps the one current backend, and implements the
 * scripted fake. TheTokenApi answers the installed backend, or the PKCS#11 one when none is set.
 * Each fake call goes through Next, which logs the name and takes a scripted code if one is left;
 * otherwise the call acts on an in-memory token. There a file is written in order after
 * epas_CreateFile and becomes visible to epas_OpenFile and epas_Read only once its last byte has
 * arrived.
 */
#include "certsrc/src/TokenApi.h"

#include <algorithm>
#include <cstring>

#include "certsrc/src/SigningConfig.h"

namespace {

void PutLe32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

uint32_t GetLe32(const uint8_t* at) {
    uint32_t value = 0;
    // The cast comes before the shift: a plain uint8_t would be promoted to signed int, and a byte
    // of 0x80 or more shifted by 24 would reach the sign bit.
    for (int i = 0; i < 4; ++i) value |= uint32_t(at[i]) << (8 * i);
    return value;
}

TokenApi* g_api = nullptr;

// The default backend: it reads signing.cfg's settings at each connection.
TokenApi& DefaultApi() {
    // Built at the first use without an installed backend, so a test that installs its fake first
    // never creates the PKCS#11 one.
    static const std::unique_ptr<TokenApi> api = MakePkcs11TokenApi();
    return *api;
}

// The fake's one context.
int g_fakeContext = 0;

}  // namespace

std::array<uint8_t, TokenFileRecord::kSize> TokenFileRecord::Pack() const {
    std::array<uint8_t, kSize> bytes{};
    // The id fills bytes 0 to 3, the size 8 to 11 and the type byte 12; the others stay zero. The
    // id 0xEF03 is stored as 03 EF 00 00.
    PutLe32(bytes.data(), fileId);
    PutLe32(bytes.data() + 8, size);
    bytes[12] = type;
    return bytes;
}

TokenFileRecord TokenFileRecord::Unpack(const uint8_t* bytes) {
    TokenFileRecord record;
    record.fileId = GetLe32(bytes);
    record.size = GetLe32(bytes + 8);
    record.type = bytes[12];
    return record;
}

TokenApi& TheTokenApi() { return g_api ? *g_api : DefaultApi(); }

void SetTokenApi(TokenApi* api) { g_api = api; }

// ---- FakeTokenApi

FakeTokenApi::FakeTokenApi() : m_previous(g_api) { g_api = this; }

// Fakes may nest, but must go in reverse order of their making, or g_api would be set back to the
// wrong one.
FakeTokenApi::~FakeTokenApi() { g_api = m_previous; }

int FakeTokenApi::Count(std::string_view name) const {
    return int(std::count(m_calls.begin(), m_calls.end(), name));
}

std::optional<uint32_t> FakeTokenApi::Next(const std::string& name) {
    // Logged before the script is looked up, so Count includes calls that were answered with a
    // scripted failure.
    m_calls.push_back(name);
    auto found = m_script.find(name);
    if (found == m_script.end() || found->second.empty()) return std::nullopt;
    const uint32_t code = found->second.front();
    found->second.pop_front();
    return code;
}

uint32_t FakeTokenApi::epas_CreateContext(TokenContext* ctx, uint32_t, uint32_t) {
    // A scripted code, even 0, returns before the fake's own work, so here the context is left
    // unset.
    if (auto code = Next("epas_CreateContext")) return *code;
    *ctx = &g_fakeContext;
    return kTokenOk;
}

uint32_t FakeTokenApi::epas_DeleteContext(TokenContext) {
    return Next("epas_DeleteContext").value_or(kTokenOk);
}

uint32_t FakeTokenApi::epas_OpenDevice(TokenContext, uint32_t, const void*) {
    return Next("epas_OpenDevice").value_or(kTokenOk);
}

uint32_t FakeTokenApi::epas_CloseDevice(TokenContext) {
    return Next("epas_CloseDevice").value_or(kTokenOk);
}

uint32_t FakeTokenApi::epas_Verify(TokenContext, uint32_t who, const char* pin, size_t length) {
    const bool so = who == kTokenSecurityOfficer;
    m_presented.emplace_back(pin, length);
    if (auto code = Next(so ? "epas_Verify(SO)" : "epas_Verify(User)")) return *code;
    const std::string& wanted = so ? m_soPin : m_userPin;
    // An empty stored PIN accepts whatever is presented.
    if (wanted.empty()) return kTokenOk;
    return std::string_view(pin, length) == wanted ? kTokenOk : kTokenAccessDenied;
}

uint32_t FakeTokenApi::epas_ChangeCode(TokenContext, uint32_t, const char* oldPin, size_t oldLength,
                                       const char* newPin, size_t newLength) {
    m_presented.emplace_back(oldPin, oldLength);
    m_presented.emplace_back(newPin, newLength);
    if (auto code = Next("epas_ChangeCode")) return *code;
    if (!m_userPin.empty() && std::string_view(oldPin, oldLength) != m_userPin)
        return kTokenAccessDenied;
    m_userPin.assign(newPin, newLength);
    return kTokenOk;
}

uint32_t FakeTokenApi::epas_CreateFile(TokenContext, uint32_t, uint8_t* record, size_t length) {
    if (auto code = Next("epas_CreateFile")) return *code;
    if (length < TokenFileRecord::kSize) return kTokenInvalidParameter;
    if (m_file) return kTokenFileExists;
    // Only the size is kept from the record; it decides when the writing is complete.
    m_writeSize = TokenFileRecord::Unpack(record).size;
    m_writing.clear();
    m_creating = true;
    return kTokenOk;
}

uint32_t FakeTokenApi::epas_OpenFile(TokenContext, uint32_t, uint32_t, uint8_t* record,
                                     size_t length) {
    if (auto code = Next("epas_OpenFile")) return *code;
    if (length < TokenFileRecord::kSize) return kTokenInvalidParameter;
    if (!m_file) return kTokenFileNotFound;
    TokenFileRecord found;
    found.size = uint32_t(m_file->size());
    const auto packed = found.Pack();
    std::memcpy(record, packed.data(), packed.size());
    return kTokenOk;
}

uint32_t FakeTokenApi::epas_Write(TokenContext, uint32_t, size_t offset, const uint8_t* bytes,
                                  size_t count, size_t* written) {
    *written = 0;
    if (auto code = Next("epas_Write")) return *code;
    // Blocks must follow one another without gaps or overlaps: after 100 bytes the next offset has
    // to be 100.
    if (!m_creating || offset != m_writing.size()) return kTokenInvalidFile;
    if (offset + count > m_writeSize) return kTokenDataTooLong;
    m_writing.append(reinterpret_cast<const char*>(bytes), count);
    *written = count;
    // With a size of 300, blocks of 200 and 100 publish the file at the second one, and later
    // writes are refused until another create.
    if (m_writing.size() == m_writeSize) {
        m_file = m_writing;
        m_creating = false;
    }
    return kTokenOk;
}

uint32_t FakeTokenApi::epas_Read(TokenContext, uint32_t, size_t offset, uint8_t* buffer,
                                 size_t count, size_t* read) {
    *read = 0;
    if (auto code = Next("epas_Read")) return *code;
    if (!m_file || offset > m_file->size()) return kTokenFileNotFound;
    // Reading stops at the end of the file: 10 bytes read from offset 8 with a count of 4 give 2,
    // and offset 10 gives 0 with kTokenOk.
    const size_t n = std::min(count, m_file->size() - offset);
    std::memcpy(buffer, m_file->data() + offset, n);
    *read = n;
    return kTokenOk;
}

uint32_t FakeTokenApi::epas_CloseFile(TokenContext) {
    // Closing early abandons an incomplete file, even when the script makes the close itself fail.
    m_creating = false;
    return Next("epas_CloseFile").value_or(kTokenOk);
}

uint32_t FakeTokenApi::epas_DeleteFile(TokenContext, uint32_t, uint32_t) {
    if (auto code = Next("epas_DeleteFile")) return *code;
    if (!m_file) return kTokenFileNotFound;
    m_file.reset();
    return kTokenOk;
}
