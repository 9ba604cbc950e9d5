/*
 * Turns the numbers of six small dialogs into box text and reads that text back. Open formats the
 * held values; OnOk answers Ok, Stay for a box it cannot read, or in some forms Cancel for an
 * empty one. The formats round, so an untouched OK stores the number as shown, not the one held
 * before. The dialogs themselves are opened through one installed service.
 */
#include "cad/ValueForms.h"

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
    // A minus turns the other way round a circle; -1 asks for a right angle.
    bool negative = false;
    double typed = 0.0;
    if (!ReadBearingBox(UnsignedPart(edit, negative), typed)) return FormClose::Stay;
    // The sign is split off before the read and put back here: "-1.000" is read as 1 and stored as
    // -1. The zero test keeps a minus before 0 from giving a negative zero.
    bearing = negative && typed != 0.0 ? -typed : typed;
    return FormClose::Ok;
}

void BrgDistForm::Open() {
    bearingEdit = Format("%-.4lf", bearing);
    distanceEdit = Format("%-.3lf", distance);
}

FormClose BrgDistForm::OnOk() {
    if (bearingEdit.empty() || distanceEdit.empty()) return FormClose::Cancel;
    double b = 0.0, d = 0.0;
    // Set ahead of each read, so that a Stay names the box that failed. Neither value is stored
    // until both reads succeed.
    refused = kBearing;
    if (!ReadBearingBox(bearingEdit, b)) return FormClose::Stay;
    refused = kDistance;
    if (!ReadLengthBox(distanceEdit, d)) return FormClose::Stay;
    bearing = b;
    distance = d;
    return FormClose::Ok;
}

void XYForm::Open() {
    eastingEdit = Format("%-.3lf", easting);
    northingEdit = Format("%-.3lf", northing);
}

FormClose XYForm::OnOk() {
    // Starting from the held values is what lets an empty box keep its own.
    double e = easting, n = northing;
    refused = kNorthing;
    if (!northingEdit.empty() && !ReadNumberBox(northingEdit, n, kCoordinateKind)) return FormClose::Stay;
    refused = kEasting;
    if (!eastingEdit.empty() && !ReadNumberBox(eastingEdit, e, kCoordinateKind)) return FormClose::Stay;
    easting = e;
    northing = n;
    return FormClose::Ok;
}

// An unset distance of 1e-30 shows as "0.000".
void ShiftDistForm::Open() { edit = Format("%.3lf", distance); }

FormClose ShiftDistForm::OnOk() {
    if (edit.empty()) return FormClose::Cancel;
    const bool read = lengthOnly ? ReadLengthBox(edit, distance) : ReadNumberBox(edit, distance, kDistanceKind);
    return read ? FormClose::Ok : FormClose::Stay;
}

void HorzVertForm::Open() {
    horizontal = direction == kDirectionHorizontal;
    edit = Format("%.3lf", distance);
}

FormClose HorzVertForm::OnOk() {
    // The direction is taken before the distance is looked at, so it changes even when the dialog
    // then stays open.
    direction = horizontal ? kDirectionHorizontal : kDirectionVertical;
    if (edit.empty()) {
        edit = "0.000";
        return FormClose::Stay;
    }
    return ReadNumberBox(edit, distance, kDistanceKind) ? FormClose::Ok : FormClose::Stay;
}

void PartsForm::Open() { edit = Format("%d", parts); }

FormClose PartsForm::OnOk() {
    if (edit.empty()) return FormClose::Cancel;
    // A minus divides a circle the other way round.
    int typed = 0;
    // The INT16_MAX limit is what lets the cast below keep the number.
    if (!ReadSignedWholeNumberBox(edit, INT16_MAX, typed)) return FormClose::Stay;
    parts = static_cast<int16_t>(typed);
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

// The service is not owned and must live as long as it is installed; nullptr restores
// NoValueDialogs.
void SetCadValueDialogs(CadValueDialogs* dialogs) { Installed() = dialogs; }
