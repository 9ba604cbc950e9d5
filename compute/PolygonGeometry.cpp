#include "compute/PolygonGeometry.h"

#include <cmath>
#include <cstddef>

namespace {

// Thresholds of the array tests: an edge this narrow in easting is taken as
// vertical, one this flat in northing as horizontal.
constexpr double kVerticalTolerance = 1e-6;
constexpr double kHorizontalTolerance = 0.0001;

// Half-open rule: an edge straddles the northing when exactly one of its
// ends lies above it. A corner on the northing is then counted once for
// the edge leaving it upwards, never twice and never for a flat edge.
bool Straddles(double ya, double yb, double y) { return (ya > y) != (yb > y); }

// Easting where the edge meets the northing y, taken from the end of
// smaller northing so the answer does not depend on the edge's direction.
double CrossingEasting(double xa, double ya, double xb, double yb, double y) {
    const bool aLow = ya <= yb;
    const double loX = aLow ? xa : xb;
    const double loY = aLow ? ya : yb;
    const double hiX = aLow ? xb : xa;
    const double hiY = aLow ? yb : ya;
    return (y - loY) * (hiX - loX) / (hiY - loY) + loX;
}

bool Between(double v, double a, double b) {
    return a <= b ? a <= v && v <= b : b <= v && v <= a;
}

}  // namespace

int16_t PolygonGeometry::AddEdges(const double* eastings, const double* northings,
                                  int32_t count) {
    for (int32_t i = 0; i + 1 < count; ++i)
        AddWorkSegment(eastings[i], northings[i], eastings[i + 1], northings[i + 1]);
    return 1;
}

int16_t PolygonGeometry::ContainsPoint(double x, double y) const {
    int32_t crossings = 0;
    for (const auto& element : GetElements()) {
        if (element->GetType() != kGeoLine) continue;
        const auto& edge = static_cast<const GLine&>(*element);
        double x1, y1, x2, y2;
        edge.GetEnds(x1, y1, x2, y2);
        if (!Straddles(y1, y2, y)) continue;
        if (CrossingEasting(x1, y1, x2, y2, y) <= x) ++crossings;
    }
    return crossings % 2 == 1 ? 1 : 0;
}

int16_t PolygonGeometry::SegmentCrossesEdge(double& x1, double& y1, double x2, double y2) {
    if (!m_workLine.SetSegment(x1, y1, x2, y2)) return 0;
    for (const auto& element : GetElements()) {
        if (element->GetType() != kGeoLine) continue;
        const auto& edge = static_cast<const GLine&>(*element);
        double ix = 0.0;
        double iy = 0.0;
        // Both segments are taken between their ends, so a crossing found
        // lies within the given segment and within the edge.
        if (IntersectSegments(m_workLine, edge, ix, iy)) {
            x1 = ix;
            y1 = iy;
            return 1;
        }
    }
    return 0;
}

int16_t PolygonGeometry::AddClosedQuadEdges(std::span<const WorldPoint> points) {
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (!AddWorkSegment(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y))
            return 0;
    }
    if (n >= 2) AddWorkSegment(points[n - 1].x, points[n - 1].y, points[0].x, points[0].y);
    return 1;
}

int16_t PolygonGeometry::ContainsPointInArray(std::span<const WorldPoint> points, double x,
                                              double y) {
    const std::size_t n = points.size();
    int32_t crossings = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const WorldPoint& a = points[i];
        const WorldPoint& b = points[i + 1 < n ? i + 1 : 0];
        if (!Straddles(a.y, b.y, y)) continue;
        if (std::fabs(a.x - b.x) <= kVerticalTolerance) {
            if (a.x < x) ++crossings;
        } else if (std::fabs(a.y - b.y) <= kHorizontalTolerance) {
            continue;
        } else if (CrossingEasting(a.x, a.y, b.x, b.y, y) < x) {
            ++crossings;
        }
    }
    return crossings % 2 == 1 ? 1 : 0;
}

int16_t PolygonGeometry::FindCrossedEdge(std::span<const WorldPoint> points, double x, double y,
                                         double& edgeX1, double& edgeY1, double& edgeX2,
                                         double& edgeY2) {
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const WorldPoint& a = points[i];
        const WorldPoint& b = points[i + 1 < n ? i + 1 : 0];
        bool hit = false;
        if (std::fabs(a.x - b.x) <= kVerticalTolerance) {
            hit = a.x < x && Between(y, a.y, b.y);
        } else if (std::fabs(a.y - b.y) <= kHorizontalTolerance) {
            hit = a.y < y && Between(x, a.x, b.x);
        } else {
            hit = Between(y, a.y, b.y) && CrossingEasting(a.x, a.y, b.x, b.y, y) < x;
        }
        if (hit) {
            edgeX1 = a.x;
            edgeY1 = a.y;
            edgeX2 = b.x;
            edgeY2 = b.y;
            return 1;
        }
    }
    return 0;
}
