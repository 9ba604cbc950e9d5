/*
 * Drives the clipboard edits as step machines: Start and OnInput each return either a wait for the
 * next input or a finish with a result code. The copy and cut commands fill a fresh workspace
 * clipboard, and the move code then shifts its destination with the mouse. Cut and Polygon Copy
 * hold a move command inside themselves and pass their input on to it once the clipboard is
 * filled. The workspace clipboard is the state they share, so it is fetched again on each input
 * and its absence ends a move. Contents reach the drawing only when the clipboard is committed.
 */
#include "drawing/EditCommands.h"

#include <algorithm>

#include "compute/PolygonGeometry.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/ClipRect.h"
#include "platform/Services.h"

namespace {

CadStep EditWaitMouse() { return CadStep::Wait(PointRequest(CadInputKind::MouseInput)); }

CadRequest EditWindowRequest() {
    CadRequest request;
    request.kind = CadInputKind::SelectWindow;
    return request;
}

// The selected window, whichever corners the event gives.
WorldWindow EditWindowOf(const CadEvent& event) {
    // The order is left, top, right, bottom with y growing upwards: corners (30, 10) and (5, 40)
    // give 5, 40, 30, 10.
    return {std::min(event.x, event.x2), std::max(event.y, event.y2), std::max(event.x, event.x2),
            std::min(event.y, event.y2)};
}

// The Scale dialog with the factor 1.0 and both switches ticked; false on
// Cancel.
struct EditCopyScale {
    double factor = 1.0;
    int16_t withText = 1;
    int16_t sameSize = 1;
};
bool AskEditCopyScale(EditCopyScale& scale) {
    return TheDrawingView().InputCopyScale(scale.factor, scale.withText, scale.sameSize) == 1;
}

// A copy clipboard over the window, filled by `fill`, shown at the window
// scaled about its centre.
template <class Fill>
void MakeEditCopy(const WorldWindow& window, const EditCopyScale& scale, double denominator, Fill fill) {
    // Switches, scales and the picked rectangle are set before `fill` runs, so the copying can
    // read them. The rectangle is scaled only afterwards; `fill` still sees the window as it was
    // selected.
    CadClipboard& clipboard = NewClipboard();
    clipboard.SetScaleFactor(scale.factor);
    clipboard.SetScaleDenominator(denominator);
    clipboard.SetIncludeTexts(scale.withText ? 1 : 0);
    clipboard.SetSameTextSize(scale.sameSize ? 1 : 0);
    clipboard.SetSelectionRect(window.left, window.bottom, window.right, window.top);
    clipboard.SetReferencePoint(window.left, window.bottom);
    fill(clipboard);
    clipboard.ScaleSelectionRect(scale.factor);
    // Read after the scaling: with a factor other than 1 the destination is the scaled rectangle's
    // corner, while the reference point stays at the window's own corner.
    const ClipRect& scaled = *clipboard.GetSelectionRect();
    clipboard.SetDestination(scaled.GetLeft(), scaled.GetBottom());
    ActiveDrawingView& view = TheDrawingView();
    view.DrawClipboardFrame(0);
    view.DrawClipboardFrame(12);
}

}  // namespace

CadClipboard& NewClipboard() {
    Workspace& ws = theWorkspace();
    // Needed as a step of its own: the argument of the next call is built before that call runs,
    // so without this line two clipboards would exist for a moment.
    ws.SetClipboard(nullptr);
    ws.SetClipboard(std::make_unique<CadClipboard>());
    return *ws.GetClipboard();
}

int16_t PasteClipboard(GraphicContainer& drawing) {
    Workspace& ws = theWorkspace();
    CadClipboard* clipboard = ws.GetClipboard();
    if (!clipboard) return 0;
    TheDrawingView().DrawClipboardFrame(0);
    clipboard->CommitToContainer(drawing);
    ws.SetClipboard(nullptr);
    return 1;
}

int16_t ClearClipboard() {
    Workspace& ws = theWorkspace();
    if (!ws.GetClipboard()) return 0;
    TheDrawingView().DrawClipboardFrame(0);
    ws.SetClipboard(nullptr);
    return 1;
}

// ---- Move

CadStep MoveClipboardCommand::Start() {
    // Without a clipboard or a frame it finishes here directly; the cursor has not been changed
    // yet, so End is not needed.
    const CadClipboard* clipboard = theWorkspace().GetClipboard();
    double x1, y1, x2, y2;
    if (!clipboard || !clipboard->GetFrame(x1, y1, x2, y2)) return CadStep::Finish(0);
    theOutputDevice().SetStatusText(kMoveClipboardPrompt);
    return Track((x1 + x2) / 2.0, (y1 + y2) / 2.0);
}

// The last position is set to where the cursor is put, so the first mouse move shifts the frame by
// its real travel only and the frame does not jump.
CadStep MoveClipboardCommand::Track(double x, double y) {
    TheDrawingView().PlaceCursorAtWorld(x, y);
    Frame().SetCursorByCode(kCursorCross);
    m_lastX = x;
    m_lastY = y;
    return EditWaitMouse();
}

// Works by difference, so the cursor keeps its place relative to the frame: destination (100, 50),
// last input (120, 60) and event (125, 58) give (105, 48).
void MoveClipboardCommand::Shift(const CadEvent& event) {
    CadClipboard* clipboard = theWorkspace().GetClipboard();
    if (!clipboard) return;
    double x = 0.0, y = 0.0;
    clipboard->GetDestination(x, y);
    clipboard->SetDestination(x + event.x - m_lastX, y + event.y - m_lastY);
    m_lastX = event.x;
    m_lastY = event.y;
}

CadStep MoveClipboardCommand::Follow(const CadEvent& event) {
    ActiveDrawingView& view = TheDrawingView();
    // Mode 0 goes before the shift and the drawing mode after it: the first call works with the
    // old destination, the second with the new one.
    view.DrawClipboardFrame(0);
    Shift(event);
    view.DrawClipboardFrame(12);
    return EditWaitMouse();
}

CadStep MoveClipboardCommand::OnInput(const CadEvent& event) {
    if (!theWorkspace().GetClipboard()) return End(0);
    switch (event.answer) {
    case kPickMoved: return Follow(event);
    // The clipboard stays in the workspace after the click. Committing it is left to the caller,
    // as CutCommand::AfterMove does, or to a later paste.
    case kPickPoint: {
        ActiveDrawingView& view = TheDrawingView();
        view.DrawClipboardFrame(0);
        Shift(event);
        view.DrawClipboardFrame(1);
        return End(1);
    }
    default: return Drop();
    }
}

CadStep MoveClipboardCommand::Drop() {
    Workspace& ws = theWorkspace();
    // RestoreCut has to come before the clipboard is deleted. The empty workspace left behind is
    // also how CutCommand::AfterMove tells a dropped cut from a placed one.
    if (CadClipboard* clipboard = ws.GetClipboard()) {
        TheDrawingView().DrawClipboardFrame(0);
        clipboard->RestoreCut();
        ws.SetClipboard(nullptr);
    }
    return End(2);
}

void MoveClipboardCommand::Abort() { Drop(); }

CadStep MoveClipboardCommand::End(int16_t result) {
    Frame().SetCursorByCode(0);
    return CadStep::Finish(result);
}

// ---- Paste On Snap

CadStep PasteOnSnapCommand::Start() {
    const CadClipboard* clipboard = theWorkspace().GetClipboard();
    double x1, y1, x2, y2;
    if (!clipboard || !clipboard->GetFrame(x1, y1, x2, y2)) return CadStep::Finish(0);
    theOutputDevice().ShowStatus(kPickAPointPrompt);
    return Track(x1, y2);
}

CadStep PasteOnSnapCommand::OnInput(const CadEvent& event) {
    Workspace& ws = theWorkspace();
    CadClipboard* clipboard = ws.GetClipboard();
    if (!clipboard) return End(0);
    if (event.answer == kPickMoved) return Follow(event);
    if (event.answer != kPickPoint) return Drop();
    double x = event.x, y = event.y;
    Location* found = nullptr;
    // The second search runs when the first does not report kFound or gives no point. It starts
    // from the event's own coordinates, not from the copies handed to the first.
    if (m_drawing.GetOrCreatePointAt(x, y, found, kPasteSnapTolerance) != kFound || !found)
        m_drawing.FindPointForPaste(event.x, event.y, found);
    if (!found) {
        // The last position is left alone, so the next mouse move still counts the whole distance
        // from the last input that shifted the frame.
        theOutputDevice().ShowStatus(kPointNotFoundPickAgain);
        return EditWaitMouse();
    }
    // The destination is the lower left corner, so the frame's height is taken off: a point at
    // (200, 100) and a frame 30 high give (200, 70).
    double px = 0.0, py = 0.0;
    found->GetXY(px, py);
    double x1, y1, x2, y2;
    clipboard->GetFrame(x1, y1, x2, y2);
    ActiveDrawingView& view = TheDrawingView();
    view.DrawClipboardFrame(0);
    // The handle, the frame's upper left corner, on the point.
    clipboard->SetDestination(px, py - (y2 - y1));
    view.DrawClipboardFrame(1);
    // Holds the click, not the point found: if the question is not answered with yes, the frame
    // goes on from the point by the mouse's travel since the click.
    m_lastX = event.x;
    m_lastY = event.y;
    if (theOutputDevice().ConfirmAreYouSure() != kYes) return EditWaitMouse();
    PasteClipboard(m_drawing);
    return End(1);
}

// ---- Cut

CutCommand::~CutCommand() {
    // An exception between the cut and its end: the clipboard puts the
    // originals back as it goes.
    if (m_move) {
        // AfterMove and Abort empty m_move, so this runs only for a cut still under way.
        // m_cutInHand is destroyed after this body, hence after the clipboard has gone.
        Workspace& ws = theWorkspace();
        if (CadClipboard* clipboard = ws.GetClipboard();
            clipboard && clipboard->GetModeCode() == kClipboardMove)
            ws.SetClipboard(nullptr);
    }
}

CadStep CutCommand::Start() {
    theOutputDevice().SetStatusText(kCutWindowPrompt);
    return CadStep::Wait(EditWindowRequest());
}

CadStep CutCommand::OnInput(const CadEvent& event) {
    // m_move doubles as the state: empty while the window is awaited, filled once the cut has
    // begun.
    if (m_move) return AfterMove(m_move->OnInput(event));
    if (event.answer != 1) return CadStep::Finish(0);
    const WorldWindow window = EditWindowOf(event);
    Workspace& ws = theWorkspace();
    for (int which = kShowLotNumbers; which <= kShowCoordinates; ++which)
        ws.SetTextSwitch(static_cast<TextSwitch>(which), 1);
    CadClipboard& clipboard = NewClipboard();
    clipboard.SetIncludeTexts(1);
    clipboard.SetModeCode(kClipboardMove);
    clipboard.SetScaleFactor(1.0);
    clipboard.SetSelectionRect(window.left, window.bottom, window.right, window.top);
    clipboard.SetReferencePoint(window.left, window.bottom);
    // Both are set before CutWindow, so that an exception thrown inside it already finds the
    // destructor ready to remove the clipboard.
    m_move.emplace();
    m_cutInHand.emplace();
    m_drawing.CutWindow(clipboard);
    // Destination and reference point are the same corner, so the contents start out where they
    // were cut.
    clipboard.SetDestination(window.left, window.bottom);
    ActiveDrawingView& view = TheDrawingView();
    view.DrawClipboardFrame(0);
    view.DrawClipboardFrame(12);
    return AfterMove(m_move->Start());
}

// The clipboard's presence decides, not the step's result: a placed cut is committed, a dropped
// one has already gone back. If the move could not start for want of a frame, the contents are
// committed at the unchanged destination. m_cutInHand is released last, when the drawing is whole
// again.
CadStep CutCommand::AfterMove(CadStep step) {
    if (!step.IsDone()) return step;
    Workspace& ws = theWorkspace();
    if (CadClipboard* clipboard = ws.GetClipboard()) {
        clipboard->CommitToContainer(m_drawing);
        ws.SetClipboard(nullptr);
    }
    m_move.reset();
    m_cutInHand.reset();
    return CadStep::Finish(1);
}

void CutCommand::Abort() {
    // The move puts the originals back first; only then is m_cutInHand released. Before a window
    // is picked both are empty and nothing happens.
    if (m_move) m_move->Abort();
    m_move.reset();
    m_cutInHand.reset();
}

// ---- Rect. Copy

CadStep RectCopyCommand::Start() {
    theOutputDevice().SetStatusText(kCopyWindowPrompt);
    return CadStep::Wait(EditWindowRequest());
}

CadStep RectCopyCommand::OnInput(const CadEvent& event) {
    if (event.answer != 1) return CadStep::Finish(0);
    EditCopyScale scale;
    // Asked before a new clipboard is made, so a cancelled dialog leaves the old one in place.
    if (!AskEditCopyScale(scale)) return CadStep::Finish(0);
    MakeEditCopy(EditWindowOf(event), scale, m_drawing.GetScale(),
             [this](CadClipboard& clipboard) { m_drawing.CopyWindow(clipboard); });
    return CadStep::Finish(1);
}

// ---- Polygon Copy

CadStep PolygonCopyCommand::Start() { return AfterPolygon(m_polygon.emplace().Start()); }

CadStep PolygonCopyCommand::OnInput(const CadEvent& event) {
    if (m_move) {
        const CadStep step = m_move->OnInput(event);
        // The copy already exists by now, so the result is 1 however the move ends, even when it
        // dropped the clipboard.
        return step.IsDone() ? CadStep::Finish(1) : step;
    }
    return AfterPolygon(m_polygon->OnInput(event));
}

CadStep PolygonCopyCommand::AfterPolygon(CadStep step) {
    if (!step.IsDone()) return step;
    if (step.Result() != 1) return CadStep::Finish(0);
    std::vector<double>& x = m_polygon->X();
    std::vector<double>& y = m_polygon->Y();
    const int16_t count = m_polygon->GetCount();
    EditCopyScale scale;
    if (!AskEditCopyScale(scale)) {
        m_drawing.ErasePolygonOutline(x, y, count);
        return CadStep::Finish(0);
    }
    // The box is the copy's own: the view's window stays as it is.
    const auto [left, right] = std::minmax_element(x.begin(), x.begin() + count);
    // Only the first `count` entries are corners, and there must be at least one, since the
    // results are dereferenced. Corners (0, 0), (10, 2) and (4, 8) give left 0, top 8, right 10,
    // bottom 0.
    const auto [bottom, top] = std::minmax_element(y.begin(), y.begin() + count);
    const WorldWindow window{*left, *top, *right, *bottom};
    PolygonGeometry polygon;
    polygon.AddEdges(x.data(), y.data(), count);
    // The copy keeps the plan scale 1000 until it is placed.
    MakeEditCopy(window, scale, 1000.0,
             [&](CadClipboard& clipboard) { m_drawing.CopyPolygon(clipboard, polygon); });
    m_drawing.ErasePolygonOutline(x, y, count);
    const CadStep move = m_move.emplace().Start();
    return move.IsDone() ? CadStep::Finish(1) : move;
}

void PolygonCopyCommand::Abort() {
    if (m_move) {
        m_move->Abort();
    } else if (m_polygon) {
        m_polygon->Abort();
    }
}

// ---- Merge Point

CadStep MergePointCommand::Start() {
    // Set again at each start, so a distance typed in an earlier run is not offered.
    m_distance = kMergeStartDistance;
    if (TheDrawingView().InputShiftDistance(m_distance) != 1 || m_distance < kMergeLeastDistance)
        return CadStep::Finish(0);
    CadRequest request;
    request.kind = CadInputKind::DragSquare;
    request.extent = m_distance;
    return CadStep::Wait(request);
}

CadStep MergePointCommand::OnInput(const CadEvent& event) {
    if (event.answer != 1) return CadStep::Finish(0);
    const double d = m_distance;
    ClipRect square;
    square.SetFromCorners(event.x - d, event.y - d, event.x + d, event.y + d);
    // A click that merges nothing ends the command as well; otherwise the same square is offered
    // again. With d = 0.5 a click at (10, 20) covers 9.5 to 10.5 by 19.5 to 20.5.
    if (m_drawing.MergePoints(square) == 0) return CadStep::Finish(0);
    CadRequest request;
    request.kind = CadInputKind::DragSquare;
    request.extent = d;
    return CadStep::Wait(request);
}

// ---- The view's default clipboard display: the contents placed and drawn.

int16_t ActiveDrawingView::DrawClipboardFrame(int16_t mode) {
    CadClipboard* clipboard = theWorkspace().GetClipboard();
    if (!clipboard) return 0;
    // Every mode but 0 places the contents at the plan scale, 1 and 12 alike, so the destination
    // must be set before such a call. Mode 0 changes nothing here and still returns 1.
    if (mode != 0) clipboard->Place(GetPlanScale());
    return 1;
}
