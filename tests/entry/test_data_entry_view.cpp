// The data-entry window's logic on FakeGrid: the grid its mode builds and
// its commands.

#include <gtest/gtest.h>

#include <string>

#include "entry/DataEntryView.h"
#include "entry/FBEntry.h"
#include "entry_grid_fixture.h"

namespace {

// Each test constructs its own DataEntryView on the fixture's fake grid, drives it through
// RunCommand or the grid, and reads the outcome from the job store and recorders such as m_frame
// and m_messages.
class DataEntryViewTest : public EntryGridTest {
protected:
    // The line grid unless a test turns "Show Marker Type" on.
    DataEntryViewTest() {
        // Both settings must stand before a view is constructed, because the constructor chooses,
        // builds and loads the grid from them.
        m_workspace.SetCurrentFieldBook(m_book);
        m_workspace.SetShowMarker(0);
    }
};

TEST_F(DataEntryViewTest, ModeZeroBuildsTheLineGridUnderTheWaitCursor) {
    AddLine("1", "2", 45.552, 117.083);
    // Emptying the record here makes front() and back() below the first and last frame calls of
    // the construction: the wait cursor set, then value 0.
    m_frame.m_calls.clear();
    DataEntryView view(&m_grid, kEntryModeFieldBook);
    ASSERT_NE(view.Grid(), nullptr);
    EXPECT_NE(dynamic_cast<CLineEntry*>(view.Grid()), nullptr);
    EXPECT_EQ(dynamic_cast<CFBEntry*>(view.Grid()), nullptr);
    EXPECT_EQ(m_grid.GetNumberCols(), 5);
    EXPECT_EQ(m_grid.CellForShow(2, 0).m_text, " 45.5520");
    EXPECT_EQ(m_frame.m_calls.front().kind, RecordedFrameCall::Kind::Cursor);
    EXPECT_EQ(m_frame.m_calls.front().value, kCursorWait);
    EXPECT_EQ(m_frame.m_calls.back().value, 0);
}

TEST_F(DataEntryViewTest, UpdateThenRefreshEndsWithDone) {
    AddLine("1", "2", 10.0, 5.0);
    DataEntryView view(&m_grid, kEntryModeFieldBook);
    // This changes only the cell's text; the stored distance stays 5.0 until Update writes the
    // row.
    m_grid.QuickSetText(3, 0, "6");
    view.RunCommand(kCmdEntryUpdate);
    EXPECT_DOUBLE_EQ(m_store->FindLine("1", "2")->GetDistance().GetValue(), 6.0);
    EXPECT_EQ(m_frame.m_panes[0], "Done !");
    std::vector<std::string> texts;
    for (const RecordedFrameCall& call : m_frame.m_calls)
        if (call.kind == RecordedFrameCall::Kind::Status) texts.push_back(call.text);
    // The size is unsigned, so with fewer than two texts the index size() - 2 would wrap; the
    // assertion stops the test first.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "Refreshing ...");
}

TEST_F(DataEntryViewTest, CommandsReachTheGrid) {
    AddLine("1", "2", 10.0, 5.0);
    AddLine("2", "3", 10.0, 5.0);
    DataEntryView view(&m_grid, kEntryModeFieldBook);
    // Route Definition and Find do nothing here; Find stays greyed.
    const std::string before = m_grid.CellForShow(0, 0).m_text;
    view.RunCommand(kCmdEntryRouteDefinition);
    view.RunCommand(kCmdEntryFind);
    EXPECT_EQ(m_grid.CellForShow(0, 0).m_text, before);
    EXPECT_FALSE(view.IsCommandEnabled(kCmdEntryFind));
    EXPECT_TRUE(view.IsCommandEnabled(kCmdEntryRouteDefinition));

    // The cursor's column picks the colour that changes: column 1 here is the last index read back
    // below.
    m_grid.GotoCell(1, 0);
    m_colours.m_answer = GridRgb(9, 9, 9);
    view.RunCommand(kCmdEntryPageColour);
    EXPECT_EQ(m_workspace.GetGridColour(0, 0, 1), GridRgb(9, 9, 9));
    view.RunCommand(kCmdEntryPrint);
    EXPECT_EQ(m_print.m_jobs.size(), 1u);
    m_messages.m_answers = {kNo};
    m_grid.DoubleClick(0, 1);
    view.RunCommand(kCmdEntryDelete);
    EXPECT_EQ(view.Grid()->LoadedCount(), 1);
    // FB2 is new and has no lines, so a loaded count of 0 shows that the grid switched books.
    m_dialogs.m_change = {1, 1, AddFieldBook("FB2")};
    view.RunCommand(kCmdEntryChangeFieldBookNo);
    EXPECT_EQ(view.Grid()->LoadedCount(), 0);
    EXPECT_TRUE(view.CanPaste());
}

TEST_F(DataEntryViewTest, AModeWithoutAGridTakesEveryCommand) {
    // No command opens mode 2.
    constexpr char kModeWithoutGrid = 2;
    EXPECT_FALSE(EntryGridModeBuilt(kModeWithoutGrid));
    DataEntryView view(&m_grid, kModeWithoutGrid);
    EXPECT_EQ(view.Grid(), nullptr);
    EXPECT_EQ(m_grid.GetNumberCols(), 0);
    // With Grid() null, every command must return without a message box or a print request.
    for (int id : DataEntryView::CommandIds()) view.RunCommand(id);
    EXPECT_FALSE(view.CanPaste());
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(m_print.m_askCount, 0);
    DataEntryView none(nullptr, kEntryModeFieldBook);
    EXPECT_EQ(none.Grid(), nullptr);
}

TEST_F(DataEntryViewTest, AMarkItemIsHandedToTheGridAsALeftCell) {
    DataEntryView view(&m_grid, kEntryModeFieldBook);
    // Both ends of the three id ranges count as mark items; the next line tries ids one step
    // outside.
    for (int id : {1020, 1055, 2001, 2019, 3001, 3014}) EXPECT_TRUE(IsMarkItemId(id)) << id;
    for (int id : {1019, 1056, 2020, 3015}) EXPECT_FALSE(IsMarkItemId(id)) << id;
    view.RunCommand(2002);
    EXPECT_EQ(view.Grid()->m_chosenPopupItem, 2002);
}

TEST_F(DataEntryViewTest, AReadOnlyGridTakesNoPaste) {
    DataEntryView view(&m_grid, kEntryModeFieldBook);
    // The mode changes after construction, so CanPaste must ask the grid each time rather than
    // remember its first answer.
    view.Grid()->SetMode(kGridModeReadOnly);
    EXPECT_FALSE(view.CanPaste());
}

}  // namespace
