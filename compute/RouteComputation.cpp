/*
 * Turns a route text, a single job line or loose bearing and distance values into a header with a
 * chain of legs and a map of points, and supplies the angle conversions and roundings for them.
 * SetRoute has BuildLegs split the text and look up a job line for each neighbouring pair; AddLeg
 * then makes the leg through NewLeg and files its stations through PointFor. The header must exist
 * before a leg can be added, since it owns the legs and holds their links. Legs refer to points by
 * plain pointer, so the point map has to live as long as they are used.
 */
#include "compute/RouteComputation.h"

#include <cmath>
#include <new>

#include "compute/AngleMath.h"
#include "model/Angle.h"
#include "model/JobInfo.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/RouteString.h"
#include "model/Station.h"
#include "model/StringList.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"

// The spare leg is made with the header, so SetSingleLine can use it right after CreateHeader
// without a null test.
RouteHeader::RouteHeader() : m_spareLeg(std::make_unique<RouteLeg>()) {}

RouteComputation::RouteComputation(int16_t routeType) : m_routeType(routeType) {}

RouteComputation::~RouteComputation() {
    FreeLegs();
    m_lines.clear();
    ClearPointMap();
    ClearPolygonPoints();
}

// ---- Conversions and roundings

double RouteComputation::DmsToRadians(double packed) {
    // The order of the scaling is part of the result: legs computed
    // elsewhere must agree to the last bit.
    return angle_math_detail::PackedToDegrees(packed) * 3.141592653589793 / 180.0;
}

double RouteComputation::RadiansToDms(double radians) { return RadiansToDmsValue(radians); }

double RouteComputation::RoundDecimals(double value, int16_t decimals) {
    // Through the text, so that the value is what a report prints.
    return ParseDouble(Format("%.*f", static_cast<int>(decimals), value));
}

double RouteComputation::RoundToJobDecimals(double value) {
    const JobInfo* job = theWorkspace().GetJobInfo();
    int16_t decimals = 3;
    switch (job ? job->GetDistanceDecimals() : 0) {
        case 1: decimals = 1; break;
        case 2: decimals = 2; break;
        default: break;
    }
    return RoundDecimals(value, decimals);
}

double RouteComputation::RoundBearing(double packed) {
    const Angle bearing(packed, kAnglePacked);
    return bearing.GetRoundedValue();
}

void RouteComputation::ReverseBearingDms(double bearing, double& reverse) {
    // Only the whole degrees change, so packed minutes and seconds survive: 45.3015 becomes
    // 225.3015, and 180 becomes 0.
    reverse = bearing >= 180.0 ? bearing - 180.0 : bearing + 180.0;
}

void RouteComputation::ReportError(int16_t code) {
    theOutputDevice().ShowMessageCaption(
        code == kRouteErrorNoMemory ? "Not Enought Memory To Proceed !" : "Unknown Error !",
        "Warning");
}

namespace {
int16_t JobSurveyClass() {
    const JobInfo* job = theWorkspace().GetJobInfo();
    // Without an open job the class is 0, which leads to 3 decimals in LatDepDecimals and a limit
    // of 2000 in PrecisionLimit.
    return job ? job->GetSurveyClass() : 0;
}
}  // namespace

int16_t RouteComputation::LatDepDecimals() {
    const int16_t surveyClass = JobSurveyClass();
    return surveyClass == 2 || surveyClass == 3 ? 2 : 3;
}

int32_t RouteComputation::PrecisionLimit() {
    switch (JobSurveyClass()) {
        case 1: return 8000;
        case 2: return 4000;
        default: return 2000;
    }
}

void RouteComputation::LegLatDep(double bearing, double distance, double& latitude,
                                 double& departure) const {
    const double b = DmsToRadians(bearing);
    latitude = std::cos(b) * distance;
    departure = std::sin(b) * distance;
    if (m_routeType == kRouteDirectLine) return;
    // From rules version 24 on, line lists and connection lines keep unrounded values, as direct
    // lines do under every version. Otherwise bearing 30 and distance 50 give latitude 43.30127,
    // stored as 43.301 with 3 decimals or 43.30 with 2.
    if ((m_routeType == kRouteLineList || m_routeType == kRouteConnectionLine) &&
        theWorkspace().GetJobRulesVersion() >= 24)
        return;
    const int16_t decimals = LatDepDecimals();
    latitude = RoundDecimals(latitude, decimals);
    departure = RoundDecimals(departure, decimals);
}

void RouteComputation::LatDepRadians(double radians, double distance, double& latitude,
                                     double& departure) const {
    const int16_t decimals = LatDepDecimals();
    latitude = RoundDecimals(std::cos(radians) * distance, decimals);
    departure = RoundDecimals(std::sin(radians) * distance, decimals);
}

// ---- Records

int16_t RouteComputation::CreateHeader() {
    try {
        // The old header, with its legs, is released only once the new one exists. If memory runs
        // out it is dropped below as well, so a failure leaves no header instead of a stale one.
        m_header = std::make_unique<RouteHeader>();
    } catch (const std::bad_alloc&) {
        m_header.reset();
        ReportError(kRouteErrorNoMemory);
        return 0;
    }
    return 1;
}

RouteLeg* RouteComputation::NewLeg() {
    if (!m_header) return nullptr;
    RouteLeg* leg = nullptr;
    try {
        // Each leg sits behind its own pointer, so m_next, m_firstLeg and m_lastLeg stay valid
        // when the vector grows. If this throws, links and count are still untouched.
        m_header->m_legs.push_back(std::make_unique<RouteLeg>());
        leg = m_header->m_legs.back().get();
    } catch (const std::bad_alloc&) {
        ReportError(kRouteErrorNoMemory);
        return nullptr;
    }
    // The old tail must be linked before m_lastLeg moves on, or the chain would break here.
    if (m_header->m_lastLeg) m_header->m_lastLeg->m_next = leg;
    if (!m_header->m_firstLeg) m_header->m_firstLeg = leg;
    m_header->m_lastLeg = leg;
    ++m_header->m_legCount;
    return leg;
}

// The sums, the state and the spare leg go with the header; the route points stay in their map.
void RouteComputation::FreeLegs() { m_header.reset(); }

void RouteComputation::ClearPointMap() { m_points.clear(); }

void RouteComputation::ClearPolygonPoints() { m_polygonPoints.clear(); }

void RouteComputation::AppendLine(ReducedLine* line) { m_lines.push_back(line); }

RoutePoint* RouteComputation::FindPoint(const std::string& key) const {
    auto it = m_points.find(key);
    return it == m_points.end() ? nullptr : it->second.get();
}

RoutePoint* RouteComputation::PointFor(const std::string& key, double easting,
                                       double northing) {
    // A point already filed under the key is returned as it is and the coordinates passed in are
    // ignored. A station met twice on a route therefore shares one point.
    auto& slot = m_points[key];
    if (!slot) slot = std::make_unique<RoutePoint>(easting, northing);
    return slot.get();
}

RouteLeg* RouteComputation::SpareLeg() {
    if (!m_header) return nullptr;
    if (!m_header->m_spareLeg) m_header->m_spareLeg = std::make_unique<RouteLeg>();
    return m_header->m_spareLeg.get();
}

// ---- Building the legs

int16_t RouteComputation::SetRoute(const std::string& route) {
    if (route.empty()) return 0;
    if (!BuildLegs(route)) return 0;
    // The route "1,2,3,1" is closed and "1,2,3" is open. A route of one station has no legs but
    // also counts as closed, because BuildLegs then ends where it started.
    m_header->m_state = m_startStation == m_endStation ? kRouteStateClosed : kRouteStateOpen;
    return 1;
}

int16_t RouteComputation::SetRouteSilently(const std::string& route) {
    m_silent = true;
    const int16_t result = SetRoute(route);
    m_silent = false;
    return result;
}

int16_t RouteComputation::BuildLegs(const std::string& route) {
    // Starting from a new header discards the legs of an earlier route. When a later step fails,
    // the header remains with the legs built so far and its state is still kRouteStateNone.
    if (!CreateHeader()) return 0;
    m_lines.clear();
    StringList names;
    if (!RouteString(route).SplitToList(names)) return 0;
    MapObj* store = theMapObj();
    if (!store) return 0;

    const StringList::Node* node = names.GetHead();
    m_startStation = node->text;
    std::string previous = node->text;
    for (node = node->next.get(); node; node = node->next.get()) {
        const std::string& name = node->text;
        ReducedLine* line = store->FindLineByIds(previous, name);
        if (!line) {
            line = store->FindLineByIds(name, previous);
            // Later users of the line read the direction the route took.
            if (line) line->SetReversed(1);
        }
        // This test comes before any use of the output device, which keeps the silent build free
        // of messages and error text.
        if (!line && m_silent) return 0;
        if (!line) {
            const std::string text = Format("Line from %s to %s Not Found !", previous.c_str(),
                                            name.c_str());
            OutputDevice& device = theOutputDevice();
            device.SetErrorText(text);
            if (m_routeType == kRouteConnectionLine) {
                device.ShowMessage(text);
                return 0;
            }
            if (device.AskYesNo(text + "\nContinue ?", "Warning") != kYes) return 0;
            // The walk resumes at the far side of the gap. If 2-3 is missing in "1,2,3,4", the
            // legs are 1-2 and 3-4 and one skipped pair is counted.
            ++m_header->m_skippedPairs;
            previous = name;
            continue;
        }
        if (!AddLeg(*line)) return 0;
        // The line is listed only after its leg was made, so entry i of m_lines belongs to leg i
        // of this route.
        AppendLine(line);
        previous = name;
    }
    m_endStation = previous;
    return 1;
}

int16_t RouteComputation::AddLeg(ReducedLine& line) {
    RouteLeg* leg = NewLeg();
    if (!leg) return 0;
    leg->m_reversed = static_cast<char>(line.GetReversed());
    leg->m_kind = line.GetKind();
    // A base comparison works with the line's own distance and bearing; other route types take the
    // effective values.
    const bool observed = m_routeType == kRouteBaseComparison;
    const Length& distance = observed ? line.GetDistance() : line.GetEffectiveDistance();
    leg->m_distance = distance.GetMetres();
    line.GetFieldBookRef(leg->m_fieldBookRef);
    const Angle& bearing = observed ? line.GetBearing() : line.GetEffectiveBearing();
    Station* from = line.GetFromStation();
    Station* to = line.GetToStation();
    // The leg is written in the direction of travel, with the back bearing and the ends exchanged.
    // Only the local pointers are swapped, so the job line keeps its stations.
    if (leg->m_reversed) {
        leg->m_bearing = bearing.GetReverseValue();
        std::swap(from, to);
    } else {
        leg->m_bearing = bearing.GetValue();
    }
    if (from) from->GetNameChars(leg->m_fromStation);
    if (to) to->GetNameChars(leg->m_toStation);

    double easting = kUnsetCoordinate;
    double northing = kUnsetCoordinate;
    if (to) to->GetCoordinates(easting, northing);
    // On a closed route the last leg gets the very point the first leg started from. The status is
    // refreshed on each visit, while the coordinates stay those of the first filing.
    leg->m_toPoint = PointFor(leg->m_toStation, easting, northing);
    leg->m_toPoint->m_status = to ? to->GetStatus() : uint8_t{kStationFresh};
    if (to && leg->m_toPoint->m_status == kStationFixed)
        to->GetReferenceName(leg->m_fixedReference);

    // NewLeg has already counted this leg, so 1 means the first one, which also has to supply the
    // route's start point.
    if (m_header->m_legCount == 1) {
        if (from) from->GetReferenceName(m_header->m_startReference);
        RoutePoint* start = FindPoint(leg->m_fromStation);
        if (!start) {
            easting = northing = kUnsetCoordinate;
            if (from) from->GetCoordinates(easting, northing);
            start = PointFor(leg->m_fromStation, easting, northing);
            start->m_status = from ? from->GetStatus() : uint8_t{kStationFresh};
            if (start->m_status == kStationFixed) m_startFixed = 1;
        }
        m_header->m_startPoint = start;
    }
    return 1;
}

int16_t RouteComputation::SetRouteCopyLines(std::vector<std::unique_ptr<ReducedLine>>& lines,
                                             const std::string& route) {
    // Nothing is appended to the caller's list unless the whole route was built. Pairs skipped at
    // the user's Yes have no leg and so yield no copy.
    if (!SetRoute(route)) return 0;
    for (const auto& leg : m_header->m_legs) {
        auto copy = std::make_unique<ReducedLine>();
        copy->SetBearing(leg->m_bearing, kAnglePacked);
        copy->SetDistance(leg->m_distance, kMetre);
        lines.push_back(std::move(copy));
    }
    return 1;
}

int16_t RouteComputation::SetSingleLine(const ReducedLine& line) {
    if (!CreateHeader()) return 0;
    // The line goes into the spare leg alone: the chain stays empty, the leg count stays 0 and no
    // points are filed.
    RouteLeg& spare = *m_header->m_spareLeg;
    line.GetFieldBookName(spare.m_fieldBookRef);
    spare.m_kind = line.GetKind();
    spare.m_distance = line.GetEffectiveDistance().GetMetres();
    const Angle& bearing = line.GetEffectiveBearing();
    std::string from = line.GetFromName();
    std::string to = line.GetToName();
    if (line.GetReversed()) {
        spare.m_bearing = bearing.GetReverseValue();
        std::swap(from, to);
    } else {
        spare.m_bearing = bearing.GetValue();
    }
    spare.m_fromStation = from;
    spare.m_toStation = to;
    m_startStation = from;
    m_endStation = to;
    return 1;
}

int16_t RouteComputation::AddLegFromLine(double bearing, double distance, const Location& from,
                                         const Location& to) {
    // An existing header is kept, so repeated calls extend one chain.
    if (!m_header && !CreateHeader()) return 0;
    RouteLeg* leg = NewLeg();
    if (!leg) return 0;
    leg->m_bearing = bearing;
    leg->m_distance = distance;
    double easting = 0.0;
    double northing = 0.0;
    if (m_header->m_legCount == 1) {
        from.GetXY(easting, northing);
        RoutePoint* start = PointFor("0", easting, northing);
        // Written again because PointFor ignores the coordinates when the key is already filed.
        start->m_easting = easting;
        start->m_northing = northing;
        m_header->m_startPoint = start;
    }
    to.GetXY(easting, northing);
    // The count includes the new leg, so the third leg ends at point "3" and starts at the point
    // the second call filed as "2".
    RoutePoint* point = PointFor(std::to_string(m_header->m_legCount), easting, northing);
    point->m_easting = easting;
    point->m_northing = northing;
    leg->m_toPoint = point;
    return 1;
}

int16_t RouteComputation::AddLegValues(double bearing, double distance) {
    // Legs made here have no station names and a null m_toPoint, and the header gets no start
    // point, so code that needs positions cannot use them as they are.
    if (!m_header && !CreateHeader()) return 0;
    RouteLeg* leg = NewLeg();
    if (!leg) return 0;
    leg->m_bearing = bearing;
    leg->m_distance = distance;
    return 1;
}
