// Picking intersections of the construction geometry and the read-out
// commands. Each loops over picks until the user ends them; a pick answer
// other than 1 (a point) ends the loop.

#include <cmath>

#include "compute/AngleMath.h"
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

int16_t GeometryObj::ViewXY(double tolerance) {
    if (!DrawingWindow()) return 0;
    OutputDevice& device = theOutputDevice();
    double px = 0.0;
    double py = 0.0;
    for (;;) {
        device.ShowStatus(kLocateIntersect);
        if (theInputProcessor().GetPoint(px, py) != kDone) return 1;
        double ix = 0.0;
        double iy = 0.0;
        if (NearestIntersection(px, py, kSearchBoth, tolerance, ix, iy))
            device.SetStatusPane1Text(Format("N %.3lf E %.3lf", iy, ix));
    }
}

int16_t GeometryObj::ViewBrDist(double tolerance) {
    ActiveDrawingView* view = DrawingWindow();
    if (!view) return 0;
    OutputDevice& device = theOutputDevice();
    double px = 0.0;
    double py = 0.0;
    for (;;) {
        device.ShowStatus(kLocateFirst);
        if (theInputProcessor().GetPoint(px, py) != kDone) return 1;
        double x1 = 0.0;
        double y1 = 0.0;
        if (!NearestIntersection(px, py, kSearchBoth, tolerance, x1, y1)) continue;

        device.ShowStatus(kLocateSecond);
        if (theInputProcessor().GetPointFrom(x1, y1, px, py) != kDone) return 1;
        double x2 = 0.0;
        double y2 = 0.0;
        if (!NearestIntersection(px, py, kSearchBoth, tolerance, x2, y2)) continue;

        const double dx = x2 - x1;
        const double dy = y2 - y1;
        double distance = std::sqrt(dx * dx + dy * dy);
        // With distance scaling on, paper millimetres at the drawing's scale.
        const GraphicContainer* drawing = view->GetGraphicContainer();
        if (drawing && drawing->GetDistanceScaling() == 1 && drawing->GetScale() > 0)
            distance = distance * 1000.0 / drawing->GetScale();
        device.SetStatusPane1Text(
            Format("Br %.4lf Dist %.3lf", PackedReadoutBearing(dx, dy), distance));
    }
}

int16_t GeometryObj::ViewBr(double tolerance) {
    if (!DrawingWindow()) return 0;
    OutputDevice& device = theOutputDevice();
    double px = 0.0;
    double py = 0.0;
    device.ShowStatus(kLocateWorkLine);
    for (;;) {
        if (theInputProcessor().GetPoint(px, py) != kDone) return 1;
        const auto* line = dynamic_cast<const GLine*>(FindFirstNear(px, py, kSearchLines, tolerance));
        if (!line) {
            // Left in view until the next pick.
            device.ShowStatus(kWorkLineNotFound);
            continue;
        }
        const double bearing =
            PackedReadoutBearing(line->GetX2() - line->GetX1(), line->GetY2() - line->GetY1());
        device.SetStatusPane1Text(Format("Br %.4lf", bearing));
        device.ShowStatus(kLocateWorkLine);
    }
}

// The drawing window's "GL/GA Point" input: an intersection of the shown
// drawing's construction geometry.
int16_t ActiveDrawingView::InputIntersectionPoint(double& x, double& y) {
    GraphicContainer* drawing = GetGraphicContainer();
    if (!drawing) return 0;
    return drawing->GetGeometry().InputIntersectionPoint(x, y);
}
