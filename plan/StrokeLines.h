#pragma once
// Breaking a stroke-font text that is wider than its width into lines: at
// spaces, at most a given number of characters a line, each line short
// enough in the stroke font, the lines before the last widened with spaces
// to the full width. The breaking is pure text logic over a measure (the
// width of a line in world units); the Output forms measure with the
// workspace's stroke font and hand the lines to the current output device.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TextDrv;

using StrokeMeasure = std::function<double(const std::string&)>;

// The line widened by one more space after each word, pass after pass,
// until it is `width` wide; stops after 200 word steps, keeping the words
// not reached in that pass as they were. A line of one word stays as it is.
std::string PadLineToStrokeWidth(const std::string& line, double width,
                                 const StrokeMeasure& measure);

// The lines of the wrapped breaker: each cut at the last space within
// charsPerLine + 1 characters (charsPerLine characters inside a word), the
// breaking space dropped, cut once more at its last space when still wider
// than `width`; every line but the last padded to the width.
std::vector<std::string> BreakStrokeTextWrapped(const std::string& text, int charsPerLine,
                                                double width, const StrokeMeasure& measure);
// The lines of the fitted breaker: cut at the last space again and again
// (at most 100 times) while wider than `width`; a line but the last is
// padded only when it holds a space after its first character and the text
// needs more than two lines.
std::vector<std::string> BreakStrokeTextFitted(const std::string& text, int charsPerLine,
                                               double width, double lines,
                                               const StrokeMeasure& measure);

// The lines TextDrv::DrawStringWrapped draws the text in with the font's
// current size: the text alone when it fits the width (world units; 0 never
// breaks), else the fitted breaker's lines.
std::vector<std::string> StrokeWrappedLines(TextDrv& font, const std::string& text,
                                            uint16_t width);

// Line k at (x, y - k x lineSpacing): written as DXF text on the layer with
// the height and angle, or drawn through the device's DrawText.
void OutputStrokeTextWrapped(const std::string& layer, double x, double y,
                             const std::string& text, double height, double angle,
                             double lineSpacing, int charsPerLine, uint16_t width);
void OutputStrokeTextFitted(double x, double y, const std::string& text, double lineSpacing,
                            int charsPerLine, uint16_t width, double lines);
