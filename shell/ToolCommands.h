#pragma once
// The calculators of Compute > Tools and the Script command, each run as a
// modal dialog on the main frame.

class CommandMap;
class QWidget;

void MapToolCommands(CommandMap& map, QWidget* frame);
