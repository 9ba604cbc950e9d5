/*
 * Edits the coordinates, reference name and fixed flag of one station, and lists the job's
 * stations with their state. LoadStation fills the boxes from the station, and SaveStation checks
 * them before writing back. The text boxes are what gets saved; the numeric members are set from
 * them along the way. OnSave refills the list after a successful save and empties the boxes for
 * the next station.
 */
#include "compute/CoordinateForm.h"

#include <algorithm>
#include <numeric>

#include "compute/SmallDialogs.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/TokenReader.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

void InvalidStation() {
    Messages().Beep();
    Messages().MessageBox("Invalid Station !", "Warning", MsgButtons::Ok, MsgIcon::Warning);
}

// A station whose location holds real numbers; a never-set pair counts as
// none.
bool HasCoordinates(const Station& station, double& easting, double& northing) {
    return station.HasCoordinates() && station.GetCoordinates(easting, northing) == 1;
}

// Whether the box holds a number and nothing else, as a grid cell is read:
// "12abc" or "1e2" is no coordinate.
bool HoldsNumber(const std::string& text) {
    double value = 0.0;
    return ReadTypedNumber(text, value);
}

// The box's number; 0 for a box that holds none (checked before saving).
double ReadNumber(const std::string& text) {
    double value = 0.0;
    return ReadTypedNumber(text, value) ? value : 0.0;
}

}  // namespace

// A preset station is loaded at once, with the focus on Easting if it exists. Without one the form
// starts with the fixed flag set and waits for a name.
void CoordinateForm::Open() {
    if (!m_station.empty()) {
        m_stationText = m_station;
        m_focus = LoadStation() == 1 ? Control::Easting : Control::Station;
    } else {
        m_fixed = true;
        m_focus = Control::Station;
    }
    FillList();
}

// The lists are emptied before the job is looked up, so with no job the form shows none. Row texts
// and station names are collected in parallel and must stay so, because a double click finds the
// name by its row number.
void CoordinateForm::FillList() {
    m_entries.clear();
    m_entryStations.clear();
    m_extent = kListExtent;
    MapObj* job = theMapObj();
    if (!job) return;
    std::vector<std::string> entries;
    std::vector<std::string> names;
    entries.reserve(job->GetStations().size());
    names.reserve(job->GetStations().size());
    for (const auto& filed : job->GetStations()) {
        const Station* station = filed.second.get();
        double easting = 0, northing = 0;
        const char* label = station->GetName().c_str();
        if (HasCoordinates(*station, easting, northing))
            entries.push_back(Format("%10s   %12.3lf   %12.3lf %s", label, northing, easting,
                                     station->GetStatus() == 1 ? "FIXED" : "COMPUTE"));
        else
            entries.push_back(Format("%10s   %12.3lf   %12.3lf FRESH", label, 0.0, 0.0));
        names.push_back(station->GetName());
    }
    // Sorting positions instead of the texts lets both lists take the same order: if it comes out
    // as 2, 0, 1, row 0 gets text 2 and name 2.
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(),
              [&entries](size_t a, size_t b) { return ListBoxLess(entries[a], entries[b]); });
    m_entries.reserve(order.size());
    m_entryStations.reserve(order.size());
    for (size_t i : order) {
        // Moving is possible because the sort is over and each position occurs once in order.
        m_entries.push_back(std::move(entries[i]));
        m_entryStations.push_back(std::move(names[i]));
    }
}

// An unknown name answers 0 and leaves the other boxes as they were. 1 means the station was
// found, with or without coordinates.
int16_t CoordinateForm::LoadStation() {
    MapObj* job = theMapObj();
    const Station* station = job ? job->FindStationByName(m_stationText) : nullptr;
    if (!station) {
        InvalidStation();
        return 0;
    }
    double easting = 0, northing = 0;
    if (HasCoordinates(*station, easting, northing)) {
        // Four decimals go into the box, so 1234.56789 shows as 1234.5679.
        m_eastingText = Format("%.4lf", easting);
        m_northingText = Format("%.4lf", northing);
    } else {
        // Left empty and not set to 0, so SaveStation refuses the station until real numbers are
        // typed.
        m_eastingText.clear();
        m_northingText.clear();
    }
    // Shown in both cases: Save gives the station this name back.
    station->GetReferenceName(m_referenceText);
    // m_forceFixed sets the flag whatever the station's own status is.
    m_fixed = station->GetStatus() == 1 || m_forceFixed;
    return 1;
}

// Both checks come before the first write, so a refused save changes neither the station nor the
// form's numbers.
CoordinateForm::SaveResult CoordinateForm::SaveStation() {
    MapObj* job = theMapObj();
    Station* station = job ? job->FindStationByName(m_stationText) : nullptr;
    if (!station) {
        InvalidStation();
        return kNoStation;
    }
    // An empty box is no coordinate: saving it as 0 would place the
    // station at the origin.
    if (!HoldsNumber(m_eastingText) || !HoldsNumber(m_northingText)) {
        Messages().Beep();
        Messages().MessageBox("Please Enter Coordinates !", "Warning", MsgButtons::Ok,
                              MsgIcon::Warning);
        return kNoCoordinates;
    }
    m_easting = ReadNumber(m_eastingText);
    m_northing = ReadNumber(m_northingText);
    // A longer name is cut to kReferenceLength characters; a shorter or empty one passes whole.
    m_reference = m_referenceText.substr(0, kReferenceLength);
    station->SetCoordinates(m_easting, m_northing);
    station->SetStatus(m_fixed ? 1 : 0);
    station->SetReferenceName(m_reference);
    return kSaved;
}

void CoordinateForm::OnSave() {
    switch (SaveStation()) {
        case kSaved: break;
        case kNoStation:
            // The typed boxes stay, for the station name to be mended.
            m_focus = Control::Station;
            return;
        // Northing is looked at first, so it gets the focus when both boxes lack a number.
        case kNoCoordinates:
            // The typed boxes stay for the missing number.
            m_focus = HoldsNumber(m_northingText) ? Control::Easting : Control::Northing;
            return;
    }
    // The saved station's row may now show new numbers or another state, FRESH turning into FIXED
    // for instance.
    FillList();
    m_reference.clear();
    m_stationText.clear();
    m_eastingText.clear();
    m_northingText.clear();
    m_referenceText.clear();
    m_focus = Control::Station;
}

void CoordinateForm::OnConversion() {
    if (!HoldsNumber(m_eastingText) || !HoldsNumber(m_northingText)) {
        Messages().Beep();
        Messages().MessageBox("Please Enter Coordinates !", "Warning", MsgButtons::Ok,
                              MsgIcon::Warning);
        m_focus = HoldsNumber(m_northingText) ? Control::Easting : Control::Northing;
        return;
    }
    double easting = ReadNumber(m_eastingText);
    double northing = ReadNumber(m_northingText);
    // The conversion works on local copies, so any answer but 1 leaves the boxes and members
    // untouched. The station itself changes when the result is saved.
    if (Frame().ConvertCoordinateUnits(easting, northing) != 1) return;
    m_easting = easting;
    m_northing = northing;
    m_eastingText = Format("%.3lf", easting);
    m_northingText = Format("%.3lf", northing);
}

void CoordinateForm::OnListDoubleClick(int index) {
    // Rejects a click on no row, such as -1, before the index is cast to an unsigned type.
    if (index < 0 || index >= static_cast<int>(m_entryStations.size())) return;
    m_stationText = m_entryStations[static_cast<size_t>(index)];
    LoadStation();
}

// Enter walks from Station through Northing, Easting, Reference and Fixed to Save. A box without a
// number does not stop the walk: its member becomes 0, and the refusal comes from SaveStation,
// which reads the text again.
void CoordinateForm::OnEnter(Control from) {
    switch (from) {
        case Control::Station:
            // An unknown station keeps the focus where it is, so the name can be corrected.
            if (LoadStation() == 1) m_focus = Control::Northing;
            break;
        case Control::Northing:
            m_northing = ReadNumber(m_northingText);
            m_focus = Control::Easting;
            break;
        case Control::Easting:
            m_easting = ReadNumber(m_eastingText);
            m_focus = Control::Reference;
            break;
        case Control::Reference:
            m_reference = m_referenceText;
            m_focus = Control::Fixed;
            break;
        case Control::Fixed: m_focus = Control::Save; break;
        case Control::Save: OnSave(); break;
        case Control::Other: break;
    }
}
