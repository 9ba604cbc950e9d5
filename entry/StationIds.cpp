/*
 * Trims typed station ids, drops leading zeros in region mode 23, and proposes the next number.
 */
#include "entry/StationIds.h"

#include <limits>

#include "model/Workspace.h"
#include "platform/Format.h"

std::string TypedStationId(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) return {};
    std::string id(text.substr(begin, text.find_last_not_of(kBlanks) + 1 - begin));
    if (theWorkspace().GetRegionMode() != kRegion23) return id;
    // For "007A" two zeros go and "7A" stays; for "0A" the count steps back from 1 to 0.
    size_t zeros = 0;
    while (zeros < id.size() && id[zeros] == '0') ++zeros;
    // The number keeps its last digit: "00" is 0, "0A" stays as typed.
    if (zeros > 0 && (zeros == id.size() || id[zeros] < '0' || id[zeros] > '9')) --zeros;
    return id.substr(zeros);
}

bool NextStationId(int32_t number, std::string& next) {
    // Tested before the addition, because signed overflow is undefined.
    if (number == std::numeric_limits<int32_t>::max()) return false;
    next = Format("%d", static_cast<int>(number + 1));
    return true;
}
