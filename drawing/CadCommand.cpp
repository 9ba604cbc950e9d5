/*
 * Drives interactive drawing commands as a loop of steps: each unfinished step carries a request,
 * the matching input call blocks until the user answers, and the answer goes back to the command,
 * which yields the next step. A list of the runs in progress lets a closing view flag the commands
 * started on it. The flag only marks a run; the loop itself notices it around each input call and
 * ends the command through Abort(). While a text is dragged or turned, a helper keeps its earlier
 * placement at hand for saves.
 */
#include "drawing/CadCommand.h"

#include <algorithm>

#include "entry/InputProcessor.h"
#include "model/AutoSave.h"
#include "entry/InteractiveInput.h"
#include "output/OutputDevice.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "platform/Services.h"

CadRequest PointRequest(CadInputKind kind, double x, double y) {
    CadRequest request;
    request.kind = kind;
    request.x = x;
    request.y = y;
    return request;
}

CadRequest RubberRequest(CadInputKind kind, double fromX, double fromY) {
    CadRequest request;
    request.kind = kind;
    request.fromX = fromX;
    request.fromY = fromY;
    return request;
}

CadRequest DragTextRequest(GraphicText& text) {
    CadRequest request;
    request.kind = CadInputKind::DragText;
    request.text = &text;
    return request;
}

namespace {

// A text the user carries or turns follows the mouse in the drawing itself:
// until the input is answered a save writes it where it stood.
class TextInHand {
public:
    // The first callback notes where the text is now and puts it back where it stood; the second
    // returns it to the noted place. With a text that stood at x 10 and is now carried at x 14,
    // the first sets 10 and the second 14 again, so the drag goes on undisturbed.
    explicit TextInHand(GraphicText& text)
        : m_text(text),
          m_stood(PlacementOf(text)),
          m_edit(
              [this] {
                  m_now = PlacementOf(m_text);
                  Put(m_stood);
              },
              [this] { Put(m_now); }) {}

private:
    // Whatever a drag or turn may change on the text has to be in here, in PlacementOf and in Put
    // alike; a property left out would keep its half-finished value during a save.
    struct Placement {
        double x = 0.0;
        double y = 0.0;
        double angle = 0.0;
        int32_t alignment = 0;
        uint8_t upsideDown = 0;
    };
    static Placement PlacementOf(const GraphicText& text) {
        Placement placement;
        text.GetPosition(placement.x, placement.y);
        placement.angle = text.GetAngle();
        placement.alignment = text.GetAlignment();
        placement.upsideDown = text.IsUpsideDown();
        return placement;
    }
    void Put(const Placement& to) {
        m_text.SetPosition(to.x, to.y);
        m_text.SetAngle(to.angle);
        m_text.SetAlignment(static_cast<uint32_t>(to.alignment));
        m_text.SetUpsideDown(to.upsideDown);
    }

    GraphicText& m_text;
    Placement m_stood;
    Placement m_now;
    // Declared last, so the placements its callbacks use are initialised before it and destroyed
    // after it.
    EditInHand m_edit;
};

}  // namespace

// The point starts as the request's x and y because the input calls take it by reference and may
// read it as their start value. A text request without a text asks nothing and keeps the answer 0,
// which commands read as Esc.
CadEvent AnswerCadRequest(const CadRequest& request) {
    CadEvent event;
    event.x = request.x;
    event.y = request.y;
    switch (request.kind) {
    case CadInputKind::GetPoint:
        event.answer = theInputProcessor().GetPoint(event.x, event.y);
        break;
    case CadInputKind::GetPointFrom:
        event.answer =
            theInputProcessor().GetPointFrom(request.fromX, request.fromY, event.x, event.y);
        break;
    case CadInputKind::GetPointFromTwo:
        event.answer = theInputProcessor().GetPointFromTwo(
            request.fromX, request.fromY, request.from2X, request.from2Y, event.x, event.y);
        break;
    case CadInputKind::FreshPick: {
        // This source lives for one pick only and leaves the current input source as it is.
        InteractiveInput fresh;
        event.answer = fresh.GetPoint(event.x, event.y);
        break;
    }
    case CadInputKind::FreshPickFrom: {
        InteractiveInput fresh;
        event.answer = fresh.GetPointFrom(request.fromX, request.fromY, event.x, event.y);
        break;
    }
    case CadInputKind::RubberBandMove:
        event.answer = theOutputDevice().RubberBandMove(request.fixed, event.x, event.y);
        break;
    case CadInputKind::RubberBandMoveSnap:
        event.answer = theOutputDevice().RubberBandMoveSnap(request.fixed, event.x, event.y);
        break;
    case CadInputKind::TrackRubberLine:
        // 0 a move, 1 a click, 3 the right button; the point either way.
        event.answer = TheDrawingView().TrackRubberLine(request.fromX, request.fromY, event.x, event.y);
        break;
    case CadInputKind::DragText:
        // The drag moves only the outline; the command places the text.
        if (request.text) {
            // The braces bound the helper's life to the wait: once the answer is in, the text's
            // present placement is what counts.
            const TextInHand inHand(*request.text);
            event.answer = request.text->DragOutline(event.x, event.y);
        }
        break;
    case CadInputKind::MouseRotateText:
        if (request.text) {
            const TextInHand inHand(*request.text);
            event.answer = TheDrawingView().MouseRotateText(*request.text);
        }
        break;
    case CadInputKind::MouseInput:
        event.answer = TheDrawingView().WaitMouseInput(event.x, event.y);
        break;
    case CadInputKind::SelectWindow:
        event.answer = TheDrawingView().SelectWindow(event.x, event.y, event.x2, event.y2);
        break;
    case CadInputKind::DragSquare:
        event.answer = TheDrawingView().DragSquare(request.extent, event.x, event.y);
        break;
    case CadInputKind::PlaceSheet:
        event.answer = TheDrawingView().PlaceSheet(request.sheetFormat, request.sheetScale, event.x,
                                                   event.y, event.x2, event.y2);
        break;
    case CadInputKind::DragSheet:
        // The four corner values go in as the rectangle to drag and come back as the answer, so
        // they are loaded from the request's anchors first.
        event.x = request.fromX;
        event.y = request.fromY;
        event.x2 = request.from2X;
        event.y2 = request.from2Y;
        event.answer = TheDrawingView().DragSheet(event.x, event.y, event.x2, event.y2);
        break;
    case CadInputKind::PickTableRow:
        // The choice starts on the first row under the heading.
        event.row = 1;
        event.answer = TheDrawingView().PickTableRow(request.fromX, request.fromY, request.from2X,
                                                     request.from2Y, request.rows, event.row);
        break;
    }
    return event;
}

namespace {

// The commands running now, innermost last, with the view each runs on.
struct RunningCommand {
    const ActiveDrawingView* view = nullptr;
    bool aborted = false;
};
std::vector<RunningCommand*>& RunningCommands() {
    static std::vector<RunningCommand*> running;
    return running;
}

class RunningScope {
public:
    // The list holds addresses of entries on the callers' stacks, so each must leave it before its
    // entry dies, also when an exception ends the run.
    explicit RunningScope(RunningCommand& entry) : m_entry(entry) { RunningCommands().push_back(&entry); }
    ~RunningScope() { std::erase(RunningCommands(), &m_entry); }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    RunningCommand& m_entry;
};

}  // namespace

// The view is read once at the start, so a later change of the active view does not alter which
// closing ends this command. The entry is declared before its scope and therefore outlives its
// place in the list.
int16_t RunCadCommand(CadCommand& command) {
    RunningCommand entry{theWorkspace().GetActiveCadView()};
    RunningScope scope(entry);
    const LeaveWatch leave;
    CadStep step = command.Start();
    while (!step.IsDone()) {
        // Checked again after the answer: the close comes while it waits.
        if (!entry.aborted) {
            const CadEvent event = AnswerCadRequest(step.Request());
            if (!entry.aborted) {
                step = command.OnInput(event);
                // The user left the drawing: the command has had the answer
                // to end on (its figures taken away, its own message), and
                // is asked nothing more, whatever its step would take.
                if (step.IsDone() || !leave.Left()) continue;
            }
        }
        // Reached when the view closed before or during the wait, or when the user left and the
        // command still wants input. In the closing case the answer just received is dropped
        // without OnInput seeing it.
        command.Abort();
        return 0;
    }
    return step.Result();
}

// Abort() is not called from here, since the command may still be waiting deeper in the call
// stack. The null test matters because a run started without an active view has a null view too
// and must not match.
bool AbortCadCommandsOn(const ActiveDrawingView* view) {
    bool any = false;
    for (RunningCommand* entry : RunningCommands())
        if (view && entry->view == view) entry->aborted = any = true;
    return any;
}
