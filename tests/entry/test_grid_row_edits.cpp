// What a stored row of an entry grid writes into the job, typed on the
// scripted grid: only what the surveyor changed in that window since its
// rows were loaded (F12, Update, an Enter walk, leaving the row, closing the
// window), never an older copy of a line or station another window or a
// dialog changed since; pages nobody typed; Delete, the row headings,
// Shift+Tab, typing below the first empty row and a refused update.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entry/AkLineEntry.h"
#include "entry/DataEntryView.h"
#include "entry/FBEntry.h"
#include "entry/POEntry.h"
#include "entry/StnEntry.h"
#include "entry_grid_fixture.h"
#include "fb_row_walks.h"
#include "model/Station.h"
#include "platform/Format.h"

namespace {

class GridRowEditsTest : public EntryGridTest {
protected:
    GridRowEditsTest() {
        m_workspace.SetCurrentFieldBook(m_book);
        m_workspace.SetShowMarker(1);
    }
    ~GridRowEditsTest() override {
        m_stations.reset();
        m_view.reset();
    }

    // The field-book grid as the data-entry window opens it.
    CFBEntry& OpenFieldBook() {
        m_view.reset();
        m_grid.SetNumberRows(0);
        m_view = std::make_unique<DataEntryView>(&m_grid, kEntryModeFieldBook);
        m_messages.m_calls.clear();
        return static_cast<CFBEntry&>(*m_view->Grid());
    }
    // All Stations, in a second window.
    CStnEntry& OpenAllStations() {
        m_stations = CStnEntry::Create(m_stationGrid, false);
        return *m_stations;
    }
    void SetMark(const std::string& name, const char* mark, const std::string& upper = "") {
        m_store->FindStation(name)->SetMarkerText(mark, upper, "");
    }
    std::string MarkOf(const std::string& name) { return fbwalk::MarkOf(*m_store, name); }
    // Puts the cursor on a cell as the grid's own moves do: nothing is
    // committed on the way.
    void Place(FakeGrid& grid, CGridEntry& entry, int col, int row) {
        if (col == grid.GetCurrentCol() && row == grid.GetCurrentRow()) return;
        entry.m_skip = kSkipNextChange;
        grid.GotoCell(col, row);
    }
    void Place(int col, int row) { Place(m_grid, *m_view->Grid(), col, row); }
    int StatusCount(const std::string& text) const {
        int count = 0;
        for (const RecordedFrameCall& call : m_frame.m_calls)
            count += call.kind == RecordedFrameCall::Kind::Status && call.text == text;
        return count;
    }

    std::unique_ptr<DataEntryView> m_view;
    FakeGrid m_stationGrid;
    std::unique_ptr<CStnEntry> m_stations;
};

// ---- F12 and Update never write an older copy back ----------------------------------

TEST_F(GridRowEditsTest, ALineChangedByADialogIsNotWrittenBackByAClickAndF12OrAWalk) {
    ObservedLine* line = AddLine("6", "7", 45.3000, 102.809);
    AddLine("7", "8", 90.0, 50.0);
    OpenFieldBook();
    // Edit > Find (Line Attributes) sets the distance while the grid shows
    // the old one.
    line->SetDistance(102.900, kMetre);
    m_grid.Click(7, 0);
    m_grid.PressKey(kGridKeyF12);
    EXPECT_DOUBLE_EQ(line->GetDistance().GetValue(), 102.900);
    EXPECT_EQ(m_messages.BeepCount(), 0);
    // The row shows the job's value now.
    EXPECT_EQ(Cell(7, 0), "102.900");
    // An Enter walk through the row stores nothing either.
    line->SetDistance(103.000, kMetre);
    Place(7, 0);
    m_grid.Type("\r");
    EXPECT_DOUBLE_EQ(line->GetDistance().GetValue(), 103.000);
    EXPECT_EQ(m_grid.GetCurrentRow(), 1);
    // The window shows the job's values once it is active again.
    m_view->OnActivated();
    EXPECT_EQ(Cell(7, 0), "103.000");
}

TEST_F(GridRowEditsTest, AMarkSetInTheStationWindowSurvivesF12InTheFieldBook) {
    AddLine("1", "2", 10.0, 5.0);
    AddLine("2", "3", 20.0, 6.0);
    SetMark("2", "PB", "12");
    OpenFieldBook();
    ASSERT_EQ(Cell(4, 0) + " " + Cell(5, 0), "PB 12");
    CStnEntry& stations = OpenAllStations();
    ASSERT_EQ(m_stationGrid.GetNumberRows(), 3);
    Place(m_stationGrid, stations, 1, 1);
    m_stationGrid.Type("pb\r7/8\r");
    EXPECT_EQ(MarkOf("2"), "PB 7/8");
    m_stations.reset();
    m_grid.PressKey(kGridKeyF12);
    m_view->RunCommand(kCmdEntryUpdate);
    EXPECT_EQ(MarkOf("2"), "PB 7/8");
    EXPECT_EQ(Cell(5, 0), "7/8");
}

TEST_F(GridRowEditsTest, AMarkSetInTheFieldBookSurvivesF12InTheStationWindow) {
    m_workspace.SetUserDefineMarker(1);
    AddLine("5", "6", 10.0, 5.0);
    SetMark("6", "PB", "14");
    CStnEntry& stations = OpenAllStations();
    OpenFieldBook();
    Place(4, 0);
    m_grid.Type("bkl\r");
    m_grid.PressKey(kGridKeyF12);
    EXPECT_EQ(MarkOf("6"), "BKL 14/");
    // F12 in the station window, which still shows PB 14.
    ASSERT_EQ(stations.LoadedCount(), 2);
    m_stationGrid.PressKey(kGridKeyF12);
    EXPECT_EQ(MarkOf("6"), "BKL 14/");
    // It shows the job's mark now.
    std::string shown;
    m_stationGrid.GetCellText(1, 1, shown);
    EXPECT_EQ(shown, "BKL");
}

TEST_F(GridRowEditsTest, TheRowTheSurveyorChangedWinsOverAnotherRowOfTheSameStation) {
    AddLine("1", "2", 10.0, 5.0);
    AddLine("2", "3", 20.0, 6.0);
    AddLine("3", "4", 30.0, 7.0);
    SetMark("3", "BKL");
    OpenFieldBook();
    ASSERT_EQ(Cell(1, 2), "BKL");
    // Row 2's To mark (station 3) set to PB by the popup.
    m_grid.ChoosePopupItem(1025);
    m_grid.RightClick(4, 1);
    ASSERT_EQ(Cell(4, 1), "PB");
    m_grid.PressKey(kGridKeyF12);
    EXPECT_EQ(MarkOf("3"), "PB");
    // Row 3 shows station 3 as the job holds it.
    EXPECT_EQ(Cell(1, 2), "PB");
}

TEST_F(GridRowEditsTest, UpdateWritesOnlyTheCellsChangedInEveryLineGrid) {
    // The line grid: the distance typed goes in, the bearing changed
    // elsewhere stays.
    ObservedLine* line = AddLine("1", "2", 10.0, 5.0);
    Open();
    line->SetBearing(11.0, kAnglePacked);
    m_grid.QuickSetText(3, 0, "6");
    m_entry->UpdateLines();
    EXPECT_DOUBLE_EQ(line->GetDistance().GetValue(), 6.0);
    EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 11.0);
    m_entry.reset();

    // The AK grid: the reference changed elsewhere stays.
    auto ak = std::make_unique<ReducedLine>();
    ak->SetFromStation("20");
    ak->SetToStation("21");
    ak->SetBearing(30.0, kAnglePacked);
    ak->SetDistance(8.0, kMetre);
    std::string r1 = "R1";
    ak->SetFieldBookByName(r1);
    ak->SetKind(kLineAk);
    ak->SetNumber(Job().NextLineNumber());
    ASSERT_EQ(ak->StoreInJob(), kDone);
    ReducedLine* akLine = ak.release();
    FakeGrid akGrid;
    auto akEntry = CAkLineEntry::Create(akGrid);
    std::string r2 = "R2";
    akLine->SetFieldBookByName(r2);
    akGrid.QuickSetText(3, 0, "9");
    akEntry->UpdateLines();
    std::string book;
    akLine->GetFieldBookName(book);
    EXPECT_EQ(book, "R2");
    EXPECT_DOUBLE_EQ(akLine->GetDistance().GetValue(), 9.0);
    // An unchanged window writes nothing.
    akLine->SetDistance(8.5, kMetre);
    akEntry->UpdateLines();
    EXPECT_DOUBLE_EQ(akLine->GetDistance().GetValue(), 8.5);
}

// ---- Pages nobody typed ----------------------------------------------------------------

TEST_F(GridRowEditsTest, AStoredLineKeepsItsPageThroughAWalkHomeAndF12) {
    m_workspace.SetShowPageEntry(1);
    m_workspace.SetUserDefineMarker(1);
    ObservedLine* first = AddLine("1", "2", 10.0, 5.0);
    ObservedLine* second = AddLine("2", "3", 20.0, 6.0);
    OpenFieldBook();
    // A new line typed on page 7.
    Place(0, 2);
    m_grid.Type("3\r\r\r\r10\r5\r7\r");
    ASSERT_NE(m_store->FindLine("3", "4"), nullptr);
    ASSERT_EQ(m_store->FindLine("3", "4")->GetPage(), 7);
    // Enter, Enter, Enter from a stored page-0 line's Jarak cell.
    Place(7, 0);
    m_grid.Type("\r\r\r");
    EXPECT_EQ(first->GetPage(), 0);
    EXPECT_EQ(Cell(8, 0), "");
    // Home from the other's Jarak cell, then F12.
    Place(7, 1);
    m_grid.PressKey(kGridKeyHome);
    EXPECT_EQ(m_grid.GetCurrentRow(), 0);
    m_grid.PressKey(kGridKeyF12);
    EXPECT_EQ(second->GetPage(), 0);
    EXPECT_EQ(Cell(8, 1), "");
    EXPECT_EQ(m_messages.BeepCount(), 1);  // the new line alone
}

// ---- Leaving a changed row, closing the window ---------------------------------------------

TEST_F(GridRowEditsTest, AnEditLeftWithAClickAnArrowOrAfterAPasteIsStored) {
    ObservedLine* a = AddLine("1", "2", 90.3000, 10.0);
    ObservedLine* b = AddLine("2", "3", 281.5900, 20.0);
    ObservedLine* c = AddLine("3", "4", 12.0, 30.0);
    OpenFieldBook();
    Place(6, 0);
    m_grid.Type("90.3010\r");
    m_grid.Click(0, 2);
    EXPECT_DOUBLE_EQ(a->GetBearing().GetValue(), 90.3010);
    Place(6, 1);
    m_grid.Type("281.5800");
    m_grid.PressKey(kGridKeyUp);
    EXPECT_DOUBLE_EQ(b->GetBearing().GetValue(), 281.5800);
    EXPECT_EQ(m_grid.GetCurrentRow(), 0);
    // The typing went with the row left: a click then goes where it points.
    m_grid.Click(7, 1);
    EXPECT_EQ(m_grid.GetCurrentCol(), 7);
    EXPECT_EQ(m_grid.GetCurrentRow(), 1);
    Place(7, 2);
    m_grid.Paste("31.5");
    m_grid.PressKey(kGridKeyDown);
    EXPECT_DOUBLE_EQ(c->GetDistance().GetValue(), 31.5);
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(GridRowEditsTest, AnEditLeftWithAnArrowIsCheckedAsItsRowAndTheCursorGoesBack) {
    ObservedLine* a = AddLine("1", "2", 10.0, 5.0);
    AddLine("2", "3", 20.0, 6.0);
    Open();
    m_grid.GotoCell(2, 0);
    m_grid.Type("90.6000");
    m_grid.PressKey(kGridKeyDown);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Bearing !"});
    EXPECT_DOUBLE_EQ(a->GetBearing().GetValue(), 10.0);
    EXPECT_EQ(m_grid.GetCurrentRow(), 0);
    EXPECT_EQ(m_grid.GetCurrentCol(), 2);
    // Mended and left with a click.
    m_grid.Type("90.5000");
    m_grid.Click(1, 1);
    EXPECT_DOUBLE_EQ(a->GetBearing().GetValue(), 90.5);
}

TEST_F(GridRowEditsTest, ClosingWithAChangedRowAsksToSaveIt) {
    ObservedLine* line = AddLine("1", "2", 10.0, 5.0);
    AddLine("2", "3", 20.0, 6.0);
    struct Case {
        int answer;
        bool closes;
        double distance;
    } cases[] = {{kAnswerCancel, false, 5.0}, {kAnswerNo, true, 5.0}, {kAnswerYes, true, 7.5}};
    for (const Case& c : cases) {
        line->SetDistance(5.0, kMetre);
        OpenFieldBook();
        Place(7, 1);
        m_grid.Type("9");  // typed over, then taken back
        m_grid.PressKey(kGridKeyEscape);
        Place(7, 0);
        m_grid.Type("7.5");  // left open in the cell
        m_messages.m_answers = {c.answer};
        EXPECT_EQ(m_view->QueryClose(), c.closes);
        ASSERT_FALSE(m_messages.m_calls.empty());
        EXPECT_EQ(m_messages.m_calls.front().text, "Save changes to row 1 ?");
        EXPECT_EQ(m_messages.m_calls.front().buttons, MsgButtons::YesNoCancel);
        EXPECT_DOUBLE_EQ(line->GetDistance().GetValue(), c.distance);
    }
    // Nothing changed: no question.
    OpenFieldBook();
    EXPECT_TRUE(m_view->QueryClose());
    EXPECT_TRUE(m_messages.m_calls.empty());
    // A bad value to save keeps the window open on its cell.
    Place(6, 1);
    m_grid.Type("400");
    m_messages.m_answers = {kAnswerYes};
    EXPECT_FALSE(m_view->QueryClose());
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Save changes to row 2 ?", "Invalid Bearing !"}));
    EXPECT_EQ(m_grid.GetCurrentCol(), 6);
}

// ---- Delete, row headings, typing below, Shift+Tab, refused updates --------------------------

TEST_F(GridRowEditsTest, DeleteForgetsARowKeptAndAsksForItsOwn) {
    for (int i = 1; i <= 12; ++i) AddLine(std::to_string(i), std::to_string(i + 1), 10.0, 5.0);
    Open();
    m_messages.m_answers = {kYes, kNo};
    m_grid.DoubleClick(0, 9);
    EXPECT_EQ(m_entry->GetPickedRow(), -2);
    // Delete in another row's cell asks about that row.
    m_grid.GotoCell(1, 2);
    m_messages.m_calls.clear();
    m_messages.m_answers = {kNo};
    m_grid.PressKey(kGridKeyDelete);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Delete Row 3 ?"});
    EXPECT_EQ(m_entry->LoadedCount(), 12);
    EXPECT_NE(m_store->FindLine("10", "11"), nullptr);
    // Yes deletes the row named.
    m_messages.m_answers = {kYes};
    m_grid.PressKey(kGridKeyDelete);
    EXPECT_EQ(m_entry->LoadedCount(), 11);
    EXPECT_EQ(m_store->FindLine("3", "4"), nullptr);
    EXPECT_NE(m_store->FindLine("10", "11"), nullptr);
}

TEST_F(GridRowEditsTest, ARowHeadingPutsTheCursorInTheRowsFirstCell) {
    for (int i = 1; i <= 7; ++i) AddLine(std::to_string(i), std::to_string(i + 1), 10.0, 5.0);
    OpenFieldBook();
    Place(6, 0);
    m_grid.Click(-1, 7);
    EXPECT_EQ(m_grid.GetCurrentCol(), 0);
    EXPECT_EQ(m_grid.GetCurrentRow(), 7);
    m_grid.Type("6\r");
    EXPECT_EQ(Cell(0, 7), "6");
    EXPECT_DOUBLE_EQ(m_store->FindLine("1", "2")->GetBearing().GetValue(), 10.0);
    EXPECT_EQ(Cell(6, 0), " 10.0000");
}

// Typing below the first empty row moves the cursor to that row's first
// cell and says so, and the key that moved it goes into that cell: "13"
// typed in row 10 of a book with rows 1-7 stored is 13 in row 8, never 3,
// in every grid that takes new rows.
TEST_F(GridRowEditsTest, TypingBelowTheFirstEmptyRowGoesThereWithEveryKeyTyped) {
    for (int i = 1; i <= 7; ++i) AddLine(std::to_string(i), std::to_string(i + 1), 10.0, 5.0);
    m_workspace.SetUserDefineMarker(1);
    const struct {
        const char* grid;
        std::function<std::unique_ptr<CGridEntry>(FakeGrid&)> open;
        int firstEmpty;
    } grids[] = {
        {"line", [](FakeGrid& g) -> std::unique_ptr<CGridEntry> { return CLineEntry::Create(g); }, 7},
        {"field book",
         [](FakeGrid& g) -> std::unique_ptr<CGridEntry> { return CFBEntry::Create(g, kFBModeEdit); }, 7},
        {"PO", [](FakeGrid& g) -> std::unique_ptr<CGridEntry> { return CPOEntry::Create(g); }, 0},
        {"AK", [](FakeGrid& g) -> std::unique_ptr<CGridEntry> { return CAkLineEntry::Create(g); }, 0},
    };
    for (const auto& kind : grids) {
        SCOPED_TRACE(kind.grid);
        FakeGrid grid;
        std::unique_ptr<CGridEntry> entry = kind.open(grid);
        ASSERT_EQ(entry->LoadedCount(), kind.firstEmpty);
        m_frame.m_calls.clear();
        const int beeps = m_messages.BeepCount();
        Place(grid, *entry, 0, kind.firstEmpty + 2);
        ASSERT_EQ(grid.GetCurrentRow(), kind.firstEmpty + 2);
        grid.Type("13");
        EXPECT_EQ(grid.GetCurrentCol(), 0);
        EXPECT_EQ(grid.GetCurrentRow(), kind.firstEmpty);
        EXPECT_TRUE(grid.EditorOpen());
        EXPECT_EQ(StatusCount(Format("The next line goes in row %d !", kind.firstEmpty + 1)), 1);
        EXPECT_EQ(m_messages.BeepCount(), beeps + 1);
        grid.Type("\r");
        std::string from;
        grid.GetCellText(0, kind.firstEmpty, from);
        EXPECT_EQ(from, "13");
        std::string below;
        grid.GetCellText(0, kind.firstEmpty + 2, below);
        EXPECT_EQ(below, "");
    }
}

// A new row that holds typing is not empty: "13" typed two rows below a
// row waiting for the rest of its line goes into the empty row after it,
// and the waiting row keeps every cell typed.
TEST_F(GridRowEditsTest, TypingBelowARowHoldingTypingNeverReplacesIt) {
    for (int i = 1; i <= 7; ++i) AddLine(std::to_string(i), std::to_string(i + 1), 10.0, 5.0);
    m_workspace.SetUserDefineMarker(1);
    const struct {
        const char* grid;
        std::function<std::unique_ptr<CGridEntry>(FakeGrid&)> open;
    } grids[] = {
        {"line", [](FakeGrid& g) -> std::unique_ptr<CGridEntry> { return CLineEntry::Create(g); }},
        {"field book",
         [](FakeGrid& g) -> std::unique_ptr<CGridEntry> { return CFBEntry::Create(g, kFBModeEdit); }},
        {"PO", [](FakeGrid& g) -> std::unique_ptr<CGridEntry> { return CPOEntry::Create(g); }},
        {"AK", [](FakeGrid& g) -> std::unique_ptr<CGridEntry> { return CAkLineEntry::Create(g); }},
    };
    for (const auto& kind : grids) {
        SCOPED_TRACE(kind.grid);
        FakeGrid grid;
        std::unique_ptr<CGridEntry> entry = kind.open(grid);
        const int pending = entry->LoadedCount();
        Place(grid, *entry, 0, pending);
        grid.Type("5\r");
        ASSERT_TRUE(entry->CellTyped(0, pending));
        auto from = [&grid](int row) {
            std::string text;
            grid.GetCellText(0, row, text);
            return text;
        };
        // Two rows below: the key goes to the empty row after the waiting one.
        m_frame.m_calls.clear();
        Place(grid, *entry, 0, pending + 2);
        grid.Type("13\r");
        EXPECT_EQ(StatusCount(Format("The next line goes in row %d !", pending + 2)), 1);
        EXPECT_EQ(from(pending), "5");
        EXPECT_EQ(from(pending + 1), "13");
        EXPECT_EQ(from(pending + 2), "");
        // In the waiting row itself, or right below the rows holding typing,
        // the key stays where it is typed.
        m_frame.m_calls.clear();
        const int beeps = m_messages.BeepCount();
        Place(grid, *entry, 0, pending + 2);
        grid.Type("21\r");
        EXPECT_EQ(from(pending + 2), "21");
        Place(grid, *entry, 0, pending);
        grid.Type("6\r");
        EXPECT_EQ(from(pending), "6");
        EXPECT_EQ(from(pending + 1), "13");
        EXPECT_EQ(m_messages.BeepCount(), beeps);
        EXPECT_EQ(StatusCount(Format("The next line goes in row %d !", pending + 1)), 0);
    }
}

TEST_F(GridRowEditsTest, ShiftTabGoesBackACellInEveryGridWithoutTheCellsRules) {
    AddLine("1", "2", 10.0, 5.0);
    // The line grid, from the bearing typed.
    Open();
    m_grid.GotoCell(2, 0);
    m_grid.Type("45");
    m_grid.PressKey(kGridKeyBackTab);
    EXPECT_EQ(m_grid.GetCurrentCol(), 1);
    m_grid.GotoCell(0, 1);
    m_grid.PressKey(kGridKeyBackTab);
    EXPECT_EQ(m_grid.GetCurrentCol(), 3);
    EXPECT_EQ(m_grid.GetCurrentRow(), 0);
    m_entry.reset();
    // The field-book grid: back from the bearing, not on to the distance.
    OpenFieldBook();
    Place(6, 0);
    m_grid.Type("45\r");
    ASSERT_EQ(m_grid.GetCurrentCol(), 7);
    m_grid.PressKey(kGridKeyBackTab);
    m_grid.PressKey(kGridKeyBackTab);
    EXPECT_EQ(m_grid.GetCurrentCol(), 5);
    // The station grid.
    OpenAllStations();
    m_stationGrid.GotoCell(2, 0);
    m_stationGrid.PressKey(kGridKeyBackTab);
    EXPECT_EQ(m_stationGrid.GetCurrentCol(), 1);
}

TEST_F(GridRowEditsTest, ARefusedUpdateShowsTheJobsValuesAndF12GoesOnPastIt) {
    LineFieldBook* other = AddFieldBook("FB2");
    ObservedLine* line = AddLine("1", "2", 10.0, 5.0);
    ObservedLine* next = AddLine("2", "4", 10.0, 5.0);
    AddLine("1", "3", 20.0, 6.0, other);
    Open();
    m_grid.QuickSetText(1, 0, "3");
    m_grid.QuickSetText(3, 1, "8");
    m_entry->UpdateLines();
    EXPECT_EQ(line->GetToName(), "2");
    EXPECT_EQ(Row(0), "1|2| 10.0000|5.000");
    EXPECT_DOUBLE_EQ(next->GetDistance().GetValue(), 8.0);
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Identical Line Found ! Second Instance Will be Ignored",
                                        "Row 1 Not Updated !"}));
    // Walked with Enter, a refused row is shown as stored too.
    m_messages.m_calls.clear();
    m_grid.QuickSetText(1, 0, "3");
    m_grid.GotoCell(3, 0);
    m_grid.Type("\r");
    EXPECT_EQ(Row(0), "1|2| 10.0000|5.000");
    EXPECT_EQ(m_grid.GetCurrentRow(), 0);
}

}  // namespace
