#pragma once
// The rotated box of a TrueType text in world units, as the drawing window
// measures it (face metrics of platform/TextMetrics at a 100-unit em), and
// the text state a drawing view keeps for it. The null view, the test views
// and the drawing window all measure through here, so a text is filed under
// the same corners whether or not a window is open.

#include <array>
#include <cstdint>
#include <string>

#include "model/ActiveView.h"

// Drawing scale the text factor falls back to when no drawing is shown.
constexpr double kTextBoxDefaultScale = 1000.0;


// The alignment a box is computed by: the six codes and 22 (top-centre)
// stand; 24, the baseline-left code of the stroke font, is measured as
// bottom-left (8); every other code as top-left (0). Never "the box of the
// previous text".
int32_t BoxAlignment(int32_t alignment);

// The four corners of the box of `text` anchored at (x, y), at glyph size
// `size` on a drawing of scale `scale` (text factor f = size x scale /
// 100000), rotated by `angle` and placed by the alignment. With a wrap width
// (world units) the box is cut to that width and made as many lines high as
// the text needs, doubled once it needs more than one. An empty text gives a
// box of no width.
void ComputeWorldTextBox(double x, double y, const std::string& text, int16_t wrapWidth,
                         double size, double angle, int32_t alignment, bool italic,
                         double scale, TextBoxCorners& box);

// The axis-parallel rectangle round a box's corners.
inline void TextBoxBounds(const TextBoxCorners& box, double& left, double& bottom,
                          double& right, double& top) {
    left = right = box[0].x;
    bottom = top = box[0].y;
    for (const WorldPoint& corner : box) {
        left = corner.x < left ? corner.x : left;
        right = corner.x > right ? corner.x : right;
        bottom = corner.y < bottom ? corner.y : bottom;
        top = corner.y > top ? corner.y : top;
    }
}

// The same at the state's size, angle, alignment and italic flag.
void ComputeWorldTextBox(double x, double y, const std::string& text, int16_t wrapWidth,
                         const TrueTypeTextState& state, double scale, TextBoxCorners& box);
