#pragma once
// The drawing window's routes of the point, line and construction-geometry
// commands (Input > Point, Line, Line Geometry, Arc Geometry, Draw
// Toolbox; Edit > Abutal to Eliminate Duplicate Line; the Point, Line and
// Geometry bars), and the point-type and line-type dialogs they open.

#include <span>

class CCadView;
class CadViewWidget;
class CommandMap;

// Every id routed here, menu items and buttons alike.
std::span<const int> PointLineCommandIds();

void MapPointLineCommands(CommandMap& map, CCadView& view, CadViewWidget* widget);
