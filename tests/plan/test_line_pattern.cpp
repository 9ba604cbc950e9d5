// Line patterns on the screen (world units at the scale of the drawing
// shown) and on the printer (tenths of a millimetre), checked on the laid-out
// points as strokes: the pen-up and pen-down runs the caller draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "model/Workspace.h"
#include "plan/LinePattern.h"
#include "plan/LineTypes.h"
#include "support/RecordingDrawingView.h"

namespace {

constexpr double kH = 0.70710678118654752;  // half the square root of two

struct LpPoint {
    double x;
    double y;
};
using LpStroke = std::vector<LpPoint>;
using LpStrokes = std::vector<LpStroke>;

// Splits a list at its move-to points. A list must start with a move-to
// and hold no NaN.
template <class Record, class Get>
LpStrokes StrokesOf(const std::vector<Record>& records, Get get) {
    LpStrokes strokes;
    for (const Record& r : records) {
        const auto [x, y, pen] = get(r);
        EXPECT_FALSE(std::isnan(x) || std::isnan(y));
        if (pen == kPenMoveTo) {
            strokes.emplace_back();
        } else {
            EXPECT_EQ(pen, kPenDrawTo);
            EXPECT_FALSE(strokes.empty()) << "a list starts with a move-to";
            if (strokes.empty()) strokes.emplace_back();
        }
        strokes.back().push_back({x, y});
    }
    return strokes;
}

LpStrokes ScreenStrokes(const LinePattern& pattern) {
    return StrokesOf(pattern.GetScreenPoints(), [](const RoutePoint& p) {
        return std::tuple{p.m_easting, p.m_northing, p.m_valid};
    });
}

LpStrokes PlotStrokes(const LinePattern& pattern) {
    return StrokesOf(pattern.GetPlotPoints(), [](const PatternPoint& p) {
        return std::tuple{static_cast<double>(p.x), static_cast<double>(p.y), p.pen};
    });
}

std::string Describe(const LpStrokes& strokes) {
    std::string text;
    for (const LpStroke& s : strokes) {
        text += "[";
        for (const LpPoint& p : s) text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
        text += "] ";
    }
    return text;
}

void ExpectStrokes(const LpStrokes& actual, const LpStrokes& expected, double tolerance) {
    ASSERT_EQ(actual.size(), expected.size()) << Describe(actual);
    for (size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i].size(), expected[i].size()) << "stroke " << i << ": " << Describe(actual);
        for (size_t j = 0; j < actual[i].size(); ++j) {
            EXPECT_NEAR(actual[i][j].x, expected[i][j].x, tolerance) << "stroke " << i << " point " << j;
            EXPECT_NEAR(actual[i][j].y, expected[i][j].y, tolerance) << "stroke " << i << " point " << j;
        }
    }
}

std::vector<RoutePoint> ScreenLine(const std::vector<LpPoint>& points) {
    std::vector<RoutePoint> out;
    for (const LpPoint& p : points) out.emplace_back(p.x, p.y);
    return out;
}

std::vector<PatternPoint> PlotLine(const std::vector<LpPoint>& points) {
    std::vector<PatternPoint> out;
    for (const LpPoint& p : points)
        out.emplace_back(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
    return out;
}

// Lays a two-point line as a segment, or any line as a polyline.
struct LpCall {
    int16_t result;
    LpStrokes strokes;
};

LpCall Screen(int32_t type, const std::vector<LpPoint>& line, bool polyline) {
    LinePattern pattern;
    const int16_t result =
        polyline ? pattern.DrawPolyline(type, ScreenLine(line))
                 : pattern.DrawSegment(type, line[0].x, line[0].y, line[1].x, line[1].y);
    EXPECT_TRUE(pattern.GetPlotPoints().empty());
    return {result, ScreenStrokes(pattern)};
}

LpCall Plot(int32_t type, const std::vector<LpPoint>& line, bool polyline) {
    LinePattern pattern;
    const std::vector<PatternPoint> points = PlotLine(line);
    const int16_t result =
        polyline ? pattern.PlotPolyline(type, points)
                 : pattern.PlotSegment(type, points[0].x, points[0].y, points[1].x, points[1].y);
    EXPECT_TRUE(pattern.GetScreenPoints().empty());
    return {result, PlotStrokes(pattern)};
}

LpStroke Seg(double x1, double y1, double x2, double y2) { return {{x1, y1}, {x2, y2}}; }

// The workspace comes first, so the view registers with it.
struct LpWorkspace {
    LpWorkspace() { SetWorkspace(&workspace); }
    ~LpWorkspace() { SetWorkspace(nullptr); }
    Workspace workspace;
};

class LinePatterns : public ::testing::Test {
protected:
    // The drawing shown at a scale (1000 means 1:1000).
    void ShowScale(int16_t scale) {
        m_view.reset();
        m_view = std::make_unique<RecordingDrawingView>(scale);
    }

    LpWorkspace m_installed;
    std::unique_ptr<RecordingDrawingView> m_view =
        std::make_unique<RecordingDrawingView>(int16_t{1000});
};

// ---- Types, names and tables

TEST(LineTypeTables, PatternedTypesAreOneSet) {
    const std::vector<int32_t> patterned = {52, 57, 58, 59, 60, 61, 62, 63, 64, 65, 67, 68, 70, 72};
    for (int32_t type = -300; type < 600; ++type) {
        const bool expected = std::find(patterned.begin(), patterned.end(), type) != patterned.end();
        EXPECT_EQ(IsPatternLineType(type), expected) << type;
    }
}

TEST(LineTypeTables, NamesInListOrder) {
    const std::vector<int32_t> codes = {50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60,
                                        61, 62, 63, 64, 72, 65, 66, 67, 68, 69};
    ASSERT_EQ(kLineTypeList.size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(kLineTypeList[i].code, codes[i]) << i;
    EXPECT_EQ(kLineTypeList[15].name, "NEW SECTION LINE");
    EXPECT_EQ(LineTypeName(57), "INTERNATIONAL LINE");
    EXPECT_EQ(LineTypeName(62), "MALAY RESERVATION");
    EXPECT_EQ(LineTypeName(65), "FOREST RESERVED LINE");
    EXPECT_EQ(LineTypeName(56), "SPLINE DASH LINE");
    EXPECT_TRUE(LineTypeName(70).empty());
    EXPECT_TRUE(LineTypeName(71).empty());
    EXPECT_TRUE(LineTypeName(49).empty());
}

TEST_F(LinePatterns, KeepsTheDrawStyleDefaults) {
    const LinePattern pattern;
    EXPECT_EQ(pattern.GetType(), 50);
    EXPECT_EQ(pattern.GetColour(), 0xFF0000u);
    EXPECT_EQ(pattern.GetPenStyle(), 0);
    EXPECT_EQ(pattern.GetWidth(), 3);
    const PatternPoint plain;
    EXPECT_EQ(plain.x, 0);
    EXPECT_EQ(plain.y, 0);
    EXPECT_EQ(plain.pen, kPenMoveTo);
    EXPECT_EQ(PatternPoint(7, -9).pen, kPenMoveTo);
}

TEST_F(LinePatterns, PolylinePiecesByType) {
    const LinePattern pattern;
    std::array<double, kMaxPatternPieces> pieces{};
    int16_t last = 0;
    double period = 0.0;
    double endMark = 0.0;
    ASSERT_EQ(pattern.GetSymbolPieces(58, pieces, last, period, endMark), 1);
    EXPECT_EQ(last, 7);
    EXPECT_NEAR(pieces[0], 6.0, 1e-12);  // 1:1000: 6 mm is 6 m
    EXPECT_NEAR(pieces[7], 1.2, 1e-12);
    EXPECT_NEAR(period, 11.2, 1e-12);
    EXPECT_NEAR(endMark, 0.1, 1e-12);
    ASSERT_EQ(pattern.GetSymbolPieces(59, pieces, last, period, endMark), 1);
    EXPECT_EQ(endMark, 1.0);
    ASSERT_EQ(pattern.GetSymbolPieces(65, pieces, last, period, endMark), 1);
    EXPECT_NEAR(endMark, 0.5, 1e-12);  // the segment's is 0.1
    EXPECT_EQ(pattern.GetSymbolPieces(72, pieces, last, period, endMark), 1);
    EXPECT_EQ(pattern.GetSymbolPieces(70, pieces, last, period, endMark), 0);
    EXPECT_EQ(pattern.GetSymbolPieces(53, pieces, last, period, endMark), 0);

    std::array<int32_t, kMaxPatternPieces> units{};
    int32_t unitPeriod = 0;
    int32_t unitEnd = 0;
    ASSERT_EQ(pattern.GetPlotPieces(62, units, last, unitPeriod, unitEnd), 1);
    EXPECT_EQ(last, 5);
    EXPECT_EQ(units[3], 14);
    EXPECT_EQ(unitPeriod, 190);
    ASSERT_EQ(pattern.GetPlotPieces(64, units, last, unitPeriod, unitEnd), 1);
    EXPECT_EQ(unitEnd, 2);  // the segment's is 1
    EXPECT_EQ(pattern.GetPlotPieces(72, units, last, unitPeriod, unitEnd), 0);
    EXPECT_EQ(pattern.GetPlotPieces(70, units, last, unitPeriod, unitEnd), 0);
}

// ---- The edge cases, one table per surface

struct LpCase {
    const char* name;
    int32_t type;
    std::vector<LpPoint> line;
    bool polyline;
    int16_t result;
    LpStrokes strokes;
    double tolerance = 1e-9;
};

// Dashes of `length` every `period` from x = 0 along y = 0, `count` of them.
LpStrokes DashesAlongX(double length, double period, int count) {
    LpStrokes out;
    for (int i = 0; i < count; ++i) out.push_back(Seg(i * period, 0, i * period + length, 0));
    return out;
}

LpStrokes Join(std::initializer_list<LpStrokes> parts) {
    LpStrokes out;
    for (const LpStrokes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Centred crossing ticks of type 57 at `positions` on a line running east:
// from 1 unit left of the line to 1 unit right of it.
LpStrokes CrossTicksAlongX(const std::vector<double>& positions, double half) {
    LpStrokes out;
    for (double x : positions) out.push_back(Seg(x, half, x, -half));
    return out;
}

std::vector<double> Steps(double first, double step, double last) {
    std::vector<double> out;
    for (double x = first; x <= last + 1e-9; x += step) out.push_back(x);
    return out;
}

// At 1:1000 one paper millimetre is one world unit.
std::vector<LpCase> ScreenCases() {
    return {
        {"52: 5 mm", 52, {{0, 0}, {5, 0}}, false, 1,
         {Seg(0, 0, 2.5, 0), Seg(4.5, 0, 5, 0), Seg(5, 0, 4.5, 0)}},
        {"52: one period", 52, {{0, 0}, {4.5, 0}}, false, 1,
         {Seg(0, 0, 2.5, 0), Seg(4.5, 0, 4.5, 0), Seg(4.5, 0, 4.0, 0)}},
        {"52: shorter than a period", 52, {{0, 0}, {4.4, 0}}, false, 0, {Seg(0, 0, 4.4, 0)}},
        {"57: shorter than a period, no ticks", 57, {{0, 0}, {0, 3.9}}, false, 0,
         {Seg(0, 0, 0, 3.9)}},
        {"68: shorter than a period, no ticks", 68, {{3, 3}, {6, 7}}, false, 0, {Seg(3, 3, 6, 7)}},
        {"58: a 6 m dash", 58, {{0, 0}, {11.5, 0}}, false, 1,
         {Seg(0, 0, 6, 0), Seg(7.2, 0, 7.3, 0), Seg(8.5, 0, 8.6, 0), Seg(9.8, 0, 9.9, 0),
          Seg(11.2, 0, 11.5, 0), Seg(11.5, 0, 11.4, 0)}},
        {"57: ticks at 1, 5 .. 45 mm", 57, {{0, 0}, {45, 0}}, false, 1,
         Join({DashesAlongX(2, 4, 11), {Seg(44, 0, 45, 0), Seg(45, 0, 44.5, 0)},
               CrossTicksAlongX(Steps(1, 4, 45), 1)})},
        {"70: shorter than the shaft", 70, {{0, 0}, {10, 0}}, false, 1,
         {Seg(0, 0, 15, 0), Seg(15, 0, 15 - kH, -kH), Seg(15, 0, 15 - kH, kH),
          {{0, 0}, {-kH, -kH}, {0, -2 * kH}, {10, -2 * kH}, {10 + kH, -3 * kH}, {10, -4 * kH},
           {0, -4 * kH}},
          Seg(0, -4 * kH, kH, -3 * kH), Seg(0, -4 * kH, kH, -5 * kH)}},
        // West of the start: the hook turns to the other side of the map. The
        // program's 5 pi / 2 of 7.85398634 tilts it by 5e-6 rad.
        {"70: running west", 70, {{0, 0}, {-30, 0}}, false, 1,
         {Seg(0, 0, -15, 0), Seg(-15, 0, -15 + kH, kH), Seg(-15, 0, -15 + kH, -kH),
          {{0, 0}, {kH, kH}, {0, 2 * kH}, {-10, 2 * kH}, {-10 - kH, 3 * kH}, {-10, 4 * kH},
           {0, 4 * kH}},
          Seg(0, 4 * kH, -kH, 3 * kH), Seg(0, 4 * kH, -kH, 5 * kH)},
         1e-4},
        {"52: a vertex inside a dash bends it", 52, {{0, 0}, {1.5, 0}, {1.5, 5}}, true, 1,
         {{{0, 0}, {1.5, 0}, {1.5, 1.0}}, Seg(1.5, 3, 1.5, 5), Seg(1.5, 5, 1.5, 4.5)}},
        {"72: a polyline", 72, {{0, 0}, {13, 0}}, true, 1,
         {Seg(0, 0, 0.1, 0), Seg(12, 0, 12.1, 0), Seg(13, 0, 12.9, 0)}},
        {"70: no polyline form", 70, {{0, 0}, {10, 0}, {10, 10}}, true, 0, {}},
    };
}

std::vector<LpCase> PlotCases() {
    return {
        {"52: 5 mm", 52, {{0, 0}, {50, 0}}, false, 1,
         {Seg(0, 0, 20, 0), Seg(40, 0, 50, 0), Seg(50, 0, 45, 0)}},
        {"52: one period", 52, {{0, 0}, {40, 0}}, false, 1,
         {Seg(0, 0, 20, 0), Seg(40, 0, 40, 0), Seg(40, 0, 35, 0)}},
        {"52: shorter than a period", 52, {{0, 0}, {39, 0}}, false, 0, {Seg(0, 0, 39, 0)}},
        {"57: shorter than a period, no ticks", 57, {{0, 0}, {0, 39}}, false, 0,
         {Seg(0, 0, 0, 39)}},
        {"58: a 61-unit dash", 58, {{0, 0}, {115, 0}}, false, 1,
         {Seg(0, 0, 61, 0), Seg(72, 0, 74, 0), Seg(85, 0, 87, 0), Seg(98, 0, 100, 0),
          Seg(112, 0, 115, 0), Seg(115, 0, 113, 0)}},
        {"57: ticks at 1, 5 .. 45 mm", 57, {{0, 0}, {450, 0}}, false, 1,
         Join({DashesAlongX(20, 40, 11), {Seg(440, 0, 450, 0), Seg(450, 0, 445, 0)},
               CrossTicksAlongX(Steps(10, 40, 450), 10)})},
        // Device points are truncated toward zero.
        {"70: shorter than the shaft", 70, {{1000, 1000}, {1100, 1000}}, false, 1,
         {Seg(1000, 1000, 1150, 1000), Seg(1150, 1000, 1142, 992), Seg(1150, 1000, 1142, 1007),
          {{1000, 1000},
           {992, 992},
           {1000, 985},
           {1100, 985},
           {1107, 978},
           {1100, 971},
           {1000, 971}},
          Seg(1000, 971, 1007, 978), Seg(1000, 971, 1007, 964)}},
        {"52: a vertex inside a dash bends it", 52, {{0, 0}, {15, 0}, {15, 50}}, true, 1,
         {{{0, 0}, {15, 0}, {15, 5}}, Seg(15, 25, 15, 45), Seg(15, 50, 15, 45)}},
        {"70: no polyline form", 70, {{0, 0}, {100, 0}, {100, 100}}, true, 0, {}},
        {"72: no printer polyline form", 72, {{0, 0}, {300, 0}, {300, 300}}, true, 0, {}},
    };
}

TEST_F(LinePatterns, ScreenEdgeCases) {
    for (const LpCase& c : ScreenCases()) {
        SCOPED_TRACE(c.name);
        const LpCall call = Screen(c.type, c.line, c.polyline);
        EXPECT_EQ(call.result, c.result);
        ExpectStrokes(call.strokes, c.strokes, c.tolerance);
    }
}

TEST_F(LinePatterns, PrinterEdgeCases) {
    for (const LpCase& c : PlotCases()) {
        SCOPED_TRACE(c.name);
        const LpCall call = Plot(c.type, c.line, c.polyline);
        EXPECT_EQ(call.result, c.result);
        ExpectStrokes(call.strokes, c.strokes, 0.0);
    }
}
}  // namespace
