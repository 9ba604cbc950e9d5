#pragma once
// The data-entry window's menus as data: 136 in region mode 23, 180 in the
// other region modes; and the main-frame popups they share with the
// computation window's menus. No Qt here.

#include <vector>

#include "shell/Menus.h"

// Main-frame commands placed on the data-entry and computation menus.
enum DataEntryMenuCommand : int {
    kCmdDefineCoordinates = 7003,
    kCmdDefineTraverse = 7007,
    kCmdDefineBlock = 7008,
    kCmdDefineLot = 7009,
    kCmdDefineConnection = 7012,
    kCmdDefineDirectLine = 7013,
    kCmdDefineShootingLine = 7358,
    kCmdSheetTraverse = 7184,
    kCmdSheetDirectLine = 7185,
    kCmdSheetMeanLine = 7186,
    kCmdSheetLot = 7187,
    kCmdSheetConnection = 7188,
    kCmdSheetRefix = 7345,
    kCmdSheetShootingLine = 7360,
    kCmdMarkerTotals = 7307,
    kCmdPaLot = 7268,
    kCmdPaConnectionOneByOne = 7269,
    kCmdPaConnectionByAll = 7362,
    kCmdGenerateFieldSystemData = 7370,
    kCmdToolBrgDistByCoordinates = 7332,
    kCmdToolBrgDistByLoop = 7338,
    kCmdToolCoordinates = 7335,
    kCmdToolMissingDistance = 7336,
    kCmdToolSecant = 7337,
    kCmdVarloFileJob = 7280,
    kCmdVarloFileFieldBook = 7281,
    kCmdVarloFileLot = 7282,
    kCmdVarloFileBoundary = 7283,
    kCmdVarloFileLine = 7284,
    kCmdVarloFileRoute = 7285,
    kCmdImportPmx = 8150,
    kCmdImportVarlo = 8152,
};

// Menu 136 (region mode 23) and menu 180.
const std::vector<MenuItem>& DataEntryMenu136();
const std::vector<MenuItem>& DataEntryMenu180();

// The main-frame popups, by region: `region23` for menus 136 and 147.
MenuItem DataEntryPopup(bool region23);
// The report viewers, the route lists and the submission files.
MenuItem ViewPopup();
// The definition items, for a Define popup.
std::vector<MenuItem> DefineItems(bool region23);
MenuItem SheetPopup(bool region23);
// Menu 136 also generates the submission files from it; 147 does not.
MenuItem DataPreparationPopup(bool withVarloFiles = false);
// The calculators of the computation window's Compute popup.
MenuItem ToolsPopup();
