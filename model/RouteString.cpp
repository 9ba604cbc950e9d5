#include "model/RouteString.h"

#include <charconv>
#include <climits>
#include <cstdint>

#include "model/StringList.h"
#include "platform/Codes.h"
#include "platform/Format.h"

namespace {

// The blanks the integer reading skips before its digits.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool BeginsWithDigit(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// Calls `visit` with each non-empty item between the commas of `route`, in
// order, until it answers false. Answers the number of items visited.
template <typename Visit>
int ForEachItem(std::string_view route, Visit visit) {
    int items = 0;
    size_t start = 0;
    while (start <= route.size()) {
        size_t comma = route.find(',', start);
        size_t end = comma == std::string_view::npos ? route.size() : comma;
        if (end > start) {
            ++items;
            if (!visit(route.substr(start, end - start)))
                break;
        }
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return items;
}

// What one route item stands for.
struct ItemStations {
    bool refused = false;  // an item ExpandRange refuses
    bool range = false;
    int64_t first = 0;
    int64_t last = 0;
    // Stations the item adds when expanded: a refused item counts as the
    // one item SplitToList keeps.
    int64_t Count() const {
        if (!range) return 1;
        return (first < last ? last - first : first - last) + 1;
    }
};

ItemStations ReadItem(std::string_view item) {
    ItemStations read;
    const size_t dash = item.find('-');
    if (dash == std::string_view::npos) return read;
    if (dash == 0) {
        read.refused = true;
        return read;
    }
    std::string_view before = item.substr(0, dash);
    std::string_view after = item.substr(dash + 1);
    // Station names such as CP1-CP3 hold a dash too; only numbers on both
    // sides make a range.
    if (!BeginsWithDigit(before) || !BeginsWithDigit(after)) return read;
    read.first = ParseInt64(before);
    read.last = ParseInt64(after);
    read.range = true;
    if (read.first > INT_MAX || read.last > INT_MAX ||
        read.Count() > RouteString::kMaxRangeStations) {
        read.refused = true;
        read.range = false;
    }
    return read;
}

// True when the whole route expands to more than kMaxRangeStations
// stations; counted before anything is expanded, so a list of many long
// ranges costs no memory.
bool ExpandsPastLimit(std::string_view route) {
    int64_t total = 0;
    ForEachItem(route, [&](std::string_view item) {
        total += ReadItem(item).Count();
        return total <= RouteString::kMaxRangeStations;
    });
    return total > RouteString::kMaxRangeStations;
}

}  // namespace

int RouteString::Assign(const std::string& text) {
    m_text = text;
    return kDone;
}

bool RouteString::IsRangeItem(std::string_view item) { return ReadItem(item).range; }

int RouteString::ExpandRange(StringList& list, std::string_view item) {
    const ItemStations read = ReadItem(item);
    if (read.refused)
        return kFailed;
    if (!read.range) {
        list.Add(item);
        return kDone;
    }
    const int step = read.first < read.last ? 1 : -1;
    char digits[16];
    for (int64_t number = read.first;; number += step) {
        auto written = std::to_chars(digits, digits + sizeof digits, number);
        list.Add(std::string_view(digits, static_cast<size_t>(written.ptr - digits)));
        if (number == read.last)
            break;
    }
    return kDone;
}

int RouteString::ExpandRanges(std::string& out) const {
    if (ExpandsPastLimit(m_text))
        return kFailed;
    if (m_text.find('-') == std::string::npos) {
        out = m_text;
        return kDone;
    }
    StringList stations;
    bool refused = false;
    int items = ForEachItem(m_text, [&](std::string_view item) {
        refused = !ExpandRange(stations, item);
        return !refused;
    });
    if (items == 0 || refused)
        return kFailed;
    stations.Join(out);
    return kDone;
}

int RouteString::SplitToList(StringList& list) const {
    if (ExpandsPastLimit(m_text))
        return kFailed;
    int items = ForEachItem(m_text, [&](std::string_view item) {
        if (!ExpandRange(list, item))
            list.Add(item);
        return true;
    });
    return items > 0 ? kDone : kFailed;
}

void RouteString::CollapsePairs(std::string& route) {
    m_text = route;
    std::string collapsed;
    collapsed.reserve(m_text.size());
    size_t at = 0;
    while (at < m_text.size()) {
        size_t dash = m_text.find('-', at);
        if (dash == std::string::npos) {
            collapsed.append(m_text, at, std::string::npos);
            break;
        }
        collapsed.append(m_text, at, dash - at);
        // A marked station goes with the comma after it, so a run of marks
        // (a dividing line through several stations) goes entirely.
        size_t comma = m_text.find(',', dash);
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    route = std::move(collapsed);
}

int RouteString::LastItem(std::string& out) const {
    size_t comma = m_text.rfind(',');
    out = comma == std::string::npos ? m_text : m_text.substr(comma + 1);
    return kDone;
}

int RouteString::LastItemString(std::string& out) const { return LastItem(out); }

int RouteString::LocateItem(std::string_view route, std::string_view station, int& position,
                            int& kind) {
    if (route == station) {
        kind = kWholeRoute;
        return kDone;
    }
    FindInnerItem(route, station, position);
    if (position >= 0) {
        kind = kInside;
        return kDone;
    }
    // Only a whole first item counts, so B is not found in XB,C, nor 1 in
    // 11,5; a marked first station is written -B.
    auto startsWithItem = [&](size_t at) {
        return route.size() > at + station.size() && route.substr(at, station.size()) == station &&
               route[at + station.size()] == ',';
    };
    if (startsWithItem(0)) {
        position = 0;
        kind = kAtStart;
        return kDone;
    }
    if (!route.empty() && route[0] == '-' && startsWithItem(1)) {
        position = 1;
        kind = kAtStart;
        return kDone;
    }
    if (route.size() > station.size() && route.ends_with(station) &&
        route[route.size() - station.size() - 1] == ',') {
        position = static_cast<int>(route.size() - station.size() - 1);
        kind = kAtEnd;
        return kDone;
    }
    position = -1;
    return kFailed;
}

int RouteString::FindInnerItem(std::string_view route, std::string_view station, int& position) {
    std::string pattern;
    pattern.reserve(station.size() + 2);
    pattern += ',';
    pattern += station;
    pattern += ',';
    size_t found = route.find(pattern);
    position = found == std::string_view::npos ? -1 : static_cast<int>(found);
    return kDone;
}
