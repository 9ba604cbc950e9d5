// The computation window without widgets: its commands, colour commands,
// report files around a computation, the active view and the computation
// log that writes into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "block_job_builder.h"
#include "compute/CalVolReport.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"
#include "platform/FileSystem.h"
#include "platform/GridFake.h"
#include "platform/PrintService.h"
#include "model/JobInfo.h"
#include "output/ReportDevice.h"
#include "output/ReportFiles.h"
#include "support/RecordingOutputDevice.h"
#include "support/TempFolder.h"

namespace {

// Both banner lines are compared character for character with the device log and the file bytes,
// so the leading spaces and the line ends count.
const std::string kBannerTitle =
    "                                              PROCESSING REPORT FILE\r\n";
const std::string kBannerRule =
    "                                              ======================\r\n";

// One log of what the report device, the status bar and the computation saw,
// in the order they saw it.
using EventLog = std::vector<std::string>;

class LoggingDevice : public RecordingOutputDevice {
public:
    explicit LoggingDevice(EventLog& log) : m_log(log) {}
    // The line is logged and then passed on to the base class, so a test can check both the order
    // across all sources and the lines of this one report.
    int16_t WriteLine(const std::string& line) override {
        m_log.push_back("line " + line);
        return RecordingOutputDevice::WriteLine(line);
    }

private:
    EventLog& m_log;
};

class LoggingFrame : public FakeFrameService {
public:
    explicit LoggingFrame(EventLog& log) : m_log(log) {}
    // The base call keeps m_panes filled; without it the tests that read the pane would see
    // nothing.
    void SetStatusText(int pane, const std::string& text) override {
        m_log.push_back("status " + text);
        FakeFrameService::SetStatusText(pane, text);
    }

private:
    EventLog& m_log;
};

// The view with a stand-in for the main frame's report-file switch: opening
// makes a recording device current, closing puts a screen device back.
class TestReportView : public ComputationReportView {
public:
    TestReportView(GridEngine& grid, EventLog& log) : ComputationReportView(grid), m_log(log) {}

    // An answer of 0 makes OpenReportFile refuse, which stands for a report file that could not be
    // opened.
    int16_t m_openAnswer = 1;
    // What closing answers: 0 for a file that could not be written.
    int16_t m_closeAnswer = 1;
    // The devices of the reports closed, in order.
    std::vector<std::unique_ptr<OutputDevice>> m_closed;

protected:
    int16_t OpenReportFile(int16_t code) override {
        // Logged before the answer is looked at, so a refused opening still leaves its "open"
        // entry. In that case the current device is not touched.
        m_log.push_back("open " + std::to_string(code));
        if (m_openAnswer == 0) return 0;
        SetOutputDevice(std::make_unique<LoggingDevice>(m_log));
        return 1;
    }
    int16_t CloseReportFile() override {
        m_log.push_back("close");
        // SetOutputDevice hands back the device it replaces. Keeping it here lets a test read a
        // report's lines after the command has closed it.
        m_closed.push_back(SetOutputDevice(nullptr));
        return m_closeAnswer;
    }

private:
    EventLog& m_log;
};

// Records the grid-wide redraws, which FakeGrid counts together.
class RedrawGrid : public FakeGrid {
public:
    // Each override notes its call and then runs the fake's own, so the redraw counts of FakeGrid
    // stay right.
    void RedrawAll() override {
        m_redraws.push_back("all");
        FakeGrid::RedrawAll();
    }
    int RedrawCol(int col) override {
        m_redraws.push_back("col " + std::to_string(col));
        return FakeGrid::RedrawCol(col);
    }
    int RedrawRow(int row) override {
        m_redraws.push_back("row " + std::to_string(row));
        return FakeGrid::RedrawRow(row);
    }
    std::vector<std::string> m_redraws;
};

class CalVolReportTest : public ::testing::Test {
protected:
    // The members, the view among them, are built before this body sets the globals, and the
    // destructor body clears the globals before the members go. No global outlives the object it
    // points at.
    CalVolReportTest() {
        SetWorkspace(&m_workspace);
        SetOutputDevice(nullptr);
        SetPrintService(&m_print);
        SetColourDialogService(&m_colours);
        m_view.ReportGrid().SetVisibleRows(20);
    }
    ~CalVolReportTest() override {
        SetColourDialogService(nullptr);
        SetPrintService(nullptr);
        SetOutputDevice(nullptr);
        SetWorkspace(nullptr);
    }

    std::string Text(int row) const {
        std::string text;
        m_grid.GetCellText(0, row, text);
        return text;
    }
    GridCell Cell(int col, int row) const {
        GridCell cell;
        m_grid.GetCell(col, row, cell);
        return cell;
    }
    // Counts from 0, so "line n" stands in row n as long as the log was empty before.
    void AddLines(int count) {
        for (int i = 0; i < count; ++i) m_view.ReportGrid().AddLine("line " + std::to_string(i));
    }
    // Builds the order a command must keep: open, banner if wanted, the start text, the
    // computation, close, and then the completed text. Sub-sheet reports pass done as false, as
    // they end without that text.
    EventLog Expected(int16_t code, bool banner, bool done) const {
        EventLog log{"open " + std::to_string(code)};
        if (banner) log.insert(log.end(), {"line " + kBannerTitle, "line " + kBannerRule});
        log.push_back("status Start Computing ! Please Wait ...");
        log.push_back("compute");
        // Completed only once the report is written.
        log.push_back("close");
        if (done) log.push_back("status Computation Completed !");
        return log;
    }

    Workspace m_workspace;
    // Declared ahead of m_frame and m_view because both hold a reference to it, as do the devices
    // kept in m_view.
    EventLog m_log;
    LoggingFrame m_frame{m_log};
    FakePrintService m_print;
    FakeColourDialog m_colours;
    RedrawGrid m_grid;
    TestReportView m_view{m_grid, m_log};
};

// ---- Command table

TEST_F(CalVolReportTest, CommandTableListsEveryIdWithItsReport) {
    // Entries are compared by position, so the order of the table is part of the check. Ids need
    // not have a report of their own: 7359 and 8146 both give 10.
    const struct {
        int id;
        int16_t report;
        bool enabled;
    } expected[] = {
        {7043, 8, true},    {7359, 10, true},  {8146, 10, true},  {8115, 9, true},
        {8116, 11, true},   {8117, 12, true},  {8118, 13, true},  {8141, 0, true},
        {7044, 15, true},   {8119, 300, true}, {7194, 0, true},   {7179, 0, true},
        {8114, 2, true},    {7011, 0, true},  {7344, 0, true},  {7172, 0, true},
        {7041, 0, true},    {57609, 0, true},  {7024, 0, true},   {7023, 0, true},
        {7022, 0, true},
    };
    const auto table = CalVolCommandTable();
    ASSERT_EQ(table.size(), std::size(expected));
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(table[i].id, expected[i].id);
        EXPECT_EQ(table[i].report, expected[i].report);
        EXPECT_EQ(table[i].enabled, expected[i].enabled);
        // Compares addresses, not contents: the lookup has to answer the table's own entry, and
        // the table must be a view on shared storage for that to hold.
        EXPECT_EQ(FindCalVolCommand(expected[i].id), &table[i]);
        EXPECT_EQ(ComputationReportView::IsCommandEnabled(expected[i].id), expected[i].enabled);
    }
}

TEST_F(CalVolReportTest, IdsOfOtherWindowsAreNeitherHandledNorEnabled) {
    // 8142 and 7042 are the main frame's report viewers.
    for (int id : {0, 8142, 7042, 57607, -1}) {
        EXPECT_EQ(FindCalVolCommand(id), nullptr) << id;
        EXPECT_FALSE(ComputationReportView::IsCommandEnabled(id)) << id;
        // An id not in the table has to answer false, which tells the caller that the command was
        // not handled here.
        EXPECT_FALSE(m_view.RunCommand(id)) << id;
    }
}

TEST_F(CalVolReportTest, GreyedCommandsAreHandledAndDoNothing) {
    AddLines(3);
    m_grid.m_redraws.clear();
    for (const CalVolCommandEntry& entry : CalVolCommandTable()) {
        if (entry.enabled) continue;
        EXPECT_TRUE(m_view.RunCommand(entry.id)) << entry.id;
    }
    EXPECT_TRUE(m_log.empty());  // no report opened, no status text
    EXPECT_EQ(m_view.ReportGrid().GetLastRow(), 2);
    EXPECT_EQ(Text(0), "line 0");
    EXPECT_TRUE(m_grid.m_redraws.empty());
    EXPECT_EQ(m_print.m_askCount, 0);
    EXPECT_TRUE(m_colours.m_startColours.empty());
    EXPECT_TRUE(m_frame.m_calls.empty());
}

TEST_F(CalVolReportTest, ClearPrintAndPreviewRunOnTheGrid) {
    AddLines(45);
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolPrint));
    ASSERT_EQ(m_print.m_jobs.size(), 1u);
    ASSERT_EQ(m_print.m_jobs[0].size(), 2u);
    EXPECT_EQ(m_print.m_jobs[0][1].m_rows.back(), std::vector<std::string>{"line 44"});

    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolPrintPreview));
    EXPECT_EQ(m_print.m_previewCount, 1);
    ASSERT_EQ(m_print.m_previews.size(), 2u);
    EXPECT_EQ(m_print.m_previews[1].m_rows.back(), std::vector<std::string>{"line 44"});

    // Runs last because it empties the log that the print and preview checks need. The 45 grid
    // rows stay, blanked.
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolClear));
    EXPECT_EQ(m_view.ReportGrid().GetLastRow(), -1);
    EXPECT_EQ(Text(44), " ");
    EXPECT_EQ(m_grid.GetNumberRows(), 45);
}

// ---- Colour commands

TEST_F(CalVolReportTest, DialogStartsOnBlackThenOnTheLastChoiceAndCancelKeepsIt) {
    const GridColour teal = GridRgb(0, 128, 128);
    EXPECT_EQ(m_view.GetColour(), GridRgb(0, 0, 0));
    m_colours.m_answer = teal;
    m_view.RunCommand(kCmdCalVolHeadingColour);
    EXPECT_EQ(m_view.GetColour(), teal);

    // The dialog now answers "cancelled" but still carries a different colour, so a view that took
    // the colour without looking at the answer would be caught.
    m_colours.m_ok = false;
    m_colours.m_answer = GridRgb(9, 9, 9);
    m_view.RunCommand(kCmdCalVolTextColour);
    m_view.RunCommand(kCmdCalVolPageColour);
    m_view.RunCommand(kCmdCalVolHeadingColour);
    EXPECT_EQ(m_view.GetColour(), teal);
    // The start colours of all four dialogs, in order. The three commands share one remembered
    // colour: teal chosen for the heading is offered for text and page too.
    EXPECT_EQ(m_colours.m_startColours,
              (std::vector<GridColour>{GridRgb(0, 0, 0), teal, teal, teal}));
}

TEST_F(CalVolReportTest, CancelledColourDialogChangesNoCell) {
    AddLines(3);
    // Writing the lines has already caused redraws; they are dropped so that what remains comes
    // from the colour commands.
    m_grid.m_redraws.clear();
    m_colours.m_ok = false;
    for (int id : {kCmdCalVolTextColour, kCmdCalVolPageColour, kCmdCalVolHeadingColour})
        EXPECT_TRUE(m_view.RunCommand(id));
    EXPECT_EQ(Cell(0, 1).m_textColour, GridRgb(0, 0, 0));
    EXPECT_EQ(Cell(0, 1).m_backColour, GridRgb(255, 255, 255));
    EXPECT_EQ(Cell(0, -1).m_backColour, GridRgb(255, 255, 255));
    EXPECT_TRUE(m_grid.m_redraws.empty());
}

TEST_F(CalVolReportTest, TextColourReachesTheFirstHundredRowsAndRedrawsTheGrid) {
    const GridColour purple = GridRgb(128, 0, 128);
    AddLines(120);
    m_grid.m_redraws.clear();
    m_colours.m_answer = purple;
    m_view.RunCommand(kCmdCalVolTextColour);
    // Rows 99 and 100 are the two sides of the limit: text colour is applied to rows 0 to 99, and
    // row 100 keeps its own.
    for (int row : {0, 57, 99}) EXPECT_EQ(Cell(0, row).m_textColour, purple) << row;
    for (int row : {100, 119}) EXPECT_EQ(Cell(0, row).m_textColour, GridRgb(0, 0, 0)) << row;
    // One redraw of the whole grid is expected, not one for each of the hundred rows.
    EXPECT_EQ(m_grid.m_redraws, std::vector<std::string>{"all"});

    // A line written later has its own colour.
    m_view.ReportGrid().Clear();
    m_view.ReportGrid().AddLine("next");
    EXPECT_EQ(Cell(0, 0).m_textColour, GridRgb(0, 0, 0));
}

TEST_F(CalVolReportTest, PageColourPaintsExistingRowsAndRedrawsColumnZero) {
    const GridColour yellow = GridRgb(255, 255, 0);
    m_colours.m_answer = yellow;
    m_view.RunCommand(kCmdCalVolPageColour);
    // The page colour touches the cells of column 0, so that column is redrawn and not the whole
    // grid.
    EXPECT_EQ(m_grid.m_redraws, std::vector<std::string>{"col 0"});
    EXPECT_EQ(Cell(0, 0).m_backColour, yellow);
    EXPECT_EQ(Cell(0, 29).m_backColour, yellow);
    EXPECT_EQ(Cell(0, -1).m_backColour, GridRgb(255, 255, 255));
    // Rows the grid did not have yet keep the default background.
    AddLines(40);
    // Row 35 was appended after the command and is white. Row 10 existed then, and writing a line
    // into it changes the text but not the background.
    EXPECT_EQ(Cell(0, 35).m_backColour, GridRgb(255, 255, 255));
    EXPECT_EQ(Cell(0, 10).m_backColour, yellow);
}

TEST_F(CalVolReportTest, HeadingColourPaintsTheHeadingCellOnly) {
    const GridColour grey = GridRgb(192, 192, 192);
    AddLines(2);
    m_grid.m_redraws.clear();
    m_colours.m_answer = grey;
    m_view.RunCommand(kCmdCalVolHeadingColour);
    // The heading is the cell in row -1. Its background changes while its text and the rows below
    // stay as they were, so redrawing that row is enough.
    EXPECT_EQ(Cell(0, -1).m_backColour, grey);
    EXPECT_EQ(m_grid.CellForShow(0, -1).m_text, "Summary");
    EXPECT_EQ(Cell(0, 0).m_backColour, GridRgb(255, 255, 255));
    EXPECT_EQ(m_grid.m_redraws, std::vector<std::string>{"row -1"});
}

// ---- Size and layout

TEST_F(CalVolReportTest, GridTakesTheCourierFontTenHigh) {
    EXPECT_EQ(m_grid.FontFace(), "Courier");
    EXPECT_EQ(m_grid.FontHeight(), 10);
    EXPECT_EQ(m_grid.GetNumberRows(), 30);
    EXPECT_EQ(m_view.GetReportCode(), 0);
}

TEST_F(CalVolReportTest, VisibleRowsAreClientHeightOverRowOneHeight) {
    m_grid.SetRowHeight(0, 5);  // row 1 decides, not row 0
    m_grid.SetRowHeight(1, 16);
    // Whole rows are counted and the rest is cut off: at 16 high, 479 gives 29 and 480 gives 30. A
    // negative height gives 0 instead of a negative count.
    const struct {
        int height, rows;
    } cases[] = {{0, 0}, {15, 0}, {16, 1}, {479, 29}, {480, 30}, {-40, 0}};
    for (const auto& c : cases) {
        m_view.OnSize(c.height);
        EXPECT_EQ(m_view.ReportGrid().GetVisibleRows(), c.rows) << c.height;
    }
    m_grid.SetRowHeight(1, 25);
    m_view.OnSize(500);
    EXPECT_EQ(m_view.ReportGrid().GetVisibleRows(), 20);
}

TEST_F(CalVolReportTest, ZeroRowHeightFallsBackToTheDefaultHeight) {
    // A height of 0 would mean dividing by zero, so the grid's default row height takes its place.
    m_grid.SetRowHeight(1, 0);
    m_view.OnSize(160);
    EXPECT_EQ(m_view.ReportGrid().GetVisibleRows(), 160 / m_grid.DefaultRowHeight());
}

// ---- Report files around a computation

TEST_F(CalVolReportTest, ReportStyleTwoHeadsTheReportWithTheBanner) {
    // Both modes run the same command, and the banner is expected with kSurveyMode2 alone. The log
    // is emptied on each pass so that the two runs can be compared separately.
    for (int16_t mode : {kSurveyMode1, kSurveyMode2}) {
        SCOPED_TRACE(mode);
        m_log.clear();
        m_workspace.SetSurveyMode(mode);
        const bool ran = m_view.RunReportCommand(kReportCodeTraverse, [&] {
            m_log.push_back("compute");
            // The explicit int16_t gives the lambda the return type that the command expects from
            // a computation.
            return int16_t{kDone};
        });
        EXPECT_TRUE(ran);
        EXPECT_EQ(m_log, Expected(kReportCodeTraverse, mode == kSurveyMode2, true));
        EXPECT_EQ(m_view.GetReportCode(), kReportCodeTraverse);
        EXPECT_EQ(Text(m_view.ReportGrid().GetLastRow()), "Done !");
    }
    // The banner went into the report file, not elsewhere.
    ASSERT_EQ(m_view.m_closed.size(), 2u);
    // Index 1 is the second run, the one with the banner. The cast holds because OpenReportFile of
    // TestReportView installs a LoggingDevice, which derives from RecordingOutputDevice.
    auto* report = static_cast<RecordingOutputDevice*>(m_view.m_closed[1].get());
    EXPECT_EQ(report->WrittenLines(), (std::vector<std::string>{kBannerTitle, kBannerRule}));
    EXPECT_EQ(m_frame.m_panes[0], "Computation Completed !");
}

TEST_F(CalVolReportTest, EndReportRunsWhateverTheComputationAnswered) {
    // A failed or aborted computation still gets its report closed, "Done !" and the completed
    // text; the answer does not choose the ending.
    for (int16_t answer : {kDone, kFailed, kAborted}) {
        m_log.clear();
        m_view.RunReportCommand(kReportCodeLot, [&] {
            m_log.push_back("compute");
            return answer;
        });
        EXPECT_EQ(m_log, Expected(kReportCodeLot, false, true)) << answer;
    }
    // Three runs wrote "Done !" into rows 0 to 2. The gap left below it is scrolling alone and
    // uses up no rows.
    EXPECT_EQ(m_view.ReportGrid().GetLastRow(), 2);
}

TEST_F(CalVolReportTest, SubSheetReportEndsWithoutDoneOrStatus) {
    m_view.RunReportCommand(kReportCodeSubSheet, [&] {
        m_log.push_back("compute");
        return int16_t{kDone};
    });
    // The start text and the closing still happen; what is left out is "Done !" in the grid and
    // the completed text.
    EXPECT_EQ(m_log, Expected(kReportCodeSubSheet, false, false));
    EXPECT_EQ(m_view.ReportGrid().GetLastRow(), -1);
}

TEST_F(CalVolReportTest, UnopenedReportEndsTheCommandBeforeTheComputation) {
    m_view.m_openAnswer = 0;
    // Chosen because this mode wants a banner. With the report refused, a banner written anyway
    // would go to the screen device, so the log has to hold the single "open" entry.
    m_workspace.SetSurveyMode(kSurveyMode2);
    OutputDevice* screen = &theOutputDevice();
    bool computed = false;
    EXPECT_FALSE(m_view.RunReportCommand(kReportCodeBase, [&] {
        computed = true;
        return int16_t{kDone};
    }));
    EXPECT_FALSE(computed);
    EXPECT_EQ(m_log, EventLog{"open 15"});
    EXPECT_EQ(&theOutputDevice(), screen);
    EXPECT_EQ(m_view.ReportGrid().GetLastRow(), -1);
}

TEST_F(CalVolReportTest, ThrowingComputationStillClosesTheReport) {
    EXPECT_THROW(m_view.RunReportCommand(kReportCodeTraverse,
                                         []() -> int16_t { throw std::runtime_error("x"); }),
                 std::runtime_error);
    // The exception passes through to the caller, but the report is closed on the way. No
    // completed text follows, and the device of the report is no longer the current one.
    EXPECT_EQ(m_log, (EventLog{"open 8", "status Start Computing ! Please Wait ...", "close"}));
    EXPECT_EQ(dynamic_cast<RecordingOutputDevice*>(&theOutputDevice()), nullptr);
}

TEST_F(CalVolReportTest, DoneIsKeptTwoRowsClearOfTheBottomEdge) {
    // Twenty visible rows; "Done !" goes into the row after the lines.
    const struct {
        int lines, topRow;
    } cases[] = {{5, 0}, {19, 0}, {20, 3}, {25, 8}};
    // With 20 lines "Done !" goes into row 20, which puts the top at 1, and two further rows make
    // it 3. With 25 lines it is 6 + 2 = 8. Up to 19 lines everything fits and the top stays 0.
    for (const auto& c : cases) {
        m_view.ReportGrid().Clear();
        AddLines(c.lines);
        // BeginReport and EndReport work on the code stored here. They are called directly, as no
        // computation is needed to see where the view ends up.
        m_view.SetReportCode(kReportCodeTraverse);
        ASSERT_TRUE(m_view.BeginReport());
        m_view.EndReport();
        EXPECT_EQ(Text(c.lines), "Done !") << c.lines;
        EXPECT_EQ(m_grid.GetTopRow(), c.topRow) << c.lines;
    }
}

// The main frame's own report-file switch under the view.
class RealReportFileTest : public ::testing::Test {
protected:
    RealReportFileTest() {
        SetWorkspace(&m_workspace);
        SetOutputDevice(nullptr);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        m_workspace.SetJK(0);
    }
    ~RealReportFileTest() override {
        SetOutputDevice(nullptr);
        SetWorkspace(nullptr);
    }
    // Gives the workspace a folder and a job name. The .vlx path just supplies the folder; this
    // helper writes no such file. A test that leaves this call out has nowhere to put a report.
    void OpenJob() {
        std::string path = (m_temp.path() / "a1.vlx").string();
        m_workspace.SetJobFolderFromPath(path);
        m_workspace.SetJobName("a1");
    }
    static std::string ReadBytes(const std::filesystem::path& path) {
        // Binary mode keeps the carriage returns on platforms that would otherwise translate line
        // ends.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Declared first and therefore destroyed last, after the other members that may still refer to
    // the folder.
    TempFolder m_temp;
    Workspace m_workspace;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    FakeGrid m_grid;
};

TEST_F(RealReportFileTest, BannerAndComputationGoIntoTheNumberedFile) {
    OpenJob();
    m_workspace.SetSurveyMode(kSurveyMode2);
    ComputationReportView view(m_grid);
    ASSERT_TRUE(view.RunReportCommand(kReportCodeTraverse, [] {
        theOutputDevice().WriteLine("ROUTE 1\r\n");
        return int16_t{kDone};
    }));
    // Once the command returns, the report device must be gone as the current one, or later output
    // would still go to the report.
    EXPECT_EQ(dynamic_cast<ReportDevice*>(&theOutputDevice()), nullptr);
    const std::string bytes = ReadBytes(ChooseReportFile(kReportCodeTraverse).path);
    // Searches for the three lines in one piece, which proves that the banner comes directly
    // before the computation's own text without fixing what else the file holds.
    EXPECT_NE(bytes.find(kBannerTitle + kBannerRule + "ROUTE 1\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(view.ReportGrid().GetLastRow(), 0);
    EXPECT_EQ(m_frame.m_panes[0], "Computation Completed !");
}

// A disk that fills under Compute > Traverse: the old Trav.txt stays, the
// user is told which file and why, and neither the grid nor the status bar
// says the computation completed.
TEST_F(RealReportFileTest, ReportNotWrittenIsNamedAndNotCompleted) {
    OpenJob();
    // An earlier report is put in place first, so the test can show that a failed write leaves its
    // bytes as they were.
    const std::filesystem::path trav = m_temp.path() / "Trav.txt";
    { std::ofstream(trav, std::ios::binary) << "last computation"; }
    ComputationReportView view(m_grid);
    FailingFileOps ops;
    // Makes the first write fail. The file operations are swapped after the old report was
    // written, and the scoped object limits the swap to this test.
    ops.failWriteNumber = 1;
    const ScopedFileOps useOps(&ops);
    // Still true: the report was opened and the computation ran. The failure comes out when the
    // report is closed, and the user learns of it from the message, not from this answer.
    EXPECT_TRUE(view.RunReportCommand(kReportCodeTraverse, [] {
        theOutputDevice().WriteLine("ROUTE 1\r\n");
        return int16_t{kDone};
    }));
    EXPECT_EQ(ReadBytes(trav), "last computation");
    EXPECT_EQ(view.ReportGrid().GetLastRow(), -1) << "no Done !";
    // No particular pane is assumed; the completed text must not stand in any of them.
    for (const std::string& pane : m_frame.m_panes) EXPECT_NE(pane, "Computation Completed !");
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_EQ(m_messages.Texts()[0], "The file " + trav.string() +
                                         " could not be written : write failed: Input/output error !");
    EXPECT_EQ(dynamic_cast<ReportDevice*>(&theOutputDevice()), nullptr);
}

TEST_F(RealReportFileTest, FileThatCannotBeMadeEndsTheCommand) {
    ComputationReportView view(m_grid);  // no job folder
    bool computed = false;
    EXPECT_FALSE(view.RunReportCommand(kReportCodeTraverse, [&] {
        computed = true;
        return int16_t{kDone};
    }));
    EXPECT_FALSE(computed);
    EXPECT_FALSE(m_messages.m_calls.empty());
    std::vector<int> cursors;
    for (const auto& call : m_frame.m_calls)
        if (call.kind == RecordedFrameCall::Kind::Cursor) cursors.push_back(call.value);
    // The wait cursor is taken off again even though the file could not be made. Leaving early
    // without that would keep it on screen.
    EXPECT_EQ(cursors, (std::vector<int>{kCursorWait, 0}));
    EXPECT_EQ(view.ReportGrid().GetLastRow(), -1);
    EXPECT_EQ(dynamic_cast<ReportDevice*>(&theOutputDevice()), nullptr);
}

// ---- Active view and the computation log

class ActiveViewTest : public ::testing::Test {
protected:
    // The log service holds no view of its own. It reaches one through the workspace, so both
    // globals have to be set before a line is logged.
    ActiveViewTest() {
        SetWorkspace(&m_workspace);
        SetComputationLogService(&m_log);
    }
    ~ActiveViewTest() override {
        SetComputationLogService(nullptr);
        SetWorkspace(nullptr);
    }
    static std::string Text(const FakeGrid& grid, int row) {
        std::string text;
        grid.GetCellText(0, row, text);
        return text;
    }

    Workspace m_workspace;
    ActiveViewComputationLog m_log;
    FakeGrid m_gridA;
    FakeGrid m_gridB;
};

TEST_F(ActiveViewTest, TheViewActivatedLastIsTheActiveOne) {
    ComputationReportView a(m_gridA), b(m_gridB);
    // Building a view does not make it active; that takes OnActivateView.
    EXPECT_EQ(m_workspace.GetReportView(), nullptr);
    a.OnActivateView();
    b.OnActivateView();
    EXPECT_EQ(m_workspace.GetReportView(), &b);
    EXPECT_TRUE(b.IsActiveView());
    EXPECT_FALSE(a.IsActiveView());
    a.OnActivateView();
    EXPECT_TRUE(a.IsActiveView());
}

TEST_F(ActiveViewTest, ClosingABackgroundViewKeepsTheActiveViewsLog) {
    auto active = std::make_unique<ComputationReportView>(m_gridA);
    // Held by pointer so that the test can destroy the two views in an order of its choosing.
    auto background = std::make_unique<ComputationReportView>(m_gridB);
    background->OnActivateView();
    active->OnActivateView();
    // The background view was active once but is not now. Its destructor must leave the
    // workspace's pointer alone, or the log would lose the view still in use.
    background.reset();
    EXPECT_EQ(m_workspace.GetReportView(), active.get());
    ComputationLog().AddReportLine("still heard");
    EXPECT_EQ(Text(m_gridA, 0), "still heard");

    active.reset();
    // Destroying the active view has to reset the pointer, since the workspace would otherwise
    // keep the address of a destroyed view and the next log line would use it.
    EXPECT_EQ(m_workspace.GetReportView(), nullptr);
}

TEST_F(ActiveViewTest, LogLinesTakeTheirKindsColourInTheActiveGrid) {
    ComputationReportView view(m_gridA);
    view.OnActivateView();
    // The last case, kind 4, matches no named colour and falls back to black, just as in the
    // grid's own methods.
    const struct {
        int kind;
        GridColour colour;
    } cases[] = {{kReportLineRed, GridRgb(255, 0, 0)},  {kReportLineGreen, GridRgb(0, 128, 0)},
                 {kReportLineBlue, GridRgb(0, 0, 255)}, {kReportLineBlack, GridRgb(0, 0, 0)},
                 {4, GridRgb(0, 0, 0)}};
    int row = 0;
    for (const auto& c : cases) {
        ComputationLog().AddReportLineColor("kind " + std::to_string(c.kind), c.kind);
        GridCell cell;
        m_gridA.GetCell(0, row, cell);
        EXPECT_EQ(cell.m_text, "kind " + std::to_string(c.kind));
        EXPECT_EQ(cell.m_textColour, c.colour) << c.kind;
        ++row;
    }
    ComputationLog().AddReportLine("plain");
    GridCell cell;
    m_gridA.GetCell(0, row, cell);
    EXPECT_EQ(cell.m_text, "plain");
    EXPECT_EQ(cell.m_textColour, GridRgb(0, 0, 0));
}

TEST_F(ActiveViewTest, LinesWithoutAnActiveViewAreDropped) {
    ComputationReportView view(m_gridA);  // never activated
    // With no active view the call has to return quietly, so a computation can log without
    // checking whether a window is open.
    ComputationLog().AddReportLine("lost");
    ComputationLog().AddReportLineColor("lost too", kReportLineRed);
    EXPECT_EQ(view.ReportGrid().GetLastRow(), -1);
    EXPECT_EQ(Text(m_gridA, 0), "");

    // Once the active view is gone, lines are dropped again.
    {
        // Lives only to the end of this block. Its destruction leaves no active view, and the log
        // must not fall back to the other view, which was never activated.
        ComputationReportView other(m_gridB);
        other.OnActivateView();
    }
    ComputationLog().AddReportLine("after close");
    EXPECT_EQ(view.ReportGrid().GetLastRow(), -1);
}

// ---- Mean lines of the job

class ComputeAllMeanLinesTest : public BlockJob {
protected:
    ComputeAllMeanLinesTest() { Perimeter(); }

    // A mean line filed in the job, keyed "<id>_<index>".
    MeanLine* Mean(const std::string& id, const std::string& first, const std::string& second) {
        // The index is 1, so the mean line "B" is filed under "B_1". The raw pointer is returned
        // so that a test can read the distance after the run.
        auto* meanLine = new MeanLine(id, 1);
        meanLine->SetRoutes(first, second);
        meanLine->AddToJob();
        return meanLine;
    }

    FakeFrameService m_frame;
    FakeGrid m_grid;
};

TEST_F(ComputeAllMeanLinesTest, ComputesEachMeanLinePassingOverSpareOnes) {
    // Both routes of a mean line join the same two points, here 2 and 7. The run also leaves a
    // line between them in the store, which the last check looks up.
    MeanLine* b = Mean("B", "7,8,1,2", "2,3,4,5,6,7");
    MeanLine* c = Mean("C", "6,7,8,1,2,3", "3,4,5,6");
    MeanLine* spare = Mean("D", "6,7,8,1,2,3", "3,4,5,6");
    // D has the same routes as C and would also come to 20.0 if it were computed. Its distance of
    // 0.0 therefore shows that it was passed over.
    spare->SetSpareByte(1);
    ComputationReportView view(m_grid);
    EXPECT_EQ(view.ComputeAllMeanLines(), kDone);
    EXPECT_DOUBLE_EQ(b->GetDistance(), 20.0);
    EXPECT_DOUBLE_EQ(c->GetDistance(), 20.0);
    EXPECT_DOUBLE_EQ(spare->GetDistance(), 0.0);
    EXPECT_NE(m_store->FindLine("2", "7"), nullptr);
}

TEST_F(ComputeAllMeanLinesTest, StopsAtTheFirstMeanLineThatFails) {
    MeanLine* b = Mean("B", "7,8,1,2", "2,3,4,5,6,7");
    // Filed after B but computed before it, as B's distance of 0.0 shows: the run does not follow
    // the order of filing. A's first route needs a line from 1 to 9, which the job lacks.
    Mean("A", "1,9,3", "3,4,5,6,7,8,1");  // no line 1-9: the mean fails
    ComputationReportView view(m_grid);
    EXPECT_EQ(view.ComputeAllMeanLines(), kFailed);
    EXPECT_DOUBLE_EQ(b->GetDistance(), 0.0);
    EXPECT_EQ(m_store->FindLine("2", "7"), nullptr);
}

TEST_F(ComputeAllMeanLinesTest, NothingToComputeWithoutMeanLinesOrJob) {
    ComputationReportView view(m_grid);
    // A job without mean lines counts as done, since there was nothing to fail. Without a job at
    // all the same call answers kFailed.
    EXPECT_EQ(view.ComputeAllMeanLines(), kDone);
    SetMapObj(nullptr);
    EXPECT_EQ(view.ComputeAllMeanLines(), kFailed);
    // The map object is global, so the job's store is put back before the fixture is torn down.
    SetMapObj(m_store.get());
}

}  // namespace
