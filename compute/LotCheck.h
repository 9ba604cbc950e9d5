#pragma once
// "Check Lot Boundary" (dialog 206) without its widgets: the boundary lines
// of one lot with the PA text kept in each line's remark, edited in a
// three-column grid and written back on OK. The grid logic runs on any grid
// engine (the Qt grid or FakeGrid). The Qt dialog is
// compute/ui/LotCheckDlg.h.

#include <cstdint>
#include <string>

#include "platform/GridEngine.h"

constexpr int kLotCheckRows = 300;
constexpr int kLotCheckFromWidth = 70;
constexpr int kLotCheckToWidth = 70;
constexpr int kLotCheckPaWidth = 100;

// The grid's listener: a double click or a typed character edits the cell.
class CLotCheckGrid : public GridListener {
public:
    // Listens to the grid; the engine must outlive this object.
    explicit CLotCheckGrid(GridEngine& grid);
    ~CLotCheckGrid() override;
    CLotCheckGrid(const CLotCheckGrid&) = delete;
    CLotCheckGrid& operator=(const CLotCheckGrid&) = delete;

    GridEngine& Grid() { return m_grid; }
    const GridEngine& Grid() const { return m_grid; }

    // GridListener
    void OnDClicked(int col, int row) override;
    void OnCharDown(unsigned char ch) override;

private:
    GridEngine& m_grid;
};

class LotCheckForm {
public:
    explicit LotCheckForm(GridEngine& grid) : m_grid(grid) {}

    // Lays the grid out: "Dari", "Ke" and "PA", no row headings.
    void Open();
    // Blanks the rows listed so far, then lists the lot the edit names.
    void OnView();
    // Lists the lot of m_lotText: one row per line of its route, from and
    // to as the line is stored, and its remark. An unknown lot, or one
    // whose route cannot be set, lists nothing.
    void ShowLot();
    // Takes an open edit, then writes every listed row's PA text into its
    // line's remark; a row whose stations no line joins warns and is
    // passed over. The dialog then closes.
    void OnOK();

    CLotCheckGrid& Grid() { return m_grid; }
    int32_t GetRowCount() const { return m_rowCount; }
    int32_t GetLotNumber() const { return m_lotNumber; }

    // The lot number edit.
    std::string m_lotText;

private:
    std::string CellText(int col, int row) const;

    CLotCheckGrid m_grid;
    int32_t m_lotNumber = 0;
    int32_t m_rowCount = 0;
};
