#pragma once
// The command interface of the drawing window. A drawing command is a small
// state machine made on the drawing it edits: Start() and OnInput() each
// answer a CadStep, which is either the pointer input the command waits for
// next or its end with a result code. The command shows its own prompts
// before it asks. Value dialogs and questions inside a step stay direct
// calls on the view and the message service: they are not pointer input.
//
// RunCadCommand is the one driver: it answers each request (asking the
// current input source afresh each time, since a command may replace it),
// feeds the answer back and returns the result. The modal operations of the
// drawing (PickPoint, DefinePolygon, ...) are the driver over their machine.
// Inside the drawing model machines embed sub-machines and never call the
// driver, so tests can feed events to any of them directly.

#include <cstdint>
#include <vector>

#include "model/ActiveView.h"

class GraphicText;

// One kind per input operation a command waits on.
enum class CadInputKind {
    GetPoint,            // the current input source's point
    GetPointFrom,        // ... with a rubber line from a point
    GetPointFromTwo,     // ... with rubber lines from two points
    FreshPick,           // a pick through a new interactive source
    FreshPickFrom,       // ... with a rubber line from a point
    RubberBandMove,      // the device's rubber fan
    RubberBandMoveSnap,  // ... sliding along the bearing from the first point
    DragText,            // the user drags the request's text into place
    MouseInput,          // the window's next mouse input, raw (the view's WaitMouseInput)
    SelectWindow,        // a window between two clicks (x, y and x2, y2 of the event)
    DragSquare,          // the square of half side `extent` dragged to a click
    TrackRubberLine,     // one step of the view's rubber line from the anchor
    MouseRotateText,     // the request's text turned with the mouse (the view's MouseRotateText)
    PlaceSheet,          // a sheet of sheetFormat at sheetScale placed (x, y, x2, y2 of the event)
    DragSheet,           // the rectangle fromX, fromY, from2X, from2Y dragged to a click
    PickTableRow,        // a row of that rectangle split into `rows` bands, the heading band 0
};

// What a command waits for: the kind, the start values the input receives
// in (x, y), the rubber-line anchors and the fan's fixed points.
struct CadRequest {
    CadInputKind kind = CadInputKind::GetPoint;
    double x = 0.0;
    double y = 0.0;
    double fromX = 0.0;
    double fromY = 0.0;
    double from2X = 0.0;
    double from2Y = 0.0;
    std::vector<WorldPoint> fixed;
    // The text a drag moves (borrowed).
    GraphicText* text = nullptr;
    // The half side of a dragged square.
    double extent = 0.0;
    // The sheet a placing shows.
    int16_t sheetFormat = 0;
    int16_t sheetScale = 0;
    // The bands of a table row pick, its heading band included.
    int16_t rows = 0;
};

// The answer exactly as the source or the view gave it (1 a point, 0 Esc,
// 2 or 3 the right button, 2 without a drawing window), and the point.
struct CadEvent {
    int16_t answer = 0;
    double x = 0.0;
    double y = 0.0;
    // The second corner of a selected window.
    double x2 = 0.0;
    double y2 = 0.0;
    // The row a table row pick chose.
    int16_t row = 0;
};

// Point answer of a pick.
constexpr int16_t kCadPoint = 1;

class CadStep {
public:
    static CadStep Wait(CadRequest request) {
        CadStep step;
        step.m_done = false;
        step.m_request = std::move(request);
        return step;
    }
    static CadStep Finish(int16_t result) {
        CadStep step;
        step.m_result = result;
        return step;
    }
    bool IsDone() const { return m_done; }
    int16_t Result() const { return m_result; }
    const CadRequest& Request() const { return m_request; }

private:
    bool m_done = true;
    int16_t m_result = 0;
    CadRequest m_request;
};

// Shorthands for the requests.
CadRequest PointRequest(CadInputKind kind, double x = 0.0, double y = 0.0);
CadRequest RubberRequest(CadInputKind kind, double fromX, double fromY);
CadRequest DragTextRequest(GraphicText& text);

class CadCommand {
public:
    virtual ~CadCommand() = default;
    virtual CadStep Start() = 0;
    virtual CadStep OnInput(const CadEvent& event) = 0;
    // The view running the command closed while it waited: called instead
    // of OnInput; the command takes back what it shows or holds meanwhile.
    virtual void Abort() {}
};

// Asks for the input a request names and answers it.
CadEvent AnswerCadRequest(const CadRequest& request);
// Runs the command to its end; its result. A command whose view closes
// meanwhile ends through Abort() and answers 0, as an Esc does; so does one
// that asks for more input once the user has left the drawing (PicksLeft).
int16_t RunCadCommand(CadCommand& command);

// The drawing window of `view` is closing: every command running on it ends
// at its next step. True when one was running there.
bool AbortCadCommandsOn(const ActiveDrawingView* view);
