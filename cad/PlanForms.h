#pragma once
// The plan window's "Edit CP Number & Lot For VARLO File" dialog (207)
// without its widgets, and what its OK does to the plan. The Qt dialog
// (cad/ui/PlanDlgs) shows it.

#include <cstdint>
#include <string>
#include <vector>

#include "cad/ValueForms.h"
#include "platform/Grid.h"

class GraphicContainer;
class GridEngine;
class Linear;

struct EditCpForm {
    // Filled by the opener, read back after OK.
    std::string cpNumber;
    std::string lots;
    uint8_t skip = 0;  // 1: the plan is left out of the submission files

    // What the widgets hold.
    std::string cpEdit;
    std::string lotsEdit;
    bool skipBox = false;
    bool lotsReadOnly = false;
    // OK refused the number: it is to be selected whole and focused.
    bool selectCp = false;
    // OK refused the lots: the same for the lots box.
    bool selectLots = false;

    // Where Enter moves the focus; from the OK button it runs OK.
    enum class Focus { CpNumber, Lots, OkButton, Other };
    static Focus NextOnEnter(Focus at);

    // A skipped plan shows an empty, read-only lots box.
    void Open();
    // The box set makes the lots read-only, clear makes them editable.
    void OnSkipToggled(bool ticked);
    // An empty number stays silently; a number holding "PA" once
    // upper-cased is refused with "PA & State Code Not Necessary !".
    // Lots that are no list of whole ids are refused naming the item
    // ("Invalid ID : 1e2 !"), a lot the job does not hold with "Lot %ld
    // Not Found !". Otherwise the upper-cased number, and the lots (empty
    // with skip 1 when the box is set).
    FormClose OnOk();

    // The plan's number, lots and skip flag.
    void FillFrom(const GraphicContainer& plan);
    // A changed number redraws the plan-number text (erased, set, drawn);
    // the skip flag and then the lot list are stored in any case.
    void ApplyTo(GraphicContainer& plan) const;
};

// The MOSS attributes (dialog 220, caption "Dialog") of a picked line: its
// name (the building name) and one row a vertex.
struct MossAttribRow {
    std::string x, y, z, bearing, distance;
};

struct MossAttribForm {
    Linear* line = nullptr;
    GraphicContainer* drawing = nullptr;
    std::string nameEdit;
    std::vector<MossAttribRow> rows;
    int selectedRow = 0;

    // The name and a row a vertex: X, Y and Z "%.3lf"; from the second
    // row on the bearing ("%.4lf", packed) and distance ("%.3lf") from the
    // vertex before. The vertices are numbered on the drawing.
    void Open();
    // A clicked cell selects its row, with a beep.
    void OnCellClicked(int row);
    // The vertex of the selected row taken out of the drawing, and its
    // row; the selection goes back to the first row. A line keeps two
    // vertices at least: deleting one more would delete the line under
    // the dialog, so that only beeps.
    void OnDelete();
    // The name becomes the line's; the vertex numbers are erased.
    FormClose OnOk();
    // Cancel: only the numbers erased.
    void OnCancel();
    // The temporary numbers "1", "2", ... at the vertices: drawn (1) or
    // erased (0).
    void DrawVertexNumbers(int16_t mode) const;
};

// The MOSS attribute grid: "X", "Y", "Z", "Bearing", "Distance" (widths 80,
// 80, 80, 100, 100), one row more than the line has vertices (300 without
// a line), rows numbered from 1.
class CMossAttribGrid : public GridListener {
public:
    CMossAttribGrid(GridEngine& grid, MossAttribForm& form);
    ~CMossAttribGrid() override;
    CMossAttribGrid(const CMossAttribGrid&) = delete;
    CMossAttribGrid& operator=(const CMossAttribGrid&) = delete;

    void Show();
    void OnLClicked(int col, int row, bool down) override;

private:
    GridEngine& m_grid;
    MossAttribForm& m_form;
};

// The MOSS attributes loop: a line picked, drawn in colour 13, its dialog
// shown (`run` answers 1 on OK), the line drawn in its own colour again,
// until a pick is cancelled.
void RunMossAttributes(GraphicContainer& drawing, int16_t (*run)(MossAttribForm&));
