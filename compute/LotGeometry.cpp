// Lot geometry for drawings and submission files: the label point inside
// the lot and the point-in-lot test.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "model/JobGeneration.h"
#include "model/Location.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "platform/Codes.h"

namespace {

// Start values of the bounding box, beyond any coordinate of a job.
constexpr double kBoxStart = 99999999.0;
// Step of the label search and its longest walk in one direction.
constexpr double kLabelStep = 1.0;
constexpr int kMaxLabelSteps = 1000;

// The far end of a route line as the route used it; a station without
// coordinates counts as 0, 0.
WorldPoint EndInDirectionOfUse(const ReducedLine& line) {
    const Station* station = line.GetReversed() ? line.GetFromStation() : line.GetToStation();
    WorldPoint point;
    if (const Location* location = station ? station->GetLocation() : nullptr)
        location->GetXY(point.x, point.y);
    return point;
}

}  // namespace

int16_t Lot::ComputeLabelPoint(RouteComputation& route) {
    if (!route.SetRouteSilently(GetRouteText())) return kFailed;
    return SetLabelPointFromRoute(route);
}

int16_t Lot::SetLabelPointFromRoute(const RouteComputation& route) {
    const std::vector<ReducedLine*>& lines = route.GetLines();
    // A route without lines has no mean point to offer.
    if (lines.empty()) return kFailed;
    std::vector<WorldPoint> vertices;
    vertices.reserve(lines.size() + 1);
    double sumX = 0, sumY = 0;
    double minX = kBoxStart, minY = kBoxStart, maxX = -kBoxStart, maxY = -kBoxStart;
    for (const ReducedLine* line : lines) {
        const WorldPoint p = line ? EndInDirectionOfUse(*line) : WorldPoint{};
        vertices.push_back(p);
        sumX += p.x;
        sumY += p.y;
        if (p.x < minX) minX = p.x;
        if (p.x > maxX) maxX = p.x;
        if (p.y < minY) minY = p.y;
        if (p.y > maxY) maxY = p.y;
    }
    const double count = static_cast<double>(lines.size());
    SetLabelPoint(sumX / count, sumY / count);
    vertices.push_back(vertices.front());
    MoveLabelInside(vertices, minX, minY, maxX, maxY);
    return kDone;
}

void Lot::MoveLabelInside(std::span<const WorldPoint> vertices, double minX, double minY,
                          double maxX, double maxY) {
    const double x0 = m_labelEasting;
    const double y0 = m_labelNorthing;
    if (IsPointOutsidePolygon(x0, y0, vertices) == 0) return;
    const double steps[4][2] = {{kLabelStep, 0}, {-kLabelStep, 0}, {0, kLabelStep}, {0, -kLabelStep}};
    for (const auto& step : steps) {
        double x = x0;
        double y = y0;
        for (int n = 1; n <= kMaxLabelSteps; ++n) {
            x += step[0];
            y += step[1];
            if (!(x > minX && x < maxX && y > minY && y < maxY)) break;
            if (IsPointOutsidePolygon(x, y, vertices) == 0 || n == kMaxLabelSteps) {
                SetLabelPoint(x, y);
                return;
            }
        }
    }
}

int16_t Lot::IsPointOutsidePolygon(double x, double y, std::span<const WorldPoint> vertices) {
    const size_t n = vertices.size();
    size_t crossings = 0;
    for (size_t i = 0; i < n; ++i) {
        const WorldPoint& a = vertices[i];
        const WorldPoint& b = vertices[(i + 1) % n];
        if (a.y == b.y) continue;
        const WorldPoint& low = a.y < b.y ? a : b;
        const WorldPoint& high = a.y < b.y ? b : a;
        // Half-open at the upper end, so a vertex level with the point is
        // counted once, by the edge that leaves it upwards.
        if (!(low.y <= y && high.y > y)) continue;
        const double crossX = (y - low.y) * (high.x - low.x) / (high.y - low.y) + low.x;
        if (crossX < x) ++crossings;
    }
    return crossings % 2 == 0 ? 1 : 0;
}

bool Lot::BuildRing(std::vector<WorldPoint>& ring) const {
    ring.clear();
    RouteComputation route(kRouteLot);
    if (!route.SetRouteSilently(GetRouteText())) return false;
    const RouteHeader& header = *route.GetHeader();
    if (!header.m_startPoint) return false;
    ring.reserve(static_cast<size_t>(header.m_legCount) + 1);
    ring.push_back({header.m_startPoint->m_easting, header.m_startPoint->m_northing, 0});
    for (const RouteLeg* leg = header.m_firstLeg; leg && leg->m_next; leg = leg->m_next)
        if (leg->m_toPoint) ring.push_back({leg->m_toPoint->m_easting, leg->m_toPoint->m_northing, 0});
    ring.push_back(ring.front());
    return true;
}

int16_t Lot::ContainsPointTest(double x, double y) const {
    const uint64_t generation = JobGeneration::Current();
    if (m_ring.generation != generation) {
        // The generation is read before the build, so a build that changed
        // anything is followed by another one rather than trusted.
        m_ring.usable = BuildRing(m_ring.vertices);
        m_ring.generation = generation;
        m_ring.boxed = false;
        if (m_ring.usable) {
            const WorldPoint& first = m_ring.vertices.front();
            m_ring.minX = m_ring.maxX = first.x;
            m_ring.minY = m_ring.maxY = first.y;
            bool finite = true;
            for (const WorldPoint& p : m_ring.vertices) {
                finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
                m_ring.minX = std::min(m_ring.minX, p.x);
                m_ring.maxX = std::max(m_ring.maxX, p.x);
                m_ring.minY = std::min(m_ring.minY, p.y);
                m_ring.maxY = std::max(m_ring.maxY, p.y);
            }
            m_ring.boxed = finite;
        }
    }
    if (!m_ring.usable) return 1;
    if (m_ring.boxed) {
        // Below the lowest or at or above the highest vertex no edge is
        // counted (edges are half-open at the upper end). Left of the ring
        // no crossing lies before the point; right of it every edge at this
        // height does, and a closed ring has an even number of them. The
        // margin covers the rounding of the crossing's x.
        if (y < m_ring.minY || y >= m_ring.maxY) return 1;
        const double margin = 1e-9 * (std::fabs(m_ring.minX) + std::fabs(m_ring.maxX) + 1.0);
        if (x < m_ring.minX - margin || x > m_ring.maxX + margin) return 1;
    }
    return IsPointOutsidePolygon(x, y, m_ring.vertices);
}
