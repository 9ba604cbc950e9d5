#include "entry/POEntry.h"

#include <algorithm>

#include "entry/DataEntryView.h"
#include "entry/StationIds.h"
#include "model/BearingParser.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/POLine.h"
#include "model/TokenReader.h"
#include "model/Workspace.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

struct POColumn {
    const char* heading;
    int width;
};

constexpr POColumn kPOLayout[kPOColumns] = {{"Dari", 60},  {"Ke", 60},        {"Bering", 80},
                                            {"Jarak", 80}, {"CP Number", 80}, {"Line ID", 0}};
// Rows kept beyond the PO lines before a move past the bottom stops
// growing the grid.
constexpr int kPOSpareRows = 2;

bool ParsePackedBearing(const std::string& text, double& value) {
    return ReadTypedBearing(text, value);
}

// A number that is not negative: a PO distance may be 0.
bool ParseDistance(const std::string& text, double& value) {
    return ReadTypedNumber(text, value) && value >= 0.0;
}

}  // namespace

CPOEntry::CPOEntry(GridEngine& grid) : CFBEntry(grid) {
    m_col = {kColFrom, kColTo, kColBearing, kColDistance, kPOColLineId};
    ClearRowRecord();
    m_pickedRow = -2;
    m_errorState = kErrorNone;
    m_skip = kSkipNone;
    m_arrowMove = 0;
    m_clickFlag = 0;
}

CPOEntry::~CPOEntry() {
    m_lines.clear();
    m_cpNumber.clear();
}

std::unique_ptr<CPOEntry> CPOEntry::Create(GridEngine& grid) {
    auto entry = std::make_unique<CPOEntry>(grid);
    entry->LoadFieldBookLines();
    grid.SetNumberRows(EntryRowCount(entry->LoadedCount()));
    grid.SetNumberCols(kPOColumns);
    // The colours come before the headings here; the side heading keeps
    // the grid's default width.
    entry->LoadColours();
    for (int c = 0; c < kPOColumns; ++c) grid.QuickSetText(c, -1, kPOLayout[c].heading);
    for (int c = 0; c < kPOColumns; ++c) {
        grid.SetColWidth(c, kPOLayout[c].width);
        // A width of 0 hides the line numbers the grid still reads back.
        grid.SetColHidden(c, kPOLayout[c].width == 0);
    }
    entry->Refresh();
    return entry;
}

// ---- Row buffer -----------------------------------------------------------------

void CPOEntry::ClearRowRecord() {
    CFBEntry::ClearRowRecord();
    m_cpNumber.clear();
    m_lineKind = kLinePO;
}

void CPOEntry::LoadFieldBookLines() {
    MapObj* store = theMapObj();
    if (!store) return;
    for (const auto& [key, line] : store->GetLines())
        if (line && line->GetKind() == kLinePO) m_lines[line->GetNumber()] = line.get();
}

void CPOEntry::ReadLineIntoBuffer(const ReducedLine& line) {
    CGridEntry::ReadLineIntoBuffer(line);
    line.GetFieldBookName(m_cpNumber);
}

void CPOEntry::WriteRow(int row) {
    m_grid.QuickSetText(kColFrom, row, m_from);
    m_grid.QuickSetText(kColTo, row, m_to);
    m_grid.QuickSetText(kColBearing, row, Format("%8.4lf", m_bearing));
    m_grid.QuickSetText(kColDistance, row, Format("%.3lf", m_distance));
    m_grid.QuickSetText(kPOColCpNumber, row, m_cpNumber);
    m_grid.QuickSetText(kPOColLineId, row, Format("%d", m_lineId));
}

void CPOEntry::ClearRowsFrom(int row) {
    const int rows = m_grid.GetNumberRows();
    for (int r = std::max(row, 0); r < rows; ++r)
        for (int c = kColTo; c <= kPOColLineId; ++c) m_grid.QuickSetText(c, r, "");
}

// ---- Checks and storing ---------------------------------------------------------

int CPOEntry::RefuseValue(int row, int col, const char* text) {
    m_grid.Select(col, row);
    return RefuseCell(row, col, text, "Warning", false);
}

const char* CPOEntry::StationIdRefusal(const std::string& id, bool from) const {
    // A PO line names stations a field book of the job can book: numbered,
    // without a decimal point ("45.0001" is a bearing typed in the wrong
    // cell).
    return LineIdRefusal(id, from, false);
}

int CPOEntry::ValidateRow(int row) {
    ClearRowRecord();
    struct IdCheck {
        int col;
        std::string* target;
        const char* again;
        const char* invalid;
    };
    const IdCheck ids[] = {{kColFrom, &m_from, "Enter From Stn again !", "Invalid From Station ID !"},
                           {kColTo, &m_to, "Enter To Stn again !", "Invalid To Station ID !"}};
    for (const IdCheck& id : ids) {
        if (m_grid.GetCellText(id.col, row, *id.target) != kDone)
            return RefuseCell(row, id.col, id.again, "Error", false);
        if (id.target->empty()) return 0;
        *id.target = TypedStationId(*id.target);
        if (CPOEntry::StationIdRefusal(*id.target, id.col == kColFrom))
            return RefuseCell(row, id.col, id.invalid, "Warning", false);
    }
    if (SameIgnoringCase(m_from, m_to))
        return RefuseCell(row, kColFrom, "Cannot have same From & To Stn !", "Warning", false);

    std::string text;
    // An empty bearing is refused too: it is no bearing of 0.
    if (m_grid.GetCellText(kColBearing, row, text) != kDone || TrimmedText(text).empty() ||
        !ParsePackedBearing(text, m_bearing)) return RefuseValue(row, kColBearing, "Invalid Bearing !");
    m_bearingText = TrimmedText(text);
    m_bearingKnown = true;
    m_grid.GetCellText(kColDistance, row, text);
    if (!ParseDistance(text, m_distance)) return RefuseValue(row, kColDistance, "Invalid Distance !");
    m_distanceText = TrimmedText(text);
    m_distanceKnown = true;
    m_grid.GetCellText(kPOColCpNumber, row, m_cpNumber);
    if (m_cpNumber.size() > kMaxCpNumberChars)
        return RefuseValue(row, kPOColCpNumber, "CP Number cannot have more than 10 charecters !");
    if (const std::string fault = FieldBookNameFault(TrimmedText(m_cpNumber), "CP number");
        !fault.empty())
        return RefuseValue(row, kPOColCpNumber, fault.c_str());
    m_lineId = m_grid.GetCellInt(kPOColLineId, row);
    return 1;
}

void CPOEntry::CommitRow(int row) {
    // The move away from the CP number that follows is not a commit.
    m_errorState = kErrorShown;
    CGridEntry::CommitRow(row);
}

void CPOEntry::NoteNewRow(bool refused) {
    if (refused) m_errorState = kErrorShown;
}

int CPOEntry::RowMatchesLine(const ReducedLine& line) {
    if (!CLineEntry::RowMatchesLine(line)) return 0;
    std::string cp;
    line.GetFieldBookName(cp);
    return SameIgnoringCase(cp, m_cpNumber) ? 1 : 0;
}

int CPOEntry::CreateLine(int row) {
    JobInfo* job = theWorkspace().GetJobInfo();
    if (!job || !theMapObj()) return 0;
    auto line = std::make_unique<POLine>();
    std::string name = m_cpNumber;
    line->SetFieldBookByName(name);
    line->SetFromStation(m_from);
    line->SetToStation(m_to);
    line->SetBearing(m_bearing, kAnglePacked);
    line->SetDistance(m_distance, job->GetDistanceUnit());
    line->SetKind(kLinePO);
    const int32_t number = job->GetLastLineNumber() + 1;
    line->SetNumber(number);
    m_lineId = number;
    // A refused line is the grid's to drop.
    if (!line->StoreInJob()) return 0;
    ReducedLine* stored = line.release();
    Messages().Beep();
    m_lines[number] = stored;
    job->NextLineNumber();
    SetCell(kPOColLineId, row, Format("%d", number));
    return 1;
}

int CPOEntry::UpdateExistingLine(ReducedLine& line) {
    // The line grid's update (stations, values, kind, and the old key
    // dropped when the line moved to a new pair); the CP number only once
    // the job took the line.
    if (CLineEntry::UpdateExistingLine(line) != 1) return 0;
    // The CP number changes only when the surveyor changed it here.
    if (!CellEdited(kPOColCpNumber, m_savingRow)) return 1;
    std::string name = m_cpNumber;
    line.SetFieldBookByName(name);
    return 1;
}

void CPOEntry::Refresh() {
    const int before = LoadedCount();
    int row = 0;
    for (ReducedLine* line : LinesInJob()) {
        ReadLineIntoBuffer(*line);
        WriteRow(row);
        NoteRowLoaded(row++);
    }
    // The rows of lines deleted elsewhere empty; rows typed below the
    // stored ones keep what they hold.
    EmptyRows(row, before);
    m_grid.RedrawAll();
    // The last line but one, then the top; with fewer than two lines the
    // first move has no row to go to.
    GoTo(kColFrom, row - 2);
    GoTo(kColFrom, 0);
}

void CPOEntry::PrintLines() { PrintRows(LoadedCount(), kPOColLineId, "Lines Printed !"); }

// ---- Cell commits ---------------------------------------------------------------

void CPOEntry::SetCell(int col, int row, const std::string& text) {
    m_grid.QuickSetText(col, row, text);
    m_grid.RedrawCell(col, row);
}

void CPOEntry::CommitCell(int oldCol, int newCol, int oldRow, int newRow) {
    if (m_skip == kSkipNextChange) {
        m_skip = kSkipNone;
        return;
    }
    m_lastColumn = oldCol;
    m_currentRow = oldRow;
    if (m_clickFlag) {
        m_clickFlag = 0;
        // Only a CP number left by a click is committed.
        if (oldCol != kPOColCpNumber) return;
    }
    if (m_arrowMove) {
        m_arrowMove = 0;
        if (newCol == kPOColLineId) GoTo(kColFrom, newRow + 1);
        return;
    }
    m_typing = 0;
    const int row = oldRow;
    std::string text;
    switch (oldCol) {
        case kColFrom:
        case kColTo:
            if (m_grid.GetCellText(oldCol, row, text) == kDone && text.empty())
                GoTo(oldCol, row);
            else
                CheckStationCell(oldCol, row);
            break;
        case kColBearing: CommitBearingCell(row); break;
        case kColDistance: CommitDistanceCell(row); break;
        case kPOColCpNumber: CommitCpNumberCell(row); break;
        default: break;
    }
}

void CPOEntry::CommitBearingCell(int row) {
    std::string text;
    m_grid.GetCellText(kColBearing, row, text);
    if (text.empty()) {
        // An empty bearing repeats the last one read, checked or typed;
        // with none yet it stays empty and keeps the cursor.
        if (m_bearingKnown) SetCell(kColBearing, row, Format("%8.4lf", m_bearing));
        GoTo(kColBearing, row);
        return;
    }
    double value = 0.0;
    if (!ParsePackedBearing(text, value)) {
        // Told every time; the text stays for the surveyor to mend.
        CGridEntry::RefuseValue(kColBearing, row, "Invalid Bearing !");
        return;
    }
    m_bearing = value;
    m_bearingKnown = true;
    SetCell(kColBearing, row, Format("%8.4lf", m_bearing));
    m_errorState = kErrorNone;
    GoTo(kColDistance, row);
}

void CPOEntry::CommitDistanceCell(int row) {
    std::string text;
    m_grid.GetCellText(kColDistance, row, text);
    if (text.empty()) {
        if (m_distanceKnown) SetCell(kColDistance, row, Format("%.3lf", m_distance));
        GoTo(kColDistance, row);
        return;
    }
    double value = 0.0;
    if (!ParseDistance(text, value)) {
        // Told every time; the text stays for the surveyor to mend.
        CGridEntry::RefuseValue(kColDistance, row, "Invalid Distance !");
        return;
    }
    m_distance = value;
    m_distanceKnown = true;
    SetCell(kColDistance, row, Format("%8.3lf", m_distance));
    m_errorState = kErrorNone;
    GoTo(kPOColCpNumber, row);
}

void CPOEntry::CommitCpNumberCell(int row) {
    if (m_errorState == kErrorShown) {
        m_errorState = kErrorNone;
        return;
    }
    std::string text;
    m_grid.GetCellText(kPOColCpNumber, row, text);
    if (text.empty()) {
        // The CP number carries down from the row before.
        SetCell(kPOColCpNumber, row, m_cpNumber);
        GoTo(kPOColCpNumber, row);
        return;
    }
    if (text.size() <= kMaxCpNumberChars) {
        CommitRow(row);
        return;
    }
    Messages().MessageBox("CP Number cannot have more than 10 charecters !", "Warning", MsgButtons::Ok,
                          MsgIcon::None);
    SetCell(kPOColCpNumber, row, m_cpNumber);
    m_grid.Select(kPOColCpNumber, row);
    GoTo(kPOColCpNumber, row);
}

// ---- Notifications --------------------------------------------------------------

void CPOEntry::OnLClicked(int col, int, bool down) {
    if (down && col != kPOColLineId) m_clickFlag = 1;
}

void CPOEntry::OnCharDown(unsigned char ch) {
    // Typing reaches the stored rows and the first row below them.
    RedirectTyping();
    if (m_grid.GetCurrentCol() == kPOColLineId) return;
    m_grid.StartEdit(ch);
    m_typing = 1;
}

void CPOEntry::OnHitBottom(int, int, int) {
    if (m_grid.GetNumberRows() > LoadedCount() + kPOSpareRows) return;
    m_grid.AppendRow();
    m_grid.RedrawAll();
    ClearRowsFrom(LoadedCount());
}

namespace {

// The data-entry window builds this grid for the PO Line command.
const bool g_poModeRegistered = [] {
    RegisterEntryGridMode(kEntryModePoLines, [](GridEngine& grid) -> std::unique_ptr<CGridEntry> {
        return CPOEntry::Create(grid);
    });
    return true;
}();

}  // namespace
