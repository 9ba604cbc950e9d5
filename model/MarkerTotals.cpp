/*
 * Gathers the stations on the routes of connection lines and lots into one set, sorts them by mark
 * abbreviation into totals, and lays those totals out as text. The set holds station pointers, so
 * a corner shared by several routes is counted once. Removal works the other way round: it clears
 * the in-use flag of each station, sets it again from every place that holds lines, and deletes
 * the stations left at 0. That flag is the only state the removal keeps between its passes, so
 * clearing must come first.
 */
#include "model/MarkerTotals.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "model/MapObj.h"
#include "model/Marker.h"
#include "model/ReducedLine.h"
#include "model/RouteString.h"
#include "model/Station.h"
#include "model/StringList.h"
#include "platform/Format.h"

namespace {

// The four-iterator form of equal also compares lengths, so "BK" does not match "BKB". Only A to Z
// are folded, whatever the locale.
bool SameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The mixed case here has no effect on matching: "PKB" equals "pkB" once SameLetters has folded
// both.
constexpr std::array<std::string_view, 5> kNewBoundaryMarks{"PpBB", "BKB", "PB", "pkB", "PgKB"};

// The abbreviation of a station's mark; false for a station without one.
bool MarkOf(const Station& station, std::string& abbreviation) {
    const Marker* mark = station.GetMarker();
    if (!mark) return false;
    // The answer is not needed: a code without an abbreviation empties the text, and such a
    // station then counts as an old boundary marker.
    mark->GetAbbreviation(abbreviation);
    return true;
}

// Adds the job's stations of `route` to `seen`; false when the route
// cannot be split.
bool CollectRoute(const MapObj& store, const std::string& route,
                  std::unordered_set<const Station*>& seen) {
    StringList names;
    // On false the set still holds the stations of earlier routes; the caller returns at once, so
    // a partial set is never counted.
    if (!RouteString(route).SplitToList(names)) return false;
    for (const std::string& name : names)
        if (const Station* station = store.FindStation(name)) seen.insert(station);
    return true;
}

// Accepts null because the cast over the displaced objects gives null for anything that is not a
// ReducedLine.
void MarkLine(const ReducedLine* line) {
    if (!line) return;
    if (Station* from = line->GetFromStation()) from->SetInUse(1);
    if (Station* to = line->GetToStation()) to->SetInUse(1);
}

}  // namespace

bool IsNewBoundaryMark(const std::string& abbreviation) {
    return std::any_of(kNewBoundaryMarks.begin(), kNewBoundaryMarks.end(),
                       [&](std::string_view mark) { return SameLetters(mark, abbreviation); });
}

bool IsTTMark(const std::string& abbreviation) { return SameLetters(abbreviation, "TT"); }

MarkerTotalsResult CountMarkerTotals(const MapObj& store) {
    MarkerTotalsResult result;
    std::unordered_set<const Station*> boundary;
    // Connection lines in route-list order: by the id's integer value,
    // equal values in key order.
    std::vector<const ConnectionLine*> connections;
    connections.reserve(store.GetConnectionLines().size());
    for (const auto& [id, line] : store.GetConnectionLines()) connections.push_back(line.get());
    // The order decides which faulty line is reported first: as text "10" comes before "2", by
    // value 2 comes first.
    std::stable_sort(connections.begin(), connections.end(), [](const auto* a, const auto* b) {
        return ParseInt(a->GetId()) < ParseInt(b->GetId());
    });
    std::string route;
    for (const ConnectionLine* line : connections) {
        route.clear();
        line->GetRoute(route);
        if (!CollectRoute(store, route, boundary)) {
            result.m_status = MarkerTotalsResult::kBadConnectionLine;
            result.m_connectionLine = line->GetId();
            return result;
        }
    }
    for (const auto& [number, lot] : store.GetLots()) {
        route.clear();
        lot->GetRoute(route);
        if (!CollectRoute(store, route, boundary)) {
            result.m_status = MarkerTotalsResult::kBadLot;
            result.m_lot = lot->GetLotNumber();
            return result;
        }
    }
    MarkerTotals& totals = result.m_totals;
    std::string abbreviation;
    // The set has no fixed order, which is harmless since the loop only adds up. A station without
    // a mark enters none of the three boundary counts and so ends up in Others.
    for (const Station* station : boundary) {
        if (!MarkOf(*station, abbreviation)) continue;
        if (IsNewBoundaryMark(abbreviation))
            ++totals.m_newBoundary;
        else if (IsTTMark(abbreviation))
            ++totals.m_ttBoundary;
        else
            ++totals.m_oldBoundary;
    }
    for (const auto& [name, station] : store.GetStations()) {
        ++totals.m_totalMarkers;
        // A TT boundary station is counted here as well. With 10 stations, 3 new, 2 old and 4 TT
        // of which 1 is on a boundary, Others is 10 - 3 - 2 - 4 = 1.
        if (MarkOf(*station, abbreviation) && IsTTMark(abbreviation)) ++totals.m_ttMarkers;
    }
    return result;
}

std::string MarkerTotalsText(const MarkerTotals& totals) {
    if (totals.m_ttBoundary > 0)
        return Format(
            "Total Markers = %d\nNew Boundary Markers = %d\nOld Boundary Markers = %d\n"
            "TT Boundary Markers = %d\nTT Markers = %d\nOthers = %d",
            totals.m_totalMarkers, totals.m_newBoundary, totals.m_oldBoundary, totals.m_ttBoundary,
            totals.m_ttMarkers, totals.Others());
    return Format(
        "Total Markers = %d\nNew Boundary Markers = %d\nOld Boundary Markers = %d\n"
        "TT Markers = %d\nOthers = %d",
        totals.m_totalMarkers, totals.m_newBoundary, totals.m_oldBoundary, totals.m_ttMarkers,
        totals.Others());
}

int32_t RemoveUnusedStations(MapObj& store) {
    for (const auto& [name, station] : store.GetStations()) station->SetInUse(0);
    for (const auto& [key, line] : store.GetLines()) MarkLine(line.get());
    // Lines held outside the line map still point to their stations.
    for (const ReducedLine* line : store.GetDeletedLines()) MarkLine(line);
    for (const CObject* object : store.GetDisplaced())
        MarkLine(dynamic_cast<const ReducedLine*>(object));
    // Lots hold their own line copies with their own station pointers, which would dangle if these
    // stations were deleted.
    for (const auto& [number, lot] : store.GetLots())
        for (const auto& copy : lot->GetBoundaryLines()) MarkLine(copy.get());
    // Collected first, because removing a station's key during the walk would change the map being
    // walked.
    std::vector<Station*> unused;
    for (const auto& [name, station] : store.GetStations())
        if (!station->GetInUse()) unused.push_back(station.get());
    int32_t removed = 0;
    for (Station* station : unused) {
        // The store hands the station back; it is ours to delete.
        if (!store.RemoveStationKey(station)) continue;
        delete station;
        ++removed;
    }
    return removed;
}
