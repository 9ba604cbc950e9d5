#pragma once
// "Scale" (dialog 199) of the copy commands without its widgets: the
// factor box and the "Clip With Text" and "Same Text Size" check boxes.
// The Qt dialog (cad/ui/ScaleDlg) shows it; CadScaleDialog is how the view
// opens it (the program installs the Qt form, tests their own).

#include <cstdint>
#include <string>

#include "cad/ValueForms.h"

struct ScaleForm {
    double factor = 0.0;       // the openers set 1.0
    int16_t clipWithText = 1;  // 1 ticked
    int16_t sameTextSize = 0;
    std::string edit;
    bool clipBox = true;
    bool sameSizeBox = true;
    // The factor as "%.1lf"; both boxes ticked.
    void Open();
    // An empty box stays; 0 beeps and stays; a negative n becomes 1 / |n|;
    // the boxes give the switches.
    FormClose OnOk();
};

// Answers 1 on OK with the form's values, else 0 with them as they were.
// Without an installed service the dialog answers 0.
class CadScaleDialog {
public:
    virtual ~CadScaleDialog() = default;
    virtual int16_t Scale(ScaleForm& form) = 0;
};

CadScaleDialog& TheCadScaleDialog();
void SetCadScaleDialog(CadScaleDialog* dialog);
