/*
 * Runs tables of text fields through the two number readers and checks both the verdict and the
 * output value, since a caller may rely on its earlier value surviving a refusal.
 */
#include "platform/FileNumbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct NumberCase {
    const char* field;
    bool isNumber;
    // Compared only when isNumber is true; the 0 in refused rows is filler.
    double value;
};

TEST(FileNumbers, AFieldIsANumberOnlyWhenWhollyOne) {
    // Some refused rows hold a capital letter O in place of a zero, as in "135.3O15"; "1e400" is
    // well formed but exceeds the range of a double.
    const NumberCase cases[] = {
        {"135.3015", true, 135.3015},  {"  80.250\r", true, 80.25},  {"\t-12.5 ", true, -12.5},
        {"+7", true, 7.0},             {"1e2", true, 100.0},        {".5", true, 0.5},
        {"135.3O15", false, 0},        {"8O.250", false, 0},        {"#315.0000", false, 0},
        {"2,000.000", false, 0},       {"1OO", false, 0},           {"", false, 0},
        {"   ", false, 0},             {"-", false, 0},             {"12 5", false, 0},
        {"1e400", false, 0},           {"nan", false, 0},           {"inf", false, 0},
        {"0x10", false, 0},            {"1.2.3", false, 0},
    };
    for (const NumberCase& c : cases) {
        // Set afresh for each row, to a number no accepted row expects, so a leftover result
        // cannot pass.
        double value = -999.0;
        EXPECT_EQ(ReadFileNumber(c.field, value), c.isNumber) << '"' << c.field << '"';
        if (c.isNumber)
            EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.field << '"';
        else
            EXPECT_EQ(value, -999.0) << "a refused field leaves the value as it was: \"" << c.field << '"';
    }
}

TEST(FileNumbers, AWholeNumberIsSignAndDigitsWithinRange) {
    int64_t value = 0;
    EXPECT_TRUE(ReadFileWholeNumber(" 42 ", value));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(ReadFileWholeNumber("-9223372036854775808", value));
    EXPECT_EQ(value, INT64_MIN);
    EXPECT_TRUE(ReadFileWholeNumber("9223372036854775807", value));
    EXPECT_EQ(value, INT64_MAX);
    // Replaces the INT64_MAX left by the last accepted read.
    value = 5;
    // The first entry is INT64_MAX plus one, so it must fail on range alone.
    for (const char* bad : {"9223372036854775808", "1.5", "3x", "1e2", "12 5", "", "+", "O"}) {
        EXPECT_FALSE(ReadFileWholeNumber(bad, value)) << bad;
        EXPECT_EQ(value, 5) << bad;
    }
}

}  // namespace
