// The field-book grid on FakeGrid over a job store, opened through the
// data-entry window's logic so mark popups come back through the window's
// commands: layout, the entry flow with marks and stone numbers, the row
// checks, storing and updating with marks, deleting, sorting, view mode,
// printing and the text listing.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "entry/DataEntryView.h"
#include "entry/FBEntry.h"
#include "entry_grid_fixture.h"
#include "fb_row_walks.h"
#include "model/Station.h"
#include "platform/Launcher.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

namespace {

class FBEntryTest : public EntryGridTest {
protected:
    FBEntryTest() {
        m_workspace.SetCurrentFieldBook(m_book);
        m_workspace.SetShowMarker(1);
    }
    ~FBEntryTest() override { m_view.reset(); }

    CFBEntry& OpenFB(char mode = kEntryModeFieldBook) {
        m_view.reset();
        m_grid.SetNumberRows(0);
        m_view = std::make_unique<DataEntryView>(&m_grid, mode);
        Place(0, 0);
        m_messages.m_calls.clear();
        return Fb();
    }
    CFBEntry& Fb() { return static_cast<CFBEntry&>(*m_view->Grid()); }

    Station& AddStation(const std::string& name, const char* mark, const std::string& upper = "",
                        const std::string& lower = "") {
        auto station = std::make_unique<Station>(name);
        station->AddToJob();
        Station& added = *station.release();
        if (mark) added.SetMarkerText(mark, upper, lower);
        return added;
    }
    std::string MarkOf(const std::string& name) { return fbwalk::MarkOf(*m_store, name); }
    // Columns 0-8 of a row joined by "|".
    std::string FBRow(int row) const {
        std::string out = Cell(0, row);
        for (int c = 1; c <= 8; ++c) out += "|" + Cell(c, row);
        return out;
    }
    // Puts the cursor on a cell as the grid's own moves do: no cell is
    // committed on the way.
    void Place(int col, int row) {
        if (col == m_grid.GetCurrentCol() && row == m_grid.GetCurrentRow()) return;
        Fb().m_skip = kSkipNextChange;
        m_grid.GotoCell(col, row);
    }
    // Types each cell's text and leaves it with Enter, from the current cell.
    void TypeCells(const std::vector<std::string>& texts) {
        for (const std::string& text : texts) m_grid.Type(text + "\r");
    }

    std::unique_ptr<DataEntryView> m_view;
};

TEST_F(FBEntryTest, LayoutByModeAndShowPageEntry) {
    struct Case {
        char mode;
        int16_t showPage;
        const char* pageHeading;
        int pageWidth;
    } cases[] = {{kEntryModeFieldBook, 0, "", 0},
                 {kEntryModeFieldBook, 1, "Muka Surat", 80},
                 {kEntryModeFieldBook, 2, "", 80},
                 {kEntryModeViewAll, 0, "Buku", 100}};
    const char* headings[] = {"Dari", "J.Tanda", "No.Batu", "Ke", "J.Tanda",
                              "No.Batu", "Bering", "Jarak"};
    const int widths[] = {50, 50, 50, 50, 50, 50, 60, 60};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageWidth);
        m_workspace.SetShowPageEntry(c.showPage);
        OpenFB(c.mode);
        EXPECT_EQ(m_grid.GetNumberCols(), 10);
        EXPECT_EQ(m_grid.GetNumberRows(), 30);
        for (int col = 0; col < 8; ++col) {
            EXPECT_EQ(m_grid.CellForShow(col, -1).m_text, headings[col]);
            EXPECT_EQ(m_grid.GetColWidth(col), widths[col]);
        }
        EXPECT_EQ(m_grid.CellForShow(8, -1).m_text, c.pageHeading);
        EXPECT_EQ(m_grid.GetColWidth(8), c.pageWidth);
        EXPECT_EQ(m_grid.IsColHidden(8), c.pageWidth == 0);
        EXPECT_EQ(m_grid.CellForShow(9, -1).m_text, "Line ID");
        EXPECT_TRUE(m_grid.IsColHidden(9));
        EXPECT_EQ(m_grid.SideHeadingWidth(), 30);
        // The field-book row of the colour table; edit mode attaches the book.
        EXPECT_EQ(Fb().ColourRow(), 1);
        EXPECT_EQ(m_book->GetOpenWindowCount(), c.mode == kEntryModeFieldBook ? 1 : 0);
    }
}

TEST_F(FBEntryTest, RowsShowMarksStonesAndPagesByMode) {
    LineFieldBook* other = AddFieldBook("FB2");
    ObservedLine* first = AddLine("1", "2", 45.552, 117.083);
    first->SetPage(12);
    AddLine("2", "3", 73.0719, 99.09, other);
    m_store->FindStation("1")->SetMarkerText("BKL", "12", "3");
    m_store->FindStation("2")->SetMarkerText("PB", "12", "");
    m_workspace.SetShowPageEntry(1);
    OpenFB();
    EXPECT_EQ(Fb().LoadedCount(), 1);
    EXPECT_EQ(FBRow(0), "1|BKL|12/3|2|PB|12| 45.5520|117.083|12");
    EXPECT_EQ(Cell(9, 0), "1");
    OpenFB(kEntryModeViewAll);
    EXPECT_EQ(Fb().LoadedCount(), 2);
    EXPECT_EQ(Cell(8, 0), "FB1/12");
    EXPECT_EQ(FBRow(1), "2|PB|12|3||| 73.0719|99.090|FB2");
    // Sorted, the page-0 line takes row 0 and shows no page of another line.
    OpenFB();
    AddLine("0", "9", 1.0, 1.0);
    Fb().ClearLineMap();
    Fb().LoadFieldBookLines();
    Fb().Refresh();
    m_grid.HeadingDoubleClick(0);
    EXPECT_EQ(Cell(0, 0) + "|" + Cell(8, 0), "0|");
    EXPECT_EQ(Cell(0, 1) + "|" + Cell(8, 1), "1|12");
}

TEST_F(FBEntryTest, LeavingFromFillsTheMarkOfAKnownStation) {
    AddStation("5", "BKL", "12", "3");
    OpenFB();
    TypeCells({"5"});
    EXPECT_EQ(FBRow(0), "5|BKL|12/3|6|||||");
    EXPECT_EQ(m_grid.GetCurrentCol(), 3);
    EXPECT_EQ(Fb().GetLastMarkText(), "BKL");
    EXPECT_TRUE(m_grid.PopupsShown().empty());
}

TEST_F(FBEntryTest, AnUnknownStationOffersThePopupAndTheChoiceComesBackThroughTheWindow) {
    OpenFB();
    m_grid.ChoosePopupItem(1022);
    TypeCells({"7"});
    ASSERT_EQ(m_grid.PopupsShown().size(), 1u);
    const std::vector<GridMenuItem>& items = m_grid.PopupsShown().front();
    EXPECT_EQ(items.front().m_id, 1021);
    EXPECT_EQ(items.front().m_text, "&1 BKB");
    EXPECT_EQ(items.size(), 36u);
    EXPECT_EQ(FBRow(0), "7|BKL||8|||||");
    EXPECT_EQ(m_grid.GetCurrentCol(), 3);
    // The choice is taken: nothing is left pending for the next cell.
    EXPECT_EQ(Fb().m_chosenPopupItem, 0);
    EXPECT_EQ(m_messages.BeepCount(), 2);
    EXPECT_EQ(m_frame.m_panes[0], "Select Marker");
}

TEST_F(FBEntryTest, UserDefinedMarksPrefillWithoutAPopup) {
    m_workspace.SetUserDefineMarker(1);
    m_workspace.SetKeepDefaultMarker(2);
    AddStation("5", "TKB");
    OpenFB();
    TypeCells({"5"});  // TKB becomes the last mark text
    m_grid.QuickSetText(1, 0, "");
    Place(0, 0);
    TypeCells({"40"});
    EXPECT_EQ(Cell(1, 0), "TKB");
    EXPECT_TRUE(m_grid.PopupsShown().empty());
    // Typed marks are checked and upper-cased.
    Place(1, 0);
    TypeCells({"pb"});
    EXPECT_EQ(Cell(1, 0), "PB");
    Place(1, 0);
    TypeCells({"XYZ"});
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Marker Type !"});
    // The refused text stays to be mended: an emptied cell would be stored
    // as no mark.
    EXPECT_EQ(Cell(1, 0), "XYZ");
    EXPECT_EQ(m_grid.GetCurrentCol(), 1);
}

// A stored station's mark typed wrong, with user-defined marks: refused
// every time it is left and on F12, and the station keeps its mark.
TEST_F(FBEntryTest, ARefusedMarkNeverRemovesTheStationsMark) {
    m_workspace.SetUserDefineMarker(1);
    AddLine("7", "8", 10.0, 5.0);
    m_store->FindStation("7")->SetMarkerText("BKL", "", "");
    OpenFB();
    ASSERT_EQ(Cell(1, 0), "BKL");
    Place(1, 0);
    TypeCells({"xyz"});
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Marker Type !"});
    EXPECT_EQ(Cell(1, 0), "xyz");
    m_grid.PressKey(kGridKeyF12);
    // Enter again, twice: told each time, nothing stored.
    TypeCells({"", ""});
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>(4, "Invalid Marker Type !"));
    EXPECT_EQ(MarkOf("7"), "BKL");
    EXPECT_EQ(Cell(1, 0), "xyz");
    // Mended, it is stored.
    TypeCells({"pb", "", "", "", "", ""});
    EXPECT_EQ(MarkOf("7"), "PB");
}

TEST_F(FBEntryTest, MarkColumnsTakeNoTypingWithoutUserDefinedMarks) {
    OpenFB();
    Place(1, 0);
    m_grid.Type("B");
    EXPECT_FALSE(m_grid.EditorOpen());
    m_workspace.SetUserDefineMarker(1);
    m_grid.Type("B");
    EXPECT_TRUE(m_grid.EditorOpen());
}

TEST_F(FBEntryTest, PopupItemsWriteTheirTextsThroughBothPopups) {
    struct Case {
        int16_t region;
        int id;
        const char* text;
    } cases[] = {{kRegion23, 1055, "T. Pencil"}, {kRegion23, 1028, "PpBL"},
                 {kRegion23, 1020, "Pkt"},       {kRegion21, 2002, "SY"},
                 {kRegion21, 2003, "TY"},        {kRegion21, 2018, "pkt"},
                 {kRegion22, 3001, "OCM"},       {kRegion22, 3014, "Pkt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        m_workspace.SetRegionMode(c.region);
        // The popup offered on leaving a station cell.
        OpenFB();
        m_grid.ChoosePopupItem(c.id);
        TypeCells({"7"});
        EXPECT_EQ(Cell(1, 0), c.text);
        // The grid's own right-click menu, on the to-station's mark.
        m_grid.ChoosePopupItem(c.id);
        Place(4, 0);
        m_grid.RightClick(4, 0);
        EXPECT_EQ(Cell(4, 0), c.text);
        // And on the from-station's mark, which moves on as a left cell.
        m_grid.QuickSetText(1, 0, "");
        m_grid.ChoosePopupItem(c.id);
        Place(1, 0);
        m_grid.RightClick(1, 0);
        EXPECT_EQ(Cell(1, 0), c.text);
    }
}

TEST_F(FBEntryTest, StoneNumbersNeedTwoParts) {
    m_workspace.SetUserDefineMarker(1);
    OpenFB();
    for (const char* bad : {"12", "12/"}) {
        m_messages.m_calls.clear();
        m_grid.QuickSetText(0, 0, "1");
        Place(2, 0);
        TypeCells({bad});
        EXPECT_EQ(m_messages.Texts(),
                  std::vector<std::string>{"Please Check The Batu Number\nFormat : 999/999"})
            << bad;
        EXPECT_EQ(m_grid.GetCurrentCol(), 2);
        // Leaving it again empties it.
        m_grid.Type("\r");
        EXPECT_EQ(Cell(2, 0), "");
    }
    for (const char* good : {"12/5", "12/5/7", "//12/5"}) {
        m_messages.m_calls.clear();
        Place(2, 0);
        TypeCells({good});
        EXPECT_TRUE(m_messages.Texts().empty()) << good;
        EXPECT_EQ(m_grid.GetCurrentCol(), 3) << good;
    }
    // 12/5/7 is stored as 12 and 5/7.
    Place(2, 0);
    TypeCells({"12/5/7"});
    m_grid.QuickSetText(3, 0, "2");
    m_grid.QuickSetText(6, 0, "10");
    m_grid.QuickSetText(7, 0, "5");
    Place(7, 0);
    m_grid.Type("\r");
    EXPECT_EQ(MarkOf("1"), " 12/5/7");
}

TEST_F(FBEntryTest, RowChecksTellWhatIsWrong) {
    struct Case {
        int16_t region;
        std::vector<std::string> cells;  // from, to, bearing, distance
        const char* said;
        int col;
    } cases[] = {
        {kRegion23, {"0", "2", "10", "5"}, "Invalid From Station ID !", 0},
        {kRegion23, {"A1", "2", "10", "5"}, "Invalid From Station ID !", 0},
        {kRegion21, {"1.5", "2", "10", "5"}, "Invalid From Station ID !", 0},
        {kRegion21, {"A1", "2.5", "10", "5"}, "Invalid To Station ID !", 3},
        {kRegion21, {"a", "A", "10", "5"}, "Cannot have same From & To Stn !", 0},
        {kRegion23, {"1", "2", "90.6000", "5"}, "Invalid Bearing !", 6},
        {kRegion23, {"1", "2", "10", "0"}, "Invalid Distance !", 7},
        {kRegion23, {"1", "2", "10", "-5"}, "Invalid Distance !", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        m_workspace.SetRegionMode(c.region);
        OpenFB();
        const int cols[] = {0, 3, 6, 7};
        for (int i = 0; i < 4; ++i) m_grid.QuickSetText(cols[i], 0, c.cells[i]);
        EXPECT_EQ(Fb().ValidateRow(0), 0);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.said});
        EXPECT_EQ(m_grid.GetCurrentCol(), c.col);
    }
    // Outside region 23 ids are upper-cased; A1 is a station there.
    m_workspace.SetRegionMode(kRegion21);
    OpenFB();
    for (const auto& [col, text] : {std::pair{0, "a1"}, {3, "b2"}, {6, "10"}, {7, "5"}})
        m_grid.QuickSetText(col, 0, text);
    EXPECT_EQ(Fb().ValidateRow(0), 1);
    EXPECT_EQ(Fb().m_from + "-" + Fb().m_to, "A1-B2");
}

// A station id the region mode does not allow is refused at its own cell
// with the row check's message: a bearing typed into Dari is looked up as
// no station, offers no mark popup and proposes no To.
TEST_F(FBEntryTest, AnIdTheRowWouldRefuseIsToldAtItsOwnCell) {
    struct Case {
        int16_t region;
        int col;
        const char* typed;
        const char* said;
    } cases[] = {
        {kRegion21, 0, "45.0001", "Invalid From Station ID !"},
        {kRegion23, 0, "45.0001", "Invalid From Station ID !"},
        {kRegion23, 0, "A1", "Invalid From Station ID !"},
        {kRegion23, 0, "0", "Invalid From Station ID !"},
        {kRegion21, 3, "45.0001", "Invalid To Station ID !"},
        {kRegion23, 3, "B", "Invalid To Station ID !"},
    };
    AddStation("1", "BKL");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in column " + std::to_string(c.col));
        m_workspace.SetRegionMode(c.region);
        m_store->DeleteAllLines();
        OpenFB();
        if (c.col == 3) TypeCells({"1"});
        ASSERT_EQ(m_grid.GetCurrentCol(), c.col);
        m_messages.m_calls.clear();
        const size_t popups = m_grid.PopupsShown().size();
        TypeCells({c.typed});
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.said});
        EXPECT_EQ(m_grid.PopupsShown().size(), popups);
        EXPECT_EQ(m_grid.GetCurrentCol(), c.col);
        EXPECT_EQ(m_grid.GetCurrentRow(), 0);
        EXPECT_EQ(Cell(c.col, 0), c.typed);  // kept for the surveyor to mend
        EXPECT_EQ(Cell(c.col + 1, 0), "");   // no mark looked up
        if (c.col == 0) { EXPECT_EQ(Cell(3, 0), ""); }  // no To proposed
        // Told again when left again as it stands; nothing is stored.
        m_grid.Type("\r");
        EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{c.said, c.said}));
        EXPECT_EQ(m_store->GetLines().size(), 0u);
    }
    // An id that may stand goes on as before.
    m_workspace.SetRegionMode(kRegion21);
    OpenFB();
    TypeCells({"1"});
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_EQ(FBRow(0), "1|BKL||2|||||");
}

// A value refused is told on every entry of its cell, keeps the text typed
// and is never swapped for another value; the row is not stored from it.
TEST_F(FBEntryTest, ARefusedValueIsToldEachTimeAndKeepsItsText) {
    struct Case {
        int col;
        const char* text;
        const char* said;
    } cases[] = {{6, "abc", "Invalid Bearing !"},  {6, "361", "Invalid Bearing !"},
                 {6, "90.6000", "Invalid Bearing !"}, {7, "-5", "Invalid Distance !"},
                 {7, "0", "Invalid Distance !"},     {7, "abc", "Invalid Distance !"}};
    AddStation("1", "BKL");
    AddStation("3", "BKL");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        m_store->DeleteAllLines();
        OpenFB();
        TypeCells({"1", "3"});
        ASSERT_EQ(m_grid.GetCurrentCol(), 6);
        if (c.col == 7) TypeCells({"45.3020"});
        TypeCells({c.text});
        // Left again as it stands, and again with another bad value.
        TypeCells({"", c.col == 6 ? "400" : "-7"});
        EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{c.said, c.said, c.said}));
        EXPECT_EQ(Cell(c.col, 0), c.col == 6 ? "400" : "-7");
        EXPECT_EQ(m_grid.GetCurrentCol(), c.col);
        EXPECT_EQ(m_store->FindLine("1", "3"), nullptr);
    }
}

// The sequence a surveyor typed: a wrong bearing twice, a negative distance,
// then the mended values; only those reach the job, not the row before's.
TEST_F(FBEntryTest, AMistypedRowStoresOnlyTheMendedValues) {
    AddStation("1", "BKL");
    AddStation("3", "BKL");
    AddLine("5", "1", 10.0, 100.04);
    OpenFB();
    Place(0, 1);
    TypeCells({"1", "3", "361.0000", "400"});
    EXPECT_EQ(Cell(6, 1), "400");
    m_grid.Click(7, 1);
    TypeCells({"-5", ""});
    EXPECT_EQ(Cell(7, 1), "-5");
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Invalid Bearing !", "Invalid Bearing !",
                                        "Invalid Distance !", "Invalid Distance !"}));
    EXPECT_EQ(m_store->FindLine("1", "3"), nullptr);
    m_grid.Click(6, 1);
    TypeCells({"45.3020", "100.041"});
    ReducedLine* line = m_store->FindLine("1", "3");
    ASSERT_NE(line, nullptr);
    EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 45.302);
    EXPECT_DOUBLE_EQ(line->GetDistance().GetValue(), 100.041);
    EXPECT_EQ(m_messages.Texts().size(), 4u);
}

// After a stored line the next row starts at its To: Enter on it, or the
// station typed again, fills the station's mark and proposes the next To
// over whatever the row held.
TEST_F(FBEntryTest, TheRowAfterAStoredLineFillsItsMarkAndProposesTo) {
    for (bool retype : {false, true}) {
        SCOPED_TRACE(retype);
        m_store->DeleteAllLines();
        m_store->DeleteAllStations();
        AddStation("1", "BKL", "4", "5");
        OpenFB();
        m_grid.QuickSetText(3, 1, "9");
        m_grid.QuickSetText(2, 1, "9/9");
        m_grid.ChoosePopupItem(1021);
        TypeCells({"1", "2", "45.3020", "12.3"});
        ASSERT_NE(m_store->FindLine("1", "2"), nullptr);
        ASSERT_EQ(m_grid.GetCurrentRow(), 1);
        ASSERT_EQ(Cell(0, 1), "2");
        TypeCells({retype ? "2" : ""});
        EXPECT_EQ(FBRow(1), "2|BKB||3|||||");
        EXPECT_EQ(m_grid.GetCurrentCol(), 3);
    }
}

// A To typed over a stored station's, or equal to From: the marks shown
// follow the station now in the cell.
TEST_F(FBEntryTest, AStationRetypedTakesItsOwnMarkAndStone) {
    struct Case {
        int col;
        const char* text;
        const char* row;
        const char* said;
    } cases[] = {
        {3, "3", "1|BKL|12/3|3||", ""},
        {3, "4", "1|BKL|12/3|4|PB|7/8", ""},
        {0, "3", "3|||2|BKL|12/3", ""},
        {3, "1", "1|BKL|12/3|1||", "Invalid Line ID !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        m_store->DeleteAllLines();
        m_store->DeleteAllStations();
        AddLine("1", "2", 10.0, 5.0);
        m_store->FindStation("1")->SetMarkerText("BKL", "12", "3");
        m_store->FindStation("2")->SetMarkerText("BKL", "12", "3");
        AddStation("3", nullptr);
        AddStation("4", "PB", "7", "8");
        OpenFB();
        Place(c.col, 0);
        TypeCells({c.text});
        std::string row = Cell(0, 0);
        for (int col = 1; col <= 5; ++col) row += "|" + Cell(col, 0);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(m_messages.Texts().empty() ? "" : m_messages.Texts().front(), c.said);
    }
}

// The mark of a right-click menu goes to the cell clicked, not to the row
// the cursor is on.
TEST_F(FBEntryTest, ARightClickMarksTheCellClicked) {
    AddLine("1", "2", 10.0, 5.0);
    AddLine("2", "3", 10.0, 5.0);
    AddStation("5", "BKL");
    OpenFB();
    Place(0, 2);
    TypeCells({"5"});
    ASSERT_EQ(Cell(3, 2), "6");
    m_grid.QuickSetText(3, 2, "7");
    for (int col : {4, 1}) {
        SCOPED_TRACE(col);
        m_grid.QuickSetText(col, 0, "");
        m_grid.ChoosePopupItem(1021);
        m_grid.RightClick(col, 0);
        EXPECT_EQ(Cell(col, 0), "BKB");
        EXPECT_EQ(Cell(col, 2), col == 1 ? "BKL" : "");
        EXPECT_EQ(Cell(3, 2), "7");
    }
}

// The walk reported: From popup answered, To proposed and entered, values
// typed: the To popup comes, the bearing and distance land in their cells.
TEST_F(FBEntryTest, AfterTheFromPopupLeavingToIsLookedUpAndOffersItsOwn) {
    OpenFB();
    m_grid.ChoosePopupItem(1022);
    TypeCells({"1"});
    m_grid.ChoosePopupItem(1021);
    TypeCells({"", "45.3020", "12.3"});
    EXPECT_EQ(m_grid.PopupsShown().size(), 2u);
    EXPECT_EQ(FBRow(0), "1|BKL||2|BKB|| 45.3020|12.300|");
    ASSERT_NE(m_store->FindLine("1", "2"), nullptr);
    EXPECT_EQ(MarkOf("1"), "BKL");
    EXPECT_EQ(MarkOf("2"), "BKB");
    // A To equal to From is refused there.
    m_grid.ChoosePopupItem(1022);
    TypeCells({"7"});
    Place(3, 1);
    TypeCells({"7"});
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Line ID !"});
    EXPECT_EQ(m_grid.GetCurrentCol(), 0);
}

TEST_F(FBEntryTest, ANewRowReachesTheJobAtItsLastCellWithItsMarks) {
    for (int16_t showPage : {0, 1}) {
        SCOPED_TRACE(showPage);
        m_store->DeleteAllLines();
        m_store->DeleteAllStations();
        Job().SetLastLineNumber(40);
        m_workspace.SetShowPageEntry(showPage);
        m_workspace.SetUserDefineMarker(1);
        OpenFB();
        // The mark cell moves on past the stone number to To.
        TypeCells({"1", "BKB"});
        EXPECT_EQ(m_grid.GetCurrentCol(), 3);
        Place(2, 0);
        TypeCells({"12/3"});
        EXPECT_EQ(Cell(3, 0), "2");
        TypeCells({"", "pb", "45.3020", "12.3456"});
        if (showPage) {
            EXPECT_EQ(m_store->FindLine("1", "2"), nullptr);
            EXPECT_EQ(Cell(8, 0), "1");
            Place(8, 0);
            TypeCells({"7"});
        }
        ReducedLine* line = m_store->FindLine("1", "2");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetNumber(), 41);
        EXPECT_EQ(line->GetPage(), showPage ? 7 : 0);
        EXPECT_EQ(line->GetFieldBook(), m_book);
        EXPECT_EQ(MarkOf("1"), "BKB 12/3");
        EXPECT_EQ(MarkOf("2"), "PB");
        EXPECT_EQ(Cell(9, 0), "41");
        EXPECT_EQ(Cell(0, 1), "2");
        EXPECT_EQ(m_grid.GetCurrentRow(), 1);
        EXPECT_EQ(m_grid.GetCurrentCol(), 0);
    }
}

TEST_F(FBEntryTest, AnEmptyBearingOrDistanceTakesTheRowBuffersWhenBothStationsAreThere) {
    m_workspace.SetUserDefineMarker(1);
    OpenFB();
    for (const auto& [col, text] : {std::pair{0, "1"}, {3, "2"}, {6, "45.3020"}, {7, "10"}})
        m_grid.QuickSetText(col, 0, text);
    Place(7, 0);
    m_grid.Type("\r");
    ASSERT_EQ(Fb().LoadedCount(), 1);
    m_grid.QuickSetText(3, 1, "3");
    Place(6, 1);
    m_grid.Type("\r");
    EXPECT_EQ(Cell(6, 1), " 45.3020");
    Place(7, 1);
    m_grid.Type("\r");
    EXPECT_EQ(Cell(7, 1), "10.000");
    EXPECT_EQ(m_grid.GetCurrentCol(), 7);
    // Without To the cell stays empty.
    m_grid.QuickSetText(3, 1, "");
    m_grid.QuickSetText(6, 1, "");
    Place(6, 1);
    m_grid.Type("\r");
    EXPECT_EQ(Cell(6, 1), "");
}

TEST_F(FBEntryTest, UpdateAndF12StoreOnlyChangedLoadedRows) {
    ObservedLine* line = AddLine("1", "2", 123.45374, 10.00049);
    AddLine("2", "3", 10.0, 5.0);
    m_store->FindStation("2")->SetMarkerText("PB", "12", "");
    m_workspace.SetShowPageEntry(1);
    OpenFB();
    // Only the page changes: the digits beyond those shown stay.
    m_grid.QuickSetText(8, 0, "5");
    m_grid.PressKey(kGridKeyF12);
    EXPECT_TRUE(m_messages.Texts().empty()) << m_messages.Texts().front();
    EXPECT_EQ(line->GetPage(), 5);
    EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 123.45374);
    EXPECT_DOUBLE_EQ(line->GetDistance().GetValue(), 10.00049);
    EXPECT_EQ(m_messages.BeepCount(), 1);
    // A mark changed on a loaded row goes to its station.
    m_grid.QuickSetText(4, 1, "BKL");
    m_grid.QuickSetText(5, 1, "4/5");
    m_view->RunCommand(kCmdEntryUpdate);
    EXPECT_EQ(MarkOf("3"), "BKL 4/5");
    EXPECT_EQ(MarkOf("2"), "PB 12/");
    // An unchanged row committed only moves on.
    m_messages.m_calls.clear();
    Place(8, 0);
    m_grid.Type("\r");
    EXPECT_EQ(m_messages.BeepCount(), 0);
    EXPECT_EQ(m_grid.GetCurrentRow(), 1);
}

TEST_F(FBEntryTest, ARowRefusedAsADuplicateLeavesTheStationsAsTheyWere) {
    AddLine("1", "2", 10.0, 5.0);
    m_store->FindStation("1")->SetMarkerText("BKB", "", "");
    m_workspace.SetUserDefineMarker(1);
    const size_t stations = m_store->GetStations().size();
    OpenFB();
    Place(0, 1);
    TypeCells({"1"});
    ASSERT_EQ(Cell(1, 1), "BKB");
    m_grid.QuickSetText(1, 1, "PL");
    m_grid.QuickSetText(2, 1, "7/8");
    m_grid.QuickSetText(4, 1, "TKB");
    Place(6, 1);
    TypeCells({"20", "6"});
    EXPECT_EQ(Fb().LoadedCount(), 1);
    EXPECT_EQ(MarkOf("1"), "BKB");
    EXPECT_EQ(MarkOf("2"), "none");
    EXPECT_EQ(m_store->GetStations().size(), stations);
    EXPECT_EQ(Job().GetLastLineNumber(), 1);
    EXPECT_EQ(m_grid.GetCurrentCol(), 0);
}

TEST_F(FBEntryTest, APageBeyondWhatTheJobKeepsIsRefused) {
    m_workspace.SetShowPageEntry(1);
    OpenFB();
    for (const auto& [col, text] : {std::pair{0, "1"}, {3, "2"}, {6, "10"}, {7, "5"}})
        m_grid.QuickSetText(col, 0, text);
    Place(8, 0);
    TypeCells({"150"});
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Page"});
    EXPECT_EQ(m_messages.m_calls.front().caption, "Warning");
    EXPECT_EQ(m_grid.GetCurrentCol(), 8);
    EXPECT_EQ(Fb().GetErrorState(), kErrorShown);
    EXPECT_EQ(m_store->FindLine("1", "2"), nullptr);
    Place(8, 0);
    TypeCells({"128"});
    ASSERT_NE(m_store->FindLine("1", "2"), nullptr);
    EXPECT_EQ(m_store->FindLine("1", "2")->GetPage(), 128);
}

// A page is a number: a text that is none is refused as a page too high
// is, on a new row and on F12, never stored as page 0.
TEST_F(FBEntryTest, APageThatIsNoNumberIsRefused) {
    m_workspace.SetShowPageEntry(1);
    ObservedLine* stored = AddLine("5", "6", 10.0, 5.0);
    stored->SetPage(7);
    OpenFB();
    for (const char* page : {"abc", "7a", "7,8", "7 8"}) {
        SCOPED_TRACE(page);
        m_messages.m_calls.clear();
        for (const auto& [col, text] : {std::pair{0, "1"}, {3, "2"}, {6, "10"}, {7, "5"}})
            m_grid.QuickSetText(col, 1, text);
        Place(8, 1);
        TypeCells({page});
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Page"});
        EXPECT_EQ(m_grid.GetCurrentCol(), 8);
        EXPECT_EQ(Cell(8, 1), page);
        EXPECT_EQ(m_store->FindLine("1", "2"), nullptr);

        m_messages.m_calls.clear();
        m_grid.QuickSetText(8, 0, page);
        m_grid.PressKey(kGridKeyF12);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Page"});
        EXPECT_EQ(stored->GetPage(), 7);
        // The stored row shows its page again, so leaving it stores nothing.
        m_grid.QuickSetText(8, 0, "7");
    }
    // Blanks around a page are no part of it.
    Place(8, 1);
    TypeCells({" 12 "});
    ASSERT_NE(m_store->FindLine("1", "2"), nullptr);
    EXPECT_EQ(m_store->FindLine("1", "2")->GetPage(), 12);
}

TEST_F(FBEntryTest, ADeletionLeavesNoRowPickedForTheDeleteKey) {
    AddLine("1", "2", 10.0, 5.0);
    AddLine("2", "3", 10.0, 5.0);
    AddLine("3", "4", 10.0, 5.0);
    OpenFB();
    m_messages.m_answers = {kYes, kYes};
    m_grid.DoubleClick(0, 0);
    EXPECT_EQ(Fb().LoadedCount(), 2);
    EXPECT_EQ(Fb().GetPickedRow(), -2);
    // Delete asks about the row of the cursor; No keeps it.
    m_messages.m_calls.clear();
    m_messages.m_answers = {kNo};
    m_grid.PressKey(kGridKeyDelete);
    EXPECT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_EQ(Fb().LoadedCount(), 2);
    EXPECT_NE(m_store->FindLine("2", "3"), nullptr);
    // A row never stored: only the grid row goes.
    m_messages.m_answers = {kYes, kYes};
    m_grid.DoubleClick(0, 5);
    EXPECT_EQ(m_store->GetDeletedLineCount(), 1u);
}

TEST_F(FBEntryTest, SortingByToThenRefreshRestoresLineOrder) {
    AddLine("3", "7", 10.0, 5.0);
    AddLine("1", "7", 10.0, 5.0);
    AddLine("2", "5", 10.0, 5.0);
    OpenFB();
    m_grid.HeadingDoubleClick(3);
    std::vector<std::string> rows;
    for (int r = 0; r < 3; ++r) rows.push_back(Cell(0, r) + "-" + Cell(3, r));
    EXPECT_EQ(rows, (std::vector<std::string>{"2-5", "1-7", "3-7"}));
    EXPECT_EQ(m_frame.m_panes[0], "Lines sorted !");
    m_view->RunCommand(kCmdEntryRefresh);
    EXPECT_EQ(Cell(0, 0) + "-" + Cell(3, 0), "3-7");
    // Heading clicks: From beeps, To sounds the stop sound.
    m_messages.m_calls.clear();
    m_grid.HeadingClick(0);
    m_grid.HeadingClick(3);
    m_grid.HeadingClick(1);
    EXPECT_EQ(m_messages.BeepKinds(),
              (std::vector<BeepKind>{kBeepDefault, kBeepDefault, kBeepStop, kBeepStop}));
}

TEST_F(FBEntryTest, ViewModeTakesNoTypingDeleteUpdateOrPopup) {
    AddLine("1", "2", 10.0, 5.0);
    OpenFB(kEntryModeViewAll);
    Place(0, 1);
    m_grid.Type("5\r");
    EXPECT_EQ(Cell(0, 1), "");
    m_grid.QuickSetText(7, 0, "9");
    m_messages.m_answers = {kYes, kYes};
    m_grid.DoubleClick(0, 0);
    m_grid.PressKey(kGridKeyDelete);
    m_view->RunCommand(kCmdEntryUpdate);
    m_grid.RightClick(1, 0);
    EXPECT_EQ(Fb().LoadedCount(), 1);
    EXPECT_DOUBLE_EQ(m_store->FindLine("1", "2")->GetDistance().GetValue(), 5.0);
    EXPECT_TRUE(m_grid.PopupsShown().empty());
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_FALSE(m_view->CanPaste());
}

TEST_F(FBEntryTest, PrintsRangesInSlicesWithTheColumnsOfTheMode) {
    for (int i = 0; i < 50; ++i) AddLine(std::to_string(i + 1), std::to_string(i + 2), 1.0, 1.0);
    auto slices = [this] {
        std::vector<std::pair<int, int>> out;
        for (const GridPrintPage& page : m_print.m_jobs.back())
            out.emplace_back(page.m_firstRow, page.m_firstRow + int(page.m_rows.size()) - 1);
        return out;
    };
    OpenFB();
    Fb().PrintLines();
    ASSERT_EQ(m_print.m_jobs.size(), 1u);
    EXPECT_EQ(slices(), (std::vector<std::pair<int, int>>{{0, 40}, {41, 49}}));
    EXPECT_EQ(m_print.m_jobs.back().front().m_topHeadings.back(), "Bering");
    EXPECT_EQ(m_print.m_jobs.back().front().m_topHeadings.size(), 7u);
    EXPECT_EQ(m_frame.m_panes[0], "Lines Printed !");
    m_print.m_choice = kPrintSelection;
    m_view->SetRowAsker([](int& from, int& to) {
        from = 0;
        to = 100;
        return true;
    });
    OpenFB(kEntryModeViewAll);
    m_view->SetRowAsker([](int& from, int& to) {
        from = 0;
        to = 100;
        return true;
    });
    Fb().PrintLines();
    EXPECT_EQ(slices(), (std::vector<std::pair<int, int>>{{0, 40}, {41, 50}}));
    EXPECT_EQ(m_print.m_jobs.back().front().m_topHeadings.back(), "Jarak");
}

TEST_F(FBEntryTest, TextColoursReachOnlyTheLoadedRowsThroughTheCommand) {
    AddLine("1", "2", 10.0, 5.0);
    AddLine("2", "3", 10.0, 5.0);
    m_workspace.SetGridColour(1, 1, 0, GridRgb(1, 2, 3));
    OpenFB();
    // A colour read from the settings shows nowhere yet.
    EXPECT_EQ(m_grid.CellForShow(0, 0).m_textColour, GridRgb(0, 0, 0));
    m_colours.m_answer = GridRgb(200, 0, 0);
    m_view->RunCommand(kCmdEntryTextColour);
    EXPECT_EQ(m_colours.m_startColours.back(), GridRgb(1, 2, 3));
    EXPECT_EQ(m_workspace.GetGridColour(1, 1, 0), GridRgb(200, 0, 0));
    EXPECT_EQ(m_grid.CellForShow(0, 1).m_textColour, GridRgb(200, 0, 0));
    EXPECT_EQ(m_grid.CellForShow(0, 2).m_textColour, GridRgb(0, 0, 0));
    // Background and heading colours come from the field-book row.
    m_colours.m_answer = GridRgb(0, 0, 90);
    m_view->RunCommand(kCmdEntryHeadingColour);
    EXPECT_EQ(m_workspace.GetGridColour(0, 1, 9), GridRgb(0, 0, 90));
    EXPECT_EQ(m_grid.CellForShow(3, -1).m_backColour, GridRgb(0, 0, 90));
}

class FBListingTest : public FBEntryTest {
protected:
    FBListingTest() {
        std::string path = (m_temp.path() / "a1.vlx").string();
        m_workspace.SetJobFolderFromPath(path);
        m_workspace.SetJobName("a1");
        m_workspace.SetJK(0);
        m_workspace.SetSurveyMode(kSurveyMode2);
        m_launcher.SetRoleProgram(LaunchRole::TextEditor, "editor");
        SetLauncher(&m_launcher);
    }
    ~FBListingTest() override { SetLauncher(nullptr); }
    std::filesystem::path Listing() const { return m_temp.path() / "lines.txt"; }

    TempFolder m_temp{"vlx-fblisting"};
    RecordingLauncher m_launcher;
};

TEST_F(FBListingTest, TheListingHoldsTheBookLinesWithTheHeadingOnEachPage) {
    AddLine("1", "2", 45.552, 117.083);
    m_store->FindStation("1")->SetMarkerText("BKL", "12", "3");
    m_store->FindStation("2")->SetMarkerText("BKL", "", "");
    for (int i = 2; i < 70; ++i) AddLine(std::to_string(i), std::to_string(i + 1), 10.5, 20.25);
    AddLine("90", "91", 1.0, 1.0, AddFieldBook("FB2"));
    OpenFB();
    Fb().PrintLines();
    EXPECT_TRUE(m_print.m_jobs.empty());
    const std::string bytes = ReadFileBytes(Listing());
    const std::string first =
        "          1         BKL       12/3      2         BKL                 45.5520   117.083   "
        "FB1       \r\n";
    EXPECT_NE(bytes.find(first), std::string::npos);
    EXPECT_EQ(bytes.find("FB2"), std::string::npos);
    ExpectGolden(bytes, "fb-lines-listing.txt");
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_EQ(m_launcher.m_calls[0].program, "editor");
    EXPECT_EQ(m_launcher.m_calls[0].args, std::vector<std::string>{Listing().string()});
    EXPECT_FALSE(m_launcher.m_calls[0].wait);
    EXPECT_EQ(Fb().m_listingMode, 0);
}

TEST_F(FBListingTest, AListingThatCannotBeOpenedWritesAndShowsNothing) {
    AddLine("1", "2", 45.552, 117.083);
    // A folder in the listing's place cannot be opened as its file.
    std::filesystem::create_directories(Listing());
    OpenFB();
    Fb().PrintLines();
    EXPECT_FALSE(m_messages.Texts().empty());
    EXPECT_TRUE(m_launcher.m_calls.empty());
    EXPECT_TRUE(std::filesystem::is_directory(Listing()));
    EXPECT_EQ(Fb().m_listingMode, 0);
    EXPECT_TRUE(m_print.m_jobs.empty());
}

// A field book deleted in its dialog while View All shows its lines: the
// window goes on with lines and book that the store keeps alive, and once
// refreshed lists the job's lines alone.
TEST_F(FBListingTest, ViewAllOutlivesTheDeletionOfAFieldBook) {
    AddLine("1", "2", 45.552, 117.083);
    AddLine("2", "3", 45.552, 117.083, AddFieldBook("FB2"));
    OpenFB(kEntryModeViewAll);
    FieldBookNoForm form;
    form.Open();
    form.m_nameText = "FB1";
    m_messages.m_answers = {kYes, kYes};
    ASSERT_TRUE(form.OnDelete());
    EXPECT_EQ(m_store->FindFieldBook("FB1"), nullptr);
    m_view->RunCommand(kCmdEntryRefresh);
    EXPECT_EQ(Fb().LoadedCount(), 1);
    m_view->RunCommand(kCmdEntryPrint);
    const std::string listing = ReadFileBytes(Listing());
    EXPECT_EQ(listing.find("FB1"), std::string::npos);
    EXPECT_NE(listing.find("FB2"), std::string::npos);
    m_view.reset();
}

}  // namespace
