// The print device draws through a painter in dots of 0.1 mm; a recording
// painter shows what reached the paper.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "output/PrintDevice.h"
#include "plan/LinePattern.h"
#include "plan/PenPalette.h"
#include "plan/TextDrv.h"
#include "plan/test_font_fixture.h"
#include "platform/RecordingPainter.h"
#include "support/RecordingDrawingView.h"
#include "test_output_fixture.h"

namespace {

using PK = PainterCall::Kind;
// Colours are packed with red in the lowest byte, so 0x0000ff is red and 0xff0000 is blue.
constexpr uint32_t kPrintBlack = 0x000000;
constexpr uint32_t kPrintRed = 0x0000ff;

// A printer device made current on a recording painter, printing the world
// window from (0, 0) at 1:1000: one metre is ten dots.
class PrintDeviceTest : public OutputTest {
protected:
    // The painter and the device are each noted by raw pointer before ownership moves on: the
    // painter into the device, the device into the global place. The transform is set up only once
    // the device is current.
    PrintDeviceTest() {
        FillTestFont(m_workspace.GetTextDrv());
        auto painter = std::make_unique<RecordingPainter>();
        m_painter = painter.get();
        auto device = std::make_unique<PrintDevice>(std::move(painter));
        m_device = device.get();
        SetOutputDevice(std::move(device));
        ViewTransform& transform = *m_device->GetPrintTransform();
        transform = ViewTransform(kTransformPrinter);
        transform.SetWindow(0, 0, 1000, 1000);
        transform.SetScale(1000, 0);
        // End marks shorten lines only while points are shown, so most tests need this switch on;
        // one test turns it off for a moment.
        m_drawing.SetShowPoints(1);
        m_view.ShowDrawing(&m_drawing);
    }

    PrintDevice& Device() { return *m_device; }
    RecordingPainter& Paper() { return *m_painter; }
    // Keeps just the calls of one kind in the order drawn, so indices below count shapes of that
    // kind and not every call on the paper.
    std::vector<PainterCall> Calls(PK kind) const { return m_painter->Only(kind); }
    void Raster() { m_device->SetPlotterMode(kPlotterModeRaster); }
    // Every colour and size prints with the same pen but one.
    void SetAllPens(int16_t pen) {
        // The table has 24 colour rows and 9 size columns, both counted from 0. With every cell
        // equal, neither a colour nor a size can influence which pen is found.
        for (int colour = 0; colour < 24; ++colour)
            for (int size = 0; size < 9; ++size) m_workspace.SetPen(colour, size, pen);
    }

    RecordingDrawingView m_view;
    CadCompGraphic m_drawing{"PLAN"};
    RecordingPainter* m_painter = nullptr;
    PrintDevice* m_device = nullptr;
};

// ---- The device's own edge cases, default settings --------------------------

TEST_F(PrintDeviceTest, EdgeCasesWithTheDefaultSettings) {
    // A second workspace is made only to read the untouched default widths, so the cases stay
    // right if a default changes.
    Workspace defaults;
    struct EdgeCase {
        const char* name;
        std::function<void(PrintDevice&, RecordingPainter&)> check;
    };
    // Returns a check to be run later in the loop. Code and width are captured by value because
    // these parameters are gone by then.
    auto penWidth = [](int16_t code, int32_t width) {
        return [=](PrintDevice& d, RecordingPainter&) {
            // Width codes take effect in raster mode; in the other mode a printed pen is one dot
            // wide whatever the code.
            d.SetPlotterMode(kPlotterModeRaster);
            ASSERT_EQ(d.SetPen(0, kLineTypeSolid, code, '2'), 1);
            EXPECT_EQ(d.GetPen().width, width);
        };
    };
    // Same plan for stroke texts, where the width comes from the text size: 3.0 gives 3 dots, but
    // 8.0 gives 10 and 2.0 the workspace's text width.
    auto textPen = [](double size, int32_t width) {
        return [=](PrintDevice& d, RecordingPainter&) {
            d.SetPlotterMode(kPlotterModeRaster);
            ASSERT_EQ(d.SelectTextPen(0, size), 1);
            EXPECT_EQ(d.GetPen().width, width);
        };
    };
    const std::vector<EdgeCase> cases = {
        {"device type 23",
         [](PrintDevice& d, RecordingPainter&) { EXPECT_EQ(d.GetDeviceType(), kDevicePrinter); }},
        {"width code 3 takes Line Width", penWidth(3, defaults.GetLineWidth())},
        {"negative width code gives 2", penWidth(-1, 2)},
        {"sign bit alone gives 2", penWidth(int16_t(-32768), 2)},
        {"text 2.0 takes Txt Width", textPen(2.0, defaults.GetTxtWidth())},
        {"text 3.0 takes 3 dots", textPen(3.0, 3)},
        {"text 5.0 takes 5 dots", textPen(5.0, 5)},
        {"text 8.0 takes 10 dots", textPen(8.0, 10)},
        {"line between code-24 marks loses 10 dots each end",
         [](PrintDevice& d, RecordingPainter& paper) {
             d.SetLineEndMarkers(24, 24);
             d.DrawLine(10, 10, 60, 10);  // 100 to 600 dots
             const auto lines = paper.Only(PK::Line);
             ASSERT_EQ(lines.size(), 1u);
             EXPECT_EQ(lines[0].points,
                       (std::vector<PainterPoint>{{110, 100}, {590, 100}}));
         }},
        {"empty plotter text draws nothing and answers 1",
         [](PrintDevice& d, RecordingPainter& paper) {
             d.SetPlotterMode(kPlotterModeRaster);
             EXPECT_EQ(d.DrawTextWrapped(5, 5, "", 0), 1);
             EXPECT_TRUE(paper.Calls().empty());
         }},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks share one device. Several switch it to raster mode, so mode and recorded
        // calls are put back before each case to keep the cases independent of their order.
        Device().SetPlotterMode(kPlotterModeOther);
        Paper().Clear();
        c.check(Device(), Paper());
    }
    // A Line Width other than the default is taken as set.
    m_workspace.SetLineWidth(6);
    Raster();
    Device().SetPen(0, kLineTypeSolid, 3, '2');
    EXPECT_EQ(Device().GetPen().width, 6);
}

// ---- Pens from the plotter pen table ---------------------------------------

// Pen (colour row, size column) = the column's number, so the pen chosen
// shows the column; the map turns that pen into a colour index.
TEST_F(PrintDeviceTest, SizeColumnsPickThePen) {
    // Column 1 of the tests is index 0 of the table, so the pen found there is 1, in the next
    // column 2, and so on to 9 in the last.
    for (int colour = 0; colour < 24; ++colour)
        for (int size = 0; size < 9; ++size) m_workspace.SetPen(colour, size, int16_t(size + 1));
    // Pen p prints palette index kIndexOfPen[p].
    const int kIndexOfPen[] = {-1, 0, 1, 2, 4, 3, 7, 17, 10, 23};
    // Indexed by pen number. No cell holds pen 0 in this test, and the entry at 0 only makes the
    // numbering begin at 1.
    struct Band {
        double textSize;  // millimetres
        int column;
    };
    // Each column but the last has a narrow band: 2.4 to 2.8 is column 3, 2.9 to 3.3 column 4, 3.4
    // to 3.6 column 5. Sizes that fall between the bands, such as 1.2, 2.2 and 3.8, go to column
    // 9. So 2.4 finds pen 3, which prints palette index 2.
    const Band bands[] = {{0.0, 1}, {0.9, 1}, {1.1, 1}, {1.2, 9}, {1.9, 2}, {2.1, 2}, {2.2, 9},
                          {2.4, 3}, {2.8, 3}, {2.9, 4}, {3.3, 4}, {3.4, 5}, {3.6, 5}, {3.8, 9},
                          {3.9, 6}, {4.1, 6}, {4.4, 7}, {4.6, 7}, {4.9, 8}, {5.1, 8}, {5.2, 9}};
    for (const Band& band : bands) {
        ASSERT_EQ(Device().SelectTextPen(3, band.textSize), 1);
        EXPECT_EQ(Device().GetPen().colour,
                  PenIndexToColor(kIndexOfPen[band.column], PaletteSurface::Paper))
            << band.textSize;
        // The size is kept in whole tenths of a millimetre, rounded and not cut, since a product
        // such as 2.4 times 10 need not be exact in binary.
        EXPECT_EQ(Device().GetSizeInTenths(), std::lround(band.textSize * 10));
    }
    // Line widths reach the columns of whole millimetres.
    const std::pair<int16_t, int> widths[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {4, 6}, {5, 8},
                                              {6, 9}, {-1, 9}};
    // A width code is looked up like a size in millimetres: code 3 lies in the band from 2.9 to
    // 3.3 and takes column 4, code 5 takes column 8. Code 6 and the negative one fit no band and
    // take column 9.
    for (const auto& [code, column] : widths) {
        ASSERT_EQ(Device().SetPen(0x0000ff, 50, code, '2'), 1);
        EXPECT_EQ(Device().GetPen().colour,
                  PenIndexToColor(kIndexOfPen[column], PaletteSurface::Paper))
            << code;
    }
    // A TrueType text picks its column by its glyph size.
    ASSERT_EQ(Device().SetTextStyle(2.88, 0, 0, 0, 0, 0, 0, 0, 3), 1);  // 20: column 2
    EXPECT_EQ(Device().GetTextColour(), PenIndexToColor(1, PaletteSurface::Paper));
    ASSERT_EQ(Device().SetTextStyle(1.44, 0, 0, 0, 0, 0, 0, 0, 3), 1);  // 10: column 1
    EXPECT_EQ(Device().GetTextColour(), PenIndexToColor(0, PaletteSurface::Paper));
}

TEST_F(PrintDeviceTest, PenNumbersPrintTheirPaletteColours) {
    // Pens 1 to 12 have an index of their own; 13, 99 and the negative number fall back to index
    // 0.
    const std::pair<int16_t, int> map[] = {{1, 0},  {2, 1},  {3, 2},  {4, 4},   {5, 3},
                                           {6, 7},  {7, 17}, {8, 10}, {9, 23},  {10, 6},
                                           {11, 5}, {12, 13}, {13, 0}, {99, 0}, {-4, 0}};
    for (const auto& [pen, index] : map) {
        // With the whole table set to one pen, the three calls below must agree although they come
        // with different colours and sizes.
        SetAllPens(pen);
        const uint32_t expected = PenIndexToColor(index, PaletteSurface::Paper);
        ASSERT_EQ(Device().SetPen(0x00ff00, 50, 1, '2'), 1) << pen;
        EXPECT_EQ(Device().GetPen().colour, expected) << pen;
        ASSERT_EQ(Device().SelectTextPen(7, 2.0), 1) << pen;
        EXPECT_EQ(Device().GetPen().colour, expected) << pen;
        ASSERT_EQ(Device().SetTextStyle(2.0, 0, 0, 0, 0, 0, 0, 0, 7), 1) << pen;
        EXPECT_EQ(Device().GetTextColour(), expected) << pen;
    }
    // Printed paper keeps black for 0 and white for 23.
    SetAllPens(9);
    Device().SetPen(0, 50, 1, '2');
    EXPECT_EQ(Device().GetPen().colour, 0xffffffu);
}

TEST_F(PrintDeviceTest, PenZeroDrawsNothingAndKeepsThePreviousPenAndStyle) {
    ASSERT_EQ(Device().SetPen(0, 50, 1, '3'), 1);
    // A copy by value, so that later calls on the device cannot change what is compared.
    const PrintDevice::Pen before = Device().GetPen();
    ASSERT_EQ(Device().SetTextStyle(2.0, 0.5, 0, 0, 0, 0, 0, 6, 0), 1);
    SetAllPens(0);
    // The refusal must be the same in both regions. Region 21 is not among them, as lines there
    // take their colour without the pen table.
    for (uint32_t region : {kRegion23, kRegion22}) {
        m_workspace.SetRegionMode(static_cast<int16_t>(region));
        // Each call asks for values other than those in force, such as line type 52 for 50, and
        // gets 0 back. A call that stored some of them before finding pen 0 would show up in the
        // checks that follow.
        EXPECT_EQ(Device().SetPen(0, 52, 1, '2'), 0);
        EXPECT_EQ(Device().SelectTextPen(0, 2.0), 0);
        EXPECT_EQ(Device().SetTextStyle(3.0, 1.0, 0, 0, 0, 0, 14, 8, 0), 0);
        EXPECT_EQ(Device().GetPen(), before);
        EXPECT_EQ(Device().GetLineType(), 50);
        EXPECT_EQ(Device().GetTextAlignment(), 6);
        EXPECT_DOUBLE_EQ(Device().GetTextAngle(), 0.5);
    }
}

TEST_F(PrintDeviceTest, RegionTwentyOneKeepsLineColoursAndStrokePenCodes) {
    // Pen 3 would print index 2, so every colour other than index 2 below shows that the pen table
    // was passed over.
    m_workspace.SetRegionMode(kRegion21);
    SetAllPens(3);  // index 2 elsewhere
    ASSERT_EQ(Device().SetPen(0x123456, 50, 1, '2'), 1);
    EXPECT_EQ(Device().GetPen().colour, 0x123456u);
    // In this region code 4 is itself the palette index; through the table it would have become
    // index 2.
    ASSERT_EQ(Device().SelectTextPen(4, 2.0), 1);
    EXPECT_EQ(Device().GetPen().colour, PenIndexToColor(4, PaletteSurface::Paper));
    // TrueType texts take the mapped index there as everywhere.
    ASSERT_EQ(Device().SetTextStyle(2.0, 0, 0, 0, 0, 0, 0, 0, 11), 1);
    EXPECT_EQ(Device().GetTextColour(), PenIndexToColor(2, PaletteSurface::Paper));
    // The same line colour as before now goes through the table and prints index 2, so the region
    // is looked at on each call and not fixed with the device.
    m_workspace.SetRegionMode(kRegion23);
    ASSERT_EQ(Device().SetPen(0x123456, 50, 1, '2'), 1);
    EXPECT_EQ(Device().GetPen().colour, PenIndexToColor(2, PaletteSurface::Paper));
}

TEST_F(PrintDeviceTest, ColourCodesAboveTheTableTakeRowZero) {
    m_workspace.SetPen(0, 0, 2);  // row 0 prints index 1, red
    // Codes 200 and 255 lie beyond the 24 rows and must not be used as an index. Text size 0.0 and
    // the 1.44 further down both lead to the first column, the only cell changed here.
    ASSERT_EQ(Device().SelectTextPen(200, 0.0), 1);
    EXPECT_EQ(Device().GetPen().colour, kPrintRed);
    ASSERT_EQ(Device().SetTextStyle(1.44, 0, 0, 0, 0, 0, 0, 0, 255), 1);
    EXPECT_EQ(Device().GetTextColour(), kPrintRed);
}

TEST_F(PrintDeviceTest, ModeLetterPicksThePenStyleAndPlotterModeTheWidth) {
    // Only 3, 5 and 6 stand for broken lines. 4 gives a solid pen just as 2 does.
    const std::pair<char, PainterPenStyle> styles[] = {{'3', PainterPenStyle::Dotted},
                                                       {'5', PainterPenStyle::DashDot},
                                                       {'6', PainterPenStyle::DashDotDot},
                                                       {'4', PainterPenStyle::Solid},
                                                       {'2', PainterPenStyle::Solid}};
    for (const auto& [letter, style] : styles) {
        Paper().Clear();
        ASSERT_EQ(Device().SetPen(0, 57, 5, letter), 1);
        EXPECT_EQ(Device().GetPen().style, style) << letter;
        // Width code 5 is given, yet the width is 1 outside raster mode; after the switch to
        // raster mode the same code gives 5 dots.
        EXPECT_EQ(Device().GetPen().width, 1);
        EXPECT_EQ(Device().GetModeLetter(), letter);
        EXPECT_EQ(Device().GetLineType(), 57);
        // The last thing a pen change does is to set a hollow brush, so that shapes drawn next are
        // outlines and do not keep an earlier filling.
        EXPECT_EQ(Paper().Calls().back().kind, PK::HollowBrush);
    }
    Raster();
    Device().SetPen(0, 50, 5, '2');
    EXPECT_EQ(Device().GetPen().width, 5);
}

// ---- End radii --------------------------------------------------------------

TEST_F(PrintDeviceTest, EndRadiiByMarkCode) {
    // Two radii per row because a code without one of its own gets 8 dots on a printer and 7 in
    // raster mode. In the other rows the two are the same.
    struct RadiusCase {
        std::vector<uint8_t> codes;
        double printer;
        double raster;
    };
    const std::vector<RadiusCase> cases = {
        {{0, 3, 4, 7, 8, 16, 20, 21, 35, 97}, 0, 0},
        {{19}, 5, 5},
        {{24, 25, 26, 27, 28, 29, 30, 32}, 10, 10},
        {{15, 22, 23, 88, 89, 94, 95, 96, 98, 99}, 15, 15},
        {{81, 82}, 23, 23},
        {{83, 84}, 22, 22},
        {{85, 86, 87, 90, 91, 92, 93}, 8, 8},
        {{1, 31, 40, 100, 103, 110, 255}, 8, 7},
    };
    for (int32_t mode : {kPlotterModeOther, kPlotterModeRaster}) {
        Device().SetPlotterMode(mode);
        for (const RadiusCase& c : cases)
            for (uint8_t code : c.codes) {
                // The second mark stays at 24 and must stay at 10 dots, whatever the first code
                // is: each end takes the radius of its own mark.
                Device().SetLineEndMarkers(code, 24);
                const double expected = mode == kPlotterModeRaster ? c.raster : c.printer;
                EXPECT_EQ(Device().GetFirstEndRadius(), expected) << int(code);
                EXPECT_EQ(Device().GetSecondEndRadius(), 10);
                // Of the two marks, the first one's code is what is kept as the symbol code.
                EXPECT_EQ(Device().GetSymbolCode(), code);
            }
    }
}

TEST_F(PrintDeviceTest, EndRadiiOnlyWhileMarksAreShownAndOnlyForTheNextLine) {
    struct LineCase {
        const char* name;
        std::function<void(PrintDevice&)> before;
        PainterPoint from, to;
    };
    // Captures the fixture, so a case can switch the points of the current drawing while its setup
    // runs.
    auto show = [this](uint8_t on) { m_drawing.SetShowPoints(on); };
    MarkerStyle mark;
    // For the marks shown, the line runs from 100 to 500 dots. Mark 24 takes 10 from the start,
    // giving 110, and mark 81 takes 23 from the end, giving 477.
    const std::vector<LineCase> cases = {
        {"marks shown", [](PrintDevice& d) { d.SetLineEndMarkers(24, 81); }, {110, 0}, {477, 0}},
        {"no markers", [](PrintDevice&) {}, {100, 0}, {500, 0}},
        // A symbol keeps its radius, but no line takes it.
        {"after a symbol", [&](PrintDevice& d) { d.DrawStyledPoint(mark, 0, 0); },
         {100, 0}, {500, 0}},
        {"marks hidden",
         [&](PrintDevice& d) {
             // Points are hidden only while the marks are set and shown again before the line is
             // drawn. The line still comes out at full length, so it is when the marks are set
             // that the switch counts.
             show(0);
             d.SetLineEndMarkers(24, 24);
             show(1);
         },
         {100, 0}, {500, 0}},
    };
    for (const LineCase& c : cases) {
        c.before(Device());
        // Cleared after the setup, because drawing a symbol may itself put lines on the paper and
        // these would be counted.
        Paper().Clear();
        Device().DrawLine(10, 0, 50, 0);
        Device().DrawLine(10, 0, 50, 0);  // the radii served the first line only
        const auto lines = Calls(PK::Line);
        ASSERT_EQ(lines.size(), 2u) << c.name;
        EXPECT_EQ(lines[0].points[0], c.from) << c.name;
        EXPECT_EQ(lines[0].points[1], c.to) << c.name;
        EXPECT_EQ(lines[1].points[0], (PainterPoint{100, 0})) << c.name;
        EXPECT_EQ(lines[1].points[1], (PainterPoint{500, 0})) << c.name;
    }
    // Without a drawing nothing shows marks.
    m_view.ShowDrawing(nullptr);
    // With no drawing on view, setting marks must neither fail nor leave a radius behind.
    Device().SetLineEndMarkers(24, 24);
    EXPECT_EQ(Device().GetSecondEndRadius(), 0);
}

TEST_F(PrintDeviceTest, ZeroLengthLineIsNotShortened) {
    // A line without length has no direction in which to draw its ends in, so the marks must leave
    // both ends on the same dot.
    Device().SetLineEndMarkers(24, 24);
    Device().DrawLine(10, 10, 10, 10);
    const auto lines = Calls(PK::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points[0], lines[0].points[1]);
}

// ---- Symbols ----------------------------------------------------------------

// What a symbol put on paper, shape by shape: O<r> a circle (f filled in the
// pen's colour, w white-filled), L a line, R a rectangle, P<n> a polygon.
std::string SymbolShapes(const std::vector<PainterCall>& calls) {
    std::string shapes;
    // The filling is remembered from call to call, as on a real painter: a solid brush followed by
    // two circles marks both of them, until a hollow brush is set.
    char brush = ' ';
    for (const PainterCall& call : calls) {
        std::string shape;
        switch (call.kind) {
        case PK::HollowBrush: brush = ' '; break;
        // White is told apart from the other colours. A red or black filling gives the same letter
        // f, so exact colours are tested elsewhere.
        case PK::SolidBrush: brush = call.colour == 0xffffff ? 'w' : 'f'; break;
        case PK::Circle:
            shape = "O" + std::to_string(call.value) + (brush == ' ' ? "" : std::string(1, brush));
            break;
        case PK::Line: shape = "L"; break;
        case PK::Rectangle: shape = "R"; break;
        case PK::Polygon: shape = "P" + std::to_string(call.points.size()); break;
        // Pens, texts and the like leave the shape empty and add nothing to the result.
        default: break;
        }
        // A blank is put between shapes but not before the first, so two lines and a filled circle
        // read "L L O5f".
        if (!shape.empty()) shapes += (shapes.empty() ? "" : " ") + shape;
    }
    return shapes;
}

// One line of the expected table, shared by the test that checks each symbol and by the one that
// draws them far off the sheet.
struct SymbolRow {
    std::vector<uint8_t> codes;
    std::string shapes;  // on a printer; the raster printer differs only for "any other"
    // Where circles are drawn this is the radius of the last one: "O15 O22 O7" leaves 7 and "O7f
    // O22 O15" leaves 15. It need not equal the radius that SetLineEndMarkers gives for the same
    // code; for 81 that is 23 against 15 here.
    int radius;          // stored as the first end radius
    bool closingCircle;  // false: the device pen stays as it was
};

const std::vector<SymbolRow>& SymbolRows() {
    // Built once, at the first call, and handed out by reference after that.
    static const std::vector<SymbolRow> rows = {
        {{0, 20, 21, 35}, "", 0, false},
        {{3, 4, 7, 8, 16}, "O5f", 5, true},
        {{15}, "R L L O5f", 5, true},
        {{19}, "O5f L L L", 5, true},
        {{22, 23}, "P6", 15, false},
        {{24}, "O10f", 10, true},
        {{25, 29}, "O5 O10", 10, true},
        {{26, 30}, "O10", 10, true},
        {{27}, "L O10", 10, true},
        {{28}, "L L O10", 10, true},
        {{32}, "P3 O5f", 5, true},
        {{40, 42, 43, 44, 46, 48, 106}, "O8f", 8, true},
        {{41, 45, 47, 49, 105, 107, 108}, "O8", 8, true},
        {{81, 82}, "P3 O7 O15", 15, true},
        {{83}, "O15 O22 O7", 7, true},
        {{84}, "O7f O22 O15", 15, true},
        {{85, 86, 90, 91, 92, 93}, "O8", 8, true},
        {{100}, "O5", 5, true},
        {{87}, "O8f", 8, true},
        {{88, 89, 96, 98, 99}, "O8f O15", 15, true},
        {{94}, "O15 O8 O15", 15, true},
        {{95}, "O8 O15", 15, true},
        {{97}, "L L", 5, false},
        {{103}, "O8w", 8, true},
        {{110}, "O125", 125, true},
        {{111}, "O35", 35, true},
        {{1, 31, 50, 104, 255}, "O8", 8, true},
    };
    return rows;
}

TEST_F(PrintDeviceTest, EverySymbolInEachModeAndRegion) {
    for (int16_t region : {kRegion23, kRegion21}) {
        m_workspace.SetRegionMode(region);
        for (int32_t mode : {kPlotterModeOther, kPlotterModeRaster}) {
            Device().SetPlotterMode(mode);
            const bool raster = mode == kPlotterModeRaster;
            for (const SymbolRow& row : SymbolRows())
                for (uint8_t code : row.codes) {
                    // Names code, region and mode, as the four nested loops would otherwise leave
                    // a failure without its place.
                    const std::string where = "code " + std::to_string(code) + " region " +
                                              std::to_string(region) + (raster ? " raster" : "");
                    ASSERT_EQ(Device().SetPen(0x00ff00, 50, 5, '2'), 1);
                    // The pen before the symbol is drawn; symbols without a closing circle must
                    // leave exactly this one in force.
                    const PrintDevice::Pen devicePen = Device().GetPen();
                    MarkerStyle style;
                    style.SetStyle(code, 0, 1);
                    // A symbol may have left its black pen and a brush from the round before, so
                    // the pen is set again right before the paper is cleared and the drawing
                    // begins.
                    Device().SetPen(0x00ff00, 50, 5, '2');
                    Paper().Clear();
                    Device().DrawStyledPoint(style, 100, 200);
                    // Three rows have the shape "O8", but only the one beginning with code 1 holds
                    // the codes without a form of their own. Those shrink to radius 7 in raster
                    // mode, while code 41 or 85 keeps its 8.
                    const bool other = row.shapes == "O8" && row.codes.front() == 1;
                    EXPECT_EQ(SymbolShapes(Paper().Calls()),
                              other && raster ? std::string("O7") : row.shapes)
                        << where;
                    EXPECT_EQ(Device().GetFirstEndRadius(), other && raster ? 7 : row.radius)
                        << where;
                    // Rings of one symbol share its point: world (100, 200) is dot (1000, 2000),
                    // whatever their radii.
                    for (const PainterCall& call : Calls(PK::Circle))
                        EXPECT_EQ(call.points[0], (PainterPoint{1000, 2000})) << where;
                    PrintDevice::Pen expected = devicePen;
                    // The closing circle is drawn with a solid black pen, 3 dots wide in raster
                    // mode and 1 otherwise, and that pen stays on the device. In region 21 the
                    // earlier pen remains.
                    if (row.closingCircle && region != kRegion21)
                        expected = {kPrintBlack, raster ? 3 : 1, PainterPenStyle::Solid};
                    EXPECT_EQ(Device().GetPen(), expected) << where;
                    // Code 19 is drawn as its own arrow but remembered as 7; the others are
                    // remembered unchanged.
                    EXPECT_EQ(Device().GetSymbolCode(), code == 19 ? 7 : code) << where;
                }
        }
    }
}

TEST_F(PrintDeviceTest, SymbolFillsAndOutlines) {
    MarkerStyle style;
    Device().SetPen(0x00ff00, 50, 1, '2');
    style.SetStyle(84, 0, 1);
    Paper().Clear();
    Device().DrawStyledPoint(style, 0, 0);
    const auto pens = Calls(PK::Pen);
    // Stops the test before the fixed indices below could read past the end of the list.
    ASSERT_GE(pens.size(), 3u);
    EXPECT_EQ(pens[0].colour, kPrintRed);  // the red core
    EXPECT_EQ(Calls(PK::SolidBrush)[0].colour, kPrintRed);
    EXPECT_EQ(pens[1].colour, 0xff0000u);  // a blue ring, 3 dots
    EXPECT_EQ(pens[1].value, 3);

    // A filled closing circle takes the black pen's colour.
    style.SetStyle(24, 0, 1);
    // The symbol before this one changed the pen, so green is set again. The filling is still
    // expected in black, which shows that it does not come from this pen.
    Device().SetPen(0x00ff00, 50, 1, '2');
    Paper().Clear();
    Device().DrawStyledPoint(style, 0, 0);
    EXPECT_EQ(Calls(PK::SolidBrush).at(0).colour, kPrintBlack);

    // The arrow of code 19 and the hexagon of 22, point by point.
    style.SetStyle(19, 0, 1);
    Paper().Clear();
    Device().DrawStyledPoint(style, 10, 10);
    const auto arrow = Calls(PK::Line);
    ASSERT_EQ(arrow.size(), 3u);
    // The point lies at dot (100, 100). The shaft runs from 70 to 90 and ends 10 dots short of the
    // point; both barbs start at 80, 10 dots above and below, and meet the shaft's tip at (90,
    // 100).
    EXPECT_EQ(arrow[0].points, (std::vector<PainterPoint>{{70, 100}, {90, 100}}));
    EXPECT_EQ(arrow[1].points, (std::vector<PainterPoint>{{80, 110}, {90, 100}}));
    EXPECT_EQ(arrow[2].points, (std::vector<PainterPoint>{{80, 90}, {90, 100}}));
    style.SetStyle(22, 0, 1);
    Paper().Clear();
    Device().DrawStyledPoint(style, 10, 10);
    // Six corners round (100, 100): the sides stand 10 dots to the left and right, and the tips
    // lie 15 above and below. The 15 is also the radius stored for this code.
    EXPECT_EQ(Calls(PK::Polygon).at(0).points,
              (std::vector<PainterPoint>{{90, 110}, {100, 115}, {110, 110}, {110, 90}, {100, 85},
                                         {90, 90}}));
}

// ---- Line patterns ----------------------------------------------------------

TEST_F(PrintDeviceTest, PatternedLinesAndPolylines) {
    // A state boundary starts with its 6.1 mm dash.
    ASSERT_EQ(Device().SetPen(0, kLineTypeState, 1, '2'), 1);
    // 100 metres are 1000 dots on the paper, long enough for the pattern to begin with a whole
    // dash of 61 dots.
    Device().DrawLine(0, 0, 100, 0);
    const auto dashes = Calls(PK::Polyline);
    ASSERT_FALSE(dashes.empty());
    EXPECT_EQ(dashes[0].points.front(), (PainterPoint{0, 0}));
    EXPECT_EQ(dashes[0].points.back(), (PainterPoint{61, 0}));

    // A new section's polyline has no printer form: one plain polyline.
    Paper().Clear();
    Device().SetLineType(kLineTypeNewSection);
    const WorldPoint route[] = {{0, 0}, {50, 0}, {50, 50}};
    Device().DrawPolyline(route);
    const auto plain = Calls(PK::Polyline);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].points, (std::vector<PainterPoint>{{0, 0}, {500, 0}, {500, 500}}));

    // A dashed line between two marks is laid out between its shortened
    // ends, the same as an unmarked line between those ends.
    LinePattern expected;
    // Laid out directly in dots: the line of 0 to 1000 loses 10 at either end to the marks of code
    // 24, so the pattern has to run from 10 to 990. Shortening after the layout would shift the
    // dashes and fail the comparison.
    ASSERT_EQ(expected.PlotSegment(kLineTypeDash, 10, 0, 990, 0), 1);
    Device().SetLineType(kLineTypeDash);
    // Must be the last call before the line, since marks serve the next line only.
    Device().SetLineEndMarkers(24, 24);
    Paper().Clear();
    Device().DrawLine(0, 0, 100, 0);
    std::vector<PainterPoint> drawn;
    // The points of all dashes are strung together in the order drawn. The comparison covers
    // positions and order, not where one polyline ends and the next begins.
    for (const PainterCall& call : Calls(PK::Polyline))
        drawn.insert(drawn.end(), call.points.begin(), call.points.end());
    std::vector<PainterPoint> laidOut;
    for (const PatternPoint& p : expected.GetPlotPoints()) laidOut.push_back({p.x, p.y});
    EXPECT_EQ(drawn.front(), (PainterPoint{10, 0}));
    EXPECT_EQ(drawn, laidOut);
}

// ---- Dashed polylines -------------------------------------------------------

std::vector<std::pair<PainterPoint, PainterPoint>> DrawnSegments(const RecordingPainter& paper) {
    // Start and end of every single line. Polylines are not included, so a test using this also
    // shows that the pieces were drawn one by one.
    std::vector<std::pair<PainterPoint, PainterPoint>> out;
    for (const PainterCall& call : paper.Only(PK::Line))
        out.emplace_back(call.points[0], call.points[1]);
    return out;
}

TEST_F(PrintDeviceTest, DashedPolylineWithUnevenSteps) {
    // In dots: 0, 30, 45 | 70 crosses the 50-dot dash | 72 ends the gap.
    const WorldPoint points[] = {{0, 0}, {3, 0}, {4.5, 0}, {7, 0}, {7.2, 0}, {10, 0}, {12, 0}};
    Device().DrawDashedPolyline(points);
    using S = std::pair<PainterPoint, PainterPoint>;
    // The running sum gives 30 and 45, both within the dash of 50. At 70 the limit is passed and
    // that step is dropped. The sum runs on through the gap, so 72 is already beyond 50 + 15 and a
    // new dash begins there, with 28 and 48 dots drawn.
    EXPECT_EQ(DrawnSegments(Paper()),
              (std::vector<S>{{{0, 0}, {30, 0}},
                              {{30, 0}, {45, 0}},
                              {{72, 0}, {100, 0}},
                              {{100, 0}, {120, 0}}}));
}

TEST_F(PrintDeviceTest, DashedPolylineWithEvenStepsTruncatesEachSum) {
    // Diagonal steps of one dot each way: 1.41 dots, but each sum is cut to
    // whole dots, so a step counts one dot.
    std::vector<WorldPoint> points;
    // 81 points make 80 steps; a division by 10 puts each one dot further in both directions.
    for (int k = 0; k <= 80; ++k) points.push_back({k / 10.0, k / 10.0});
    Device().DrawDashedPolyline(points);
    const auto segments = DrawnSegments(Paper());
    // A dash of 50 steps; the 51st crosses the limit and is left out; the
    // gap of 15 ends at the 66th point, where the next dash starts.
    ASSERT_EQ(segments.size(), 50u + 14u);
    // Steps 1 to 50 are drawn. With cutting, the sum goes 1, 2, 3 and so on, as 1 + 1.41 is cut
    // back to 2; adding true lengths would have ended this dash after some 35 steps.
    for (int k = 0; k < 50; ++k) {
        EXPECT_EQ(segments[k].first, (PainterPoint{k, k}));
        EXPECT_EQ(segments[k].second, (PainterPoint{k + 1, k + 1}));
    }
    // Segment 50 is the first of the second dash. From point 66 to point 80 there are 14 steps,
    // which together with the first 50 gives the count checked above.
    EXPECT_EQ(segments[50].first, (PainterPoint{66, 66}));
    EXPECT_EQ(segments.back().second, (PainterPoint{80, 80}));
}

TEST_F(PrintDeviceTest, ShortArraysDrawNothing) {
    // One point makes no line. The empty lists are tried as well, where looking at a first or last
    // point would read outside the array.
    const WorldPoint one[] = {{1, 1}};
    FontPointList single{FontPoint(1, 1)};
    for (int32_t type : {kLineTypeSolid, kLineTypeDash}) {
        Device().SetLineType(type);
        Device().DrawPolyline({});
        Device().DrawPolyline(one);
        Device().DrawDashedPolyline({});
        Device().DrawDashedPolyline(one);
        // Nothing to draw is not an error here: the answer is still 1.
        EXPECT_EQ(Device().DrawPointList({}), 1);
        EXPECT_EQ(Device().DrawPointList(single), 1);
    }
    EXPECT_TRUE(Paper().Calls().empty());
}

TEST_F(PrintDeviceTest, FarPointsAndDamagedSizesStayInRange) {
    // At ten dots a metre even 1e12 is far beyond 32 bits, and converting such a double to an int
    // is undefined in C++. Coordinates therefore have to be limited before the conversion.
    const WorldPoint far[] = {{-1e300, -1e300}, {1e300, 1e300}, {0, 0}, {1e12, -1e12}};
    for (int32_t type : {kLineTypeSolid, kLineTypeDash}) {
        Device().SetLineType(type);
        Device().DrawDashedPolyline(far);
        Device().DrawPolyline(far);
        Device().SetLineEndMarkers(24, 24);
        Device().DrawLine(-1e300, 0, 1e300, 0);
    }
    // Not a number compares false with every limit, so it slips through plain range checks; the
    // text pen must still answer 1.
    EXPECT_EQ(Device().SelectTextPen(0, std::nan("")), 1);
    EXPECT_EQ(Device().SetTextStyle(1e300, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    // Limited values are still drawn. Dropping everything would also avoid the overflow, but would
    // fail here.
    EXPECT_FALSE(Paper().Calls().empty());
}

// A point far off the sheet stands at the edge of the 32-bit range, and its
// symbol's corners are held there too rather than running past it.
TEST_F(PrintDeviceTest, SymbolsOfFarPointsStayAtTheEdgeOfTheRange) {
    // The dots at which a far point is held: 1e12 metres ends up at the highest 32-bit value and
    // -1e12 at the lowest.
    constexpr int32_t kTop = INT32_MAX;
    constexpr int32_t kBottom = INT32_MIN;
    for (const double far : {1e12, -1e12, 1e300}) {
        // Draws each code of the table and checks no result; the loop passes if no call stops the
        // run. The corners that matter are compared afterwards for two symbols.
        for (const SymbolRow& row : SymbolRows())
            for (uint8_t code : row.codes) {
                MarkerStyle style;
                style.SetStyle(code, 0, 1);
                Device().DrawStyledPoint(style, far, -far);
            }
        // The number 3 gives a circle of 30 dots in the stone number test, so 32767 asks for one
        // of 327670 dots around a point already at the edge.
        Device().DrawStoneNumber(far, far, 32767, "1", "2");
    }
    MarkerStyle cross;
    cross.SetStyle(15, 0, 1);
    Paper().Clear();
    Device().DrawStyledPoint(cross, 1e12, -1e12);
    // The square reaches 15 dots each way from its point. To the right and downwards there is no
    // room left, so those sides stay on the point's own coordinates; only the left and upper sides
    // are moved by 15.
    EXPECT_EQ(Calls(PK::Rectangle).at(0).points,
              (std::vector<PainterPoint>{{kTop - 15, kBottom}, {kTop, kBottom + 15}}));
    EXPECT_EQ(Calls(PK::Line).at(1).points,
              (std::vector<PainterPoint>{{kTop - 15, kBottom + 15}, {kTop, kBottom}}));
    MarkerStyle arrow;
    arrow.SetStyle(81, 0, 1);
    Paper().Clear();
    Device().DrawStyledPoint(arrow, -1e12, 1e12);
    // The opposite corner of the range: now the left and the top are held, so one corner falls
    // together with the point itself.
    EXPECT_EQ(Calls(PK::Polygon).at(0).points,
              (std::vector<PainterPoint>{{kBottom + 15, kTop - 15}, {kBottom, kTop}, {kBottom, kTop - 15}}));
}

TEST_F(PrintDeviceTest, PointListClipsOnlyWhilePrintingASelection) {
    FontPointList list;
    // Built out of order: two points at the tail, then one at the head. The drawn list must begin
    // with the one added third.
    Device().AddPointTail(10, 10, list);
    Device().AddPointTail(30, 10, list);
    Device().AddPointHead(0, 0, list);  // (0,0) (10,10) (30,10)
    Device().AddPointTail(200, 200, list);
    // The window is set before the first drawing on purpose of the comparison: without the
    // selection flag it must have no effect, and the points beyond it are drawn in one polyline.
    m_view.m_printWindow.SetFromCorners(5, 5, 20, 20);

    Device().DrawPointList(list);
    ASSERT_EQ(Calls(PK::Polyline).size(), 1u);
    EXPECT_EQ(Calls(PK::Polyline)[0].points,
              (std::vector<PainterPoint>{{0, 0}, {100, 100}, {300, 100}, {2000, 2000}}));

    m_view.m_printSelection = 1;
    Paper().Clear();
    Device().DrawPointList(list);
    using S = std::pair<PainterPoint, PainterPoint>;
    // With the flag set each leg is cut to the window of 5 to 20 metres. The first enters at (5,
    // 5), dot 50, and the second leaves at x = 20, dot 200. The last leg lies outside and
    // vanishes.
    EXPECT_EQ(DrawnSegments(Paper()),
              (std::vector<S>{{{50, 50}, {100, 100}}, {{100, 100}, {200, 100}}}));
    // The line is clipped the same way, and one outside is not drawn.
    Paper().Clear();
    // Cut at both ends: 0 to 300 dots becomes 50 to 200. The second line has no part in the window
    // and leaves no call.
    Device().DrawLine(0, 10, 30, 10);
    Device().DrawLine(100, 100, 200, 100);
    EXPECT_EQ(DrawnSegments(Paper()), (std::vector<S>{{{50, 100}, {200, 100}}}));
}

TEST_F(PrintDeviceTest, RectanglesAndStationLabels) {
    EXPECT_EQ(Device().DrawRectangle(1, 2, 3, 4), 1);
    const auto boxes = Calls(PK::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    // World corners times ten, in the order given to the call.
    EXPECT_EQ(boxes[0].points, (std::vector<PainterPoint>{{10, 20}, {30, 40}}));
    Device().DrawStationLabel(5, 6, "STN 1");
    const auto texts = Calls(PK::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].points[0], (PainterPoint{50, 60}));
    EXPECT_EQ(texts[0].text, "STN 1");
}

// ---- Plotter text -----------------------------------------------------------

class PlotterTextTest : public PrintDeviceTest {
protected:
    // A text height of `height` mm: the recording painter's characters are
    // half as wide, 5 x height dots.
    void Style(double height, int16_t kind, double angle = 0.0) {
        // Raster mode comes first because only there does the device break and draw the text
        // itself; otherwise the view does it.
        Raster();
        ASSERT_EQ(Device().SetTextStyle(height, angle, 0, 0, 0, 0, kind, kAlignBottomLeft, 0), 1);
    }
    std::vector<PainterCall> Texts() const { return Calls(PK::Text); }
};

TEST_F(PlotterTextTest, ShortTextIsOneLine) {
    Style(3.0, 0);  // 15 dots a character: 70 fit the 1050 dots
    // The answer is the number of lines drawn. 19 characters of 15 dots make 285, far below 1050.
    EXPECT_EQ(Device().DrawTextWrapped(10, 20, "LOT 1234 MUKIM BATU", 400), 1);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "LOT 1234 MUKIM BATU");
    EXPECT_EQ(texts[0].points[0], (PainterPoint{100, 200}));
    EXPECT_EQ(texts[0].font, (PainterFont{"Arial", 30, 0, kPainterWeightNormal}));
    EXPECT_EQ(Calls(PK::TextAlign).at(0).value, kAlignBottomLeft);
}

TEST_F(PlotterTextTest, LongTextIsCutAtBlanksWidenedAndLowered) {
    struct WrapCase {
        int16_t kind;
        std::string face;
        std::vector<std::string> lines;
    };
    // At 50 dots a character, 1050 dots hold 21. The first four words with their blanks are 20
    // characters, so the cut falls after the fourth blank, and one blank is added after the first
    // word to fill the line to 21. Times holds 26: five words make 25, plus one.
    const std::string text = "AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH";  // 39 characters
    // 50 dots a character: 1950 dots, 21 characters a line; Times gets 26.
    const std::vector<WrapCase> cases = {
        {0, "Arial", {"AAAA  BBBB CCCC DDDD ", "EEEE FFFF GGGG HHHH"}},
        {14, "Times New Roman", {"AAAA  BBBB CCCC DDDD EEEE ", "FFFF GGGG HHHH"}},
        {2, "Courier New", {"AAAA  BBBB CCCC DDDD ", "EEEE FFFF GGGG HHHH"}},
    };
    for (const WrapCase& c : cases) {
        Style(10.0, c.kind);
        Paper().Clear();
        EXPECT_EQ(Device().DrawTextWrapped(10, 20, text, 0), 2) << c.kind;
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), c.lines.size()) << c.kind;
        for (size_t k = 0; k < texts.size(); ++k) {
            EXPECT_EQ(texts[k].text, c.lines[k]) << c.kind;
            // The second line stands 100 dots lower, which is the text height of 10 mm, so lines
            // follow one another without extra space.
            EXPECT_EQ(texts[k].points[0], (PainterPoint{100, 200 - 100 * int32_t(k)})) << c.kind;
            EXPECT_EQ(texts[k].font.face, c.face);
        }
    }
}

TEST_F(PlotterTextTest, WordsLongerThanALineAreCutInside) {
    Style(10.0, 0);  // 21 characters a line
    // There is no blank to cut at, so each cut falls at the full width: 21, 21 and the remaining
    // 8. No widening takes place either.
    const std::string text(50, 'X');
    EXPECT_EQ(Device().DrawTextWrapped(0, 0, text, 0), 3);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, std::string(21, 'X'));
    EXPECT_EQ(texts[1].text, std::string(21, 'X'));
    EXPECT_EQ(texts[2].text, std::string(8, 'X'));
}

TEST_F(PlotterTextTest, TextWiderThanALinePerCharacterIsOneLine) {
    // 1050 divided by 1100 gives no whole character. Cutting off pieces of length 0 would make no
    // headway through the text, so this size is drawn uncut, and even the blank in it does not
    // break it.
    Style(220.0, 0);  // 1100 dots a character: not one fits a line
    EXPECT_EQ(Device().DrawTextWrapped(0, 0, "AB CD", 0), 1);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "AB CD");
}

TEST_F(PlotterTextTest, AngleInRadiansBecomesTenthsOfADegree) {
    // A quarter turn is 90 degrees, and the font takes tenths of a degree: 900.
    Style(3.0, 0, std::numbers::pi / 2);
    Device().DrawTextWrapped(0, 0, "JALAN", 0);
    EXPECT_EQ(Texts().at(0).font.escapement, 900);
}

TEST_F(PlotterTextTest, OutsidePlotterModeTheViewWrapsTheText) {
    // Set directly and not through Style(), which would switch to raster mode.
    ASSERT_EQ(Device().SetTextStyle(3.0, 0, 0, 0, 0, 0, 0, 8, 0), 1);
    EXPECT_EQ(Device().DrawTextWrapped(1, 2, "A B", 5), 1);
    EXPECT_EQ(m_view.CountOf(RecordedViewCall::Kind::TextWrapped), 1u);
    EXPECT_TRUE(Texts().empty());
}

// ---- Outlines ---------------------------------------------------------------

TEST_F(PrintDeviceTest, OutlinesAreTurnedPlacedAndFilled) {
    // A square and a letter of one Bezier, in outline units of 0.1 m.
    m_view.m_outlinePoints = {{0, 0},   {10, 0},  {10, 10}, {0, 10},  // square
                              {20, 0},  {25, 10}, {30, 10}, {30, 0}};  // bowl
    // Four types for the square and four for the bowl, one for each point above; the two lists
    // have to stay the same length.
    m_view.m_outlineTypes = {6, 2, 2, 3, 6, 4, 4, 5};
    // Ten outline units make one metre and so ten dots: one unit is one dot in the expected
    // points.
    m_view.m_outlineScale = 0.1;
    struct OutlineCase {
        double angle;
        int32_t alignment;
        std::vector<PainterPoint> points;
    };
    // The place (10, 20) is dot (100, 200). With top alignment the outline hangs down, so (10, 10)
    // goes to (110, 190); with bottom alignment it stands up, to (110, 210). A quarter turn
    // carries these two to (110, 210) and (90, 210).
    const std::vector<OutlineCase> cases = {
        {0, kAlignTopLeft,
         {{100, 200}, {110, 200}, {110, 190}, {100, 190}, {120, 200}, {125, 190}, {130, 190},
          {130, 200}}},
        {0, kAlignBottomLeft,
         {{100, 200}, {110, 200}, {110, 210}, {100, 210}, {120, 200}, {125, 210}, {130, 210},
          {130, 200}}},
        {std::numbers::pi / 2, kAlignTopLeft,
         {{100, 200}, {100, 210}, {110, 210}, {110, 200}, {100, 220}, {110, 225}, {110, 230},
          {100, 230}}},
        {std::numbers::pi / 2, kAlignBottomLeft,
         {{100, 200}, {100, 210}, {90, 210}, {90, 200}, {100, 220}, {90, 225}, {90, 230},
          {100, 230}}},
    };
    for (const OutlineCase& c : cases) {
        ASSERT_EQ(Device().SetTextStyle(2.0, c.angle, 0, 0, 0, 0, 0, c.alignment, 1), 1);
        Paper().Clear();
        Device().DrawText(10, 20, "DO");
        const auto paths = Calls(PK::Path);
        ASSERT_EQ(paths.size(), 1u);
        // The types arrive as given except for the last, where 5 goes in and 4 comes out.
        EXPECT_EQ(paths[0].types, (std::vector<uint8_t>{6, 2, 2, 3, 6, 4, 4, 4}));
        ASSERT_EQ(paths[0].points.size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i) {
            // One dot of play, because turning by a sine and cosine that are not exact can tip a
            // coordinate to the neighbouring dot.
            EXPECT_NEAR(paths[0].points[i].x, c.points[i].x, 1) << c.angle << " " << i;
            EXPECT_NEAR(paths[0].points[i].y, c.points[i].y, 1) << c.angle << " " << i;
        }
        EXPECT_EQ(paths[0].colour, Device().GetTextColour());
    }
    EXPECT_EQ(m_view.CallsOf(RecordedViewCall::Kind::TextPath).back().text, "DO");
}

TEST_F(PrintDeviceTest, OutlineBezierCutShortEndsThePath) {
    m_view.m_outlinePoints = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // A Bezier needs three points after the current one, but only two follow here. Both are left
    // out, and the path ends with the straight line before them; reading a third would go past the
    // end of the lists.
    m_view.m_outlineTypes = {6, 2, 4, 4};
    ASSERT_EQ(Device().SetTextStyle(2.0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    Device().DrawText(0, 0, "C");
    const auto paths = Calls(PK::Path);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].types, (std::vector<uint8_t>{6, 2}));
    EXPECT_EQ(paths[0].points.size(), 2u);
}

// ---- Stone numbers ----------------------------------------------------------

TEST_F(PrintDeviceTest, StoneNumbersInTheStrokeFont) {
    struct StoneCase {
        int16_t scale;
        int16_t region;
        // At scale 500 the distance fits 2.5 dots: 502.5 is cut to 502, which is 2 above, and
        // 497.5 to 497, which is 3 below. At scale 1000 both sides are 5.
        int32_t above;  // dots from the point to each number (truncated)
        int32_t below;
        bool circle;
    };
    for (const StoneCase& c : {StoneCase{1000, kRegion23, 5, 5, true},
                               StoneCase{500, kRegion23, 2, 3, true},
                               StoneCase{1000, kRegion21, 5, 5, false}}) {
        m_view.m_planScale = c.scale;
        m_workspace.SetRegionMode(c.region);
        // The stroke font makes each number a set of polylines, so that its lowest and highest dot
        // can be measured.
        ASSERT_EQ(Device().SetTextStyle(2.0, 0, 0, 0, 0, 0, kFontStroke, 0, 0), 1);
        Paper().Clear();
        m_view.m_calls.clear();
        Device().DrawStoneNumber(50, 50, 3, "AB", "BA");
        // The upper number's strokes start above the point, the lower's
        // end below it.
        int32_t upperLow = INT32_MAX, lowerHigh = INT32_MIN;
        // The upper number is drawn first. Its strokes lie above dot 500, so the first point below
        // that marks the change to the lower number, and the flag is not set back.
        bool upper = true;
        for (const PainterCall& call : Paper().Calls()) {
            // The circle follows both numbers, so nothing after it belongs to the strokes. In
            // region 21 there is none, and the loop simply runs to the end.
            if (call.kind == PK::Circle) break;
            if (call.kind != PK::Polyline) continue;
            for (const PainterPoint& p : call.points) {
                if (upper && p.y < 500) upper = false;
                if (upper)
                    upperLow = std::min(upperLow, p.y);
                else
                    lowerHigh = std::max(lowerHigh, p.y);
            }
        }
        EXPECT_EQ(upperLow, 500 + c.above) << c.scale;
        EXPECT_EQ(lowerHigh, 500 - c.below) << c.scale;
        // The alignment used for the lower number stays on the device; a caller that needs another
        // has to set it again.
        EXPECT_EQ(Device().GetTextAlignment(), kAlignTopCentre);
        const auto aligns = m_view.CallsOf(RecordedViewCall::Kind::TextAlignment);
        ASSERT_EQ(aligns.size(), 2u);
        // The upper number stands on its place by the bottom, the lower one hangs from it by the
        // top. That order also explains what alignment is left at the end.
        EXPECT_EQ(aligns[0].code, kAlignBottomCentre);
        EXPECT_EQ(aligns[1].code, kAlignTopCentre);
        const auto circles = Calls(PK::Circle);
        ASSERT_EQ(circles.size(), c.circle ? 1u : 0u);
        if (c.circle) { EXPECT_EQ(circles[0].value, 30); }
        const auto lines = Calls(PK::Line);
        ASSERT_EQ(lines.size(), 1u);
        // A level line through the point, as wide as the circle: 500 less and plus 30. It is drawn
        // in region 21 too, where the circle is missing.
        EXPECT_EQ(lines[0].points, (std::vector<PainterPoint>{{470, 500}, {530, 500}}));
    }
}

TEST_F(PrintDeviceTest, TrueTypeStoneNumbersAreOutlinesAtThePoint) {
    // Font 0 in place of the stroke font sends both numbers through the outline path.
    ASSERT_EQ(Device().SetTextStyle(2.0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    Device().DrawStoneNumber(50, 50, 3, "12", "34");
    const auto outlines = m_view.CallsOf(RecordedViewCall::Kind::TextPath);
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0].text, "12");
    // The outline is placed on the point itself, without the small distance that the stroke
    // numbers keep from it.
    EXPECT_EQ(outlines[0].values, (std::vector<double>{50, 50}));
    EXPECT_EQ(outlines[1].text, "34");
    ASSERT_EQ(Calls(PK::Path).size(), 2u);
    // Bottom-centre keeps the upper number's outline (a unit square) above
    // the point, top-centre the lower one's below it.
    EXPECT_EQ(Calls(PK::Path)[0].points[2].y, 510);
    EXPECT_EQ(Calls(PK::Path)[1].points[2].y, 490);
}

}  // namespace
