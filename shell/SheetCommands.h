#pragma once
// The main frame's route-list and sheet-viewer commands: a route list
// stores its definition kind in the frame and opens the route-list dialog
// on it; a sheet viewer shows the sheet a computation wrote. No Qt here.

#include <cstdint>
#include <span>

#include "output/ReportViewers.h"

enum RouteListCommandId : int {
    kCmdRouteListTraverse = 7015,
    kCmdRouteListDirectLine = 7016,
    kCmdRouteListGeneratedDirectLine = 7193,
    kCmdRouteListBlock = 7017,
    kCmdRouteListLot = 7018,
    kCmdRouteListConnection = 7019,
    kCmdRouteListMeanLine = 7271,
};

struct RouteListCommandEntry {
    int id;
    int16_t kind;
};

struct SheetViewerCommandEntry {
    int id;
    int16_t reportCode;
    SheetForm form;
};

std::span<const RouteListCommandEntry> RouteListCommandTable();
std::span<const SheetViewerCommandEntry> SheetViewerCommandTable();

// The route kind in the frame, then the dialog. False for another id.
bool RunRouteListCommand(int id);
// The viewer of the id. False for another id.
bool RunSheetViewerCommand(int id);
// Both kinds need an open job.
bool IsSheetCommandEnabled();
