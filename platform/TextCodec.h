#pragma once
// Windows-1252 <-> UTF-8. The core keeps text as Windows-1252 bytes, as files
// and reports store them; conversion happens only at the edges (Qt, UTF-8
// files). The five bytes cp1252 leaves undefined (0x81 0x8D 0x8F 0x90 0x9D) map
// to the C1 controls of the same value, as the Windows converter does, so every
// byte string survives a round trip.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::string Cp1252ToUtf8(std::string_view bytes);
// Ill-formed UTF-8 (one replacement per maximal ill-formed subsequence) and
// characters with no cp1252 form become `replacement`.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');
// The same, keeping in `firstLacking` the first letter replaced (U+FFFD
// for ill-formed bytes), 0 when every letter was kept: a reader names it.
std::string Utf8ToCp1252Noting(std::string_view utf8, uint32_t& firstLacking);
// "U+0141": how a letter the code page lacks is named in a message.
std::string LetterName(uint32_t codepoint);
// The same without replacing: nullopt when the text is ill-formed or holds a
// character with no cp1252 form.
std::optional<std::string> Utf8ToCp1252Exact(std::string_view utf8);
// True when every byte belongs to a well-formed UTF-8 sequence.
bool IsWellFormedUtf8(std::string_view bytes);

uint32_t Cp1252ToUnicode(uint8_t byte);
// The cp1252 byte of a code point, or -1 when it has none.
int UnicodeToCp1252(uint32_t codepoint);
