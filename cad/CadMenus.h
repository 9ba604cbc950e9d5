#pragma once
// The drawing windows' menus as data: 135 (a layer), 218 (a plan), 168
// (the field-book sketch), 178 (a submission-file set) and 182 (a plan
// opened for signing). No Qt here. An item is enabled only where a target
// of the command chain handles its id, so an item whose command is not
// built yet shows greyed.

#include <vector>

#include "shell/Menus.h"

// Command ids of the drawing windows' menus and display toolbar.
enum CadCommandId : int {
    kCadPlotAll = 40010,
    kCadZoomIn = 40011,
    kCadPan = 40012,
    kCadClear = 40013,
    kCadRegenerate = 40014,
    kCadPrevView = 40017,
    kCadZoom2X = 40020,
    kCadZoom4X = 40021,
    kCadZoom6X = 40022,
    kCadZoom8X = 40023,
    kCadRegenerateAlt = 32808,
    kCadZoomInAlt = 32807,
    kCadGridIntervals = 32783,
    kCadExtent = 60029,
    kCadGenerateExtent = 7218,
    kCadViewOption = 7203,
    kCadScale = 7199,
    kCadApplyScaling = 7230,
    kCadSnapGrid = 7257,
    kCadTolerance = 60028,
    kCadUnitMeter = 60010,
    kCadUnitLink = 60011,
    kCadUnitFeet = 60012,
    kCadPenOption = 7256,
    kCadSave = 57603,
    kCadPrint = 57607,
    kCadPrintSetup = 7229,
    kCadWindowPrint = 7229,
    kCadPrintViewer = 7298,
    kCadInsertSignature = 7368,
    kCadStationIdOnOff = 7294,
    kCadViewBoundaryData = 7322,
    kCadComp = 50008,
    kCadCheckLotBoundary = 7211,
    kCadSignCp = 7365,
    kCadSignJk = 7383,
    kCadCpToTiff = 7384,
    kCadCpToHpgl = 65535,
    kCadGpsPoints = 7362,
    kCadPolygonChangeRotation = 7369,
    kCadImportQdlb = 7347,
    kCadVarloFiles = 8148,
    kCadMissingBrgDist = 7332,
    // Display toolbar buttons.
    kCadButtonPlotAll = 600,
    kCadButtonRegenerate = 601,
    kCadButtonZoomIn = 602,
    kCadButtonZoomOut = 603,
    kCadButtonPan = 604,
    kCadButtonPrevView = 617,
    kCadClearAlt = 609,
    kCadGridAlt = 610,
};

const std::vector<MenuItem>& CadMenu135();
const std::vector<MenuItem>& CadMenu218();
const std::vector<MenuItem>& CadMenu168();
const std::vector<MenuItem>& CadMenu178();
const std::vector<MenuItem>& CadMenu182();
