#pragma once
// The calculators of Compute > Tools, Adopt Line, Adjusted PO Values,
// Search Route and the Script command, each run as a modal dialog on the main frame.

// The PO adjustment, adoption and route search dialogs of the main frame.
enum ToolCommand : int {
    kCmdAdoptLine = 7171,
    kCmdAdjustedPoValues = 7292,
    kCmdRouteSearch = 7303,
};

class CommandMap;
class QWidget;

void MapToolCommands(CommandMap& map, QWidget* frame);
