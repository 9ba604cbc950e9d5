/*
 * Finds the station nearest to a point by sorting stations into square grid cells and looking only
 * into the cells around the point. A grid is built from one of two position sets, laid-out places
 * or coordinates, and holds copies, so it must be built again when stations move. The free
 * functions wrap the search: one pair reports to the status line, the snap stays silent. A snap
 * uses the grid of a living scope object when there is one and otherwise builds its own; the
 * view's methods add the pick tolerance.
 */
#include "compute/StationSearch.h"

#include <algorithm>
#include <cmath>

#include "model/ActiveView.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "output/OutputDevice.h"

namespace {

// Cells as wide as the farthest station a search can take, so a search
// looks into a few cells only.
constexpr double kCellSize = kNearestStationLimit;
// Keeps cell numbers of far positions inside the key.
constexpr double kCellLimit = 1e9;

// Floor keeps negative values apart from positive ones: 45 falls in cell 2, 5 in cell 0 and -5 in
// cell -1, where plain truncation would put -5 in cell 0 too. The clamp comes before the cast
// because converting a double that does not fit the integer is undefined.
int64_t CellOf(double value) {
    return static_cast<int64_t>(std::clamp(std::floor(value / kCellSize), -kCellLimit, kCellLimit));
}

}  // namespace

// Clamped rows stay within about 1e9 either way, less than half of 2^32, so two different cells
// cannot share a key. The largest product, about 4.3e18, still fits 64 bits. Multiplying instead
// of shifting keeps negative columns well defined.
int64_t StationGrid::CellKey(int64_t column, int64_t row) {
    return column * (int64_t{1} << 32) + row;
}

void StationGrid::Build(const MapObj& job, Positions positions) {
    m_names.clear();
    m_x.clear();
    m_y.clear();
    m_entries.clear();
    for (const auto& [name, station] : job.GetStations()) {
        const Location* location = positions == Positions::LaidOut ? station->GetAltLocation()
                                                                   : station->GetLocation();
        if (!location) continue;
        double x = 0.0, y = 0.0;
        location->GetXY(x, y);
        // A NaN would pass through the clamp in CellOf and make its cast undefined.
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        // The index is shared by the name, x and y arrays, so the three must grow together.
        const auto index = static_cast<uint32_t>(m_names.size());
        m_names.push_back(name);
        m_x.push_back(x);
        m_y.push_back(y);
        m_entries.push_back({CellKey(CellOf(x), CellOf(y)), index});
    }
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return a.cell != b.cell ? a.cell < b.cell : a.index < b.index;
    });
}

int32_t StationGrid::FindNearest(double x, double y, double tolerance) const {
    // Written as a negated comparison so that a NaN tolerance is refused along with negative ones.
    if (!(tolerance >= 0.0) || !std::isfinite(x) || !std::isfinite(y)) return -1;
    // Nothing beyond the limit is taken, whatever the tolerance; one cell
    // more on each side keeps rounding at the window's edges out of it.
    const double reach = std::min(tolerance, kNearestStationLimit);
    // For x = 45 and a reach of 5 the edges 40 and 50 both lie in column 2, and the extra cell on
    // each side makes it columns 1 to 3.
    const int64_t column0 = CellOf(x - reach) - 1, column1 = CellOf(x + reach) + 1;
    const int64_t row0 = CellOf(y - reach) - 1, row1 = CellOf(y + reach) + 1;
    double best = kNearestStationLimit;
    int32_t found = -1;
    for (int64_t column = column0; column <= column1; ++column) {
        for (int64_t row = row0; row <= row1; ++row) {
            const int64_t key = CellKey(column, row);
            auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                       [](const Entry& e, int64_t k) { return e.cell < k; });
            for (; it != m_entries.end() && it->cell == key; ++it) {
                const double e = m_x[it->index];
                const double n = m_y[it->index];
                // The square window and the distance limit are separate tests: with a tolerance of
                // 15, a station 12 east and 11 north is inside the window, but its distance of 23
                // is above 20 and it is not taken.
                if (e < x - tolerance || e > x + tolerance || n < y - tolerance ||
                    n > y + tolerance)
                    continue;
                const double distance = std::fabs(e - x) + std::fabs(n - y);
                // As a walk in station order where a later equal one wins.
                const auto index = static_cast<int32_t>(it->index);
                // Cells are visited by column and row, not in station order, so ties are settled
                // by index. As found starts at -1, a first station at exactly 20.0 is accepted.
                if (distance < best || (distance == best && index > found)) {
                    best = distance;
                    found = index;
                }
            }
        }
    }
    return found;
}

namespace {

// The station nearest to (x, y): its name, and (x, y) moved onto it.
bool TakeNearest(const StationGrid& grid, double tolerance, double& x, double& y,
                 std::string& name) {
    const int32_t found = grid.FindNearest(x, y, tolerance);
    if (found < 0) return false;
    name = grid.Name(found);
    x = grid.X(found);
    y = grid.Y(found);
    return true;
}

}  // namespace

int16_t FindNearestStation(const StationGrid& laidOut, double tolerance, double& x, double& y,
                           std::string& name) {
    if (!TakeNearest(laidOut, tolerance, x, y, name)) {
        theOutputDevice().SetStatusText("Station Not Found !");
        return kStationNotFound;
    }
    theOutputDevice().SetStatusText("Found !");
    return kStationFound;
}

int16_t FindNearestStation(double tolerance, double& x, double& y, std::string& name) {
    StationGrid grid;
    // Without a job the grid stays empty, and the search ends in the usual not-found text.
    if (const MapObj* job = theMapObj()) grid.Build(*job, StationGrid::Positions::LaidOut);
    return FindNearestStation(grid, tolerance, x, y, name);
}

namespace {

// Points into the outermost living scope object and owns nothing; null means that each snap builds
// its own grid.
const StationGrid* s_scopedCoordinates = nullptr;

}  // namespace

CoordinateSnapScope::CoordinateSnapScope() {
    // An inner scope leaves m_outermost false, so its destructor does not take the grid away from
    // the outer one.
    if (s_scopedCoordinates) return;
    if (const MapObj* job = theMapObj()) m_grid.Build(*job, StationGrid::Positions::Coordinates);
    s_scopedCoordinates = &m_grid;
    m_outermost = true;
}

CoordinateSnapScope::~CoordinateSnapScope() {
    if (m_outermost) s_scopedCoordinates = nullptr;
}

int16_t SnapToNearestStation(double tolerance, double& easting, double& northing,
                             std::string& station) {
    const MapObj* job = theMapObj();
    if (!job) return kStationNotFound;
    // Declared outside the branch below because the grid pointer may refer to it until the search
    // is over.
    StationGrid built;
    const StationGrid* grid = s_scopedCoordinates;
    if (!grid) {
        built.Build(*job, StationGrid::Positions::Coordinates);
        grid = &built;
    }
    return TakeNearest(*grid, tolerance, easting, northing, station) ? kStationFound
                                                                     : kStationNotFound;
}

int16_t ActiveDrawingView::FindNearestStation(double& x, double& y, std::string& name) {
    // The leading colons pick the free function; without them the name would resolve to this
    // class's own member.
    return ::FindNearestStation(GetPickTolerance(), x, y, name);
}

int16_t ActiveDrawingView::SnapToNearestStation(double& x, double& y, Station*& station) {
    station = nullptr;
    std::string name;
    // The search moves these copies, so the caller's point stays as it was if the name then leads
    // to no station.
    double easting = x;
    double northing = y;
    if (::SnapToNearestStation(GetPickTolerance(), easting, northing, name) != kStationFound)
        return kStationNotFound;
    station = theMapObj()->FindStation(name);
    if (!station) return kStationNotFound;
    x = easting;
    y = northing;
    return kStationFound;
}
