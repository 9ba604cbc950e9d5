#pragma once
// The stroke font of plan texts and the one text state of the program. The
// font is a map of glyphs by character code, loaded once at start-up from
// qmfont.vlx in the install folder. A string is laid out glyph by glyph,
// placed by an alignment code, scaled by the text size, rotated by the text
// angle and drawn as polylines through the current output device.
//
// Texts are Windows-1252 bytes: 0xB0 (degree sign) uses glyph 130, 0xB2
// (superscript two) glyph 128, every other byte the glyph of its low seven
// bits; a byte without a glyph is drawn as "!". Spaces and "#" take their
// width but are never drawn.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plan/CharDrv.h"
#include "platform/Object.h"

class TextDrv : public CObject {
    DECLARE_SERIAL(TextDrv)
public:
    // Name of the font file in the install folder.
    static constexpr const char* kFontFileName = "qmfont.vlx";
    // Size of a new font: world units per glyph unit.
    static constexpr double kInitialSize = 3.0;

    TextDrv() = default;
    ~TextDrv() override;

    // The font file's layout: the glyph count, then for each glyph in
    // ascending code order its code and the glyph as an object reference.
    // The text state is not stored. A font file holds a TextDrv written
    // without a class tag, by calling this directly. Reading refuses a file
    // that gives a code twice (bad index).
    void Serialize(Archive& ar) override;

    // Loads the font file through ReadFontFile and answers its result.
    int16_t LoadFontFile();
    // Reads qmfont.vlx from the install folder into a fresh font and, when
    // that succeeds, takes its glyphs: 1. A file that is missing, damaged or
    // truncated, or lacks the glyph of " ", "!" or "#", answers 0 and
    // leaves this font as it was.
    int16_t ReadFontFile();

    // ---- Style

    // Height in paper millimetres, angle in radians counter-clockwise from
    // east, alignment code, colour code. The size becomes height x scale /
    // 1000, with the view's print scale while a Varlo file set is open and
    // the drawing's plan scale otherwise. Asks the current device for the
    // text pen; when it refuses, answers 0 with the new size but the former
    // size products. Otherwise 1.
    int16_t SetTextStyle(double height, double angle, int32_t alignment, uint8_t colour);
    // The size, angle and alignment a text is measured and laid out in, as
    // SetTextStyle sets them, without choosing a pen.
    int16_t SetMeasureStyle(double height, double angle, int32_t alignment);
    // As SetMeasureStyle, always at the plan scale: 1.
    int16_t SetSizeAndAngle(double height, double angle, int32_t alignment);

    // ---- Layout and measuring

    // Code of the glyph a text byte is drawn with.
    static uint8_t GlyphCode(uint8_t byte);
    // The glyph of a code, or null.
    CharDrv* FindGlyph(uint16_t code) const;
    // Sets the string length from the text, lays it out and answers its
    // length in world units (total advance x size).
    double LayoutString(const std::string& text);
    // Lays out the first string-length characters of `chars` (never more
    // than it holds; none for a negative length): 1.
    int16_t LayoutChars(std::string_view chars);
    // Sets the string length and the total advance from the text and writes
    // the total advance (glyph units) to `out`; the layout stays as it was.
    // Answers 1.
    int16_t MeasureString(const std::string& text, double& out) const;
    // Moves the pen position by the alignment code.
    void AlignString();
    // How much room the text leaves between two world points: 0 when their
    // distance is not above the text's length plus two sizes, else the free
    // room on each side in half sizes. The total advance keeps the needed
    // length (world units) afterwards.
    int16_t FitSpacing(double x1, double y1, double x2, double y2, const std::string& text);

    // ---- Drawing

    // Draws the string with its reference point at (x, y).
    void DrawString(double x, double y, const std::string& text);
    // Draws the string within a width in world units: 1 when it was drawn
    // as one line (or was empty), 2 when the drawing view was given it to
    // draw in several lines.
    uint16_t DrawStringWrapped(double x, double y, const std::string& text, uint16_t width);
    // The lines DrawStringWrapped draws the string in, in the current style,
    // and the spacing of their baselines (world units, each line below the
    // one before): the string alone when it fits the width or the width is
    // 0.
    std::vector<std::string> WrappedLines(const std::string& text, uint16_t width,
                                          double& spacing);
    // Writes the string as DXF text, in several lines through the drawing
    // view when it is wider than the width (world units; 0 never breaks).
    void ExportString(const std::string& layer, double x, double y, double height, double angle,
                      const std::string& text, uint16_t width);

    // ---- Glyphs

    // Puts the glyph under its code; a glyph already there is freed.
    void AddGlyph(uint16_t code, std::unique_ptr<CharDrv> glyph);
    size_t GetGlyphCount() const { return m_glyphs.size(); }
    bool IsEmpty() const { return m_glyphs.empty(); }
    const std::map<uint16_t, std::unique_ptr<CharDrv>>& GetGlyphs() const { return m_glyphs; }
    // Empties the layout and frees every glyph.
    void Clear();
    // True when every glyph opens with a stroke start and holds finite
    // numbers, and the glyphs of " ", "!" and "#" are there: a layout that
    // clears the drawn flag of a space or "#" must never reach the "!"
    // that stands in for a missing glyph.
    bool IsSound() const;

    // The glyphs of the string laid out last, one per character.
    const std::vector<CharDrv*>& GetLayout() const { return m_layout; }

    // ---- Text state

    double GetSize() const { return m_size; }
    double GetAngle() const { return m_angle; }
    double GetSizeSine() const { return m_sizeSine; }
    double GetSizeCosine() const { return m_sizeCosine; }
    int32_t GetAlignment() const { return m_alignment; }
    void SetAlignment(int32_t code) { m_alignment = code; }
    int16_t GetStringLength() const { return m_stringLength; }
    void SetStringLength(int16_t length) { m_stringLength = length; }
    double GetTotalAdvance() const { return m_totalAdvance; }
    double GetPenX() const { return m_penX; }
    double GetPenY() const { return m_penY; }
    void SetPenPosition(double x, double y) {
        m_penX = x;
        m_penY = y;
    }

private:
    // The glyph a text byte lays out: its own, else the "!".
    CharDrv* GlyphForByte(uint8_t byte) const;
    // Rebuilds the table of glyphs by text byte.
    void IndexGlyphs();
    // Lines and characters per line of a text wrapped within `width`, after
    // the text has been laid out; false when it fits one line.
    bool NeedsBreaking(uint16_t width, double& lines, int& charsPerLine) const;

    std::map<uint16_t, std::unique_ptr<CharDrv>> m_glyphs;
    // Glyph used for each text byte, substitute included; null without one.
    std::array<CharDrv*, 256> m_byteGlyphs{};
    std::vector<CharDrv*> m_layout;

    double m_angle = 0.0;
    int32_t m_alignment = 0;
    double m_size = kInitialSize;
    double m_penX = 0.0;
    double m_penY = 0.0;
    double m_sizeSine = 0.0;
    double m_sizeCosine = 0.0;
    // Measuring a string updates these two as laying it out does; callers
    // measure through a const font.
    mutable int16_t m_stringLength = 0;
    mutable double m_totalAdvance = 0.0;
};
