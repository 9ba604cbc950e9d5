#include "drawing/LayerCommands.h"

#include <vector>

#include "drawing/GraphicContainer.h"
#include "model/ActiveView.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "platform/WindowService.h"

namespace {

constexpr char kLayerModeAdd = 'F';
constexpr char kLayerModeRemove = '.';
constexpr char kLayerModeActivate = 'P';
constexpr int16_t kLayerMergeRealPoint = 2;
constexpr int16_t kLayerMergeByGraphic = 3;

// The drawing windows' views, the active one first. Every one counts, the
// sketch's too: none may keep a layer that is going.
std::vector<ActiveDrawingView*> LayerWindowViews() {
    std::vector<ActiveDrawingView*> views;
    for (const ChildWindowInfo& child : Windows().Children())
        if (child.drawingView) views.push_back(child.drawingView);
    return views;
}

void ShowLevelNotFound() { theOutputDevice().ShowMessageCaption("Level Not Found", "Warning"); }

// Merge by graphic: the target point on the current layer, then the source
// point with the source shown for the moment. False when either prompt is
// left; the target is current again in any case.
bool PickMergePoints(ActiveDrawingView& view, GraphicContainer& source, double& tx, double& ty,
                     double& sx, double& sy) {
    Frame().SetCursorByCode(kCursorCross);
    bool picked = view.PromptSelectPoint(tx, ty) == 1;
    if (picked) {
        {
            ShownDrawingSwitch shown(view);
            shown.Show(&source);
            view.SetLayerTitle(source.GetName());
            view.PlotAllLayers();
            picked = view.PromptSelectPoint(sx, sy) == 1;
        }
        view.UpdateLayerTitle();
        // The window shows the target again, merged or not.
        if (!picked) view.PlotAllLayers();
    }
    Frame().SetCursorByCode(0);
    return picked;
}

}  // namespace

void RemoveOverlayEverywhere(const std::string& name) {
    // A view without such an overlay is left as it is.
    for (ActiveDrawingView* view : LayerWindowViews()) view->RemoveOverlay(name);
}

void OnAddOverlay(ActiveDrawingView& view) {
    char mode = kLayerModeAdd;
    std::string name;
    int16_t kind = 0;
    if (view.ChooseLayer(mode, name, kind) == 1) {
        // A typed name that no layer of the job has adds nothing and says
        // so.
        const MapObj* store = theMapObj();
        if (store && store->FindGraphicContainerText(name))
            view.AttachLevel(name, kind);
        else
            ShowLevelNotFound();
    }
    view.UpdateLayerTitle();
}

void OnRemoveOverlay(ActiveDrawingView& view) {
    char mode = kLayerModeRemove;
    std::string name;
    int16_t kind = 0;
    if (view.ChooseLayer(mode, name, kind) == 1 && mode == kLayerModeRemove) view.RemoveOverlay(name);
}

void OnActivateOverlay(ActiveDrawingView& view) {
    GraphicContainer* current = view.GetGraphicContainer();
    const std::string currentName = current ? current->GetName() : std::string();
    char mode = kLayerModeActivate;
    std::string name = currentName;
    int16_t kind = 0;
    if (view.ChooseLayer(mode, name, kind) != 1 || name == currentName) return;
    view.ActivateOverlay(name);
    Frame().SetStatusText(0, name + " Activated !");
    view.UpdateLayerTitle();
}

void OnMergeLayer(ActiveDrawingView& view) {
    GraphicContainer* target = view.GetGraphicContainer();
    if (!target) return;
    char mode = kLayerModeAdd;
    std::string name;
    int16_t kind = 0;
    if (view.ChooseLayer(mode, name, kind) != 1) return;
    const MapObj* store = theMapObj();
    GraphicContainer* source = store ? store->FindGraphicContainer(name) : nullptr;
    if (!source) {
        ShowLevelNotFound();
        return;
    }
    // Copying a layer into itself would grow the cells it walks.
    if (source == target) {
        Messages().Beep(kBeepWarning);
        return;
    }
    ActiveDrawingView::LayerMergeChoice choice;
    choice.source = source->GetName();
    choice.target = target->GetName();
    if (view.InputLayerMerge(choice) != 1) return;
    double tx = 0.0, ty = 0.0, sx = 0.0, sy = 0.0;
    if (choice.mode == kLayerMergeByGraphic) {
        if (!PickMergePoints(view, *source, tx, ty, sx, sy)) return;
    } else if (choice.mode != kLayerMergeRealPoint) {
        tx = choice.targetX;
        ty = choice.targetY;
        sx = choice.sourceX;
        sy = choice.sourceY;
    }
    target->MergeOverlay(*source, sx - tx, sy - ty);
    view.PlotAllLayers();
}

void OnChangeLayerName(ActiveDrawingView& view) {
    GraphicContainer* current = view.GetGraphicContainer();
    if (!current) return;
    const std::string oldName = current->GetName();
    std::string name = oldName;
    if (view.InputLayerName(name) != 1 || name == oldName) return;
    MapObj* store = theMapObj();
    if (store && store->FindGraphicContainerText(oldName) == current) {
        // The dialog refused a name another layer holds.
        if (store->RenameGraphicContainer(oldName, name) != 1) return;
    } else {
        current->SetName(name);
    }
    view.SetLayerTitle(name);
    // Every window files the layer under its new name.
    bool seen = false;
    for (ActiveDrawingView* window : LayerWindowViews()) {
        window->OnLayerRenamed(oldName);
        seen = seen || window == &view;
    }
    if (!seen) view.OnLayerRenamed(oldName);
}

void OnDeleteLayer(ActiveDrawingView& view) {
    GraphicContainer* current = view.GetGraphicContainer();
    if (!current) return;
    const std::string name = current->GetName();
    // The question names the layer: the window may show overlays too. A
    // deleted layer cannot be brought back: No is the default answer.
    if (Messages().AskYesNoDefaultNo(Format("Delete Layer %s ?\nAre You Sure !", name.c_str()),
                                     "Confirmation") != kYes)
        return;
    RemoveOverlayEverywhere(name);
    MapObj* store = theMapObj();
    if (!store || store->FindGraphicContainerText(name) != current) {
        ShowLevelNotFound();
        return;
    }
    // No window may keep the layer once it is gone: those whose current
    // layer it is let go of it now and close after the command.
    for (ActiveDrawingView* window : LayerWindowViews())
        if (window->GetGraphicContainer() == current) window->CloseLayerWindow();
    if (view.GetGraphicContainer() == current) view.CloseLayerWindow();
    store->DeleteGraphicContainer(name);
}

void OnDeleteAllLayers(ActiveDrawingView& view) {
    if (theOutputDevice().AskYesNo("Are You Sure ??", "Warning") != kYes) return;
    const FrameWaitCursor wait;
    // Every window lets go of its layers before they go, then closes.
    for (ActiveDrawingView* window : LayerWindowViews()) window->CloseLayerWindow();
    view.CloseLayerWindow();
    Windows().CloseAllDocuments();
    // The view may be gone from here on.
    if (MapObj* store = theMapObj()) {
        for (const auto& [name, layer] : store->GetGraphicContainers())
            if (layer) layer->SetStatus(kContainerDeleted);
        store->PurgeDeletedContainers();
    }
}
