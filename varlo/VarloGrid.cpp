/*
 * Lets pages address a grid by their own row numbers while the engine stores the cells, with its
 * rows counted from below the title. Cell calls check their bounds, shift the row by the title
 * count and go on to the engine. Draw formats are kept here, in a row-by-row array that must
 * follow each change of shape. Editability and background are remembered as well, so rows added
 * later receive them. AutoSize reads texts and formats back, so it belongs after filling. Clicks
 * return through the listener with the row shifted the other way.
 */
#include "varlo/VarloGrid.h"

#include <algorithm>

#include "platform/Codes.h"
#include "platform/PrintService.h"

namespace {

// The engine is told left or right only. The other flags stay in m_formats, where AutoSize reads
// the word-break one.
GridAlign AlignOf(uint32_t format) {
    return (format & kGridFormatRight) ? kGridAlignRight : kGridAlignLeft;
}

// Lines of a text as a wrapped cell shows them.
int LineCount(const std::string& text) {
    // An empty text counts as one line, and a line end at the very end opens another: "a\n" gives
    // 2.
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Characters of the longest line.
size_t WidestLine(const std::string& text) {
    size_t widest = 0, start = 0;
    // The <= lets an empty text, or the empty piece after a last line end, have its pass; start
    // then becomes size + 1 and ends the loop. "ab\nabcd" gives 4.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        widest = std::max(widest, end - start);
        start = end + 1;
    }
    return widest;
}

// Data rows only: PrintPages cuts the engine's rows, and the title row comes on top of them.
constexpr int kPrintRowsPerPage = 41;

}  // namespace

CGridCtrl::CGridCtrl(GridEngine& engine) : m_engine(engine) {
    m_engine.SetListener(this);
    m_engine.SetSideHeadingWidth(0);
}

CGridCtrl::~CGridCtrl() {
    // Another grid may have taken over the engine since; its listener must not be cleared.
    if (m_engine.Listener() == this) m_engine.SetListener(nullptr);
}

// Keeps the formats already set only while the column count is unchanged, since a cell sits at row
// * columns + col. With 4 columns, a fourth row adds entries 12 to 15.
void CGridCtrl::ResizeFormats() {
    m_formats.resize(static_cast<size_t>(GetRowCount()) * GetColumnCount(), kGridFormatLeft);
}

bool CGridCtrl::SetRowCount(int rows) {
    if (rows < m_fixedRows) return false;
    const int old = GetRowCount();
    if (m_engine.SetNumberRows(rows - m_fixedRows) != kDone) return false;
    ResizeFormats();
    // The old count is the number of the first new row. When the grid shrinks, the loop in
    // ApplyCellDefaults has nothing to do.
    ApplyCellDefaults(old);
    return true;
}

bool CGridCtrl::SetColumnCount(int cols) {
    if (cols < 0 || m_engine.SetNumberCols(cols) != kDone) return false;
    // A new width: the formats start again.
    m_formats.assign(static_cast<size_t>(GetRowCount()) * cols, kGridFormatLeft);
    ApplyCellDefaults(0);
    return true;
}

bool CGridCtrl::SetFixedRowCount(int rows) {
    if (rows < 0 || rows > 1) return false;
    if (rows == m_fixedRows) return true;
    // The count of all rows stays: the title row is taken from, or given
    // back to, the engine's rows.
    const int total = GetRowCount();
    // The total had to be taken first, because GetRowCount adds m_fixedRows. A total of 5 without
    // a title becomes the title and 4 engine rows.
    m_fixedRows = rows;
    m_engine.SetNumberRows(std::max(0, total - m_fixedRows));
    m_formats.assign(static_cast<size_t>(GetRowCount()) * GetColumnCount(), kGridFormatLeft);
    ApplyCellDefaults(0);
    return true;
}

bool CGridCtrl::SetFixedColumnCount(int cols) { return cols == 0; }

int CGridCtrl::InsertRow() {
    if (m_engine.AppendRow() != kDone) return -1;
    ResizeFormats();
    ApplyCellDefaults(GetRowCount() - 1);
    return GetRowCount() - 1;
}

// Starts below the title row even when asked for row 0. Once a grid background is set, it also
// replaces colours given to single cells from fromRow down.
void CGridCtrl::ApplyCellDefaults(int fromRow) {
    for (int row = std::max(fromRow, m_fixedRows); row < GetRowCount(); ++row)
        for (int col = 0; col < GetColumnCount(); ++col) {
            m_engine.QuickSetReadOnly(col, EngineRow(row), !m_editable);
            if (m_hasGridBk) m_engine.QuickSetBackColor(col, EngineRow(row), m_gridBk);
        }
}

bool CGridCtrl::SetItemText(int row, int col, const std::string& text) {
    return InCells(row, col) && m_engine.QuickSetText(col, EngineRow(row), text) == kDone;
}

std::string CGridCtrl::GetItemText(int row, int col) const {
    std::string text;
    if (InCells(row, col)) m_engine.GetCellText(col, EngineRow(row), text);
    return text;
}

bool CGridCtrl::SetItemFormat(int row, int col, uint32_t format) {
    if (!InCells(row, col)) return false;
    m_formats[static_cast<size_t>(row) * GetColumnCount() + col] = format;
    m_engine.QuickSetAlignment(col, EngineRow(row), AlignOf(format));
    return true;
}

uint32_t CGridCtrl::GetItemFormat(int row, int col) const {
    return InCells(row, col) ? m_formats[static_cast<size_t>(row) * GetColumnCount() + col] : 0;
}

bool CGridCtrl::SetItemFgColour(int row, int col, GridColour colour) {
    return InCells(row, col) && m_engine.QuickSetTextColor(col, EngineRow(row), colour) == kDone;
}

GridColour CGridCtrl::GetItemFgColour(int row, int col) const {
    GridCell cell;
    if (!InCells(row, col) || m_engine.GetCell(col, EngineRow(row), cell) != kDone) return 0;
    return cell.m_textColour;
}

bool CGridCtrl::SetItemBkColour(int row, int col, GridColour colour) {
    return InCells(row, col) && m_engine.QuickSetBackColor(col, EngineRow(row), colour) == kDone;
}

GridColour CGridCtrl::GetItemBkColour(int row, int col) const {
    GridCell cell;
    if (!InCells(row, col) || m_engine.GetCell(col, EngineRow(row), cell) != kDone) return 0;
    return cell.m_backColour;
}

void CGridCtrl::SetEditable(bool editable) {
    m_editable = editable;
    ApplyCellDefaults(0);
}

void CGridCtrl::SetGridBkColour(GridColour colour) {
    m_hasGridBk = true;
    m_gridBk = colour;
    ApplyCellDefaults(0);
}

std::string CGridCtrl::DragText() const { return m_dragAndDrop ? m_engine.CopySelection() : std::string(); }

void CGridCtrl::AutoSize() {
    const int cols = GetColumnCount();
    const int rows = GetRowCount();
    std::vector<std::string> widest(cols);
    // Every text of a column: at a font whose letters differ in width the
    // longest text need not be the widest.
    std::vector<std::string> fit(cols);
    std::vector<int> lines(rows, 1);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            const std::string text = GetItemText(row, col);
            if (WidestLine(text) > WidestLine(widest[col])) widest[col] = text;
            // Blank cells are left out of the measured texts, but the title is taken whatever it
            // holds.
            if (text.find_first_not_of(' ') != std::string::npos || row == 0) {
                if (!fit[col].empty()) fit[col] += '\n';
                fit[col] += text;
            }
            if (GetItemFormat(row, col) & kGridFormatWordBreak)
                lines[row] = std::max(lines[row], LineCount(text));
        }
    // One layout for the whole: the Qt grid measures each column's texts
    // when it lays the grid out.
    m_engine.BeginLayoutBatch();
    for (int col = 0; col < cols; ++col) {
        // Ten characters give 10 * 7 + 8 = 78.
        m_engine.SetColWidth(col, static_cast<int>(WidestLine(widest[col])) * kGridCharWidth +
                                      kGridCellPadding);
        // The Qt grid widens the column to the widest of these lines at its
        // own fonts.
        m_engine.SetColFitText(col, fit[col]);
    }
    const int lineHeight = m_engine.DefaultRowHeight();
    // Only rows with a wrapped cell of several lines are set; the others keep the height they
    // have.
    for (int row = 0; row < rows; ++row)
        if (lines[row] > 1) m_engine.SetRowHeight(EngineRow(row), lines[row] * lineHeight);
    m_engine.EndLayoutBatch();
    m_engine.RedrawAll();
}

std::vector<GridPrintPage> CGridCtrl::PrintPages(int rowsPerPage, const std::string& title) const {
    std::vector<GridPrintPage> pages;
    const int last = m_engine.GetNumberRows() - 1;
    if (GetColumnCount() == 0) return pages;
    // Without data rows one page is still built, its last row -1, so that the titles can be
    // printed.
    if (last < 0) {
        pages.push_back(m_engine.BuildPrintPage(0, GetColumnCount() - 1, 0, -1, m_fixedRows > 0, false));
    } else {
        // At least one row a page, or a count of 0 would never advance the loop. 100 rows at 41 a
        // page give 0-40, 41-81 and 82-99.
        const int slice = std::max(1, rowsPerPage);
        for (int first = 0; first <= last; first += slice)
            pages.push_back(m_engine.BuildPrintPage(0, GetColumnCount() - 1, first,
                                                    std::min(last, first + slice - 1), m_fixedRows > 0,
                                                    false));
    }
    for (GridPrintPage& page : pages) page.m_title = title;
    return pages;
}

bool CGridCtrl::Print(const std::string& title) const {
    const std::vector<GridPrintPage> pages = PrintPages(kPrintRowsPerPage, title);
    return !pages.empty() && ThePrintService().PrintPages(pages);
}

void CGridCtrl::OnDClicked(int col, int row) {
    if (m_dclick) m_dclick(row + m_fixedRows, col);
}

// The title row is reported as row 0, so a handler meant for data rows must turn it away itself.
void CGridCtrl::OnTopHeadingDClicked(int col) {
    if (m_dclick) m_dclick(0, col);
}

void CGridCtrl::OnCharDown(unsigned char ch) {
    // Typing opens the editor on an editable cell; the engine refuses a
    // read-only one.
    if (m_editable && !m_engine.IsEditing()) m_engine.StartEdit(ch);
}
