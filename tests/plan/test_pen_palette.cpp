// The drawing view's pen palette and the widening of wrapped text lines.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/ActiveView.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/PrintDevice.h"
#include "plan/PadLine.h"
#include "plan/PenPalette.h"
#include "platform/RecordingPainter.h"

namespace {

TEST(PenPalette, ColourOfEveryCodeOnEachSurface) {
    const uint32_t kColours[24] = {
        0x000000, 0x0000ff, 0x00ff00, 0xff0000, 0x00ffff, 0x808000, 0x800080, 0x0000ff,
        0x00ff00, 0xff0000, 0x00ffff, 0xffff00, 0xff00ff, 0x808080, 0xc0c0c0, 0x00ff00,
        0xff00ff, 0xffff00, 0x808000, 0x800080, 0x008080, 0x000080, 0xff00ff, 0xffffff};
    for (uint32_t code = 0; code < 24; ++code)
        EXPECT_EQ(PenIndexToColor(code, PaletteSurface::Paper), kColours[code]) << code;
    // Black and white swap only where they would vanish into the screen.
    EXPECT_EQ(PenIndexToColor(0, PaletteSurface::BlackScreen), 0xffffffu);
    EXPECT_EQ(PenIndexToColor(0, PaletteSurface::WhiteScreen), 0x000000u);
    EXPECT_EQ(PenIndexToColor(23, PaletteSurface::WhiteScreen), 0x000000u);
    EXPECT_EQ(PenIndexToColor(23, PaletteSurface::BlackScreen), 0xffffffu);
    // The low byte is the code; 24 to 255 are black.
    EXPECT_EQ(PenIndexToColor(0x103, PaletteSurface::Paper), 0xff0000u);
    for (uint32_t code : {24u, 100u, 255u})
        EXPECT_EQ(PenIndexToColor(code, PaletteSurface::Paper), 0u) << code;
}

TEST(PenPalette, CodeOfAColour) {
    const std::pair<uint32_t, int> cases[] = {
        {0x000080, 21}, {0x0000ff, 1},  {0x008000, 2},  {0x008080, 20}, {0x00ff00, 8},
        {0x00ffff, 4},  {0x800000, 22}, {0x800080, 19}, {0x808000, 18}, {0x808080, 13},
        {0xc0c0c0, 14}, {0xff0000, 3},  {0xff00ff, 12}, {0xffff00, 11}, {0xffffff, 23},
        {0x000000, 0},  {0x123456, 0},  {0x010000ff, 0}};
    for (const auto& [colour, code] : cases) EXPECT_EQ(ColorToPenIndex(colour), code) << colour;
}

// Without a drawing window the view answers from the palette, for the
// surface of the current device.
TEST(PenPalette, NullViewAnswersFromThePalette) {
    Workspace workspace;
    SetWorkspace(&workspace);
    SetOutputDevice(nullptr);
    NullDrawingView view;
    EXPECT_EQ(view.ColorToPenIndex(0xff0000), 3);
    workspace.SetScreenColour(kScreenWhite);
    EXPECT_EQ(view.SetPenColorIndex(23), 1);
    EXPECT_EQ(view.GetPenColor(), 0x000000u);
    SetOutputDevice(std::make_unique<PrintDevice>(std::make_unique<RecordingPainter>()));
    view.SetPenColorIndex(23);
    EXPECT_EQ(view.GetPenColor(), 0xffffffu);
    SetOutputDevice(nullptr);
    SetWorkspace(nullptr);
}

TEST(PadLineToLength, OneBlankMoreAfterEachWordUntilTheLength) {
    const struct {
        const char* line;
        size_t length;
        const char* padded;
    } cases[] = {
        {"A B C", 7, "A  B  C"},
        {"A B C", 6, "A  B C"},
        {"AAAA BBBB CCCC DDDD ", 21, "AAAA  BBBB CCCC DDDD "},
        {"A B C", 5, "A B C"},       // long enough already
        {"A B C", 3, "A B C"},       // longer: unchanged
        {"ABC", 9, "ABC"},           // no blank to widen
        {"A B", 10, "A  B"},         // one pass, then it stops short
        {" A B", 6, " A  B"},        // a leading blank is copied as it is
        {"A  B C", 8, "A   B  C"},   // so is a second blank
        {"", 4, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PadLineToLength(c.line, c.length), c.padded) << c.line << " " << c.length;
}

}  // namespace
