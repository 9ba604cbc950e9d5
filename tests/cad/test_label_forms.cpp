// The label and table dialogs' forms: what each shows, what OK answers and
// which entries keep the dialog open.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cad/LabelForms.h"
#include "drawing/DataSource.h"
#include "drawing/MapTable.h"
#include "model/Angle.h"
#include "model/Length.h"
#include "platform/GridFake.h"

namespace {

// Each row starts from step 2.0 and direction kLotStepLeft, so a refused entry shows as both
// fields keeping those values: "-1.5" with kLotStepUp selected changes neither the step nor the
// direction.
TEST(LabelLotFormTest, StepAboveZeroClosesAndTheRadioGivesTheDirection) {
    const struct {
        const char* edit;
        int16_t radio;
        FormClose close;
        double step;
        int16_t direction;
    } cases[] = {
        {"0", kLotStepDown, FormClose::Stay, 2.0, kLotStepLeft},
        {"", kLotStepDown, FormClose::Stay, 2.0, kLotStepLeft},
        {"-1.5", kLotStepUp, FormClose::Stay, 2.0, kLotStepLeft},
        {"2.5", kLotStepDown, FormClose::Ok, 2.5, kLotStepDown},
        {"4", kLotStepNone, FormClose::Ok, 4.0, kLotStepLeft},  // none selected keeps it
    };
    // A new form for each row keeps the 2.5 stored by the fourth row from becoming the starting
    // step of the fifth.
    for (const auto& c : cases) {
        LabelLotForm form;
        form.step = 2.0;
        form.direction = kLotStepLeft;
        form.Open();
        EXPECT_EQ(form.edit, "2.0");
        EXPECT_EQ(form.radio, kLotStepLeft);
        form.edit = c.edit;
        form.radio = c.radio;
        EXPECT_EQ(form.OnOk(), c.close) << c.edit;
        EXPECT_EQ(form.step, c.step) << c.edit;
        EXPECT_EQ(form.direction, c.direction) << c.edit;
    }
    // A direction of 9 matches no radio, so Open leaves none selected. The last row of the table
    // shows what OK does from that state: the step is taken and the direction stays.
    LabelLotForm odd;
    odd.direction = 9;
    odd.Open();
    EXPECT_EQ(odd.radio, kLotStepNone);
}

// The boxes are trimmed before they are tested and stored: "   " counts as empty and keeps the
// dialog open, while " A1 " is stored as "A1". Each refused row leaves just one box unfilled, so
// that each of the three conditions is tested by itself.
TEST(StoneNumberFormTest, OpensWithItsDefaultsAndNeedsBothNumbersAndTheDiameter) {
    StoneNumberForm form;
    form.Open();
    EXPECT_EQ(form.upperEdit, "999");
    EXPECT_EQ(form.lowerEdit, "999");
    EXPECT_EQ(form.diameterEdit, "4");
    const struct {
        const char* upper;
        const char* lower;
        const char* diameter;
        FormClose close;
    } cases[] = {
        {"   ", "12", "4", FormClose::Stay},
        {"A1", "", "4", FormClose::Stay},
        {"A1", "B2", "", FormClose::Stay},
        {" A1 ", "B2", "6", FormClose::Ok},
    };
    for (const auto& c : cases) {
        StoneNumberForm f;
        f.Open();
        f.upperEdit = c.upper;
        f.lowerEdit = c.lower;
        f.diameterEdit = c.diameter;
        EXPECT_EQ(f.OnOk(), c.close) << c.upper << "|" << c.lower << "|" << c.diameter;
        // The stored fields are compared after an accepted OK only; what they hold after a refused
        // one is left open here.
        if (c.close == FormClose::Ok) {
            EXPECT_EQ(f.upper, "A1");
            EXPECT_EQ(f.lower, "B2");
            EXPECT_EQ(f.diameter, 6);
        }
    }
}

// The rounding list is a table of seconds by position: 0 to 3 give 1, 10, 30 and 60, and -1,
// nothing selected, gives 30. Open goes the other way, so a rounding of 10 selects position 1.
TEST(PolyLabelFormTest, RoundingByPositionAndThirtySecondsWithoutSelection) {
    PolyLabelForm form;
    form.format = 4;
    form.rounding = 10;
    form.decimals = 3;
    form.height = 2.5;
    form.Open();
    EXPECT_EQ(form.heightEdit, "2.5");
    EXPECT_EQ(form.formatIndex, 4);
    EXPECT_EQ(form.roundingIndex, 1);
    EXPECT_EQ(form.decimalsIndex, 3);
    const int positions[] = {0, 1, 2, 3, -1};
    const uint8_t seconds[] = {1, 10, 30, 60, 30};
    for (int i = 0; i < 5; ++i) {
        // The copy carries the opened form's texts and positions along, so OK can run without
        // another Open, and the original stays as opened for the copies that follow.
        PolyLabelForm f = form;
        f.roundingIndex = positions[i];
        EXPECT_EQ(f.OnOk(), FormClose::Ok);
        EXPECT_EQ(f.rounding, seconds[i]) << positions[i];
    }
    PolyLabelForm empty = form;
    empty.heightEdit.clear();
    EXPECT_EQ(empty.OnOk(), FormClose::Stay);
    PolyLabelForm taller = form;
    taller.heightEdit = "3.25";
    // Unlike the rounding, the format is the list position itself, so index 9 is stored as 9.
    taller.formatIndex = 9;
    EXPECT_EQ(taller.OnOk(), FormClose::Ok);
    EXPECT_EQ(taller.height, 3.25);
    EXPECT_EQ(taller.format, 9);
}

TEST(GridTextFormTest, DefaultsAreRightAndTopAndOkReadsTheBoxes) {
    GridTextForm form;
    form.Open();
    EXPECT_EQ(form.boxes, (std::array<bool, 4>{false, true, true, false}));
    // Boxes and sides share one order, so {true, false, false, true} becomes {1, 0, 0, 1}. The
    // pattern is the exact reverse of the defaults, so a box that OK did not read would show.
    form.boxes = {true, false, false, true};
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
    EXPECT_EQ(form.sides, (GridTextSides{1, 0, 0, 1}));
}

// An empty box is no error here: OK closes and the size stays 2, whereas "0" and "x" keep the
// dialog open. The size is 2 in all three cases, so only the close answer tells them apart.
TEST(TableSizeFormTest, ZeroStaysOpenAndTwelveIsTaken) {
    const struct {
        const char* edit;
        FormClose close;
        int16_t size;
    } cases[] = {{"0", FormClose::Stay, 2}, {"12", FormClose::Ok, 12}, {"", FormClose::Ok, 2}, {"x", FormClose::Stay, 2}};
    for (const auto& c : cases) {
        TableSizeForm form;
        form.size = 2;
        form.Open();
        EXPECT_EQ(form.edit, "2");
        form.edit = c.edit;
        EXPECT_EQ(form.OnOk(), c.close) << c.edit;
        EXPECT_EQ(form.size, c.size) << c.edit;
    }
}

// Three rows: the cells as opened; "ki" in any case marks KI, anything
// else plain; an empty Distance in row 3 stops OK there with rows 1 and 2
// already changed, and row 3 as it was.
TEST(TableDataFormTest, RowsAppliedInOrderUntilTheFirstIncompleteOne) {
    MapTable table;
    for (int i = 0; i < 3; ++i) {
        auto* row = new DataSource;
        auto distance = std::make_unique<Length>();
        distance->SetLengthAndUnit(10.0 + i, 0);
        // Only the middle row gets annotation 1, which the form shows as "KI"; the 10 of the other
        // two shows as an empty Type cell.
        distance->SetAnnotation(i == 1 ? 1 : 10);
        row->SetValues(std::make_unique<Angle>(45.3015 + i, 3), std::move(distance));
        table.AddRow(row);
    }
    TableDataForm form;
    // The form works on the table through this pointer. OK writes into the table's own rows, which
    // is why the checks below read the table and not the form.
    form.table = &table;
    form.Open();
    ASSERT_EQ(form.cells.size(), 3u);
    // Bearings open padded to 8 characters and distances to 10 with three decimals. Cells
    // therefore start with blanks, and OK has to accept blanks around a number, as in " 90.1530 "
    // below.
    EXPECT_EQ(form.cells[0].bearing, " 45.3015");
    EXPECT_EQ(form.cells[0].distance, "    10.000");
    EXPECT_EQ(form.cells[0].type, "");
    EXPECT_EQ(form.cells[1].type, "KI");

    form.cells[0] = {" 90.1530 ", "25.5", "ki"};
    // Row 2 opened as "KI"; typing "x" takes the mark away, so its annotation goes from 1 to 10.
    form.cells[1] = {"180", "7.25", "x"};
    // The bearing 270 and the "KI" are good entries, yet neither may be stored: a row is judged
    // whole before any of it is written, so row 3 keeps 47.3015, 12.0 and 10.
    form.cells[2] = {"270", "  ", "KI"};
    EXPECT_EQ(form.OnOk(), FormClose::Stay);
    EXPECT_EQ(form.warning, "Invalid Distance Data For Row 3 !");
    const auto& rows = table.GetRows();
    const struct {
        double bearing;
        double distance;
        uint8_t annotation;
    } expected[] = {{90.1530, 25.5, 1}, {180.0, 7.25, 10}, {47.3015, 12.0, 10}};
    for (size_t i = 0; i < 3; ++i) {
        double bearing = 0.0, distance = 0.0;
        rows[i]->GetBearing()->GetValueInto(bearing);
        rows[i]->GetDistance()->GetValueInto(distance);
        EXPECT_NEAR(bearing, expected[i].bearing, 1e-9) << i;
        EXPECT_NEAR(distance, expected[i].distance, 1e-9) << i;
        EXPECT_EQ(rows[i]->GetDistance()->GetAnnotation(), expected[i].annotation) << i;
    }
    // GetValueInto gives the angle alone, so the rounding that goes with the typed bearing is
    // checked apart from it.
    EXPECT_EQ(rows[0]->GetBearing()->GetRounding(), 1);

    // Rows 1 and 2 still hold valid texts, so this OK passes them again and stops at row 3, now
    // because of the bearing.
    form.cells[2] = {"", "5", ""};
    EXPECT_EQ(form.OnOk(), FormClose::Stay);
    EXPECT_EQ(form.warning, "Invalid Bearing Data For Row 3 !");
    // A cell holds one number: a comma or a blank inside it, or no number,
    // is told, not read as the number before it.
    const struct {
        const char* bearing;
        const char* distance;
        const char* warning;
    } refused[] = {{"45,3020", "5", "Invalid Bearing Data For Row 3 !"},
                   {"45 30", "5", "Invalid Bearing Data For Row 3 !"},
                   {"abc", "5", "Invalid Bearing Data For Row 3 !"},
                   {"5", "12,5", "Invalid Distance Data For Row 3 !"},
                   {"5", "x", "Invalid Distance Data For Row 3 !"}};
    // Each pair has one good cell and one bad one, so the warning has to name the right column.
    for (const auto& r : refused) {
        form.cells[2] = {r.bearing, r.distance, ""};
        EXPECT_EQ(form.OnOk(), FormClose::Stay) << r.bearing << " " << r.distance;
        EXPECT_EQ(form.warning, r.warning) << r.bearing << " " << r.distance;
    }
    // After all the refusals row 3 still has the distance it was built with, 10.0 + 2.
    double kept = 0.0;
    rows[2]->GetDistance()->GetValueInto(kept);
    EXPECT_NEAR(kept, 12.0, 1e-9);
    form.cells[2] = {"5", "5", ""};
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
    // The form carried the last refusal's warning until now; an accepted OK has to clear it.
    EXPECT_EQ(form.warning, "");
}

// The grid shows the form's cells under "No.", "Bearing", "Distance" and
// "Type"; a typed character starts editing, and an edit still open when OK
// reads the grid counts.
TEST(TableDataFormTest, GridShowsTheCellsAndReadsTypedOnes) {
    TableDataForm form;
    // No table is set and Open is not called: Show works from the cells alone.
    form.cells = {{" 45.3015", "    10.000", ""}, {" 90.0000", "     5.000", "KI"}};
    FakeGrid grid;
    CTableDataGrid listener(grid);
    listener.Show(form);
    EXPECT_EQ(grid.GetNumberCols(), 3);
    EXPECT_EQ(grid.GetNumberRows(), 2);
    std::string text;
    const struct {
        int col;
        int row;
        const char* text;
    } shown[] = {{-1, -1, "No."}, {0, -1, "Bearing"}, {1, -1, "Distance"}, {2, -1, "Type"},
                 {-1, 0, "1"},    {-1, 1, "2"},      {1, 0, "    10.000"}, {2, 1, "KI"}};
    // Headings sit at row -1 and row numbers at column -1, outside the 3 by 2 cells; the numbers
    // count from 1, so row 0 shows "1".
    for (const auto& c : shown) {
        grid.GetCellText(c.col, c.row, text);
        EXPECT_EQ(text, c.text) << c.col << "," << c.row;
    }
    EXPECT_EQ(grid.GetColWidth(0), 70);
    EXPECT_EQ(grid.GetColWidth(2), 50);

    grid.Click(2, 0);
    grid.Type("ki");
    EXPECT_TRUE(grid.EditorOpen());
    // Read runs while the editor is still open, so it must take in the unfinished text. Cells
    // nobody touched come back as they were, padding included.
    listener.Read(form);
    EXPECT_EQ(form.cells[0].type, "ki");
    EXPECT_EQ(form.cells[1].type, "KI");
    EXPECT_EQ(form.cells[1].bearing, " 90.0000");
}

}  // namespace
