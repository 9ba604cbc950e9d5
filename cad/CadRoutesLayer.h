#pragma once
// The drawing window's routes of the Layer menu and the overlay buttons of
// the Display bar: Add, Remove, Activate, Merge, Change Name, Delete and
// Delete All.

// Command ids of the Layer menu and the Display bar's overlay buttons.
enum CadLayerCommandId : int {
    kCadLayerAddOverlay = 7200,
    kCadLayerAddOverlayButton = 607,
    kCadLayerRemoveOverlay = 7201,
    kCadLayerRemoveOverlayButton = 608,
    kCadLayerActivateOverlay = 7202,
    kCadLayerActivateOverlayButton = 692,
    kCadLayerMerge = 7252,
    kCadLayerMergeButton = 605,
    kCadLayerChangeName = 7081,
    kCadLayerDelete = 7082,
    kCadLayerDeleteAll = 7208,
};

class CommandMap;
class CCadView;
class CadViewWidget;

void MapLayerCommands(CommandMap& map, CCadView& view, CadViewWidget* widget);
