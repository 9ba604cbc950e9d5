/*
 * Moves values between the forms of three dialogs and their check boxes and text boxes. Open fills
 * the boxes from the values, the user edits the boxes, and the OK or Change handler reads them
 * back and answers whether the dialog may close. Commands reach the dialogs through one installed
 * pointer, with a service that answers 0 when none is set.
 */
#include "cad/TextSwitchForms.h"


#include "platform/Format.h"

// ---- 242

void TextSizeForm::Open() {
    for (int row = 0; row < kSizeRowCount; ++row) {
        ticked[row] = flags[row];
        edits[row] = Format("%5.2lf", heights[row]);
    }
    focus = kSizeRowBearing;
}

int TextSizeForm::NextRow(int row) {
    // The walk leaves the enum's order after Lot: from 3 it goes to Stone (5), then back to
    // Coordinates (4), where it ends.
    switch (row) {
    case kSizeRowBearing: return kSizeRowDistance;
    case kSizeRowDistance: return kSizeRowArea;
    case kSizeRowArea: return kSizeRowLot;
    case kSizeRowLot: return kSizeRowStone;
    case kSizeRowStone: return kSizeRowCoordinates;
    default: return -1;
    }
}

FormClose TextSizeForm::OnChange() {
    flags.fill(false);
    for (int row = 0; row < kSizeRowCount; ++row) {
        flags[row] = ticked[row];
        // An unticked row keeps its old height, and its box is not read, so bad text there cannot
        // hold the dialog open.
        if (!flags[row]) continue;
        double height = 0.0;
        if (edits[row].empty() || !ReadPositiveBox(edits[row], height, kSizeKind)) {
            focus = row;
            return FormClose::Stay;
        }
        heights[row] = height;
    }
    return FormClose::Ok;
}

// ---- 104

void TextSwitchForm::Open() {
    kindBoxes.fill(true);
    sizeBox = changeSize == 1;
    fontBox = changeFont == 1;
}

std::string TextSwitchForm::Caption() const {
    switch (mode) {
    case kTextSwitchChange: return "Polygon Change Font/Size/Color";
    case kTextSwitchMove: return "Polygon Move Text";
    default: return "Polygon Delete";
    }
}

FormClose TextSwitchForm::OnOk() {
    for (int i = 0; i < kTextSwitchKinds; ++i) kinds[i] = kindBoxes[i] ? 1 : 0;
    changeSize = sizeBox ? 1 : 0;
    changeFont = fontBox ? 1 : 0;
    return FormClose::Ok;
}

// ---- 215

void OffsetStepForm::Open() { edit = Format("%.1lf", step); }

FormClose OffsetStepForm::OnOk() {
    if (edit.empty()) return FormClose::Stay;
    double value = 0.0;
    if (!ReadLengthBox(edit, value)) return FormClose::Stay;
    // Reached only after a successful read, so a refused box leaves step as it was.
    step = value;
    return FormClose::Ok;
}

namespace {

TextSwitchDialogs*& InstalledTextSwitchDialogs() {
    static TextSwitchDialogs* installed = nullptr;
    return installed;
}

}  // namespace

TextSwitchDialogs& TheTextSwitchDialogs() {
    static TextSwitchDialogs none;
    return InstalledTextSwitchDialogs() ? *InstalledTextSwitchDialogs() : none;
}

// Only the pointer is kept: the object must outlive its installation, and nullptr brings back the
// default service.
void SetTextSwitchDialogs(TextSwitchDialogs* dialogs) { InstalledTextSwitchDialogs() = dialogs; }
