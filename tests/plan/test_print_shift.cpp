// Printing Trouble Shoot: moving a sheet format's plotting origin.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Workspace.h"
#include "plan/PrintShift.h"
#include "platform/Fakes.h"

// Applies print shifts to a fresh workspace and reads the plotting offsets back. Each input pairs
// a side with a typed distance for both axes and names the sheet format to move. ApplyPrintShift
// adds to the stored offset, so repeating an input moves the origin again: Left 3 takes X from -5
// to -8, then to -11. Its result tells whether the shift was made.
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
        // The starting offsets are zeroed below, so these are the signed shifts themselves: Right
        // and Top add the magnitude, Left and Bottom subtract it.
        int32_t x, y;
    } cases[] = {
        // A negative number with "Right" still shifts to the right.
        {{PrintShiftInput::kRight, "-4", PrintShiftInput::kBottom, "-6", kFormatC3}, 4, -6},
        {{PrintShiftInput::kRight, "7", PrintShiftInput::kTop, " 1", kFormatC3}, 7, 1},
        {{PrintShiftInput::kLeft, "0", PrintShiftInput::kTop, "0", kFormatC3}, 0, 0},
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
    // Both values address the shared offsets for other formats, so the two passes add up: 2 + 2 =
    // 4 across and 3 + 3 = 6 up.
    for (int format : {kShiftFormatOthers, -1}) {
        EXPECT_TRUE(ApplyPrintShift(
            workspace, {PrintShiftInput::kRight, "2", PrintShiftInput::kTop, "3", format}));
    }
    EXPECT_EQ(workspace.GetOthersOffsetX(), 4);
    EXPECT_EQ(workspace.GetOthersOffsetY(), 6);
    EXPECT_FALSE(ApplyPrintShift(workspace, {PrintShiftInput::kRight, "", PrintShiftInput::kTop, "3", 0}));
    // A valid horizontal box does not make up for an empty vertical one.
    EXPECT_FALSE(ApplyPrintShift(workspace, {PrintShiftInput::kRight, "1", PrintShiftInput::kTop, "", 0}));
    EXPECT_EQ(workspace.GetPrintOffsetX(kFormatA), -5);
}

// Each box is read whole, as a grid cell: a box that holds no whole number
// of millimetres is refused with its message and nothing moves.
TEST(PrintShift, ABoxThatIsNoWholeNumberIsRefused) {
    // The last entry has twenty digits, more than a 64-bit integer holds.
    for (const char* typed : {"7mm", "x", "1.5", "1e2", "-", "99999999999999999999"}) {
        SCOPED_TRACE(typed);
        FakeMessageService messages;
        Workspace workspace;
        workspace.SetPrintOffset(kFormatB, 0, 0);
        EXPECT_FALSE(ApplyPrintShift(workspace, {PrintShiftInput::kLeft, typed, PrintShiftInput::kTop, "1", kFormatB}));
        // The good horizontal box must not be applied before the vertical one is read, or X would
        // end at -1.
        EXPECT_FALSE(ApplyPrintShift(workspace, {PrintShiftInput::kLeft, "1", PrintShiftInput::kTop, typed, kFormatB}));
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Invalid Number !", "Invalid Number !"}));
        EXPECT_EQ(workspace.GetPrintOffsetX(kFormatB), 0);
        EXPECT_EQ(workspace.GetPrintOffsetY(kFormatB), 0);
    }
}
