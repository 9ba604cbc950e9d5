// The PO-line grid on FakeGrid over a job store: new rows stored as PO
// lines with their CP number, the cell rules, the row check's messages,
// edits under a new key or refused, deletes, printing a selection, Refresh
// and the layout.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "entry/FBEntry.h"
#include "entry/POEntry.h"
#include "entry_grid_fixture.h"
#include "model/POLine.h"
#include "model/Station.h"

namespace {

class POEntryTest : public EntryGridTest {
protected:
    ~POEntryTest() override {
        m_po2.reset();
        m_po.reset();
    }

    // A PO line numbered from the job's counter.
    POLine* AddPOLine(const std::string& from, const std::string& to, double bearing, double distance,
                      const std::string& cp, uint8_t unit = kMetre) {
        auto line = std::make_unique<POLine>();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(distance, unit);
        line->SetKind(kLinePO);
        line->SetNumber(Job().NextLineNumber());
        std::string name = cp;
        line->SetFieldBookByName(name);
        EXPECT_EQ(line->StoreInJob(), kDone);
        return line.release();
    }

    CPOEntry& OpenPO() {
        m_po.reset();
        m_grid.SetNumberRows(0);
        m_po = CPOEntry::Create(m_grid);
        m_messages.m_calls.clear();
        return *m_po;
    }
    // Columns 0-5 of a row joined by "|".
    std::string PORow(int row) const { return Row(row) + "|" + Cell(4, row) + "|" + Cell(5, row); }
    std::string LastCaption() const { return m_messages.m_calls.back().caption; }

    std::unique_ptr<CPOEntry> m_po;
    std::unique_ptr<CPOEntry> m_po2;
    FakeGrid m_grid2;
};

TEST_F(POEntryTest, OpensWithThePOLinesInSixColumnsAndTheColoursOfItsRow) {
    AddLine("1", "2", 10.0, 5.0);  // observed: not shown
    POLine* second = AddPOLine("5", "6", 30.0, 7.0, "CP2");
    POLine* first = AddPOLine("3", "4", 20.0, 6.0, "CP1");
    // Listed by number, whatever the keys.
    first->SetNumber(1);
    second->SetNumber(9);
    m_workspace.SetGridColour(0, 3, 0, 0x112233);
    m_workspace.SetGridColour(1, 3, 2, 0x445566);
    m_workspace.SetGridColour(0, 3, 9, 0x778899);
    OpenPO();
    EXPECT_EQ(m_po->LoadedCount(), 2);
    EXPECT_EQ(PORow(0), "3|4| 20.0000|6.000|CP1|1");
    EXPECT_EQ(PORow(1), "5|6| 30.0000|7.000|CP2|9");
    EXPECT_EQ(m_grid.GetNumberRows(), 30);
    EXPECT_EQ(m_grid.GetNumberCols(), 6);
    const char* headings[] = {"Dari", "Ke", "Bering", "Jarak", "CP Number", "Line ID"};
    const int widths[] = {60, 60, 80, 80, 80, 0};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(m_grid.CellForShow(c, -1).m_text, headings[c]);
        EXPECT_EQ(m_grid.GetColWidth(c), widths[c]);
    }
    EXPECT_TRUE(m_grid.IsColHidden(5));
    // The side heading keeps the grid's own width; the others set 30.
    EXPECT_NE(m_grid.SideHeadingWidth(), 30);
    EXPECT_EQ(m_po->GetColour(0), 0x112233u);
    EXPECT_EQ(m_po->GetColour(10 + 2), 0x445566u);
    EXPECT_EQ(m_grid.CellForShow(3, -1).m_backColour, 0x778899u);
    EXPECT_EQ(m_grid.CellForShow(0, 5).m_backColour, 0x112233u);
    EXPECT_EQ(m_po->GetMode(), 0);
    EXPECT_EQ(m_grid.GetCurrentCol(), 0);
    EXPECT_EQ(m_grid.GetCurrentRow(), 0);
}

TEST_F(POEntryTest, ANewRowIsStoredAsAPOLineNamedByItsCpNumberAndTheNextRowStartsAtItsTo) {
    Job().SetLastLineNumber(40);
    OpenPO();
    m_grid.GotoCell(0, 0);
    m_grid.Type("12\r13\r45.3020\r100\rCP1\r");
    ReducedLine* line = m_store->FindLine("12", "13");
    ASSERT_NE(line, nullptr);
    EXPECT_NE(dynamic_cast<POLine*>(line), nullptr);
    EXPECT_EQ(line->GetKind(), kLinePO);
    EXPECT_EQ(line->GetNumber(), 41);
    EXPECT_EQ(Job().GetLastLineNumber(), 41);
    EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 45.302);
    EXPECT_DOUBLE_EQ(line->GetDistance().GetValue(), 100.0);
    ASSERT_NE(line->GetFieldBook(), nullptr);
    EXPECT_EQ(line->GetFieldBook()->GetName(), "CP1");
    EXPECT_EQ(line->GetFieldBook()->GetKind(), kReferenceRecord);
    // The CP number is the reference record's name, not the remark.
    EXPECT_EQ(line->GetRemark(), "");
    EXPECT_EQ(PORow(0), "12|13| 45.3020| 100.000|CP1|41");
    EXPECT_EQ(m_po->LoadedCount(), 1);
    EXPECT_EQ(Cell(0, 1), "13");
    EXPECT_EQ(m_grid.GetCurrentCol(), 0);
    EXPECT_EQ(m_grid.GetCurrentRow(), 1);
    EXPECT_TRUE(m_messages.Texts().empty());

    // The next leg: a distance of 0 is taken here.
    m_grid.Type("\r14\r90.0000\r0\rCP1\r");
    ReducedLine* next = m_store->FindLine("13", "14");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetNumber(), 42);
    EXPECT_EQ(next->GetDistance().GetValue(), 0.0);
    EXPECT_EQ(next->GetFieldBook(), line->GetFieldBook());
}

// An id its row would refuse (no positive number) is told as its cell is
// left, and kept for mending.
TEST_F(POEntryTest, AnIdTheRowWouldRefuseIsToldAtItsCell) {
    OpenPO();
    m_grid.GotoCell(0, 0);
    m_grid.Type("abc\r");
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid From Station ID !"});
    EXPECT_EQ(m_grid.GetCurrentCol(), 0);
    EXPECT_EQ(Cell(0, 0), "abc");
    m_messages.m_calls.clear();
    m_grid.Type("12\r0\r");
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid To Station ID !"});
    EXPECT_EQ(m_grid.GetCurrentCol(), 1);
}

// The PO grid and a field book of the same job agree on what a station id
// is, so a PO line names only stations a field book can book: "45.0001" (a
// bearing typed in the wrong cell) and "12.5" are refused by both, at the
// cell and by the row check, in every region, and "12abc" stands in both.
// The PO grid books numbered stations only: "A1" stands in a field book
// outside region 23 and never here.
TEST_F(POEntryTest, ItsStationIdsAreThoseAFieldBookOfTheJobCanBook) {
    const struct {
        const char* id;
        bool po;
        bool bookOutside23;
        bool book23;
    } cases[] = {{"45.0001", false, false, false}, {"12.5", false, false, false},
                 {"0", false, true, false},        {"A1", false, true, false},
                 {"12abc", true, true, true},      {"7", true, true, true}};
    for (int16_t region : {kRegion21, kRegion22, kRegion23}) {
        m_workspace.SetRegionMode(region);
        std::unique_ptr<CFBEntry> book = CFBEntry::Create(m_grid2, kFBModeEdit);
        OpenPO();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.id) + " in region " + std::to_string(region));
            const bool bookTakes = region == kRegion23 ? c.book23 : c.bookOutside23;
            m_grid.GotoCell(5, 7);
            const std::string po[] = {c.id, "99", "45.3020", "100", "CP1"};
            for (int col = 0; col < 5; ++col) m_grid.QuickSetText(col, 3, po[col]);
            m_messages.m_calls.clear();
            EXPECT_EQ(m_po->ValidateRow(3), c.po ? 1 : 0);
            for (int col : {kFBColFrom, kFBColTo, kFBColBearing, kFBColDistance})
                m_grid2.QuickSetText(col, 0, col == kFBColFrom ? c.id : col == kFBColTo ? "99"
                                                   : col == kFBColBearing ? "45.3020" : "100");
            EXPECT_EQ(book->ValidateRow(0), bookTakes ? 1 : 0);
            EXPECT_TRUE(!c.po || bookTakes);
            // Typed into a new row's From: told as the cell is left.
            m_grid.GotoCell(0, 0);
            m_messages.m_calls.clear();
            m_grid.Type(std::string(c.id) + "\r");
            EXPECT_EQ(m_messages.Texts(),
                      c.po ? std::vector<std::string>{} : std::vector<std::string>{"Invalid From Station ID !"});
            m_grid.QuickSetText(0, 0, "");
            m_grid.QuickSetText(1, 0, "");
        }
        // The row of the report is never stored.
        m_grid.GotoCell(0, 0);
        m_grid.Type("45.0001\r12abc\r45.3020\r100\rCP1\r");
        EXPECT_EQ(m_store->FindLine("45.0001", "12abc"), nullptr);
        m_po.reset();
        book.reset();
    }
}

TEST_F(POEntryTest, CellRulesTellBadValuesAndCarryTheLastDistanceAndCpNumberDown) {
    OpenPO();
    m_grid.GotoCell(0, 0);
    m_grid.Type("12\r13\r45.3020\r100\rCP1\r");
    ASSERT_EQ(m_grid.GetCurrentRow(), 1);

    // 60 minutes is no bearing: told, kept as typed, the cursor stays.
    m_grid.Type("\r14\r45.6020\r");
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Bearing !"});
    EXPECT_EQ(LastCaption(), "Warning");
    EXPECT_EQ(Cell(2, 1), "45.6020");
    EXPECT_EQ(m_grid.GetCurrentCol(), 2);

    // An empty distance takes the last one and the cursor stays on it.
    m_grid.Type("10.1000\r\r");
    EXPECT_EQ(Cell(3, 1), "100.000");
    EXPECT_EQ(m_grid.GetCurrentCol(), 3);

    // Every bad distance is told and keeps its text.
    m_grid.QuickSetText(3, 1, "");
    m_grid.Type("-5\r");
    EXPECT_EQ(m_messages.Texts().back(), "Invalid Distance !");
    const size_t told = m_messages.Texts().size();
    m_grid.Type("abc\r");
    EXPECT_EQ(m_messages.Texts().size(), told + 1);
    EXPECT_EQ(Cell(3, 1), "abc");
    EXPECT_EQ(m_grid.GetCurrentCol(), 3);
    m_grid.Type("12\r");
    EXPECT_EQ(m_grid.GetCurrentCol(), 4);

    // Eleven characters are refused and the last CP number comes back.
    m_grid.Type("CP123456789\r");
    EXPECT_EQ(m_messages.Texts().back(), "CP Number cannot have more than 10 charecters !");
    EXPECT_EQ(LastCaption(), "Warning");
    EXPECT_EQ(Cell(4, 1), "CP1");
    EXPECT_EQ(m_grid.GetCurrentCol(), 4);
    EXPECT_EQ(m_store->FindLine("13", "14"), nullptr);

    // Distances show as loaded ("%.3lf") and as typed ("%8.3lf").
    EXPECT_EQ(Cell(3, 1), "  12.000");
    EXPECT_EQ(Cell(3, 0), " 100.000");
    m_grid.Type("\r");
    EXPECT_EQ(m_grid.GetCurrentRow(), 2);
    ASSERT_NE(m_store->FindLine("13", "14"), nullptr);
    m_po->Refresh();
    EXPECT_EQ(Cell(3, 1), "12.000");
}

// A bad bearing or distance typed again, or left again unchanged, is told
// each time and keeps its text; nothing takes its place.
TEST_F(POEntryTest, EveryBadValueIsToldAndKeepsItsText) {
    struct Case {
        const char* keys;
        int col;
        const char* cell;
        const char* message;
    } cases[] = {
        {"12\r13\r45\r-5\r-6\r\r", 3, "-6", "Invalid Distance !"},
        {"12\r13\r45.6020\r45.7\r\r", 2, "45.7", "Invalid Bearing !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        OpenPO();
        m_grid.GotoCell(0, 0);
        m_grid.Type(c.keys);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>(3, c.message));
        EXPECT_EQ(Cell(c.col, 0), c.cell);
        EXPECT_EQ(m_grid.GetCurrentCol(), c.col);
        EXPECT_EQ(m_grid.GetCurrentRow(), 0);
        EXPECT_EQ(m_store->FindLine("12", "13"), nullptr);
    }
}

TEST_F(POEntryTest, TheRowCheckTellsEachFaultWithItsCaptionAndCell) {
    struct Case {
        const char* from;
        const char* to;
        const char* bearing;
        const char* distance;
        const char* cp;
        const char* text;
        const char* caption;
        int col;
    };
    const Case cases[] = {
        {"A1", "13", "45.3020", "100", "CP1", "Invalid From Station ID !", "Warning", 0},
        {"0", "13", "45.3020", "100", "CP1", "Invalid From Station ID !", "Warning", 0},
        {"12", "B", "45.3020", "100", "CP1", "Invalid To Station ID !", "Warning", 1},
        {"12", "12", "45.3020", "100", "CP1", "Cannot have same From & To Stn !", "Warning", 0},
        {"a1", "A1", "45.3020", "100", "CP1", "Invalid From Station ID !", "Warning", 0},
        // The job files both ends trimmed: one station.
        {"12 ", "12", "45.3020", "100", "CP1", "Cannot have same From & To Stn !", "Warning", 0},
        {"12", "13", "45.6020", "100", "CP1", "Invalid Bearing !", "Warning", 2},
        {"12", "13", "", "100", "CP1", "Invalid Bearing !", "Warning", 2},
        {"12", "13", "45.3020", "-1", "CP1", "Invalid Distance !", "Warning", 3},
        {"12", "13", "45.3020", "x", "CP1", "Invalid Distance !", "Warning", 3},
        {"12", "13", "45.3020", "100", "CP123456789", "CP Number cannot have more than 10 charecters !",
         "Warning", 4},
        // The line files would read the part after a "/" as a page.
        {"12", "13", "45.3020", "100", "CP/7",
         "The CP number \"CP/7\" holds a \"/\" : the line files write the page after a \"/\", and "
         "would read it back as another book and page !",
         "Warning", 4},
    };
    OpenPO();
    for (const Case& c : cases) {
        // Away first: leaving a cell commits it.
        m_grid.GotoCell(5, 7);
        m_messages.m_calls.clear();
        const std::string cells[] = {c.from, c.to, c.bearing, c.distance, c.cp};
        for (int col = 0; col < 5; ++col) m_grid.QuickSetText(col, 3, cells[col]);
        EXPECT_EQ(m_po->ValidateRow(3), 0) << c.text;
        ASSERT_EQ(m_messages.Texts(), std::vector<std::string>{c.text}) << c.from << c.to;
        EXPECT_EQ(m_messages.m_calls[0].caption, c.caption) << c.text;
        EXPECT_EQ(m_grid.GetCurrentCol(), c.col) << c.text;
        EXPECT_EQ(m_grid.GetCurrentRow(), 3) << c.text;
    }
    // A row past the grid cannot be read; an empty From is no row.
    m_messages.m_calls.clear();
    EXPECT_EQ(m_po->ValidateRow(500), 0);
    ASSERT_EQ(m_messages.Texts(), std::vector<std::string>{"Enter From Stn again !"});
    EXPECT_EQ(m_messages.m_calls[0].caption, "Error");
    m_messages.m_calls.clear();
    m_grid.QuickSetText(0, 3, "");
    EXPECT_EQ(m_po->ValidateRow(3), 0);
    EXPECT_TRUE(m_messages.Texts().empty());
    // A good row, ids as typed.
    const std::string good[] = {"12A", "13", "45.3020", "0", "CP1"};
    for (int col = 0; col < 5; ++col) m_grid.QuickSetText(col, 3, good[col]);
    EXPECT_EQ(m_po->ValidateRow(3), 1);
    EXPECT_EQ(m_po->GetCpNumber(), "CP1");
}

TEST_F(POEntryTest, AnEditedRowMovesItsLineToTheNewPairOrIsRefusedAgainstAMeasuredLine) {
    AddLine("30", "33", 10.0, 5.0);  // measured
    POLine* line = AddPOLine("30", "31", 20.0, 6.0, "CP1");
    OpenPO();
    // To 32: filed under 30-32, 30-31 gone, the CP number taken.
    m_grid.QuickSetText(1, 0, "32");
    m_grid.GotoCell(4, 0);
    m_grid.Type("cp2\r");
    EXPECT_EQ(m_store->FindLine("30", "31"), nullptr);
    EXPECT_EQ(m_store->FindLine("30", "32"), line);
    EXPECT_EQ(m_store->FindLineByNumber(line->GetNumber()), line);
    EXPECT_EQ(line->GetKind(), kLinePO);
    EXPECT_EQ(line->GetFieldBook()->GetName(), "cp2");
    EXPECT_EQ(m_grid.GetCurrentRow(), 1);

    // To 33: a measured line joins 30 and 33, so the line keeps 30-32 and
    // its CP number.
    m_messages.m_calls.clear();
    m_grid.QuickSetText(1, 0, "33");
    m_grid.QuickSetText(4, 0, "CP3");
    m_grid.GotoCell(4, 0);
    m_grid.Type("\r");
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"Identical Line Found ! Second Instance Will be Ignored"});
    EXPECT_EQ(m_store->FindLine("30", "32"), line);
    EXPECT_EQ(line->GetToName(), "32");
    EXPECT_EQ(line->GetFieldBook()->GetName(), "cp2");
    EXPECT_EQ(m_store->FindLine("30", "33")->GetKind(), kLineObserved);
    EXPECT_EQ(m_grid.GetCurrentCol(), 0);
    EXPECT_EQ(m_grid.GetCurrentRow(), 0);

    // A new row against the measured line is refused the same way and
    // stays in the grid unstored, with the cursor on its From.
    m_messages.m_calls.clear();
    m_grid.GotoCell(0, 1);
    m_grid.Type("33\r30\r10.0000\r5\rCP4\r");
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"Identical Line Found ! Second Instance Will be Ignored"});
    EXPECT_EQ(m_po->LoadedCount(), 1);
    EXPECT_EQ(Cell(5, 1), "");
    EXPECT_EQ(m_grid.GetCurrentCol(), 0);
    EXPECT_EQ(m_grid.GetCurrentRow(), 1);
}

TEST_F(POEntryTest, UnchangedValuesKeepTheirDigitsAndUnitWhenOnlyTheCpNumberChanges) {
    POLine* line = AddPOLine("3", "4", 20.00004, 10.0, "CP1", kFeet);
    OpenPO();
    m_grid.GotoCell(4, 0);
    m_grid.Type("CP9\r");
    EXPECT_EQ(line->GetFieldBook()->GetName(), "CP9");
    EXPECT_EQ(line->GetBearing().GetValue(), 20.00004);
    EXPECT_EQ(line->GetDistance().GetUnit(), kFeet);
    // Committing the same row again changes nothing: it matches its line.
    EXPECT_EQ(m_po->ValidateRow(0), 1);
    EXPECT_EQ(m_po->RowMatchesLine(*line), 1);
}

TEST_F(POEntryTest, ABlankPaddedIdFilesOnTheExistingStation) {
    auto station = std::make_unique<Station>("12");
    station->SetCoordinates(1000.0, 2000.0);
    Station* existing = station.get();
    m_store->AddStation(station.release());
    OpenPO();
    m_grid.GotoCell(0, 0);
    m_grid.Type("12 \r13\r10.0000\r4\rCP1\r");
    ReducedLine* line = m_store->FindLine("12", "13");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetFromStation(), existing);
}

TEST_F(POEntryTest, DeleteRemovesTheGridRowAndTheLineOrTellsAnUnknownNumber) {
    POLine* line = AddPOLine("3", "4", 20.0, 6.0, "CP1");
    AddPOLine("5", "6", 30.0, 7.0, "CP1");
    OpenPO();
    const int rows = m_grid.GetNumberRows();
    m_po->m_pickedRow = 0;
    m_po->DeleteSelectedRow();
    EXPECT_EQ(m_store->FindLine("3", "4"), nullptr);
    EXPECT_EQ(line->GetKind(), kLineNotValid);
    EXPECT_EQ(m_store->GetDeletedLineCount(), 1u);
    EXPECT_EQ(m_frame.m_panes[0], "Line Deleted");
    EXPECT_EQ(m_po->LoadedCount(), 1);
    EXPECT_EQ(m_grid.GetNumberRows(), rows - 1);
    EXPECT_EQ(Cell(0, 0), "5");
    // The row that moved up is not deleted by a second Delete.
    EXPECT_EQ(m_po->GetPickedRow(), -2);
    m_po->DeleteSelectedRow();
    EXPECT_EQ(m_po->LoadedCount(), 1);

    m_grid.QuickSetText(5, 0, "77");
    m_po->m_pickedRow = 0;
    m_po->DeleteSelectedRow();
    ASSERT_EQ(m_messages.Texts(), std::vector<std::string>{"Line Not Found"});
    EXPECT_EQ(LastCaption(), "Note");
    EXPECT_EQ(m_grid.GetNumberRows(), rows - 2);
    EXPECT_NE(m_store->FindLine("5", "6"), nullptr);
}

// No edit in one window brings back a line deleted in another: the update
// is refused with a word and the row goes.
TEST_F(POEntryTest, ALineDeletedInOneWindowStaysDeletedThroughAnUpdateInAnother) {
    POLine* line = AddPOLine("3", "4", 20.0, 6.0, "CP1");
    OpenPO();
    m_po2 = CPOEntry::Create(m_grid2);
    m_po2->m_pickedRow = 0;
    m_po2->DeleteSelectedRow();
    EXPECT_EQ(m_store->GetDeletedLineCount(), 1u);
    m_messages.m_calls.clear();
    m_grid.QuickSetText(3, 0, "7");
    m_po->UpdateLines();
    EXPECT_EQ(m_store->FindLine("3", "4"), nullptr);
    EXPECT_DOUBLE_EQ(line->GetDistance().GetValue(), 6.0);
    EXPECT_EQ(m_store->GetDeletedLineCount(), 1u);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Line Not Found"});
    EXPECT_EQ(m_po->LoadedCount(), 0);
    m_po2.reset();
    m_po.reset();
    m_store.reset();
    SetMapObj(nullptr);
}

TEST_F(POEntryTest, AFeetJobStoresTheDistanceInFeetAndShowsItAsTyped) {
    Job().SetDistanceUnit(kFeet);
    OpenPO();
    m_grid.GotoCell(0, 0);
    m_grid.Type("12\r13\r45.3020\r100\rCP1\r");
    ReducedLine* line = m_store->FindLine("12", "13");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetDistance().GetUnit(), kFeet);
    m_po->Refresh();
    EXPECT_EQ(Cell(3, 0), "100.000");
}

TEST_F(POEntryTest, RefreshListsByNumberAndAToHeadingDoubleClickSortsByToThenFrom) {
    AddPOLine("9", "20", 10.0, 1.0, "A");
    AddPOLine("3", "10", 20.0, 2.0, "B");
    AddPOLine("7", "10", 30.0, 3.0, "C");
    OpenPO();
    EXPECT_EQ(Cell(0, 0) + Cell(0, 1) + Cell(0, 2), "937");
    m_grid.QuickSetText(4, 3, "typed");
    m_grid.HeadingDoubleClick(1);
    EXPECT_EQ(Row(0), "3|10| 20.0000|2.000");
    EXPECT_EQ(Row(1), "7|10| 30.0000|3.000");
    EXPECT_EQ(Row(2), "9|20| 10.0000|1.000");
    EXPECT_EQ(m_frame.m_panes[0], "Lines sorted !");
    // Rows after the lines lose all but From.
    EXPECT_EQ(Cell(4, 3), "");
}

TEST_F(POEntryTest, RefreshWithOneOrNoLineEndsOnTheFirstRowAndKeepsTypedRows) {
    for (int lines : {0, 1}) {
        m_store->DeleteAllLines();
        if (lines == 1) AddPOLine("3", "4", 20.0, 6.0, "CP1");
        OpenPO();
        m_grid.QuickSetText(0, 5, "typed");
        m_grid.GotoCell(4, 8);
        m_po->Refresh();
        EXPECT_EQ(m_grid.GetCurrentCol(), 0) << lines;
        EXPECT_EQ(m_grid.GetCurrentRow(), 0) << lines;
        EXPECT_EQ(Cell(0, 5), "typed") << lines;
        EXPECT_TRUE(m_messages.Texts().empty()) << lines;
    }
}

TEST_F(POEntryTest, ASelectionPrintPastRowZeroKeepsTheEndOfTheSelection) {
    for (int i = 0; i < 10; ++i) AddPOLine(std::to_string(100 + i), std::to_string(200 + i), 10.0, 1.0, "CP");
    OpenPO();
    m_print.m_choice = kPrintSelection;
    m_po->m_askRows = [](int& from, int& to) {
        from = 6;
        to = 50;
        return true;
    };
    m_po->PrintLines();
    ASSERT_EQ(m_print.m_jobs.size(), 1u);
    const GridPrintPage& page = m_print.m_jobs[0].front();
    EXPECT_EQ(page.m_firstRow, 6);
    // Rows 6 to 9 hold lines: none is dropped.
    ASSERT_GE(page.m_rows.size(), 4u);
    EXPECT_EQ(page.m_rows[3][0], "109");
    // Columns 0 to 4 show; the line number stays hidden.
    EXPECT_EQ(page.m_topHeadings.size(), 5u);
    EXPECT_EQ(m_frame.m_panes[0], "Lines Printed !");
}

TEST_F(POEntryTest, NoMarkPopupAndNoFieldBookChangeInThisLayout) {
    AddPOLine("3", "4", 20.0, 6.0, "CP1");
    OpenPO();
    for (int col : {1, 4}) {
        m_grid.ChoosePopupItem(1020);
        m_grid.RightClick(col, 0);
    }
    EXPECT_TRUE(m_grid.PopupsShown().empty());
    EXPECT_EQ(Cell(1, 0), "4");
    EXPECT_EQ(Cell(4, 0), "CP1");
    m_po->ChangeFieldBookNumber();
    EXPECT_EQ(m_dialogs.m_changeCalls, 0);
}

TEST_F(POEntryTest, UpdateStoresTheStoredRowsAndStopsAtTheFirstBadOne) {
    POLine* first = AddPOLine("3", "4", 20.0, 6.0, "CP1");
    POLine* second = AddPOLine("5", "6", 30.0, 7.0, "CP1");
    POLine* third = AddPOLine("7", "8", 40.0, 8.0, "CP1");
    OpenPO();
    m_grid.QuickSetText(3, 0, "9");
    m_grid.QuickSetText(2, 1, "400");
    m_grid.QuickSetText(3, 2, "11");
    m_grid.PressKey(kGridKeyF12);
    EXPECT_EQ(first->GetDistance().GetValue(), 9.0);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Bearing !"});
    EXPECT_EQ(second->GetBearing().GetValue(), 30.0);
    EXPECT_EQ(third->GetDistance().GetValue(), 8.0);
}

TEST_F(POEntryTest, ClicksArrowsAndMovesPastTheBottomFollowTheGridsOwnRules) {
    AddPOLine("3", "4", 20.0, 6.0, "CP1");
    OpenPO();
    // A bearing left by a click is not checked; a CP number left by a
    // click commits its row.
    m_grid.GotoCell(2, 1);
    m_grid.Type("45.6020");
    m_grid.Click(0, 5);
    EXPECT_TRUE(m_messages.Texts().empty());
    const std::string row[] = {"5", "6", "10.0000", "7"};
    for (int col = 0; col < 4; ++col) m_grid.QuickSetText(col, 1, row[col]);
    m_grid.Click(4, 1);
    m_grid.Type("CP2");
    m_grid.Click(0, 9);
    ASSERT_NE(m_store->FindLine("5", "6"), nullptr);
    EXPECT_EQ(Cell(0, 2), "6");

    // An arrow into the hidden line number goes on to the next row.
    m_grid.GotoCell(4, 0);
    m_grid.PressKey(kGridKeyRight);
    EXPECT_EQ(m_grid.GetCurrentCol(), 0);
    EXPECT_EQ(m_grid.GetCurrentRow(), 1);

    // The grid grows while it has at most two rows beyond its lines.
    m_store->DeleteAllLines();
    for (int i = 0; i < 31; ++i) AddPOLine(std::to_string(100 + i), std::to_string(200 + i), 10.0, 1.0, "CP");
    OpenPO();
    ASSERT_EQ(m_grid.GetNumberRows(), 32);
    m_grid.QuickSetText(2, 31, "typed");
    m_grid.GotoCell(0, 31);
    m_grid.PressKey(kGridKeyDown);
    EXPECT_EQ(m_grid.GetNumberRows(), 33);
    EXPECT_EQ(Cell(2, 31), "");
    m_grid.GotoCell(0, 32);
    m_grid.PressKey(kGridKeyDown);
    EXPECT_EQ(m_grid.GetNumberRows(), 34);
    m_grid.GotoCell(0, 33);
    m_grid.PressKey(kGridKeyDown);
    EXPECT_EQ(m_grid.GetNumberRows(), 34);
}

}  // namespace
