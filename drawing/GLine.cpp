#include "drawing/GLine.h"

#include <algorithm>
#include <cmath>

namespace {
// Points closer than 1e-5 m make no line.
constexpr double kMinSquaredLength = 1e-10;
}  // namespace

int16_t GLine::SetSegment(double x1, double y1, double x2, double y2) {
    const double ex = x2 - x1;
    const double ey = y2 - y1;
    const double q = ex * ex + ey * ey;
    if (q < kMinSquaredLength) return 0;
    const double k = 1.0 / std::sqrt(q);
    m_type = kGeoLine;
    m_limited = 1;
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    m_a = -ey * k;
    m_b = ex * k;
    m_c = k * (x1 * y2 - x2 * y1);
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

int16_t GLine::IsWithinSegmentBox(double x, double y) const {
    return std::min(m_x1, m_x2) <= x && x <= std::max(m_x1, m_x2) &&
           std::min(m_y1, m_y2) <= y && y <= std::max(m_y1, m_y2);
}
