#include "drawing/AreaCommands.h"

#include <array>
#include <limits>
#include <string>
#include <utility>

#include "compute/RouteComputation.h"
#include "drawing/GeometryObj.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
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

}  // namespace

int16_t FirstCrossingAlong(const Linear& line, double x1, double y1, double x2, double y2,
                           double& x, double& y) {
    const auto& vertices = line.GetVertices();
    double best = std::numeric_limits<double>::max();
    int16_t found = 0;
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        if (!vertices[i - 1] || !vertices[i]) continue;
        double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
        vertices[i - 1]->GetXY(ax, ay);
        vertices[i]->GetXY(bx, by);
        double ix = 0.0;
        double iy = 0.0;
        if (!IntersectSegments(x1, y1, x2, y2, ax, ay, bx, by, ix, iy)) continue;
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
    const Workspace& workspace = theWorkspace();
    auto content = std::make_unique<Area>();
    content->SetValue(area, kSquareMetre);
    const uint8_t unit = workspace.GetAreaLabelUnit();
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

AreaByPickedLinesCommand::~AreaByPickedLinesCommand() = default;

CadStep AreaByPickedLinesCommand::Start() {
    m_polygon = std::make_unique<RouteComputation>(kRouteLot);
    m_segments = 0;
    m_firstA = m_firstB = m_start = m_open = nullptr;
    return Next(m_pick.Start(m_drawing));
}

CadStep AreaByPickedLinesCommand::OnInput(const CadEvent& event) {
    return Next(m_pick.OnInput(event));
}

CadStep AreaByPickedLinesCommand::Next(CadStep step) {
    while (step.IsDone()) {
        if (step.Result() != kDone) return Conclude();
        m_pick->GetLine()->DrawHighlighted();
        if (TakeSegment(m_pick->GetSegmentStart(), m_pick->GetSegmentEnd())) return Conclude();
        step = m_pick.Start(m_drawing);
    }
    return step;
}

bool AreaByPickedLinesCommand::TakeSegment(Location* a, Location* b) {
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
        held = 1;
        open = b;
    } else if (b == m_open) {
        held = 1;
        open = a;
    }
    OutputDevice& device = theOutputDevice();
    if (held == 0) {
        device.ShowMessageSz(kLineNotConnected);
        return false;
    }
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
    AddPolygonLocation(*m_polygon, m_open);
    ++m_segments;
    return m_open == m_start;
}

CadStep AreaByPickedLinesCommand::Conclude() {
    if (m_segments <= 2) return CadStep::Finish(kFailed);
    m_polygon->ComputePolygonArea();
    const double area = m_polygon->GetArea();
    OutputDevice& device = theOutputDevice();
    device.SetStatusText(Format("Area = %.3lf m\xB2", area));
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
    if (event.answer != kCadPoint) return CadStep::Finish(kAborted);
    double limit = kInsidePointLimit;
    Linear* line = m_drawing.FindNearestLine(event.x, event.y, limit);
    if (!line) return CadStep::Finish(kFailed);
    double x = 0.0;
    double y = 0.0;
    double area = -1.0;
    double bearing = 0.0;
    if (!line->FindEnclosingPolygon(event.x, event.y, x, y, area, bearing, kInsidePointLimit))
        return CadStep::Finish(kFailed);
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
    limit = kPolylineLimit;
    for (int crossings = 0; crossings < kMaxCrossings;) {
        double area = -1.0;
        double cx = 0.0;
        double cy = 0.0;
        double bearing = 0.0;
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
            fromX = (ix + toX) / 2.0;
            fromY = (iy + toY) / 2.0;
            ++crossings;
            continue;
        }
        if (next >= count) {
            if (area > 0.0) m_drawing.AddAreaLabel(area, cx, cy, bearing);
            break;
        }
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
    m_query.Set();
    return Next(m_area.Start());
}

CadStep BoundaryLinesCommand::OnInput(const CadEvent& event) { return Next(m_area.OnInput(event)); }

CadStep BoundaryLinesCommand::Next(CadStep step) {
    if (step.IsDone()) m_query.Clear();
    return step;
}

CadStep AreaPointPickCommand::Start() {
    m_query.Set();
    theWorkspace().SetAreaLabelling(
        static_cast<uint8_t>(theOutputDevice().AskYesNo(kLabelAreaQuestion, "Ask")));
    return Next(m_pass.Start(m_drawing));
}

CadStep AreaPointPickCommand::OnInput(const CadEvent& event) {
    return Next(m_pass.OnInput(event));
}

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
    AreaByPickedLinesCommand command(*this);
    return RunCadCommand(command);
}

int16_t GraphicContainer::AreaAtPickedPoint() {
    AreaAtPickedPointCommand command(*this);
    return RunCadCommand(command);
}

int16_t GraphicContainer::AreaOperation(int16_t) {
    AreaOperationCommand command(*this);
    return RunCadCommand(command);
}
