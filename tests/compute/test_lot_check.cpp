// The "Check Lot Boundary" dialog's form on a scripted grid: a lot's
// boundary lines with their PA texts, edited and written back on OK.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/Lot.h"
#include "compute/LotCheck.h"
#include "lot_job_builder.h"
#include "model/ReducedLine.h"
#include "platform/GridFake.h"
#include "platform/Format.h"

namespace {

// Fixture that drives the form as a user would: it enters a lot number, presses View, types in the
// grid and presses OK. The remarks are then read back from the job's lines, so a test sees what
// was really stored and not just what the grid shows.
class LotCheckDialog : public LotJob {
protected:
    LotCheckDialog() : m_form(m_grid) {}

    // Lot 5: the triangle P-Q-R, its last line stored from P to R.
    void Triangle() {
        // The lot's route closes from R to P, but that line is stored from P to R, so the form
        // must find it either way round. Its length is 30 times the root of 2.
        Line("P", "Q", 90.0, 30.0)->SetRemark("PA 1");
        Line("Q", "R", 0.0, 30.0)->SetRemark("PA 2");
        Line("P", "R", 45.0, 42.426)->SetRemark("PA 3");
        MakeLot(5, "P,Q,R,P");
    }
    void View(const std::string& lot) {
        m_form.m_lotText = lot;
        m_form.OnView();
    }
    std::string Cell(int col, int row) const {
        std::string text;
        m_grid.GetCellText(col, row, text);
        return text;
    }
    // Row -1 is the heading row.
    std::vector<std::string> Row(int row) const { return {Cell(0, row), Cell(1, row), Cell(2, row)}; }
    // The line must exist, as the result of FindLine is used unchecked. The reference is into the
    // line itself and ends with it.
    const std::string& Remark(const char* from, const char* to) {
        return m_store->FindLine(from, to)->GetRemark();
    }
    // Types over a cell and leaves it.
    void TypeInto(int col, int row, const std::string& text) {
        m_grid.Click(col, row);
        // The tab finishes the edit. Text typed without it stays in an open editor, which some
        // tests below rely on.
        m_grid.Type(text + "\t");
    }

    // Must stay declared before the form: members are built in this order, and the form is given
    // the grid in its constructor.
    FakeGrid m_grid;
    LotCheckForm m_form;
};

TEST_F(LotCheckDialog, LaysOutTheGrid) {
    m_form.Open();
    EXPECT_EQ(m_grid.GetNumberCols(), 3);
    EXPECT_EQ(m_grid.GetNumberRows(), kLotCheckRows);
    EXPECT_EQ(Row(-1), (std::vector<std::string>{"Dari", "Ke", "PA"}));
    EXPECT_EQ(m_grid.GetColWidth(0), 70);
    EXPECT_EQ(m_grid.GetColWidth(1), 70);
    EXPECT_EQ(m_grid.GetColWidth(2), 100);
}

TEST_F(LotCheckDialog, ViewListsTheLinesAndOkWritesTheChangedText) {
    Triangle();
    m_form.Open();
    View("5");
    ASSERT_EQ(m_form.GetRowCount(), 3);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"P", "Q", "PA 1"}));
    EXPECT_EQ(Row(1), (std::vector<std::string>{"Q", "R", "PA 2"}));
    // The line's own stored order.
    EXPECT_EQ(Row(2), (std::vector<std::string>{"P", "R", "PA 3"}));
    // View leaves an editor open in the grid, so the tests press Escape before they click another
    // cell.
    EXPECT_TRUE(m_grid.IsEditing());
    m_grid.PressKey(kGridKeyEscape);
    TypeInto(2, 1, "PA 22");
    m_form.OnOK();
    EXPECT_EQ(Remark("P", "Q"), "PA 1");
    EXPECT_EQ(Remark("Q", "R"), "PA 22");
    EXPECT_EQ(Remark("P", "R"), "PA 3");
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(LotCheckDialog, UnknownLotListsNothingAndOkWritesNothing) {
    Triangle();
    m_form.Open();
    // A number with no such lot, no text at all, and text that is not a number all have to give an
    // empty list without a message.
    for (const char* lot : {"6", "", "x"}) {
        View(lot);
        EXPECT_EQ(m_form.GetRowCount(), 0) << lot;
        EXPECT_EQ(Cell(0, 0), "") << lot;
    }
    // With no rows listed, OK has nothing to write back and must leave the remarks as they are.
    m_form.OnOK();
    EXPECT_EQ(Remark("P", "Q"), "PA 1");
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(LotCheckDialog, LineDeletedBeforeOkWarnsOnceAndTheOthersAreWritten) {
    Triangle();
    m_form.Open();
    View("5");
    m_grid.PressKey(kGridKeyEscape);
    TypeInto(2, 0, "PA 11");
    TypeInto(2, 2, "PA 33");
    // Takes away the line of the middle row while the form still lists it. OK has to look the
    // lines up again; a pointer kept since View would now be dangling.
    m_store->DeleteLine(m_store->FindLine("Q", "R"));
    m_form.OnOK();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Line Q - RNot Found !"});
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_EQ(Remark("P", "Q"), "PA 11");
    // The row after the missing line is still written, so the warning does not end the loop over
    // the rows.
    EXPECT_EQ(Remark("P", "R"), "PA 33");
}

TEST_F(LotCheckDialog, OkTakesTheEditStillOpen) {
    Triangle();
    m_form.Open();
    View("5");
    m_grid.PressKey(kGridKeyEscape);
    m_grid.Click(2, 2);
    m_grid.Type("PA 9");
    // Makes sure the text has not yet been handed over to the cell. OK must close the editor
    // before it reads the rows, or "PA 9" would be lost.
    ASSERT_TRUE(m_grid.IsEditing());
    m_form.OnOK();
    EXPECT_EQ(Remark("P", "R"), "PA 9");
}

TEST_F(LotCheckDialog, ViewDropsWhatWasTypedForTheLotBefore) {
    Triangle();
    Line("S", "T", 90.0, 10.0)->SetRemark("PA 7");
    Line("T", "U", 0.0, 10.0);
    Line("U", "S", 225.0, 14.142);
    MakeLot(6, "S,T,U,S");
    m_form.Open();
    View("5");
    m_grid.PressKey(kGridKeyEscape);
    // One text is finished and the next is left in an open editor. View must drop both, or OK
    // would write them to the lines of lot 6 that now stand in those rows.
    TypeInto(2, 0, "typed");
    m_grid.Click(2, 1);
    m_grid.Type("open");
    View("6");
    ASSERT_EQ(m_form.GetRowCount(), 3);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"S", "T", "PA 7"}));
    EXPECT_EQ(Row(1), (std::vector<std::string>{"T", "U", ""}));
    m_form.OnOK();
    // What was typed for lot 5 is not saved on the change of lot either; OK is the step that
    // writes.
    EXPECT_EQ(Remark("P", "Q"), "PA 1");
    EXPECT_EQ(Remark("Q", "R"), "PA 2");
    EXPECT_EQ(Remark("S", "T"), "PA 7");
}

// The grid once had a fixed 300 rows and dropped a larger lot's last lines.
TEST_F(LotCheckDialog, LotOfMoreLinesThanTheRowsListsAndWritesItsLastLine) {
    // One line more than the usual number of rows, which makes 301.
    constexpr int kLines = kLotCheckRows + 1;
    std::string route;
    for (int i = 0; i < kLines; ++i) {
        const std::string from = Format("%d", i + 1);
        // Wraps the last line back to the start: for i = 300, 301 % 301 + 1 is 1, so the line runs
        // from 301 to 1 and the boundary closes.
        const std::string to = Format("%d", (i + 1) % kLines + 1);
        Line(from, to, 1.0, 10.0)->SetRemark(Format("PA %d", i + 1));
        route += from + ",";
    }
    route += "1";
    MakeLot(9, route);
    m_form.Open();
    View("9");
    ASSERT_EQ(m_form.GetRowCount(), kLines);
    // The grid grows to hold the whole lot, so the last line has a row of its own that can be
    // edited and written back.
    EXPECT_EQ(m_grid.GetNumberRows(), kLines);
    EXPECT_EQ(Row(kLines - 1), (std::vector<std::string>{"301", "1", "PA 301"}));
    m_grid.PressKey(kGridKeyEscape);
    TypeInto(2, kLines - 1, "PA last");
    m_form.OnOK();
    EXPECT_EQ(Remark("301", "1"), "PA last");
    EXPECT_TRUE(m_messages.m_calls.empty());
    // A smaller lot shows in the usual rows again.
    Triangle();
    // Going back to three lines must also take the extra row away, or the grid would keep the size
    // of the largest lot viewed.
    View("5");
    EXPECT_EQ(m_grid.GetNumberRows(), kLotCheckRows);
}

}  // namespace
