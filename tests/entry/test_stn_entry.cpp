// The station grid on FakeGrid over a job store: the listing of every
// station and of the lots' stations, the mark and stone cells, the row
// checks, storing, F12, the mark popup, and marks that must survive a pass
// through the grid untouched.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "entry/DataEntryView.h"
#include "entry/MarkCodes.h"
#include "entry/StnEntry.h"
#include "entry_grid_fixture.h"
#include "model/Marker.h"
#include "model/Station.h"

namespace {

// Drives CStnEntry through a fake grid. A test fills m_store with stations and lots, opens the
// listing with OpenStations, types, clicks or sets cells on m_grid, and then compares the cells
// with the marks held by the stations and with the recorded messages and status texts. Stations
// are added before the listing is opened. The store takes over what the helpers add, so the
// Station pointers a test keeps are good only as long as the store holds those stations.
class StnEntryTest : public EntryGridTest {
protected:
    // The entry works on m_grid, which belongs to the base class. Base members are destroyed after
    // this body has run, so the entry goes while the grid still stands.
    ~StnEntryTest() override { m_stn.reset(); }

    // A station with a mark of `code` and stone numbers (no mark for code 0
    // without numbers).
    Station* AddStation(const std::string& name, int code = 0, const std::string& upper = "",
                        const std::string& lower = "") {
        auto station = std::make_unique<Station>(name);
        if (code != 0 || !upper.empty() || !lower.empty()) {
            auto mark = std::make_unique<MarkerNumber>("", upper, lower);
            // The code is cut to eight bits: 120 fits, 256 would become 0.
            mark->SetCode(static_cast<uint8_t>(code));
            station->SetMarker(mark.release());
        }
        // The plain pointer is taken before release(), which leaves the unique_ptr empty.
        Station* added = station.get();
        m_store->AddStation(station.release());
        return added;
    }
    void AddLot(int number, const std::string& route) {
        auto lot = std::make_unique<Lot>(number);
        lot->SetRoute(route);
        m_store->AddLot(lot.release());
    }
    // The old entry is closed first. Assigning the result of Create directly would build the new
    // entry on m_grid while the old one was still alive, because the old one is destroyed only by
    // the assignment. The rows go back to 0 so that the count a test reads comes from the new
    // listing. The reference returned is good until the next call.
    CStnEntry& OpenStations(bool lots = false) {
        m_stn.reset();
        m_grid.SetNumberRows(0);
        m_stn = CStnEntry::Create(m_grid, lots);
        return *m_stn;
    }
    // Station, mark and stones joined by bars, with empty cells kept: 2|BKL|12/3 for a full row,
    // 2A|| for a bare station.
    std::string StnRow(int row) const { return Cell(0, row) + "|" + Cell(1, row) + "|" + Cell(2, row); }
    // -1 means no mark at all. It has to differ from 0, the code of a mark that AddStation makes
    // from stone numbers alone.
    static int CodeOf(const Station* station) {
        return station->GetMarker() ? station->GetMarker()->GetCode() : -1;
    }
    // Gives the status texts in the order they were set, passing over the other calls the frame
    // recorded. It reaches back to the last time m_calls was cleared.
    std::vector<std::string> StatusTexts() const {
        std::vector<std::string> texts;
        for (const RecordedFrameCall& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status) texts.push_back(call.text);
        return texts;
    }

    std::unique_ptr<CStnEntry> m_stn;
};

TEST_F(StnEntryTest, AllStationsListsEveryStationByNameNumberWithItsMarkAndStones) {
    // The keys are 10, 2, 1, 0 and 2. Compared as text, 10 would come first and B last, so the
    // order expected below can come only from the numbers.
    AddStation("10");
    AddStation("2", 2, "12", "3");
    AddStation("1A", 5, "7", "");
    AddStation("B", 1);
    AddStation("2A");
    OpenStations();
    EXPECT_EQ(m_grid.GetNumberRows(), 5);
    EXPECT_EQ(m_grid.GetNumberCols(), 3);
    EXPECT_EQ(m_stn->GetMode(), 3);
    // Names count by their leading digits (B as 0).
    EXPECT_EQ(StnRow(0), "B|BKB|");
    EXPECT_EQ(StnRow(1), "1A|PB|7");
    EXPECT_EQ(StnRow(2), "2|BKL|12/3");
    // Equal numbers keep name order.
    EXPECT_EQ(StnRow(3), "2A||");
    EXPECT_EQ(StnRow(4), "10||");
    const char* headings[] = {"Station", "J.Tanda", "No.Batu"};
    const int widths[] = {100, 120, 120};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(m_grid.CellForShow(c, -1).m_text, headings[c]);
        EXPECT_EQ(m_grid.GetColWidth(c), widths[c]);
        // The first argument picks background (0) or text (1), the last one the column. The
        // heading row is looked up with 9 in place of a column.
        EXPECT_EQ(m_grid.CellForShow(c, 0).m_backColour, m_workspace.GetGridColour(0, 2, c));
        EXPECT_EQ(m_grid.CellForShow(c, 0).m_textColour, m_workspace.GetGridColour(1, 2, c));
    }
    EXPECT_EQ(m_grid.CellForShow(0, -1).m_backColour, m_workspace.GetGridColour(0, 2, 9));
    EXPECT_EQ(m_grid.CellForShow(0, 0).m_align, kGridAlignLeft);
    // Column -1 carries the row numbers, which count from 1, so row index 2 shows 3.
    EXPECT_EQ(m_grid.CellForShow(-1, 2).m_text, "3");
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(StnEntryTest, LotStationsListsTheStationsOfEveryLotsRoute) {
    for (const char* name : {"1", "2", "3", "4", "5", "9", "12", "20"}) AddStation(name);
    AddLot(1, "1,2");
    AddLot(2, "");  // an empty route does not end the listing
    // The range gives 3, 4 and 5. 77 is no station and is passed over without ending the route, so
    // 12 still follows. Stations 9 and 20 stand in no route and stay out of the list.
    AddLot(3, "3-5,77,12");
    OpenStations(true);
    EXPECT_EQ(m_stn->GetMode(), 4);
    std::vector<std::string> names;
    for (int row = 0; row < m_stn->LoadedCount(); ++row) names.push_back(Cell(0, row));
    EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "3", "4", "5", "12"}));
    EXPECT_EQ(m_grid.GetNumberRows(), 6);
}

TEST_F(StnEntryTest, NothingToListOpensThirtyEmptyRowsAfterLotNotFound) {
    for (bool lots : {false, true}) {
        m_messages.m_calls.clear();
        OpenStations(lots);
        EXPECT_EQ(m_grid.GetNumberRows(), 30);
        // An ASSERT, because the next check reads the first recorded call and needs it to be
        // there.
        ASSERT_EQ(m_messages.Texts(), std::vector<std::string>{"Lot Not Found !"});
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
        EXPECT_EQ(StnRow(0), "||");
    }
}

TEST_F(StnEntryTest, ATypedMarkIsRewrittenAsTheTablesTextAndStoredWithTheRow) {
    Station* station = AddStation("1");
    AddStation("2");
    OpenStations();
    m_grid.GotoCell(1, 0);
    // The Enter stores nothing yet: it ends the mark and moves the cursor to the stone cell of the
    // same row, so the next keys need no GotoCell.
    m_grid.Type("bkl\r");
    EXPECT_EQ(Cell(1, 0), "BKL");
    // Stones with blanks around each number are stored without them.
    m_grid.Type(" 12 / 3 \r");
    // The station came in without a mark, so storing the row has to make one that carries both the
    // code and the stones. The checks below read through this pointer, hence the ASSERT.
    ASSERT_NE(station->GetMarker(), nullptr);
    EXPECT_EQ(CodeOf(station), 2);
    std::string upper, lower;
    station->GetMarker()->GetNumbers(upper, lower);
    EXPECT_EQ(upper, "12");
    EXPECT_EQ(lower, "3");
    EXPECT_EQ(m_frame.m_panes[0], "Station 1 Updated !");
    // The cursor goes on to the next row's mark.
    EXPECT_EQ(m_grid.GetCurrentCol(), 1);
    EXPECT_EQ(m_grid.GetCurrentRow(), 1);
}

TEST_F(StnEntryTest, AStoneNumberWithoutBothPartsIsToldThenEmptiedOnTheRowLeft) {
    Station* first = AddStation("1", 2, "5", "6");
    AddStation("2", 1, "8", "9");
    OpenStations();
    m_grid.GotoCell(2, 0);
    m_grid.Type("12");
    // Leaving for another row checks the row left, not the row moved to.
    m_grid.Click(2, 1);
    // 12 has no slash and so no second number. The first try to leave brings the message and keeps
    // the cursor on the cell.
    ASSERT_EQ(m_messages.Texts(),
              std::vector<std::string>{"Please Check The Batu Number\nFormat : 999/999"});
    EXPECT_EQ(m_grid.GetCurrentRow(), 0);
    EXPECT_EQ(m_grid.GetCurrentCol(), 2);
    // Left again, the number goes and the row is stored without one.
    m_grid.Type("\r");
    EXPECT_EQ(Cell(2, 0), "");
    // The row clicked on keeps its own numbers. Emptying the cell by the row moved to, instead of
    // the row left, would lose 8/9.
    EXPECT_EQ(Cell(2, 1), "8/9");
    // The mark itself stays, but the earlier 5/6 is not brought back: the station ends up with
    // code 2 and no numbers.
    EXPECT_EQ(CodeOf(first), 2);
    EXPECT_EQ(first->GetMarker()->GetUpperNumber(), "");
    EXPECT_EQ(m_frame.m_panes[0], "Station 1 stored without Batu Number !");
}

// Keys as a surveyor types them, on the first, a middle and the last row:
// what the row shows when the window is opened again is what was typed.
TEST_F(StnEntryTest, WhatIsTypedOnAnyRowIsStoredAndShownOnReopening) {
    struct Case {
        const char* name;
        int col, row;
        int keyFirst;  // an arrow key that cannot move, or 0
        const char* keys;
        const char* shown;
        int messages;
        const char* status;
    } cases[] = {
        {"last row", 1, 2, 0, "pb\r9/9\r", "3|PB|9/9", 0, "Station 3 Updated !"},
        {"last row after Down", 1, 2, kGridKeyDown, "pb\r9/9\r", "3|PB|9/9", 0, "Station 3 Updated !"},
        {"first row after Up", 2, 0, kGridKeyUp, "9/9\r", "1||9/9", 0, "Station 1 Updated !"},
        {"last column after Right", 2, 1, kGridKeyRight, "9/9\r", "2||9/9", 0, "Station 2 Updated !"},
        {"refused stone left again", 1, 0, 0, "BKL\r12\r\r", "1|BKL|", 1,
         "Station 1 stored without Batu Number !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last entry lists stations of the store that is about to be destroyed, so it is
        // closed first. SetMapObj follows at once because the old store is gone after the
        // assignment.
        m_stn.reset();
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        for (const char* name : {"1", "2", "3"}) AddStation(name);
        m_messages.m_calls.clear();
        m_frame.m_panes[0].clear();
        {
            // A window of its own: its cursor starts on the first cell.
            FakeGrid grid;
            // Declared after grid and therefore destroyed before it. The closing brace ends this
            // window before the stations are listed again.
            auto entry = CStnEntry::Create(grid, false);
            grid.GotoCell(c.col, c.row);
            // Down on the last row, Up on the first and Right on the last column have nowhere to
            // go. What is typed afterwards must still land in the same cell and be stored.
            if (c.keyFirst) grid.PressKey(c.keyFirst);
            // In the last case the first Enter ends BKL, the second has 12 refused with the one
            // message, and the third leaves the cell again, which empties it and stores the row as
            // 1|BKL|.
            grid.Type(c.keys);
        }
        EXPECT_EQ(m_messages.Texts().size(), static_cast<size_t>(c.messages));
        EXPECT_EQ(m_frame.m_panes[0], c.status);
        // Opened again.
        OpenStations();
        // This listing is on m_grid, not on the grid that was typed into, so the text shown can
        // come only from the stored station.
        EXPECT_EQ(StnRow(c.row), c.shown);
    }
}

TEST_F(StnEntryTest, RowChecksTellWhatIsWrongAndLeaveTheStation) {
    Station* a7 = AddStation("A7");
    struct Case {
        int16_t region;
        const char* mark;
        const char* message;
    };
    // kRegion23 refuses the name A7 and kRegion21 accepts it. The second case has a wrong name and
    // a wrong mark but gets just the message about the name, so the name is checked first.
    const Case cases[] = {{kRegion23, "BKL", "Invalid Station ID !"},
                          {kRegion23, "XYZ", "Invalid Station ID !"},
                          {kRegion21, "XYZ", "Invalid Marker Type !"},
                          {kRegion21, "PY", nullptr}};
    for (const Case& c : cases) {
        m_workspace.SetRegionMode(c.region);
        OpenStations();
        m_messages.m_calls.clear();
        m_grid.QuickSetText(1, 0, c.mark);
        m_stn->UpdateLines();
        if (c.message) {
            EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.message}) << c.mark;
            EXPECT_EQ(a7->GetMarker(), nullptr);
        } else {
            EXPECT_TRUE(m_messages.m_calls.empty() || m_messages.Texts().empty());
            // The case that passes has to come last: it gives A7 a mark, while the cases before it
            // expect none.
            EXPECT_EQ(CodeOf(a7), 81);
        }
    }
}

// A mark refused by the row check (F12 here) shows the station's stored
// mark again, so the Enters that follow store nothing: the cell the grid
// emptied was never stored as no mark.
TEST_F(StnEntryTest, ARefusedMarkShowsTheStationsMarkAgainAndNeverRemovesIt) {
    for (const char* name : {"1", "2", "3", "4"}) AddStation(name);
    Station* five = AddStation("5", 1, "12", "3");
    OpenStations();
    m_messages.m_calls.clear();
    ASSERT_EQ(StnRow(4), "5|BKB|12/3");
    m_grid.GotoCell(1, 4);
    m_grid.Type("xyz\r");
    m_grid.PressKey(kGridKeyF12);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Marker Type !"});
    EXPECT_EQ(StnRow(4), "5|BKB|12/3");
    EXPECT_EQ(m_grid.GetCurrentCol(), 1);
    EXPECT_EQ(m_grid.GetCurrentRow(), 4);
    // These Enters pass through the mark and stone cells. They must bring no second message and
    // leave code 1 and stone 12 as they were.
    m_grid.Type("\r\r");
    EXPECT_EQ(CodeOf(five), 1);
    EXPECT_EQ(five->GetMarker()->GetUpperNumber(), "12");
    EXPECT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_NE(m_frame.m_panes[0], "Station 5 Updated !");
}

TEST_F(StnEntryTest, AnEmptyMarkTakesTheDefaultOrTheLastMarkWhenUserMarksAreOn) {
    AddStation("1");
    AddStation("2");
    AddStation("3");
    m_workspace.SetUserDefineMarker(1);
    m_workspace.SetKeepDefaultMarker(1);
    m_workspace.SetDefaultMarker("BKL");
    OpenStations();
    m_grid.GotoCell(1, 0);
    m_grid.Type("\r");
    EXPECT_EQ(Cell(1, 0), "BKL");
    // With 2 the last mark entered is taken instead of the default: pb typed on row 1 turns up as
    // PB on row 2, where the setting 1 would have given BKL.
    m_workspace.SetKeepDefaultMarker(2);
    m_grid.GotoCell(1, 1);
    m_grid.Type("pb\r");
    m_grid.GotoCell(1, 2);
    m_grid.Type("\r");
    EXPECT_EQ(Cell(1, 2), "PB");
    m_workspace.SetUserDefineMarker(0);
    // Row 2 still shows PB from the step before, so it is emptied first. With user marks off,
    // Enter must leave it empty.
    m_grid.QuickSetText(1, 2, "");
    m_grid.GotoCell(1, 2);
    m_grid.Type("\r");
    EXPECT_EQ(Cell(1, 2), "");
}

// Every code the tables know and 103, in each region mode: a pass of the
// grid and F12 change nothing, and changing only the stones keeps the code.
TEST_F(StnEntryTest, StoredMarksSurviveTheGridUnlessTheUserChangesThem) {
    std::vector<int> codes{103};
    for (int code = 1; code <= 120; ++code) {
        std::string text;
        // Codes without a text are left out, so the size of the list depends on the tables and the
        // checks below go by index.
        if (MarkTextFromCode(code, text)) codes.push_back(code);
    }
    for (int16_t region : {kRegion21, kRegion22, kRegion23}) {
        m_workspace.SetRegionMode(region);
        m_store->DeleteAllStations();
        // Names count from 1 and indexes from 0: codes[0], which is 103, sits on station 1. As the
        // names are plain numbers, sorting keeps this order and row i shows station i + 1. The
        // loop that sets the stones by row relies on that.
        for (size_t i = 0; i < codes.size(); ++i) AddStation(std::to_string(i + 1), codes[i], "4", "5");
        AddStation(std::to_string(codes.size() + 1), 7);  // a plain mark
        Station* plain = m_store->FindStation(std::to_string(codes.size() + 1));
        // AddStation makes a MarkerNumber, so it is replaced by a plain Marker with the same code
        // before the listing is opened.
        plain->SetMarker(new Marker(uint8_t{7}));
        OpenStations();
        m_frame.m_calls.clear();
        // Every mark cell passed through, then F12.
        for (int row = 0; row < m_stn->LoadedCount(); ++row) {
            m_grid.GotoCell(1, row);
            m_grid.Type("\r");
        }
        m_grid.PressKey(kGridKeyF12);
        for (const std::string& text : StatusTexts())
            EXPECT_EQ(text.find("Updated"), std::string::npos) << region << " " << text;
        for (size_t i = 0; i < codes.size(); ++i) {
            const Station* station = m_store->FindStation(std::to_string(i + 1));
            EXPECT_EQ(CodeOf(station), codes[i]) << "region " << region << " code " << codes[i];
            // The code alone would not show a mark that was rebuilt as another type and lost its
            // stones, so the type and the upper number are checked as well.
            EXPECT_NE(dynamic_cast<const MarkerNumber*>(station->GetMarker()), nullptr);
            EXPECT_EQ(station->GetMarker()->GetUpperNumber(), "4");
        }
        // The other way round, a plain mark must not turn into one with numbers just because the
        // cursor passed over it.
        EXPECT_EQ(dynamic_cast<const MarkerNumber*>(plain->GetMarker()), nullptr);
        EXPECT_EQ(CodeOf(plain), 7);
        // Only the stones change: the code stays.
        for (size_t i = 0; i < codes.size(); ++i) m_grid.QuickSetText(2, static_cast<int>(i), "8/9");
        m_stn->UpdateLines();
        for (size_t i = 0; i < codes.size(); ++i) {
            const Station* station = m_store->FindStation(std::to_string(i + 1));
            EXPECT_EQ(CodeOf(station), codes[i]) << "region " << region << " code " << codes[i];
            EXPECT_EQ(station->GetMarker()->GetLowerNumber(), "9");
        }
    }
}

TEST_F(StnEntryTest, ThePopupOffersTheRegionsMarksAndWritesTheChosenText) {
    Station* station = AddStation("1");
    AddStation("2");
    struct Case {
        int16_t region;
        size_t items;
        int id;
        const char* text;
        int code;
    };
    const Case cases[] = {{kRegion23, 36, 1025, "PB", 5},
                          {kRegion21, 19, 2002, "SY", 82},
                          {kRegion22, 14, 3001, "OCM", 40},
                          {kRegion22, 14, 3014, "Pkt", 108}};
    for (const Case& c : cases) {
        m_workspace.SetRegionMode(c.region);
        // Takes away the mark stored by the case before, so that the code checked at the end comes
        // from this choice.
        station->SetMarker(nullptr);
        OpenStations();
        // The choice is set before the click, because the popup is opened and answered within
        // RightClick.
        m_grid.ChoosePopupItem(c.id);
        m_grid.RightClick(1, 0);
        ASSERT_FALSE(m_grid.PopupsShown().empty());
        EXPECT_EQ(m_grid.PopupsShown().back().size(), c.items) << c.region;
        EXPECT_EQ(Cell(1, 0), c.text);
        // Back to -1 once the text is written, so no choice is left over for the next popup.
        EXPECT_EQ(m_stn->m_chosenPopupItem, -1);
        m_stn->UpdateLines();
        EXPECT_EQ(CodeOf(station), c.code) << c.text;
    }
    // Other columns offer nothing.
    const size_t shown = m_grid.PopupsShown().size();
    m_grid.RightClick(2, 0);
    EXPECT_EQ(m_grid.PopupsShown().size(), shown);
}

TEST_F(StnEntryTest, TheListNeverGrowsAndDeleteDoesNothing) {
    AddStation("1", 2);
    AddStation("2", 2);
    OpenStations();
    m_grid.GotoCell(0, 1);
    m_grid.UserScrollPastBottom();
    EXPECT_EQ(m_grid.GetNumberRows(), 2);
    EXPECT_EQ(m_frame.m_panes[0], "Reached the end of the entry !");
    // A row is picked by hand, so the test does not pass merely because Delete had no row to work
    // on.
    m_stn->m_pickedRow = 0;
    m_grid.PressKey(kGridKeyDelete);
    EXPECT_EQ(StnRow(0), "1|BKL|");
    EXPECT_EQ(m_store->GetStations().size(), 2u);
}

TEST_F(StnEntryTest, UpdateStopsAtTheFirstNameTheRegionRefuses) {
    AddStation("1");
    AddStation("X");
    AddStation("3");
    OpenStations();
    // Rows: X (0), 1, 3.
    for (int row = 0; row < 3; ++row) m_grid.QuickSetText(1, row, "BKL");
    m_stn->UpdateLines();
    // X has no leading digits, so it sorts to row 0. Its refusal ends the pass there, and station
    // 1 on the next row gets no mark although nothing is wrong with its own row.
    EXPECT_EQ(m_store->FindStation("1")->GetMarker(), nullptr);
    // This region accepts X, so the same pass now runs through all three rows and stores each
    // mark.
    m_workspace.SetRegionMode(kRegion21);
    for (int row = 0; row < 3; ++row) m_grid.QuickSetText(1, row, "PY");
    m_stn->UpdateLines();
    for (const char* name : {"1", "X", "3"}) EXPECT_EQ(CodeOf(m_store->FindStation(name)), 81);
}

TEST_F(StnEntryTest, PrintsTheThreeColumnsOfTheListedStations) {
    for (int i = 1; i <= 5; ++i) AddStation(std::to_string(i));
    OpenStations();
    m_stn->PrintLines();
    ASSERT_EQ(m_print.m_jobs.size(), 1u);
    const GridPrintPage& page = m_print.m_jobs[0].front();
    EXPECT_EQ(page.m_topHeadings.size(), 3u);
    EXPECT_EQ(page.m_rows.size(), 5u);
    EXPECT_EQ(m_frame.m_panes[0], "Station List Printed !");
    // A selection not starting at row 0 keeps its end.
    m_print.m_choice = kPrintSelection;
    // The list has indexes 0 to 4. The start 2 is kept and the end 9 is held to 4, which leaves
    // stations 3, 4 and 5: three rows with 5 as the last.
    m_stn->m_askRows = [](int& from, int& to) {
        from = 2;
        to = 9;
        return true;
    };
    m_stn->PrintLines();
    ASSERT_EQ(m_print.m_jobs.size(), 2u);
    EXPECT_EQ(m_print.m_jobs[1].front().m_rows.size(), 3u);
    EXPECT_EQ(m_print.m_jobs[1].front().m_rows.back()[0], "5");
}

TEST_F(StnEntryTest, TheWindowBuildsTheStationGridsForModesThreeAndFour) {
    AddStation("1");
    // The lot's route names the one station there is, so both modes list exactly one row.
    AddLot(1, "1");
    for (char mode : {kEntryModeAllStations, kEntryModeLotStations}) {
        EXPECT_TRUE(EntryGridModeBuilt(mode));
        m_grid.SetNumberRows(0);
        DataEntryView view(&m_grid, mode);
        // The view picks its grid by the mode it is given, and the cast proves that it picked a
        // CStnEntry.
        ASSERT_NE(dynamic_cast<CStnEntry*>(view.Grid()), nullptr);
        EXPECT_EQ(view.Grid()->LoadedCount(), 1);
    }
}

}  // namespace
