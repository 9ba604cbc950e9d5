#pragma once
// The stroke font used for plan texts. For now it knows the advance width of
// each glyph, which is what text measuring needs; the glyph strokes and the
// font file come with the drawing of texts.

#include <cstdint>
#include <map>
#include <string>

class TextDrv {
public:
    // Code of the glyph a text byte is drawn with: 0xB0 (degree sign) uses
    // glyph 130, 0xB2 (superscript two) glyph 128, every other byte its low
    // seven bits.
    static uint8_t GlyphCode(uint8_t byte);

    // Sum of the advance widths of the text's glyphs in font units; a byte
    // without a glyph counts as "!". Answers 1.
    int16_t MeasureString(const std::string& text, double& out) const;

    void SetGlyphAdvance(uint8_t code, double advance) { m_advances[code] = advance; }
    bool IsEmpty() const { return m_advances.empty(); }

private:
    std::map<uint8_t, double> m_advances;
};
