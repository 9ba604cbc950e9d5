#pragma once
// A password, PIN or other secret held in memory. Its bytes are wiped when
// it is destroyed or replaced, and it cannot be copied by accident: the
// fewer copies a secret has, the fewer are left behind in freed memory.
// Nothing that holds one ever writes it to a file, a log or a message.

#include <string>
#include <string_view>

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
    SecretText Clone() const { return SecretText(m_text); }

    // The bytes, NUL-terminated for the crypto library's calls.
    const char* c_str() const { return m_text.c_str(); }
    std::string_view view() const { return m_text; }
    size_t size() const { return m_text.size(); }
    bool empty() const { return m_text.empty(); }

    // Wipes the bytes and leaves the text empty.
    void Clear();

private:
    std::string m_text;
};

// Wipes the bytes of a buffer that held a secret (a .p12 file, say).
void WipeBytes(std::string& bytes);

// A secret as it goes to OpenSSL (a .p12 password) and to PKCS#11 (a PIN):
// UTF-8, as both take text. The program keeps a secret as it keeps all
// text (Windows-1252), so every place that hands one on converts it here.
SecretText Utf8Secret(const SecretText& secret);

// A secret read from a UTF-8 text file (signing.cfg) as the program keeps
// it; bytes that are not UTF-8 are taken as Windows-1252 already.
SecretText SecretFromUtf8File(std::string_view value);
