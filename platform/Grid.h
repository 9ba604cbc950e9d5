#pragma once
// The grid layer: one engine (cells, current cell, in-place editor and the
// rules of keys, typing and mouse) under every grid window of the program.
// Owners talk to a grid through GridSurface and hear from it through
// GridListener. A presenter (the Qt view, or FakeGrid in tests) shows the
// engine and feeds it the user's input.
//
// Rows and columns count from 0; the top heading is row -1, the side heading
// column -1 and (-1, -1) the corner cell. Texts are Windows-1252 bytes.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Colours as 0x00BBGGRR, as the system stores them.
using GridColour = uint32_t;
constexpr GridColour GridRgb(int r, int g, int b) {
    return static_cast<GridColour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The layer's own key codes; printable characters come as GridListener
// characters, never as these.
enum GridKey : int {
    kGridKeyNone = 0,
    kGridKeyEnter = 1,
    kGridKeyTab,
    kGridKeyEscape,
    kGridKeyUp,
    kGridKeyDown,
    kGridKeyLeft,
    kGridKeyRight,
    kGridKeyPageUp,
    kGridKeyPageDown,
    kGridKeyHome,
    kGridKeyEnd,
    kGridKeyDelete,
    kGridKeyBackspace,
    kGridKeyF12,
    kGridKeyOther,
    // Shift+Tab: back one shown cell, to the end of the row above from the
    // first.
    kGridKeyBackTab,
};

// Where a mouse event or popup happened.
enum GridSection : int { kGridArea = 0, kGridTopHeading = 1, kGridSideHeading = 2, kGridCorner = 3 };

enum GridAlign : int { kGridAlignDefault = 0, kGridAlignLeft = 1, kGridAlignRight = 2 };

struct GridCell {
    std::string m_text;
    GridColour m_textColour = GridRgb(0, 0, 0);
    GridColour m_backColour = GridRgb(255, 255, 255);
    bool m_readOnly = false;
    int m_decimals = 0;
    GridAlign m_align = kGridAlignDefault;
};

// Notifications. Every default keeps the grid's own behaviour.
class GridListener {
public:
    virtual ~GridListener() = default;
    // Asked before every move of the current cell; false refuses it.
    virtual bool OnCanMove(int oldCol, int oldRow, int newCol, int newRow) {
        (void)oldCol, (void)oldRow, (void)newCol, (void)newRow;
        return true;
    }
    // After the move, and after an open edit went into the cell left. Enter
    // or Tab where no shown cell follows leaves the cell in place: old and
    // new are then the same cell.
    virtual void OnCellChange(int oldCol, int newCol, int oldRow, int newRow) {
        (void)oldCol, (void)newCol, (void)oldRow, (void)newRow;
    }
    // A move or scroll went past the last row; rows appended here are
    // moved into.
    virtual void OnHitBottom(int rowCount, int rowsPast, int rowsFound) {
        (void)rowCount, (void)rowsPast, (void)rowsFound;
    }
    virtual void OnLClicked(int col, int row, bool down) { (void)col, (void)row, (void)down; }
    // A press on a row's heading: true takes the cursor to the row's first
    // shown cell.
    virtual bool OnSideHeadingClicked(int row) {
        (void)row;
        return false;
    }
    virtual void OnDClicked(int col, int row) { (void)col, (void)row; }
    virtual void OnTopHeadingClicked(int col, bool down) { (void)col, (void)down; }
    virtual void OnTopHeadingDClicked(int col) { (void)col; }
    // Arrow, page, Home, End and Shift+Tab keys only when they move the
    // current cell.
    virtual void OnKeyDown(int key) { (void)key; }
    // A printable character typed with no editor open.
    virtual void OnCharDown(unsigned char ch) { (void)ch; }
    // The user's own text went into a cell: an edit closed into it, or a
    // paste. The grid's own writes (QuickSetText) are not reported.
    virtual void OnCellEdited(int col, int row) { (void)col, (void)row; }
    // A copy of the cell for one paint or print: O(1), never moves the cell.
    virtual void OnGetCell(int col, int row, GridCell& cell) { (void)col, (void)row, (void)cell; }
    // Right click: false shows no popup.
    virtual bool OnMenuStart(int col, int row, GridSection section) {
        (void)col, (void)row, (void)section;
        return true;
    }
    virtual void OnMenuCommand(int col, int row, GridSection section, int item) {
        (void)col, (void)row, (void)section, (void)item;
    }
};

struct GridMenuItem {
    int m_id = 0;
    std::string m_text;
};

// What a presenter does for the engine.
class GridPresenter {
public:
    virtual ~GridPresenter() = default;
    virtual void OpenEditor(int col, int row, const std::string& text) = 0;
    virtual void CloseEditor() = 0;
    virtual std::string EditorText() const = 0;
    virtual void ShapeChanged(int oldRows, int newRows) = 0;
    // row -1 and col -1 are the headings; col -2: the whole row, row -2:
    // the whole column, both -2: everything.
    virtual void Redraw(int col, int row) = 0;
    virtual void CurrentChanged(int col, int row) = 0;
    virtual void TopRowChanged(int row) = 0;
    virtual void LayoutChanged() = 0;
    // Shows the items as a popup beside the cell; the chosen id, 0 for none.
    virtual int ShowPopup(int col, int row, const std::vector<GridMenuItem>& items) = 0;
};

// Operations the owners call. Each answers kDone, or kFailed and changes
// nothing when its cell, row or column lies outside the grid. Changes made
// here report nothing.
class GridSurface {
public:
    virtual ~GridSurface() = default;

    virtual void SetListener(GridListener* listener) = 0;

    // cells
    virtual int GetCell(int col, int row, GridCell& cell) const = 0;
    virtual int SetCell(int col, int row, const GridCell& cell) = 0;
    virtual int QuickSetText(int col, int row, const std::string& text) = 0;
    virtual int QuickSetTextColor(int col, int row, GridColour colour) = 0;
    virtual int QuickSetBackColor(int col, int row, GridColour colour) = 0;
    virtual int QuickSetAlignment(int col, int row, GridAlign align) = 0;
    virtual int QuickSetReadOnly(int col, int row, bool readOnly) = 0;
    // kDone with the text, kFailed (text emptied) outside the grid.
    virtual int GetCellText(int col, int row, std::string& text) const = 0;
    // Leading digits of the text, 0 when none.
    virtual int GetCellInt(int col, int row) const = 0;
    virtual double GetCellDouble(int col, int row) const = 0;
    // The number with the cell's decimals.
    virtual int SetCellNumber(int col, int row, double value) = 0;

    // current cell
    virtual int GetCurrentCol() const = 0;
    virtual int GetCurrentRow() const = 0;
    // Asks can-move first, reports the cell change before it returns.
    virtual int GotoCell(int col, int row) = 0;

    // shape
    virtual int GetNumberRows() const = 0;
    virtual int SetNumberRows(int rows) = 0;
    virtual int AppendRow() = 0;
    virtual int DeleteRow(int row) = 0;
    virtual int GetNumberCols() const = 0;
    virtual int SetNumberCols(int cols) = 0;
    virtual int SetColWidth(int col, int width) = 0;
    // The column is shown at least as wide as `text` at the grid's font
    // (the widest text it must hold); empty: its width alone.
    virtual int SetColFitText(int col, const std::string& text) = 0;
    virtual int GetColWidth(int col) const = 0;
    virtual int SetColHidden(int col, bool hidden) = 0;
    virtual int SetSideHeadingWidth(int width) = 0;
    virtual int SetRowHeight(int row, int height) = 0;
    virtual int GetRowHeight(int row) const = 0;
    virtual int GetTopRow() const = 0;
    virtual int SetTopRow(int row) = 0;
    // Monospaced face `face`, `height` pixels high.
    virtual void SetDefaultFont(const std::string& face, int height) = 0;

    // drawing
    virtual void RedrawAll() = 0;
    virtual int RedrawCell(int col, int row) = 0;
    virtual int RedrawRow(int row) = 0;
    virtual int RedrawCol(int col) = 0;

    // editing and selection
    // Opens the editor on the current cell with the character typed (0:
    // with the cell's text); kFailed on a read-only cell.
    virtual int StartEdit(unsigned char key) = 0;
    virtual bool IsEditing() const = 0;
    virtual void ClearSelections() = 0;
    virtual int Select(int col, int row) = 0;
    virtual int SelectRange(int col0, int row0, int col1, int row1) = 0;
    // The selected cells (the current cell without a selection), tab
    // between columns, "\r\n" after each row.
    virtual std::string CopySelection() const = 0;
    // From the current cell on: a tab goes to the next column, a line end
    // to the next row; what falls outside the grid, on a read-only cell or
    // in a hidden column is dropped.
    virtual int Paste(const std::string& text) = 0;

    // popup beside a cell: its chosen id, 0 for none
    virtual void EmptyMenu() = 0;
    virtual void AddMenuItem(int id, const std::string& text) = 0;
    virtual int PopupMenuBeside(int col, int row) = 0;

    // Visible whole rows; a page for Page Up and Page Down.
    virtual int GetVisibleRows() const = 0;
};
