#include "entry/AkLineEntry.h"

#include <algorithm>

#include "entry/DataEntryView.h"
#include "entry/StationIds.h"
#include "model/BearingParser.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/TokenReader.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

constexpr int kAkGridCols = 6;
constexpr int kAkSideHeadingWidth = 30;
constexpr int kCompPrintLastCol = 4;

// Headings and widths of the two layouts; a width of 0 hides the column.
constexpr const char* kAkHeadings[kAkGridCols] = {"Dari", "Ke", "Bering", "Jarak", "Rujukan", "Line ID"};
constexpr int kAkWidths[kAkGridCols] = {80, 80, 80, 80, 80, 0};
constexpr int kCompWidths[kAkGridCols] = {70, 70, 80, 80, 100, 0};
// The grid modes the window stores in the two grids.
constexpr int8_t kAkGridMode = 6;
constexpr int8_t kCompGridMode = 7;

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
               return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
           });
}

// ASCII letters only: the reference is a job's record name.
std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return text;
}

template <class Entry>
std::unique_ptr<Entry> LayOut(GridEngine& grid, int8_t mode, const int (&widths)[kAkGridCols]) {
    auto entry = std::make_unique<Entry>(grid);
    entry->SetMode(mode);
    entry->LoadFieldBookLines();
    grid.SetNumberRows(EntryRowCount(entry->LoadedCount()));
    grid.SetNumberCols(kAkGridCols);
    for (int c = 0; c < kAkGridCols; ++c) grid.QuickSetText(c, -1, kAkHeadings[c]);
    entry->LoadColours();
    grid.SetSideHeadingWidth(kAkSideHeadingWidth);
    for (int c = 0; c < kAkGridCols; ++c) {
        grid.SetColWidth(c, widths[c]);
        grid.SetColHidden(c, widths[c] == 0);
    }
    entry->Refresh();
    return entry;
}

}  // namespace

// ---- CAkLineEntry ---------------------------------------------------------------

CAkLineEntry::CAkLineEntry(GridEngine& grid) : CLineEntry(grid) {
    m_col.lineId = kAkColLineId;
    ClearRowRecord();
    m_pickedRow = -2;
}

CAkLineEntry::~CAkLineEntry() { m_lines.clear(); }

std::unique_ptr<CAkLineEntry> CAkLineEntry::Create(GridEngine& grid) {
    auto entry = LayOut<CAkLineEntry>(grid, kAkGridMode, kAkWidths);
    entry->MarkReadOnlyCells();
    return entry;
}

void CAkLineEntry::ClearRowRecord() {
    CGridEntry::ClearRowRecord();
    m_lineKind = kLineAk;
}

void CAkLineEntry::LoadFieldBookLines() {
    MapObj* store = theMapObj();
    if (!store) return;
    for (const auto& [key, line] : store->GetLines())
        if (line && (line->GetKind() == kLineAk || line->GetKind() == kLineAdopted))
            m_lines[line->GetNumber()] = line.get();
}

int CAkLineEntry::ValidateRow(int row) {
    // Ids are taken as typed: blanks stay and "." is allowed.
    if (!CheckLineRow(row, true)) return 0;
    std::string reference;
    m_grid.GetCellText(kAkColReference, row, reference);
    if (RefuseLongReference(row, reference)) return 0;
    Reference() = reference;
    m_lineId = m_grid.GetCellInt(kAkColLineId, row);
    return 1;
}

bool CAkLineEntry::RefuseLongReference(int row, const std::string& text) {
    // The job keeps a reference of 10 characters (blanks around it
    // aside): a longer one would be filed cut, as another reference. A
    // "/" would come back from the line files as a page.
    const std::string trimmed = TrimmedText(text);
    std::string fault = FieldBookNameFault(trimmed, "reference");
    if (trimmed.size() > LineFieldBook::kMaxNameLength)
        fault = "Reference cannot have more than 10 characters !";
    if (fault.empty()) return false;
    Messages().MessageBox(fault, "Warning", MsgButtons::Ok, MsgIcon::None);
    m_grid.Select(kAkColReference, row);
    GoTo(kAkColReference, row);
    return true;
}

int CAkLineEntry::SaveNewRow(int row) {
    m_skip = kSkipNone;
    if (CreateLine(row) == 1) {
        NoteRowLoaded(row);
        return 1;
    }
    // The next commit of the reference cell only clears this.
    m_skip = kSkipCommit;
    GoTo(kColFrom, row);
    return 0;
}

int CAkLineEntry::CreateLine(int row) {
    JobInfo* job = theWorkspace().GetJobInfo();
    if (!job || !theMapObj()) return 0;
    auto line = std::make_unique<ReducedLine>();
    line->SetFromStation(m_from);
    line->SetToStation(m_to);
    line->SetBearing(m_bearing, kAnglePacked);
    std::string name = Reference();
    line->SetFieldBookByName(name);
    line->SetDistance(m_distance, job->GetDistanceUnit());
    line->SetKind(kLineAk);
    const int32_t number = job->GetLastLineNumber() + 1;
    line->SetNumber(number);
    m_lineId = number;
    // A refused line is the grid's to drop.
    if (!line->StoreInJob()) return 0;
    ReducedLine* stored = line.release();
    Messages().Beep();
    m_lines[number] = stored;
    job->NextLineNumber();
    m_grid.QuickSetText(kAkColLineId, row, Format("%d", number));
    m_grid.RedrawCell(kAkColLineId, row);
    return 1;
}

void CAkLineEntry::ReadAkLineIntoBuffer(const ReducedLine& line) {
    CGridEntry::ReadLineIntoBuffer(line);
    line.GetFieldBookName(Reference());
}

void CAkLineEntry::WriteRow(int row) {
    m_grid.QuickSetText(kColFrom, row, m_from);
    m_grid.QuickSetText(kColTo, row, m_to);
    m_grid.QuickSetText(kColBearing, row, Format("%8.4lf", m_bearing));
    m_grid.QuickSetText(kColDistance, row, Format("%.3lf", m_distance));
    m_grid.QuickSetText(kAkColReference, row, Reference());
    m_grid.QuickSetText(kAkColLineId, row, Format("%d", m_lineId));
}

void CAkLineEntry::ClearRowsFrom(int row) {
    // From and the reference stay: they carry into the next row typed.
    const int rows = m_grid.GetNumberRows();
    for (int r = std::max(row, 0); r < rows; ++r)
        for (int c : {int(kColTo), int(kColBearing), int(kColDistance), int(kAkColLineId)})
            m_grid.QuickSetText(c, r, "");
}

void CAkLineEntry::CommitReference(int row) {
    if (ValidateRow(row) != 1 || SaveRow(row) != 1) return;
    PrepareNextRow(row);
    GoTo(kColFrom, row + 1);
}

int CAkLineEntry::RowMatchesLineAndReference(const ReducedLine& line) {
    if (!CLineEntry::RowMatchesLine(line)) return 0;
    std::string book;
    line.GetFieldBookName(book);
    return SameIgnoringCase(book, Reference()) ? 1 : 0;
}

int CAkLineEntry::UpdateAkLine(ReducedLine& line) {
    // The line grid's update without its skip of the next cell change.
    const uint8_t skip = m_skip;
    const int result = CLineEntry::UpdateExistingLine(line);
    m_skip = skip;
    if (result != 1) return result;
    // The reference changes only when the surveyor changed it here.
    if (!CellEdited(kAkColReference, m_savingRow)) return 1;
    std::string name = Reference();
    line.SetFieldBookByName(name);
    return 1;
}

void CAkLineEntry::MarkReadOnlyCells() {
    const int rows = m_grid.GetNumberRows();
    for (int c = 0; c < kAkGridCols; ++c)
        if (IsReadOnlyColumn(c))
            for (int r = 0; r < rows; ++r) m_grid.QuickSetReadOnly(c, r, true);
}

bool CAkLineEntry::ParseBearing(const std::string& text, double& value) {
    return ReadTypedBearing(text, value);
}

// ---- Notifications ----------------------------------------------------------------

void CAkLineEntry::OnCharDown(unsigned char ch) {
    RedirectTyping();
    m_grid.StartEdit(ch);
    m_typing = 1;
}

void CAkLineEntry::OnGetCell(int col, int row, GridCell& cell) {
    CGridEntry::OnGetCell(col, row, cell);
    if (row >= 0 && IsReadOnlyColumn(col)) cell.m_readOnly = true;
}

void CAkLineEntry::OnHitBottom(int rowCount, int rowsPast, int rowsFound) {
    CGridEntry::OnHitBottom(rowCount, rowsPast, rowsFound);
    MarkReadOnlyCells();
}

void CAkLineEntry::CommitCell(int oldCol, int newCol, int oldRow, int newRow) {
    if (m_skip == kSkipNextChange) {
        m_skip = kSkipNone;
        return;
    }
    if (m_errorState == kErrorRefreshed) {
        m_errorState = kErrorNone;
        if (oldRow != newRow) return;
    }
    if (!m_started) {
        m_started = 1;
        return;
    }
    if (m_arrowMove) {
        m_arrowMove = 0;
        // A reference typed and left with an arrow key is committed; the
        // cursor stays where the arrow took it.
        const bool typed = m_typing != 0;
        m_typing = 0;
        if (oldCol == kAkColReference && typed) CommitArrowedReference(oldRow, newCol, newRow);
        return;
    }
    m_typing = 0;
    // Everything below reads and writes the row left.
    m_lastColumn = oldCol;
    m_currentRow = oldRow;
    const int row = oldRow;
    std::string text;
    switch (oldCol) {
        case kColFrom:
            if (m_grid.GetCellText(kColFrom, row, text) == kDone && text.empty()) Messages().Beep();
            CheckStationCell(kColFrom, row);
            break;
        case kColTo:
            if (m_grid.GetCellText(kColTo, row, text) == kDone && text.empty()) Messages().Beep();
            if (CheckStationCell(kColTo, row)) ProposeFromStoredLine(row);
            break;
        case kColBearing:
            CommitBearingCell(row);
            break;
        case kColDistance:
            CommitDistanceCell(row);
            break;
        case kAkColReference:
            CommitReferenceCell(row);
            break;
        default:
            break;
    }
}

void CAkLineEntry::ProposeFromStoredLine(int row) {
    std::string bearing, from, to;
    if (m_grid.GetCellText(kColBearing, row, bearing) != kDone || !bearing.empty()) return;
    if (m_grid.GetCellText(kColFrom, row, from) != kDone || from.empty()) return;
    if (m_grid.GetCellText(kColTo, row, to) != kDone || to.empty()) return;
    MapObj* store = theMapObj();
    if (!store) return;
    from = TypedStationId(from);
    to = TypedStationId(to);
    ReducedLine* line = store->FindLine(from, to);
    if (line) {
        m_bearing = line->GetBearing().GetValue();
    } else if ((line = store->FindLine(to, from)) != nullptr) {
        m_bearing = line->GetBearing().GetReverseValue();
    } else {
        return;
    }
    m_distance = line->GetDistance().GetValue();
    m_bearingKnown = true;
    m_distanceKnown = true;
    m_grid.QuickSetText(kColBearing, row, Format("%8.4lf", m_bearing));
    m_grid.RedrawCell(kColBearing, row);
    std::string distance;
    if (m_grid.GetCellText(kColDistance, row, distance) == kDone && distance.empty()) {
        m_grid.QuickSetText(kColDistance, row, Format("%8.3lf", m_distance));
        m_grid.RedrawCell(kColDistance, row);
    }
}

void CAkLineEntry::CommitBearingCell(int row) {
    std::string text;
    m_grid.GetCellText(kColBearing, row, text);
    CommitBearing(row);
    double value = 0.0;
    if (text.empty() || !ParseBearing(text, value)) return;
    // A valid bearing leads on to the distance.
    m_errorState = kErrorNone;
    GoTo(kColDistance, row);
}

void CAkLineEntry::CommitDistanceCell(int row) {
    std::string text;
    m_grid.GetCellText(kColDistance, row, text);
    if (text.empty()) {
        // Only a distance typed or carried from the row above is repeated.
        if (m_distanceKnown && ReadStationIds(kReadBoth, row)) {
            m_grid.QuickSetText(kColDistance, row, Format("%.3lf", m_distance));
            m_grid.RedrawCell(kColDistance, row);
        }
        return;
    }
    double value = 0.0;
    if (ReadTypedNumber(text, value) && value >= 0.0) {
        m_distance = value;
        m_distanceKnown = true;
        m_grid.QuickSetText(kColDistance, row, Format("%8.3lf", m_distance));
        m_grid.RedrawCell(kColDistance, row);
        m_errorState = kErrorNone;
        GoTo(kAkColReference, row);
        return;
    }
    RefuseValue(kColDistance, row, "Invalid Distance !");
}

void CAkLineEntry::CommitReferenceCell(int row) {
    if (m_errorState == kErrorShown) {
        m_errorState = kErrorNone;
        return;
    }
    std::string text;
    m_grid.GetCellText(kAkColReference, row, text);
    if (text.empty()) {
        // The reference carries down from the row before.
        m_grid.QuickSetText(kAkColReference, row, Reference());
        m_grid.RedrawCell(kAkColReference, row);
        GoTo(kAkColReference, row);
        return;
    }
    if (m_skip != kSkipNone) {
        m_skip = kSkipNone;
        return;
    }
    CommitReference(row);
}

void CAkLineEntry::CommitArrowedReference(int row, int col, int toRow) {
    std::string text;
    if (row > LoadedCount() || m_grid.GetCellText(kAkColReference, row, text) != kDone ||
        text.empty())
        return;
    m_lastColumn = kAkColReference;
    m_currentRow = row;
    CommitReference(row);
    // The commit's own step to the next row's From gives way to the arrow;
    // a refusal keeps the cursor on the cell it names.
    if (m_grid.GetCurrentRow() == row + 1 && m_grid.GetCurrentCol() == kColFrom) GoTo(col, toRow);
}

// ---- CCompLineEntry ---------------------------------------------------------------

CCompLineEntry::CCompLineEntry(GridEngine& grid) : CAkLineEntry(grid) {}

std::unique_ptr<CCompLineEntry> CCompLineEntry::Create(GridEngine& grid) {
    auto entry = LayOut<CCompLineEntry>(grid, kCompGridMode, kCompWidths);
    entry->MarkReadOnlyCells();
    return entry;
}

void CCompLineEntry::LoadFieldBookLines() {
    MapObj* store = theMapObj();
    if (!store) return;
    for (const auto& [key, line] : store->GetLines())
        if (line && line->GetKind() > kLineObserved && line->GetKind() != kLinePO)
            m_lines[line->GetNumber()] = line.get();
}

int CCompLineEntry::ValidateRow(int row) {
    std::string text;
    if (m_grid.GetCellText(kAkColLineId, row, text) != kDone) return 0;
    const int number = m_grid.GetCellInt(kAkColLineId, row);
    if (number <= 0) return 0;
    std::string reference, bearing, distance;
    if (m_grid.GetCellText(kAkColReference, row, reference) != kDone ||
        m_grid.GetCellText(kColBearing, row, bearing) != kDone ||
        m_grid.GetCellText(kColDistance, row, distance) != kDone)
        return 0;
    const auto it = m_lines.find(number);
    if (it == m_lines.end() || !it->second) return 0;
    ReducedLine& line = *it->second;
    // Only the cells the surveyor changed here are written: the others
    // may show an older copy of the line. A value whose text is what the
    // line shows is left as stored.
    const bool referenceSet = CellEdited(kAkColReference, row);
    const bool bearingSet = CellEdited(kColBearing, row) &&
                            TrimmedText(bearing) != BearingText(line.GetBearing().GetValue());
    const bool distanceSet = CellEdited(kColDistance, row) &&
                             TrimmedText(distance) != DistanceText(line.GetDistance().GetValue());
    // The row is checked whole before anything is written: a refused cell
    // keeps the cursor and the line keeps every value.
    if (referenceSet && RefuseLongReference(row, reference)) return 0;
    double bearingValue = 0.0, metres = 0.0;
    if (bearingSet && !ParseBearing(bearing, bearingValue)) {
        CGridEntry::RefuseValue(kColBearing, row, "Invalid Bearing !");
        return 0;
    }
    if (distanceSet && !(ReadTypedNumber(distance, metres) && metres >= 0.0)) {
        CGridEntry::RefuseValue(kColDistance, row, "Invalid Distance !");
        return 0;
    }
    if (referenceSet) {
        if (!reference.empty()) {
            reference = UpperAscii(reference);
            m_grid.QuickSetText(kAkColReference, row, reference);
            m_grid.RedrawCell(kAkColReference, row);
            Reference() = reference;
        }
        line.SetFieldBookByName(reference);
    }
    if (bearingSet) line.SetBearing(bearingValue, kAnglePacked);
    if (distanceSet) line.SetDistance(metres, kMetre);
    theOutputDevice().SetStatusText("Line Stored !");
    Messages().Beep();
    NoteRowLoaded(row);
    return 1;
}

int CCompLineEntry::StorePendingRow(int row) {
    const auto it = m_lines.find(m_grid.GetCellInt(kAkColLineId, row));
    if (it != m_lines.end() && it->second && !LineInJob(*it->second)) return DropRowOfDeletedLine(row);
    return ValidateRow(row) == 1 ? kRowStored : kRowRefused;
}

void CCompLineEntry::CommitReference(int row) {
    const bool stored = ValidateRow(row) == 1;
    // Left for another row (a click or an arrow key): the cursor stays
    // where the user pointed, so typing goes into the cell shown.
    if (row != m_grid.GetCurrentRow()) return;
    if (stored) {
        const int next = row + 1;
        std::string text;
        if (m_grid.GetCellText(kAkColReference, next, text) == kDone && text.empty()) {
            m_grid.QuickSetText(kAkColReference, next, Reference());
            m_grid.RedrawCell(kAkColReference, next);
        }
        GoTo(kAkColReference, next);
    }
    // A refused row keeps the cursor on the cell refused.
}

void CCompLineEntry::CommitCell(int oldCol, int newCol, int oldRow, int newRow) {
    (void)newCol;
    m_currentRow = newRow;
    const bool typed = m_typing != 0 || m_walking;
    m_typing = 0;
    m_walking = false;
    if (oldCol == kColBearing || oldCol == kColDistance) {
        // A value is checked as it is typed or walked through; left with a
        // click or an arrow it waits for its row's check.
        if (typed) CheckValueCell(oldCol, oldRow);
        return;
    }
    if (oldCol != kAkColReference) return;
    std::string text;
    if (m_grid.GetCellText(kAkColReference, oldRow, text) != kDone) return;
    if (!text.empty()) {
        // The row left is the one the user edited.
        CommitReference(oldRow);
        return;
    }
    m_grid.QuickSetText(kAkColReference, oldRow, Reference());
    m_grid.RedrawCell(kAkColReference, oldRow);
    GoTo(kAkColReference, oldRow);
}

void CCompLineEntry::CheckValueCell(int col, int row) {
    // A value typed is told at once when refused, and keeps the cursor;
    // it is written with its row.
    if (row >= LoadedCount() || !CellEdited(col, row)) return;
    std::string text;
    m_grid.GetCellText(col, row, text);
    double value = 0.0;
    if (col == kColBearing && !ParseBearing(text, value))
        CGridEntry::RefuseValue(kColBearing, row, "Invalid Bearing !");
    else if (col == kColDistance && !(ReadTypedNumber(text, value) && value >= 0.0))
        CGridEntry::RefuseValue(kColDistance, row, "Invalid Distance !");
}

void CCompLineEntry::OnKeyDown(int key) {
    if (key == kGridKeyEnter || key == kGridKeyTab) m_walking = true;
    CAkLineEntry::OnKeyDown(key);
}

void CCompLineEntry::Refresh() {
    const int before = LoadedCount();
    int row = 0;
    for (ReducedLine* line : LinesInJob()) {
        ReadAkLineIntoBuffer(*line);
        WriteRow(row);
        NoteRowLoaded(row++);
    }
    // The rows of lines deleted elsewhere empty.
    EmptyRows(row, before);
    m_grid.RedrawAll();
}

void CCompLineEntry::PrintLines() { PrintRows(LoadedCount(), kCompPrintLastCol, "Lines Printed !"); }

namespace {

// The data-entry window builds these grids for the AK Line and CompLine
// Reference commands.
const bool g_akModesRegistered = [] {
    RegisterEntryGridMode(kEntryModeAkLines, [](GridEngine& grid) -> std::unique_ptr<CGridEntry> {
        return CAkLineEntry::Create(grid);
    });
    RegisterEntryGridMode(kEntryModeCompLines, [](GridEngine& grid) -> std::unique_ptr<CGridEntry> {
        return CCompLineEntry::Create(grid);
    });
    return true;
}();

}  // namespace
