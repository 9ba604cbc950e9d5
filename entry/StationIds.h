#pragma once
// Station ids as the entry grids read them from a typed cell, and the id a
// new row proposes after its From station.

#include <cstdint>
#include <string>
#include <string_view>

// The station a typed id stands for: the text without the blanks around
// it; in region mode 23, where stations are numbered, also without the
// zeros leading its number ("01" and " 1" are station 1, "007A" is 7A; "0"
// stays 0). Letters keep their case.
std::string TypedStationId(std::string_view text);

// The id proposed for the station after one whose key (SortKeyFromName) is
// `number`: the next number as decimal text. False, `next` untouched, when
// the number is the largest a key holds: such a station has no next one.
bool NextStationId(int32_t number, std::string& next);
