#pragma once
// The drawing window's routes of the Sheet menu: the sheet library (New,
// Set Current), Add Sheet, Edit, Move, Kill, Kill All, Transfer, Transfer
// All and View.

class CommandMap;
class CCadView;
class CadViewWidget;

void MapSheetCommands(CommandMap& map, CCadView& view, CadViewWidget* widget);
