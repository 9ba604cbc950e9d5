#pragma once
// A password, PIN or other secret held in memory. Its bytes are wiped when
// it is destroyed or replaced, and it cannot be copied by accident: the
// fewer copies a secret has, the fewer are left behind in freed memory.
// Nothing that holds one ever writes it to a file, a log or a message.
// A secret is held as UTF-8, as the user wrote it: OpenSSL (a .p12
// password) and PKCS#11 (a PIN) take it so, and a secret is no job text,
// so it may hold letters Windows-1252 lacks. It becomes UTF-8 once, where
// it enters: a box (ReadSecretText) or a file (UserTextAsUtf8).

#include <string>
#include <string_view>
#include <utility>

class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string_view text);
    ~SecretText();
    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(SecretText&& other) noexcept;
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;

    // A deliberate copy, for the one place that needs its own.
    SecretText Clone() const {
        SecretText copy(m_text);
        copy.m_token = m_token;
        return copy;
    }

    // The bytes, NUL-terminated for the crypto library's calls.
    const char* c_str() const { return m_text.c_str(); }
    std::string_view view() const { return m_text; }
    size_t size() const { return m_text.size(); }
    bool empty() const { return m_text.empty(); }

    // Wipes the bytes and leaves the text empty.
    void Clear();

    // The token a PIN was typed for (its identity), once it was presented
    // to one; empty for a PIN just typed. A kept PIN goes to no other token.
    const std::string& Token() const { return m_token; }
    void SetToken(std::string token) { m_token = std::move(token); }

private:
    std::string m_text;
    std::string m_token;
};

// Wipes the bytes of a buffer that held a secret (a .p12 file, say).
void WipeBytes(std::string& bytes);
