#pragma once
// Point and segment tests against a closed outline given by its corner
// points. The object form keeps the outline's edges as work segments and is
// built once per outline, then asked many times; the two array forms need no
// object state. Nothing here depends on a drawing window.

#include <cstdint>
#include <span>

#include "drawing/GLine.h"
#include "drawing/GeometryObj.h"
#include "model/ActiveView.h"

class PolygonGeometry : public GeometryObj {
public:
    PolygonGeometry() = default;
    ~PolygonGeometry() override = default;

    // An edge from each point to the next; the outline is not closed here,
    // so a closed outline repeats its first point at the end. Edges whose
    // ends coincide are dropped. Always 1.
    int16_t AddEdges(const double* eastings, const double* northings, int32_t count);

    // 1 when (x, y) lies inside the edges added: even-odd count of the edges
    // that straddle the point's northing (exactly one end above it) and
    // cross it at or west of the point. A point on a vertical edge counts
    // that edge.
    int16_t ContainsPoint(double x, double y) const;

    // 1 when the segment (x1, y1)-(x2, y2) crosses an edge; (x1, y1) then
    // hold the first crossing found. 0 when none is crossed or the segment
    // is shorter than 1e-5 m; (x1, y1) are then left as given.
    int16_t SegmentCrossesEdge(double& x1, double& y1, double x2, double y2);

    // Edges between consecutive points and one closing edge from the last
    // point back to the first. 0 at the first coinciding pair of consecutive
    // points (the edges before it stay), else 1.
    int16_t AddClosedQuadEdges(std::span<const WorldPoint> points);

    // Crossing test on a ring of points closed from the last point to the
    // first: an edge counts when exactly one end lies above the point's
    // northing and it crosses strictly west of the point; edges whose
    // eastings differ by at most 1e-6 are vertical, the others whose
    // northings differ by at most 0.0001 are horizontal and never count.
    // The array is only read.
    static int16_t ContainsPointInArray(std::span<const WorldPoint> points, double x, double y);

    // The first edge of the closed ring hit west of the point: 1 with its
    // end points, else 0 (outs unchanged).
    static int16_t FindCrossedEdge(std::span<const WorldPoint> points, double x, double y,
                                   double& edgeX1, double& edgeY1, double& edgeX2,
                                   double& edgeY2);

private:
    GLine m_workLine;
};
