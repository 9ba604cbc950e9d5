#pragma once
// The PA-number dialogs without their widgets. "Pelan Akui Number For Lot"
// (dialog 227) lists the lots, or the connection lines, in a one-column
// grid whose texts Save writes into the job; "By All" (dialog 228) gives
// every connection line one text. The grid logic runs on any grid engine
// (the Qt grid or FakeGrid). The Qt dialogs are compute/ui/PaDlgs.h.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/JobInfo.h"
#include "platform/GridEngine.h"

constexpr int kPaSideHeadingWidth = 150;
constexpr int kPaColumnWidth = 200;

// The grid's listener: in-place editing on a double click or a printable
// key, and the modified flag and the carrying of a text down the list as
// the current cell moves.
class CPaLotGrid : public GridListener {
public:
    // Listens to the grid; the engine must outlive this object.
    explicit CPaLotGrid(GridEngine& grid);
    ~CPaLotGrid() override;
    CPaLotGrid(const CPaLotGrid&) = delete;
    CPaLotGrid& operator=(const CPaLotGrid&) = delete;

    GridEngine& Grid() { return m_grid; }
    const GridEngine& Grid() const { return m_grid; }

    // The rows the dialog filled.
    int32_t m_lastFilledRow = 0;
    uint8_t m_modified = 0;

    // GridListener
    void OnCellChange(int oldCol, int newCol, int oldRow, int newRow) override;
    void OnDClicked(int col, int row) override;
    void OnCharDown(unsigned char ch) override;

private:
    GridEngine& m_grid;
};

class CPaLotForm {
public:
    explicit CPaLotForm(GridEngine& grid) : m_grid(grid) {}

    // Lays the grid out and fills it: lots for kind 210, connection lines
    // otherwise.
    void Open();
    // Writes the rows into the job; the dialog stays open.
    void Save();
    // Asks to save a changed list, then empties the job's working list.
    void Exit();

    // Whether Exit would ask: the cell moved, or a row's text is not the
    // one filled or last saved. An open edit is taken first.
    bool HasChanges();

    CPaLotGrid& Grid() { return m_grid; }
    const std::string& Title() const { return m_title; }

    // 210 lots, 250 connection lines; set before Open.
    int16_t m_kind = kKindLot;
    // The rows filled.
    int32_t m_rowCount = 0;

private:
    void FillLots();
    void FillConnectionLines();
    // The first row's cell current and in editing once the rows are in.
    void StartAtFirstRow();
    void SaveLots();
    void SaveConnectionLines();
    // The row's text with every "&" turned into ",", shown so.
    std::string TakeRowText(int row);
    std::string CellText(int row) const;
    // An open edit goes into its cell.
    void CommitEdit();

    CPaLotGrid m_grid;
    std::string m_title = "Pelan Akui Number For Lot";
    // What each filled row held when filled or last saved.
    std::vector<std::string> m_saved;
};

// "By All": `runDialog` shows dialog 228 on the job's connection-line PA
// text and answers false on Cancel. On OK the text becomes the job's and
// every connection line's note. 1 on OK, 0 otherwise.
int16_t RunPaConnectionsByAll(const std::function<bool(std::string& text)>& runDialog);
