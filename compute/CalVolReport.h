#pragma once
// The computation window without its widgets: the report grid, the colour
// last chosen, the report code of the command that runs, its report file
// and the commands the window answers. The Qt view holds one and shows its
// grid; tests drive it on FakeGrid. While a view is the workspace's active
// computation view, the program's computation log writes into its grid.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "compute/CalVolGrid.h"
#include "platform/Grid.h"
#include "platform/Services.h"

// Commands of the computation window.
enum CalVolCommandId : int {
    kCmdCalVolTraverse = 7043,
    kCmdCalVolShootingLine = 7359,
    kCmdCalVolCoordConnection = 8146,
    kCmdCalVolDirectLine = 8115,
    kCmdCalVolMeanLine = 8116,
    kCmdCalVolLot = 8117,
    kCmdCalVolConnectionLine = 8118,
    kCmdCalVolCoordinates = 8141,
    kCmdCalVolBase = 7044,
    kCmdCalVolRefix = 8119,
    kCmdCalVolResetCoordinates = 7194,
    kCmdCalVolAutoSearch = 7179,
    kCmdCalVolAll = 8114,
    kCmdCalVolDefineRefix = 7011,
    kCmdCalVolDefineBase = 7344,
    kCmdCalVolClear = 7172,
    kCmdCalVolPrint = 7041,
    kCmdCalVolPrintPreview = 57609,
    kCmdCalVolTextColour = 7024,
    kCmdCalVolPageColour = 7023,
    kCmdCalVolHeadingColour = 7022,
};

// One command of the window: the numbered report it opens (0: none; Compute
// All opens 2 and then 1) and whether it runs yet. The two definition
// dialogs come with their own windows; until then they are listed and
// greyed.
struct CalVolCommandEntry {
    int id;
    int16_t report;
    bool enabled;
};

// Every command of the window, in menu order.
std::span<const CalVolCommandEntry> CalVolCommandTable();
// The entry of `id`, or null for an id the window does not handle.
const CalVolCommandEntry* FindCalVolCommand(int id);

class SurveyDefinition;

class ComputationReportView {
public:
    // Lays the report grid out on `grid`, which must outlive the view, in
    // the Courier font 10 pixels high.
    explicit ComputationReportView(GridEngine& grid);
    // Clears the workspace's active computation view when it is this one.
    virtual ~ComputationReportView();
    ComputationReportView(const ComputationReportView&) = delete;
    ComputationReportView& operator=(const ComputationReportView&) = delete;

    CCalVolGrid& ReportGrid() { return m_grid; }

    // Records this view as the workspace's active computation view.
    void OnActivateView();
    bool IsActiveView() const;
    // Brings the view's window to the front (Process Report). Nothing
    // without a window.
    virtual void ActivateWindow() {}
    // Define > Refix: the offset-line definition dialog.
    virtual void DefineRefix() {}
    // Define > Base...: the base dialog.
    virtual void DefineBase() {}

    // A resize: the visible-row count becomes the client height over the
    // height of grid row 1 (the default row height when that is 0).
    void OnSize(int clientHeight);

    int16_t GetReportCode() const { return m_reportCode; }
    void SetReportCode(int16_t code) { m_reportCode = code; }
    // The colour last chosen with a colour command: the next colour
    // dialog starts on it. Black at first.
    GridColour GetColour() const { return m_colour; }

    // Opens the report of the report code: false when it could not be
    // opened (the user was told) and the command ends. Report style 2 heads
    // the report with the processing banner; the status bar then shows
    // "Start Computing ! Please Wait ...".
    bool BeginReport();
    // "Done !" and "Computation Completed !" unless the report code is 2,
    // then the report is closed.
    void EndReport();
    // A Compute command: the report code, BeginReport, the computation and
    // EndReport whatever the computation answered. False when the report
    // could not be opened (the computation did not run). A computation that
    // throws closes the report (no "Done !") and the exception goes on.
    bool RunReportCommand(int16_t code, const std::function<int16_t()>& computation);

    void OnTextColour();
    void OnPageColour();
    void OnHeadingColour();

    // Runs the window's command `id`: true when the window handles it
    // (greyed commands are handled and do nothing).
    bool RunCommand(int id);
    // Whether `id` is enabled; false also for ids the window does not
    // handle.
    static bool IsCommandEnabled(int id);

    // ---- The Compute commands' computations. Each answers 1 done or 0
    // failed; they write into the current output device and the grid.
    int16_t ComputeTraverses();
    int16_t ComputeCoordConnections();
    int16_t ComputeDirectLines();
    int16_t ComputeBlocks();
    int16_t ComputeLots();
    int16_t ComputeConnectionLines();
    int16_t ComputeRadiationLines();
    int16_t ComputeBases();
    int16_t ComputeRefix();
    int16_t ResetCoordinates();
    int16_t SearchMissingLines();
    int16_t ComputeAll();

    // The precision test of a computed traverse, coordinate connection or
    // lot: the ratio against the survey class's limit. `passed`, `failed`
    // and `none` are the texts for a ratio at the limit or above it, below
    // it, and 0. False when the user answered No to the misclose question
    // ("MISC WARNING" 1); the route list is then empty.
    enum class FailBeep { None, Frame, Message };
    bool PrecisionTest(int32_t ratio, int32_t limit, const std::string& passed,
                       const std::string& failed, const std::string& none, FailBeep beep);

    // The main sheet's volume and page for the Lot command and Compute
    // All: the first volume record's when it has a number, else asked for.
    // False when the question was not accepted (or without particulars).
    static bool TakeMainSheetVolume();

    // MeanLine::Compute for every mean line of the job in turn (the store's
    // key order), passing over those whose spare byte is set, until one
    // answers 0: kFailed then, and without a job; else kDone. No command
    // runs it.
    int16_t ComputeAllMeanLines();

protected:
    // The main frame's report-file switch; tests put their own devices in.
    // A report that cannot be opened also takes the wait cursor back.
    // Closing answers 1, or 0 when the file was not written (the user has
    // been told which and why).
    virtual int16_t OpenReportFile(int16_t code);
    virtual int16_t CloseReportFile();

private:
    // The Compute commands, as the menu runs them.
    void RunComputeCommand(int id);
    void OnComputeLot();
    void OnComputeConnectionLine();
    void OnComputeCoordinates();
    void OnAutoSearchMissingLines();
    void OnComputeAll();

    // The colour dialog, starting on the colour last chosen: true with a
    // new colour stored.
    bool AskColour();

    // Names in red, as failures are, the lot that stopped a run and each
    // lot of `list` after it that the run then leaves: from `from` on.
    void NameLotsSkipped(const std::vector<SurveyDefinition*>& list, size_t from);

    CCalVolGrid m_grid;
    GridColour m_colour = 0;
    int16_t m_reportCode = 0;
    // Work the running command left undone: its end is no completion.
    bool m_workSkipped = false;
};

// The computation log the program installs: lines go to the grid of the
// workspace's active computation view, nowhere while there is none.
class ActiveViewComputationLog : public ComputationLogService {
public:
    void AddReportLine(const std::string& text) override;
    void AddReportLineColor(const std::string& text, int colour) override;
};
