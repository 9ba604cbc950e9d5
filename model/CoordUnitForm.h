#pragma once
// The "Coordinates Unit Conversion" dialog without its widgets: an easting
// and a northing typed in one length unit, shown in another through the
// length values' unit table. The Qt dialog (model/ui/CoordUnitDlg.h) binds
// the edits and the two radio groups to it. No Qt here.

#include <cstdint>
#include <string>

// What one unit is worth in another, as the length values convert.
double LengthUnitFactor(int fromUnit, int toUnit);

class CoordUnitForm {
public:
    // Unit codes of the radio buttons, as the length values number them;
    // kNoUnit when no button of a group is checked.
    static constexpr int kNoUnit = -1;

    // Set by the opener; after OK, the converted values in the output unit.
    double m_easting = 0;
    double m_northing = 0;

    // ---- What the dialog shows
    std::string m_inEasting;
    std::string m_inNorthing;
    std::string m_outEasting;
    std::string m_outNorthing;
    int m_inUnit = kNoUnit;
    int m_outUnit = kNoUnit;

    // The two values into the input edits, the input unit from the job's
    // distance unit (1 Feet, 2 Link, 3 Chain, else Metre), Metre out, and
    // the first conversion.
    void OnInitDialog(int jobDistanceUnit);
    // Reads the input edits as a grid cell is read into the two values,
    // converts them from the input unit to the output unit and shows them;
    // an edit that holds no number shows an empty output and is noted as
    // refused. Runs on every radio click and on every change of an input
    // edit, so what OK hands back belongs to what is typed.
    void Convert();
    // OK: false, with "Invalid Coordinate !", while an input edit holds no
    // number (`m_refused` says which).
    bool Ok() const;

    enum Box { kNoBox, kNorthingBox, kEastingBox };
    Box m_refused = kNoBox;
};
