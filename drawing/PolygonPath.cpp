/*
 * Finds the closed figure of lines around a position, in two ways. FindEnclosingPolygon searches
 * breadth first from the segment hit: the path at the head of a queue is extended by one point
 * along each attached line, the branches join the tail, and a path that returns to its start is
 * evaluated against the position. TraceBoundaryPolygon keeps a single path and goes on along the
 * nearest attached line at each point. Both hand their points, in walking order and with the start
 * repeated at the end, to a RouteComputation for area and centre.
 */
#include "drawing/PolygonPath.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "compute/RouteComputation.h"
#include "drawing/Discrete.h"
#include "drawing/GeometryObj.h"
#include "model/Location.h"
#include "output/OutputDevice.h"
#include "platform/Format.h"

namespace {

// A closure needs three points: going back to the start along the segment
// just walked encloses nothing.
constexpr std::size_t kClosurePoints = 3;
// Hit tolerance of the boundary walk after its first line.
constexpr double kWalkTolerance = 100.0;

void AddPoint(RouteComputation& route, const Location* location) {
    double x = 0.0;
    double y = 0.0;
    location->GetXY(x, y);
    route.AddPolygonPoint(x, y);
}

// The point after `p` along a line that is not a two-point line: the vertex
// before p unless the path holds it, then the vertex after; the vertex after
// when p is first. Null when the line offers none.
Location* NextAlongLine(const std::vector<Location*>& vertices, const Location* p,
                        const Location* target, const PolygonPath& path, bool closable) {
    // On a line A B C D with p at C, B is returned when the path does not hold it; after a walk A,
    // B, C it is held, and D is returned. At D with C held there is nothing left.
    const auto at = std::find(vertices.begin(), vertices.end(), p);
    if (at == vertices.end()) return nullptr;
    const auto k = static_cast<std::size_t>(at - vertices.begin());
    if (k > 0) {
        Location* before = vertices[k - 1];
        // The target is already in the path, so the test below would refuse it; a closure has to
        // be recognised first.
        if (before == target && closable) return before;
        if (!path.HoldsVertex(before)) return before;
    }
    // This vertex is returned unchecked: Extend tests it against the target and the path.
    return k + 1 < vertices.size() ? vertices[k + 1] : nullptr;
}

}  // namespace

// ---- PolygonPath ------------------------------------------------------------------

int16_t PolygonPath::AddUnique(Location* location) {
    if (!location || HoldsVertex(location)) return 0;
    AddVertex(location);
    return 1;
}

void PolygonPath::CopyTo(PolygonPath& other) const {
    // Only the points are copied. The other path keeps its own parent line and starts at the first
    // attached line of its last point.
    for (Location* location : GetVertices()) other.AddUnique(location);
}

int16_t PolygonPath::Extend(PolygonPathQueue& queue, Location* target) {
    if (GetVertices().empty()) return 0;
    Location* p = GetVertices().back();
    const auto* point = dynamic_cast<const Discrete*>(p->GetPointFeature());
    if (!point) return 0;
    const std::vector<Linear*>& lines = point->GetAttachedLines();
    // Counts the points before the closing one: a path A, B, C may close to A, whereas A, B may
    // not.
    const bool closable = GetVertices().size() >= kClosurePoints;
    for (std::size_t i = m_nextLine; i < lines.size(); ++i) {
        Linear* line = lines[i];
        if (!line) continue;
        Location* first = nullptr;
        Location* last = nullptr;
        if (line->GetEndPoints(first, last) == 0) {
            // Gives up the remaining lines of this point; branches queued before this line stay in
            // the queue.
            m_nextLine = lines.size();
            return 0;
        }
        Location* next = nullptr;
        if (line->GetVertices().size() == 2) {
            // Going back over a two-point line leads only to the point just left. A longer line is
            // not skipped, because the path may go on along it to its next vertex.
            if (line == m_parent) continue;
            next = first == p ? last : first;
        } else {
            next = NextAlongLine(line->GetVertices(), p, target, *this, closable);
        }
        if (!next) continue;
        if (next == target && closable) {
            // Remembers the line after this one, so that a call after Reopen does not find the
            // same closure again.
            m_nextLine = i + 1;
            m_closedAt = next;
            // AddUnique would refuse the target, which is already the first point; this is the one
            // repeated point a path may hold.
            AddVertex(next);
            return 1;
        }
        if (HoldsVertex(next)) continue;
        auto branch = std::make_unique<PolygonPath>();
        // Each way on gets its own copy, so this path keeps its last point for the lines still to
        // be tried.
        CopyTo(*branch);
        if (!branch->AddUnique(next)) continue;
        branch->SetParent(line);
        queue.push_back(std::move(branch));
    }
    m_nextLine = lines.size();
    return 0;
}

void PolygonPath::Reopen() {
    if (!m_closedAt) return;
    // A copy is needed because ClearVertices empties the list it is taken from.
    std::vector<Location*> points = GetVertices();
    points.pop_back();
    ClearVertices();
    for (Location* location : points) AddVertex(location);
    m_closedAt = nullptr;
}

int16_t PolygonPath::Evaluate(double& x, double& y, double& bearing, double& area,
                              int32_t& ratio) const {
    RouteComputation route(kRouteLot);
    for (const Location* location : GetVertices()) AddPoint(route, location);
    // x and y are the position to test here and are overwritten with the centre further down, so
    // the test must come first.
    if (!route.PolygonContainsPoint(x, y)) return 0;
    route.ComputePolygonArea();
    area = route.GetArea();
    route.GetPolygonCentre(x, y, bearing);
    route.PolygonPrecisionRatio(ratio);
    return 1;
}

// ---- The searches of a line -----------------------------------------------------------

int16_t Linear::FindEnclosingPolygon(double x, double y, double& centreX, double& centreY,
                                     double& area, double& bearing, double tolerance) {
    Location* start = nullptr;
    Location* end = nullptr;
    if (HitTest(x, y, start, end, tolerance) != kHit) return 0;
    PolygonPathQueue queue;
    auto first = std::make_unique<PolygonPath>();
    first->AddUnique(start);
    first->AddUnique(end);
    // With this line as the parent, a two-point line is not walked straight back.
    first->SetParent(this);
    queue.push_back(std::move(first));
    bool found = false;
    int handled = 0;
    while (!queue.empty() && !found) {
        // The queue holds pointers, so this reference stays good while Extend adds branches at the
        // tail. Each branch is one point longer than its head, so shorter paths are handled first.
        PolygonPath& head = *queue.front();
        // A refused closure is not the end of the path: its point's other
        // lines may still lead round the position.
        while (head.Extend(queue, start)) {
            // Evaluate replaces its arguments by the centre, so it works on copies and the
            // caller's results are set only on success.
            double px = x;
            double py = y;
            int32_t ratio = 0;
            double closedArea = 0.0;
            double closedBearing = 0.0;
            if (head.Evaluate(px, py, closedBearing, closedArea, ratio)) {
                head.DrawHighlighted();
                theOutputDevice().SetStatusPane1Text(
                    Format("Area = %8.1lf  Misc = %ld", closedArea, static_cast<long>(ratio)));
                centreX = px;
                centreY = py;
                area = closedArea;
                bearing = closedBearing;
                found = true;
                break;
            }
            head.Reopen();
        }
        if (found) break;
        queue.pop_front();
        if (++handled >= kMaxHeadPaths) break;
    }
    queue.clear();
    if (!found) theOutputDevice().ShowMessageCaption("Polygon Not Found !", "Warning");
    return found ? 1 : 0;
}

// Returns the last walked line that the segment to (x2, y2) crosses. Null can mean a broken walk,
// with the results unset, or a finished figure that the segment does not cross.
Linear* Linear::TraceBoundaryPolygon(double x, double y, double x2, double y2, double& centreX,
                                     double& centreY, double& area, double& bearing,
                                     double& tolerance) {
    RouteComputation route(kRouteLot);
    Linear* current = this;
    Linear* crossed = nullptr;
    Location* start = nullptr;
    Location* walk = nullptr;
    // A walk that runs into a loop away from its start closes there instead
    // of going round for ever.
    std::unordered_set<const Location*> visited;
    for (int step = 0;; ++step) {
        Location* a = nullptr;
        Location* b = nullptr;
        if (current->HitTest(x, y, a, b, tolerance) != kHit) return nullptr;
        if (current->CrossesSegment(x, y, x2, y2)) crossed = current;
        if (step == 0) {
            AddPoint(route, a);
            start = a;
            walk = b;
        } else {
            Location* next = nullptr;
            // The segment hit must start or end at the point reached so far; its other end is the
            // next point.
            if (a == walk)
                next = b;
            else if (b == walk)
                next = a;
            else
                return nullptr;
            // The start is not in the visited set, hence its own test. On a square A, B, C, D the
            // walk stops when A comes up again, and A is added once after the loop.
            if (next == start || visited.count(next)) break;
            walk = next;
        }
        AddPoint(route, walk);
        visited.insert(walk);
        Linear* following = walk->FindNearestAttachedLine(current, x, y);
        if (!following) break;
        current = following;
        tolerance = kWalkTolerance;
    }
    AddPoint(route, start);
    route.ComputePolygonArea();
    area = route.GetArea();
    route.GetPolygonCentre(centreX, centreY, bearing);
    return crossed;
}

int16_t Linear::CrossesSegment(double x1, double y1, double x2, double y2) const {
    int16_t crosses = 0;
    ForEachSegment([&](double ax, double ay, double bx, double by) {
        double ix = 0.0;
        double iy = 0.0;
        // The walk over the segments is not cut short from here, so the flag skips the remaining
        // tests after the first crossing.
        if (!crosses && IntersectSegments(x1, y1, x2, y2, ax, ay, bx, by, ix, iy)) crosses = 1;
    });
    return crosses;
}
