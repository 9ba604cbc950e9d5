#include "compute/CalVolReport.h"

#include <algorithm>
#include <array>
#include <vector>

#include "compute/MeanLine.h"
#include "model/AutoSave.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/ReportFiles.h"
#include "platform/Codes.h"
#include "platform/PrintService.h"

namespace {

constexpr const char* kGridFontFace = "Courier";
constexpr int kGridFontHeight = 10;
// The colour commands reach these rows only; later rows keep their colours.
constexpr int kColourRows = 100;
// "Done !" is kept this many rows clear of the window's bottom edge.
constexpr int kEndScrollRows = 2;

constexpr const char* kBannerTitle =
    "                                              PROCESSING REPORT FILE\r\n";
constexpr const char* kBannerRule =
    "                                              ======================\r\n";

// Menu order. The two definition dialogs come with their own windows.
constexpr std::array<CalVolCommandEntry, 21> kCommands{{
    {kCmdCalVolTraverse, kReportCodeTraverse, true},
    {kCmdCalVolShootingLine, kReportCodeCoordConnection, true},
    {kCmdCalVolCoordConnection, kReportCodeCoordConnection, true},
    {kCmdCalVolDirectLine, kReportCodeDirectLine, true},
    {kCmdCalVolMeanLine, kReportCodeMeanLine, true},
    {kCmdCalVolLot, kReportCodeLot, true},
    {kCmdCalVolConnectionLine, kReportCodeConnectionLine, true},
    {kCmdCalVolCoordinates, 0, true},
    {kCmdCalVolBase, kReportCodeBase, true},
    {kCmdCalVolRefix, kReportCodeRefixation, true},
    {kCmdCalVolResetCoordinates, 0, true},
    {kCmdCalVolAutoSearch, 0, true},
    {kCmdCalVolAll, kReportCodeSubSheet, true},
    {kCmdCalVolDefineRefix, 0, true},
    {kCmdCalVolDefineBase, 0, true},
    {kCmdCalVolClear, 0, true},
    {kCmdCalVolPrint, 0, true},
    {kCmdCalVolPrintPreview, 0, true},
    {kCmdCalVolTextColour, 0, true},
    {kCmdCalVolPageColour, 0, true},
    {kCmdCalVolHeadingColour, 0, true},
}};

}  // namespace

std::span<const CalVolCommandEntry> CalVolCommandTable() { return kCommands; }

const CalVolCommandEntry* FindCalVolCommand(int id) {
    for (const CalVolCommandEntry& entry : kCommands)
        if (entry.id == id) return &entry;
    return nullptr;
}

ComputationReportView::ComputationReportView(GridEngine& grid) : m_grid(grid) {
    grid.SetDefaultFont(kGridFontFace, kGridFontHeight);
}

ComputationReportView::~ComputationReportView() {
    // Closing a background window must not silence the active one's log.
    if (theWorkspace().GetReportView() == this) theWorkspace().SetReportView(nullptr);
}

void ComputationReportView::OnActivateView() { theWorkspace().SetReportView(this); }

bool ComputationReportView::IsActiveView() const { return theWorkspace().GetReportView() == this; }

void ComputationReportView::OnSize(int clientHeight) {
    int rowHeight = m_grid.Grid().GetRowHeight(1);
    if (rowHeight <= 0) rowHeight = m_grid.Grid().DefaultRowHeight();
    const int rows = rowHeight > 0 ? std::max(clientHeight, 0) / rowHeight : 0;
    m_grid.SetVisibleRows(rows);
}

int16_t ComputationReportView::OpenReportFile(int16_t code) {
    const int16_t opened = OpenNumberedReport(code);
    // The opening set the wait cursor; a command that ends here must not
    // leave it behind.
    if (opened == 0) Frame().SetCursorByCode(0);
    return opened;
}

int16_t ComputationReportView::CloseReportFile() { return CloseNumberedReport(); }

bool ComputationReportView::BeginReport() {
    // The user has been told why the file could not be opened.
    if (OpenReportFile(m_reportCode) == 0) return false;
    if (theWorkspace().GetSurveyMode() == kSurveyMode2) {
        theOutputDevice().WriteLine(kBannerTitle);
        theOutputDevice().WriteLine(kBannerRule);
    }
    theOutputDevice().SetStatusText("Start Computing ! Please Wait ...");
    return true;
}

void ComputationReportView::EndReport() {
    // A report not written is no completed computation: the file there is
    // the one from before.
    if (CloseReportFile() != kDone) return;
    if (m_reportCode != kReportCodeSubSheet && m_workSkipped) {
        // What was skipped is named above, in red.
        m_grid.AddColouredLine("Computation Not Completed !", kReportLineRed);
        theOutputDevice().SetStatusText("Computation Not Completed !");
        if (m_grid.GetLastRow() >= m_grid.GetVisibleRows()) m_grid.ScrollDown(kEndScrollRows);
    } else if (m_reportCode != kReportCodeSubSheet) {
        m_grid.AddLine("Done !");
        theOutputDevice().SetStatusText("Computation Completed !");
        if (m_grid.GetLastRow() >= m_grid.GetVisibleRows()) m_grid.ScrollDown(kEndScrollRows);
    }
}

bool ComputationReportView::RunReportCommand(int16_t code,
                                             const std::function<int16_t()>& computation) {
    SetReportCode(code);
    m_workSkipped = false;
    if (!BeginReport()) return false;
    try {
        // A computation half way is no stored step: a tick that falls in
        // one of its questions saves when the command has ended.
        const EditInHand computing;
        if (computation) computation();
    } catch (...) {
        // A computation that throws still leaves no report device behind.
        CloseReportFile();
        throw;
    }
    EndReport();
    return true;
}

bool ComputationReportView::AskColour() {
    GridColour colour = m_colour;
    if (!TheColourDialog().ChooseColour(colour)) return false;
    m_colour = colour;
    return true;
}

void ComputationReportView::OnTextColour() {
    if (!AskColour()) return;
    GridEngine& grid = m_grid.Grid();
    // Rows not made yet are refused by the grid and keep the default.
    for (int row = 0; row < kColourRows; ++row) grid.QuickSetTextColor(0, row, m_colour);
    grid.RedrawAll();
}

void ComputationReportView::OnPageColour() {
    if (!AskColour()) return;
    GridEngine& grid = m_grid.Grid();
    for (int row = 0; row < kColourRows; ++row) grid.QuickSetBackColor(0, row, m_colour);
    grid.RedrawCol(0);
}

void ComputationReportView::OnHeadingColour() {
    if (!AskColour()) return;
    GridEngine& grid = m_grid.Grid();
    grid.QuickSetBackColor(0, -1, m_colour);
    grid.RedrawRow(-1);
}

bool ComputationReportView::RunCommand(int id) {
    const CalVolCommandEntry* entry = FindCalVolCommand(id);
    if (!entry) return false;
    if (!entry->enabled) return true;
    switch (id) {
        case kCmdCalVolClear: m_grid.Clear(); break;
        case kCmdCalVolPrint: m_grid.Print(); break;
        case kCmdCalVolPrintPreview: m_grid.PrintPreview(); break;
        case kCmdCalVolTextColour: OnTextColour(); break;
        case kCmdCalVolPageColour: OnPageColour(); break;
        case kCmdCalVolHeadingColour: OnHeadingColour(); break;
        default: RunComputeCommand(id); break;
    }
    return true;
}

bool ComputationReportView::IsCommandEnabled(int id) {
    const CalVolCommandEntry* entry = FindCalVolCommand(id);
    return entry && entry->enabled;
}

int16_t ComputationReportView::ComputeAllMeanLines() {
    MapObj* job = theMapObj();
    if (!job) return kFailed;
    // Taken first: a computation adds lines to the job while this runs.
    std::vector<MeanLine*> meanLines;
    for (const auto& [key, meanLine] : job->GetMeanLines()) meanLines.push_back(meanLine.get());
    for (MeanLine* meanLine : meanLines) {
        if (meanLine->GetSpareByte() != 0) continue;
        if (meanLine->Compute() == kFailed) return kFailed;
    }
    return kDone;
}

void ActiveViewComputationLog::AddReportLine(const std::string& text) {
    if (ComputationReportView* view = theWorkspace().GetReportView())
        view->ReportGrid().AddLine(text);
}

void ActiveViewComputationLog::AddReportLineColor(const std::string& text, int colour) {
    if (ComputationReportView* view = theWorkspace().GetReportView())
        view->ReportGrid().AddColouredLine(text, colour);
}
