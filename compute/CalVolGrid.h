#pragma once
// The report grid of the computation window: a one-column grid in which the
// computations append one-line messages. It runs on any grid engine (the
// Qt grid or FakeGrid) as that engine's listener.

#include <functional>
#include <string>
#include <vector>

#include "platform/GridEngine.h"
#include "platform/Services.h"

GridColour ReportLineRgb(int kind);

constexpr int kCalVolStartRows = 30;
constexpr int kCalVolColWidth = 700;
constexpr int kCalVolSliceRows = 41;

class CCalVolGrid : public GridListener {
public:
    // Lays the grid out (30 rows, one column headed "Summary") and listens
    // to it. The engine must outlive this object.
    explicit CCalVolGrid(GridEngine& grid);
    ~CCalVolGrid() override;
    CCalVolGrid(const CCalVolGrid&) = delete;
    CCalVolGrid& operator=(const CCalVolGrid&) = delete;

    void AddLine(const std::string& text);
    void AddColouredLine(const std::string& text, int kind);
    void SetColouredLineAt(const std::string& text, int advance, int kind);
    void SetLineAt(const std::string& text, int advance);
    void AddDeviceMessage();
    void Clear();
    // Print and Print Preview take a line being retyped as typed so far.
    // With no line written they print and show nothing and say "Nothing To
    // Print"; Preview shows the pages Print prints with "All".
    void Print();
    void PrintPreview();

    int GetLastRow() const { return m_lastRow; }
    int GetVisibleRows() const { return m_visibleRows; }
    // The view sets it on every resize.
    void SetVisibleRows(int rows) { m_visibleRows = rows; }
    // Moves the top row down by `rows` (the end of a report keeps "Done !"
    // clear of the window's bottom edge).
    void ScrollDown(int rows);
    GridEngine& Grid() { return m_grid; }

    // Asks the rows to print after "Selection": false on Cancel. The window
    // installs the Row Selection dialog; without it Selection cancels.
    std::function<bool(int& fromRow, int& toRow)> m_askRows;

    // GridListener
    bool OnCanMove(int oldCol, int oldRow, int newCol, int newRow) override;
    void OnKeyDown(int key) override;
    void OnCharDown(unsigned char ch) override;
    void OnLClicked(int col, int row, bool down) override;
    void OnGetCell(int col, int row, GridCell& cell) override;

private:
    // Moves the last row on by one, growing the grid and scrolling.
    void NextRow();
    void WriteLast(const std::string& text, GridColour colour);
    // Rows first to last, kept inside the grid, in printed slices.
    std::vector<GridPrintPage> PrintSlices(int first, int last) const;
    void TakeOpenEdit();

    GridEngine& m_grid;
    int m_lastRow = -1;
    int m_visibleRows = 0;
    // The key being handled; its own move is refused for Left, Right,
    // Enter and Tab.
    int m_key = kGridKeyNone;
};
