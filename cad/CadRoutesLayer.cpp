#include "cad/CadRoutesLayer.h"

#include "cad/CadView.h"
#include "cad/ui/LayerDlgs.h"
#include "drawing/LayerCommands.h"
#include "shell/CommandRouting.h"

namespace {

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

}  // namespace

void MapLayerCommands(CommandMap& map, CCadView& view, CadViewWidget*) {
    InstallQtLayerDialogs();
    const std::pair<int, void (*)(ActiveDrawingView&)> routes[] = {
        {kCadLayerAddOverlay, OnAddOverlay},
        {kCadLayerAddOverlayButton, OnAddOverlay},
        {kCadLayerRemoveOverlay, OnRemoveOverlay},
        {kCadLayerRemoveOverlayButton, OnRemoveOverlay},
        {kCadLayerActivateOverlay, OnActivateOverlay},
        {kCadLayerActivateOverlayButton, OnActivateOverlay},
        {kCadLayerMerge, OnMergeLayer},
        {kCadLayerMergeButton, OnMergeLayer},
        {kCadLayerChangeName, OnChangeLayerName},
        {kCadLayerDelete, OnDeleteLayer},
        // The window closes under it: nothing of the view is touched after.
        {kCadLayerDeleteAll, OnDeleteAllLayers},
    };
    for (const auto& [id, command] : routes) map.On(id, [&view, run = command] { run(view); });
}
