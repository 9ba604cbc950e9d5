/*
 * Checks the one-column computation log CCalVolGrid against a fake grid and a fake print service.
 * Each test writes lines through m_calVol, then reads m_grid for texts, colours, row counts and
 * scroll position, or m_print and m_frame for pages and status text. New lines follow the last
 * written row, which is -1 while the log is empty, so a grid can have many rows and still nothing
 * to print. Rows count from 0 but their side headings from 1, and row -1 holds the column heading.
 * The scroll numbers rest on the visible row count, 20 unless a test changes it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/CalVolGrid.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"
#include "platform/GridFake.h"
#include "platform/PrintService.h"

namespace {

class CalVolGridTest : public ::testing::Test {
protected:
    // m_calVol works on m_grid, so m_grid is declared above it and is built first and destroyed
    // last. The print service is process-wide and has to point at this fixture's fake before a
    // test prints.
    CalVolGridTest() : m_calVol(m_grid) {
        SetPrintService(&m_print);
        m_calVol.SetVisibleRows(20);
    }
    // The body runs before the members are destroyed, so the global pointer is taken back while
    // m_print still exists.
    ~CalVolGridTest() override { SetPrintService(nullptr); }

    std::string Text(int row) {
        std::string text;
        m_grid.GetCellText(0, row, text);
        return text;
    }
    GridColour Colour(int row) {
        GridCell cell;
        m_grid.GetCell(0, row, cell);
        return cell.m_textColour;
    }
    void AddLines(int count) {
        for (int i = 0; i < count; ++i) m_calVol.AddLine("line " + std::to_string(i + 1));
    }
    // First printed row of each page and the page's row count.
    std::vector<std::pair<int, int>> Slices(const std::vector<GridPrintPage>& pages) {
        // A page is reduced to its first row and length, so 100 rows in pages of 41 read {0, 41},
        // {41, 41}, {82, 18}. Gaps, overlaps and empty pages all show up in that form.
        std::vector<std::pair<int, int>> slices;
        for (const auto& page : pages)
            slices.emplace_back(page.m_firstRow, static_cast<int>(page.m_rows.size()));
        return slices;
    }

    FakeFrameService m_frame;
    FakePrintService m_print;
    FakeGrid m_grid;
    CCalVolGrid m_calVol;
};

TEST_F(CalVolGridTest, LaysOutOneSummaryColumnOfThirtyNumberedRows) {
    EXPECT_EQ(m_grid.GetNumberRows(), 30);
    EXPECT_EQ(m_grid.GetNumberCols(), 1);
    EXPECT_EQ(m_grid.GetColWidth(0), 700);
    EXPECT_EQ(m_grid.CellForShow(0, -1).m_text, "Summary");
    // Column -1 is the side heading, which shows the row index plus one: row 0 reads "1" and row
    // 29 reads "30".
    EXPECT_EQ(m_grid.CellForShow(-1, 0).m_text, "1");
    EXPECT_EQ(m_grid.CellForShow(-1, 29).m_text, "30");
    // The thirty rows exist from the start, but none is written yet; -1 makes the first line go to
    // row 0.
    EXPECT_EQ(m_calVol.GetLastRow(), -1);
}

TEST_F(CalVolGridTest, ThirtiethLineFillsTheLastStartRowAndTheNextAppendsOne) {
    AddLines(30);
    EXPECT_EQ(m_grid.GetNumberRows(), 30);
    EXPECT_EQ(Text(29), "line 30");
    m_calVol.AddLine("line 31");
    EXPECT_EQ(m_grid.GetNumberRows(), 31);
    EXPECT_EQ(Text(30), "line 31");
    EXPECT_EQ(m_calVol.GetLastRow(), 30);
}

TEST_F(CalVolGridTest, LineColoursFollowTheirKinds) {
    // Kinds 7 and -1 match none of the four named kinds and come out black, so a kind out of range
    // still gives a readable line.
    const struct {
        int kind;
        GridColour colour;
    } cases[] = {{kReportLineBlack, GridRgb(0, 0, 0)},   {kReportLineRed, GridRgb(255, 0, 0)},
                 {kReportLineGreen, GridRgb(0, 128, 0)}, {kReportLineBlue, GridRgb(0, 0, 255)},
                 {7, GridRgb(0, 0, 0)},              {-1, GridRgb(0, 0, 0)}};
    int row = 0;
    for (const auto& c : cases) {
        m_calVol.AddColouredLine("kind", c.kind);
        EXPECT_EQ(Colour(row), c.colour) << "kind " << c.kind;
        ++row;
    }
    // Comes straight after the coloured lines to show that AddLine sets its own colour instead of
    // carrying on with the one used before.
    m_calVol.AddLine("black");
    EXPECT_EQ(Colour(row), GridRgb(0, 0, 0));
}

TEST_F(CalVolGridTest, RedResultReplacesItsProcessingLineWithoutGrowing) {
    AddLines(30);
    m_calVol.AddLine("Processing Route 7 ");
    const int rows = m_grid.GetNumberRows();
    // The second argument is the advance from the last written row. With 0 the text replaces row
    // 30, the "Processing" line, so neither the row count nor the last row changes.
    m_calVol.SetColouredLineAt("Route 7 failed", 0, kReportLineRed);
    EXPECT_EQ(m_grid.GetNumberRows(), rows);
    EXPECT_EQ(m_calVol.GetLastRow(), 30);
    EXPECT_EQ(Text(30), "Route 7 failed");
    EXPECT_EQ(Colour(30), GridRgb(255, 0, 0));

    // The black form takes the colour back.
    m_calVol.SetLineAt("Route 7 again", 0);
    EXPECT_EQ(Text(30), "Route 7 again");
    EXPECT_EQ(Colour(30), GridRgb(0, 0, 0));
}

TEST_F(CalVolGridTest, AdvanceRecoloursTheOldLastRowAndWritesFurtherOn) {
    m_calVol.AddLine("first");
    // An advance of 2 moves the last row from 0 to 2 and leaves row 1 unwritten. With the green
    // kind the row left behind, row 0, turns green as well.
    m_calVol.SetColouredLineAt("third", 2, kReportLineGreen);
    EXPECT_EQ(Colour(0), GridRgb(0, 128, 0));
    EXPECT_EQ(m_calVol.GetLastRow(), 2);
    EXPECT_EQ(Text(2), "third");

    // Other kinds leave the old row's colour.
    m_calVol.SetColouredLineAt("third failed", 0, kReportLineRed);
    // Kind 9 is unknown and advances from row 2 to row 3. Row 2 must stay red, so a failure
    // already shown keeps its colour.
    m_calVol.SetColouredLineAt("fourth", 1, 9);
    EXPECT_EQ(Colour(2), GridRgb(255, 0, 0));
    EXPECT_EQ(Text(3), "fourth");
}

TEST_F(CalVolGridTest, ReplacingOnAnEmptyGridWritesRowZeroNotTheHeading) {
    // On an empty log an advance of 0 from the last row -1 would hit row -1, the heading. The
    // write has to land in row 0 instead, leaving "Summary" alone.
    m_calVol.SetColouredLineAt("Route 1 failed", 0, kReportLineRed);
    EXPECT_EQ(m_calVol.GetLastRow(), 0);
    EXPECT_EQ(Text(0), "Route 1 failed");
    EXPECT_EQ(Colour(0), GridRgb(255, 0, 0));
    EXPECT_EQ(m_grid.CellForShow(0, -1).m_text, "Summary");
}

TEST_F(CalVolGridTest, ClearBlanksWrittenRowsAndKeepsTheGrownGrid) {
    AddLines(45);
    m_calVol.AddColouredLine("red", kReportLineRed);  // row 45
    // Moves the current cell away from the top first; otherwise the checks for row 0 after Clear
    // would hold without Clear doing anything.
    m_grid.GotoCell(0, 40);
    m_calVol.Clear();
    EXPECT_EQ(m_grid.GetNumberRows(), 46);
    for (int row : {0, 20, 44, 45}) {
        // A cleared row holds a single space rather than an empty text, so a comparison with ""
        // would fail here.
        EXPECT_EQ(Text(row), " ") << row;
        EXPECT_EQ(Colour(row), GridRgb(0, 0, 0)) << row;
    }
    EXPECT_EQ(m_grid.GetCurrentRow(), 0);
    EXPECT_EQ(m_grid.GetTopRow(), 0);

    m_calVol.AddLine("again");
    EXPECT_EQ(Text(0), "again");
    // Writing over the kept rows does not grow the grid.
    AddLines(40);
    EXPECT_EQ(m_grid.GetNumberRows(), 46);
    // "again" took row 0 and the forty lines rows 1 to 40. These six take rows 41 to 46, and since
    // the grid had rows 0 to 45, just the last one is appended.
    AddLines(6);
    EXPECT_EQ(m_grid.GetNumberRows(), 47);
}

TEST_F(CalVolGridTest, EachLineRedrawsOnlyItsOwnRow) {
    AddLines(35);
    m_grid.ResetRedrawCounts();
    m_calVol.AddLine("one");
    m_calVol.SetColouredLineAt("two", 0, kReportLineRed);
    // "one" is appended in row 35 and "two" replaces it there, one redraw each. The loop below
    // starts at -1 so that a needless redraw of the heading is caught too.
    EXPECT_EQ(m_grid.RedrawCountOfRow(35), 2);
    EXPECT_EQ(m_grid.RedrawAllCount(), 0);
    for (int row = -1; row < 35; ++row) EXPECT_EQ(m_grid.RedrawCountOfRow(row), 0) << row;
}

TEST_F(CalVolGridTest, TheNewestLineStaysInView) {
    AddLines(20);
    EXPECT_EQ(m_grid.GetTopRow(), 0);
    m_calVol.AddLine("row 20");
    // Rows 0 to 19 fit into 20 visible rows. Row 20 does not, so the top moves to 1; after thirty
    // more lines the last row is 50 and the top 50 - 19 = 31.
    EXPECT_EQ(m_grid.GetTopRow(), 1);
    AddLines(30);
    EXPECT_EQ(m_grid.GetTopRow(), 31);
    EXPECT_GE(m_calVol.GetLastRow(), m_grid.GetTopRow());
    EXPECT_LT(m_calVol.GetLastRow(), m_grid.GetTopRow() + 20);
}

// The grid's 30 rows (and the rows Clear keeps) lie below a short log: a
// user who scrolled down into them sees the next line come back into view.
TEST_F(CalVolGridTest, ALineWrittenAboveTheViewScrollsBackToIt) {
    // The first two tops follow from the row of the next line. After 5 lines it is row 5, which
    // fits from top 0; after 12 lines with 6 visible it is row 12, so the top is 12 - 5 = 7.
    const struct {
        int lines;
        int scrolledTo;
        int visible;
        int top;  // after the next line
    } cases[] = {
        {5, 25, 20, 0},   // short log: from the top
        {12, 28, 6, 7},   // the newest at the bottom edge
        {12, 12, 6, 12},  // the newest at the top edge: it moves on by one row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // The cases share one grid. Clear sends the next line back to row 0, and the visible count
        // must be set before the lines because scrolling depends on it.
        m_calVol.Clear();
        m_calVol.SetVisibleRows(c.visible);
        AddLines(c.lines);
        m_grid.SetTopRow(c.scrolledTo);
        m_calVol.AddLine("newest");
        EXPECT_EQ(m_grid.GetTopRow(), c.top);
        EXPECT_GE(m_calVol.GetLastRow(), m_grid.GetTopRow());
        EXPECT_LT(m_calVol.GetLastRow(), m_grid.GetTopRow() + c.visible);
    }
}

TEST_F(CalVolGridTest, AWindowMadeLowerScrollsTheNewestLineBackIntoView) {
    AddLines(60);
    ASSERT_EQ(m_grid.GetTopRow(), 40);
    // Rows 40 to 44 are shown; the next line goes to row 60.
    m_calVol.SetVisibleRows(5);
    m_calVol.AddLine("after the resize");
    // Row 60 has to be the last of five visible rows, so the top is 60 - 4 = 56. A single step
    // from 40 to 41 would leave the line out of sight.
    EXPECT_EQ(m_grid.GetTopRow(), 56);
    // A taller window keeps the one-row step.
    m_calVol.SetVisibleRows(30);
    m_calVol.AddLine("taller");
    // Thirty visible rows would show row 61 from a top of 32, but the view does not jump back; it
    // steps from 56 to 57.
    EXPECT_EQ(m_grid.GetTopRow(), 57);
    // A view already further down (the gap after "Done !") also moves one row.
    m_calVol.ScrollDown(2);
    m_calVol.AddLine("below the gap");
    // ScrollDown took the top from 57 to 59, and the new line in row 62 moves it one further
    // although it was already in view.
    EXPECT_EQ(m_grid.GetTopRow(), 60);
}

TEST_F(CalVolGridTest, DeviceMessageIsAddedInBlack) {
    theOutputDevice().SetErrorText("Device message");
    m_calVol.AddDeviceMessage();
    // The output device is reached through a global, so the text is taken off again before other
    // tests use it.
    theOutputDevice().SetErrorText("");
    EXPECT_EQ(Text(0), "Device message");
    EXPECT_EQ(Colour(0), GridRgb(0, 0, 0));
}

TEST_F(CalVolGridTest, KeysMoveByRowsButNeverSideways) {
    AddLines(50);
    m_grid.GotoCell(0, 5);
    // The steps build on each other, each starting in the row where the one before ended. Enter,
    // Tab, Left and Right keep the row; End goes to row 49, the last of fifty.
    const struct {
        int key;
        int row;
    } steps[] = {{kGridKeyDown, 6},  {kGridKeyUp, 5},    {kGridKeyEnter, 5}, {kGridKeyTab, 5},
                 {kGridKeyLeft, 5},  {kGridKeyRight, 5}, {kGridKeyEnd, 49},  {kGridKeyHome, 0},
                 {kGridKeyEnter, 0}, {kGridKeyDown, 1}};
    for (const auto& s : steps) {
        m_grid.PressKey(s.key);
        EXPECT_EQ(m_grid.GetCurrentRow(), s.row) << "key " << s.key;
        EXPECT_EQ(m_grid.GetCurrentCol(), 0);
    }
}

TEST_F(CalVolGridTest, TypingRetypesTheLineAndPrintPrintsTheEditedText) {
    AddLines(3);
    m_grid.GotoCell(0, 1);
    m_grid.Type("Fixed");
    EXPECT_TRUE(m_grid.EditorOpen());
    // The carriage return commits the text and closes the edit without moving down, so the current
    // row is still 1.
    m_grid.Type("\r");
    EXPECT_EQ(Text(1), "Fixed");
    EXPECT_EQ(m_grid.GetCurrentRow(), 1);

    m_calVol.Print();
    ASSERT_EQ(m_print.m_jobs.size(), 1u);
    const auto& page = m_print.m_jobs[0][0];
    // Three pages' rows, not thirty: printing stops at the last written row and leaves out the
    // blank rows below it.
    ASSERT_EQ(page.m_rows.size(), 3u);
    EXPECT_EQ(page.m_rows[1], std::vector<std::string>{"Fixed"});
    EXPECT_EQ(page.m_topHeadings, std::vector<std::string>{"Summary"});
    EXPECT_EQ(page.m_sideHeadings, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(CalVolGridTest, ControlKeysOpenNoEditor) {
    AddLines(2);
    m_grid.UserChar(0x07);
    EXPECT_FALSE(m_grid.EditorOpen());
}

TEST_F(CalVolGridTest, PrintAllPrintsEveryWrittenRowInSlicesOf41) {
    AddLines(100);
    m_calVol.Print();
    ASSERT_EQ(m_print.m_jobs.size(), 1u);
    EXPECT_EQ(Slices(m_print.m_jobs[0]),
              (std::vector<std::pair<int, int>>{{0, 41}, {41, 41}, {82, 18}}));
    EXPECT_EQ(m_print.m_jobs[0][2].m_sideHeadings.back(), "100");
    EXPECT_EQ(m_frame.m_panes[0], "Report Printed !");
}

TEST_F(CalVolGridTest, PrintedSlicesDoNotDependOnThePrintersPageCount) {
    AddLines(100);
    // Fewer pages than slices would lose the last rows; more would add
    // empty pages.
    for (int pageCount : {1, 3, 9}) {
        SCOPED_TRACE(pageCount);
        m_print.m_jobs.clear();
        // The page count reported by the printer is forced below, to and above the three slices
        // that 100 rows need. The slices must come from the log alone.
        m_print.m_pageCountOverride = pageCount;
        m_calVol.Print();
        ASSERT_EQ(m_print.m_jobs.size(), 1u);
        EXPECT_EQ(Slices(m_print.m_jobs[0]),
                  (std::vector<std::pair<int, int>>{{0, 41}, {41, 41}, {82, 18}}));
        EXPECT_EQ(m_print.m_jobs[0].back().m_rows.back(), std::vector<std::string>{"line 100"});
    }
}

TEST_F(CalVolGridTest, PrintSelectionClampsTheRowsTyped) {
    AddLines(60);  // 60 rows in the grid
    // From is a zero-based first row and To is exclusive, which makes it equal to the last side
    // heading printed. For {5, 100} To is cut to 60, leaving rows 5 to 59: 55 rows, split into 41
    // and 14.
    const struct {
        int from, to;
        std::vector<std::pair<int, int>> slices;
    } cases[] = {
        {0, 10, {{0, 10}}},              // side headings 1 to 10
        {5, 100, {{5, 41}, {46, 14}}},   // beyond the grid: to its last row
        {-7, 3, {{0, 3}}},               // negative first row
        {0, 50, {{0, 41}, {41, 9}}},     // wider than a page
        {8, 8, {}},                      // To Row below From Row + 1
        {30, 2, {}},
    };
    for (const auto& c : cases) {
        m_print.m_jobs.clear();
        m_frame.m_panes[0].clear();
        m_print.m_choice = kPrintSelection;
        // Stands in for the dialog that asks for the rows; answering true means it was confirmed.
        // The lambda refers to c, so it is set anew on each pass.
        m_calVol.m_askRows = [&](int& from, int& to) {
            from = c.from;
            to = c.to;
            return true;
        };
        m_calVol.Print();
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        if (c.slices.empty()) {
            EXPECT_TRUE(m_print.m_jobs.empty());
            EXPECT_EQ(m_frame.m_panes[0], "Nothing To Print");
        } else {
            ASSERT_EQ(m_print.m_jobs.size(), 1u);
            EXPECT_EQ(Slices(m_print.m_jobs[0]), c.slices);
            EXPECT_EQ(m_frame.m_panes[0], "Report Printed !");
        }
    }
}

TEST_F(CalVolGridTest, PrintSelectionFirstAndLastSideHeadings) {
    AddLines(20);
    m_print.m_choice = kPrintSelection;
    m_calVol.m_askRows = [](int& from, int& to) {
        from = 0;
        to = 10;
        return true;
    };
    m_calVol.Print();
    ASSERT_EQ(m_print.m_jobs.size(), 1u);
    const auto& headings = m_print.m_jobs[0][0].m_sideHeadings;
    EXPECT_EQ(headings.front(), "1");
    EXPECT_EQ(headings.back(), "10");
}

TEST_F(CalVolGridTest, CancelledDialogsPrintNothing) {
    AddLines(5);
    m_print.m_choice = kPrintCancel;
    m_calVol.Print();
    m_print.m_choice = kPrintSelection;
    m_calVol.m_askRows = [](int&, int&) { return false; };
    m_calVol.Print();
    // Without a function to ask for the rows, a selection counts as cancelled instead of being
    // called through an empty pointer.
    m_calVol.m_askRows = nullptr;
    m_calVol.Print();
    EXPECT_TRUE(m_print.m_jobs.empty());
    EXPECT_EQ(m_frame.m_panes[0], "");
    // No frame call at all also means no wait cursor: the dialogs are settled before the cursor
    // changes.
    EXPECT_TRUE(m_frame.m_calls.empty());
}

// An empty log, also one emptied by Clear, prints and previews nothing and
// says so, without asking for the rows; a print job that fails is not
// reported as printed.
TEST_F(CalVolGridTest, NothingToPrintAndFailedJobsAreNotReportedAsPrinted) {
    // The order matters because both passes use one fixture. The new log comes first; the second
    // pass then has 45 grid rows but, after Clear, no written one.
    for (bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared" : "new");
        if (cleared) {
            AddLines(45);
            m_calVol.Clear();
        }
        for (void (CCalVolGrid::*command)() : {&CCalVolGrid::Print, &CCalVolGrid::PrintPreview}) {
            m_frame.m_panes[0].clear();
            (m_calVol.*command)();
            EXPECT_EQ(m_frame.m_panes[0], "Nothing To Print");
        }
        EXPECT_EQ(m_print.m_askCount, 0);
        EXPECT_TRUE(m_print.m_jobs.empty());
        EXPECT_EQ(m_print.m_previewCount, 0);
    }
    AddLines(2);
    m_frame.m_panes[0].clear();
    // The job still reaches the service and is recorded, but it answers failure, so the pane must
    // stay empty instead of reading "Report Printed !".
    m_print.m_printOk = false;
    m_calVol.Print();
    EXPECT_EQ(m_print.m_jobs.size(), 1u);
    EXPECT_EQ(m_frame.m_panes[0], "");
}

TEST_F(CalVolGridTest, WaitCursorSurroundsPrinting) {
    AddLines(2);
    m_calVol.Print();
    std::vector<int> cursors;
    for (const auto& call : m_frame.m_calls)
        if (call.kind == RecordedFrameCall::Kind::Cursor) cursors.push_back(call.value);
    // The final 0 shows that the cursor is put back once the job is done.
    EXPECT_EQ(cursors, (std::vector<int>{203, 0}));
}

// The preview shows the pages Print prints with "All": every line's text
// with both headings, a line retyped as retyped, in slices of 41 rows.
TEST_F(CalVolGridTest, PreviewShowsThePagesPrintPrints) {
    AddLines(50);
    m_calVol.SetColouredLineAt("Route 7 = Linear Misc 1 : 1523 --> Failed !!", 0, 1);
    m_grid.GotoCell(0, 2);
    m_grid.Type("Fixed");
    m_grid.Type("\r");
    // Retyped without Enter before the command was chosen.
    m_grid.GotoCell(0, 4);
    m_grid.Type("Half");
    ASSERT_TRUE(m_grid.EditorOpen());
    m_calVol.PrintPreview();
    EXPECT_FALSE(m_grid.EditorOpen());
    EXPECT_EQ(Text(4), "Half");
    ASSERT_EQ(m_print.m_previewCount, 1);
    // The pages are copied so that they can be compared, page by page, with what Print sends
    // afterwards.
    const std::vector<GridPrintPage> previewed = m_print.m_previews;
    EXPECT_EQ(Slices(previewed), (std::vector<std::pair<int, int>>{{0, 41}, {41, 9}}));
    EXPECT_EQ(previewed[0].m_topHeadings, std::vector<std::string>{"Summary"});
    EXPECT_EQ(previewed[0].m_sideHeadings.front(), "1");
    EXPECT_EQ(previewed[0].m_rows[0], std::vector<std::string>{"line 1"});
    EXPECT_EQ(previewed[0].m_rows[2], std::vector<std::string>{"Fixed"});
    EXPECT_EQ(previewed[0].m_rows[4], std::vector<std::string>{"Half"});
    EXPECT_EQ(previewed[1].m_rows.back(),
              std::vector<std::string>{"Route 7 = Linear Misc 1 : 1523 --> Failed !!"});
    EXPECT_EQ(previewed[1].m_sideHeadings.back(), "50");
    EXPECT_TRUE(m_print.m_jobs.empty());

    m_calVol.Print();
    ASSERT_EQ(m_print.m_jobs.size(), 1u);
    ASSERT_EQ(m_print.m_jobs[0].size(), previewed.size());
    for (size_t i = 0; i < previewed.size(); ++i) {
        EXPECT_EQ(m_print.m_jobs[0][i].m_rows, previewed[i].m_rows);
        EXPECT_EQ(m_print.m_jobs[0][i].m_sideHeadings, previewed[i].m_sideHeadings);
        EXPECT_EQ(m_print.m_jobs[0][i].m_topHeadings, previewed[i].m_topHeadings);
    }
}

}  // namespace
