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

// A stroke one unit long at 45 degrees moves this far along both axes. The arrowheads and hook
// expected for type 70 are built from it: a wing from the tip at x = 15 ends at 15 - 0.707 =
// 14.293.
constexpr double kLpHalfRoot2 = 0.70710678118654752;  // half the square root of two

// Carries both world coordinates and whole printer units. An int32_t converts to double exactly,
// so printer results can still be compared with a tolerance of 0.
struct LpPoint {
    double x;
    double y;
};
using LpStroke = std::vector<LpPoint>;
using LpStrokes = std::vector<LpStroke>;

// Splits a list at its move-to points. A list must start with a move-to
// and hold no NaN.
template <class Record, class Get>
LpStrokes LpStrokesOf(const std::vector<Record>& records, Get get) {
    // A move-to opens a new stroke and a draw-to extends the one last opened. A move-to directly
    // followed by another move-to leaves a one-point stroke, which the stroke counts in the tests
    // would show.
    LpStrokes strokes;
    for (const Record& r : records) {
        const auto [x, y, pen] = get(r);
        EXPECT_FALSE(std::isnan(x) || std::isnan(y));
        if (pen == kPenMoveTo) {
            strokes.emplace_back();
        } else {
            EXPECT_EQ(pen, kPenDrawTo);
            EXPECT_FALSE(strokes.empty()) << "a list starts with a move-to";
            // EXPECT_FALSE records the failure but does not leave the function. Without a stroke
            // opened here, strokes.back() below would be called on an empty vector, which is
            // undefined.
            if (strokes.empty()) strokes.emplace_back();
        }
        strokes.back().push_back({x, y});
    }
    return strokes;
}

// For a screen point the pen code travels in m_valid, so that field is what gets compared with
// kPenMoveTo and kPenDrawTo.
LpStrokes LpScreenStrokes(const LinePattern& pattern) {
    return LpStrokesOf(pattern.GetScreenPoints(), [](const RoutePoint& p) {
        return std::tuple{p.m_easting, p.m_northing, p.m_valid};
    });
}

LpStrokes LpPlotStrokes(const LinePattern& pattern) {
    return LpStrokesOf(pattern.GetPlotPoints(), [](const PatternPoint& p) {
        return std::tuple{static_cast<double>(p.x), static_cast<double>(p.y), p.pen};
    });
}

std::string LpDescribe(const LpStrokes& strokes) {
    std::string text;
    for (const LpStroke& s : strokes) {
        text += "[";
        for (const LpPoint& p : s) text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
        text += "] ";
    }
    return text;
}

// The sizes are asserted before indexing, so a missing stroke or point ends the comparison instead
// of reading past a vector. An ASSERT leaves only this helper: the calling test runs on, and a
// table loop still reaches its later cases. With a tolerance of 0 the coordinates must be equal.
void LpExpectStrokes(const LpStrokes& actual, const LpStrokes& expected, double tolerance) {
    ASSERT_EQ(actual.size(), expected.size()) << LpDescribe(actual);
    for (size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i].size(), expected[i].size()) << "stroke " << i << ": " << LpDescribe(actual);
        for (size_t j = 0; j < actual[i].size(); ++j) {
            EXPECT_NEAR(actual[i][j].x, expected[i][j].x, tolerance) << "stroke " << i << " point " << j;
            EXPECT_NEAR(actual[i][j].y, expected[i][j].y, tolerance) << "stroke " << i << " point " << j;
        }
    }
}

std::vector<RoutePoint> LpScreenLine(const std::vector<LpPoint>& points) {
    std::vector<RoutePoint> out;
    for (const LpPoint& p : points) out.emplace_back(p.x, p.y);
    return out;
}

// The casts cut fractions off toward zero, so a caller that later compares against its own doubles
// must pass whole numbers or allow for up to one unit.
std::vector<PatternPoint> LpPlotLine(const std::vector<LpPoint>& points) {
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

// Uses a fresh LinePattern, so the strokes returned come from this one call. In the segment form
// only the first two points are read, and the line must have at least two; the polyline form takes
// any number, none included. Screen drawing must leave the printer list empty, which is checked on
// the way.
LpCall LpScreen(int32_t type, const std::vector<LpPoint>& line, bool polyline) {
    LinePattern pattern;
    const int16_t result =
        polyline ? pattern.DrawPolyline(type, LpScreenLine(line))
                 : pattern.DrawSegment(type, line[0].x, line[0].y, line[1].x, line[1].y);
    EXPECT_TRUE(pattern.GetPlotPoints().empty());
    return {result, LpScreenStrokes(pattern)};
}

// The printer twin of LpScreen, with the same demand for two points in the segment form. The
// points are converted to whole units first, so segment and polyline calls start from identical
// coordinates.
LpCall LpPlot(int32_t type, const std::vector<LpPoint>& line, bool polyline) {
    LinePattern pattern;
    const std::vector<PatternPoint> points = LpPlotLine(line);
    const int16_t result =
        polyline ? pattern.PlotPolyline(type, points)
                 : pattern.PlotSegment(type, points[0].x, points[0].y, points[1].x, points[1].y);
    EXPECT_TRUE(pattern.GetScreenPoints().empty());
    return {result, LpPlotStrokes(pattern)};
}

// The first point is the pen-up move and the second the pen-down draw, so the order counts. An end
// mark runs backward from the end of the line: LpSeg(5, 0, 4.5, 0) is the mark on a line ending at
// x = 5.
LpStroke LpSeg(double x1, double y1, double x2, double y2) { return {{x1, y1}, {x2, y2}}; }

// The workspace comes first, so the view registers with it.
struct LpWorkspace {
    // The constructor body runs after the member is built, and the destructor body before it is
    // destroyed, so the installed pointer refers to a live Workspace for as long as it is set.
    LpWorkspace() { SetWorkspace(&workspace); }
    ~LpWorkspace() { SetWorkspace(nullptr); }
    Workspace workspace;
};

class LinePatterns : public ::testing::Test {
protected:
    // The drawing shown at a scale (1000 means 1:1000).
    void ShowScale(int16_t scale) {
        // The old view goes before the new one is made. Assignment alone would build the new view
        // while the old one still existed and run the old destructor last, after the new view had
        // registered.
        m_view.reset();
        m_view = std::make_unique<RecordingDrawingView>(scale);
    }

    // Must stay declared above m_view. Members are built in order and destroyed in reverse, so the
    // view is also gone before the workspace pointer is cleared.
    LpWorkspace m_installed;
    std::unique_ptr<RecordingDrawingView> m_view =
        std::make_unique<RecordingDrawingView>(int16_t{1000});
};

// ---- Types, names and tables

TEST(LineTypeTables, PatternedTypesAreOneSet) {
    const std::vector<int32_t> patterned = {52, 57, 58, 59, 60, 61, 62, 63, 64, 65, 67, 68, 70, 72};
    // The range reaches past a byte on both sides. 308 is 256 + 52 and -204 is 52 - 256, so a type
    // cut down to eight bits would wrongly match 52 here.
    for (int32_t type = -300; type < 600; ++type) {
        const bool expected = std::find(patterned.begin(), patterned.end(), type) != patterned.end();
        EXPECT_EQ(IsPatternLineType(type), expected) << type;
    }
}

TEST(LineTypeTables, NamesInListOrder) {
    // The list is not sorted by code: 72 stands between 64 and 65, at index 15, which is the entry
    // whose name is checked below. Code that looks a type up by subtracting 50 from it would go
    // wrong from there on.
    const std::vector<int32_t> codes = {50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60,
                                        61, 62, 63, 64, 72, 65, 66, 67, 68, 69};
    ASSERT_EQ(kLineTypeList.size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(kLineTypeList[i].code, codes[i]) << i;
    EXPECT_EQ(kLineTypeList[15].name, "NEW SECTION LINE");
    EXPECT_EQ(LineTypeName(57), "INTERNATIONAL LINE");
    EXPECT_EQ(LineTypeName(62), "MALAY RESERVATION");
    EXPECT_EQ(LineTypeName(65), "FOREST RESERVED LINE");
    EXPECT_EQ(LineTypeName(56), "SPLINE DASH LINE");
    // Type 70 has a pattern but no entry in the list, so an empty name does not mean that a type
    // has no pattern. 71 and 49 have neither.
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
    // The four output arguments are reused from call to call, so each group of checks must follow
    // its own GetSymbolPieces call. The last calls check only the return value.
    std::array<double, kMaxPatternPieces> pieces{};
    int16_t last = 0;
    double period = 0.0;
    double endMark = 0.0;
    ASSERT_EQ(pattern.GetSymbolPieces(58, pieces, last, period, endMark), 1);
    // The index of the last piece, not the number of pieces: type 58 has eight, dash and gap in
    // turn.
    EXPECT_EQ(last, 7);
    EXPECT_NEAR(pieces[0], 6.0, 1e-12);  // 1:1000: 6 mm is 6 m
    EXPECT_NEAR(pieces[7], 1.2, 1e-12);
    // The period is a value of its own and not the sum of the pieces. For type 58 on the screen
    // the pieces add up to 11.1, so the gap that closes the period is 1.3 and not the 1.2 in
    // pieces[7].
    EXPECT_NEAR(period, 11.2, 1e-12);
    EXPECT_NEAR(endMark, 0.1, 1e-12);
    ASSERT_EQ(pattern.GetSymbolPieces(59, pieces, last, period, endMark), 1);
    // Type 59 ends in a mark of one world unit whatever the scale, where the other types scale
    // theirs. The row table writes this as -1, and the long-line test expects the same 1.0 at
    // 1:2000.
    EXPECT_EQ(endMark, 1.0);
    ASSERT_EQ(pattern.GetSymbolPieces(65, pieces, last, period, endMark), 1);
    EXPECT_NEAR(endMark, 0.5, 1e-12);  // the segment's is 0.1
    EXPECT_EQ(pattern.GetSymbolPieces(72, pieces, last, period, endMark), 1);
    // Two reasons for 0: type 70 is patterned but has no polyline form, while 53 has no pattern at
    // all.
    EXPECT_EQ(pattern.GetSymbolPieces(70, pieces, last, period, endMark), 0);
    EXPECT_EQ(pattern.GetSymbolPieces(53, pieces, last, period, endMark), 0);

    std::array<int32_t, kMaxPatternPieces> units{};
    int32_t unitPeriod = 0;
    int32_t unitEnd = 0;
    ASSERT_EQ(pattern.GetPlotPieces(62, units, last, unitPeriod, unitEnd), 1);
    EXPECT_EQ(last, 5);
    // The printer rows differ from the screen rows. Type 62 has a 14-unit gap here against 15
    // tenths on the screen, and a period of 190 against 191, so one table cannot be worked out
    // from the other.
    EXPECT_EQ(units[3], 14);
    EXPECT_EQ(unitPeriod, 190);
    ASSERT_EQ(pattern.GetPlotPieces(64, units, last, unitPeriod, unitEnd), 1);
    EXPECT_EQ(unitEnd, 2);  // the segment's is 1
    // Type 72 gave pieces for the screen above but has none for a printer polyline, though a
    // printer segment of it is laid.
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
    // Applies to the screen cases. The printer test ignores this field and compares with 0, since
    // device points are whole numbers.
    double tolerance = 1e-9;
};

// Dashes of `length` every `period` from x = 0 along y = 0, `count` of them.
LpStrokes LpDashesAlongX(double length, double period, int count) {
    LpStrokes out;
    for (int i = 0; i < count; ++i) out.push_back(LpSeg(i * period, 0, i * period + length, 0));
    return out;
}

// Joins the parts in the order given, which has to be the order of drawing. For type 57 that is
// dashes, then the end mark, then the ticks.
LpStrokes LpJoin(std::initializer_list<LpStrokes> parts) {
    LpStrokes out;
    for (const LpStrokes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Centred crossing ticks of type 57 at `positions` on a line running east:
// from 1 unit left of the line to 1 unit right of it.
LpStrokes LpCrossTicksAlongX(const std::vector<double>& positions, double half) {
    // `half` is half the tick's length in units of the surface: 1 for the screen at 1:1000, 10 for
    // the printer. Drawing from +half to -half gives a quarter turn clockwise from east, the
    // direction the tick test expects for type 57.
    LpStrokes out;
    for (double x : positions) out.push_back(LpSeg(x, half, x, -half));
    return out;
}

std::vector<double> LpSteps(double first, double step, double last) {
    std::vector<double> out;
    // The small allowance keeps the last position should repeated adding land just above it. Steps
    // of 4 from 1 to 45 give 12 positions, so the 45 mm line of type 57 has 11 whole dashes, a cut
    // one, the end mark and 12 ticks.
    for (double x = first; x <= last + 1e-9; x += step) out.push_back(x);
    return out;
}

// At 1:1000 one paper millimetre is one world unit.
std::vector<LpCase> LpScreenCases() {
    // Type 52 has a 2.5 dash and a 4.5 period. On a line of 5 the second dash is cut at 5 and the
    // mark runs back to 4.5; on exactly 4.5 that dash has zero length but is still laid. At 4.4
    // the result is 0, yet the plain line is there. In the bent case the dash uses 1.5 before the
    // vertex and 1.0 after it, the gap of 2 ends at y = 3, and the next dash is cut at y = 5.
    return {
        {"52: 5 mm", 52, {{0, 0}, {5, 0}}, false, 1,
         {LpSeg(0, 0, 2.5, 0), LpSeg(4.5, 0, 5, 0), LpSeg(5, 0, 4.5, 0)}},
        {"52: one period", 52, {{0, 0}, {4.5, 0}}, false, 1,
         {LpSeg(0, 0, 2.5, 0), LpSeg(4.5, 0, 4.5, 0), LpSeg(4.5, 0, 4.0, 0)}},
        {"52: shorter than a period", 52, {{0, 0}, {4.4, 0}}, false, 0, {LpSeg(0, 0, 4.4, 0)}},
        {"57: shorter than a period, no ticks", 57, {{0, 0}, {0, 3.9}}, false, 0,
         {LpSeg(0, 0, 0, 3.9)}},
        {"68: shorter than a period, no ticks", 68, {{3, 3}, {6, 7}}, false, 0, {LpSeg(3, 3, 6, 7)}},
        {"58: a 6 m dash", 58, {{0, 0}, {11.5, 0}}, false, 1,
         {LpSeg(0, 0, 6, 0), LpSeg(7.2, 0, 7.3, 0), LpSeg(8.5, 0, 8.6, 0), LpSeg(9.8, 0, 9.9, 0),
          LpSeg(11.2, 0, 11.5, 0), LpSeg(11.5, 0, 11.4, 0)}},
        {"57: ticks at 1, 5 .. 45 mm", 57, {{0, 0}, {45, 0}}, false, 1,
         LpJoin({LpDashesAlongX(2, 4, 11), {LpSeg(44, 0, 45, 0), LpSeg(45, 0, 44.5, 0)},
               LpCrossTicksAlongX(LpSteps(1, 4, 45), 1)})},
        {"70: shorter than the shaft", 70, {{0, 0}, {10, 0}}, false, 1,
         {LpSeg(0, 0, 15, 0), LpSeg(15, 0, 15 - kLpHalfRoot2, -kLpHalfRoot2), LpSeg(15, 0, 15 - kLpHalfRoot2, kLpHalfRoot2),
          {{0, 0}, {-kLpHalfRoot2, -kLpHalfRoot2}, {0, -2 * kLpHalfRoot2}, {10, -2 * kLpHalfRoot2}, {10 + kLpHalfRoot2, -3 * kLpHalfRoot2}, {10, -4 * kLpHalfRoot2},
           {0, -4 * kLpHalfRoot2}},
          LpSeg(0, -4 * kLpHalfRoot2, kLpHalfRoot2, -3 * kLpHalfRoot2), LpSeg(0, -4 * kLpHalfRoot2, kLpHalfRoot2, -5 * kLpHalfRoot2)}},
        // West of the start: the hook turns to the other side of the map. The
        // program's 5 pi / 2 of 7.85398634 tilts it by 5e-6 rad.
        {"70: running west", 70, {{0, 0}, {-30, 0}}, false, 1,
         {LpSeg(0, 0, -15, 0), LpSeg(-15, 0, -15 + kLpHalfRoot2, kLpHalfRoot2), LpSeg(-15, 0, -15 + kLpHalfRoot2, -kLpHalfRoot2),
          {{0, 0}, {kLpHalfRoot2, kLpHalfRoot2}, {0, 2 * kLpHalfRoot2}, {-10, 2 * kLpHalfRoot2}, {-10 - kLpHalfRoot2, 3 * kLpHalfRoot2}, {-10, 4 * kLpHalfRoot2},
           {0, 4 * kLpHalfRoot2}},
          LpSeg(0, 4 * kLpHalfRoot2, -kLpHalfRoot2, 3 * kLpHalfRoot2), LpSeg(0, 4 * kLpHalfRoot2, -kLpHalfRoot2, 5 * kLpHalfRoot2)},
         1e-4},
        {"52: a vertex inside a dash bends it", 52, {{0, 0}, {1.5, 0}, {1.5, 5}}, true, 1,
         {{{0, 0}, {1.5, 0}, {1.5, 1.0}}, LpSeg(1.5, 3, 1.5, 5), LpSeg(1.5, 5, 1.5, 4.5)}},
        {"72: a polyline", 72, {{0, 0}, {13, 0}}, true, 1,
         {LpSeg(0, 0, 0.1, 0), LpSeg(12, 0, 12.1, 0), LpSeg(13, 0, 12.9, 0)}},
        {"70: no polyline form", 70, {{0, 0}, {10, 0}, {10, 10}}, true, 0, {}},
    };
}

std::vector<LpCase> LpPlotCases() {
    // Type 52 has 20 on and 20 off here, not the screen's 25 and 20. In the bent case the dash
    // uses 15 before the vertex and 5 after, the next runs from y = 25 to 45, and the line ends in
    // a gap; the mark from 50 to 45 is drawn all the same. For type 70 the wing end at 1150 - 7.07
    // = 1142.93 becomes 1142, and 1007.07 becomes 1007.
    return {
        {"52: 5 mm", 52, {{0, 0}, {50, 0}}, false, 1,
         {LpSeg(0, 0, 20, 0), LpSeg(40, 0, 50, 0), LpSeg(50, 0, 45, 0)}},
        {"52: one period", 52, {{0, 0}, {40, 0}}, false, 1,
         {LpSeg(0, 0, 20, 0), LpSeg(40, 0, 40, 0), LpSeg(40, 0, 35, 0)}},
        {"52: shorter than a period", 52, {{0, 0}, {39, 0}}, false, 0, {LpSeg(0, 0, 39, 0)}},
        {"57: shorter than a period, no ticks", 57, {{0, 0}, {0, 39}}, false, 0,
         {LpSeg(0, 0, 0, 39)}},
        {"58: a 61-unit dash", 58, {{0, 0}, {115, 0}}, false, 1,
         {LpSeg(0, 0, 61, 0), LpSeg(72, 0, 74, 0), LpSeg(85, 0, 87, 0), LpSeg(98, 0, 100, 0),
          LpSeg(112, 0, 115, 0), LpSeg(115, 0, 113, 0)}},
        {"57: ticks at 1, 5 .. 45 mm", 57, {{0, 0}, {450, 0}}, false, 1,
         LpJoin({LpDashesAlongX(20, 40, 11), {LpSeg(440, 0, 450, 0), LpSeg(450, 0, 445, 0)},
               LpCrossTicksAlongX(LpSteps(10, 40, 450), 10)})},
        // Device points are truncated toward zero.
        {"70: shorter than the shaft", 70, {{1000, 1000}, {1100, 1000}}, false, 1,
         {LpSeg(1000, 1000, 1150, 1000), LpSeg(1150, 1000, 1142, 992), LpSeg(1150, 1000, 1142, 1007),
          {{1000, 1000},
           {992, 992},
           {1000, 985},
           {1100, 985},
           {1107, 978},
           {1100, 971},
           {1000, 971}},
          LpSeg(1000, 971, 1007, 978), LpSeg(1000, 971, 1007, 964)}},
        {"52: a vertex inside a dash bends it", 52, {{0, 0}, {15, 0}, {15, 50}}, true, 1,
         {{{0, 0}, {15, 0}, {15, 5}}, LpSeg(15, 25, 15, 45), LpSeg(15, 50, 15, 45)}},
        {"70: no polyline form", 70, {{0, 0}, {100, 0}, {100, 100}}, true, 0, {}},
        {"72: no printer polyline form", 72, {{0, 0}, {300, 0}, {300, 300}}, true, 0, {}},
    };
}

TEST_F(LinePatterns, ScreenEdgeCases) {
    // The trace adds the case name to a failure, which otherwise would point at a line shared by
    // the whole table.
    for (const LpCase& c : LpScreenCases()) {
        SCOPED_TRACE(c.name);
        const LpCall call = LpScreen(c.type, c.line, c.polyline);
        EXPECT_EQ(call.result, c.result);
        LpExpectStrokes(call.strokes, c.strokes, c.tolerance);
    }
}

TEST_F(LinePatterns, PrinterEdgeCases) {
    for (const LpCase& c : LpPlotCases()) {
        SCOPED_TRACE(c.name);
        const LpCall call = LpPlot(c.type, c.line, c.polyline);
        EXPECT_EQ(call.result, c.result);
        LpExpectStrokes(call.strokes, c.strokes, 0.0);
    }
}

// ---- Every row of the table on a long line

struct LpRow {
    int32_t type;
    // Dash and gap in turn, starting with a dash, so the even indices are drawn. The number of
    // entries must be even, because LpExpectRow takes half of it as the count of dashes.
    std::vector<double> screenPieces;
    double screenPeriod;
    // Segments and polylines can end differently: type 65 on the screen has a mark of 1 tenth on a
    // segment and 5 on a polyline. A value of -1 stands for one world unit at any scale.
    double screenSegmentEnd;
    double screenPolylineEnd;
    std::vector<double> plotPieces;
    double plotPeriod;
    double plotSegmentEnd;
    double plotPolylineEnd;  // 0: no polyline form on the printer
};

// Paper tenths of a millimetre, as the plans have always printed them.
const std::vector<LpRow> kLpRows = {
    {52, {25, 20}, 45, 5, 5, {20, 20}, 40, 5, 5},
    {57, {20, 20}, 40, 5, 5, {20, 20}, 40, 5, 5},
    {58, {60, 12, 1, 12, 1, 12, 1, 12}, 112, 1, 1, {61, 11, 2, 11, 2, 11, 2, 12}, 112, 2, 2},
    {59, {72, 12, 1, 12, 1, 12}, 110, -1, -1, {70, 12, 2, 12, 2, 12}, 110, 2, 2},
    {60, {83, 13, 1, 13}, 110, 1, 1, {82, 13, 2, 13}, 110, 2, 2},
    {61, {83, 13, 1, 13}, 110, 1, 1, {82, 13, 2, 13}, 110, 2, 2},
    {62, {70, 20, 70, 15, 1, 15}, 191, 1, 1, {70, 20, 70, 14, 2, 14}, 190, 2, 2},
    {63, {60, 20}, 80, 5, 5, {60, 20}, 80, 5, 5},
    {64, {1, 19}, 20, 1, 1, {2, 18}, 20, 1, 2},
    {65, {1, 12, 1, 86}, 100, 1, 5, {2, 12, 2, 84}, 100, 2, 2},
    {67, {18, 10}, 28, 5, 5, {18, 10}, 28, 5, 5},
    {68, {40, 20}, 60, 5, 5, {40, 20}, 60, 5, 5},
    {72, {1, 119}, 120, 1, 1, {2, 118}, 120, 1, 0},
};

// The strokes lying on the line y = 0 (the ticks cross it).
LpStrokes LpOnTheLine(const LpStrokes& strokes) {
    // The test for zero is exact, so this works for lines laid along the x axis itself. Crossing
    // ticks have ends off the axis and drop out; dashes and end marks stay, in the order they were
    // laid.
    LpStrokes out;
    for (const LpStroke& s : strokes)
        if (std::all_of(s.begin(), s.end(), [](const LpPoint& p) { return p.y == 0.0; }))
            out.push_back(s);
    return out;
}

// Reads the first two periods and the end mark of a line laid east from
// x = 0 to x = end. `unit` is what one tenth of a millimetre measures;
// `endMark` the expected mark (negative: 1.0 world unit).
void LpExpectRow(const LpStrokes& laid, const std::vector<double>& pieces, double period,
               double endMark, double end, double unit, double tolerance) {
    const LpStrokes on = LpOnTheLine(laid);
    const size_t dashes = pieces.size() / 2;
    // Two periods of dashes and the end mark have to exist before the loop indexes them. The mark
    // is a stroke of its own, hence the extra one.
    ASSERT_GT(on.size(), 2 * dashes + 1);
    double x = 0.0;
    for (size_t i = 0; i < 2 * dashes; ++i) {
        // Turns the stroke number into the index of its dash in `pieces`. With four dashes, stroke
        // 5 is the second dash of the second period: 2 * (5 % 4) = 2.
        const size_t k = 2 * (i % dashes);
        ASSERT_EQ(on[i].size(), 2u);
        EXPECT_NEAR(on[i][0].x, x, tolerance) << "dash " << i;
        EXPECT_NEAR(on[i][1].x - on[i][0].x, pieces[k] * unit, tolerance) << "dash " << i;
        // The gap after the last dash fills the period.
        double gap = pieces[k + 1];
        if (k + 2 == pieces.size()) {
            // For type 58 on the screen the pieces before the last gap add up to 99, so the gap is
            // 112 - 99 = 13 and not the 12 listed. In the other rows the result equals the listed
            // gap.
            double sum = 0;
            for (size_t j = 0; j + 1 < pieces.size(); ++j) sum += pieces[j];
            gap = period - sum;
        }
        // The next start is expected from where this dash really ended, so one wrong dash does not
        // shift the checks of the strokes after it.
        x = on[i][1].x + gap * unit;
    }
    // Measures the second period from the origin. The loop goes from dash to dash, and small
    // errors within its tolerance could add up there unseen.
    EXPECT_NEAR(on[dashes][0].x, period * unit, tolerance);
    // The last stroke on the axis is the end mark, because ticks laid after it were filtered out.
    // It must start exactly at the end of the line and run back.
    const LpStroke& mark = on.back();
    ASSERT_EQ(mark.size(), 2u);
    EXPECT_EQ(mark[0].x, end);
    EXPECT_NEAR(end - mark[1].x, endMark < 0 ? 1.0 : endMark * unit, tolerance);
}

TEST_F(LinePatterns, EveryScreenRowOnALongLine) {
    // A scale other than 1:1000 tells lengths that follow the scale from fixed ones: the 1.0 mark
    // of type 59 stays 1.0, while a mark of 1 tenth becomes 0.2.
    ShowScale(2000);  // one tenth of a millimetre is 0.2 m
    for (const LpRow& row : kLpRows) {
        SCOPED_TRACE(row.type);
        // Twenty periods and half a first dash, so the line ends inside a dash that has to be cut.
        // For type 52 that is (20 * 45 + 12.5) * 0.2 = 182.5.
        const double end = (20 * row.screenPeriod + row.screenPieces[0] / 2) * 0.2;
        const LpCall segment = LpScreen(row.type, {{0, 0}, {end, 0}}, false);
        EXPECT_EQ(segment.result, 1);
        LpExpectRow(segment.strokes, row.screenPieces, row.screenPeriod, row.screenSegmentEnd, end,
                  0.2, 1e-9);
        const LpCall polyline = LpScreen(row.type, {{0, 0}, {end, 0}}, true);
        EXPECT_EQ(polyline.result, 1);
        LpExpectRow(polyline.strokes, row.screenPieces, row.screenPeriod, row.screenPolylineEnd,
                  end, 0.2, 1e-9);
    }
}

TEST_F(LinePatterns, EveryPrinterRowOnALongLine) {
    for (const LpRow& row : kLpRows) {
        SCOPED_TRACE(row.type);
        // The floor keeps the end on a whole unit, since the mark's start is compared exactly.
        // Type 58 has a first dash of 61, so its line ends at 20 * 112 + 30 = 2270.
        const double end = 20 * row.plotPeriod + std::floor(row.plotPieces[0] / 2);
        const LpCall segment = LpPlot(row.type, {{0, 0}, {end, 0}}, false);
        EXPECT_EQ(segment.result, 1);
        LpExpectRow(segment.strokes, row.plotPieces, row.plotPeriod, row.plotSegmentEnd, end, 1.0,
                  0.0);
        const LpCall polyline = LpPlot(row.type, {{0, 0}, {end, 0}}, true);
        if (row.plotPolylineEnd == 0) {
            EXPECT_EQ(polyline.result, 0);
            EXPECT_TRUE(polyline.strokes.empty());
            continue;
        }
        EXPECT_EQ(polyline.result, 1);
        LpExpectRow(polyline.strokes, row.plotPieces, row.plotPeriod, row.plotPolylineEnd, end, 1.0,
                  0.0);
    }
}

// ---- Ticks

struct LpTick {
    LpPoint from;
    LpPoint to;
};

// Strokes further than `slack` from the line through a and b.
std::vector<LpTick> LpTicksOff(const LpStrokes& strokes, LpPoint a, LpPoint b, double slack) {
    // The cross product of the line with the vector from a to a point, divided by the line's
    // length, is the point's distance from the line. The points a and b must differ, or this
    // divides by zero.
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    std::vector<LpTick> out;
    for (const LpStroke& s : strokes) {
        bool off = false;
        for (const LpPoint& p : s)
            if (std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length > slack)
                off = true;
        // One end off the line is enough to count. Ticks have two points, so longer strokes are
        // left out.
        if (off && s.size() == 2) out.push_back({s[0], s[1]});
    }
    return out;
}

// Clockwise angle from the line's direction to the tick's, 0 to 2 pi.
double LpClockwiseFromLine(LpPoint a, LpPoint b, const LpTick& tick) {
    const double line = std::atan2(b.y - a.y, b.x - a.x);
    const double across = std::atan2(tick.to.y - tick.from.y, tick.to.x - tick.from.x);
    // Both angles lie within -pi and pi, so their difference can be negative by up to a full turn,
    // which the loop adds back. A line running east (0) with a tick running south (-pi/2) gives
    // pi/2.
    double turn = line - across;
    while (turn < 0) turn += 2 * std::numbers::pi;
    return turn;
}

TEST_F(LinePatterns, TicksCrossAndSlantBySurface) {
    struct TickCase {
        int32_t type;
        double bearingDeg;
        bool printer;
        // In radians. Type 68 slants by surface: 2.356 is 135 degrees on the screen, 2.094 is 120
        // degrees on the printer. Type 57 crosses at a right angle on both.
        double angle;  // clockwise from the line
        double back;   // tick start behind the line, paper tenths of a millimetre
        double ahead;
    };
    const TickCase cases[] = {
        {57, 30, false, std::numbers::pi / 2, 10, 10},
        {57, 200, false, std::numbers::pi / 2, 10, 10},
        {68, 30, false, 2.35619449, 10, 5},
        {68, 200, false, 2.35619449, 10, 5},
        {68, 90, true, 2.0943951, 10, 5},
        {68, 250, true, 2.0943951, 10, 5},
        {57, 0, true, std::numbers::pi / 2, 10, 10},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.printer ? " printer " : " screen ") +
                     std::to_string(c.bearingDeg));
        // Bearings run clockwise from north, so the sine gives the easting and the cosine the
        // northing, the reverse of the usual mathematical angle.
        const double bearing = c.bearingDeg * std::numbers::pi / 180;
        // 60 mm on paper, from a point away from the origin.
        const double unit = c.printer ? 1.0 : 0.1;
        const LpPoint a{c.printer ? 5000.0 : 500.0, c.printer ? 7000.0 : 700.0};
        LpPoint b{a.x + 600 * unit * std::sin(bearing), a.y + 600 * unit * std::cos(bearing)};
        // Rounded before the call, so the cast to int32_t in LpPlotLine changes nothing and the
        // checks below use the very line that was laid.
        if (c.printer) b = {std::round(b.x), std::round(b.y)};
        const LpCall call = c.printer ? LpPlot(c.type, {a, b}, false) : LpScreen(c.type, {a, b}, false);
        ASSERT_EQ(call.result, 1);
        // On the printer, truncation moves dash ends off a slanting line, so they need 2 units of
        // room. The shortest side of a tick, 5 units at 120 degrees, still reaches about 4.3 units
        // out and is found.
        const std::vector<LpTick> ticks = LpTicksOff(call.strokes, a, b, c.printer ? 2.0 : 1e-6);
        // On 600 tenths, type 57 has ticks at 10, 50 .. 570, which is 15, and type 68 at 50, 110
        // .. 590, which is 10.
        ASSERT_EQ(ticks.size(), c.type == 57 ? 15u : 10u);
        // Ticks at their first distance and spacing from the start.
        const double first = (c.type == 57 ? 10 : 50) * unit;
        const double spacing = (c.type == 57 ? 40 : 60) * unit;
        const double along = 600 * unit;
        const LpPoint u{(b.x - a.x) / along, (b.y - a.y) / along};
        const double slack = c.printer ? 1.5 : 1e-6;
        for (size_t i = 0; i < ticks.size(); ++i) {
            const LpTick& t = ticks[i];
            const double length = std::hypot(t.to.x - t.from.x, t.to.y - t.from.y);
            EXPECT_NEAR(length, (c.back + c.ahead) * unit, slack);
            if (!c.printer) {
                EXPECT_NEAR(LpClockwiseFromLine(a, b, t), c.angle, 1e-5) << i;
            }
            // The base point on the line, `back` from the tick's start.
            const double f = c.back / (c.back + c.ahead);
            const LpPoint base{t.from.x + f * (t.to.x - t.from.x), t.from.y + f * (t.to.y - t.from.y)};
            const double at = (base.x - a.x) * u.x + (base.y - a.y) * u.y;
            EXPECT_NEAR(at, first + i * spacing, slack) << i;
        }
        // Cut-off ends of a stroke only 15 or 20 units long turn it noticeably, so one tick is
        // checked, with 0.12 rad allowed.
        if (c.printer) {
            // Direction to within the truncation of its ends.
            const LpTick& t = ticks[3];
            const double turn = LpClockwiseFromLine(a, b, t);
            EXPECT_NEAR(turn, c.angle, 0.12);
        }
    }
}

// Base points of the ticks of a polyline, as distances along it.
std::vector<double> LpTickBasesAlong(const LpStrokes& strokes, const std::vector<LpPoint>& line,
                                   double backShare) {
    std::vector<double> out;
    for (const LpStroke& s : strokes) {
        // `backShare` is the part of the tick before its base, 0.5 for type 57 and 10 / 15 for
        // type 68. A wrong share puts the base off the line, and the tick would be missed.
        if (s.size() != 2) continue;
        const LpPoint base{s[0].x + backShare * (s[1].x - s[0].x),
                           s[0].y + backShare * (s[1].y - s[0].y)};
        // On which segment, and how far along the polyline.
        double walked = 0;
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const LpPoint a = line[i];
            const LpPoint b = line[i + 1];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            // A repeated vertex has no direction, and dividing by its length would give NaN.
            if (length == 0) continue;
            // The base's distance along this segment, from its projection. The condition below
            // also demands that the stroke is not parallel to the segment, which is what keeps
            // dashes and the end mark out, as these lie on the line with their bases too.
            const double t = ((base.x - a.x) * (b.x - a.x) + (base.y - a.y) * (b.y - a.y)) / length;
            const double off =
                std::fabs((base.x - a.x) * (b.y - a.y) - (base.y - a.y) * (b.x - a.x)) / length;
            // A tick's base is on the line, its ends are not.
            if (off < 1e-6 && t > -1e-6 && t < length + 1e-6 &&
                std::hypot(s[1].x - s[0].x, s[1].y - s[0].y) > 0.5 &&
                std::fabs((s[1].x - s[0].x) * (b.y - a.y) - (s[1].y - s[0].y) * (b.x - a.x)) >
                    1e-6) {
                out.push_back(walked + t);
                // A base right on a vertex fits both segments that meet there; stopping at the
                // first counts it once.
                break;
            }
            walked += length;
        }
    }
    return out;
}

void LpExpectNear(const std::vector<double>& actual, const std::vector<double>& expected,
                double tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << i;
}

TEST_F(LinePatterns, PolylineTicksCarryTheirSpacingAcrossVertices) {
    // A corner: 57 every 4 mm from 1 mm, 68 every 6 mm from 5 mm, either
    // side of the vertex at 10 mm.
    const std::vector<LpPoint> corner = {{0, 0}, {10, 0}, {10, 10}};
    // The tick at 9 leaves 1 mm to the vertex, so the next comes 3 mm beyond it, at 13. If the
    // spacing restarted at the vertex it would be at 11. For type 68 the tick at 5 leaves 5 of its
    // 6 mm, and the next is at 11.
    LpExpectNear(LpTickBasesAlong(LpScreen(57, corner, true).strokes, corner, 0.5), {1, 5, 9, 13, 17},
               1e-9);
    LpExpectNear(LpTickBasesAlong(LpScreen(68, corner, true).strokes, corner, 10.0 / 15), {5, 11, 17},
               1e-9);
    const std::vector<LpPoint> paperCorner = {{0, 0}, {100, 0}, {100, 100}};
    LpExpectNear(LpTickBasesAlong(LpPlot(57, paperCorner, true).strokes, paperCorner, 0.5),
               {10, 50, 90, 130, 170}, 0.0);
}

// A straight line cut into short pieces keeps the spacing of its ticks:
// the distance still due runs on over every vertex, short segments too.
TEST_F(LinePatterns, PolylineTicksSpanShortSegments) {
    for (int32_t type : {57, 68}) {
        SCOPED_TRACE(type);
        const double backShare = type == 57 ? 0.5 : 10.0 / 15;
        std::vector<LpPoint> fine;
        // 41 points half a unit apart, 20 units in all. No segment is as long as the spacing of 4
        // or 6, so from one tick of type 57 to the next the remaining distance is carried over
        // eight vertices.
        for (int i = 0; i <= 40; ++i) fine.push_back({i * 0.5, 0.0});
        const std::vector<LpPoint> whole = {{0, 0}, {20, 0}};
        const auto expected = type == 57 ? std::vector<double>{1, 5, 9, 13, 17}
                                         : std::vector<double>{5, 11, 17};
        // Ticks of a straight line lie on it: read them as crossing strokes.
        auto bases = [&](const LpStrokes& strokes) {
            std::vector<double> out;
            for (const LpStroke& s : strokes)
                if (s.size() == 2 && s[0].y != s[1].y)
                    out.push_back(s[0].x + backShare * (s[1].x - s[0].x));
            return out;
        };
        LpExpectNear(bases(LpScreen(type, whole, true).strokes), expected, 1e-9);
        LpExpectNear(bases(LpScreen(type, fine, true).strokes), expected, 1e-9);
        std::vector<LpPoint> paperFine;
        for (const LpPoint& p : fine) paperFine.push_back({p.x * 10, 0});
        std::vector<double> paperExpected;
        for (double x : expected) paperExpected.push_back(10 * x);
        // The slanting ticks of type 68 have fractional ends that are truncated, so a base read
        // back from them can be off by part of a unit.
        LpExpectNear(bases(LpPlot(type, paperFine, true).strokes), paperExpected, 1.0);
    }
}

// ---- Polylines run their pattern on over the vertices

// The stretches of the x axis the strokes on it cover, joined where they
// touch.
std::vector<std::pair<double, double>> LpCoverage(const LpStrokes& strokes, double tolerance) {
    // Makes two layouts comparable when the same ink is divided into strokes differently.
    // Direction and zero-length strokes do not matter: the lowest and highest x are taken, and a
    // stroke without extent is dropped.
    std::vector<std::pair<double, double>> spans;
    for (const LpStroke& s : LpOnTheLine(strokes)) {
        double low = s[0].x;
        double high = s[0].x;
        for (const LpPoint& p : s) {
            low = std::min(low, p.x);
            high = std::max(high, p.x);
        }
        if (high > low) spans.push_back({low, high});
    }
    // The joining step looks only at the last stretch, so the spans must come in order of their
    // start.
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<double, double>> joined;
    for (const auto& span : spans) {
        // The larger end is kept because a span can lie inside the one before it. An end mark from
        // 50 back to 45 falls within the dash from 40 to 50 and must not shorten it.
        if (!joined.empty() && span.first <= joined.back().second + tolerance)
            joined.back().second = std::max(joined.back().second, span.second);
        else
            joined.push_back(span);
    }
    return joined;
}

TEST_F(LinePatterns, AStraightPolylineCutAnywhereDrawsTheSame) {
    // Cuts inside dashes, inside gaps, on piece ends, and close together.
    const std::vector<double> cuts = {37, 38, 121, 300, 301, 555, 600, 999};
    for (int32_t type : {52, 57, 59, 62, 64, 65, 67, 68}) {
        SCOPED_TRACE(type);
        std::vector<LpPoint> cut = {{0, 0}};
        for (double x : cuts) cut.push_back({x, 0});
        cut.push_back({1000, 0});
        const auto plotWhole = LpCoverage(LpPlot(type, {{0, 0}, {1000, 0}}, true).strokes, 0);
        const auto plotCut = LpCoverage(LpPlot(type, cut, true).strokes, 0);
        // Whole units allow an exact comparison here. On the screen the cuts change how the
        // distances are summed, hence the 1e-9 below.
        EXPECT_EQ(plotCut, plotWhole);

        std::vector<LpPoint> screenCut;
        for (const LpPoint& p : cut) screenCut.push_back({p.x / 10, 0});
        const auto screenWhole = LpCoverage(LpScreen(type, {{0, 0}, {100, 0}}, true).strokes, 1e-9);
        const auto screenCutCover = LpCoverage(LpScreen(type, screenCut, true).strokes, 1e-9);
        ASSERT_EQ(screenCutCover.size(), screenWhole.size());
        for (size_t i = 0; i < screenWhole.size(); ++i) {
            EXPECT_NEAR(screenCutCover[i].first, screenWhole[i].first, 1e-9) << i;
            EXPECT_NEAR(screenCutCover[i].second, screenWhole[i].second, 1e-9) << i;
        }
    }
}

// ---- Types without a pattern

TEST_F(LinePatterns, TypesOutsideTheTableLayNothing) {
    // The list holds neighbours of patterned types and 308, which is 52 plus 256. DrawSegment
    // returning 0 lays nothing here, unlike a patterned type on a line shorter than its period,
    // which also returns 0 but leaves the plain line. One object takes the four calls, so the two
    // empty lists at the end cover them together.
    for (int32_t type : {-1, 0, 2, 50, 51, 53, 54, 55, 56, 66, 69, 71, 73, 255, 256 + 52}) {
        SCOPED_TRACE(type);
        LinePattern pattern;
        EXPECT_EQ(pattern.DrawSegment(type, 0, 0, 100, 0), 0);
        const std::vector<RoutePoint> screenLine = LpScreenLine({{0, 0}, {100, 0}, {100, 100}});
        EXPECT_EQ(pattern.DrawPolyline(type, screenLine), 0);
        EXPECT_EQ(pattern.PlotSegment(type, 0, 0, 1000, 0), 0);
        const std::vector<PatternPoint> plotLine = LpPlotLine({{0, 0}, {1000, 0}, {1000, 1000}});
        EXPECT_EQ(pattern.PlotPolyline(type, plotLine), 0);
        EXPECT_TRUE(pattern.GetScreenPoints().empty());
        EXPECT_TRUE(pattern.GetPlotPoints().empty());
    }
}

// ---- The scale of the drawing shown

TEST_F(LinePatterns, ScreenLengthsFollowTheDrawingScale) {
    const struct {
        int16_t scale;
        double dash;  // the first 2.5 mm dash of type 52, in world units
    } cases[] = {{500, 1.25}, {1000, 2.5}, {2500, 6.25}, {int16_t(-25536), 100.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        ShowScale(c.scale);  // -25536 is 40000 read unsigned
        // The line is 20 dashes long, 50 mm on paper at any of these scales, so it exceeds the 4.5
        // mm period and gets a pattern. At 40000, 2.5 mm is 100 m.
        const LpCall call = LpScreen(52, {{10, 20}, {10 + 20 * c.dash, 20}}, false);
        ASSERT_EQ(call.result, 1);
        LpExpectStrokes({call.strokes[0]}, {LpSeg(10, 20, 10 + c.dash, 20)}, 1e-9);
    }
}

TEST_F(LinePatterns, WithoutADrawingWindowTheScaleIs1000) {
    // The workspace stays installed; only the view is gone. The first dash of 6 is the 6 mm of
    // type 58 at 1:1000.
    m_view.reset();
    const LpCall call = LpScreen(58, {{0, 0}, {20, 0}}, false);
    ASSERT_EQ(call.result, 1);
    LpExpectStrokes({call.strokes[0]}, {LpSeg(0, 0, 6, 0)}, 1e-9);
}

// ---- Segments of zero length inside a polyline

// Zig-zags through dashes and gaps, once plain and once with repeated
// vertices at the start, inside, and at the end.
std::vector<LpPoint> LpZigZag(double step) {
    std::vector<LpPoint> out;
    // x grows with each point, so the plain line has no zero-length segment. The 0.01 steps,
    // repeating every three points against the zig-zag's two, keep the segments from being mirror
    // images of each other.
    for (int i = 0; i <= 9; ++i) out.push_back({i * step, (i % 2) * step * 0.6 + (i % 3) * 0.01});
    return out;
}

std::vector<LpPoint> LpWithRepeats(std::vector<LpPoint> line) {
    std::vector<LpPoint> out;
    for (size_t i = 0; i < line.size(); ++i) {
        out.push_back(line[i]);
        // Points 0, 3, 4 and 9 are doubled and point 4 gets a third copy below, so the ten points
        // become 15 and two zero-length segments follow one another.
        if (i == 0 || i == 3 || i == 4 || i + 1 == line.size()) out.push_back(line[i]);
        if (i == 4) out.push_back(line[i]);
    }
    return out;
}

TEST_F(LinePatterns, ZeroLengthSegmentsArePassedOver) {
    for (int32_t type : {52, 57, 58, 62, 65, 68, 72}) {
        // At step 0.7 a segment is about 0.8 long, so the 2.5 dash of type 52 runs over several
        // vertices. At 3.1 it is about 3.6, and a dash can lie within one segment.
        for (double step : {0.7, 1.3, 3.1}) {
            SCOPED_TRACE(std::to_string(type) + " step " + std::to_string(step));
            const std::vector<LpPoint> plain = LpZigZag(step);
            const std::vector<LpPoint> repeated = LpWithRepeats(plain);
            LinePattern a;
            LinePattern b;
            EXPECT_EQ(a.DrawPolyline(type, LpScreenLine(plain)), 1);
            EXPECT_EQ(b.DrawPolyline(type, LpScreenLine(repeated)), 1);
            const LpStrokes strokesA = LpScreenStrokes(a);
            // With no tolerance, a repeated vertex must not add a point to a stroke nor change the
            // arithmetic in the last digit.
            LpExpectStrokes(LpScreenStrokes(b), strokesA, 0.0);
            ASSERT_FALSE(strokesA.empty());

            if (type == 72) continue;  // no printer polyline
            std::vector<LpPoint> paper;
            for (const LpPoint& p : plain) paper.push_back({p.x * 100, p.y * 100});
            LinePattern c;
            LinePattern d;
            EXPECT_EQ(c.PlotPolyline(type, LpPlotLine(paper)), 1);
            // The repeats are put in before the conversion to whole units. Equal doubles truncate
            // to equal integers, so they remain repeats on the printer.
            EXPECT_EQ(d.PlotPolyline(type, LpPlotLine(LpWithRepeats(paper))), 1);
            LpExpectStrokes(LpPlotStrokes(d), LpPlotStrokes(c), 0.0);
        }
    }
}

TEST_F(LinePatterns, EndMarkFollowsTheLastSegmentWithLength) {
    // Ending on a repeated vertex: the mark runs back along the segment
    // before it, west of (10, 0), not in an undefined direction.
    const LpCall call = LpScreen(52, {{0, 0}, {10, 0}, {10, 0}, {10, 0}}, true);
    ASSERT_EQ(call.result, 1);
    LpExpectStrokes({call.strokes.back()}, {LpSeg(10, 0, 9.5, 0)}, 1e-12);
    // Type 64 has a 2-unit mark on a printer polyline, so it runs from 100 back to 98, down the
    // last segment that has a length.
    const LpCall plot = LpPlot(64, {{0, 0}, {0, 100}, {0, 100}}, true);
    ASSERT_EQ(plot.result, 1);
    LpExpectStrokes({plot.strokes.back()}, {LpSeg(0, 100, 0, 98)}, 0.0);
}

TEST_F(LinePatterns, PolylinesWithoutLengthLayNothing) {
    const std::vector<std::vector<LpPoint>> lines = {
        {}, {{5, 5}}, {{5, 5}, {5, 5}}, {{5, 5}, {5, 5}, {5, 5}}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.size());
        for (int32_t type : {52, 57, 68}) {
            LinePattern pattern;
            // The result is 1 although nothing is laid: for these types it does not promise any
            // points, so a caller has to look at the list as well.
            EXPECT_EQ(pattern.DrawPolyline(type, LpScreenLine(line)), 1);
            EXPECT_EQ(pattern.PlotPolyline(type, LpPlotLine(line)), 1);
            EXPECT_TRUE(pattern.GetScreenPoints().empty());
            EXPECT_TRUE(pattern.GetPlotPoints().empty());
        }
    }
}

// ---- Layouts that would never end

TEST_F(LinePatterns, ADrawingScaleOfZeroLaysNoPattern) {
    // Pattern lengths are proportional to the scale, so here the period is zero and stepping along
    // the line by it would make no progress. A segment falls back to the plain line, while a
    // polyline lays nothing; both return 0.
    ShowScale(0);
    for (int32_t type : {52, 57, 58, 59, 64, 68, 70, 72}) {
        SCOPED_TRACE(type);
        const LpCall segment = LpScreen(type, {{0, 0}, {100, 50}}, false);
        EXPECT_EQ(segment.result, 0);
        LpExpectStrokes(segment.strokes, {LpSeg(0, 0, 100, 50)}, 0.0);
        const LpCall polyline = LpScreen(type, {{0, 0}, {100, 50}, {150, 0}}, true);
        EXPECT_EQ(polyline.result, 0);
        EXPECT_TRUE(polyline.strokes.empty());
    }
}

TEST_F(LinePatterns, AMillionPeriodsAtMost) {
    // Type 52 on paper: 40 units a period.
    LinePattern atLimit;
    EXPECT_EQ(atLimit.PlotSegment(52, 0, 0, 40000000, 0), 1);
    // 40000000 / 40 is exactly a million periods. That makes two points for each dash, two for the
    // zero-length dash that starts at the very end, and two for the end mark.
    EXPECT_EQ(atLimit.GetPlotPoints().size(), 2u * 1000000 + 2 + 2);
    const LpCall beyond = LpPlot(52, {{0, 0}, {40000040, 0}}, false);
    EXPECT_EQ(beyond.result, 0);
    LpExpectStrokes(beyond.strokes, {LpSeg(0, 0, 40000040, 0)}, 0.0);
    // Neither segment passes the limit alone, with 500000 and 500001 periods. Together they make
    // 1000001, so the limit holds for the length of the whole polyline.
    const LpCall beyondPolyline = LpPlot(57, {{0, 0}, {20000000, 0}, {20000000, 20000040}}, true);
    EXPECT_EQ(beyondPolyline.result, 0);
    EXPECT_TRUE(beyondPolyline.strokes.empty());

    // 4.5 m a period at 1:1000: a line of 4500 km.
    const LpCall screen = LpScreen(52, {{0, 0}, {4500004.5, 0}}, false);
    EXPECT_EQ(screen.result, 0);
    LpExpectStrokes(screen.strokes, {LpSeg(0, 0, 4500004.5, 0)}, 0.0);
    const LpCall screenPolyline = LpScreen(68, {{0, 0}, {0, 6000006}}, true);
    EXPECT_EQ(screenPolyline.result, 0);
    EXPECT_TRUE(screenPolyline.strokes.empty());
    // A line without an end in reach.
    const double huge = std::numeric_limits<double>::max();
    EXPECT_EQ(LpScreen(52, {{-huge, 0}, {huge, 0}}, false).result, 0);
    EXPECT_EQ(LpScreen(52, {{-huge, 0}, {huge, 0}}, true).result, 0);
}

// ---- Device points

TEST_F(LinePatterns, PlotPointsTruncateWithinTheDeviceRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        int32_t unit;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.7, 0},
        {2147483647.9, 2147483647},
        {1e300, 2147483647},
        {-1e300, -2147483647 - 1},
        {std::numeric_limits<double>::infinity(), 2147483647},
        {nan, 0},
    };
    LinePattern pattern;
    // y gets the opposite sign, so each case also tests its mirror value: 1e300 in x puts the
    // lowest unit in y. NaN becomes 0.
    for (const auto& c : cases) pattern.AddPlotPoint(kPenDrawTo, c.value, -c.value);
    ASSERT_EQ(pattern.GetPlotPoints().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const PatternPoint& p = pattern.GetPlotPoints()[i];
        EXPECT_EQ(p.x, cases[i].unit) << cases[i].value;
        EXPECT_EQ(p.pen, kPenDrawTo);
    }
    EXPECT_EQ(pattern.GetPlotPoints()[0].y, -2);
    // Written as a subtraction because 2147483648 does not fit an int32_t, so the lowest value
    // cannot be had by negating a literal of that type.
    EXPECT_EQ(pattern.GetPlotPoints()[4].y, -2147483647 - 1);
    EXPECT_EQ(pattern.GetPlotPoints()[5].y, 2147483647);
}
}  // namespace
