#pragma once
// The routes of the window that draws a loaded submission-file set: Data
// (the boundary data of a picked lot) and Text On/Off, which edits the
// set's labels while a set is loaded and switches the station names
// otherwise.

class CommandMap;
class CCadView;
class CadViewWidget;

void MapVarloCommands(CommandMap& map, CCadView& view, CadViewWidget* widget);
