/*
 * Binds eleven menu and button ids to layer commands that take the view as their one argument. The
 * table is walked once; after that each handler runs alone on the view it refers to, which must
 * outlive the map.
 */
#include "cad/CadRoutesLayer.h"

#include "cad/CadView.h"
#include "cad/ui/LayerDlgs.h"
#include "drawing/LayerCommands.h"
#include "shell/CommandRouting.h"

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
    // The function pointer is copied because the table is gone once mapping returns.
    for (const auto& [id, command] : routes) map.On(id, [&view, run = command] { run(view); });
}
