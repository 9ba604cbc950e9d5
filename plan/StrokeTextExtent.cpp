#include "plan/StrokeTextExtent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/ActiveView.h"
#include "model/Workspace.h"
#include "plan/TextDrv.h"

namespace {
constexpr double kBlockCharacters = 37.0;
constexpr double kBlockLines = 2.0;
}  // namespace

void AddStrokeTextExtent(TextDrv& font, uint16_t height, double& x, double& y) {
    font.SetSizeAndAngle(height, 0.0, 0);
    font.SetStringLength(1);
    font.LayoutChars("A");
    x += kBlockCharacters * font.GetTotalAdvance() * font.GetSize();
    y += kBlockLines * font.GetSize();
}

void ActiveDrawingView::AddStrokeTextExtent(uint16_t height, double& x, double& y) {
    ::AddStrokeTextExtent(theWorkspace().GetTextDrv(), height, x, y);
}

void ComputeStrokeStringBox(const TextDrv& font, double x, double y, const std::string& text,
                            double height, double angle, int32_t alignment, TextBoxCorners& box) {
    const double size = StrokeSizeOfHeight(height);
    const double sine = std::sin(angle) * size;
    const double cosine = std::cos(angle) * size;
    // The advances DrawString lays out: those of its first string-length
    // bytes, each byte's own glyph or the "!" that stands in for one.
    const size_t count =
        std::min<size_t>(text.size(), std::numeric_limits<int16_t>::max());
    const CharDrv* substitute = font.FindGlyph('!');
    double advance = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const CharDrv* glyph = font.FindGlyph(TextDrv::GlyphCode(static_cast<uint8_t>(text[i])));
        if (!glyph) glyph = substitute;
        if (glyph) advance += glyph->GetAdvance();
    }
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
