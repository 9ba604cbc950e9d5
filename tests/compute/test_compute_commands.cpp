// The computation window's Compute commands on a small job: the lines each
// adds to the report grid, what it asks of the report device, the
// precision test, the questions, and how each ends, also on a failure.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "compute/Block.h"
#include "compute/CalVolReport.h"
#include "compute/ConnectionLine.h"
#include "compute/DirectLine.h"
#include "compute/MeanLine.h"
#include "compute/RouteComputation.h"
#include "compute/Traverse.h"
#include "lot_job_builder.h"
#include "model/AutoSave.h"
#include "model/CalVol.h"
#include "output/ReportFiles.h"
#include "model/ReducedLine.h"
#include "platform/Format.h"
#include "platform/GridFake.h"

namespace {

// A report device that marks the parts a command asks for.
class CommandDevice : public TextCaptureDevice {
public:
    // With the flag set the captured text carries a "<heading>" line before each title, which the
    // direct line test searches for.
    CommandDevice() { m_markHeadings = true; }
    // Logs each call, repeats included, and still keeps m_kind up to date for the base class. A
    // direct line report leaves {9, 9} here, not a single 9.
    void SetReportKind(uint8_t kind) override {
        m_reportKinds.push_back(kind);
        m_kind = kind;
    }
    // The two footers become short distinct marks, so a test can tell from the captured bytes
    // which footer a command asked for, or that it asked for none.
    void WriteSubSheetFooter() override { m_bytes += "<sub footer>\r\n"; }
    void WriteMainSheetFooter() override { m_bytes += "<main footer>\r\n"; }
    std::vector<int> m_reportKinds;
};

// The view with a stand-in for the report-file switch: every open and
// close is logged; an open of a code in m_refuse fails.
class CommandView : public ComputationReportView {
public:
    // The log is held by reference and shared with the frame service, so that file and dialog
    // events end up in one list in the order they happened. It must outlive the view.
    CommandView(GridEngine& grid, std::vector<std::string>& log)
        : ComputationReportView(grid), m_log(log) {}

    // A refusal is not used up by one open: the code stays refused for later commands until the
    // test clears the list.
    std::vector<int16_t> m_refuse;
    // What closing answers: 0 for a file that could not be written.
    int16_t m_closeAnswer = 1;
    // The bytes of each report closed, in order.
    std::vector<std::string> m_reports;
    // Filled together with m_reports on each close that has a device, so the same index in both
    // belongs to the same report.
    std::vector<std::vector<int>> m_kinds;

protected:
    // The attempt is logged before the refusal is looked up, so a refused main sheet still shows
    // as "open 1". A refused open returns 0 and installs no device.
    int16_t OpenReportFile(int16_t code) override {
        m_log.push_back("open " + std::to_string(code));
        for (int16_t refused : m_refuse)
            if (refused == code) return 0;
        auto device = std::make_unique<CommandDevice>();
        // The plain pointer has to be taken before the move; afterwards the local unique_ptr is
        // empty and the device belongs to the view.
        m_device = device.get();
        SetOutputDevice(std::move(device));
        return 1;
    }
    // Logs "close" even when no device is open, but adds a report only when there is one. Compute
    // All relies on this when its main sheet is skipped or refused: the second "close" appears
    // without a second report.
    int16_t CloseReportFile() override {
        m_log.push_back("close");
        if (m_device) {
            // The bytes and kinds are copied out before SetOutputDevice(nullptr) takes the device
            // away from the view; after that call m_device could no longer be read.
            m_reports.push_back(m_device->m_bytes);
            m_kinds.push_back(m_device->m_reportKinds);
            m_device = nullptr;
        }
        SetOutputDevice(nullptr);
        return m_closeAnswer;
    }

private:
    std::vector<std::string>& m_log;
    // Not owned. Set from a successful open to the next close, and null otherwise.
    CommandDevice* m_device = nullptr;
};

// Records the timer calls in the log as well (Compute All stops none: it
// holds the hourly save back instead).
class TimerFrame : public FakeFrameService {
public:
    explicit TimerFrame(std::vector<std::string>& log) : m_log(log) {}
    // Compute All must not touch the timer. Since start and kill are both logged, any such call
    // would break the exact event lists the tests compare.
    void StartAutoSaveTimer() override {
        m_log.push_back("start timer");
        FakeFrameService::StartAutoSaveTimer();
    }
    void KillAutoSaveTimer() override {
        m_log.push_back("kill timer");
        FakeFrameService::KillAutoSaveTimer();
    }
    int16_t AskCalVolForMainSheet() override {
        // Between the sheets of Compute All no hourly save may run.
        m_log.push_back(AutoSaveHold::Held() ? "ask volume" : "ask volume, the save not held");
        // The entry above is logged before the base call, so a dialog that throws still leaves
        // "ask volume" in the list.
        return FakeFrameService::AskCalVolForMainSheet();
    }

private:
    std::vector<std::string>& m_log;
};

// Fixture for all the tests: a job with plain settings, a view on a fake grid, and one event list
// fed by both the view and the frame service. Tests change single settings after the constructor
// has run, so the values set there are the defaults each test starts from.
class ComputeCommands : public LotJob {
protected:
    ComputeCommands() {
        SetFrameService(&m_frame);
        m_workspace.SetSurveyMode(kSurveyMode1);
        m_workspace.SetMiscWarning(0);
        m_workspace.SetMeanComp(0);
        m_workspace.SetJK(0);
        m_workspace.SetShowLatDep(0);
        m_workspace.SetOnLineSearch(0);
        m_workspace.GetJobInfo()->SetDistanceDecimals(3);
        m_view.ReportGrid().SetVisibleRows(200);
        // The line network is not held by the fixture and would carry over from one test to the
        // next, so it is emptied both here and in the destructor.
        RouteComputation::ResetLineNetwork();
    }
    ~ComputeCommands() override {
        RouteComputation::ResetLineNetwork();
        // The registered frame is a member of this fixture. It has to be unregistered here, before
        // the members are destroyed, or a dangling pointer would remain.
        SetFrameService(nullptr);
    }

    // Reads column 0 from row 0 up to and including the last row. For a cleared grid the last row
    // lies below 0, so the result is empty; several tests use that to show that a command wrote
    // nothing.
    std::vector<std::string> GridTexts() {
        std::vector<std::string> texts;
        for (int row = 0; row <= m_view.ReportGrid().GetLastRow(); ++row) {
            std::string text;
            m_grid.GetCellText(0, row, text);
            texts.push_back(text);
        }
        return texts;
    }
    // Compares the whole cell text, so trailing blanks count: "Processing Route 1 " is not found
    // without its last blank.
    bool GridHas(const std::string& text) {
        for (const std::string& line : GridTexts())
            if (line == text) return true;
        return false;
    }
    // Gives the first matching row, or -1 when there is none. Callers assert that the row is at
    // least 0 before they use it for a colour or an index.
    int RowOf(const std::string& text) {
        const std::vector<std::string> texts = GridTexts();
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == text) return static_cast<int>(i);
        return -1;
    }
    GridColour Colour(int row) const {
        GridCell cell;
        m_grid.GetCell(0, row, cell);
        return cell.m_textColour;
    }

    // A traverse of the closed square, filed in the job.
    Traverse* SquareTraverse(const std::string& id = "T1") {
        // The lines must be in the job before the route over A, B, C, D is computed. The returned
        // pointer stays usable after AddToJob, so a test can read the ratio once the command has
        // run.
        SquareLines();
        auto* traverse = new Traverse(id);
        traverse->SetRoute("A,B,C,D,A");
        traverse->AddToJob();
        return traverse;
    }
    // A traverse over a station no line reaches.
    Traverse* BrokenTraverse() {
        // X has coordinates but no line joins it to Y, so the route cannot be computed. This is a
        // data error, not a bad misclosure.
        Fixed("X", 0.0, 0.0);
        Fresh("Y");
        auto* traverse = new Traverse("T9");
        traverse->SetRoute("X,Y,X");
        traverse->AddToJob();
        return traverse;
    }
    // A volume other than 0 lets the Lot and Compute All commands run without a question;
    // VolumeInSlot0(0, 0) brings the question back.
    void VolumeInSlot0(int16_t volume, int16_t page) {
        CalVol& first = m_workspace.GetJobInfo()->GetCalVol(0);
        first.SetVolume(volume);
        first.SetStartPage(page);
    }
    size_t Count(const std::string& entry) const {
        size_t n = 0;
        for (const std::string& e : m_events) n += e == entry;
        return n;
    }

    // Must stay declared before m_frame and m_view. Members are built in declaration order and
    // destroyed in reverse, and both of those keep a reference to this list.
    std::vector<std::string> m_events;
    TimerFrame m_frame{m_events};
    FakeGrid m_grid;
    CommandView m_view{m_grid, m_events};
};

// ---- The precision test

TEST_F(ComputeCommands, PrecisionTestByClassAtBelowAndWithoutMisclosure) {
    // Classes 3 and 4 share the limit of 2000, so the table has four classes but three limits.
    const struct {
        int16_t surveyClass;
        int32_t limit;
    } classes[] = {{1, 8000}, {2, 4000}, {3, 2000}, {4, 2000}};
    for (const auto& c : classes) {
        SCOPED_TRACE(c.surveyClass);
        SurveyClass(c.surveyClass);
        const int32_t limit = RouteComputation::PrecisionLimit();
        EXPECT_EQ(limit, c.limit);
        m_view.ReportGrid().Clear();
        const int beeps = m_messages.BeepCount();
        CCalVolGrid& grid = m_view.ReportGrid();
        grid.AddLine("Processing Route 1 ");
        // A ratio equal to the limit passes: for class 1, 8000 against 8000. The "passed" line
        // goes below the "Processing" line, which stays.
        EXPECT_TRUE(m_view.PrecisionTest(limit, limit, "passed", "failed", "none",
                                         ComputationReportView::FailBeep::Frame));
        grid.AddLine("Processing Route 2 ");
        // One below the limit fails, 7999 for class 1. The result is still true, because it tells
        // whether to go on and not whether the test passed.
        EXPECT_TRUE(m_view.PrecisionTest(limit - 1, limit, "passed", "failed", "none",
                                         ComputationReportView::FailBeep::Frame));
        grid.AddLine("Processing Route 3 ");
        // A ratio of 0 stands for no misclosure at all, so it gets the "none" text in black and is
        // not treated as the worst possible ratio.
        EXPECT_TRUE(m_view.PrecisionTest(0, limit, "passed", "failed", "none",
                                         ComputationReportView::FailBeep::Frame));
        // "Processing Route 2 " is absent because a failure overwrites the line above it, while
        // the other two results add a row. That puts "failed" in row 2 and "none" in row 4, the
        // rows whose colours are checked next.
        EXPECT_EQ(GridTexts(), (std::vector<std::string>{"Processing Route 1 ", "passed", "failed",
                                                         "Processing Route 3 ", "none"}));
        EXPECT_EQ(Colour(1), ReportLineRgb(kReportLineBlack));
        EXPECT_EQ(Colour(2), ReportLineRgb(kReportLineRed));
        EXPECT_EQ(Colour(4), ReportLineRgb(kReportLineBlack));
        // Of the three tests only the failure beeps, hence one more than before this class.
        EXPECT_EQ(m_messages.BeepCount(), beeps + 1);
        EXPECT_TRUE(m_messages.Texts().empty());  // "MISC WARNING" 0 asks nothing
    }
}

TEST_F(ComputeCommands, MiscloseQuestionOnlyWithMiscWarningAndNoEmptiesTheList) {
    SquareTraverse();
    m_workspace.SetMiscWarning(1);
    // The list is filled first so that emptying it can be seen. An empty list is how a refusal
    // stops the routes still to come.
    m_store->BuildRouteList(kKindTraverse);
    m_messages.m_answers = {kYes};
    EXPECT_TRUE(m_view.PrecisionTest(10, 8000, "p", "f", "n",
                                     ComputationReportView::FailBeep::None));
    EXPECT_FALSE(m_store->GetRouteList().empty());
    m_messages.m_answers = {kNo};
    // The same ratio of 10 against 8000 as before; only the answer differs, and with it the result
    // and the fate of the list.
    EXPECT_FALSE(m_view.PrecisionTest(10, 8000, "p", "f", "n",
                                      ComputationReportView::FailBeep::None));
    EXPECT_TRUE(m_store->GetRouteList().empty());
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Bad Misclose !\nDo you want to continue ?",
                                        "Bad Misclose !\nDo you want to continue ?"}));
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_EQ(m_messages.BeepCount(), 0);  // coordinate connections do not beep
}

TEST_F(ComputeCommands, TextsOfLotsCarryTheSquaredMetreByte) {
    SquareLot(7, "L", 2000.0, 2000.0, 20.0);
    VolumeInSlot0(3, 12);
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolLot));
    EXPECT_TRUE(GridHas("Processing Lot 7"));
    const std::string passed = "Lot 7 = Linear Misc 1 : TIADA TIKAIAN  Area  400.000 m\xB2 --> Passed !!";
    // The match is byte for byte, so the unit has to be the single byte 0xB2; a two-byte encoding
    // of the sign would not be found. The area comes from the 20 m sides: 20 x 20 = 400.000.
    EXPECT_TRUE(GridHas(passed));
    EXPECT_EQ(passed[passed.find(" --> ") - 1], '\xB2');
}

// ---- Traverse

TEST_F(ComputeCommands, TraverseCommandReportsTheRatioAndEndsWithDone) {
    Traverse* traverse = SquareTraverse();
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolTraverse));
    // Read after the run, because the command computes it. The expected line is built from this
    // value, so the test does not depend on the exact ratio.
    const long ratio = traverse->GetPrecisionRatio();
    // 8000 is the strictest of the class limits, so a ratio above it passes whatever class the job
    // has.
    ASSERT_GT(ratio, 8000);
    EXPECT_EQ(GridTexts(), (std::vector<std::string>{
                               "Computing Traverses............................",
                               "Processing Route T1 ",
                               "Route T1 = Linear Misc 1 : " + std::to_string(ratio) + " --> Passed !!",
                               "Done !"}));
    EXPECT_EQ(m_events, (std::vector<std::string>{"open 8", "close"}));
    ASSERT_EQ(m_view.m_kinds.size(), 1u);
    EXPECT_EQ(m_view.m_kinds[0], std::vector<int>{2});
    EXPECT_NE(m_view.m_reports[0].find("<sub footer>"), std::string::npos);
    EXPECT_TRUE(m_store->GetRouteList().empty());
}

TEST_F(ComputeCommands, FailedTraverseAbortsInRedAndStillEndsTheReport) {
    BrokenTraverse();
    // The command answers true although the traverse fails; the failure shows only in the grid
    // lines.
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolTraverse));
    const int dataError = RowOf("Data Error ! Please check line data ! ");
    ASSERT_GE(dataError, 0);
    EXPECT_EQ(Colour(dataError), ReportLineRgb(kReportLineRed));
    EXPECT_EQ(GridTexts()[static_cast<size_t>(dataError) + 1], "Process Abort !!");
    EXPECT_EQ(GridTexts().back(), "Done !");
    // The report opened for the traverse is closed after the abort as well, so a failure leaves no
    // file open.
    EXPECT_EQ(m_events, (std::vector<std::string>{"open 8", "close"}));
    EXPECT_TRUE(m_store->GetRouteList().empty());
}

TEST_F(ComputeCommands, BadMiscloseGoesOnOrStopsByTheAnswer) {
    // The last side 1 m short: a ratio of about 1000.
    Fixed("A", 1000.0, 1000.0);
    // The sides add up to 250 + 250 + 250 + 249 = 999 m with a gap of 1 m, a ratio of about 999.
    // That is below even the lowest class limit of 2000, so the route fails in every class.
    Line("A", "B", 0.0, 250.0);
    Line("B", "C", 90.0, 250.0);
    Line("C", "D", 180.0, 250.0);
    Line("D", "A", 270.0, 249.0);
    // Two routes over the same sides fail alike. With only one, going on after a failure could not
    // be told from stopping.
    for (const char* id : {"1", "2"}) {
        auto* traverse = new Traverse(id);
        traverse->SetRoute("A,B,C,D,A");
        traverse->AddToJob();
    }
    // Without the warning setting both routes fail and nothing is asked, whatever the answer would
    // be. With it, Yes gives two questions and two failed lines, while No stops after the first
    // route and makes the result 0.
    const struct {
        int16_t miscWarning;
        int answer;
        int16_t result;
        size_t questions;
        size_t failedLines;
    } cases[] = {{0, kNo, 1, 0, 2}, {1, kYes, 1, 2, 2}, {1, kNo, 0, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.miscWarning * 100 + c.answer);
        m_workspace.SetMiscWarning(c.miscWarning);
        m_view.ReportGrid().Clear();
        // Clearing the calls also starts the beep count again: the cases expect 2 + 1, 2 + 1 and 1
        // + 0 beeps, and a running total could not fall from 3 to 1.
        m_messages.m_calls.clear();
        // Two answers are supplied for up to two questions. The No case uses only the first, and
        // the assignment in the next round drops the other.
        m_messages.m_answers = {c.answer, c.answer};
        EXPECT_EQ(m_view.ComputeTraverses(), c.result);
        EXPECT_EQ(m_messages.Texts().size(), c.questions);
        size_t failed = 0;
        for (int row = 0; row <= m_view.ReportGrid().GetLastRow(); ++row) {
            const std::string text = GridTexts()[static_cast<size_t>(row)];
            if (text.find("--> Failed !!") == std::string::npos) continue;
            ++failed;
            EXPECT_EQ(Colour(row), ReportLineRgb(kReportLineRed));
        }
        EXPECT_EQ(failed, c.failedLines);
        // The failed line took the place of its "Processing" line.
        EXPECT_FALSE(GridHas("Processing Route 1 "));
        EXPECT_TRUE(m_store->GetRouteList().empty());
        // Traverses beep on each failure, and once at the end of a run.
        EXPECT_EQ(m_messages.BeepCount(), static_cast<int>(c.failedLines) + c.result);
    }
}

// ---- Compute All

TEST_F(ComputeCommands, ComputeAllWritesTheSubSheetThenTheMainSheet) {
    SquareTraverse();
    SquareLot(1, "L", 2000.0, 2000.0, 20.0);
    VolumeInSlot0(2, 5);
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolAll));
    // No "ask volume" stands between the sheets, because slot 0 already holds volume 2. The sub
    // sheet is closed before the main sheet is opened.
    EXPECT_EQ(m_events, (std::vector<std::string>{"open 2", "close", "open 1",
                                                  "close"}));
    EXPECT_EQ(m_view.GetReportCode(), kReportCodeMainSheet);
    EXPECT_EQ(GridTexts().back(), "Done !");
    // Volume 2 and page 5 were set in slot 0 only; the run made them the current ones.
    EXPECT_EQ(m_workspace.GetJobInfo()->GetCurrentVolume(), 2);
    EXPECT_EQ(m_workspace.GetJobInfo()->GetCurrentPage(), 5);
    // The main sheet holds the lot sheet, no main-sheet footer of the
    // Lot command, and the connection lines' footer.
    EXPECT_TRUE(GridHas("Printing Lot Sheet.... Please Wait !"));
    EXPECT_TRUE(GridHas("Computing Connection Lines......................"));
}

// A lot whose start station has no coordinates, the question declined:
// that lot and each lot after it that the run leaves are named in red,
// as failures are, and the run ends without saying it completed.
TEST_F(ComputeCommands, ComputeAllThatSkipsLotsNamesEachAndDoesNotComplete) {
    SquareTraverse();
    SquareLot(1, "L", 2000.0, 2000.0, 20.0);
    // A right triangle of 10 m east, 10 m north and 14.142 m back to the south-west. It closes to
    // the millimetre, so the missing start coordinates are what holds lot 2 up, not its shape.
    Line("B1", "B2", 90.0, 10.0);
    Line("B2", "B3", 0.0, 10.0);
    Line("B3", "B1", 225.0, 14.142);
    MakeLot(2, "B1,B2,B3,B1");
    SquareLot(3, "M", 3000.0, 2000.0, 20.0);
    // Lot number 4 is left out on purpose: the named lots must be those in the job, not a count
    // upwards from the failed one.
    SquareLot(5, "N", 4000.0, 2000.0, 20.0);
    VolumeInSlot0(2, 5);
    const struct {
        int answer;
        std::vector<std::string> named;
    } kCases[] = {
        {kNo, {"Lot 2 Not Computed !", "Lot 3 Not Computed !", "Lot 5 Not Computed !"}},
        {kYes, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.answer);
        m_view.ReportGrid().Clear();
        m_messages.m_answers = {c.answer};
        ASSERT_TRUE(m_view.RunCommand(kCmdCalVolAll));
        for (const std::string& lot : c.named) {
            const int row = RowOf(lot);
            ASSERT_GE(row, 0) << lot;
            EXPECT_EQ(Colour(row), ReportLineRgb(kReportLineRed)) << lot;
        }
        // With Yes the run goes through lot 2 to the end, so it finishes with "Done !" and the
        // checks for an unfinished run do not apply.
        if (c.named.empty()) {
            EXPECT_EQ(GridTexts().back(), "Done !");
            continue;
        }
        const int reason = RowOf("Coordinates for Start Station are 0.0 0.0!!");
        ASSERT_GE(reason, 0);
        EXPECT_EQ(Colour(reason), ReportLineRgb(kReportLineRed));
        EXPECT_FALSE(GridHas("Done !"));
        EXPECT_EQ(GridTexts().back(), "Computation Not Completed !");
        EXPECT_EQ(Colour(m_view.ReportGrid().GetLastRow()), ReportLineRgb(kReportLineRed));
    }
}

TEST_F(ComputeCommands, ComputeAllFailureBeforeTheMainSheetAddsNoDone) {
    BrokenTraverse();
    auto* meanLine = new MeanLine("B1", 1);
    meanLine->AddToJob();
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolAll));
    // The failed traverse ends the run after the sub sheet: it is closed, the volume is not asked
    // for and the main sheet is never opened.
    EXPECT_EQ(m_events, (std::vector<std::string>{"open 2", "close"}));
    EXPECT_FALSE(GridHas("Done !"));
    EXPECT_EQ(m_store->GetMeanLines().size(), 1u);  // only a block failure empties them
}

TEST_F(ComputeCommands, ComputeAllWithAFailingBlockDeletesEveryMeanLine) {
    // A block whose misclose the user refuses.
    Perimeter();
    m_store->FindLine("4", "5")->SetDistance(20.5, kMetre);
    auto* block = new Block("B1");
    block->SetLotText("1-3");
    block->SetRoute("1,2,-7,3,-6,4,5,6,7,8,1");
    block->AddToJob();
    // The lots have to be formed from the block before the run, so the test stops here if that
    // does not succeed.
    ASSERT_EQ(block->FormLots(), kDone);
    (new MeanLine("X1", 1))->AddToJob();
    m_messages.m_answers = {kNo};
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolAll));
    // The opposite of the traverse failure above, where the mean line stays: here X1 goes too,
    // although it was added separately.
    EXPECT_TRUE(m_store->GetMeanLines().empty());
    EXPECT_EQ(m_events, (std::vector<std::string>{"open 2", "close"}));
    EXPECT_FALSE(GridHas("Done !"));
}

TEST_F(ComputeCommands, ComputeAllVolumeSkipOrMainSheetNotOpenedStillEndsWithDone) {
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip);
        m_events.clear();
        m_view.ReportGrid().Clear();
        m_view.m_refuse.clear();
        if (skip) {
            // An answer of 0 skips the main sheet before any open, so "open 1" is expected only in
            // the other round, where the volume is accepted and the open then fails.
            m_frame.m_calVolAnswers = {0};
        } else {
            m_frame.m_calVolAnswers = {1};
            m_view.m_refuse = {kReportCodeMainSheet};
        }
        ASSERT_TRUE(m_view.RunCommand(kCmdCalVolAll));
        std::vector<std::string> expected{"open 2", "close", "ask volume"};
        if (!skip) expected.push_back("open 1");
        // Both rounds end with a close although no main sheet is open at that point, so closing
        // has to work without a device.
        expected.insert(expected.end(), {"close"});
        EXPECT_EQ(m_events, expected);
        EXPECT_EQ(GridTexts().back(), "Done !");
        EXPECT_FALSE(GridHas("Computing Lots.................................."));
    }
}

TEST_F(ComputeCommands, ComputeAllSubSheetNotOpenedRestartsTheTimer) {
    m_view.m_refuse = {kReportCodeSubSheet};
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolAll));
    // No close follows an open that failed, and the exact list also shows that no timer call was
    // made. The command still answers true and leaves the grid empty.
    EXPECT_EQ(m_events, (std::vector<std::string>{"open 2"}));
    EXPECT_TRUE(GridTexts().empty());
}

TEST_F(ComputeCommands, ComputeAllRestartsTheTimerAndClosesTheReportOnAThrow) {
    // Without a volume in slot 0 the run has to ask, which is the only way to reach the throwing
    // dialog below.
    VolumeInSlot0(0, 0);
    m_frame.m_onAskCalVol = [] { throw std::runtime_error("volume dialog failed"); };
    EXPECT_THROW(m_view.RunCommand(kCmdCalVolAll), std::runtime_error);
    // The last "close" comes after the throw, so the report is closed while the exception passes
    // through to the caller.
    EXPECT_EQ(m_events, (std::vector<std::string>{"open 2", "close", "ask volume",
                                                  "close"}));
}

TEST_F(ComputeCommands, ComputeAllPlacesTheRadiationStepByMeanComp) {
    VolumeInSlot0(1, 1);
    Fixed("R1", 0.0, 0.0);
    Line("R1", "R2", 90.0, 10.0);
    m_workspace.SetAutoSearch(1);
    // With 1 the radiation lines are computed before the blocks are configured, with 0 after the
    // blocks but before the lots.
    for (int16_t meanComp : {1, 0}) {
        SCOPED_TRACE(meanComp);
        m_workspace.SetMeanComp(meanComp);
        m_view.ReportGrid().Clear();
        ASSERT_TRUE(m_view.RunCommand(kCmdCalVolAll));
        const int radiation = RowOf("Computing Radiation Lines.......................");
        const int blocks = RowOf("Configuring ! Please Wait ........");
        const int lots = RowOf("Computing Lots..................................");
        // RowOf answers -1 for a missing line, which would count as lying before the blocks. The
        // order means something only once the radiation line is known to be there.
        ASSERT_GE(radiation, 0);
        if (meanComp == 1) {
            EXPECT_LT(radiation, blocks);
        } else {
            EXPECT_GT(radiation, blocks);
            EXPECT_LT(radiation, lots);
        }
    }
}

// ---- Lot and Connection Line

TEST_F(ComputeCommands, LotCommandTakesSlot0VolumeOrAsks) {
    SquareLot(1, "L", 2000.0, 2000.0, 20.0);
    SquareLot(2, "M", 3000.0, 3000.0, 20.0);
    VolumeInSlot0(4, 9);
    // Slot 3 is made current to show that the command does not use whatever slot was current: it
    // goes back to slot 0 and takes volume 4 from there.
    m_workspace.GetJobInfo()->SetCurrentVolumeSlot(3);
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolLot));
    EXPECT_EQ(m_events, (std::vector<std::string>{"open 12", "close"}));
    EXPECT_EQ(m_workspace.GetJobInfo()->GetCurrentVolumeSlot(), 0);
    EXPECT_EQ(m_workspace.GetJobInfo()->GetCurrentVolume(), 4);
    EXPECT_TRUE(GridHas("Processing Lot 1"));
    EXPECT_TRUE(GridHas("Processing Lot 2"));
    EXPECT_EQ(m_view.m_kinds[0], std::vector<int>{1});
    EXPECT_NE(m_view.m_reports[0].find("<main footer>"), std::string::npos);

    // Without a volume the question decides; Skip computes nothing.
    VolumeInSlot0(0, 0);
    m_events.clear();
    m_frame.m_calVolAnswers = {0};
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolLot));
    EXPECT_EQ(m_events, (std::vector<std::string>{"ask volume"}));
    // The test does not clear the grid after the first run, so the command itself has to remove
    // the old lines even when the volume is then skipped.
    EXPECT_TRUE(GridTexts().empty());
}

TEST_F(ComputeCommands, LotCommandWithoutLotsSaysSoInBlack) {
    VolumeInSlot0(1, 1);
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolLot));
    const int row = RowOf("No Lot Found !");
    ASSERT_GE(row, 0);
    // Missing lots are reported as a plain remark in black, whereas a missing connection line is
    // reported in red.
    EXPECT_EQ(Colour(row), ReportLineRgb(kReportLineBlack));
    EXPECT_EQ(GridTexts().back(), "Done !");
}

TEST_F(ComputeCommands, ConnectionLineAlwaysAsksAndReportsNoneInRed) {
    VolumeInSlot0(1, 1);
    // Slot 0 holds a volume, yet both runs ask. The first answer skips, so no report is opened;
    // the second goes on to "open 13".
    m_frame.m_calVolAnswers = {0, 1};
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolConnectionLine));
    EXPECT_EQ(m_events, (std::vector<std::string>{"ask volume"}));
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolConnectionLine));
    // The list is not cleared between the runs, so it starts with the entry of the skipped one.
    EXPECT_EQ(m_events, (std::vector<std::string>{"ask volume", "ask volume", "open 13", "close"}));
    const int row = RowOf("No Connection Line Found !");
    ASSERT_GE(row, 0);
    EXPECT_EQ(Colour(row), ReportLineRgb(kReportLineRed));
    // "JK" 0: the text report carries the title.
    EXPECT_NE(m_view.m_reports[0].find("          GARISAN SAMBUNGAN\r\n"), std::string::npos);
    EXPECT_NE(m_view.m_reports[0].find("<main footer>"), std::string::npos);
}

// ---- Direct lines, bases, refix

TEST_F(ComputeCommands, DirectLineInRegion22WithReportStyle2) {
    SquareTraverse();
    auto* direct = new DirectLine("1");
    direct->SetRoute("A,B,C");
    direct->AddToJob();
    // Both modes are set after the lines are built and replace the survey mode chosen by the
    // fixture; the title and the absence of a sub footer are checked under this pair.
    m_workspace.SetRegionMode(kRegion22);
    m_workspace.SetSurveyMode(kSurveyMode2);
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolDirectLine));
    EXPECT_TRUE(GridHas("Computing Indirectly Surveyed Line ......"));
    EXPECT_EQ(m_view.m_kinds[0], (std::vector<int>{9, 9}));
    EXPECT_NE(m_view.m_reports[0].find("<heading>\r\n         Hitungan Bering Dan Jarak Terus\r\n"),
              std::string::npos);
    EXPECT_EQ(m_view.m_reports[0].find("<sub footer>"), std::string::npos);
}

TEST_F(ComputeCommands, DirectLineWithoutAnyAndBaseAndRefixEndWithDone) {
    // Each command runs on a job without data, must open its own report code, close it and end
    // with "Done !". A null line means that the command has no text of its own to look for.
    const struct {
        int id;
        const char* open;
        const char* line;
    } cases[] = {
        {kCmdCalVolDirectLine, "open 9", "No Direct Line Found ."},
        {kCmdCalVolMeanLine, "open 11", "Not Block Found !"},
        {kCmdCalVolBase, "open 15", "Base Computation Completed !"},
        {kCmdCalVolRefix, "open 300", nullptr},
        {kCmdCalVolShootingLine, "open 10", "No Coordinates Connectivity Found ."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        m_events.clear();
        m_view.ReportGrid().Clear();
        ASSERT_TRUE(m_view.RunCommand(c.id));
        EXPECT_EQ(m_events, (std::vector<std::string>{c.open, "close"}));
        if (c.line) {
            EXPECT_TRUE(GridHas(c.line));
        }
        EXPECT_EQ(GridTexts().back(), "Done !");
    }
}

TEST_F(ComputeCommands, RefixWritesTheOffsetLineOfEachBaseRoute) {
    SquareLines();
    auto* line = new DirectLine("1");
    line->SetRoute("A,B,C");
    // Filed as a base route line and not with AddToJob, because Refix works through the base
    // routes.
    m_store->AddBaseRouteLine(line);
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolRefix));
    EXPECT_EQ(m_events, (std::vector<std::string>{"open 300", "close"}));
    const std::vector<std::string> texts = GridTexts();
    ASSERT_EQ(texts.size(), 2u);
    // The label reads the way the bearing runs: the stored line from C,
    // the route's last station, back to A.
    const ReducedLine* stored = m_store->FindLine("C", "A");
    // The test adds no line between C and A itself, so the command must have stored it.
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(texts[0], Format("C - A  %.4lf %.3lf", stored->GetBearing().GetValue(),
                               stored->GetDistance().GetMetres()));
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // diagonal of the square from C back to A runs south-west, hence 225.
    EXPECT_EQ(texts[0].rfind("C - A  225.", 0), 0u) << texts[0];
    EXPECT_EQ(texts[1], "Done !");
    // The report repeats the grid line under an underlined title, but not the closing "Done !".
    EXPECT_EQ(m_view.m_reports[0],
              "Offset Line\r\n-----------\r\n" + texts[0] + "\r\n\r\n");
}

// ---- Coordinates, Reset Coordinates

TEST_F(ComputeCommands, RadiationSweepThenRepeatedPassLeavesNothingPending) {
    Fixed("A", 100.0, 100.0);
    Line("A", "B", 90.0, 10.0);
    // Entered before B-C on purpose. In a single pass over the lines in this order C is still
    // unknown here, so D can be computed only when the lines are gone through again after B-C has
    // given C.
    Line("C", "D", 90.0, 10.0);
    Line("B", "C", 90.0, 10.0);
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolCoordinates));
    EXPECT_EQ(m_store->FindStation("D")->GetStatus(), kStationComputed);
    for (const std::string& text : m_log.Texts())
        EXPECT_EQ(text.find("Failed"), std::string::npos) << text;
    EXPECT_EQ(GridTexts(), (std::vector<std::string>{
                               "Computing Radiation Lines.......................", "Done !"}));
    EXPECT_EQ(m_frame.m_calls.back().kind, RecordedFrameCall::Kind::Cursor);
    EXPECT_EQ(m_frame.m_calls.back().value, 0);
}

TEST_F(ComputeCommands, RadiationWithoutLinesAnswers0WithoutBeepAndLeftoversInRed) {
    // With no lines there is nothing to compute, which answers 0 in silence. Lines that cannot be
    // computed, as below, answer 1 and are named in the log.
    EXPECT_EQ(m_view.ComputeRadiationLines(), 0);
    EXPECT_EQ(m_messages.BeepCount(), 0);
    Fresh("P");
    Fresh("Q");
    Line("P", "Q", 0.0, 5.0);
    EXPECT_EQ(m_view.ComputeRadiationLines(), 1);
    ASSERT_EQ(m_log.m_lines.size(), 1u);
    // Each station name is right-aligned to eight characters, so P and Q each follow seven blanks.
    EXPECT_EQ(m_log.m_lines[0].text,
              "       P -       Q  Coordinates not defined in both stations --> Failed !!");
    // The log keeps the colour constant itself, while grid cells hold the value ReportLineRgb
    // makes of it, so the two are compared differently.
    EXPECT_EQ(m_log.m_lines[0].colour, kReportLineRed);
}

TEST_F(ComputeCommands, ResetCoordinatesKeepsFixedStations) {
    Fixed("F", 10.0, 20.0);
    // One station of each status: fixed, computed and fresh. The computed one must lose both its
    // coordinates and its status, while the fixed one keeps its values.
    WithCoordinates("C", 30.0, 40.0, kStationComputed);
    Fresh("N");
    ASSERT_TRUE(m_view.RunCommand(kCmdCalVolResetCoordinates));
    double e = 0.0, n = 0.0;
    m_store->FindStation("F")->GetCoordinates(e, n);
    EXPECT_EQ(e, 10.0);
    for (const char* name : {"C", "N"}) {
        m_store->FindStation(name)->GetCoordinates(e, n);
        // Reset coordinates are set to 1e-30 and not to 0, and the value is stored unchanged, so
        // an exact comparison is right here.
        EXPECT_EQ(e, 1e-30) << name;
        EXPECT_EQ(m_store->FindStation(name)->GetStatus(), kStationFresh) << name;
    }
    EXPECT_EQ(GridTexts(), (std::vector<std::string>{
                               "Initialize All Station Coordinates. Please Wait ....", "Done !"}));
}

}  // namespace
