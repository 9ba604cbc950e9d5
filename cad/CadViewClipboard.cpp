// The drawing view's side of the clipboard and edit commands: the raw
// mouse input, the window selection, the dragged square, the clipboard's
// frame and drag, and the Scale dialog.

#include <algorithm>

#include "cad/CadView.h"
#include "cad/ScaleForm.h"
#include "model/Workspace.h"
#include "plan/ClipRect.h"
#include "platform/ScopeExit.h"
#include "platform/Services.h"

namespace {

// Pen letter of the clipboard frame.
constexpr char kClipboardFramePenLetter = 50;

}  // namespace

// Waits for one turn of the mouse and returns it as a pick answer. x and y are written only for a
// move or a point; on other turns they keep what the caller passed, so the answer must be looked
// at first.
int16_t CCadView::WaitMouseInput(double& x, double& y) {
    ::PickPoint screen;
    const PickTurn turn = WaitInput(screen);
    if (turn == PickTurn::Move || turn == PickTurn::Point) {
        PainterPoint logical;
        ScreenToWorldAndLogical(screen, x, y, logical);
        ShowCursorCoordinates(x, y);
    }
    return PickAnswerOf(turn);
}

// The first point anchors the rubber rectangle and the second closes it. The answer is 1 with the
// corners sorted, or 0 on any turn that is neither move nor point, and then the four outputs stay
// unwritten.
int16_t CCadView::SelectWindow(double& x1, double& y1, double& x2, double& y2) {
    bool anchored = false;
    double ax = 0.0, ay = 0.0;
    for (;;) {
        ::PickPoint screen;
        const PickTurn turn = WaitInput(screen);
        if (turn == PickTurn::Move || turn == PickTurn::Point) {
            double x = 0.0, y = 0.0;
            PainterPoint logical;
            ScreenToWorldAndLogical(screen, x, y, logical);
            ShowCursorCoordinates(x, y);
            if (turn == PickTurn::Move) {
                // Before the first point there is no rectangle to stretch, so a move only updates
                // the shown coordinates.
                if (anchored) MoveRubberRect(logical);
                continue;
            }
            if (!anchored) {
                SetRubberAnchor(logical);
                ax = x;
                ay = y;
                anchored = true;
                continue;
            }
            DrawRubberRect(m_rubberAnchor, m_rubberEnd);
            // The points may come in either order: (30, 5) followed by (10, 20) gives x1 = 10, y1
            // = 5, x2 = 30, y2 = 20.
            x1 = std::min(ax, x);
            y1 = std::min(ay, y);
            x2 = std::max(ax, x);
            y2 = std::max(ay, y);
            return 1;
        }
        // Anything else, Leave included.
        if (anchored) DrawRubberRect(m_rubberAnchor, m_rubberEnd);
        return 0;
    }
}

int16_t CCadView::DragSquare(double halfSide, double& x, double& y) {
    const ClipRect& view = *m_clipRect;
    const double cx = (view.GetLeft() + view.GetRight()) / 2.0;
    const double cy = (view.GetTop() + view.GetBottom()) / 2.0;
    // World y grows upward, so the top left corner takes cy + halfSide: around (100, 50) with
    // halfSide 10 the corners are (90, 60) and (110, 40).
    const PainterPoint topLeft = WorldToLogical(cx - halfSide, cy + halfSide);
    const PainterPoint bottomRight = WorldToLogical(cx + halfSide, cy - halfSide);
    // DragRectangle is given no size, so the square is left in the member first, with the cursor
    // placed at its centre.
    m_rubberRect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    PlaceCursorAt(WorldToLogical(cx, cy));
    return DragRectangle(x, y);
}

void CCadView::PlaceCursorAtWorld(double x, double y) { PlaceCursorAt(WorldToLogical(x, y)); }

int16_t CCadView::DrawClipboardFrame(int16_t mode) {
    if (!theWorkspace().GetClipboard()) return 0;
    if (mode == kDrawModeErase) {
        // The frame is not in the bitmap, so copying the bitmap over the window wipes it.
        CopyBitmapToWindow();
        m_port.RequestRepaint();
        return 1;
    }
    // Window only from here: the bitmap takes no frame and no copies.
    SetDrawMode(kDrawModeWindowOnly);
    SetPen(PenIndexToColor(0), 0, 0, kClipboardFramePenLetter);
    SetDrawMode(kDrawModeDraw);
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    if (theWorkspace().GetClipboard()->GetFrame(x1, y1, x2, y2)) DrawRectangle(x1, y1, x2, y2);
    ActiveDrawingView::DrawClipboardFrame(mode);
    m_offscreenFlag = 1;
    SetDrawMode(kDrawModeDraw);
    m_port.RequestRepaint();
    return 1;
}

// Answers 1 when the texts were dropped at a point, 2 when there is no clipboard or the drag was
// given up.
int16_t CCadView::DragClipboard() {
    CadClipboard* clipboard = theWorkspace().GetClipboard();
    if (!clipboard) return 2;
    double x = 0.0, y = 0.0;
    clipboard->GetReferencePoint(x, y);
    PlaceCursorAt(WorldToLogical(x, y));
    // Runs on every way out, an exception included, so window-only drawing and the inverting
    // letter cannot outlast the drag.
    ScopeExit restore([this] {
        m_windowOnly = false;
        SetModeLetter(0);
        SetDrawMode(kDrawModeDraw);
    });
    bool shown = false;
    for (;;) {
        const PickTurn turn = TurnOfPick(WaitMouseInput(x, y));
        // Drawn inverted again, the texts leave the window.
        if (shown) clipboard->DragTexts(kDrawModeDraw);
        shown = false;
        if (turn == PickTurn::Move) {
            clipboard->SetDestination(x, y);
            // The letter and the window-only flag stay set into the next round, because the second
            // drawing that removes the texts must run in the same state as this one.
            SetModeLetter(kModeLetterInvertingDrag);
            m_windowOnly = true;
            clipboard->DragTexts(kDrawModeDraw);
            shown = true;
            continue;
        }
        // Cleared before the final drawing, which is neither inverted nor limited to the window.
        m_windowOnly = false;
        SetModeLetter(0);
        if (turn != PickTurn::Point) return 2;  // anything else, Leave included
        clipboard->SetDestination(x, y);
        SetDrawMode(kDrawModeDraw);
        clipboard->DragTexts(kDrawModeDraw);
        return 1;
    }
}

// The arguments seed the dialog and are overwritten only when it answers 1.
int16_t CCadView::InputCopyScale(double& factor, int16_t& withText, int16_t& sameSize) {
    ScaleForm form;
    form.factor = factor;
    form.clipWithText = withText;
    form.sameTextSize = sameSize;
    if (TheCadScaleDialog().Scale(form) != 1) return 0;
    factor = form.factor;
    withText = form.clipWithText;
    sameSize = form.sameTextSize;
    return 1;
}
