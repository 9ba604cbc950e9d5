#include "entry/FBEntry.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "entry/MarkCodes.h"
#include "entry/SortKeys.h"
#include "entry/StationIds.h"
#include "model/BearingParser.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/Marker.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/TokenReader.h"
#include "model/Workspace.h"
#include "output/AllLineList.h"
#include "output/OutputDevice.h"
#include "output/ReportFiles.h"
#include "output/ReportViewers.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

constexpr int kSideHeadingWidth = 30;
// After each column, the column the entry flow goes to; -1 is the first
// column of the next row.
constexpr int kColumnOrder[kFBColumns] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1};
// A line's page as the job stores it.
constexpr int kMaxPage = 128;

struct FBColumn {
    const char* heading;
    int width;
    // The widest text the column must show whole, at any font.
    const char* holds;
};

constexpr FBColumn kFBLayout[kFBColumns - 2] = {
    {"Dari", 50, ""},    {"J.Tanda", 50, ""}, {"No.Batu", 50, ""},
    {"Ke", 50, ""},      {"J.Tanda", 50, ""}, {"No.Batu", 50, ""},
    {"Bering", 60, "359\xB0" "59'59\""}, {"Jarak", 60, ""},
};

std::string UpperCased(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return text;
}

std::string StoneText(const std::string& first, const std::string& second) {
    return second.empty() ? first : first + "/" + second;
}

// A station made for a row the job refused goes again; one that was
// there before stays.
void DropMadeStation(Station* station, bool made) {
    if (!made || !station) return;
    if (station->RemoveFromJob()) delete station;
}

}  // namespace

CFBEntry::CFBEntry(GridEngine& grid) : CLineEntry(grid) {
    m_col = {kFBColFrom, kFBColTo, kFBColBearing, kFBColDistance, kFBColLineId};
    m_mode = kFBModeEdit;
    m_page = 1;
    ClearRowRecord();
}

CFBEntry::~CFBEntry() = default;

std::unique_ptr<CFBEntry> CFBEntry::Create(GridEngine& grid, int8_t mode) {
    auto entry = std::make_unique<CFBEntry>(grid);
    entry->SetMode(mode);
    entry->AttachFieldBook();
    if (mode == kFBModeView)
        entry->LoadAllObservedLines();
    else
        entry->LoadFieldBookLines();
    grid.SetNumberRows(EntryRowCount(entry->LoadedCount()));
    grid.SetNumberCols(kFBColumns);
    const int16_t showPage = theWorkspace().GetShowPageEntry();
    for (int c = 0; c < kFBColPage; ++c) grid.QuickSetText(c, -1, kFBLayout[c].heading);
    if (mode == kFBModeView)
        grid.QuickSetText(kFBColPage, -1, "Buku");
    else
        grid.QuickSetText(kFBColPage, -1, showPage == 1 ? "Muka Surat" : "");
    grid.QuickSetText(kFBColLineId, -1, "Line ID");
    entry->LoadColours();
    grid.SetSideHeadingWidth(kSideHeadingWidth);
    for (int c = 0; c < kFBColPage; ++c) {
        grid.SetColWidth(c, kFBLayout[c].width);
        grid.SetColFitText(c, kFBLayout[c].holds);
    }
    const int pageWidth = mode == kFBModeView ? 100 : showPage != 0 ? 80 : 0;
    grid.SetColWidth(kFBColPage, pageWidth);
    grid.SetColHidden(kFBColPage, pageWidth == 0);
    // Hidden, its cells still hold the line numbers the grid reads back.
    grid.SetColWidth(kFBColLineId, 0);
    grid.SetColHidden(kFBColLineId, true);
    entry->Refresh();
    return entry;
}

// ---- Row buffer -----------------------------------------------------------------

void CFBEntry::ClearRowRecord() {
    CLineEntry::ClearRowRecord();
    m_fromMarkCode = 0;
    m_toMarkCode = 0;
}

void CFBEntry::AttachFieldBook() {
    if (!IsView()) CLineEntry::AttachFieldBook();
}

void CFBEntry::LoadAllObservedLines() {
    MapObj* store = theMapObj();
    if (!store) return;
    for (const auto& [key, line] : store->GetLines())
        if (line && line->GetKind() == kLineObserved) m_lines[line->GetNumber()] = line.get();
}

void CFBEntry::ReadLineIntoBuffer(const ReducedLine& line) {
    CLineEntry::ReadLineIntoBuffer(line);
    // A station without a mark shows no stones of the row read before.
    for (const End& end : {FromEnd(), ToEnd()}) {
        end.stone1->clear();
        end.stone2->clear();
    }
    const Station* stations[2] = {line.GetFromStation(), line.GetToStation()};
    const End ends[2] = {FromEnd(), ToEnd()};
    for (int i = 0; i < 2; ++i) {
        Marker* mark = stations[i] ? stations[i]->GetMarker() : nullptr;
        if (!mark) continue;
        *ends[i].code = mark->GetCode();
        *ends[i].stone1 = mark->GetUpperNumber();
        *ends[i].stone2 = mark->GetLowerNumber();
    }
    m_page = line.GetPage();
    if (IsView()) {
        line.GetFieldBookName(m_bookPageText);
        if (m_page > 0) m_bookPageText += Format("/%d", static_cast<int>(m_page));
    }
}

void CFBEntry::WriteRow(int row) {
    std::string fromMark, toMark;
    MarkTextFromCode(m_fromMarkCode, fromMark);
    MarkTextFromCode(m_toMarkCode, toMark);
    m_grid.QuickSetText(kFBColFrom, row, m_from);
    m_grid.QuickSetText(kFBColFromMark, row, fromMark);
    m_grid.QuickSetText(kFBColFromStone, row, StoneText(m_fromStone1, m_fromStone2));
    m_grid.QuickSetText(kFBColTo, row, m_to);
    m_grid.QuickSetText(kFBColToMark, row, toMark);
    m_grid.QuickSetText(kFBColToStone, row, StoneText(m_toStone1, m_toStone2));
    m_grid.QuickSetText(kFBColBearing, row, Format("%8.4lf", m_bearing));
    m_grid.QuickSetText(kFBColDistance, row, Format("%.3lf", m_distance));
    // A page of 0 shows nothing, so a row reused by sorting carries no
    // other line's page into an Update.
    if (IsView())
        m_grid.QuickSetText(kFBColPage, row, m_bookPageText);
    else
        m_grid.QuickSetText(kFBColPage, row, m_page > 0 ? Format("%d", int(m_page)) : "");
    m_grid.QuickSetText(kFBColLineId, row, Format("%d", m_lineId));
    m_lastMarkText = toMark;
}

void CFBEntry::ClearRowsFrom(int row) {
    const int rows = m_grid.GetNumberRows();
    for (int r = std::max(row, 0); r < rows; ++r)
        for (int c = kFBColFromMark; c <= kFBColLineId; ++c)
            if (c != kFBColPage) m_grid.QuickSetText(c, r, "");
}

int CFBEntry::ReadStationIds(int which, int row) {
    switch (which) {
        case kFBReadFrom: return CLineEntry::ReadStationIds(kReadFrom, row);
        case kFBReadTo: return CLineEntry::ReadStationIds(kReadTo, row);
        case kFBReadBoth: return CLineEntry::ReadStationIds(kReadBoth, row);
        default: return 0;
    }
}

// ---- Checks -------------------------------------------------------------------

void CFBEntry::SplitStone(const std::string& cell, std::string& first, std::string& second) {
    first.clear();
    second.clear();
    const std::string text = TrimmedText(cell);
    const size_t begin = text.find_first_not_of('/');
    if (begin == std::string::npos) return;
    const size_t slash = text.find('/', begin);
    if (slash == std::string::npos) {
        first = text.substr(begin);
        return;
    }
    first = text.substr(begin, slash - begin);
    second = text.substr(slash + 1);
}

int CFBEntry::ReadMark(int col, int row, int16_t& code) {
    code = 0;
    std::string text;
    m_grid.GetCellText(col, row, text);
    text = TrimmedText(text);
    if (text.empty()) return 1;
    if (!MarkCodeFromText(text, code)) return 0;
    m_lastMarkText = text;
    return 1;
}

const char* CFBEntry::StationIdRefusal(const std::string& id, bool from) const {
    // Region 23 numbers its stations from 1, as the line and PO layouts do.
    if (theWorkspace().GetRegionMode() == kRegion23) return LineIdRefusal(id, from, false);
    if (id.find('.') == std::string::npos) return nullptr;
    return from ? "Invalid From Station ID !" : "Invalid To Station ID !";
}

int CFBEntry::ValidateRow(int row) {
    ClearRowRecord();
    struct IdCheck {
        int col;
        std::string* target;
        const char* again;
        const char* invalid;
    };
    const IdCheck ids[] = {
        {kFBColFrom, &m_from, "Enter From Stn again !", "Invalid From Station ID !"},
        {kFBColTo, &m_to, "Enter To Stn again !", "Invalid To Station ID !"}};
    for (const IdCheck& id : ids) {
        if (m_grid.GetCellText(id.col, row, *id.target) != kDone || id.target->empty())
            return RefuseCell(row, id.col, id.again, "Error", false);
        *id.target = TypedStationId(*id.target);
        if (CFBEntry::StationIdRefusal(*id.target, id.col == kFBColFrom))
            return RefuseCell(row, id.col, id.invalid, "Warning", true);
    }
    if (SameIgnoringCase(m_from, m_to))
        return RefuseCell(row, kFBColFrom, "Cannot have same From & To Stn !", "Warning", true);
    if (!ReadRowValues(row)) return 0;

    for (const auto& [col, code] : {std::pair{kFBColFromMark, &m_fromMarkCode},
                                    std::pair{kFBColToMark, &m_toMarkCode}}) {
        // A refused mark keeps its text for the surveyor to mend.
        if (!ReadMark(col, row, *code))
            return RefuseCell(row, col, "Invalid Marker Type !", "Warning", false);
    }
    std::string text;
    for (const int col : {int(kFBColFromStone), int(kFBColToStone)}) {
        // A stone number typed is checked as its cell checks it.
        m_grid.GetCellText(col, row, text);
        if (StoneTyped(col, row) && !StoneFormatOk(text)) {
            m_errorState = kErrorShown;
            m_refused = {col, row, text};
            return RefuseCell(row, col, "Please Check The Batu Number\nFormat : 999/999", "Warning",
                              false);
        }
    }
    m_grid.GetCellText(kFBColFromStone, row, text);
    SplitStone(text, m_fromStone1, m_fromStone2);
    m_grid.GetCellText(kFBColToStone, row, text);
    SplitStone(text, m_toStone1, m_toStone2);

    // The job keeps pages 0 to 128: a page beyond would be lost on storing.
    // A page is digits only; "abc" is no page 0.
    m_grid.GetCellText(kFBColPage, row, text);
    int page = 0;
    if (!TrimmedText(text).empty() && !ReadTypedWholeNumber(text, kMaxPage, page)) {
        m_grid.Select(kFBColPage, row);
        return RefuseCell(row, kFBColPage, "Invalid Page", "Warning", true);
    }
    m_page = static_cast<uint16_t>(page);
    m_lineId = m_grid.GetCellInt(kFBColLineId, row);
    if (theWorkspace().GetRegionMode() != kRegion23) {
        m_from = UpperCased(m_from);
        m_to = UpperCased(m_to);
    }
    return 1;
}

bool CFBEntry::StoneFormatOk(const std::string& text) {
    if (text.empty()) return true;
    const size_t begin = text.find_first_not_of('/');
    const size_t slash = begin == std::string::npos ? begin : text.find('/', begin);
    return slash != std::string::npos && slash + 1 < text.size();
}

std::string CFBEntry::HeldStoneText(int stoneCol, int row) const {
    std::string id;
    m_grid.GetCellText(stoneCol - 2, row, id);
    const Station* station = FindStationOfId(id);
    Marker* mark = station ? station->GetMarker() : nullptr;
    return mark ? StoneText(mark->GetUpperNumber(), mark->GetLowerNumber()) : std::string();
}

bool CFBEntry::StoneTyped(int col, int row) const {
    std::string text;
    m_grid.GetCellText(col, row, text);
    // The stone number the job holds for the row's station, typed over by
    // nobody, is never checked: only what the surveyor typed is.
    return CellEdited(col, row) && TrimmedText(text) != HeldStoneText(col, row);
}

int CFBEntry::CheckStoneNumber(int col, int row) {
    // A refused stone number left again as it was is emptied: no number.
    if (LeftAsRefused(col, row)) {
        SetCell(col, row, "");
        m_refused = {};
        m_errorState = kErrorNone;
        return 1;
    }
    std::string text;
    m_grid.GetCellText(col, row, text);
    if (!StoneTyped(col, row) || StoneFormatOk(text)) return 1;
    Messages().MessageBox("Please Check The Batu Number\nFormat : 999/999", "Warning", MsgButtons::Ok,
                          MsgIcon::None);
    GoTo(col, row);
    m_errorState = kErrorShown;
    m_refused = {col, row, text};
    return 0;
}

// ---- Storing --------------------------------------------------------------------

void CFBEntry::NoteNewRow(bool refused) { m_skip = refused ? kSkipCommit : kSkipNone; }

void CFBEntry::TellLineMissing() {
    Messages().MessageBox("Line Not Found", "Info", MsgButtons::Ok, MsgIcon::None);
}

void CFBEntry::FillNewLine(ReducedLine& line) { line.SetPage(m_page); }

bool CFBEntry::MarkMatches(Station* station, const End& end) {
    Marker* mark = station ? station->GetMarker() : nullptr;
    if (!mark) return *end.code <= 0 && end.stone1->empty() && end.stone2->empty();
    return mark->GetCode() == *end.code && mark->GetUpperNumber() == *end.stone1 &&
           mark->GetLowerNumber() == *end.stone2;
}

void CFBEntry::WriteEnd(Station* station, const End& end, int stationCol, int row) {
    if (!station) return;
    const int markCol = stationCol + 1;
    const int stoneCol = stationCol + 2;
    // Once the station cell changed, the end's mark and stone number are
    // the new station's, written as shown (an empty cell is no order to
    // erase what the station has); otherwise each is written only where
    // the surveyor changed it.
    const bool stationChanged = CellEdited(stationCol, row);
    Marker* mark = station->GetMarker();
    const int16_t heldCode = mark ? mark->GetCode() : 0;
    const std::string heldUpper = mark ? mark->GetUpperNumber() : std::string();
    const std::string heldLower = mark ? mark->GetLowerNumber() : std::string();
    std::string heldMark;
    if (mark) MarkTextFromCode(heldCode, heldMark);
    std::string cellMark, cellStone;
    m_grid.GetCellText(markCol, row, cellMark);
    m_grid.GetCellText(stoneCol, row, cellStone);
    // A cell showing what the station holds orders nothing: a mark the
    // tables cannot show keeps its code.
    cellMark = TrimmedText(cellMark);
    cellStone = TrimmedText(cellStone);
    const bool newCode = (CellEdited(markCol, row) || (stationChanged && !cellMark.empty())) &&
                         !SameIgnoringCase(cellMark, heldMark);
    const bool newStone = (CellEdited(stoneCol, row) || (stationChanged && !cellStone.empty())) &&
                          cellStone != StoneText(heldUpper, heldLower);
    if (!newCode && !newStone) return;
    const int16_t code = newCode ? *end.code : heldCode;
    const std::string& upper = newStone ? *end.stone1 : heldUpper;
    const std::string& lower = newStone ? *end.stone2 : heldLower;
    std::string text;
    MarkTextFromCode(code, text);
    station->SetMarkerText(text, upper, lower);
    if (station->GetMarker() && station->GetMarker()->GetCode() != code)
        station->SetMarkerType(static_cast<uint8_t>(code));
}

int CFBEntry::RowMatchesLine(const ReducedLine& line) {
    if (!CLineEntry::RowMatchesLine(line)) return 0;
    if (!MarkMatches(line.GetFromStation(), FromEnd()) || !MarkMatches(line.GetToStation(), ToEnd()))
        return 0;
    return line.GetPage() == m_page ? 1 : 0;
}

Station* CFBEntry::FindStationOfId(const std::string& id) const {
    MapObj* store = theMapObj();
    if (!store) return nullptr;
    const std::string trimmed = TypedStationId(id);
    if (Station* station = store->FindStation(trimmed)) return station;
    // Stored ids are upper-cased outside region 23.
    if (theWorkspace().GetRegionMode() != kRegion23) return store->FindStation(UpperCased(trimmed));
    return nullptr;
}

int CFBEntry::CreateLine(int row) {
    MapObj* store = theMapObj();
    if (!store) return 0;
    const bool fromMade = !store->FindStation(m_from);
    const bool toMade = !store->FindStation(m_to);
    if (CLineEntry::CreateLine(row) != 1) {
        // The job refused the line: stations made for it go again.
        DropMadeStation(store->FindStation(m_from), fromMade);
        if (m_to != m_from) DropMadeStation(store->FindStation(m_to), toMade);
        return 0;
    }
    ReducedLine* stored = m_lines[m_lineId];
    // An end left without mark and stones keeps the mark its station has:
    // leaving the cells empty is no order to erase it.
    WriteEnd(stored->GetFromStation(), FromEnd(), kFBColFrom, row);
    WriteEnd(stored->GetToStation(), ToEnd(), kFBColTo, row);
    return 1;
}

int CFBEntry::UpdateExistingLine(ReducedLine& line) {
    MapObj* store = theMapObj();
    if (!store) return 0;
    const bool fromMade = !store->FindStation(m_from);
    const bool toMade = !store->FindStation(m_to);
    const uint8_t oldPage = line.GetPage();
    // A line keeps its page unless one is typed into its row.
    const int row = m_savingRow;
    if (CellEdited(kFBColPage, row)) line.SetPage(m_page);
    const int answer = CLineEntry::UpdateExistingLine(line);
    if (answer != 1) {
        // The line is back on its stations; those made for the row go.
        line.SetPage(oldPage);
        DropMadeStation(store->FindStation(m_from), fromMade);
        if (m_to != m_from) DropMadeStation(store->FindStation(m_to), toMade);
        return answer;
    }
    WriteEnd(line.GetFromStation(), FromEnd(), kFBColFrom, row);
    WriteEnd(line.GetToStation(), ToEnd(), kFBColTo, row);
    return 1;
}

// ---- Cell commits ---------------------------------------------------------------

void CFBEntry::SetCell(int col, int row, const std::string& text) {
    m_grid.QuickSetText(col, row, text);
    m_grid.RedrawCell(col, row);
}

void CFBEntry::ProposeTo(int row) {
    // A To the surveyor typed or chose stays as it is.
    if (!MayProposeTo(row)) return;
    // A new row proposes the station after From.
    if (m_from.empty() || m_grid.GetCellInt(kFBColLineId, row) != 0) return;
    if (!NextStationId(SortKeyFromName(m_from), m_to)) return;
    SetCell(kFBColTo, row, m_to);
}

void CFBEntry::CommitCell(int oldCol, int newCol, int oldRow, int newRow) {
    if (IsView()) return;
    // A mark handed back from a popup is the user's choice, not a move of
    // the cursor: the rules that pass moves by do not swallow it.
    if (m_chosenPopupItem > 0 && (oldCol == kFBColFromMark || oldCol == kFBColToMark)) {
        TakeMarkChoice(oldCol, oldRow);
        return;
    }
    if (!TakeCellChange(newCol, oldRow, newRow)) return;
    // A cell entered with the mouse is not committed unless typed into.
    if (m_clickFlag && !m_typing) {
        m_clickFlag = 0;
        return;
    }
    m_typing = 0;
    m_clickFlag = 0;
    // The cell checked is the one left, whichever row the cursor went to.
    const int row = oldRow;
    if (row > LoadedCount()) return;
    m_currentRow = row;
    switch (oldCol) {
        case kFBColFrom:
        case kFBColTo: CommitStation(oldCol, row); break;
        case kFBColFromMark:
        case kFBColToMark: CommitMark(oldCol, row); break;
        case kFBColFromStone:
        case kFBColToStone: CommitStone(oldCol, row); break;
        case kFBColBearing: CommitBearing(row); break;
        case kFBColDistance: CommitDistance(oldCol, oldRow, row); break;
        case kFBColPage: CommitPage(oldCol, oldRow, row); break;
        default: break;
    }
}

void CFBEntry::TakeMarkChoice(int col, int row) {
    m_lastColumn = col;
    m_currentRow = row;
    if (row <= LoadedCount()) {
        ApplyMenuMark();
        // The from mark moves on to To, the to mark to the bearing.
        MoveAfterColumn(col == kFBColFromMark ? kFBColFromStone : kFBColToStone);
    }
    m_chosenPopupItem = 0;
}

void CFBEntry::SettlePopup(int markCol, int row) {
    // A popup closed without a choice leaves the mark to the setting.
    const int16_t keep = theWorkspace().GetKeepDefaultMarker();
    std::string text;
    if ((keep == 1 || keep == 2) && m_grid.GetCellText(markCol, row, text) == kDone && text.empty())
        SetCell(markCol, row, keep == 1 ? theWorkspace().GetDefaultMarker() : m_lastMarkText);
    m_chosenPopupItem = 0;
}

void CFBEntry::CommitStation(int col, int row) {
    // An id the row would refuse is refused here: no station is looked up,
    // no mark asked and no To proposed from a bearing typed as a station.
    if (!CheckStationCell(col, row)) {
        // The mark and stone number shown went with the station the cell held.
        SetCell(col + 1, row, "");
        SetCell(col + 2, row, "");
        return;
    }
    // Every entry of a station cell is looked up, whatever was refused
    // before: the row's marks always belong to the station shown.
    if (FillFromStation(col, row) != 3 || theWorkspace().GetUserDefineMarker() == 1) return;
    MoveAfterColumn(col);
    // The popup is modal: a choice has been applied by now; one still
    // pending was closed without a choice.
    if (m_chosenPopupItem == kPopupPending) SettlePopup(col + 1, row);
    if (col == kFBColFrom) ProposeTo(row);
    GoTo(col == kFBColFrom ? kFBColTo : kFBColBearing, row);
}

void CFBEntry::CommitMark(int col, int row) {
    if (m_chosenPopupItem < 1) {
        std::string text;
        m_grid.GetCellText(col, row, text);
        text = TrimmedText(text);
        if (!text.empty()) {
            int16_t code = 0;
            if (!MarkCodeFromText(text, code)) {
                // The text stays for the surveyor to mend: an emptied cell
                // would be stored as no mark.
                Messages().MessageBox("Invalid Marker Type !", "Warning", MsgButtons::Ok,
                                      MsgIcon::None);
                GoTo(col, row);
                return;
            }
            m_lastMarkText = UpperCased(text);
            SetCell(col, row, m_lastMarkText);
        }
    } else {
        ApplyMenuMark();
    }
    MoveAfterColumn(col + 1);
}

void CFBEntry::CommitStone(int col, int row) {
    if (CheckStoneNumber(col, row) == 1) MoveAfterColumn(col);
}

void CFBEntry::CommitBearing(int row) {
    std::string text;
    m_grid.GetCellText(kFBColBearing, row, text);
    if (text.empty()) {
        // Only a bearing typed or carried from the row above is repeated.
        if (m_bearingKnown && ReadStationIds(kFBReadBoth, row))
            SetCell(kFBColBearing, row, Format("%8.4lf", m_bearing));
        return;
    }
    double value = 0.0;
    if (!ReadTypedBearing(text, value)) {
        RefuseValue(kFBColBearing, row, "Invalid Bearing !");
        return;
    }
    m_bearing = value;
    m_bearingKnown = true;
    SetCell(kFBColBearing, row, Format("%8.4lf", m_bearing));
    MoveAfterColumn(kFBColBearing);
}

void CFBEntry::CommitDistance(int oldCol, int oldRow, int row) {
    std::string text;
    m_grid.GetCellText(kFBColDistance, row, text);
    if (text.empty()) {
        if (m_distanceKnown && ReadStationIds(kFBReadBoth, row)) {
            SetCell(kFBColDistance, row, Format("%.3lf", m_distance));
            GoTo(oldCol, oldRow);
        }
        return;
    }
    double value = 0.0;
    if (!ReadTypedNumber(text, value) || !(value > 0.0)) {
        RefuseValue(kFBColDistance, row, "Invalid Distance !");
        return;
    }
    m_distance = value;
    m_distanceKnown = true;
    SetCell(kFBColDistance, row, Format("%.3lf", m_distance));
    if (m_skip == kSkipNone) {
        if (theWorkspace().GetShowPageEntry() == 0) {
            CommitRow(row);
        } else if (row >= LoadedCount()) {
            // Only the row being typed takes the page of the line before.
            std::string page;
            m_grid.GetCellText(kFBColPage, row, page);
            if (page.empty()) SetCell(kFBColPage, row, Format("%d", int(m_page)));
        }
    }
    m_skip = kSkipNone;
}

void CFBEntry::CommitPage(int oldCol, int oldRow, int row) {
    std::string text;
    m_grid.GetCellText(kFBColPage, row, text);
    // A stored line without a page keeps none.
    if (!text.empty() || row < LoadedCount()) {
        CommitRow(row);
        return;
    }
    if (!ReadStationIds(kFBReadBoth, row)) return;
    SetCell(kFBColPage, row, Format("%d", int(m_page)));
    GoTo(oldCol, oldRow);
}

// ---- Entry flow and marks -------------------------------------------------------

void CFBEntry::MoveAfterColumn(int index) {
    int next = kColumnOrder[index + 1];
    // The working row: the row of the cell left, or of the mark clicked.
    int row = m_currentRow;
    if (next == -1) {
        ++row;
        next = kColumnOrder[0];
    }
    m_currentRow = row;
    m_lastColumn = next;
    switch (next) {
        case kFBColFromMark:
        case kFBColToMark:
            SetCell(next, row, "");
            ShowMarkMenu(next, row);
            break;
        case kFBColTo:
            ProposeTo(row);
            GoTo(kFBColTo, row);
            break;
        case kFBColBearing: GoTo(kFBColBearing, row); break;
        default: break;
    }
}

void CFBEntry::ShowMarkMenu(int col, int row) {
    Messages().Beep();
    Messages().Beep();
    m_chosenPopupItem = 0;
    std::string station, mark;
    if (m_grid.GetCellText(col - 1, row, station) != kDone || station.empty()) return;
    if (m_grid.GetCellText(col, row, mark) != kDone || !mark.empty()) return;
    m_grid.EmptyMenu();
    for (const MarkMenuItem& item : MarkMenuItems(theWorkspace().GetRegionMode()))
        m_grid.AddMenuItem(item.id, item.menuText);
    // Modal: the window's command for the chosen item runs before the
    // popup's caller goes on; until then the popup is pending.
    m_chosenPopupItem = kPopupPending;
    const int chosen = m_grid.PopupMenuBeside(col, row);
    if (chosen == 0) return;
    m_chosenPopupItem = chosen;
    if (m_popupChosen)
        m_popupChosen(chosen);
    else
        TakeMarkChoice(col, row);
}

void CFBEntry::ApplyMenuMark() {
    theOutputDevice().SetStatusText("Select Marker");
    if (m_lastColumn != kFBColFromMark && m_lastColumn != kFBColToMark) return;
    // The working cell: the one the popup was offered for or the one
    // right-clicked, wherever the cursor is.
    if (m_currentRow > LoadedCount()) return;
    std::string text;
    if (!MarkTextFromMenuItem(m_chosenPopupItem, text)) return;
    SetCell(m_lastColumn, m_currentRow, text);
    // A mark chosen is the surveyor's, as a typed one.
    MarkCellTyped(m_lastColumn, m_currentRow);
    m_lastMarkText = text;
}

int CFBEntry::FillFromStation(int col, int row) {
    const int markCol = col + 1;
    const int stoneCol = col + 2;
    // The mark and stone number shown belong to the station the cell
    // held before: they go with it.
    SetCell(markCol, row, "");
    SetCell(stoneCol, row, "");
    if (!ReadStationIds(col == kFBColFrom ? kFBReadFrom : kFBReadTo, row)) return 3;
    if (col == kFBColTo) {
        std::string from;
        m_grid.GetCellText(kFBColFrom, row, from);
        if (SameIgnoringCase(TypedStationId(m_to), TypedStationId(from))) {
            Messages().MessageBox("Invalid Line ID !", "Warning", MsgButtons::Ok, MsgIcon::None);
            m_errorState = kErrorShown;
            GoTo(kFBColFrom, row);
            return 0;
        }
    }
    const Workspace& workspace = theWorkspace();
    Station* station = FindStationOfId(col == kFBColFrom ? m_from : m_to);
    Marker* mark = station ? station->GetMarker() : nullptr;
    if (!mark || mark->GetCode() == kNoMarkType) {
        // Only a station without a mark takes the default one, and only in
        // the row being typed: a stored line's station keeps no mark.
        if (workspace.GetUserDefineMarker() == 1 && row >= LoadedCount()) {
            if (workspace.GetKeepDefaultMarker() == 1)
                SetCell(markCol, row, workspace.GetDefaultMarker());
            else if (workspace.GetKeepDefaultMarker() == 2)
                SetCell(markCol, row, m_lastMarkText);
        }
        return 3;
    }
    std::string text;
    MarkTextFromCode(mark->GetCode(), text);
    SetCell(markCol, row, text);
    m_lastMarkText = text;
    const std::string upper = mark->GetUpperNumber();
    if (!upper.empty()) SetCell(stoneCol, row, StoneText(upper, mark->GetLowerNumber()));
    if (col == kFBColFrom) ProposeTo(row);
    GoTo(col + 3, row);
    return 1;
}

// ---- Notifications --------------------------------------------------------------

void CFBEntry::OnLClicked(int col, int row, bool down) {
    if (!down || col == kFBColLineId) return;
    // A click on another cell takes the cursor there: the cell it leaves
    // is committed only when something was typed into it.
    if (col == m_grid.GetCurrentCol() && row == m_grid.GetCurrentRow()) return;
    m_clickFlag = 1;
}

void CFBEntry::OnDClicked(int, int row) {
    if (!IsView()) {
        DeleteRowOnDoubleClick(row);
        return;
    }
    Frame().SetStatusText(0, Format("Row %d selected", row + 1));
    m_pickedRow = row;
}

void CFBEntry::OnTopHeadingClicked(int col, bool) {
    if (col == kFBColFrom) Messages().Beep(kBeepDefault);
    if (col == kFBColTo) Messages().Beep(kBeepStop);
}

void CFBEntry::OnTopHeadingDClicked(int col) { SortRows(col); }

void CFBEntry::OnKeyDown(int key) {
    CLineEntry::OnKeyDown(key);
    if (key == kGridKeyF12) UpdateLines();
}

void CFBEntry::OnCharDown(unsigned char ch) {
    if (IsView()) return;
    RedirectTyping();
    const int col = m_grid.GetCurrentCol();
    if (col == kFBColLineId) return;
    // Without user-defined marks the mark cells take the popup's only.
    if (theWorkspace().GetUserDefineMarker() == 0 && (col == kFBColFromMark || col == kFBColToMark))
        return;
    m_grid.StartEdit(ch);
    m_typing = 1;
}

void CFBEntry::OnGetCell(int col, int row, GridCell& cell) {
    // Text colours show only where the Text Colour command put them.
    const GridColour text = cell.m_textColour;
    CLineEntry::OnGetCell(col, row, cell);
    cell.m_textColour = text;
}

void CFBEntry::SetTextColour() {
    int c = 0;
    GridColour colour = 0;
    if (!ChooseColumnColour(1, c, colour)) return;
    // The rows of loaded lines take it; rows typed later keep the default.
    for (int r = 0; r < LoadedCount(); ++r) m_grid.QuickSetTextColor(c, r, colour);
    m_grid.RedrawCol(c);
}

bool CFBEntry::OnMenuStart(int col, int, GridSection section) {
    if (IsView()) return false;
    m_chosenPopupItem = 0;
    m_grid.EmptyMenu();
    if (section == kGridArea && (col == kFBColFromMark || col == kFBColToMark))
        for (const MarkMenuItem& item : MarkMenuItems(theWorkspace().GetRegionMode()))
            m_grid.AddMenuItem(item.id, item.menuText);
    return true;
}

void CFBEntry::OnMenuCommand(int col, int row, GridSection section, int item) {
    if (section != kGridArea || IsView()) return;
    if (col != kFBColFromMark && col != kFBColToMark) return;
    // The cell clicked is the working cell, wherever the cursor is.
    m_chosenPopupItem = item;
    if (col == kFBColFromMark) {
        TakeMarkChoice(col, row);
        return;
    }
    m_lastColumn = col;
    m_currentRow = row;
    ApplyMenuMark();
    m_chosenPopupItem = 0;
}

// ---- Refresh, printing and the listing ------------------------------------------

void CFBEntry::Refresh() {
    if (m_listingMode != kFBListingMode) {
        CLineEntry::Refresh();
        return;
    }
    // The listing rewrites the rows in line-number order as it goes.
    int row = 0;
    for (ReducedLine* line : LinesInJob()) {
        WriteListingLine(*line);
        ReadLineIntoBuffer(*line);
        WriteRow(row);
        NoteRowLoaded(row++);
    }
}

int CFBEntry::PrintLastColumn() const { return IsView() ? kFBColDistance : kFBColBearing; }

void CFBEntry::PrintLines() {
    if (theWorkspace().GetSurveyMode() != kSurveyMode2) {
        CLineEntry::PrintLines();
        return;
    }
    WriteListing();
}

void CFBEntry::WriteListing() {
    // Without the file (the user was warned) nothing is written and no
    // older listing is shown.
    if (OpenNumberedReport(kReportCodeLines) != kDone) return;
    m_listingMode = kFBListingMode;
    theOutputDevice().WriteInputHeading();
    Refresh();
    theOutputDevice().EndPage();
    m_listingMode = 0;
    const std::string path = ChooseReportFile(kReportCodeLines).path.string();
    if (CloseNumberedReport() != kDone) return;
    ShowTextFile(path);
}

void CFBEntry::WriteListingLine(const ReducedLine& line) {
    const LineEndTexts from = LineEndTextsOf(line.GetFromStation());
    const LineEndTexts to = LineEndTextsOf(line.GetToStation());
    std::string book;
    line.GetFieldBookName(book);
    theOutputDevice().WriteText(
        Format("          %-10s%-10s%-10s%-10s%-10s%-10s%-10.4lf%-10.3lf%-10s\r\n",
               line.GetFromName().c_str(), from.mark.c_str(), from.stone.c_str(),
               line.GetToName().c_str(), to.mark.c_str(), to.stone.c_str(),
               line.GetBearing().GetValue(), line.GetDistance().GetMetres(), book.c_str()));
}
