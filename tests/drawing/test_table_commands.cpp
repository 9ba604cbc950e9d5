// The plan-table commands over a scripted drawing window: picking a table
// by a point inside it, rows added from picked lines, and deleting a table,
// with the row numbers running on from table to table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/DataSource.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/MapTable.h"
#include "drawing/TableCommands.h"
#include "platform/Codes.h"
#include "plan/GraphicText.h"
#include "support/ScriptedCadScene.h"

namespace {

class TableCommandTest : public ScriptedCadTest {
protected:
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
