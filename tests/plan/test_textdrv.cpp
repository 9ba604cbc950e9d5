// The stroke font's measuring: byte to glyph mapping, the missing-glyph
// substitute and the sum of advance widths.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "plan/TextDrv.h"

namespace {

// A glyph that only takes its width.
void SetGlyphAdvance(TextDrv& font, uint16_t code, double advance) {
    auto glyph = std::make_unique<CharDrv>();
    glyph->SetAdvance(advance);
    font.AddGlyph(code, std::move(glyph));
}

TEST(TextDrvMeasure, GlyphCodesOfBytes) {
    struct Case {
        uint8_t byte;
        uint8_t glyph;
    };
    const Case cases[] = {
        {'A', 'A'},  {'#', '#'},  {0x00, 0x00}, {0x7F, 0x7F},
        {0xB0, 130},  // degree sign
        {0xB2, 128},  // superscript two
        {0xB1, 0x31}, {0xB3, 0x33}, {0xC1, 0x41}, {0x80, 0x00}, {0xFF, 0x7F},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextDrv::GlyphCode(c.byte), c.glyph) << "byte " << int(c.byte);
}

TEST(TextDrvMeasure, SumsTheAdvanceWidths) {
    TextDrv font;
    EXPECT_TRUE(font.IsEmpty());
    SetGlyphAdvance(font, '1', 0.5);
    SetGlyphAdvance(font, '2', 0.75);
    SetGlyphAdvance(font, 130, 0.25);
    SetGlyphAdvance(font, 128, 0.125);
    SetGlyphAdvance(font, 'A', 2.0);
    SetGlyphAdvance(font, '!', 8.0);
    EXPECT_FALSE(font.IsEmpty());

    struct Case {
        std::string text;
        double width;
    };
    const Case cases[] = {
        {"", 0.0},
        {"12", 1.25},
        {"12\xB0", 1.5},        // degree sign: glyph 130
        {"2\xB2", 0.875},       // superscript two: glyph 128
        {"\xC1", 2.0},          // folds onto 'A'
        {"\xB1", 0.5},          // folds onto '1', not a special glyph
        {"1x", 8.5},            // no 'x': counted as "!"
        {std::string("1\0", 2), 8.5},
    };
    for (const Case& c : cases) {
        double width = -1.0;
        EXPECT_EQ(font.MeasureString(c.text, width), 1);
        EXPECT_EQ(width, c.width) << "'" << c.text << "'";
    }
}

TEST(TextDrvMeasure, WithoutAnExclamationMarkUnknownGlyphsCountNothing) {
    TextDrv font;
    SetGlyphAdvance(font, '1', 0.5);
    double width = -1.0;
    EXPECT_EQ(font.MeasureString("1?1", width), 1);
    EXPECT_EQ(width, 1.0);

    TextDrv empty;
    EXPECT_EQ(empty.MeasureString("anything", width), 1);
    EXPECT_EQ(width, 0.0);
}

}  // namespace
