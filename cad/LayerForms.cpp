#include "cad/LayerForms.h"

#include <cstdlib>

#include "model/MapObj.h"
#include "platform/Services.h"

void LayerNameForm::Open() { edit = name.substr(0, kLayerNameLength); }

FormClose LayerNameForm::OnOk() {
    if (edit.empty()) return FormClose::Stay;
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
    mode = selected;
    if (mode == kMergeByCoordinates) {
        sourceX = std::atof(sourceXEdit.c_str());
        sourceY = std::atof(sourceYEdit.c_str());
        targetX = std::atof(targetXEdit.c_str());
        targetY = std::atof(targetYEdit.c_str());
    }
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
