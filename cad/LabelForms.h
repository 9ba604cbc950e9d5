#pragma once
// "Label Lot Number" (239), "Stone Number" (107), "Polygon Label Setting"
// (244), "Label Grid Text" (279) and "Table Size" (153) without their
// widgets. The Qt dialogs (cad/ui/LabelDlgs) show them; LabelDialogs is
// how the label and table commands open them (the program installs the
// Qt forms, tests their own).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/ValueForms.h"
#include "model/ActiveView.h"
#include "platform/GridEngine.h"

// ---- "Label Lot Number" (239)

// Directions of the lot number's step; the radio buttons' order on the
// dialog is Left, Right, Up, Down.
enum LotStepDirection : int16_t { kLotStepNone = 0, kLotStepLeft = 1, kLotStepRight = 2, kLotStepDown = 3, kLotStepUp = 4 };

struct LabelLotForm {
    double step = 0.0;
    int16_t direction = kLotStepDown;
    std::string edit;
    int16_t radio = kLotStepNone;  // the selected radio button's direction
    // The step with "%.1lf"; the direction's radio button (none for others).
    void Open();
    // An empty box, 0 or a negative step keep the dialog open; no radio
    // button selected keeps the direction.
    FormClose OnOk();
};

// ---- "Stone Number" (107)

struct StoneNumberForm {
    std::string upper = "999";
    std::string lower = "999";
    int16_t diameter = 4;
    std::string upperEdit;
    std::string lowerEdit;
    std::string diameterEdit;
    void Open();
    // Upper and Lower (blanks trimmed) and Diameter must hold text.
    FormClose OnOk();
};

// ---- "Polygon Label Setting" (244)

inline constexpr std::array<const char*, 10> kPolyLabelFormats = {
    "Br   / ",      "     /  Br",   "Dist / ",   "     /  Dist", "Br   /  Dist",
    "Dist /  Br",   "Br_Dist /",    "Dist_Br /", "  /  Br_Dist", "  /  Dist_Br"};
inline constexpr std::array<const char*, 4> kPolyLabelRoundings = {"1  second", "10 second", "30 second",
                                                                   "1  minute"};
inline constexpr int kPolyLabelDecimalChoices = 7;  // "0" .. "6"

struct PolyLabelForm {
    uint8_t format = 0;
    uint8_t rounding = 60;  // seconds
    uint8_t decimals = 1;
    double height = 2.0;
    int formatIndex = 0;
    int roundingIndex = -1;  // -1: none selected
    int decimalsIndex = 0;
    std::string heightEdit;
    void Open();
    // An empty Text Size keeps the dialog open; a rounding left without a
    // selection is 30 seconds.
    FormClose OnOk();
};

// ---- "Label Grid Text" (279)

struct GridTextForm {
    GridTextSides sides;
    std::array<bool, 4> boxes{};  // left, right, top, bottom
    void Open();
    FormClose OnOk();
};

// ---- "Table Size" (153)

struct TableSizeForm {
    int16_t size = 1;
    std::string edit;
    static constexpr int kEditLimit = 4;
    void Open();
    // A non-empty box gives the whole number; only a size above 0 closes.
    FormClose OnOk();
};

// ---- "Table Data" (248)

class MapTable;

struct TableDataRow {
    std::string bearing;   // packed ddd.mmss
    std::string distance;  // metres
    std::string type;      // "KI" for a KI distance
};

struct TableDataForm {
    MapTable* table = nullptr;
    std::vector<TableDataRow> cells;  // one per table row
    std::string warning;              // set when OK keeps the dialog open
    // One row of cells per table row: "%8.4lf", "%10.3lf", "KI" or empty.
    void Open();
    // Applies the rows in order; the first with an empty Bearing or
    // Distance stops it with a warning, the rows before it already changed.
    FormClose OnOk();
};

// The Table Data grid: "No." in the corner, "Bearing", "Distance" and
// "Type" (widths 70, 70, 50), one row per table row numbered from 1. A
// typed character or a double click edits the cell.
class CTableDataGrid : public GridListener {
public:
    // Listens to the grid; the engine must outlive this object.
    explicit CTableDataGrid(GridEngine& grid);
    ~CTableDataGrid() override;
    CTableDataGrid(const CTableDataGrid&) = delete;
    CTableDataGrid& operator=(const CTableDataGrid&) = delete;

    // Lays the grid out and shows the form's cells.
    void Show(const TableDataForm& form);
    // Takes an open edit, then copies the cells into the form.
    void Read(TableDataForm& form);

    void OnDClicked(int col, int row) override;
    void OnCharDown(unsigned char ch) override;

private:
    GridEngine& m_grid;
};

// Each answers 1 on OK with the form's values, else 0 with them as they
// were. Without an installed service the dialogs answer 0.
class LabelDialogs {
public:
    virtual ~LabelDialogs() = default;
    virtual int16_t LabelLot(LabelLotForm& form) { (void)form; return 0; }
    virtual int16_t StoneNumber(StoneNumberForm& form) { (void)form; return 0; }
    virtual int16_t PolyLabel(PolyLabelForm& form) { (void)form; return 0; }
    virtual int16_t GridText(GridTextForm& form) { (void)form; return 0; }
    virtual int16_t TableSize(TableSizeForm& form) { (void)form; return 0; }
    virtual int16_t TableData(TableDataForm& form) { (void)form; return 0; }
};

LabelDialogs& TheLabelDialogs();
void SetLabelDialogs(LabelDialogs* dialogs);
