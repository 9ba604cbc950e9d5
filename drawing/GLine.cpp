#include "drawing/GLine.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "compute/AngleMath.h"
#include "drawing/GeometryObj.h"
#include "drawing/GraphicContainer.h"
#include "output/OutputDevice.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(Geo, CObject, 1)
IMPLEMENT_SERIAL(GLine, Geo, 1)
IMPLEMENT_SERIAL(GCircle, Geo, 1)

namespace {
// Points closer than 1e-5 m make no line.
constexpr double kMinSquaredLength = 1e-10;
// Below this a coefficient counts as zero when the line is clipped.
constexpr double kClipZero = 1e-10;
// Above this |b| the line is not treated as vertical.
constexpr double kNotVertical = 9.36e-8;
// A point this close to the line lies on it.
constexpr double kOnLine = 1e-10;
// Segments shorter than this (squared) are tested against their first end.
constexpr double kMinSquaredHitLength = 1e-11;

// Refuses a damaged element: a NaN or infinity snapped into a drawing point
// would reach the cell index.
void CheckFinite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v))
            throw ArchiveError(ArchiveError::Kind::BadClass,
                               "construction element with a value that is not a number");
    }
}

// The construction geometry of the drawing shown, or null without one.
GeometryObj* ShownGeometry() {
    GraphicContainer* drawing = TheDrawingView().GetGraphicContainer();
    return drawing ? &drawing->GetGeometry() : nullptr;
}
}  // namespace

// ---- Geo

void Geo::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_type << m_reserved << m_limited;
    } else {
        ar >> m_type >> m_reserved >> m_limited;
    }
}

void Geo::CheckLoadedType(int32_t expected) const {
    if (m_type != expected)
        throw ArchiveError(ArchiveError::Kind::BadClass,
                           "construction element whose type does not match its class");
}

// ---- GLine

int16_t GLine::SetNormalFromPoints(double x1, double y1, double x2, double y2) {
    const double ex = x2 - x1;
    const double ey = y2 - y1;
    const double q = ex * ex + ey * ey;
    if (q < kMinSquaredLength) return 0;
    const double k = 1.0 / std::sqrt(q);
    m_type = kGeoLine;
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    m_a = -ey * k;
    m_b = ex * k;
    m_c = k * (x1 * y2 - x2 * y1);
    return 1;
}

int16_t GLine::SetThroughPoints(double x1, double y1, double x2, double y2) {
    if (!SetNormalFromPoints(x1, y1, x2, y2)) return 0;
    ClipToExtent();
    DeriveFootAndDirection();
    return 1;
}

int16_t GLine::SetPointBearing(double x, double y, double bearing) {
    return SetThroughPoints(x, y, x + 1000.0 * std::sin(bearing), y + 1000.0 * std::cos(bearing));
}

int16_t GLine::SetSegment(double x1, double y1, double x2, double y2) {
    if (!SetNormalFromPoints(x1, y1, x2, y2)) return 0;
    m_limited = 1;
    DeriveFootAndDirection();
    return 1;
}

int16_t GLine::SetFromNormalForm(double a, double b, double c) {
    m_type = kGeoLine;
    m_a = a;
    m_b = b;
    m_c = c;
    ClipToExtent();
    DeriveFootAndDirection();
    return 1;
}

void GLine::DeriveFootAndDirection() {
    const double w = 1.0 / (m_a * m_a + m_b * m_b);
    m_footX = -m_c * w * m_a;
    m_footY = -m_c * w * m_b;
    const double s = std::sqrt(w);
    m_dx = s * m_b;
    m_dy = -s * m_a;
}

int16_t GLine::ClipToExtent() {
    m_limited = 0;
    GeometryObj* geometry = ShownGeometry();
    if (!geometry) return 0;
    // Fitting re-clips the unlimited lines only once the extent is set, so
    // this cannot recurse; without a view transform it stays unset.
    if (!geometry->IsExtentSet()) geometry->FitToViewExtent();
    return ClipTo(*geometry);
}

int16_t GLine::ClipTo(const GeometryObj& geometry) {
    m_limited = 0;
    if (!geometry.IsExtentSet()) return 0;
    double xMin, yMin, xMax, yMax;
    geometry.GetExtent(xMin, yMin, xMax, yMax);

    double px[2] = {0.0, 0.0};
    double py[2] = {0.0, 0.0};
    int found = 0;
    auto keep = [&](double x, double y, bool inside) {
        if (found == 2 || !inside) return;
        px[found] = x;
        py[found] = y;
        ++found;
    };
    // Borders in this order; the first two crossings are kept, so a line
    // through a corner may keep the same point twice.
    for (double x : {xMin, xMax}) {
        const double y = std::fabs(m_b) >= kClipZero ? -(m_a * x + m_c) / m_b : yMin - 1.0;
        keep(x, y, yMin <= y && y <= yMax);
    }
    for (double y : {yMin, yMax}) {
        const double x = std::fabs(m_a) >= kClipZero ? -(m_b * y + m_c) / m_a : xMin - 1.0;
        keep(x, y, xMin <= x && x <= xMax);
    }
    if (found < 2) return 0;
    m_x1 = px[0];
    m_y1 = py[0];
    m_x2 = px[1];
    m_y2 = py[1];
    return 1;
}

void GLine::LimitTo(double x1, double y1, double x2, double y2) {
    Draw(kRasterErase);
    m_limited = 1;
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    Draw(kRasterDraw);
}

void GLine::Draw(int16_t rasterMode) const {
    OutputDevice& device = theOutputDevice();
    device.SetRasterMode(rasterMode);
    device.SetPen(kGeometryColour, kGeometryPenStyle, kGeometryPenWidth, 0);
    device.DrawLine(m_x1, m_y1, m_x2, m_y2);
}

int16_t GLine::HitTest(double x, double y, double tolerance) const {
    const double ex = m_x2 - m_x1;
    const double ey = m_y2 - m_y1;
    double rx = m_x1 - x;
    double ry = m_y1 - y;
    const double q = ex * ex + ey * ey;
    if (q >= kMinSquaredHitLength) {
        const double t = std::clamp(-(ex * rx + ey * ry) / q, 0.0, 1.0);
        rx += t * ex;
        ry += t * ey;
    }
    return std::sqrt(rx * rx + ry * ry) < tolerance ? 1 : 0;
}

int16_t GLine::PassesThrough(double x, double y) const {
    if (std::fabs(m_b) > kNotVertical) {
        const double yOn = -(m_a * x + m_c) / m_b;
        return std::fabs(y - yOn) < kOnLine ? 1 : 0;
    }
    const double xOn = std::fabs(m_a) < kClipZero ? m_footX : -(m_b * y + m_c) / m_a;
    return std::fabs(x - xOn) < kOnLine ? 1 : 0;
}

void GLine::ProjectPoint(double& x, double& y, int16_t mode) const {
    if (std::fabs(m_b) > kNotVertical && mode == 1) {
        y = -(m_a * x + m_c) / m_b;
        return;
    }
    x = std::fabs(m_a) < kClipZero ? m_footX : -(m_b * y + m_c) / m_a;
}

int16_t GLine::IsWithinSegmentBox(double x, double y) const {
    // A micrometre of slack: a point computed on a level or upright segment
    // (a box of no height or width) strays from it by rounding alone.
    constexpr double kSlack = 1e-6;
    return std::min(m_x1, m_x2) - kSlack <= x && x <= std::max(m_x1, m_x2) + kSlack &&
           std::min(m_y1, m_y2) - kSlack <= y && y <= std::max(m_y1, m_y2) + kSlack;
}

void GLine::Serialize(Archive& ar) {
    Geo::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_x1 << m_y1 << m_x2 << m_y2 << m_a << m_b << m_c << m_footX << m_footY << m_dx
           << m_dy;
    } else {
        CheckLoadedType(kGeoLine);
        ar >> m_x1 >> m_y1 >> m_x2 >> m_y2 >> m_a >> m_b >> m_c >> m_footX >> m_footY >> m_dx >>
            m_dy;
        CheckFinite({m_x1, m_y1, m_x2, m_y2, m_a, m_b, m_c, m_footX, m_footY, m_dx, m_dy});
    }
}

// ---- GCircle

int16_t GCircle::Set(double cx, double cy, double radius) {
    m_type = kGeoCircle;
    m_cx = cx;
    m_cy = cy;
    m_radius = radius;
    ClearLimits();
    return 1;
}

void GCircle::SetLimits(double x1, double y1, double x2, double y2) {
    m_limited = 1;
    m_limitX1 = x1;
    m_limitY1 = y1;
    m_limitX2 = x2;
    m_limitY2 = y2;
}

void GCircle::ClearLimits() {
    m_limited = 0;
    m_limitX1 = m_limitY1 = m_limitX2 = m_limitY2 = 0.0;
}

int16_t GCircle::IsOnArc(double x, double y) const {
    if (!m_limited) return 1;
    const double s = BearingRadians(m_cx, m_cy, m_limitX1, m_limitY1);
    const double e = BearingRadians(m_cx, m_cy, m_limitX2, m_limitY2);
    const double p = BearingRadians(m_cx, m_cy, x, y);
    // Bearings run clockwise, the arc anticlockwise from s to e.
    if (s >= e) return (e <= p && p <= s) ? 1 : 0;
    return (p <= s || p >= e) ? 1 : 0;
}

int16_t GCircle::HitTest(double x, double y, double tolerance) const {
    const double d = std::hypot(x - m_cx, y - m_cy);
    return std::fabs(d - m_radius) < tolerance && IsOnArc(x, y) ? 1 : 0;
}

void GCircle::Draw(int16_t rasterMode) const {
    OutputDevice& device = theOutputDevice();
    device.SetRasterMode(rasterMode);
    device.SetPen(kGeometryColour, kGeometryPenStyle, kGeometryPenWidth, 0);
    device.DrawArc(m_cx, m_cy, m_radius, m_limitX1, m_limitY1, m_limitX2, m_limitY2);
}

void GCircle::Serialize(Archive& ar) {
    Geo::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_cx << m_cy << m_radius << m_limitX1 << m_limitY1 << m_limitX2 << m_limitY2;
    } else {
        CheckLoadedType(kGeoCircle);
        ar >> m_cx >> m_cy >> m_radius >> m_limitX1 >> m_limitY1 >> m_limitX2 >> m_limitY2;
        CheckFinite({m_cx, m_cy, m_radius, m_limitX1, m_limitY1, m_limitX2, m_limitY2});
    }
}
