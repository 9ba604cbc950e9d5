#pragma once
// The drawing window's routes of the modal display commands (Zoom In,
// Pan) and what its handlers need to run the text commands by id.

class CommandMap;
class CCadView;
class CadViewWidget;

void MapInputCommands(CommandMap& map, CCadView& view, CadViewWidget* widget);
