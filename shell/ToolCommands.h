#pragma once
// The calculators of Compute > Tools, Adopt Line, Adjusted PO Values and
// the Script command, each run as a modal dialog on the main frame.

// The PO adjustment and adoption dialogs of the main frame.
enum ToolCommand : int {
    kCmdAdoptLine = 7171,
    kCmdAdjustedPoValues = 7292,
};

class CommandMap;
class QWidget;

void MapToolCommands(CommandMap& map, QWidget* frame);
