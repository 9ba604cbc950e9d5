// Intersections of work elements and the search for the crossing nearest
// to a pick.

#include <cmath>

#include "drawing/GeometryObj.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"

namespace {
// Below these the quantities count as zero.
constexpr double kZero = 1e-10;

// Marks both points as absent before any early return, so that a caller can tell an unset second
// point from a computed one.
void ClearOutputs(double& x1, double& y1, double& x2, double& y2, int16_t& count) {
    x1 = y1 = x2 = y2 = kNoIntersection;
    count = 0;
}

// A real crossing may share one coordinate with the mark; only both together mean that there is no
// point.
bool IsFound(double x, double y) { return x != kNoIntersection || y != kNoIntersection; }

// The comparison is strict, so a point exactly at the tolerance is not near, and a tolerance of 0
// matches nothing.
bool Near(double x, double y, double px, double py, double tolerance) {
    return std::hypot(x - px, y - py) < tolerance;
}
}  // namespace

int16_t GeometryObj::IntersectSegments(const GLine& l1, const GLine& l2, double& x, double& y) {
    return ::IntersectSegments(l1.GetX1(), l1.GetY1(), l1.GetX2(), l1.GetY2(), l2.GetX1(),
                               l2.GetY1(), l2.GetX2(), l2.GetY2(), x, y);
}

// Adding the type codes makes the order of the elements irrelevant. For a circle the answer 1
// means only that the full curves meet; count says how many of the crossings are accepted, and it
// can be 0.
int16_t GeometryObj::Intersect(const Geo& e1, const Geo& e2, double& x1, double& y1, double& x2,
                               double& y2, int16_t& count) {
    ClearOutputs(x1, y1, x2, y2, count);
    // Dispatched on the type codes; an element whose class disagrees with
    // its code meets nothing.
    switch (e1.GetType() + e2.GetType()) {
    case kGeoLine + kGeoLine: {
        const auto* l1 = dynamic_cast<const GLine*>(&e1);
        const auto* l2 = dynamic_cast<const GLine*>(&e2);
        if (!l1 || !l2 || !IntersectSegments(*l1, *l2, x1, y1)) return 0;
        count = 1;
        return 1;
    }
    case kGeoLine + kGeoCircle: {
        const bool lineFirst = e1.GetType() == kGeoLine;
        const auto* line = dynamic_cast<const GLine*>(lineFirst ? &e1 : &e2);
        const auto* circle = dynamic_cast<const GCircle*>(lineFirst ? &e2 : &e1);
        if (!line || !circle) return 0;
        return IntersectLineCircle(*line, *circle, x1, y1, x2, y2, count);
    }
    case kGeoCircle + kGeoCircle: {
        const auto* c1 = dynamic_cast<const GCircle*>(&e1);
        const auto* c2 = dynamic_cast<const GCircle*>(&e2);
        if (!c1 || !c2) return 0;
        return IntersectCircles(*c1, *c2, x1, y1, x2, y2, count);
    }
    default:
        return 0;
    }
}

// Solves for t along the line's direction, starting at its foot. With foot (0, 0), direction (2,
// 0) and a circle of radius 5 about (3, 0), q is 4, h is 100 and dot is 6, so t is -1 and 4 and
// the points are (-2, 0) and (8, 0).
int16_t GeometryObj::IntersectLineCircle(const GLine& line, const GCircle& circle, double& x1,
                                         double& y1, double& x2, double& y2, int16_t& count) {
    ClearOutputs(x1, y1, x2, y2, count);
    double dx, dy, fx, fy;
    line.GetDirection(dx, dy);
    line.GetFoot(fx, fy);
    const double q = dx * dx + dy * dy;
    // A line without length has no direction, and q is a divisor below.
    if (q < kZero) return 0;
    const double r = circle.GetRadius();
    const double ex = circle.GetCentreX() - fx;
    const double ey = circle.GetCentreY() - fy;
    const double cross = dx * ey - dy * ex;
    const double h = q * r * r - cross * cross;
    // A clearly negative h means the line passes outside the circle. Values between -kZero and
    // kZero count as touching, so rounding does not lose a tangent and sqrt is not given a
    // negative number.
    if (h < -kZero) return 0;
    const double dot = dx * ex + dy * ey;
    auto within = [&](double x, double y) {
        return line.IsWithinSegmentBox(x, y) && circle.IsOnArc(x, y);
    };
    if (h >= kZero) {
        const double root = std::sqrt(h);
        const double t1 = (dot - root) / q;
        const double t2 = (dot + root) / q;
        x1 = fx + t1 * dx;
        y1 = fy + t1 * dy;
        x2 = fx + t2 * dx;
        y2 = fy + t2 * dy;
        // Both points stay in the outputs even when one lies beyond the line's limits or off the
        // arc; only count leaves it out.
        count = static_cast<int16_t>(within(x1, y1) + within(x2, y2));
    } else {
        // Touching: one point.
        const double t = dot / q;
        x1 = fx + t * dx;
        y1 = fy + t * dy;
        count = within(x1, y1) ? 1 : 0;
    }
    return 1;
}

// Finds the point where the common chord cuts the line of centres, then steps sideways to both
// crossings. For radii 5 about (0, 0) and (6, 0), d is 36, m is 2304, k is 0.5 and s is 2/3, which
// gives (3, 4) and (3, -4).
int16_t GeometryObj::IntersectCircles(const GCircle& c1, const GCircle& c2, double& x1,
                                      double& y1, double& x2, double& y2, int16_t& count) {
    ClearOutputs(x1, y1, x2, y2, count);
    const double ex = c2.GetCentreX() - c1.GetCentreX();
    const double ey = c2.GetCentreY() - c1.GetCentreY();
    const double d = ex * ex + ey * ey;
    if (d < kZero) return 0;  // concentric
    const double g = c2.GetRadius() * c2.GetRadius();
    const double h = c1.GetRadius() * c1.GetRadius();
    const double l = g - h;
    const double m = d * 2.0 * (g + h) - d * d - l * l;
    // Negative m means the circles lie apart or one lies inside the other.
    if (m < -kZero) return 0;
    const double k = 0.5 - l * (0.5 / d);
    const double ox = c1.GetCentreX() + k * ex;
    const double oy = c1.GetCentreY() + k * ey;
    if (m < kZero) {
        // Touching: the arcs are not tested.
        x1 = ox;
        y1 = oy;
        count = 1;
        return 1;
    }
    const double s = std::sqrt(m) * 0.5 / d;
    x1 = ox - ey * s;
    y1 = oy + ex * s;
    x2 = ox + ey * s;
    y2 = oy - ex * s;
    auto onBoth = [&](double x, double y) { return c1.IsOnArc(x, y) && c2.IsOnArc(x, y); };
    count = static_cast<int16_t>(onBoth(x1, y1) + onBoth(x2, y2));
    return 1;
}

int16_t GeometryObj::NearestIntersection(double x, double y, int16_t mode, double tolerance,
                                         double& ix, double& iy) {
    // Only the first two elements near the point are tried.
    const Geo* e1 = FindFirstNear(x, y, mode, tolerance);
    if (!e1) return 0;
    // Takes no position of its own: it continues the search FindFirstNear began, so no other
    // search may run between the two calls.
    const Geo* e2 = FindNextNear(mode);
    if (!e2) return 0;
    double x1, y1, x2, y2;
    int16_t count = 0;
    if (!Intersect(*e1, *e2, x1, y1, x2, y2, count)) return 0;
    const int types = e1->GetType() + e2->GetType();
    // A line with a circle is tested for distance even when count is 1, because count does not
    // tell which of the two points was accepted. Circles come here with no crossing or two on
    // their arcs.
    if (types == kGeoLine + kGeoCircle || count != 1) {
        if (Near(x1, y1, x, y, tolerance)) {
            ix = x1;
            iy = y1;
            return 1;
        }
        if (IsFound(x2, y2) && Near(x2, y2, x, y, tolerance)) {
            ix = x2;
            iy = y2;
            return 1;
        }
        return 0;
    }
    // Two lines, or two circles meeting once on their arcs: no distance
    // test. Of two crossings of circles the one on both arcs is taken, which
    // need not be the first.
    ix = x1;
    iy = y1;
    // Touching circles have no second point, so the first one stands. Otherwise count is 1, and if
    // the first point is off either arc the second must be the accepted one.
    if (types == kGeoCircle + kGeoCircle && IsFound(x2, y2)) {
        // The casts rely on Intersect, which has already checked both classes before answering 1
        // for this pair of codes.
        const auto& c1 = static_cast<const GCircle&>(*e1);
        const auto& c2 = static_cast<const GCircle&>(*e2);
        if (!(c1.IsOnArc(x1, y1) && c2.IsOnArc(x1, y1))) {
            ix = x2;
            iy = y2;
        }
    }
    return 1;
}

// Takes the tolerance from the active view, so without a view or its container there is no
// snapping. The position changes only when a crossing is found.
int16_t GeometryObj::SnapToIntersection(double& x, double& y) {
    ActiveDrawingView* view = theWorkspace().GetActiveCadView();
    if (!view || !view->GetGraphicContainer()) return 0;
    const double tolerance = view->GetPickTolerance();
    double ix = 0.0;
    double iy = 0.0;
    if (!NearestIntersection(x, y, kSearchBoth, tolerance, ix, iy)) return 0;
    x = ix;
    y = iy;
    return 1;
}
