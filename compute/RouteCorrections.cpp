// Misclosure, precision ratio, corrections, coordinates, closing lines and
// areas of a route whose legs are built.

#include <cmath>
#include <cstdlib>
#include <memory>

#include "compute/AngleMath.h"
#include "compute/RouteComputation.h"
#include "model/Angle.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// Turns the legs of a route into coordinates: bearings and distances become latitudes and
// departures, their sums give the misclosure, and the correction methods spread it back over the
// legs. Sums, total distance and precision ratio are shared through the route header, so a pass
// that fills them has to run before a correction or a ratio check. Results stay on the route's own
// points until the storing methods copy them to the job's stations. Closing lines take two steps
// in the same way: the line is first computed into the header's spare leg, then saved as a line of
// the job.
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

// Both coordinates must equal the marker exactly, so a point with only one of them at that value
// counts as set.
bool IsUnset(const RoutePoint& point) {
    return point.m_easting == kUnsetCoordinate && point.m_northing == kUnsetCoordinate;
}

}  // namespace

// ---- Computing

int16_t RouteComputation::Compute() {
    if (!m_header || m_header->m_legCount == 0) return 0;
    // Any state other than open goes through ComputeClosed, which also sets the state to closed.
    if (m_header->m_state == kRouteStateOpen) {
        if (ComputeOpen() == kRouteStopped) return 0;
    } else if (!ComputeClosed()) {
        return 0;
    }
    // Either correction starts again from the start point and rewrites the end point of each leg,
    // so it needs the sums that the pass above has just left in the header.
    if (m_routeType == kRouteCoordConnection)
        TransitCorrection();
    else
        BowditchCorrection();
    return 1;
}

int16_t RouteComputation::ComputeClosed() {
    if (!m_header) return 0;
    m_header->m_state = kRouteStateClosed;
    if (!TraverseCoordinates()) return 0;
    ComputePrecisionRatio();
    return 1;
}

int16_t RouteComputation::TraverseCoordinates() {
    if (!m_header) return 0;
    RouteHeader& h = *m_header;
    // Cleared before the first test that can stop the pass, so a stopped computation leaves zero
    // sums and not those of an earlier run.
    h.m_sumLatitudes = h.m_sumDepartures = h.m_totalDistance = 0.0;
    if (h.m_legCount == 0 || !h.m_startPoint) return 0;
    RoutePoint& start = *h.m_startPoint;
    // Kept because the last leg of a closed route can end on the start point itself, and the loop
    // would then overwrite it with the carried position.
    const double startEasting = start.m_easting;
    const double startNorthing = start.m_northing;
    double x = startEasting;
    double y = startNorthing;
    double d = 0.0;

    if (IsUnset(start)) {
        if (m_routeType == kRouteConnectionLine) {
            // A chain goes on from where the previous chain ended.
            if (const RouteLeg* spare = h.m_spareLeg.get()) {
                // No question is asked for a connection line, since an unset start is the normal
                // case when chains follow each other.
                x = spare->m_easting;
                y = spare->m_northing;
            }
        } else {
            std::string question;
            switch (m_routeType) {
                case kRouteTraverse:
                    question = Format(
                        "Coordinates for Start Station are 0.0 In Traverse %s !!\nDo you want "
                        "to continue ?",
                        m_name.c_str());
                    break;
                case kRouteLot:
                    question = Format(
                        "Coordinates for Start Station are 0.0 In Lot %d !!\nDo you want to "
                        "continue ?",
                        h.m_lotNumber);
                    break;
                case kRouteCoordConnection:
                    question = Format(
                        "Coordinates for Start Station are 0.0 In Connectivity %s !!\nDo you "
                        "want to continue ?",
                        m_name.c_str());
                    break;
                default:
                    question =
                        "Coordinates for Start Station are 0.0 !!\nDo you want to continue ?";
                    break;
            }
            OutputDevice& device = theOutputDevice();
            // An answer other than yes stops the computation before any leg or point is changed.
            if (device.AskYesNo(question, "Warning") != kYes) {
                device.SetErrorText("Coordinates for Start Station are 0.0 0.0!!");
                return 0;
            }
        }
    }

    for (RouteLeg* leg = h.m_firstLeg; leg; leg = leg->m_next) {
        // Length since the last fixed station, kept apart from m_totalDistance because it restarts
        // at each one and measures only the stretch being checked.
        d += leg->m_distance;
        LegLatDep(leg->m_bearing, leg->m_distance, leg->m_latitude, leg->m_departure);
        x += leg->m_departure;
        y += leg->m_latitude;
        h.m_sumLatitudes += leg->m_latitude;
        h.m_sumDepartures += leg->m_departure;
        h.m_totalDistance += leg->m_distance;
        RoutePoint& to = *leg->m_toPoint;
        // A fixed point keeps its given coordinates. The result of the check is not used here, so
        // a poor misclosure is reported in the log but does not stop the pass.
        if (to.m_status == kStationFixed) {
            CheckFixedPointMisclose(to.m_easting - x, to.m_northing - y, d, leg->m_toStation);
            // The check runs from the leg that reached the fixed station;
            // the carried position is not moved onto it.
            d = leg->m_distance;
        } else {
            to.m_easting = x;
            to.m_northing = y;
            to.m_status = kStationComputed;
        }
        // The leg keeps the carried position even where the point is fixed, so the two differ by
        // the misclosure at that station.
        leg->m_easting = x;
        leg->m_northing = y;
    }
    if (h.m_state == kRouteStateClosed) {
        // Only the coordinates are put back; a status changed by the loop stays changed.
        start.m_easting = startEasting;
        start.m_northing = startNorthing;
    }
    return 1;
}

// Compares the gap at a fixed station with the length that led to it. Gaps of 0.03 and 0.04 give m
// = 0.05, and over a length of 501.01 the ratio is 1 : 10020. Returns 0 and writes a report line
// when the ratio is below PrecisionLimit(), otherwise 1.
int16_t RouteComputation::CheckFixedPointMisclose(double dEasting, double dNorthing,
                                                  double distance, const std::string& station) {
    const double de = RoundDecimals(dEasting, 3);
    const double dn = RoundDecimals(dNorthing, 3);
    const double m = std::sqrt(de * de + dn * dn);
    // After rounding to three decimals the smallest gap above zero is 0.001, so this catches an
    // exact fit and keeps the division below from dividing by zero.
    if (m < 0.00001) return 1;
    // Whole, held to the range of int: absurd lengths cannot overflow it.
    const long ratio = IntegerPart(distance / m);
    if (ratio < PrecisionLimit()) {
        ComputationLog().AddReportLine(
            Format("At Fixed Point %-s Misc 1 : %-ld", station.c_str(), ratio));
        return 0;
    }
    return 1;
}

// Carries coordinates from the start to the last leg, where the end may already be known. Unlike
// the closed pass, it puts the gap at that end into the sum fields, not the totals of latitude and
// departure, so that the same corrections serve both kinds of route.
int16_t RouteComputation::ComputeOpen() {
    if (!m_header) return kRouteStopped;
    RouteHeader& h = *m_header;
    h.m_sumLatitudes = h.m_sumDepartures = h.m_totalDistance = 0.0;
    if (!h.m_startPoint || h.m_legCount == 0) return kRouteStopped;
    if (IsUnset(*h.m_startPoint)) {
        OutputDevice& device = theOutputDevice();
        const std::string question = Format(
            "Coordinates for Start Station are 0.0 In Connectivity %s !!\nDo you want to "
            "continue ?",
            m_name.c_str());
        if (device.AskYesNo(question, "Warning") != kYes) {
            device.SetErrorText("Coordinates for Start Station are 0.0 0.0!!");
            return kRouteStopped;
        }
    }
    double x = h.m_startPoint->m_easting;
    double y = h.m_startPoint->m_northing;
    for (RouteLeg* leg = h.m_firstLeg; leg; leg = leg->m_next) {
        LegLatDep(leg->m_bearing, leg->m_distance, leg->m_latitude, leg->m_departure);
        x += leg->m_departure;
        y += leg->m_latitude;
        h.m_totalDistance += leg->m_distance;
        RoutePoint& to = *leg->m_toPoint;
        // Points before the last leg take the carried position whatever their status; the
        // misclosure is taken at the end alone.
        if (leg->m_next) {
            to.m_easting = x;
            to.m_northing = y;
            to.m_status = kStationComputed;
            continue;
        }
        // The last leg: the misclosure against the known end.
        if (to.m_status == kStationFresh) {
            // An end that is not yet known takes the carried position first, which makes both
            // differences below zero and the precision ratio 0.
            to.m_easting = x;
            to.m_northing = y;
        }
        leg->m_easting = x;
        leg->m_northing = y;
        // Carried minus known, the sign the corrections expect. With a carried easting of 1000.05
        // and a known one of 1000.00 the sum is 0.05, and the corrections add up to -0.05.
        h.m_sumDepartures = x - to.m_easting;
        h.m_sumLatitudes = y - to.m_northing;
        // The known position can be given up here because the difference is already in the sums;
        // the correction that follows brings the point back to it.
        to.m_easting = x;
        to.m_northing = y;
    }
    ComputePrecisionRatio();
    return 1;
}

// Gives the ratio as the whole number N in 1 : N, rounded to the nearest. A length of 1000 with a
// misclosure of 0.15 gives 6666.67 + 0.5, so 6667. The value 0 is reserved for no measurable
// misclosure and does not mean a bad one.
int16_t RouteComputation::ComputePrecisionRatio() {
    if (!m_header) return 0;
    RouteHeader& h = *m_header;
    const double m = std::sqrt(h.m_sumLatitudes * h.m_sumLatitudes +
                               h.m_sumDepartures * h.m_sumDepartures);
    if (m >= 0.00001) {
        const double r = h.m_totalDistance / m + 0.5;
        // Held to the range of int: absurd lengths cannot overflow it.
        h.m_precisionRatio = r >= 1.0 ? IntegerPart(r) : 1;
    } else {
        h.m_precisionRatio = 0;
    }
    return 1;
}

// Refreshes latitudes, departures and sums from bearings and distances alone. It touches no point,
// so it works for routes whose start has no coordinates.
int16_t RouteComputation::SumLegs() {
    if (!m_header) return 0;
    RouteHeader& h = *m_header;
    h.m_sumLatitudes = h.m_sumDepartures = h.m_totalDistance = 0.0;
    for (RouteLeg* leg = h.m_firstLeg; leg; leg = leg->m_next) {
        LegLatDep(leg->m_bearing, leg->m_distance, leg->m_latitude, leg->m_departure);
        h.m_sumLatitudes += leg->m_latitude;
        h.m_sumDepartures += leg->m_departure;
        h.m_totalDistance += leg->m_distance;
    }
    return 1;
}

// ---- Corrections

int16_t RouteComputation::ApplyTransit() {
    if (!m_header) return 0;
    RouteHeader& h = *m_header;
    // Each leg is corrected in proportion to the size of its own latitude and departure. With a
    // latitude sum of 0.06 over absolute latitudes totalling 300, the factor is 0.0002, and a leg
    // of latitude -100 gets -0.02. The misclosure itself is read from the header and not worked
    // out here.
    double sumAbsLat = 0.0;
    double sumAbsDep = 0.0;
    for (RouteLeg* leg = h.m_firstLeg; leg; leg = leg->m_next) {
        LegLatDep(leg->m_bearing, leg->m_distance, leg->m_latitude, leg->m_departure);
        sumAbsLat += std::fabs(leg->m_latitude);
        sumAbsDep += std::fabs(leg->m_departure);
    }
    // If no leg has a latitude worth the name, there is nothing to share by, and the factor 0
    // avoids a division by almost zero. The departures are treated alike.
    const double kN = sumAbsLat >= 1e-6 ? h.m_sumLatitudes / sumAbsLat : 0.0;
    const double kE = sumAbsDep >= 1e-6 ? h.m_sumDepartures / sumAbsDep : 0.0;
    if (!h.m_startPoint) return 1;
    double x = h.m_startPoint->m_easting;
    double y = h.m_startPoint->m_northing;
    for (RouteLeg* leg = h.m_firstLeg; leg; leg = leg->m_next) {
        leg->m_latitudeCorrection = -std::fabs(leg->m_latitude) * kN;
        leg->m_departureCorrection = -std::fabs(leg->m_departure) * kE;
        // The running position includes the corrections of all legs so far, so the last point is
        // moved by the whole misclosure.
        x += leg->m_departure + leg->m_departureCorrection;
        y += leg->m_latitude + leg->m_latitudeCorrection;
        if (leg->m_toPoint) {
            leg->m_toPoint->m_easting = x;
            leg->m_toPoint->m_northing = y;
        }
    }
    return 1;
}

int16_t RouteComputation::TransitCorrection() {
    ApplyTransit();
    return 1;
}

int16_t RouteComputation::DistributeMisclosureTransit() {
    ApplyTransit();
    return 1;
}

// Shares the misclosure by leg length: a latitude sum of 0.10 over 1000 gives a leg of 250 a
// correction of -0.025. Latitudes and departures are used as they stand on the legs, so a pass
// that computes them must come first.
int16_t RouteComputation::BowditchCorrection() {
    if (!m_header || !m_header->m_startPoint) return 1;
    RouteHeader& h = *m_header;
    const double total = h.m_totalDistance;
    // A route of zero length has nothing to distribute over.
    const double perLat = total != 0.0 ? h.m_sumLatitudes / total : 0.0;
    const double perDep = total != 0.0 ? h.m_sumDepartures / total : 0.0;
    double x = h.m_startPoint->m_easting;
    double y = h.m_startPoint->m_northing;
    for (RouteLeg* leg = h.m_firstLeg; leg; leg = leg->m_next) {
        leg->m_latitudeCorrection = -perLat * leg->m_distance;
        leg->m_departureCorrection = -leg->m_distance * perDep;
        x += leg->m_departure + leg->m_departureCorrection;
        y += leg->m_latitude + leg->m_latitudeCorrection;
        if (leg->m_toPoint) {
            leg->m_toPoint->m_easting = x;
            leg->m_toPoint->m_northing = y;
        }
    }
    return 1;
}

// Gives each leg the same share whatever its length. A departure sum of 0.12 over 4 legs gives
// -0.03 each.
int16_t RouteComputation::DistributeMisclosureEqually() {
    if (!m_header) return 1;
    RouteHeader& h = *m_header;
    // The full misclosure is saved here because the sums are replaced at the end of this method.
    h.m_misclosureLatitude = h.m_sumLatitudes;
    h.m_misclosureDeparture = h.m_sumDepartures;
    // The shares add up to the whole misclosure only if this count agrees with the number of legs
    // in the list.
    const int32_t n = h.m_legCount;
    if (n == 0 || !h.m_startPoint) return 1;
    const double cE = -h.m_sumDepartures / n;
    const double cN = -h.m_sumLatitudes / n;
    double e = h.m_startPoint->m_easting;
    double north = h.m_startPoint->m_northing;
    for (RouteLeg* leg = h.m_firstLeg; leg; leg = leg->m_next) {
        // Every leg advances the running position, so the last point lands
        // on the known end; a FIXED point is only not written.
        e += leg->m_departure + cE;
        north += leg->m_latitude + cN;
        if (leg->m_toPoint && leg->m_toPoint->m_status != kStationFixed) {
            leg->m_toPoint->m_easting = e;
            leg->m_toPoint->m_northing = north;
        }
    }
    // From here on the sums hold the share of one leg with its sign turned. The precision ratio
    // has to be taken before this, and another correction needs a new pass first.
    h.m_sumLatitudes = cN;
    h.m_sumDepartures = cE;
    return 1;
}

// ---- Lots and blocks

int16_t RouteComputation::ComputeLotArea() { return LotArea(); }

// Balances the legs and takes the area from them by cross products, without any station
// coordinates. Only differences count, so the first corner is placed at northing 0.
int16_t RouteComputation::LotArea() {
    if (!m_header) return 0;
    SumLegs();
    ComputePrecisionRatio();
    RouteHeader& h = *m_header;
    double sumAbsLat = 0.0;
    double sumAbsDep = 0.0;
    for (RouteLeg* leg = h.m_firstLeg; leg; leg = leg->m_next) {
        sumAbsLat += std::fabs(leg->m_latitude);
        sumAbsDep += std::fabs(leg->m_departure);
    }
    const double kN = sumAbsLat >= 1e-6 ? h.m_sumLatitudes / sumAbsLat : 0.0;
    const double kE = sumAbsDep >= 1e-6 ? h.m_sumDepartures / sumAbsDep : 0.0;
    double s = 0.0;
    double northing = 0.0;  // balanced northing of the leg's start
    double previousDep = 0.0;
    bool first = true;
    for (RouteLeg* leg = h.m_firstLeg; leg; leg = leg->m_next) {
        // The balanced values are kept in locals; the leg retains its raw latitude and departure,
        // and no correction is written to it.
        const double lat = leg->m_latitude + std::fabs(leg->m_latitude) * (-kN);
        const double dep = leg->m_departure + std::fabs(leg->m_departure) * (-kE);
        // Each corner adds its northing times the departures of the two legs that meet there. For
        // legs of 20 north, 10 east, 20 south and 10 west the terms are 200, 200 and 0, and half
        // of 400 is 200. The first corner is left out because its northing is 0.
        if (!first) s += (previousDep + dep) * northing;
        northing += lat;
        previousDep = dep;
        first = false;
    }
    // The sign of the sum depends only on whether the lot was walked clockwise or not.
    h.m_area = std::fabs(s) * 0.5;
    m_area = h.m_area;
    return 1;
}

// Needs the ratio from ComputePrecisionRatio. Returns 0 only when the ratio is below the limit and
// the user does not choose to go on.
int16_t RouteComputation::CheckBlockMisclose() {
    if (!m_header) return 1;
    const long ratio = m_header->m_precisionRatio;
    // No misclosure at all, so the comparison with the limit must not see this 0 as the worst
    // ratio.
    if (ratio == 0) {
        ComputationLog().AddReportLine(
            Format("Block %s Linear Misc = TIADA TIKAIAN", m_name.c_str()));
        return 1;
    }
    ComputationLog().AddReportLine(Format("Block %s Linear Misc = %ld", m_name.c_str(), ratio));
    if (ratio > 0 && ratio < PrecisionLimit()) {
        const std::string question = Format(
            "Block %s has bad misclose = %ld !\nDo you want to continue ?", m_name.c_str(), ratio);
        return theOutputDevice().AskYesNo(question, "Warning") == kYes ? 1 : 0;
    }
    return 1;
}

// ---- Writing into the job

int16_t RouteComputation::StoreCoordinates() {
    if (!m_header || HasSkippedPair()) return 0;
    RouteHeader& h = *m_header;
    const Workspace& ws = theWorkspace();
    size_t index = 0;
    for (RouteLeg* leg = h.m_firstLeg; leg; leg = leg->m_next, ++index) {
        // Legs and lines are matched by position alone, so both must be in the same order. A gap
        // ends the loop with 0, and stations written before it keep their new values.
        if (index >= m_lines.size() || !m_lines[index] || !leg->m_toPoint) return 0;
        ReducedLine* line = m_lines[index];
        // A leg walked against the direction of its line ends at the station the line starts from.
        Station* station = leg->m_reversed ? line->GetFromStation() : line->GetToStation();
        if (!station) return 0;
        if (!leg->m_next) {
            if (m_routeType == kRouteCoordConnection ||
                (m_routeType == kRouteTraverse && ws.GetShowLatDep() == 1)) {
                RouteLeg* spare = SpareLeg();
                // This is the carried end position before correction, while the station below
                // receives the corrected one from the point.
                spare->m_easting = leg->m_easting;
                spare->m_northing = leg->m_northing;
            }
            // The end of a connection line that already has coordinates keeps them. Nothing is
            // left to store, as this is the last leg.
            if (m_routeType == kRouteConnectionLine && station->GetStatus() != kStationFresh)
                return 1;
        }
        if (station->GetStatus() != kStationFixed) {
            station->SetCoordinates(leg->m_toPoint->m_easting, leg->m_toPoint->m_northing);
            station->SetStatus(leg->m_toPoint->m_status);
        }
    }
    return 1;
}

int16_t RouteComputation::StoreFreshStations() {
    if (!m_header || HasSkippedPair()) return 0;
    MapObj* store = theMapObj();
    if (!store) return 0;
    for (RouteLeg* leg = m_header->m_firstLeg; leg; leg = leg->m_next) {
        // Stations are found by name here and not through the route's lines, so the order of
        // m_lines does not matter. Only fresh ones are written; a name that is not found ends the
        // method with 0.
        Station* station = store->FindStationByName(leg->m_toStation);
        if (!station) return 0;
        if (station->GetStatus() == kStationFresh && leg->m_toPoint) {
            station->SetCoordinates(leg->m_toPoint->m_easting, leg->m_toPoint->m_northing);
            station->SetStatus(kStationComputed);
        }
    }
    return 1;
}

int16_t RouteComputation::ComputeClosingLine() {
    if (!m_header) return 0;
    SumLegs();
    RouteHeader& h = *m_header;
    // Stays 0 when the route closes on itself and has no direction of its own.
    double a = 0.0;
    if (!(std::fabs(h.m_sumDepartures) < 1e-7 && std::fabs(h.m_sumLatitudes) < 1e-7))
        a = std::atan2(h.m_sumLatitudes, h.m_sumDepartures);
    // Turns an angle counted from east towards north into a bearing counted from north towards
    // east. Sums of latitude 100 and departure -100 give 135 degrees, then -45, which becomes 315.
    double b = kPi / 2.0 - a;
    if (b < 0.0) b += 2.0 * kPi;
    if (b > 2.0 * kPi) b -= 2.0 * kPi;
    double bearing = RadiansToDms(b);
    // A line list keeps full precision. MeanOfTwoRoutes relies on this for its second route and
    // rounds the mean instead.
    if (m_routeType != kRouteLineList) bearing = RoundBearing(bearing);
    // The sums lead from start to end, but the closing line runs from the end back to the start,
    // so it is turned by half a circle: 315 becomes 135.
    bearing = bearing < 180.0 ? bearing + 180.0 : bearing - 180.0;
    if (bearing >= 360.0) bearing -= 360.0;
    double distance = std::sqrt(h.m_sumLatitudes * h.m_sumLatitudes +
                                h.m_sumDepartures * h.m_sumDepartures);
    if (m_routeType != kRouteLineList) distance = RoundToJobDecimals(distance);

    auto spare = std::make_unique<RouteLeg>();
    spare->m_latitude = -h.m_sumLatitudes;
    spare->m_departure = -h.m_sumDepartures;
    spare->m_bearing = bearing;
    spare->m_distance = distance;
    // The closing line arrives at the start station. If that is not known, the same place is
    // reached from the last point by adding the closing departure and latitude.
    if (h.m_startPoint && h.m_startPoint->m_status != kStationFresh) {
        spare->m_easting = h.m_startPoint->m_easting;
        spare->m_northing = h.m_startPoint->m_northing;
    } else if (h.m_lastLeg && h.m_lastLeg->m_toPoint) {
        spare->m_easting = h.m_lastLeg->m_toPoint->m_easting + spare->m_departure;
        spare->m_northing = h.m_lastLeg->m_toPoint->m_northing + spare->m_latitude;
    }
    h.m_spareLeg = std::move(spare);
    return 1;
}

int16_t RouteComputation::SaveClosingLine() {
    if (!m_header || !m_header->m_spareLeg) return 1;
    // A closing line across a skipped pair would be wrong.
    if (HasSkippedPair()) return 0;
    MapObj* store = theMapObj();
    if (!store) return 0;
    RouteLeg& spare = *m_header->m_spareLeg;
    bool fromStart = false;
    // The line may be stored in either direction. fromStart records that it runs from start to
    // end, against the closing leg, so that its bearing is reversed before it is written.
    ReducedLine* line = store->FindLine(m_endStation, m_startStation);
    if (!line) {
        line = store->FindLine(m_startStation, m_endStation);
        fromStart = line != nullptr;
    }
    if (line) {
        const uint8_t kind = line->GetKind();
        // A measured line is never replaced by a computed one.
        if (kind == kLineObserved || kind == kLinePO) {
            theOutputDevice().ShowMessageCaption(
                Format("%-s-%-s is Observed Line, computed value will be ignored !!",
                       m_endStation.c_str(), m_startStation.c_str()),
                "Error");
            return 0;
        }
        if (kind == kLineAk || kind == kLineAdopted) {
            // An adopted line also stays as it is; the spare leg takes over its field book so that
            // it refers to the line already in the job.
            spare.m_kind = kLineAk;
            line->GetFieldBookName(spare.m_fieldBookRef);
            return 0;
        }
    } else {
        auto made = std::make_unique<ReducedLine>();
        made->SetKind(static_cast<uint8_t>(m_routeType));
        made->SetFromStation(m_endStation);
        made->SetToStation(m_startStation);
        made->SetNumber(0);
        if (m_routeType == kRouteDirectLine && !m_lineFieldBook.empty()) {
            std::string book = m_lineFieldBook;
            made->SetFieldBookByName(book);
        }
        line = made.get();
        // If the job does not take the line, the unique_ptr deletes it. Once it is added,
        // ownership has passed to the job and must be released here, while line goes on pointing
        // to it.
        if (!made->AddToJob()) return 0;
        made.release();
    }

    double bearing = spare.m_bearing;
    // Only the local value is turned; the spare leg keeps its direction from end to start.
    if (fromStart) ReverseBearingDms(spare.m_bearing, bearing);
    if (m_routeType == kRouteConnectionLine) {
        // Coordinates given here are computed ones: later lines and routes
        // must not take the station for unknown and place it again.
        Station* far = store->FindStation(m_startStation);
        if (far && far->GetStatus() != kStationFixed) {
            far->SetCoordinates(spare.m_easting, spare.m_northing);
            far->SetStatus(kStationComputed);
        }
    }
    line->SetBearing(RoundBearing(bearing), kAnglePacked);
    line->SetDistance(spare.m_distance, kMetre);
    line->SetKind(static_cast<uint8_t>(m_routeType));
    if (m_routeType == kRouteDirectLine) {
        std::string name;
        line->GetFieldBookName(name);
        // A field book already set on the line is kept, and only an empty one is filled in.
        if (name.empty() && !m_lineFieldBook.empty()) {
            std::string book = m_lineFieldBook;
            line->SetFieldBookByName(book);
        }
    }
    line->GetFieldBookName(spare.m_fieldBookRef);
    return 1;
}

// ---- Single lines

namespace {

// A null station counts as unknown, so callers can test the pointer and the status in one step.
bool Known(const Station* station) { return station && station->GetStatus() != kStationFresh; }

}  // namespace

// Carries coordinates along a single line from its known end to its unknown one. With both ends
// known nothing is written and the result is still 1.
int16_t RouteComputation::ComputeLineCoordinates(ReducedLine& line) {
    Station* from = line.GetFromStation();
    Station* to = line.GetToStation();
    if (!Known(from) && !Known(to)) {
        theOutputDevice().ShowMessageCaption(
            Format("Coordinates for %s - %s are 0.0 0.0!!", line.GetFromName().c_str(),
                   line.GetToName().c_str()),
            "Warning");
        return 0;
    }
    const double distance = line.GetDistance().GetMetres();
    double latitude = 0.0;
    double departure = 0.0;
    double easting = 0.0;
    double northing = 0.0;
    if (Known(from) && to && to->GetStatus() == kStationFresh) {
        LegLatDep(line.GetBearing().GetValue(), distance, latitude, departure);
        from->GetCoordinates(easting, northing);
        to->SetCoordinates(easting + departure, northing + latitude);
        to->SetStatus(kStationComputed);
    } else if (!Known(from) && from) {
        double reverse = 0.0;
        // The line is walked backwards from its known end. A bearing of 30 over 100 becomes 210,
        // giving departure -50 and latitude -86.603. The first test has already made sure that to
        // is known here, so it is not null.
        ReverseBearingDms(line.GetBearing().GetValue(), reverse);
        LegLatDep(reverse, distance, latitude, departure);
        to->GetCoordinates(easting, northing);
        from->SetCoordinates(easting + departure, northing + latitude);
        from->SetStatus(kStationComputed);
    }
    return 1;
}

int16_t RouteComputation::ComputeRadiationLine(ReducedLine& line) {
    Station* from = line.GetFromStation();
    Station* to = line.GetToStation();
    if (!from || !to) return 0;
    const bool fromKnown = Known(from);
    const bool toKnown = Known(to);
    // A separate result tells the caller that the line was left alone because nothing was unknown,
    // as opposed to 0, where nothing could be computed.
    if (fromKnown && toKnown) return kRadiationBothKnown;
    if (!fromKnown && !toKnown) return 0;
    const double bearing = line.GetBearing().GetValue();
    const double distance = line.GetDistance().GetMetres();
    double latitude = 0.0;
    double departure = 0.0;
    double knownE = 0.0;
    double knownN = 0.0;
    Station* computed = nullptr;
    if (fromKnown) {
        LegLatDep(bearing, distance, latitude, departure);
        from->GetCoordinates(knownE, knownN);
        computed = to;
    } else {
        double reverse = 0.0;
        ReverseBearingDms(bearing, reverse);
        LegLatDep(reverse, distance, latitude, departure);
        to->GetCoordinates(knownE, knownN);
        computed = from;
    }
    const double e = knownE + departure;
    const double n = knownN + latitude;
    computed->SetCoordinates(e, n);
    computed->SetStatus(kStationComputed);
    // The report lists the known position before the computed one. The bearing is the line's own,
    // even where the reverse was used.
    ComputationLog().AddReportLine(
        Format("%8s  - %8s  %8.4lf  %10.3lf  %10.3lf  %10.3lf   %10.3lf  %10.3lf --> Passed !!",
               line.GetFromName().c_str(), line.GetToName().c_str(), bearing, distance, knownE,
               knownN, e, n));
    return 1;
}

// ---- Chains of legs and mean lines

int16_t RouteComputation::ComputeLegChains() {
    if (!m_header) return 0;
    for (RouteLeg* leg = m_header->m_firstLeg; leg; leg = leg->m_next) {
        std::string chain;
        // A leg for which no chain of lines is found is passed over, while a chain that cannot be
        // set as a route ends the loop.
        if (!SearchLineRoute(chain, leg->m_fromStation, leg->m_toStation)) continue;
        // Each chain gets its own route object, so the header and legs of this route are not
        // disturbed and only what is stored in the job remains.
        RouteComputation connection(kRouteCoordConnection);
        if (!connection.SetRoute(leg->m_fromStation + "," + chain)) break;
        connection.Compute();
        connection.StoreCoordinates();
    }
    return 1;
}

int16_t RouteComputation::ComputeMeanLine(const std::string& first, const std::string& second) {
    if (theWorkspace().GetMeanComp() == 1) {
        // In this mode only the end stations of the first list are used, and the second list is
        // ignored.
        if (!SetRouteEnds(first)) return 0;
        return CreateLineFromCoordinatesStr(m_startStation, m_endStation) == 1 ? 1 : 0;
    }
    return MeanOfTwoRoutes(first, second);
}

int16_t RouteComputation::MeanOfTwoRoutes(const std::string& first, const std::string& second) {
    RouteComputation other(kRouteLineList);
    // The second list is set first, so that if it fails this route is still unchanged.
    if (!other.SetRoute(second)) return 0;
    if (!SetRoute(first)) return 0;
    ComputeClosingLine();
    other.ComputeClosingLine();
    // A mean across a missing line would be stored as a wrong line.
    if (HasSkippedPair() || other.HasSkippedPair()) return 0;

    RouteLeg& spare = *m_header->m_spareLeg;
    const RouteLeg& otherSpare = *other.GetHeader()->m_spareLeg;
    double reverse = 0.0;
    // The second route is expected to run the opposite way, from the end of the first back to its
    // start. Reversing its closing bearing makes both point in the same direction before they are
    // averaged.
    ReverseBearingDms(otherSpare.m_bearing, reverse);
    double b1 = DmsToRadians(spare.m_bearing);
    double b2 = DmsToRadians(reverse);
    // Two directions on either side of north: average across north.
    if (std::fabs(b1 - b2) > kPi) {
        if (b1 < b2)
            b1 += kTwoPi;
        else
            b2 += kTwoPi;
    }
    double mean = (b1 + b2) / 2.0;
    while (mean >= kTwoPi) mean -= kTwoPi;
    double bearing = RoundBearing(RadiansToDms(mean));
    // Rounding can lift a bearing just below a full circle to 360, which is written as 0.
    if (bearing >= 360.0) bearing -= 360.0;
    spare.m_bearing = bearing;
    spare.m_kind = kLineDirect;
    spare.m_distance = RoundToJobDecimals((spare.m_distance + otherSpare.m_distance) / 2.0);
    // Uses the spare leg just overwritten with the mean. Its result is not passed on, so 1 is
    // returned even where a line already in the job is kept.
    SaveClosingLine();
    return 1;
}
