// The pages of the submission-file sheets and the Check Line dialog on a
// scripted grid: rows, titles, cell texts, formats and red cells, and the
// grid adapter under them (title row, auto-size, drag text, printing).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compute/ConnectionLine.h"
#include "platform/Fakes.h"
#include "platform/GridFake.h"
#include "platform/PrintService.h"
#include "varlo/VarloPages.h"
#include "varlo/VarloRecords.h"
#include "varlo/varlo_job.h"

namespace {

std::unique_ptr<VarloLot> MakeLot(const std::string& upi, size_t lines) {
    auto lot = std::make_unique<VarloLot>();
    lot->m_upi = upi;
    for (size_t i = 0; i < lines; ++i) {
        auto line = std::make_unique<VarloBoundaryLine>();
        line->SetXY(100.0 + i, 200.0 + i);
        line->m_givenTo.SetXY(110.0 + i, 210.0 + i);
        line->m_calculatedTo.SetXY(110.0 + i, 210.0 + i);
        line->m_bearing = 45.3015;
        line->m_distance = 14.142;
        line->m_fromMark = "BKB";
        lot->m_lines.push_back(std::move(line));
    }
    return lot;
}

std::unique_ptr<VarloRouteRecord> Route(const std::string& header, const std::string& stations) {
    auto record = std::make_unique<VarloRouteRecord>();
    record->m_header = header;
    record->m_stations = stations;
    return record;
}

// Lists the numbers from both ends inclusive, so Numbers(1, 3) gives "1,2,3". The comma goes in
// front of a number once the text is no longer empty, which leaves none at the end; from greater
// than to gives an empty string.
std::string Numbers(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += (text.empty() ? "" : ",") + std::to_string(i);
    return text;
}

}  // namespace

class VarloPagesTest : public VarloJob {
protected:
    // Must stay ahead of m_grid, whose initializer takes it by reference: members are built in
    // declaration order and destroyed in reverse, so the engine exists for the grid's whole life.
    FakeGrid m_engine;
    CGridCtrl m_grid{m_engine};
    VarloRecordLists m_records;
    FakeMessageService m_messages;
};

TEST_F(VarloPagesTest, GridRowsCountFromTheTitleRowAndHideTheSideHeading) {
    m_grid.SetRowCount(5);
    m_grid.SetColumnCount(3);
    m_grid.SetFixedRowCount(1);
    EXPECT_EQ(m_grid.GetRowCount(), 5);
    // The engine does not count the title row, hence 5 - 1 = 4. Grid row r is engine row r - 1,
    // and the title is reached as engine row -1.
    EXPECT_EQ(m_engine.GetNumberRows(), 4);
    EXPECT_EQ(m_engine.SideHeadingWidth(), 0);
    m_grid.SetItemText(0, 1, "Title");
    m_grid.SetItemText(1, 1, "first");
    std::string text;
    // The engine takes column before row, the reverse of SetItemText: (1, -1) is column 1 of the
    // title row.
    m_engine.GetCellText(1, -1, text);
    EXPECT_EQ(text, "Title");
    m_engine.GetCellText(1, 0, text);
    EXPECT_EQ(text, "first");
    // Five rows are numbered 0 to 4, so row 5 is refused. InsertRow then appends and returns the
    // new row's index, after which the same call succeeds.
    EXPECT_FALSE(m_grid.SetItemText(5, 0, "x"));
    EXPECT_EQ(m_grid.InsertRow(), 5);
    EXPECT_TRUE(m_grid.SetItemText(5, 0, "x"));

    // Auto-size: the widest text of each column, title included; a wrapped
    // cell of two lines makes its row twice as tall.
    m_grid.SetItemText(2, 0, "abc");
    m_grid.SetItemText(3, 2, "one\ntwo");
    m_grid.SetItemFormat(3, 2, kGridFormatText);
    m_grid.AutoSize();
    // Column 0 is set by "abc" with 3 characters, column 1 by "Title" and "first" with 5 each.
    EXPECT_EQ(m_grid.GetColumnWidth(0), 3 * kGridCharWidth + kGridCellPadding);
    EXPECT_EQ(m_grid.GetColumnWidth(1), 5 * kGridCharWidth + kGridCellPadding);
    // The Qt grid fits every text of the column, at its own fonts.
    EXPECT_EQ(m_engine.ColFitText(1), "Title\nfirst");
    EXPECT_EQ(m_grid.GetRowHeight(3), 2 * m_engine.DefaultRowHeight());
    EXPECT_EQ(m_grid.GetRowHeight(2), m_engine.DefaultRowHeight());

    // Dragging carries the selection as the engine copies it, once on.
    m_engine.SelectRange(0, 0, 1, 1);
    // A selection alone is not enough: the text stays empty until dragging is switched on.
    EXPECT_EQ(m_grid.DragText(), "");
    m_grid.EnableDragAndDrop(true);
    EXPECT_EQ(m_grid.DragText(), m_engine.CopySelection());
    // Cells are parted by tabs and each row ends in CR LF. Engine rows 0 and 1 are grid rows 1 and
    // 2, holding an empty cell with "first", then "abc" with an empty cell.
    EXPECT_EQ(m_grid.DragText(), "\tfirst\r\nabc\t\r\n");

    // Double clicks name the grid's rows: the title row is row 0.
    std::vector<std::pair<int, int>> clicks;
    m_grid.SetDClickHandler([&](int row, int col) { clicks.emplace_back(row, col); });
    // Engine column 1, row 0 must arrive as grid row 1, column 1; the heading click carries only a
    // column and must arrive as row 0.
    m_engine.DoubleClick(1, 0);
    m_engine.HeadingDoubleClick(2);
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 1}, {0, 2}}));
}

// Auto-size lays the grid out once, however many columns and rows it sizes:
// a layout per column width or fitted text would measure every column again
// each time.
TEST_F(VarloPagesTest, AutoSizeLaysTheGridOutOnce) {
    m_grid.SetRowCount(40);
    m_grid.SetColumnCount(19);
    m_grid.SetFixedRowCount(1);
    for (int row = 0; row < 40; ++row)
        for (int col = 0; col < 19; ++col) m_grid.SetItemText(row, col, "text");
    m_grid.SetItemText(7, 4, "two\nlines");
    m_grid.SetItemFormat(7, 4, kGridFormatText);
    // Filling the cells may lay the grid out too, so the count is cleared here and covers AutoSize
    // alone.
    m_engine.ResetLayoutCount();
    m_grid.AutoSize();
    EXPECT_EQ(m_engine.LayoutCount(), 1);
    // A cell with line breaks is measured by its longest line: "lines" has 5 characters and beats
    // the "text" of the other rows with 4.
    EXPECT_EQ(m_grid.GetColumnWidth(4), 5 * kGridCharWidth + kGridCellPadding);
    EXPECT_EQ(m_grid.GetColumnWidth(5), 4 * kGridCharWidth + kGridCellPadding);
    EXPECT_EQ(m_grid.GetRowHeight(7), 2 * m_engine.DefaultRowHeight());
    EXPECT_EQ(m_grid.GetRowHeight(6), m_engine.DefaultRowHeight());
}

TEST_F(VarloPagesTest, GridPrintsEveryRowUnderItsTitles) {
    FakePrintService printer;
    // The printer is a local handed over by address, so the service has to be reset before the
    // test returns.
    SetPrintService(&printer);
    m_grid.SetRowCount(50);
    m_grid.SetColumnCount(2);
    m_grid.SetFixedRowCount(1);
    m_grid.SetItemText(0, 0, "A");
    m_grid.SetItemText(0, 1, "B");
    m_grid.SetItemText(49, 1, "last");
    EXPECT_TRUE(m_grid.Print());
    // Done before the ASSERT checks below, which leave the test at once on failure and would
    // otherwise keep the service pointing at a destroyed printer.
    SetPrintService(nullptr);
    ASSERT_EQ(printer.m_jobs.size(), 1u);
    const std::vector<GridPrintPage>& pages = printer.m_jobs[0];
    ASSERT_EQ(pages.size(), 2u);
    for (const GridPrintPage& page : pages) {
        EXPECT_EQ(page.m_topHeadings, (std::vector<std::string>{"A", "B"}));
        EXPECT_TRUE(page.m_sideHeadings.empty());
    }
    // Fifty rows less the title leave 49, spread over the two pages. The title is not among the
    // rows; it comes back as the headings of both pages.
    EXPECT_EQ(pages[0].m_rows.size() + pages[1].m_rows.size(), 49u);
    EXPECT_EQ(pages[1].m_rows.back()[1], "last");
}

TEST_F(VarloPagesTest, JobPageTakesItsTitlesAndColumnsFromTheRegionMode) {
    auto job = std::make_unique<VarloJobRecord>();
    job->m_surveyFileNumber = "PU/1";
    job->m_endPage = "12";
    m_records.AddJob(std::move(job));
    {
        // The scope ends this page before the next one takes over the same grid. The second page
        // therefore starts from 8 filled columns and has to bring the grid back to 7.
        VarloJobDlg page(m_grid, kVarloRegionPapers);
        page.OnInitDialog(m_records);
        EXPECT_EQ(m_grid.GetColumnCount(), 8);
        // One job still gives ten rows: the title, the job and eight blank rows.
        EXPECT_EQ(m_grid.GetRowCount(), 10);
        EXPECT_EQ(m_grid.GetItemText(0, 0), " Survey Paper No. ");
        EXPECT_EQ(m_grid.GetItemText(0, 7), "Job Title");
        // The record above sets no job title, so this text does not come from the test's data.
        EXPECT_EQ(m_grid.GetItemText(1, 7), "Pengukuran");
        // A filler cell holds one space rather than an empty string, and has the blank format
        // instead of the text format of filled rows.
        EXPECT_EQ(m_grid.GetItemText(2, 7), " ");
        EXPECT_EQ(m_grid.GetItemFormat(0, 0), kGridFormatText);
        EXPECT_EQ(m_grid.GetItemFormat(1, 0), kGridFormatText);
        EXPECT_EQ(m_grid.GetItemFormat(2, 0), kGridFormatBlank);
    }
    VarloJobDlg page(m_grid, 0);
    page.OnInitDialog(m_records);
    EXPECT_EQ(m_grid.GetColumnCount(), 7);
    EXPECT_EQ(m_grid.GetItemText(0, 0), " Survey File No. ");
    EXPECT_EQ(m_grid.GetItemText(1, 0), "PU/1");
    EXPECT_EQ(m_grid.GetItemText(1, 6), "12");
    // The leading and trailing blanks of a title set its least width.
    EXPECT_EQ(m_grid.GetColumnWidth(6),
              static_cast<int>(std::string("   End Page No.     ").size()) * kGridCharWidth +
                  kGridCellPadding);
    // Typed-into cells: the data sheet's grids are editable.
    m_engine.GotoCell(0, 0);
    m_engine.Type("Z");
    EXPECT_TRUE(m_engine.EditorOpen());
}

TEST_F(VarloPagesTest, EmptyListsGiveTitleAndBlankRows) {
    VarloBklDlg books(m_grid, 0);
    books.OnInitDialog(m_records);
    // With no records the nine rows under the title are all filler.
    EXPECT_EQ(m_grid.GetRowCount(), 10);
    EXPECT_EQ(m_grid.GetItemText(0, 1), "    Survey File No.   ");
    for (int row = 1; row < 10; ++row) EXPECT_EQ(m_grid.GetItemText(row, 2), " ");
    VarloNcpDlg lines(m_grid);
    lines.OnInitDialog(m_records);
    EXPECT_EQ(m_grid.GetColumnCount(), 10);
    EXPECT_EQ(m_grid.GetItemText(0, 9), "Survey Line Code");
}

TEST_F(VarloPagesTest, LotPagesRowsFollowLotsAndTheirBoundaryLines) {
    // The lots have 4, 5 and 6 lines. Three lots stay within the nine rows a page shows at least,
    // while their 15 lines go beyond it, so both ways of sizing the grid are covered.
    m_records.AddLot(MakeLot("U1", 4));
    m_records.AddLot(MakeLot("U2", 5));
    auto third = MakeLot("U3", 6);
    third->m_areaUnit = kVarloAreaHectares;
    // The area is stored in square metres whatever the unit: 25000 / 10000 shows as 2.500
    // hectares. The first lot sets no unit and shows "M ".
    third->m_givenArea = 25000.0;
    m_records.AddLot(std::move(third));

    VarloLotInfoDlg info(m_grid);
    info.OnInitDialog(m_records);
    EXPECT_EQ(m_grid.GetRowCount(), 10);
    EXPECT_EQ(m_grid.GetItemText(3, 0), "U3");
    EXPECT_EQ(m_grid.GetItemText(3, 3), "2.500");
    EXPECT_EQ(m_grid.GetItemText(3, 4), "H ");
    EXPECT_EQ(m_grid.GetItemText(1, 4), "M ");

    VarloBdyDlg boundary(m_grid);
    boundary.OnInitDialog(m_records);
    // Fifteen boundary lines and the title; past nine records no filler is added.
    EXPECT_EQ(m_grid.GetRowCount(), 16);
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(m_grid.GetItemText(row, 0), "U1");
    EXPECT_EQ(m_grid.GetItemText(5, 0), "U2");
    EXPECT_EQ(m_grid.GetItemText(15, 0), "U3");
    EXPECT_EQ(m_grid.GetItemText(1, 3), "100.000");
    EXPECT_EQ(m_grid.GetItemText(1, 6), "45.3015");
    EXPECT_EQ(m_grid.GetItemText(1, 7), "14.142");
    // Row 2 is the second line of U1, whose end has the northing 210 + 1.
    EXPECT_EQ(m_grid.GetItemText(2, 12), "211.000");
}

TEST_F(VarloPagesTest, RouteInfoSplitsBlocksOverItsFourGrids) {
    FakeGrid lotEngine, connectionEngine, knownEngine;
    CGridCtrl lots(lotEngine), connections(connectionEngine), known(knownEngine);
    // The letter that opens a header picks the grid: T goes to the page's own grid, L to lots, C
    // to connections and K to known.
    m_records.AddRoute(Route("T,1", Numbers(1, 45)));
    // The seven header fields fill columns 0 to 6, and the range "1-25" expands to 25 separate
    // stations.
    m_records.AddRoute(Route("L,7,01,07,12,004,0.000", "1-25"));
    m_records.AddRoute(Route("K,CP-1,M", "N,,3,"));
    m_records.AddRoute(Route("B,1", "1,2,3"));
    m_records.AddRoute(Route("C,2", "CP-1,4"));
    // The leading hyphen makes this list one that cannot be expanded. Its row must still appear,
    // with the header and no stations.
    m_records.AddRoute(Route("T,9", "-1,2"));

    VarloTpsDlg page(m_grid, lots, connections, known);
    page.OnInitDialog(m_records);

    // 45 stations: 20, 20 and 5 names; the traverse that cannot be
    // expanded shows its first line only.
    ASSERT_EQ(m_grid.GetRowCount(), 5);
    EXPECT_EQ(m_grid.GetColumnCount(), 21);
    EXPECT_EQ(m_grid.GetItemText(0, 20), " Stn(20) ");
    EXPECT_EQ(m_grid.GetItemText(1, 0), "T,1");
    EXPECT_EQ(m_grid.GetItemText(1, 1), "1");
    EXPECT_EQ(m_grid.GetItemText(1, 20), "20");
    EXPECT_EQ(m_grid.GetItemText(2, 0), " ");
    EXPECT_EQ(m_grid.GetItemText(2, 1), "21");
    EXPECT_EQ(m_grid.GetItemText(3, 0), " ");
    EXPECT_EQ(m_grid.GetItemText(3, 5), "45");
    EXPECT_EQ(m_grid.GetItemText(3, 6), " ");
    EXPECT_EQ(m_grid.GetItemText(4, 0), "T,9");
    EXPECT_EQ(m_grid.GetItemText(4, 1), " ");
    EXPECT_EQ(m_grid.GetItemFormat(1, 1), kGridFormatLeft | kGridFormatVCenter | kGridFormatSingleLine);

    // A lot of 25 stations: Type to Area, 20 stations from column 7, then
    // a row blank to column 6 with the last 5.
    ASSERT_EQ(lots.GetRowCount(), 3);
    // Seven header columns and 20 station columns.
    EXPECT_EQ(lots.GetColumnCount(), 27);
    EXPECT_EQ(lots.GetItemText(1, 0), "L");
    EXPECT_EQ(lots.GetItemText(1, 6), "0.000");
    EXPECT_EQ(lots.GetItemText(1, 7), "1");
    EXPECT_EQ(lots.GetItemText(1, 26), "20");
    for (int col = 0; col <= 6; ++col) EXPECT_EQ(lots.GetItemText(2, col), " ") << col;
    EXPECT_EQ(lots.GetItemText(2, 7), "21");
    EXPECT_EQ(lots.GetItemText(2, 11), "25");
    EXPECT_EQ(lots.GetItemText(2, 12), " ");

    // A known station: an empty item is a blank cell, the trailing comma
    // gives no cell.
    ASSERT_EQ(known.GetRowCount(), 2);
    // Three header fields, then "N", the empty item as a blank, and "3". The last three blanks are
    // unused columns.
    const std::vector<std::string> cells = {"K", "CP-1", "M", "N", " ", "3", " ", " ", " "};
    for (int col = 0; col < 9; ++col) EXPECT_EQ(known.GetItemText(1, col), cells[col]) << col;

    // "CP-1" stays one station; the B block is in no grid.
    ASSERT_EQ(connections.GetRowCount(), 2);
    EXPECT_EQ(connections.GetItemText(1, 1), "CP-1");
    EXPECT_EQ(connections.GetItemText(1, 2), "4");
}

TEST_F(VarloPagesTest, ProcessRouteListsEveryDefinitionWithItsMisclosure) {
    std::vector<Traverse*> traverses;
    // Ten traverses with the lot and the connection below make twelve definitions, enough to
    // exceed the ten rows other pages start with.
    for (int i = 1; i <= 10; ++i) traverses.push_back(AddTraverse(std::to_string(i), "A,B,C,A"));
    traverses[0]->SetPrecisionRatio(5000);
    traverses[1]->SetPrecisionRatio(3999);
    traverses[2]->SetPrecisionRatio(8000);
    AddLot(3, "A,B,C,A")->SetPrecisionRatio(0);
    auto* connection = new ConnectionLine("4");
    connection->SetRoute("A,B");
    connection->AddToJob();

    VarloRouteDlg page(m_grid);
    // The second argument is the survey class whose limit decides which ratios turn red.
    page.OnInitDialog(m_store.get(), 1);
    // Twelve definitions: none falls past the last row.
    ASSERT_EQ(m_grid.GetRowCount(), 13);
    EXPECT_EQ(m_grid.GetItemText(0, 1), "    Linear Misclosure   ");
    EXPECT_EQ(m_grid.GetItemText(1, 0), "T 1");
    EXPECT_EQ(m_grid.GetItemText(1, 1), "5000");
    // With the limit at 8000, the ratios 5000 and 3999 are red, while 8000 itself is not: only
    // values below the limit are marked.
    EXPECT_EQ(m_grid.GetItemFgColour(1, 1), kVarloRed);
    EXPECT_EQ(m_grid.GetItemFgColour(2, 1), kVarloRed);
    EXPECT_EQ(m_grid.GetItemText(3, 1), "8000");
    EXPECT_NE(m_grid.GetItemFgColour(3, 1), kVarloRed);
    // This traverse was given no ratio. It shows the same word as the lot whose ratio is set to 0.
    EXPECT_EQ(m_grid.GetItemText(4, 1), "TIADA");
    EXPECT_EQ(m_grid.GetItemText(11, 0), "L 3");
    EXPECT_EQ(m_grid.GetItemText(11, 1), "TIADA");
    EXPECT_EQ(m_grid.GetItemText(12, 0), "C 4");
    EXPECT_EQ(m_grid.GetItemText(12, 1), "TIADA");
    // Showing the page must leave the store's route list empty.
    EXPECT_TRUE(m_store->GetRouteList().empty());

    // The job's class sets the 8000 limit here.
    page.OnInitDialog(m_store.get(), 2);
    // The limit for class 2 lies above 3999 and no higher than 5000, so the first traverse loses
    // its red on the same grid.
    EXPECT_NE(m_grid.GetItemFgColour(1, 1), kVarloRed);
    EXPECT_EQ(m_grid.GetItemFgColour(2, 1), kVarloRed);
}

TEST_F(VarloPagesTest, CheckLotMarksLimitsInRed) {
    struct Case {
        int32_t ratio;
        int16_t surveyClass;
        double calculatedArea;
        int16_t check;
        std::string linear;
        bool linearRed;
        std::string area;
        bool areaRed;
    };
    // The given area is 105 throughout and the difference is taken relative to the calculated one:
    // 5 / 100 = 5.0000% stays plain, 10 / 95 = 10.5263% is red. A calculated area of 0 cannot be
    // divided by and shows a red "-". The linear limit follows each lot's own class, so 5000 is
    // red in class 1 but not in class 2; a ratio of 0 is never red here.
    const std::vector<Case> cases = {
        {3999, 2, 100.0, 1, "3999", true, "5.0000%", false},
        {5000, 1, 100.0, 1, "5000", true, "5.0000%", false},
        {5000, 2, 95.0, 1, "5000", false, "10.5263%", true},
        {8000, 1, 100.0, 0, "8000", false, "5.0000%", false},
        {0, 1, 0.0, 0, "TIADA", false, "-", true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        auto lot = MakeLot("U" + std::to_string(i), 3);
        lot->m_precisionRatio = cases[i].ratio;
        lot->m_surveyClass = cases[i].surveyClass;
        lot->m_givenArea = 105.0;
        lot->m_calculatedArea = cases[i].calculatedArea;
        lot->m_coordinateCheck = cases[i].check;
        m_records.AddLot(std::move(lot));
    }
    std::vector<int32_t> opened;
    CGridControlDlg page(m_grid);
    // Collects the zero-based lot index the page passes on, in place of opening the dialog.
    page.m_openCheckLine = [&](int32_t index) { opened.push_back(index); };
    page.OnInitDialog(m_records);
    ASSERT_EQ(m_grid.GetRowCount(), 10);
    for (size_t i = 0; i < cases.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        SCOPED_TRACE(row);
        EXPECT_EQ(m_grid.GetItemText(row, 2), cases[i].linear);
        // Comparing against the expected flag also catches a cell that is red when it should not
        // be.
        EXPECT_EQ(m_grid.GetItemFgColour(row, 2) == kVarloRed, cases[i].linearRed);
        EXPECT_EQ(m_grid.GetItemText(row, 1), cases[i].area);
        EXPECT_EQ(m_grid.GetItemFgColour(row, 1) == kVarloRed, cases[i].areaRed);
        EXPECT_EQ(m_grid.GetItemText(row, 3), cases[i].check ? "PASSED" : "FAILED");
        EXPECT_EQ(m_grid.GetItemFgColour(row, 3) == kVarloRed, cases[i].check == 0);
        EXPECT_NE(m_grid.GetItemFgColour(row, 0), kVarloRed);
        EXPECT_EQ(m_grid.GetItemBkColour(row, 0), kVarloLightYellow);
    }
    // Row 9 is filler after five lots, and it is coloured as well.
    EXPECT_EQ(m_grid.GetItemBkColour(9, 3), kVarloLightYellow);
    // Read-only: typing opens no editor.
    m_engine.GotoCell(0, 0);
    m_engine.Type("Z");
    EXPECT_FALSE(m_engine.EditorOpen());
    EXPECT_TRUE(m_grid.IsDragAndDropEnabled());

    // The title row and blank rows open nothing; lot row 2 the second lot.
    m_engine.HeadingDoubleClick(0);
    // Engine row 6 is grid row 7, below the five lots. The next click, on engine row 1, is grid
    // row 2 and so lot index 1.
    m_engine.DoubleClick(1, 6);
    m_engine.DoubleClick(0, 1);
    EXPECT_EQ(opened, std::vector<int32_t>{1});
}

TEST_F(VarloPagesTest, CheckLineShowsEachBoundaryLineAndTheLotSummary) {
    auto lot = MakeLot("U1", 3);
    lot->m_surveyClass = 2;
    lot->m_cpNumber = "PA 123";
    lot->m_givenArea = 105.0;
    lot->m_calculatedArea = 100.0;
    lot->m_precisionRatio = 0;
    lot->m_totalDistance = 42.4261;
    // Class 2 shows two decimals, so this becomes "10.12".
    lot->m_lines[0]->m_latitude = 10.1234;
    lot->m_lines[0]->m_departure = -3.5;
    lot->m_lines[1]->m_calculatedTo.SetXY(111.5, 211.501);
    m_records.AddLot(std::move(lot));
    m_records.AddLot(MakeLot("U2", 1));

    CGridControlDlgNext dialog(m_grid);
    ASSERT_TRUE(dialog.OnInitDialog(m_records));
    // Three lines and the title: unlike the sheet pages, this dialog adds no filler rows.
    ASSERT_EQ(m_grid.GetRowCount(), 4);
    EXPECT_EQ(m_grid.GetItemText(0, 6), " Diff. X ");
    EXPECT_EQ(m_grid.GetItemText(1, 0), "45.3015");
    EXPECT_EQ(m_grid.GetItemText(1, 2), "10.12");
    EXPECT_EQ(m_grid.GetItemText(1, 3), "-3.50");
    EXPECT_EQ(m_grid.GetItemText(2, 6), "0.500");
    EXPECT_NE(m_grid.GetItemFgColour(2, 6), kVarloRed);
    EXPECT_EQ(m_grid.GetItemText(2, 9), "0.501");
    EXPECT_EQ(m_grid.GetItemFgColour(2, 9), kVarloRed);
    EXPECT_EQ(m_grid.GetItemFormat(1, 0), kGridFormatBlank | kGridFormatEndEllipsis);
    const VarloCheckLineSummary& summary = dialog.m_summary;
    EXPECT_EQ(summary.m_paNumber, "PA 123");
    // A zero ratio is printed as a number here, not as the word the grid pages use.
    EXPECT_EQ(summary.m_linearMisclosure, "0");
    EXPECT_EQ(summary.m_surveyClass, "2");
    EXPECT_EQ(summary.m_areaDifference, "5.0000%");
    EXPECT_EQ(summary.m_areaStatus, "FAILED");  // 5 % is not red in the grid, but fails here
    EXPECT_EQ(summary.m_totalDistance, "42.426");

    // Class 1: three decimals. A lot without a calculated area fails.
    m_records.GetLotAt(1)->m_lines[0]->m_latitude = 1.0;
    // The same dialog is filled again, so grid and summary must be replaced, not added to. The
    // first call showed lot index 0 without it being set.
    dialog.m_lotIndex = 1;
    ASSERT_TRUE(dialog.OnInitDialog(m_records));
    EXPECT_EQ(m_grid.GetRowCount(), 2);
    EXPECT_EQ(m_grid.GetItemText(1, 2), "1.000");
    EXPECT_EQ(dialog.m_summary.m_areaDifference, "-");
    EXPECT_EQ(dialog.m_summary.m_areaStatus, "FAILED");

    // Two lots have indexes 0 and 1, so 2 is the first invalid one. The call must report it and
    // also clear what the previous lot left: an empty summary and a grid with its title row only.
    dialog.m_lotIndex = 2;
    EXPECT_FALSE(dialog.OnInitDialog(m_records));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Lot Not Found !"});
    EXPECT_EQ(dialog.m_summary.m_upi, "");
    EXPECT_EQ(m_grid.GetRowCount(), 1);
}
