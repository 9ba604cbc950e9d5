/*
 * Finds the definitions whose routes use a given line by reading their route texts, not by
 * following stored links. DefinitionsUsingLine goes through the job's collections one after
 * another, and RouteRunsAlong splits each route into stations and looks for the two names side by
 * side. Station names must match exactly, apart from blanks around them in the route.
 */
#include "compute/LineUsers.h"

#include "compute/Block.h"
#include "compute/ConnectionLine.h"
#include "compute/CoordConnection.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/Traverse.h"
#include "model/MapObj.h"
#include "model/RouteString.h"
#include "model/StringList.h"
#include "platform/Format.h"

namespace {

std::string WithoutBlanks(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
}

// Whether the route holds a leg between the two stations. A station
// written with a leading "-" (a block's dividing line) is the far end of a
// leg from the station before it, and the route goes on from that station.
bool RouteRunsAlong(const std::string& route, std::string_view from, std::string_view to) {
    StringList stations;
    // A route that cannot be split counts as not using the line.
    if (!RouteString(route).SplitToList(stations)) return false;
    std::string previous;
    for (const std::string& item : stations) {
        std::string station = WithoutBlanks(item);
        const bool marked = !station.empty() && station[0] == '-';
        // For the stations 1, 2, -5, 3 the legs are 1 to 2, 2 to 5 and 2 to 3. The marked 5 is
        // compared but does not become `previous`, so 5 to 3 is no leg.
        if (marked) station = WithoutBlanks(station.substr(1));
        // An empty item is passed over and `previous` stays, so the stations on both sides of it
        // still form a leg.
        if (station.empty()) continue;
        if (!previous.empty() &&
            ((previous == from && station == to) || (previous == to && station == from)))
            return true;
        if (!marked) previous = station;
    }
    return false;
}

// Serves the maps whose definitions are named by GetId; null entries are skipped.
template <typename Map>
void AddUsers(const Map& map, const char* kind, std::string_view from, std::string_view to,
              std::vector<std::string>& names) {
    for (const auto& [id, definition] : map)
        if (definition && RouteRunsAlong(definition->GetRouteText(), from, to))
            names.push_back(Format("%s %s", kind, definition->GetId().c_str()));
}

}  // namespace

std::vector<std::string> DefinitionsUsingLine(std::string_view from, std::string_view to) {
    std::vector<std::string> names;
    const MapObj* store = theMapObj();
    // An empty station name matches nothing, so the answer is an empty list, as without a job.
    if (!store || from.empty() || to.empty()) return names;
    AddUsers(store->GetTraverses(), "traverse", from, to, names);
    // Lots are named by their map key, a number, so they do not go through AddUsers.
    for (const auto& [number, lot] : store->GetLots())
        if (lot && RouteRunsAlong(lot->GetRouteText(), from, to))
            names.push_back(Format("lot %d", static_cast<int>(number)));
    AddUsers(store->GetBlocks(), "block", from, to, names);
    AddUsers(store->GetConnectionLines(), "connection line", from, to, names);
    AddUsers(store->GetCoordConnections(), "coordinate connection", from, to, names);
    AddUsers(store->GetDirectLines(), "direct line", from, to, names);
    return names;
}

std::string JoinDefinitionNames(const std::vector<std::string>& names) {
    std::string text;
    // The separator depends on the text so far being empty, so no comma leads or trails and an
    // empty list gives an empty text.
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}
