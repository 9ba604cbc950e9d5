/*
 * Checks what was typed or chosen when a layer is named or merged, and gives callers one access
 * point to the dialogs that show these forms. Open prepares the edit state; OnOk either answers
 * Stay with the result fields untouched or fills them and answers Ok. Until a dialog set is
 * installed a fallback answers 0 to every request.
 */
#include "cad/LayerForms.h"

#include "model/MapObj.h"
#include "platform/Services.h"

void LayerNameForm::Open() { edit = name.substr(0, kLayerNameLength); }

FormClose LayerNameForm::OnOk() {
    if (edit.empty()) return FormClose::Stay;
    // The unchanged name is exempt, as the store may hold it for this very layer.
    if (edit != name && store && store->FindGraphicContainerText(edit)) {
        Messages().Beep(kBeepWarning);
        return FormClose::Stay;
    }
    name = edit;
    return FormClose::Ok;
}

void MergeLayerForm::Open() {
    selected = kMergeRealPoint;
    boxesEditable = false;
}

void MergeLayerForm::Select(int16_t choice) {
    selected = choice;
    boxesEditable = choice == kMergeByCoordinates;
}

FormClose MergeLayerForm::OnOk() {
    if (selected == kMergeByCoordinates) {
        const std::string* edits[] = {&sourceXEdit, &sourceYEdit, &targetXEdit, &targetYEdit};
        double values[4] = {};
        for (int i = 0; i < 4; ++i) {
            // Set before the check, so a Stay names the box at fault; edits[] must keep the order
            // of Box.
            refused = static_cast<Box>(i);
            if (!edits[i]->empty() && !ReadNumberBox(*edits[i], values[i], kCoordinateKind))
                return FormClose::Stay;
        }
        sourceX = values[kSourceX];
        sourceY = values[kSourceY];
        targetX = values[kTargetX];
        targetY = values[kTargetY];
    }
    mode = selected;
    return FormClose::Ok;
}

namespace {

class NoLayerDialogs : public CadLayerDialogs {
public:
    int16_t Level(LevelForm&) override { return 0; }
    int16_t LayerName(LayerNameForm&) override { return 0; }
    int16_t MergeLayer(MergeLayerForm&) override { return 0; }
};

CadLayerDialogs*& InstalledLayerDialogs() {
    static CadLayerDialogs* installed = nullptr;
    return installed;
}

}  // namespace

CadLayerDialogs& TheCadLayerDialogs() {
    static NoLayerDialogs none;
    return InstalledLayerDialogs() ? *InstalledLayerDialogs() : none;
}

void SetCadLayerDialogs(CadLayerDialogs* dialogs) { InstalledLayerDialogs() = dialogs; }
