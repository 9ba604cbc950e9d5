// The AK-line and computed-line grids on FakeGrid over a job store: the
// proposal from a stored line, new AK lines and their references, updates,
// deletes, the computed-line row store with its status texts, and a line
// both windows hold.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entry/AkLineEntry.h"
#include "entry_grid_fixture.h"
#include "model/Marker.h"
#include "model/Station.h"
#include "platform/Format.h"

namespace {

// Drives two entry objects against fakes: an AK-line entry on the inherited m_grid and a
// computed-line entry on m_compGrid, both over the one job in m_store. Tests file lines first and
// open an entry afterwards, because an entry lists the lines it finds when it is created. They
// then type into the grid and compare the cells, the messages in m_messages, the panes in m_frame
// and the line objects themselves.
class AkLineEntryTest : public EntryGridTest {
protected:
    // The entries go first, while m_compGrid and everything the base class owns, m_grid and the
    // store included, still exist.
    ~AkLineEntryTest() override {
        m_comp.reset();
        m_ak.reset();
    }

    // A line of `kind` numbered from the job's counter, without a field book.
    ReducedLine* AddRefLine(const std::string& from, const std::string& to, double bearing,
                            double distance, uint8_t kind, const std::string& reference = "") {
        auto line = std::make_unique<ReducedLine>();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(distance, kMetre);
        line->SetKind(kind);
        line->SetNumber(Job().NextLineNumber());
        // An empty name leaves the line without a field book: the computed-row test expects a null
        // book on a line made this way.
        std::string name = reference;
        line->SetFieldBookByName(name);
        // From here the store owns the line. The pointer returned is only for looking at it, and
        // it stays readable after a delete because the store keeps deleted lines.
        EXPECT_EQ(line->StoreInJob(), kDone);
        return line.release();
    }

    // When an entry is already open, the new one is created on its grid before the assignment
    // destroys the old one. Tests that need a clean start therefore reset m_ak and empty the grid
    // first.
    CAkLineEntry& OpenAk(FakeGrid& grid) {
        m_ak = CAkLineEntry::Create(grid);
        return *m_ak;
    }
    CCompLineEntry& OpenComp(FakeGrid& grid) {
        m_comp = CCompLineEntry::Create(grid);
        return *m_comp;
    }
    static std::string CellOf(const FakeGrid& grid, int col, int row) {
        std::string text;
        grid.GetCellText(col, row, text);
        return text;
    }

    // Declared ahead of the entries so that it is destroyed after them, members being destroyed in
    // reverse order.
    FakeGrid m_compGrid;
    std::unique_ptr<CAkLineEntry> m_ak;
    std::unique_ptr<CCompLineEntry> m_comp;
};

TEST_F(AkLineEntryTest, EachGridListsItsLinesInSixColumnsWithTheLineNumberHidden) {
    // Of the five lines, the AK grid takes the AK and the adopted one, which makes 2. The computed
    // grid takes those two and the direct computed one, which makes 3. The kLinePO line counts in
    // neither.
    AddLine("1", "2", 10.0, 5.0);                        // observed: the computed grid skips it
    ReducedLine* ak = AddRefLine("3", "4", 20.0, 6.0, kLineAk, "R1");
    ReducedLine* adopted = AddRefLine("5", "6", 30.0, 7.0, kLineAdopted);
    ReducedLine* direct = AddRefLine("7", "8", 40.0, 8.0, kLineDirectComputed);
    AddRefLine("9", "10", 50.0, 9.0, kLinePO);
    OpenAk(m_grid);
    EXPECT_EQ(m_ak->LoadedCount(), 2);
    EXPECT_EQ(m_ak->GetMode(), 6);
    // Row joins the first four cells. A loaded bearing is padded to eight characters with four
    // decimals, while a loaded distance has three decimals and no padding, unlike the padded
    // distance a proposal writes.
    EXPECT_EQ(Row(0) + "|" + Cell(4, 0) + "|" + Cell(5, 0),
              "3|4| 20.0000|6.000|R1|" + std::to_string(ak->GetNumber()));
    EXPECT_EQ(Cell(5, 1), std::to_string(adopted->GetNumber()));
    const char* headings[] = {"Dari", "Ke", "Bering", "Jarak", "Rujukan", "Line ID"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(m_grid.CellForShow(c, -1).m_text, headings[c]);
    EXPECT_TRUE(m_grid.IsColHidden(5));
    EXPECT_EQ(m_grid.GetColWidth(4), 80);

    OpenComp(m_compGrid);
    EXPECT_EQ(m_comp->LoadedCount(), 3);
    EXPECT_EQ(m_comp->GetMode(), 7);
    EXPECT_EQ(CellOf(m_compGrid, 5, 2), std::to_string(direct->GetNumber()));
    EXPECT_EQ(m_compGrid.GetColWidth(0), 70);
    EXPECT_EQ(m_compGrid.GetColWidth(4), 100);
}

TEST_F(AkLineEntryTest, ReadOnlyColumnsRefuseEditing) {
    AddRefLine("3", "4", 20.0, 6.0, kLineAk);
    OpenAk(m_grid);
    OpenComp(m_compGrid);
    struct Case {
        FakeGrid* grid;
        int col;
        bool editable;
    };
    // The computed grid locks both station ids, so a line's key cannot be changed there, while the
    // AK grid leaves them open. The line number in column 5 is locked in both.
    const Case cases[] = {{&m_grid, 0, true},      {&m_grid, 4, true},      {&m_grid, 5, false},
                          {&m_compGrid, 0, false}, {&m_compGrid, 1, false}, {&m_compGrid, 2, true},
                          {&m_compGrid, 4, true},  {&m_compGrid, 5, false}};
    for (const Case& c : cases) {
        // Row 0 holds a loaded line and row 20 lies far below it, so the rule is shown to belong
        // to the column and not to rows that have a line.
        for (int row : {0, 20}) {
            GridCell cell;
            c.grid->GetCell(c.col, row, cell);
            EXPECT_EQ(cell.m_readOnly, !c.editable) << c.col << " row " << row;
            EXPECT_EQ(c.grid->CellForShow(c.col, row).m_readOnly, !c.editable);
            // A hidden column is checked by its read-only flags alone, without sending the cursor
            // there.
            if (c.grid->IsColHidden(c.col)) continue;
            c.grid->GotoCell(c.col, row);
            EXPECT_EQ(c.grid->StartEdit('1') == kDone, c.editable) << c.col << " row " << row;
            // Escape drops the "1" that StartEdit put in, so the next GotoCell does not leave a
            // changed cell behind.
            c.grid->PressKey(kGridKeyEscape);
        }
    }
}

TEST_F(AkLineEntryTest, FromAndToOfAStoredLineProposeItsValuesEitherWay) {
    AddLine("11", "10", 45.3, 12.345);
    AddLine("20", "21", 100.1520, 7.5);
    OpenAk(m_grid);
    struct Case {
        const char* from;
        const char* to;
        const char* bearing;
        const char* distance;
    };
    const Case cases[] = {{"10", "11", "225.3000", "  12.345"},
                          {"20", "21", "100.1520", "   7.500"},
                          {"21", "20", "280.1520", "   7.500"},
                          {"30", "31", "", ""}};
    for (const Case& c : cases) {
        // Each case needs an empty row 0. The old entry is closed and the rows are dropped,
        // otherwise the ids and the proposal of the case before would still stand in the cells.
        m_ak.reset();
        m_grid.SetNumberRows(0);
        OpenAk(m_grid);
        m_grid.GotoCell(0, 0);
        m_grid.Type(std::string(c.from) + "\r" + c.to + "\r");
        EXPECT_EQ(TrimmedText(Cell(2, 0)), c.bearing) << c.from << "-" << c.to;
        EXPECT_EQ(Cell(3, 0), c.distance) << c.from << "-" << c.to;
    }
    // A distance already typed stays.
    m_ak.reset();
    m_grid.SetNumberRows(0);
    OpenAk(m_grid);
    // The distance is in place before the ids are typed, so the proposal finds the cell filled. It
    // then writes the bearing alone.
    m_grid.QuickSetText(3, 0, "9");
    m_grid.GotoCell(0, 0);
    m_grid.Type("10\r11\r");
    EXPECT_EQ(TrimmedText(Cell(2, 0)), "225.3000");
    EXPECT_EQ(Cell(3, 0), "9");
}

TEST_F(AkLineEntryTest, ANewRowBecomesAnAkLineWithAReferenceRecordAndTheReferenceCarriesDown) {
    // With the counter at 40 the first line filed must get 41. The number is then expected in
    // three places: on the line, in the job's counter and in the hidden cell of the row.
    Job().SetLastLineNumber(40);
    OpenAk(m_grid);
    m_grid.GotoCell(0, 0);
    // Ids with "." and a distance of 0 are taken here.
    m_grid.Type("20.1\r21\r45.3020\r0\rref\r");
    ReducedLine* line = m_store->FindLine("20.1", "21");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetKind(), kLineAk);
    EXPECT_EQ(line->GetNumber(), 41);
    EXPECT_EQ(Job().GetLastLineNumber(), 41);
    EXPECT_EQ(line->GetDistance().GetValue(), 0.0);
    ASSERT_NE(line->GetFieldBook(), nullptr);
    EXPECT_EQ(line->GetFieldBook()->GetName(), "ref");
    EXPECT_EQ(line->GetFieldBook()->GetKind(), kReferenceRecord);
    EXPECT_EQ(Cell(5, 0), "41");
    EXPECT_EQ(m_ak->LoadedCount(), 1);
    // The next row starts at the To typed; its empty reference cell takes
    // the last reference on the first Enter, and commits on the second.
    EXPECT_EQ(Cell(0, 1), "21");
    EXPECT_EQ(m_grid.GetCurrentCol(), 0);
    EXPECT_EQ(m_grid.GetCurrentRow(), 1);
    // The first Enter accepts the proposed "21". Then 22, the bearing and the distance each take
    // one Enter, and the last Enter falls on the empty reference, where it only fills in "ref".
    // That is why 21-22 is not in the store until the next Enter.
    m_grid.Type("\r22\r10.0000\r5\r\r");
    EXPECT_EQ(Cell(4, 1), "ref");
    EXPECT_EQ(m_store->FindLine("21", "22"), nullptr);
    m_grid.Type("\r");
    ASSERT_NE(m_store->FindLine("21", "22"), nullptr);
    // Comparing pointers shows that both lines share one reference record: the name carried down
    // finds the existing book and does not create a second one.
    EXPECT_EQ(m_store->FindLine("21", "22")->GetFieldBook(), line->GetFieldBook());
}

// The job keeps a reference of 10 characters: a longer one is refused with
// the limit, on a new row, on a stored row with Update and in the
// computed-line grid, and no cut reference reaches the job's books.
// A reference with a "/" would come back from the line files as another
// reference and a page: refused where it is typed, nothing filed.
TEST_F(AkLineEntryTest, AReferenceWithASlashIsRefused) {
    OpenAk(m_grid);
    m_grid.GotoCell(0, 0);
    // The ids, bearing and distance are all acceptable, so the slash alone can stop this row.
    m_grid.Type("20\r21\r45.3020\r12\rR/2\r");
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"The reference \"R/2\" holds a \"/\" : the line files write "
                                       "the page after a \"/\", and would read it back as another "
                                       "book and page !"});
    EXPECT_EQ(m_store->FindLine("20", "21"), nullptr);
    EXPECT_EQ(m_store->FindFieldBook("R/2"), nullptr);
    EXPECT_EQ(m_grid.GetCurrentCol(), 4);
}

TEST_F(AkLineEntryTest, AReferenceLongerThanTheJobKeepsIsRefused) {
    const char* tooLong = "REF-1234567";  // 11 characters
    const std::vector<std::string> told{"Reference cannot have more than 10 characters !"};
    OpenAk(m_grid);
    m_grid.GotoCell(0, 0);
    m_grid.Type(std::string("20\r21\r45.3020\r12\r") + tooLong + "\r");
    EXPECT_EQ(m_messages.Texts(), told);
    EXPECT_EQ(m_messages.m_calls.front().caption, "Warning");
    EXPECT_EQ(m_store->FindLine("20", "21"), nullptr);
    // "REF-123456" is the first ten characters of the text typed. A book under that name would
    // mean the reference had been cut and filed instead of refused.
    EXPECT_EQ(m_store->FindFieldBook("REF-123456"), nullptr);
    EXPECT_EQ(Cell(4, 0), tooLong);
    EXPECT_EQ(m_grid.GetCurrentCol(), 4);
    // Ten characters, blanks around them aside, are kept whole.
    m_grid.Type(" REF-123456 \r");
    // The text typed has 12 characters with its blanks, so the length must be measured after
    // trimming: 10 characters pass.
    ASSERT_NE(m_store->FindLine("20", "21"), nullptr);
    EXPECT_EQ(m_store->FindLine("20", "21")->GetFieldBook()->GetName(), "REF-123456");

    // A stored row, then Update.
    ReducedLine* ak = AddRefLine("3", "4", 20.0, 6.0, kLineAk, "R1");
    OpenAk(m_grid);
    m_messages.m_calls.clear();
    m_grid.QuickSetText(4, 1, tooLong);
    m_ak->UpdateLines();
    EXPECT_EQ(m_messages.Texts(), told);
    EXPECT_EQ(ak->GetFieldBook()->GetName(), "R1");

    // The computed-line grid.
    ReducedLine* direct = AddRefLine("7", "8", 40.0, 8.0, kLineDirectComputed, "D1");
    OpenComp(m_compGrid);
    m_messages.m_calls.clear();
    m_compGrid.GotoCell(4, 0);
    m_compGrid.Type(std::string(tooLong) + "\r");
    EXPECT_EQ(m_messages.Texts(), told);
    EXPECT_EQ(direct->GetFieldBook()->GetName(), "D1");
    EXPECT_EQ(m_store->FindFieldBook("REF-123456")->GetName(), "REF-123456");
    EXPECT_EQ(m_compGrid.GetCurrentCol(), 4);
    EXPECT_EQ(m_compGrid.GetCurrentRow(), 0);
}

TEST_F(AkLineEntryTest, BadCellsAreToldEachTimeAndKeepTheirText) {
    OpenAk(m_grid);
    m_grid.GotoCell(2, 0);
    // 45.7000 reads as 45 degrees 70 minutes, and minutes must stay below 60.
    m_grid.Type("45.7000\r");
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Bearing !"});
    EXPECT_EQ(m_grid.GetCurrentCol(), 2);
    // An Enter with nothing new typed checks the cell again, so the same text is refused a second
    // time and the cursor still cannot pass.
    m_grid.Type("\r");
    EXPECT_EQ(m_messages.Texts().size(), 2u);
    EXPECT_EQ(Cell(2, 0), "45.7000");
    // Mended, it leads on to the distance.
    m_grid.Type("45.3000\r");
    EXPECT_EQ(m_grid.GetCurrentCol(), 3);
    // The two Enters give one refusal each, which brings the two bearing messages to four in all.
    m_grid.Type("-4\r\r");
    EXPECT_EQ(m_messages.Texts().back(), "Invalid Distance !");
    EXPECT_EQ(m_messages.Texts().size(), 4u);
    EXPECT_EQ(Cell(3, 0), "-4");
    EXPECT_EQ(m_grid.GetCurrentCol(), 3);
}

// Ids are taken as typed here ("." allowed), yet one with no positive
// number is told as its cell is left, as its row would be.
TEST_F(AkLineEntryTest, AnIdTheRowWouldRefuseIsToldAtItsCell) {
    // An id passes when it begins with a positive number: "12.5" and "7A" do, "abc" has no number,
    // and "0" and "-3" are not positive.
    struct Case {
        int col;
        const char* typed;
        const char* said;  // null: taken, the cursor moves on
    } cases[] = {{0, "abc", "Invalid From Station ID !"}, {0, "12.5", nullptr}, {0, "7A", nullptr},
                 {1, "0", "Invalid To Station ID !"},    {1, "-3", "Invalid To Station ID !"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FakeGrid grid;
        OpenAk(grid);
        // The grid's first cell change only starts it.
        grid.GotoCell(1, 0);
        grid.GotoCell(0, 0);
        // For a To case the From cell is filled first, and its Enter brings the cursor to column
        // 1.
        if (c.col == 1) grid.Type("12\r");
        m_messages.m_calls.clear();
        grid.Type(std::string(c.typed) + "\r");
        EXPECT_EQ(m_messages.Texts(), c.said ? std::vector<std::string>{c.said} : std::vector<std::string>{});
        EXPECT_EQ(grid.GetCurrentCol(), c.said ? c.col : c.col + 1);
        EXPECT_EQ(CellOf(grid, c.col, 0), c.typed);
        // The grid is local to this pass, so the entry on it must be closed before the grid goes
        // out of scope.
        m_ak.reset();
    }
}

TEST_F(AkLineEntryTest, ANewRowTheJobRefusesIsDroppedAndTheNextReferenceCommitOnlyClearsTheSkip) {
    AddLine("1", "2", 10.0, 5.0);
    Job().SetLastLineNumber(40);
    OpenAk(m_grid);
    m_grid.GotoCell(0, 0);
    m_grid.Type("2\r1\r\r\rR\r");
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Identical Line Found ! Second Instance Will be Ignored"});
    EXPECT_EQ(m_store->FindLine("2", "1"), nullptr);
    EXPECT_EQ(Job().GetLastLineNumber(), 40);
    EXPECT_EQ(Cell(5, 0), "");
    EXPECT_EQ(m_grid.GetCurrentCol(), 0);
    EXPECT_EQ(m_ak->LoadedCount(), 0);
    // Committing the reference again only clears the skip; the next one tries.
    m_grid.QuickSetText(1, 0, "3");
    m_grid.GotoCell(4, 0);
    m_grid.Type("\r");
    EXPECT_EQ(m_store->FindLine("2", "3"), nullptr);
    m_grid.GotoCell(4, 0);
    m_grid.Type("\r");
    EXPECT_NE(m_store->FindLine("2", "3"), nullptr);
}

TEST_F(AkLineEntryTest, AnEditedRowUpdatesItsLineUnderItsNewKey) {
    ReducedLine* line = AddRefLine("30", "31", 20.0, 6.0, kLineAdopted, "R1");
    OpenAk(m_grid);
    // Both cells are changed without typing, so nothing is filed until the Enter on the reference
    // updates the row as a whole.
    m_grid.QuickSetText(1, 0, "32");
    m_grid.QuickSetText(4, 0, "R2");
    m_grid.GotoCell(4, 0);
    m_grid.Type("\r");
    EXPECT_EQ(m_store->FindLine("30", "31"), nullptr);
    // The same object must be found under the new key: an edit moves the line and does not replace
    // it, so its number still leads to it. Its kind does change, from adopted to AK.
    EXPECT_EQ(m_store->FindLine("30", "32"), line);
    EXPECT_EQ(line->GetKind(), kLineAk);
    EXPECT_EQ(line->GetFieldBook()->GetName(), "R2");
    EXPECT_EQ(m_store->FindLineByNumber(line->GetNumber()), line);
    EXPECT_TRUE(m_messages.m_calls.empty() || m_messages.Texts().empty());
}

TEST_F(AkLineEntryTest, ARowFromABlankPaddedIdFilesOnTheExistingStation) {
    // The station gets coordinates and a marker beforehand. If "12 " with its blank were taken as
    // another id, or the station were made anew, the line would start at a station without them.
    auto station = std::make_unique<Station>("12");
    station->SetCoordinates(1000.0, 2000.0);
    station->SetMarkerText("BKL", "5", "6");
    Station* existing = station.get();
    m_store->AddStation(station.release());
    OpenAk(m_grid);
    m_grid.GotoCell(0, 0);
    m_grid.Type("12 \r13\r10.0000\r4\rR\r");
    ReducedLine* line = m_store->FindLine("12", "13");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetFromStation(), existing);
    double e = 0, n = 0;
    existing->GetCoordinates(e, n);
    EXPECT_EQ(e, 1000.0);
    EXPECT_EQ(n, 2000.0);
    ASSERT_NE(existing->GetMarker(), nullptr);
    EXPECT_EQ(existing->GetMarker()->GetUpperNumber(), "5");
}

TEST_F(AkLineEntryTest, DeleteOfAnUnknownNumberIsToldWithEachGridsCaption) {
    AddRefLine("3", "4", 20.0, 6.0, kLineAk);
    OpenAk(m_grid);
    OpenComp(m_compGrid);
    struct Case {
        CAkLineEntry* entry;
        FakeGrid* grid;
        const char* caption;
    };
    for (const Case& c : {Case{m_ak.get(), &m_grid, "Notr"}, Case{m_comp.get(), &m_compGrid, "Note"}}) {
        m_messages.m_calls.clear();
        // Delete finds the line by the number in the hidden column 5, not by the station ids. No
        // line has number 77, so the delete fails although the row still shows 3-4.
        c.grid->QuickSetText(5, 0, "77");
        c.entry->m_pickedRow = 0;
        c.entry->DeleteSelectedRow();
        ASSERT_EQ(m_messages.Texts(), std::vector<std::string>{"Line Not Found"});
        EXPECT_EQ(m_messages.m_calls[0].caption, c.caption);
        // The pick is dropped even when nothing was deleted. The value -2 lies outside both the
        // heading row at -1 and the rows from 0 up.
        EXPECT_EQ(c.entry->GetPickedRow(), -2);
    }
}

TEST_F(AkLineEntryTest, DeleteTakesTheLineOutOfTheJob) {
    ReducedLine* line = AddRefLine("3", "4", 20.0, 6.0, kLineAk);
    OpenAk(m_grid);
    m_ak->m_pickedRow = 0;
    m_ak->DeleteSelectedRow();
    EXPECT_EQ(m_store->FindLine("3", "4"), nullptr);
    // The line is marked not valid and moved to the store's deleted lines instead of being freed,
    // which is why the pointer can still be read here.
    EXPECT_EQ(line->GetKind(), kLineNotValid);
    EXPECT_EQ(m_store->GetDeletedLineCount(), 1u);
    EXPECT_EQ(m_frame.m_panes[0], "Line Deleted");
    EXPECT_EQ(m_ak->LoadedCount(), 0);
}

// ---- The computed-line grid ---------------------------------------------------------

// A computed row is stored whole or not at all: a value refused is told in
// a box, keeps the cursor, and the line keeps every value and its
// reference.
TEST_F(AkLineEntryTest, ComputedRowsStoreTheirValuesOrTellWhyNot) {
    struct Case {
        const char* bearing;
        const char* distance;
        const char* refused;  // the box, or nullptr when stored
        int col;              // the cell refused
        double storedBearing;
        double storedDistance;
    };
    // In the third case the bearing 45.3000 is good and only the distance is refused, yet the line
    // must keep 20.0 as well. The last case repeats the loaded texts, so a row without a changed
    // value still stores its reference.
    const Case cases[] = {
        {"400", "9", "Invalid Bearing !", kColBearing, 20.0, 6.0},
        {"45.7000", "9", "Invalid Bearing !", kColBearing, 20.0, 6.0},
        {"45.3000", "-1", "Invalid Distance !", kColDistance, 20.0, 6.0},
        {"45.3000", "9.5", nullptr, 0, 45.3, 9.5},
        {" 20.0000", "6.000", nullptr, 0, 20.0, 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("%s %s", c.bearing, c.distance));
        m_store->DeleteAllLines();
        ReducedLine* line = AddRefLine("3", "4", 20.0, 6.0, kLineDirectComputed);
        OpenComp(m_compGrid);
        m_messages.m_calls.clear();
        m_compGrid.QuickSetText(2, 0, c.bearing);
        m_compGrid.QuickSetText(3, 0, c.distance);
        // The Enter on the reference is what stores a computed row, so the values set above are
        // checked only then.
        m_compGrid.GotoCell(4, 0);
        m_compGrid.Type("abc\r");
        EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), c.storedBearing);
        EXPECT_DOUBLE_EQ(line->GetDistance().GetValue(), c.storedDistance);
        if (c.refused) {
            EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.refused});
            EXPECT_EQ(line->GetFieldBook(), nullptr);
            EXPECT_EQ(CellOf(m_compGrid, 4, 0), "abc");
            // The cursor is sent from the reference back to the cell that was refused. The
            // reference typed stays as "abc", since upper case comes only with storing.
            EXPECT_EQ(m_compGrid.GetCurrentCol(), c.col);
            EXPECT_EQ(m_compGrid.GetCurrentRow(), 0);
            continue;
        }
        EXPECT_EQ(m_frame.m_panes[0], "Line Stored !");
        EXPECT_EQ(CellOf(m_compGrid, 4, 0), "ABC");
        ASSERT_NE(line->GetFieldBook(), nullptr);
        EXPECT_EQ(line->GetFieldBook()->GetName(), "ABC");
        EXPECT_TRUE(m_messages.Texts().empty());
    }
}

TEST_F(AkLineEntryTest, AnUnchangedComputedValueKeepsItsDigitsAndUnitAndAChangedDistanceIsInMetres) {
    ReducedLine* line = AddRefLine("3", "4", 20.0, 6.0, kLineDirectComputed);
    // The cell shows four decimals, so 20.00004 appears as 20.0000. Storing the row must leave a
    // bearing with unchanged text alone, because reading the cell back would lose the fifth
    // decimal. The distance in feet is kept with its unit in the same way.
    line->SetBearing(20.00004, kAnglePacked);
    line->SetDistance(10.0, kFeet);
    OpenComp(m_compGrid);
    m_compGrid.GotoCell(4, 0);
    m_compGrid.Type("R\r");
    EXPECT_EQ(line->GetBearing().GetValue(), 20.00004);
    EXPECT_EQ(line->GetDistance().GetUnit(), kFeet);
    // Once the distance text differs from what was loaded, it is read as metres, so 12 replaces
    // both the value and the unit.
    m_compGrid.QuickSetText(3, 0, "12");
    m_compGrid.GotoCell(4, 0);
    m_compGrid.Type("R\r");
    EXPECT_EQ(line->GetDistance().GetUnit(), kMetre);
    EXPECT_EQ(line->GetDistance().GetValue(), 12.0);
}

TEST_F(AkLineEntryTest, LeavingAComputedReferenceForAnotherRowStoresTheRowLeft) {
    ReducedLine* first = AddRefLine("3", "4", 20.0, 6.0, kLineDirectComputed);
    // This line stands in row 1: rows follow the order in which the lines were added, not the
    // station ids, so 7-8 comes before 5-6.
    ReducedLine* third = AddRefLine("7", "8", 40.0, 8.0, kLineDirectComputed, "old");
    AddRefLine("5", "6", 30.0, 7.0, kLineDirectComputed);
    OpenComp(m_compGrid);
    m_compGrid.QuickSetText(4, 1, "low");
    m_compGrid.QuickSetText(3, 0, "9");
    m_compGrid.GotoCell(4, 0);
    m_compGrid.Type("r0");
    // The click takes the cursor from row 0 to row 1. Row 0 is stored with its distance of 9 and
    // "r0" in upper case, while the "low" waiting in row 1 is neither stored nor overwritten yet.
    m_compGrid.Click(4, 1);
    EXPECT_EQ(first->GetFieldBook()->GetName(), "R0");
    EXPECT_EQ(first->GetDistance().GetValue(), 9.0);
    EXPECT_EQ(CellOf(m_compGrid, 4, 1), "low");
    EXPECT_EQ(third->GetFieldBook()->GetName(), "old");
    // Leaving row 1's reference stores it too; an empty reference then
    // takes the last one stored and the cursor stays.
    m_compGrid.QuickSetText(4, 2, "");
    m_compGrid.GotoCell(4, 2);
    EXPECT_EQ(third->GetFieldBook()->GetName(), "LOW");
    m_compGrid.Type("\r");
    EXPECT_EQ(CellOf(m_compGrid, 4, 2), "LOW");
    EXPECT_EQ(m_compGrid.GetCurrentCol(), 4);
    EXPECT_EQ(m_compGrid.GetCurrentRow(), 2);
}

// A stored line's reference typed over and left with an arrow key is the
// line's new reference; the cursor stays where the arrow took it.
TEST_F(AkLineEntryTest, AReferenceTypedAndLeftWithAnArrowKeyIsStored) {
    // The cursor must end in the next row in the direction of the arrow, still in the reference
    // column. Storing the row left must not send it elsewhere, as an Enter would.
    struct Case {
        int row;
        int key;
        int endRow;
    } cases[] = {{0, kGridKeyDown, 1}, {1, kGridKeyUp, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The entry is closed before the lines are deleted, so it never holds rows for lines that
        // are gone.
        m_ak.reset();
        m_store->DeleteAllLines();
        ReducedLine* lines[] = {AddRefLine("3", "4", 20.0, 6.0, kLineAk, "R1"),
                                AddRefLine("5", "6", 30.0, 7.0, kLineAk, "R1")};
        FakeGrid grid;
        OpenAk(grid);
        grid.Click(kAkColReference, c.row);
        grid.Type("R2");
        grid.PressKey(c.key);
        EXPECT_EQ(CellOf(grid, kAkColReference, c.row), "R2");
        EXPECT_EQ(lines[c.row]->GetFieldBook()->GetName(), "R2");
        EXPECT_EQ(lines[1 - c.row]->GetFieldBook()->GetName(), "R1");
        EXPECT_EQ(grid.GetCurrentCol(), kAkColReference);
        EXPECT_EQ(grid.GetCurrentRow(), c.endRow);
        m_ak.reset();
    }
}

// Once a computed line's reference is left for another row's cell, the
// keys go into the cell the user pointed at, never into a reference.
TEST_F(AkLineEntryTest, AComputedReferenceLeftByAClickSendsTheTypingWhereTheUserPointed) {
    struct Case {
        int col, row;
        const char* keys;
        const char* cell;
    } cases[] = {{kColBearing, 1, "31\r", "31"}, {kColDistance, 2, "9.5\r", "9.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        m_comp.reset();
        m_store->DeleteAllLines();
        ReducedLine* lines[] = {AddRefLine("3", "4", 20.0, 6.0, kLineDirectComputed, "R0"),
                                AddRefLine("5", "6", 30.0, 7.0, kLineDirectComputed, "R1"),
                                AddRefLine("7", "8", 40.0, 8.0, kLineDirectComputed, "R2")};
        OpenComp(m_compGrid);
        // Starting in row 0's reference makes the click store that row first. Storing must not
        // pull the cursor back or on to another reference, or the keys typed next would land
        // there.
        m_compGrid.GotoCell(kAkColReference, 0);
        m_compGrid.Click(c.col, c.row);
        m_compGrid.Type(c.keys);
        EXPECT_EQ(CellOf(m_compGrid, c.col, c.row), c.cell);
        // All three references are compared, on the lines and in the cells, so a keystroke that
        // strayed into one of them would show.
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(lines[row]->GetFieldBook()->GetName(), Format("R%d", row)) << row;
            EXPECT_EQ(CellOf(m_compGrid, kAkColReference, row), Format("R%d", row)) << row;
        }
        EXPECT_EQ(m_compGrid.GetCurrentCol(), c.col + 1);
        EXPECT_EQ(m_compGrid.GetCurrentRow(), c.row);
    }
}

TEST_F(AkLineEntryTest, UpdateStoresEveryComputedRowInUpperCase) {
    AddRefLine("3", "4", 20.0, 6.0, kLineDirectComputed, "R");
    // A line of kind kLineConnection is listed in the computed grid as well, here in row 1.
    // UpdateLines stores both rows without the cursor visiting either.
    AddRefLine("5", "6", 30.0, 7.0, kLineConnection, "R");
    OpenComp(m_compGrid);
    m_compGrid.QuickSetText(4, 0, "a1");
    m_compGrid.QuickSetText(4, 1, "b2");
    m_comp->UpdateLines();
    EXPECT_EQ(CellOf(m_compGrid, 4, 0), "A1");
    EXPECT_EQ(CellOf(m_compGrid, 4, 1), "B2");
    EXPECT_EQ(m_store->FindLine("5", "6")->GetFieldBook()->GetName(), "B2");
}

TEST_F(AkLineEntryTest, ComputedPrintCoversColumnsZeroToFour) {
    AddRefLine("3", "4", 20.0, 6.0, kLineDirectComputed, "R");
    OpenComp(m_compGrid);
    m_comp->PrintLines();
    ASSERT_EQ(m_print.m_jobs.size(), 1u);
    // The five headings are those of columns 0 to 4: the hidden line number is not printed.
    EXPECT_EQ(m_print.m_jobs[0].front().m_topHeadings.size(), 5u);
    EXPECT_EQ(m_frame.m_panes[0], "Lines Printed !");
}

// A line both windows show, deleted in one or displaced by an add under
// its key, is not filed again by an edit in the other: the edit is refused
// with a word, the row goes, and the line keeps one owner; the sanitizer
// build checks the store's destruction.
TEST_F(AkLineEntryTest, ALineBothWindowsHoldIsOwnedOnce) {
    ReducedLine* line = AddRefLine("3", "4", 20.0, 6.0, kLineAk, "R");
    ReducedLine* second = AddRefLine("5", "6", 20.0, 6.0, kLineAk, "R");
    OpenAk(m_grid);
    OpenComp(m_compGrid);
    m_comp->m_pickedRow = 0;
    m_comp->DeleteSelectedRow();
    EXPECT_EQ(m_store->GetDeletedLineCount(), 1u);
    // The AK grid still shows 3-4 in row 0 although the other window has deleted it. Storing this
    // edit would file a line that already sits among the deleted ones, giving it two owners.
    m_grid.QuickSetText(3, 0, "7");
    m_ak->UpdateLines();
    EXPECT_EQ(m_store->FindLine("3", "4"), nullptr);
    EXPECT_DOUBLE_EQ(line->GetDistance().GetValue(), 6.0);
    EXPECT_EQ(m_store->GetDeletedLineCount(), 1u);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Line Not Found"});
    EXPECT_EQ(m_ak->LoadedCount(), 1);
    // With the refused row gone, 5-6 moves up to row 0, which is the row edited next.
    EXPECT_EQ(CellOf(m_grid, 0, 0), "5");

    // A new line under the key 5-6 pushes the one the AK grid holds out of the store's index. The
    // key still finds a line, but a different one, so the entry must compare the line itself and
    // not just look for its key. The displaced line stays readable and keeps its 6.0.
    auto other = std::make_unique<ReducedLine>();
    other->SetFromStation("5");
    other->SetToStation("6");
    other->SetKind(kLineDirectComputed);
    other->SetNumber(99);
    ReducedLine* added = other.get();
    m_store->AddLine(other.release());
    EXPECT_EQ(m_store->GetDisplacedCount(), 1u);
    m_grid.QuickSetText(3, 0, "8");
    m_ak->UpdateLines();
    EXPECT_EQ(m_store->FindLine("5", "6"), added);
    EXPECT_DOUBLE_EQ(second->GetDistance().GetValue(), 6.0);
    EXPECT_EQ(m_store->GetDisplacedCount(), 1u);
    EXPECT_EQ(m_ak->LoadedCount(), 0);
    // The entries go before the store whose lines they show. Destroying the store inside the test
    // makes a line that is owned twice come to light here.
    m_comp.reset();
    m_ak.reset();
    m_store.reset();
    SetMapObj(nullptr);
}

}  // namespace
