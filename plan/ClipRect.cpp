#include "plan/ClipRect.h"

#include <algorithm>
#include <utility>

namespace {

// Outcode bits of a point against the rectangle.
enum OutBit : uint8_t {
    kOutLeft = 1,
    kOutRight = 2,
    kOutBelow = 4,
    kOutAbove = 8,
};

}  // namespace

void ClipRect::Reset() { m_left = m_top = m_right = m_bottom = 0.0; }

void ClipRect::SetFromCorners(double x1, double y1, double x2, double y2) {
    m_left = std::min(x1, x2);
    m_right = std::max(x1, x2);
    m_bottom = std::min(y1, y2);
    m_top = std::max(y1, y2);
}

uint8_t ClipRect::OutCode(double x, double y) const {
    uint8_t code = 0;
    // The right and above bits are only looked at once the left and below
    // tests have failed; a point cannot be on both sides at once.
    if (x < m_left)
        code |= kOutLeft;
    else if (x > m_right)
        code |= kOutRight;
    if (y < m_bottom)
        code |= kOutBelow;
    else if (y > m_top)
        code |= kOutAbove;
    return code;
}

int16_t ClipRect::ClassifyPoint(double x, double y) const {
    return OutCode(x, y) == 0 ? kClipInside : kClipOutside;
}

int16_t ClipRect::ClipLine(double& x1, double& y1, double& x2, double& y2) const {
    uint8_t swaps = 0;  // only its parity matters
    for (;;) {
        uint8_t c1 = OutCode(x1, y1);
        uint8_t c2 = OutCode(x2, y2);
        if (c1 & c2) return kClipOutside;
        if ((c1 | c2) == 0) break;
        if (c1 == 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(c1, c2);
            ++swaps;
        }
        // The outside point moves onto one edge. The other point lies on the
        // inner side of that edge (else both would share the bit), so the
        // divisor is never zero.
        if (c1 & kOutAbove) {
            x1 = x1 + (x2 - x1) * (m_top - y1) / (y2 - y1);
            y1 = m_top;
        } else if (c1 & kOutBelow) {
            x1 = x1 + (x2 - x1) * (m_bottom - y1) / (y2 - y1);
            y1 = m_bottom;
        } else if (c1 & kOutRight) {
            y1 = y1 + (y2 - y1) * (m_right - x1) / (x2 - x1);
            x1 = m_right;
        } else {
            y1 = y1 + (y2 - y1) * (m_left - x1) / (x2 - x1);
            x1 = m_left;
        }
    }
    if (swaps & 1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    return kClipInside;
}

int16_t ClipRect::ClipSegment(std::array<double, 4>& segment, std::array<double, 4>& out) const {
    const int16_t result = ClipLine(segment[0], segment[1], segment[2], segment[3]);
    if (result == kClipInside) out = segment;
    return result;
}
