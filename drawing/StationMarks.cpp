#include "drawing/StationMarks.h"

#include <algorithm>
#include <cmath>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "model/ReducedLine.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"

namespace {

// How far (m) a station's mark may lie from the station: Import Lot puts it
// exactly there; a copy read back from a file may round.
constexpr double kStationMarkSlack = 1e-6;

bool SamePlace(const Location& a, const Location& b) {
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    a.GetXY(ax, ay);
    b.GetXY(bx, by);
    return std::fabs(ax - bx) <= kStationMarkSlack && std::fabs(ay - by) <= kStationMarkSlack;
}

const Discrete* PointFeatureOf(const Location& point) {
    return dynamic_cast<const Discrete*>(point.GetPointFeature());
}

// Calls visit(station name) for each end of a survey line of the drawing
// that lies on the point (a survey line is filed in its stations' cells,
// the cells about the point are asked); stops when visit answers true.
template <class Visit>
bool ForEachSurveyLineEndAt(const GraphicContainer& drawing, const Location& point, Visit visit) {
    double x = 0.0, y = 0.0;
    point.GetXY(x, y);
    std::vector<const GridCode*> cells;
    drawing.CellsNear(x, y, kStationMarkSlack, cells);
    for (const GridCode* cell : cells) {
        for (Linear* line : cell->SurveyLines()) {
            Location* from = nullptr;
            Location* to = nullptr;
            if (line->GetEndPoints(from, to) != kDone) continue;
            const bool atFrom = from && SamePlace(*from, point);
            const bool atTo = to && SamePlace(*to, point);
            if (!atFrom && !atTo) continue;
            const ReducedLine* job = line->GetObservedLine();
            if (atFrom && visit(job ? job->GetFromName() : std::string())) return true;
            if (atTo && visit(job ? job->GetToName() : std::string())) return true;
        }
    }
    return false;
}

}  // namespace

bool IsJobBoundLine(const Linear& line) {
    return dynamic_cast<const SurveyLine*>(&line) || line.GetObservedLineId() != 0;
}

namespace {

// The checks that need no walk of the cell's lines.
bool HeldOrOnABoundLine(const Location& point) {
    if (point.IsStationHeld()) return true;
    if (const Discrete* feature = PointFeatureOf(point))
        for (const Linear* line : feature->GetAttachedLines())
            if (line && IsJobBoundLine(*line)) return true;
    return false;
}

}  // namespace

bool IsSurveyStationMark(const GraphicContainer& drawing, const Location& point) {
    SurveyLineEnds ends(drawing);
    return IsSurveyStationMark(ends, point);
}

bool IsSurveyStationMark(SurveyLineEnds& ends, const Location& point) {
    return HeldOrOnABoundLine(point) || ends.Holds(point);
}

bool SurveyLineEnds::Holds(const Location& point) {
    double x = 0.0, y = 0.0;
    point.GetXY(x, y);
    m_drawing.CellsNear(x, y, kStationMarkSlack, m_near);
    for (const GridCode* cell : m_near) {
        auto found = m_cells.find(cell->GetKey());
        if (found == m_cells.end()) {
            std::vector<std::pair<double, double>> ends;
            for (Linear* line : cell->SurveyLines()) {
                Location* from = nullptr;
                Location* to = nullptr;
                if (line->GetEndPoints(from, to) != kDone) continue;
                for (const Location* end : {from, to}) {
                    if (!end) continue;
                    double ex = 0.0, ey = 0.0;
                    end->GetXY(ex, ey);
                    ends.emplace_back(ex, ey);
                }
            }
            std::sort(ends.begin(), ends.end());
            found = m_cells.emplace(cell->GetKey(), std::move(ends)).first;
        }
        const auto& ends = found->second;
        for (auto it = std::lower_bound(ends.begin(), ends.end(),
                                        std::make_pair(x - kStationMarkSlack, -HUGE_VAL));
             it != ends.end() && it->first <= x + kStationMarkSlack; ++it)
            if (std::fabs(it->second - y) <= kStationMarkSlack) return true;
    }
    return false;
}

std::string StationNameAt(const GraphicContainer& drawing, const Location& point) {
    std::string name;
    ForEachSurveyLineEndAt(drawing, point, [&name](const std::string& found) {
        name = found;
        return !name.empty();
    });
    if (!name.empty()) return name;
    // A plan's copied line: its first vertex is the job line's from-station,
    // or its to-station when the copy runs against it.
    const Discrete* feature = PointFeatureOf(point);
    if (!feature) return name;
    for (const Linear* line : feature->GetAttachedLines()) {
        const ReducedLine* job = line ? line->GetObservedLine() : nullptr;
        if (!job || line->GetVertices().empty()) continue;
        const bool reversed = line->GetObservedLineId() < 0;
        if (line->GetVertices().front() == &point)
            name = reversed ? job->GetToName() : job->GetFromName();
        else if (line->GetVertices().back() == &point)
            name = reversed ? job->GetFromName() : job->GetToName();
        if (!name.empty()) return name;
    }
    return name;
}

bool StationMarksLeftOut::Keeps(const Discrete& point) {
    const Location* location = point.GetLocation();
    if (!location || !IsSurveyStationMark(m_ends, *location)) return false;
    ++m_kept;
    return true;
}

void StationMarksLeftOut::Report() const {
    if (m_kept == 0) return;
    // The edits that keep marks go on to their next prompt at once (Cut to
    // its move, Polygon Delete to the next polygon), which would take the
    // status text away before it is read: a box waits for the user.
    theOutputDevice().SetStatusText(kStationMarksKept);
    theOutputDevice().ShowMessageSz(kStationMarksKept);
}
