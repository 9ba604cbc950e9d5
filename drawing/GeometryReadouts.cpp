// Picking intersections of the construction geometry and the read-out
// commands. Each loops over picks until the user ends them; a pick answer
// other than 1 (a point) ends the loop.

#include <cmath>

#include "drawing/GeometryReadouts.h"

#include "compute/AngleMath.h"
#include "drawing/GLine.h"
#include "drawing/GeometryObj.h"
#include "drawing/GraphicContainer.h"
#include "entry/InputProcessor.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"

namespace {
constexpr const char* kLocateIntersect = "Locate The Intersect....";
constexpr const char* kLocateFirst = "Locate The First Intersect....";
constexpr const char* kLocateSecond = "Locate The Second Intersect....";
constexpr const char* kLocateWorkLine = "Locate the Work line..";
constexpr const char* kWorkLineNotFound = "Work Line Not Found. Try Again..";

constexpr double kPi = 3.14159265358979323846;
// The full circle the read-outs add to a bearing west of north.
constexpr double kFullCircle = 6.283185307180286;

// The drawing window, or null without one.
ActiveDrawingView* DrawingWindow() { return theWorkspace().GetActiveCadView(); }

// Packed ddd.mmss bearing of the difference.
double PackedReadoutBearing(double dx, double dy) {
    double bearing = ReadoutBearing(dx, dy);
    RadiansToDms(bearing);
    return bearing;
}
}  // namespace

double ReadoutBearing(double dx, double dy) {
    if (dx == 0.0) return dy > 0.0 ? 0.0 : kPi;
    if (dy == 0.0) return dx > 0.0 ? kPi / 2.0 : 3.0 * kPi / 2.0;
    const double bearing = std::atan2(dx, dy);
    return dx < 0.0 ? bearing + kFullCircle : bearing;
}

int16_t GeometryObj::InputIntersectionPoint(double& x, double& y) {
    // Through the view, not the input source: during "GL/GA Point" the
    // source's point pick is this very operation.
    ActiveDrawingView* view = DrawingWindow();
    if (!view || !view->GetGraphicContainer()) return 0;
    const double tolerance = view->GetPickTolerance();
    OutputDevice& device = theOutputDevice();
    for (;;) {
        device.ShowStatus(kLocateIntersect);
        double px = x;
        double py = y;
        if (view->PickPoint(px, py) != kDone) return 0;
        if (NearestIntersection(px, py, kSearchBoth, tolerance, x, y)) return 1;
    }
}

bool GeometryReadoutCommand::Intersection(const CadEvent& event, double& x, double& y) const {
    return m_geometry.NearestIntersection(event.x, event.y, kSearchBoth, m_tolerance, x, y) != 0;
}

// ---- View  XY

CadStep ViewXYCommand::Start() {
    theOutputDevice().ShowStatus(kLocateIntersect);
    return CadStep::Wait(PointRequest(CadInputKind::GetPoint));
}

CadStep ViewXYCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(kDone);
    double ix = 0.0;
    double iy = 0.0;
    if (Intersection(event, ix, iy)) theOutputDevice().SetStatusPane1Text(Format("N %.3lf E %.3lf", iy, ix));
    theOutputDevice().ShowStatus(kLocateIntersect);
    // The next pick starts where the last one was.
    return CadStep::Wait(PointRequest(CadInputKind::GetPoint, event.x, event.y));
}

// ---- View Br Dist

CadStep ViewBrDistCommand::Start() { return AskFirst(); }

CadStep ViewBrDistCommand::AskFirst() {
    m_haveFirst = false;
    theOutputDevice().ShowStatus(kLocateFirst);
    return CadStep::Wait(PointRequest(CadInputKind::GetPoint, m_lastX, m_lastY));
}

CadStep ViewBrDistCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(kDone);
    m_lastX = event.x;
    m_lastY = event.y;
    double x = 0.0;
    double y = 0.0;
    if (!Intersection(event, x, y)) return AskFirst();
    if (!m_haveFirst) {
        m_haveFirst = true;
        m_firstX = x;
        m_firstY = y;
        theOutputDevice().ShowStatus(kLocateSecond);
        CadRequest request = RubberRequest(CadInputKind::GetPointFrom, x, y);
        request.x = event.x;
        request.y = event.y;
        return CadStep::Wait(request);
    }
    const double dx = x - m_firstX;
    const double dy = y - m_firstY;
    double distance = std::sqrt(dx * dx + dy * dy);
    // With distance scaling on, paper millimetres at the drawing's scale.
    if (m_drawing && m_drawing->GetDistanceScaling() == 1 && m_drawing->GetScale() > 0)
        distance = distance * 1000.0 / m_drawing->GetScale();
    theOutputDevice().SetStatusPane1Text(Format("Br %.4lf Dist %.3lf", PackedReadoutBearing(dx, dy), distance));
    return AskFirst();
}

// ---- View Br

CadStep ViewBrCommand::Start() {
    theOutputDevice().ShowStatus(kLocateWorkLine);
    return CadStep::Wait(PointRequest(CadInputKind::GetPoint));
}

CadStep ViewBrCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(kDone);
    OutputDevice& device = theOutputDevice();
    const auto* line =
        dynamic_cast<const GLine*>(m_geometry.FindFirstNear(event.x, event.y, kSearchLines, m_tolerance));
    if (!line) {
        // Left in view until the next pick.
        device.ShowStatus(kWorkLineNotFound);
    } else {
        const double bearing = PackedReadoutBearing(line->GetX2() - line->GetX1(), line->GetY2() - line->GetY1());
        device.SetStatusPane1Text(Format("Br %.4lf", bearing));
        device.ShowStatus(kLocateWorkLine);
    }
    return CadStep::Wait(PointRequest(CadInputKind::GetPoint, event.x, event.y));
}

// ---- The modal forms: nothing without a drawing window.

int16_t GeometryObj::ViewXY(double tolerance) {
    if (!DrawingWindow()) return 0;
    ViewXYCommand command(*this, tolerance);
    return RunCadCommand(command);
}

int16_t GeometryObj::ViewBrDist(double tolerance) {
    ActiveDrawingView* view = DrawingWindow();
    if (!view) return 0;
    ViewBrDistCommand command(*this, tolerance, view->GetGraphicContainer());
    return RunCadCommand(command);
}

int16_t GeometryObj::ViewBr(double tolerance) {
    if (!DrawingWindow()) return 0;
    ViewBrCommand command(*this, tolerance);
    return RunCadCommand(command);
}

// The drawing window's "GL/GA Point" input: an intersection of the shown
// drawing's construction geometry.
int16_t ActiveDrawingView::InputIntersectionPoint(double& x, double& y) {
    GraphicContainer* drawing = GetGraphicContainer();
    if (!drawing) return 0;
    return drawing->GetGeometry().InputIntersectionPoint(x, y);
}
