// The thin-line walk held to a box sets exactly the pixels the whole walk
// sets in that box, for lines crossing it at many angles and lengths.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/LineWalk.h"

namespace {

using Pixels = std::vector<std::pair<long long, long long>>;

// The walk as the direct pen has always made it, step by step from the
// first pixel, the last one left out.
Pixels ReferenceWalk(long long x0, long long y0, long long x1, long long y1) {
    Pixels pixels;
    const long long dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    long long x = x0, y = y0, error = dx + dy;
    while (x != x1 || y != y1) {
        pixels.emplace_back(x, y);
        const long long twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    return pixels;
}

struct Box {
    long long xmin, ymin, xmax, ymax;
    bool Holds(const std::pair<long long, long long>& p) const {
        return p.first >= xmin && p.first <= xmax && p.second >= ymin && p.second <= ymax;
    }
};

// Stepped in fixed point, where the run allows it: the pixels expected.
void ExpectFixedSame(long long x0, long long y0, long long x1, long long y1, const Box& box,
                     const Pixels& expected) {
    const LineWalk walk(x0, y0, x1, y1);
    const LineWalk::Run run = walk.RunIn(box.xmin, box.ymin, box.xmax, box.ymax);
    const LineWalk::FixedRun fixed = walk.Fixed(run);
    if (fixed.count == 0) return;
    ASSERT_EQ(fixed.count, run.count);
    Pixels stepped;
    unsigned long long acc = fixed.acc;
    for (long long j = 0; j < fixed.count; ++j, acc += fixed.inc) {
        const auto minor = static_cast<long long>(acc >> LineWalk::kFraction);
        stepped.emplace_back(run.x + walk.StepX() * (fixed.xMajor ? j : minor),
                             run.y + walk.StepY() * (fixed.xMajor ? minor : j));
    }
    ASSERT_EQ(stepped, expected) << "fixed " << x0 << "," << y0 << " -> " << x1 << "," << y1;
}

void ExpectSameInBox(long long x0, long long y0, long long x1, long long y1, const Box& box) {
    const Pixels reference = ReferenceWalk(x0, y0, x1, y1);
    Pixels whole;
    LineWalk(x0, y0, x1, y1).Walk([&whole](long long x, long long y) { whole.emplace_back(x, y); });
    ASSERT_EQ(whole, reference) << x0 << "," << y0 << " -> " << x1 << "," << y1;
    Pixels expected;
    for (const auto& p : reference)
        if (box.Holds(p)) expected.push_back(p);
    Pixels held;
    LineWalk(x0, y0, x1, y1).WalkIn(box.xmin, box.ymin, box.xmax, box.ymax,
                                    [&held](long long x, long long y) { held.emplace_back(x, y); });
    ASSERT_EQ(held, expected) << x0 << "," << y0 << " -> " << x1 << "," << y1;
    ExpectFixedSame(x0, y0, x1, y1, box, expected);
}

// The fixed-point runs of one line in each of several boxes, against the
// held walk's pixels there (lines too long to walk whole many times over).
void ExpectFixedSameInBoxes(long long x0, long long y0, long long x1, long long y1,
                            const std::vector<Box>& boxes) {
    for (const Box& box : boxes) {
        Pixels expected;
        LineWalk(x0, y0, x1, y1).WalkIn(box.xmin, box.ymin, box.xmax, box.ymax,
                                        [&expected](long long x, long long y) { expected.emplace_back(x, y); });
        ExpectFixedSame(x0, y0, x1, y1, box, expected);
    }
}

// Lines through points round a 160 x 100 image, from both ends, at every
// angle of a fine fan and at lengths from a pixel to far past the image.
TEST(LineWalk, HeldToTheImageSetsTheWholeWalksPixelsThere) {
    const Box image{-1, -1, 160, 100};
    const double lengths[] = {0.0, 1.0, 2.0, 7.0, 55.0, 180.0, 1500.0, 6000.0};
    const std::pair<long long, long long> centres[] = {{80, 50}, {0, 0}, {159, 99}, {-30, 40}, {200, 120}, {80, -7}};
    int lines = 0;
    for (const auto& [cx, cy] : centres) {
        for (int a = 0; a < 360; a += 4) {
            const double angle = (a + 0.37) * M_PI / 180.0;
            for (double length : lengths) {
                const double half = length / 2.0;
                const auto x0 = static_cast<long long>(std::floor(cx - half * std::cos(angle)));
                const auto y0 = static_cast<long long>(std::floor(cy - half * std::sin(angle)));
                const auto x1 = static_cast<long long>(std::floor(cx + half * std::cos(angle)));
                const auto y1 = static_cast<long long>(std::floor(cy + half * std::sin(angle)));
                ExpectSameInBox(x0, y0, x1, y1, image);
                ExpectSameInBox(x1, y1, x0, y0, image);
                lines += 2;
            }
        }
    }
    EXPECT_GT(lines, 5000);
}

// Exact axes, diagonals, single pixels, lines that miss the box or only
// touch its corner, and lines far longer than the image.
TEST(LineWalk, EdgeCasesOfTheHeldWalk) {
    const Box image{-1, -1, 1600, 1000};
    const struct {
        long long x0, y0, x1, y1;
    } lines[] = {
        {5, 5, 5, 5},           {5, 5, 6, 5},          {5, 5, 5, 6},         {-500, 300, 2500, 300},
        {700, -900, 700, 4000}, {-50, -50, 2000, 2000}, {2000, -50, -50, 2000}, {-5000, -3, -3, -5000},
        {-10, 1010, 1610, -10}, {-2, -2, -1, -1},      {1601, 1001, 3000, 3000}, {-200000, 437, 200000, 611},
        {12, -200000, 1400, 200000}, {-150000, -149990, 150000, 150010}, {0, 0, 3, 300000},
    };
    for (const auto& l : lines) ExpectSameInBox(l.x0, l.y0, l.x1, l.y1, image);
    // Bands of a few rows of a large image, as the window sets its lines,
    // and slopes a hair off one another whose fractions differ by one part
    // in 2n (the rounding of the fixed step must never carry a pixel over).
    const struct {
        long long x0, y0, x1, y1;
    } fine[] = {
        {-1048576, 400, 1048575, 600}, {-1048576, 601, 1048575, 398}, {-1048576, -523788, 1048576, 524788},
        {800, -1048576, 801, 1048575}, {0, 0, 2097151, 2097150},
        {-1000000, -999500, 1000000, 1000500}, {5, -1048576, 6, 1048576}, {-3, 7, 1600, 1008},
        {1599, 0, 0, 999}, {-700000, 1000, 700001, 0}, {3, 1048575, -2, -1048576},
    };
    std::vector<Box> bands;
    for (long long top = -1; top < 1000; top += 83) bands.push_back({0, top, 1599, top + 82});
    for (const auto& l : fine) ExpectFixedSameInBoxes(l.x0, l.y0, l.x1, l.y1, bands);
    // Too long a run for the fraction: stepped through instead.
    const LineWalk huge(0, 0, 1LL << 30, 3);
    EXPECT_EQ(huge.Fixed(huge.RunIn(0, 0, 1LL << 30, 3)).count, 0);
    // A box off the line's path: nothing.
    int count = 0;
    LineWalk(0, 0, 100, 0).WalkIn(0, 5, 100, 10, [&count](long long, long long) { ++count; });
    EXPECT_EQ(count, 0);
}

}  // namespace
