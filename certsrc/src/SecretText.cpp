#include "certsrc/src/SecretText.h"

#include <openssl/crypto.h>

#include <optional>

#include "platform/TextCodec.h"

void WipeBytes(std::string& bytes) {
    // The whole capacity: a text that shrank leaves its old bytes past size().
    bytes.resize(bytes.capacity());
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    bytes.clear();
}

SecretText::SecretText(std::string_view text) {
    m_text.reserve(text.size());
    m_text.assign(text);
}

SecretText::~SecretText() { Clear(); }

SecretText::SecretText(SecretText&& other) noexcept : SecretText() {
    m_text.swap(other.m_text);
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
    if (this != &other) {
        Clear();
        m_text.swap(other.m_text);
    }
    return *this;
}

void SecretText::Clear() { WipeBytes(m_text); }

SecretText Utf8Secret(const SecretText& secret) {
    std::string utf8 = Cp1252ToUtf8(secret.view());
    SecretText text(utf8);
    WipeBytes(utf8);
    return text;
}

SecretText SecretFromUtf8File(std::string_view value) {
    std::optional<std::string> core = Utf8ToCp1252Exact(value);
    if (!core) return SecretText(value);
    SecretText text(*core);
    WipeBytes(*core);
    return text;
}
