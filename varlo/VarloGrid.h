#pragma once
// The grid of the submission-file pages and check dialogs, over the grid
// layer's engine. Rows count as those pages count them: with a fixed title
// row, row 0 is the engine's top heading and row r its row r - 1; the side
// heading is hidden. Each cell keeps a draw format (the flags below), and
// colours and editing go to the engine's cells. No Qt here: the Qt grid or
// FakeGrid presents the engine.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/GridEngine.h"

// Draw formats of a cell, as the text-drawing flags combine them.
enum VarloGridFormat : uint32_t {
    kGridFormatLeft = 0x0000,
    kGridFormatRight = 0x0002,
    kGridFormatVCenter = 0x0004,
    kGridFormatWordBreak = 0x0010,
    kGridFormatSingleLine = 0x0020,
    kGridFormatEndEllipsis = 0x8000,
};
// Titles, and data cells of the pages: left-aligned, wrapped.
inline constexpr uint32_t kGridFormatText = kGridFormatLeft | kGridFormatWordBreak;
// A blank cell before it is filled: right-aligned on one line.
inline constexpr uint32_t kGridFormatBlank =
    kGridFormatRight | kGridFormatVCenter | kGridFormatSingleLine;

inline constexpr GridColour kVarloRed = GridRgb(255, 0, 0);
inline constexpr GridColour kVarloLightYellow = GridRgb(255, 255, 224);

// Width of one character where the presenter does not measure (headless).
inline constexpr int kGridCharWidth = 7;
inline constexpr int kGridCellPadding = 8;

class CGridCtrl : private GridListener {
public:
    explicit CGridCtrl(GridEngine& engine);
    ~CGridCtrl() override;
    CGridCtrl(const CGridCtrl&) = delete;
    CGridCtrl& operator=(const CGridCtrl&) = delete;

    GridEngine& Engine() { return m_engine; }
    const GridEngine& Engine() const { return m_engine; }

    // Shape, title row included. False for a negative count.
    bool SetRowCount(int rows);
    bool SetColumnCount(int cols);
    // 0 or 1 title row; fixed columns are never shown (0 only).
    bool SetFixedRowCount(int rows);
    bool SetFixedColumnCount(int cols);
    int GetRowCount() const { return m_engine.GetNumberRows() + m_fixedRows; }
    int GetColumnCount() const { return m_engine.GetNumberCols(); }
    int GetFixedRowCount() const { return m_fixedRows; }
    // Appends a row and answers its number.
    int InsertRow();

    // Cells; false outside the grid.
    bool SetItemText(int row, int col, const std::string& text);
    std::string GetItemText(int row, int col) const;
    bool SetItemFormat(int row, int col, uint32_t format);
    uint32_t GetItemFormat(int row, int col) const;
    bool SetItemFgColour(int row, int col, GridColour colour);
    GridColour GetItemFgColour(int row, int col) const;
    bool SetItemBkColour(int row, int col, GridColour colour);
    GridColour GetItemBkColour(int row, int col) const;

    // Cells of rows present and to come: typed into or not, and the
    // background of the non-title cells.
    void SetEditable(bool editable);
    bool IsEditable() const { return m_editable; }
    void SetGridBkColour(GridColour colour);

    // Selected cells may be dragged out as text.
    void EnableDragAndDrop(bool enable) { m_dragAndDrop = enable; }
    bool IsDragAndDropEnabled() const { return m_dragAndDrop; }
    // What a drag carries: the selection as the engine copies it; empty
    // while dragging is off.
    std::string DragText() const;

    // Every column as wide as its widest text (title included), every row
    // as tall as its tallest cell. The engine's widths count characters;
    // the Qt grid measures the same texts with its font.
    void AutoSize();
    int GetColumnWidth(int col) const { return m_engine.GetColWidth(col); }
    int GetRowHeight(int row) const { return m_engine.GetRowHeight(row - m_fixedRows); }

    // Double click on a cell or on the title row: row and column.
    void SetDClickHandler(std::function<void(int row, int col)> handler) {
        m_dclick = std::move(handler);
    }

    // The whole grid, title row on every page, through the print service,
    // each page headed by `title` (none when empty). False when nothing was
    // printed.
    bool Print(const std::string& title = {}) const;
    std::vector<GridPrintPage> PrintPages(int rowsPerPage, const std::string& title = {}) const;

private:
    // GridListener
    void OnDClicked(int col, int row) override;
    void OnTopHeadingDClicked(int col) override;
    void OnCharDown(unsigned char ch) override;

    int EngineRow(int row) const { return row - m_fixedRows; }
    bool InCells(int row, int col) const {
        return row >= 0 && col >= 0 && row < GetRowCount() && col < GetColumnCount();
    }
    void ApplyCellDefaults(int fromRow);
    void ResizeFormats();

    GridEngine& m_engine;
    int m_fixedRows = 0;
    bool m_editable = true;
    bool m_dragAndDrop = false;
    bool m_hasGridBk = false;
    GridColour m_gridBk = GridRgb(255, 255, 255);
    // Per cell, row by row, title row first.
    std::vector<uint32_t> m_formats;
    std::function<void(int, int)> m_dclick;
};
