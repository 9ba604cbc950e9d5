/*
 * Edits a route held as comma-separated text, such as "12,14-17", without expanding its ranges in
 * the stored string. Append checks an entry through the station and leg callbacks before it
 * touches the route. The selection edits cut the text around the selected characters, strip loose
 * separators with Trim and join the pieces with commas. Expansion happens in temporary lists,
 * where single stations are needed for lookups and leg checks.
 */
#include "compute/RouteText.h"

#include <climits>
#include <string_view>
#include <vector>

#include "model/RouteString.h"
#include "model/StringList.h"
#include "model/TokenReader.h"
#include "platform/Services.h"

namespace {

constexpr const char* kInvalidStation = "Invalid Station !";

// The stations of a text, ranges expanded; false when it cannot be read.
bool Stations(const std::string& text, std::vector<std::string>& out) {
    StringList list;
    if (!RouteString(text).SplitToList(list)) return false;
    for (const std::string& station : list) out.push_back(station);
    return true;
}

// Testing start first keeps the unsigned subtraction from wrapping, and subtracting avoids an
// overflow of start + length. With 8 characters and start 6, a length of 3 fails because 3 > 2.
bool SelectionFits(const std::string& route, size_t start, size_t length) {
    return length > 0 && start <= route.size() && length <= route.size() - start;
}

}  // namespace

std::string ToUpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool RouteTextEditor::IsRange(const std::string& entry) { return RouteString::IsRangeItem(entry); }

// Walks the comma items. In "12,14-17" the item "12" is skipped as no range, then "14-17" is split
// at its dash and 14 and 17 are read. The last item ends at text.size(), which puts start one past
// it and stops the loop.
bool RouteTextEditor::RangesReadWhole(const std::string& text) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string_view item = std::string_view(text).substr(start, comma - start);
        start = comma + 1;
        if (!RouteString::IsRangeItem(item)) continue;
        const size_t dash = item.find('-');
        int first = 0;
        int last = 0;
        if (!ReadTypedWholeNumber(item.substr(0, dash), INT_MAX, first) ||
            !ReadTypedWholeNumber(item.substr(dash + 1), INT_MAX, last))
            return false;
    }
    return true;
}

std::string RouteTextEditor::LastStation(const std::string& route) {
    std::vector<std::string> stations;
    if (Stations(route, stations) && !stations.empty()) return stations.back();
    return route;
}

std::string RouteTextEditor::FirstStation(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return text;
    if (comma == 0) return text.substr(1);
    return text.substr(0, comma);
}

std::string RouteTextEditor::Trim(std::string part) {
    if (!part.empty() && part.front() == ',') part.erase(0, 1);
    // Emptiness is tested again because a lone comma has just been erased, and back() on an empty
    // string is undefined.
    if (!part.empty() && (part.back() == ',' || part.back() == '-')) part.pop_back();
    return part;
}

// Without the callback no station exists, so entries are refused; unset leg checks, by contrast,
// let legs pass.
bool RouteTextEditor::Exists(const std::string& station) const {
    return m_stationExists && m_stationExists(station);
}

void RouteTextEditor::InvalidStation() {
    Messages().Beep();
    Messages().Beep();
    Messages().MessageBox(kInvalidStation, "Warning", MsgButtons::Ok, MsgIcon::Warning);
}

bool RouteTextEditor::ValidateStations(const std::string& text) const {
    std::vector<std::string> stations;
    bool valid = RangesReadWhole(text) && Stations(text, stations);
    // Once valid is false, the remaining stations are not looked up, and the warning comes a
    // single time after the loop.
    for (const std::string& station : stations) valid = valid && Exists(station);
    if (!valid) InvalidStation();
    return valid;
}

bool RouteTextEditor::Append(std::string& route, const std::string& entry) const {
    if (entry.empty()) return false;
    if (!IsRange(entry)) {
        if (!Exists(entry)) {
            InvalidStation();
            return false;
        }
        // The first station of a route has no leg to check. A refused leg returns without a
        // message from here.
        if (!route.empty() && m_checkNewLeg && m_checkNewLeg(LastStation(route), entry) != 1)
            return false;
    } else {
        std::vector<std::string> stations;
        if (!RangesReadWhole(entry) || !Stations(entry, stations) || stations.empty()) {
            InvalidStation();
            return false;
        }
        // All stations of the range are looked up before the first leg check, so an unknown one is
        // reported before m_checkLine is called at all.
        for (const std::string& station : stations) {
            if (!Exists(station)) {
                InvalidStation();
                return false;
            }
        }
        if (m_checkLine) {
            // Legs are chained from the route's last station: for route "12" and entry "14-17"
            // they are 12 to 14, 14 to 15, 15 to 16 and 16 to 17. With an empty route the chain
            // starts inside the range.
            std::string from = route.empty() ? std::string() : LastStation(route);
            for (const std::string& station : stations) {
                if (!from.empty() && m_checkLine(from, station) != 1) return false;
                from = station;
            }
        }
    }
    if (!route.empty()) route += ',';
    route += entry;
    return true;
}

// Deleting "14" from "12,14,17" (start 3, length 2) leaves "12," and ",17", trimmed to "12" and
// "17" and joined as "12,17". Deleting the final "17" gives "12,14,", whose trailing comma the
// outer Trim removes.
bool RouteTextEditor::DeleteAt(std::string& route, size_t start, size_t length) {
    if (!SelectionFits(route, start, length)) return false;
    const std::string after = Trim(route.substr(start + length));
    if (start == 0)
        route = after;
    else
        route = Trim(Trim(route.substr(0, start)) + "," + after);
    return true;
}

bool RouteTextEditor::ReplaceAt(std::string& route, size_t start, size_t length,
                                const std::string& text) {
    if (!SelectionFits(route, start, length)) return false;
    const std::string after = Trim(route.substr(start + length));
    if (start == 0)
        route = Trim(text + "," + after);
    else
        route = Trim(Trim(route.substr(0, start)) + "," + text + "," + after);
    return true;
}

bool RouteTextEditor::InsertAt(std::string& route, size_t start, size_t length,
                               const std::string& text) const {
    if (!SelectionFits(route, start, length)) return false;
    const std::string selection = route.substr(start, length);
    if (m_checkLine && m_checkLine(FirstStation(text), FirstStation(selection)) != 1)
        return false;
    // The tail starts at the selection itself, so nothing is replaced: "13" inserted at "14" in
    // "12,14,17" gives "12,13,14,17". At start 0 the front is empty and the outer Trim removes the
    // leading comma.
    route = Trim(Trim(route.substr(0, start)) + "," + text + "," + route.substr(start));
    return true;
}
