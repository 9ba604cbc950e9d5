#pragma once
// The drawing window's routes of the Layer menu and the overlay buttons of
// the Display bar: Add, Remove, Activate, Merge, Change Name, Delete and
// Delete All.

class CommandMap;
class CCadView;
class CadViewWidget;

void MapLayerCommands(CommandMap& map, CCadView& view, CadViewWidget* widget);
