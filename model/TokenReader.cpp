/*
 * Splits a line into tokens and turns them into numbers, checking the characters of a token before
 * converting it. TokenReader walks through its own copy of the line, one token per call, and
 * m_next remembers where to go on. The ReadTyped functions treat a whole text as one field
 * instead: TypedFieldToken trims it and refuses a second token, and only then is the number read.
 * Results go to locals first, so the caller's value changes only on success.
 */
#include "model/TokenReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>

#include "platform/Codes.h"
#include "platform/Format.h"

namespace {

constexpr std::string_view kReadSeparators = " ,";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A digit or "-" first, then digits only.
bool IsSignedInteger(const std::string& token) {
    if (token.empty() || !(IsDigit(token[0]) || token[0] == '-'))
        return false;
    for (size_t i = 1; i < token.size(); ++i)
        if (!IsDigit(token[i]))
            return false;
    return true;
}

// A digit or "-" first, then digits and at most one ".".
bool IsDecimalNumber(const std::string& token) {
    // "-5." and "-.5" pass, ".5" does not. A lone "-" passes too, so ReadTypedNumber looks for a
    // digit itself.
    if (token.empty() || !(IsDigit(token[0]) || token[0] == '-'))
        return false;
    int points = 0;
    for (size_t i = 1; i < token.size(); ++i) {
        if (token[i] == '.') {
            if (++points > 1)
                return false;
        } else if (!IsDigit(token[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

TokenReader::TokenReader(const char* text) { SetText(text); }

TokenReader::TokenReader(std::string_view text) { SetText(text); }

void TokenReader::SetText(const char* text) {
    SetText(text ? std::string_view(text) : std::string_view());
}

// The text is copied, so the caller's buffer may go away afterwards. The old token is cleared with
// it, so CurrentToken never shows one from the former text.
void TokenReader::SetText(std::string_view text) {
    m_text.assign(text);
    m_next = 0;
    m_token.clear();
}

int TokenReader::NextToken(std::string_view separators) {
    // With " ," as separators, "12, 5" gives "12" and leaves m_next at 3, the blank after the
    // comma; the next call skips that blank and gives "5".
    size_t start = m_next < m_text.size() ? m_text.find_first_not_of(separators, m_next)
                                          : std::string::npos;
    if (start == std::string::npos) {
        // Staying at the end makes further calls fail as well, until SetText starts again.
        m_next = m_text.size();
        m_token.clear();
        return kFailed;
    }
    size_t end = m_text.find_first_of(separators, start);
    if (end == std::string::npos)
        end = m_text.size();
    m_token.assign(m_text, start, end - start);
    // The separator that ended the token is used up with it.
    m_next = end < m_text.size() ? end + 1 : end;
    return kDone;
}

int TokenReader::ReadShort(int16_t& value) {
    if (!NextToken(kReadSeparators) || !IsSignedInteger(m_token))
        return kFailed;
    // Saturating, so a long run of digits cannot wrap into the range. The
    // lower bound refuses -32767 itself, as the entry grids always have.
    int64_t number = ParseInt64(m_token);
    if (number <= -32767 || number >= 32768)
        return kFailed;
    value = static_cast<int16_t>(number);
    return kDone;
}

int TokenReader::ReadDouble(double& value) {
    if (!NextToken(kReadSeparators) || !IsDecimalNumber(m_token))
        return kFailed;
    bool overflowed = false;
    const double number = ParseDoublePrefix(m_token, nullptr, &overflowed);
    if (overflowed)
        return kFailed;
    value = number;
    return kDone;
}

bool TypedFieldToken(std::string_view text, std::string& token) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) return false;
    const size_t end = text.find_last_not_of(kBlanks) + 1;
    const std::string_view inner = text.substr(begin, end - begin);
    // A blank or comma left after trimming means a second value: " 45 " gives "45", but "45,3020"
    // is refused.
    if (inner.find_first_of(" \t\r\n,") != std::string_view::npos) return false;
    token.assign(inner);
    return true;
}

bool ReadTypedNumber(std::string_view text, double& value, double limit) {
    std::string token;
    if (!TypedFieldToken(text, token)) return false;
    // A sign or a point alone is no number: "-" is no distance of 0.
    if (token.find_first_of("0123456789") == std::string::npos) return false;
    TokenReader reader(token);
    double number = 0.0;
    // Written as a negated "at most", so that a NaN, for which every comparison is false, would be
    // refused too.
    if (reader.ReadDouble(number) != kDone || !(std::fabs(number) <= limit)) return false;
    // "-0" is the zero every sheet prints as "0.000".
    value = number == 0.0 ? 0.0 : number;
    return true;
}

bool ReadTypedWholeNumber(std::string_view text, int limit, int& value) {
    std::string token;
    if (!TypedFieldToken(text, token)) return false;
    int number = 0;
    for (char c : token) {
        if (!IsDigit(c)) return false;
        // Each step in 64 bits, against the limit before it is kept:
        // "4294967297" never wraps to 1, and "9" is past a limit of 5.
        const int64_t next = int64_t{number} * 10 + (c - '0');
        if (next > limit) return false;
        number = static_cast<int>(next);
    }
    if (number > limit) return false;
    value = number;
    return true;
}

bool ReadTypedWholeNumberList(std::string_view text, int limit, bool signedItems, size_t mostValues,
                              std::vector<int32_t>& values, std::string& bad) {
    constexpr std::string_view kBlanks = " \t\r\n";
    std::vector<int32_t> read;
    const auto refuse = [&](std::string_view item) {
        bad.assign(item);
        return false;
    };
    // Each pass takes the text up to the next comma or the end. The last item sets start to one
    // past the size, which ends the loop; for "1," the empty item after the comma is still visited
    // and skipped.
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        std::string_view item = text.substr(start, comma - start);
        start = comma + 1;
        const size_t begin = item.find_first_not_of(kBlanks);
        if (begin == std::string_view::npos) continue;
        item = item.substr(begin, item.find_last_not_of(kBlanks) + 1 - begin);
        int first = 0;
        int last = 0;
        const size_t dash = item.find('-');
        if (dash == std::string_view::npos) {
            // ReadTypedWholeNumber accepts 0, so the lower bound is checked here.
            if (!ReadTypedWholeNumber(item, limit, first) || first < 1) return refuse(item);
            read.push_back(first);
        } else if (dash == 0) {
            // A minus belongs to the number right after it.
            const std::string_view rest = item.substr(1);
            // The blank is looked for here because ReadTypedWholeNumber trims its text and would
            // take "- 5" as -5.
            if (!signedItems || rest.empty() || rest.front() == ' ' || rest.front() == '\t' ||
                !ReadTypedWholeNumber(rest, limit, first) || first < 1)
                return refuse(item);
            read.push_back(-first);
        } else {
            // Blanks around the dash are trimmed with each half, so "1 - 3" is a range. In "1-2-3"
            // the second half is "2-3", which is refused for its dash.
            if (!ReadTypedWholeNumber(item.substr(0, dash), limit, first) || first < 1 ||
                !ReadTypedWholeNumber(item.substr(dash + 1), limit, last) || last < 1)
                return refuse(item);
            const int64_t count = std::abs(int64_t{last} - first) + 1;
            // Counted before anything is added, so a range like "1-999999999" is refused without
            // filling memory when it exceeds mostValues.
            if (read.size() + static_cast<uint64_t>(count) > mostValues) return refuse(item);
            const int step = first <= last ? 1 : -1;
            // "3-1" gives 3, 2, 1. The test for the last number comes before the step, so the loop
            // works in both directions and never steps beyond the range.
            for (int number = first;; number += step) {
                read.push_back(number);
                if (number == last) break;
            }
        }
        if (read.size() > mostValues) return refuse(item);
    }
    values = std::move(read);
    return true;
}
