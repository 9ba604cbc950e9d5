#include "cad/LabelForms.h"

#include <cstdlib>

#include "platform/Format.h"

namespace {

std::string LabelTrimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void LabelLotForm::Open() {
    edit = Format("%.1lf", step);
    radio = direction >= kLotStepLeft && direction <= kLotStepUp ? direction : int16_t{kLotStepNone};
}

FormClose LabelLotForm::OnOk() {
    if (edit.empty()) return FormClose::Stay;
    const double value = std::atof(edit.c_str());
    if (!(value > 0.0)) return FormClose::Stay;
    step = value;
    if (radio != kLotStepNone) direction = radio;
    return FormClose::Ok;
}

void StoneNumberForm::Open() {
    upperEdit = upper;
    lowerEdit = lower;
    diameterEdit = Format("%d", static_cast<int>(diameter));
}

FormClose StoneNumberForm::OnOk() {
    const std::string u = LabelTrimmed(upperEdit), l = LabelTrimmed(lowerEdit);
    if (u.empty() || l.empty() || diameterEdit.empty()) return FormClose::Stay;
    upper = u;
    lower = l;
    diameter = static_cast<int16_t>(std::atoi(diameterEdit.c_str()));
    return FormClose::Ok;
}

void PolyLabelForm::Open() {
    heightEdit = Format("%.1lf", height);
    formatIndex = format < kPolyLabelFormats.size() ? format : -1;
    decimalsIndex = decimals < kPolyLabelDecimalChoices ? decimals : -1;
    switch (rounding) {
    case 1: roundingIndex = 0; break;
    case 10: roundingIndex = 1; break;
    case 30: roundingIndex = 2; break;
    case 60: roundingIndex = 3; break;
    default: roundingIndex = -1; break;
    }
}

FormClose PolyLabelForm::OnOk() {
    // A list left without a selection keeps its value.
    if (formatIndex >= 0) format = static_cast<uint8_t>(formatIndex);
    if (decimalsIndex >= 0) decimals = static_cast<uint8_t>(decimalsIndex);
    switch (roundingIndex) {
    case 0: rounding = 1; break;
    case 1: rounding = 10; break;
    case 3: rounding = 60; break;
    default: rounding = 30; break;
    }
    if (heightEdit.empty()) return FormClose::Stay;
    height = std::atof(heightEdit.c_str());
    return FormClose::Ok;
}

void GridTextForm::Open() { boxes = {sides.left != 0, sides.right != 0, sides.top != 0, sides.bottom != 0}; }

FormClose GridTextForm::OnOk() {
    sides.left = boxes[0] ? 1 : 0;
    sides.right = boxes[1] ? 1 : 0;
    sides.top = boxes[2] ? 1 : 0;
    sides.bottom = boxes[3] ? 1 : 0;
    return FormClose::Ok;
}

void TableSizeForm::Open() { edit = Format("%d", static_cast<int>(size)); }

FormClose TableSizeForm::OnOk() {
    if (!edit.empty()) size = static_cast<int16_t>(std::atoi(edit.substr(0, kEditLimit).c_str()));
    return size > 0 ? FormClose::Ok : FormClose::Stay;
}

namespace {

LabelDialogs*& InstalledLabelDialogs() {
    static LabelDialogs* installed = nullptr;
    return installed;
}

}  // namespace

LabelDialogs& TheLabelDialogs() {
    static LabelDialogs none;
    return InstalledLabelDialogs() ? *InstalledLabelDialogs() : none;
}

void SetLabelDialogs(LabelDialogs* dialogs) { InstalledLabelDialogs() = dialogs; }
