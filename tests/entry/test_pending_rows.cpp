// Rows typed into the entry grids and not yet in the job, typed on the
// scripted grid as a surveyor types them: a stored row writes each cell on
// its own (a station's mark and its stone number apart); a refused line
// keeps what was typed and a click goes where it points; a retyped station
// keeps the mark chosen for it; a line deleted elsewhere stays deleted; a
// stone number the job holds passes untouched; every path that closes,
// refreshes or sorts a grid asks about a changed row, new rows included; a
// computed row is stored whole or not at all; a station grid lists the
// stations added since it opened.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entry/AkLineEntry.h"
#include "entry/DataEntryView.h"
#include "entry/FBEntry.h"
#include "entry/StnEntry.h"
#include "entry_grid_fixture.h"
#include "fb_row_walks.h"
#include "model/Station.h"
#include "platform/Format.h"

namespace {

constexpr int kChooseBkb = 1021;
constexpr int kChooseBkl = 1022;
constexpr int kChoosePb = 1025;

class PendingRowsTest : public EntryGridTest {
protected:
    PendingRowsTest() {
        m_workspace.SetCurrentFieldBook(m_book);
        m_workspace.SetShowMarker(1);
        m_workspace.SetShowPageEntry(0);
        m_workspace.SetUserDefineMarker(0);
        m_workspace.SetKeepDefaultMarker(0);
    }
    ~PendingRowsTest() override {
        m_stationView.reset();
        m_secondView.reset();
        m_view.reset();
    }

    // The field-book grid of `book` as the data-entry window opens it.
    CFBEntry& OpenFieldBook(LineFieldBook* book = nullptr) {
        m_view.reset();
        m_grid.SetNumberRows(0);
        m_grid.ClearPopupAnswers();
        m_workspace.SetCurrentFieldBook(book ? book : m_book);
        m_view = std::make_unique<DataEntryView>(&m_grid, kEntryModeFieldBook);
        m_messages.m_calls.clear();
        return Fb();
    }
    CFBEntry& Fb() { return static_cast<CFBEntry&>(*m_view->Grid()); }
    // A second field-book window, on `book`.
    CFBEntry& OpenSecondFieldBook(LineFieldBook* book) {
        m_workspace.SetCurrentFieldBook(book);
        m_secondView = std::make_unique<DataEntryView>(&m_secondGrid, kEntryModeFieldBook);
        return static_cast<CFBEntry&>(*m_secondView->Grid());
    }
    // All Stations, in a window of its own.
    CStnEntry& OpenAllStations() {
        m_stationView = std::make_unique<DataEntryView>(&m_stationGrid, kEntryModeAllStations);
        return static_cast<CStnEntry&>(*m_stationView->Grid());
    }
    Station& AddStation(const std::string& name, const char* mark, const std::string& upper = "",
                        const std::string& lower = "") {
        Station* station = m_store->FindStation(name);
        if (!station) {
            auto made = std::make_unique<Station>(name);
            made->AddToJob();
            station = made.release();
        }
        if (mark) station->SetMarkerText(mark, upper, lower);
        return *station;
    }
    std::string MarkOf(const std::string& name) { return fbwalk::MarkOf(*m_store, name); }
    // Puts the cursor on a cell as the grid's own moves do: nothing is
    // committed on the way.
    static void Place(FakeGrid& grid, CGridEntry& entry, int col, int row) {
        if (col == grid.GetCurrentCol() && row == grid.GetCurrentRow()) return;
        entry.m_skip = kSkipNextChange;
        grid.GotoCell(col, row);
    }
    void Place(int col, int row) { Place(m_grid, Fb(), col, row); }
    static std::string CellOf(const FakeGrid& grid, int col, int row) {
        std::string text;
        grid.GetCellText(col, row, text);
        return text;
    }
    std::string Stored(const std::string& from, const std::string& to) {
        return StoredLineText(*m_store, from, to);
    }
    // The station grid's row of a station.
    int StationRow(const std::string& name) const {
        for (int row = 0; row < m_stationGrid.GetNumberRows(); ++row)
            if (CellOf(m_stationGrid, kStnColName, row) == name) return row;
        return -1;
    }

    std::unique_ptr<DataEntryView> m_view;
    FakeGrid m_secondGrid;
    std::unique_ptr<DataEntryView> m_secondView;
    FakeGrid m_stationGrid;
    std::unique_ptr<DataEntryView> m_stationView;
};

// ---- A station's mark and stone number are cells of their own --------------------------

TEST_F(PendingRowsTest, AStoneNumberTypedInOneRowKeepsTheMarkChosenInAnother) {
    AddLine("1", "2", 10.0, 5.0);
    AddLine("2", "3", 20.0, 5.0);
    AddLine("3", "4", 30.0, 5.0);
    AddLine("4", "5", 40.0, 5.0);
    AddLine("5", "6", 50.0, 5.0);
    AddLine("6", "7", 60.0, 5.0);
    AddLine("8", "6", 70.0, 5.0);
    AddStation("6", "PB", "14");
    OpenFieldBook();
    ASSERT_EQ(CellOf(m_grid, kFBColToMark, 4), "PB");
    // Row 5's To mark (station 6) set to BKL by the popup.
    m_grid.ChoosePopupItem(kChooseBkl);
    m_grid.RightClick(kFBColToMark, 4);
    ASSERT_EQ(CellOf(m_grid, kFBColToMark, 4), "BKL");
    // Row 6's From No.Batu typed.
    Place(kFBColFromStone, 5);
    m_grid.Type("9/9\r");
    m_grid.PressKey(kGridKeyF12);
    EXPECT_EQ(MarkOf("6"), "BKL 9/9");
    EXPECT_TRUE(m_messages.Texts().empty());
    // Every row of station 6 shows it as stored.
    EXPECT_EQ(CellOf(m_grid, kFBColToMark, 6), "BKL");
    EXPECT_EQ(CellOf(m_grid, kFBColToStone, 6), "9/9");
}

TEST_F(PendingRowsTest, AStoneNumberTypedBeforeTheStationWindowSetTheMarkKeepsThatMark) {
    AddLine("3", "4", 10.0, 5.0);
    AddLine("4", "5", 20.0, 5.0);
    AddStation("4", "PB", "13", "1");
    OpenFieldBook();
    // Row 2's From No.Batu typed; the row is not left.
    Place(kFBColFromStone, 1);
    m_grid.Type("7/9\r");
    // All Stations: station 4 becomes BKL.
    CStnEntry& stations = OpenAllStations();
    const int row = StationRow("4");
    ASSERT_GE(row, 0);
    Place(m_stationGrid, stations, kStnColMark, row);
    m_stationGrid.Type("bkl\r\r");
    EXPECT_EQ(m_frame.m_panes[0], "Station 4 Updated !");
    ASSERT_EQ(MarkOf("4"), "BKL 13/1");
    // Back in the field book: F12 writes the stone number typed alone.
    m_view->OnActivated();
    m_grid.PressKey(kGridKeyF12);
    EXPECT_EQ(MarkOf("4"), "BKL 7/9");
}

TEST_F(PendingRowsTest, AStoneNumberTypedInOneFieldBookKeepsTheMarkSetInAnother) {
    LineFieldBook* second = AddFieldBook("FB2");
    AddLine("4", "5", 10.0, 5.0);
    AddLine("5", "6", 20.0, 5.0, second);
    AddStation("5", "BKB", "5", "1");
    OpenFieldBook();
    Place(kFBColToStone, 0);
    m_grid.Type("5/2\r");
    // The other book's window sets station 5 to PB and stores it.
    CFBEntry& other = OpenSecondFieldBook(second);
    m_secondGrid.ChoosePopupItem(kChoosePb);
    m_secondGrid.RightClick(kFBColFromMark, 0);
    ASSERT_EQ(CellOf(m_secondGrid, kFBColFromMark, 0), "PB");
    m_secondGrid.PressKey(kGridKeyF12);
    ASSERT_EQ(MarkOf("5"), "PB 5/1");
    (void)other;
    m_view->OnActivated();
    m_grid.PressKey(kGridKeyF12);
    EXPECT_EQ(MarkOf("5"), "PB 5/2");
}

// ---- A refused line, and a click after it -------------------------------------------------

TEST_F(PendingRowsTest, ARefusedLineKeepsWhatWasTypedAndAClickGoesWhereItPoints) {
    LineFieldBook* bookB = AddFieldBook("B");
    // Book A on a new job, each new station's popup answered.
    OpenFieldBook();
    m_grid.ChoosePopupItem(kChooseBkl);
    m_grid.Type("1\r");
    m_grid.ChoosePopupItem(kChooseBkl);
    m_grid.Type("2\r45.0000\r100.000\r");
    m_grid.Type("2\r");
    m_grid.ChoosePopupItem(kChooseBkb);
    m_grid.Type("3\r135.0000\r50.000\r");
    ASSERT_EQ(Stored("1", "2"), "1-2 45.0000 100.000");
    ASSERT_EQ(Stored("2", "3"), "2-3 135.0000 50.000");
    ASSERT_EQ(MarkOf("3"), "BKB");

    // Book B: the same pair of stations is refused.
    OpenFieldBook(bookB);
    m_grid.Type("3\r2\r315.0005\r50.003\r");
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"Identical Line Found ! Second Instance Will be Ignored"});
    EXPECT_EQ(CellOf(m_grid, kFBColTo, 0), "2");
    // A click on row 2's Dari goes there; row 1 keeps what was typed.
    m_grid.Click(kFBColFrom, 1);
    EXPECT_EQ(m_grid.GetCurrentCol(), kFBColFrom);
    EXPECT_EQ(m_grid.GetCurrentRow(), 1);
    EXPECT_EQ(CellOf(m_grid, kFBColTo, 0), "2");
    // Entering row 1 again proposes nothing over the To typed.
    Place(kFBColFrom, 0);
    m_grid.Type("\r");
    EXPECT_EQ(CellOf(m_grid, kFBColTo, 0), "2");
    EXPECT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_EQ(m_store->FindStation("4"), nullptr);
    EXPECT_EQ(Stored("3", "4"), "none");
    EXPECT_EQ(Stored("2", "3"), "2-3 135.0000 50.000");

    // Closing: Yes cannot store it and keeps the window open; No closes.
    m_messages.m_calls.clear();
    m_messages.m_answers = {kAnswerYes};
    EXPECT_FALSE(m_view->QueryClose());
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Save changes to row 1 ?",
                                        "Identical Line Found ! Second Instance Will be Ignored"}));
    m_messages.m_answers = {kAnswerNo};
    EXPECT_TRUE(m_view->QueryClose());
    EXPECT_EQ(Stored("2", "3"), "2-3 135.0000 50.000");
    EXPECT_EQ(Stored("3", "4"), "none");
}

// ---- A station retyped as a new one --------------------------------------------------------

TEST_F(PendingRowsTest, AStoredLinesStationRetypedAsANewOneTakesTheMarkChosenForIt) {
    AddLine("1", "4", 10.0, 5.0);
    AddLine("4", "7", 20.0, 6.0);
    AddStation("7", "BKL");
    OpenFieldBook();
    Place(kFBColTo, 1);
    m_grid.ChoosePopupItem(kChooseBkl);
    m_grid.Type("77\r");
    ASSERT_EQ(CellOf(m_grid, kFBColToMark, 1), "BKL");
    m_grid.Click(kFBColFrom, 0);
    EXPECT_EQ(m_frame.m_panes[0], "4 - 77 Line Updated !");
    EXPECT_EQ(Stored("4", "77"), "4-77 20.0000 6.000");
    EXPECT_EQ(MarkOf("77"), "BKL");
    EXPECT_EQ(MarkOf("7"), "BKL");
}

// ---- A line deleted elsewhere ----------------------------------------------------------------

TEST_F(PendingRowsTest, ALineDeletedThroughFindLeavesTheGridAndNoEditBringsItBack) {
    AddLine("1", "4", 10.0, 5.0);
    AddLine("4", "7", 20.0, 6.0);
    AddLine("7", "8", 30.0, 7.0);
    OpenFieldBook();
    // Line Attributes deletes 4-7; the window is active again after it.
    m_store->DeleteLineBetween("4", "7");
    m_view->OnActivated();
    EXPECT_EQ(Fb().LoadedCount(), 2);
    EXPECT_EQ(CellOf(m_grid, kFBColFrom, 1) + "-" + CellOf(m_grid, kFBColTo, 1), "7-8");

    // A row changed before the line went: its store is refused with a
    // word and the row goes, by F12 or by leaving the row.
    for (const bool f12 : {true, false}) {
        SCOPED_TRACE(f12);
        m_store->DeleteAllLines();
        AddLine("1", "4", 10.0, 5.0);
        ObservedLine* gone = AddLine("4", "7", 20.0, 6.0);
        AddLine("7", "8", 30.0, 7.0);
        OpenFieldBook();
        Place(kFBColDistance, 1);
        m_grid.Type("9.5");
        m_store->DeleteLineBetween("4", "7");
        if (f12)
            m_grid.PressKey(kGridKeyF12);
        else
            m_grid.Click(kFBColBearing, 2);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Line Not Found"});
        EXPECT_EQ(Stored("4", "7"), "none");
        EXPECT_DOUBLE_EQ(gone->GetDistance().GetValue(), 6.0);
        EXPECT_EQ(Fb().LoadedCount(), 2);
        EXPECT_EQ(CellOf(m_grid, kFBColFrom, 1), "7");
        EXPECT_TRUE(m_view->QueryClose());
    }
}

// ---- A stone number the job holds -------------------------------------------------------------

TEST_F(PendingRowsTest, WalkingThroughAStoredOnePartStoneNumberKeepsIt) {
    AddLine("2", "3", 10.0, 5.0);
    AddLine("4", "5", 20.0, 6.0);
    AddStation("2", "PB", "12");
    AddStation("4", "PB", "13");
    // All Stations: Enter through station 2's mark and stone number.
    CStnEntry& stations = OpenAllStations();
    const int row = StationRow("2");
    ASSERT_GE(row, 0);
    Place(m_stationGrid, stations, kStnColMark, row);
    m_stationGrid.Type("\r\r");
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_EQ(MarkOf("2"), "PB 12/");
    // The field-book grid: through station 4's stone number, then F12.
    OpenFieldBook();
    Place(kFBColFromStone, 1);
    m_grid.Type("\r");
    m_grid.PressKey(kGridKeyF12);
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_EQ(MarkOf("4"), "PB 13/");
    // A new row from station 4 shows PB 13 and is stored with it.
    Place(kFBColFrom, 2);
    m_grid.Type("4\r9\r45\r10\r");
    EXPECT_EQ(Stored("4", "9"), "4-9 45.0000 10.000");
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_EQ(MarkOf("4"), "PB 13/");
    // A one-part stone number typed is still refused.
    Place(kFBColFromStone, 1);
    m_grid.Type("14\r");
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"Please Check The Batu Number\nFormat : 999/999"});
}

// ---- Every path that rewrites or closes a grid asks -----------------------------------------------

TEST_F(PendingRowsTest, RefreshAndSortAskAboutAChangedRowAsTheCloseDoes) {
    ObservedLine* line = AddLine("4", "5", 322.3931, 5.0);
    AddLine("1", "4", 20.0, 6.0);
    enum class Path { Refresh, SortFrom, SortTo, ChangeFieldBook };
    struct Case {
        Path path;
        int answer;
        double bearing;      // stored after
        const char* shown;   // the bearing cell after
    };
    const Case cases[] = {
        {Path::Refresh, kAnswerCancel, 322.3931, "322.3932"},
        {Path::Refresh, kAnswerNo, 322.3931, "322.3931"},
        {Path::Refresh, kAnswerYes, 322.3932, "322.3932"},
        {Path::SortFrom, kAnswerCancel, 322.3931, "322.3932"},
        {Path::SortFrom, kAnswerYes, 322.3932, "322.3932"},
        {Path::SortTo, kAnswerNo, 322.3931, "322.3931"},
        {Path::ChangeFieldBook, kAnswerCancel, 322.3931, "322.3932"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("path %d answer %d", int(c.path), c.answer));
        line->SetBearing(322.3931, kAnglePacked);
        OpenFieldBook();
        Place(kFBColBearing, 0);
        m_grid.Type("322.3932\r");
        m_messages.m_answers = {c.answer};
        m_frame.m_calls.clear();
        m_dialogs.m_changeCalls = 0;
        m_dialogs.m_changeOk = false;
        switch (c.path) {
            case Path::Refresh: m_view->RunCommand(kCmdEntryRefresh); break;
            case Path::SortFrom: m_grid.HeadingDoubleClick(kFBColFrom); break;
            case Path::SortTo: m_grid.HeadingDoubleClick(kFBColTo); break;
            case Path::ChangeFieldBook: m_view->RunCommand(kCmdEntryChangeFieldBookNo); break;
        }
        ASSERT_FALSE(m_messages.m_calls.empty());
        EXPECT_EQ(m_messages.m_calls.front().text, "Save changes to row 1 ?");
        EXPECT_EQ(m_messages.m_calls.front().buttons, MsgButtons::YesNoCancel);
        EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), c.bearing);
        // Cancel stops the path: nothing is rewritten.
        const int row = c.answer == kAnswerCancel || c.path == Path::Refresh ? 0 : 1;
        EXPECT_EQ(TrimmedText(CellOf(m_grid, kFBColBearing, row)), c.shown);
        if (c.answer == kAnswerCancel) {
            EXPECT_EQ(m_dialogs.m_changeCalls, 0);
            for (const RecordedFrameCall& call : m_frame.m_calls) EXPECT_NE(call.text, "Lines sorted !");
        }
    }
}

TEST_F(PendingRowsTest, ANewLineTypedInFullButNotEnteredAtItsLastCellIsAskedAbout) {
    m_workspace.SetShowPageEntry(1);
    for (int i = 1; i <= 6; ++i) AddLine(Format("%d", i), Format("%d", i + 1), 10.0 * i, 5.0);
    AddStation("7", "BKL");
    struct Case {
        int answer;
        bool closes;
        const char* stored;
    } cases[] = {{kAnswerCancel, false, "none"}, {kAnswerNo, true, "none"},
                 {kAnswerYes, true, "7-8 10.0000 20.000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        m_store->DeleteLineBetween("7", "8");
        OpenFieldBook();
        Place(kFBColFrom, 6);
        m_grid.ChoosePopupItem(kChooseBkl);
        m_grid.Type("7\r\r10.0000\r20\r");
        // The page cell shows a proposed page: the line looks complete.
        ASSERT_EQ(m_grid.GetCurrentCol(), kFBColPage);
        ASSERT_NE(CellOf(m_grid, kFBColPage, 6), "");
        m_grid.Click(kFBColFrom, 2);
        ASSERT_EQ(Stored("7", "8"), "none");
        m_messages.m_calls.clear();
        m_messages.m_answers = {c.answer};
        EXPECT_EQ(m_view->QueryClose(), c.closes);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Save changes to row 7 ?"});
        EXPECT_EQ(Stored("7", "8"), c.stored);
        // Asked once: stored, given up or still typed.
        m_messages.m_calls.clear();
        m_messages.m_answers = {kAnswerNo};
        EXPECT_TRUE(m_view->QueryClose());
        EXPECT_EQ(m_messages.m_calls.empty(), c.answer != kAnswerCancel);
    }
    // A row that cannot be stored keeps the window open on it.
    OpenFieldBook();
    Place(kFBColFrom, 7);
    m_grid.Type("8\r9\r45.0000\r");
    m_grid.Click(kFBColFrom, 1);
    m_messages.m_answers = {kAnswerYes};
    EXPECT_FALSE(m_view->QueryClose());
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Save changes to row 8 ?", "Invalid Distance !"}));
    EXPECT_EQ(m_grid.GetCurrentCol(), kFBColDistance);
    EXPECT_EQ(m_grid.GetCurrentRow(), 7);
    // F12 stores the changed stored rows only: the new row waits, untold.
    m_messages.m_calls.clear();
    m_grid.PressKey(kGridKeyF12);
    EXPECT_TRUE(m_messages.Texts().empty());
    // The From a stored row leaves in the next row is no change of the
    // surveyor's; typed again as it stands it is none either.
    OpenFieldBook();
    Place(kFBColFrom, 7);
    m_grid.Type("8\r9\r45\r10\r\r");
    ASSERT_EQ(Stored("8", "9"), "8-9 45.0000 10.000");
    ASSERT_EQ(CellOf(m_grid, kFBColFrom, 8), "9");
    m_grid.Type("9");
    m_messages.m_calls.clear();
    EXPECT_TRUE(m_view->QueryClose());
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// Several rows pending: the question names each of them, the row of a
// cell still open included, since Yes stores them all; the list the hourly
// save names is the same and commits nothing.
TEST_F(PendingRowsTest, TheQuestionNamesEveryPendingRowThatYesStores) {
    m_workspace.SetShowPageEntry(1);
    ObservedLine* first = AddLine("1", "2", 10.0, 5.0);
    AddLine("2", "3", 20.0, 5.0);
    OpenFieldBook();
    // A new line typed in full, left before its page cell for a stored
    // row, waits...
    Place(kFBColFrom, 2);
    m_grid.ChoosePopupItem(kChooseBkl);
    m_grid.Type("3\r\r45.0000\r10\r");
    ASSERT_EQ(m_grid.GetCurrentCol(), kFBColPage);
    m_grid.Click(kFBColBearing, 0);
    ASSERT_EQ(Stored("3", "4"), "none");
    // ...and a stored row's bearing is being typed.
    m_grid.Type("7");
    ASSERT_TRUE(m_grid.IsEditing());
    EXPECT_EQ(m_view->UnstoredRows(), (std::vector<int>{1, 3}));
    // Naming them commits nothing.
    EXPECT_TRUE(m_grid.IsEditing());
    EXPECT_DOUBLE_EQ(first->GetBearing().GetValue(), 10.0);
    m_messages.m_answers = {kAnswerYes};
    EXPECT_TRUE(m_view->QueryClose());
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Save changes to rows 1 and 3 ?"});
    EXPECT_DOUBLE_EQ(first->GetBearing().GetValue(), 7.0);
    EXPECT_EQ(Stored("3", "4"), "3-4 45.0000 10.000");
    EXPECT_TRUE(m_view->UnstoredRows().empty());
    EXPECT_EQ(CGridEntry::SaveChangesQuestion({4}), "Save changes to row 5 ?");
    EXPECT_EQ(CGridEntry::SaveChangesQuestion({0, 1, 8}), "Save changes to rows 1, 2 and 9 ?");
}

// ---- The computed-line grid ----------------------------------------------------------------------

TEST_F(PendingRowsTest, AComputedRowIsStoredWholeOrNotAtAll) {
    ReducedLine* stored = AddComputedLine("3", "4", 20.0, 6.0);
    ASSERT_NE(stored, nullptr);
    FakeGrid grid;
    DataEntryView view(&grid, kEntryModeCompLines);
    m_messages.m_calls.clear();
    grid.GotoCell(kColBearing, 0);
    grid.Type("10,3000\r\rref2\r");
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Invalid Bearing !", "Invalid Bearing !",
                                                            "Invalid Bearing !"}));
    EXPECT_EQ(grid.GetCurrentCol(), kColBearing);
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    EXPECT_DOUBLE_EQ(stored->GetBearing().GetValue(), 20.0);
    EXPECT_EQ(stored->GetFieldBook(), nullptr);
    // A click away, then the reference: the row is checked whole and
    // nothing of it is stored.
    grid.Click(kAkColReference, 0);
    grid.Type("ref2\r");
    EXPECT_EQ(m_messages.Texts().back(), "Invalid Bearing !");
    EXPECT_EQ(grid.GetCurrentCol(), kColBearing);
    EXPECT_EQ(stored->GetFieldBook(), nullptr);
    // The closing Yes keeps the window open on the refused cell; mended,
    // the row goes in whole.
    m_messages.m_calls.clear();
    m_messages.m_answers = {kAnswerYes};
    EXPECT_FALSE(view.QueryClose());
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Save changes to row 1 ?", "Invalid Bearing !"}));
    grid.Type("10.3000\r");
    m_messages.m_answers = {kAnswerYes};
    EXPECT_TRUE(view.QueryClose());
    EXPECT_DOUBLE_EQ(stored->GetBearing().GetValue(), 10.3);
    ASSERT_NE(stored->GetFieldBook(), nullptr);
    EXPECT_EQ(stored->GetFieldBook()->GetName(), "REF2");
}

// ---- The station grid -------------------------------------------------------------------------------

TEST_F(PendingRowsTest, AStationGridListsTheStationsAddedSinceItOpenedWhenActive) {
    AddStation("1", "BKL");
    AddStation("5", "PB", "5", "1");
    CStnEntry& stations = OpenAllStations();
    ASSERT_EQ(stations.LoadedCount(), 2);
    // A mark typed into station 5's row, not yet stored.
    Place(m_stationGrid, stations, kStnColMark, 1);
    m_stationGrid.Type("tkb\r");
    // A line typed in a field book brings station 3.
    OpenFieldBook();
    m_grid.Type("1\r3\r45\r10\r");
    ASSERT_NE(m_store->FindStation("3"), nullptr);
    m_stationView->OnActivated();
    EXPECT_EQ(stations.LoadedCount(), 3);
    EXPECT_EQ(m_stationGrid.GetNumberRows(), 3);
    EXPECT_EQ(CellOf(m_stationGrid, kStnColName, 1), "3");
    // Station 5's row moved down with what was typed in it.
    EXPECT_EQ(CellOf(m_stationGrid, kStnColName, 2), "5");
    EXPECT_EQ(CellOf(m_stationGrid, kStnColMark, 2), "TKB");
    EXPECT_EQ(MarkOf("5"), "PB 5/1");
    m_stationGrid.PressKey(kGridKeyF12);
    EXPECT_EQ(MarkOf("5"), "TKB 5/1");
}

}  // namespace
