// The surveyed-line grid on FakeGrid over a job store: layout, the
// cell-by-cell entry flow, the row checks, storing, updating, deleting,
// sorting, printing, colours and moving rows to another field book.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compute/Block.h"
#include "compute/Lot.h"
#include "compute/Traverse.h"
#include "entry_grid_fixture.h"
#include "model/Settings.h"
#include "model/Station.h"

namespace {

using LineEntryTest = EntryGridTest;

TEST_F(LineEntryTest, OpensWithFiveColumnsAndRowsByTheLinesLoaded) {
    // Pairs of lines stored and grid rows expected. The grid has at least 30 rows, and 30 lines
    // fill it exactly; with 31 lines it opens with 32, one spare row for new typing.
    const std::pair<int, int> cases[] = {{30, 30}, {31, 32}, {0, 30}};
    for (const auto& [lines, rows] : cases) {
        m_store->DeleteAllLines();
        for (int i = 0; i < lines; ++i)
            AddLine(std::to_string(i + 1), std::to_string(i + 2), 10.0, 5.0);
        Reopen();
        EXPECT_EQ(m_grid.GetNumberRows(), rows) << lines << " lines";
        EXPECT_EQ(m_entry->LoadedCount(), lines);
    }
    EXPECT_EQ(m_grid.GetNumberCols(), 5);
    const char* headings[] = {"Dari", "Ke", "Bering", "Jarak", "Line ID"};
    // Line ID has width 0 because its column is hidden, yet its cells hold the line number that
    // ties a row to its stored line.
    const int widths[] = {80, 80, 100, 100, 0};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(m_grid.CellForShow(c, -1).m_text, headings[c]);
        EXPECT_EQ(m_grid.GetColWidth(c), widths[c]);
    }
    EXPECT_TRUE(m_grid.IsColHidden(4));
    EXPECT_EQ(m_grid.SideHeadingWidth(), 30);
    EXPECT_EQ(m_grid.CellForShow(-1, 0).m_text, "1");
    EXPECT_EQ(m_grid.CellForShow(0, -1).m_backColour, 0xC0C0C0u);
    EXPECT_EQ(m_entry->GetMode(), kGridModeEditable);
    // The field book counts the grids open on it. The entry adds itself when created and takes
    // itself off when destroyed, so the count must be back to 0 after the reset.
    EXPECT_EQ(m_book->GetOpenWindowCount(), 1);
    m_entry.reset();
    EXPECT_EQ(m_book->GetOpenWindowCount(), 0);
}

TEST_F(LineEntryTest, RefreshListsTheFieldBooksObservedLinesInNumberOrder) {
    LineFieldBook* other = AddFieldBook("FB2");
    AddLine("1", "2", 45.552, 117.083);
    AddLine("9", "8", 1.0, 1.0, other);
    ObservedLine* po = AddLine("5", "6", 2.0, 2.0);
    // The line stays in the same field book and only its kind changes, so it is the kind that
    // keeps it out of the list.
    po->SetKind(kLinePO);
    AddLine("2", "3", 73.0719, 99.09);
    Open();
    EXPECT_EQ(m_entry->LoadedCount(), 2);
    EXPECT_EQ(Row(0), "1|2| 45.5520|117.083");
    EXPECT_EQ(Cell(4, 0), "1");
    EXPECT_EQ(Row(1), "2|3| 73.0719|99.090");
    EXPECT_EQ(Cell(4, 1), "4");
    EXPECT_EQ(Row(2), "|||");
}

TEST_F(LineEntryTest, LeavingFromOnANewRowProposesTheNextStation) {
    AddLine("1", "2", 10.0, 5.0);
    Open();
    TypeCell(0, 1, "25");
    EXPECT_EQ(Cell(1, 1), "26");
    // A stored row's Line ID is not 0: nothing is proposed.
    TypeCell(0, 0, "7");
    EXPECT_EQ(Cell(1, 0), "2");
}

// An id its row would refuse is told when its cell is left: nothing is
// proposed from a bearing typed as From.
TEST_F(LineEntryTest, AnIdTheRowWouldRefuseIsToldAtItsCell) {
    Open();
    struct Case {
        int col;
        const char* typed;
        const char* said;
    } cases[] = {{0, "45.0001", "Invalid From Station ID !"},
                 {0, "abc", "Invalid From Station ID !"},
                 {1, "45.0001", "Invalid To Station ID !"},
                 {1, "0", "Invalid To Station ID !"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // All cases share row 0, so what an earlier case typed or had proposed must go first. For
        // a To case a good From of 7 is then entered, which must give no message of its own.
        for (int col = 0; col < 4; ++col) m_grid.QuickSetText(col, 0, "");
        m_messages.m_calls.clear();
        if (c.col == 1) TypeCell(0, 0, "7");
        TypeCell(c.col, 0, c.typed);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.said});
        EXPECT_EQ(m_grid.GetCurrentCol(), c.col);
        EXPECT_EQ(Cell(c.col, 0), c.typed);
        if (c.col == 0) { EXPECT_EQ(Cell(1, 0), ""); }
    }
}

TEST_F(LineEntryTest, ACompleteNewRowIsStoredAndTheNextRowStartsAtItsTo) {
    for (int i = 0; i < 12; ++i) AddLine(std::to_string(i + 1), std::to_string(i + 2), 10.0, 5.0);
    // With the last number set to 40, the new line must get 41 although only 12 lines are stored:
    // numbers come from the job's counter and not from a count of lines.
    Job().SetLastLineNumber(40);
    Open();
    m_grid.GotoCell(0, 12);
    m_grid.Type("20\r");
    m_grid.Type("21\r");
    m_grid.Type("45.3020\r");
    m_grid.Type("12.3456\r");
    EXPECT_TRUE(m_messages.Texts().empty()) << m_messages.Texts().front();
    EXPECT_EQ(Row(12), "20|21| 45.3020|12.346");
    EXPECT_EQ(Cell(4, 12), "41");
    EXPECT_EQ(Job().GetLastLineNumber(), 41);
    // The To of the stored row, 21, is carried into From of the next one, and the cursor waits
    // there so that a traverse can be typed straight on.
    EXPECT_EQ(Cell(0, 13), "21");
    EXPECT_EQ(m_grid.GetCurrentCol(), 0);
    EXPECT_EQ(m_grid.GetCurrentRow(), 13);
    EXPECT_EQ(m_entry->LoadedCount(), 13);
    ReducedLine* line = m_store->FindLine("20", "21");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetNumber(), 41);
    EXPECT_EQ(line->GetFieldBook(), m_book);
    // What goes into the job is the distance as rounded in the cell, 12.346, and not the 12.3456
    // typed. Shown and stored values therefore agree for a new line.
    EXPECT_DOUBLE_EQ(line->GetDistance().GetValue(), 12.346);
    EXPECT_EQ(m_messages.BeepCount(), 1);
}

TEST_F(LineEntryTest, AnEmptyBearingTakesTheLastOneWhenBothStationsAreThere) {
    Open();
    m_grid.GotoCell(0, 0);
    // This stores the first line and with it the bearing that later rows fall back on. The
    // fallback is used only when an empty bearing cell is left with Enter and both stations are
    // present.
    m_grid.Type("1\r2\r45.3020\r10\r");
    ASSERT_EQ(m_entry->LoadedCount(), 1);
    // Row 1: From 2 proposed, To 3 proposed when From is left.
    m_grid.Type("\r\r\r");
    EXPECT_EQ(Cell(2, 1), " 45.3020");
    // A row without To keeps its bearing cell empty.
    m_grid.QuickSetText(0, 2, "7");
    m_grid.GotoCell(2, 2);
    m_grid.Type("\r");
    EXPECT_EQ(Cell(2, 2), "");
}

// Every entry of a bad value is told and stays as typed: no value the
// surveyor did not type takes its place.
TEST_F(LineEntryTest, BadValuesAreToldEachTimeAndKeepTheirText) {
    // Each case leaves its cell three times: with a bad value, with Enter alone on that same
    // value, and with a second bad value. That makes three messages, since a value already told is
    // checked again. In the distance cases the 10 is a good bearing that leads on to the distance
    // cell.
    struct Case {
        const char* typed;  // after From and To
        int col;
        const char* said;
        const char* cell;
    } cases[] = {{"400\r\rabc\r", 2, "Invalid Bearing !", "abc"},
                 {"10\r0\r\rx\r", 3, "Invalid Distance !", "x"},
                 {"10\r-5\r\r-6\r", 3, "Invalid Distance !", "-6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Reopen();
        m_grid.GotoCell(0, 0);
        m_grid.Type(std::string("1\r2\r") + c.typed);
        EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{c.said, c.said, c.said}));
        EXPECT_EQ(m_messages.m_calls.front().caption, "Warning");
        EXPECT_EQ(m_grid.GetCurrentCol(), c.col);
        EXPECT_EQ(Cell(c.col, 0), c.cell);
        EXPECT_EQ(m_entry->LoadedCount(), 0);
    }
}

TEST_F(LineEntryTest, TypingStartsOnlyWhereARowMayBeEntered) {
    AddLine("1", "2", 10.0, 5.0);
    Open();
    // One line is stored, so row 1 is the first empty row and row 2 lies below it. Column 4 is the
    // hidden Line ID, which must not open for typing even on a stored row.
    struct Case {
        int col, row;
        bool opens;
    // Below the first empty row the key goes into that row's first cell.
    } cases[] = {{0, 1, true}, {0, 2, true}, {4, 0, false}, {1, 0, true}};
    for (const Case& c : cases) {
        m_grid.GotoCell(c.col, c.row);
        m_grid.Type("5");
        EXPECT_EQ(m_grid.EditorOpen(), c.opens) << c.col << "," << c.row;
        // Escape closes the editor a case opened. Without it the next case would start with an
        // open cell and its result would say nothing about that cell.
        m_grid.Type("\x1B");
    }
    // The cell tried here, the first one of the first empty row, did open above, so only the mode
    // can be what refuses the key.
    m_entry->SetMode(kGridModeReadOnly);
    m_grid.GotoCell(0, 1);
    m_grid.Type("5");
    EXPECT_FALSE(m_grid.EditorOpen());
}

// ValidateRow's messages, captions and the cell the cursor goes back to.
TEST_F(LineEntryTest, RowChecksTellWhatIsWrongAndGoBackToTheCell) {
    // Each case has one fault and the column the cursor must return to. An id passes only if it
    // starts with a positive whole number: A12, 0 and 12.5 fail. 12a and 12A count as one station,
    // so they make no line. 10.6000 is 10 degrees 60 minutes in packed form, and minutes stop at
    // 59. An empty cell and a bad value may differ in text or caption.
    struct Case {
        const char* cells[4];
        const char* text;
        const char* caption;
        int col;
    } cases[] = {
        {{"", "2", "10", "5"}, "Enter From Stn again !", "Error", 0},
        {{"A12", "2", "10", "5"}, "Invalid From Station ID !", "Warning", 0},
        {{"0", "2", "10", "5"}, "Invalid From Station ID !", "Warning", 0},
        {{"12.5", "2", "10", "5"}, "Invalid From Station ID !", "Warning", 0},
        {{"1", "", "10", "5"}, "Enter To Stn again !", "Error", 1},
        {{"1", "x", "10", "5"}, "Invalid To Station ID !", "Warning", 1},
        {{"12a", "12A", "10", "5"}, "Invalid Line ID !", "Warning", 0},
        {{"1", "2", "", "5"}, "Invalid Bearing !", "Check Data", 2},
        {{"1", "2", "10.6000", "5"}, "Invalid Bearing !", "Warning", 2},
        {{"1", "2", "10", ""}, "Invalid Distance !", "Check data", 3},
        {{"1", "2", "10", "x"}, "Invalid Distance !", "Warning", 3},
        {{"1", "2", "10", "0"}, "Invalid Distance !", "Warning", 3},
    };
    Open();
    for (const Case& c : cases) {
        // QuickSetText puts the text in without running the rules for leaving a cell, so the
        // message that follows comes from ValidateRow alone.
        for (int col = 0; col < 4; ++col) m_grid.QuickSetText(col, 5, c.cells[col]);
        m_messages.m_calls.clear();
        EXPECT_EQ(m_entry->ValidateRow(5), 0) << c.text;
        // The check ends at the first fault, so the surveyor gets one message and one cell to mend
        // at a time.
        ASSERT_EQ(m_messages.m_calls.size(), 1u) << c.text;
        EXPECT_EQ(m_messages.m_calls[0].text, c.text);
        EXPECT_EQ(m_messages.m_calls[0].caption, c.caption) << c.text;
        EXPECT_EQ(m_grid.GetCurrentCol(), c.col) << c.text;
        EXPECT_EQ(m_grid.GetCurrentRow(), 5) << c.text;
    }
    // Station ids whose leading part is a positive whole number pass.
    for (const char* id : {"12", "12A"}) {
        const char* cells[4] = {id, "99", "10", "5"};
        for (int col = 0; col < 4; ++col) m_grid.QuickSetText(col, 5, cells[col]);
        EXPECT_EQ(m_entry->ValidateRow(5), 1) << id;
        // ValidateRow also leaves the row's From station in m_from, with its letter kept: 12A is
        // passed on as 12A and not as 12.
        EXPECT_EQ(m_entry->m_from, id);
    }
}

TEST_F(LineEntryTest, AStoredRowCommittedUnchangedSavesNothingAndMovesOn) {
    AddLine("1", "2", 45.552, 117.083);
    AddLine("2", "3", 73.0719, 99.09);
    Open();
    // Enter in the distance cell, the last one shown, commits the row. No beep means that nothing
    // was stored, since a store beeps once.
    m_grid.GotoCell(3, 0);
    m_grid.Type("\r");
    EXPECT_EQ(m_messages.BeepCount(), 0);
    EXPECT_EQ(m_grid.GetCurrentCol(), 0);
    EXPECT_EQ(m_grid.GetCurrentRow(), 1);
    EXPECT_EQ(Cell(0, 1), "2");
}

TEST_F(LineEntryTest, ChangingTheToOfAStoredLineUpdatesItInPlace) {
    AddLine("1", "2", 45.552, 117.083);
    AddLine("2", "3", 73.0719, 99.09);
    Open();
    ReducedLine* line = m_store->FindLine("1", "2");
    // Only the To cell changes; the Enter in the distance cell then commits the whole row.
    m_grid.QuickSetText(1, 0, "9");
    m_grid.GotoCell(3, 0);
    m_grid.Type("\r");
    EXPECT_EQ(m_store->FindLine("1", "2"), nullptr);
    // The stored object itself is changed, so its pointer and its number 1 stay good. Deleting and
    // adding instead would give it a new number and leave LineMap, which is keyed by number,
    // pointing at the old line.
    EXPECT_EQ(m_store->FindLine("1", "9"), line);
    EXPECT_EQ(line->GetNumber(), 1);
    EXPECT_EQ(m_store->FindLineByNumber(1), line);
    EXPECT_EQ(m_entry->LineMap().at(1), line);
    EXPECT_EQ(m_messages.BeepCount(), 1);
    // The next row is prepared as after a new line; the move made for it
    // took up the skip.
    EXPECT_EQ(m_grid.GetCurrentRow(), 1);
    EXPECT_EQ(m_grid.GetCurrentCol(), 0);
    EXPECT_EQ(m_entry->m_skip, kSkipNone);
}

TEST_F(LineEntryTest, ANewRowBetweenStationsOfAnotherFieldBooksLineIsRefused) {
    LineFieldBook* other = AddFieldBook("FB2");
    // The stored line runs 2-1 and the row typed is 1-2. Direction does not matter for the test of
    // identical lines, nor does the field book: two stations may be joined by one line in the job.
    AddLine("2", "1", 10.0, 5.0, other);
    Open();
    m_grid.GotoCell(0, 0);
    m_grid.Type("1\r2\r10\r5\r");
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"Identical Line Found ! Second Instance Will be Ignored"});
    EXPECT_EQ(m_entry->LoadedCount(), 0);
    // With no Line ID the row still counts as new, so it can be corrected and committed again.
    EXPECT_EQ(Cell(4, 0), "");
    EXPECT_EQ(m_grid.GetCurrentCol(), 0);
    EXPECT_EQ(m_grid.GetCurrentRow(), 0);
    EXPECT_EQ(m_entry->GetErrorState(), kErrorShown);
    // The 1 was used by the line in FB2. A refused row must not use up a number, so the counter
    // stays there.
    EXPECT_EQ(Job().GetLastLineNumber(), 1);
}

TEST_F(LineEntryTest, DoubleClickDeletesAfterTwoYesAnswers) {
    struct Case {
        std::vector<int> answers;
        bool deleted;
    } cases[] = {{{kYes, kYes}, true}, {{kYes, kNo}, false}, {{kNo}, false}};
    for (const Case& c : cases) {
        m_store->DeleteAllLines();
        AddLine("1", "2", 10.0, 5.0);
        AddLine("2", "3", 10.0, 5.0);
        Reopen();
        m_messages.m_answers.assign(c.answers.begin(), c.answers.end());
        m_grid.DoubleClick(0, 1);
        EXPECT_EQ(m_frame.m_panes[0], c.deleted ? "Line Deleted" : "Row 2 selected");
        EXPECT_EQ(m_messages.Texts().front(), "Delete Row 2 ?");
        EXPECT_EQ(m_entry->LoadedCount(), c.deleted ? 1 : 2);
        // A row kept is forgotten.
        EXPECT_EQ(m_entry->GetPickedRow(), -2);
    }
    // The Delete key asks about the current row before deleting it.
    const ReducedLine* line = m_store->FindLine("2", "3");
    // The count is taken just before the Delete key, because deletions in the cases above may have
    // raised it already.
    const size_t deleted = m_store->GetDeletedLineCount();
    m_grid.GotoCell(1, 1);
    m_messages.m_calls.clear();
    m_messages.m_answers = {kYes};
    m_grid.PressKey(kGridKeyDelete);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Delete Row 2 ?"});
    EXPECT_EQ(m_entry->LoadedCount(), 1);
    EXPECT_EQ(m_store->FindLine("2", "3"), nullptr);
    // A deleted line leaves the lookup by stations but is not freed: the store keeps the object,
    // marked kLineNotValid, so a pointer taken earlier can still be read.
    EXPECT_EQ(line->GetKind(), kLineNotValid);
    EXPECT_EQ(m_store->GetDeletedLineCount(), deleted + 1);
    EXPECT_EQ(m_frame.m_panes[0], "Line Deleted");
}

// The Delete key's question has No as its default button, so a stray
// Delete and Enter keep the line; a line that a definition's route runs
// along, either way or as a block's dividing line, names the definitions in
// the question, on the Delete key and on a double click.
TEST_F(LineEntryTest, DeleteAsksWithNoAsDefaultAndNamesTheDefinitionsUsingTheLine) {
    AddLine("3", "6", 10.0, 5.0);
    AddLine("6", "7", 10.0, 5.0);
    AddLine("7", "8", 10.0, 5.0);
    AddLine("6", "9", 10.0, 5.0);
    auto lot = std::make_unique<Lot>(2);
    // The route has the legs 3-6, 6-7 and 7-3. The first two are stored lines; the job gets
    // ownership of the lot through release().
    lot->SetRoute("3,6,7,3");
    ASSERT_EQ(lot.release()->AddToJob(), kDone);
    auto traverse = std::make_unique<Traverse>("1");
    // This route runs 8-7 and 7-6, against the direction in which both lines are stored, and must
    // still be found as using them.
    traverse->SetRoute("8,7,6");
    ASSERT_EQ(traverse.release()->AddToJob(), kDone);
    // 3-6 divides the block; the perimeter goes on from 3 to 9, so 6-9 is
    // no leg of it.
    auto block = std::make_unique<Block>("3");
    block->SetRoute("1,3,-6,9,1");
    ASSERT_EQ(block.release()->AddToJob(), kDone);
    Reopen();
    // Definitions are named by kind, traverse before lot before block, and not in the order they
    // were added: the lot went in first, yet the question for 6-7 names traverse 1 ahead of it.
    const char* questions[] = {
        "Line 3 - 6 is used by lot 2, block 3. Delete ?",
        "Line 6 - 7 is used by traverse 1, lot 2. Delete ?",
        "Line 7 - 8 is used by traverse 1. Delete ?",
        "Delete Row 4 ?",
    };
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        m_grid.GotoCell(1, row);
        m_messages.m_calls.clear();
        m_messages.m_answers = {kNo};
        m_grid.PressKey(kGridKeyDelete);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{questions[row]});
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_TRUE(m_messages.m_calls[0].defaultNo) << "Enter answers No";
        EXPECT_EQ(m_entry->LoadedCount(), 4);
        // A double click asks the same first question.
        m_messages.m_calls.clear();
        m_messages.m_answers = {kNo};
        m_grid.DoubleClick(0, row);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{questions[row]});
        EXPECT_EQ(m_entry->LoadedCount(), 4);
    }
    // Yes deletes the line named.
    m_grid.GotoCell(1, 0);
    m_messages.m_answers = {kYes};
    // Being used by a definition only changes the question. After Yes, 3-6 is deleted although lot
    // 2 and block 3 still run along it.
    m_grid.PressKey(kGridKeyDelete);
    EXPECT_EQ(m_store->FindLine("3", "6"), nullptr);
    EXPECT_EQ(m_entry->LoadedCount(), 3);
}

TEST_F(LineEntryTest, DeletingAnEmptyNewRowOnlyRemovesTheGridRow) {
    AddLine("1", "2", 10.0, 5.0);
    Open();
    // Row 5 has no line behind it, so there is nothing to confirm: the grid goes from 30 rows to
    // 29 without a question, and the store's list of deleted lines stays empty.
    m_grid.DoubleClick(0, 5);
    EXPECT_EQ(m_grid.GetNumberRows(), 29);
    EXPECT_EQ(m_entry->LoadedCount(), 1);
    EXPECT_EQ(m_messages.BeepCount(), 0);
    EXPECT_EQ(m_store->GetDeletedLineCount(), 0u);
}

TEST_F(LineEntryTest, AReadOnlyGridIgnoresDeleteAndUpdate) {
    AddLine("1", "2", 10.0, 5.0);
    Open();
    // The mode is set after the line is loaded, so the row has a line that both the double click
    // and the update could reach; each has to check the mode itself.
    m_entry->SetMode(kGridModeReadOnly);
    m_grid.DoubleClick(0, 0);
    m_grid.QuickSetText(3, 0, "7");
    m_entry->UpdateLines();
    EXPECT_EQ(m_entry->LoadedCount(), 1);
    EXPECT_DOUBLE_EQ(m_store->FindLine("1", "2")->GetDistance().GetValue(), 5.0);
}

TEST_F(LineEntryTest, HeadingDoubleClicksSortByStationsOnColumnsZeroAndOne) {
    AddLine("3", "9", 10.0, 5.0);
    AddLine("1", "8", 10.0, 5.0);
    AddLine("2", "7", 10.0, 5.0);
    AddLine("1", "5", 10.0, 5.0);
    Open();
    // Column 2 is the bearing. A double click on its heading leaves the order as loaded, with 3-9,
    // the first line stored, on top.
    m_grid.HeadingDoubleClick(2);
    EXPECT_EQ(Cell(0, 0), "3");
    EXPECT_NE(m_frame.m_panes[0], "Lines sorted !");
    m_grid.HeadingDoubleClick(0);
    std::vector<std::string> rows;
    for (int r = 0; r < 4; ++r) rows.push_back(Cell(0, r) + "-" + Cell(1, r));
    // Lines are ordered by From and then by To, so 1-5 comes before 1-8 although it was stored
    // last.
    EXPECT_EQ(rows, (std::vector<std::string>{"1-5", "1-8", "2-7", "3-9"}));
    EXPECT_EQ(m_frame.m_panes[0], "Lines sorted !");
    // Four lines fill rows 0 to 3, so the cursor ends in the first empty row, ready for a new
    // line.
    EXPECT_EQ(m_grid.GetCurrentRow(), 4);
    m_grid.HeadingDoubleClick(1);
    EXPECT_EQ(Cell(0, 0) + "-" + Cell(1, 0), "1-5");
    EXPECT_EQ(Cell(0, 3) + "-" + Cell(1, 3), "3-9");
    m_entry->Refresh();
    EXPECT_EQ(Cell(0, 0) + "-" + Cell(1, 0), "3-9");
}

TEST_F(LineEntryTest, AHeadingClickOnTheStationColumnsBeepsTwiceForPressAndRelease) {
    Open();
    m_grid.HeadingClick(1);
    // One click on the fake grid reaches the entry twice, as press and as release, and each gives
    // a default beep followed by an information beep. The count of 4 after the click on column 2
    // shows that a heading outside the station columns adds none.
    EXPECT_EQ(m_messages.BeepKinds(), (std::vector<BeepKind>{kBeepDefault, kBeepInformation,
                                                             kBeepDefault, kBeepInformation}));
    m_grid.HeadingClick(2);
    EXPECT_EQ(m_messages.BeepCount(), 4);
}

TEST_F(LineEntryTest, PrintsSlicesOfFortyOneRowsToTheLastLine) {
    for (int i = 0; i < 100; ++i) AddLine(std::to_string(i + 1), std::to_string(i + 2), 1.0, 1.0);
    Open();
    // Gives the first and last grid row of each page in the latest print job, so it has to be
    // called after PrintLines.
    auto slices = [this] {
        std::vector<std::pair<int, int>> out;
        for (const GridPrintPage& page : m_print.m_jobs.back())
            out.emplace_back(page.m_firstRow, page.m_firstRow + int(page.m_rows.size()) - 1);
        return out;
    };
    // A printer that claims one page does not cut the print short.
    m_print.m_pageCountOverride = 1;
    m_entry->PrintLines();
    // Pages take 41 rows each: 0 to 40, 41 to 81, and the remaining 18 rows as 82 to 99. The empty
    // rows after the last line are not printed.
    EXPECT_EQ(slices(), (std::vector<std::pair<int, int>>{{0, 40}, {41, 81}, {82, 99}}));
    const GridPrintPage& page = m_print.m_jobs.back().front();
    EXPECT_EQ(page.m_topHeadings, (std::vector<std::string>{"Dari", "Ke", "Bering", "Jarak"}));
    EXPECT_EQ(page.m_sideHeadings.front(), "1");
    EXPECT_EQ(m_frame.m_panes[0], "Lines Printed !");

    m_print.m_choice = kPrintSelection;
    std::pair<int, int> answer;
    // The callback holds answer by reference, so each later assignment to answer changes what the
    // next print is told.
    m_entry->m_askRows = [&answer](int& from, int& to) {
        from = answer.first;
        to = answer.second;
        return true;
    };
    // Rows are asked for as the user sees them, counted from 1. A start of -3 is brought up to the
    // first row, and 5 becomes grid row 4, giving 0 to 4.
    answer = {-3, 5};
    m_entry->PrintLines();
    EXPECT_EQ(slices(), (std::vector<std::pair<int, int>>{{0, 4}}));
    const size_t jobs = m_print.m_jobs.size();
    // A range that ends before it starts prints nothing, and neither does a selection with no
    // callback to ask for the rows. In both cases no job is sent, not even an empty one.
    answer = {20, 10};
    m_entry->PrintLines();
    EXPECT_EQ(m_print.m_jobs.size(), jobs);
    m_entry->m_askRows = nullptr;
    m_entry->PrintLines();
    EXPECT_EQ(m_print.m_jobs.size(), jobs);
}

TEST_F(LineEntryTest, ColoursGoToTheWorkspaceAndASecondGridOpensWithThem) {
    AddLine("1", "2", 10.0, 5.0);
    Open();
    // The column and text colours go to the column the cursor is in, so it is placed on column 2
    // first. The heading colour is kept under index 9 whichever column is current.
    m_grid.GotoCell(2, 0);
    m_colours.m_answer = GridRgb(1, 2, 3);
    m_entry->SetColumnColour();
    m_colours.m_answer = GridRgb(4, 5, 6);
    m_entry->SetTextColour();
    m_colours.m_answer = GridRgb(7, 8, 9);
    m_entry->SetHeadingColour();
    EXPECT_EQ(m_workspace.GetGridColour(0, 0, 2), GridRgb(1, 2, 3));
    EXPECT_EQ(m_workspace.GetGridColour(1, 0, 2), GridRgb(4, 5, 6));
    EXPECT_EQ(m_workspace.GetGridColour(0, 0, 9), GridRgb(7, 8, 9));
    m_colours.m_ok = false;
    m_entry->SetHeadingColour();
    EXPECT_EQ(m_workspace.GetGridColour(0, 0, 9), GridRgb(7, 8, 9));
    // The settings file carries them: entry 2, entry 40 + 2 and entry 9.
    const std::string settings = SettingsFileText(m_workspace);
    for (GridColour colour : {GridRgb(1, 2, 3), GridRgb(4, 5, 6), GridRgb(7, 8, 9)})
        EXPECT_NE(settings.find(std::to_string(colour) + "\n"), std::string::npos) << colour;

    m_entry.reset();
    // The grid is declared before the entry that works on it, so at the end of the test the entry
    // is destroyed first and its grid is still there.
    FakeGrid second;
    m_workspace.SetCurrentFieldBook(m_book);
    auto other = CLineEntry::Create(second);
    // Row 7 has no line, so the colour belongs to the column as a whole and not to the rows
    // loaded; column 1 stays white.
    EXPECT_EQ(second.CellForShow(2, 7).m_backColour, GridRgb(1, 2, 3));
    EXPECT_EQ(second.CellForShow(1, 7).m_backColour, 0xFFFFFFu);
    EXPECT_EQ(second.CellForShow(2, 0).m_textColour, GridRgb(4, 5, 6));
    EXPECT_EQ(second.CellForShow(0, -1).m_backColour, GridRgb(7, 8, 9));
}

TEST_F(LineEntryTest, ChangeFieldBookNumberMovesTheLinesOfRowsTwoToFour) {
    for (int i = 0; i < 5; ++i) AddLine(std::to_string(i + 1), std::to_string(i + 2), 1.0, 1.0);
    LineFieldBook* other = AddFieldBook("FB2");
    Open();
    m_dialogs.m_change = {2, 4, other};
    m_entry->ChangeFieldBookNumber();
    EXPECT_EQ(m_dialogs.m_changeCalls, 1);
    EXPECT_EQ(m_entry->LoadedCount(), 2);
    EXPECT_EQ(Row(0), "1|2|  1.0000|1.000");
    EXPECT_EQ(Row(1), "5|6|  1.0000|1.000");
    EXPECT_EQ(Row(2), "|||");
    for (const char* from : {"2", "3", "4"})
        EXPECT_EQ(m_store->FindLine(from, std::to_string(std::stoi(from) + 1))->GetFieldBook(), other);
    // Cancel moves nothing.
    m_dialogs.m_changeOk = false;
    m_entry->ChangeFieldBookNumber();
    EXPECT_EQ(m_entry->LoadedCount(), 2);
}

// Values the user never changed keep what the job stored.
TEST_F(LineEntryTest, UpdateKeepsDigitsBeyondThoseShownWhenOnlyAStationChanged) {
    ObservedLine* line = AddLine("1", "2", 45.30201, 123.4567);
    Open();
    EXPECT_EQ(Row(0), "1|2| 45.3020|123.457");
    // Unchanged: nothing is written.
    m_entry->UpdateLines();
    EXPECT_EQ(m_messages.BeepCount(), 0);
    // Only the To cell differs from what was loaded. Reading the other cells back would cut
    // 45.30201 to 45.3020 and 123.4567 to 123.457, so an update must take a value from its cell
    // only where the text was changed.
    m_grid.QuickSetText(1, 0, "3");
    m_entry->UpdateLines();
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_EQ(m_store->FindLine("1", "3"), line);
    EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 45.30201);
    EXPECT_DOUBLE_EQ(line->GetDistance().GetValue(), 123.4567);
    // A value typed anew is stored as typed.
    m_grid.QuickSetText(2, 0, "45.3021");
    m_grid.QuickSetText(3, 0, "123.458");
    m_entry->UpdateLines();
    EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 45.3021);
    EXPECT_DOUBLE_EQ(line->GetDistance().GetValue(), 123.458);
}

TEST_F(LineEntryTest, AMetresLineInAFeetJobKeepsItsLengthThroughUpdate) {
    Job().SetDistanceUnit(kDistanceFeet);
    ObservedLine* line = AddLine("1", "2", 45.552, 117.083, nullptr, kMetre);
    Open();
    // The length is left alone here, so it must keep both its value and its unit. Reading the cell
    // back in the job's feet would turn a metre length into another one.
    m_grid.QuickSetText(1, 0, "3");
    m_entry->UpdateLines();
    EXPECT_EQ(m_store->FindLine("1", "3"), line);
    EXPECT_EQ(line->GetDistance().GetUnit(), kMetre);
    EXPECT_DOUBLE_EQ(line->GetDistance().GetMetres(), 117.083);
    // A distance typed anew is in the job's unit.
    m_grid.QuickSetText(3, 0, "100");
    m_entry->UpdateLines();
    EXPECT_EQ(line->GetDistance().GetUnit(), kFeet);
}

TEST_F(LineEntryTest, UpdateStopsAtTheFirstBadRow) {
    AddLine("1", "2", 10.0, 5.0);
    AddLine("2", "3", 10.0, 5.0);
    Open();
    // Row 0 gets a bad distance and row 1 a good one. The update goes from the top and ends at the
    // bad row, so the 9 below it is not stored and 2-3 keeps its 5.
    m_grid.QuickSetText(3, 0, "x");
    m_grid.QuickSetText(3, 1, "9");
    m_entry->UpdateLines();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Distance !"});
    EXPECT_DOUBLE_EQ(m_store->FindLine("2", "3")->GetDistance().GetValue(), 5.0);
}

TEST_F(LineEntryTest, ARefusedUpdateLeavesTheStoredLineAsItWas) {
    LineFieldBook* other = AddFieldBook("FB2");
    ObservedLine* line = AddLine("1", "2", 10.0, 5.0);
    AddLine("1", "3", 20.0, 6.0, other);
    Open();
    // The new To makes the row 1-3, which FB2 already has. The distance typed in the same row
    // would be good by itself, but a row is stored whole or not at all, so it stays 5.0.
    m_grid.QuickSetText(1, 0, "3");
    m_grid.QuickSetText(3, 0, "8");
    m_entry->UpdateLines();
    EXPECT_EQ(m_store->FindLine("1", "2"), line);
    EXPECT_EQ(line->GetToName(), "2");
    EXPECT_DOUBLE_EQ(line->GetDistance().GetValue(), 5.0);
}

TEST_F(LineEntryTest, APastedBlockLeavesTheHiddenLineIds) {
    AddLine("1", "2", 10.0, 5.0);
    Open();
    m_grid.GotoCell(0, 0);
    m_grid.Paste("7\t8\t1.0000\t2.000\t99\r\n");
    EXPECT_EQ(Row(0), "7|8|1.0000|2.000");
    EXPECT_EQ(Cell(4, 0), "1");
}

TEST_F(LineEntryTest, AMovePastTheBottomGrowsTheGridWhileFewRowsAreSpare) {
    Open();
    m_grid.GotoCell(0, 29);
    m_grid.PressKey(kGridKeyDown);
    EXPECT_EQ(m_grid.GetNumberRows(), 30);
    for (int i = 0; i < 5; ++i) AddLine(std::to_string(i + 1), std::to_string(i + 2), 1.0, 1.0);
    Reopen();
    m_grid.GotoCell(0, 29);
    m_grid.PressKey(kGridKeyDown);
    EXPECT_EQ(m_grid.GetNumberRows(), 31);
    EXPECT_EQ(m_grid.GetCurrentRow(), 30);
}

}  // namespace

namespace {

// A window closing after its job's store went (the store is freed before
// the windows close) leaves the freed field book alone.
TEST_F(LineEntryTest, AGridOutlivingItsStoreTouchesNoFreedFieldBook) {
    AddLine("1", "2", 10.0, 5.0);
    Open();
    // The order is the point: the store goes first and takes the field book with it, and the entry
    // is closed last. Closing normally lowers the field book's count of open windows, which here
    // would write to freed memory, so the entry must find out that the job is gone before touching
    // the book.
    m_store.reset();
    SetMapObj(nullptr);
    m_entry.reset();
    EXPECT_EQ(theMapObj(), nullptr);
}

}  // namespace
