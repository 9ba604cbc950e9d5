// Work segments of the construction geometry: their normal form, the
// refusal of coinciding ends, the end-point box, and the crossing of two
// segments.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drawing/GLine.h"
#include "drawing/GeometryObj.h"

namespace {

TEST(WorkSegment, NormalFormFootAndDirection) {
    GLine line;
    ASSERT_EQ(line.SetSegment(2.0, 1.0, 5.0, 5.0), 1);
    EXPECT_EQ(line.GetType(), kGeoLine);
    EXPECT_EQ(line.GetLimited(), 1);
    double a, b, c;
    line.GetNormalForm(a, b, c);
    // Unit normal (-4, 3) / 5; both ends lie on the line.
    EXPECT_NEAR(a, -0.8, 1e-15);
    EXPECT_NEAR(b, 0.6, 1e-15);
    EXPECT_NEAR(a * 2.0 + b * 1.0 + c, 0.0, 1e-14);
    EXPECT_NEAR(a * 5.0 + b * 5.0 + c, 0.0, 1e-14);
    // The direction runs from the first end to the second.
    double dx, dy;
    line.GetDirection(dx, dy);
    EXPECT_NEAR(dx, 0.6, 1e-15);
    EXPECT_NEAR(dy, 0.8, 1e-15);
    // The foot is on the line and its vector from the origin is normal to it.
    double fx, fy;
    line.GetFoot(fx, fy);
    EXPECT_NEAR(a * fx + b * fy + c, 0.0, 1e-14);
    EXPECT_NEAR(fx * dx + fy * dy, 0.0, 1e-14);
    double x1, y1, x2, y2;
    line.GetEnds(x1, y1, x2, y2);
    EXPECT_EQ(x1, 2.0);
    EXPECT_EQ(y1, 1.0);
    EXPECT_EQ(x2, 5.0);
    EXPECT_EQ(y2, 5.0);
}

TEST(WorkSegment, EndsCloserThanTheToleranceAreRefused) {
    GLine line;
    ASSERT_EQ(line.SetSegment(0.0, 0.0, 1.0, 0.0), 1);
    // 5e-6 m apart: squared length 2.5e-11 is below 1e-10.
    EXPECT_EQ(line.SetSegment(412345.0, 298765.0, 412345.000005, 298765.0), 0);
    EXPECT_EQ(line.GetX2(), 1.0);  // the refused call changed nothing
    // 2e-5 m apart is a line.
    EXPECT_EQ(line.SetSegment(0.0, 0.0, 0.0, 2e-5), 1);

    GeometryObj store;
    EXPECT_EQ(store.AddWorkSegment(3.0, 4.0, 3.0, 4.0), nullptr);
    EXPECT_EQ(store.GetElementCount(), 0u);
    GLine* first = store.AddWorkSegment(0.0, 0.0, 1.0, 1.0);
    GLine* second = store.AddWorkSegment(1.0, 1.0, 2.0, 0.0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(store.GetElementCount(), 2u);
    EXPECT_EQ(store.GetElements()[0].get(), first);  // creation order
    EXPECT_EQ(store.GetElements()[1].get(), second);
}

TEST(WorkSegment, EndPointBoxIncludesItsBorders) {
    GLine line;
    ASSERT_EQ(line.SetSegment(10.0, 5.0, 2.0, 8.0), 1);
    struct Case {
        double x, y;
        int16_t inside;
    };
    const std::vector<Case> cases = {
        {6.0, 6.0, 1},  {2.0, 5.0, 1},  {10.0, 8.0, 1},   // corners of the box
        {1.99, 6.0, 0}, {10.01, 6.0, 0}, {6.0, 4.99, 0}, {6.0, 8.01, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(line.IsWithinSegmentBox(c.x, c.y), c.inside) << c.x << "," << c.y;
}

// A level or upright segment has a box of no height or width; the crossing
// points computed on it may stray from it by rounding alone and must still
// count.
TEST(WorkSegment, LevelAndUprightSegmentsMeetACircleTheyCross) {
    struct Case {
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {50.0, 500.0, 350.0, 500.0},
        {200.0, 350.0, 200.0, 650.0},
        {412345.678, 301234.5, 412845.678, 301234.5},
    };
    for (const Case& c : cases) {
        GLine line;
        ASSERT_EQ(line.SetSegment(c.x1, c.y1, c.x2, c.y2), 1);
        GCircle circle;
        circle.Set((c.x1 + c.x2) / 2.0 + 0.3, (c.y1 + c.y2) / 2.0 + 0.3, 20.0);
        double x1, y1, x2, y2;
        int16_t count = 0;
        EXPECT_EQ(GeometryObj::IntersectLineCircle(line, circle, x1, y1, x2, y2, count), 1);
        EXPECT_EQ(count, 2) << c.x1 << "," << c.y1;
    }
}

TEST(SegmentCrossing, Table) {
    struct Case {
        const char* what;
        double x1, y1, x2, y2, x3, y3, x4, y4;
        int16_t found;
        double x, y;
    };
    const std::vector<Case> cases = {
        {"crossing", 0, 0, 10, 10, 0, 10, 10, 0, 1, 5, 5},
        {"touching at an end", 0, 0, 10, 0, 10, -5, 10, 5, 1, 10, 0},
        {"T at the other's end", 0, 0, 4, 4, 4, 4, 8, 0, 1, 4, 4},
        {"lines cross outside both", 0, 0, 1, 1, 5, 0, 4, 1, 0, 0, 0},
        {"beyond the first segment", 0, 0, 1, 0, 5, -1, 5, 1, 0, 0, 0},
        {"beyond the second segment", 0, 0, 10, 0, 5, 1, 5, 2, 0, 0, 0},
        {"parallel", 0, 0, 10, 0, 0, 1, 10, 1, 0, 0, 0},
        {"collinear overlapping", 0, 0, 10, 0, 5, 0, 15, 0, 0, 0, 0},
        {"real grid coordinates", 412300, 298700, 412400, 298800, 412300, 298800, 412400,
         298700, 1, 412350, 298750},
    };
    for (const Case& c : cases) {
        double x = -1.0;
        double y = -2.0;
        const int16_t found =
            IntersectSegments(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, x, y);
        EXPECT_EQ(found, c.found) << c.what;
        if (c.found) {
            EXPECT_NEAR(x, c.x, 1e-9) << c.what;
            EXPECT_NEAR(y, c.y, 1e-9) << c.what;
        } else {
            EXPECT_EQ(x, -1.0) << c.what;  // outs untouched without a crossing
            EXPECT_EQ(y, -2.0) << c.what;
        }

        // The store's test on two work lines answers the same.
        GLine l1, l2;
        ASSERT_EQ(l1.SetSegment(c.x1, c.y1, c.x2, c.y2), 1);
        ASSERT_EQ(l2.SetSegment(c.x3, c.y3, c.x4, c.y4), 1);
        double sx = -1.0, sy = -2.0;
        EXPECT_EQ(GeometryObj::IntersectSegments(l1, l2, sx, sy), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(sx, x) << c.what;
            EXPECT_EQ(sy, y) << c.what;
        }
    }
}

}  // namespace
