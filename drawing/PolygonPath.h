#pragma once
// A work path of the enclosing-figure search: a chain of distinct points of
// the line network and the line it reached its last point through. Its
// points sit in the vertex list it inherits, without the path attaching to
// their point features: it is never filed, drawn in a drawing or stored, so
// making and deleting paths leaves the network as it was.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "drawing/Linear.h"

class PolygonPath;
using PolygonPathQueue = std::deque<std::unique_ptr<PolygonPath>>;

// Head paths the search handles before it gives up.
constexpr int kMaxHeadPaths = 1002;

class PolygonPath : public Linear {
public:
    PolygonPath() = default;

    // 1 when appended, 0 when the location is in the path already.
    int16_t AddUnique(Location* location);
    // Each point of this path into the other, in order.
    void CopyTo(PolygonPath& other) const;
    // Goes on from the last point: a new path per attached line that leads
    // to a point not yet in the path, queued at the tail. 1 when a line
    // leads back to the target, which is then appended; the next call goes
    // on with the lines after that one (Reopen first). 0 when no line
    // closed the path, or at a line without end points.
    int16_t Extend(PolygonPathQueue& queue, Location* target);
    // Takes off the target appended by a closing Extend.
    void Reopen();
    // 1 when the closed path holds the position (x, y); x and y then take
    // its centre, with the bearing of its longest side, its area and its
    // precision ratio. 0 (with a beep) when it does not.
    int16_t Evaluate(double& x, double& y, double& bearing, double& area, int32_t& ratio) const;

    Linear* GetParent() const { return m_parent; }
    void SetParent(Linear* line) { m_parent = line; }

private:
    Linear* m_parent = nullptr;  // not owned
    // Where a closed path's Extend goes on; the closing point when closed.
    std::size_t m_nextLine = 0;
    Location* m_closedAt = nullptr;
};
