/*
 * Turns a request for a point into one call on the drawing view and hands back the view's answer
 * code, with the point in x and y. The classes keep no state of their own, so everything passes
 * through the arguments. Typed input goes through PointAnswer on its way back, while rubber-line
 * and intersection picks return the view's answer directly, so an abort there writes no status
 * text here.
 */
#include "entry/PointInput.h"

#include "output/OutputDevice.h"
#include "platform/Codes.h"

namespace {
constexpr const char* kAbortText = "Input Processing Abort !!";
}  // namespace

int16_t PointAnswer(int16_t answer) {
    if (answer == kAborted) theOutputDevice().SetStatusText(kAbortText);
    return answer;
}

// ---- GeometryPointInput

int16_t GeometryPointInput::GetPointFromTwo(double x1, double y1, double x2, double y2,
                                            double& x, double& y) {
    // Lives until the view has answered, so the whole wait for the user lies inside its scope.
    RunningInputCall running;
    return TheDrawingView().PickPointWithTwoRubberLines(x1, y1, x2, y2, x, y);
}

int16_t GeometryPointInput::GetPointFrom(double fromX, double fromY, double& x, double& y) {
    RunningInputCall running;
    return TheDrawingView().PickPointWithRubberLine(fromX, fromY, x, y);
}

int16_t GeometryPointInput::GetPoint(double& x, double& y) {
    RunningInputCall running;
    return TheDrawingView().InputIntersectionPoint(x, y);
}

int16_t GeometryPointInput::GetKind() const { return kInputInteractive; }

// ---- CoordinatePointInput

int16_t CoordinatePointInput::GetPointFromTwo(double, double, double, double, double&, double&) {
    // Refused before any prompt: x and y stay untouched and no abort text is shown.
    return kAborted;
}

int16_t CoordinatePointInput::GetPointFrom(double, double, double& x, double& y) {
    RunningInputCall running;
    return PointAnswer(TheDrawingView().InputPointByXY(x, y));
}

int16_t CoordinatePointInput::GetPoint(double& x, double& y) {
    RunningInputCall running;
    return PointAnswer(TheDrawingView().InputPointByXY(x, y));
}

int16_t CoordinatePointInput::GetKind() const { return kInputCoordinate; }

// ---- BearingDistancePointInput

int16_t BearingDistancePointInput::GetPointFromTwo(double, double, double, double, double&,
                                                   double&) {
    return kAborted;
}

int16_t BearingDistancePointInput::GetPointFrom(double fromX, double fromY, double& x,
                                                double& y) {
    RunningInputCall running;
    // The view measures from the point it finds in x and y, so the start must be stored before the
    // call; the caller's old values are lost even on an abort.
    x = fromX;
    y = fromY;
    return PointAnswer(TheDrawingView().InputPointByBrgDist(x, y));
}

// Here x and y are input too: the caller must set them to the start point first.
int16_t BearingDistancePointInput::GetPoint(double& x, double& y) {
    RunningInputCall running;
    return PointAnswer(TheDrawingView().InputPointByBrgDist(x, y));
}

int16_t BearingDistancePointInput::GetKind() const { return kInputBearingDistance; }
