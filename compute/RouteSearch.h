#pragma once
// The "Search Route " dialog (245) without its widgets: which of the job's
// definitions have a route through a station. The Qt dialog is in
// compute/ui/RouteExtractDlg.h.

#include <string>
#include <string_view>
#include <vector>

class MapObj;

// One row per definition whose route (ranges expanded) names the station
// exactly, in this order: traverses "T", coordinate connections "C", lots
// "L", direct lines "DL" (also found by their end stations), blocks "B";
// each collection in its own key order.
std::vector<std::string> SearchRoutesThrough(const MapObj& job, std::string_view station);

class RouteExtractForm {
public:
    // The list's horizontal scroll extent, in pixels.
    static constexpr int kExtent = 8000;

    enum class Result { EmptyStation, Found, NotFound };

    // Search: the rows refilled from the open job. An empty station text
    // leaves the list empty (the caller puts the focus on the edit); no
    // row tells "No Route Found !".
    Result OnSearch(const std::string& stationText);

    std::vector<std::string> m_rows;
};
