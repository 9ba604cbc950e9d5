#pragma once
// The layer dialogs without their widgets: "Layer" (806), which names the
// current layer, and "Merge Layer" (224), which says how another layer is
// merged into it. The Qt dialogs (cad/ui/LayerDlgs) show them;
// CadLayerDialogs is how the view opens them and the "Level" dialog (the
// program installs the Qt set, tests their own).

#include <cstdint>
#include <string>

#include "cad/LevelForm.h"
#include "cad/ValueForms.h"

class MapObj;

// Longest name the "Layer" edit takes.
constexpr int kLayerNameLength = 19;

struct LayerNameForm {
    std::string name;     // the current layer's name, then the new one
    std::string edit;
    const MapObj* store = nullptr;  // the job's layers, for names taken
    void Open();
    // An empty edit stays and says nothing. A name another layer of the
    // job holds would displace that layer from the job store: the warning
    // beep, and the dialog stays. Otherwise the name is taken.
    FormClose OnOk();
};

enum LayerMergeMode : int16_t {
    kMergeByCoordinates = 1,
    kMergeRealPoint = 2,
    kMergeByGraphic = 3,
};

struct MergeLayerForm {
    std::string source;
    std::string target;
    int16_t mode = kMergeRealPoint;
    double sourceX = 0.0;
    double sourceY = 0.0;
    double targetX = 0.0;
    double targetY = 0.0;
    // The radio button chosen and the four boxes, editable only for
    // "Match Point By Coordinates".
    int16_t selected = kMergeRealPoint;
    bool boxesEditable = false;
    std::string sourceXEdit, sourceYEdit, targetXEdit, targetYEdit;
    // "Real Point" chosen, the boxes read-only.
    void Open();
    void Select(int16_t mode);
    // The mode of the choice; in mode 1 the boxes as numbers (empty 0).
    // A box that holds no number stays ("Invalid Coordinate !").
    FormClose OnOk();
    enum Box { kSourceX, kSourceY, kTargetX, kTargetY };
    Box refused = kSourceX;  // the box a Stay is about
};

// Each answers 1 on OK with the form's values, else 0. Without an
// installed service every dialog answers 0.
class CadLayerDialogs {
public:
    virtual ~CadLayerDialogs() = default;
    // The form opened by the caller (LevelForm::Open).
    virtual int16_t Level(LevelForm& form) = 0;
    virtual int16_t LayerName(LayerNameForm& form) = 0;
    virtual int16_t MergeLayer(MergeLayerForm& form) = 0;
};

CadLayerDialogs& TheCadLayerDialogs();
void SetCadLayerDialogs(CadLayerDialogs* dialogs);
