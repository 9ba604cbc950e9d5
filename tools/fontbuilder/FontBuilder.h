#pragma once
// Builds the program's stroke font from a Hershey font in the .jhf text
// form (the Roman Simplex set rowmans.jhf). Each record is a glyph number
// (5 columns), a vertex count (3 columns) and as many coordinate pairs of
// letters, 'R' being 0; the first pair holds the left and right bounds and
// " R" lifts the pen. Records may run over several lines; y points down.
//
// The font: record i gives code 0x20 + i for 0x20 to 0x7E, with x from the
// glyph's left bound, y flipped, the baseline at 0 and capitals one glyph
// unit high; the advance is the record's width. "#" is an undrawn filler 0.1
// wide (it pads coordinate labels so that numbers line up). Code 130 (degree
// sign) is the small circle of record 0x7F; code 128 (superscript two) is the
// "2" at three fifths, raised to cap height.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CharDrv;
class TextDrv;

struct HersheyGlyph {
    int number = 0;
    int left = 0;   // bounds, relative to the glyph's centre
    int right = 0;
    // Strokes of source points, each a pen-down run.
    std::vector<std::vector<std::pair<int, int>>> strokes;
};

// Reads every record of a .jhf text; false with `error` on a malformed one.
bool ParseHershey(std::string_view text, std::vector<HersheyGlyph>& out, std::string& error);

// Fills `font` from the records; false with `error` when one is missing or
// a glyph breaks the rules of the font's points: a stroke starting left of
// 0, or continuing at an x of 0 or less (which would read as a new stroke).
bool BuildStrokeFont(const std::vector<HersheyGlyph>& records, TextDrv& font, std::string& error);

// The rules every glyph and the font must keep: each glyph opens with a
// stroke start; the font holds " ", "!" and "#". False with `error`.
bool CheckGlyph(uint16_t code, const CharDrv& glyph, std::string& error);
bool CheckStrokeFont(const TextDrv& font, std::string& error);

// The bytes of the font file: the font's own Serialize into a storing
// archive, glyphs in ascending code order.
std::string FontFileBytes(TextDrv& font);

// Reads the source, builds and checks the font and replaces `output` with
// it. On any failure nothing is written: false with `error`.
bool BuildFontFile(const std::string& sourcePath, const std::string& outputPath,
                   std::string& error);
