/*
 * Runs the entry of survey lines in a grid: it checks what is typed, stores a row when its
 * distance is left, and opens the next row with the last To as its From. Cell moves arrive in
 * OnCellChange, go through CommitCell to the rules of the cell left, and from a good distance on
 * to CommitRow, ValidateRow and SaveRow. The row buffer (m_from, m_to, m_bearing, m_distance and
 * their texts) links these steps and also supplies repeated values. Flags such as m_moving,
 * m_skip, m_arrowMove and m_jumpMove tell which moves run no rules. Beside this, m_kept remembers
 * how each row was loaded, so that SettleRows can find, store or discard what is pending.
 */
#include "entry/GridEntry.h"

#include <algorithm>

#include "entry/StationIds.h"
#include "model/BearingParser.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/TokenReader.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Format.h"
#include "platform/PrintService.h"
#include "platform/Services.h"

namespace {

constexpr int kNormalCursor = 0;
// The arrow rule's column: past the last column of the widest grid.
constexpr int kArrowWrapColumn = 8;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// C's strtol on the leading part: "12A" 12, "A12" 0.
long LeadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        any = true;
        if (value < 1000000000L) value = value * 10 + (text[i] - '0');
    }
    // A sign or blanks with no digit after them count as 0, which LineIdRefusal turns away like
    // any number below 1.
    if (!any) return 0;
    return negative ? -value : value;
}

}  // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only; other bytes must match exactly.
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string TrimmedText(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    // Text of blanks alone gives an empty string, as begin has then reached end.
    return text.substr(begin, end - begin);
}

CGridEntry::CGridEntry(GridEngine& grid) : m_grid(grid) {
    // Inside a constructor this call reaches the base version even when a derived class overrides
    // it. A derived class has to set up its own row fields.
    ClearRowRecord();
    m_grid.SetListener(this);
}

CGridEntry::~CGridEntry() {
    // Compared, not read, until the store is known to hold the book.
    MapObj* store = theMapObj();
    // The book may have been deleted, or another job opened, while the grid was up. Only when the
    // same store still gives the same address for the remembered name is the book read.
    const bool held = m_fieldBook && store && store == m_fieldBookStore &&
                      store->FindFieldBook(m_fieldBookName) == m_fieldBook;
    if (held && m_fieldBook->GetOpenWindowCount() > 0)
        m_fieldBook->SetOpenWindowCount(m_fieldBook->GetOpenWindowCount() - 1);
    m_fieldBook = nullptr;
    // Another entry may have taken over the grid since; its listener must not be removed.
    if (m_grid.Listener() == this) m_grid.SetListener(nullptr);
}

// ---- Virtual operations -----------------------------------------------------

void CGridEntry::ClearRowRecord() {
    // The line number is not reset here: CheckLineRow and ReadLineIntoBuffer set it themselves.
    m_from.clear();
    m_to.clear();
    m_bearing = 0.0;
    m_distance = 0.0;
    m_bearingText.clear();
    m_distanceText.clear();
    m_bearingKnown = false;
    m_distanceKnown = false;
    m_errorState = kErrorNone;
    m_lineKind = 1;
}

void CGridEntry::AttachFieldBook() {
    LineFieldBook* book = theWorkspace().GetCurrentFieldBook();
    if (!book) return;
    m_fieldBook = book;
    // Store and name are kept beside the pointer so that the destructor can tell whether the book
    // still exists without touching it.
    m_fieldBookStore = theMapObj();
    m_fieldBookName = book->GetName();
    m_fieldBook->SetOpenWindowCount(m_fieldBook->GetOpenWindowCount() + 1);
}

void CGridEntry::GrowPastRow(int row) {
    const int rows = m_grid.GetNumberRows();
    // With 20 rows only row 19 gets here, as 19 + 1 reaches 20. The grid is asked to grow before
    // the cursor needs row 20.
    if (row + 1 >= rows) OnHitBottom(rows, 1, 0);
}

bool CGridEntry::PrepareNextRow(int row) {
    // Must come first, or the reads and writes on row + 1 could fall past the end of the grid.
    GrowPastRow(row);
    std::string next;
    if (m_grid.GetCellText(m_col.lineId, row + 1, next) != kDone) return false;
    // What the surveyor typed there stays.
    if (m_grid.GetCellInt(m_col.lineId, row + 1) == 0 && !RowEdited(row + 1)) {
        m_grid.QuickSetText(m_col.from, row + 1, m_to);
        // Makes the carried From part of the row's starting state. Otherwise it would count as an
        // edit of that row.
        NoteRowLoaded(row + 1);
    }
    return true;
}

void CGridEntry::CommitRow(int row) {
    // ValidateRow fills the row buffer that SaveRow then stores, so the order is fixed. On any
    // other answer than 1 the cursor is not moved on.
    if (ValidateRow(row) != 1 || SaveRow(row) != 1) return;
    if (PrepareNextRow(row)) GoTo(m_col.from, row + 1);
}

bool CGridEntry::UpdateLines() {
    if (m_mode == kGridModeReadOnly) return true;
    // What is typed in the open cell belongs to its row.
    m_grid.UserEditorLost();
    // New rows are left pending in this way of settling; only stored lines that were changed are
    // written.
    if (!SettleRows(kSettleStored)) return false;
    ReloadRows();
    return true;
}

int CGridEntry::RefuseCell(int row, int col, const char* text, const char* caption,
                           bool markError) {
    // With the state at kErrorShown, the next leaving of a From or To cell clears the state and
    // proposes nothing.
    if (markError) m_errorState = kErrorShown;
    Messages().MessageBox(text, caption, MsgButtons::Ok, MsgIcon::None);
    GoTo(col, row);
    // Returned as the failed check's own result, so callers can write return RefuseCell(...).
    return 0;
}

int CGridEntry::ValidateRow(int row) { return CheckLineRow(row, false); }

const char* CGridEntry::LineIdRefusal(const std::string& id, bool from, bool pointAllowed) {
    // "12A" passes with 12, while "A12" and "0" are refused. "12.1" passes only where a point is
    // allowed.
    if (LeadingNumber(id) > 0 && (pointAllowed || id.find('.') == std::string::npos)) return nullptr;
    return from ? "Invalid From Station ID !" : "Invalid To Station ID !";
}

const char* CGridEntry::StationIdRefusal(const std::string& id, bool from) const {
    return LineIdRefusal(id, from, false);
}

bool CGridEntry::CheckStationCell(int col, int row) {
    // An id the job already holds is walked past untouched.
    if (!CellEdited(col, row)) return true;
    std::string text;
    // An unreadable or empty cell is no fault while the cursor moves about. CheckLineRow refuses
    // it when the row is to be stored.
    if (m_grid.GetCellText(col, row, text) != kDone) return true;
    const std::string id = TypedStationId(text);
    if (id.empty()) return true;
    const char* refusal = StationIdRefusal(id, col == m_col.from);
    if (!refusal) return true;
    RefuseValue(col, row, refusal);
    return false;
}

int CGridEntry::CheckLineRow(int row, bool asTyped) {
    // A refused row leaves the buffer only partly filled. The two known flags stay false until
    // their cells have been read, so a later empty cell does not repeat a value from a failed row.
    ClearRowRecord();
    // From, then To: read, trimmed, a positive leading number without ".".
    struct IdCheck {
        int col;
        std::string* target;
        const char* again;
        const char* invalid;
    };
    // These rows use the fixed columns of the plain layout, and the table order decides which
    // fault is told first: From before To.
    const IdCheck ids[] = {{kColFrom, &m_from, "Enter From Stn again !", "Invalid From Station ID !"},
                           {kColTo, &m_to, "Enter To Stn again !", "Invalid To Station ID !"}};
    for (const IdCheck& id : ids) {
        if (m_grid.GetCellText(id.col, row, *id.target) != kDone)
            return RefuseCell(row, id.col, id.again, "Error", false);
        if (id.target->empty()) return RefuseCell(row, id.col, id.again, "Error", true);
        *id.target = TypedStationId(*id.target);
        if (LineIdRefusal(*id.target, id.col == kColFrom, asTyped))
            return RefuseCell(row, id.col, id.invalid, "Warning", true);
    }
    // A line cannot end where it starts, and case makes no difference: "12A" to "12a" is refused
    // too.
    if (SameIgnoringCase(m_from, m_to))
        return RefuseCell(row, kColFrom, "Invalid Line ID !", "Warning", true);
    if (!ReadRowValues(row, asTyped)) return 0;
    // 0 marks a row without a stored line; PrepareNextRow and CommitCell test for it in the same
    // way.
    m_lineId = m_grid.GetCellInt(kColLineId, row);
    return 1;
}

int CGridEntry::ReadRowValues(int row, bool asTyped) {
    const int bearingCol = m_col.bearing;
    const int distanceCol = m_col.distance;
    std::string text;
    if (m_grid.GetCellText(bearingCol, row, text) != kDone || text.empty())
        return RefuseCell(row, bearingCol, "Invalid Bearing !", "Check Data", false);
    if (!ReadTypedBearing(text, m_bearing)) {
        m_grid.Select(bearingCol, row);
        return RefuseCell(row, bearingCol, "Invalid Bearing !", "Warning", false);
    }
    // The text is kept beside the value because BearingUnchanged compares texts, not numbers.
    m_bearingText = TrimmedText(text);
    m_bearingKnown = true;

    if (m_grid.GetCellText(distanceCol, row, text) != kDone || text.empty()) {
        m_grid.Select(distanceCol, row);
        return RefuseCell(row, distanceCol, "Invalid Distance !", "Check data", false);
    }
    // Typed rows take a distance of 0; only a negative one is refused.
    if (!ReadTypedNumber(text, m_distance) || !(asTyped ? m_distance >= 0.0 : m_distance > 0.0)) {
        m_grid.Select(distanceCol, row);
        return RefuseCell(row, distanceCol, "Invalid Distance !", "Warning", false);
    }
    m_distanceText = TrimmedText(text);
    m_distanceKnown = true;
    return 1;
}

void CGridEntry::ReadLineIntoBuffer(const ReducedLine& line) {
    ClearRowRecord();
    m_from = line.GetFromName();
    m_to = line.GetToName();
    m_bearing = line.GetBearing().GetValue();
    m_lineId = line.GetNumber();
    m_distance = line.GetDistance().GetValue();
    // Written just as the Unchanged tests write it, so a line read and not touched compares equal
    // to itself.
    m_bearingText = BearingText(m_bearing);
    m_distanceText = DistanceText(m_distance);
    m_bearingKnown = true;
    m_distanceKnown = true;
}

void CGridEntry::WriteRow(int row) {
    m_grid.QuickSetText(kColFrom, row, m_from);
    m_grid.QuickSetText(kColTo, row, m_to);
    // The width of 8 pads with blanks: 45.5 becomes " 45.5000". BearingText trims the padding
    // before texts are compared.
    m_grid.QuickSetText(kColBearing, row, Format("%8.4lf", m_bearing));
    m_grid.QuickSetText(kColDistance, row, Format("%.3lf", m_distance));
    m_grid.QuickSetText(kColLineId, row, Format("%d", m_lineId));
}

void CGridEntry::PrintLines() { PrintRows(LoadedCount(), PrintLastColumn(), "Lines Printed !"); }

void CGridEntry::PrintRows(int count, int lastCol, const char* done) {
    const int n = count;
    const int choice = ThePrintService().AskPrintRange();
    // Any other answer counts as Cancel and leaves before the wait cursor is set.
    if (choice != kPrintAll && choice != kPrintSelection) return;
    Frame().SetCursorByCode(kCursorWait);
    int first = 0;
    int last = n;
    if (choice == kPrintSelection) {
        int fromRow = 0, toRow = 0;
        // Without a row question installed, or when it is cancelled, nothing is printed. The
        // cursor has to be put back on this way out too.
        if (!m_askRows || !m_askRows(fromRow, toRow)) {
            Frame().SetCursorByCode(kNormalCursor);
            return;
        }
        // From Row 3 and To Row 8 give first 3 and, after the step below, last 7: rows with index
        // 3 to 7.
        first = fromRow;
        last = toRow;
    }
    // All prints rows 0 to n - 1; a selection from From Row (counted from
    // 0) up to but not including To Row.
    last = std::min(last - 1, n);
    const std::vector<GridPrintPage> pages =
        BuildPrintSlices(m_grid, 0, lastCol, first, last, kEntryPrintSliceRows);
    const bool printed = !pages.empty() && ThePrintService().PrintPages(pages);
    Frame().SetCursorByCode(kNormalCursor);
    if (printed) theOutputDevice().SetStatusText(done);
}

void CGridEntry::PrintSetup() {
    // The print dialog is shown; nothing is printed.
    Frame().SetCursorByCode(kCursorWait);
    ThePrintService().AskPrintRange();
    Frame().SetCursorByCode(kNormalCursor);
}

void CGridEntry::ClearRowsFrom(int row) {
    const int rows = m_grid.GetNumberRows();
    // Starts at To, so a From carried down from the row above survives the clearing.
    for (int r = std::max(row, 0); r < rows; ++r)
        for (int c = kColTo; c <= kColLineId; ++c) m_grid.QuickSetText(c, r, "");
}

int CGridEntry::ReadStationIds(int which, int row) {
    std::string text;
    // With kReadBoth the cells are read in turn: an empty To gives 0 after m_from has already been
    // replaced.
    if (which == kReadFrom || which == kReadBoth) {
        if (m_grid.GetCellText(m_col.from, row, text) != kDone || text.empty()) return 0;
        m_from = TypedStationId(text);
    }
    if (which == kReadTo || which == kReadBoth) {
        if (m_grid.GetCellText(m_col.to, row, text) != kDone || text.empty()) return 0;
        m_to = TypedStationId(text);
    }
    return 1;
}

bool CGridEntry::ChooseColumnColour(int table, int& col, GridColour& colour) {
    col = m_grid.GetCurrentCol();
    if (col < 0 || col >= kEntryColours) return false;
    // m_colours holds two tables one after the other, backgrounds (0) and texts (1). The text
    // colour of column 2 is at kEntryColours + 2.
    colour = m_colours[table * kEntryColours + col];
    if (!TheColourDialog().ChooseColour(colour)) return false;
    m_colours[table * kEntryColours + col] = colour;
    // Also kept in the workspace, where LoadColours of a grid opened later finds it under the same
    // ColourRow.
    theWorkspace().SetGridColour(table, ColourRow(), col, colour);
    return true;
}

void CGridEntry::SetColumnColour() {
    int c = 0;
    GridColour colour = 0;
    // Every row shows its column's colour (OnGetCell).
    if (ChooseColumnColour(0, c, colour)) m_grid.RedrawCol(c);
}

void CGridEntry::SetTextColour() {
    int c = 0;
    GridColour colour = 0;
    if (ChooseColumnColour(1, c, colour)) m_grid.RedrawCol(c);
}

void CGridEntry::SetHeadingColour() {
    // The last entry of the background table serves the heading row, which the grid numbers -1.
    GridColour colour = m_colours[kEntryColours - 1];
    if (!TheColourDialog().ChooseColour(colour)) return;
    m_colours[kEntryColours - 1] = colour;
    theWorkspace().SetGridColour(0, ColourRow(), kEntryColours - 1, colour);
    m_grid.RedrawRow(-1);
}

void CGridEntry::LoadColours() {
    const Workspace& workspace = theWorkspace();
    for (int c = 0; c < kEntryColours; ++c) {
        m_colours[c] = workspace.GetGridColour(0, ColourRow(), c);
        m_colours[kEntryColours + c] = workspace.GetGridColour(1, ColourRow(), c);
    }
}

// ---- Notifications ----------------------------------------------------------

void CGridEntry::OnCellChange(int oldCol, int newCol, int oldRow, int newRow) {
    // GoTo raises this flag around its own moves. Without it, putting the cursor back after a
    // refusal would run the cell rules again from inside themselves.
    if (m_moving) {
        // The grid's own move: only a pending skip is taken up by it.
        if (m_skip == kSkipNextChange) m_skip = kSkipNone;
        return;
    }
    // Set by Home, End, the page keys, back tab and a click on a side heading. The other move
    // flags are cleared with it, so none is left over for the next ordinary move.
    if (m_jumpMove) {
        // The cursor only moves: no cell's rules run.
        m_jumpMove = 0;
        m_arrowMove = 0;
        m_typing = 0;
        m_clickFlag = 0;
        m_started = 1;
        if (m_skip == kSkipNextChange) m_skip = kSkipNone;
        if (m_errorState == kErrorRefreshed) m_errorState = kErrorNone;
    } else {
        CommitCell(oldCol, newCol, oldRow, newRow);
    }
    // A stored row changed and left for another row (a click, an arrow, a
    // page key) is stored now, with the row's checks and messages; a
    // refusal puts the cursor back on the cell it names.
    if (oldRow != newRow && m_grid.GetCurrentRow() != oldRow && oldRow < LoadedCount() &&
        RowEdited(oldRow))
        SettleRows(kSettleLeft, oldRow);
}

void CGridEntry::OnHitBottom(int, int, int) {
    // A row is added only while the grid has no more than the stored lines plus the spare rows, so
    // repeated hits at the bottom do not make it grow without end.
    if (LoadedCount() + kEntrySpareRows < m_grid.GetNumberRows()) return;
    m_grid.AppendRow();
    m_grid.RedrawAll();
    ClearRowsFrom(LoadedCount());
}

void CGridEntry::OnLClicked(int col, int row, bool down) {
    // Loads the clicked station into the buffer, where rules that follow can use it.
    if (down && col == kColFrom) ReadStationIds(kReadFrom, row);
}

bool CGridEntry::OnSideHeadingClicked(int) {
    m_jumpMove = 1;
    return true;
}

void CGridEntry::OnDClicked(int, int row) { DeleteRowOnDoubleClick(row); }

void CGridEntry::OnTopHeadingClicked(int col, bool) {
    if (col != kColFrom && col != kColTo) return;
    Messages().Beep(kBeepDefault);
    Messages().Beep(kBeepInformation);
}

void CGridEntry::OnTopHeadingDClicked(int col) { SortRows(col); }

void CGridEntry::OnKeyDown(int key) {
    switch (key) {
        case kGridKeyLeft:
        case kGridKeyUp:
        case kGridKeyRight:
        case kGridKeyDown:
            // Only noted here; TakeCellChange uses it up at the next cell change, where an arrow
            // runs none of the cell's rules.
            m_arrowMove = 1;
            break;
        case kGridKeyHome:
        case kGridKeyEnd:
        case kGridKeyPageUp:
        case kGridKeyPageDown:
        case kGridKeyBackTab:
            m_jumpMove = 1;
            break;
        case kGridKeyDelete:
            DeleteAsked();
            break;
        default:
            break;
    }
}

void CGridEntry::OnCharDown(unsigned char ch) {
    if (m_mode == kGridModeReadOnly) return;
    // Comes before the column test and StartEdit, since it may move the cursor: the typed
    // character then opens the cell it moved to.
    RedirectTyping();
    if (m_grid.GetCurrentCol() == kColLineId) return;
    m_grid.StartEdit(ch);
    m_typing = 1;
}

void CGridEntry::OnGetCell(int col, int row, GridCell& cell) {
    if (row == -1) {
        cell.m_backColour = m_colours[kEntryColours - 1];
    } else if (col == -1) {
        // Rows count from 0 inside and from 1 on screen, so row 0 is headed 1.
        cell.m_text = Format("%1d", row + 1);
    } else if (col >= 0 && col < kEntryColours) {
        cell.m_backColour = m_colours[col];
        // The stored rows show the column's text colour, so a grid opened
        // later shows the colour last chosen.
        if (row < LoadedCount()) cell.m_textColour = m_colours[kEntryColours + col];
    }
}

// ---- Algorithms ---------------------------------------------------------------

void CGridEntry::GoTo(int col, int row) {
    // The former value is restored, not false, so a GoTo made during another one does not end the
    // outer one's protection.
    const bool before = m_moving;
    m_moving = true;
    m_grid.GotoCell(col, row);
    m_moving = before;
}

bool CGridEntry::TakeCellChange(int newCol, int oldRow, int newRow) {
    // The tests run in a fixed order, and the first that applies uses up its flag. True means that
    // the rules of the cell left are to run.
    if (m_skip == kSkipNextChange) {
        m_skip = kSkipNone;
        return false;
    }
    if (m_errorState == kErrorRefreshed) {
        m_errorState = kErrorNone;
        // After a refresh a move to another row is swallowed, but a move within the row goes on to
        // the tests below.
        if (oldRow != newRow) return false;
    }
    // The very first change only marks the entry as started and commits nothing.
    if (!m_started) {
        m_started = 1;
        return false;
    }
    if (m_arrowMove) {
        // What was typed went with the cell the arrow left.
        m_arrowMove = 0;
        m_typing = 0;
        if (newCol == kArrowWrapColumn) GoTo(m_col.from, newRow + 1);
        return false;
    }
    return true;
}

void CGridEntry::CommitCell(int oldCol, int newCol, int oldRow, int newRow) {
    if (!TakeCellChange(newCol, oldRow, newRow)) return;
    const int row = newRow;
    m_typing = 0;
    // Rules run as far as the first new row: with 10 stored lines that is row 10, and row 11 is
    // ignored.
    if (row > LoadedCount()) return;
    m_currentRow = row;
    if ((oldCol == kColFrom || oldCol == kColTo) && !CheckStationCell(oldCol, oldRow)) return;
    // A To the surveyor typed is never replaced by a proposal.
    if (oldCol == kColFrom && m_errorState != kErrorShown && !MayProposeTo(oldRow)) return;
    switch (oldCol) {
        case kColFrom:
            // The first leaving after a refusal only clears the state; a later one proposes again.
            if (m_errorState == kErrorShown) {
                m_errorState = kErrorNone;
            } else {
                // A proposal needs a From with a number and a row without a stored line, so the To
                // of a stored line is not overwritten here. NextStationId leaves its answer in
                // m_to.
                const int from = m_grid.GetCellInt(kColFrom, oldRow);
                if (from != 0 && m_grid.GetCellInt(kColLineId, oldRow) == 0 &&
                    NextStationId(from, m_to)) {
                    // Leaving From on a new row proposes the next station.
                    m_grid.QuickSetText(kColTo, oldRow, m_to);
                    m_grid.RedrawCell(kColTo, oldRow);
                }
            }
            break;
        case kColTo:
            if (m_errorState == kErrorShown) m_errorState = kErrorNone;
            break;
        case kColBearing:
            CommitBearing(row);
            break;
        case kColDistance:
            CommitDistance(oldCol, oldRow, row);
            break;
        default:
            break;
    }
}

void CGridEntry::CommitBearing(int row) {
    std::string text;
    // Three outcomes: an empty cell may take the last known bearing, a readable one is rewritten
    // with four decimals, and anything else is refused.
    m_grid.GetCellText(kColBearing, row, text);
    if (text.empty()) {
        // Only a bearing typed or carried from the row above is repeated.
        if (m_bearingKnown && ReadStationIds(kReadBoth, row)) {
            m_grid.QuickSetText(kColBearing, row, Format("%8.4lf", m_bearing));
            m_grid.RedrawCell(kColBearing, row);
        }
        return;
    }
    double value = 0.0;
    if (ReadTypedBearing(text, value)) {
        m_bearing = value;
        m_bearingKnown = true;
        m_grid.QuickSetText(kColBearing, row, Format("%8.4lf", m_bearing));
        m_grid.RedrawCell(kColBearing, row);
        return;
    }
    RefuseValue(kColBearing, row, "Invalid Bearing !");
}

void CGridEntry::RefuseValue(int col, int row, const char* text) {
    m_errorState = kErrorShown;
    // Noted before the message and the move, so LeftAsRefused can later tell a cell left as it was
    // from one typed again.
    m_refused = {col, row, {}};
    m_grid.GetCellText(col, row, m_refused.text);
    Messages().MessageBox(text, "Warning", MsgButtons::Ok, MsgIcon::None);
    GoTo(col, row);
}

bool CGridEntry::LeftAsRefused(int col, int row) const {
    std::string text;
    m_grid.GetCellText(col, row, text);
    return m_refused.col == col && m_refused.row == row && m_refused.text == text;
}

void CGridEntry::CommitDistance(int oldCol, int oldRow, int row) {
    std::string text;
    m_grid.GetCellText(kColDistance, row, text);
    if (text.empty()) {
        if (m_distanceKnown && ReadStationIds(kReadBoth, row)) {
            m_grid.QuickSetText(kColDistance, row, Format("%.3lf", m_distance));
            m_grid.RedrawCell(kColDistance, row);
            // The repeated distance is shown and the cursor returns to the cell left. Leaving it
            // once more finds text there and stores the row, so the surveyor sees the value before
            // it is used.
            GoTo(oldCol, oldRow);
        }
        return;
    }
    double value = 0.0;
    // 0 is refused here, as is a negative number; an unreadable text ends in the same message.
    if (ReadTypedNumber(text, value) && value > 0.0) {
        m_distance = value;
        m_distanceKnown = true;
        m_grid.QuickSetText(kColDistance, row, Format("%.3lf", m_distance));
        m_grid.RedrawCell(kColDistance, row);
        // A skip still pending is used up in place of storing: the distance is formatted, but the
        // row waits.
        if (m_skip != kSkipNone)
            m_skip = kSkipNone;
        else
            CommitRow(row);
        return;
    }
    RefuseValue(kColDistance, row, "Invalid Distance !");
}

void CGridEntry::DeleteRowOnDoubleClick(int row) {
    Frame().SetStatusText(0, Format("Row %d selected", row + 1));
    m_pickedRow = row;
    // A row answered No is kept and forgotten: no later key deletes it.
    if (Messages().AskYesNo(DeleteQuestion(row), "Warning") != kYes ||
        Messages().AskYesNo("Are you sure you want to delete the selected row ??", "Warning") !=
            kYes) {
        // DeleteAsked takes any negative value as no row picked and falls back on the cursor's
        // row.
        m_pickedRow = -2;
        return;
    }
    DeleteSelectedRow();
}

void CGridEntry::DeleteAsked() {
    if (!DeletesRows()) return;
    // Without a row double-clicked, the cursor's row when it holds a
    // stored line.
    const int row = m_pickedRow >= 0 ? m_pickedRow : m_grid.GetCurrentRow();
    if (row < 0 || row >= m_grid.GetNumberRows()) return;
    // The cursor's row counts only when it holds a stored line; a new row is not deleted by the
    // key.
    if (m_pickedRow < 0 && row >= LoadedCount()) return;
    if (Messages().AskYesNoDefaultNo(DeleteQuestion(row), "Warning") != kYes) {
        m_pickedRow = -2;
        return;
    }
    // Set for the cursor's row as well, so both ways of deleting reach DeleteSelectedRow with the
    // row in m_pickedRow.
    m_pickedRow = row;
    DeleteSelectedRow();
}

std::string CGridEntry::DeleteQuestion(int row) const { return Format("Delete Row %d ?", row + 1); }

// ---- Pending rows ---------------------------------------------------------------

void CGridEntry::NoteRowLoaded(int row) {
    if (row < 0 || row >= m_grid.GetNumberRows()) return;
    if (static_cast<int>(m_kept.size()) <= row) m_kept.resize(row + 1);
    KeptRow& kept = m_kept[row];
    const int cols = m_grid.GetNumberCols();
    kept.texts.assign(cols, std::string());
    for (int c = 0; c < cols; ++c) {
        m_grid.GetCellText(c, row, kept.texts[c]);
        // Texts are kept trimmed because CellEdited compares trimmed ones: the padding of "
        // 45.5000" is no edit.
        kept.texts[c] = TrimmedText(kept.texts[c]);
    }
    // Forgets the typing as well, so the row starts again as untouched.
    kept.typed = 0;
}

void CGridEntry::NoteRowsLoadedFrom(int row) {
    const int rows = m_grid.GetNumberRows();
    // Drops the old notes from this row on before the loop takes new ones from the cells.
    m_kept.resize(std::max(row, 0));
    for (int r = std::max(row, 0); r < rows; ++r) NoteRowLoaded(r);
}

void CGridEntry::ForgetRow(int row) {
    // The notes below move up by one, as the grid's rows do when one is removed: the note of row 6
    // then serves row 5.
    if (row >= 0 && row < static_cast<int>(m_kept.size())) m_kept.erase(m_kept.begin() + row);
}

const CGridEntry::KeptRow* CGridEntry::KeptRowOf(int row) const {
    return row >= 0 && row < static_cast<int>(m_kept.size()) ? &m_kept[row] : nullptr;
}

void CGridEntry::SetKeptRow(int row, KeptRow kept) {
    if (row < 0) return;
    if (static_cast<int>(m_kept.size()) <= row) m_kept.resize(row + 1);
    m_kept[row] = std::move(kept);
}

void CGridEntry::MarkCellTyped(int col, int row) {
    // The typed columns are bits of one 32-bit word, hence the limit; column 3 sets the bit of
    // value 8.
    if (row < 0 || col < 0 || col >= 32) return;
    if (static_cast<int>(m_kept.size()) <= row) m_kept.resize(row + 1);
    m_kept[row].typed |= 1u << col;
}

void CGridEntry::OnCellEdited(int col, int row) { MarkCellTyped(col, row); }

bool CGridEntry::CellTyped(int col, int row) const {
    const KeptRow* kept = KeptRowOf(row);
    return kept && col >= 0 && col < 32 && (kept->typed & (1u << col)) != 0;
}

bool CGridEntry::MayProposeTo(int row) const {
    std::string to;
    m_grid.GetCellText(m_col.to, row, to);
    // A To that was typed and then emptied again may take a proposal once more.
    return !CellTyped(m_col.to, row) || TrimmedText(to).empty();
}

bool CGridEntry::CellEdited(int col, int row) const {
    if (row < 0) return true;
    const KeptRow* kept = KeptRowOf(row);
    std::string text;
    m_grid.GetCellText(col, row, text);
    const bool known = kept && col >= 0 && col < static_cast<int>(kept->texts.size());
    // A cell without a note is compared with empty text, so whatever stands in it counts as
    // edited. Typing the old text back makes a cell unedited again.
    return TrimmedText(text) != (known ? kept->texts[col] : std::string());
}

bool CGridEntry::RowEdited(int row) const {
    if (row < 0 || row >= m_grid.GetNumberRows()) return false;
    // A new row is the surveyor's only where something was typed into it:
    // the grid's own proposals and fills alone are no line.
    const bool newRow = row >= LoadedCount();
    if (newRow && !TakesNewRows()) return false;
    const int cols = m_grid.GetNumberCols();
    // Column order makes no difference, as one edited cell is enough. In a new row a proposed To
    // alone is not one, because its typed bit is not set.
    for (int c = 0; c < cols; ++c)
        if (CellEdited(c, row) && (!newRow || CellTyped(c, row))) return true;
    return false;
}

int CGridEntry::FirstUnstoredRow() const {
    const int rows = m_grid.GetNumberRows();
    for (int row = 0; row < rows; ++row)
        if (RowEdited(row)) return row;
    return -1;
}

std::vector<int> CGridEntry::UnstoredRows() const {
    std::vector<int> rows;
    if (m_mode == kGridModeReadOnly) return rows;
    // A row with its editor open is listed even if its cells look unchanged, as the typing has not
    // reached the cell yet.
    const int editing = m_grid.IsEditing() ? m_grid.GetCurrentRow() : -1;
    for (int row = 0; row < m_grid.GetNumberRows(); ++row)
        if (row == editing || RowEdited(row)) rows.push_back(row);
    return rows;
}

void CGridEntry::ReloadRows() {
    // What is typed in the open cell belongs to its row.
    m_grid.UserEditorLost();
    RereadRows();
}

void CGridEntry::RereadRows() {
    // The row buffer carries into the next row typed: it stays as it was.
    const std::string from = m_from, to = m_to, bearingText = m_bearingText,
                      distanceText = m_distanceText;
    const double bearing = m_bearing, distance = m_distance;
    const bool bearingKnown = m_bearingKnown, distanceKnown = m_distanceKnown;
    const int lineId = m_lineId;
    const int8_t errorState = m_errorState;
    const uint16_t page = m_page;
    // Guards against more loaded lines than the grid has rows.
    const int loaded = std::min(LoadedCount(), m_grid.GetNumberRows());
    bool shown = false;
    for (int row = 0; row < loaded; ++row)
        if (!RowEdited(row) && ReloadRow(row)) shown = true;
    m_from = from;
    m_to = to;
    m_bearingText = bearingText;
    m_distanceText = distanceText;
    m_bearing = bearing;
    m_distance = distance;
    m_bearingKnown = bearingKnown;
    m_distanceKnown = distanceKnown;
    m_lineId = lineId;
    m_errorState = errorState;
    m_page = page;
    if (shown) m_grid.RedrawAll();
}

void CGridEntry::DiscardRow(int row) {
    // If the stored line cannot be read again, the kept texts below are used instead.
    if (row < LoadedCount() && ReloadRow(row)) return;
    // A new row goes back to what it was made ready with.
    const KeptRow* kept = KeptRowOf(row);
    const int cols = m_grid.GetNumberCols();
    for (int c = 0; c < cols; ++c) {
        const bool known = kept && c < static_cast<int>(kept->texts.size());
        m_grid.QuickSetText(c, row, known ? kept->texts[c] : std::string());
    }
    // Clears the typed bits, so RowEdited is false and SettleRows does not come upon the row
    // again.
    NoteRowLoaded(row);
    m_grid.RedrawRow(row);
}

bool CGridEntry::SettleRows(SettleWay way, int row) {
    if (m_mode == kGridModeReadOnly) return true;
    // Only the row just left is handled here. A row that was not updated still counts as settled;
    // only a refusal gives false.
    if (way == kSettleLeft) return StorePendingRow(row) != kRowRefused;
    if (way == kSettleAsk) {
        // What is typed in the open cell belongs to its row.
        m_grid.UserEditorLost();
        const int first = FirstUnstoredRow();
        if (first < 0) return true;
        // Yes stores them all: the question names them all.
        const int answer = Messages().MessageBox(SaveChangesQuestion(UnstoredRows()), "Warning",
                                                 MsgButtons::YesNoCancel, MsgIcon::Question);
        // Cancel leaves the pending rows as they are, and false tells the caller to stop; SortRows
        // then does not sort.
        if (answer == kAnswerCancel) return false;
        if (answer != kAnswerYes) {
            // Given up: nothing is asked again.
            for (int r = first; r < m_grid.GetNumberRows(); ++r)
                if (RowEdited(r)) DiscardRow(r);
            return true;
        }
    }
    std::vector<int> refused;
    // The row count is read again on each pass and the index moves on inside the loop, because
    // storing can remove a row. If row 4 goes, the former row 5 is looked at next as row 4.
    for (int r = 0; r < m_grid.GetNumberRows();) {
        if ((way == kSettleStored && r >= LoadedCount()) || !RowEdited(r)) {
            ++r;
            continue;
        }
        const int stored = StorePendingRow(r);
        // Stops at the first refusal; rows settled before it are not undone.
        if (stored == kRowRefused) return false;
        if (stored == kRowNotUpdated) refused.push_back(r);
        // A row that went leaves the next one in its place.
        if (stored != kRowGone) ++r;
    }
    TellRefusedRows(refused);
    return true;
}

std::string CGridEntry::SaveChangesQuestion(const std::vector<int>& rows) {
    if (rows.size() == 1) return Format("Save changes to row %d ?", rows.front() + 1);
    std::string list;
    // The last number is joined with "and", the others with commas: rows 2, 4 and 6 inside read
    // "3, 5 and 7". The caller passes at least one row.
    for (size_t i = 0; i < rows.size(); ++i)
        list += (i == 0 ? "" : i + 1 == rows.size() ? " and " : ", ") + Format("%d", rows[i] + 1);
    return "Save changes to rows " + list + " ?";
}

void CGridEntry::TellRefusedRows(const std::vector<int>& rows) {
    if (rows.empty()) return;
    std::string list;
    for (int row : rows) list += (list.empty() ? "" : ", ") + Format("%d", row + 1);
    Messages().MessageBox(Format(rows.size() == 1 ? "Row %s Not Updated !" : "Rows %s Not Updated !",
                                 list.c_str()),
                          "Warning", MsgButtons::Ok, MsgIcon::None);
}

int CGridEntry::FirstEmptyRow() const {
    const int rows = m_grid.GetNumberRows();
    const int editing = m_grid.IsEditing() ? m_grid.GetCurrentRow() : -1;
    // A new row holding typing still waits for the rest of its line.
    for (int row = LoadedCount(); row < rows; ++row)
        if (row != editing && !RowEdited(row)) return row;
    return -1;
}

void CGridEntry::RedirectTyping() {
    const int row = m_grid.GetCurrentRow();
    // A row holding typing is the surveyor's own: the key goes on in it.
    if (row <= LoadedCount() || RowEdited(row)) return;
    const int first = FirstEmptyRow();
    // Moves only upward: with 10 stored lines and the cursor in an empty row 14, typing goes to
    // row 10, which the status bar calls 11.
    if (first < 0 || row <= first) return;
    // The surveyor typing from the field book does not watch the status
    // bar: no key of the id is lost on the way.
    Messages().Beep();
    Frame().SetStatusText(0, Format("The next line goes in row %d !", first + 1));
    GoTo(m_col.from, first);
}

void CGridEntry::SortRows(int col) {
    // Only the two station columns sort; a double click on another heading does nothing.
    if (col != m_col.from && col != m_col.to) return;
    // The rows are written again: what is pending is settled first.
    if (!SettleRows(kSettleAsk)) return;
    SortByColumn(col);
    theOutputDevice().SetStatusText("Lines sorted !");
}

// ---- Unchanged values ---------------------------------------------------------

std::string CGridEntry::BearingText(double bearing) { return TrimmedText(Format("%8.4lf", bearing)); }

std::string CGridEntry::DistanceText(double distance) { return TrimmedText(Format("%.3lf", distance)); }

bool CGridEntry::BearingUnchanged(const ReducedLine& line) const {
    // Compared as shown, with four decimals: a stored 45.12344 appears as 45.1234 and counts as
    // unchanged. Storing the shown value over it would lose the finer digits.
    return m_bearingText == BearingText(line.GetBearing().GetValue());
}

bool CGridEntry::DistanceUnchanged(const ReducedLine& line) const {
    // The same test with three decimals: a stored 20.1234 shown as 20.123 is no change.
    return m_distanceText == DistanceText(line.GetDistance().GetValue());
}
