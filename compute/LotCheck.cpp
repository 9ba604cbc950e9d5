/*
 * Fills a three-column grid with the boundary lines of one lot and writes the edited remarks back
 * into the job's lines. Viewing clears the rows listed before, reads the lot number from the edit
 * text, sets the lot's route and copies each line's names and remark into cells. OK works from the
 * cells alone: it keeps no line pointers and looks each line up again by its two station names.
 * The row count ties the two together, since it bounds both the blanking and the writing back.
 */
#include "compute/LotCheck.h"

#include <algorithm>
#include <cstdlib>

#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/TokenReader.h"
#include "platform/Services.h"

namespace {

constexpr int kMostLot = 99999999;

enum LotCheckColumn : int { kColFrom = 0, kColTo = 1, kColPa = 2 };

}  // namespace

CLotCheckGrid::CLotCheckGrid(GridEngine& grid) : m_grid(grid) { m_grid.SetListener(this); }

// Detaches only while this object is still the listener, so one set later on the same grid stays
// in place.
CLotCheckGrid::~CLotCheckGrid() {
    if (m_grid.Listener() == this) m_grid.SetListener(nullptr);
}

void CLotCheckGrid::OnDClicked(int, int) {
    if (!m_grid.IsEditing()) m_grid.StartEdit(0);
}

void CLotCheckGrid::OnCharDown(unsigned char ch) {
    if (!m_grid.IsEditing()) m_grid.StartEdit(ch);
}

void LotCheckForm::Open() {
    GridEngine& grid = m_grid.Grid();
    grid.SetNumberCols(3);
    grid.SetNumberRows(kLotCheckRows);
    grid.QuickSetText(kColFrom, -1, "Dari");
    grid.QuickSetText(kColTo, -1, "Ke");
    grid.QuickSetText(kColPa, -1, "PA");
    grid.SetColWidth(kColFrom, kLotCheckFromWidth);
    grid.SetColWidth(kColTo, kLotCheckToWidth);
    grid.SetColWidth(kColPa, kLotCheckPaWidth);
    grid.SetSideHeadingWidth(0);
}

std::string LotCheckForm::CellText(int col, int row) const {
    std::string text;
    m_grid.Grid().GetCellText(col, row, text);
    return text;
}

void LotCheckForm::OnView() {
    GridEngine& grid = m_grid.Grid();
    // What was typed into the lot shown before is dropped.
    if (grid.IsEditing()) grid.UserKey(kGridKeyEscape);
    // Needs the old row count, so it runs before the reset to 0; ShowLot appends from that count
    // and does not reset it.
    for (int row = 0; row < m_rowCount; ++row)
        for (int col = kColFrom; col <= kColPa; ++col) grid.QuickSetText(col, row, "");
    m_rowCount = 0;
    ShowLot();
}

void LotCheckForm::ShowLot() {
    GridEngine& grid = m_grid.Grid();
    // Digits only: "12abc" is no lot 12, and lists nothing.
    int typed = 0;
    m_lotNumber = ReadTypedWholeNumber(m_lotText, kMostLot, typed) ? static_cast<int32_t>(typed) : 0;
    const MapObj* job = theMapObj();
    const Lot* lot = job ? job->FindLot(m_lotNumber) : nullptr;
    if (lot) {
        RouteComputation route(kRouteLot);
        if (route.SetRoute(lot->GetRouteText()) == kDone) {
            const auto& lines = route.GetLines();
            // A lot of more lines than the grid's rows grows the grid, so
            // that none of its lines is left out of View and OK.
            grid.SetNumberRows(std::max(kLotCheckRows, static_cast<int>(lines.size())));
            // The count moves only for a line that is listed, so a null entry leaves no blank row:
            // lines A, null, B fill rows 0 and 1.
            for (const ReducedLine* line : lines) {
                if (!line) continue;
                grid.QuickSetText(kColFrom, m_rowCount, line->GetFromName());
                grid.QuickSetText(kColTo, m_rowCount, line->GetToName());
                grid.QuickSetText(kColPa, m_rowCount, line->GetRemark());
                ++m_rowCount;
            }
        }
    }
    grid.RedrawAll();
    grid.StartEdit(0);
}

void LotCheckForm::OnOK() {
    GridEngine& grid = m_grid.Grid();
    // An edit still open counts, as when the grid loses the focus.
    if (grid.IsEditing()) grid.UserEditorLost();
    MapObj* job = theMapObj();
    // Without a job the loop ends at once and nothing is written.
    for (int row = 0; job && row < m_rowCount; ++row) {
        const std::string from = CellText(kColFrom, row);
        const std::string to = CellText(kColTo, row);
        ReducedLine* line = job->FindLine(from, to);
        // A line may be stored in the opposite direction to the names in the row, so the reversed
        // pair is tried before warning.
        if (!line) line = job->FindLine(to, from);
        if (!line) {
            Messages().MessageBox("Line " + from + " - " + to + "Not Found !", "Warning",
                                  MsgButtons::Ok, MsgIcon::Warning);
            // Rows already written keep their new remarks, and the rows after this one are still
            // handled.
            continue;
        }
        line->SetRemark(CellText(kColPa, row));
    }
}
