// Printing Trouble Shoot: moving a sheet format's plotting origin.

#include <gtest/gtest.h>

#include "model/Workspace.h"
#include "plan/PrintShift.h"

TEST(PrintShift, MovesTheChosenFormatsOrigin) {
    Workspace workspace;
    PrintShiftInput input{PrintShiftInput::kLeft, "3", PrintShiftInput::kTop, "2", kFormatA};
    ASSERT_EQ(workspace.GetPrintOffsetX(kFormatA), -5);
    ASSERT_EQ(workspace.GetPrintOffsetY(kFormatA), -15);
    EXPECT_TRUE(ApplyPrintShift(workspace, input));
    EXPECT_EQ(workspace.GetPrintOffsetX(kFormatA), -8);
    EXPECT_EQ(workspace.GetPrintOffsetY(kFormatA), -13);
    EXPECT_TRUE(ApplyPrintShift(workspace, input));
    EXPECT_EQ(workspace.GetPrintOffsetX(kFormatA), -11);
    EXPECT_EQ(workspace.GetPrintOffsetY(kFormatA), -11);
    EXPECT_EQ(workspace.GetPrintOffsetX(kFormatB), -5);  // the others stay
}

TEST(PrintShift, SignsComeFromTheSidesOnly) {
    struct Case {
        PrintShiftInput input;
        int32_t x, y;
    } cases[] = {
        // A negative number with "Right" still shifts to the right.
        {{PrintShiftInput::kRight, "-4", PrintShiftInput::kBottom, "-6", kFormatC3}, 4, -6},
        {{PrintShiftInput::kRight, "7mm", PrintShiftInput::kTop, " 1", kFormatC3}, 7, 1},
        {{PrintShiftInput::kLeft, "x", PrintShiftInput::kTop, "0", kFormatC3}, 0, 0},
    };
    for (const Case& c : cases) {
        Workspace workspace;
        workspace.SetPrintOffset(kFormatC3, 0, 0);
        EXPECT_TRUE(ApplyPrintShift(workspace, c.input));
        EXPECT_EQ(workspace.GetPrintOffsetX(kFormatC3), c.x) << c.input.m_horizontal;
        EXPECT_EQ(workspace.GetPrintOffsetY(kFormatC3), c.y) << c.input.m_vertical;
    }
}

TEST(PrintShift, OthersAndEmptyBoxes) {
    Workspace workspace;
    for (int format : {kShiftFormatOthers, -1}) {
        EXPECT_TRUE(ApplyPrintShift(
            workspace, {PrintShiftInput::kRight, "2", PrintShiftInput::kTop, "3", format}));
    }
    EXPECT_EQ(workspace.GetOthersOffsetX(), 4);
    EXPECT_EQ(workspace.GetOthersOffsetY(), 6);
    EXPECT_FALSE(ApplyPrintShift(workspace, {PrintShiftInput::kRight, "", PrintShiftInput::kTop, "3", 0}));
    EXPECT_FALSE(ApplyPrintShift(workspace, {PrintShiftInput::kRight, "1", PrintShiftInput::kTop, "", 0}));
    EXPECT_EQ(workspace.GetPrintOffsetX(kFormatA), -5);
    // A huge number is kept within the origin's range.
    workspace.SetPrintOffset(kFormatB, 0, 0);
    EXPECT_TRUE(ApplyPrintShift(workspace, {PrintShiftInput::kLeft, "-99999999999999999999",
                                            PrintShiftInput::kTop, "1", kFormatB}));
    EXPECT_EQ(workspace.GetPrintOffsetX(kFormatB), -2147483647);
}
