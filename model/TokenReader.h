#pragma once
// Typed reading of tokens from one line of text. Tokens are runs of
// characters that are not separators; the typed reads check every character
// of the token before converting it and never show a message: they answer 1
// for a valid value and 0 otherwise, and the caller tells the user.
//
// The text is given without its line end: feeders strip "\r\n" or "\n"
// first, since a "\r" left on the last token would fail the number check.

#include <cstdint>
#include <string>
#include <string_view>

class TokenReader {
public:
    TokenReader() = default;
    // A null text gives an empty reader.
    explicit TokenReader(const char* text);
    explicit TokenReader(std::string_view text);

    // Replaces the text; the next read starts at its beginning.
    void SetText(const char* text);
    void SetText(std::string_view text);

    // Finds the next token: leading separators are skipped and a run of
    // separators counts as one. 1 when there is a token, 0 at the end.
    int NextToken(std::string_view separators);
    // The token found last; empty before the first read and after the end.
    const std::string& CurrentToken() const { return m_token; }

    // Each typed read takes the next token (blank and comma separate) and
    // consumes it even when it is refused; the value is stored only on 1.
    // A signed integer above -32767 and below 32768.
    int ReadShort(int16_t& value);
    // A decimal number: a digit or "-" first, then digits and at most one ".".
    // So many digits that the number overflows a double are refused.
    int ReadDouble(double& value);

private:
    std::string m_text;
    size_t m_next = 0;      // where the next token search starts
    std::string m_token;
};
