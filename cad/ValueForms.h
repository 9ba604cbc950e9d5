#pragma once
// The six small value dialogs of the drawing window without their widgets:
// what each shows, where Enter moves the focus and what OK answers. The
// Qt dialogs (cad/ui/ValueDlgs) show them; CadValueDialogs is how the view
// opens them (the program installs the Qt form, tests their own).
//
// Numbers are shown in the formats below and read back as the entry grids
// read a cell (ReadTypedBearing, ReadTypedNumber): the whole box is the
// value. A box that holds no value of its kind is refused with the grids'
// message for that kind; the form stays open on that box.

#include <cstdint>
#include <string>

#include "model/TypedBoxes.h"

// What OK (or the dialog's closing button) does.
enum class FormClose { Stay, Ok, Cancel };

// The unit box: "m", "ft", "lk", else empty.
std::string UnitBoxText(int16_t unit);

// "Enter Bearing": -1.0 asks for a right angle.
struct BearingForm {
    double bearing = -1.0;
    std::string edit;
    void Open();
    // Cancel with an empty edit; -1 as shown keeps asking for a right angle.
    FormClose OnOk();
};

// "Enter Bearing & Distance"; Enter walks bearing, distance, OK.
struct BrgDistForm {
    enum Box { kBearing, kDistance };
    double bearing = 0.0;
    double distance = 0.0;
    int16_t unit = 0;
    std::string bearingEdit;
    std::string distanceEdit;
    void Open();
    // Enter in a box moves on only while it holds text.
    static bool EnterMovesOn(const std::string& edit) { return !edit.empty(); }
    // Cancel when either box is empty; a distance must be above 0.
    FormClose OnOk();
    Box refused = kBearing;  // the box a Stay is about
};

// "Enter Coordinates"; Enter walks northing, easting, OK.
struct XYForm {
    enum Box { kNorthing, kEasting };
    double easting = 0.0;
    double northing = 0.0;
    int16_t unit = 0;
    std::string eastingEdit;
    std::string northingEdit;
    void Open();
    FormClose OnOk();  // an empty box keeps its value
    Box refused = kNorthing;  // the box a Stay is about
};

// The distance not yet set.
constexpr double kDistanceNotSet = 1e-30;

// "Enter Distance".
struct ShiftDistForm {
    double distance = kDistanceNotSet;
    int16_t unit = 0;
    // A length (above 0) rather than a signed offset.
    bool lengthOnly = false;
    std::string edit;
    void Open();
    FormClose OnOk();  // Cancel with an empty edit
};

enum HorzVertDirection : int16_t { kDirectionHorizontal = 72, kDirectionVertical = 73 };

// "Draw ToolKit - Horz / Vert Line".
struct HorzVertForm {
    int16_t unit = 0;
    double distance = kDistanceNotSet;
    int16_t direction = kDirectionHorizontal;
    bool horizontal = true;  // the "Horz" radio
    std::string edit;
    void Open();
    // An empty edit is given "0.000" and the dialog stays open.
    FormClose OnOk();
};

// "Input Number Of Parts": a whole number, a minus allowed (a circle is
// then divided the other way round).
struct PartsForm {
    int16_t parts = 0;
    std::string edit;
    void Open();
    FormClose OnOk();  // Cancel with an empty edit
};

// How the drawing view opens the dialogs: each answers 1 on OK with the
// form's values, else 0 with them as they were. Without an installed
// service every dialog answers 0.
class CadValueDialogs {
public:
    virtual ~CadValueDialogs() = default;
    virtual int16_t Bearing(BearingForm& form) = 0;
    virtual int16_t BrgDist(BrgDistForm& form) = 0;
    virtual int16_t XY(XYForm& form) = 0;
    virtual int16_t ShiftDistance(ShiftDistForm& form) = 0;
    virtual int16_t HorzVert(HorzVertForm& form) = 0;
    virtual int16_t Parts(PartsForm& form) = 0;
};

CadValueDialogs& TheCadValueDialogs();
void SetCadValueDialogs(CadValueDialogs* dialogs);
