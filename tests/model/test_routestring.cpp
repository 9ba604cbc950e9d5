/*
 * Table-driven checks of how a comma-separated route text is turned into stations and searched.
 * Expanding to text and splitting to a list read the same ranges but part ways on an item they
 * can't expand: the first refuses the whole route, the second keeps the item as written. Both
 * refuse a route of more than 100000 stations. The remaining cases cover dropping dash-marked
 * stations, reading the last item and locating one station by whole-name match. Outputs are mostly
 * preset to a marker value, so a case also shows whether a call wrote to its argument.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/RouteString.h"
#include "model/StringList.h"

namespace {

using Names = std::vector<std::string>;

Names Items(const StringList& list) { return {list.begin(), list.end()}; }

// ---- ExpandRanges ------------------------------------------------------

struct ExpandCase {
    const char* route;
    bool ok;
    // Null in the refused rows; the checks read it only when ok is true.
    const char* expanded;  // when ok
};

TEST(RouteStringTest, ExpandRangesWritesOutNumericRanges) {
    // Empty items go only when a dash sends the route through expansion: "A,,B" comes back as it
    // is, while "1,,2-3," becomes "1,2,3". The range 1-100001 is one station over the limit.
    // 4294967296 is 2 to the power 32: cut to 32 bits, 4294967296-4294967297 would pass as the
    // small range 0-1, so it has to be refused by its full value.
    const ExpandCase cases[] = {
        {"1,3-5,9", true, "1,3,4,5,9"},
        {"10-8", true, "10,9,8"},
        {"100-98", true, "100,99,98"},
        {"7-7", true, "7"},
        {"3,1-3", true, "3,1,2,3"},    // duplicates stay
        {"A,B", true, "A,B"},          // no dash: as it stands
        {"A,,B", true, "A,,B"},
        {"1,,2-3,", true, "1,2,3"},    // empty items skipped
        {" 2- 4", true, "2,3,4"},      // blanks before the numbers
        {"CP1-CP3", true, "CP1-CP3"},  // a station name, not a range
        {"1,CP1-CP3,5-6", true, "1,CP1-CP3,5,6"},
        {"12-", true, "12-"},
        {"A-1,1-A", true, "A-1,1-A"},
        {"1,-5", false, nullptr},      // an item may not begin with a dash
        {"1-999999999", false, nullptr},
        {"2-4,1-100001", false, nullptr},
        {"1-4294967296", false, nullptr},
        {"4294967296-4294967297", false, nullptr},
    };
    for (const ExpandCase& c : cases) {
        SCOPED_TRACE(c.route);
        RouteString route(c.route);
        // A refused route must leave the caller's string alone, so the preset text has to survive.
        std::string out = "unchanged";
        EXPECT_EQ(route.ExpandRanges(out), c.ok ? 1 : 0);
        EXPECT_EQ(out, c.ok ? c.expanded : "unchanged");
    }
}

TEST(RouteStringTest, RangeOfTheLargestSizeIsExpanded) {
    // Both ends count: 100004 - 5 + 1 = 100000, exactly the limit.
    RouteString route("5-100004");
    StringList list;
    ASSERT_EQ(route.SplitToList(list), 1);
    EXPECT_EQ(list.GetCount(), RouteString::kMaxRangeStations);
    EXPECT_EQ(list.GetHead()->text, "5");
    EXPECT_EQ(list.GetTail()->text, "100004");

    // The same size counted down from the largest signed 32-bit number: 2147483647 - 2147383648 +
    // 1 = 100000.
    RouteString down("2147483647-2147383648");
    StringList top;
    ASSERT_EQ(down.SplitToList(top), 1);
    EXPECT_EQ(top.GetCount(), 100000);
    EXPECT_EQ(top.GetHead()->text, "2147483647");
}

// The limit holds for the whole route too: every station counts, plain or
// from a range, and a route past it is refused before anything is
// expanded, leaving the caller's list as it was.
TEST(RouteStringTest, RouteOfMoreStationsThanTheLimitIsRefusedWhole) {
    // Each range is within the limit by itself; only the sum, 500 * 99999 = 49999500 stations,
    // makes the route too long.
    std::string hostile;
    for (int i = 0; i < 500; ++i) hostile += "1-99999,";
    struct Case {
        std::string route;
        bool ok;
    };
    // The sums behind the rows: 99999 + 1 = 100000 passes, 50000 + 50001 = 100001 does not, nor
    // does 99999 + 1 + 1 with "-5" counted as one item.
    const Case cases[] = {
        {"1-99999,A", true},  // exactly the limit
        {"1-50000,50001-100000", true},
        {"1-99999,A,B", false},
        {"1-99999,100000-199998", false},
        {"1-50000,1-50001", false},  // a station named twice counts twice
        {"1-99999,-5,7", false},     // so does an item kept as written
        {hostile, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route.substr(0, 30));
        StringList list;
        // The station already in the list is not charged to the route's limit: an accepted route
        // ends at the limit plus one, a refused one leaves just this entry.
        list.Add("0");
        EXPECT_EQ(RouteString(c.route).SplitToList(list), c.ok ? 1 : 0);
        EXPECT_EQ(list.GetCount(), c.ok ? RouteString::kMaxRangeStations + 1 : 1);
        std::string out = "unchanged";
        EXPECT_EQ(RouteString(c.route).ExpandRanges(out), c.ok ? 1 : 0);
        if (!c.ok) {
            EXPECT_EQ(out, "unchanged");
        }
    }
    // Without a dash nothing is expanded, but the count holds all the same.
    std::string plain = "A";
    // Starts at 1 because the string already holds one "A"; the result is exactly 100000 items,
    // and the ",B" added below goes one over.
    for (int i = 1; i < RouteString::kMaxRangeStations; ++i) plain += ",A";
    std::string out;
    EXPECT_EQ(RouteString(plain).ExpandRanges(out), 1);
    EXPECT_EQ(RouteString(plain + ",B").ExpandRanges(out), 0);
}

// ---- ExpandRange and SplitToList ----------------------------------------

struct ItemCase {
    const char* item;
    int answer;
    // Empty for a refused item: answer 0 goes with an untouched list.
    Names added;
};

TEST(RouteStringTest, ExpandRangeAddsTheStationsOfOneItem) {
    // A dash makes a range only between two numbers, so "T-1" is added whole as one station. An
    // item that begins with a dash is refused instead, as is a range that is too large.
    const ItemCase cases[] = {
        {"12-15", 1, {"12", "13", "14", "15"}},
        {"15-12", 1, {"15", "14", "13", "12"}},
        {"100-98", 1, {"100", "99", "98"}},
        {"A", 1, {"A"}},
        {"CP1-CP3", 1, {"CP1-CP3"}},
        {"T-1", 1, {"T-1"}},
        {"-5", 0, {}},
        {"-", 0, {}},
        {"1-999999999", 0, {}},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.item);
        StringList list;
        EXPECT_EQ(RouteString::ExpandRange(list, c.item), c.answer);
        EXPECT_EQ(Items(list), c.added);
    }
}

struct SplitCase {
    const char* route;
    int answer;
    Names stations;
};

TEST(RouteStringTest, SplitToListKeepsRefusedItemsAsWritten) {
    // An item that ExpandRange refuses does not fail the split: "1-999999999,4" gives two entries,
    // the first as written. Blanks around a name stay part of it. The answer is 0 when the route
    // holds no item at all, as with "" or ",,,".
    const SplitCase cases[] = {
        {"1,-5,7", 1, {"1", "-5", "7"}},
        {"1,2,-7,3", 1, {"1", "2", "-7", "3"}},
        {"CP1-CP3,100-98", 1, {"CP1-CP3", "100", "99", "98"}},
        {"1-999999999,4", 1, {"1-999999999", "4"}},
        {" A ,B,A", 1, {" A ", "B", "A"}},
        {",,3,", 1, {"3"}},
        {"", 0, {}},
        {",", 0, {}},
        {",,,", 0, {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.route);
        RouteString route(c.route);
        StringList list;
        EXPECT_EQ(route.SplitToList(list), c.answer);
        EXPECT_EQ(Items(list), c.stations);
    }
}

TEST(RouteStringTest, SplitToListAppendsToTheList) {
    StringList list;
    list.Add("0");
    RouteString route("1-2");
    ASSERT_EQ(route.SplitToList(list), 1);
    EXPECT_EQ(Items(list), (Names{"0", "1", "2"}));
}

TEST(RouteStringTest, BlockRouteSplitsAndJoinsBackWithItsMarks) {
    // "-7" and "-6" must come through the split as written, or joining the list could not give the
    // same route back.
    RouteString route("1,2,-7,3,-6,4,5,6,7,8,1");
    StringList list;
    ASSERT_EQ(route.SplitToList(list), 1);
    std::string joined;
    list.Join(joined);
    EXPECT_EQ(joined, "1,2,-7,3,-6,4,5,6,7,8,1");
}

TEST(RouteStringTest, OperationsLeaveTheRouteTextWhole) {
    // One object serves all three calls: if splitting used up its text, the later two would see a
    // shortened route. The shared output string is replaced by each call, not appended to.
    RouteString route("1-3,A");
    StringList list;
    std::string out;
    ASSERT_EQ(route.SplitToList(list), 1);
    ASSERT_EQ(route.ExpandRanges(out), 1);
    EXPECT_EQ(out, "1,2,3,A");
    ASSERT_EQ(route.LastItem(out), 1);
    EXPECT_EQ(out, "A");
}

// ---- CollapsePairs ------------------------------------------------------

TEST(RouteStringTest, CollapsePairsRemovesEveryMarkedStation) {
    // What goes is the dash and the text after it, up to and including the next comma. "1,2,-7,3"
    // loses "-7," and becomes "1,2,3"; "A-B,C-D,E-F" loses "-B,", "-D," and "-F", leaving "ACE". A
    // mark at the end has no comma after it, so the comma before it stays: "1,2,-7" gives "1,2,".
    const std::pair<const char*, const char*> cases[] = {
        {"A-B,C-D,E-F", "ACE"},
        {"1,2,-7,3,-6,4,5,6,7,8,1", "1,2,3,4,5,6,7,8,1"},
        {"1,2,-7,-9,3,4,5,9,8,7,1", "1,2,3,4,5,9,8,7,1"},  // two marks in a row
        {"1,2,-7,-9,-11,3", "1,2,3"},
        {"1,2,-7", "1,2,"},
        {"1,2,3", "1,2,3"},
        {"", ""},
    };
    for (const auto& [text, collapsed] : cases) {
        SCOPED_TRACE(text);
        RouteString route;
        std::string s = text;
        route.CollapsePairs(s);
        EXPECT_EQ(s, collapsed);
    }
}

TEST(RouteStringTest, CollapsePairsTakesTheRouteAsItsText) {
    // Built with another text on purpose: a last item of "3" instead of "Y" shows that the call
    // replaced the route's own text.
    RouteString route("X,Y");
    std::string s = "1,2,-7,3";
    route.CollapsePairs(s);
    std::string last;
    route.LastItemString(last);
    EXPECT_EQ(last, "3");
}

// ---- LastItem -----------------------------------------------------------

TEST(RouteStringTest, LastItemIsTheTextAfterTheLastComma) {
    const std::pair<const char*, const char*> cases[] = {
        {"1,2,3", "3"}, {"12", "12"}, {"1,2,", ""}, {"", ""}, {"A,B C", "B C"},
    };
    for (const auto& [text, last] : cases) {
        SCOPED_TRACE(text);
        RouteString route(text);
        // An empty last item still answers 1, so the old content must be cleared; a leftover
        // "stale" would show that it was not.
        std::string a = "stale", b = "stale";
        EXPECT_EQ(route.LastItem(a), 1);
        EXPECT_EQ(route.LastItemString(b), 1);
        EXPECT_EQ(a, last);
        EXPECT_EQ(b, last);
    }
    RouteString none;
    std::string out = "stale";
    EXPECT_EQ(none.LastItem(out), 1);
    EXPECT_EQ(out, "");
}

// ---- LocateItem and FindInnerItem ---------------------------------------

struct LocateCase {
    const char* route;
    const char* station;
    int answer;
    // Offset of the comma before the station, 0 for a station that opens the route, -1 when it is
    // not found.
    int position;
    int kind;
};

TEST(RouteStringTest, LocateItemFindsWholeStationsOnly) {
    // Lies outside the expected results, so it marks an argument the call must not touch: the
    // position when the station is the whole route, the kind when nothing is found.
    constexpr int kUnset = -77;
    // A match between two commas wins over one at either end: in "5,5,3,5" the answer is the comma
    // at offset 1, kind inside, although the route also starts and ends with 5. A single leading
    // dash is skipped only on the first station, which moves its position to 1; "3,-7" does not
    // match 7.
    const LocateCase cases[] = {
        {"12", "12", 1, kUnset, RouteString::kWholeRoute},
        {"1,12,3", "12", 1, 1, RouteString::kInside},
        {"12,3", "12", 1, 0, RouteString::kAtStart},
        {"1,12", "12", 1, 1, RouteString::kAtEnd},
        {"1,2", "12", 0, -1, kUnset},
        {"XB,C", "B", 0, -1, kUnset},   // part of a name is no match
        {"11,5", "1", 0, -1, kUnset},
        {"5,11", "1", 0, -1, kUnset},
        {"5,11,6", "1", 0, -1, kUnset},
        {"-7,3,4", "7", 1, 1, RouteString::kAtStart},  // a marked first station
        {"--7,3", "7", 0, -1, kUnset},
        {"3,-7", "7", 0, -1, kUnset},
        {"5,5,3,5", "5", 1, 1, RouteString::kInside},
        {"A,b", "a", 0, -1, kUnset},    // names are case-sensitive
        {"1,12,3,12", "12", 1, 1, RouteString::kInside},
    };
    for (const LocateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.station << " in " << c.route);
        int position = kUnset;
        int kind = kUnset;
        EXPECT_EQ(RouteString::LocateItem(c.route, c.station, position, kind), c.answer);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(kind, c.kind);
    }
}

TEST(RouteStringTest, FindInnerItemNeedsCommasOnBothSides) {
    // The answer is 1 whether or not the station is found, so a caller has to test the position:
    // -1 means no match. "12,3" fails for want of a comma before 12, and "1,112,3" because 12 is
    // only part of a name.
    int position = 0;
    EXPECT_EQ(RouteString::FindInnerItem("1,12,3", "12", position), 1);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(RouteString::FindInnerItem("12,3", "12", position), 1);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(RouteString::FindInnerItem("1,112,3", "12", position), 1);
    EXPECT_EQ(position, -1);
}

}  // namespace
