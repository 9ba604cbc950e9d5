#pragma once
// The field-book sketch window's routes: Graphic Define (route picking by
// clicking laid-out stations) and the Station commands (Coordinates, Find
// ID, Locate ID, the station names on and off, Line Option).

class CommandMap;
class CCadView;
class CadViewWidget;

enum CadSketchCommandId : int {
    kCadDefineTraverse = 7324,
    kCadDefineLot = 7352,
    kCadDefineConnectionLine = 7353,
    kCadDefineBlock = 7351,
    kCadSelectStation = 7330,
    kCadStationCoordinates = 7325,
    kCadFindId = 7327,
    kCadLocateId = 7328,
    kCadButtonStationIdOnOff = 695,
    kCadLineOption = 7329,
};

void MapSketchCommands(CommandMap& map, CCadView& view, CadViewWidget* widget);
// On/Off ID: the station names switched, the sketch drawn again.
void RunStationIdToggle(CCadView& view);
