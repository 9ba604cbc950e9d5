// Spline curves: corner points of sharp turns, steps per paper millimetre,
// closed chains, the cap on the number of points and the short and
// scale-less inputs.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "plan/Spline.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

constexpr double kFullTurn = 6.283185307180286;

// Runs the curve as line features do, with both switches on.
Points Curve(const Points& vertices, double scale, size_t room = kMaxSplinePoints) {
    std::vector<RoutePoint> input;
    for (const auto& [x, y] : vertices) input.emplace_back(x, y);
    std::vector<RoutePoint> output(room);
    auto count = static_cast<int32_t>(input.size());
    EXPECT_EQ(ComputeSpline(input, output, 1, 1, scale, count), 1);
    Points curve;
    for (int32_t i = 0; i < count; ++i)
        curve.emplace_back(output[i].m_easting, output[i].m_northing);
    return curve;
}

std::vector<SplineNode> Chain(const Points& vertices) {
    std::vector<SplineNode> chain;
    for (const auto& [x, y] : vertices) chain.push_back(SplineNode{x, y});
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        chain[i].d = ChordDirection(chain[i], chain[i + 1]);
    return chain;
}

bool Contains(const Points& curve, double x, double y) {
    for (const auto& [cx, cy] : curve)
        if (cx == x && cy == y) return true;
    return false;
}

// Direction of travel from one curve point to another, radians from east.
double Heading(const std::pair<double, double>& from, const std::pair<double, double>& to) {
    return std::atan2(to.second - from.second, to.first - from.first);
}

TEST(Spline, ChordDirectionsAndAngleDifferences) {
    const SplineNode origin{0, 0};
    struct Direction {
        double x, y, bearing;
    };
    const Direction directions[] = {
        {0, 1, 0.0},
        {1, 0, std::numbers::pi / 2},
        {0, -1, std::numbers::pi},
        {-1, 0, kFullTurn - std::numbers::pi / 2},
        {1, 1, std::numbers::pi / 4},
        {0, 0, 0.0},  // no difference at all: north
    };
    for (const Direction& d : directions)
        EXPECT_NEAR(ChordDirection(origin, SplineNode{d.x, d.y}), d.bearing, 1e-9)
            << d.x << ", " << d.y;
    // Equal northings still give a bearing.
    EXPECT_GT(ChordDirection(origin, SplineNode{-5, 0}), std::numbers::pi);

    EXPECT_DOUBLE_EQ(AngleDifference(1.0, 2.0), 1.0);
    EXPECT_DOUBLE_EQ(AngleDifference(2.0, 1.0), 1.0 + kFullTurn - 2.0);
    EXPECT_EQ(AngleDifference(1.5, 1.5), 0.0);
}

TEST(Spline, SharpTurnsGetCornerPoints) {
    // Turns of 60 and 75 degrees either way after a chord running north.
    auto turn = [](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return Chain({{0, 0}, {0, 10}, {10 * std::sin(a), 10 + 10 * std::cos(a)}});
    };
    struct Case {
        double degrees;
        size_t nodes;
    };
    const Case cases[] = {{0, 3}, {60, 3}, {-60, 3}, {69, 3}, {75, 5}, {-75, 5}, {90, 5},
                          {-170, 5}};
    for (const Case& c : cases) {
        std::vector<SplineNode> chain = turn(c.degrees);
        RefineSplineCorners(chain);
        EXPECT_EQ(chain.size(), c.nodes) << c.degrees;
    }

    // The right angle at (1, 1): corner points a quarter chord off, pushed
    // out, with their chords' bearings.
    std::vector<SplineNode> chain = Chain({{0, 0}, {1, 1}, {2, 0}});
    RefineSplineCorners(chain);
    ASSERT_EQ(chain.size(), 5u);
    const double expected[5][2] = {
        {0, 0}, {0.6464466, 0.8535534}, {1, 1}, {1.3535534, 0.8535534}, {2, 0}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(chain[i].x, expected[i][0], 1e-7) << i;
        EXPECT_NEAR(chain[i].y, expected[i][1], 1e-7) << i;
    }
    for (size_t i = 0; i + 1 < 5; ++i)
        EXPECT_DOUBLE_EQ(chain[i].d, ChordDirection(chain[i], chain[i + 1])) << i;
}

TEST(Spline, CurvesThroughEveryVertex) {
    struct Case {
        std::string what;
        Points vertices;
        double scale;
        size_t count;
    };
    const Case cases[] = {
        // 5 m chords at 1:1000: five steps each.
        {"collinear", {{0, 0}, {5, 0}, {10, 0}}, 1000, 11},
        // 10 m at 1:500 is 20 steps; 0.3 m is less than one.
        {"twenty steps and one", {{0, 0}, {10, 0}, {10.3, 0}}, 500, 22},
        {"vertical", {{100, 0}, {100, 5}, {100, 10}}, 1000, 11},
        // The repeated point adds nothing.
        {"repeated point", {{0, 0}, {0, 0}, {0, 5}, {0, 10}}, 1000, 11},
        {"right angle", {{0, 0}, {1, 1}, {2, 0}}, 1000, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Points curve = Curve(c.vertices, c.scale);
        ASSERT_EQ(curve.size(), c.count);
        EXPECT_EQ(curve.front(), c.vertices.front());
        EXPECT_EQ(curve.back(), c.vertices.back());
        for (const auto& [x, y] : c.vertices) EXPECT_TRUE(Contains(curve, x, y)) << x << ", " << y;
        if (c.what == "right angle") {
            // Each refined chord is shorter than a step: the chain itself.
            EXPECT_NEAR(curve[1].first, 0.6464466, 1e-7);
            EXPECT_NEAR(curve[3].first, 1.3535534, 1e-7);
            EXPECT_NEAR(curve[3].second, 0.8535534, 1e-7);
            continue;
        }
        // Straight lines stay on their chords, evenly stepped.
        const bool vertical = c.vertices.front().first == c.vertices.back().first;
        for (size_t i = 1; i < curve.size(); ++i) {
            if (vertical)
                EXPECT_NEAR(curve[i].first, c.vertices.front().first, 1e-9) << i;
            else
                EXPECT_NEAR(curve[i].second, 0.0, 1e-9) << i;
        }
    }
    const Points twenty = Curve({{0, 0}, {10, 0}, {10.3, 0}}, 500);
    for (size_t i = 1; i <= 20; ++i) EXPECT_NEAR(twenty[i].first, 0.5 * i, 1e-9) << i;
    EXPECT_EQ(twenty[21], std::make_pair(10.3, 0.0));
}

TEST(Spline, RunsDueEastThroughTheRightAngle) {
    // At 1:10 each chord of the refined chain has dozens of steps.
    const Points curve = Curve({{0, 0}, {1, 1}, {2, 0}}, 10);
    size_t apex = 0;
    while (apex < curve.size() && curve[apex] != std::make_pair(1.0, 1.0)) ++apex;
    ASSERT_GT(apex, 0u);
    ASSERT_LT(apex + 1, curve.size());
    EXPECT_NEAR(Heading(curve[apex - 1], curve[apex + 1]), 0.0, 1e-3);
    EXPECT_NEAR(curve[apex - 1].second, curve[apex + 1].second, 1e-9);
    EXPECT_LT(curve[apex - 1].second, 1.0);
    // Leaving the first vertex the curve bends toward the apex side.
    EXPECT_GT(Heading(curve[0], curve[1]), std::numbers::pi / 4);
}

TEST(Spline, ClosedChains) {
    // Turns of 25 to 68 degrees: smooth, so the closing vertex needs no
    // corner points and the curve leaves it as it arrives.
    const Points smooth = {{0, 50},  {35, 42},  {48, -4}, {42, -42}, {0, -52},
                           {-30, -36}, {-52, 0}, {-36, 36}, {0, 50}};
    std::vector<SplineNode> chain = Chain(smooth);
    RefineSplineCorners(chain);
    EXPECT_EQ(chain.size(), smooth.size());
    const Points curve = Curve(smooth, 1000);
    EXPECT_EQ(curve.front(), curve.back());
    const size_t n = curve.size();
    EXPECT_NEAR(Heading(curve[0], curve[1]), Heading(curve[n - 2], curve[n - 1]), 0.01);
    // Left open, the end takes its neighbour's turn and the ends differ.
    Points open = smooth;
    open.back() = {0.001, 50};
    const Points openCurve = Curve(open, 1000);
    EXPECT_GT(std::fabs(Heading(openCurve[0], openCurve[1]) -
                        Heading(openCurve[openCurve.size() - 2], openCurve.back())),
              0.1);

    // A triangle turns sharply at every vertex, the closing one included:
    // its corner points come after the first node and before the last.
    const Points triangle = {{0, 0}, {10, 0}, {5, 8}, {0, 0}};
    chain = Chain(triangle);
    RefineSplineCorners(chain);
    ASSERT_EQ(chain.size(), 10u);
    EXPECT_EQ(chain.front().x, 0.0);
    EXPECT_EQ(chain.back().y, 0.0);
    // The corner before (10, 0): a quarter chord back, pushed outside.
    EXPECT_NEAR(chain[2].x, 7.5, 1e-9);
    EXPECT_LT(chain[2].y, -1.0);
    for (size_t i : {size_t(1), size_t(8)}) {
        EXPECT_LT(std::hypot(chain[i].x, chain[i].y), 4.0) << i;
        EXPECT_GT(std::hypot(chain[i].x, chain[i].y), 0.5) << i;
    }
    const Points triangleCurve = Curve(triangle, 1000);
    for (const auto& [x, y] : triangle) EXPECT_TRUE(Contains(triangleCurve, x, y));
}

TEST(Spline, CutAtTheMostPoints) {
    // 1000 km at 1:1 would be a billion steps per chord.
    const Points curve = Curve({{0, 0}, {1e6, 0}, {2e6, 0}}, 1);
    ASSERT_EQ(curve.size(), static_cast<size_t>(kMaxSplinePoints));
    EXPECT_NEAR(curve.back().first, 1e6 * (kMaxSplinePoints - 1) / 1e9, 1e-6);
    // A tinier scale still stops there, and a smaller array at its end.
    EXPECT_EQ(Curve({{0, 0}, {1e6, 0}, {2e6, 0}}, 1e-300).size(),
              static_cast<size_t>(kMaxSplinePoints));
    EXPECT_EQ(Curve({{0, 0}, {10, 0}, {20, 0}}, 500, 7).size(), 7u);
}

TEST(Spline, ShortLinesAndMissingScales) {
    // Fewer than three points stay as they are.
    for (const Points& line : {Points{}, Points{{3, 4}}, Points{{3, 4}, {30, 40}}})
        EXPECT_EQ(Curve(line, 500), line);
    // Without a usable scale every chord is one step.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double scale : {0.0, -500.0, nan}) {
        const Points line = {{0, 0}, {10, 0}, {20, 0}};
        EXPECT_EQ(Curve(line, scale), line) << scale;
    }
    // With writing off nothing is written.
    std::vector<RoutePoint> input = {{0, 0}, {10, 0}, {20, 0}};
    std::vector<RoutePoint> output(10);
    int32_t count = 3;
    EXPECT_EQ(ComputeSpline(input, output, 1, 0, 500, count), 1);
    EXPECT_EQ(count, 0);
}

}  // namespace
