// The drawing primitives of the view: each converts world points to
// logical ones and draws on both surfaces.

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>
#include <vector>

#include "cad/CadView.h"
#include "model/Workspace.h"
#include "plan/LinePattern.h"

namespace {

// Pen letters drawn through the line-pattern generator: '4', '9' to 'A',
// 'C', 'D', 'F' and 'H'. The others draw plain, the pen's style giving
// any dashes.
bool IsPatternLetter(uint8_t letter) {
    switch (letter) {
    case 52:
    case 57: case 58: case 59: case 60: case 61: case 62: case 63: case 64: case 65:
    case 67:
    case 68:
    case 70:
    case 72: return true;
    default: return false;
    }
}

// Colours hold red in the lowest byte.
constexpr uint32_t kRed = 0x0000ff;
constexpr uint32_t kBlack = 0x000000;

// Marker kinds.
enum MarkerKind : int16_t {
    kMarkerSquare = 15,
    kMarkerArrowIn = 19,
    kMarkerHexagon22 = 22,
    kMarkerHexagon23 = 23,
    kMarkerCircle24 = 24,
    kMarkerCircle25 = 25,
    kMarkerCircle26 = 26,
    kMarkerBarAcross = 27,
    kMarkerBarUp = 28,
    kMarkerCircle29 = 29,
    kMarkerCircle30 = 30,
    kMarkerTriangle = 32,
    kMarkerArrowOut = 34,
    kMarkerTriangleUp = 81,
    kMarkerTriangleDown = 82,
    kMarkerRedDisc = 84,
    kMarkerCross = 97,
};

// The red disc's radius on paper, millimetres.
constexpr double kRedDiscMm = 0.5;

// Adds in double and then cuts toward zero, so 100 - 2.5 gives 97 but -100 - 2.5 gives -102. The
// sum must fit 32 bits.
PainterPoint At(const PainterPoint& p, double dx, double dy) {
    return {static_cast<int32_t>(p.x + dx), static_cast<int32_t>(p.y + dy)};
}

// The strokes of a mark symbol, without allocating: thousands are drawn
// per redraw.
class SymbolStrokes {
public:
    // Nothing is checked here: one symbol must stay within 16 points and 4 strokes. The hexagon,
    // with 7 points, is the largest drawn below.
    void Add(std::initializer_list<PainterPoint> stroke) {
        const size_t start = Start(m_count);
        std::copy(stroke.begin(), stroke.end(), m_points.begin() + start);
        m_ends[m_count++] = start + stroke.size();
    }
    // The spans point into this object's own array, so draw must not keep them beyond its life.
    template <class F>
    void ForEach(F draw) const {
        for (size_t k = 0; k < m_count; ++k)
            draw(std::span<const PainterPoint>(m_points.data() + Start(k), m_ends[k] - Start(k)));
    }

private:
    // m_ends holds running totals, so a stroke starts where the one before it ended: three strokes
    // of two points give ends 2, 4 and 6, and the last covers points 4 and 5.
    size_t Start(size_t k) const { return k == 0 ? 0 : m_ends[k - 1]; }

    std::array<PainterPoint, 16> m_points{};
    std::array<size_t, 4> m_ends{};
    size_t m_count = 0;
};

}  // namespace

// Clips in world units first, so a pattern is generated only for the visible part and begins at
// the clipped end. DrawPatternPolyline works the other way round.
void CCadView::DrawLine(double x1, double y1, double x2, double y2) {
    std::array<double, 4> segment{x1, y1, x2, y2};
    std::array<double, 4> out{};
    if (m_clipRect->ClipSegment(segment, out) == kClipOutside) return;
    if (IsPatternLetter(m_penLetter))
        DrawPatternSegment(out[0], out[1], out[2], out[3]);
    else
        DrawPlainSegment(out[0], out[1], out[2], out[3]);
}

// Does no clipping of its own; DrawLine and DrawPatternPolyline pass segments that are already
// clipped.
void CCadView::DrawPlainSegment(double x1, double y1, double x2, double y2) {
    PainterPoint from, to;
    WorldToScreen(x1, y1, from);
    WorldToScreen(x2, y2, to);
    OnBoth([&](Painter& p) { p.DrawLine(from, to); });
}

void CCadView::DrawPatternSegment(double x1, double y1, double x2, double y2) {
    LinePattern pattern;
    pattern.DrawSegment(m_penLetter, x1, y1, x2, y2);
    // The strokes as logical polylines, one after another: a move starts
    // one.
    const std::vector<RoutePoint>& route = pattern.GetScreenPoints();
    std::vector<PainterPoint> points(route.size());
    std::vector<size_t> starts;
    for (size_t i = 0; i < route.size(); ++i) {
        WorldToScreen(route[i].m_easting, route[i].m_northing, points[i]);
        // The first point starts a stroke whatever its flag. With moves at 0, 2 and 5 among 7
        // points, starts becomes 0, 2, 5, 7.
        if (route[i].m_valid == kPenMoveTo || i == 0) starts.push_back(i);
    }
    // A closing entry, so that the last stroke also has an end to be measured against.
    starts.push_back(points.size());
    const std::span<const PainterPoint> all(points);
    // Strokes of a single point, such as a move followed directly by another move, are passed
    // over.
    OnBoth([&](Painter& p) {
        for (size_t k = 0; k + 1 < starts.size(); ++k)
            if (starts[k + 1] - starts[k] >= 2)
                p.DrawPolyline(all.subspan(starts[k], starts[k + 1] - starts[k]));
    });
}

// Fewer than two points draw nothing with a plain pen, as the loop starts at the second.
void CCadView::DrawPolyline(std::span<const WorldPoint> points) {
    if (IsPatternLetter(m_penLetter)) {
        DrawPatternPolyline(points);
        return;
    }
    for (size_t i = 1; i < points.size(); ++i)
        DrawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void CCadView::DrawPatternPolyline(std::span<const WorldPoint> points) {
    std::vector<RoutePoint> route;
    route.reserve(points.size());
    for (const WorldPoint& p : points) route.emplace_back(p.x, p.y);
    LinePattern pattern;
    // The generator gets the whole route in one call and the clipping follows stroke by stroke, so
    // the clip window has no effect on where the pattern falls.
    pattern.DrawPolyline(m_penLetter, route);
    // Each drawn stroke runs from the previous stroke end, clipped.
    const std::vector<RoutePoint>& strokes = pattern.GetScreenPoints();
    for (size_t i = 1; i < strokes.size(); ++i) {
        // A move draws nothing itself; the next entry picks it up as its start through strokes[i -
        // 1].
        if (strokes[i].m_valid == kPenMoveTo) continue;
        std::array<double, 4> segment{strokes[i - 1].m_easting, strokes[i - 1].m_northing,
                                      strokes[i].m_easting, strokes[i].m_northing};
        std::array<double, 4> out{};
        if (m_clipRect->ClipSegment(segment, out) == kClipOutside) continue;
        // Must not go through DrawLine: the pen letter is still a pattern letter, and each stroke
        // would be patterned again.
        DrawPlainSegment(out[0], out[1], out[2], out[3]);
    }
}

void CCadView::DrawDashedPolyline(std::span<const WorldPoint> points) {
    // World units per paper millimetre, so at 1:500 a dash is 2.5 and a gap 1.
    const double k = ContainerScale() / 1000.0;
    const double dashLength = 5.0 * k;
    const double gapLength = 2.0 * k;
    // Dash or gap is decided per whole segment.
    double run = 0.0;
    bool dash = true;
    for (size_t i = 1; i < points.size(); ++i) {
        const WorldPoint& a = points[i - 1];
        const WorldPoint& b = points[i];
        const double d = std::hypot(b.x - a.x, b.y - a.y);
        run += d;
        bool drawn = dash;
        // At 1:1000, with segments of 2 each, the first two are drawn (run 2, then 4). The third
        // brings run to 6, over the dash length of 5, and is left out; the fourth is drawn again.
        if (run > (dash ? dashLength : gapLength)) {
            if (dash) {
                dash = false;
                // The segment left out is already part of the gap, so its length counts toward it.
                run = d;
                drawn = false;
            } else {
                dash = true;
                // The segment that ends the gap is drawn but not counted, so the new dash is
                // measured from its end.
                run = 0.0;
                drawn = true;
            }
        }
        if (drawn) DrawLine(a.x, a.y, b.x, b.y);
    }
}

// Four separate lines, so each side is clipped and follows the pen letter. DrawBox does neither:
// it hands two corners to the painter as they are.
int32_t CCadView::DrawRectangle(double x1, double y1, double x2, double y2) {
    DrawLine(x1, y1, x2, y1);
    DrawLine(x2, y1, x2, y2);
    DrawLine(x2, y2, x1, y2);
    DrawLine(x1, y2, x1, y1);
    return 1;
}

void CCadView::DrawBox(double x1, double y1, double x2, double y2) {
    PainterPoint a, b;
    WorldToScreen(x1, y1, a);
    WorldToScreen(x2, y2, b);
    OnBoth([&](Painter& p) { p.DrawRectangle(a, b); });
}

void CCadView::DrawCircle(double x, double y, double radius) {
    // Only the centre is tested, so a circle centred outside the clip is left out even where its
    // rim would reach in.
    if (m_clipRect->ClassifyPoint(x, y) == kClipOutside) return;
    PainterPoint c;
    WorldToScreen(x, y, c);
    double length = 0.0;
    m_transform->LengthToScreenF(radius, length);
    const double r = std::trunc(length);
    // Keeps the radius below 2^30 before At casts to 32 bits; written as a negation so that NaN is
    // refused too.
    if (!(std::fabs(r) < 1073741824.0)) return;
    const PainterPoint topLeft = At(c, -r, r);
    const PainterPoint bottomRight = At(c, r, -r);
    const PainterPoint west = At(c, -r, 0);
    const PainterPoint east = At(c, r, 0);
    // Mode kRegion21 leaves just the horizontal diameter, kRegion22 just the outline; any other
    // mode draws both.
    const int16_t region = theWorkspace().GetRegionMode();
    OnBoth([&](Painter& p) {
        // The outline only: an arc whose ends meet never takes the brush.
        if (region != kRegion21) p.DrawArc(topLeft, bottomRight, east, east);
        if (region != kRegion22) p.DrawLine(west, east);
    });
}

// The radius is whatever m_symbolSize holds, so SelectSymbolSize or ComputeSymbolUnit has to come
// first.
void CCadView::DrawPointSymbol(double x, double y) {
    if (m_clipRect->ClassifyPoint(x, y) == kClipOutside) return;
    PainterPoint p;
    WorldToScreen(x, y, p);
    DrawSymbolCircle(p);
}

void CCadView::DrawSymbolCircle(PainterPoint centre) {
    const double s = m_symbolSize;
    const PainterPoint a = At(centre, -s, s);
    const PainterPoint b = At(centre, s, -s);
    // An ellipse, not an arc as in DrawCircle, so the brush fills it; the red disc depends on
    // this.
    OnBoth([&](Painter& p) { p.DrawEllipse(a, b); });
}

void CCadView::DrawArc(double centreX, double centreY, double radius, double startX,
                       double startY, double endX, double endY) {
    PainterPoint c, top, start, end;
    // Beyond the range the surfaces draw at, an arc is left out.
    if (!WorldToScreen(centreX, centreY, c) || !WorldToScreen(centreX, centreY + radius, top) ||
        !WorldToScreen(startX, startY, start) || !WorldToScreen(endX, endY, end))
        return;
    // The radius is measured upward only and used both ways, which relies on equal scales on the
    // two axes. For a centre at (100, 100) and top.y of 140, r is 40 and the corners are (60, 140)
    // and (140, 60).
    const int32_t r = top.y - c.y;
    const PainterPoint corner1{c.x - r, top.y};
    const PainterPoint corner2{c.x + r, c.y - r};
    OnBoth([&](Painter& p) { p.DrawArc(corner1, corner2, start, end); });
}

void CCadView::ComputeSymbolUnit(double paperMillimetres) {
    constexpr double kAt = 1000.0;
    PainterPoint a, b;
    // The point is arbitrary, as only the distance between a and b matters. Half a millimetre at
    // 1:2000 is 1 unit on the ground.
    WorldToScreen(kAt, kAt, a);
    WorldToScreen(kAt + paperMillimetres * ContainerScale() / 1000.0, kAt, b);
    // Cut to a whole number, so a very small length can give 0. m_halfUnit is not recomputed here.
    m_symbolUnit = static_cast<int32_t>(
        std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y));
    m_symbolSize = m_symbolUnit;
}

// With a unit of 10 and a half unit of 5, codes 0 to 4 give 10, 5, 10, 20 and 15. Codes 2, 3 and 4
// also replace the pens, which stay in force after the call.
void CCadView::SelectSymbolSize(uint8_t code) {
    switch (code) {
    case 0: m_symbolSize = m_symbolUnit; break;
    case 1: m_symbolSize = m_halfUnit; break;
    case 2:
        MakePens(kRed, -1, 1);
        m_symbolSize = m_symbolUnit;
        break;
    case 3:
        MakePens(kBlack, -1, 1);
        m_symbolSize = 2 * m_symbolUnit;
        break;
    case 4:
        MakePens(kRed, 0, 1);
        m_symbolSize = m_symbolUnit + m_halfUnit;
        break;
    default: m_symbolSize = m_halfUnit; break;
    }
}

void CCadView::DrawMarkerSymbol(int16_t kind, double x, double y) {
    PainterPoint p;
    // No clip test: a symbol off the window is simply not seen. One beyond
    // the range the surfaces draw at is left out.
    if (!WorldToScreen(x, y, p)) return;
    const double u = m_symbolUnit;
    SymbolStrokes strokes;
    switch (kind) {
    case kMarkerSquare:
        // No brush, so the square stays hollow. The brush is not put back afterwards, unlike for
        // the red disc.
        SelectBrush(std::nullopt);
        OnBoth([&](Painter& painter) {
            painter.DrawRectangle(At(p, -2 * u, -2 * u), At(p, 2 * u, 2 * u));
        });
        strokes.Add({At(p, -2 * u, -2 * u), At(p, 2 * u, 2 * u)});
        strokes.Add({At(p, -2 * u, 2 * u), At(p, 2 * u, -2 * u)});
        break;
    case kMarkerArrowIn:
        // The tip stops 2 units left of the point, leaving the point itself free.
        strokes.Add({At(p, -7 * u, 0), At(p, -2 * u, 0)});
        strokes.Add({At(p, -2 * u, 0), At(p, -4 * u, -3 * u)});
        strokes.Add({At(p, -2 * u, 0), At(p, -4 * u, 3 * u)});
        break;
    case kMarkerHexagon22:
    case kMarkerHexagon23:
        strokes.Add({At(p, 0, 2 * u), At(p, -2 * u, u), At(p, -2 * u, -u), At(p, 0, -2 * u),
                    At(p, 2 * u, -u), At(p, 2 * u, u), At(p, 0, 2 * u)});
        break;
    case kMarkerCircle24:
    case kMarkerCircle25:
    case kMarkerCircle26:
    case kMarkerCircle29:
    case kMarkerCircle30:
        // Sets the shared symbol size and leaves it so, which affects a later DrawPointSymbol
        // unless a size is selected again.
        m_symbolSize = 2 * m_symbolUnit;
        DrawSymbolCircle(p);
        return;
    case kMarkerBarAcross: strokes.Add({At(p, -2 * u, 0), At(p, 2 * u, 0)}); break;
    case kMarkerBarUp: strokes.Add({At(p, 0, -2 * u), At(p, 0, 2 * u)}); break;
    case kMarkerTriangle:
        // Starts at the middle of the base and passes the right corner twice to close the outline.
        // The apex height is cut before it is added, so a unit of 3 gives 7 wherever the point
        // lies.
        strokes.Add({At(p, 0, -u), At(p, 2 * u, -u), At(p, 0, std::trunc(2.5 * u)),
                    At(p, -2 * u, -u), At(p, 2 * u, -u)});
        break;
    case kMarkerArrowOut:
        strokes.Add({At(p, 0, 0), At(p, 6 * u, 0)});
        strokes.Add({At(p, 0, 0), At(p, u, -u)});
        strokes.Add({At(p, 0, 0), At(p, u, u)});
        break;
    case kMarkerTriangleUp:
        strokes.Add({At(p, -4 * u, -2 * u), At(p, 4 * u, -2 * u), At(p, 0, 4 * u),
                    At(p, -4 * u, -2 * u)});
        break;
    case kMarkerTriangleDown:
        strokes.Add({At(p, -4 * u, 2 * u), At(p, 4 * u, 2 * u), At(p, 0, -4 * u),
                    At(p, -4 * u, 2 * u)});
        break;
    case kMarkerRedDisc: {
        // Replaces the unit and size for good; only the brush is restored below. Other markers
        // drawn afterwards need ComputeSymbolUnit called again for their own size.
        ComputeSymbolUnit(kRedDiscMm);
        const std::optional<uint32_t> previous = m_brush;
        SelectBrush(kRed);
        // Goes through the clip test there, so a disc centred outside the clip is not drawn.
        DrawPointSymbol(x, y);
        SelectBrush(previous);
        return;
    }
    case kMarkerCross:
        strokes.Add({At(p, -u, -u), At(p, u, u)});
        strokes.Add({At(p, -u, u), At(p, u, -u)});
        break;
    default: return;
    }
    OnBoth([&](Painter& painter) {
        strokes.ForEach(
            [&](std::span<const PainterPoint> stroke) { painter.DrawPolyline(stroke); });
    });
}

int16_t CCadView::AddVisiblePointHead(double x, double y, FontPointList& list) {
    if (m_clipRect->ClassifyPoint(x, y) == kClipOutside) return 0;
    // Points go in at the front, so the list ends up in the reverse of the order they were added.
    list.insert(list.begin(), FontPoint(x, y));
    return 1;
}

int16_t CCadView::AddVisiblePointTail(double x, double y, FontPointList& list) {
    if (m_clipRect->ClassifyPoint(x, y) == kClipOutside) return 0;
    list.emplace_back(x, y);
    return 1;
}

// Does no clipping: points refused by the two methods above are simply absent, and their
// neighbours are joined directly. The result is 1 even when fewer than two points leave nothing to
// draw.
int16_t CCadView::DrawPointList(const FontPointList& list) {
    std::vector<PainterPoint> points;
    points.reserve(list.size());
    for (const FontPoint& point : list) {
        PainterPoint p;
        WorldToScreen(point.GetX(), point.GetY(), p);
        points.push_back(p);
    }
    if (points.size() >= 2) OnBoth([&](Painter& p) { p.DrawPolyline(points); });
    return 1;
}
