// The route object's list of free polygon points (an outline picked or
// drawn, not a route of stations) and the small geometry helpers on routes:
// area by coordinates, span.

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "compute/AngleMath.h"
#include "compute/PolygonGeometry.h"
#include "compute/RouteComputation.h"
#include "drawing/GeometryObj.h"
#include "output/OutputDevice.h"
#include "platform/Format.h"

// The order of the calls is the order of the outline. Nothing is checked or closed here: a caller
// who wants a closed outline adds the first point again at the end.
void RouteComputation::AddPolygonPoint(double easting, double northing) {
    m_polygonPoints.push_back(std::make_unique<RoutePoint>(easting, northing));
}

// Cross products summed over consecutive points. For (0,0), (4,0), (4,3), (0,0) the products are
// 0, 12 and 0, so the area is 6. With fewer than three points m_area keeps its earlier value.
void RouteComputation::ComputePolygonArea() {
    const std::size_t n = m_polygonPoints.size();
    if (n < 3) return;
    // Summed relative to the first point, so that outlines in real grid
    // coordinates (hundreds of kilometres) keep their small areas exact.
    // The shift changes the sum by a term in the gap between the last point
    // and the first, added back below; for a closed outline it is zero.
    const double x0 = m_polygonPoints.front()->m_easting;
    const double y0 = m_polygonPoints.front()->m_northing;
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double xi = m_polygonPoints[i]->m_easting - x0;
        const double yi = m_polygonPoints[i]->m_northing - y0;
        const double xj = m_polygonPoints[i + 1]->m_easting - x0;
        const double yj = m_polygonPoints[i + 1]->m_northing - y0;
        sum += xi * yj - yi * xj;
    }
    const RoutePoint& last = *m_polygonPoints.back();
    const double gapX = last.m_easting - x0;
    const double gapY = last.m_northing - y0;
    // Moving the origin to the first point takes x0 * dy - y0 * dx out of every edge; over all
    // edges these terms add up to the gap alone.
    if (gapX != 0.0 || gapY != 0.0) sum += x0 * gapY - y0 * gapX;
    // The sign of the sum tells the direction of travel, so the absolute value makes both
    // directions give the same area.
    m_area = std::fabs(sum / 2.0);
}

// Gives the mean of the points and the bearing of the longest edge. A closed square (0,0), (10,0),
// (10,10), (0,10), (0,0) sums to 20 and 20, which over four points gives the centre (5,5). With
// fewer than two points it answers 0 and leaves the outputs alone.
int16_t RouteComputation::GetPolygonCentre(double& easting, double& northing,
                                           double& bearing) const {
    const std::size_t n = m_polygonPoints.size();
    if (n < 2) return 0;
    double sumX = 0.0;
    double sumY = 0.0;
    double longest = 0.0;
    double kept = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const RoutePoint& p = *m_polygonPoints[i];
        sumX += p.m_easting;
        sumY += p.m_northing;
        if (i == 0) continue;
        const RoutePoint& q = *m_polygonPoints[i - 1];
        double packed = 0.0;
        double distance = 0.0;
        BearingDistanceDms(q.m_easting, q.m_northing, p.m_easting, p.m_northing, packed,
                           distance);
        // Strictly longer, so the first of several equal edges gives the bearing; if all points
        // coincide it stays 0.
        if (distance > longest) {
            longest = distance;
            kept = packed;
        }
    }
    // The last point is left out of the mean because in a closed outline it repeats the first,
    // which would otherwise weigh double.
    const RoutePoint& last = *m_polygonPoints.back();
    const double count = static_cast<double>(n - 1);
    easting = (sumX - last.m_easting) / count;
    northing = (sumY - last.m_northing) / count;
    bearing = kept;
    return 1;
}

int16_t RouteComputation::PolygonContainsPoint(double easting, double northing) const {
    std::vector<double> xs;
    std::vector<double> ys;
    xs.reserve(m_polygonPoints.size());
    ys.reserve(m_polygonPoints.size());
    for (const auto& point : m_polygonPoints) {
        xs.push_back(point->m_easting);
        ys.push_back(point->m_northing);
    }
    PolygonGeometry outline;
    outline.AddEdges(xs.data(), ys.data(), static_cast<int32_t>(xs.size()));
    if (outline.ContainsPoint(easting, northing)) return 1;
    // A miss beeps, so a loop over many outlines or points sounds once for each miss.
    theOutputDevice().Beep();
    return 0;
}

// Length of the outline divided by its misclosure, rounded to a whole number: 400 m with a
// misclosure of 0.02 m gives 20000. The answer is 0 with fewer than three points or with a
// misclosure under 0.00001.
int32_t RouteComputation::PolygonPrecisionRatio(int32_t& ratio) const {
    ratio = 0;
    const std::size_t n = m_polygonPoints.size();
    if (n <= 2) return ratio;
    double sumLatitudes = 0.0;
    double sumDepartures = 0.0;
    double sumDistances = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
        const RoutePoint& a = *m_polygonPoints[i - 1];
        const RoutePoint& b = *m_polygonPoints[i];
        double radians = 0.0;
        double distance = 0.0;
        BearingDistance(a.m_easting, a.m_northing, b.m_easting, b.m_northing, radians, distance);
        // Rounded to millimetres before the latitude and departure are taken, so even an outline
        // that returns to its first point can show a small misclosure.
        distance = RoundDecimals(distance, 3);
        double latitude = 0.0;
        double departure = 0.0;
        LatDepRadians(radians, distance, latitude, departure);
        sumLatitudes += latitude;
        sumDepartures += departure;
        sumDistances += distance;
    }
    const double misclosure =
        std::sqrt(sumLatitudes * sumLatitudes + sumDepartures * sumDepartures);
    if (misclosure >= 0.00001) {
        ratio = static_cast<int32_t>(IntegerPart(sumDistances / misclosure + 0.5));
        // Raised to 1 because 0 already stands for no ratio.
        if (ratio < 1) ratio = 1;
    }
    return ratio;
}

// Three points become the route points "1", "2" and "3" with the legs 1-2 and 2-3, and a leg back
// to "1" when `close` is 1. If a leg cannot be made it answers 0, and what was built so far stays.
int16_t RouteComputation::BuildLegsFromPolygon(int16_t close) {
    if (!CreateHeader()) return 0;
    if (m_polygonPoints.empty()) return 0;
    auto file = [this](int number, const RoutePoint& from) {
        auto copy = std::make_unique<RoutePoint>(from);
        // Taken before the move empties `copy`. The map owns the point, and the legs and header
        // only refer to it, so the entry must outlive them.
        RoutePoint* point = copy.get();
        m_points[Format("%d", number)] = std::move(copy);
        return point;
    };
    RoutePoint* start = file(1, *m_polygonPoints.front());
    m_header->m_startPoint = start;
    RoutePoint* previous = start;
    for (std::size_t i = 1; i < m_polygonPoints.size(); ++i) {
        const RoutePoint& p = *m_polygonPoints[i];
        RouteLeg* leg = NewLeg();
        if (!leg) return 0;
        double radians = 0.0;
        double distance = 0.0;
        BearingDistance(previous->m_easting, previous->m_northing, p.m_easting, p.m_northing,
                        radians, distance);
        leg->m_bearing = RadiansToDms(radians);
        leg->m_distance = distance;
        previous = file(static_cast<int>(i + 1), p);
        leg->m_toPoint = previous;
    }
    // Compares the point objects, not their coordinates: a last point lying on the first still
    // gets a closing leg, while a single point gets none.
    if (close == 1 && previous != start) {
        RouteLeg* leg = NewLeg();
        if (!leg) return 0;
        leg->m_bearing = 0.0;
        leg->m_distance = 0.0;
        leg->m_toPoint = start;
    }
    return 1;
}

int16_t RouteComputation::FindPolylineCrossing(std::span<const WorldPoint> points, double x1,
                                               double y1, double x2, double y2, double& x,
                                               double& y, std::size_t& position) {
    // `position` carries the search from call to call. With four points and a crossing on the
    // segment from 1 to 2 it becomes 2, so the next call starts at the segment from 2 to 3; after
    // a miss it is the size, and a further call finds nothing.
    for (std::size_t i = position; i + 1 < points.size(); ++i) {
        const WorldPoint& a = points[i];
        const WorldPoint& b = points[i + 1];
        if (IntersectSegments(a.x, a.y, b.x, b.y, x1, y1, x2, y2, x, y)) {
            position = i + 1;
            return 1;
        }
    }
    position = points.size();
    return 0;
}

// Area of the computed route, kept in the header, whereas ComputePolygonArea fills m_area from the
// free points. A leg without an end point gives 0 before the area is set.
int16_t RouteComputation::ComputeWithArea() {
    if (!Compute()) return 0;
    RouteHeader& h = *m_header;
    if (!h.m_startPoint) return 0;
    std::vector<const RoutePoint*> ring;
    ring.reserve(static_cast<std::size_t>(h.m_legCount) + 1);
    ring.push_back(h.m_startPoint);
    for (const RouteLeg* leg = h.m_firstLeg; leg; leg = leg->m_next) {
        if (!leg->m_toPoint) return 0;
        ring.push_back(leg->m_toPoint);
    }
    // Eastings relative to the start point: the same sum over a ring, with
    // no large products to cancel.
    const double x0 = h.m_startPoint->m_easting;
    const std::size_t n = ring.size();
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        // The neighbours wrap round, so the ring closes itself. A last leg that ends on the start
        // point puts that point in twice, which adds an edge of no length and leaves the area
        // unchanged.
        const RoutePoint& next = *ring[i + 1 < n ? i + 1 : 0];
        const RoutePoint& prior = *ring[i > 0 ? i - 1 : n - 1];
        sum += (ring[i]->m_easting - x0) * (next.m_northing - prior.m_northing);
    }
    h.m_area = std::fabs(sum) / 2.0;
    return 1;
}

// Loads `route` into this object, replacing the one it held. The midpoint lies between the ends of
// the first and last legs, the bearing is that of the last leg and the length is the sum of all
// legs.
int16_t RouteComputation::GetRouteSpan(const std::string& route, double& easting,
                                       double& northing, double& bearing, double& length) {
    if (!SetRoute(route)) return 0;
    const RouteHeader& h = *m_header;
    if (!h.m_firstLeg || !h.m_lastLeg || !h.m_firstLeg->m_toPoint || !h.m_lastLeg->m_toPoint)
        return 0;
    const RoutePoint& first = *h.m_firstLeg->m_toPoint;
    const RoutePoint& last = *h.m_lastLeg->m_toPoint;
    easting = (first.m_easting + last.m_easting) / 2.0;
    northing = (first.m_northing + last.m_northing) / 2.0;
    bearing = h.m_lastLeg->m_bearing;
    length = 0.0;
    for (const RouteLeg* leg = h.m_firstLeg; leg; leg = leg->m_next) length += leg->m_distance;
    return 1;
}
