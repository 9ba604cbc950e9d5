/*
 * Checks the grid engine without a window, in two ways. The scripted sessions are replayed through
 * a driver on the headless grid, and both the notification log and the final cell state are
 * compared. The other tests call grid operations directly and read back texts, heights, positions
 * or counters. Where a test listens, the listener is a local object attached by pointer, so it is
 * detached before the test ends. The last test swaps the shared print service and has to put the
 * default back for the same reason.
 */
#include <gtest/gtest.h>

#include "platform/Codes.h"
#include "platform/GridFake.h"
#include "platform/PrintService.h"
#include "tests/platform/test_grid_sessions.h"

namespace {

// Owns its grid, so a new driver means a new grid, and nothing typed, hidden or resized in one
// session reaches the next.
class FakeGridDriver : public GridDriver {
public:
    FakeGrid m_grid;
    GridSurface& Surface() override { return m_grid; }
    void Type(const std::string& text) override { m_grid.Type(text); }
    void Key(int key) override { m_grid.PressKey(key); }
    void Click(int col, int row) override { m_grid.Click(col, row); }
    void DoubleClick(int col, int row) override { m_grid.DoubleClick(col, row); }
    void HeadingClick(int col) override { m_grid.HeadingClick(col); }
    // Column -1 holds the row numbers, so a click on a row's number is an ordinary click in that
    // column.
    void SideHeadingClick(int row) override { m_grid.Click(-1, row); }
    void RightClick(int col, int row, int item) override {
        // The answer has to be set before the click, because the popup is shown and answered while
        // the click is being handled.
        m_grid.ChoosePopupItem(item);
        m_grid.RightClick(col, row);
    }
    bool EditorOpen() override { return m_grid.EditorOpen(); }
};

TEST(GridContract, SessionsOnHeadlessGrid) {
    for (const GridSession& s : GridSessions()) {
        // The sessions share one test, so the name is what tells which of them a failure belongs
        // to.
        SCOPED_TRACE(s.m_name);
        FakeGridDriver d;
        EXPECT_EQ(RunGridSession(d, s), s.m_expected);
        // The listener is already detached here, but the driver still holds the grid, so the end
        // position and the editor can be read.
        EXPECT_EQ(d.m_grid.GetCurrentCol(), s.m_endCol);
        EXPECT_EQ(d.m_grid.GetCurrentRow(), s.m_endRow);
        EXPECT_EQ(d.EditorOpen(), s.m_endEditing);
    }
}

// With 2 columns and 3 rows the valid cells are columns 0 to 1 and rows 0 to 2. The indexes tried
// are mostly the first ones past the end, such as column 2 or row 3.
TEST(GridEngine, OperationsOutsideTheGridFailAndChangeNothing) {
    FakeGrid g;
    g.SetNumberCols(2);
    g.SetNumberRows(3);
    std::string text = "x";
    EXPECT_EQ(g.QuickSetText(2, 0, "a"), kFailed);
    EXPECT_EQ(g.QuickSetText(0, 3, "a"), kFailed);
    // The text starts as "x" to show that a failed read empties the output instead of leaving the
    // old value in it.
    EXPECT_EQ(g.GetCellText(5, 5, text), kFailed);
    EXPECT_EQ(text, "");
    EXPECT_EQ(g.GotoCell(0, 3), kFailed);
    // Index -1 is accepted when setting heading texts below, but a heading cannot become the
    // current cell.
    EXPECT_EQ(g.GotoCell(-1, 0), kFailed);
    EXPECT_EQ(g.SetTopRow(3), kFailed);
    EXPECT_EQ(g.DeleteRow(3), kFailed);
    EXPECT_EQ(g.GetCurrentRow(), 0);
    // The headings and the corner are cells too.
    EXPECT_EQ(g.QuickSetText(-1, -1, "c"), kDone);
    EXPECT_EQ(g.QuickSetText(1, -1, "Summary"), kDone);
    EXPECT_EQ(g.GetCellText(1, -1, text), kDone);
    EXPECT_EQ(text, "Summary");
}

TEST(GridEngine, ChangesByCodeReportNothingAndShrinkingMovesTheCell) {
    FakeGrid g;
    SessionListener l;
    l.m_grid = &g;
    g.SetNumberCols(2);
    g.SetNumberRows(10);
    // Moves before the listener is attached, so this step cannot add to the log that must stay
    // empty.
    g.GotoCell(1, 8);
    g.SetListener(&l);
    g.QuickSetText(0, 0, "a");
    // Row 8 no longer exists among 5 rows, so the current cell moves to the last one, row 4. The
    // row appended next makes 6 rows and leaves the cell at 4.
    g.SetNumberRows(5);
    g.AppendRow();
    EXPECT_TRUE(l.m_log.empty());
    EXPECT_EQ(g.GetCurrentRow(), 4);
    EXPECT_EQ(g.GetNumberRows(), 6);
    // Cells of a grown grid start empty; the others keep their text.
    std::string t;
    g.GetCellText(0, 0, t);
    EXPECT_EQ(t, "a");
    g.SetListener(nullptr);
}

TEST(GridEngine, GotoToTheCurrentCellDoesNothing) {
    FakeGrid g;
    SessionListener l;
    l.m_grid = &g;
    g.SetNumberCols(2);
    g.SetNumberRows(2);
    g.SetListener(&l);
    // A new grid already stands at 0,0. The call succeeds, yet neither the question whether the
    // move is allowed nor a cell change is reported.
    EXPECT_EQ(g.GotoCell(0, 0), kDone);
    EXPECT_TRUE(l.m_log.empty());
    g.SetListener(nullptr);
}

TEST(GridEngine, ControlCharactersAreNeverReported) {
    FakeGrid g;
    SessionListener l;
    l.m_grid = &g;
    // With editing on, the first reported character would open the editor, and later ones would go
    // into it without a notification.
    l.m_startEditOnChar = false;
    g.SetNumberCols(1);
    g.SetNumberRows(1);
    g.SetListener(&l);
    for (unsigned ch : {0x01u, 0x08u, 0x7Fu, 0x80u, 0x9Fu}) g.UserChar(static_cast<unsigned char>(ch));
    g.UserChar(0xB0);
    g.UserChar(' ');
    // The second entry ends in two spaces: one from the log format and one that is the typed
    // character.
    EXPECT_EQ(l.m_log, (std::vector<std::string>{"char \xB0", "char  "}));
    g.SetListener(nullptr);
}

TEST(GridEngine, PageKeysMoveByWholeVisibleRows) {
    FakeGrid g;
    g.SetNumberCols(1);
    g.SetNumberRows(25);
    g.SetVisibleRows(10);
    g.PressKey(kGridKeyPageDown);
    EXPECT_EQ(g.GetCurrentRow(), 10);
    // Row 10 becomes visible with the least scrolling: ten visible rows starting at row 1 end at
    // row 10.
    EXPECT_EQ(g.GetTopRow(), 1);
    g.PressKey(kGridKeyPageDown);
    // The second press reaches row 20. The third would reach 30 and is held at the last row, 24,
    // from where a page up gives 14.
    g.PressKey(kGridKeyPageDown);
    EXPECT_EQ(g.GetCurrentRow(), 24);
    g.PressKey(kGridKeyPageUp);
    EXPECT_EQ(g.GetCurrentRow(), 14);
    g.PressKey(kGridKeyHome);
    EXPECT_EQ(g.GetCurrentRow(), 0);
    EXPECT_EQ(g.GetTopRow(), 0);
}

TEST(GridEngine, CopyAndPasteUseTabsAndLineEnds) {
    FakeGrid g;
    g.SetNumberCols(3);
    g.SetNumberRows(3);
    g.GotoCell(1, 1);
    // Pasting starts at the current cell, 1,1. "lost" would fall in column 3 and "d" in row 3,
    // both outside the grid; they are dropped and the paste still succeeds. Both "\r\n" and "\n"
    // end a row.
    EXPECT_EQ(g.Paste("a\tb\tlost\r\nc\nd"), kDone);
    std::string t;
    g.GetCellText(2, 1, t);
    EXPECT_EQ(t, "b");
    g.GetCellText(1, 2, t);
    EXPECT_EQ(t, "c");
    g.SelectRange(1, 1, 2, 2);
    // Cell 2,2 is empty but keeps its tab, so each copied row has the same number of columns.
    EXPECT_EQ(g.CopySelection(), "a\tb\r\nc\t\r\n");
    g.ClearSelections();
    // Without a selection the current cell alone is copied, still with a line end.
    EXPECT_EQ(g.CopySelection(), "a\r\n");
}

TEST(GridEngine, NumbersUseLeadingDigitsAndTheCellsDecimals) {
    FakeGrid g;
    g.SetNumberCols(1);
    g.SetNumberRows(1);
    g.QuickSetText(0, 0, "12.5abc");
    EXPECT_EQ(g.GetCellInt(0, 0), 12);
    EXPECT_DOUBLE_EQ(g.GetCellDouble(0, 0), 12.5);
    GridCell c;
    // The cell is read, changed and written back whole, so its other attributes stay as they were
    // while the decimals are set.
    g.GetCell(0, 0, c);
    c.m_decimals = 2;
    g.SetCell(0, 0, c);
    g.SetCellNumber(0, 0, 2.345);
    std::string t;
    g.GetCellText(0, 0, t);
    EXPECT_EQ(t, "2.35");  // ties away from zero
    g.QuickSetText(0, 0, "abc");
    EXPECT_EQ(g.GetCellInt(0, 0), 0);
}

TEST(GridEngine, RedrawsReachOnlyTheRowAsked) {
    FakeGrid g;
    g.SetNumberCols(1);
    g.SetNumberRows(5);
    g.RedrawRow(3);
    // Redrawing a cell counts for its row, which makes two redraws of row 3 together with the call
    // before.
    g.RedrawCell(0, 3);
    EXPECT_EQ(g.RedrawCountOfRow(3), 2);
    EXPECT_EQ(g.RedrawCountOfRow(2), 0);
    EXPECT_EQ(g.RedrawAllCount(), 0);
    EXPECT_EQ(g.RedrawRow(5), kFailed);
}

// Supplies row numbers when a cell is fetched, without storing them in the grid. The test on the
// row leaves out the corner at -1,-1; row 1 gets "2".
class PaintingListener : public GridListener {
public:
    void OnGetCell(int col, int row, GridCell& cell) override {
        if (col == -1 && row >= 0) cell.m_text = Format("%1d", row + 1);
    }
};

TEST(GridEngine, PrintPagesShowWhatTheListenerPaints) {
    FakeGrid g;
    PaintingListener l;
    g.SetNumberCols(2);
    g.SetNumberRows(4);
    g.SetListener(&l);
    g.QuickSetText(0, -1, "Summary");
    g.QuickSetText(0, 2, "line");
    g.SetColHidden(1, true);
    // Asks for columns 0 to 7 and rows 1 to 2. Columns past the grid and the hidden column 1 add
    // nothing, so one heading remains, and the second printed row is grid row 2.
    GridPrintPage p = g.BuildPrintPage(0, 7, 1, 2, true, true);
    EXPECT_EQ(p.m_topHeadings, (std::vector<std::string>{"Summary"}));
    EXPECT_EQ(p.m_sideHeadings, (std::vector<std::string>{"2", "3"}));
    ASSERT_EQ(p.m_rows.size(), 2u);
    EXPECT_EQ(p.m_rows[1], (std::vector<std::string>{"line"}));
    g.SetListener(nullptr);
}

TEST(GridEngine, PopupBesideACellGivesTheChosenId) {
    FakeGrid g;
    g.SetNumberCols(2);
    g.SetNumberRows(2);
    EXPECT_EQ(g.PopupMenuBeside(1, 1), 0);  // no items, no popup
    g.AddMenuItem(7, "BKL");
    // The choice is made in advance, since the popup call itself returns the chosen id. The
    // earlier call without items is not counted among the popups shown.
    g.ChoosePopupItem(7);
    EXPECT_EQ(g.PopupMenuBeside(1, 1), 7);
    ASSERT_EQ(g.PopupsShown().size(), 1u);
    EXPECT_EQ(g.PopupsShown()[0][0].m_text, "BKL");
}

TEST(GridEngine, DeleteRowShiftsTextsAndHeights) {
    FakeGrid g;
    g.SetNumberCols(1);
    g.SetNumberRows(3);
    for (int r = 0; r < 3; ++r) g.QuickSetText(0, r, Format("r%d", r));
    g.SetRowHeight(2, 33);
    g.GotoCell(0, 2);
    // Rows 1 and 2 move up by one with their texts and heights: the height 33 goes from row 2 to
    // row 1, and the current cell follows its row from 2 to 1.
    EXPECT_EQ(g.DeleteRow(0), kDone);
    std::string t;
    g.GetCellText(0, 0, t);
    EXPECT_EQ(t, "r1");
    EXPECT_EQ(g.GetRowHeight(1), 33);
    EXPECT_EQ(g.GetRowHeight(0), g.DefaultRowHeight());
    EXPECT_EQ(g.GetCurrentRow(), 1);
}

TEST(GridEngine, RowsAreAsHighAsThePresenterLaysThemOut) {
    FakeGrid g;
    g.SetNumberCols(1);
    g.SetNumberRows(3);
    g.SetDefaultFont("Courier", 10);
    const int asked = g.DefaultRowHeight();
    const int heading = g.GetRowHeight(-1);
    g.SetRowHeight(2, 33);
    // A face with taller metrics: the presenter's rows are 18 high.
    g.SetShownRowHeight(18);
    EXPECT_EQ(g.GetRowHeight(1), 18);
    EXPECT_EQ(g.GetRowHeight(2), 33);
    EXPECT_EQ(g.GetRowHeight(-1), heading);
    EXPECT_EQ(g.DefaultRowHeight(), asked);
    g.SetShownRowHeight(0);
    EXPECT_EQ(g.GetRowHeight(1), asked);
}

// Widths, fitted texts and heights set inside a layout batch reach the
// presenter as one layout at its end (nested batches at the outer end); an
// empty batch lays nothing out, and outside a batch each change is laid out.
TEST(GridEngine, ALayoutBatchReachesThePresenterOnceAtItsEnd) {
    FakeGrid g;
    g.SetNumberCols(3);
    g.SetNumberRows(4);
    g.ResetLayoutCount();
    g.SetColWidth(0, 40);
    EXPECT_EQ(g.LayoutCount(), 1);

    g.ResetLayoutCount();
    g.BeginLayoutBatch();
    g.SetColWidth(0, 50);
    g.SetColFitText(1, "wide text");
    g.BeginLayoutBatch();
    g.SetRowHeight(2, 40);
    g.SetColHidden(2, true);
    // Closes the inner batch only, so the count must still be zero afterwards.
    g.EndLayoutBatch();
    EXPECT_EQ(g.LayoutCount(), 0);
    g.EndLayoutBatch();
    EXPECT_EQ(g.LayoutCount(), 1);
    EXPECT_EQ(g.GetColWidth(0), 50);
    EXPECT_EQ(g.ColFitText(1), "wide text");
    EXPECT_EQ(g.GetRowHeight(2), 40);

    g.ResetLayoutCount();
    g.BeginLayoutBatch();
    g.EndLayoutBatch();
    EXPECT_EQ(g.LayoutCount(), 0);
    // An end without a beginning changes nothing.
    g.EndLayoutBatch();
    // The unmatched end must not upset the nesting count, or this change would not be laid out at
    // once.
    g.SetColWidth(1, 60);
    EXPECT_EQ(g.LayoutCount(), 1);
}

TEST(GridEngine, AnEditNeverCarriesIntoTheNextCell) {
    FakeGrid g;
    g.SetNumberCols(2);
    g.SetNumberRows(2);
    g.QuickSetText(0, 0, "abc");
    // Character 0 opens the editor on the existing text, so the "d" typed next is added to "abc".
    EXPECT_EQ(g.StartEdit(0), kDone);
    EXPECT_EQ(g.EditorBuffer(), "abc");
    g.Type("d");
    // A move made by code commits the open edit to the cell being left, before the new cell
    // becomes current.
    EXPECT_EQ(g.GotoCell(1, 1), kDone);
    EXPECT_FALSE(g.EditorOpen());
    EXPECT_FALSE(g.IsEditing());
    std::string t;
    g.GetCellText(0, 0, t);
    EXPECT_EQ(t, "abcd");
    g.GetCellText(1, 1, t);
    EXPECT_EQ(t, "");
}

TEST(GridServices, WithoutServicesDialogsCancel) {
    GridColour c = 5;
    EXPECT_FALSE(TheColourDialog().ChooseColour(c));
    EXPECT_EQ(c, 5u);
    EXPECT_EQ(ThePrintService().AskPrintRange(), kPrintCancel);
    FakePrintService p;
    // The service is held by pointer and is local to this test, so it has to be unset before the
    // test returns.
    SetPrintService(&p);
    EXPECT_EQ(ThePrintService().PageCount(42), 2);
    p.m_pageCountOverride = 1;
    EXPECT_EQ(ThePrintService().PageCount(42), 1);
    SetPrintService(nullptr);
}

}  // namespace
