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
#include <vector>

#include "model/SurveyLimits.h"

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

// What is typed into one field (a grid cell, a dialog box) holds one value:
// the typed reads below take the whole text, blanks around it aside, where
// the readers of files and lists take the first token of a line. So
// "45,3020" or "12 5" is refused, never read as 45 or 12.

// The text without the blanks around it, when that is one token (no blank
// or comma inside); false for an empty text or more than one token.
bool TypedFieldToken(std::string_view text, std::string& token);
// A decimal number in ReadDouble's form, with at least one digit, and
// nothing else, of at most `limit` either side of 0 (the bounds of the kinds
// are in model/SurveyLimits.h); a zero is read as 0, never as -0. Any
// narrower range is the caller's to check.
bool ReadTypedNumber(std::string_view text, double& value, double limit = kSurveyNumberLimit);
// Digits and nothing else, at most `limit`: a page or a count.
bool ReadTypedWholeNumber(std::string_view text, int limit, int& value);
// A typed list of whole numbers ("1-3,5, 7"): items between commas, blanks
// around each aside and empty items skipped; an item is a whole number or
// a range "a-b" of two (either way round), each from 1 to `limit`; with
// `signedItems` an item may also be a number with a minus before it (never
// a range). Every item is read whole: "1e2", "4294967297", "abc", "2x"
// and "0" are refused, never read as 1, 0 or 2. `values` gets the numbers
// in order, ranges expanded; false with `bad` set to the first item
// refused (or the range that would make more than `mostValues` numbers),
// `values` then untouched.
bool ReadTypedWholeNumberList(std::string_view text, int limit, bool signedItems, size_t mostValues,
                              std::vector<int32_t>& values, std::string& bad);
