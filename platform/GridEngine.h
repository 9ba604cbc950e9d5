#pragma once
// The headless grid engine behind every grid window: it holds the cells and
// the current cell and applies the rules of keys, typing and mouse. A
// presenter shows it and feeds it input through the User* calls.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Grid.h"
#include "platform/PrintService.h"

class GridEngine : public GridSurface {
public:
    GridEngine();
    ~GridEngine() override;

    void SetPresenter(GridPresenter* presenter) { m_presenter = presenter; }
    GridListener* Listener() const { return m_listener; }

    // GridSurface
    void SetListener(GridListener* listener) override;
    int GetCell(int col, int row, GridCell& cell) const override;
    int SetCell(int col, int row, const GridCell& cell) override;
    int QuickSetText(int col, int row, const std::string& text) override;
    int QuickSetTextColor(int col, int row, GridColour colour) override;
    int QuickSetBackColor(int col, int row, GridColour colour) override;
    int QuickSetAlignment(int col, int row, GridAlign align) override;
    int QuickSetReadOnly(int col, int row, bool readOnly) override;
    int GetCellText(int col, int row, std::string& text) const override;
    int GetCellInt(int col, int row) const override;
    double GetCellDouble(int col, int row) const override;
    int SetCellNumber(int col, int row, double value) override;
    int GetCurrentCol() const override { return m_col; }
    int GetCurrentRow() const override { return m_row; }
    int GotoCell(int col, int row) override;
    int GetNumberRows() const override { return m_rows; }
    int SetNumberRows(int rows) override;
    int AppendRow() override;
    int DeleteRow(int row) override;
    int GetNumberCols() const override { return m_cols; }
    int SetNumberCols(int cols) override;
    int SetColWidth(int col, int width) override;
    int GetColWidth(int col) const override;
    int SetColFitText(int col, const std::string& text) override;
    // The text a column must hold, for the presenter to measure.
    const std::string& ColFitText(int col) const;
    int SetColHidden(int col, bool hidden) override;
    int SetSideHeadingWidth(int width) override;
    int SetRowHeight(int row, int height) override;
    int GetRowHeight(int row) const override;
    int GetTopRow() const override { return m_topRow; }
    int SetTopRow(int row) override;
    void SetDefaultFont(const std::string& face, int height) override;
    void RedrawAll() override;
    int RedrawCell(int col, int row) override;
    int RedrawRow(int row) override;
    int RedrawCol(int col) override;
    int StartEdit(unsigned char key) override;
    bool IsEditing() const override { return m_editing; }
    void ClearSelections() override;
    int Select(int col, int row) override;
    int SelectRange(int col0, int row0, int col1, int row1) override;
    std::string CopySelection() const override;
    int Paste(const std::string& text) override;
    void EmptyMenu() override { m_menu.clear(); }
    void AddMenuItem(int id, const std::string& text) override { m_menu.push_back({id, text}); }
    int PopupMenuBeside(int col, int row) override;
    int GetVisibleRows() const override { return m_visibleRows; }

    // Column widths, fitted texts and hidden columns, row heights, the side
    // heading's width and the font set between these calls reach the
    // presenter as one layout at the outer end; without a change nothing is
    // laid out.
    void BeginLayoutBatch() { ++m_layoutBatch; }
    void EndLayoutBatch();

    // Set by the presenter whenever its height changes.
    void SetVisibleRows(int rows) { m_visibleRows = rows < 1 ? 1 : rows; }
    // Set by the presenter: the height its rows are laid out at, which the
    // face's own metrics may raise above the default (0: the default).
    void SetShownRowHeight(int height) { m_shownRowHeight = height > 0 ? height : 0; }

    // The cell as shown: stored cell, then the listener's get-cell answer.
    GridCell CellForShow(int col, int row) const;
    bool IsColHidden(int col) const;
    const std::string& FontFace() const { return m_fontFace; }
    int FontHeight() const { return m_fontHeight; }
    int SideHeadingWidth() const { return m_sideWidth; }
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    // The rows given a height of their own (row -1: the top heading).
    const std::unordered_map<int, int>& RowHeights() const { return m_rowHeights; }
    // A slice of the grid as text, for printing and preview.
    GridPrintPage BuildPrintPage(int col0, int col1, int row0, int row1, bool topHeading,
                                 bool sideHeading) const;

    // The user's input, as the presenter hears it.
    void UserKey(int key);
    void UserChar(unsigned char ch);
    void UserPress(int col, int row);
    void UserRelease(int col, int row);
    void UserDoubleClick(int col, int row);
    void UserRightClick(int col, int row);
    void UserScrollPastBottom();
    // The presenter's editor was closed from outside (focus lost to a
    // modal box): its text is committed.
    void UserEditorLost();

    // Valid data cell.
    bool InGrid(int col, int row) const { return col >= 0 && row >= 0 && col < m_cols && row < m_rows; }

private:
    // Valid cell including the headings and the corner.
    bool InCells(int col, int row) const {
        return col >= -1 && row >= -1 && col < m_cols && row < m_rows;
    }
    GridCell* At(int col, int row);
    const GridCell* At(int col, int row) const;
    void Resize(int rows, int cols);
    void CommitEdit();
    void DropEdit();
    // The move rules: can-move, move, cell change. kDone when moved.
    int MoveTo(int col, int row);
    // Page Up, Page Down, Home and End: told to the owner only when the
    // cursor moves.
    void JumpRows(int key);
    // Shift+Tab: the shown cell before the current one, or the last shown
    // cell of the row above.
    void BackTab();
    // The next shown column from `col` in direction `step` (1 or -1); -1
    // when there is none.
    int NextVisibleCol(int col, int step) const;
    // Where an arrow key goes; false when it cannot move (Down on the last
    // row asks the owner for a row first).
    bool ArrowTarget(int key, int& col, int& row);
    // Enter and Tab: the next shown cell of the row, or the next row when
    // the row's last column is shown; else the cell is left in place.
    void EnterOrTab();
    void KeepInView();
    // The presenter lays the grid out again, at once or at the batch's end.
    void RequestLayout();
    static GridSection SectionOf(int col, int row);

    GridListener* m_listener = nullptr;
    GridPresenter* m_presenter = nullptr;
    int m_rows = 0;
    int m_cols = 0;
    // (rows + 1) x (cols + 1): row 0 and column 0 hold the headings.
    std::vector<GridCell> m_cells;
    std::vector<int> m_colWidths;
    std::vector<char> m_colHidden;
    std::vector<std::string> m_colFitText;
    std::unordered_map<int, int> m_rowHeights;
    int m_defaultRowHeight = 20;
    int m_shownRowHeight = 0;
    int m_sideWidth = 40;
    std::string m_fontFace;
    int m_fontHeight = 0;
    int m_col = 0;
    int m_row = 0;
    int m_topRow = 0;
    int m_visibleRows = 10;
    bool m_editing = false;
    int m_editCol = 0;
    int m_editRow = 0;
    int m_depth = 0;
    int m_layoutBatch = 0;
    bool m_layoutPending = false;
    int m_sel[4] = {-1, -1, -1, -1};
    std::vector<GridMenuItem> m_menu;
};

// The pages of a print of rows `first` to `last`: slices of `sliceRows`
// rows with both headings, every slice up to the one that reaches the last
// row. Rows are kept inside the grid (first at least 0, last at most the
// grid's last row); nothing when first lies above last.
std::vector<GridPrintPage> BuildPrintSlices(const GridEngine& grid, int col0, int col1, int first,
                                            int last, int sliceRows);

// Deepest GotoCell from inside cell-change handlers.
constexpr int kGridMaxMoveDepth = 16;
