/*
 * Shows the observed lines of a field book as grid rows and stores edited rows in the job. The
 * Line ID cell ties a row to its line: its number is the key into m_lines, which only points at
 * lines the job's store owns. Loading fills m_lines, Refresh writes the rows from it, and SaveRow
 * or StorePendingRow leads to CreateLine for a new row or UpdateExistingLine for a loaded one.
 * Values pass between cells and lines through one shared row buffer (m_from, m_to, m_bearing,
 * m_distance), so it must hold the right row before a store.
 */
#include "entry/LineEntry.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "compute/LineUsers.h"
#include "entry/FieldBookDialogs.h"
#include "entry/SortKeys.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/ObservedLine.h"
#include "model/Workspace.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

constexpr int kLineGridCols = 5;
constexpr int kSideHeadingWidth = 30;

struct ColumnLayout {
    const char* heading;
    int width;
};

// The array index is the grid column number, so the order here is the order on screen.
constexpr ColumnLayout kLineColumns[kLineGridCols] = {
    {"Dari", 80}, {"Ke", 80}, {"Bering", 100}, {"Jarak", 100}, {"Line ID", 0}};

// The key of the line under `from`-`to`, when that key holds this line.
bool KeyHolds(const MapObj& store, const std::string& from, const std::string& to,
              const ReducedLine& line) {
    // The address is compared as well as the key, since a different line may by now be filed under
    // the same pair of names.
    const auto it = store.GetLines().find(from + "-" + to);
    return it != store.GetLines().end() && it->second.get() == &line;
}

}  // namespace

// Beyond kEntryMinRows lines, one extra row is added so that a new line can be typed below the
// last.
int EntryRowCount(int loaded) { return loaded <= kEntryMinRows ? kEntryMinRows : loaded + 1; }

CLineEntry::CLineEntry(GridEngine& grid) : CGridEntry(grid) {}

// Only the pointers go; the lines stay with the job.
CLineEntry::~CLineEntry() { m_lines.clear(); }

std::unique_ptr<CLineEntry> CLineEntry::Create(GridEngine& grid) {
    auto entry = std::make_unique<CLineEntry>(grid);
    entry->SetMode(kGridModeEditable);
    // The field book must be attached before the lines are read, because LoadFieldBookLines does
    // nothing without one. The lines in turn must be read before the rows can be counted.
    entry->AttachFieldBook();
    entry->LoadFieldBookLines();
    grid.SetNumberRows(EntryRowCount(entry->LoadedCount()));
    grid.SetNumberCols(kLineGridCols);
    for (int c = 0; c < kLineGridCols; ++c) grid.QuickSetText(c, -1, kLineColumns[c].heading);
    entry->LoadColours();
    grid.SetSideHeadingWidth(kSideHeadingWidth);
    for (int c = 0; c < kLineGridCols; ++c) {
        grid.SetColWidth(c, kLineColumns[c].width);
        // A width of 0 hides the column; its cells still hold the number.
        grid.SetColHidden(c, kLineColumns[c].width == 0);
    }
    entry->Refresh();
    return entry;
}

// A fresh row starts as an observed line. CreateLine copies this kind into the new line, and
// LoadFieldBookLines later picks lines by the same kind.
void CLineEntry::ClearRowRecord() {
    CGridEntry::ClearRowRecord();
    m_lineKind = kLineObserved;
}

// Adds to m_lines without emptying it, so a caller that reloads must clear the map first. Field
// books are matched by name, and keying by line number gives the rows their order.
void CLineEntry::LoadFieldBookLines() {
    MapObj* store = theMapObj();
    if (!store || !m_fieldBook) return;
    const std::string& name = m_fieldBook->GetName();
    std::string lineBook;
    for (const auto& [key, line] : store->GetLines()) {
        if (!line || line->GetKind() != kLineObserved) continue;
        line->GetFieldBookName(lineBook);
        if (lineBook == name) m_lines[line->GetNumber()] = line.get();
    }
}

int CLineEntry::SaveRow(int row) {
    std::string text;
    if (m_grid.GetCellText(LineIdColumn(), row, text) != kDone) return 0;
    // Rows below LoadedCount() stand for lines the job already had; from there on a row has no
    // line yet and one must be created.
    if (row >= LoadedCount()) return SaveNewRow(row);
    // Only a stored change returns 1. An unchanged row sends the cursor to the next row, a refused
    // change sends it back to the start of the same row, and the other results move nothing here.
    switch (StoreRowLine(row, true)) {
        case kRowStored: return 1;
        case kRowUnchanged: GoTo(m_col.from, row + 1); return 0;
        case kRowNotUpdated: GoTo(m_col.from, row); return 0;
        default: return 0;
    }
}

int CLineEntry::SaveNewRow(int row) {
    NoteNewRow(false);
    if (CreateLine(row) == 1) {
        NoteRowLoaded(row);
        return 1;
    }
    // After a refusal the row counts as new again, so the surveyor can correct it and the next
    // save tries CreateLine once more.
    NoteNewRow(true);
    GoTo(m_col.from, row);
    return 0;
}

// Expects the row's values in the shared buffer already. `walking` is true from SaveRow and false
// from StorePendingRow; without the walk the row is reloaded after the store, so its cells show
// the line's own values rather than the typed text.
int CLineEntry::StoreRowLine(int row, bool walking) {
    const auto it = m_lines.find(m_grid.GetCellInt(LineIdColumn(), row));
    if (it == m_lines.end() || !it->second) {
        TellLineMissing();
        return kRowRefused;
    }
    ReducedLine& line = *it->second;
    if (!LineInJob(line)) return DropRowOfDeletedLine(row);
    // A row as it was loaded holds nothing of the surveyor's to store,
    // whatever the job holds now.
    if (!RowEdited(row) || RowMatchesLine(line)) {
        if (walking)
            NoteRowLoaded(row);
        else
            ReloadRow(row);
        return kRowUnchanged;
    }
    // Outside the walk the cursor stays where the surveyor put it: no
    // cell change of the grid's own follows to take up a skip.
    const uint8_t skip = m_skip;
    // UpdateExistingLine gets no row argument and reads this field to ask which cells were edited;
    // -1 means no row is being saved.
    m_savingRow = row;
    const int updated = UpdateExistingLine(line);
    m_savingRow = -1;
    if (!walking) m_skip = skip;
    // The row shows what the job keeps: a refused change is gone from it.
    if (updated != 1) {
        ReloadRow(row);
        return kRowNotUpdated;
    }
    if (walking)
        NoteRowLoaded(row);
    else
        ReloadRow(row);
    return kRowStored;
}

// A read-only grid has nothing to store, so it reports success and lets the caller go on.
// Otherwise a row must pass validation before either store path is tried.
int CLineEntry::StorePendingRow(int row) {
    if (m_mode == kGridModeReadOnly) return kRowStored;
    if (!ValidateRow(row)) return kRowRefused;
    if (row < LoadedCount()) return StoreRowLine(row, false);
    // A new row is stored whole, or the cursor stays on it.
    if (SaveNewRow(row) != 1) return kRowRefused;
    PrepareNextRow(row);
    return kRowStored;
}

// Copies the line into the shared buffer and from there into the cells, so typed values still in
// the buffer are lost. When the row has no line it returns false and changes nothing.
bool CLineEntry::ReloadRow(int row) {
    if (row < 0 || row >= LoadedCount()) return false;
    const auto it = m_lines.find(m_grid.GetCellInt(LineIdColumn(), row));
    if (it == m_lines.end() || !it->second) return false;
    ReadLineIntoBuffer(*it->second);
    WriteRow(row);
    NoteRowLoaded(row);
    m_grid.RedrawRow(row);
    return true;
}

void CLineEntry::RereadRows() {
    // Runs from the last row up because DropRow moves the later rows up by one. Going down,
    // dropping row 3 would turn row 4 into row 3, and the loop would step over it.
    for (int row = std::min(LoadedCount(), m_grid.GetNumberRows()) - 1; row >= 0; --row) {
        const auto it = m_lines.find(m_grid.GetCellInt(LineIdColumn(), row));
        // An edited row is kept even though its line is gone, so typing does not vanish unasked;
        // StoreRowLine reports the loss when the row is stored.
        if (it != m_lines.end() && it->second && !LineInJob(*it->second) && !RowEdited(row))
            DropRow(row);
    }
    CGridEntry::RereadRows();
}

// A line may be filed in either direction: one from 12 to 15 counts as present under "12-15" or
// "15-12", provided that key holds this very object.
bool CLineEntry::LineInJob(const ReducedLine& line) {
    const MapObj* store = theMapObj();
    if (!store) return false;
    return KeyHolds(*store, line.GetFromName(), line.GetToName(), line) ||
           KeyHolds(*store, line.GetToName(), line.GetFromName(), line);
}

// Also prunes m_lines: entries whose line has left the job are erased on the way, so the map may
// be smaller afterwards. Null entries stay in the map but are not returned.
std::vector<ReducedLine*> CLineEntry::LinesInJob() {
    std::vector<ReducedLine*> lines;
    lines.reserve(m_lines.size());
    // The map walks its lines in line-number order.
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (it->second && !LineInJob(*it->second)) {
            it = m_lines.erase(it);
            continue;
        }
        if (it->second) lines.push_back(it->second);
        ++it;
    }
    return lines;
}

// Clears rows from `first` up to but not including `last`, clipped to the grid. Each is noted as
// loaded so that the emptied cells do not pass for edits.
void CLineEntry::EmptyRows(int first, int last) {
    const int cols = m_grid.GetNumberCols();
    for (int row = std::max(first, 0); row < last && row < m_grid.GetNumberRows(); ++row) {
        for (int c = 0; c < cols; ++c) m_grid.QuickSetText(c, row, "");
        NoteRowLoaded(row);
    }
}

void CLineEntry::DropRow(int row) {
    // The number has to be read before the grid row is deleted; afterwards the same index would
    // name the next row's line.
    m_lines.erase(m_grid.GetCellInt(LineIdColumn(), row));
    m_grid.DeleteRow(row);
    ForgetRow(row);
    m_grid.RedrawAll();
}

int CLineEntry::DropRowOfDeletedLine(int row) {
    Messages().MessageBox("Line Not Found", "Info", MsgButtons::Ok, MsgIcon::None);
    DropRow(row);
    return kRowGone;
}

int CLineEntry::RowMatchesLine(const ReducedLine& line) {
    // Direction matters here: a row changed from 12-15 to 15-12 counts as different, although
    // LineInJob accepts both orders.
    if (m_from != line.GetFromName() || m_to != line.GetToName()) return 0;
    // A value whose cell shows the stored value is unchanged, whatever
    // digits the line keeps beyond those shown.
    const bool bearing = BearingUnchanged(line) || m_bearing == line.GetBearing().GetValue();
    const bool distance = DistanceUnchanged(line) || m_distance == line.GetDistance().GetValue();
    return bearing && distance ? 1 : 0;
}

int CLineEntry::CreateLine(int row) {
    JobInfo* job = theWorkspace().GetJobInfo();
    if (!job || !theMapObj()) return 0;
    auto line = std::make_unique<ObservedLine>();
    line->SetFromStationText(m_from);
    line->SetToStationText(m_to);
    line->SetBearing(m_bearing, kAnglePacked);
    line->SetDistance(m_distance, job->GetDistanceUnit());
    line->SetKind(m_lineKind);
    // The job's counter moves on only after the line is stored. With 41 as the last number the
    // line gets 42, and if it is refused, 42 is still free for the next attempt.
    const int32_t number = job->GetLastLineNumber() + 1;
    line->SetNumber(number);
    m_lineId = number;
    line->SetFieldBook(m_fieldBook);
    FillNewLine(*line);
    // A refused line is the grid's to drop.
    if (!line->StoreInJob()) return 0;
    // The job's store owns the line from here, so the unique_ptr must let go or the line would be
    // destroyed twice.
    ReducedLine* stored = line.release();
    Messages().Beep();
    m_lines[number] = stored;
    job->NextLineNumber();
    // With the number in its cell, later saves and deletes of this row can find the line in
    // m_lines.
    m_grid.QuickSetText(m_col.lineId, row, Format("%d", number));
    m_grid.RedrawCell(m_col.lineId, row);
    return 1;
}

// Changes the line in place first and then asks the job to accept it, so the old names, bearing
// and distance are copied beforehand for undoing a refusal. Returns 1 when the job took the change
// and 0 otherwise.
int CLineEntry::UpdateExistingLine(ReducedLine& line) {
    MapObj* store = theMapObj();
    JobInfo* job = theWorkspace().GetJobInfo();
    if (!store || !job) return 0;
    const std::string oldFrom = line.GetFromName();
    const std::string oldTo = line.GetToName();
    const Angle oldBearing = line.GetBearing();
    const Length oldDistance = line.GetDistance();

    // Only the cells the surveyor changed are written: the others may show
    // an older copy of the line.
    const int row = m_savingRow;
    // Both names are written when either cell was edited, because the pair together forms the
    // line's key.
    if (CellEdited(m_col.from, row) || CellEdited(m_col.to, row)) {
        line.SetFromStationText(m_from);
        line.SetToStationText(m_to);
    }
    // Values the user left as shown keep their digits and unit.
    if (CellEdited(m_col.bearing, row) && !BearingUnchanged(line))
        line.SetBearing(m_bearing, kAnglePacked);
    if (CellEdited(m_col.distance, row) && !DistanceUnchanged(line))
        line.SetDistance(m_distance, job->GetDistanceUnit());
    line.SetKind(m_lineKind);
    line.SetFieldBook(m_fieldBook);
    const int16_t result = line.UpdateInJob();
    // Set before the result is examined, so it holds after a refusal too; StoreRowLine puts the
    // earlier value back when it is not walking.
    m_skip = kSkipNextChange;
    if (result == kFailed) {
        // The new pair belongs to another line: the stored line stays as
        // it was.
        line.SetFromStationText(oldFrom);
        line.SetToStationText(oldTo);
        // The saved objects are copied back whole instead of going through SetBearing and
        // SetDistance, which would convert from packed degrees and the job's unit.
        line.EditBearing() = oldBearing;
        line.EditDistance() = oldDistance;
        return 0;
    }
    const auto it = m_lines.find(line.GetNumber());
    if (it != m_lines.end()) it->second = &line;
    if (result == kLineFiledNew) {
        if (m_from == oldFrom && m_to == oldTo) return 1;
        // The line now lives under its new key only.
        if (KeyHolds(*store, oldFrom, oldTo, line))
            store->RemoveLineKey(oldFrom, oldTo);
        else if (KeyHolds(*store, oldTo, oldFrom, line))
            store->RemoveLineKey(oldTo, oldFrom);
        // Taking the old key out also took its number out of the index.
        line.AddToJob();
    }
    Messages().Beep();
    return 1;
}

void CLineEntry::DeleteSelectedRow() {
    if (m_mode == kGridModeReadOnly || m_pickedRow < 0) return;
    std::string text;
    if (m_grid.GetCellText(LineIdColumn(), m_pickedRow, text) != kDone) return;
    // Read before DeleteRow, since the number is the only link from the row to its line.
    const int number = m_grid.GetCellInt(LineIdColumn(), m_pickedRow);
    m_grid.DeleteRow(m_pickedRow);
    ForgetRow(m_pickedRow);
    m_grid.ClearSelections();
    // A row past the loaded ones with no number was never stored, so removing it from the grid is
    // all there is to do.
    if (number == 0 && m_pickedRow >= LoadedCount()) {
        // A negative value means no row is picked, so a repeated call returns at the top.
        m_pickedRow = -2;
        return;
    }
    m_pickedRow = -2;
    const auto it = m_lines.find(number);
    if (it == m_lines.end() || !it->second) {
        // An entry without its line is always a note.
        const char* caption = it == m_lines.end() ? DeleteNotFoundCaption() : "Note";
        Messages().MessageBox("Line Not Found", caption, MsgButtons::Ok, MsgIcon::None);
        return;
    }
    ReducedLine* line = it->second;
    line->SetKind(kLineNotValid);
    line->AddToJob();
    Messages().Beep();
    // The map entry is erased before the store deletes the line, so m_lines never points at a
    // deleted one; the local pointer serves for the last call.
    m_lines.erase(it);
    if (MapObj* store = theMapObj()) store->DeleteLine(line);
    Frame().SetStatusText(0, "Line Deleted");
}

std::string CLineEntry::DeleteQuestion(int row) const {
    const auto it = m_lines.find(m_grid.GetCellInt(LineIdColumn(), row));
    if (row < LoadedCount() && it != m_lines.end() && it->second) {
        const ReducedLine& line = *it->second;
        const std::vector<std::string> users =
            DefinitionsUsingLine(line.GetFromName(), line.GetToName());
        if (!users.empty())
            return Format("Line %s - %s is used by %s. Delete ?", line.GetFromName().c_str(),
                          line.GetToName().c_str(), JoinDefinitionNames(users).c_str());
    }
    return CGridEntry::DeleteQuestion(row);
}

void CLineEntry::Refresh() {
    int row = 0;
    for (ReducedLine* line : LinesInJob()) {
        ReadLineIntoBuffer(*line);
        WriteRow(row);
        NoteRowLoaded(row++);
    }
    m_lastColumn = 0;
    // The last row written, or -1 when there are no lines.
    m_currentRow = row - 1;
    // The first call finds a newly sized grid with nothing to clear. Later calls may write fewer
    // rows than before: if five shrink to three, rows from index 3 on still show old lines and
    // must be emptied.
    if (!m_started)
        m_started = 1;
    else
        ClearRowsFrom(row);
    NoteRowsLoadedFrom(row);
    m_grid.RedrawAll();
    m_errorState = kErrorRefreshed;
}

// Sorts only by the two station columns and ignores the rest. Just the rows are rearranged;
// m_lines keeps its number order, so the next Refresh undoes the sort.
void CLineEntry::SortByColumn(int column) {
    if (column != m_col.from && column != m_col.to) return;
    struct Keyed {
        int32_t first;
        int32_t second;
        ReducedLine* line;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(m_lines.size());
    for (ReducedLine* line : LinesInJob()) {
        const int32_t from = SortKeyFromName(line->GetFromName());
        const int32_t to = SortKeyFromName(line->GetToName());
        keyed.push_back(column == m_col.from ? Keyed{from, to, line} : Keyed{to, from, line});
    }
    // Ties keep line-number order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    int nextRow = 0;
    std::vector<ReducedLine*> group;
    // Each pass takes one run of equal first keys, so keys 3, 3, 7 give a group of two and a group
    // of one. The inner loop always takes at least one line, which keeps the outer loop moving.
    for (size_t i = 0; i < keyed.size();) {
        group.clear();
        const int32_t key = keyed[i].first;
        for (; i < keyed.size() && keyed[i].first == key; ++i) group.push_back(keyed[i].line);
        WriteSortedGroup(group, nextRow);
    }
    ClearRowsFrom(nextRow);
    NoteRowsLoadedFrom(nextRow);
    m_grid.RedrawAll();
    GoTo(m_col.from, nextRow);
}

// `nextRow` is advanced past the rows written, so the next group continues directly below.
void CLineEntry::WriteSortedGroup(const std::vector<ReducedLine*>& items, int& nextRow) {
    for (ReducedLine* line : items) {
        ReadLineIntoBuffer(*line);
        WriteRow(nextRow);
        NoteRowLoaded(nextRow++);
    }
}

void CLineEntry::ChangeFieldBookNumber() {
    // The rows are read again from the job: what is pending is settled
    // first.
    if (!SettleRows(kSettleAsk)) return;
    ChangeFieldBookChoice choice;
    if (!TheEntryDialogs().RunChangeFieldBookNo(choice) || !choice.m_fieldBook) return;
    // The dialog counts rows from 1.
    for (int row = choice.m_fromRow - 1; row <= choice.m_toRow - 1; ++row) {
        const auto it = m_lines.find(m_grid.GetCellInt(m_col.lineId, row));
        if (it == m_lines.end() || !it->second) break;
        it->second->SetFieldBook(choice.m_fieldBook);
        it->second->AddToJob();
    }
    // The loaders only add to the map, so without this the lines just moved to another field book
    // would still be listed.
    ClearLineMap();
    if (m_mode == kGridModeReadOnly)
        LoadAllObservedLines();
    else
        LoadFieldBookLines();
    const int rows = m_grid.GetNumberRows();
    for (int row = 0; row < rows; ++row) m_grid.QuickSetText(m_col.from, row, "");
    Refresh();
}
