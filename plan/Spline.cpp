#include "plan/Spline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "model/ActiveView.h"

namespace {

constexpr double kFullTurn = 6.283185307180286;
constexpr double kHalfTurn = 3.141592653589793;
// Keeps the bearing of a chord without northing difference defined.
constexpr double kNorthingNudge = 1e-10;
// A vertex turning by at most about 70 degrees (69.8 right, 70.0 left) needs
// no corner points: the angle between the reversed incoming chord and the
// outgoing chord lies within these bounds.
constexpr double kSmoothTurnLow = 1.92;
constexpr double kSmoothTurnHigh = 4.36;
// Corner points sit a quarter of their chord from the vertex, and the turn
// they take is a quarter of the vertex's.
constexpr double kCornerShare = 0.25;
// One curve point per paper millimetre of chord: the chord length is divided
// by this many metres times the plan scale.
constexpr double kStepPerScale = 0.0005 * 2.0;

struct Corner {
    SplineNode before;
    SplineNode after;
};

// The corner points of vertex `v` between nodes `p` and `n`, when its turn
// is sharp enough to need them.
bool MakeCorner(const SplineNode& p, const SplineNode& v, const SplineNode& n, Corner& corner) {
    double back = p.d - kHalfTurn;
    if (back < 0.0) back += kFullTurn;
    const double tau = AngleDifference(back, v.d);
    if (tau >= kSmoothTurnLow && tau <= kSmoothTurnHigh) return false;

    double beta = AngleDifference(p.d, v.d);
    if (beta > kHalfTurn) beta = kFullTurn - beta;
    beta *= 0.25;
    const bool right = tau > kSmoothTurnHigh;

    const double bearingA = right ? back + beta : back - beta;
    const double distA = kCornerShare * std::hypot(v.x - p.x, v.y - p.y) / std::cos(beta);
    corner.before = SplineNode{};
    corner.before.x = v.x + distA * std::sin(bearingA);
    corner.before.y = v.y + distA * std::cos(bearingA);

    const double bearingB = right ? v.d - beta : v.d + beta;
    const double distB = kCornerShare * std::hypot(n.x - v.x, n.y - v.y) / std::cos(beta);
    corner.after = SplineNode{};
    corner.after.x = v.x + distB * std::sin(bearingB);
    corner.after.y = v.y + distB * std::cos(bearingB);
    return true;
}

bool IsClosed(const std::vector<SplineNode>& chain) {
    return chain.size() > 2 && chain.front().x == chain.back().x &&
           chain.front().y == chain.back().y;
}

}  // namespace

double ChordDirection(const SplineNode& from, const SplineNode& to) {
    const double bearing = std::atan2(to.x - from.x, to.y - from.y + kNorthingNudge);
    return bearing < 0.0 ? bearing + kFullTurn : bearing;
}

double AngleDifference(double a, double b) {
    if (b < a) b += kFullTurn;
    return b - a;
}

void RefineSplineCorners(std::vector<SplineNode>& chain) {
    if (chain.size() < 3) return;
    const bool closed = IsClosed(chain);

    // The chain is rebuilt in order; the node before each vertex is the last
    // one placed, a corner point of the previous vertex included.
    std::vector<SplineNode> refined;
    refined.reserve(chain.size() * 3);
    refined.push_back(chain.front());
    for (size_t i = 1; i + 1 < chain.size(); ++i) {
        SplineNode& p = refined.back();
        const SplineNode& v = chain[i];
        const SplineNode& n = chain[i + 1];
        Corner corner;
        if (!MakeCorner(p, v, n, corner)) {
            refined.push_back(v);
            continue;
        }
        p.d = ChordDirection(p, corner.before);
        corner.before.d = ChordDirection(corner.before, v);
        SplineNode vertex = v;
        vertex.d = ChordDirection(v, corner.after);
        corner.after.d = ChordDirection(corner.after, n);
        refined.push_back(corner.before);
        refined.push_back(vertex);
        refined.push_back(corner.after);
    }
    refined.push_back(chain.back());

    // The closing vertex of a closed chain comes last: its corner points go
    // before the last node and after the first, so the chain stays one run
    // whose ends are equal.
    if (closed) {
        const size_t last = refined.size() - 1;
        SplineNode& p = refined[last - 1];
        SplineNode& v = refined.front();
        const SplineNode& n = refined[1];
        Corner corner;
        if (MakeCorner(p, v, n, corner)) {
            p.d = ChordDirection(p, corner.before);
            corner.before.d = ChordDirection(corner.before, refined[last]);
            v.d = ChordDirection(v, corner.after);
            corner.after.d = ChordDirection(corner.after, n);
            refined.insert(refined.begin() + static_cast<std::ptrdiff_t>(last), corner.before);
            refined.insert(refined.begin() + 1, corner.after);
        }
    }
    chain = std::move(refined);
}

namespace {

void SetPoint(RoutePoint& point, double x, double y) {
    point.m_easting = x;
    point.m_northing = y;
}

void SetPoint(WorldPoint& point, double x, double y) {
    point.x = x;
    point.y = y;
    point.z = 0.0;
}

template <typename Point>
int16_t ComputeSplineInto(std::span<const RoutePoint> input, std::span<Point> output,
                          int16_t refineCorners, int16_t writePoints, double scale,
                          int32_t& count) {
    const size_t given = std::min(input.size(), static_cast<size_t>(std::max(count, 0)));
    const size_t room = std::min(output.size(), static_cast<size_t>(kMaxSplinePoints));
    size_t written = 0;
    auto put = [&](double x, double y) {
        SetPoint(output[written], x, y);
        ++written;
    };

    if (!writePoints || room == 0) {
        count = 0;
        return 1;
    }
    // Two points have no turn to take the end directions from: the line
    // stays as it is.
    if (given < 3) {
        for (size_t i = 0; i < given && written < room; ++i)
            put(input[i].m_easting, input[i].m_northing);
        count = static_cast<int32_t>(written);
        return 1;
    }

    std::vector<SplineNode> chain(given);
    for (size_t i = 0; i < given; ++i) {
        chain[i].x = input[i].m_easting;
        chain[i].y = input[i].m_northing;
    }
    for (size_t i = 0; i + 1 < given; ++i) chain[i].d = ChordDirection(chain[i], chain[i + 1]);
    if (refineCorners) RefineSplineCorners(chain);

    const size_t m = chain.size();
    for (size_t i = 1; i + 1 < m; ++i) chain[i].t = std::tan((chain[i].d - chain[i - 1].d) / 2.0);
    if (IsClosed(chain)) {
        const double t = std::tan((chain.front().d - chain[m - 2].d) / 2.0);
        chain.front().t = t;
        chain.back().t = t;
    } else {
        chain.front().t = chain[1].t;
        chain.back().t = chain[m - 2].t;
    }

    put(chain.front().x, chain.front().y);
    for (size_t i = 0; i + 1 < m && written < room; ++i) {
        const SplineNode& p = chain[i];
        const SplineNode& q = chain[i + 1];
        const double dx = q.x - p.x;
        const double dy = q.y - p.y;
        if (dx == 0.0 && dy == 0.0) continue;
        const double length = std::sqrt(dx * dx + dy * dy);
        const double ux = dx / length;
        const double uy = dy / length;

        // Counted in double: a long chord at a tiny scale can need more
        // steps than any integer holds. Only the room left is walked.
        double steps = scale > 0.0 ? std::floor(length / (kStepPerScale * scale)) : 1.0;
        if (!(steps >= 1.0)) steps = 1.0;
        const double inner =
            std::min(steps - 1.0, static_cast<double>(room - written));
        const auto innerCount = static_cast<size_t>(inner);
        const double increment = 1.0 / steps;
        const double a = p.t - q.t;
        const double b = q.t - 2.0 * p.t;
        double s = 0.0;
        for (size_t j = 0; j < innerCount; ++j) {
            s += increment;
            const double v = a * s * s * s + b * s * s + p.t * s;
            put(p.x + length * (s * ux - v * uy), p.y + length * (s * uy + v * ux));
        }
        if (written < room) put(q.x, q.y);
    }
    count = static_cast<int32_t>(written);
    return 1;
}

}  // namespace

int16_t ComputeSpline(std::span<const RoutePoint> input, std::span<RoutePoint> output,
                      int16_t refineCorners, int16_t writePoints, double scale, int32_t& count) {
    return ComputeSplineInto(input, output, refineCorners, writePoints, scale, count);
}

int16_t ComputeSpline(std::span<const RoutePoint> input, std::span<WorldPoint> output,
                      int16_t refineCorners, int16_t writePoints, double scale, int32_t& count) {
    return ComputeSplineInto(input, output, refineCorners, writePoints, scale, count);
}
