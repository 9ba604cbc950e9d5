// The label and table dialogs' forms: what each shows, what OK answers and
// which entries keep the dialog open.

#include <gtest/gtest.h>

#include <string>

#include "cad/LabelForms.h"

namespace {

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
    LabelLotForm odd;
    odd.direction = 9;
    odd.Open();
    EXPECT_EQ(odd.radio, kLotStepNone);
}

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
        if (c.close == FormClose::Ok) {
            EXPECT_EQ(f.upper, "A1");
            EXPECT_EQ(f.lower, "B2");
            EXPECT_EQ(f.diameter, 6);
        }
    }
}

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
    taller.formatIndex = 9;
    EXPECT_EQ(taller.OnOk(), FormClose::Ok);
    EXPECT_EQ(taller.height, 3.25);
    EXPECT_EQ(taller.format, 9);
}

TEST(GridTextFormTest, DefaultsAreRightAndTopAndOkReadsTheBoxes) {
    GridTextForm form;
    form.Open();
    EXPECT_EQ(form.boxes, (std::array<bool, 4>{false, true, true, false}));
    form.boxes = {true, false, false, true};
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
    EXPECT_EQ(form.sides, (GridTextSides{1, 0, 0, 1}));
}

TEST(TableSizeFormTest, ZeroStaysOpenAndTwelveIsTaken) {
    const struct {
        const char* edit;
        FormClose close;
        int16_t size;
    } cases[] = {{"0", FormClose::Stay, 0}, {"12", FormClose::Ok, 12}, {"", FormClose::Ok, 2}, {"x", FormClose::Stay, 0}};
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

}  // namespace
