// The view's TrueType texts on the recording canvas with the fixed glyph
// outlines (50 x 50 squares, "S" one Bezier, 60 apart) and the fixed face
// metrics (50 a byte, 110 high): outlines placed, scaled and rotated,
// wrapped lines, the fit test, boxes, station labels, and the dialogs the
// view opens.

#include "cad/cad_view_fixture.h"

#include <cmath>
#include <numbers>
#include <set>

#include "model/Angle.h"
#include "model/Length.h"
#include "model/Text.h"
#include "plan/GraphicText.h"
#include "plan/PadLine.h"
#include "plan/TextBox.h"
#include "platform/GlyphOutlines.h"
#include "text_dialogs_fake.h"

namespace {

using K = PainterCall::Kind;

// Records the outlines handed to it.
class PathDevice : public PaperDevice {
public:
    // The spans only view the caller's memory, so points and types are copied out to stay readable
    // after the call. Each call overwrites the one before, and only m_paths adds up; a test that
    // draws several lines sees the anchor of the last one.
    void DrawTextPath(double x, double y, std::span<const WorldPoint> points,
                      std::span<const uint8_t> types, double scale) override {
        m_x = x;
        m_y = y;
        m_points.assign(points.begin(), points.end());
        m_types.assign(types.begin(), types.end());
        m_scale = scale;
        ++m_paths;
    }
    double m_x = 0, m_y = 0, m_scale = 0;
    int m_paths = 0;
    std::vector<WorldPoint> m_points;
    std::vector<uint8_t> m_types;
};

// Each test sets a style, calls the view and then compares what the recording painters, or a
// PathDevice in place of the printer, received.
class CadTextTest : public CadViewTest {
protected:
    // The cache is reached through a global accessor and not through the view, so it is emptied
    // before each test; otherwise outlines kept from earlier drawing could be served instead of
    // the fixed ones.
    CadTextTest() { TheGlyphOutlineCache().Clear(); }
    // Glyph size 2 on the view's scale 1000: f = 0.02, a glyph 1 m.
    void Style(double angle, int32_t alignment, uint8_t bold = 0) {
        // With f = 0.02 a 50 unit square is 50 x 0.02 = 1 m wide and the step to the next glyph is
        // 60 x 0.02 = 1.2 m. The world coordinates expected in the tests below rest on these two
        // numbers.
        m_view->SetTextStyle(2.0, angle, bold, 0, 0, 0, 0, alignment, 3);
    }
    std::vector<PainterCall> Paths(const RecordingPainter& p) const { return p.Only(K::Path); }
    std::vector<PainterPoint> LogicalOf(std::initializer_list<std::pair<double, double>> world) {
        std::vector<PainterPoint> out;
        for (auto [x, y] : world) out.push_back(Logical(x, y));
        return out;
    }
};

TEST_F(CadTextTest, FontFacesAndWeights) {
    // Index 2 doubles as the fallback: 17 and -1 answer with its face, and the unknown name
    // "Helvetica" further down sets the font to 2 as well.
    EXPECT_EQ(CCadView::GetFontFaceName(2), "Courier New");
    EXPECT_EQ(CCadView::GetFontFaceName(17), "Courier New");
    EXPECT_EQ(CCadView::GetFontFaceName(-1), "Courier New");
    m_view->SetFontByFaceName("Times New Roman");
    EXPECT_EQ(m_view->GetTrueTypeState().font, 14);
    m_view->SetFontByFaceName("Helvetica");
    EXPECT_EQ(m_view->GetTrueTypeState().font, 2);
    // The weight follows the bold argument on each call, 188 with it and 144 without, so a bold
    // text leaves nothing behind for the next plain one.
    Style(0, 0, 1);
    EXPECT_EQ(m_view->GetTrueTypeState().weight, 188);
    Style(0, 0, 0);
    EXPECT_EQ(m_view->GetTrueTypeState().weight, 144);
}

// The square and the Bezier letter at angles 0 and 90 degrees, hanging from
// the anchor (0) and standing on it (8); both surfaces get the same path.
TEST_F(CadTextTest, OutlinesPlacedScaledAndRotated) {
    ShowSquare();
    const double quarter = std::numbers::pi / 2.0;
    struct Case {
        double angle;
        int32_t alignment;
        std::vector<std::pair<double, double>> square;  // world corners in path order
        std::vector<std::pair<double, double>> s;       // move, then the Bezier's three
    };
    // The "S" begins 1.2 m along the text and its first point lies 1 m further, at 500 + 2.2.
    // Alignment 8 lifts everything by the 1 m glyph height. A quarter turn maps an offset (dx, dy)
    // to (-dy, dx): under alignment 8 the offset (2.2, 1) becomes (-1, 2.2), which gives the point
    // (499, 502.2).
    const Case cases[] = {
        {0, 0,
         {{500, 500}, {501, 500}, {501, 499}, {500, 499}, {500, 500}},
         {{502.2, 500}, {501.2, 500}, {502.2, 499}, {501.2, 499}}},
        {0, 8,
         {{500, 501}, {501, 501}, {501, 500}, {500, 500}, {500, 501}},
         {{502.2, 501}, {501.2, 501}, {502.2, 500}, {501.2, 500}}},
        {quarter, 0,
         {{500, 500}, {500, 501}, {501, 501}, {501, 500}, {500, 500}},
         {{500, 502.2}, {500, 501.2}, {501, 502.2}, {501, 501.2}}},
        {quarter, 8,
         {{499, 500}, {499, 501}, {500, 501}, {500, 500}, {499, 500}},
         {{499, 502.2}, {499, 501.2}, {500, 502.2}, {500, 501.2}}},
    };
    for (const Case& c : cases) {
        Style(c.angle, c.alignment);
        // Without this the paths of earlier cases would still be recorded and the count of one
        // below would fail from the second case on.
        m_canvas->Clear();
        EXPECT_EQ(m_view->DrawTextOutline(500, 500, "AS"), 1);
        std::vector<PainterPoint> expected;
        for (auto [x, y] : c.square) expected.push_back(Logical(x, y));
        for (auto [x, y] : c.s) expected.push_back(Logical(x, y));
        for (RecordingPainter* p : {&Window(), &Bitmap()}) {
            const auto paths = Paths(*p);
            // Both letters must arrive in a single path, not one path a glyph. The check is an
            // ASSERT because paths[0] is read right after it.
            ASSERT_EQ(paths.size(), 1u) << c.alignment;
            EXPECT_EQ(paths[0].points, expected) << c.angle << " " << c.alignment;
            // The Windows path codes: 6 starts a figure, 2 is a line and 4 a Bezier point. Five
            // entries belong to the square and four to the "S", one for each expected point.
            EXPECT_EQ(paths[0].types, (std::vector<uint8_t>{6, 2, 2, 2, 2, 6, 4, 4, 4}));
            // Code 3 in the palette, as on this screen.
            EXPECT_EQ(paths[0].colour, m_view->PenIndexToColor(3));
        }
    }
}

TEST_F(CadTextTest, OutputTextPathHandsTheOutlineToTheDevice) {
    ShowSquare();
    auto owned = std::make_unique<PathDevice>();
    // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
    // reference stays good for as long as the device is installed.
    PathDevice& device = *owned;
    SetOutputDevice(std::move(owned));
    // The angle is deliberately not zero: the points are still expected to equal the plain
    // outline, so neither rotation nor scale has been applied to what the device receives.
    Style(0.3, 8);
    EXPECT_EQ(m_view->OutputTextPath(10, 20, "AS"), 1);
    EXPECT_EQ(device.m_x, 10);
    EXPECT_EQ(device.m_y, 20);
    // The scale travels beside the points as its own argument, while the points themselves stay in
    // glyph units.
    EXPECT_DOUBLE_EQ(device.m_scale, 0.02);
    GlyphOutline outline;
    // The reference outline is asked for with the same 8 that the style uses as its alignment.
    FixedGlyphOutlines().Outline("Arial", "AS", 8, outline);
    ASSERT_EQ(device.m_points.size(), outline.points.size());
    for (size_t i = 0; i < outline.points.size(); ++i) {
        EXPECT_EQ(device.m_points[i].x, outline.points[i].x);
        EXPECT_EQ(device.m_points[i].y, outline.points[i].y);
    }
    EXPECT_EQ(device.m_types, outline.types);
    // Nothing reaches the screen.
    EXPECT_TRUE(Paths(Window()).empty());
    // Takes the device out again at the end; from here on the reference above must not be used.
    SetOutputDevice(nullptr);
}

TEST_F(CadTextTest, OutsideAndEmptyTextsDrawNothing) {
    ShowSquare();
    Style(0, 0);
    // Starting at -500, three glyphs reach only 2 x 1.2 + 1 = 3.4 m to the right, so no part of
    // the text comes into view.
    m_view->DrawTextIfVisible(-500, 500, "AAA");
    EXPECT_TRUE(Paths(Window()).empty());
    // An empty text still counts as success and returns 1; it just adds no path.
    EXPECT_EQ(m_view->DrawTextOutline(500, 500, ""), 1);
    EXPECT_TRUE(Paths(Window()).empty());
    m_view->DrawTextIfVisible(500, 500, "A");
    EXPECT_EQ(Paths(Window()).size(), 1u);
}

// In the second case "AB CD" has 5 bytes, so one blank is added to its gap to reach 6. " EF" keeps
// the blank it starts with but has no gap between words to widen.
TEST(TextLines, BreaksAtBlanksAndInsideWords) {
    // With no blank to break at, the word is cut after every fourth byte and the remainder "IJ"
    // forms a short last line.
    EXPECT_EQ(BreakTextIntoLines("ABCDEFGHIJ", 4),
              (std::vector<std::string>{"ABCD", "EFGH", "IJ"}));
    // The blank starts the next line, so it counts there; lines but the
    // last are widened to n, a single word stays as it is.
    EXPECT_EQ(BreakTextIntoLines("AB CD EF GH", 6),
              (std::vector<std::string>{"AB  CD", " EF", " GH"}));
    // A text shorter than n is its own last line, so it is not padded.
    EXPECT_EQ(BreakTextIntoLines("AB", 6), (std::vector<std::string>{"AB"}));
}

// Top of the first square of each path, in world y.
std::vector<int32_t> PathTops(const std::vector<PainterCall>& paths) {
    std::vector<int32_t> out;
    // At angle 0 an outline begins at its upper left corner, as the first two square cases above
    // show, so point 0 carries the top. at() throws on a path without points instead of reading
    // past the end.
    for (const PainterCall& p : paths) out.push_back(p.points.at(0).y);
    return out;
}

TEST_F(CadTextTest, WrappedTextLines) {
    ShowSquare();
    Style(0, 0);
    const std::string text = "AAAA AAAA AAAA";  // 14 bytes: 14 m wide at f 0.02
    // Width 0 and a width wider than the text: one line.
    for (int16_t width : {int16_t{0}, int16_t{20}}) {
        // Both widths must give one path each, so the first one's path is dropped before the
        // second is drawn.
        m_canvas->Clear();
        EXPECT_EQ(m_view->DrawTextWrapped(500, 500, text, width), 1) << width;
        EXPECT_EQ(Paths(Window()).size(), 1u) << width;
    }
    // 5 m: ratio 2.8, lines of 5; each line 2.2 m (110 x 0.02) below the last.
    m_canvas->Clear();
    // The return value tells the wrapped case (2) from the single line (1). It is not a line
    // count: three lines are drawn here.
    EXPECT_EQ(m_view->DrawTextWrapped(500, 500, text, 5), 2);
    const auto paths = Paths(Window());
    ASSERT_EQ(paths.size(), 3u);
    // The tops fall by 2.2 m a line: 500, 500 - 2.2 = 497.8 and 500 - 4.4 = 495.6. They are
    // compared after conversion to logical units, where rounding has already taken place.
    EXPECT_EQ(PathTops(paths), (std::vector<int32_t>{Logical(500, 500).y, Logical(500, 497.8).y,
                                                     Logical(500, 495.6).y}));
}

TEST_F(CadTextTest, FitAgainstALength) {
    ShowSquare();
    Style(0, 0);
    // "AAAA" is 4 m; 100 m apart leaves ((100 - 4) / 0.4) / 2 = 120.
    EXPECT_EQ(m_view->MeasureTextAgainstLength(100, 500, 200, 500, "AAAA"), 120);
    // The ends are 3 m apart and the text is 4 m long, so it does not fit; the answer is 0 and not
    // a negative number.
    EXPECT_EQ(m_view->MeasureTextAgainstLength(100, 500, 103, 500, "AAAA"), 0);
    // Narrower than a world unit (0.5 m at glyph size 1): nothing to
    // divide by.
    m_view->SetTextStyle(1.0, 0, 0, 0, 0, 0, 0, 0, 3);
    EXPECT_EQ(m_view->MeasureTextAgainstLength(100, 500, 200, 500, "A"), 0);
}

TEST_F(CadTextTest, TextBoxWorldAndScreenOnly) {
    ShowSquare();
    Style(0.5, 8);
    TextBoxCorners expected;
    // The expected corners come from the free function, fed with the view's own type state and the
    // scale of 1000, so the view's method must agree with it for the same style.
    ComputeWorldTextBox(300, 400, "LOT 1", 0, m_view->GetTrueTypeState(), 1000.0, expected);
    TextBoxCorners box{};
    m_view->ComputeTextBox(300, 400, "LOT 1", 0, box, 0);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(box[i].x, expected[i].x);
        EXPECT_DOUBLE_EQ(box[i].y, expected[i].y);
        // The same call also leaves the box in logical units in the view, corner by corner in the
        // same order.
        EXPECT_EQ(m_view->GetScreenTextBox()[i], Logical(expected[i].x, expected[i].y));
    }
    // Kind 12 leaves the caller's box alone; baseline measures as bottom.
    Style(0.5, 24);
    // Zeroed on purpose: a corner written by the call would lie near x = 300, so a 0 afterwards
    // shows that nothing was stored. The expected corners were worked out under alignment 8 and
    // must hold under 24 too.
    TextBoxCorners untouched{};
    m_view->ComputeTextBox(300, 400, "LOT 1", 0, untouched, kTextBoxScreenOnly);
    EXPECT_EQ(untouched[2].x, 0.0);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(m_view->GetScreenTextBox()[i], Logical(expected[i].x, expected[i].y));
}

TEST_F(CadTextTest, StationLabelBlueAndOnlyInView) {
    ShowSquare();
    Style(0, 0);
    // x = 5000 lies outside the view. This call comes first, so the counts of one below also prove
    // that it left no text behind.
    m_view->DrawStationLabel(5000, 500, "STN 1");
    EXPECT_TRUE(Window().Only(K::Text).empty());
    m_view->DrawStationLabel(500, 500, "STN 1");
    for (RecordingPainter* p : {&Window(), &Bitmap()}) {
        const auto texts = p->Only(K::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].points[0], Logical(500, 500));
        // Windows colours keep blue in the high byte, so 0xff0000 is blue and not red.
        EXPECT_EQ(LastOf(*p, K::TextColour)->colour, 0xff0000u);
        // 14 is the GDI bottom flag 8 combined with the centre flag 6: the label stands centred on
        // its point.
        EXPECT_EQ(LastOf(*p, K::TextAlign)->value, 14);
        EXPECT_EQ(p->GetFont().face, "Arial");
        EXPECT_EQ(p->GetFont().weight, 400);
    }
}

// Every row of the colour table, whatever the screen-colour setting; black
// is 0 even with the setting 0, so black texts never print white.
TEST_F(CadTextTest, CurrentColourCodeOverTheTable) {
    // The values run blue, green, red from the high byte down: 0x0000ff is red with code 1,
    // 0xff0000 blue with code 3. The last row has no code of its own and gives 0, the same as
    // black.
    const std::pair<uint32_t, uint8_t> rows[] = {
        {0x000080, 21}, {0x0000ff, 1},  {0x008000, 2},  {0x008080, 20}, {0x00ff00, 8},
        {0x00ffff, 4},  {0x800000, 22}, {0x800080, 19}, {0x808000, 18}, {0x808080, 13},
        {0xc0c0c0, 14}, {0xff0000, 3},  {0xff00ff, 12}, {0xffff00, 11}, {0xffffff, 23},
        {0x000000, 0},  {0x123456, 0},
    };
    for (int32_t setting : {0x42, 0xff0062, 0}) {
        m_workspace.SetScreenColour(setting);
        for (auto [colour, code] : rows) {
            // The style is read, changed and set back as a whole, so only the colour differs and
            // the other fields keep their values.
            LabelStyle style = m_view->GetLabelStyle();
            style.colour = colour;
            m_view->SetLabelStyle(style);
            EXPECT_EQ(m_view->CurrentColourCode(), code) << std::hex << colour << " " << setting;
        }
        m_view->SetCurrentColourCode(0);
        EXPECT_EQ(m_view->CurrentColourCode(), 0) << setting;
    }
}

TEST_F(CadTextTest, BearingDistanceDialogFilledAndStoredBack) {
    // The fake is never handed to the view, so it has to exist before a call that opens a dialog.
    ScriptedTextDialogs dialogs;
    LabelSettings settings;
    settings.kind = 5;
    settings.unit = 1;
    // The rounding of 45 does not survive the dialog: it shows as selection 3, and since the
    // script leaves that selection alone, OK stores 60. The spacing of 9 likewise shows as
    // selection 0 and is stored as 0.
    settings.rounding = 45;
    settings.decimals = 2;
    settings.spacing = 9;
    settings.annotation = 3;
    m_view->SetLabelSettings(settings);
    m_view->SetCurrentFont(14);
    m_view->SetCurrentColourCode(3);
    LabelStyle style = m_view->GetLabelStyle();
    style.currentSize = 2.5f;
    m_view->SetLabelStyle(style);
    double bearing = 45.302, distance = 12.5;
    dialogs.onBrgDist = [](BrgDistAttrForm& form) {
        // Both numbers are padded to eight characters, the bearing with four decimals and the
        // distance with three, whatever the decimals setting of 2 says.
        EXPECT_EQ(form.m_bearingText, " 45.3020");
        EXPECT_EQ(form.m_distanceText, "  12.500");
        EXPECT_EQ(form.m_formatSel, 5);
        EXPECT_EQ(form.m_unitSel, 1);
        EXPECT_EQ(form.m_roundingSel, 3);
        EXPECT_EQ(form.m_spacingSel, 0);
        EXPECT_EQ(form.m_annotationSel, 3);
        EXPECT_EQ(form.m_font, 14);
        EXPECT_EQ(form.m_height, 2.5f);
        EXPECT_EQ(form.m_colour, 3);
        form.m_bearingText = "90";
        form.m_distanceText = "7.25";
        form.m_formatSel = 4;
        form.m_height = 3.0f;
        form.m_colour = 1;
        form.m_font = 0;
        return OkAnswer(form.Ok());
    };
    // Bearing and distance are passed by reference: they fill the form and, after OK, take the
    // typed values. The return is 1 for OK and 0 for Cancel.
    EXPECT_EQ(m_view->EditBrgDistLabel(bearing, distance), 1);
    EXPECT_EQ(bearing, 90.0);
    EXPECT_EQ(distance, 7.25);
    EXPECT_EQ(m_view->GetLabelSettings().kind, 4);
    EXPECT_EQ(m_view->GetLabelSettings().rounding, 60);
    EXPECT_EQ(m_view->GetLabelSettings().spacing, 0);
    // One height from the form ends up in three places: the current size, the default size and the
    // glyph size of the type state. They have to change together.
    EXPECT_EQ(m_view->GetLabelStyle().currentSize, 3.0f);
    EXPECT_EQ(m_view->GetLabelStyle().defaultSize, 3.0f);
    EXPECT_EQ(m_view->GetTrueTypeState().glyphSize, 3.0f);
    EXPECT_EQ(m_view->CurrentColourCode(), 1);
    EXPECT_EQ(m_view->GetCurrentFont(), 0);
    // Cancel changes nothing.
    dialogs.onBrgDist = nullptr;
    EXPECT_EQ(m_view->EditBrgDistLabel(bearing, distance), 0);
    EXPECT_EQ(bearing, 90.0);
    EXPECT_EQ(m_view->GetLabelStyle().currentSize, 3.0f);
}

TEST_F(CadTextTest, FontCommandSetsNewTexts) {
    ScriptedTextDialogs dialogs;
    dialogs.onFont = [](FontForm& form) {
        EXPECT_EQ(form.m_face, "Quillmap");  // a new view's font
        EXPECT_EQ(form.m_sizeText, "2.0");
        // The row is looked up by name, so the test does not depend on the order of the list. A
        // missing name would give the index one past the last row.
        form.m_faceSel = static_cast<int>(std::find(form.m_faces.begin(), form.m_faces.end(),
                                                    "Times New Roman") - form.m_faces.begin());
        form.m_sizeText = "3.5";
        form.m_colourSel = 3;
        return OkAnswer(form.Ok());
    };
    m_view->OnTextFont();
    EXPECT_EQ(m_view->GetCurrentFont(), 14);
    EXPECT_EQ(m_view->GetLabelStyle().currentSize, 3.5f);
    // Row 3 of the colour list sets the text colour to blue, which reads back as colour code 3.
    EXPECT_EQ(m_view->GetLabelStyle().textColour, 0xff0000u);
    EXPECT_EQ(m_view->CurrentColourCode(), 3);
}

// A plain text goes to "Text Attribute", whose fields the text takes.
TEST_F(CadTextTest, EditTextAttributesOnAPlainText) {
    ScriptedTextDialogs dialogs;
    GraphicText text;
    text.SetAttribute(std::make_unique<Text>("LOT 1"));
    text.SetPosition(100.0, 200.0);
    text.SetHeight(2.0f);
    dialogs.onTextAttribute = [](TextAttrForm& form) {
        EXPECT_EQ(form.m_typeText, "Text");
        EXPECT_EQ(form.m_content, "LOT 1");
        EXPECT_EQ(form.m_xText, "100.00");
        form.m_content = "LOT 2";
        form.m_xText = "150";
        form.m_sizeText = "3";
        return OkAnswer(form.Ok());
    };
    EXPECT_EQ(m_view->EditTextAttributes(text), 1);
    std::string shown;
    text.GetAttribute()->GetText(shown);
    EXPECT_EQ(shown, "LOT 2");
    double x = 0, y = 0;
    text.GetPosition(x, y);
    EXPECT_EQ(x, 150.0);
    // The script changes only x, so y must come back exactly as it was set.
    EXPECT_EQ(y, 200.0);
    EXPECT_EQ(text.GetHeight(), 3.0f);
    // The log holds every dialog opened so far, so this also proves that there was just one. A
    // label pair opens "102" instead, as the next test shows.
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"101"});
    // Cancel leaves the text as it was.
    dialogs.onTextAttribute = nullptr;
    EXPECT_EQ(m_view->EditTextAttributes(text), 0);
    text.GetPosition(x, y);
    EXPECT_EQ(x, 150.0);
}

// A bearing with its distance partner goes to "Bearing & Distance".
TEST_F(CadTextTest, EditTextAttributesOnALabelPair) {
    ScriptedTextDialogs dialogs;
    GraphicContainer drawing;
    m_view->SetGraphicContainer(&drawing);
    // Building the label opens this same dialog, so a first script answers it; the second one
    // further down serves the edit.
    dialogs.onBrgDist = [](BrgDistAttrForm& form) {
        form.m_formatSel = 4;  // "Br   /  Dist": a pair
        return OkAnswer(form.Ok());
    };
    GraphicText maker;
    // The points lie 100 apart along x, which gives the bearing 90 and the distance 100 that the
    // edit dialog shows below.
    ASSERT_EQ(maker.BuildTwoPointLabel(0, 0, 100, 0, drawing), 1);
    GraphicText* bearing = nullptr;
    std::set<GraphicText*> seen;
    // The label's texts are filed in the drawing's cells, so each cell is searched for the one
    // whose attribute has type 3, the bearing. Texts without an attribute are skipped.
    for (const auto& [key, cell] : drawing.GetCells())
        for (GraphicText* t : cell->Texts().Items())
            if (t->GetAttribute() && t->GetAttribute()->GetType() == 3) bearing = t;
    ASSERT_NE(bearing, nullptr);
    ASSERT_NE(bearing->GetAttribute()->GetPartner(), nullptr);
    // Forgets the dialog opened while building, so the log below holds only the one from the edit.
    dialogs.opened.clear();
    dialogs.onBrgDist = [](BrgDistAttrForm& form) {
        EXPECT_EQ(form.m_bearingText, " 90.0000");
        EXPECT_EQ(form.m_distanceText, " 100.000");
        form.m_bearingText = "90.3000";
        return OkAnswer(form.Ok());
    };
    EXPECT_EQ(m_view->EditTextAttributes(*bearing), 1);
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"102"});
    double value = 0;
    bearing->GetAttribute()->GetValueInto(value);
    EXPECT_NEAR(value, 90.3, 1e-9);
    // The view keeps a plain pointer to the drawing, which is a local and goes away before the
    // fixture's view does, so it is detached here.
    m_view->SetGraphicContainer(nullptr);
}

// Typing feedback: the typed text as outlines at 1.44 x the height in the
// colour in use, shown in pane 1; the cursor on the window only.
TEST_F(CadTextTest, TypedTextAndCursor) {
    FakeFrameService frame;
    ShowSquare();
    m_view->SetCurrentFont(0);
    // This is a reference to the view's own state, so the assignments take effect at once; the
    // label style below is a copy and has to be set back.
    ViewTextState& typing = m_view->GetTextState();
    typing.anchorX = 500;
    typing.anchorY = 500;
    typing.typed = "AB";
    LabelStyle style = m_view->GetLabelStyle();
    style.currentSize = 2.5f;
    style.textColour = 0xff0000;
    m_view->SetLabelStyle(style);
    m_view->DrawTextCursor(true);
    EXPECT_EQ(Window().Only(K::Text).size(), 1u);
    EXPECT_EQ(Window().Only(K::Text)[0].text, "_");
    EXPECT_TRUE(Bitmap().Only(K::Text).empty());
    // Drawing the cursor leaves alignment 8 in the type state.
    EXPECT_EQ(m_view->GetTrueTypeState().alignment, 8);
    m_canvas->Clear();
    m_view->DrawCurrentText();
    // 2.5 x 1.44 = 3.6, which has no exact binary form, hence the float comparison with tolerance.
    EXPECT_FLOAT_EQ(m_view->GetTrueTypeState().glyphSize, 3.6f);
    ASSERT_EQ(Paths(Window()).size(), 1u);
    EXPECT_EQ(Paths(Window())[0].colour, m_view->PenIndexToColor(3));
    ASSERT_FALSE(frame.m_calls.empty());
    // The value of the recorded call is the pane number.
    EXPECT_EQ(frame.m_calls.back().value, 1);
    EXPECT_EQ(frame.m_calls.back().text, "AB");
}

// Printing, a text's lines go to the device as outlines, not to the screen.
TEST_F(CadTextTest, WrappedTextOnAPrinterGoesToTheDevice) {
    ShowSquare();
    auto owned = std::make_unique<PathDevice>();
    PathDevice& device = *owned;
    SetOutputDevice(std::move(owned));
    Style(0, 0);
    EXPECT_EQ(m_view->DrawTextWrapped(500, 500, "AAAA AAAA AAAA", 0), 1);
    EXPECT_EQ(device.m_paths, 1);
    EXPECT_EQ(m_view->DrawTextWrapped(500, 500, "AAAA AAAA AAAA", 5), 2);
    // The count runs on from the first call: one path for the single line plus three wrapped lines
    // makes 4.
    EXPECT_EQ(device.m_paths, 4);
    // The device keeps only its latest anchor, here that of the third line, two steps of 2.2 m
    // below 500.
    EXPECT_DOUBLE_EQ(device.m_y, 495.6);
    EXPECT_TRUE(Paths(Window()).empty());
    EXPECT_TRUE(Paths(Bitmap()).empty());
    SetOutputDevice(nullptr);
}

}  // namespace
