/*
 * Holds the cells and the current cell of a grid and turns keys, characters and mouse events into
 * moves, edits and notifications. User input picks a target cell and passes it to MoveTo, which
 * asks the listener, stores an open edit, changes the current cell and then tells the presenter
 * and the listener. Headings live in the same cell store as the data, at index -1, so storage
 * positions are shifted by one. Listener and presenter may both be absent and are tested before
 * use. The QuickSet methods and SetCell change only the store; showing the result takes a separate
 * redraw call.
 */
#include "platform/GridEngine.h"

#include <algorithm>

#include "platform/Codes.h"
#include "platform/Format.h"

namespace {

// Control codes and the bytes 0x7F to 0x9F are refused; UserChar then drops them.
bool IsPrintable(unsigned char ch) { return (ch >= 0x20 && ch <= 0x7E) || ch >= 0xA0; }

}  // namespace

// Even an empty grid stores its corner cell: (0 + 1) * (0 + 1) = 1.
GridEngine::GridEngine() { Resize(0, 0); }
GridEngine::~GridEngine() = default;

void GridEngine::SetListener(GridListener* listener) { m_listener = listener; }

GridCell* GridEngine::At(int col, int row) {
    if (!InCells(col, row)) return nullptr;
    // Row by row, with the heading row and heading column first. With 3 columns a stored row is 4
    // cells long, so cell (1, 0) is at 1 * 4 + 2 = 6.
    return &m_cells[static_cast<size_t>(row + 1) * (m_cols + 1) + (col + 1)];
}

const GridCell* GridEngine::At(int col, int row) const {
    if (!InCells(col, row)) return nullptr;
    return &m_cells[static_cast<size_t>(row + 1) * (m_cols + 1) + (col + 1)];
}

void GridEngine::Resize(int rows, int cols) {
    // With the same column count no cell changes its position, so rows are simply added or cut at
    // the end. Another column count changes the row length and so needs a new store.
    if (cols == m_cols) {
        m_cells.resize(static_cast<size_t>(rows + 1) * (cols + 1));
    } else {
        std::vector<GridCell> cells(static_cast<size_t>(rows + 1) * (cols + 1));
        for (int r = -1; r < std::min(rows, m_rows); ++r)
            for (int c = -1; c < std::min(cols, m_cols); ++c)
                cells[static_cast<size_t>(r + 1) * (cols + 1) + (c + 1)] = std::move(*At(c, r));
        m_cells = std::move(cells);
        // Columns that stay keep their settings; new ones start 75 wide, shown and without a fit
        // text.
        m_colWidths.resize(cols, 75);
        m_colHidden.resize(cols, 0);
        m_colFitText.resize(cols);
    }
    // Set last, because At and the copy loop above still need the old shape to find the old cells.
    m_rows = rows;
    m_cols = cols;
}

int GridEngine::GetCell(int col, int row, GridCell& cell) const {
    const GridCell* c = At(col, row);
    if (!c) return kFailed;
    cell = *c;
    return kDone;
}

int GridEngine::SetCell(int col, int row, const GridCell& cell) {
    GridCell* c = At(col, row);
    if (!c) return kFailed;
    *c = cell;
    return kDone;
}

int GridEngine::QuickSetText(int col, int row, const std::string& text) {
    GridCell* c = At(col, row);
    if (!c) return kFailed;
    c->m_text = text;
    return kDone;
}

int GridEngine::QuickSetTextColor(int col, int row, GridColour colour) {
    GridCell* c = At(col, row);
    if (!c) return kFailed;
    c->m_textColour = colour;
    return kDone;
}

int GridEngine::QuickSetBackColor(int col, int row, GridColour colour) {
    GridCell* c = At(col, row);
    if (!c) return kFailed;
    c->m_backColour = colour;
    return kDone;
}

int GridEngine::QuickSetAlignment(int col, int row, GridAlign align) {
    GridCell* c = At(col, row);
    if (!c) return kFailed;
    c->m_align = align;
    return kDone;
}

int GridEngine::QuickSetReadOnly(int col, int row, bool readOnly) {
    GridCell* c = At(col, row);
    if (!c) return kFailed;
    c->m_readOnly = readOnly;
    return kDone;
}

int GridEngine::GetCellText(int col, int row, std::string& text) const {
    const GridCell* c = At(col, row);
    if (!c) {
        text.clear();
        return kFailed;
    }
    text = c->m_text;
    return kDone;
}

int GridEngine::GetCellInt(int col, int row) const {
    const GridCell* c = At(col, row);
    return c ? ParseInt(c->m_text) : 0;
}

double GridEngine::GetCellDouble(int col, int row) const {
    const GridCell* c = At(col, row);
    return c ? ParseDouble(c->m_text) : 0.0;
}

int GridEngine::SetCellNumber(int col, int row, double value) {
    GridCell* c = At(col, row);
    if (!c) return kFailed;
    // Only the text is stored: 1.5 with 2 decimals becomes "1.50", and digits beyond the cell's
    // decimals are lost to later reads.
    c->m_text = Format("%.*f", c->m_decimals, value);
    return kDone;
}

int GridEngine::GotoCell(int col, int row) {
    if (!InGrid(col, row)) return kFailed;
    // Already being there counts as success and asks the listener nothing, whereas MoveTo answers
    // kFailed for the same cell.
    if (col == m_col && row == m_row) return kDone;
    return MoveTo(col, row);
}

int GridEngine::MoveTo(int col, int row) {
    if (!InGrid(col, row)) return kFailed;
    if (col == m_col && row == m_row) return kFailed;
    // The listener may call GotoCell from inside its own notifications and so come back here. The
    // depth count bounds that nesting, and each return after the increment must take it back.
    if (m_depth >= kGridMaxMoveDepth) return kFailed;
    ++m_depth;
    const int oldCol = m_col, oldRow = m_row;
    // A refusal returns before the commit, so the current cell and an editor still open at this
    // point stay as they are.
    if (m_listener && !m_listener->OnCanMove(oldCol, oldRow, col, row)) {
        --m_depth;
        return kFailed;
    }
    // An edit never carries into the next cell.
    CommitEdit();
    m_col = col;
    m_row = row;
    KeepInView();
    if (m_presenter) m_presenter->CurrentChanged(col, row);
    // Comes last, when the engine's state is complete. The listener may move again from here, so
    // the current cell can differ from (col, row) once this returns.
    if (m_listener) m_listener->OnCellChange(oldCol, col, oldRow, row);
    --m_depth;
    return kDone;
}

void GridEngine::KeepInView() {
    int top = m_topRow;
    if (m_row < top) top = m_row;
    // Scrolls just far enough: with 10 visible rows and top row 0, going to row 12 gives 12 - 10 +
    // 1 = 3, which shows rows 3 to 12.
    if (m_row >= top + m_visibleRows) top = m_row - m_visibleRows + 1;
    if (top != m_topRow) SetTopRow(top);
}

int GridEngine::SetNumberRows(int rows) {
    if (rows < 0) return kFailed;
    const int old = m_rows;
    if (rows == old) return kDone;
    // An edit in a row about to vanish is dropped, not stored; an edit in a row that stays remains
    // open.
    if (rows < old && m_editing && m_editRow >= rows) DropEdit();
    Resize(rows, m_cols);
    // The current cell is pulled back to the last row, or to 0 in an empty grid. The presenter
    // hears of it, but the listener gets no can-move question and no cell change.
    if (m_row >= rows) m_row = rows > 0 ? rows - 1 : 0;
    if (m_topRow >= rows) m_topRow = rows > 0 ? rows - 1 : 0;
    if (m_presenter) {
        m_presenter->ShapeChanged(old, rows);
        m_presenter->CurrentChanged(m_col, m_row);
    }
    return kDone;
}

int GridEngine::AppendRow() { return SetNumberRows(m_rows + 1); }

int GridEngine::DeleteRow(int row) {
    if (row < 0 || row >= m_rows) return kFailed;
    // An edit in any row is dropped, since the rows below move up and the remembered edit row
    // could then mean another cell.
    if (m_editing) DropEdit();
    const size_t width = m_cols + 1;
    // The + 1 skips the heading row. With 3 columns, deleting row 1 erases positions 8 to 11.
    m_cells.erase(m_cells.begin() + (row + 1) * width, m_cells.begin() + (row + 2) * width);
    // Heights are keyed by row number, so those below the deleted row move down by one key: a
    // height set for row 5 belongs to row 4 once row 2 is gone. The heading's key -1 stays.
    std::unordered_map<int, int> heights;
    for (auto [r, h] : m_rowHeights)
        if (r != row) heights[r > row ? r - 1 : r] = h;
    m_rowHeights = std::move(heights);
    const int old = m_rows--;
    // The row number is kept where possible, so the current cell then stands on the row that moved
    // up; only when it falls off the end is it set back.
    if (m_row >= m_rows) m_row = m_rows > 0 ? m_rows - 1 : 0;
    if (m_topRow >= m_rows) m_topRow = m_rows > 0 ? m_rows - 1 : 0;
    if (m_presenter) {
        m_presenter->ShapeChanged(old, m_rows);
        m_presenter->CurrentChanged(m_col, m_row);
    }
    return kDone;
}

int GridEngine::SetNumberCols(int cols) {
    if (cols < 0) return kFailed;
    if (m_editing && m_editCol >= cols) DropEdit();
    Resize(m_rows, cols);
    if (m_col >= cols) m_col = cols > 0 ? cols - 1 : 0;
    if (m_presenter) {
        m_presenter->LayoutChanged();
        m_presenter->CurrentChanged(m_col, m_row);
    }
    return kDone;
}

int GridEngine::SetColWidth(int col, int width) {
    if (col < 0 || col >= m_cols || width < 0) return kFailed;
    m_colWidths[col] = width;
    RequestLayout();
    return kDone;
}

int GridEngine::GetColWidth(int col) const {
    if (col < 0 || col >= m_cols) return 0;
    // A hidden column reports 0 while its set width is kept, and comes back when it is shown
    // again.
    return m_colHidden[col] ? 0 : m_colWidths[col];
}

int GridEngine::SetColFitText(int col, const std::string& text) {
    if (col < 0 || col >= m_cols) return kFailed;
    m_colFitText[col] = text;
    RequestLayout();
    return kDone;
}

const std::string& GridEngine::ColFitText(int col) const {
    // The result is a reference, so a column outside the grid needs a string that outlives the
    // call.
    static const std::string kNone;
    return col >= 0 && col < m_cols ? m_colFitText[col] : kNone;
}

int GridEngine::SetColHidden(int col, bool hidden) {
    if (col < 0 || col >= m_cols) return kFailed;
    m_colHidden[col] = hidden ? 1 : 0;
    RequestLayout();
    return kDone;
}

bool GridEngine::IsColHidden(int col) const { return col >= 0 && col < m_cols && m_colHidden[col]; }

int GridEngine::SetSideHeadingWidth(int width) {
    if (width < 0) return kFailed;
    m_sideWidth = width;
    RequestLayout();
    return kDone;
}

int GridEngine::SetRowHeight(int row, int height) {
    // Row -1 is allowed, to set the height of the top heading.
    if (row < -1 || row >= m_rows || height < 0) return kFailed;
    m_rowHeights[row] = height;
    RequestLayout();
    return kDone;
}

int GridEngine::GetRowHeight(int row) const {
    if (row < -1 || row >= m_rows) return 0;
    auto it = m_rowHeights.find(row);
    // A height set for the row itself wins over the presenter's height and the default.
    if (it != m_rowHeights.end()) return it->second;
    // A data row is as high as the presenter lays it out.
    return row >= 0 && m_shownRowHeight > 0 ? m_shownRowHeight : m_defaultRowHeight;
}

int GridEngine::SetTopRow(int row) {
    if (row < 0 || row >= m_rows) return kFailed;
    m_topRow = row;
    if (m_presenter) m_presenter->TopRowChanged(row);
    return kDone;
}

void GridEngine::SetDefaultFont(const std::string& face, int height) {
    m_fontFace = face;
    m_fontHeight = height;
    // Rows get 6 pixels more than the font: height 16 gives 22. A height of 0 or less leaves the
    // former default.
    if (height > 0) m_defaultRowHeight = height + 6;
    RequestLayout();
}

void GridEngine::RequestLayout() {
    // Inside a batch requests only set a flag, so many width changes lead to a single layout when
    // the batch ends.
    if (m_layoutBatch > 0)
        m_layoutPending = true;
    else if (m_presenter)
        m_presenter->LayoutChanged();
}

void GridEngine::EndLayoutBatch() {
    // The order of the tests matters: a count of 0 is never lowered, and of nested batches only
    // the outermost end goes on. With two open, the first end takes the count to 1 and returns.
    if (m_layoutBatch == 0 || --m_layoutBatch > 0 || !m_layoutPending) return;
    m_layoutPending = false;
    if (m_presenter) m_presenter->LayoutChanged();
}

void GridEngine::RedrawAll() {
    if (m_presenter) m_presenter->Redraw(-2, -2);
}

int GridEngine::RedrawCell(int col, int row) {
    if (!InCells(col, row)) return kFailed;
    if (m_presenter) m_presenter->Redraw(col, row);
    return kDone;
}

int GridEngine::RedrawRow(int row) {
    if (row < -1 || row >= m_rows) return kFailed;
    if (m_presenter) m_presenter->Redraw(-2, row);
    return kDone;
}

int GridEngine::RedrawCol(int col) {
    if (col < -1 || col >= m_cols) return kFailed;
    if (m_presenter) m_presenter->Redraw(col, -2);
    return kDone;
}

int GridEngine::StartEdit(unsigned char key) {
    const GridCell* c = At(m_col, m_row);
    if (!c || !InGrid(m_col, m_row) || c->m_readOnly || IsColHidden(m_col)) return kFailed;
    // Starting again on an open edit throws its text away; callers who want it stored must commit
    // first.
    if (m_editing) DropEdit();
    m_editing = true;
    // The edit remembers its own cell, so a commit writes there and does not depend on the current
    // cell.
    m_editCol = m_col;
    m_editRow = m_row;
    // A typed character replaces the old text in the editor; key 0 starts from the text as it
    // stands.
    const std::string text = key ? std::string(1, static_cast<char>(key)) : c->m_text;
    if (m_presenter) m_presenter->OpenEditor(m_col, m_row, text);
    return kDone;
}

void GridEngine::CommitEdit() {
    if (!m_editing) return;
    // Cleared before the presenter is called: should closing the editor lead back here through
    // UserEditorLost, the second call returns at once. The text is read before the editor closes.
    m_editing = false;
    std::string text = m_presenter ? m_presenter->EditorText() : std::string();
    if (m_presenter) m_presenter->CloseEditor();
    if (GridCell* c = At(m_editCol, m_editRow)) c->m_text = std::move(text);
    RedrawCell(m_editCol, m_editRow);
    // Reported after the text is in the cell, so a listener that reads the cell finds the new
    // value.
    if (m_listener) m_listener->OnCellEdited(m_editCol, m_editRow);
}

void GridEngine::DropEdit() {
    if (!m_editing) return;
    // Cleared first for the same reason as in CommitEdit: a lost-editor call during closing must
    // not store the text being dropped.
    m_editing = false;
    if (m_presenter) m_presenter->CloseEditor();
}

// Losing the editor accepts the typed text; only the paths through DropEdit discard it.
void GridEngine::UserEditorLost() { CommitEdit(); }

void GridEngine::ClearSelections() { m_sel[0] = m_sel[1] = m_sel[2] = m_sel[3] = -1; }

int GridEngine::Select(int col, int row) { return SelectRange(col, row, col, row); }

int GridEngine::SelectRange(int col0, int row0, int col1, int row1) {
    if (!InGrid(col0, row0) || !InGrid(col1, row1)) return kFailed;
    // The corners may come in any order; they are stored as smallest and largest, as the loops of
    // CopySelection need.
    m_sel[0] = std::min(col0, col1);
    m_sel[1] = std::min(row0, row1);
    m_sel[2] = std::max(col0, col1);
    m_sel[3] = std::max(row0, row1);
    return kDone;
}

std::string GridEngine::CopySelection() const {
    int c0 = m_col, r0 = m_row, c1 = m_col, r1 = m_row;
    // The selection is not adjusted when rows or columns go. If its far corner no longer lies in
    // the grid, the current cell is copied instead.
    if (m_sel[0] >= 0 && InGrid(m_sel[2], m_sel[3])) {
        c0 = m_sel[0];
        r0 = m_sel[1];
        c1 = m_sel[2];
        r1 = m_sel[3];
    }
    if (!InGrid(c0, r0)) return {};
    std::string out;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            // Tabs stand between columns only, so a 2 x 2 selection gives "a\tb\r\nc\td\r\n".
            if (c > c0) out += '\t';
            out += At(c, r)->m_text;
        }
        out += "\r\n";
    }
    return out;
}

int GridEngine::Paste(const std::string& text) {
    if (!InGrid(m_col, m_row)) return kFailed;
    // The write position moves on its own and leaves the current cell alone. Pasting "a\tb\r\nc"
    // at column 2, row 5 puts a at (2, 5), b at (3, 5) and c at (2, 6).
    int c = m_col, r = m_row;
    std::string field;
    auto put = [&] {
        // Read-only and hidden cells keep their text.
        if (InGrid(c, r) && !At(c, r)->m_readOnly && !IsColHidden(c)) {
            At(c, r)->m_text = field;
            if (m_listener) m_listener->OnCellEdited(c, r);
        }
        // Emptied even when the cell refused the text, or it would run into the next field.
        field.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\t') {
            put();
            ++c;
        } else if (ch == '\r' || ch == '\n') {
            // A "\r\n" pair is one line end; taken as two it would skip a row.
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            put();
            c = m_col;
            ++r;
        } else {
            field += ch;
        }
    }
    // Stores a last field that has no line end. An empty one is left out, so text ending in "\r\n"
    // does not blank the cell below.
    if (!field.empty()) put();
    RedrawAll();
    return kDone;
}

int GridEngine::PopupMenuBeside(int col, int row) {
    if (!InCells(col, row) || m_menu.empty() || !m_presenter) return 0;
    return m_presenter->ShowPopup(col, row, m_menu);
}

GridCell GridEngine::CellForShow(int col, int row) const {
    GridCell cell;
    if (const GridCell* c = At(col, row)) cell = *c;
    // The listener changes a copy, so what it puts in for display or print does not reach the
    // stored cell.
    if (m_listener) m_listener->OnGetCell(col, row, cell);
    return cell;
}

GridPrintPage GridEngine::BuildPrintPage(int col0, int col1, int row0, int row1, bool topHeading,
                                         bool sideHeading) const {
    GridPrintPage page;
    // The limits are cut to the data cells, so a caller may pass a range larger than the grid.
    // Hidden columns are skipped in the headings and in the rows alike, which keeps both lined up.
    col0 = std::max(col0, 0);
    col1 = std::min(col1, m_cols - 1);
    row0 = std::max(row0, 0);
    row1 = std::min(row1, m_rows - 1);
    page.m_firstRow = row0;
    if (topHeading)
        for (int c = col0; c <= col1; ++c)
            if (!IsColHidden(c)) page.m_topHeadings.push_back(CellForShow(c, -1).m_text);
    for (int r = row0; r <= row1; ++r) {
        if (sideHeading) page.m_sideHeadings.push_back(CellForShow(-1, r).m_text);
        std::vector<std::string> line;
        for (int c = col0; c <= col1; ++c)
            if (!IsColHidden(c)) line.push_back(CellForShow(c, r).m_text);
        page.m_rows.push_back(std::move(line));
    }
    return page;
}

std::vector<GridPrintPage> BuildPrintSlices(const GridEngine& grid, int col0, int col1, int first,
                                            int last, int sliceRows) {
    first = std::max(first, 0);
    last = std::min(last, grid.GetNumberRows() - 1);
    std::vector<GridPrintPage> pages;
    // A step below 1 would keep the loop from advancing.
    if (sliceRows < 1) return pages;
    for (int start = first; start <= last; start += sliceRows) {
        // The last slice may be shorter: rows 0 to 24 in slices of 10 give 0..9, 10..19 and
        // 20..24.
        const int end = std::min(start + sliceRows - 1, last);
        pages.push_back(grid.BuildPrintPage(col0, col1, start, end, true, true));
    }
    return pages;
}

GridSection GridEngine::SectionOf(int col, int row) {
    // The corner must be tested first, as it also meets both of the following conditions.
    if (col < 0 && row < 0) return kGridCorner;
    if (row < 0) return kGridTopHeading;
    if (col < 0) return kGridSideHeading;
    return kGridArea;
}

int GridEngine::NextVisibleCol(int col, int step) const {
    // The search starts one step beyond col, so col itself is not tested. Passing m_cols with step
    // -1 therefore begins at the last column; -1 means no shown column was found.
    for (int c = col + step; c >= 0 && c < m_cols; c += step)
        if (!IsColHidden(c)) return c;
    return -1;
}

bool GridEngine::ArrowTarget(int key, int& col, int& row) {
    col = m_col;
    row = m_row;
    if (m_rows == 0 || m_cols == 0) return false;
    switch (key) {
        case kGridKeyUp: row = m_row - 1; break;
        case kGridKeyDown:
            if (m_row >= m_rows - 1) {
                // The owner may give the grid a row more.
                const int before = m_rows;
                if (m_listener) m_listener->OnHitBottom(m_rows, 1, 0);
                // The listener may have appended rows during the call, so the count is read again;
                // without a new row there is no move.
                if (m_rows <= before) return false;
            }
            row = m_row + 1;
            break;
        case kGridKeyLeft: col = NextVisibleCol(m_col, -1); break;
        case kGridKeyRight:
            col = NextVisibleCol(m_col, 1);
            // Past the last shown column, where only hidden ones follow,
            // Right goes on to the next row.
            if (col < 0 && m_col + 1 < m_cols && m_row + 1 < m_rows) {
                // Column 0 needs its own test, because NextVisibleCol(0, 1) begins at column 1.
                col = IsColHidden(0) ? NextVisibleCol(0, 1) : 0;
                row = m_row + 1;
            }
            break;
        default: return false;
    }
    // Checked at the end for all arrows, since a column search may have come back with -1.
    return InGrid(col, row);
}

void GridEngine::JumpRows(int key) {
    if (m_rows == 0) return;
    int target = m_row;
    switch (key) {
        case kGridKeyHome: target = 0; break;
        case kGridKeyEnd: target = m_rows - 1; break;
        case kGridKeyPageUp: target = m_row - m_visibleRows; break;
        case kGridKeyPageDown:
            if (m_row >= m_rows - 1) {
                const int before = m_rows;
                // Asked only from the last row, and for a whole page of rows. From any other row
                // the jump just stops at the end.
                if (m_listener) m_listener->OnHitBottom(m_rows, m_visibleRows, 0);
                if (m_rows <= before) return;
            }
            target = m_row + m_visibleRows;
            break;
        default: return;
    }
    // A jump past either end lands on the end row: with 25 rows and 10 visible, Page Down from row
    // 18 aims at 28 and goes to 24.
    target = std::clamp(target, 0, m_rows - 1);
    if (target == m_row) return;
    if (m_listener) m_listener->OnKeyDown(key);
    MoveTo(m_col, target);
}

void GridEngine::BackTab() {
    if (m_rows == 0 || m_cols == 0) return;
    int col = NextVisibleCol(m_col, -1);
    int row = m_row;
    if (col < 0) {
        if (m_row == 0) return;
        // Searching back from one past the last column finds the last shown cell of the row above.
        col = NextVisibleCol(m_cols, -1);
        row = m_row - 1;
    }
    if (col < 0) return;
    if (m_listener) m_listener->OnKeyDown(kGridKeyBackTab);
    MoveTo(col, row);
}

void GridEngine::EnterOrTab() {
    // MoveTo would commit too, but there may be no cell to move to, or the listener may refuse;
    // the typed text is stored either way.
    CommitEdit();
    if (m_rows == 0 || m_cols == 0) return;
    // The next shown cell of the row. A row ends where only hidden columns
    // follow: keys never land in a hidden cell. Only a row whose last
    // column is shown runs on into the next row.
    const int c = NextVisibleCol(m_col, 1);
    if (c >= 0) {
        MoveTo(c, m_row);
        return;
    }
    // With 4 columns and column 3 hidden, Enter on column 2 stays put. With all 4 shown, Enter on
    // column 3 goes to column 0 of the next row.
    const bool trailingHidden = m_col + 1 < m_cols;
    const int first = IsColHidden(0) ? NextVisibleCol(0, 1) : 0;
    if (!trailingHidden && m_row + 1 < m_rows && first >= 0) {
        MoveTo(first, m_row + 1);
        return;
    }
    // Nowhere to go: the cell is left where it stands, so its owner still
    // takes what was typed there.
    if (m_depth >= kGridMaxMoveDepth) return;
    // Counted like a move, because the listener may answer this notification by moving and so come
    // back in.
    ++m_depth;
    if (m_listener) m_listener->OnCellChange(m_col, m_col, m_row, m_row);
    --m_depth;
}

void GridEngine::UserKey(int key) {
    // Keys the open editor uses for itself.
    if (m_editing && (key == kGridKeyLeft || key == kGridKeyRight || key == kGridKeyHome ||
                      key == kGridKeyEnd || key == kGridKeyDelete || key == kGridKeyBackspace)) {
        return;
    }
    if (m_editing && key == kGridKeyEscape) {
        DropEdit();
        return;
    }
    // These keys store an open edit even if the move then proves impossible. They commit before
    // the target is worked out, so the listener sees the new text when asked for more rows.
    const bool rowMove = key == kGridKeyUp || key == kGridKeyDown || key == kGridKeyPageUp ||
                         key == kGridKeyPageDown;
    // F12 stores what the grid shows, the open cell's text included.
    if (rowMove || key == kGridKeyF12) CommitEdit();
    if (key == kGridKeyPageUp || key == kGridKeyPageDown || key == kGridKeyHome ||
        key == kGridKeyEnd) {
        JumpRows(key);
        return;
    }
    if (key == kGridKeyBackTab) {
        BackTab();
        return;
    }
    const bool arrow = key == kGridKeyUp || key == kGridKeyDown || key == kGridKeyLeft ||
                       key == kGridKeyRight;
    if (arrow) {
        // An arrow that cannot move is no key for the owner: nothing it
        // notes for the next move is left behind.
        int col = 0, row = 0;
        if (!ArrowTarget(key, col, row)) return;
        if (m_listener) m_listener->OnKeyDown(key);
        MoveTo(col, row);
        return;
    }
    // For Enter and Tab the listener hears the key before EnterOrTab stores the edit, so the cell
    // still has its old text at this point.
    if (m_listener) m_listener->OnKeyDown(key);
    switch (key) {
        case kGridKeyEnter:
        case kGridKeyTab: EnterOrTab(); break;
        default: break;
    }
}

void GridEngine::UserChar(unsigned char ch) {
    // With an editor open the presenter's editor takes the character; a
    // hidden cell takes none.
    if (m_editing || !IsPrintable(ch) || IsColHidden(m_col)) return;
    // No editor is opened here; a listener that wants one calls StartEdit with the character.
    if (m_listener) m_listener->OnCharDown(ch);
}

void GridEngine::UserPress(int col, int row) {
    if (!InCells(col, row)) return;
    const GridSection section = SectionOf(col, row);
    if (section == kGridTopHeading) {
        if (m_listener) m_listener->OnTopHeadingClicked(col, true);
        return;
    }
    if (section == kGridSideHeading) {
        // A row's heading takes the cursor to the row's first shown cell.
        const int first = IsColHidden(0) ? NextVisibleCol(0, 1) : 0;
        if (first < 0) return;
        if (first == m_col && row == m_row) return;
        // Without a listener, or when it answers false, a press on the side heading moves nothing
        // and leaves an open edit alone.
        if (!m_listener || !m_listener->OnSideHeadingClicked(row)) return;
        CommitEdit();
        MoveTo(first, row);
        return;
    }
    if (section != kGridArea) return;
    // Sent before the move, so the listener still finds the old current cell. The comparison below
    // comes after it and takes in any move the listener made.
    if (m_listener) m_listener->OnLClicked(col, row, true);
    if (col != m_col || row != m_row) {
        // Stored before MoveTo asks for permission, so a refused click still closes the editor. A
        // press on the current cell does not get here and leaves the edit open.
        CommitEdit();
        MoveTo(col, row);
    }
}

void GridEngine::UserRelease(int col, int row) {
    if (!InCells(col, row)) return;
    // Releases on the side heading and the corner are not reported.
    const GridSection section = SectionOf(col, row);
    if (section == kGridTopHeading) {
        if (m_listener) m_listener->OnTopHeadingClicked(col, false);
    } else if (section == kGridArea) {
        if (m_listener) m_listener->OnLClicked(col, row, false);
    }
}

void GridEngine::UserDoubleClick(int col, int row) {
    if (!InCells(col, row) || !m_listener) return;
    const GridSection section = SectionOf(col, row);
    if (section == kGridTopHeading)
        m_listener->OnTopHeadingDClicked(col);
    else if (section == kGridArea)
        m_listener->OnDClicked(col, row);
}

void GridEngine::UserRightClick(int col, int row) {
    if (!InCells(col, row)) return;
    const GridSection section = SectionOf(col, row);
    if (m_listener && !m_listener->OnMenuStart(col, row, section)) return;
    // The menu is read after OnMenuStart, so a listener can fill it there. An empty menu gives 0.
    const int item = PopupMenuBeside(col, row);
    // Since 0 means nothing was chosen, a menu item with id 0 would not be reported.
    if (item != 0 && m_listener) m_listener->OnMenuCommand(col, row, section, item);
}

void GridEngine::UserScrollPastBottom() {
    if (m_rows == 0) return;
    // Only gives the listener the chance to add rows; the current cell and the top row are not
    // changed here.
    if (m_listener) m_listener->OnHitBottom(m_rows, 1, 0);
}
