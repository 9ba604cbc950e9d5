// The copy commands' "Scale" form: what it shows and what OK answers.

#include <gtest/gtest.h>

#include <string>

#include "cad/ScaleForm.h"
#include "platform/Fakes.h"

namespace {

// Open ticks the same-size box although sameTextSize came in as 0: the field is an answer of OK,
// not a preset for the box.
TEST(ScaleFormTest, OpensWithTheFactorAndBothBoxesTicked) {
    ScaleForm form;
    form.factor = 1.0;
    form.sameTextSize = 0;
    form.Open();
    EXPECT_EQ(form.edit, "1.0");
    EXPECT_TRUE(form.clipBox);
    EXPECT_TRUE(form.sameSizeBox);
}

// A negative entry is a divisor: "-4" gives 1 / 4 = 0.25 and "-2" gives 0.5. The three refusals
// leave the factor at 1.0, but only "0" beeps; "abc" and "" stay silent.
TEST(ScaleFormTest, OkTakesReciprocalsOfNegativesAndRefusesZeroAndEmpty) {
    struct Case {
        const char* edit;
        FormClose close;
        double factor;
        int beeps;
    };
    const Case cases[] = {
        {"-4", FormClose::Ok, 0.25, 0}, {"-2", FormClose::Ok, 0.5, 0}, {"2.5", FormClose::Ok, 2.5, 0},
        {"0", FormClose::Stay, 1.0, 1}, {"abc", FormClose::Stay, 1.0, 0}, {"", FormClose::Stay, 1.0, 0},
    };
    for (const Case& c : cases) {
        FakeMessageService messages;
        ScaleForm form;
        form.factor = 1.0;
        form.Open();
        form.edit = c.edit;
        EXPECT_EQ(form.OnOk(), c.close) << c.edit;
        EXPECT_DOUBLE_EQ(form.factor, c.factor) << c.edit;
        EXPECT_EQ(messages.BeepCount(), c.beeps) << c.edit;
    }
}

TEST(ScaleFormTest, TheBoxesGiveTheTwoSwitches) {
    ScaleForm form;
    form.factor = 1.0;
    form.Open();
    // The boxes get opposite values, so that mixing up the two switches would show.
    form.clipBox = false;
    form.sameSizeBox = true;
    ASSERT_EQ(form.OnOk(), FormClose::Ok);
    EXPECT_EQ(form.clipWithText, 0);
    EXPECT_EQ(form.sameTextSize, 1);
    // Without a dialog installed the view's request is cancelled.
    EXPECT_EQ(TheCadScaleDialog().Scale(form), 0);
}

}  // namespace
