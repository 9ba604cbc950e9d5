// The screen device forwards drawing to the active drawing view and texts of
// the stroke font to the font.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "output/CadScreenDevice.h"
#include "plan/test_font_fixture.h"
#include "support/RecordingDrawingView.h"
#include "test_output_fixture.h"

namespace {

using ViewKind = RecordedViewCall::Kind;

// Screen() casts without a check, so the current output device must be a CadScreenDevice whenever
// a test calls it; no test here swaps the device. The constructor fills the workspace's font, so
// stroke text has glyphs to draw before a test body runs.
class ScreenDevice : public OutputTest {
protected:
    ScreenDevice() { FillTestFont(m_workspace.GetTextDrv()); }
    CadScreenDevice& Screen() { return static_cast<CadScreenDevice&>(theOutputDevice()); }
};

// One row of the forwarding table: the operation to run, then the kind, values and code that the
// view must have recorded for it.
struct ForwardCase {
    const char* name;
    // Operations with no result of their own are wrapped with the comma operator, as in "return
    // d.DrawPoint(9, 10), -1", so that every row yields an int to compare.
    std::function<int(CadScreenDevice&)> call;  // answers the device's answer, or -1
    ViewKind kind;
    std::vector<double> values;
    int32_t code;
    int expectedAnswer;  // -1 for operations without one
};

TEST_F(ScreenDevice, EachOperationReachesItsViewPrimitive) {
    // The polyline rows expect all three coordinates of both points, flattened to 1 to 6, and the
    // point count 2 as the code.
    const WorldPoint line[] = {{1, 2, 3}, {4, 5, 6}};
    // Shared by three rows, so their order matters: AddPointHead puts in (1, 2), AddPointTail
    // appends (3, 4), and the later DrawPointList row expects exactly 1, 2, 3, 4 with the count 2.
    // The lambdas capture it by reference and see the points added by earlier rows.
    FontPointList points;
    const std::vector<ForwardCase> cases = {
        {"SelectTextPen", [](CadScreenDevice& d) { return d.SelectTextPen(5, 2.5); },
         ViewKind::SetPenColorIndex, {}, 5, 1},
        {"SetPen", [](CadScreenDevice& d) { return d.SetPen(0xFF00, 3, 2, '5'); },
         ViewKind::SetPen, {3, 2}, 0xFF00, 1},
        {"AddPointHead", [&](CadScreenDevice& d) { return d.AddPointHead(1, 2, points); },
         ViewKind::AddPointHead, {1, 2}, 0, 1},
        {"AddPointTail", [&](CadScreenDevice& d) { return d.AddPointTail(3, 4, points); },
         ViewKind::AddPointTail, {3, 4}, 0, 1},
        {"DrawSymbol", [](CadScreenDevice& d) { return d.DrawSymbol(24, 7, 8), -1; },
         ViewKind::MarkerSymbol, {7, 8}, 24, -1},
        {"DrawTextWrapped", [](CadScreenDevice& d) { return d.DrawTextWrapped(1, 2, "A B", 30); },
         ViewKind::TextWrapped, {1, 2}, 30, 3},
        {"DrawText", [](CadScreenDevice& d) { return d.DrawText(5, 6, "LOT"), -1; },
         ViewKind::Text, {5, 6}, 0, -1},
        {"DrawArc", [](CadScreenDevice& d) { return d.DrawArc(1, 2, 3, 4, 5, 6, 7), -1; },
         ViewKind::Arc, {1, 2, 3, 4, 5, 6, 7}, 0, -1},
        {"DrawLine", [](CadScreenDevice& d) { return d.DrawLine(1, 2, 3, 4), -1; },
         ViewKind::Line, {1, 2, 3, 4}, 0, -1},
        {"DrawPoint", [](CadScreenDevice& d) { return d.DrawPoint(9, 10), -1; },
         ViewKind::PointSymbol, {9, 10}, 0, -1},
        {"DrawPointList", [&](CadScreenDevice& d) { return d.DrawPointList(points); },
         ViewKind::PointList, {1, 2, 3, 4}, 2, 1},
        {"SelectSymbolSize", [](CadScreenDevice& d) { return d.SelectSymbolSize(3), -1; },
         ViewKind::SymbolSize, {}, 3, -1},
        {"DrawPolyline", [&](CadScreenDevice& d) { return d.DrawPolyline(line), -1; },
         ViewKind::Polyline, {1, 2, 3, 4, 5, 6}, 2, -1},
        {"DrawDashedPolyline", [&](CadScreenDevice& d) { return d.DrawDashedPolyline(line), -1; },
         ViewKind::DashedPolyline, {1, 2, 3, 4, 5, 6}, 2, -1},
    };
    // The view is never handed to the device: constructing it is enough to make it the one drawn
    // on, so it has to exist before the first call to Screen().
    RecordingDrawingView view;
    // A value other than 0 or 1 shows that DrawTextWrapped passes on the view's own answer instead
    // of a fixed one.
    view.m_wrappedAnswer = 3;
    for (const ForwardCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, the calls of earlier rows would break the check for exactly one call
        // per operation. That check is an ASSERT because the lines after it index the first entry.
        view.m_calls.clear();
        const int answer = c.call(Screen());
        EXPECT_EQ(answer, c.expectedAnswer);
        ASSERT_EQ(view.m_calls.size(), 1u);
        EXPECT_EQ(view.m_calls[0].kind, c.kind);
        EXPECT_EQ(view.m_calls[0].values, c.values);
        EXPECT_EQ(view.m_calls[0].code, c.code);
    }
}

// The same colour index with sizes 1.0 and 7.5 must leave two identical records in the view, so
// the size never reaches it.
TEST_F(ScreenDevice, TheTextPenDependsOnTheColourOnly) {
    RecordingDrawingView view;
    EXPECT_EQ(Screen().SelectTextPen(4, 1.0), 1);
    EXPECT_EQ(Screen().SelectTextPen(4, 7.5), 1);
    ASSERT_EQ(view.m_calls.size(), 2u);
    EXPECT_EQ(view.m_calls[0].values, view.m_calls[1].values);
    EXPECT_EQ(view.m_calls[0].code, view.m_calls[1].code);
}

// The view answers for the points: one out of view stops the glyph.
TEST_F(ScreenDevice, TheViewDecidesWhichPointsAreInView) {
    RecordingDrawingView view;
    view.m_acceptPoints = false;
    FontPointList list;
    EXPECT_EQ(Screen().AddPointHead(1, 2, list), 0);
    EXPECT_EQ(Screen().AddPointTail(1, 2, list), 0);
    // A refused point is answered with 0 and is not added to the list either.
    EXPECT_TRUE(list.empty());
    view.m_acceptPoints = true;
    EXPECT_EQ(Screen().AddPointHead(1, 2, list), 1);
    EXPECT_EQ(Screen().AddPointHead(3, 4, list), 1);
    ASSERT_EQ(list.size(), 2u);
    // Adding at the head puts the newer point first: after (1, 2) and then (3, 4), the front of
    // the list is (3, 4).
    EXPECT_EQ(list[0].GetX(), 3);
}

TEST_F(ScreenDevice, StrokeTextIsDrawnThroughTheFontIntoTheView) {
    RecordingDrawingView view;
    Screen().SetTextStyle(1.0, 0.0, 0, 0, 0, 0, kFontStroke, kAlignBottomLeft, 3);
    // Drops whatever setting the style recorded, so the checks below see only the drawing.
    view.m_calls.clear();
    Screen().DrawText(10, 20, "i");
    // The "i" is one stroke from (0.125, 0) to (0.125, 0.5) at size 1.
    const auto lists = view.CallsOf(ViewKind::PointList);
    ASSERT_EQ(lists.size(), 1u);
    // The glyph's coordinates are added to the text point: 10 + 0.125 = 10.125 across, and from 20
    // to 20 + 0.5 = 20.5 upwards.
    EXPECT_EQ(lists[0].values, (std::vector<double>{10.125, 20, 10.125, 20.5}));
    EXPECT_TRUE(view.CallsOf(ViewKind::Text).empty());

    // Wrapped: the font answers 1 for a text drawn on one line.
    EXPECT_EQ(Screen().DrawTextWrapped(10, 20, "i", 100), 1);
    EXPECT_TRUE(view.CallsOf(ViewKind::TextWrapped).empty());
}

// The scale sets how large a paper millimetre is in the drawing; the font kind decides whether the
// numbers go through the stroke font or the view's text.
struct StoneCase {
    int16_t scale;
    int16_t fontKind;
};

// Upper number above, lower below: half a paper millimetre each way in the
// stroke font; the view's text stays at the point and only its alignment
// (14 bottom centre, 6 top centre) separates the two. Then the circle.
TEST_F(ScreenDevice, StoneNumbersAroundTheirPoint) {
    for (const StoneCase c : {StoneCase{1000, kFontStroke}, StoneCase{500, kFontStroke},
                              StoneCase{1000, kFontTrueType}, StoneCase{500, kFontTrueType}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " font " << c.fontKind);
        // A new view for each case carries the case's scale and goes away at the end of the loop
        // body, so neither calls nor scale leak into the next case.
        RecordingDrawingView view(c.scale);
        Screen().SetTextStyle(2.0, 0.0, 0, 0, 0, 0, c.fontKind, kAlignBottomLeft, 3);
        view.m_calls.clear();
        const double x = 100.0;
        const double y = 200.0;
        Screen().DrawStoneNumber(x, y, 3, "i", "i");

        // Paper millimetres become drawing units by scale / 1000: the offset is 0.5 at scale 1000
        // and 0.25 at 500, the text size 2.0 and 1.0.
        const double offset = 0.5 * c.scale / 1000.0;
        const double size = 2.0 * c.scale / 1000.0;
        const auto alignments = view.CallsOf(ViewKind::TextAlignment);
        ASSERT_EQ(alignments.size(), 2u);
        EXPECT_EQ(alignments[0].code, kAlignBottomCentre);
        EXPECT_EQ(alignments[1].code, kAlignTopCentre);
        if (c.fontKind == kFontStroke) {
            // The font keeps the alignment of the lower number, which was drawn last; the bottom
            // left set before the call is not restored.
            EXPECT_EQ(m_workspace.GetTextDrv().GetAlignment(), kAlignTopCentre);
            const auto strokes = view.CallsOf(ViewKind::PointList);
            ASSERT_EQ(strokes.size(), 2u);
            // The "i" starts on its baseline, centred on x.
            EXPECT_DOUBLE_EQ(strokes[0].values[0], x);
            EXPECT_DOUBLE_EQ(strokes[0].values[1], y + offset);
            // Top alignment hangs the lower number one size below its point.
            EXPECT_DOUBLE_EQ(strokes[1].values[0], x);
            // At scale 1000 the lower number starts at 200 - 0.5 - 2 = 197.5, at 500 at 200 - 0.25
            // - 1 = 198.75.
            EXPECT_DOUBLE_EQ(strokes[1].values[1], y - offset - size);
            EXPECT_TRUE(view.CallsOf(ViewKind::Text).empty());
        } else {
            const auto texts = view.CallsOf(ViewKind::Text);
            ASSERT_EQ(texts.size(), 2u);
            EXPECT_EQ(texts[0].values, (std::vector<double>{x, y}));
            EXPECT_EQ(texts[1].values, (std::vector<double>{x, y}));
            // Upper aligned bottom centre, then lower aligned top centre.
            std::vector<ViewKind> kinds;
            // The order counts: each alignment has to be set before its own text, since both texts
            // share one point and would overlap if drawn with the same alignment.
            for (const auto& call : view.m_calls) kinds.push_back(call.kind);
            EXPECT_EQ(kinds, (std::vector<ViewKind>{ViewKind::TextAlignment, ViewKind::Text,
                                                    ViewKind::TextAlignment, ViewKind::Text,
                                                    ViewKind::Circle}));
        }
        const auto circles = view.CallsOf(ViewKind::Circle);
        ASSERT_EQ(circles.size(), 1u);
        // The radius of 3 is in paper millimetres too: 3.0 at scale 1000, 1.5 at 500.
        EXPECT_EQ(circles[0].values, (std::vector<double>{x, y, 3.0 * c.scale / 1000.0}));
        EXPECT_EQ(view.m_calls.back().kind, ViewKind::Circle);
    }
}

// With no drawing window the screen draws nothing and refuses points.
TEST_F(ScreenDevice, WithoutADrawingWindowNothingIsDrawn) {
    FontPointList list;
    EXPECT_EQ(Screen().AddPointHead(1, 2, list), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Screen().DrawPointList(list), 0);
    EXPECT_EQ(Screen().DrawTextWrapped(0, 0, "abc", 10), 0);
    // Choosing a pen still answers 1 without a view, unlike the point and list operations above.
    EXPECT_EQ(Screen().SelectTextPen(3, 2.0), 1);
    Screen().SetTextStyle(2.0, 0.0, 0, 0, 0, 0, kFontStroke, kAlignBottomLeft, 3);
    // These two calls return nothing to compare; the test only needs them to come back with no
    // view to draw on.
    Screen().DrawText(0, 0, "AB");
    Screen().DrawStoneNumber(0, 0, 2, "12", "3");
    EXPECT_EQ(Screen().GetDeviceType(), kDeviceScreen);
    EXPECT_EQ(Screen().GetSheetCount(), 1);
}

}  // namespace
