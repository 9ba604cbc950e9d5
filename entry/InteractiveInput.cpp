/*
 * Answers point requests with picks in the active drawing view, holding a RunningInputCall through
 * each pick because the source may be replaced before the pick returns.
 */
#include "entry/InteractiveInput.h"

#include "entry/PointInput.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"

int16_t InteractiveInput::GetPointFromTwo(double x1, double y1, double x2, double y2, double& x,
                                          double& y) {
    RunningInputCall running;
    return TheDrawingView().PickPointWithTwoRubberLines(x1, y1, x2, y2, x, y);
}

int16_t InteractiveInput::GetPointFrom(double fromX, double fromY, double& x, double& y) {
    RunningInputCall running;
    return TheDrawingView().PickPointWithRubberLine(fromX, fromY, x, y);
}

int16_t InteractiveInput::GetPoint(double& x, double& y) {
    RunningInputCall running;
    // The view is looked up afresh for each pick and may be null here, which must be caught before
    // PickPoint is called.
    ActiveDrawingView* view = theWorkspace().GetActiveCadView();
    if (!view) return kAborted;
    return PointAnswer(view->PickPoint(x, y));
}

int16_t InteractiveInput::GetKind() const { return kInputInteractive; }
