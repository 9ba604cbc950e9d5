#pragma once
// The drawing window's routes of the Edit commands: the clipboard (Cut,
// Rect. Copy, Polygon Copy, Move, Paste, Paste On Snap, Clear), Merge
// Point, Rotate, Undelete and Undelete All.

class CommandMap;
class CCadView;
class CadViewWidget;

void MapEditCommands(CommandMap& map, CCadView& view, CadViewWidget* widget);
