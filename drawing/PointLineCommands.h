#pragma once
// The drawing window's point and line commands that are steps of their own
// rather than one container operation: Break Line, Change Line Type, Show
// All Points and Show All Lines, Eliminate Duplicate Line with its notices,
// Delete All of the work lines after a question, and the point-type and
// line-type commands with their dialogs.
//
// The dialogs are reached through PointLineTypeDialogs, which the drawing
// window installs; without one every dialog is cancelled.

#include <cstdint>
#include <functional>

#include "drawing/VertexEditCommands.h"

class GraphicContainer;

inline constexpr char kLineBreakDone[] = "Line break.";
inline constexpr char kPleaseWaitNotice[] = "Please Wait .....";
inline constexpr char kDoneNotice[] = "Done !";

// Polygon operation codes of the two polygon type changes.
enum PolygonTypeCode : int16_t {
    kPolygonPointTypeCode = 20,
    kPolygonLineTypeCode = 21,
};

// The "Point Type" and "Line Type" dialogs as the commands open them: true
// on OK with the values changed, false with them as they were.
class PointLineTypeDialogs {
public:
    virtual ~PointLineTypeDialogs() = default;
    // A boundary-mark code of the workspace's region and a colour code.
    virtual bool EditPointType(uint8_t& type, uint8_t& colour) = 0;
    // A line-type code, a colour code and a width in tenths of a millimetre.
    virtual bool EditLineType(uint8_t& type, uint8_t& colour, int16_t& width) = 0;
};

PointLineTypeDialogs& ThePointLineTypeDialogs();
void SetPointLineTypeDialogs(PointLineTypeDialogs* dialogs);

// Until a pick is cancelled (0): the picked line leaves its cells and is
// replaced by its two end thirds (Linear::Break), then deleted for
// undelete, with "Line break.".
class BreakLineCommand : public DrawingEditCommand {
public:
    explicit BreakLineCommand(GraphicContainer& drawing) : DrawingEditCommand(drawing) {}

private:
    CadStep Next() override;
};

// Until a pick is cancelled (0): the "Line Type" dialog on the picked
// line's type, colour and width; OK gives them to the line.
class ChangeLineTypeCommand : public DrawingEditCommand {
public:
    explicit ChangeLineTypeCommand(GraphicContainer& drawing) : DrawingEditCommand(drawing) {}

private:
    CadStep Next() override;
};

enum class ShowOnlyKind { Points, Lines };

// The drawing regenerated with only points (or only lines) shown; the four
// display switches are then put back without a redraw, so the window keeps
// the points (or lines) alone until the next redraw.
void ShowOnly(GraphicContainer& drawing, ShowOnlyKind kind, const std::function<void()>& regenerate);

// EliminateDuplicateLines under the wait cursor, with "Please Wait ....."
// before and "Done !" after (status and a message box).
void EliminateDuplicateLinesWithNotice(GraphicContainer& drawing);

// "Are You Sure !": on Yes every work element is erased and deleted (1);
// on No nothing changes (0).
int16_t DeleteAllWorkLines(GraphicContainer& drawing);

// The point-type and line-type commands by menu id.
enum PointLineTypeCommandId : int {
    kCmdSetPointType = 32796,
    kCmdEditPointType = 32795,
    kCmdSetVertexPointType = 32830,
    kCmdSetLineType = 32831,
    kCmdSetSplineType = 32832,
    kCmdChangeLineType = 32829,
    kCmdPolygonLineType = 7215,
    kCmdPolygonPointType = 7214,
};

// Runs one of them on the drawing; false for an id that is none of them.
bool RunPointLineTypeCommand(GraphicContainer& drawing, int id);
