/*
 * Checks a linked list of strings through its public calls: texts go in at the tail, are joined
 * with commas, looked up by exact match and freed. The tests share no state, since each builds its
 * own list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/StringList.h"

namespace {

std::vector<std::string> ListItems(const StringList& list) { return {list.begin(), list.end()}; }

TEST(StringListTest, JoinsInOrderWithCommas) {
    StringList list;
    std::string joined = "stale";
    // An empty list still answers 1 and overwrites the output, so "stale" becomes "".
    EXPECT_EQ(list.Join(joined), 1);
    EXPECT_EQ(joined, "");

    list.Add("A");
    list.Add("B");
    list.Add("A");
    EXPECT_EQ(list.Join(joined), 1);
    EXPECT_EQ(joined, "A,B,A");
    // Duplicates are kept as separate nodes: the second "A" makes the count 3 and becomes the
    // tail.
    EXPECT_EQ(list.GetCount(), 3);
    ASSERT_NE(list.GetTail(), nullptr);
    EXPECT_EQ(list.GetTail()->text, "A");
    EXPECT_EQ(list.GetHead()->next->text, "B");
}

TEST(StringListTest, KeepsLongNamesWhole) {
    const std::string name = "STATION-NAME-LONGER-THAN-ELEVEN";
    StringList list;
    list.Add(name);
    EXPECT_EQ(ListItems(list), std::vector<std::string>{name});
    EXPECT_EQ(list.Find(name), 1);
}

TEST(StringListTest, FindComparesExactly) {
    StringList list;
    list.Add("A");
    list.Add("12");
    EXPECT_EQ(list.Find("A"), 1);
    EXPECT_EQ(list.Find("a"), 0);
    EXPECT_EQ(list.FindString(std::string("12")), 1);
    EXPECT_EQ(list.FindString(std::string("1")), 0);
    EXPECT_EQ(list.Find("12 "), 0);
}

TEST(StringListTest, RemoveAllEmptiesAndTheListCanBeReused) {
    StringList list;
    list.Add("1");
    list.Add("2");
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.Find("1"), 0);
    // Adding after RemoveAll works only if head and tail were both reset; a stale tail would lead
    // into freed nodes.
    list.Add("3");
    EXPECT_EQ(ListItems(list), std::vector<std::string>{"3"});
}

TEST(StringListTest, VeryLongListIsFreedWithoutDeepRecursion) {
    StringList list;
    // A million nodes would overflow the stack if freeing one node recursed into the next.
    for (int i = 0; i < 1000000; ++i)
        list.Add("x");
    EXPECT_EQ(list.GetCount(), 1000000);
    list.RemoveAll();
    for (int i = 0; i < 1000000; ++i)
        list.Add("y");
    // and the destructor frees the second filling
}

}  // namespace
