// Draw styles through the screen device over a recording view, and through
// a recording device standing in for a printer: colours and pens by code,
// the marker symbols composed of the device's circles and shapes, and the
// order of the calls of the drawing operations.

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "model/Workspace.h"
#include "output/CadScreenDevice.h"
#include "plan/DrawStyle.h"
#include "support/RecordingDrawingView.h"
#include "support/RecordingOutputDevice.h"

namespace {

using ViewKind = RecordedViewCall::Kind;

// The workspace comes first, so the view registers with it.
struct InstalledWorkspace {
    // The body runs once the workspace member is built, and the destructor's body runs before that
    // member goes, so the registered pointer never outlives its workspace.
    InstalledWorkspace() { SetWorkspace(&workspace); }
    ~InstalledWorkspace() { SetWorkspace(nullptr); }
    Workspace workspace;
};

class DrawStyles : public ::testing::Test {
protected:
    // SetOutputDevice returns the device it replaces, and the fixture keeps that until its
    // destructor puts it back. Members are built in declaration order, so workspace and view exist
    // before the screen device is installed, and they are still alive when it is swapped out.
    DrawStyles() : m_previous(SetOutputDevice(std::make_unique<CadScreenDevice>())) {}
    ~DrawStyles() override { SetOutputDevice(std::move(m_previous)); }

    // Call this before SetStyle: code 0 is turned into black or white while the style is being
    // set, and the style then keeps the result.
    void SetScreen(int32_t colour) { m_installed.workspace.SetScreenColour(colour); }

    // The view's calls as short words: "u0.5" symbol unit in mm, "s1" size
    // code, "c" circle, "k15" shape, "pen:RRGGBB-like hex:width", "m1" draw
    // mode, "line".
    std::string Calls() const {
        // Words are joined by single spaces in call order, so one string comparison checks kinds,
        // order and count together. A kind without a word of its own becomes "?" and spoils the
        // match instead of vanishing.
        std::string text;
        for (const RecordedViewCall& call : m_view.m_calls) {
            char word[64];
            switch (call.kind) {
            case ViewKind::SymbolUnit: std::snprintf(word, sizeof word, "u%g", call.values[0]); break;
            case ViewKind::SymbolSize: std::snprintf(word, sizeof word, "s%d", call.code); break;
            case ViewKind::PointSymbol: std::snprintf(word, sizeof word, "c"); break;
            case ViewKind::MarkerSymbol: std::snprintf(word, sizeof word, "k%d", call.code); break;
            case ViewKind::SetPen:
                // The word leaves out the pen style in values[0] and the type in text; tests that
                // care about those read the recorded call itself.
                std::snprintf(word, sizeof word, "pen:%06X:%g", static_cast<unsigned>(call.code),
                              call.values[1]);
                break;
            case ViewKind::DrawMode: std::snprintf(word, sizeof word, "m%d", call.code); break;
            case ViewKind::Line: std::snprintf(word, sizeof word, "line"); break;
            default: std::snprintf(word, sizeof word, "?"); break;
            }
            if (!text.empty()) text += ' ';
            text += word;
        }
        return text;
    }

    InstalledWorkspace m_installed;
    RecordingDrawingView m_view;
    std::unique_ptr<OutputDevice> m_previous;
};

TEST(DrawStyleTables, ColoursByCode) {
    // The low byte is red: code 1, 0x0000FF, is red and code 3, 0xFF0000, is blue. Several codes
    // share a colour, such as 1 and 7, so a colour cannot be turned back into its code.
    const uint32_t colours[24] = {
        0x000000, 0x0000FF, 0x008000, 0xFF0000, 0x00FFFF, 0x808000, 0x800080, 0x0000FF,
        0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0x808080, 0xC0C0C0, 0x00FF00,
        0xFF00FF, 0xFFFF00, 0x808000, 0x800080, 0x008080, 0x000080, 0xFF00FF, 0xFFFFFF,
    };
    // Runs over the whole range of the byte, since codes from 24 up must give black rather than
    // index past the 24 entries.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(ColourOfCode(static_cast<uint8_t>(code)), code < 24 ? colours[code] : 0u)
            << code;
    EXPECT_EQ(kColourNames.front(), "BLACK");
    // Names are compared letter by letter, so the spelling in the table is part of what is pinned
    // here.
    EXPECT_EQ(kColourNames[14], "SIRVER");
    EXPECT_EQ(kColourNames[15], "LINNE");
    EXPECT_EQ(kColourNames[17], "AGUA");
    EXPECT_EQ(kColourNames.back(), "NAVY");
}

TEST(DrawStyleTables, ConstructionDefaults) {
    const DrawStyle plain;
    const MarkerStyle marker;
    const PenLineStyle pen;
    struct Case {
        const DrawStyle* style;
        uint8_t type;
        uint32_t colour;
    };
    // Read through base pointers: the derived styles differ only in what their constructors store,
    // here type 102 for the marker and black instead of blue for both.
    for (const Case& c : {Case{&plain, 50, 0xFF0000}, Case{&marker, 102, 0}, Case{&pen, 50, 0}}) {
        EXPECT_EQ(c.style->GetType(), c.type);
        EXPECT_EQ(c.style->GetColour(), c.colour);
        EXPECT_EQ(c.style->GetPenStyle(), kPenSolid);
        EXPECT_EQ(c.style->GetWidth(), 3);
        EXPECT_TRUE(c.style->GetName().empty());
    }
}

TEST_F(DrawStyles, SetStyleChoosesThePen) {
    struct Case {
        std::string what;
        int32_t screen;
        uint8_t type, colourCode;
        int16_t width;
        uint32_t colour;
        int16_t penStyle, penWidth;
    };
    // The swap to white depends on the code, not on the colour found: code 0 turns white on a
    // black screen, while 24 and 255 also look up as 0x000000 and stay black. Types 3 and 103
    // replace the given width, 5 or 4, by kWidthFilled; the other rows keep theirs.
    const Case cases[] = {
        {"black on a black screen is white", kScreenBlack, 52, 0, 3, 0xFFFFFF, kPenSolid, 3},
        {"black on a white screen", kScreenWhite, 52, 0, 3, 0x000000, kPenSolid, 3},
        {"blue dotted line", kScreenBlack, 51, 3, 2, 0xFF0000, kPenDot, 2},
        {"dash-dot line", kScreenBlack, 53, 6, 2, 0x800080, kPenDashDot, 2},
        {"dash-dot-dot line", kScreenBlack, 54, 12, 2, 0xFF00FF, kPenDashDotDot, 2},
        {"filled mark", kScreenBlack, 3, 1, 5, 0x0000FF, kPenSolid, kWidthFilled},
        {"filled type 103", kScreenWhite, 103, 2, 4, 0x008000, kPenSolid, kWidthFilled},
        {"navy is magenta", kScreenWhite, 50, 22, 3, 0xFF00FF, kPenSolid, 3},
        {"23 is white", kScreenWhite, 50, 23, 3, 0xFFFFFF, kPenSolid, 3},
        {"24 is black on a black screen", kScreenBlack, 50, 24, 3, 0x000000, kPenSolid, 3},
        {"255 is black", kScreenBlack, 50, 255, 3, 0x000000, kPenSolid, 3},
        {"plain mark", kScreenBlack, 102, 9, 8, 0xFF0000, kPenSolid, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetScreen(c.screen);
        // The view collects calls across rows, and the check for exactly one pen per SetStyle
        // needs an empty list.
        m_view.m_calls.clear();
        DrawStyle style;
        style.SetStyle(c.type, c.colourCode, c.width);
        EXPECT_EQ(style.GetType(), c.type);
        EXPECT_EQ(style.GetColour(), c.colour);
        EXPECT_EQ(style.GetPenStyle(), c.penStyle);
        EXPECT_EQ(style.GetWidth(), c.penWidth);
        const auto pens = m_view.CallsOf(ViewKind::SetPen);
        ASSERT_EQ(pens.size(), 1u);
        EXPECT_EQ(static_cast<uint32_t>(pens[0].code), c.colour);
        EXPECT_EQ(pens[0].values[0], c.penStyle);
        EXPECT_EQ(pens[0].values[1], c.penWidth);
        // The device receives the type as a one-character string holding the raw byte, not as
        // digits.
        EXPECT_EQ(pens[0].text, std::string(1, static_cast<char>(c.type)));
    }
}

TEST_F(DrawStyles, InvisibleTypesKeepTheDevicePen) {
    for (uint8_t type : {20, 21, 35}) {
        DrawStyle style;
        // Type 51 leaves kPenDot behind, which differs from the default kPenSolid, so a pen style
        // that was kept can be told from one that was reset.
        style.SetStyle(51, 0, 3);  // dotted before
        m_view.m_calls.clear();
        style.SetStyle(type, 5, 1);
        // Colour and width are still stored, code 5 giving 0x808000; just the pen style and the
        // device are left as they were.
        EXPECT_EQ(style.GetColour(), 0x808000u);
        EXPECT_EQ(style.GetWidth(), 1);
        EXPECT_EQ(style.GetPenStyle(), kPenDot);
        EXPECT_TRUE(m_view.m_calls.empty()) << int(type);
    }
}

TEST_F(DrawStyles, WhilePrintingBlackStaysBlack) {
    SetScreen(kScreenBlack);
    ScopedRecordingDevice printer;
    // Must be set before SetStyle, which decides there whether the black screen turns code 0
    // white. For a printer it stays 0.
    printer->m_deviceType = kDevicePrinter;
    DrawStyle style;
    style.SetStyle(52, 0, 3);
    ASSERT_EQ(printer->m_calls.size(), 1u);
    const RecordedDeviceCall& pen = printer->m_calls[0];
    EXPECT_EQ(pen.kind, RecordedDeviceCall::Kind::SetPen);
    EXPECT_EQ(pen.colour, 0);
    EXPECT_EQ(pen.code, kPenSolid);
    // For a pen, the record holds the width in fontKind and the pen style in code.
    EXPECT_EQ(pen.fontKind, 3);
    EXPECT_EQ(pen.text, std::string(1, char(52)));
}

TEST_F(DrawStyles, StyleByLetter) {
    struct Case {
        char letter;
        int16_t penStyle;
    };
    // The letter's character code becomes the type, yet the pen differs from SetStyle's: '4' is
    // 52, dashed here but solid there, while '3' is 51 and dotted in both. Any letter other than
    // these two draws solid. The colour is passed ready-made, not as a code.
    for (const Case& c : {Case{'4', kPenDash}, Case{'3', kPenDot}, Case{'2', kPenSolid},
                          Case{'X', kPenSolid}}) {
        m_view.m_calls.clear();
        DrawStyle style;
        style.SetStyleByChar(c.letter, 0x0000FF, 1);
        EXPECT_EQ(style.GetType(), static_cast<uint8_t>(c.letter));
        EXPECT_EQ(style.GetColour(), 0x0000FFu);
        EXPECT_EQ(style.GetWidth(), 1);
        const auto pens = m_view.CallsOf(ViewKind::SetPen);
        ASSERT_EQ(pens.size(), 1u) << c.letter;
        EXPECT_EQ(pens[0].code, 0x0000FF);
        EXPECT_EQ(pens[0].values[0], c.penStyle) << c.letter;
        EXPECT_EQ(pens[0].values[1], 1);
        EXPECT_EQ(pens[0].text, std::string(1, '\0'));  // never a pattern type
    }
}

TEST_F(DrawStyles, EveryMarkerType) {
    // Each row of the marker table; every type not named draws the plain
    // half-millimetre circle. The style is red (code 1) on a white screen.
    const std::string plain = "u0.5 c";
    const std::string blue = "pen:FF0000:1";
    // An empty string means nothing is drawn. Order matters in the composite rows: 81 changes to
    // the blue pen before its symbol, so k81 is blue, while 84 draws k84 in the style's own colour
    // and only the 1.5 mm circle in blue. In 88 a 1 mm circle is followed by a half-millimetre one
    // with the black pen of width -1.
    std::map<int, std::string> rows = {
        {0, "s1 c"},
        {15, "u0.5 c k15"},
        {19, "u0.5 c k19"},
        {20, ""}, {21, ""}, {35, ""},
        {22, "u1.5 k23"}, {23, "u1.5 k23"},
        {24, "u0.5 k30"}, {26, "u0.5 k30"}, {30, "u0.5 k30"},
        {25, "u0.5 c k29"}, {29, "u0.5 c k29"},
        {27, "u0.5 k30 k27"},
        {28, "u0.5 k30 k27 k28"},
        {32, "u0.5 c k32"},
        {34, "u2.5 c k34"},
        {81, "u1 c u0.5 c " + blue + " k81"},
        {82, "u1 c u0.5 c " + blue + " k82"},
        {83, "u1 c u0.5 c " + blue + " u1.5 c"},
        {84, "u1 c k84 " + blue + " u1.5 c"},
        {87, "u0.5 pen:0000FF:-1 c"},
        {88, "u1 c pen:000000:-1 u0.5 c"}, {89, "u1 c pen:000000:-1 u0.5 c"},
        {99, "u1 c pen:000000:-1 u0.5 c"},
        {94, "u0.5 c u1 c"}, {95, "u0.5 c u1 c"},
        {96, "u1 c pen:0000FF:-1 u0.5 c"}, {98, "u1 c pen:0000FF:-1 u0.5 c"},
        {97, "k97"},
        {110, "u13 c"},
        {111, "u3 c"},
    };
    const std::set<int> turnsBlue = {81, 82, 83, 84};
    const std::set<int> turnsBlack = {88, 89, 99};
    SetScreen(kScreenWhite);
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int type = 0; type < 256; ++type) {
        SCOPED_TRACE(type);
        DrawStyle style;
        style.SetStyle(static_cast<uint8_t>(type), 1, 3);
        // Drops the pen sent by SetStyle, so every pen in a row was selected by the drawing
        // itself.
        m_view.m_calls.clear();
        style.DrawMarkerSymbol(12.5, -7.25);
        const auto found = rows.find(type);
        EXPECT_EQ(Calls(), found == rows.end() ? plain : found->second);
        for (const RecordedViewCall& call : m_view.m_calls) {
            if (call.kind == ViewKind::SetPen) {
                EXPECT_EQ(call.text, std::string(1, static_cast<char>(type)));
                EXPECT_EQ(call.values[0], kPenSolid);
            }
            if (call.kind == ViewKind::PointSymbol || call.kind == ViewKind::MarkerSymbol) {
                // Each part of a composite mark sits on the same point. Both numbers are exact in
                // binary and differ, so exchanged coordinates would fail.
                EXPECT_EQ(call.values[0], 12.5);
                EXPECT_EQ(call.values[1], -7.25);
            }
        }
        // The composite marks leave their colour in the style.
        const uint32_t colour = turnsBlue.count(type) ? 0xFF0000u
                                : turnsBlack.count(type) ? 0x000000u
                                                         : 0x0000FFu;
        EXPECT_EQ(style.GetColour(), colour);
    }
}

TEST_F(DrawStyles, TheCrossTakesTheUnitLeftBefore) {
    // Black screen: code 0 is white.
    MarkerStyle style;
    style.SetStyle(84, 0, 3);
    style.DrawMarkerSymbol(0, 0);
    style.SetStyle(97, 0, 3);
    style.DrawMarkerSymbol(0, 0);
    // Type 84 ends with the unit at 1.5 mm. Type 97 sends no unit, so its k97 follows with that
    // 1.5 still in force; its size depends on what was drawn before.
    EXPECT_EQ(Calls(), "pen:FFFFFF:3 u1 c k84 pen:FF0000:1 u1.5 c pen:FFFFFF:3 k97");
    // First on a new view, it asks for no unit at all.
    RecordingDrawingView fresh;
    // The newest view now receives the calls. SetStyle is not repeated, so no pen precedes the
    // marker either.
    style.DrawMarkerSymbol(0, 0);
    ASSERT_EQ(fresh.m_calls.size(), 1u);
    EXPECT_EQ(fresh.m_calls[0].kind, ViewKind::MarkerSymbol);
}

TEST_F(DrawStyles, OrderOfCallsInMode) {
    SetScreen(kScreenWhite);
    MarkerStyle marker;
    marker.SetStyle(28, 2, 4);
    m_view.m_calls.clear();
    marker.DrawPointInMode(5, 6, kRasterErase);
    // Raster mode, the pen with type 0, then the marker through the screen
    // device's styled point.
    EXPECT_EQ(Calls(), "m0 pen:008000:4 u0.5 k30 k27 k28");
    // The pen carries type 0 although the style is type 28; the marker drawn after it still
    // follows 28.
    EXPECT_EQ(m_view.CallsOf(ViewKind::SetPen)[0].text, std::string(1, '\0'));

    m_view.m_calls.clear();
    // Without a mode the call selects neither raster mode nor pen, so it draws with whatever an
    // earlier call left in the device.
    marker.DrawPoint(5, 6);
    EXPECT_EQ(Calls(), "u0.5 k30 k27 k28");

    PenLineStyle outline;
    outline.SetStyle(50, 12, 2);
    m_view.m_calls.clear();
    outline.DrawLineInMode(1, 2, 3, 4, kRasterMask);
    // The outline follows the same order as the marker: raster mode, its own pen with type 0, then
    // the line.
    EXPECT_EQ(Calls(), "m12 pen:FF00FF:2 line");
    EXPECT_EQ(m_view.CallsOf(ViewKind::SetPen)[0].text, std::string(1, '\0'));
    EXPECT_EQ(m_view.CallsOf(ViewKind::Line)[0].values, (std::vector<double>{1, 2, 3, 4}));
    m_view.m_calls.clear();
    outline.DrawLine(1, 2, 3, 4);
    EXPECT_EQ(Calls(), "line");

    // The plain style selects no pen of its own.
    DrawStyle plain;
    plain.SetStyle(50, 3, 3);
    m_view.m_calls.clear();
    plain.DrawLineInMode(1, 2, 3, 4, kRasterDraw);
    plain.DrawPointInMode(7, 8, kRasterErase);
    plain.DrawPoint(7, 8);
    // Points of the plain style are bare circles with no unit before them, whereas
    // DrawMarkerSymbol for the same type 50 would give "u0.5 c".
    EXPECT_EQ(Calls(), "m1 line m0 c c");
}

TEST_F(DrawStyles, APrinterDrawsItsOwnMarker) {
    ScopedRecordingDevice printer;
    printer->m_deviceType = kDevicePrinter;
    MarkerStyle marker;
    marker.SetStyle(15, 3, 3);
    // Removes the pen call of SetStyle, so the count below covers DrawPoint alone.
    printer->m_calls.clear();
    marker.DrawPoint(10, 20);
    ASSERT_EQ(printer->m_calls.size(), 1u);
    const RecordedDeviceCall& call = printer->m_calls[0];
    // The marker reaches the printer whole, as one call with type and colour. On the screen device
    // the same DrawPoint is broken up into units, circles and shapes.
    EXPECT_EQ(call.kind, RecordedDeviceCall::Kind::DrawStyledPoint);
    EXPECT_EQ(call.code, 15);
    EXPECT_EQ(call.colour, 0xFF0000);
    EXPECT_EQ(call.x1, 10);
    EXPECT_EQ(call.y1, 20);
    // Not even a symbol unit may reach the view while the printer is the current device.
    EXPECT_TRUE(m_view.m_calls.empty());
}

TEST_F(DrawStyles, MarkersDrawThroughTheCurrentDevice) {
    ScopedRecordingDevice device;
    using Kind = RecordedDeviceCall::Kind;
    DrawStyle style;
    style.SetStyle(0, 4, 3);
    style.DrawMarkerSymbol(1, 2);
    style.SetStyle(81, 4, 3);
    style.DrawMarkerSymbol(3, 4);
    // Type 0 gives the first three calls, type 81 the other five: its pen, two circles, the blue
    // pen and the symbol. The unit changes between them are missing here because they go to the
    // view and not to the device.
    const Kind expected[] = {Kind::SetPen,   Kind::SelectSymbolSize, Kind::DrawPoint,
                             Kind::SetPen,   Kind::DrawPoint,        Kind::DrawPoint,
                             Kind::SetPen,   Kind::DrawSymbol};
    // Must stop the test on a mismatch, since the loop and the checks below index the calls up to
    // 7.
    ASSERT_EQ(device->m_calls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(device->m_calls[i].kind, expected[i]) << i;
    EXPECT_EQ(device->m_calls[1].code, 1);  // unit A
    EXPECT_EQ(device->m_calls[6].colour, 0xFF0000);
    // The pen width again, 1 for the blue pen, in place of the style's 3.
    EXPECT_EQ(device->m_calls[6].fontKind, 1);
    EXPECT_EQ(device->m_calls[7].code, 81);
    EXPECT_EQ(device->m_calls[7].x1, 3);
    // The symbol units are the view's: 1 mm, then half of one.
    const auto units = m_view.CallsOf(ViewKind::SymbolUnit);
    // Both come from type 81; type 0 chooses its size by code through the device and sets no unit.
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].values[0], 1.0);
    EXPECT_EQ(units[1].values[0], 0.5);
}

}  // namespace
