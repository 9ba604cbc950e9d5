/*
 * Computes the four world corners of a TrueType text's box from face metrics, size, scale, angle
 * and alignment. The box is built unrotated with its anchor at the origin, rotated, shifted so
 * that the aligned point meets the anchor, and then moved to (x, y). The null view stores a style
 * in its text state first and measures with that state later, so SetTextStyle has to come before
 * ComputeTextBox.
 */
#include "plan/TextBox.h"

#include <cmath>

#include "output/OutputDevice.h"
#include "platform/TextMetrics.h"

namespace {

constexpr int32_t kAlignTopCentreAlt = 22;
constexpr int32_t kAlignBaselineLeft = 24;
constexpr uint8_t kBoldWeight = 188;
constexpr uint8_t kPlainWeight = 144;

bool IsBottomAlignment(int32_t code) {
    return code == kAlignBottomLeft || code == kAlignBottomRight || code == kAlignBottomCentre;
}

}  // namespace

// Any nonzero `bold` selects the heavier weight. The size is kept as a float, so boxes computed
// from the state use the rounded value.
void TrueTypeTextState::Set(double size, double newAngle, uint8_t bold, uint8_t newItalic,
                            uint8_t newUnderline, int16_t newFont, int32_t newAlignment,
                            uint8_t newColour) {
    angle = newAngle;
    font = newFont;
    colour = newColour;
    glyphSize = static_cast<float>(size);
    alignment = newAlignment;
    weight = bold ? kBoldWeight : kPlainWeight;
    italic = newItalic;
    underline = newUnderline;
}

// Folds the codes into those the placement switch knows, so an unknown code still gives a defined
// box.
int32_t BoxAlignment(int32_t alignment) {
    switch (alignment) {
    case kAlignTopLeft:
    case kAlignTopRight:
    case kAlignTopCentre:
    case kAlignBottomLeft:
    case kAlignBottomRight:
    case kAlignBottomCentre:
    case kAlignTopCentreAlt:
        return alignment;
    case kAlignBaselineLeft:
        return kAlignBottomLeft;
    default:
        return kAlignTopLeft;
    }
}

void ComputeWorldTextBox(double x, double y, const std::string& text, int16_t wrapWidth,
                         double size, double angle, int32_t alignment, bool italic,
                         double scale, TextBoxCorners& box) {
    const FaceMetrics& face = TextMetrics().Face(italic);
    // At size 3 and scale 1000 the factor is 0.03, so 100 face units become 3 world units.
    const double f = size * scale / 100000.0;
    double w = face.Width(text) * f;
    double h = face.Height() * f;
    if (wrapWidth != 0) {
        const double limit = wrapWidth;
        // The ratio is taken before the width is cut. A text 25 wide in a limit of 10 gives r =
        // 2.5, doubled to 5, so the box is 10 wide and five heights high; one 8 wide keeps its
        // width and single height.
        double r = w / limit;
        if (w > limit) w = limit;
        if (r < 1.0) r = 1.0;
        if (r > 1.0) r *= 2.0;
        h *= r;
    }

    const int32_t code = BoxAlignment(alignment);
    // Unrotated corners: top alignments hang below the anchor, bottom ones
    // stand on it.
    std::array<WorldPoint, 4> c;
    if (IsBottomAlignment(code))
        c = {WorldPoint{0, 0}, WorldPoint{w, 0}, WorldPoint{w, h}, WorldPoint{0, h}};
    else
        c = {WorldPoint{0, -h}, WorldPoint{w, -h}, WorldPoint{w, 0}, WorldPoint{0, 0}};
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    for (WorldPoint& p : c) p = WorldPoint{p.x * cs - p.y * sn, p.x * sn + p.y * cs};

    // The shifts use the rotated corners, so they run along the text at any angle. Unrotated and
    // 10 wide, right alignment moves the box by -10 and centre by -5. Left codes need no shift, as
    // their corner already lies on the anchor.
    double ox = x;
    double oy = y;
    switch (code) {
    case kAlignTopRight:
    case kAlignBottomRight:
        ox -= c[1].x - c[0].x;
        oy -= c[1].y - c[0].y;
        break;
    case kAlignTopCentre:
    case kAlignTopCentreAlt:
        ox -= (c[2].x + c[3].x) / 2.0;
        oy -= (c[2].y + c[3].y) / 2.0;
        break;
    case kAlignBottomCentre:
        ox -= (c[0].x + c[1].x) / 2.0;
        oy -= (c[0].y + c[1].y) / 2.0;
        break;
    default:
        break;
    }
    for (size_t i = 0; i < 4; ++i) box[i] = WorldPoint{ox + c[i].x, oy + c[i].y};
}

void ComputeWorldTextBox(double x, double y, const std::string& text, int16_t wrapWidth,
                         const TrueTypeTextState& state, double scale, TextBoxCorners& box) {
    ComputeWorldTextBox(x, y, text, wrapWidth, state.glyphSize, state.angle, state.alignment,
                        state.italic != 0, scale, box);
}

// ---- The null view's text ----------------------------------------------------

int16_t NullDrawingView::SetTextStyle(double height, double angle, uint8_t weight,
                                      uint8_t italic, uint8_t underline, uint8_t,
                                      int16_t fontIndex, int32_t alignment,
                                      uint8_t colourIndex) {
    m_textState.Set(height, angle, weight, italic, underline, fontIndex, alignment, colourIndex);
    return 1;
}

void NullDrawingView::ComputeTextBox(double x, double y, const std::string& text,
                                     int16_t wrapWidth, TextBoxCorners& box, char kind) {
    // The caller's box is left untouched for this kind.
    if (kind == kTextBoxScreenOnly) return;
    ComputeWorldTextBox(x, y, text, wrapWidth, m_textState, kTextBoxDefaultScale, box);
}
