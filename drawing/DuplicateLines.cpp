// Duplicate removal: coincident points of a cell are merged, then the
// two-point lines that join the same two points twice are dropped.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "drawing/StationMarks.h"
#include "drawing/VertexEdits.h"
#include "model/Location.h"
#include "model/MapObj.h"

namespace {

// Points this close in both coordinates (bounds included) are one.
constexpr double kCoincidence = 0.05;
// Buckets twice the bound wide: a partner lies in the bucket or a neighbour.
constexpr double kBucket = 2.0 * kCoincidence;

struct CellPoint {
    Discrete* point;
    double x;
    double y;
    bool merged;
};

int64_t BucketKey(double bx, double by) {
    return (static_cast<int64_t>(bx) << 32) ^ (static_cast<int64_t>(by) & 0xFFFFFFFF);
}

bool SameEnds(const Linear& a, const Linear& b) {
    const auto& va = a.GetVertices();
    const auto& vb = b.GetVertices();
    if (va.empty() || vb.empty()) return false;
    return (va.front() == vb.front() && va.back() == vb.back()) ||
           (va.front() == vb.back() && va.back() == vb.front());
}

bool AtMostTwoVertices(const Linear& line) {
    return !line.GetVertices().empty() && line.GetVertices().size() <= 2;
}

}  // namespace

int16_t GraphicContainer::RemoveLineEverywhere(Linear* line) {
    std::vector<int32_t> keys;
    GetLineCells(*line, keys);
    // Its geometry names its cells; a line filed elsewhere is looked for in
    // every cell.
    if (GridCode::RemoveLineFromCells(*this, line, keys) == 0)
        for (const auto& [key, cell] : m_cells) cell->RemoveLine(line);
    ForgetSpanning(line);
    return 1;
}

void GraphicContainer::EliminateDuplicateLines() {
    std::vector<GridCode*> cells;
    for (const auto& [key, cell] : m_cells) cells.push_back(cell.get());

    // Coincident points: B merges into the first A before it in the cell.
    SurveyLineEnds ends(*this);
    for (GridCode* cell : cells) {
        std::vector<CellPoint> points;
        for (Discrete* point : cell->Points().Items()) {
            double x = 0.0;
            double y = 0.0;
            if (point->GetLocation(x, y)) points.push_back({point, x, y, false});
        }
        // A station mark stays on its station: the marks come first, so
        // that the points beside one merge into it, never it into them;
        // a second mark beside it is left as it is.
        auto isMark = [&ends](const CellPoint& p) {
            return IsSurveyStationMark(ends, *p.point->GetLocation());
        };
        const auto firstOther = std::stable_partition(points.begin(), points.end(), isMark);
        std::vector<bool> marks(points.size(), false);
        std::fill(marks.begin(), marks.begin() + (firstOther - points.begin()), true);
        std::unordered_map<int64_t, std::vector<size_t>> buckets;
        for (size_t i = 0; i < points.size(); ++i)
            buckets[BucketKey(std::floor(points[i].x / kBucket), std::floor(points[i].y / kBucket))]
                .push_back(i);
        for (size_t a = 0; a < points.size(); ++a) {
            if (points[a].merged) continue;
            Discrete* keep = points[a].point;
            const double bx = std::floor(points[a].x / kBucket);
            const double by = std::floor(points[a].y / kBucket);
            std::vector<size_t> partners;
            for (double i = bx - 1; i <= bx + 1; ++i)
                for (double j = by - 1; j <= by + 1; ++j) {
                    auto found = buckets.find(BucketKey(i, j));
                    if (found == buckets.end()) continue;
                    for (size_t b : found->second)
                        if (b > a && !points[b].merged && !marks[b] &&
                            std::fabs(points[b].x - points[a].x) <= kCoincidence &&
                            std::fabs(points[b].y - points[a].y) <= kCoincidence)
                            partners.push_back(b);
                }
            std::sort(partners.begin(), partners.end());
            for (size_t b : partners) {
                points[b].merged = true;
                Discrete* gone = points[b].point;
                Location* from = gone->GetLocation();
                Location* to = keep->GetLocation();
                const std::vector<Linear*> lines = gone->GetAttachedLines();
                for (Linear* line : lines) {
                    RemoveLineEverywhere(line);
                    ReplaceEveryVertex(*line, from, to);
                    keep->AttachLine(line);
                    AddLine(line);
                }
                gone->ClearAttachedLines();
                cell->RemovePoint(gone);
                if (m_currentPoint == from) m_currentPoint = to;
                delete gone;
            }
        }
    }

    // Two-point lines over the same two points: the later ones go to the
    // job store, which frees them once, after the walk.
    std::vector<Linear*> removed;
    std::unordered_set<const Linear*> removedSet;
    auto isRemoved = [&removedSet](const Linear* line) { return removedSet.count(line) != 0; };
    for (GridCode* cell : cells) {
        for (Discrete* point : cell->Points().Items()) {
            const std::vector<Linear*> attached = point->GetAttachedLines();
            auto drop = [&](Linear* line) {
                removed.push_back(line);
                removedSet.insert(line);
                point->DetachLine(line);
                RemoveLineEverywhere(line);
                const auto& ends = line->GetVertices();
                for (Location* end : {ends.front(), ends.back()})
                    if (end && end != point->GetLocation()) end->DetachLine(line);
            };
            for (size_t i = 0; i < attached.size(); ++i) {
                Linear* first = attached[i];
                if (isRemoved(first) || !AtMostTwoVertices(*first)) continue;
                for (size_t j = i + 1; j < attached.size(); ++j) {
                    Linear* second = attached[j];
                    if (isRemoved(second) || !AtMostTwoVertices(*second) ||
                        !SameEnds(*first, *second))
                        continue;
                    // The line bound to a job line stays, whichever came first.
                    if (IsJobBoundLine(*second) && !IsJobBoundLine(*first)) {
                        drop(first);
                        break;
                    }
                    drop(second);
                }
            }
        }
    }
    for (Linear* line : removed) {
        if (m_store)
            m_store->AddSpatial(line);
        else
            delete line;
    }
}
