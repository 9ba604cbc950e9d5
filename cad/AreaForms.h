#pragma once
// The area dialogs of the drawing window without their widgets: "Area
// Setting Out ( RUVO3-ZU1)", which asks the area a subdivision cuts off,
// and "Area Label Unit", which sets the unit and decimals of area labels.
// The Qt dialogs (cad/ui/AreaDlgs) show them; CadAreaDialogs is how the
// view opens them.

#include <cstdint>
#include <string>
#include <vector>

#include "cad/ValueForms.h"

inline constexpr char kSetOutAreaTooLarge[] = "Setting Out Area More Than Total Area !";

// "Area Setting Out ( RUVO3-ZU1)": total area (read-only), the number of
// parts, the setting-out area and the tolerance in percent.
struct AreaSetOutForm {
    double total = 0.0;
    double area = 0.0;
    double tolerance = 0.5;
    std::string totalEdit;
    std::string areaEdit;
    std::string toleranceEdit;
    // The box OK found at fault, to be focused.
    enum class Box { None, Area, Tolerance } fault = Box::None;

    // The entries of "Divide To No. Of  Parts": "2" to "10", "2" chosen.
    static std::vector<std::string> PartChoices();
    // Total and half of it, the tolerance.
    void Open();
    // The total divided by the number chosen goes into the area box.
    void OnPartsChosen(int parts);
    // Stay with `fault` set (an empty box; an area above the total, which
    // also shows the warning), else Ok with the area and the tolerance
    // taken as an absolute value.
    FormClose OnOk();
};

// Unit codes of the four radio buttons, in their order.
constexpr uint8_t kAreaUnitChoices[4] = {0, 1, 3, 4};

// "Area Label Unit": the radio of the unit and the decimals list.
struct AreaUnitForm {
    uint8_t unit = 0;
    uint8_t decimals = 0;
    int radio = 0;  // index into kAreaUnitChoices
    std::string decimalsEdit;

    // "0" to "4".
    static std::vector<std::string> DecimalChoices();
    // An unknown unit shows square metres; decimals above 4 show "0".
    void Open();
    // The radio's unit; the typed decimals when not empty, 0 above 10.
    FormClose OnOk();
};

// How the drawing view opens them: 1 on OK with the form's values, else 0
// with them as they were. Without an installed service both answer 0.
class CadAreaDialogs {
public:
    virtual ~CadAreaDialogs() = default;
    virtual int16_t SetOut(AreaSetOutForm& form) = 0;
    virtual int16_t Unit(AreaUnitForm& form) = 0;
};

CadAreaDialogs& TheCadAreaDialogs();
void SetCadAreaDialogs(CadAreaDialogs* dialogs);
