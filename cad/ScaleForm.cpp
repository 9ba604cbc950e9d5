/*
 * Turns a typed scale factor into a positive one and hands back two switches, through a
 * replaceable dialog whose fallback answers 0. Open must run before OnOk, as it fills the boxes
 * that OnOk reads.
 */
#include "cad/ScaleForm.h"

#include <cmath>

#include "platform/Format.h"
#include "platform/Services.h"

void ScaleForm::Open() {
    edit = Format("%.1lf", factor);
    clipBox = true;
    sameSizeBox = true;
}

FormClose ScaleForm::OnOk() {
    if (edit.empty()) return FormClose::Stay;
    double value = 0.0;
    if (!ReadNumberBox(edit, value, kNumberKind)) return FormClose::Stay;
    if (value == 0.0) {
        Messages().Beep();
        return FormClose::Stay;
    }
    // A negative entry asks for a reduction: -4 gives 1 / 4 = 0.25.
    if (value < 0.0) value = 1.0 / std::fabs(value);
    factor = value;
    clipWithText = clipBox ? 1 : 0;
    sameTextSize = sameSizeBox ? 1 : 0;
    return FormClose::Ok;
}

namespace {

class NoScaleDialog : public CadScaleDialog {
public:
    int16_t Scale(ScaleForm&) override { return 0; }
};

CadScaleDialog*& InstalledScaleDialog() {
    static CadScaleDialog* installed = nullptr;
    return installed;
}

}  // namespace

CadScaleDialog& TheCadScaleDialog() {
    static NoScaleDialog none;
    return InstalledScaleDialog() ? *InstalledScaleDialog() : none;
}

void SetCadScaleDialog(CadScaleDialog* dialog) { InstalledScaleDialog() = dialog; }
