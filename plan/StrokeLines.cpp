/*
 * Cuts stroke-font text into lines and widens them with extra blanks until they fill a width.
 * Break drives both breakers: it takes a candidate line by character count, lets a cut rule hand
 * words back to the rest, and pads the finished lines at the end. The rules see the font just
 * through a measure, so the font's size must be set before breaking. The output functions break
 * first, then send each line to the current device one spacing lower.
 */
#include "plan/StrokeLines.h"

#include "model/ActiveView.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/TextDrv.h"

namespace {

constexpr int kMaxWordSteps = 200;
constexpr int kMaxFitCuts = 100;
// Padding of the fitted breaker only pays off for texts of three lines or
// more.
constexpr double kFittedPadRatio = 2.0;

// A space after the first character: where a line may still be cut.
size_t LastInnerSpace(const std::string& line) {
    const size_t at = line.rfind(' ');
    return at == std::string::npos || at == 0 ? std::string::npos : at;
}

// The next line cut from `rest` (at most n characters, ending before the
// last space within n + 1); the breaking space is dropped from `rest`.
std::string CutCandidate(std::string& rest, size_t n) {
    if (rest.size() <= n) {
        std::string line = std::move(rest);
        rest.clear();
        return line;
    }
    // One character more than n is looked at, so a word ending exactly at n still fits: "AB CD EF"
    // with n = 5 gives "AB CD", with n = 4 just "AB".
    const std::string head = rest.substr(0, n + 1);
    size_t end = head.rfind(' ');
    std::string line;
    // A space at position 0 would give an empty line, so such a head is cut after n characters
    // instead, inside a word if need be.
    if (end == std::string::npos || end == 0) {
        line = rest.substr(0, n);
        rest.erase(0, n);
    } else {
        line = rest.substr(0, end);
        rest.erase(0, end + 1);
    }
    return line;
}

// Gives the part of the line after its last inner space back to the rest.
bool CutAtLastSpace(std::string& line, std::string& rest) {
    const size_t at = LastInnerSpace(line);
    if (at == std::string::npos) return false;
    std::string tail = line.substr(at + 1);
    line.erase(at);
    // The space put back replaces the one dropped by the cut before. A line cut inside a word has
    // no inner space and returns above, so no blank is put into a word.
    rest = rest.empty() ? tail : tail + " " + rest;
    return true;
}

// Each round keeps at least one character in the line, so the rest shrinks and the loop ends
// whatever `cut` gives back. A charsPerLine of zero or less counts as 1; an empty text gives no
// lines.
template <typename Cut, typename Pad>
std::vector<std::string> Break(const std::string& text, int charsPerLine, Cut cut, Pad pad) {
    const size_t n = charsPerLine > 0 ? static_cast<size_t>(charsPerLine) : 1;
    std::vector<std::string> lines;
    std::string rest = text;
    while (!rest.empty()) {
        std::string line = CutCandidate(rest, n);
        cut(line, rest);
        lines.push_back(std::move(line));
    }
    // Padding waits until the last line is known, as that one stays ragged.
    for (size_t k = 0; k + 1 < lines.size(); ++k) pad(lines[k]);
    return lines;
}

// Each measurement overwrites the workspace font's layout, string length and total advance, and
// counts in the size the font has at that moment.
StrokeMeasure FontMeasure() {
    return [](const std::string& line) { return theWorkspace().GetTextDrv().LayoutString(line); };
}

}  // namespace

// Gaps grow from the left. At one unit a character and a width of 7, "A B C" (5) becomes "A  B C"
// (6), then "A  B  C" (7).
std::string PadLineToStrokeWidth(const std::string& line, double width,
                                 const StrokeMeasure& measure) {
    if (measure(line) >= width) return line;
    // Counted over all passes, so the loop ends even with a measure that blanks do not widen.
    int steps = 0;
    std::string current = line;
    for (;;) {
        std::string built;
        std::string_view rest = current;
        bool widened = false;
        while (!rest.empty()) {
            // One word with the spaces before it.
            size_t end = rest.find_first_not_of(' ');
            if (end == std::string_view::npos) end = rest.size();
            end = rest.find(' ', end);
            if (end == std::string_view::npos) end = rest.size();
            built.append(rest.substr(0, end));
            rest.remove_prefix(end);
            if (rest.empty()) break;
            built.push_back(' ');
            widened = true;
            ++steps;
            std::string candidate = built;
            candidate.append(rest);
            if (measure(candidate) >= width || steps >= kMaxWordSteps) return candidate;
        }
        if (!widened) return current;
        current = std::move(built);
    }
}

std::vector<std::string> BreakStrokeTextWrapped(const std::string& text, int charsPerLine,
                                                double width, const StrokeMeasure& measure) {
    return Break(
        text, charsPerLine,
        [&](std::string& line, std::string& rest) {
            // One cut at most: a line still too wide after it stays so, and padding returns it
            // unchanged.
            if (measure(line) > width) CutAtLastSpace(line, rest);
        },
        [&](std::string& line) { line = PadLineToStrokeWidth(line, width, measure); });
}

std::vector<std::string> BreakStrokeTextFitted(const std::string& text, int charsPerLine,
                                               double width, double lines,
                                               const StrokeMeasure& measure) {
    return Break(
        text, charsPerLine,
        [&](std::string& line, std::string& rest) {
            for (int i = 0; i < kMaxFitCuts && measure(line) > width; ++i)
                if (!CutAtLastSpace(line, rest)) break;
        },
        [&](std::string& line) {
            // `lines` is the text's width divided by the line width, not the count of lines cut:
            // at 1.8 nothing is padded, even when the cuts give three lines.
            if (LastInnerSpace(line) != std::string::npos && lines > kFittedPadRatio)
                line = PadLineToStrokeWidth(line, width, measure);
        });
}

std::vector<std::string> StrokeWrappedLines(TextDrv& font, const std::string& text,
                                            uint16_t width) {
    if (text.empty() || width == 0) return {text};
    // As the font decides: the share of the text's length the width takes
    // gives the characters a line, and a text of one line is not broken.
    double lines = font.LayoutString(text) / width;
    if (!(lines >= 1.0)) lines = 1.0;
    const auto length = static_cast<double>(font.GetStringLength());
    const int charsPerLine = static_cast<int>(length / lines);
    if (!(charsPerLine < font.GetStringLength() && charsPerLine > 0)) return {text};
    return BreakStrokeTextFitted(text, charsPerLine, width, lines,
                                 [&font](const std::string& line) { return font.LayoutString(line); });
}

// Widths are measured at the font's current size while `height` goes only to the device, so the
// font must be set to match before the call.
void OutputStrokeTextWrapped(const std::string& layer, double x, double y,
                             const std::string& text, double height, double angle,
                             double lineSpacing, int charsPerLine, uint16_t width) {
    const std::vector<std::string> lines =
        BreakStrokeTextWrapped(text, charsPerLine, width, FontMeasure());
    OutputDevice& device = theOutputDevice();
    for (size_t k = 0; k < lines.size(); ++k)
        device.WriteDxfText(layer, x, y - static_cast<double>(k) * lineSpacing, height, angle,
                            lines[k]);
}

void OutputStrokeTextFitted(double x, double y, const std::string& text, double lineSpacing,
                            int charsPerLine, uint16_t width, double lines) {
    const std::vector<std::string> broken =
        BreakStrokeTextFitted(text, charsPerLine, width, lines, FontMeasure());
    OutputDevice& device = theOutputDevice();
    for (size_t k = 0; k < broken.size(); ++k)
        device.DrawText(x, y - static_cast<double>(k) * lineSpacing, broken[k]);
}

// ---- The views' breakers -----------------------------------------------------

void ActiveDrawingView::OutputStrokeTextFitted(double x, double y, const std::string& text,
                                               double lineSpacing, int charsPerLine,
                                               uint16_t width, double lines) {
    ::OutputStrokeTextFitted(x, y, text, lineSpacing, charsPerLine, width, lines);
}

// The `::` picks the free function; the plain name would find this member again and recurse
// without end.
void ActiveDrawingView::OutputStrokeTextWrapped(const std::string& layer, double x, double y,
                                                const std::string& text, double height,
                                                double angle, double lineSpacing,
                                                int charsPerLine, uint16_t width) {
    ::OutputStrokeTextWrapped(layer, x, y, text, height, angle, lineSpacing, charsPerLine,
                              width);
}
