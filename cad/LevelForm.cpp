/*
 * Decides which drawings can be chosen, which buttons are offered and what a choice returns, all
 * by the mode letter. Open rebuilds the lists from the job's store or the view's overlays; a list
 * choice fills the edit and the kind, and OnOpen or OnRemove copies the edit into m_levelName.
 * Both overwrite m_mode with the answer, so a reused form needs its mode set again before the next
 * Open.
 */
#include "cad/LevelForm.h"

#include "drawing/ContainerFactory.h"
#include "drawing/GraphicContainer.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "platform/Services.h"

void LevelForm::Open(const MapObj* store, const OverlayMap* overlays) {
    m_caption = "Level";
    m_openEnabled = m_removeEnabled = true;
    m_editReadOnly = true;
    m_editFocused = false;
    bool fromOverlays = false;
    switch (m_mode) {
    case kLevelModeRemoveOverlay:
        m_caption = "Remove Overlay";
        m_openEnabled = false;
        fromOverlays = true;
        break;
    case kLevelModeDeleteOverlay:
        m_caption = "Delete Overlay";
        m_openEnabled = false;
        break;
    case kLevelModeAddOverlay:
        m_caption = "Add Overlay";
        m_removeEnabled = false;
        // A layer may be named as well as chosen.
        m_editReadOnly = false;
        m_editFocused = true;
        break;
    case kLevelModeOpen:
        m_removeEnabled = false;
        m_editReadOnly = false;
        m_editFocused = true;
        break;
    case kLevelModeActivateOverlay:
        m_caption = "Select Current Read / Write Overlay";
        m_removeEnabled = false;
        // The other modes leave the edit's text as it was.
        m_edit = m_levelName;
        fromOverlays = true;
        break;
    default: m_editReadOnly = false; break;
    }
    // Cleared before the null checks, so a missing source gives empty lists, not those of an
    // earlier opening.
    m_mapList.clear();
    m_planList.clear();
    if (fromOverlays) {
        if (!overlays) return;
        for (const auto& [name, overlay] : *overlays)
            (overlay->GetContainerKind() == kContainerDrawing ? m_mapList : m_planList).push_back(name);
        return;
    }
    if (!store) return;
    for (const auto& [name, drawing] : store->GetGraphicContainers()) {
        if (drawing->IsMarkedDeleted()) continue;
        (drawing->GetContainerKind() == kContainerPlan ? m_planList : m_mapList).push_back(drawing->GetName());
    }
}

void LevelForm::SelectMap(const std::string& name) {
    m_edit = name;
    m_kind = kDrawingWindowSketch;
}

void LevelForm::SelectPlan(const std::string& name) {
    m_edit = name;
    m_kind = kDrawingWindowPlan;
}

bool LevelForm::OnOpen() {
    // Trimmed in a copy, so a refused edit keeps its text.
    std::string name = m_edit;
    TrimBlanks(name);
    if (name.empty()) {
        Messages().Beep(kBeepWarning);
        return false;
    }
    m_levelName = name;
    m_mode = kLevelModeOpen;
    return true;
}

bool LevelForm::OnRemove() {
    if (m_edit.empty()) {
        Messages().Beep(kBeepWarning);
        return false;
    }
    m_levelName = m_edit;
    m_mode = kLevelModeRemoveOverlay;
    return true;
}
