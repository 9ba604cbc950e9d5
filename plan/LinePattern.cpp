#include "plan/LinePattern.h"

#include <cmath>
#include <cstddef>

#include "compute/AngleMath.h"
#include "model/ActiveView.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kTwoPi = 6.283185307179586;
// 5 pi / 2 as the program has always written it (7.85398163 would be
// exact); lines with a bearing past east turn their ticks and arrows by it.
constexpr double kFiveHalfPi = 7.85398634;

struct Vec {
    double x;
    double y;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
Vec operator/(Vec a, double k) { return {a.x / k, a.y / k}; }
double Distance(Vec a, Vec b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Screen units (world metres) per tenth of a millimetre on paper: the scale
// of the drawing shown / 10000, the scale read unsigned as the devices read
// it (1000 with no drawing window).
double ScreenFactor() {
    return static_cast<uint16_t>(TheDrawingView().GetPlanScale()) / 10000.0;
}

// Paper millimetres in the units of a surface.
double MillimetreUnit(PatternSurface surface) {
    return surface == kSurfaceScreen ? 10.0 * ScreenFactor() : 10.0;
}

// One surface's pieces in its own units (world or device).
struct Pieces {
    std::array<double, kMaxPatternPieces> length{};
    int last = 0;  // index of the last piece, a gap
    double period = 0.0;
    double endMark = 0.0;
};

bool PiecesOf(int32_t type, PatternSurface surface, bool polyline, Pieces& out) {
    const LinePatternRow* row = FindLinePatternRow(type);
    if (!row) return false;
    if (surface == kSurfacePrinter && polyline && !row->printerPolyline) return false;
    const bool screen = surface == kSurfaceScreen;
    const PatternPieces& table = screen ? row->screen : row->printer;
    const double unit = screen ? ScreenFactor() : 1.0;
    for (int i = 0; i < table.count; ++i) out.length[i] = table.pieces[i] * unit;
    out.last = table.count - 1;
    out.period = table.period * unit;
    if (screen && row->screenEndMarkInWorldUnits)
        out.endMark = kWorldEndMark;
    else
        out.endMark = (polyline ? table.polylineEndMark : table.segmentEndMark) * unit;
    return true;
}

// Ticks of a type in a surface's units.
struct Ticks {
    double first = 0.0;
    double spacing = 0.0;
    double angle = 0.0;
    double from = 0.0;
    double to = 0.0;
};

bool TicksOf(int32_t type, PatternSurface surface, Ticks& out) {
    const LineTickRow* row = FindLineTickRow(type);
    if (!row) return false;
    const bool screen = surface == kSurfaceScreen;
    const double unit = screen ? ScreenFactor() : 1.0;
    out.first = row->first * unit;
    out.spacing = row->spacing * unit;
    out.angle = screen ? row->screenAngle : row->printerAngle;
    out.from = row->from * unit;
    out.to = row->to * unit;
    return true;
}

double FoldIntoTurn(double angle) {
    while (angle < 0.0) angle += kTwoPi;
    while (angle > kTwoPi) angle -= kTwoPi;
    return angle;
}

// The angle of the line from p to q, counter-clockwise from east, from its
// grid bearing.
double MathAngle(Vec p, Vec q) {
    const double bearing = BearingRadians(p.x, p.y, q.x, q.y);
    return bearing <= kHalfPi ? kHalfPi - bearing : kFiveHalfPi - bearing;
}

// The direction of the line from p to q turned clockwise by `angle`.
Vec TickDirection(Vec p, Vec q, double angle) {
    const double turn = FoldIntoTurn(angle - MathAngle(p, q));
    return {std::cos(turn), -std::sin(turn)};
}

// The lists are filled through one of these, by surface.
struct ScreenSink {
    LinePattern& pattern;
    void operator()(uint8_t pen, Vec p) const { pattern.AddScreenPoint(pen, p.x, p.y); }
};
struct PlotSink {
    LinePattern& pattern;
    void operator()(uint8_t pen, Vec p) const { pattern.AddPlotPoint(pen, p.x, p.y); }
};

template <class Add>
void AddStroke(const Add& add, Vec from, Vec to) {
    add(kPenMoveTo, from);
    add(kPenDrawTo, to);
}

// A line left as one stroke: too short for a period, or not to be laid out.
template <class Add>
int16_t LaySolid(const Add& add, Vec p1, Vec p2) {
    AddStroke(add, p1, p2);
    return kFailed;
}

// Whole periods of a line of `length`, or a negative value when none can be
// laid out: a period that is not positive, a length that is not finite, or
// more periods than the lists may take.
double CountPeriods(double length, double period) {
    if (!(period > 0.0)) return -1.0;
    const double periods = length / period;
    if (!(periods <= kMaxPatternPeriods)) return -1.0;
    return std::trunc(periods);
}

// The dashes of `n` whole periods from `origin` + offset along `dir`.
template <class Add>
void LayPeriods(const Add& add, const Pieces& p, Vec origin, Vec dir, double offset, double n) {
    for (double i = 0; i < n; ++i) {
        const double base = offset + i * p.period;
        double start = base;
        for (int k = 0; k < p.last; k += 2) {
            const double end = start + p.length[k];
            AddStroke(add, origin + start * dir, origin + end * dir);
            start = end + p.length[k + 1];
        }
    }
}

template <class Add>
void LayTicks(const Add& add, const Ticks& t, Vec p1, Vec p2) {
    const double length = Distance(p1, p2);
    if (!(length > 0.0) || !(t.first <= length)) return;
    const double n = CountPeriods(length - t.first, t.spacing);
    if (n < 0.0) return;
    const Vec u = (p2 - p1) / length;
    const Vec across = TickDirection(p1, p2, t.angle);
    for (double i = 0; i <= n; ++i) {
        const Vec base = p1 + (t.first + i * t.spacing) * u;
        AddStroke(add, base + t.from * across, base + t.to * across);
    }
}

template <class Add>
int16_t LaySegment(const Add& add, const Pieces& p, Vec p1, Vec p2) {
    const double length = Distance(p1, p2);
    const double n = CountPeriods(length, p.period);
    if (n < 1.0) return LaySolid(add, p1, p2);

    // Along the segment from P1; the end mark runs back from P2. Divided,
    // not multiplied by the inverse, so a device line along an axis has
    // whole-unit dashes.
    const Vec u = (p2 - p1) / length;
    LayPeriods(add, p, p1, u, 0.0, n);

    // The rest after the whole periods: its dashes, the one that passes the
    // end cut there. The final gap is never reached.
    const double base = n * p.period;
    const double rest = length - base;
    double sum = 0.0;
    for (int k = 0; k < p.last; ++k) {
        const double start = sum;
        sum += p.length[k];
        const bool dash = k % 2 == 0;
        if (sum <= rest) {
            if (dash) AddStroke(add, p1 + (base + start) * u, p1 + (base + sum) * u);
            continue;
        }
        if (dash) AddStroke(add, p1 + (base + start) * u, p1 + (base + rest) * u);
        break;
    }

    AddStroke(add, p2, p2 - p.endMark * u);
    return kDone;
}

// Barbs of `size` at q toward p, 45 degrees either side of the bearing from
// q to p.
template <class Add>
void LayArrowHead(const Add& add, Vec p, Vec q, double size) {
    const double bearing = BearingRadians(q.x, q.y, p.x, p.y);
    for (double side : {-kQuarterPi, kQuarterPi}) {
        const double barb = FoldIntoTurn(bearing + side);
        AddStroke(add, q, q + size * Vec{std::sin(barb), std::cos(barb)});
    }
}

// The return arrow from p1 toward p2 in a frame of paper millimetres
// (`unit` surface units each): the shaft with its head, then the hook.
template <class Add>
void LayReturnArrow(const Add& add, Vec p1, Vec p2, double unit) {
    const double m = MathAngle(p1, p2);
    const Vec a = unit * Vec{std::cos(m), std::sin(m)};
    const Vec b = unit * Vec{-std::sin(m), std::cos(m)};
    auto at = [&](ArrowFramePoint f) { return p1 + f.a * a + f.b * b; };

    const Vec shaftEnd = at({kReturnArrowShaft, 0.0});
    AddStroke(add, p1, shaftEnd);
    LayArrowHead(add, p1, shaftEnd, kReturnArrowHead * unit);

    add(kPenMoveTo, at(kReturnArrowHook[0]));
    for (size_t i = 1; i < kReturnArrowHook.size(); ++i) add(kPenDrawTo, at(kReturnArrowHook[i]));
    LayArrowHead(add, at(kReturnArrowHook[kReturnArrowHook.size() - 2]),
                 at(kReturnArrowHook.back()), kReturnArrowHead * unit);
}

// A return-arrow segment: the arrow whatever the length, but a segment
// without direction, or an arrow of no size (a drawing scale of 0), stays
// one stroke.
template <class Add>
int16_t LayReturnArrowSegment(const Add& add, Vec p1, Vec p2, double unit) {
    const double length = Distance(p1, p2);
    if (!(length > 0.0) || !std::isfinite(length) || !(unit > 0.0)) return LaySolid(add, p1, p2);
    LayReturnArrow(add, p1, p2, unit);
    return kDone;
}

template <class Add>
int16_t PatternSegment(const Add& add, int32_t type, PatternSurface surface, Vec p1, Vec p2) {
    if (type == kLineTypeReturnArrow)
        return LayReturnArrowSegment(add, p1, p2, MillimetreUnit(surface));
    Pieces pieces;
    if (!PiecesOf(type, surface, false, pieces)) return kFailed;
    if (LaySegment(add, pieces, p1, p2) != kDone) return kFailed;
    Ticks ticks;
    if (TicksOf(type, surface, ticks)) LayTicks(add, ticks, p1, p2);
    return kDone;
}

// ---- Polylines

// The pattern walks on from vertex to vertex: a piece that passes a vertex
// is cut there and its rest carried to the next segment, where a dash goes
// on from the vertex in the same stroke, so it bends there.
template <class Add>
class PolylineWalk {
public:
    PolylineWalk(const Add& add, const Pieces& pieces) : m_add(add), m_p(pieces) {}

    // One segment of non-zero length.
    void Segment(Vec s, Vec e, double length) {
        const Vec u = (e - s) / length;
        double offset = 0.0;
        if (m_carrying) {
            // The rest of the carried piece, then the rest of its period.
            offset = Walk(s, e, u, 0.0, m_piece, m_carry, length);
            if (m_carrying) return;
        }
        const double left = length - offset;
        const double n = std::trunc(left / m_p.period);
        LayPeriods(m_add, m_p, s, u, offset, n);
        const double base = offset + n * m_p.period;
        Walk(s, e, u, base, 0, m_p.length[0], left - n * m_p.period);
    }

private:
    // Lays pieces `first` .. last (the final gap included) from `from` along
    // the segment, the first of them `firstLength` long, within `room`.
    // The piece that passes the room is cut at the segment's end and its
    // rest carried. Answers the offset where the period ended.
    double Walk(Vec s, Vec e, Vec u, double from, int first, double firstLength, double room) {
        const bool goesOn = m_carrying;  // a carried dash is already drawing
        double sum = 0.0;
        for (int k = first; k <= m_p.last; ++k) {
            const double start = sum;
            sum += k == first ? firstLength : m_p.length[k];
            const bool dash = k % 2 == 0;
            const bool continued = goesOn && k == first;
            if (sum <= room) {
                if (!dash) continue;
                if (!continued) m_add(kPenMoveTo, s + (from + start) * u);
                m_add(kPenDrawTo, s + (from + sum) * u);
                continue;
            }
            if (dash) {
                if (!continued) m_add(kPenMoveTo, s + (from + start) * u);
                m_add(kPenDrawTo, e);
            }
            m_carrying = true;
            m_piece = k;
            m_carry = sum - room;
            return from + room;
        }
        m_carrying = false;
        return from + sum;
    }

    const Add& m_add;
    const Pieces& m_p;
    bool m_carrying = false;
    int m_piece = 0;
    double m_carry = 0.0;
};

// Visits each segment of non-zero length: from the last vertex kept to the
// next one at a distance. A repeated vertex (or one without coordinates)
// is passed over, so the line goes on as if it were not there.
template <class Visit>
void ForEachSegment(std::span<const Vec> points, Visit visit) {
    if (points.empty()) return;
    Vec s = points[0];
    for (size_t i = 1; i < points.size(); ++i) {
        const double length = Distance(s, points[i]);
        if (!(length > 0.0)) continue;
        visit(s, points[i], length);
        s = points[i];
    }
}

template <class Add>
void LayPolylineTicks(const Add& add, const Ticks& t, std::span<const Vec> points) {
    double due = t.first;  // distance to the next tick
    ForEachSegment(points, [&](Vec s, Vec e, double length) {
        // A segment shorter than the distance due takes its length off it;
        // starting the spacing afresh there would lose every tick along a
        // line of short segments (a digitised curve).
        if (length < due) {
            due -= length;
            return;
        }
        const double n = CountPeriods(length - due, t.spacing);
        if (n < 0.0) return;
        const Vec u = (e - s) / length;
        const Vec across = TickDirection(s, e, t.angle);
        for (double i = 0; i <= n; ++i) {
            const Vec base = s + (due + i * t.spacing) * u;
            AddStroke(add, base + t.from * across, base + t.to * across);
        }
        due = t.spacing - (length - (due + n * t.spacing));
    });
}

template <class Add>
int16_t PatternPolyline(const Add& add, int32_t type, PatternSurface surface,
                        std::span<const Vec> points) {
    Pieces pieces;
    if (!PiecesOf(type, surface, true, pieces)) return kFailed;
    if (!(pieces.period > 0.0)) return kFailed;

    double total = 0.0;
    Vec lastStart{};
    Vec lastEnd{};
    ForEachSegment(points, [&](Vec s, Vec e, double length) {
        total += length;
        lastStart = s;
        lastEnd = e;
    });
    if (total == 0.0) return kDone;  // nothing with a direction to draw
    if (CountPeriods(total, pieces.period) < 0.0) return kFailed;

    PolylineWalk<Add> walk(add, pieces);
    ForEachSegment(points, [&](Vec s, Vec e, double length) { walk.Segment(s, e, length); });

    const double lastLength = Distance(lastStart, lastEnd);
    AddStroke(add, lastEnd, lastEnd - pieces.endMark * ((lastEnd - lastStart) / lastLength));

    Ticks ticks;
    if (TicksOf(type, surface, ticks)) LayPolylineTicks(add, ticks, points);
    return kDone;
}

std::vector<Vec> ToVecs(std::span<const RoutePoint> points) {
    std::vector<Vec> out;
    out.reserve(points.size());
    for (const RoutePoint& p : points) out.push_back({p.m_easting, p.m_northing});
    return out;
}

std::vector<Vec> ToVecs(std::span<const PatternPoint> points) {
    std::vector<Vec> out;
    out.reserve(points.size());
    for (const PatternPoint& p : points)
        out.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    return out;
}

Vec ToVec(int32_t x, int32_t y) { return {static_cast<double>(x), static_cast<double>(y)}; }

}  // namespace

int16_t LinePattern::DrawSegment(int32_t type, double x1, double y1, double x2, double y2) {
    return PatternSegment(ScreenSink{*this}, type, kSurfaceScreen, {x1, y1}, {x2, y2});
}

int16_t LinePattern::PlotSegment(int32_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return PatternSegment(PlotSink{*this}, type, kSurfacePrinter, ToVec(x1, y1), ToVec(x2, y2));
}

int16_t LinePattern::DrawPolyline(int32_t type, std::span<const RoutePoint> points) {
    const std::vector<Vec> vecs = ToVecs(points);
    return PatternPolyline(ScreenSink{*this}, type, kSurfaceScreen, vecs);
}

int16_t LinePattern::PlotPolyline(int32_t type, std::span<const PatternPoint> points) {
    const std::vector<Vec> vecs = ToVecs(points);
    return PatternPolyline(PlotSink{*this}, type, kSurfacePrinter, vecs);
}

int16_t LinePattern::GetSymbolPieces(int32_t type, std::array<double, kMaxPatternPieces>& pieces,
                                     int16_t& last, double& period, double& endMark) const {
    Pieces p;
    if (!PiecesOf(type, kSurfaceScreen, true, p)) return kFailed;
    pieces = p.length;
    last = static_cast<int16_t>(p.last);
    period = p.period;
    endMark = p.endMark;
    return kDone;
}

int16_t LinePattern::GetPlotPieces(int32_t type, std::array<int32_t, kMaxPatternPieces>& pieces,
                                   int16_t& last, int32_t& period, int32_t& endMark) const {
    Pieces p;
    if (!PiecesOf(type, kSurfacePrinter, true, p)) return kFailed;
    for (size_t i = 0; i < pieces.size(); ++i) pieces[i] = static_cast<int32_t>(p.length[i]);
    last = static_cast<int16_t>(p.last);
    period = static_cast<int32_t>(p.period);
    endMark = static_cast<int32_t>(p.endMark);
    return kDone;
}

void LinePattern::AddScreenPoint(uint8_t pen, double x, double y) {
    RoutePoint point(x, y);
    point.m_valid = pen;
    m_screenPoints.push_back(point);
}

void LinePattern::AddPlotPoint(uint8_t pen, double x, double y) {
    PatternPoint point(IntegerPart(x), IntegerPart(y));
    point.pen = pen;
    m_plotPoints.push_back(point);
}

void LinePattern::DrawTicks(int32_t type, double x1, double y1, double x2, double y2) {
    Ticks ticks;
    if (TicksOf(type, kSurfaceScreen, ticks)) LayTicks(ScreenSink{*this}, ticks, {x1, y1}, {x2, y2});
}

void LinePattern::PlotTicks(int32_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Ticks ticks;
    if (TicksOf(type, kSurfacePrinter, ticks))
        LayTicks(PlotSink{*this}, ticks, ToVec(x1, y1), ToVec(x2, y2));
}

void LinePattern::DrawPolylineTicks(int32_t type, std::span<const RoutePoint> points) {
    Ticks ticks;
    if (TicksOf(type, kSurfaceScreen, ticks)) LayPolylineTicks(ScreenSink{*this}, ticks, ToVecs(points));
}

void LinePattern::PlotPolylineTicks(int32_t type, std::span<const PatternPoint> points) {
    Ticks ticks;
    if (TicksOf(type, kSurfacePrinter, ticks)) LayPolylineTicks(PlotSink{*this}, ticks, ToVecs(points));
}

void LinePattern::DrawReturnArrow(double x1, double y1, double x2, double y2) {
    LayReturnArrow(ScreenSink{*this}, {x1, y1}, {x2, y2}, MillimetreUnit(kSurfaceScreen));
}

void LinePattern::PlotReturnArrow(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    LayReturnArrow(PlotSink{*this}, ToVec(x1, y1), ToVec(x2, y2), MillimetreUnit(kSurfacePrinter));
}

void LinePattern::AddArrowHead(PatternSurface surface, double px, double py, double qx, double qy,
                               double size) {
    if (surface == kSurfaceScreen)
        LayArrowHead(ScreenSink{*this}, {px, py}, {qx, qy}, size);
    else
        LayArrowHead(PlotSink{*this}, {px, py}, {qx, qy}, size);
}
