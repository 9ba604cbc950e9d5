#include "drawing/LineReach.h"

#include <algorithm>
#include <cmath>

#include "compute/AngleMath.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "model/SurveyLimits.h"

namespace {

constexpr double kCellSize = 1000.0;
// A crowded cell's lines by square: 16 x 16 squares of 62.5 m.
constexpr int64_t kSquaresAcross = 16;
constexpr double kSquareSize = kCellSize / kSquaresAcross;
constexpr size_t kCrowded = 128;
// A tolerance wider than this is served by the plain walk of the lines.
constexpr double kSquaredReach = 2.0 * kSquareSize;
// Crowded cells kept at once (about 2 MB each in a cell of 20,000 lines).
constexpr size_t kCellsKept = 8;
// Edges count on both sides: a segment on the edge of two squares is in
// both, whatever the rounding.
constexpr double kSlack = 1e-6;
// The cells of a pick's square asked one by one for their crossing lines;
// a wider square asks only those the lines about it cross.
constexpr double kKeysAsked = 64.0;

// Calls run(x1, y1, x2, y2) for each segment the line runs along: its
// vertices', or a survey line's from station to station when it has no
// vertices of its own. Segments beyond any survey's coordinates are left
// out.
template <class Run>
void ForEachRun(const Linear& line, Run run) {
    auto take = [&run](const Location* a, const Location* b) {
        if (!a || !b) return;
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        a->GetXY(x1, y1);
        b->GetXY(x2, y2);
        if (IsSurveyCoordinate(x1) && IsSurveyCoordinate(y1) && IsSurveyCoordinate(x2) &&
            IsSurveyCoordinate(y2))
            run(x1, y1, x2, y2);
    };
    const std::vector<Location*>& vertices = line.GetVertices();
    if (vertices.size() >= 2) {
        for (size_t i = 1; i < vertices.size(); ++i) take(vertices[i - 1], vertices[i]);
        return;
    }
    if (!dynamic_cast<const SurveyLine*>(&line)) return;
    Location* from = nullptr;
    Location* to = nullptr;
    if (line.GetEndPoints(from, to)) take(from, to);
}

// Calls visit(i, j) for each square (i, j) of a grid of `size` squares from
// (ox, oy) that the segment meets, edges counted on both sides; with a
// limit, i and j stay within [0, limit).
template <class Visit>
void ForEachSquareMet(double x1, double y1, double x2, double y2, double ox, double oy,
                      double size, int64_t limit, Visit visit) {
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double slack = kSlack / size;
    auto first = [&](double v, double origin) {
        const auto index = static_cast<int64_t>(std::floor((v - origin) / size - slack));
        return limit ? std::max<int64_t>(index, 0) : index;
    };
    auto last = [&](double v, double origin) {
        const auto index = static_cast<int64_t>(std::floor((v - origin) / size + slack));
        return limit ? std::min<int64_t>(index, limit - 1) : index;
    };
    for (int64_t i = first(x1, ox), iEnd = last(x2, ox); i <= iEnd; ++i) {
        // The segment's part within the column, by its northings.
        const double xa = std::clamp(ox + double(i) * size, x1, x2);
        const double xb = std::clamp(ox + double(i + 1) * size, x1, x2);
        double ya = y1;
        double yb = y2;
        if (x2 > x1) {
            ya = y1 + (xa - x1) / (x2 - x1) * (y2 - y1);
            yb = y1 + (xb - x1) / (x2 - x1) * (y2 - y1);
        }
        for (int64_t j = first(std::min(ya, yb), oy), jEnd = last(std::max(ya, yb), oy);
             j <= jEnd; ++j)
            visit(i, j);
    }
}

// The cell code of the square [i, i + 1) x 1000 m: 1000 + i east of 0,
// -i - 1 west of it.
int64_t CodeOfSquare(int64_t i) { return i >= 0 ? 1000 + i : -i - 1; }

// The south-west corner of a cell's square, from its code.
double CellOrigin(int32_t code) {
    return code >= 1000 ? double(code - 1000) * kCellSize : -double(code + 1) * kCellSize;
}

}  // namespace

bool NearestLineFold::Offer(Linear* candidate) {
    Location* a = nullptr;
    Location* b = nullptr;
    double d = 0.0;
    if (candidate->NearestSegment(x, y, tolerance, a, b, d) != kHit) return true;
    if (line && !(d < distance - GridCode::kOnTheLine)) return true;
    start = a;
    end = b;
    line = candidate;
    distance = d;
    // A click on a line (its vertices included, where the distance is
    // rounding alone) has nothing nearer.
    return d > GridCode::kOnTheLine;
}

void LineReach::Refresh() {
    const FeatureList<Linear>& spanning = m_drawing.SpanningLines();
    if (m_made && m_spanningEdits == spanning.Edits() && m_shapes == Location::ShapeChanges())
        return;
    m_crossing.clear();
    m_squares.clear();
    // Only a line filed in several cells leaves the cell of its vertices (a
    // cell is convex): the boxes of those lines' runs, each cell's crossing
    // lines gathered from them when a pick first asks.
    m_boxes.clear();
    m_boxes.reserve(spanning.Count());
    spanning.ForEach([this](Linear* line) {
        Box box{0.0, 0.0, 0.0, 0.0, line};
        bool any = false;
        ForEachRun(*line, [&](double x1, double y1, double x2, double y2) {
            if (!any) box = {x1, y1, x1, y1, line};
            any = true;
            box.x1 = std::min({box.x1, x1, x2});
            box.y1 = std::min({box.y1, y1, y2});
            box.x2 = std::max({box.x2, x1, x2});
            box.y2 = std::max({box.y2, y1, y2});
        });
        if (any) m_boxes.push_back(box);
        return true;
    });
    ++m_made;
    m_spanningEdits = spanning.Edits();
    m_shapes = Location::ShapeChanges();
}

std::span<Linear* const> LineReach::Crossing(int32_t key) {
    Refresh();
    return CrossingAsMade(key);
}

std::span<Linear* const> LineReach::CrossingAsMade(int32_t key) {
    const auto [found, added] = m_crossing.try_emplace(key);
    if (!added) return found->second;
    int32_t xCode = 0;
    int32_t yCode = 0;
    GridCode::CodesOfKey(key, xCode, yCode);
    const double ox = CellOrigin(xCode);
    const double oy = CellOrigin(yCode);
    // A line whose runs meet the cell, when none of them ends there (the
    // cells of the runs' ends, its vertices' or a survey line's stations',
    // are those it is filed in).
    for (const Box& box : m_boxes) {
        if (box.x2 < ox - kSlack || box.x1 > ox + kCellSize + kSlack || box.y2 < oy - kSlack ||
            box.y1 > oy + kCellSize + kSlack)
            continue;
        bool meets = false;
        bool filed = false;
        ForEachRun(*box.line, [&](double x1, double y1, double x2, double y2) {
            if (GridCode::KeyOf(x1, y1) == key || GridCode::KeyOf(x2, y2) == key) filed = true;
            if (!meets && !filed)
                ForEachSquareMet(x1, y1, x2, y2, ox, oy, kCellSize, 1,
                                 [&meets](int64_t, int64_t) { meets = true; });
        });
        if (meets && !filed) found->second.push_back(box.line);
    }
    return found->second;
}

void LineReach::CrossingKeysNear(double x, double y, double reach, std::vector<int32_t>& keys) {
    Refresh();
    if (m_boxes.empty()) return;
    if (!(reach >= 0.0)) reach = 0.0;
    const auto xRanges = GridCode::CodeRanges(x - reach, x + reach);
    const auto yRanges = GridCode::CodeRanges(y - reach, y + reach);
    auto codes = [](const std::vector<std::pair<int32_t, int32_t>>& ranges) {
        double count = 0.0;
        for (const auto& [low, high] : ranges) count += double(high) - double(low) + 1.0;
        return count;
    };
    auto push = [&](int32_t key) {
        if (!CrossingAsMade(key).empty()) keys.push_back(key);
    };
    if (codes(xRanges) * codes(yRanges) <= kKeysAsked) {
        for (const auto& [xLow, xHigh] : xRanges)
            for (int64_t xCode = xLow; xCode <= xHigh; ++xCode)
                for (const auto& [yLow, yHigh] : yRanges)
                    for (int64_t yCode = yLow; yCode <= yHigh; ++yCode)
                        push(GridCode::KeyOfCodes(xCode, yCode));
        return;
    }
    // A square of many cells: the cells the lines about it cross.
    auto within = [](const std::vector<std::pair<int32_t, int32_t>>& ranges, int64_t code) {
        return std::any_of(ranges.begin(), ranges.end(),
                           [code](const auto& r) { return code >= r.first && code <= r.second; });
    };
    std::vector<int32_t> crossed;
    for (const Box& box : m_boxes) {
        if (box.x2 < x - reach || box.x1 > x + reach || box.y2 < y - reach || box.y1 > y + reach)
            continue;
        ForEachRun(*box.line, [&](double x1, double y1, double x2, double y2) {
            ForEachSquareMet(x1, y1, x2, y2, 0.0, 0.0, kCellSize, 0, [&](int64_t i, int64_t j) {
                if (within(xRanges, CodeOfSquare(i)) && within(yRanges, CodeOfSquare(j)))
                    GridCode::AddKeyOnce(crossed,
                                         GridCode::KeyOfCodes(CodeOfSquare(i), CodeOfSquare(j)));
            });
        });
    }
    for (int32_t key : crossed) push(key);
}

const LineReach::Squares& LineReach::SquaresOf(int32_t key, const GridCode* cell) {
    if (const auto found = m_squares.find(key);
        found != m_squares.end() && found->second.cell == cell && found->second.made == m_made &&
        (!cell || found->second.cellEdits == cell->Lines().Edits()))
        return found->second;
    if (m_squares.size() >= kCellsKept) m_squares.clear();
    Squares& made = m_squares[key];
    made = Squares{};
    made.cell = cell;
    made.cellEdits = cell ? cell->Lines().Edits() : 0;
    made.made = m_made;
    int32_t xCode = 0;
    int32_t yCode = 0;
    GridCode::CodesOfKey(key, xCode, yCode);
    made.ox = CellOrigin(xCode);
    made.oy = CellOrigin(yCode);
    if (cell) made.lines.assign(cell->Lines().Slots().begin(), cell->Lines().Slots().end());
    std::erase(made.lines, nullptr);
    const std::span<Linear* const> crossing = CrossingAsMade(key);
    made.lines.insert(made.lines.end(), crossing.begin(), crossing.end());
    made.squares.resize(size_t(kSquaresAcross * kSquaresAcross));
    for (size_t n = 0; n < made.lines.size(); ++n) {
        ForEachRun(*made.lines[n], [&](double x1, double y1, double x2, double y2) {
            const auto number = static_cast<uint32_t>(made.segments.size());
            bool near = false;
            ForEachSquareMet(x1, y1, x2, y2, made.ox, made.oy, kSquareSize, kSquaresAcross,
                             [&](int64_t i, int64_t j) {
                                 made.squares[size_t(i * kSquaresAcross + j)].push_back(number);
                                 near = true;
                             });
            if (near) made.segments.push_back({x1, y1, x2, y2, static_cast<uint32_t>(n)});
        });
    }
    return made;
}

bool LineReach::OfferLinesNear(int32_t key, const GridCode* cell, NearestLineFold& fold) {
    const std::span<Linear* const> crossing = Crossing(key);
    const size_t count = (cell ? cell->Lines().Count() : 0) + crossing.size();
    if (count >= kCrowded && fold.tolerance >= 0.0 && fold.tolerance <= kSquaredReach &&
        std::isfinite(fold.x) && std::isfinite(fold.y)) {
        const Squares& squares = SquaresOf(key, cell);
        auto index = [](double v, double origin) {
            const double at = std::floor((v - origin) / kSquareSize);
            return static_cast<int64_t>(std::clamp(at, 0.0, double(kSquaresAcross - 1)));
        };
        const int64_t i0 = index(fold.x - fold.tolerance, squares.ox);
        const int64_t i1 = index(fold.x + fold.tolerance, squares.ox);
        const int64_t j0 = index(fold.y - fold.tolerance, squares.oy);
        const int64_t j1 = index(fold.y + fold.tolerance, squares.oy);
        std::span<const uint32_t> numbers = squares.squares[size_t(i0 * kSquaresAcross + j0)];
        if (i1 > i0 || j1 > j0) {
            // In number order, each once, as the plain walk meets them:
            // each square's list is in that order already.
            m_scratch.clear();
            for (int64_t i = i0; i <= i1; ++i)
                for (int64_t j = j0; j <= j1; ++j) {
                    const auto& square = squares.squares[size_t(i * kSquaresAcross + j)];
                    const auto middle = static_cast<std::ptrdiff_t>(m_scratch.size());
                    m_scratch.insert(m_scratch.end(), square.begin(), square.end());
                    std::inplace_merge(m_scratch.begin(), m_scratch.begin() + middle,
                                       m_scratch.end());
                }
            m_scratch.erase(std::unique(m_scratch.begin(), m_scratch.end()), m_scratch.end());
            numbers = m_scratch;
        }
        // Only a line with a segment within the tolerance can be taken; the
        // segments lie side by side, where the lines are spread over memory.
        uint32_t offered = UINT32_MAX;
        for (uint32_t number : numbers) {
            const Squares::Segment& segment = squares.segments[number];
            if (segment.line == offered ||
                !(PointToLineDistance(segment.x1, segment.y1, segment.x2, segment.y2, fold.x,
                                      fold.y) <= fold.tolerance))
                continue;
            offered = segment.line;
            if (!fold.Offer(squares.lines[segment.line])) return false;
        }
        return true;
    }
    if (cell && !cell->Lines().ForEach([&fold](Linear* line) { return fold.Offer(line); }))
        return false;
    for (Linear* line : crossing)
        if (!fold.Offer(line)) return false;
    return true;
}
