#pragma once
// "Change Text Size (mm )" (242), "Delete Text Switch" (104) and "Offset
// Step Size" (215) without their widgets. The Qt dialogs
// (cad/ui/TextSwitchDlgs) show them; TextSwitchDialogs is how the text
// commands open them (the program installs the Qt forms, tests their own).

#include <array>
#include <cstdint>
#include <string>

#include "cad/ValueForms.h"

// ---- "Change Text Size (mm )" (242)

// The six kinds in the order Change reads them: bearing, distance, area,
// lot number, coordinates, stone number.
enum TextSizeRow : int {
    kSizeRowBearing = 0,
    kSizeRowDistance,
    kSizeRowArea,
    kSizeRowLot,
    kSizeRowCoordinates,
    kSizeRowStone,
    kSizeRowCount
};

struct TextSizeForm {
    std::array<bool, kSizeRowCount> flags{};
    std::array<double, kSizeRowCount> heights{};
    // The check boxes and the height boxes.
    std::array<bool, kSizeRowCount> ticked{};
    std::array<std::string, kSizeRowCount> edits{};
    // The box Change found at fault.
    int focus = kSizeRowBearing;

    // Every box its flag and its height ("%5.2lf"); the Bearing box focused.
    void Open();
    // The row the Enter key moves to from `row`: the boxes' order on the
    // dialog (Bearing, Distance, Area, Lot Number, Stone Number,
    // Coordinates); -1 from Coordinates (Enter does nothing there).
    static int NextRow(int row);
    // All flags cleared, then each set from its box; a ticked kind whose
    // height (an empty box counts as -1) is not above 0 keeps the dialog
    // open on that box. Ok when every ticked kind has a height.
    FormClose OnChange();
};

// ---- "Delete Text Switch" (104)

// The seven kind boxes in the workspace's switch order: lot number, area,
// bearing, distance, text, stone number, coordinates.
inline constexpr int kTextSwitchKinds = 7;

enum TextSwitchMode : uint8_t {
    kTextSwitchDelete = 0,
    kTextSwitchChange = 1,
    kTextSwitchMove = 2,
};

struct TextSwitchForm {
    std::array<uint8_t, kTextSwitchKinds> kinds{};
    uint8_t changeSize = 1;
    uint8_t changeFont = 1;
    uint8_t mode = kTextSwitchDelete;
    float height = 0.0f;
    int16_t font = 0;
    uint8_t colour = 0;
    // The boxes.
    std::array<bool, kTextSwitchKinds> kindBoxes{};
    bool sizeBox = false;
    bool fontBox = false;

    // Every kind box ticked whatever the flags hold; Size and Font ticked
    // by their flags in the change mode.
    void Open();
    // "Polygon Delete", "Polygon Change Font/Size/Color", "Polygon Move Text".
    std::string Caption() const;
    // The Font button and the two change boxes work in the change mode only.
    bool ChangeEnabled() const { return mode == kTextSwitchChange; }
    // Each box sets its flag.
    FormClose OnOk();
};

// ---- "Offset Step Size" (215)

struct OffsetStepForm {
    double step = 0.0;
    std::string edit;
    // The step with "%.1lf".
    void Open();
    // An empty box, 0 or a negative step keep the dialog open.
    FormClose OnOk();
};

// Each answers 1 on OK (Change for 242) with the form's values, else 0 with
// them as they were. Without an installed service the dialogs answer 0.
class TextSwitchDialogs {
public:
    virtual ~TextSwitchDialogs() = default;
    virtual int16_t TextSize(TextSizeForm& form) { (void)form; return 0; }
    virtual int16_t TextSwitch(TextSwitchForm& form) { (void)form; return 0; }
    virtual int16_t OffsetStep(OffsetStepForm& form) { (void)form; return 0; }
};

TextSwitchDialogs& TheTextSwitchDialogs();
void SetTextSwitchDialogs(TextSwitchDialogs* dialogs);
