/*
 * Measures the room stroke-font text takes, from the advances and points of the font's glyphs.
 * Advances are summed in glyph units and multiplied by a size to give world units;
 * StrokeAlignmentOffset then shifts the box from the reference point as it shifts the pen in
 * drawing. The functions taking a const font look glyphs up and leave its layout alone, while the
 * block extent and the wrapped box lay text out in the font and so change its state.
 */
#include "plan/StrokeTextExtent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "model/ActiveView.h"
#include "model/Workspace.h"
#include "plan/FontPoint.h"
#include "plan/TextDrv.h"

namespace {
constexpr double kBlockCharacters = 37.0;
constexpr double kBlockLines = 2.0;
}  // namespace

// Adds to x and y, so the caller sets their start values. With an "A" of advance 0.8 at size 2, x
// grows by 37 x 0.8 x 2 = 59.2 and y by 4.
void AddStrokeTextExtent(TextDrv& font, uint16_t height, double& x, double& y) {
    font.SetSizeAndAngle(height, 0.0, 0);
    // LayoutChars takes no more characters than the stored string length, so a length of 0 left
    // from before would lay out nothing.
    font.SetStringLength(1);
    font.LayoutChars("A");
    x += kBlockCharacters * font.GetTotalAdvance() * font.GetSize();
    y += kBlockLines * font.GetSize();
}

void ActiveDrawingView::AddStrokeTextExtent(uint16_t height, double& x, double& y) {
    ::AddStrokeTextExtent(theWorkspace().GetTextDrv(), height, x, y);
}

double StrokeStringAdvance(const TextDrv& font, const std::string& text) {
    // The same cap as the font's own 16-bit string length, so measured and drawn text end at the
    // same byte.
    const size_t count =
        std::min<size_t>(text.size(), std::numeric_limits<int16_t>::max());
    const CharDrv* substitute = font.FindGlyph('!');
    double advance = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const CharDrv* glyph = font.FindGlyph(TextDrv::GlyphCode(static_cast<uint8_t>(text[i])));
        if (!glyph) glyph = substitute;
        if (glyph) advance += glyph->GetAdvance();
    }
    return advance;
}

double StrokeDescent(const TextDrv& font) {
    double lowest = 0.0;
    bool found = false;
    for (const char letter : {'g', 'j', 'p', 'q', 'y'}) {
        const CharDrv* glyph = font.FindGlyph(static_cast<uint8_t>(letter));
        if (!glyph) continue;
        for (const auto& point : glyph->GetPoints()) {
            if (!point) continue;
            lowest = std::min(lowest, point->GetY());
            found = true;
        }
    }
    // Letters that are there but stay on or above the baseline also give the third. A lowest point
    // of -0.25 gives 0.25.
    return found && lowest < 0.0 ? -lowest : 1.0 / 3.0;
}

void ComputeStrokeStringBox(const TextDrv& font, double x, double y, const std::string& text,
                            double height, double angle, int32_t alignment, TextBoxCorners& box) {
    // The sine and cosine below already hold the size, so advances in glyph units can be
    // multiplied by them directly, and (-sine, cosine) is the step of one size up from the
    // baseline.
    const double size = StrokeSizeOfHeight(height);
    const double sine = std::sin(angle) * size;
    const double cosine = std::cos(angle) * size;
    const double advance = StrokeStringAdvance(font, text);
    double dx = 0.0;
    double dy = 0.0;
    StrokeAlignmentOffset(alignment, advance, size, angle, sine, cosine, dx, dy);
    const double left = x + dx;
    const double bottom = y + dy;
    box[0] = WorldPoint{left, bottom};
    box[1] = WorldPoint{left + advance * cosine, bottom + advance * sine};
    box[2] = WorldPoint{box[1].x - sine, box[1].y + cosine};
    box[3] = WorldPoint{left - sine, bottom + cosine};
}

void ComputeStrokeTextBox(TextDrv& font, double x, double y, const std::string& text,
                          uint16_t wrapWidth, int32_t alignment, TextBoxCorners& box) {
    const double size = font.GetSize();
    const double angle = font.GetAngle();
    const double sine = std::sin(angle);
    const double cosine = std::cos(angle);
    double spacing = 0.0;
    // Wrapping measures through the font and also fills in `spacing`, which the loop needs.
    const std::vector<std::string> lines = font.WrappedLines(text, wrapWidth, spacing);
    // Each line's box in the text's own axes (along, across) from (x, y).
    double alongMin = 0.0, alongMax = 0.0, acrossMin = 0.0, acrossMax = 0.0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const double advance = StrokeStringAdvance(font, lines[k]);
        double dx = 0.0;
        double dy = 0.0;
        StrokeAlignmentOffset(alignment, advance, size, angle, sine * size, cosine * size, dx, dy);
        // The lines go down the page, whatever the text's angle.
        dy -= static_cast<double>(k) * spacing;
        const double along = dx * cosine + dy * sine;
        const double across = -dx * sine + dy * cosine;
        // The first line sets the limits; starting from zero would stretch the box to the
        // reference point even when no line reaches it.
        if (k == 0 || along < alongMin) alongMin = along;
        if (k == 0 || along + advance * size > alongMax) alongMax = along + advance * size;
        if (k == 0 || across < acrossMin) acrossMin = across;
        if (k == 0 || across + size > acrossMax) acrossMax = across + size;
    }
    auto corner = [&](double along, double across) {
        return WorldPoint{x + along * cosine - across * sine, y + along * sine + across * cosine};
    };
    box[0] = corner(alongMin, acrossMin);
    box[1] = corner(alongMax, acrossMin);
    box[2] = corner(alongMax, acrossMax);
    box[3] = corner(alongMin, acrossMax);
}
