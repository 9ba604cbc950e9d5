// Automatic labels of the lines inside a polygon: a distance label for each
// segment labelled and one bearing label for each run of segments of equal
// bearing. The run goes on from line to line and from cell to cell.

#include "compute/AngleMath.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/PolygonOperations.h"
#include "model/Location.h"
#include "plan/GraphicText.h"
#include "plan/LineLabels.h"
#include "platform/Codes.h"

namespace {

// Bearings (packed) of a run may differ by this much: lines of two
// vertices carry observed bearings, polyline segments computed ones.
constexpr double kLineRunTolerance = 0.0005;
constexpr double kSegmentRunTolerance = 0.0001;

bool Inside(const PolygonGeometry& polygon, const Location* location) {
    if (!location) return false;
    double x = 0.0;
    double y = 0.0;
    location->GetXY(x, y);
    return polygon.ContainsPoint(x, y) == 1;
}

class LabelRun {
public:
    explicit LabelRun(GraphicContainer& target) : m_target(target) {}

    // The distance label of a segment, and the segment joined to the run:
    // the run is extended when the bearings agree within the tolerance and
    // the run's key vertex is the segment's, else the run is labelled and
    // the segment starts a new one.
    void Segment(const Location* from, const Location* to, const Location* key, double bearing,
                 double distance, double tolerance) {
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        from->GetXY(x1, y1);
        to->GetXY(x2, y2);
        m_distance = distance;
        m_template.InitBearingOrDistanceLabel(x1, y1, x2, y2, m_target, bearing, distance,
                                              kLabelPartDistance);
        if (m_pending && PackedBearingGap(m_bearing, bearing) <= tolerance && m_key == key) {
            m_endX = x2;
            m_endY = y2;
            return;
        }
        Emit();
        m_pending = true;
        m_bearing = bearing;
        m_startX = x1;
        m_startY = y1;
        m_endX = x2;
        m_endY = y2;
        m_key = key;
    }
    // Labels the pending run with the distance of the segment at hand.
    void Emit() {
        if (!m_pending) return;
        m_pending = false;
        m_template.InitBearingOrDistanceLabel(m_startX, m_startY, m_endX, m_endY, m_target,
                                              m_bearing, m_distance, kLabelPartBearing);
    }
    bool Pending() const { return m_pending; }
    void SetDistance(double distance) { m_distance = distance; }

private:
    GraphicContainer& m_target;
    GraphicText m_template;
    bool m_pending = false;
    double m_bearing = 0.0;
    double m_distance = 0.0;
    double m_startX = 0.0;
    double m_startY = 0.0;
    double m_endX = 0.0;
    double m_endY = 0.0;
    const Location* m_key = nullptr;
};

// A line of two vertices: by its observed bearing and distance, both ends
// inside.
void LabelShortLine(const Linear& line, const PolygonGeometry& polygon, LabelRun& run) {
    Location* first = nullptr;
    Location* last = nullptr;
    if (!line.GetEndPoints(first, last) || !first || !last) return;
    double bearing = 0.0;
    double distance = 0.0;
    if (!line.GetObservedBearingDistance(bearing, distance)) {
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        first->GetXY(x1, y1);
        last->GetXY(x2, y2);
        BearingDistanceDms(x1, y1, x2, y2, bearing, distance);
    }
    run.SetDistance(distance);
    if (!Inside(polygon, first) || !Inside(polygon, last)) {
        run.Emit();
        return;
    }
    run.Segment(first, last, first, bearing, distance, kLineRunTolerance);
}

// A polyline, segment by segment from the first vertex inside. A segment
// ending outside is labelled while no run is pending, and ends the run
// otherwise.
void LabelPolyline(const Linear& line, const PolygonGeometry& polygon, LabelRun& run) {
    const Location* previous = nullptr;
    for (const Location* vertex : line.GetVertices()) {
        if (!vertex) continue;
        const bool inside = Inside(polygon, vertex);
        if (!previous) {
            if (inside)
                previous = vertex;
            else
                run.Emit();
            continue;
        }
        if (!inside && run.Pending()) {
            run.Emit();
            previous = nullptr;
            continue;
        }
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        previous->GetXY(x1, y1);
        vertex->GetXY(x2, y2);
        double bearing = 0.0;
        double distance = 0.0;
        BearingDistance(x1, y1, x2, y2, bearing, distance);
        RadiansToDms(bearing);
        run.Segment(previous, vertex, vertex, bearing, distance, kSegmentRunTolerance);
        previous = vertex;
    }
}

}  // namespace

int16_t GraphicContainer::PolygonAutoLabelLines(const PolygonGeometry& polygon,
                                                const CellRefMap& cells) {
    LabelRun run(*this);
    for (const auto& [key, cell] : cells) {
        // Labels are texts: the line lists stay as they are meanwhile.
        for (Linear* line : cell->Lines().Items()) {
            line->SetFlag(1);
            if (line->GetVertices().size() < 3)
                LabelShortLine(*line, polygon, run);
            else
                LabelPolyline(*line, polygon, run);
        }
    }
    run.Emit();
    return kDone;
}
