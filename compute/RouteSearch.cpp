/*
 * Finds the definitions of a job whose routes lead through a given station and turns them into
 * text rows. SearchRoutesThrough walks the five collections in a fixed sequence, fetches each
 * route as text, expands it and compares station names whole. The form's OnSearch runs it on the
 * open job, keeps the rows in m_rows for display and reports how the search ended.
 */
#include "compute/RouteSearch.h"

#include "compute/Block.h"
#include "compute/CoordConnection.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/Traverse.h"
#include "model/MapObj.h"
#include "model/RouteString.h"
#include "model/StringList.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

std::string RouteOf(const Loop& definition) {
    std::string route;
    definition.GetRoute(route);
    return route;
}

// Compares against the expanded list, not the text: station 15 is found in "12,14-17" although it
// is not written there, and station 1 is not found in "12".
bool RoutePasses(const std::string& route, std::string_view station) {
    StringList stations;
    RouteString(route).SplitToList(stations);
    for (const std::string& name : stations)
        if (name == station) return true;
    return false;
}

template <typename Map>
void AddKeyedRows(const Map& definitions, const char* format, std::string_view station,
                  std::vector<std::string>& rows) {
    for (const auto& [key, definition] : definitions) {
        if (!definition) continue;
        const std::string route = RouteOf(*definition);
        if (RoutePasses(route, station)) rows.push_back(Format(format, key.c_str(), route.c_str()));
    }
}

}  // namespace

std::vector<std::string> SearchRoutesThrough(const MapObj& job, std::string_view station) {
    std::vector<std::string> rows;
    AddKeyedRows(job.GetTraverses(), "T %9s : %s", station, rows);
    AddKeyedRows(job.GetCoordConnections(), "C %9s : %s", station, rows);
    // Lots are keyed by a number rather than a string, so they cannot go through AddKeyedRows; the
    // cast matches the %ld in the format.
    for (const auto& [number, lot] : job.GetLots()) {
        if (!lot) continue;
        const std::string route = RouteOf(*lot);
        if (RoutePasses(route, station))
            rows.push_back(Format("L %9ld : %s", static_cast<long>(number), route.c_str()));
    }
    for (const auto& [key, line] : job.GetDirectLines()) {
        if (!line) continue;
        const std::string route = RouteOf(*line);
        if (line->GetFromName() == station || line->GetToName() == station ||
            RoutePasses(route, station))
            rows.push_back(Format("DL %8s : %s", key.c_str(), route.c_str()));
    }
    AddKeyedRows(job.GetBlocks(), "B %9s : %s", station, rows);
    return rows;
}

RouteExtractForm::Result RouteExtractForm::OnSearch(const std::string& stationText) {
    // Cleared before the tests, so rows of an earlier search do not survive an empty station text
    // or a missing job; the latter ends as NotFound.
    m_rows.clear();
    if (stationText.empty()) return Result::EmptyStation;
    if (const MapObj* job = theMapObj()) m_rows = SearchRoutesThrough(*job, stationText);
    if (!m_rows.empty()) return Result::Found;
    Messages().MessageBox("No Route Found !", "Warning", MsgButtons::Ok, MsgIcon::None);
    return Result::NotFound;
}
