/*
 * Works out the areas of lots in the drawing and places area labels, starting from picked lines, a
 * picked position or a drawn polyline. Picked segments are chained into a RouteComputation, which
 * gives the area and centre. A picked position is answered by a walk round the survey lines'
 * network or by the enclosing polygon of the nearest line, whichever is nearer. A polyline is
 * followed from lot to lot, each lot being traced from its boundary line. The three ways meet in
 * AddAreaLabel. The commands are step machines: Start and OnInput pass each step to Next, which
 * either waits for more input or goes on, and the modal forms at the end run them to completion.
 */
#include "drawing/AreaCommands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "compute/RouteComputation.h"
#include "drawing/GeometryObj.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "drawing/PolygonPath.h"
#include "model/Area.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"
#include "platform/Format.h"

namespace {

void AddPolygonLocation(RouteComputation& polygon, const Location* location) {
    double x = 0.0;
    double y = 0.0;
    location->GetXY(x, y);
    polygon.AddPolygonPoint(x, y);
}

// The crossings a polyline's segments may give before the walk is given up:
// each crossing moves on along the segment, so this is never reached by a
// drawing of sound lines.
constexpr int kMaxCrossings = 100000;

// A survey line of the drawing (one without vertices of its own) between
// its stations' locations.
struct StationEdge {
    // The pointers are borrowed from the drawing. Two edges meet where they hold the same Location
    // object, not where their coordinates agree.
    Linear* line;
    Location* a;
    Location* b;
};

std::vector<StationEdge> StationEdgesOf(const GraphicContainer& drawing) {
    std::vector<StationEdge> edges;
    std::unordered_set<const Linear*> seen;
    for (const auto& [key, cell] : drawing.GetCells())
        for (Linear* line : cell->Lines().Items()) {
            if (line->GetVertices().size() >= 2 || !dynamic_cast<const SurveyLine*>(line)) continue;
            // Several cells can list the same line. A second copy would offer the face walk a way
            // back along the line it came by and so hide a dead end.
            if (!seen.insert(line).second) continue;
            Location* a = nullptr;
            Location* b = nullptr;
            // A line with the same station at both ends has no direction and would be entered
            // twice at that station, so it is left out along with lines lacking an end.
            if (line->GetEndPoints(a, b) != kDone || !a || !b || a == b) continue;
            edges.push_back({line, a, b});
        }
    return edges;
}

struct EdgeEnds {
    double ax, ay, bx, by;
};

EdgeEnds SurveyEdgeEndsOf(const StationEdge& edge) {
    EdgeEnds e{};
    edge.a->GetXY(e.ax, e.ay);
    edge.b->GetXY(e.bx, e.by);
    return e;
}

// Distance from a position to the edge as a bounded segment, not as an endless line.
double DistanceToEdge(const StationEdge& edge, double x, double y) {
    const EdgeEnds e = SurveyEdgeEndsOf(edge);
    const double dx = e.bx - e.ax;
    const double dy = e.by - e.ay;
    const double length2 = dx * dx + dy * dy;
    // t is the foot of the perpendicular as a fraction of the edge. For an edge from (0,0) to
    // (10,0) and the position (13,4), t is 1.3, is clamped to 1 and the distance is 5, to the end.
    // Stations at equal coordinates leave t at 0 and avoid a division by zero.
    double t = length2 > 0.0 ? ((x - e.ax) * dx + (y - e.ay) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (e.ax + t * dx), y - (e.ay + t * dy));
}

// Direction in radians as atan2 gives it, from -pi to pi, anticlockwise from the x axis.
double DirectionOf(const Location* from, const Location* to) {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    from->GetXY(x1, y1);
    to->GetXY(x2, y2);
    return std::atan2(y2 - y1, x2 - x1);
}

// The corners of the face of the survey lines' network that lies on the
// left of the edge walked from `from` to `to`: at each station the walk
// takes the line turning furthest to the left. Empty when the walk meets a
// dead end or does not come back round.
std::vector<Location*> FaceOnTheLeft(const std::vector<StationEdge>& edges, std::size_t first,
                                     Location* from, Location* to) {
    // Every edge is entered under both of its stations, so the walk can leave a station along a
    // line stored in either direction.
    std::unordered_map<const Location*, std::vector<std::size_t>> atStation;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        atStation[edges[i].a].push_back(i);
        atStation[edges[i].b].push_back(i);
    }
    constexpr double kTurn = 2.0 * std::numbers::pi;
    std::vector<Location*> corners{from};
    Location* previous = from;
    Location* current = to;
    std::size_t edge = first;
    // A closed walk of n edges is back at its start at step n - 1: a triangle A, B, C adds B and C
    // and returns at step 2. The bound therefore admits a face using all the edges and still ends
    // a walk that never returns.
    for (std::size_t step = 0; step <= edges.size(); ++step) {
        if (current == from && step > 0) return corners;
        corners.push_back(current);
        // The direction looking back the way the walk came; turns are measured clockwise from it,
        // and the smallest one is the line furthest to the left.
        const double back = DirectionOf(current, previous);
        std::size_t best = edges.size();
        double bestTurn = kTurn + 1.0;
        for (std::size_t other : atStation[current]) {
            if (other == edge) continue;
            Location* next = edges[other].a == current ? edges[other].b : edges[other].a;
            // Two directions differ by at most one full turn, so adding two keeps the value
            // positive for fmod. Walking east, back is pi: a line going north gives pi/2, straight
            // on pi and south 3pi/2, so north is taken.
            double turn = std::fmod(back - DirectionOf(current, next) + 2.0 * kTurn, kTurn);
            // A line lying exactly over the one just walked would give 0 and win; counted as a
            // full turn it becomes the last choice.
            if (turn <= 0.0) turn = kTurn;
            if (turn < bestTurn) {
                bestTurn = turn;
                best = other;
            }
        }
        // No other line leaves this station.
        if (best == edges.size()) return {};
        previous = current;
        current = edges[best].a == current ? edges[best].b : edges[best].a;
        edge = best;
    }
    return {};
}

}  // namespace

// Answers kSurveyFaceNotNear when no survey line is closer than nearerThan, kSurveyFaceNone when
// the nearest one bounds no usable face, and kSurveyFaceFound otherwise. The centre is written
// only when a face is found; area and bearing go straight to Evaluate, so the caller should rely
// on them only then.
int16_t GraphicContainer::AreaOfSurveyFace(double x, double y, double nearerThan, double& centreX,
                                           double& centreY, double& area, double& bearing) {
    const std::vector<StationEdge> edges = StationEdgesOf(*this);
    std::size_t nearest = edges.size();
    double best = nearerThan;
    for (std::size_t i = 0; i < edges.size(); ++i)
        if (const double d = DistanceToEdge(edges[i], x, y); d < best) {
            best = d;
            nearest = i;
        }
    if (nearest == edges.size()) return kSurveyFaceNotNear;
    // Walked with the position on the left.
    const EdgeEnds e = SurveyEdgeEndsOf(edges[nearest]);
    // The cross product is positive when the position lies left of a to b: for a (0,0), b (10,0)
    // and the position (5,2) it is 20. Otherwise the edge is walked from b to a, which brings the
    // position to the left.
    const bool left = (e.bx - e.ax) * (y - e.ay) - (e.by - e.ay) * (x - e.ax) > 0.0;
    Location* from = left ? edges[nearest].a : edges[nearest].b;
    Location* to = left ? edges[nearest].b : edges[nearest].a;
    const std::vector<Location*> corners = FaceOnTheLeft(edges, nearest, from, to);
    PolygonPath face;
    for (Location* corner : corners) face.AddUnique(corner);
    // This also catches the empty answer of a failed walk, so corners.front() below has an element
    // to give.
    if (face.GetVertices().size() < 3) return kSurveyFaceNone;
    // Repeating the first corner closes the figure before it is evaluated.
    face.AddVertex(corners.front());
    // Evaluate works on copies that start at the picked position, so a failure leaves the caller's
    // centre untouched.
    double px = x;
    double py = y;
    int32_t ratio = 0;
    if (!face.Evaluate(px, py, bearing, area, ratio)) return kSurveyFaceNone;
    face.DrawHighlighted();
    theOutputDevice().SetStatusPane1Text(
        Format("Area = %8.1lf  Misc = %ld", area, static_cast<long>(ratio)));
    centreX = px;
    centreY = py;
    return kSurveyFaceFound;
}

// Finds where the segment from (x1, y1) to (x2, y2) first meets the line, that is, the crossing
// nearest (x1, y1). Answers 0 and leaves x and y alone when there is none, which includes a line
// with fewer than two vertices.
int16_t FirstCrossingAlong(const Linear& line, double x1, double y1, double x2, double y2,
                           double& x, double& y) {
    const auto& vertices = line.GetVertices();
    double best = std::numeric_limits<double>::max();
    int16_t found = 0;
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        // A missing vertex drops the segments on both sides of it instead of joining its
        // neighbours.
        if (!vertices[i - 1] || !vertices[i]) continue;
        double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
        vertices[i - 1]->GetXY(ax, ay);
        vertices[i]->GetXY(bx, by);
        double ix = 0.0;
        double iy = 0.0;
        if (!IntersectSegments(x1, y1, x2, y2, ax, ay, bx, by, ix, iy)) continue;
        // Squared distances order the crossings just as well, without a root.
        const double d = (ix - x1) * (ix - x1) + (iy - y1) * (iy - y1);
        if (d < best) {
            best = d;
            x = ix;
            y = iy;
            found = 1;
        }
    }
    return found;
}

// ---- Area label -------------------------------------------------------------------

int16_t GraphicContainer::AddAreaLabel(double area, double x, double y, double bearing) {
    // Takes the area in square metres and answers 1 in every case; the unit and the decimals shown
    // come from the workspace, the text style from the drawing view.
    const Workspace& workspace = theWorkspace();
    auto content = std::make_unique<Area>();
    content->SetValue(area, kSquareMetre);
    const uint8_t unit = workspace.GetAreaLabelUnit();
    // The value must already be held in square metres here, since ConvertValue works from the
    // stored value and unit; the result then replaces both.
    content->SetValue(content->ConvertValue(unit), unit);
    content->SetDecimals(workspace.GetAreaLabelDecimals());
    content->SetShowUnit(1);
    const ActiveDrawingView& view = TheDrawingView();
    auto* label = new GraphicText;
    label->SetAttribute(std::move(content));
    label->SetHeight(view.GetLabelStyle().currentSize);
    label->SetFont(static_cast<uint16_t>(view.GetCurrentFont()));
    label->SetColour(view.CurrentColourCode());
    label->SetBearing(bearing);
    label->PlaceByKind(kAreaLabelKind, x, y);
    // The shift draws the label.
    label->ShiftByPaperDistance(kAreaLabelShiftMm, kShiftLower);
    AddText(label);
    return 1;
}

// ---- Area of picked lines ------------------------------------------------------------

AreaByPickedLinesCommand::AreaByPickedLinesCommand(GraphicContainer& drawing)
    : m_drawing(drawing) {}

// Defined where RouteComputation is a complete type, which the unique_ptr holding it needs for
// deletion.
AreaByPickedLinesCommand::~AreaByPickedLinesCommand() = default;

// Resets the whole chain and takes a fresh RouteComputation, so no points of an earlier run enter
// the new area.
CadStep AreaByPickedLinesCommand::Start() {
    m_polygon = std::make_unique<RouteComputation>(kRouteLot);
    m_segments = 0;
    m_firstA = m_firstB = m_start = m_open = nullptr;
    return Next(m_pick.Start(m_drawing, LinePickScope::WithSurveyLines));
}

CadStep AreaByPickedLinesCommand::OnInput(const CadEvent& event) {
    return Next(m_pick.OnInput(event));
}

// Takes picks until one has to wait for input. Both an abandoned pick and a segment that closes
// the chain lead to Conclude.
CadStep AreaByPickedLinesCommand::Next(CadStep step) {
    while (step.IsDone()) {
        if (step.Result() != kDone) return Conclude();
        m_pick->GetLine()->DrawHighlighted();
        if (TakeSegment(m_pick->GetSegmentStart(), m_pick->GetSegmentEnd())) return Conclude();
        step = m_pick.Start(m_drawing, LinePickScope::WithSurveyLines);
    }
    return step;
}

// Adds a segment to the chain and answers true once the chain is back at its start. For AB, BC, CA
// the first call only remembers A and B, the second finds B shared and enters A, B, C, and the
// third moves the open end to A and closes.
bool AreaByPickedLinesCommand::TakeSegment(Location* a, Location* b) {
    // Which end of the first segment starts the chain is unknown until the second one shares an
    // end with it, so no point is entered yet.
    if (m_segments == 0) {
        m_firstA = a;
        m_firstB = b;
        m_segments = 1;
        return false;
    }
    int held = 0;
    Location* open = nullptr;
    Location* start = nullptr;
    std::array<Location*, 2> first{};
    if (m_segments == 1) {
        // The ends compared are the same Location objects, not places. An
        // end shared with the first segment puts the first segment's far end
        // at the chain's start.
        for (const auto& [end, other] : {std::pair{a, b}, std::pair{b, a}})
            for (Location* shared : {m_firstA, m_firstB}) {
                if (end != shared) continue;
                ++held;
                Location* far = shared == m_firstA ? m_firstB : m_firstA;
                first = {far, shared};
                start = far;
                open = other;
            }
    } else if (a == m_open) {
        // From the third segment on, only the open end of the chain can be joined; the segment's
        // other end becomes the new open end.
        held = 1;
        open = b;
    } else if (b == m_open) {
        held = 1;
        open = a;
    }
    OutputDevice& device = theOutputDevice();
    // A rejected segment leaves the chain as it was, and the answer false lets the user pick
    // another.
    if (held == 0) {
        device.ShowMessageSz(kLineNotConnected);
        return false;
    }
    // Two shared ends can arise only at the second segment, when it joins the same two locations
    // as the first.
    if (held > 1) {
        device.ShowMessageSz(kSameLineFound);
        return false;
    }
    if (m_segments == 1) {
        AddPolygonLocation(*m_polygon, first[0]);
        AddPolygonLocation(*m_polygon, first[1]);
        m_start = start;
    }
    m_open = open;
    // The closing segment enters the start location a second time, so a closed chain ends on the
    // point it began with.
    AddPolygonLocation(*m_polygon, m_open);
    ++m_segments;
    return m_open == m_start;
}

CadStep AreaByPickedLinesCommand::Conclude() {
    // One or two segments enclose nothing. From three on the area is computed even if the chain
    // was left open, because an abandoned pick also ends here.
    if (m_segments <= 2) return CadStep::Finish(kFailed);
    m_polygon->ComputePolygonArea();
    const double area = m_polygon->GetArea();
    OutputDevice& device = theOutputDevice();
    device.SetStatusText(Format("Area = %.3lf m\xB2", area));
    // Any answer other than no places the label; the command ends with kDone either way.
    if (device.AskYesNo(Format("Area = %.3lf m\xB2\nLabel Area ?", area), "Ask") != kNo) {
        double x = 0.0;
        double y = 0.0;
        double bearing = 0.0;
        m_polygon->GetPolygonCentre(x, y, bearing);
        m_drawing.AddAreaLabel(area, x, y, bearing);
    }
    return CadStep::Finish(kDone);
}

// ---- Area at a picked point ------------------------------------------------------------

CadStep AreaAtPickedPointCommand::Start() {
    theOutputDevice().ShowStatus(kPickInsidePolygon);
    return CadStep::Wait(PointRequest(CadInputKind::GetPoint));
}

CadStep AreaAtPickedPointCommand::OnInput(const CadEvent& event) {
    // kAborted is kept for an abandoned pick. The failures further down answer kFailed, which lets
    // AreaPointPickCommand carry on with another pick.
    if (event.answer != kCadPoint) return CadStep::Finish(kAborted);
    double limit = kInsidePointLimit;
    // limit goes in as the search reach and afterwards serves as the distance of the line found,
    // which a survey line then has to beat.
    Linear* line = m_drawing.FindNearestLine(event.x, event.y, limit);
    double x = 0.0;
    double y = 0.0;
    double area = -1.0;
    double bearing = 0.0;
    // The figure of survey lines round the position when one of them lies
    // nearer than any line with vertices.
    const int16_t survey = m_drawing.AreaOfSurveyFace(event.x, event.y, line ? limit : kInsidePointLimit,
                                                      x, y, area, bearing);
    // A survey line was near but gave no face, and there is no line with vertices to fall back on.
    // With nothing near at all, the command fails below without a message.
    if (survey == GraphicContainer::kSurveyFaceNone && !line) {
        theOutputDevice().ShowMessageCaption("Polygon Not Found !", "Warning");
        return CadStep::Finish(kFailed);
    }
    if (survey != GraphicContainer::kSurveyFaceFound) {
        if (!line) return CadStep::Finish(kFailed);
        // Reached when the survey lines gave no face but a line with vertices was found; its
        // enclosing polygon then supplies the centre, area and bearing.
        if (!line->FindEnclosingPolygon(event.x, event.y, x, y, area, bearing, kInsidePointLimit))
            return CadStep::Finish(kFailed);
    }
    if (theWorkspace().GetAreaLabelling() == kYes && area > 0.0)
        m_drawing.AddAreaLabel(area, x, y, bearing);
    return CadStep::Finish(kDone);
}

// ---- Areas along a polyline ----------------------------------------------------------------

CadStep AreaOperationCommand::Start() { return Next(m_polyline.Start()); }

CadStep AreaOperationCommand::OnInput(const CadEvent& event) {
    return Next(m_polyline.OnInput(event));
}

CadStep AreaOperationCommand::Next(CadStep step) {
    if (!step.IsDone()) return step;
    if (step.Result() != kDone) return CadStep::Finish(kAborted);
    return CadStep::Finish(LabelAlong(m_polyline->X(), m_polyline->Y(), m_polyline->GetCount()));
}

// Labels the lots the polyline passes through. A lot is labelled when the polyline leaves it
// across a boundary line, and the last one when the positions run out. At least two positions are
// needed, as the first segment is read before count is looked at. The outline is erased on both
// ways out.
int16_t AreaOperationCommand::LabelAlong(std::vector<double>& x, std::vector<double>& y,
                                         int16_t count) {
    double limit = kPolylineLimit;
    Linear* current = m_drawing.FindNearestLine(x[0], y[0], limit);
    if (!current) {
        m_drawing.ErasePolylineOutline(x, y, count);
        return kFailed;
    }
    double fromX = x[0];
    double fromY = y[0];
    double toX = x[1];
    double toY = y[1];
    int next = 2;
    // The search for the first line may have changed limit, so the trace gets the full reach back.
    limit = kPolylineLimit;
    for (int crossings = 0; crossings < kMaxCrossings;) {
        double area = -1.0;
        double cx = 0.0;
        double cy = 0.0;
        double bearing = 0.0;
        // A line in answer means the segment leaves the current lot across it; null means the
        // segment ends within the lot and the next position is due.
        Linear* crossed =
            current->TraceBoundaryPolygon(fromX, fromY, toX, toY, cx, cy, area, bearing, limit);
        if (crossed) {
            if (area <= 0.0) break;
            m_drawing.AddAreaLabel(area, cx, cy, bearing);
            current = crossed;
            limit = kPolylineLimit;
            // The lot beyond the crossed line is walked from within it:
            // from the position the walk just left it would go round the
            // same lot again, for ever.
            double ix = 0.0;
            double iy = 0.0;
            if (!FirstCrossingAlong(*crossed, fromX, fromY, toX, toY, ix, iy)) break;
            // Halfway between the crossing and the segment's end. On a segment from 0 to 10
            // crossed at 4 the walk resumes at 7; a further crossing at 8 moves it to 9. The
            // segment's end stays the same, so its remaining part is walked next.
            fromX = (ix + toX) / 2.0;
            fromY = (iy + toY) / 2.0;
            // Only crossings count towards the bound; moving on to the next position is already
            // limited by count.
            ++crossings;
            continue;
        }
        if (next >= count) {
            if (area > 0.0) m_drawing.AddAreaLabel(area, cx, cy, bearing);
            break;
        }
        // The lot was not left, so current stays and the next segment starts where this one ended.
        fromX = toX;
        fromY = toY;
        toX = x[next];
        toY = y[next];
        ++next;
    }
    m_drawing.ErasePolylineOutline(x, y, count);
    return kDone;
}

// ---- The drawing window's commands ------------------------------------------------------------

CadStep BoundaryLinesCommand::Start() {
    // Set comes before the area command starts, because Next may see it finish at once and clear
    // the query again.
    m_query.Set();
    return Next(m_area.Start());
}

CadStep BoundaryLinesCommand::OnInput(const CadEvent& event) { return Next(m_area.OnInput(event)); }

CadStep BoundaryLinesCommand::Next(CadStep step) {
    // Cleared on every result, whether done, failed or aborted.
    if (step.IsDone()) m_query.Clear();
    return step;
}

CadStep AreaPointPickCommand::Start() {
    m_query.Set();
    // Asked once for the whole run: AreaAtPickedPointCommand reads the stored answer at each pick
    // and labels only on kYes.
    theWorkspace().SetAreaLabelling(
        static_cast<uint8_t>(theOutputDevice().AskYesNo(kLabelAreaQuestion, "Ask")));
    return Next(m_pass.Start(m_drawing));
}

CadStep AreaPointPickCommand::OnInput(const CadEvent& event) {
    return Next(m_pass.OnInput(event));
}

// Starts a new pass after each finished one, failed or not, until a pick is abandoned. That is the
// normal way to end, so it answers kDone.
CadStep AreaPointPickCommand::Next(CadStep step) {
    while (step.IsDone()) {
        if (step.Result() == kAborted) {
            m_query.Clear();
            return CadStep::Finish(kDone);
        }
        step = m_pass.Start(m_drawing);
    }
    return step;
}

// ---- The drawing's modal forms ------------------------------------------------------------------

int16_t GraphicContainer::AreaByPickedLines() {
    // The command is a local object, so RunCadCommand has to be finished with it by the time it
    // returns.
    AreaByPickedLinesCommand command(*this);
    return RunCadCommand(command);
}

int16_t GraphicContainer::AreaAtPickedPoint() {
    AreaAtPickedPointCommand command(*this);
    return RunCadCommand(command);
}

// The argument is ignored. The answer is kAborted for an abandoned polyline, kFailed when no line
// lies near its first position and kDone otherwise.
int16_t GraphicContainer::AreaOperation(int16_t) {
    AreaOperationCommand command(*this);
    return RunCadCommand(command);
}
