#pragma once
// The layer commands of the drawing window: overlays added, removed and
// made current, another layer merged into the current one, the current
// layer renamed or deleted, and every layer deleted. Each runs on the view
// it was given; what only the window can do goes through the view.

#include <string>

class ActiveDrawingView;

// Add (7200, button 607): the "Level" dialog in mode 'F'; the layer chosen
// becomes an overlay. The title is updated in any case.
void OnAddOverlay(ActiveDrawingView& view);
// Remove (7201, 608): one of the view's overlays, chosen in mode '.'.
void OnRemoveOverlay(ActiveDrawingView& view);
// Activate (7202, 692): an overlay becomes the current layer, with
// "<name> Activated !"; the current layer chosen again changes nothing.
void OnActivateOverlay(ActiveDrawingView& view);
// Merge (7252, 605): a layer chosen in mode 'F' copied into the current
// one, unshifted, shifted by two typed points or by two points picked with
// the selection prompt.
void OnMergeLayer(ActiveDrawingView& view);
// Change Name (7081): "Layer"; the job store files the layer under the new
// name, and every window follows.
void OnChangeLayerName(ActiveDrawingView& view);
// Delete (7082): "Are You Sure !"; the current layer off every window,
// every window whose current layer it is closed, then deleted from the
// job; "Level Not Found" when the job has no such layer.
void OnDeleteLayer(ActiveDrawingView& view);
// Delete All (7208): "Are You Sure ??"; every window closed, then every
// layer of the job deleted. The view is gone afterwards.
void OnDeleteAllLayers(ActiveDrawingView& view);

// Takes the layer off the overlays of every drawing window.
void RemoveOverlayEverywhere(const std::string& name);
