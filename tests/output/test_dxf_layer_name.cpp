// DXF layer names that every reader accepts.

#include <gtest/gtest.h>

#include <string>

#include "output/DxfLayerName.h"

// Runs a table of names through DxfLayerName, where each refused byte gives one underscore and
// high bytes such as \xE9 stay, then checks the text layer's _TXT form.
TEST(DxfLayerName, RefusedBytesBecomeUnderscores) {
    struct Case {
        std::string name;
        std::string layer;
    };
    // The control-byte literal is split after \x01 because a hex escape takes in all hex digits
    // that follow, so the C would join it.
    const Case cases[] = {
        {"LOT 12 A", "LOT_12_A"},
        {"A<B>C", "A_B_C"},
        {"A/B\\C", "A_B_C"},
        {"A\"B:C;D", "A_B_C_D"},
        {"A?B*C=D", "A_B_C_D"},
        {"A|B,C`D", "A_B_C_D"},
        {std::string("A\tB\x01" "C\x7F"), "A_B_C_"},
        {"KL-1_2.3$", "KL-1_2.3$"},
        {"\xE9t\xE9", "\xE9t\xE9"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DxfLayerName(c.name), c.layer) << c.name;
    EXPECT_EQ(DxfTextLayerName("LOT 12 A"), "LOT_12_A_TXT");
}
