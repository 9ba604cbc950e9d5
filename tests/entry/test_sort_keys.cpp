// Sort records and the keys they are sorted by.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "entry/SortKeys.h"

namespace {

// Checks that SortByKey orders records by m_key alone, that CompareSortKeys answers -1, 0 or 1 for
// records of two different types, and that SortKeyFromName turns a station name into a number. The
// records hold plain pointers to Things that live on the test's stack, so the tests can tell by
// address which record went where.
struct Thing {
    std::string name;
};

TEST(SortKeys, SortAscendingByKeyAlone) {
    Thing a{"a"}, b{"b"}, c{"c"}, d{"d"};
    std::vector<SortPair<Thing>> pairs = {{5, &a}, {-2, &b}, {5, &c}, {0, &d}};
    SortByKey(pairs);
    std::vector<int32_t> keys;
    for (const auto& pair : pairs) keys.push_back(pair.m_key);
    EXPECT_EQ(keys, (std::vector<int32_t>{-2, 0, 5, 5}));
    // Keys -2 and 0 occur once, so their places are certain. The two records with key 5 may come
    // in either order: their pointers are not checked.
    EXPECT_EQ(pairs[0].m_object, &b);
    EXPECT_EQ(pairs[1].m_object, &d);

    // The second value is carried along, never compared.
    std::vector<SortItem<Thing>> items = {{3, 100, &a}, {1, -100, &b}};
    SortByKey(items);
    EXPECT_EQ(items[0].m_object, &b);
    EXPECT_EQ(items[0].m_value, -100);

    std::vector<SortPair<>> none;
    SortByKey(none);
    EXPECT_TRUE(none.empty());
    const SortItem<> fresh;
    EXPECT_EQ(fresh.m_key, 0);
    EXPECT_EQ(fresh.m_value, 0);
    EXPECT_EQ(fresh.m_object, nullptr);
}

TEST(SortKeys, CompareKeysAsSignedIntegersAcrossRecordTypes) {
    // The difference of these two keys does not fit in 32 bits, so comparing by subtraction would
    // overflow and could give the wrong sign.
    const SortPair<> low{INT32_MIN, nullptr};
    const SortItem<> high{INT32_MAX, 0, nullptr};
    EXPECT_EQ(CompareSortKeys(low, high), -1);
    EXPECT_EQ(CompareSortKeys(high, low), 1);
    EXPECT_EQ(CompareSortKeys(SortPair<>{7, nullptr}, SortItem<>{7, 99, nullptr}), 0);
    // Any record that leads with a key.
    struct Row {
        int32_t m_key;
        int m_row;
    };
    EXPECT_EQ(CompareSortKeys(Row{-1, 4}, SortPair<>{1, nullptr}), -1);
}

TEST(SortKeys, StationNamesGiveTheirLeadingNumber) {
    struct Case {
        const char* name;
        int32_t key;
    };
    const Case cases[] = {
        {"12", 12},        {"3A", 3},       {"B7", 0},   {"-4", -4},
        {"  25X", 25},     {"+8", 8},       {"", 0},     {"-", 0},
        // Beyond 32 bits the key holds at the limit instead of wrapping.
        {"99999999999", INT32_MAX},         {"-99999999999", INT32_MIN},
        {"4294967297", INT32_MAX},
    };
    // 4294967297 is 2^32 + 1: cut to 32 bits it would give 1 instead of INT32_MAX.
    for (const Case& c : cases) EXPECT_EQ(SortKeyFromName(c.name), c.key) << c.name;
}

}  // namespace
