// The plan-table commands over a scripted drawing window: picking a table
// by a point inside it, rows added from picked lines, and deleting a table,
// with the row numbers running on from table to table.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/DataSource.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/MapTable.h"
#include "drawing/AreaCommands.h"
#include "drawing/PickCommands.h"
#include "drawing/PointLineCommands.h"
#include "drawing/TableCommands.h"
#include "drawing/TextEditCommands.h"
#include "model/Angle.h"
#include "model/Length.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "platform/Codes.h"
#include "plan/GraphicText.h"
#include "support/ScriptedCadScene.h"

namespace {

// The scripted window with the table drags and row picks: a drag answers
// the centre it is given (none: aborted), a row pick the row (none:
// ended); both record what they were shown.
class TableScriptedView : public ScriptedDrawingView {
public:
    // A frame of 100 by 10 a line, whatever the text size.
    void AddStrokeTextExtent(uint16_t, double& x, double& y) override {
        x += 100.0;
        y += 10.0;
    }
    int16_t DragSheet(double& x1, double& y1, double& x2, double& y2) override {
        m_dragged.push_back({x1, y1, x2, y2});
        if (m_centres.empty()) return 2;
        const std::optional<std::array<double, 2>> centre = m_centres.front();
        m_centres.pop_front();
        if (!centre) return 2;
        const double hw = (x2 - x1) / 2.0, hh = (y2 - y1) / 2.0;
        x1 = (*centre)[0] - hw;
        x2 = (*centre)[0] + hw;
        y1 = (*centre)[1] - hh;
        y2 = (*centre)[1] + hh;
        return 1;
    }
    int16_t PickTableRow(double x1, double y1, double x2, double y2, int16_t rows,
                         int16_t& row) override {
        m_rowPicks.push_back({x1, y1, x2, y2, double(rows), double(row)});
        if (m_rows.empty()) return 2;
        const std::optional<int16_t> next = m_rows.front();
        m_rows.pop_front();
        if (!next) return 2;
        row = *next;
        return 1;
    }
    std::deque<std::optional<std::array<double, 2>>> m_centres;
    std::deque<std::optional<int16_t>> m_rows;
    std::vector<std::array<double, 4>> m_dragged;
    // Corners, bands and the starting row of each row pick.
    std::vector<std::array<double, 6>> m_rowPicks;
};

class TableCommandTest : public ScriptedCadTest {
protected:
    TableCommandTest() {
        m_view.reset();
        auto view = std::make_unique<TableScriptedView>();
        view->ShowDrawing(&m_drawing);
        view->m_pickTolerance = 1.0;
        view->m_overlays = {&m_overlay};
        m_tableView = view.get();
        m_view = std::move(view);
    }
    TableScriptedView* m_tableView = nullptr;
    // A two-point line of the drawing, east-west at height y.
    Linear* RowLine(double y) {
        return m_build.Line({m_build.Point(0.0, y), m_build.Point(50.0, y)});
    }
    MapTable& Table(size_t n) const { return *m_drawing.GetTables()[n]; }
    // Drawing fits a table's frame to its text, which these tests do not
    // load: the rectangles are set again before each pick.
    void Place(size_t n, double x1, double y1, double x2, double y2) {
        Table(n).SetRect(x1, y1, x2, y2);
    }
    void AddRows(size_t table, int rows, double fromY) {
        for (int i = 0; i < rows; ++i) Table(table).AddRowFromLine(*RowLine(fromY + 10.0 * i));
    }
    std::vector<uint16_t> FirstRows() const {
        std::vector<uint16_t> out;
        for (const auto& table : m_drawing.GetTables()) out.push_back(table->GetFirstRowNumber());
        return out;
    }
};

// 5 and 3 rows: the second table numbers 6 to 8, and 1 to 3 once the first
// is deleted. The deleted table's id texts go, kept for undelete; the
// table itself is freed.
TEST_F(TableCommandTest, RowsRunOnAndDeletingATableRenumbersTheRest) {
    EXPECT_EQ(m_drawing.AddTable(5000.0, 5000.0, 5100.0, 5100.0), 1);
    AddRows(0, 5, 0.0);
    EXPECT_EQ(m_drawing.AddTable(6000.0, 5000.0, 6100.0, 5100.0), 1);
    EXPECT_EQ(Table(1).GetFirstRowNumber(), 5);
    AddRows(1, 3, 300.0);
    EXPECT_EQ(m_drawing.TotalTableRows(), 8);
    m_drawing.DrawTables(kRasterDraw);
    EXPECT_EQ(FirstRows(), (std::vector<uint16_t>{0, 5}));

    std::vector<GraphicText*> ids;
    for (const auto& row : Table(0).GetRows()) ids.push_back(row->GetIdText());
    ASSERT_EQ(ids.size(), 5u);
    Place(0, 5000.0, 5000.0, 5100.0, 5100.0);
    m_view->m_script = {{1, 5050.0, 5050.0}};
    EXPECT_EQ(m_drawing.DeleteTable(), 1);
    ASSERT_EQ(m_drawing.GetTables().size(), 1u);
    EXPECT_EQ(FirstRows(), (std::vector<uint16_t>{0}));
    EXPECT_EQ(Table(0).GetRowCount(), 3);
    for (GraphicText* id : ids) {
        ASSERT_NE(id, nullptr);
        EXPECT_TRUE(m_drawing.HoldsDeleted(id));
    }
    EXPECT_EQ(InventoryOf(m_drawing).texts.size(), 3u);
    EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});
}

TEST_F(TableCommandTest, DeleteTableCancelledOrDeclinedKeepsIt) {
    m_drawing.AddTable(0.0, 0.0, 100.0, 100.0);
    m_view->m_script = {{0}};
    EXPECT_EQ(m_drawing.DeleteTable(), 0);
    EXPECT_EQ(StatusTexts(0).back(), kProcessAbort);
    m_messages.m_answers = {kNo};
    Place(0, 0.0, 0.0, 100.0, 100.0);
    m_view->m_script = {{1, 50.0, 50.0}};
    EXPECT_EQ(m_drawing.DeleteTable(), 0);
    EXPECT_EQ(m_drawing.GetTables().size(), 1u);
}

// Overlapping tables: the first in the list wins; borders are inside; a
// click outside every table asks again.
TEST_F(TableCommandTest, TablePickTakesTheFirstAndIncludesBorders) {
    m_drawing.AddTable(0.0, 0.0, 100.0, 100.0);
    m_drawing.AddTable(50.0, 50.0, 150.0, 150.0);
    Place(0, 0.0, 0.0, 100.0, 100.0);
    Place(1, 50.0, 50.0, 150.0, 150.0);
    struct Case {
        double x;
        double y;
        int32_t position;
    };
    for (const Case c : {Case{75.0, 75.0, 0}, Case{100.0, 100.0, 0}, Case{150.0, 150.0, 1},
                         Case{0.0, 0.0, 0}, Case{150.0, 120.0, 1}}) {
        m_view->m_script = {{1, c.x, c.y}};
        EXPECT_EQ(m_drawing.FindTablePosition(), c.position) << c.x << "," << c.y;
    }
    m_frame.m_calls.clear();
    m_view->m_script = {{1, 150.1, 150.0}, {1, 120.0, 120.0}};
    MapTable* picked = nullptr;
    EXPECT_EQ(m_drawing.PickTable(picked), 1);
    EXPECT_EQ(picked, &Table(1));
    EXPECT_EQ(StatusTexts(0), (std::vector<std::string>{kPickInsideTable, kTableNotFound}));
    m_view->m_script = {{0}};
    EXPECT_EQ(m_drawing.PickTable(picked), 0);
    EXPECT_EQ(picked, nullptr);
}

// Rows added to the first table push the second table's numbers on.
TEST_F(TableCommandTest, LinesAddedToTheFirstTableRenumberTheSecond) {
    m_drawing.AddTable(5000.0, 5000.0, 5100.0, 5100.0);
    AddRows(0, 2, 0.0);
    m_drawing.AddTable(6000.0, 5000.0, 6100.0, 5100.0);
    AddRows(1, 1, 300.0);
    m_drawing.DrawTables(kRasterDraw);
    EXPECT_EQ(FirstRows(), (std::vector<uint16_t>{0, 2}));
    RowLine(500.0);
    RowLine(600.0);
    Place(0, 5000.0, 5000.0, 5100.0, 5100.0);
    m_view->m_script = {{1, 5000.0, 5050.0}, {1, 25.0, 500.0}, {1, 25.0, 600.0}, {0}};
    m_drawing.AddLinesToTable();
    EXPECT_EQ(Table(0).GetRowCount(), 4);
    EXPECT_EQ(FirstRows(), (std::vector<uint16_t>{0, 4}));
    EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});

    // Cancelled at the table pick: nothing added.
    m_view->m_script = {{0}};
    m_drawing.AddLinesToTable();
    EXPECT_EQ(m_drawing.TotalTableRows(), 5);
}

// Lines of lengths 10, 20, ... as rows, one each.
std::vector<double> Distances(const MapTable& table) {
    std::vector<double> out;
    for (const auto& row : table.GetRows()) out.push_back(row->GetDistance()->GetValue());
    return out;
}

// Delete Row: each chosen row goes, the table's bands shrinking with it,
// until any other input; then every table is numbered anew. The heading
// band is never offered as a row: the choice starts on row 1.
TEST_F(TableCommandTest, DeleteRowTakesChosenRowsUntilAnotherInput) {
    m_drawing.AddTable(5000.0, 5000.0, 5100.0, 5100.0);
    for (int i = 0; i < 3; ++i)
        Table(0).AddRowFromLine(
            *m_build.Line({m_build.Point(0.0, 10.0 * i), m_build.Point(10.0 * (i + 1), 10.0 * i)}));
    m_drawing.AddTable(6000.0, 5000.0, 6100.0, 5100.0);
    AddRows(1, 1, 300.0);
    m_drawing.DrawTables(kRasterDraw);
    EXPECT_EQ(FirstRows(), (std::vector<uint16_t>{0, 3}));
    GraphicText* second = Table(0).GetRows()[1]->GetIdText();

    Place(0, 5000.0, 5000.0, 5100.0, 5100.0);
    m_view->m_script = {{1, 5050.0, 5050.0}};
    m_tableView->m_rows = {2, 1, std::nullopt};
    DeleteTableRowsCommand command(m_drawing);
    EXPECT_EQ(RunCadCommand(command), kDone);
    EXPECT_EQ(Distances(Table(0)), (std::vector<double>{30.0}));
    EXPECT_TRUE(m_drawing.HoldsDeleted(second));
    const auto& picks = m_tableView->m_rowPicks;
    ASSERT_EQ(picks.size(), 3u);
    EXPECT_EQ(picks[0], (std::array<double, 6>{5000.0, 5000.0, 5100.0, 5100.0, 4.0, 1.0}));
    EXPECT_EQ(picks[1][4], 3.0);
    EXPECT_EQ(picks[2][4], 2.0);
    EXPECT_EQ(FirstRows(), (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});

    // The last row of a table: deleted, and nothing more is asked.
    Place(1, 6000.0, 5000.0, 6100.0, 5100.0);
    m_view->m_script = {{1, 6050.0, 5050.0}};
    m_tableView->m_rows = {1, 1};
    m_tableView->m_rowPicks.clear();
    DeleteTableRowsCommand last(m_drawing);
    EXPECT_EQ(RunCadCommand(last), kDone);
    EXPECT_EQ(Table(1).GetRowCount(), 0);
    EXPECT_EQ(m_tableView->m_rowPicks.size(), 1u);
    EXPECT_EQ(m_tableView->m_rows.size(), 1u);

    // No table picked: no row is asked for.
    m_view->m_script = {{0}};
    m_tableView->m_rowPicks.clear();
    DeleteTableRowsCommand none(m_drawing);
    EXPECT_EQ(RunCadCommand(none), kFailed);
    EXPECT_TRUE(m_tableView->m_rowPicks.empty());
}

// Move: each picked table is dragged by its own rectangle and centred on
// the click; an aborted drag ends the command and leaves that table where
// it was.
TEST_F(TableCommandTest, MoveCentresEachPickedTableOnTheClickUntilAborted) {
    m_drawing.AddTable(5000.0, 5000.0, 5100.0, 5060.0);
    m_drawing.AddTable(6000.0, 5000.0, 6100.0, 5100.0);
    Place(0, 5000.0, 5000.0, 5100.0, 5060.0);
    Place(1, 6000.0, 5000.0, 6100.0, 5100.0);
    m_view->m_script = {{1, 5050.0, 5030.0}, {1, 6050.0, 5050.0}};
    m_tableView->m_centres = {std::array<double, 2>{7000.0, 7000.0}, std::nullopt};
    MoveTablesCommand command(m_drawing);
    EXPECT_EQ(RunCadCommand(command), kDone);
    // Erasing fits each frame to its text: the drags start from the frames
    // as they then were, at the tables' corners.
    ASSERT_EQ(m_tableView->m_dragged.size(), 2u);
    const std::array<double, 4> first = m_tableView->m_dragged[0];
    const std::array<double, 4> second = m_tableView->m_dragged[1];
    EXPECT_EQ(first[0], 5000.0);
    EXPECT_EQ(first[1], 5000.0);
    EXPECT_EQ(first[2], 5100.0);
    EXPECT_EQ(second[0], 6000.0);
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    // Moved so that its centre lies at the click; drawing keeps that corner.
    Table(0).GetRect(x1, y1, x2, y2);
    EXPECT_DOUBLE_EQ(x1, 7000.0 - (first[2] - first[0]) / 2.0);
    EXPECT_DOUBLE_EQ(y1, 7000.0 - (first[3] - first[1]) / 2.0);
    // The aborted drag leaves the second where it was.
    Table(1).GetRect(x1, y1, x2, y2);
    EXPECT_EQ((std::array<double, 4>{x1, y1, x2, y2}), second);

    // Cancelled at the first pick: nothing moved.
    m_view->m_script = {{0}};
    MoveTablesCommand none(m_drawing);
    EXPECT_EQ(RunCadCommand(none), kFailed);
}

// Survey lines keep no vertices: Select Line and Label > Line take them by
// the segment between their stations, the job line's bearing and distance
// with them; the vertex-editing picks still pass them by.
class SurveyLinePickTest : public TableCommandTest {
protected:
    SurveyLinePickTest() { SetMapObj(&m_store); }
    ~SurveyLinePickTest() override { SetMapObj(nullptr); }
    void JobStation(const std::string& name, double x, double y) {
        auto* station = new Station(name);
        station->SetCoordinates(x, y);
        m_store.AddStation(station);
    }
    ReducedLine& JobLine(const std::string& from, const std::string& to, int32_t number,
                         double bearing, double distance) {
        auto* line = new ReducedLine();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetNumber(number);
        line->SetBearing(bearing, 3);
        line->SetDistance(distance, 0);
        m_store.AddLine(line);
        return *line;
    }
    MapObj m_store;
};

TEST_F(SurveyLinePickTest, SurveyLinesArePickedByTheirStationsForRowsAndLabelsOnly) {
    JobStation("A", 100.0, 100.0);
    JobStation("B", 200.0, 100.0);
    JobStation("C", 200.0, 300.0);
    m_drawing.AddLotSurveyLine(JobLine("A", "B", 1, 90.0, 100.004), "1");
    m_drawing.AddLotSurveyLine(JobLine("B", "C", 2, 0.0, 199.998), "1");
    EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});

    // Select Line: a miss beside A-B asks again; then A-B and B-C by
    // clicks between their stations.
    m_drawing.AddTable(5000.0, 5000.0, 5100.0, 5100.0);
    Place(0, 5000.0, 5000.0, 5100.0, 5100.0);
    m_frame.m_calls.clear();
    m_view->m_script = {{1, 5050.0, 5050.0}, {1, 150.0, 102.0}, {1, 150.0, 100.5},
                        {1, 200.4, 250.0}, {0}};
    m_drawing.AddLinesToTable();
    ASSERT_EQ(Table(0).GetRowCount(), 2);
    EXPECT_EQ(Distances(Table(0)), (std::vector<double>{100.004, 199.998}));
    EXPECT_EQ(Table(0).GetRows()[0]->GetBearing()->GetValue(), 90.0);
    EXPECT_EQ(Table(0).GetRows()[1]->GetIdText()->GetLineNumber(), 2);
    EXPECT_EQ(StatusTexts(0), (std::vector<std::string>{kPickInsideTable, kPickLinePrompt,
                                                        kLineNotFound, kPickLinePrompt,
                                                        kPickLinePrompt}));

    // Label > Line: the dialog shows the job line's values.
    m_view->m_script = {{1, 200.0, 200.0}, {0}};
    m_drawing.LabelLinesByPick();
    ASSERT_EQ(m_view->m_shownLabelDialogs.size(), 1u);
    EXPECT_EQ(m_view->m_shownLabelDialogs[0].distance, 199.998);

    // A plain line pick (Delete, Join, Include Point ...) finds nothing to
    // edit there.
    m_view->m_script = {{1, 150.0, 100.0}, {0}};
    Linear* picked = nullptr;
    EXPECT_EQ(m_drawing.PickLine(picked), 0);
    EXPECT_EQ(picked, nullptr);
    EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});
}

// A survey line is taken between its stations in a cell that holds
// neither of them, too.
TEST_F(SurveyLinePickTest, ASurveyLineIsPickedInTheCellsItCrossesBetweenItsStations) {
    JobStation("A", 100.0, 100.0);
    JobStation("B", 2900.0, 100.0);
    m_drawing.AddLotSurveyLine(JobLine("A", "B", 1, 90.0, 2800.0), "1");
    for (double x : {1360.0, 1500.0, 1640.0}) {
        m_view->m_script = {{1, x, 100.4}};
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        ASSERT_EQ(m_drawing.PickLinePosition(x1, y1, x2, y2), 1);
        EXPECT_EQ((std::array<double, 4>{x1, y1, x2, y2}),
                  (std::array<double, 4>{100.0, 100.0, 2900.0, 100.0}));
    }
}

// A lot of four survey lines, A(100, 100) B(200, 100) C(200, 300)
// D(100, 300), as Import Lot draws it: every pick that reads a line takes
// them by their stations; the edits of a line's vertices refuse them and
// say why; the edits of its look take them.
class SurveyLotPickTest : public SurveyLinePickTest {
protected:
    SurveyLotPickTest() {
        JobStation("A", 100.0, 100.0);
        JobStation("B", 200.0, 100.0);
        JobStation("C", 200.0, 300.0);
        JobStation("D", 100.0, 300.0);
        m_drawing.AddLotSurveyLine(JobLine("A", "B", 1, 90.0, 100.0), "1");
        m_drawing.AddLotSurveyLine(JobLine("B", "C", 2, 0.0, 200.0), "1");
        m_drawing.AddLotSurveyLine(JobLine("C", "D", 3, 270.0, 100.0), "1");
        m_drawing.AddLotSurveyLine(JobLine("D", "A", 4, 180.0, 200.0), "1");
        m_frame.m_calls.clear();
    }
    bool Traced(const std::string& text) const {
        for (const std::string& line : Trace())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

class RetypingDialogs : public PointLineTypeDialogs {
public:
    bool EditPointType(uint8_t&, uint8_t&) override { return false; }
    bool EditLineType(uint8_t& type, uint8_t& colour, int16_t& width) override {
        type = 52;
        colour = 4;
        width = 7;
        return true;
    }
};

TEST_F(SurveyLotPickTest, QueryAndLinePositionTakeASurveyLineByItsStations) {
    // Query: the job line's distance in pane 1, no "Line Not Found".
    m_view->m_script = {{1, 150.0, 100.4}, {0}};
    m_drawing.InquireLines();
    EXPECT_EQ(StatusTexts(0), (std::vector<std::string>{kPickLinePrompt, kPickLinePrompt}));
    EXPECT_TRUE(Traced("Dist   100.000"));

    // A line position (subdivision side, Same Line Rotation, Fix On Line):
    // the segment between the stations.
    m_view->m_script = {{1, 200.3, 250.0}};
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    ASSERT_EQ(m_drawing.PickLinePosition(x1, y1, x2, y2), 1);
    EXPECT_EQ((std::array<double, 4>{x1, y1, x2, y2}), (std::array<double, 4>{200.0, 100.0, 200.0, 300.0}));
}

TEST_F(SurveyLotPickTest, VertexEditsSayASurveyLineIsChangedInItsFieldBookLookEditsTakeIt) {
    // Delete Line: the pick on a survey line says why, then a miss says
    // "Line Not Found"; nothing is deleted.
    m_view->m_script = {{1, 150.0, 100.0}, {1, 150.0, 150.0}, {0}};
    m_drawing.DeletePickedLines();
    EXPECT_EQ(StatusTexts(0), (std::vector<std::string>{kPickLinePrompt, kSurveyLineInFieldBook, kLineNotFound}));
    EXPECT_EQ(InventoryOf(m_drawing).lines.size(), 4u);
    EXPECT_TRUE(m_messages.m_calls.empty());

    // Change Line Type: the survey line takes the new look.
    RetypingDialogs dialogs;
    SetPointLineTypeDialogs(&dialogs);
    m_view->m_script = {{1, 100.3, 200.0}, {0}};
    ChangeLineTypeCommand change(m_drawing);
    RunCadCommand(change);
    SetPointLineTypeDialogs(nullptr);
    int retyped = 0;
    for (Linear* line : InventoryOf(m_drawing).lines)
        retyped += line->GetTypeCode() == 52 && line->GetColor() == 4 && line->GetWidth() == 7;
    EXPECT_EQ(retyped, 1);
}

// Import Lot puts a mark at each station; the lines are drawn from the
// stations, not from the marks. Move Point refuses a mark there as the
// vertex edits refuse the lines (the mark would leave its corner and the
// lines stay) and takes the next pick; a point of no survey line moves.
TEST_F(SurveyLotPickTest, MovePointRefusesAStationMarkOfSurveyLines) {
    Discrete* mark = m_drawing.AddPointAt(100.0, 100.0);
    Discrete* free = m_drawing.AddPointAt(150.0, 200.0);
    m_view->m_script = {{1, 100.2, 100.1}, {1, 150.0, 200.0}, {1, 160.0, 210.0}};
    EXPECT_EQ(m_drawing.MovePoint(), 1);
    const std::vector<std::string> statuses = StatusTexts(0);
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses[0], kPickPointPrompt);
    EXPECT_EQ(statuses[1], kSurveyLineInFieldBook);
    double x = 0.0, y = 0.0;
    mark->GetLocation(x, y);
    EXPECT_EQ((std::array<double, 2>{x, y}), (std::array<double, 2>{100.0, 100.0}));
    free->GetLocation(x, y);
    EXPECT_EQ((std::array<double, 2>{x, y}), (std::array<double, 2>{160.0, 210.0}));
    EXPECT_TRUE(IsSurveyStationMark(m_drawing, *mark->GetLocation()));
    EXPECT_FALSE(IsSurveyStationMark(m_drawing, *free->GetLocation()));
    EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});
}

TEST_F(SurveyLotPickTest, BoundaryLinesAndTheInsidePointMeasureTheLotOfSurveyLines) {
    // Boundary Lines: the four sides picked in turn close the lot.
    m_view->m_script = {{1, 150.0, 100.0}, {1, 200.0, 200.0}, {1, 150.0, 300.0}, {1, 100.0, 200.0}};
    EXPECT_EQ(m_drawing.AreaByPickedLines(), 1);
    ASSERT_FALSE(m_messages.m_calls.empty());
    EXPECT_EQ(m_messages.m_calls[0].text, "Area = 20000.000 m\xB2\nLabel Area ?");
    const std::size_t labelled = InventoryOf(m_drawing).texts.size();
    EXPECT_EQ(labelled, 1u);

    // Area by a point inside: the lot round it, labelled.
    m_ws.SetAreaLabelling(kYes);
    m_messages.m_calls.clear();
    m_view->m_script = {{1, 130.0, 180.0}};
    EXPECT_EQ(m_drawing.AreaAtPickedPoint(), 1);
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(InventoryOf(m_drawing).texts.size(), labelled + 1);
    EXPECT_TRUE(Traced("Area =  20000.0"));

    // Outside every figure: "Polygon Not Found !" and nothing labelled.
    m_view->m_script = {{1, 260.0, 180.0}};
    EXPECT_EQ(m_drawing.AreaAtPickedPoint(), 0);
    ASSERT_FALSE(m_messages.m_calls.empty());
    EXPECT_EQ(m_messages.m_calls.back().text, "Polygon Not Found !");
    EXPECT_EQ(InventoryOf(m_drawing).texts.size(), labelled + 1);
}

// Three tables over one drawing: a new table numbers on from the rows
// before it; deleting the only row of the first leaves its heading band in
// place and renumbers the rest; a table pick alone (Active) changes nothing.
TEST_F(TableCommandTest, NewTableDeleteRowAndActiveAcrossTables) {
    m_drawing.AddTable(5000.0, 5000.0, 5100.0, 5100.0);
    AddRows(0, 1, 0.0);
    m_drawing.AddTable(6000.0, 5000.0, 6100.0, 5100.0);
    AddRows(1, 2, 300.0);
    EXPECT_EQ(m_drawing.AddTable(7000.0, 5000.0, 7100.0, 5100.0), 1);
    EXPECT_EQ(Table(2).GetFirstRowNumber(), 3);
    m_drawing.DrawTables(kRasterDraw);
    EXPECT_EQ(FirstRows(), (std::vector<uint16_t>{0, 1, 3}));

    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    Table(0).GetRect(x1, y1, x2, y2);
    double ex1 = 0.0, ey1 = 0.0, ex2 = 0.0, ey2 = 0.0;
    Table(2).GetRect(ex1, ey1, ex2, ey2);  // empty: the heading band alone
    GraphicText* id = Table(0).GetRows()[0]->GetIdText();
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(Table(0).DeleteRow(1), 1);
    EXPECT_EQ(Table(0).GetRowCount(), 0);
    EXPECT_TRUE(m_drawing.HoldsDeleted(id));
    double a1 = 0.0, b1 = 0.0, a2 = 0.0, b2 = 0.0;
    Table(0).GetRect(a1, b1, a2, b2);
    EXPECT_NEAR(b2 - b1, ey2 - ey1, 1e-9);  // one band left
    EXPECT_GE(b1, y1 - 1e-9);               // and it stays inside the old frame
    EXPECT_LE(b2, y2 + 1e-9);
    m_drawing.DrawTables(kRasterDraw);
    EXPECT_EQ(FirstRows(), (std::vector<uint16_t>{0, 0, 2}));

    // Active: a pick inside the second table, nothing else.
    struct Snapshot {
        std::vector<std::vector<double>> rects;
        std::vector<int> rows;
        std::vector<uint16_t> first;
        size_t texts = 0;
        bool operator==(const Snapshot&) const = default;
    };
    auto snap = [this] {
        Snapshot s;
        for (const auto& table : m_drawing.GetTables()) {
            double r[4] = {};
            table->GetRect(r[0], r[1], r[2], r[3]);
            s.rects.push_back({r[0], r[1], r[2], r[3]});
            s.rows.push_back(table->GetRowCount());
        }
        s.first = FirstRows();
        s.texts = InventoryOf(m_drawing).texts.size();
        return s;
    };
    const Snapshot before = snap();
    Table(1).GetRect(x1, y1, x2, y2);
    m_view->m_script = {{1, (x1 + x2) / 2.0, (y1 + y2) / 2.0}};
    EXPECT_EQ(m_drawing.FindTablePosition(), 1);
    EXPECT_TRUE(snap() == before);
    EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});
}

}  // namespace
