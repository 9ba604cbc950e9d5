#pragma once
// The Edit commands of the drawing window over the drawing clipboard: Cut,
// Rect. Copy, Polygon Copy, Move, Paste, Paste On Snap and Clear, and Merge
// Point. Each is a machine on the command interface (drawing/CadCommand.h)
// run by RunCadCommand; the clipboard is the workspace's (at most one, and
// each command that makes one deletes the old one first). Undelete and
// Undelete All are the drawing's own (GraphicContainer::Undelete).
//
// While a clipboard is moved its frame and contents show on the window
// only (the view's DrawClipboardFrame); the bitmap takes the contents when
// they are committed to the drawing.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "drawing/CadCommand.h"
#include "drawing/RubberInput.h"
#include "model/AutoSave.h"

class CadClipboard;
class GraphicContainer;

inline constexpr char kPickAPointPrompt[] = "Pick A Point.....";
inline constexpr char kPointNotFoundPickAgain[] = "Point Not Found ! Pick Again.....";
inline constexpr char kCutWindowPrompt[] = "Pick Two Corners Of The Window To Cut ..";
inline constexpr char kCopyWindowPrompt[] = "Pick Two Corners Of The Window To Copy ..";
inline constexpr char kMoveClipboardPrompt[] = "Move The Frame, Pick Its New Place ..";

// Starting distance of Merge Point, and the least one it takes.
constexpr double kMergeStartDistance = 0.5;
constexpr double kMergeLeastDistance = 1e-7;
// Paste On Snap snaps onto a point of the drawing within this distance.
constexpr double kPasteSnapTolerance = 0.5;

// Move: the clipboard's frame follows the mouse from its centre; a left
// click places the contents there (1); any other input takes the frame
// away, puts a cut back and deletes the clipboard (2). 0 without one.
class MoveClipboardCommand : public CadCommand {
public:
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    void Abort() override;

protected:
    // The cursor on (x, y) as the cross-hair, the frame following from there.
    CadStep Track(double x, double y);
    // A mouse move: the destination moves with it, shown on the window.
    CadStep Follow(const CadEvent& event);
    // The destination moved by the mouse since the last input.
    void Shift(const CadEvent& event);
    // Any other input: frame erased, a cut put back, no clipboard.
    CadStep Drop();
    CadStep End(int16_t result);

    double m_lastX = 0.0;
    double m_lastY = 0.0;
};

// Paste On Snap: the frame's upper left corner (its handle) follows the
// mouse; a click on a point of the drawing (or of a drawing shown over it)
// puts the handle there and, after "Are You Sure !", pastes (1). A click on
// empty ground asks again; other input drops the clipboard as Move does.
class PasteOnSnapCommand : public MoveClipboardCommand {
public:
    explicit PasteOnSnapCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    GraphicContainer& m_drawing;
};

// Cut: a window is selected; what lies inside leaves the drawing into a
// new clipboard (kind 79) and moves with the mouse; a click commits it at
// the new place, anything else puts it back. No clipboard is left. The
// originals are never in neither place: every way out (Abort, an
// exception) puts back a cut not committed. 1 when a window was cut.
class CutCommand : public CadCommand {
public:
    explicit CutCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    ~CutCommand() override;
    CutCommand(const CutCommand&) = delete;
    CutCommand& operator=(const CutCommand&) = delete;
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    void Abort() override;

private:
    CadStep AfterMove(CadStep step);

    GraphicContainer& m_drawing;
    std::optional<MoveClipboardCommand> m_move;
    // From the cut to its commit or its putting back the drawing lacks the
    // cut: no save writes it so.
    std::optional<EditInHand> m_cutInHand;
};

// Rect. Copy: a window is selected, the Scale dialog asked; copies of what
// lies inside (lines cut at the edge) wait in a new clipboard, shown at
// the window scaled about its centre, for Move, Paste or Clear. 1 when
// copied.
class RectCopyCommand : public CadCommand {
public:
    explicit RectCopyCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    GraphicContainer& m_drawing;
};

// Polygon Copy: a polygon is drawn, the Scale dialog asked; copies of what
// lies inside (lines cut at its edges) go into a new clipboard, which the
// user then moves as with Move. The view's window is not changed. 1 when
// copied.
class PolygonCopyCommand : public CadCommand {
public:
    explicit PolygonCopyCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    void Abort() override;

private:
    CadStep AfterPolygon(CadStep step);

    GraphicContainer& m_drawing;
    std::optional<DefinePolygonCommand> m_polygon;
    std::optional<MoveClipboardCommand> m_move;
};

// Merge Point: a distance d is asked (from 0.5); a square of side 2 d
// follows the mouse and each left click merges the points inside it
// (GraphicContainer::MergePoints). Ends on any other input: 0.
class MergePointCommand : public CadCommand {
public:
    explicit MergePointCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    GraphicContainer& m_drawing;
    double m_distance = kMergeStartDistance;
};

// Paste: the clipboard's contents join the drawing where they are shown,
// and the clipboard goes. 1, or 0 without one.
int16_t PasteClipboard(GraphicContainer& drawing);
// Clear: the clipboard's frame and contents leave the window and the
// clipboard goes. 1, or 0 without one.
int16_t ClearClipboard();
// A new clipboard in the workspace, the old one deleted first.
CadClipboard& NewClipboard();
