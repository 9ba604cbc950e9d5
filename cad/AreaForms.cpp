#include "cad/AreaForms.h"

#include <cmath>

#include "platform/Format.h"
#include "platform/Services.h"

namespace {

constexpr int kFirstParts = 2;
constexpr int kLastParts = 10;
constexpr int kMostShownDecimals = 4;
constexpr int kMostDecimals = 10;
constexpr int kMostTypedDecimals = 99999;

}  // namespace

std::vector<std::string> AreaSetOutForm::PartChoices() {
    std::vector<std::string> choices;
    for (int n = kFirstParts; n <= kLastParts; ++n) choices.push_back(std::to_string(n));
    return choices;
}

void AreaSetOutForm::Open() {
    totalEdit = Format("%.3lf", total);
    areaEdit = Format("%.3lf", total / 2.0);
    toleranceEdit = Format("%.3lf", tolerance);
    fault = Box::None;
}

void AreaSetOutForm::OnPartsChosen(int parts) {
    // No choice, as 0 or less, leaves the box alone and avoids dividing by zero. A total of 1000
    // in 3 parts shows 333.333.
    if (parts > 0) areaEdit = Format("%.3lf", total / parts);
}

FormClose AreaSetOutForm::OnOk() {
    fault = Box::None;
    if (areaEdit.empty()) {
        fault = Box::Area;
        return FormClose::Stay;
    }
    double value = 0.0;
    if (!ReadNumberBox(areaEdit, value, kAreaKind)) {
        fault = Box::Area;
        return FormClose::Stay;
    }
    // An area equal to the total is accepted.
    if (value > total) {
        Messages().MessageBox(kSetOutAreaTooLarge, "Warning", MsgButtons::Ok, MsgIcon::Warning);
        fault = Box::Area;
        return FormClose::Stay;
    }
    if (toleranceEdit.empty()) {
        fault = Box::Tolerance;
        return FormClose::Stay;
    }
    double percent = 0.0;
    if (!ReadNumberBox(toleranceEdit, percent, kNumberKind)) {
        fault = Box::Tolerance;
        return FormClose::Stay;
    }
    area = value;
    tolerance = std::fabs(percent);
    return FormClose::Ok;
}

std::vector<std::string> AreaUnitForm::DecimalChoices() {
    std::vector<std::string> choices;
    for (int n = 0; n <= kMostShownDecimals; ++n) choices.push_back(std::to_string(n));
    return choices;
}

void AreaUnitForm::Open() {
    radio = 0;
    // A unit outside the table, such as 2, keeps the first radio; unit 3 selects radio 2.
    for (int i = 0; i < 4; ++i)
        if (kAreaUnitChoices[i] == unit) radio = i;
    decimalsEdit = std::to_string(decimals <= kMostShownDecimals ? decimals : 0);
}

FormClose AreaUnitForm::OnOk() {
    int typed = 0;
    // Digits only; more decimals than a label shows give 0.
    if (!decimalsEdit.empty() && !ReadWholeNumberBox(decimalsEdit, kMostTypedDecimals, typed)) return FormClose::Stay;
    unit = kAreaUnitChoices[radio >= 0 && radio < 4 ? radio : 0];
    // The limit is applied before the narrowing, as 300 would otherwise wrap to 44. A typed 7 is
    // kept although the list ends at 4, and 11 gives 0.
    if (!decimalsEdit.empty()) decimals = static_cast<uint8_t>(typed > kMostDecimals ? 0 : typed);
    return FormClose::Ok;
}

namespace {

class NoAreaDialogs : public CadAreaDialogs {
public:
    int16_t SetOut(AreaSetOutForm&) override { return 0; }
    int16_t Unit(AreaUnitForm&) override { return 0; }
};

// Returns the pointer by reference, so the same function serves to read and to set it.
CadAreaDialogs*& InstalledAreaDialogs() {
    static CadAreaDialogs* installed = nullptr;
    return installed;
}

}  // namespace

CadAreaDialogs& TheCadAreaDialogs() {
    static NoAreaDialogs none;
    return InstalledAreaDialogs() ? *InstalledAreaDialogs() : none;
}

void SetCadAreaDialogs(CadAreaDialogs* dialogs) { InstalledAreaDialogs() = dialogs; }
