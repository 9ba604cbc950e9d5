// The DXF, MOSS and MapInfo content a drawing writes, cell by cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/Area.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "support/ExportFixtureDrawing.h"
#include "support/ExportTestBase.h"

namespace {

using Rows = std::vector<std::string>;

// Compares just the first characters of a row, so a row shorter than the prefix does not count. A
// blank at the end of the prefix matters: "TEXT LOT_12_A " leaves out rows on LOT_12_A_TXT, which
// the same prefix without the blank would count too.
size_t CountStarting(const Rows& rows, const std::string& prefix) {
    return static_cast<size_t>(std::count_if(rows.begin(), rows.end(), [&](const std::string& r) {
        return r.compare(0, prefix.size(), prefix) == 0;
    }));
}

// Looks for the whole row, unlike the prefix count above, so a layer name with something added
// does not pass.
bool Holds(const Rows& rows, const std::string& row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// The writers put their output as text rows into m_out or into captured devices, and the tests
// compare these rows with expected text. Tests that need the full set of lines and texts call
// Build first; the rotation and superscript tests leave it out, so that theirs is the only text
// written.
class DxfContentTest : public ExportTestBase {
protected:
    // Fills m_drawing and m_store and keeps the returned handles. It has to run before m_fixture
    // is used, as the edge case test does when it sets the survey line's width.
    void Build() {
        m_ws.SetTxtLayer(0);  // "Different Layers"
        m_fixture = BuildExportFixture(*m_drawing, m_store);
    }
    ExportFixture m_fixture;
};

// The content writers' edge cases, one row each, over the fixture written
// by all three writers: DXF calls, MOSS rows and MapInfo line rows.
struct WrittenContent {
    Rows dxf;
    Rows moss;
    std::string mif;
    std::string mid;
};

// The defaults are the plain case. A table row names only the setting it is about, and {} means
// that nothing differs.
struct WriterSettings {
    int16_t txtLayer = 0;
    int16_t version = kDxfVersion12;
    int16_t squareMetres = kDxfSqmRomanSimplex;
    int16_t surveyWidth = 1;
};

TEST_F(DxfContentTest, EdgeCasesOverTheThreeWriters) {
    Build();
    // Sets all four settings on each call, so a row of the table inherits nothing from the row
    // before it, although they share one fixture drawing.
    auto write = [&](const WriterSettings& settings) {
        m_ws.SetTxtLayer(settings.txtLayer);
        m_ws.SetDxfVersion(settings.version);
        m_ws.SetDxfSquareMetreFormat(settings.squareMetres);
        m_fixture.survey->SetWidth(settings.surveyWidth);
        WrittenContent out;
        m_out->m_rows.clear();
        m_drawing->WriteDxfTexts();
        out.dxf = m_out->m_rows;
        // DXF and MOSS rows go to the same recorder, so it is copied and emptied between the two
        // writers.
        m_out->m_rows.clear();
        m_drawing->WriteMossStrings();
        out.moss = m_out->m_rows;
        CapturedReportDevice mif;
        CapturedReportDevice mid;
        // The last argument picks what is written: 1 gives the lines, and the MapInfo tests
        // further down use 2 for points and 3 for lot regions.
        m_drawing->WriteMifRegions(mif, mid, 1);
        out.mif = mif.m_text;
        out.mid = mid.m_text;
        return out;
    };
    // A MOSS row holds two points as x, y and height. The fixture lines looked up with this have
    // height 0.
    auto moss = [](double x1, double y1, double x2, double y2) {
        return Format("%12.3lf %11.3lf %11.3lf %11.3lf %11.3lf %11.3lf", x1, y1, 0.0, x2, y2, 0.0);
    };
    // The search is case-sensitive, so counting "Line " does not take in "Pline ".
    auto occurrences = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    // One edge case: the text shown when it fails, the settings to write with, and the check on
    // all three outputs.
    struct Row {
        const char* edge;
        WriterSettings settings;
        std::function<void(const WrittenContent&)> check;
    };
    const Row rows[] = {
        {"a name with blanks: layers and MOSS name", {},
         [&](const WrittenContent& w) {
             for (const std::string& row : w.dxf)
                 if (row.rfind("CIRCLE", 0) == 0 || row.rfind("DASHED", 0) == 0) {
                     // The name found with blanks around it has to begin at the first blank of the
                     // row, so the layer is the second word and is exactly LOT_12_A. If it is
                     // missing, find gives npos and the check fails.
                     EXPECT_EQ(row.find(" LOT_12_A "), row.find(' ')) << row;
                 }
             EXPECT_TRUE(Holds(w.dxf, "LAYER LOT_12_A_TXT"));
             EXPECT_EQ(CountStarting(w.dxf, "TEXT LOT_12_A_TXT "), 6u);
             // Blanks become underscores for DXF layers but stay in the MOSS name. This count and
             // the next are both 5, so no string goes out under another name.
             EXPECT_EQ(CountStarting(w.moss, "STRING LOT 12 A"), 5u);
             EXPECT_EQ(CountStarting(w.moss, "STRING "), 5u);
         }},
        {"texts on the same layer", {.txtLayer = 1},
         [&](const WrittenContent& w) {
             EXPECT_TRUE(Holds(w.dxf, "LAYER LOT_12_A"));
             EXPECT_EQ(CountStarting(w.dxf, "TEXT LOT_12_A "), 6u);
         }},
        {"a survey line: one DXF line between its stations, no MIF line", {},
         [&](const WrittenContent& w) {
             // The full pair of stations is looked for, once, so a survey line cut into pieces or
             // written twice would fail.
             EXPECT_EQ(CountStarting(w.dxf, "SEGMENT LOT_12_A 400100.000 300100.000 0.000 "
                                           "400100.000 300300.000 0.000"),
                       1u);
             EXPECT_EQ(w.mif.find("400100.000 300100.000"), std::string::npos);
             // The two-point, the wide and the furniture line make three, and the lines of three
             // and four vertices are the two polylines. The survey line would be a fourth here.
             EXPECT_EQ(occurrences(w.mif, "Line "), 3u);
             EXPECT_EQ(occurrences(w.mif, "Pline "), 2u);
         }},
        {"a line in three cells: once in each file", {},
         [&](const WrittenContent& w) {
             // The line is found from each cell it passes through, so a writer going cell by cell
             // has to remember what it has written. Its first vertex stands for the whole line
             // here.
             EXPECT_EQ(CountStarting(w.dxf, "VERTEX LOT_12_A 400900.000 300900.000"), 1u);
             EXPECT_EQ(occurrences(w.mif, "Pline 4\n400900.0000 300900.0000\n"), 1u);
             EXPECT_EQ(CountStarting(w.moss, moss(400900.0, 300900.0, 401500.0, 300900.0)), 1u);
             // The one-vertex line writes nothing, the others once each.
             EXPECT_EQ(CountStarting(w.dxf, "POLYLINE "), 2u);
             // Two polylines and three dashed lines make five, the same number as the MapInfo
             // objects and the MOSS strings.
             EXPECT_EQ(CountStarting(w.dxf, "DASHED "), 3u);
         }},
        {"three and four vertices in MOSS: pairs, then a zero point", {},
         [&](const WrittenContent& w) {
             const auto three = std::find(w.moss.begin(), w.moss.end(),
                                          moss(400200.0, 301200.0, 400250.0, 301250.0));
             ASSERT_NE(three, w.moss.end());
             // The following row is about to be read, so there has to be one.
             ASSERT_NE(three + 1, w.moss.end());
             // With an odd number of vertices the last one has no partner, and the zero point
             // fills the second half of its row.
             EXPECT_EQ(*(three + 1), moss(400300.0, 301200.0, 0.0, 0.0));
             const auto four = std::find(w.moss.begin(), w.moss.end(),
                                         moss(402500.0, 300900.0, 402500.0, 300950.0));
             ASSERT_NE(four, w.moss.end());
             ASSERT_NE(four + 1, w.moss.end());
             // The row found holds vertices three and four. With no half row left over, the end
             // mark takes a row of its own, zero in both halves.
             EXPECT_EQ(*(four + 1), moss(0.0, 0.0, 0.0, 0.0));
         }},
        {"version 14: a wide two-point line is a polyline with widths", {.version = kDxfVersion14},
         [&](const WrittenContent& w) {
             // The first width row is the start width, which lies two rows after the POLYLINE row.
             // The slice therefore begins at -2 and takes six rows, up to the first vertex.
             const auto width = std::find(w.dxf.begin(), w.dxf.end(), "RAW 0.70");
             ASSERT_NE(width, w.dxf.end());
             const Rows polyline(width - 2, width + 4);
             EXPECT_EQ(polyline, (Rows{"POLYLINE LOT_12_A", "RAW 40", "RAW 0.70", "RAW 41",
                                       "RAW 0.70", "VERTEX LOT_12_A 400400.000 301400.000 0.000"}));
             // One fewer than the three in the plain case, because the wide line has moved to the
             // polyline.
             EXPECT_EQ(CountStarting(w.dxf, "DASHED "), 2u);
         }},
        {"version 14: a wide survey line stays one line", {.version = kDxfVersion14, .surveyWidth = 5},
         [&](const WrittenContent& w) {
             // Width 5 would call for a polyline with widths on an ordinary line. The survey line
             // must still come out as a single segment.
             EXPECT_EQ(CountStarting(w.dxf, "SEGMENT LOT_12_A 400100.000 300100.000"), 1u);
         }},
        {"square metres get the superscript, acres not", {},
         [&](const WrittenContent& w) {
             // Three rows here, of which the loop below finds one to be a raised 2: height 1.50,
             // angle 0. The other two have to remain when the format without superscript is
             // chosen.
             EXPECT_EQ(CountStarting(w.dxf, "TEXTAT "), 3u);
             size_t twos = 0;
             for (const std::string& row : w.dxf)
                 if (row.rfind("TEXTAT ", 0) == 0 && row.find(" 1.50 0.0000 2 ") != std::string::npos)
                     ++twos;
             EXPECT_EQ(twos, 1u);
         }},
        {"another square-metre format: no superscript", {.squareMetres = kDxfSqmStandardM2},
         [&](const WrittenContent& w) { EXPECT_EQ(CountStarting(w.dxf, "TEXTAT "), 2u); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.edge);
        // Writes all three outputs afresh for the row's settings, then hands them to its check.
        row.check(write(row.settings));
    }
}

TEST_F(DxfContentTest, TextsByKindWithTheirLeaders) {
    Build();
    m_drawing->WriteDxfTexts();
    const Rows& rows = m_out->m_rows;
    // Every text but the wrapped one has a leader of three lines.
    EXPECT_EQ(CountStarting(rows, "LINE LOT_12_A_TXT "), 3u * 9u);
    // Leader of the plain text: shaft, then barbs at 18 degrees either side
    // of north, 2 mm long at 1:1000.
    const auto shaft = std::find(rows.begin(), rows.end(),
                                 "LINE LOT_12_A_TXT 400100.000 301600.000 400100.000 301595.000");
    ASSERT_NE(shaft, rows.end());
    // The barbs are 2 units long on the ground, so they lie 0.618 to the side and 1.902 up from
    // the tip. They run back along the shaft, which comes down from the north.
    const double dx = 2.0 * std::sin(std::numbers::pi / 10.0);
    const double dy = 2.0 * std::cos(std::numbers::pi / 10.0);
    // The barbs must follow their shaft directly, the western one first.
    EXPECT_EQ(*(shaft + 1), Format("LINE LOT_12_A_TXT 400100.000 301595.000 %.3f %.3f",
                                   400100.0 - dx, 301595.0 + dy));
    EXPECT_EQ(*(shaft + 2), Format("LINE LOT_12_A_TXT 400100.000 301595.000 %.3f %.3f",
                                   400100.0 + dx, 301595.0 + dy));
    // Stone numbers and coordinates draw themselves through the writer.
    EXPECT_GE(CountStarting(rows, "ROTATION 0.0000"), 2u);
    EXPECT_GE(CountStarting(rows, "HEIGHT 2.50"), 2u);
    EXPECT_EQ(CountStarting(rows, "STONE 402100.000 301600.000 12/34"), 1u);
    EXPECT_GE(CountStarting(rows, "DRAWTEXT "), 1u);
    // The wrapped text goes to the stroke font's export, without a leader.
    EXPECT_TRUE(Holds(rows, "TEXT LOT_12_A_TXT 402400.000 301700.000 2.50 0.0000 "
                            "LOT SEVEN OF THE FIXTURE"));
    // Looked for by the text's own position, where a leader's shaft would start.
    EXPECT_EQ(CountStarting(rows, "LINE LOT_12_A_TXT 402400.000"), 0u);
}

TEST_F(DxfContentTest, RotationIsInDecimalDegrees) {
    auto* text = new GraphicText;
    text->SetText("N");
    // Angles are held in radians: 0.5 times 180 / pi is 28.6479.
    text->SetAngle(0.5);
    text->SetPosition(10.0, 20.0);
    m_drawing->AddText(text);
    m_drawing->WriteDxfTexts();
    const Rows texts = m_out->RowsStarting("TEXT ");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(" 28.6479 N"), std::string::npos) << texts[0];
}

// The superscript two follows the area text's placement code.
TEST_F(DxfContentTest, SuperscriptPlacementByCode) {
    // Where the small 2 has to stand, measured from the text's position in the direction of
    // writing: forward by a share of the text width w plus forwardS, then to the left by left. The
    // last field is the code written with the 2 itself.
    struct Case {
        int32_t code;
        double angle;
        double forward;  // in units of w (first) and s
        double forwardS;
        double left;     // in s
        int32_t placed;
    };
    // With code 6 the 2 stands half the width plus 1.5 forward and not shifted to the left. Code
    // 14 is tried with the text turned by a quarter turn: forward is then north and left is west,
    // so the 2 goes to x = 99 and y = 100 + w.
    const Case cases[] = {
        {6, 0.0, 0.5, 1.5, 0.0, 0},
        {8, 0.0, 1.0, 1.5, 1.0, 8},
        {10, 0.0, 0.0, 1.0, 1.0, 8},
        {0, 0.0, 1.0, 0.0, 1.0, 8},
        {14, std::numbers::pi / 2.0, 1.0, 0.0, 1.0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m_out->m_rows.clear();
        m_ws.SetTxtLayer(0);
        // A new drawing for each case holds a single text, so exactly two rows can be expected.
        // Its name A gives the layer A_TXT.
        GraphicContainer drawing("A");
        auto area = std::make_unique<Area>();
        area->SetValue(1234.5, kSquareMetre);
        auto* text = new GraphicText;
        text->SetAttribute(std::move(area));
        text->SetHeight(2.0f);
        text->SetAngle(c.angle);
        text->SetAlignment(static_cast<uint32_t>(c.code));
        text->SetPosition(100.0, 100.0);
        drawing.AddText(text);
        drawing.WriteDxfTexts();
        std::string shown;
        // The width is measured on the text as shown, not on the bare number.
        text->GetText(shown);
        double advance = 0.0;
        m_ws.GetTextDrv().MeasureString(shown, advance);
        // The measured advance is for a height of 1, so the text height of 2.0 scales it.
        const double w = advance * 2.0;
        // Only the first part is scaled by the width. The unit s counts as 1 at this text height,
        // so forwardS and left are used as they are.
        const double along = c.forward * w + c.forwardS;
        const double x = 100.0 + along * std::cos(c.angle) - c.left * std::sin(c.angle);
        const double y = 100.0 + along * std::sin(c.angle) + c.left * std::cos(c.angle);
        const Rows rows = m_out->RowsStarting("TEXTAT ");
        // The area text comes first, the 2 after it, 1.50 high beside a text of 2.0.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1], Format("TEXTAT A_TXT %.3f %.3f 1.50 %.4f 2 %d", x, y,
                                  c.angle * 180.0 / std::numbers::pi, c.placed));
    }
}

// ---- Point symbols ------------------------------------------------------

struct SymbolCase {
    uint8_t code;
    bool version14;
    std::vector<double> circles;
    size_t segments;
    // Filled dots, which are written as a POLYLINE and turn up in the version 14 cases.
    size_t dots;
    size_t points;
    size_t symbols;
};

class PointSymbolTest : public ExportTestBase {};

TEST_F(PointSymbolTest, EveryRowOfTheTable) {
    // Radii follow from the size: 0.375 is half of it, 1.5 twice and 3.0 four times. Code 87
    // appears twice because version 12 gets a circle where version 14 gets a filled dot. The codes
    // at the end, from 0 on, come out as a plain point.
    const SymbolCase cases[] = {
        {1, false, {0.75}, 0, 0, 0, 0},        {14, false, {0.75}, 0, 0, 0, 0},
        {45, false, {0.75}, 0, 0, 0, 0},       {107, false, {0.75}, 0, 0, 0, 0},
        {3, false, {0.5}, 0, 0, 0, 0},         {16, true, {}, 0, 1, 0, 0},
        {15, false, {0.375}, 7, 0, 0, 0},      {19, false, {0.375}, 3, 0, 0, 0},
        {22, false, {}, 6, 0, 0, 0},           {26, false, {1.5}, 0, 0, 0, 0},
        {95, false, {0.75, 1.5}, 0, 0, 0, 0},  {27, false, {1.5}, 1, 0, 0, 0},
        {28, false, {1.5}, 2, 0, 0, 0},        {32, false, {0.375}, 3, 0, 0, 0},
        {81, false, {0.75, 1.5}, 4, 0, 0, 0},  {82, false, {0.75, 1.5}, 4, 0, 0, 0},
        {84, false, {0.75, 1.5, 3.0}, 0, 0, 0, 0},
        {87, false, {0.75}, 0, 0, 0, 0},       {87, true, {}, 0, 1, 0, 0},
        {99, false, {1.5}, 0, 0, 0, 1},        {97, false, {}, 2, 0, 0, 0},
        {110, false, {3.0}, 0, 0, 0, 0},       {0, false, {}, 0, 0, 1, 0},
        {20, false, {}, 0, 0, 1, 0},           {104, false, {}, 0, 0, 1, 0},
        {111, false, {}, 0, 0, 1, 0},          {255, true, {}, 0, 0, 1, 0},
    };
    for (const SymbolCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.code) << (c.version14 ? " v14" : ""));
        m_out->m_rows.clear();
        // Set for each case, so that a version 14 case does not carry over into the next one.
        m_ws.SetDxfVersion(c.version14 ? kDxfVersion14 : kDxfVersion12);
        Discrete point(10.0, 20.0);
        point.SetTypeCode(c.code);
        point.WriteDxfSymbol("L", 0.75);
        std::vector<std::string> circles;
        // Built as full rows, so the centre, the layer and the order of the circles are compared
        // along with the radii.
        for (double r : c.circles) circles.push_back(Format("CIRCLE L 10.000 20.000 %.3f", r));
        EXPECT_EQ(m_out->RowsStarting("CIRCLE"), circles);
        EXPECT_EQ(m_out->RowsStarting("SEGMENT").size(), c.segments);
        EXPECT_EQ(m_out->RowsStarting("POLYLINE").size(), c.dots);
        EXPECT_EQ(m_out->RowsStarting("POINT").size(), c.points);
        EXPECT_EQ(m_out->RowsStarting("SYMBOL L 10.000 20.000 88").size(), c.symbols);
    }
}

TEST_F(PointSymbolTest, FilledDotOfType3InVersion14) {
    m_ws.SetDxfVersion(kDxfVersion14);
    Discrete point(10.0, 20.0);
    point.SetTypeCode(3);
    point.WriteDxfSymbol("L", 0.75);
    // A closed polyline of two vertices with bulge 1.0, which makes two half circles. The vertices
    // lie 0.1875, a quarter of the size, on either side of x = 10, and the width 1.5 is twice the
    // size, so the band covers the middle as well.
    const Rows want = {"POLYLINE L", "RAW 70", "RAW  1", "RAW 40", "RAW 1.5", "RAW 41", "RAW 1.5",
                       "VERTEX L 10.188 20.000 0.000", "RAW 42", "RAW 1.0",
                       "VERTEX L 9.813 20.000 0.000", "RAW 42", "RAW 1.0", "SEQEND"};
    EXPECT_EQ(m_out->m_rows, want);
}

TEST_F(PointSymbolTest, TrianglesKeepTheirApexHalfASizeLeft) {
    Discrete below(10.0, 20.0);
    below.SetTypeCode(81);
    below.WriteDxfSymbol("L", 0.75);
    // The base lies 1.5 below the point, at y = 18.5, and runs 3.375 to each side in two halves.
    // The apex is at x = 9.625, which is 0.375 left of the point and of the middle of the base.
    const Rows want81 = {"SEGMENT L 10.000 18.500 0.000 13.375 18.500 0.000",
                         "SEGMENT L 10.000 18.500 0.000 6.625 18.500 0.000",
                         "SEGMENT L 9.625 23.696 0.000 6.625 18.500 0.000",
                         "SEGMENT L 9.625 23.696 0.000 13.375 18.500 0.000"};
    EXPECT_EQ(m_out->RowsStarting("SEGMENT"), want81);
    m_out->m_rows.clear();
    Discrete above(10.0, 20.0);
    above.SetTypeCode(82);
    above.WriteDxfSymbol("L", 0.75);
    const Rows segments = m_out->RowsStarting("SEGMENT");
    ASSERT_EQ(segments.size(), 4u);
    // Code 82 is the same triangle mirrored in the point's height: the base is 1.5 above at 21.5,
    // and the apex 3.696 below at 16.304, where code 81 has it at 23.696.
    EXPECT_EQ(segments[2], "SEGMENT L 9.625 16.304 0.000 6.625 21.500 0.000");
}

TEST_F(PointSymbolTest, SquareStartsAtTheTopMiddle) {
    Discrete point(0.0, 0.0);
    point.SetTypeCode(15);
    point.WriteDxfSymbol("L", 1.0);
    const Rows segments = m_out->RowsStarting("SEGMENT");
    ASSERT_EQ(segments.size(), 7u);
    // The square reaches 3 to each side at size 1. Starting in the middle of the top splits that
    // side, so going round takes five segments, and the one at index 4 closes it at (0, 3).
    EXPECT_EQ(segments[0], "SEGMENT L 0.000 3.000 0.000 3.000 3.000 0.000");
    EXPECT_EQ(segments[4], "SEGMENT L -3.000 3.000 0.000 0.000 3.000 0.000");
}

TEST_F(PointSymbolTest, PointsCarryTheirHeightAndNoLocationWritesNothing) {
    // A location with a height: the 7.5 has to appear as the third coordinate of the point.
    Discrete high(new Location3D(10.0, 20.0, 7.5));
    high.SetTypeCode(0);
    high.WriteDxfSymbol("L", 0.75);
    EXPECT_EQ(m_out->m_rows, Rows{"POINT L 10.000 20.000 7.500"});
    m_out->m_rows.clear();
    Discrete bare;
    // Type 1 normally writes a circle, so the empty output comes from the missing location and not
    // from the type.
    bare.SetTypeCode(1);
    bare.WriteDxfSymbol("L", 0.75);
    EXPECT_TRUE(m_out->m_rows.empty());
}

// ---- MOSS ----------------------------------------------------------------

class MossContentTest : public ExportTestBase {};

TEST_F(MossContentTest, StringsInPairsEndingWithAZeroPoint) {
    DrawingBuilder build(*m_drawing);
    // Makes a line of count vertices at the given y, with heights 1, 2, 3 and so on, so that a
    // swapped or lost vertex shows in the rows. The points are filed in the drawing first, and the
    // line then uses their locations.
    auto line = [&](int count, double y) {
        std::vector<Discrete*> points;
        for (int i = 0; i < count; ++i) {
            // Vertices 700 m apart: the lines lie in several cells.
            auto* point = new Discrete(new Location3D(1000.0 + 700.0 * i, y, 1.0 + i));
            m_drawing->AddPoint(point);
            points.push_back(point);
        }
        auto* made = new Linear;
        for (Discrete* p : points) made->AppendVertex(p->GetLocation());
        m_drawing->AddLine(made);
    };
    line(3, 10.0);
    line(4, 20.0);
    // A line with a single vertex writes nothing, not even its STRING row, so only two strings are
    // expected.
    line(1, 30.0);
    m_drawing->WriteMossStrings();
    // The end mark of the four-vertex line, whose rows are both full. The three-vertex line
    // carries its zero point in its second row instead.
    const std::string zeros = Format("%12.3lf %11.3lf %11.3lf %11.3lf %11.3lf %11.3lf", 0.0, 0.0,
                                     0.0, 0.0, 0.0, 0.0);
    const Rows want = {
        "STRING LOT 12 A",
        Format("%12.3lf %11.3lf %11.3lf %11.3lf %11.3lf %11.3lf", 1000.0, 10.0, 1.0, 1700.0, 10.0, 2.0),
        Format("%12.3lf %11.3lf %11.3lf %11.3lf %11.3lf %11.3lf", 2400.0, 10.0, 3.0, 0.0, 0.0, 0.0),
        "STRING LOT 12 A",
        Format("%12.3lf %11.3lf %11.3lf %11.3lf %11.3lf %11.3lf", 1000.0, 20.0, 1.0, 1700.0, 20.0, 2.0),
        Format("%12.3lf %11.3lf %11.3lf %11.3lf %11.3lf %11.3lf", 2400.0, 20.0, 3.0, 3100.0, 20.0, 4.0),
        zeros,
    };
    // The whole output is compared, so the order of the strings counts, and a line met in several
    // cells may appear just once.
    EXPECT_EQ(m_out->m_rows, want);
}

// ---- MapInfo -------------------------------------------------------------

class MifContentTest : public ExportTestBase {
protected:
    void Build() { m_fixture = BuildExportFixture(*m_drawing, m_store); }
    ExportFixture m_fixture;
    CapturedReportDevice m_mif;
    CapturedReportDevice m_mid;
};

TEST_F(MifContentTest, LinesOnceWithoutSurveyLinesAndFurnitureUnlabelled) {
    Build();
    EXPECT_EQ(m_drawing->WriteMifRegions(m_mif, m_mid, 1), 1);
    const std::string& mif = m_mif.m_text;
    // two-point, wide, furniture as Line; three and four vertices as Pline;
    // the survey line and the one-vertex line (no MapInfo object) not at
    // all.
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(mif, "Line "), 3u);
    EXPECT_EQ(count(mif, "Pline "), 2u);
    EXPECT_NE(mif.find("Pline 4\n400900.0000 300900.0000\n"), std::string::npos);
    // One pen entry with its empty line for each of the five objects, and as many rows in the data
    // file, since MapInfo pairs objects and rows by their order.
    EXPECT_EQ(count(mif, "Pen (1,2,0) \n\n"), 5u);
    EXPECT_EQ(count(m_mid.m_text, "\n"), 5u);
    // The furniture line's row has no label.
    EXPECT_NE(m_mid.m_text.find("\n,"), std::string::npos);
}

TEST_F(MifContentTest, PointsWithoutAnchorOnly) {
    Build();
    m_drawing->WriteMifRegions(m_mif, m_mid, 2);
    EXPECT_NE(m_mif.m_text.find("Point 400500.000 300500.000\nSymbol (40,0,12)\n\n"),
              std::string::npos);
    // The point at x = 400010 is in the fixture as well but has an anchor, so it must not appear.
    EXPECT_EQ(m_mif.m_text.find("Point 400010.000"), std::string::npos);
    // The data row begins with both coordinates in one field and repeats them as two fields, with
    // four decimals where the point itself has three.
    EXPECT_NE(m_mid.m_text.find("400500.0000 300500.0000,400500.0000,300500.0000\n"),
              std::string::npos);
}

TEST_F(MifContentTest, LotRegionsOnceInsideTheDrawing) {
    Build();
    m_drawing->WriteMifRegions(m_mif, m_mid, 3);
    // The outline has five points because the first is repeated to close it. Comparing the
    // complete text also shows that the lot is written once.
    EXPECT_EQ(m_mif.m_text,
              "Region  1\n  5\n400100.000 300100.000\n400100.000 300300.000\n"
              "400300.000 300300.000\n400300.000 300100.000\n400100.000 300100.000\n"
              "   Pen (1,2,0)\n\t  Brush (2,16777215,16777215)\n"
              "Center 400200.000000 300200.000000\n");
    // The sides of 200 by 200 give 40000, and the centre is the middle of the square. The unit
    // ends in the single byte B2, a superscript two in Latin-1; the comma after it also ends the
    // hex escape.
    EXPECT_EQ(m_mid.m_text, "7,40000.000000,m\xB2,400200.000000,300200.000000\n");

    // A drawing elsewhere takes no region.
    m_mif.m_text.clear();
    // The lot lies near (400200, 300200), far outside this extent, so the same call now has to
    // write no region.
    m_drawing->SetExtent(0.0, 0.0, 1000.0, 1000.0);
    m_drawing->WriteMifRegions(m_mif, m_mid, 3);
    EXPECT_TRUE(m_mif.m_text.empty());
}

}  // namespace
