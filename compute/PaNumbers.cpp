/*
 * Moves plan-number texts between the job and a one-column grid and tracks whether something is
 * left to save. Open fills the rows and copies their texts into m_saved; cell moves then reach the
 * listener, which sets m_modified and copies texts onto empty rows. Save writes the rows back and
 * updates m_saved, and Exit asks when either record shows a change. Lots are found again by the
 * number in their side heading, connection lines by position in the route list, so that list must
 * stay unchanged from Open to Exit.
 */
#include "compute/PaNumbers.h"

#include <algorithm>

#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "model/MapObj.h"
#include "platform/Format.h"
#include "platform/Services.h"

// ---- The grid -------------------------------------------------------------------

CPaLotGrid::CPaLotGrid(GridEngine& grid) : m_grid(grid) { m_grid.SetListener(this); }

CPaLotGrid::~CPaLotGrid() {
    // Another listener may have taken over the grid since; that one must stay attached.
    if (m_grid.Listener() == this) m_grid.SetListener(nullptr);
}

void CPaLotGrid::OnCellChange(int oldCol, int newCol, int oldRow, int newRow) {
    // Enter on the last row leaves the cell in place: nothing moved.
    if (oldCol == newCol && oldRow == newRow) return;
    if (newRow <= m_lastFilledRow) m_modified = 1;
    // With "12" in row 0, moving to an empty row 1 writes "12" there, while a row 1 that holds
    // "15" keeps it. The direction is not looked at, so moving up onto an empty row copies too.
    if (oldCol != 0) return;
    std::string there;
    m_grid.GetCellText(newCol, newRow, there);
    if (!there.empty()) return;
    // A PA text is carried down the list by moving onto empty rows.
    std::string left;
    m_grid.GetCellText(oldCol, oldRow, left);
    m_grid.QuickSetText(newCol, newRow, left);
    m_grid.RedrawCell(newCol, newRow);
}

void CPaLotGrid::OnDClicked(int, int) {
    if (!m_grid.IsEditing()) m_grid.StartEdit(0);
}

void CPaLotGrid::OnCharDown(unsigned char ch) {
    if (!m_grid.IsEditing()) m_grid.StartEdit(ch);
}

// ---- The dialog -----------------------------------------------------------------

void CPaLotForm::Open() {
    GridEngine& grid = m_grid.Grid();
    MapObj* job = theMapObj();
    const bool lots = m_kind == kKindLot;
    size_t rows = 0;
    // Counts lots that FillLots may skip, so blank rows can remain below the filled ones; later
    // loops stop at m_rowCount, not at the grid's row count.
    if (job) rows = lots ? job->GetLots().size() : job->GetConnectionLines().size();
    grid.SetNumberCols(1);
    grid.SetNumberRows(static_cast<int>(rows));
    grid.QuickSetText(-1, -1, lots ? "Lot" : "Connection Line");
    grid.QuickSetText(0, -1, "Pelan Akui");
    grid.SetSideHeadingWidth(kPaSideHeadingWidth);
    grid.SetColWidth(0, kPaColumnWidth);
    m_grid.m_modified = 0;
    if (lots)
        FillLots();
    else
        FillConnectionLines();
    m_saved.clear();
    // Read back from the grid because HasChanges compares with the grid's text. One entry per
    // filled row keeps the indexing in Save within range.
    for (int row = 0; row < m_rowCount; ++row) m_saved.push_back(CellText(row));
    m_grid.m_modified = 0;
}

void CPaLotForm::FillLots() {
    GridEngine& grid = m_grid.Grid();
    m_rowCount = 0;
    MapObj* job = theMapObj();
    if (job) {
        job->BuildRouteList(kKindLot);
        for (const SurveyDefinition* definition : job->GetRouteList()) {
            const auto* lot = static_cast<const Lot*>(definition);
            if (lot->GetMeanLineOnly() == 1 || lot->GetReportByte() == 1) continue;
            grid.QuickSetText(-1, m_rowCount, Format("%ld", static_cast<long>(lot->GetLotNumber())));
            grid.QuickSetText(0, m_rowCount, lot->GetPaText());
            ++m_rowCount;
        }
    }
    StartAtFirstRow();
    if (job) job->ClearRouteLists();
}

void CPaLotForm::FillConnectionLines() {
    GridEngine& grid = m_grid.Grid();
    m_rowCount = 0;
    MapObj* job = theMapObj();
    // The working list stays filled: Save walks it again.
    if (job) {
        job->BuildRouteList(kKindConnectionLine);
        for (const SurveyDefinition* definition : job->GetRouteList()) {
            const auto* line = static_cast<const ConnectionLine*>(definition);
            grid.QuickSetText(
                -1, m_rowCount,
                Format("%s-%s", line->GetFromName().c_str(), line->GetToName().c_str()));
            grid.QuickSetText(0, m_rowCount, line->GetNote());
            ++m_rowCount;
        }
    }
    StartAtFirstRow();
}

void CPaLotForm::StartAtFirstRow() {
    GridEngine& grid = m_grid.Grid();
    grid.RedrawAll();
    grid.GotoCell(0, 0);
    grid.StartEdit(0);
    m_grid.m_lastFilledRow = m_rowCount;
}

std::string CPaLotForm::CellText(int row) const {
    std::string text;
    m_grid.Grid().GetCellText(0, row, text);
    return text;
}

std::string CPaLotForm::TakeRowText(int row) {
    std::string text = CellText(row);
    // Turns "12&13" into "12,13". The result goes back into the cell so that it equals the m_saved
    // entry; otherwise HasChanges would report a row just saved.
    std::replace(text.begin(), text.end(), '&', ',');
    m_grid.Grid().QuickSetText(0, row, text);
    return text;
}

void CPaLotForm::CommitEdit() {
    if (m_grid.Grid().IsEditing()) m_grid.Grid().UserEditorLost();
}

void CPaLotForm::Save() {
    CommitEdit();
    {
        FrameWaitCursor wait;
        if (m_kind == kKindLot)
            SaveLots();
        else
            SaveConnectionLines();
    }
    m_grid.m_modified = 0;
}

void CPaLotForm::SaveLots() {
    MapObj* job = theMapObj();
    for (int row = 0; job && row < m_rowCount; ++row) {
        std::string number;
        m_grid.Grid().GetCellText(-1, row, number);
        const std::string text = TakeRowText(row);
        // When the lot is gone, this row and those below keep their old m_saved entries, so texts
        // changed there still count as unsaved.
        auto* lot = static_cast<Lot*>(job->FindDefinition(number, kKindLot));
        // Rows after a lot no longer in the job are not saved.
        if (!lot) break;
        lot->SetPaText(text);
        lot->SetLinesPaText();
        m_saved[static_cast<size_t>(row)] = text;
    }
    m_grid.Grid().RedrawAll();
}

void CPaLotForm::SaveConnectionLines() {
    MapObj* job = theMapObj();
    if (job) {
        int row = 0;
        for (SurveyDefinition* definition : job->GetRouteList()) {
            // Row n belongs to the nth list entry; the bound also keeps m_saved from being indexed
            // past its end.
            if (row >= m_rowCount) break;
            const std::string text = TakeRowText(row);
            static_cast<ConnectionLine*>(definition)->SetNote(text);
            m_saved[static_cast<size_t>(row)] = text;
            ++row;
        }
    }
    m_grid.Grid().RedrawAll();
}

bool CPaLotForm::HasChanges() {
    CommitEdit();
    if (m_grid.m_modified == 1) return true;
    // Finds a text changed without leaving its cell, which the flag alone would miss.
    for (int row = 0; row < m_rowCount; ++row)
        if (CellText(row) != m_saved[static_cast<size_t>(row)]) return true;
    return false;
}

void CPaLotForm::Exit() {
    if (HasChanges() &&
        Messages().MessageBox("Do you want to save the data before you exit ?", "Confirmation",
                              MsgButtons::YesNo, MsgIcon::Question) == kAnswerYes)
        Save();
    // Cleared only after the save, because SaveConnectionLines walks this list and would write
    // nothing if it were empty.
    if (MapObj* job = theMapObj()) job->ClearRouteLists();
}

// ---- By All -----------------------------------------------------------------------

int16_t RunPaConnectionsByAll(const std::function<bool(std::string& text)>& runDialog) {
    MapObj* job = theMapObj();
    if (!job || !runDialog) return 0;
    std::string text = job->GetConnectionPlanNumbers();
    if (!runDialog(text)) return 0;
    job->SetConnectionPlanNumbers(text);
    // Replaces notes entered line by line as well; an empty text accepted in the dialog blanks
    // them.
    for (const auto& [id, line] : job->GetConnectionLines())
        if (line) line->SetNote(text);
    return 1;
}
