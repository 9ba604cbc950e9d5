#include <gtest/gtest.h>

#include <string>

#include "compute/RowNumber.h"

namespace {

TEST(RowNumber, OnlyTheFirstFourCharactersCount) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12345", 1234}, {"abc", 0},  {"", 0},     {"7", 7},     {"12a4", 12},
        {"-12", -12},    {" 123", 123}, {"  12345", 12}, {"0010", 10}, {"999999", 9999},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadRowNumber(c.text), c.value) << c.text;
}

TEST(RowNumber, AnEmptyBoxKeepsItsMember) {
    int fromRow = 0, toRow = 0;
    ReadRowSelection("12", "", fromRow, toRow);
    EXPECT_EQ(fromRow, 12);
    EXPECT_EQ(toRow, 0);

    fromRow = 5;
    toRow = 9;
    ReadRowSelection("", "abc", fromRow, toRow);
    EXPECT_EQ(fromRow, 5);
    EXPECT_EQ(toRow, 0);
}

}  // namespace
