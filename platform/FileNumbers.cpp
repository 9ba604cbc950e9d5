/*
 * Reads number fields strictly: both readers trim blanks, demand that every remaining character
 * belongs to the number, and write the caller's value only on success. The thousands check judges
 * the text alone and converts nothing.
 */
#include "platform/FileNumbers.h"

#include "platform/Format.h"

namespace {

bool IsFieldBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimmedField(std::string_view field) {
    size_t first = 0;
    size_t last = field.size();
    while (first < last && IsFieldBlank(field[first])) ++first;
    while (last > first && IsFieldBlank(field[last - 1])) --last;
    return field.substr(first, last - first);
}

}  // namespace

bool ReadFileNumber(std::string_view field, double& value) {
    const std::string_view text = TrimmedField(field);
    if (text.empty()) return false;
    size_t used = 0;
    bool overflowed = false;
    const double read = ParseDoublePrefix(text, &used, &overflowed);
    // A parse that stops early leaves `used` short of the text: "12x" gives 2 of 3 and is refused.
    if (overflowed || used == 0 || used != text.size()) return false;
    value = read;
    return true;
}

bool ReadFileWholeNumber(std::string_view field, int64_t& value) {
    const std::string_view text = TrimmedField(field);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // An empty field and a lone sign both end here.
    if (i == text.size()) return false;
    // A negative magnitude may reach 2^63, a positive one only 2^63 - 1.
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    uint64_t read = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        const auto digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, so the next step cannot pass `limit` or wrap: after
        // 922337203685477580 a positive number may take 7 but not 8.
        if (read > (limit - digit) / 10) return false;
        read = read * 10 + digit;
    }
    // Negated while unsigned, since int64 cannot hold the magnitude of its own lowest value.
    value = negative ? static_cast<int64_t>(0 - read) : static_cast<int64_t>(read);
    return true;
}

bool LooksLikeThousandsGroup(std::string_view field, std::string_view next) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::string_view lead = TrimmedField(field);
    if (!lead.empty() && (lead.front() == '+' || lead.front() == '-')) lead.remove_prefix(1);
    if (lead.empty() || lead.size() > 3) return false;
    for (char c : lead)
        if (!isDigit(c)) return false;
    const std::string_view group = TrimmedField(next);
    if (group.size() < 3) return false;
    for (size_t i = 0; i < 3; ++i)
        if (!isDigit(group[i])) return false;
    if (group.size() == 3) return true;
    // A fourth digit fails here, while "000." with no decimals passes.
    if (group[3] != '.') return false;
    for (size_t i = 4; i < group.size(); ++i)
        if (!isDigit(group[i])) return false;
    return true;
}
