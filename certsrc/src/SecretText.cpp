/*
 * Wipes secrets from memory before their buffers are emptied or released, and moves them by
 * swapping so that the source ends up empty.
 */
#include "certsrc/src/SecretText.h"

#include <openssl/crypto.h>

void WipeBytes(std::string& bytes) {
    // The whole capacity: a text that shrank leaves its old bytes past size().
    bytes.resize(bytes.capacity());
    // OPENSSL_cleanse is used because the compiler may drop an ordinary fill of memory that is not
    // read again.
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
    m_token.swap(other.m_token);
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
    // Without this test, moving a secret onto itself would wipe it.
    if (this != &other) {
        Clear();
        m_text.swap(other.m_text);
        m_token.swap(other.m_token);
    }
    return *this;
}

void SecretText::Clear() {
    WipeBytes(m_text);
    m_token.clear();
}
