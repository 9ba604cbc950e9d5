#include "cad/ValueForms.h"

#include <cstdlib>

#include "platform/Format.h"

std::string UnitBoxText(int16_t unit) {
    switch (unit) {
    case 0: return "m";
    case 1: return "ft";
    case 2: return "lk";
    default: return {};
    }
}

void BearingForm::Open() { edit = Format("%.3lf", bearing); }

FormClose BearingForm::OnOk() {
    if (edit.empty()) return FormClose::Cancel;
    bearing = std::atof(edit.c_str());
    return FormClose::Ok;
}

void BrgDistForm::Open() {
    bearingEdit = Format("%-.4lf", bearing);
    distanceEdit = Format("%-.3lf", distance);
}

FormClose BrgDistForm::OnOk() {
    if (bearingEdit.empty() || distanceEdit.empty()) return FormClose::Cancel;
    bearing = std::atof(bearingEdit.c_str());
    distance = std::atof(distanceEdit.c_str());
    return FormClose::Ok;
}

void XYForm::Open() {
    eastingEdit = Format("%-.3lf", easting);
    northingEdit = Format("%-.3lf", northing);
}

FormClose XYForm::OnOk() {
    if (!eastingEdit.empty()) easting = std::atof(eastingEdit.c_str());
    if (!northingEdit.empty()) northing = std::atof(northingEdit.c_str());
    return FormClose::Ok;
}

void ShiftDistForm::Open() { edit = Format("%.3lf", distance); }

FormClose ShiftDistForm::OnOk() {
    if (edit.empty()) return FormClose::Cancel;
    distance = std::atof(edit.c_str());
    return FormClose::Ok;
}

void HorzVertForm::Open() {
    horizontal = direction == kDirectionHorizontal;
    edit = Format("%.3lf", distance);
}

FormClose HorzVertForm::OnOk() {
    direction = horizontal ? kDirectionHorizontal : kDirectionVertical;
    if (edit.empty()) {
        edit = "0.000";
        return FormClose::Stay;
    }
    distance = std::atof(edit.c_str());
    return FormClose::Ok;
}

void PartsForm::Open() { edit = Format("%d", parts); }

FormClose PartsForm::OnOk() {
    if (edit.empty()) return FormClose::Cancel;
    parts = static_cast<int16_t>(std::atoi(edit.c_str()));
    return FormClose::Ok;
}

namespace {

// Every dialog cancelled: no window to ask in.
class NoValueDialogs : public CadValueDialogs {
public:
    int16_t Bearing(BearingForm&) override { return 0; }
    int16_t BrgDist(BrgDistForm&) override { return 0; }
    int16_t XY(XYForm&) override { return 0; }
    int16_t ShiftDistance(ShiftDistForm&) override { return 0; }
    int16_t HorzVert(HorzVertForm&) override { return 0; }
    int16_t Parts(PartsForm&) override { return 0; }
};

CadValueDialogs*& Installed() {
    static CadValueDialogs* installed = nullptr;
    return installed;
}

}  // namespace

CadValueDialogs& TheCadValueDialogs() {
    static NoValueDialogs none;
    return Installed() ? *Installed() : none;
}

void SetCadValueDialogs(CadValueDialogs* dialogs) { Installed() = dialogs; }
