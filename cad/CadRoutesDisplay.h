#pragma once
// The drawing window's routes of the display commands, the window commands
// of the view (toolbars, Save, COMP, Pen Option), the lot and traverse
// imports and the exchange-file commands.

#include "output/MifReader.h"

class CCadView;
class CadViewWidget;
class CommandMap;

// Command ids routed here besides those of cad/CadMenus.h.
enum CadDisplayRouteId : int {
    kRouteImportLot = 60020,
    kRouteButtonImportLot = 611,
    kRouteImportTraverse = 7223,
    kRouteButtonPointBar = 612,
    kRouteButtonLineBar = 613,
    kRouteButtonTextBar = 614,
    kRouteButtonGeometryBar = 615,
    kRouteGenerateDxf = 32859,
    kRouteImportDxf = 7293,
    kRouteGenerateMif = 32861,
    kRouteXFileAllLots = 7191,
    kRouteXFileSelected = 7192,
    kRouteReadGeometry = 7168,
    kRouteReadGeometryButton = 7109,
    kRouteSaveGeometry = 7169,
    kRouteSaveGeometryButton = 7110,
    kRouteExportFile = 7255,
};

// Maps them on the window's command map, and installs the Qt dialogs the
// view's commands and the transfer-file export open.
void MapDisplayCommands(CommandMap& map, CCadView& view, CadViewWidget* widget);

// The "Label" dialog of the MapInfo import over the drawing window: true
// on OK, with the choice filled.
bool RunMifLabelDialog(MifLabelChoice& choice, CadViewWidget* widget);
