#pragma once
// The calculators of Compute > Tools, Adopt Line, Adjusted PO Values,
// Search Route and the Script command, each run as a modal dialog on the main frame.

// The PO adjustment, adoption and route search dialogs of the main frame.
enum ToolCommand : int {
    kCmdAdoptLine = 7171,
    kCmdAdjustedPoValues = 7292,
    kCmdRouteSearch = 7303,
    kCmdQueryLine = 7189,
    kCmdMultipleUpi = 7340,
};

// "Line Attributes" (Query Line) and "Set UPI Code" (Multiple UPI), run
// modally on the main frame. Their dialogs come with the drawing window's
// tools; until they are set, the default is unavailable and both items
// stay greyed.
class FrameToolDialogs {
public:
    virtual ~FrameToolDialogs() = default;
    // Whether the dialog of the command (kCmdQueryLine, kCmdMultipleUpi)
    // can be opened; the item stays greyed until it can.
    virtual bool Available(int command) const {
        (void)command;
        return false;
    }
    virtual void RunLineAttributes() {}
    virtual void RunMultipleUpi() {}
};

FrameToolDialogs& TheFrameToolDialogs();
// Null restores the unavailable default. The caller keeps ownership.
void SetFrameToolDialogs(FrameToolDialogs* dialogs);

class CommandMap;
class QWidget;

void MapToolCommands(CommandMap& map, QWidget* frame);
