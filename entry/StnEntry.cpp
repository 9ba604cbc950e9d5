/*
 * Shows stations in a three-column grid with their mark and stone numbers, and writes edits back
 * to each station's marker. m_stations maps names to stations that the job's store owns. FillRows
 * sorts them by number and passes each through one shared row record; ValidateRow fills the same
 * record from the cells, and UpdateStation stores it. CommitCell drives editing: leaving the mark
 * cell tidies its text, leaving the stones cell stores the row. m_errorState carries a refusal or
 * a refresh over to the next commit.
 */
#include "entry/StnEntry.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "compute/Lot.h"
#include "entry/DataEntryView.h"
#include "entry/LineEntry.h"
#include "entry/MarkCodes.h"
#include "model/MapObj.h"
#include "model/Marker.h"
#include "model/RouteString.h"
#include "model/Station.h"
#include "model/StringList.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// Headings, widths and the clearing of rows all run over this count, so a new column needs an
// entry in both arrays.
constexpr int kStnGridCols = 3;
constexpr const char* kStnHeadings[kStnGridCols] = {"Station", "J.Tanda", "No.Batu"};
constexpr int kStnWidths[kStnGridCols] = {100, 120, 120};
constexpr int kStnSideHeadingWidth = 30;
// The grid modes the window stores in the grid.
constexpr int8_t kAllStationsGridMode = 3;
// RereadRows reads the mode back from the grid to run the same loader that Create chose.
constexpr int8_t kLotStationsGridMode = 4;

}  // namespace

CStnEntry::CStnEntry(GridEngine& grid) : CGridEntry(grid) {
    ClearRowRecord();
    m_pickedRow = -2;
}

// The map holds plain pointers, so clearing it frees no station.
CStnEntry::~CStnEntry() { m_stations.clear(); }

std::unique_ptr<CStnEntry> CStnEntry::Create(GridEngine& grid, bool lotStations) {
    auto entry = std::make_unique<CStnEntry>(grid);
    entry->SetMode(lotStations ? kLotStationsGridMode : kAllStationsGridMode);
    if (lotStations)
        entry->LoadLotStations();
    else
        entry->LoadAllStations();
    int rows = entry->LoadedCount();
    // An empty list still gives a working grid: after the message, kEntryMinRows blank rows stand
    // in for stations.
    if (rows == 0) {
        Messages().MessageBox("Lot Not Found !", "Warning", MsgButtons::Ok, MsgIcon::None);
        rows = kEntryMinRows;
    }
    // The size is set before Refresh, because ClearRowsFrom blanks rows up to the count the grid
    // reports.
    grid.SetNumberRows(rows);
    grid.SetNumberCols(kStnGridCols);
    // Row -1 is the top heading.
    for (int c = 0; c < kStnGridCols; ++c) grid.QuickSetText(c, -1, kStnHeadings[c]);
    entry->LoadColours();
    grid.SetSideHeadingWidth(kStnSideHeadingWidth);
    for (int c = 0; c < kStnGridCols; ++c) grid.SetColWidth(c, kStnWidths[c]);
    entry->Refresh();
    return entry;
}

// Loading and validating share this record, so both clear it first; otherwise a station without a
// marker would take over the code and numbers of the row handled before it.
void CStnEntry::ClearRowRecord() {
    m_name.clear();
    m_upper.clear();
    m_lower.clear();
    m_markCode = 0;
}

// Adds to m_stations without emptying it, so RereadRows swaps in an empty map before it calls a
// loader. With no store the map stays as it is.
void CStnEntry::LoadAllStations() {
    const MapObj* store = theMapObj();
    if (!store) return;
    for (const auto& [name, station] : store->GetStations())
        if (station) m_stations[station->GetName()] = station.get();
}

void CStnEntry::LoadLotStations() {
    const MapObj* store = theMapObj();
    if (!store) return;
    std::string route;
    for (const auto& [number, lot] : store->GetLots()) {
        if (!lot) continue;
        lot->GetRoute(route);
        StringList names;
        // A lot with an empty route is passed over; the lots after it
        // still count.
        if (!RouteString(route).SplitToList(names)) continue;
        // A station on the routes of several lots lands on the same map key and is listed once.
        // Names the store does not find are left out.
        for (const std::string& name : names)
            if (Station* station = store->FindStation(name)) m_stations[station->GetName()] = station;
    }
}

// ---- Rows ------------------------------------------------------------------------

void CStnEntry::ReadStationIntoBuffer(const Station& station) {
    ClearRowRecord();
    m_name = station.GetName();
    if (Marker* mark = station.GetMarker()) {
        m_markCode = mark->GetCode();
        mark->GetNumbers(m_upper, m_lower);
    }
}

void CStnEntry::WriteRow(int row) {
    // Writes the record, not the station, so the record must be filled first. Redrawing is left to
    // the caller.
    m_grid.QuickSetText(kStnColName, row, m_name);
    std::string text;
    MarkTextFromCode(m_markCode, text);
    m_grid.QuickSetText(kStnColMark, row, text);
    std::string stones;
    // Upper "12" and lower "34" show as "12/34", upper alone as "12". A lower number without an
    // upper one shows as an empty cell; KeepUnchangedParts brings it back when that cell was not
    // edited.
    if (!m_upper.empty()) {
        stones = m_upper;
        if (!m_lower.empty()) stones += "/" + m_lower;
    }
    m_grid.QuickSetText(kStnColStones, row, stones);
}

void CStnEntry::FillRows() {
    // The map runs in name order, which puts "10" before "2"; the keys 10 and 2 put them right.
    // "10A" also has key 10 and follows "10", while "B7" reads as 0.
    std::vector<std::pair<int, Station*>> keyed;
    keyed.reserve(m_stations.size());
    for (const auto& [name, station] : m_stations)
        if (station) keyed.emplace_back(std::atoi(name.c_str()), station);
    // Equal numbers keep name order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    int row = 0;
    for (const auto& [key, station] : keyed) {
        ReadStationIntoBuffer(*station);
        WriteRow(row);
        NoteRowLoaded(row++);
    }
    // The grid can have more rows than there are stations, so old text below the last one is
    // blanked as well.
    ClearRowsFrom(row);
    NoteRowsLoadedFrom(row);
}

void CStnEntry::Refresh() {
    FillRows();
    GoTo(kStnColName, LoadedCount());
    // kErrorRefreshed, set at the end, is used up by the next CommitCell, which returns at once if
    // the row changed. Leaving the refreshed position for another row therefore stores nothing.
    m_started = 1;
    m_grid.RedrawAll();
    m_errorState = kErrorRefreshed;
}

void CStnEntry::ClearRowsFrom(int row) {
    const int rows = m_grid.GetNumberRows();
    for (int r = std::max(row, 0); r < rows; ++r)
        for (int c = 0; c < kStnGridCols; ++c) m_grid.QuickSetText(c, r, "");
}

int CStnEntry::ReadStationIds(int which, int row) {
    (void)which;
    std::string text;
    // m_name changes only on success; a failed read or an empty cell gives 0 and keeps the former
    // name.
    if (m_grid.GetCellText(kStnColName, row, text) != kDone || text.empty()) return 0;
    m_name = text;
    return 1;
}

std::string CStnEntry::RowName(int row) const {
    std::string name;
    m_grid.GetCellText(kStnColName, row, name);
    return name;
}

Station* CStnEntry::RowStation(int row) const {
    // Rows stand in number order and the map in name order, so the station is found by the text of
    // the name cell, never by row index. An unlisted name gives null.
    const auto it = m_stations.find(RowName(row));
    return it == m_stations.end() ? nullptr : it->second;
}

std::string CStnEntry::ShownMarkText(const Station* station) {
    std::string text;
    if (station && station->GetMarker()) MarkTextFromCode(station->GetMarker()->GetCode(), text);
    return text;
}

bool CStnEntry::MarkCodeOfCell(const std::string& text, const Station* station,
                               int16_t& code) const {
    // An empty cell normally means code 0. If the station has a mark that shows as empty text, the
    // first test matches instead and its code is kept, so saving does not erase the mark.
    const std::string trimmed = TrimmedText(text);
    if (station && trimmed == ShownMarkText(station)) {
        // What the grid showed stands for the station's own mark, also one
        // the tables cannot show or would read as another code.
        code = station->GetMarker() ? station->GetMarker()->GetCode() : 0;
        return true;
    }
    code = 0;
    if (trimmed.empty()) return true;
    return MarkCodeFromText(trimmed, code) == kDone;
}

// ---- Checking and storing ------------------------------------------------------

int CStnEntry::ValidateRow(int row) {
    // The record is filled while the cells are checked, so after a refusal it is only partly set.
    // Callers go on with it only when the result is not 0.
    ClearRowRecord();
    auto refuse = [&](const char* text, const char* caption, int col) {
        Messages().MessageBox(text, caption, MsgButtons::Ok, MsgIcon::None);
        GoTo(col, row);
        return 0;
    };
    if (m_grid.GetCellText(kStnColName, row, m_name) != kDone || m_name.empty())
        return refuse("Enter Stn again !", "Error", kStnColName);
    // atoi reads leading digits: "12A" gives 12 and passes, "A12" and "0" give 0 and are refused.
    if (theWorkspace().GetRegionMode() == kRegion23 && std::atoi(m_name.c_str()) <= 0) {
        m_errorState = kErrorShown;
        return refuse("Invalid Station ID !", "Warning", kStnColName);
    }
    // A name outside the list is not refused here; its mark is judged by text alone. SaveRow and
    // StorePendingRow turn such a row away afterwards.
    const auto it = m_stations.find(m_name);
    const Station* station = it == m_stations.end() ? nullptr : it->second;
    std::string text;
    m_grid.GetCellText(kStnColMark, row, text);
    if (!MarkCodeOfCell(text, station, m_markCode)) {
        // The cell shows the station's mark again: an emptied cell would be
        // stored next as no mark.
        m_grid.QuickSetText(kStnColMark, row, ShownMarkText(station));
        m_grid.RedrawCell(kStnColMark, row);
        return refuse("Invalid Marker Type !", "Warning", kStnColMark);
    }
    m_grid.GetCellText(kStnColStones, row, text);
    const size_t slash = text.find('/');
    // Without a slash, find gives npos and the whole text becomes the upper number, the lower
    // staying empty from the clearing above. "12 / 34" gives "12" and "34"; later slashes stay in
    // the lower part.
    m_upper = TrimmedText(text.substr(0, slash));
    if (slash != std::string::npos) m_lower = TrimmedText(text.substr(slash + 1));
    return 1;
}

int CStnEntry::SaveRow(int row) {
    // A result of 1 means stored or nothing to store; 0 means refused or not listed.
    if (ValidateRow(row) != 1) return 0;
    // Set ahead of the GoTo below: the next CommitCell clears it and, if the row changes, does
    // nothing more.
    m_errorState = kErrorRefreshed;
    const auto it = m_stations.find(m_name);
    if (it == m_stations.end()) return 0;
    if (!it->second) {
        Messages().MessageBox("Stn Not Found", "Warning", MsgButtons::Ok, MsgIcon::None);
        m_grid.QuickSetText(kStnColName, row, m_name);
        return 0;
    }
    // A row as it was loaded holds nothing of the surveyor's to store.
    if (!RowEdited(row) || RowMatchesStation(*it->second)) {
        NoteRowLoaded(row);
        GoTo(kStnColName, row + 1);
        return 1;
    }
    KeepUnchangedParts(row, *it->second);
    // Compared a second time, because putting back the unedited parts can leave nothing to store;
    // the station is then not touched.
    const int updated = RowMatchesStation(*it->second) ? 1 : UpdateStation(*it->second);
    NoteRowLoaded(row);
    return updated;
}

// Takes the parts nobody edited from the station instead of the cell, whose text may not show them
// in full. With no upper number and lower "34" the stones cell is empty, so storing a new mark
// from the cells alone would lose the "34".
void CStnEntry::KeepUnchangedParts(int row, const Station& station) {
    Marker* mark = station.GetMarker();
    if (!CellEdited(kStnColMark, row)) m_markCode = mark ? mark->GetCode() : 0;
    if (!CellEdited(kStnColStones, row)) {
        m_upper.clear();
        m_lower.clear();
        if (mark) mark->GetNumbers(m_upper, m_lower);
    }
}

// Stores as SaveRow does, but without moving to the next row or setting kErrorRefreshed. A refusal
// by ValidateRow still shows its message and moves the cursor.
int CStnEntry::StorePendingRow(int row) {
    if (!ValidateRow(row)) return kRowRefused;
    const auto it = m_stations.find(m_name);
    if (it == m_stations.end() || !it->second) return kRowRefused;
    if (!RowMatchesStation(*it->second)) {
        KeepUnchangedParts(row, *it->second);
        if (!RowMatchesStation(*it->second)) UpdateStation(*it->second);
    }
    NoteRowLoaded(row);
    return kRowStored;
}

void CStnEntry::RereadRows() {
    // Stations added or taken away since the grid was filled are listed
    // as the job holds them now; a pending row keeps what was typed.
    std::map<std::string, Station*> listed;
    // Leaves m_stations empty for the loader and keeps the former list for the comparison.
    listed.swap(m_stations);
    if (GetMode() == kLotStationsGridMode)
        LoadLotStations();
    else
        LoadAllStations();
    // Names and pointers both count, so a station replaced by another object of the same name also
    // leads to a rebuild.
    if (listed == m_stations) {
        CGridEntry::RereadRows();
        return;
    }
    // The rows as listed before tell what is pending.
    listed.swap(m_stations);
    struct Pending {
        std::vector<std::string> texts;
        KeptRow kept;
    };
    // Keyed by name because row numbers shift: when station 5 is added, station 7 moves from row 3
    // to row 4 and its typed text must follow.
    std::map<std::string, Pending> pending;
    const int cols = m_grid.GetNumberCols();
    for (int row = 0; row < LoadedCount() && row < m_grid.GetNumberRows(); ++row) {
        if (!RowEdited(row)) continue;
        Pending& p = pending[RowName(row)];
        p.texts.resize(cols);
        for (int c = 0; c < cols; ++c) m_grid.GetCellText(c, row, p.texts[c]);
        if (const KeptRow* kept = KeptRowOf(row)) p.kept = *kept;
    }
    // From here on m_stations is the new list, which the row count and FillRows below work from.
    listed.swap(m_stations);
    // With no stations left the grid keeps its row count, and FillRows blanks the rows.
    if (LoadedCount() > 0) m_grid.SetNumberRows(LoadedCount());
    FillRows();
    for (int row = 0; row < LoadedCount(); ++row) {
        const auto it = pending.find(RowName(row));
        // Typed text comes back only under a name that is still listed.
        if (it == pending.end()) continue;
        for (int c = 0; c < cols; ++c) m_grid.QuickSetText(c, row, it->second.texts[c]);
        // FillRows has just noted this row as loaded. The earlier kept row goes back so that the
        // typed texts still count as pending.
        SetKeptRow(row, it->second.kept);
    }
    m_grid.RedrawAll();
}

// Drops what was typed in the row and shows the station's own values. When the name cell matches
// no listed station, the row is left alone and the result is false.
bool CStnEntry::ReloadRow(int row) {
    Station* station = RowStation(row);
    if (!station) return false;
    ReadStationIntoBuffer(*station);
    WriteRow(row);
    NoteRowLoaded(row);
    m_grid.RedrawRow(row);
    return true;
}

// Compares the station with the row record, not with the cells, so ValidateRow must have run. A
// missing marker equals code 0 with both numbers empty.
int CStnEntry::RowMatchesStation(const Station& station) const {
    Marker* mark = station.GetMarker();
    if (!mark) return m_markCode == 0 && m_upper.empty() && m_lower.empty() ? 1 : 0;
    std::string upper, lower;
    mark->GetNumbers(upper, lower);
    return mark->GetCode() == m_markCode && upper == m_upper && lower == m_lower ? 1 : 0;
}

int CStnEntry::UpdateStation(Station& station) {
    std::string text;
    MarkTextFromCode(m_markCode, text);
    station.ChangeMarkerText(text, m_upper, m_lower);
    // The mark class reads texts with its own table: the code the row
    // stands for is the one stored.
    Marker* mark = station.GetMarker();
    // The code must lie between 0 and 255 to pass through the cast unchanged.
    if (mark && mark->GetCode() != m_markCode) station.SetMarkerType(static_cast<uint8_t>(m_markCode));
    theOutputDevice().SetStatusText(Format("Station %s Updated !", station.GetName().c_str()));
    Messages().Beep();
    return 1;
}

void CStnEntry::PrintLines() {
    PrintRows(LoadedCount(), kStnColStones, "Station List Printed !");
}

// ---- The cell commit -----------------------------------------------------------

void CStnEntry::CommitCell(int oldCol, int newCol, int oldRow, int newRow) {
    // A commit within the same row clears the state and carries on; a change of row ends here.
    if (m_errorState == kErrorRefreshed) {
        m_errorState = kErrorNone;
        if (oldRow != newRow) return;
    }
    // Each flag silences one commit and is used up by it. An arrow move does so even after typing,
    // whereas a click gives way when something was typed, so that typed text is still committed.
    if (m_arrowMove) {
        m_arrowMove = 0;
        return;
    }
    if (m_clickFlag && !m_typing) {
        m_clickFlag = 0;
        return;
    }
    m_typing = 0;
    m_clickFlag = 0;
    if (newRow > LoadedCount()) return;
    m_workingColumn = newCol;
    m_workingRow = newRow;
    m_lastColumn = newCol;
    m_currentRow = newRow;
    // Both columns act on the row left.
    if (oldCol == kStnColMark) {
        CommitMarkCell(oldRow);
    } else if (oldCol == kStnColStones) {
        // Left in place (Enter on the last row) the row is stored all the
        // same; the cursor then stays.
        const bool moved = oldRow != newRow || oldCol != newCol;
        if (m_errorState == kErrorShown) {
            // A stone number refused and left again: the row's mark is
            // stored without one.
            m_grid.QuickSetText(kStnColStones, oldRow, "");
            m_grid.RedrawCell(kStnColStones, oldRow);
            // Reset before SaveRow, which sets the state itself; a reset afterwards would wipe its
            // kErrorRefreshed.
            m_errorState = kErrorNone;
            if (SaveRow(oldRow) != 1) return;
            theOutputDevice().SetStatusText(
                Format("Station %s stored without Batu Number !", m_name.c_str()));
            if (moved) GoTo(kStnColMark, m_grid.GetCurrentRow());
        } else if (CheckStones(oldRow) && SaveRow(oldRow) == 1 && moved) {
            // The row is read after SaveRow, which may already have moved the cursor one row down.
            GoTo(kStnColMark, m_grid.GetCurrentRow());
        }
    }
}

// Changes the cell and the record but not the station; the row is stored when the stones cell is
// left.
void CStnEntry::CommitMarkCell(int row) {
    std::string text;
    m_grid.GetCellText(kStnColMark, row, text);
    text = TrimmedText(text);
    const Station* station = RowStation(row);
    if (text.empty()) {
        // A mark the tables cannot show is not replaced by a default.
        if (station && station->GetMarker() && station->GetMarker()->GetCode() != 0 &&
            ShownMarkText(station).empty())
            return;
        const Workspace& workspace = theWorkspace();
        if (workspace.GetUserDefineMarker() == 0) return;
        // A keep setting of 1 fills in the workspace's default marker; other values repeat the
        // mark last typed and accepted in this grid, which is empty until there is one.
        const std::string fill =
            workspace.GetKeepDefaultMarker() == 1 ? workspace.GetDefaultMarker() : m_lastMarkText;
        m_grid.QuickSetText(kStnColMark, row, fill);
        m_grid.RedrawCell(kStnColMark, row);
        return;
    }
    // The text shown for the station stays as it stands.
    if (station && text == ShownMarkText(station)) return;
    int16_t code = 0;
    // Unreadable text stays in the cell and the cursor returns to it, without a message.
    if (MarkCodeFromText(text, code) != kDone) {
        GoTo(kStnColMark, row);
        return;
    }
    m_markCode = code;
    std::string shown;
    // The code is turned back into text, so the cell shows the table's form of the mark, not the
    // form typed.
    MarkTextFromCode(code, shown);
    m_grid.QuickSetText(kStnColMark, row, shown);
    m_grid.RedrawCell(kStnColMark, row);
    m_lastMarkText = shown;
}

bool CStnEntry::CheckStones(int row) {
    std::string text;
    m_grid.GetCellText(kStnColStones, row, text);
    if (text.empty()) return true;
    // What the job holds and nobody typed over is never refused: only a
    // stone number typed is checked.
    if (!CellEdited(kStnColStones, row)) return true;
    if (const Station* station = RowStation(row)) {
        std::string upper, lower;
        if (Marker* mark = station->GetMarker()) mark->GetNumbers(upper, lower);
        // Built the way WriteRow builds the cell text; the two must stay alike. It lets a lone
        // "12" be typed again when the station already holds it, though it has no slash.
        std::string held = upper;
        if (!upper.empty() && !lower.empty()) held += "/" + lower;
        if (TrimmedText(text) == held) return true;
    }
    const size_t slash = text.find('/');
    // Tests the place of the first slash: in "12/34" it is at 2, and 3 < 5 passes. "12/" fails as
    // 3 < 3, "/34" because the slash is at 0.
    if (slash != std::string::npos && slash > 0 && slash + 1 < text.size()) return true;
    Messages().MessageBox("Please Check The Batu Number\nFormat : 999/999", "Warning",
                          MsgButtons::Ok, MsgIcon::None);
    GoTo(kStnColStones, row);
    // Tells CommitCell that the number was refused once; leaving the cell again empties it and
    // stores the row without a number.
    m_errorState = kErrorShown;
    return false;
}

// ---- Notifications ---------------------------------------------------------------

void CStnEntry::OnHitBottom(int, int, int) {
    // The list is fixed: no rows are added.
    Messages().Beep();
    theOutputDevice().SetStatusText("Reached the end of the entry !");
}

void CStnEntry::OnLClicked(int col, int row, bool down) {
    // Acts on the press, not the release. The flag lets the next commit pass without effect unless
    // something is typed first.
    if (!down) return;
    std::string name;
    if (col == kStnColMark || col == kStnColStones ||
        (col == kStnColName && m_grid.GetCellText(kStnColName, row, name) == kDone && !name.empty()))
        m_clickFlag = 1;
}

void CStnEntry::OnTopHeadingClicked(int col, bool) {
    if (col >= 0 && col < kStnGridCols) Messages().Beep();
}

void CStnEntry::OnTopHeadingDClicked(int col) {
    if (col != kStnColName) return;
    // The rows are written again: what is pending is settled first.
    if (!SettleRows(kSettleAsk)) return;
    FillRows();
    theOutputDevice().SetStatusText("Stations sorted !");
}

void CStnEntry::OnKeyDown(int key) {
    if (key == kGridKeyF12)
        UpdateLines();
    else
        CGridEntry::OnKeyDown(key);
}

void CStnEntry::OnCharDown(unsigned char ch) {
    const int col = m_grid.GetCurrentCol();
    // Typing opens an edit in the mark and stones columns; in the name column it is ignored.
    if (m_grid.GetCurrentRow() > LoadedCount() || (col != kStnColMark && col != kStnColStones)) return;
    m_grid.StartEdit(ch);
    // Lets CommitCell act although the cell was reached by a click.
    m_typing = 1;
}

void CStnEntry::OnGetCell(int col, int row, GridCell& cell) {
    // The base fills the cell first, so that the alignment set next stands. Headings have negative
    // rows and keep the base's.
    CGridEntry::OnGetCell(col, row, cell);
    if (row >= 0 && col == kStnColName) cell.m_align = kGridAlignLeft;
}

bool CStnEntry::OnMenuStart(int col, int row, GridSection section) {
    (void)row;
    m_chosenPopupItem = 0;
    // Emptied before the column test, or a menu opened elsewhere would still offer the marks added
    // earlier.
    m_grid.EmptyMenu();
    if (section != kGridArea || col != kStnColMark) return true;
    for (const MarkMenuItem& item : MarkMenuItems(theWorkspace().GetRegionMode()))
        m_grid.AddMenuItem(item.id, item.menuText);
    return true;
}

void CStnEntry::OnMenuCommand(int col, int row, GridSection section, int item) {
    if (section != kGridArea) return;
    // ApplyMenuMark takes its item and row from these members, so they are set before the call.
    m_chosenPopupItem = item;
    m_workingColumn = col;
    m_workingRow = row;
    if (col == kStnColMark) ApplyMenuMark();
}

void CStnEntry::ApplyMenuMark() {
    std::string text;
    if (MarkTextFromMenuItem(m_chosenPopupItem, text) == kDone) {
        m_grid.QuickSetText(kStnColMark, m_workingRow, text);
        m_grid.RedrawCell(kStnColMark, m_workingRow);
        // A chosen mark is a change the row's commit takes.
        m_typing = 1;
        MarkCellTyped(kStnColMark, m_workingRow);
    }
    // Cleared whether or not the item gave a text, so one choice is not applied twice.
    m_chosenPopupItem = -1;
}

namespace {

// The data-entry window builds this grid for All Stations and Lot Stations.
const bool g_stationModesRegistered = [] {
    // The flag exists for its initialiser, which registers both modes during static
    // initialisation. The return type is spelt out because Create gives a pointer to the derived
    // class.
    RegisterEntryGridMode(kEntryModeAllStations, [](GridEngine& grid) -> std::unique_ptr<CGridEntry> {
        return CStnEntry::Create(grid, false);
    });
    RegisterEntryGridMode(kEntryModeLotStations, [](GridEngine& grid) -> std::unique_ptr<CGridEntry> {
        return CStnEntry::Create(grid, true);
    });
    return true;
}();

}  // namespace
