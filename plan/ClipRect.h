#pragma once
// An axis-parallel world rectangle (metres, north up) with the point test and
// the line clipping that drawing uses to skip what lies outside the visible
// window or a plan sheet. A point on an edge is inside.
//
// Clipping is Cohen-Sutherland in a fixed order of edges (above, below,
// right, left), so the clipped ends are reproducible to the last bit.

#include <array>
#include <cstdint>

// Answers of ClassifyPoint, ClipLine and ClipSegment.
enum ClipResult : int16_t {
    kClipInside = 14,   // inside, or some part of the segment is
    kClipOutside = 15,  // wholly outside
};

class ClipRect {
public:
    // A rectangle of four zeros, as Reset leaves it.
    ClipRect() = default;

    // All four sides 0.
    void Reset();
    // The rectangle of two opposite corners, given in any order.
    void SetFromCorners(double x1, double y1, double x2, double y2);

    // kClipInside for a point inside or on an edge, else kClipOutside.
    int16_t ClassifyPoint(double x, double y) const;
    // Clips the segment in place: kClipInside with the visible part, in the
    // caller's point order, or kClipOutside when none is visible (the
    // values may then be partly clipped).
    int16_t ClipLine(double& x1, double& y1, double& x2, double& y2) const;
    // The same on a record x1, y1, x2, y2, which serves as working storage:
    // on kClipInside the visible part goes to `out`; on kClipOutside `out`
    // is left as it was.
    int16_t ClipSegment(std::array<double, 4>& segment, std::array<double, 4>& out) const;

    double GetLeft() const { return m_left; }
    double GetTop() const { return m_top; }
    double GetRight() const { return m_right; }
    double GetBottom() const { return m_bottom; }

private:
    uint8_t OutCode(double x, double y) const;

    // Kept in this order.
    double m_left = 0.0;    // smallest x
    double m_top = 0.0;     // largest y
    double m_right = 0.0;   // largest x
    double m_bottom = 0.0;  // smallest y
};
