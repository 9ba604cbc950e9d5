// World rectangle: the point test and line clipping, run as one table over
// both clipping forms.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "plan/ClipRect.h"

namespace {

using Segment = std::array<double, 4>;

// Hands the corners on unsorted, so a test can name any two opposite corners and leave the sorting
// to SetFromCorners.
ClipRect Rect(double x1, double y1, double x2, double y2) {
    ClipRect rect;
    rect.SetFromCorners(x1, y1, x2, y2);
    return rect;
}

TEST(ClipRect, CornersInAnyOrderAndReset) {
    // All three name the same rectangle. The third pairs the small x with the large y, so it
    // passes only if x and y are sorted separately; sorting whole points would not do. Top is the
    // larger y.
    for (const ClipRect& rect : {Rect(0, 0, 10, 8), Rect(10, 8, 0, 0), Rect(0, 8, 10, 0)}) {
        EXPECT_EQ(rect.GetLeft(), 0.0);
        EXPECT_EQ(rect.GetRight(), 10.0);
        EXPECT_EQ(rect.GetBottom(), 0.0);
        EXPECT_EQ(rect.GetTop(), 8.0);
    }
    // No side starts at zero, so each zero read below must come from Reset.
    ClipRect rect = Rect(-3, -4, 5, 6);
    rect.Reset();
    EXPECT_EQ(rect.GetLeft(), 0.0);
    EXPECT_EQ(rect.GetTop(), 0.0);
    EXPECT_EQ(rect.GetRight(), 0.0);
    EXPECT_EQ(rect.GetBottom(), 0.0);
}

TEST(ClipRect, PointsOnTheEdgesAreInside) {
    const ClipRect rect = Rect(0, 0, 10, 10);
    struct Case {
        double x, y;
        int16_t result;
    };
    // The edges are closed and compared without tolerance: 10 is inside while 10 + 1e-12, still a
    // distinct double, is outside. Each side has its own near miss, so a single wrong comparison
    // shows up.
    const Case cases[] = {
        {5, 5, kClipInside},        {0, 0, kClipInside},         {10, 10, kClipInside},
        {10, 0, kClipInside},       {0, 10, kClipInside},        {10 + 1e-12, 5, kClipOutside},
        {-1e-12, 5, kClipOutside},  {5, 10 + 1e-12, kClipOutside}, {5, -1e-12, kClipOutside},
        {-1, -1, kClipOutside},     {11, 11, kClipOutside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rect.ClassifyPoint(c.x, c.y), c.result) << c.x << ", " << c.y;
    // A default rectangle is the single point (0, 0), not an empty set: closed edges make it
    // contain the origin and nothing 1e-12 beside it.
    const ClipRect empty;
    EXPECT_EQ(empty.ClassifyPoint(0, 0), kClipInside);
    EXPECT_EQ(empty.ClassifyPoint(1e-12, 0), kClipOutside);
}

TEST(ClipRect, ClipsSegmentsInTheCallersOrder) {
    const ClipRect square = Rect(0, 0, 10, 10);
    struct Case {
        std::string what;
        ClipRect rect;
        Segment in;
        int16_t result;
        Segment out;  // when inside
        double tolerance;
    };
    // Tolerance 0 demands exact ends. The diagonal rises 15 over 20, or 0.75 per unit: at x = 0 it
    // is at -3 + 5 * 0.75 = 0.75, at x = 10 at 8.25. Both corner rows have slope 1: the miss
    // reaches x = 0 at y = 11, above the top, while the touch arrives at exactly 10 and shrinks to
    // one point.
    const Case cases[] = {
        {"inside", square, {2, 3, 5, 6}, kClipInside, {2, 3, 5, 6}, 0},
        {"on the bottom edge", square, {0, 0, 10, 0}, kClipInside, {0, 0, 10, 0}, 0},
        {"on the right edge", square, {10, 2, 10, 8}, kClipInside, {10, 2, 10, 8}, 0},
        {"just right of it", square, {10 + 1e-12, 2, 10 + 1e-12, 8}, kClipOutside, {}, 0},
        {"both ends left", square, {-5, 1, -1, 9}, kClipOutside, {}, 0},
        {"both ends above", square, {-5, 11, 15, 12}, kClipOutside, {}, 0},
        // Below-left to above-right: cut on the left and the right edge.
        {"diagonal", square, {-5, -3, 15, 12}, kClipInside, {0, 0.75, 10, 8.25}, 1e-12},
        {"diagonal reversed", square, {15, 12, -5, -3}, kClipInside, {10, 8.25, 0, 0.75}, 1e-12},
        {"horizontal through", square, {-5, 4, 15, 4}, kClipInside, {0, 4, 10, 4}, 0},
        {"vertical through, downward", square, {3, 20, 3, -20}, kClipInside, {3, 10, 3, 0}, 0},
        {"one end outside", square, {5, 5, 5, 12}, kClipInside, {5, 5, 5, 10}, 0},
        {"outside end first", square, {5, 12, 5, 5}, kClipInside, {5, 10, 5, 5}, 0},
        // Left and above, passing beyond the upper-left corner.
        {"corner miss", square, {-6, 5, 5, 16}, kClipOutside, {}, 0},
        {"corner touch", square, {-5, 5, 5, 15}, kClipInside, {0, 10, 0, 10}, 1e-12},
        {"reset: through the origin", ClipRect(), {-1, -1, 1, 1}, kClipInside, {0, 0, 0, 0}, 0},
        {"reset: across it", ClipRect(), {-1, 1, 1, -1}, kClipInside, {0, 0, 0, 0}, 0},
        {"reset: beside it", ClipRect(), {1, 1, 2, 2}, kClipOutside, {}, 0},
        {"reset: passing by", ClipRect(), {-1, 0.5, 1, 1.5}, kClipOutside, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ClipLine moves the ends in place, so it gets a copy; c.in is needed again for
        // ClipSegment.
        Segment line = c.in;
        EXPECT_EQ(c.rect.ClipLine(line[0], line[1], line[2], line[3]), c.result);
        Segment record = c.in;
        // Values no row expects, so that any write to the output after a miss is noticed.
        const Segment untouched = {99, 98, 97, 96};
        Segment out = untouched;
        EXPECT_EQ(c.rect.ClipSegment(record, out), c.result);
        // A miss must leave the output alone. The loop below is skipped because these rows have no
        // expected ends, only zeros from the empty braces.
        if (c.result == kClipOutside) {
            EXPECT_EQ(out, untouched);
            continue;
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(line[i], c.out[i], c.tolerance) << i;
            // Compared exactly even where the table allows 1e-12: both forms must arrive at the
            // same numbers, not just close ones.
            EXPECT_EQ(out[i], line[i]) << i;
        }
    }
}

}  // namespace
