#pragma once
// The drawing window's routes of the subdivision, area, query and
// measuring commands, and the Qt area dialogs they open.

#include "shell/CommandRouting.h"

class CCadView;
class CadViewWidget;

enum CadAreaCommandId : int {
    kCadSubdivideParallel = 7302,
    kCadSubdividePivot = 7341,
    kCadBoundaryPoints = 7204,
    kCadBoundaryLines = 7206,
    kCadAreaLabel = 32839,
    kCadAreaPointPick = 7276,
    kCadButtonLabelArea = 674,
    kCadQueryPoint = 8158,
    kCadButtonQueryPoint = 658,
    kCadQueryLine = 32835,
    kCadButtonQueryLine = 632,
    kCadViewTwoPoints = 7348,
    kCadButtonViewTwoPoints = 61450,
    kCadTotalDist = 7356,
};

void MapAreaCommands(CommandMap& map, CCadView& view, CadViewWidget* widget);
