// Point and segment tests against closed outlines, through the edge store
// and through the array tests; none of them needs a drawing window.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compute/PolygonGeometry.h"
#include "drawing/GLine.h"
#include "model/ActiveView.h"

namespace {

using Ring = std::vector<WorldPoint>;

Ring Shifted(const Ring& ring, double dx, double dy) {
    Ring out;
    for (const WorldPoint& p : ring) out.push_back({p.x + dx, p.y + dy, 0.0});
    return out;
}

Ring ClosedRing(Ring ring) {
    ring.push_back(ring.front());
    return ring;
}

void AddEdgesOf(PolygonGeometry& geometry, const Ring& ring) {
    std::vector<double> xs, ys;
    for (const WorldPoint& p : ring) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    ASSERT_EQ(geometry.AddEdges(xs.data(), ys.data(), static_cast<int32_t>(xs.size())), 1);
}

const Ring kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// Corners left and right on the northing of the centre: the outline passes
// from one side of that northing to the other at both.
const Ring kDiamond = {{0, -10}, {10, 0}, {0, 10}, {-10, 0}};
// A notch from above whose bottom corner (5, 5) is a low point: both edges
// meeting there lie above it.
const Ring kNotch = {{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}};
// Full width below northing 5, only the east half above: a flat edge runs
// west from (5, 5) on that northing.
const Ring kStep = {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 5}, {0, 5}};

struct ContainsCase {
    std::string what;
    Ring ring;  // corners, without the repeated first one
    double x, y;
    int16_t byEdges;  // ContainsPoint over the closed ring
    int16_t byArray;  // ContainsPointInArray
};

TEST(PolygonContains, EdgesAndArrayTable) {
    const double e = 412345.0;
    const double n = 298765.0;
    const std::vector<ContainsCase> cases = {
        {"centre of a square", kSquare, 5, 5, 1, 1},
        {"east of a square", kSquare, 15, 5, 0, 0},
        {"north of a square", kSquare, 5, 15, 0, 0},
        // A point on a vertical edge: the store counts the edge (crossing at
        // the point itself), the array test only edges strictly west.
        {"on the west edge", kSquare, 0, 5, 1, 0},
        {"on the east edge", kSquare, 10, 5, 0, 1},
        // Northing of a corner where the outline changes sides: counted once.
        {"diamond east of the west corner", kDiamond, -5, 0, 1, 1},
        {"diamond west of the east corner", kDiamond, 5, 0, 1, 1},
        {"diamond beyond the east corner", kDiamond, 12, 0, 0, 0},
        {"diamond beyond the west corner", kDiamond, -12, 0, 0, 0},
        // Northing of a low corner: counted twice, or not at all.
        {"beside a notch's bottom", kNotch, 8, 5, 1, 1},
        {"west of a notch's bottom", kNotch, 2, 5, 1, 1},
        {"east of the notch outline", kNotch, 12, 5, 0, 0},
        // A flat edge on the point's northing is no crossing.
        {"east of a flat edge", kStep, 8, 5, 1, 1},
        {"inside the lower part", kStep, 2, 2, 1, 1},
        {"above the lower part", kStep, 2, 7, 0, 0},
        // Outlines in grid coordinates, far from any window shown.
        {"square in grid coordinates", Shifted(kSquare, e, n), e + 5, n + 5, 1, 1},
        {"diamond in grid coordinates", Shifted(kDiamond, e, n), e + 5, n, 1, 1},
        {"outside in grid coordinates", Shifted(kSquare, e, n), e - 5, n + 5, 0, 0},
    };
    for (const ContainsCase& c : cases) {
        PolygonGeometry geometry;
        AddEdgesOf(geometry, ClosedRing(c.ring));
        EXPECT_EQ(geometry.ContainsPoint(c.x, c.y), c.byEdges) << c.what;
        EXPECT_EQ(PolygonGeometry::ContainsPointInArray(c.ring, c.x, c.y), c.byArray) << c.what;
        // The array test closes the ring itself, so a repeated first point
        // changes nothing.
        EXPECT_EQ(PolygonGeometry::ContainsPointInArray(ClosedRing(c.ring), c.x, c.y), c.byArray)
            << c.what << " (closed)";
    }
}

TEST(PolygonContains, EdgesAreNotClosedByTheStore) {
    PolygonGeometry open;
    AddEdgesOf(open, kSquare);  // the side from (0, 10) back to (0, 0) is missing
    EXPECT_EQ(open.GetElementCount(), 3u);
    EXPECT_EQ(open.ContainsPoint(5, 5), 0);
    PolygonGeometry closed;
    AddEdgesOf(closed, ClosedRing(kSquare));
    EXPECT_EQ(closed.GetElementCount(), 4u);
    EXPECT_EQ(closed.ContainsPoint(5, 5), 1);
    // Coinciding neighbours make no edge.
    PolygonGeometry doubled;
    AddEdgesOf(doubled, {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    EXPECT_EQ(doubled.GetElementCount(), 4u);
    EXPECT_EQ(doubled.ContainsPoint(5, 5), 1);
}

TEST(PolygonContains, ArrayThresholdsForVerticalAndFlatEdges) {
    // West side leaning by 5e-7 m: taken as vertical at the easting of its
    // first end (5e-7), which is not west of a point at 3e-7.
    const Ring leaning = {{0, 0}, {10, 0}, {10, 10}, {5e-7, 10}};
    EXPECT_EQ(PolygonGeometry::ContainsPointInArray(leaning, 3e-7, 5), 0);
    // Leaning by 2e-6 it is an ordinary edge crossing at 1e-6.
    const Ring wider = {{0, 0}, {10, 0}, {10, 10}, {2e-6, 10}};
    EXPECT_EQ(PolygonGeometry::ContainsPointInArray(wider, 1.5e-6, 5), 1);
    // An edge rising by 0.00005 m is flat and never counts, even across the
    // point's northing: east of the outline only its east side is counted.
    const Ring flat = {{0, 0}, {10, 0}, {10, 5.00005}, {-10, 5}, {-10, 0}};
    EXPECT_EQ(PolygonGeometry::ContainsPointInArray(flat, 20, 5.00002), 1);
    EXPECT_EQ(PolygonGeometry::ContainsPointInArray(flat, 20, 2.5), 0);
}

TEST(PolygonCrossedEdge, ClosingEdgeIsTakenWithoutARepeatedPoint) {
    // Exactly three points: the closing edge (0, 10)-(0, 0) is read from
    // the first point, nothing is written beyond the array.
    const std::vector<WorldPoint> triangle = {{0, 0}, {10, 5}, {0, 10}};
    double x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    ASSERT_EQ(PolygonGeometry::FindCrossedEdge(triangle, 5, 5, x1, y1, x2, y2), 1);
    EXPECT_EQ(x1, 0.0);
    EXPECT_EQ(y1, 10.0);
    EXPECT_EQ(x2, 0.0);
    EXPECT_EQ(y2, 0.0);

    // A flat edge counts when it lies south of the point and spans its
    // easting; the first edge hit wins.
    const std::vector<WorldPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    ASSERT_EQ(PolygonGeometry::FindCrossedEdge(square, 5, 5, x1, y1, x2, y2), 1);
    EXPECT_EQ(x1, 0.0);
    EXPECT_EQ(y1, 0.0);
    EXPECT_EQ(x2, 10.0);
    EXPECT_EQ(y2, 0.0);

    x1 = y1 = x2 = y2 = -1;
    EXPECT_EQ(PolygonGeometry::FindCrossedEdge(square, -5, -5, x1, y1, x2, y2), 0);
    EXPECT_EQ(x1, -1.0);
    EXPECT_EQ(y2, -1.0);
}

TEST(PolygonSegment, CrossingsMustLieWithinTheSegment) {
    const double e = 412345.0;
    const double n = 298765.0;
    struct Case {
        std::string what;
        double x1, y1, x2, y2;
        int16_t crossed;
        double x, y;  // the crossing, or the given first point
    };
    const std::vector<Case> cases = {
        {"leaves through the east side", 5, 5, 15, 5, 1, 10, 5},
        {"enters from the south", 5, -5, 5, 5, 1, 5, 0},
        // The line through the segment crosses both sides west of its lower
        // end: no crossing within the segment.
        {"east of the square, pointing away", 12, 5, 20, 5, 0, 12, 5},
        {"south of the square, pointing away", 5, -20, 5, -12, 0, 5, -20},
        {"wholly inside", 2, 2, 8, 8, 0, 2, 2},
        {"ends at a corner", 5, 5, 10, 10, 1, 10, 10},
        {"shorter than 1e-5 m", 10, 5, 10.000001, 5, 0, 10, 5},
    };
    for (bool grid : {false, true}) {
        const double dx = grid ? e : 0.0;
        const double dy = grid ? n : 0.0;
        PolygonGeometry geometry;
        AddEdgesOf(geometry, ClosedRing(Shifted(kSquare, dx, dy)));
        for (const Case& c : cases) {
            double x = c.x1 + dx;
            double y = c.y1 + dy;
            EXPECT_EQ(geometry.SegmentCrossesEdge(x, y, c.x2 + dx, c.y2 + dy), c.crossed)
                << c.what << (grid ? " (grid)" : "");
            EXPECT_NEAR(x, c.x + dx, 1e-9) << c.what;
            EXPECT_NEAR(y, c.y + dy, 1e-9) << c.what;
        }
    }
}

TEST(PolygonQuadEdges, ClosesFromTheLastPointGiven) {
    struct Case {
        Ring points;
        int16_t answer;
        std::size_t edges;
    };
    const std::vector<Case> cases = {
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, 4},
        {{{0, 0}, {10, 0}, {5, 8}}, 1, 3},  // three corners: closes from the third
        {{{0, 0}, {10, 0}, {10, 0}, {0, 10}}, 0, 1},  // stops at the coinciding pair
    };
    for (const Case& c : cases) {
        PolygonGeometry geometry;
        EXPECT_EQ(geometry.AddClosedQuadEdges(c.points), c.answer);
        ASSERT_EQ(geometry.GetElementCount(), c.edges);
        if (c.answer != 1) continue;
        const auto& last = static_cast<const GLine&>(*geometry.GetElements().back());
        EXPECT_EQ(last.GetX1(), c.points.back().x);
        EXPECT_EQ(last.GetY1(), c.points.back().y);
        EXPECT_EQ(last.GetX2(), c.points.front().x);
        EXPECT_EQ(last.GetY2(), c.points.front().y);
        EXPECT_EQ(geometry.ContainsPoint(5, 3), 1);
    }
}

}  // namespace
