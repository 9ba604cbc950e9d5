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

// "Line Attributes" (Query Line), run modally on the main frame. Its dialog
// comes with the drawing window's tools; until it is set, the default is
// unavailable and the item stays greyed.
class FrameToolDialogs {
public:
    virtual ~FrameToolDialogs() = default;
    // Whether the dialog of the command (kCmdQueryLine) can be opened; the
    // item stays greyed until it can.
    virtual bool Available(int command) const {
        (void)command;
        return false;
    }
    virtual void RunLineAttributes() {}
};

FrameToolDialogs& TheFrameToolDialogs();
// Null restores the unavailable default. The caller keeps ownership.
void SetFrameToolDialogs(FrameToolDialogs* dialogs);

class QWidget;

// "Set UPI Code" (Multiple UPI), run modally on the main frame. It comes
// with the submission-file dialogs and is set on its own, so that setting
// it leaves Query Line's dialog as it is; until then Multiple UPI is greyed.
class MultipleUpiDialog {
public:
    virtual ~MultipleUpiDialog() = default;
    virtual bool Available() const = 0;
    virtual void Run(QWidget* frame) = 0;
};
// Null greys Multiple UPI again. The caller keeps ownership.
void SetMultipleUpiDialog(MultipleUpiDialog* dialog);

class CommandMap;

void MapToolCommands(CommandMap& map, QWidget* frame);
