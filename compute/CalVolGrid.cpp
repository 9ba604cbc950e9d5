#include "compute/CalVolGrid.h"

#include <algorithm>
#include <vector>

#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/PrintService.h"
#include "platform/Services.h"

namespace {
constexpr int kNormalCursor = 0;
constexpr int kPrintLastCol = 7;
const char* const kNothingToPrint = "Nothing To Print";
}  // namespace

GridColour ReportLineRgb(int kind) {
    switch (kind) {
        case kReportLineRed: return GridRgb(255, 0, 0);
        case kReportLineGreen: return GridRgb(0, 128, 0);
        case kReportLineBlue: return GridRgb(0, 0, 255);
        default: return GridRgb(0, 0, 0);
    }
}

CCalVolGrid::CCalVolGrid(GridEngine& grid) : m_grid(grid) {
    m_grid.SetNumberCols(1);
    m_grid.SetNumberRows(kCalVolStartRows);
    m_grid.QuickSetText(0, -1, "Summary");
    m_grid.SetColWidth(0, kCalVolColWidth);
    m_visibleRows = m_grid.GetVisibleRows();
    m_grid.SetListener(this);
}

CCalVolGrid::~CCalVolGrid() {
    if (m_grid.Listener() == this) m_grid.SetListener(nullptr);
}

void CCalVolGrid::ScrollDown(int rows) {
    const int top = std::min(m_grid.GetTopRow() + rows, m_grid.GetNumberRows() - 1);
    if (top >= 0) m_grid.SetTopRow(top);
}

void CCalVolGrid::NextRow() {
    ++m_lastRow;
    // A fresh grid grows one row per line from row 30 on; after Clear the
    // rows kept from before are written again first.
    if (m_lastRow >= m_grid.GetNumberRows()) m_grid.AppendRow();
    const int top = m_grid.GetTopRow();
    // Scrolled down past the log into the rows not written yet: back to
    // the newest line, at the bottom edge.
    if (m_lastRow < top) {
        m_grid.SetTopRow(std::max(0, m_lastRow - std::max(m_visibleRows, 1) + 1));
        return;
    }
    if (m_lastRow < m_visibleRows) return;
    // One row per line; further when the window was made lower since the
    // last line, so the newest line never stays below the bottom edge; never
    // past the newest line, which may already stand at the top edge.
    const int step = std::min(std::max(1, m_lastRow - m_visibleRows + 1 - top), m_lastRow - top);
    if (step > 0) ScrollDown(step);
}

void CCalVolGrid::WriteLast(const std::string& text, GridColour colour) {
    m_grid.QuickSetTextColor(0, m_lastRow, colour);
    m_grid.QuickSetText(0, m_lastRow, text);
    m_grid.RedrawRow(m_lastRow);
}

void CCalVolGrid::AddLine(const std::string& text) { AddColouredLine(text, kReportLineBlack); }

void CCalVolGrid::AddColouredLine(const std::string& text, int kind) {
    NextRow();
    WriteLast(text, ReportLineRgb(kind));
}

void CCalVolGrid::SetColouredLineAt(const std::string& text, int advance, int kind) {
    if (m_lastRow >= 0 && kind >= kReportLineRed && kind <= kReportLineBlue)
        m_grid.QuickSetTextColor(0, m_lastRow, ReportLineRgb(kind));
    for (int i = 0; i < advance; ++i) NextRow();
    // On an empty grid the line goes to row 0, never into the heading.
    if (m_lastRow < 0) {
        NextRow();
        m_grid.QuickSetTextColor(0, m_lastRow, ReportLineRgb(kind));
    }
    m_grid.QuickSetText(0, m_lastRow, text);
    m_grid.RedrawRow(m_lastRow);
}

void CCalVolGrid::SetLineAt(const std::string& text, int advance) {
    if (m_lastRow >= 0) m_grid.QuickSetTextColor(0, m_lastRow, ReportLineRgb(kReportLineBlack));
    for (int i = 0; i < advance; ++i) NextRow();
    if (m_lastRow < 0) NextRow();
    WriteLast(text, ReportLineRgb(kReportLineBlack));
}

void CCalVolGrid::AddDeviceMessage() { AddLine(theOutputDevice().GetErrorText()); }

void CCalVolGrid::Clear() {
    for (int row = 0; row <= m_lastRow; ++row) {
        m_grid.QuickSetTextColor(0, row, ReportLineRgb(kReportLineBlack));
        m_grid.QuickSetText(0, row, " ");
    }
    m_lastRow = -1;
    m_grid.RedrawAll();
    m_key = kGridKeyNone;
    m_grid.GotoCell(0, 0);
    m_grid.SetTopRow(0);
}

std::vector<GridPrintPage> CCalVolGrid::PrintSlices(int first, int last) const {
    // The dialog passes the rows as typed: the slices keep them inside the
    // grid, with no cap from the printer's page count.
    return BuildPrintSlices(m_grid, 0, kPrintLastCol, first, last, kCalVolSliceRows);
}

void CCalVolGrid::TakeOpenEdit() {
    // A line being retyped is printed as retyped, though Enter was not
    // pressed before the command was chosen.
    if (m_grid.IsEditing()) m_grid.UserEditorLost();
}

void CCalVolGrid::Print() {
    TakeOpenEdit();
    if (m_lastRow < 0) {
        Frame().SetStatusText(0, kNothingToPrint);
        return;
    }
    const int choice = ThePrintService().AskPrintRange();
    if (choice != kPrintAll && choice != kPrintSelection) return;
    int first = 0;
    int last = m_lastRow;
    if (choice == kPrintSelection) {
        int fromRow = 0, toRow = 0;
        if (!m_askRows || !m_askRows(fromRow, toRow)) return;
        first = fromRow;
        last = toRow - 1;
    }
    Frame().SetCursorByCode(kCursorWait);
    const std::vector<GridPrintPage> pages = PrintSlices(first, last);
    const bool printed = !pages.empty() && ThePrintService().PrintPages(pages);
    Frame().SetCursorByCode(kNormalCursor);
    if (pages.empty()) {
        Frame().SetStatusText(0, kNothingToPrint);
    } else if (printed) {
        Frame().SetStatusText(0, "Report Printed !");
    }
}

void CCalVolGrid::PrintPreview() {
    TakeOpenEdit();
    if (m_lastRow < 0) {
        Frame().SetStatusText(0, kNothingToPrint);
        return;
    }
    // The pages Print prints with "All".
    Frame().SetCursorByCode(kCursorWait);
    const std::vector<GridPrintPage> pages = PrintSlices(0, m_lastRow);
    Frame().SetCursorByCode(kNormalCursor);
    ThePrintService().PreviewPages(pages);
}

bool CCalVolGrid::OnCanMove(int, int, int, int) {
    const int key = m_key;
    m_key = kGridKeyNone;
    return !(key == kGridKeyLeft || key == kGridKeyRight || key == kGridKeyEnter ||
             key == kGridKeyTab);
}

void CCalVolGrid::OnKeyDown(int key) { m_key = key; }

void CCalVolGrid::OnCharDown(unsigned char ch) {
    m_key = kGridKeyNone;
    // The C locale's printable characters retype the line.
    if (ch >= 0x20 && ch <= 0x7E) m_grid.StartEdit(ch);
}

void CCalVolGrid::OnLClicked(int, int, bool) { m_key = kGridKeyNone; }

void CCalVolGrid::OnGetCell(int col, int row, GridCell& cell) {
    if (col == -1 && row >= 0) cell.m_text = Format("%1d", row + 1);
}
