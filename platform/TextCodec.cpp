#include "platform/TextCodec.h"

#include <cstdio>

namespace {

// 0x80-0x9F; everything else in cp1252 equals its code point.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Only the BMP is reachable from cp1252.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

uint32_t Cp1252ToUnicode(uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
    return byte;
}

int UnicodeToCp1252(uint32_t codepoint) {
    if (codepoint < 0x80 || (codepoint >= 0xA0 && codepoint <= 0xFF)) return static_cast<int>(codepoint);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == codepoint) return 0x80 + i;
    }
    return -1;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        if (b < 0x80)
            out += c;
        else
            AppendUtf8(out, Cp1252ToUnicode(b));
    }
    return out;
}

namespace {

// Decodes the sequence starting at `i` of well-formed UTF-8 (Unicode table
// 3-7: the lead byte fixes the length and the range of the second byte,
// which rules out overlong forms, surrogates and values above U+10FFFF).
// True with its code point and `i` past it; false with `i` past the
// maximal ill-formed subsequence (the offending byte starts the next).
bool DecodeUtf8(std::string_view utf8, size_t& i, uint32_t& cp) {
    const size_t n = utf8.size();
    const auto b0 = static_cast<uint8_t>(utf8[i++]);
    if (b0 < 0x80) {
        cp = b0;
        return true;
    }
    int more = 0;
    uint8_t lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        more = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        more = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        more = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return false;  // stray continuation byte or impossible lead
    }
    for (int k = 0; k < more; ++k) {
        if (i >= n) return false;
        const auto b = static_cast<uint8_t>(utf8[i]);
        if (b < lo || b > hi) return false;
        cp = (cp << 6) | (b & 0x3F);
        lo = 0x80;
        hi = 0xBF;
        ++i;
    }
    return true;
}

// Utf8ToCp1252, counting the replacements it makes in `replaced` and
// keeping the first letter replaced (U+FFFD for ill-formed bytes).
std::string ConvertUtf8(std::string_view utf8, char replacement, size_t& replaced,
                        uint32_t* firstLacking = nullptr) {
    replaced = 0;
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t cp = 0;
        const bool decoded = DecodeUtf8(utf8, i, cp);
        const int byte = decoded ? UnicodeToCp1252(cp) : -1;
        if (byte < 0 && replaced++ == 0 && firstLacking) *firstLacking = decoded ? cp : 0xFFFD;
        out += byte < 0 ? replacement : static_cast<char>(byte);
    }
    return out;
}

}  // namespace

std::string Utf8ToCp1252(std::string_view utf8, char replacement) {
    size_t replaced = 0;
    return ConvertUtf8(utf8, replacement, replaced);
}

std::string Utf8ToCp1252Noting(std::string_view utf8, uint32_t& firstLacking) {
    size_t replaced = 0;
    firstLacking = 0;
    return ConvertUtf8(utf8, '?', replaced, &firstLacking);
}

std::string LetterName(uint32_t codepoint) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codepoint));
    return text;
}

std::optional<std::string> Utf8ToCp1252Exact(std::string_view utf8) {
    size_t replaced = 0;
    std::string out = ConvertUtf8(utf8, '?', replaced);
    if (replaced > 0) return std::nullopt;
    return out;
}

bool IsWellFormedUtf8(std::string_view bytes) {
    uint32_t cp = 0;
    for (size_t i = 0; i < bytes.size();)
        if (!DecodeUtf8(bytes, i, cp)) return false;
    return true;
}
