// Laying out, placing and drawing strings in the stroke font through a
// recording device and a recording drawing view: byte mapping, undrawn
// spaces and fillers, alignment, rotation, wrapping, fit spacing, DXF
// export, refused points and a refused pen.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"
#include "support/RecordingDrawingView.h"
#include "support/RecordingOutputDevice.h"
#include "test_font_fixture.h"

namespace {

using Kind = RecordedDeviceCall::Kind;
constexpr double kPi = std::numbers::pi;

// The ASSERT checks return from this helper only, so the caller goes on after a mismatch; they
// come first because the loops index both lists. With the default tolerance of 0 the coordinates
// must match exactly, which works while sizes and glyph points are binary fractions such as 0.25.
void ExpectPolylines(const RecordingOutputDevice& device, const std::vector<Polyline>& expected,
                     double tolerance = 0.0) {
    const auto drawn = device.Polylines();
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        ASSERT_EQ(drawn[i].size(), expected[i].size()) << "polyline " << i;
        for (size_t j = 0; j < drawn[i].size(); ++j) {
            EXPECT_NEAR(drawn[i][j].first, expected[i][j].first, tolerance)
                << "polyline " << i << " point " << j;
            EXPECT_NEAR(drawn[i][j].second, expected[i][j].second, tolerance)
                << "polyline " << i << " point " << j;
        }
    }
}

// What one case works with: a fresh workspace holding the test font, a
// recording device and, unless the case runs without a drawing window, a
// recording view with the case's scales.
struct Env {
    TextDrv& font;
    RecordingOutputDevice& device;
    // Null when the case's plan scale is 0, so such a case must not look at the recorded breaks.
    RecordingDrawingView* view;
};

struct Case {
    const char* what;
    int16_t planScale;  // 0: no drawing window
    std::function<void(Env&)> run;
    // Stands last so that a case can leave it out; it is handed to the view and has no effect
    // without one.
    int16_t printScale = kDefaultPlanScale;
};

const std::string k25 = std::string(25, 'A');  // 25 glyph units

TEST(StrokeFontDrawing, Cases) {
    const std::vector<Case> cases = {
        {"an empty string lays out, draws and writes nothing", 1000,
         [](Env& e) {
             double width = -1.0;
             EXPECT_EQ(e.font.MeasureString("", width), 1);
             EXPECT_EQ(width, 0.0);
             e.font.DrawString(1.0, 2.0, "");
             EXPECT_EQ(e.font.DrawStringWrapped(1.0, 2.0, "", 10), 1);
             e.font.ExportString("TEXT", 1.0, 2.0, 2.0, 0.0, "", 10);
             e.font.ExportString("TEXT", 1.0, 2.0, 2.0, 0.0, "", 0);
             EXPECT_TRUE(e.device.m_calls.empty());
             EXPECT_TRUE(e.view->m_breaks.empty());
         }},
        {"degree sign, superscript two and a folded byte draw glyphs 130, 128 and i", 1000,
         [](Env& e) {
             // Code 24 is not one of the named alignments. It leaves the pen on the given point,
             // so the expected coordinates count from there.
             e.font.SetSizeAndAngle(1.0, 0.0, 24);
             e.font.DrawString(0.0, 0.0, "\xB0\xB2\xE9");
             ExpectPolylines(e.device, {{{0.25, 0.75}, {0.5, 1}},
                                        {{0.625, 0.5}, {0.875, 0.75}},
                                        {{1.125, 0}, {1.125, 0.5}}});
         }},
        {"a byte without a glyph draws the exclamation mark", 1000,
         [](Env& e) {
             e.font.SetSizeAndAngle(1.0, 0.0, 24);
             // The test font has no glyph for x. The exclamation mark takes its place, a single
             // upright stroke at x 0.125.
             e.font.DrawString(0.0, 0.0, "x");
             ExpectPolylines(e.device, {{{0.125, 0}, {0.125, 1}}});
         }},
        {"the space and the number sign take their width and are not drawn", 1000,
         [](Env& e) {
             double width = 0.0;
             // Measured in glyph units, before the size is set: 1 for A, 0.5 for the space, 0.75
             // for B, 0.25 for the number sign and 0.5 for C make 3, whatever the size.
             e.font.MeasureString("A B#C", width);
             EXPECT_EQ(width, 3.0);
             e.font.SetSizeAndAngle(2.0, 0.0, 24);
             // Each glyph starts after the widths before it times the size: B at 10 + 1.5 * 2 = 13
             // and C at 10 + 2.5 * 2 = 15, so C's first point, 0.5 units in, falls on 16.
             e.font.DrawString(10.0, 20.0, "A B#C");
             ExpectPolylines(e.device, {{{10.5, 20}, {11.5, 22}},
                                        {{10, 21}, {12, 21}},
                                        {{13, 20}, {14, 20}, {14, 22}},
                                        {{16, 22}, {15.5, 20}}});
             EXPECT_EQ(e.font.GetLayout().size(), 5u);
             // The flags stay cleared: their glyphs never draw again.
             EXPECT_EQ(e.font.FindGlyph(' ')->GetDrawnFlag(), 0);
             EXPECT_EQ(e.font.FindGlyph('#')->GetDrawnFlag(), 0);
             EXPECT_EQ(e.font.FindGlyph('A')->GetDrawnFlag(), 1);
         }},
        {"alignment 6 puts the centre of the top edge on the point", 1000,
         [](Env& e) {
             e.font.SetSizeAndAngle(2.0, 0.0, kAlignTopCentre);
             e.font.DrawString(10.0, 20.0, "AB");
             // 1.75 units long: the baseline starts 1.75 left and 2 below.
             ExpectPolylines(e.device, {{{8.75, 18}, {9.75, 20}},
                                        {{8.25, 19}, {10.25, 19}},
                                        {{10.25, 18}, {11.25, 18}, {11.25, 20}}});
         }},
        {"at pi/2 the text runs north", 1000,
         [](Env& e) {
             e.font.SetSizeAndAngle(2.0, kPi / 2, 24);
             // A's first point (0.25, 0) lands on (10 - 0 * 2, 20 + 0.25 * 2) = (10, 20.5). The
             // tolerance below is needed because the cosine of the double nearest pi/2 is not
             // exactly 0.
             e.font.DrawString(10.0, 20.0, "AB");
             // Glyph x runs north, glyph y west; B starts 2 north of A.
             ExpectPolylines(e.device,
                             {{{10, 20.5}, {8, 21.5}},
                              {{9, 20}, {9, 22}},
                              {{10, 22}, {10, 23}, {8, 23}}},
                             1e-12);
         }},
        {"2.5 lines of width give 10 characters a line for the view to break", 500,
         [](Env& e) {
             ASSERT_EQ(e.font.SetTextStyle(2.0, 0.0, 24, 3), 1);  // size 1 at 1:500
             // The answer is 2 whole lines, while the view is handed the unrounded 25 / 10 = 2.5
             // to break by.
             EXPECT_EQ(e.font.DrawStringWrapped(5.0, 6.0, k25, 10), 2);
             ASSERT_EQ(e.view->m_breaks.size(), 1u);
             const RecordedBreak& b = e.view->m_breaks[0];
             EXPECT_EQ(b.kind, RecordedBreak::Kind::Fitted);
             EXPECT_EQ(b.x, 5.0);
             EXPECT_EQ(b.y, 6.0);
             EXPECT_EQ(b.text, k25);
             EXPECT_EQ(b.lineSpacing, 1.0 + 0.002 * 500);
             EXPECT_EQ(b.charsPerLine, 10);
             EXPECT_EQ(b.width, 10);
             EXPECT_EQ(b.lines, 2.5);
             EXPECT_EQ(e.device.CountOf(Kind::DrawPointList), 0u);
         }},
        {"without a drawing window the null view breaks the text into lines", 0,
         [](Env& e) {
             e.font.SetSizeAndAngle(1.0, 0.0, 24);
             EXPECT_EQ(e.font.DrawStringWrapped(5.0, 6.0, k25, 10), 2);
             EXPECT_GT(e.device.CountOf(Kind::DrawText), 1u);
             EXPECT_EQ(e.device.CountOf(Kind::DrawPointList), 0u);
         }},
        {"a width of 0 never wraps; a wide width draws one line", 1000,
         [](Env& e) {
             e.font.SetSizeAndAngle(1.0, 0.0, 24);
             EXPECT_EQ(e.font.DrawStringWrapped(0.0, 0.0, k25, 0), 1);
             // Two strokes for each of the 25 A's. The count runs on through the case: AB then
             // adds 2 + 1 and makes it 53.
             EXPECT_EQ(e.device.CountOf(Kind::DrawPointList), 50u);
             EXPECT_EQ(e.font.DrawStringWrapped(0.0, 0.0, "AB", 100), 1);
             EXPECT_EQ(e.device.CountOf(Kind::DrawPointList), 53u);
             EXPECT_TRUE(e.view->m_breaks.empty());
         }},
        {"fit spacing counts the free room on each side in half sizes", 1000,
         [](Env& e) {
             e.font.SetSizeAndAngle(2.0, 0.0, 24);
             // "AB" at size 2 needs 3.5 + two sizes: 7.5.
             EXPECT_EQ(e.font.FitSpacing(0, 0, 7.5, 0, "AB"), 0);
             // After fitting, the total advance holds plan units with a clear size at either end;
             // after measuring it holds bare glyph units. Read it only right after the call whose
             // meaning is wanted.
             EXPECT_EQ(e.font.GetTotalAdvance(), 7.5);
             EXPECT_EQ(e.font.FitSpacing(0, 0, 6, 0, "AB"), 0);
             // The line is the hypotenuse, 20 long. The spare 12.5 leaves 6.25 for each side, and
             // in half sizes of 1 that is cut to 6.
             EXPECT_EQ(e.font.FitSpacing(0, 0, 12, 16, "AB"), 6);  // (20 - 7.5) / 1 / 2
             // The count is an int16_t, so an enormous line stops at its largest value instead of
             // wrapping round.
             EXPECT_EQ(e.font.FitSpacing(0, 0, 1e12, 0, "AB"), 32767);
             e.font.SetSizeAndAngle(0.0, 0.0, 24);
             EXPECT_EQ(e.font.FitSpacing(0, 0, 100, 0, "AB"), 0);
         }},
        {"a refused start of a stroke ends its glyph, not the string", 1000,
         [](Env& e) {
             // A's slanted stroke starts at 0.25 and is accepted; its crossbar starts at 0 and is
             // refused. B begins at 1 and is drawn, as the string goes on after the glyph that
             // failed.
             e.device.m_acceptPoint = [](double x, double) { return x >= 0.1; };
             e.font.SetSizeAndAngle(1.0, 0.0, 24);
             e.font.DrawString(0.0, 0.0, "AB");
             ExpectPolylines(e.device, {{{0.25, 0}, {0.75, 1}},
                                        {{1, 0}, {1.5, 0}, {1.5, 1}}});
             CharDrv* a = e.font.FindGlyph('A');
             a->SetOrigin(0.0, 0.0);
             EXPECT_EQ(a->Draw(), 0);
         }},
        {"a stroke running out of the window shows up to its last point inside", 1000,
         [](Env& e) {
             // A's first stroke stops before its second point, at y 1. The crossbar lies at 0.5,
             // inside the window, yet is not expected: a refused continuation ends the glyph too,
             // but Draw still answers 1.
             e.device.m_acceptPoint = [](double, double y) { return y < 0.9; };
             e.font.SetSizeAndAngle(1.0, 0.0, 24);
             e.font.DrawString(0.0, 0.0, "AB");
             ExpectPolylines(e.device, {{{0.25, 0}}, {{1, 0}, {1.5, 0}}});
             CharDrv* a = e.font.FindGlyph('A');
             a->SetOrigin(0.0, 0.0);
             EXPECT_EQ(a->Draw(), 1);
         }},
        {"a refused pen answers 0 with the new size and the old products", 1000,
         [](Env& e) {
             ASSERT_EQ(e.font.SetTextStyle(2.0, 0.0, 0, 3), 1);
             e.device.m_penAnswer = 0;
             EXPECT_EQ(e.font.SetTextStyle(4.0, kPi / 2, 6, 5), 0);
             EXPECT_EQ(e.font.GetSize(), 4.0);
             EXPECT_EQ(e.font.GetAngle(), kPi / 2);
             EXPECT_EQ(e.font.GetAlignment(), 6);
             // Size, angle and alignment are stored even though the pen is refused, but the
             // products are not renewed. They still come from size 2 at angle 0: 2 * 0 and 2 * 1.
             EXPECT_EQ(e.font.GetSizeSine(), 0.0);
             EXPECT_EQ(e.font.GetSizeCosine(), 2.0);
             const RecordedDeviceCall& pen = e.device.m_calls.back();
             EXPECT_EQ(pen.kind, Kind::SelectTextPen);
             EXPECT_EQ(pen.colour, 5);
             EXPECT_EQ(pen.height, 4.0);  // paper millimetres, not the size
         }},
        {"the text size follows the plan scale", 500,
         [](Env& e) {
             EXPECT_EQ(e.font.SetTextStyle(2.5, 0.0, 0, 7), 1);
             EXPECT_EQ(e.font.GetSize(), 1.25);
             EXPECT_EQ(e.font.GetSizeCosine(), 1.25);
             EXPECT_EQ(e.device.m_calls.back().height, 2.5);
             EXPECT_EQ(e.font.SetSizeAndAngle(4.0, 0.0, 0), 1);
             EXPECT_EQ(e.font.GetSize(), 2.0);
         }},
        {"while a Varlo set is open the text size follows the print scale", 500,
         [](Env& e) {
             // The fake is not passed to the font; being alive is enough for its flag to be seen.
             // With the set open, 2 mm become 2 * 2000 / 1000 = 4, where the plan scale would give
             // 1.
             FakeFrameService frame;
             frame.m_varloSetFlag = 1;
             EXPECT_EQ(e.font.SetTextStyle(2.0, 0.0, 0, 7), 1);
             EXPECT_EQ(e.font.GetSize(), 4.0);
             // Laying out for DXF always takes the plan scale.
             e.font.SetSizeAndAngle(2.0, 0.0, 0);
             EXPECT_EQ(e.font.GetSize(), 1.0);
         },
         2000},
        {"without a drawing window texts are sized at 1:1000", 0,
         [](Env& e) {
             FakeFrameService frame;
             frame.m_varloSetFlag = 1;
             EXPECT_EQ(e.font.SetTextStyle(2.0, 0.0, 0, 7), 1);
             EXPECT_EQ(e.font.GetSize(), 2.0);
         }},
        {"DXF export writes a fitting text whole and hands a wide one to the view", 500,
         [](Env& e) {
             e.font.ExportString("TXT", 5.0, 6.0, 2.0, 0.5, "AB", 0);
             // The last argument is the wrapping width: 0 turns wrapping off and 100 leaves room
             // for both characters, so either way one record is written.
             e.font.ExportString("TXT", 5.0, 6.0, 2.0, 0.5, "AB", 100);
             ASSERT_EQ(e.device.CountOf(Kind::WriteDxfText), 2u);
             for (const RecordedDeviceCall& call : e.device.m_calls) {
                 EXPECT_EQ(call.layer, "TXT");
                 EXPECT_EQ(call.x1, 5.0);
                 EXPECT_EQ(call.y1, 6.0);
                 EXPECT_EQ(call.height, 2.0);
                 EXPECT_EQ(call.angle, 0.5);
                 EXPECT_EQ(call.text, "AB");
             }
             // Set to something other than 0 so that the reset to 0 made by the export can be
             // seen.
             e.font.SetAlignment(14);
             e.font.ExportString("TXT", 5.0, 6.0, 2.0, 0.5, k25, 10);
             EXPECT_EQ(e.device.CountOf(Kind::WriteDxfText), 2u);
             EXPECT_EQ(e.font.GetAlignment(), 0);
             ASSERT_EQ(e.view->m_breaks.size(), 1u);
             const RecordedBreak& b = e.view->m_breaks[0];
             EXPECT_EQ(b.kind, RecordedBreak::Kind::Wrapped);
             EXPECT_EQ(b.layer, "TXT");
             EXPECT_EQ(b.x, 5.0);
             EXPECT_EQ(b.y, 6.0);
             EXPECT_EQ(b.text, k25);
             EXPECT_EQ(b.height, 2.0);
             EXPECT_EQ(b.angle, 0.5);
             EXPECT_EQ(b.lineSpacing, 2.0);  // size 1 + 2 mm at 1:500
             EXPECT_EQ(b.charsPerLine, 10);
             EXPECT_EQ(b.width, 10);
         }},
        {"a glyph opening with a continuation never adds to a missing stroke", 1000,
         [](Env& e) {
             CharDrv glyph;
             // The sign of x tells the points apart: a negative x starts a stroke at its absolute
             // value, a positive one continues a stroke. This first point therefore has nothing to
             // join and is passed over.
             glyph.AddPoint(0.5, 0.0);
             glyph.AddPoint(-0.25, 0.0);
             glyph.AddPoint(0.5, 1.0);
             glyph.SetRotation(0.0, 1.0);
             EXPECT_EQ(glyph.Draw(), 1);
             EXPECT_EQ(e.device.CountOf(Kind::AddPointTail), 1u);
             ExpectPolylines(e.device, {{{0.25, 0}, {0.5, 1}}});
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace workspace;
        SetWorkspace(&workspace);
        FillTestFont(workspace.GetTextDrv());
        {
            // The inner block ends the view and then the device while the workspace is still set;
            // only after that is the workspace let go.
            ScopedRecordingDevice device;
            std::optional<RecordingDrawingView> view;
            if (c.planScale) view.emplace(c.planScale, c.printScale);
            Env env{workspace.GetTextDrv(), *device, view ? &*view : nullptr};
            c.run(env);
        }
        SetWorkspace(nullptr);
    }
}

TEST_F(StrokeFontTest, AlignmentMovesThePenByItsCode) {
    struct Case {
        int32_t code;
        double x;
        double y;
    };
    // "AB" is 1.75 units long, at size 2 that is 3.5.
    const Case cases[] = {
        {kAlignTopLeft, 10, 18},      {kAlignTopRight, 6.5, 18},
        {kAlignTopCentre, 8.25, 18},  {kAlignBottomRight, 6.5, 20},
        {kAlignBottomCentre, 8.25, 20}, {kAlignBottomLeft, 10, 20},
        {24, 10, 20},                 {1, 10, 20},
    };
    for (const Case& c : cases) {
        // Laying out must come before aligning, which needs the text's length, and the pen must be
        // set again each round because aligning moves it. Right takes 3.5 off x, centre 1.75, and
        // top takes the size 2 off y; codes 24 and 1 leave the pen alone.
        Font().SetSizeAndAngle(2.0, 0.0, c.code);
        Font().LayoutString("AB");
        Font().SetPenPosition(10.0, 20.0);
        Font().AlignString();
        EXPECT_EQ(Font().GetPenX(), c.x) << c.code;
        EXPECT_EQ(Font().GetPenY(), c.y) << c.code;
    }
}

TEST_F(StrokeFontTest, LayingOutTakesNoMoreCharactersThanGivenOrSet) {
    // LayoutString gives the length in plan units, unlike MeasureString, and sets the character
    // limit to the text's own length.
    EXPECT_EQ(Font().LayoutString("AB"), 1.75 * Font().GetSize());
    EXPECT_EQ(Font().GetStringLength(), 2);

    // The limit is only an upper bound: with 10 the layout stops at the end of AB, with 1 it holds
    // A alone, and with -1 nothing.
    Font().SetStringLength(10);
    EXPECT_EQ(Font().LayoutChars("AB"), 1);
    EXPECT_EQ(Font().GetLayout().size(), 2u);
    Font().SetStringLength(1);
    Font().LayoutChars("AB");
    EXPECT_EQ(Font().GetLayout().size(), 1u);
    EXPECT_EQ(Font().GetTotalAdvance(), 1.0);
    Font().SetStringLength(-1);
    Font().LayoutChars("AB");
    EXPECT_TRUE(Font().GetLayout().empty());
    EXPECT_EQ(Font().GetTotalAdvance(), 0.0);

    // Measuring keeps the layout but sets the length and the advance.
    Font().LayoutString("AB");
    double width = 0.0;
    EXPECT_EQ(Font().MeasureString("ABC", width), 1);
    EXPECT_EQ(width, 2.25);
    EXPECT_EQ(Font().GetLayout().size(), 2u);
    EXPECT_EQ(Font().GetStringLength(), 3);
    EXPECT_EQ(Font().GetTotalAdvance(), 2.25);
}

TEST_F(StrokeFontTest, ReplacingAGlyphEmptiesTheLayout) {
    Font().LayoutString("AAB");
    ASSERT_EQ(Font().GetLayout().size(), 3u);
    // The layout was made with the old A, one unit wide, so replacing that glyph throws the layout
    // away. The new A is 2 wide, and AB then measures 2 + 0.75.
    Font().AddGlyph('A', MakeGlyph(2.0, {}));
    EXPECT_TRUE(Font().GetLayout().empty());
    double width = 0.0;
    Font().MeasureString("AB", width);
    EXPECT_EQ(width, 2.75);
}

TEST_F(StrokeFontTest, TheDeviceHandsStrokeTextStylesToTheFont) {
    OutputDevice& device = theOutputDevice();
    // The device keeps the font kind and text size itself and passes a stroke style on to the
    // font, which selects the pen on the device; hence exactly one pen call.
    EXPECT_EQ(device.SetTextStyle(2.0, 0.0, 0, 0, 0, 0, kFontStroke, 6, 3), 1);
    EXPECT_EQ(device.GetFontKind(), kFontStroke);
    EXPECT_EQ(device.GetTextSize(), 2.0f);
    EXPECT_EQ(Font().GetSize(), 2.0);
    EXPECT_EQ(Font().GetAlignment(), 6);
    EXPECT_EQ(Device().CountOf(Kind::SelectTextPen), 1u);

    // The drawing view's text is not the font's business (the null view
    // keeps it).
    EXPECT_EQ(device.SetTextStyle(3.0, 1.0, 0, 0, 0, 0, kFontTrueType, 8, 3), 1);
    EXPECT_EQ(device.GetFontKind(), kFontTrueType);
    EXPECT_EQ(device.GetTextSize(), 3.0f);
    EXPECT_EQ(Font().GetSize(), 2.0);
    EXPECT_EQ(Font().GetAlignment(), 6);

    // The base device refuses the text pen and leaves points alone.
    OutputDevice base;
    EXPECT_EQ(base.SelectTextPen(3, 2.0), 0);
    FontPointList list;
    // The answer 1 means only that the point is not refused: the list stays empty, and drawing an
    // empty list succeeds as well.
    EXPECT_EQ(base.AddPointHead(1.0, 2.0, list), 1);
    EXPECT_EQ(base.AddPointTail(1.0, 2.0, list), 1);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(base.DrawPointList(list), 1);
}

}  // namespace
