#include "drawing/GeometryObj.h"

#include <cmath>
#include <utility>

namespace {
// Below this the segments count as parallel.
constexpr double kParallel = 1e-10;
}  // namespace

int16_t IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3,
                          double x4, double y4, double& x, double& y) {
    const double d1x = x2 - x1;
    const double d1y = y2 - y1;
    const double d2x = x4 - x3;
    const double d2y = y4 - y3;
    const double det = d2x * d1y - d2y * d1x;
    if (std::fabs(det) < kParallel) return 0;
    const double qpx = x3 - x1;
    const double qpy = y3 - y1;
    const double t = (d2x * qpy - d2y * qpx) / det;
    if (t < 0.0 || t > 1.0) return 0;
    const double u = (d1x * qpy - d1y * qpx) / det;
    if (u < 0.0 || u > 1.0) return 0;
    x = x1 + t * d1x;
    y = y1 + t * d1y;
    return 1;
}

Geo* GeometryObj::AddElement(std::unique_ptr<Geo> element) {
    if (!element) return nullptr;
    m_elements.push_back(std::move(element));
    return m_elements.back().get();
}

GLine* GeometryObj::AddWorkSegment(double x1, double y1, double x2, double y2) {
    auto line = std::make_unique<GLine>();
    if (!line->SetSegment(x1, y1, x2, y2)) return nullptr;
    GLine* added = line.get();
    m_elements.push_back(std::move(line));
    return added;
}

int16_t GeometryObj::IntersectSegments(const GLine& l1, const GLine& l2, double& x, double& y) {
    return ::IntersectSegments(l1.GetX1(), l1.GetY1(), l1.GetX2(), l1.GetY2(), l2.GetX1(),
                               l2.GetY1(), l2.GetX2(), l2.GetY2(), x, y);
}
