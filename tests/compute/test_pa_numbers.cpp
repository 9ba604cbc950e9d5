// The PA-number dialogs on a scripted grid: filling lots and connection
// lines, Save with its "&" rule, carrying a text down, the save question at
// Exit, and "By All".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/ConnectionLine.h"
#include "compute/PaNumbers.h"
#include "lot_job_builder.h"
#include "platform/GridFake.h"

namespace {

// Drives the PA-number form through a fake grid and checks what reaches the lots, their lines and
// the connection lines. Open fills the grid from the job, key presses and typing change cells,
// Save writes them back row by row, and Exit asks this question if the current cell moved or a
// text changed. The form and the store share the route list, which ties a connection line's row to
// its record from Open until Exit. The last test sets the connection lines through a callback,
// without a grid.
constexpr const char* kSaveQuestion = "Do you want to save the data before you exit ?";

class PaNumbersTest : public LotJob {
protected:
    PaNumbersTest() {
        SquareLot(1, "A", 1000.0, 1000.0, 20.0)->SetPaText("PA 1");
        SquareLot(2, "B", 1100.0, 1000.0, 20.0);
        // Lots 3 and 4 reuse the stations of lots 1 and 2 and exist to be left out of the grid,
        // one for its mean-line-only flag and the other for its report byte of 1.
        MakeLot(3, "A1,A2,A3,A1")->SetMeanLineOnly(1);
        MakeLot(4, "B1,B2,B3,B1")->SetReportByte(1);
        SquareLot(5, "C", 1200.0, 1000.0, 20.0);
    }

    // Column -1 holds the side headings and row -1 the column headings.
    std::string Cell(int col, int row) const {
        std::string text;
        m_grid.GetCellText(col, row, text);
        return text;
    }
    std::vector<std::string> Column(int col) const {
        std::vector<std::string> texts;
        for (int row = 0; row < m_grid.GetNumberRows(); ++row) texts.push_back(Cell(col, row));
        return texts;
    }
    // Types over the current cell's text.
    void Retype(const std::string& text) {
        // The editor opens with the cell's old text in it, so it is closed before the new text is
        // typed.
        if (m_grid.EditorOpen()) m_grid.PressKey(kGridKeyEscape);
        m_grid.Type(text);
    }
    const std::string& Pa(int32_t number) const { return m_store->FindLot(number)->GetPaText(); }
    std::string Remark(const std::string& from, const std::string& to) const {
        const ReducedLine* line = m_store->FindLine(from, to);
        // Tells a line missing from the job apart from a line whose remark is empty.
        return line ? line->GetRemark() : "<none>";
    }
    ConnectionLine* Connection(const std::string& id, const std::string& from,
                               const std::string& to, const std::string& note) {
        // Not deleted here; after AddToJob the tests reach it through the store by its id.
        auto* line = new ConnectionLine(id);
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetNote(note);
        line->AddToJob();
        return line;
    }

    FakeGrid m_grid;
    // Declared after m_grid because members are built in that order and the form takes the grid in
    // its constructor.
    CPaLotForm m_form{m_grid};
};

TEST_F(PaNumbersTest, LotsFillOneRowPerLotLeavingOutMeanLineOnlyAndFrameLots) {
    m_form.Open();
    EXPECT_EQ(m_grid.GetNumberCols(), 1);
    // Three lots are followed by two blank rows, so the grid has five rows while the row count is
    // 3. Lot 5 stands in row 2: a row is a position, not a lot number.
    EXPECT_EQ(Column(-1), (std::vector<std::string>{"1", "2", "5", "", ""}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"PA 1", "", "", "", ""}));
    EXPECT_EQ(Cell(-1, -1), "Lot");
    EXPECT_EQ(Cell(0, -1), "Pelan Akui");
    EXPECT_EQ(m_grid.SideHeadingWidth(), 150);
    EXPECT_EQ(m_grid.GetColWidth(0), 200);
    EXPECT_EQ(m_form.m_rowCount, 3);
    EXPECT_EQ(m_form.Grid().m_lastFilledRow, 3);
    EXPECT_EQ(m_form.Grid().m_modified, 0);
    EXPECT_EQ(m_grid.GetCurrentRow(), 0);
    EXPECT_TRUE(m_grid.EditorOpen());
    EXPECT_EQ(m_grid.EditorBuffer(), "PA 1");
    EXPECT_TRUE(m_store->GetRouteList().empty());
}

TEST_F(PaNumbersTest, SaveTurnsAmpersandsIntoCommasAndWritesTheLinesRemarks) {
    m_form.Open();
    Retype("PA 12 & 13");
    // The typed text is still in the open editor, and Save has to take it from there.
    m_form.Save();
    EXPECT_EQ(Pa(1), "PA 12 , 13");
    EXPECT_EQ(Cell(0, 0), "PA 12 , 13");
    EXPECT_EQ(Remark("A1", "A2"), "PA 12 , 13");
    EXPECT_EQ(Remark("A4", "A1"), "PA 12 , 13");
    // Any text is stored, an empty one too.
    EXPECT_EQ(Pa(2), "");
    EXPECT_EQ(Pa(5), "");
    EXPECT_EQ(m_form.Grid().m_modified, 0);
    // Saved and unchanged: Exit asks nothing.
    m_form.Exit();
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(PaNumbersTest, MovingDownCarriesATextOntoEmptyRowsOnly) {
    m_store->FindLot(5)->SetPaText("PA 5");
    m_form.Open();
    // Moving down copies the text of the row being left if the next one is empty: PA 1 fills lot
    // 2's row, PA 5 stays in its own and then fills the first blank row.
    m_grid.PressKey(kGridKeyDown);
    EXPECT_EQ(Cell(0, 1), "PA 1");
    m_grid.PressKey(kGridKeyDown);
    EXPECT_EQ(Cell(0, 2), "PA 5");
    m_grid.PressKey(kGridKeyDown);
    EXPECT_EQ(Cell(0, 3), "PA 5");
    // No row is added at the bottom.
    m_grid.PressKey(kGridKeyDown);
    m_grid.PressKey(kGridKeyDown);
    EXPECT_EQ(m_grid.GetNumberRows(), 5);
}

// The question comes for a move of the current cell, and for a text left
// in the editor or in a cell without a move.
TEST_F(PaNumbersTest, ExitAsksWhenTheCellMovedOrATextChanged) {
    struct Case {
        const char* name;
        bool move;
        const char* typed;  // null: nothing typed
        int answer;
        bool asks;
        const char* saved;  // lot 1 afterwards
    };
    const Case cases[] = {
        {"nothing", false, nullptr, kAnswerYes, false, "PA 1"},
        {"moved only", true, nullptr, kAnswerNo, true, "PA 1"},
        {"typed, left open", false, "PA 9 & 10", kAnswerYes, true, "PA 9 , 10"},
        {"typed, answered No", false, "PA 9", kAnswerNo, true, "PA 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case answers Yes and changes lot 1, so its text is put back first.
        m_store->FindLot(1)->SetPaText("PA 1");
        m_messages.m_calls.clear();
        // A fresh grid and form, so that a move or a text from one case cannot raise the question
        // in the next.
        FakeGrid grid;
        CPaLotForm form(grid);
        form.Open();
        if (c.typed) {
            grid.PressKey(kGridKeyEscape);
            grid.Type(c.typed);
        }
        if (c.move) {
            grid.PressKey(kGridKeyDown);
            // Going back up returns to the starting cell, yet the move still counts and Exit asks.
            grid.PressKey(kGridKeyUp);
        }
        m_messages.m_answers = {c.answer};
        form.Exit();
        EXPECT_EQ(m_messages.Texts(),
                  c.asks ? std::vector<std::string>{kSaveQuestion} : std::vector<std::string>{});
        if (c.asks) { EXPECT_EQ(m_messages.m_calls.back().caption, "Confirmation"); }
        EXPECT_EQ(Pa(1), c.saved);
    }
}

TEST_F(PaNumbersTest, SavingStopsAtALotNoLongerInTheJob) {
    m_form.Open();
    Retype("X");
    m_grid.PressKey(kGridKeyDown);
    // Two moves carry X into the rows of lots 2 and 5, so lot 5 has a text to save if Save goes on
    // past the missing lot.
    m_grid.PressKey(kGridKeyDown);
    EXPECT_EQ(Column(0)[2], "X");
    // Deleted after Open, so the grid still lists it. Save writes lot 1, stops at this row without
    // a message and leaves lot 5 empty.
    m_store->DeleteLot(2);
    m_form.Save();
    EXPECT_EQ(Pa(1), "X");
    EXPECT_EQ(Pa(5), "");
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(PaNumbersTest, ConnectionLinesAreSavedByTheirPlaceInTheWorkingList) {
    Connection("C1", "A1", "B1", "PA 7");
    Connection("C2", "A3", "B2", "");
    // The kind must be set before Open, which reads it to choose the heading and the rows.
    m_form.m_kind = kKindConnectionLine;
    m_form.Open();
    EXPECT_EQ(Cell(-1, -1), "Connection Line");
    EXPECT_EQ(Column(-1), (std::vector<std::string>{"A1-B1", "A3-B2"}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"PA 7", ""}));
    EXPECT_EQ(m_store->GetRouteList().size(), 2u);
    // The move carries PA 7 into the empty second row; Retype then replaces it, and the first line
    // must keep its own note.
    m_grid.PressKey(kGridKeyDown);
    Retype("PA 8 & 9");
    m_form.Save();
    EXPECT_EQ(m_store->FindConnectionLine("C1")->GetNote(), "PA 7");
    EXPECT_EQ(m_store->FindConnectionLine("C2")->GetNote(), "PA 8 , 9");
    EXPECT_EQ(Cell(0, 1), "PA 8 , 9");
    EXPECT_EQ(m_store->GetRouteList().size(), 2u);
    m_form.Exit();
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_TRUE(m_store->GetRouteList().empty());
}

TEST_F(PaNumbersTest, ByAllSetsEveryConnectionLineOrNothingOnCancel) {
    Connection("C1", "A1", "B1", "PA 7");
    Connection("C2", "A3", "B2", "");
    m_store->SetConnectionPlanNumbers("PA 1, PA 2");
    std::string shown;
    // Cancel.
    EXPECT_EQ(RunPaConnectionsByAll([&](std::string& text) {
                  shown = text;
                  text = "typed";
                  return false;
              }),
              0);
    EXPECT_EQ(shown, "PA 1, PA 2");
    EXPECT_EQ(m_store->GetConnectionPlanNumbers(), "PA 1, PA 2");
    EXPECT_EQ(m_store->FindConnectionLine("C1")->GetNote(), "PA 7");
    // OK, then OK with an empty text.
    for (const char* typed : {"PA 3 & 4", ""}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(RunPaConnectionsByAll([&](std::string& text) {
                      text = typed;
                      return true;
                  }),
                  1);
        // The text is stored as typed, ampersand included, unlike Save in the form, which turns it
        // into a comma. An empty text clears the notes.
        EXPECT_EQ(m_store->GetConnectionPlanNumbers(), typed);
        for (const char* id : {"C1", "C2"}) EXPECT_EQ(m_store->FindConnectionLine(id)->GetNote(), typed);
    }
}

}  // namespace
