// World to screen and world to paper: the fit of the window to the client
// area, the round trip, the plotter's truncation, and the guards against
// scales and windows that would divide by zero.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "plan/ViewTransform.h"

namespace {

// Everything a transform holds that its readers see.
std::vector<double> StateOf(const ViewTransform& t) {
    // Flattens the getters into doubles so two snapshots can be compared entry by entry. The
    // position in this list is what a failed comparison prints: 0 to 3 are the window, 6 the plot
    // factor, 11 the kind.
    return {t.GetWindowXMin(),    t.GetWindowYMin(),     t.GetWindowXMax(),
            t.GetWindowYMax(),    t.GetPaperWidth(),     t.GetPaperHeight(),
            t.GetPlotFactor(),    t.GetScreenFactor(),   t.GetLogicalFactor(),
            double(t.GetLogicalWidth()), double(t.GetLogicalHeight()), double(t.GetKind())};
}

// The drawing window's call order, on a 594 x 327 client.
ViewTransform ScreenTransform(double xMin, double yMin, double xMax, double yMax,
                              double scale = 1000) {
    // The window and the device rectangle go in before SetScale, because that call fits one to the
    // other. Scaling first would find no client area and answer 0.
    ViewTransform t(kTransformScreen);
    t.SetWindow(xMin, yMin, xMax, yMax);
    t.SetDeviceRects(0, 327, 594, 0);
    // EXPECT rather than ASSERT: the ASSERT macros return without a value, which does not compile
    // in a function that returns a transform.
    EXPECT_EQ(t.SetScale(scale, 1), 1);
    return t;
}

TEST(ViewTransform, NewTransforms) {
    const ViewTransform plain;
    const ViewTransform screen(kTransformScreen);
    for (const ViewTransform* t : {&plain, &screen}) {
        EXPECT_EQ(t->GetWindowXMin(), 0.0);
        EXPECT_EQ(t->GetWindowYMax(), 5000.0);
        EXPECT_EQ(t->GetScreenFactor(), 1.0);
        EXPECT_EQ(t->GetLogicalFactor(), 1.0);
        EXPECT_EQ(t->GetLogicalWidth(), 0);
        EXPECT_EQ(t->GetLogicalOriginX(), 0);
        EXPECT_FALSE(t->IsDeviceSet());
    }
    EXPECT_EQ(plain.GetKind(), 0);
    EXPECT_EQ(screen.GetKind(), kTransformScreen);
}

TEST(ViewTransform, WidensASquareWindowToTheClient) {
    // The client is 594 wide, so 1000 units of height need 1000 / 0.5505 = 1816.5 units of width.
    // The missing 816.5 is split evenly, 408.26 on each side, and the window keeps its centre.
    const ViewTransform t = ScreenTransform(0, 0, 1000, 1000);
    // rd = 327 / 594 is below rw = 1: x grows by (1000 / rd - 1000) / 2.
    const double e = (1000 / (327.0 / 594.0) - 1000) / 2;
    EXPECT_NEAR(e, 408.26, 0.01);
    EXPECT_DOUBLE_EQ(t.GetWindowXMin(), -e);
    EXPECT_DOUBLE_EQ(t.GetWindowXMax(), 1000 + e);
    EXPECT_EQ(t.GetWindowYMin(), 0.0);
    EXPECT_EQ(t.GetWindowYMax(), 1000.0);
    // The longer side of the widened window gets 16000 logical units and the other side its share,
    // with the fraction dropped: 8808.08 becomes 8808.
    EXPECT_EQ(t.GetLogicalWidth(), 16000);
    EXPECT_EQ(t.GetLogicalHeight(), 8808);  // trunc(16000 x 1000 / 1816.5)
    // The scale cancels out of the screen factor; it fixes the paper size.
    EXPECT_DOUBLE_EQ(t.GetScreenFactor() * (1000 + 2 * e), 16000.0);
    // Paper sizes are in tenths of a millimetre, 10000 / scale per world unit. At 1:1000 the
    // height of 1000 gives 10000; at 1:500 below it gives 20000, while the screen factor stays as
    // it was.
    EXPECT_DOUBLE_EQ(t.GetPaperWidth(), (1000 + 2 * e) * 10);
    EXPECT_DOUBLE_EQ(t.GetPaperHeight(), 10000.0);
    const ViewTransform at500 = ScreenTransform(0, 0, 1000, 1000, 500);
    EXPECT_DOUBLE_EQ(at500.GetScreenFactor(), t.GetScreenFactor());
    EXPECT_DOUBLE_EQ(at500.GetPaperHeight(), 20000.0);
}

TEST(ViewTransform, ATallWindowWidensAlongY) {
    // A window already of the client's shape takes the y branch with
    // nothing to add; a tall one grows in x, a wide one in y.
    struct Case {
        double xMax, yMax;
        double xMin, yMin, xMaxAfter, yMaxAfter;
        int32_t logicalWidth, logicalHeight;
    };
    // The client is 600 x 300, a ratio of 0.5. The 200 x 300 window needs a width of 600, so 200
    // is added left and right. The 600 x 100 window needs a height of 300, so 100 is added below
    // and above. Each result has the client's shape, hence 16000 x 8000 throughout.
    const Case cases[] = {
        {600, 300, 0, 0, 600, 300, 16000, 8000},
        {200, 300, -200, 0, 400, 300, 16000, 8000},
        {600, 100, 0, -100, 600, 200, 16000, 8000},
    };
    for (const Case& c : cases) {
        ViewTransform t(kTransformScreen);
        t.SetWindow(0, 0, c.xMax, c.yMax);
        t.SetDeviceRects(0, 300, 600, 0);
        ASSERT_EQ(t.SetScale(1000, 1), 1);
        EXPECT_DOUBLE_EQ(t.GetWindowXMin(), c.xMin) << c.xMax << " x " << c.yMax;
        EXPECT_DOUBLE_EQ(t.GetWindowYMin(), c.yMin);
        EXPECT_DOUBLE_EQ(t.GetWindowXMax(), c.xMaxAfter);
        EXPECT_DOUBLE_EQ(t.GetWindowYMax(), c.yMaxAfter);
        EXPECT_EQ(t.GetLogicalWidth(), c.logicalWidth);
        EXPECT_EQ(t.GetLogicalHeight(), c.logicalHeight);
    }
    // Without fit the window stays and the longer side is the tall one.
    ViewTransform t(kTransformScreen);
    // Height 400 is the longer side and takes the 16000 units, so the factor is 16000 / 400 = 40
    // and the width is 200 x 40 = 8000.
    t.SetWindow(0, 0, 200, 400);
    t.SetDeviceRects(0, 300, 600, 0);
    ASSERT_EQ(t.SetScale(1000, 0), 1);
    EXPECT_EQ(t.GetWindowXMin(), 0.0);
    EXPECT_EQ(t.GetLogicalHeight(), 16000);
    EXPECT_EQ(t.GetLogicalWidth(), 8000);
    EXPECT_DOUBLE_EQ(t.GetScreenFactor(), 40.0);
}

TEST(ViewTransform, ScreenRoundTrip) {
    // Coordinates with six digits before the point show whether precision survives the offset. The
    // window is 700.25 wide and grows along y, so the factor is 16000 / 700.25 = 22.85 and half a
    // logical unit is about 0.022 world units.
    const ViewTransform t = ScreenTransform(331200.5, 512300.25, 331900.75, 512650.0);
    for (const auto& [x, y] : {std::pair{331200.5, 512300.25}, std::pair{331555.123, 512444.987},
                               std::pair{331900.75, 512650.0}}) {
        double lx = 0, ly = 0;
        t.WorldToScreenF(x, y, lx, ly);
        double backX = 0, backY = 0;
        // ScreenToWorld takes whole units, so the point is rounded to the nearest one. Truncating
        // here could lose nearly a full unit and break the bound below.
        t.ScreenToWorld(static_cast<int32_t>(std::lround(lx)), static_cast<int32_t>(std::lround(ly)),
                        backX, backY);
        // Within half a logical unit.
        EXPECT_LE(std::fabs(backX - x), 0.5 / t.GetScreenFactor()) << x;
        EXPECT_LE(std::fabs(backY - y), 0.5 / t.GetScreenFactor()) << y;
    }
    // The integer form drops the fraction: 100 x 22.849 = 2284.9 gives 2284. The floating form
    // keeps it.
    int32_t length = 0;
    t.LengthToScreen(100, length);
    EXPECT_EQ(length, static_cast<int32_t>(100 * t.GetScreenFactor()));
    double lengthF = 0;
    t.LengthToScreenF(2.5, lengthF);
    EXPECT_DOUBLE_EQ(lengthF, 2.5 * t.GetScreenFactor());
}

TEST(ViewTransform, PlotterTenthsOfAMillimetre) {
    ViewTransform t;
    t.SetKind(kTransformPrinter);
    // The plot factor is 10000 / 500 = 20 tenths of a millimetre per metre, and plotter
    // coordinates count from the window's lower left corner.
    t.SetWindow(331000, 512000, 331600, 512400);
    ASSERT_EQ(t.SetScale(500, 1), 1);  // no device area needed
    EXPECT_DOUBLE_EQ(t.GetPlotFactor(), 20.0);
    struct Case {
        double x, y;
        int32_t px, py;
    };
    // The fractional cases tell truncation from its neighbours. An offset of -0.085 gives -1.7 and
    // must become -1, where floor would give -2. Offsets of 0.0499 and 0.0999 give 0.998 and 1.998
    // and must become 0 and 1, where rounding would give 1 and 2.
    const Case cases[] = {
        {331000, 512000, 0, 0},
        {331001, 512000, 20, 0},      // 1 m east: 2 mm
        {331000 - 0.035, 512000, 0, 0},  // -0.7 truncates to 0
        {331000 - 0.085, 512000 - 0.07, -1, -1},
        {331600, 512400, 12000, 8000},
        {331000.0499, 512000.0999, 0, 1},
    };
    for (const Case& c : cases) {
        // Starting from -99, a value no case expects, shows up a call that leaves its outputs
        // unwritten.
        int32_t px = -99, py = -99;
        t.WorldToPlotter(c.x, c.y, px, py);
        EXPECT_EQ(px, c.px) << c.x;
        EXPECT_EQ(py, c.py) << c.y;
    }
}

TEST(ViewTransform, APrinterNeverWidens) {
    ViewTransform t(kTransformPrinter);
    // The same window and client make a screen transform widen by 408.26 on each side. With the
    // printer kind the fit flag has no effect, and the logical size and screen factor keep their
    // initial values.
    t.SetWindow(0, 0, 1000, 1000);
    t.SetDeviceRects(0, 327, 594, 0);
    ASSERT_EQ(t.SetScale(1000, 1), 1);
    EXPECT_EQ(t.GetWindowXMin(), 0.0);
    EXPECT_EQ(t.GetWindowXMax(), 1000.0);
    EXPECT_EQ(t.GetScreenFactor(), 1.0);
    EXPECT_EQ(t.GetLogicalWidth(), 0);
    EXPECT_DOUBLE_EQ(t.GetPlotFactor(), 10.0);
    // Scales are read as unsigned words: 1:40000 is a scale like another.
    ASSERT_EQ(t.SetScale(40000, 1), 1);
    EXPECT_DOUBLE_EQ(t.GetPlotFactor(), 0.25);
}

TEST(ViewTransform, UnusableScalesWindowsAndClientsChangeNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string what;
        double window[4];
        double device[4];
        double scale;
    };
    // Each row spoils one input and leaves the others usable, so a refusal can be traced to that
    // input. In the last row both corners are finite, but the width of 2e308 exceeds the largest
    // double and becomes infinite.
    const Case cases[] = {
        {"scale 0", {0, 0, 100, 100}, {0, 327, 594, 0}, 0},
        {"negative scale", {0, 0, 100, 100}, {0, 327, 594, 0}, -500},
        {"NaN scale", {0, 0, 100, 100}, {0, 327, 594, 0}, nan},
        {"infinite scale", {0, 0, 100, 100}, {0, 327, 594, 0}, inf},
        {"window of one point", {50, 50, 50, 50}, {0, 327, 594, 0}, 1000},
        {"window without height", {0, 50, 100, 50}, {0, 327, 594, 0}, 1000},
        {"window without width", {50, 0, 50, 100}, {0, 327, 594, 0}, 1000},
        {"NaN window", {nan, 0, 100, 100}, {0, 327, 594, 0}, 1000},
        {"empty client", {0, 0, 100, 100}, {0, 0, 0, 0}, 1000},
        {"client without height", {0, 0, 100, 100}, {0, 100, 594, 100}, 1000},
        {"window too wide to hold", {-1e308, 0, 1e308, 1}, {0, 327, 594, 0}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int16_t fit : {int16_t(0), int16_t(1)}) {
            // Starts from a transform that has already been scaled, so a refused call that resets
            // the factors to their defaults would be noticed. The snapshot is taken after the
            // setters, which leaves SetScale as the one call under comparison.
            ViewTransform t = ScreenTransform(0, 0, 1000, 1000);
            t.SetWindow(c.window[0], c.window[1], c.window[2], c.window[3]);
            t.SetDeviceRects(c.device[0], c.device[1], c.device[2], c.device[3]);
            const std::vector<double> before = StateOf(t);
            EXPECT_EQ(t.SetScale(c.scale, fit), 0);
            const std::vector<double> after = StateOf(t);
            for (size_t i = 0; i < before.size(); ++i) {
                // NaN compares unequal even to itself, so the NaN window's own entry has to be
                // left out.
                if (!std::isnan(before[i])) {
                    EXPECT_EQ(after[i], before[i]) << i;
                }
            }
        }
    }
    // A printer refuses the same scales and keeps its factor.
    ViewTransform printer(kTransformPrinter);
    // Scaling to 1:500 first gives a factor of 20, so a kept factor can be told from a recomputed
    // one.
    ASSERT_EQ(printer.SetScale(500, 1), 1);
    for (double scale : {0.0, -1.0, nan, inf}) {
        EXPECT_EQ(printer.SetScale(scale, 1), 0);
        EXPECT_EQ(printer.GetPlotFactor(), 20.0);
    }
    // A screen without its client area answers 0 as well.
    ViewTransform screen(kTransformScreen);
    EXPECT_EQ(screen.SetScale(1000, 1), 0);
    EXPECT_EQ(screen.GetScreenFactor(), 1.0);
}

TEST(ViewTransform, FarPointsStayWithinThirtyTwoBits) {
    ViewTransform printer(kTransformPrinter);
    printer.SetWindow(0, 0, 100, 100);
    ASSERT_EQ(printer.SetScale(500, 1), 1);
    int32_t px = 0, py = 0;
    // 1e12 x 20 is far beyond 32 bits, and converting such a double to an integer is undefined in
    // C++. The result must be held at the nearest limit instead, and NaN, which has no nearest
    // limit, becomes 0.
    printer.WorldToPlotter(1e12, -1e12, px, py);
    EXPECT_EQ(px, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(py, std::numeric_limits<int32_t>::min());
    printer.WorldToPlotter(std::numeric_limits<double>::quiet_NaN(), 1e12, px, py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, std::numeric_limits<int32_t>::max());

    // A window of a millimetre: a long length in logical units.
    const ViewTransform tiny = ScreenTransform(0, 0, 0.001, 0.001);
    int32_t length = 0;
    // The window widens to about 0.0018, so the factor is near 8.8 million and the length near
    // 5.8e11, well past the 32-bit limit.
    tiny.LengthToScreen(65535, length);
    EXPECT_EQ(length, std::numeric_limits<int32_t>::max());
    double lx = 0, ly = 0;
    // The floating form is not clamped: the result is near 8.8e18.
    tiny.WorldToScreenF(1e12, 0, lx, ly);
    EXPECT_GT(lx, 1e12);
}

}  // namespace
