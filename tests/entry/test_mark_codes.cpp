// The field-book grid's mark-type tables.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "entry/MarkCodes.h"
#include "model/Workspace.h"

namespace {

// Checks the mark tables in both directions: text to code through one lookup per region set, code
// back to text, and popup item to cell text. The round-trip and menu tests join these, so a table
// entry changed on one side only shows up as a mismatch. The helper runs one lookup and holds it
// to the shared contract: answer 1 with a nonzero code, or 0 with code 0. It starts from -1, so a
// miss that leaves the code unwritten fails too. The region test alone goes through the workspace
// set as current.
int16_t Code(int16_t (*lookup)(std::string_view, int16_t&), const char* text) {
    int16_t code = -1;
    const int16_t answer = lookup(text, code);
    EXPECT_EQ(answer, code != 0 ? 1 : 0) << text;
    return code;
}

TEST(MarkCodes, TheThreeSetsMatchAsTheirRegionsWrite) {
    // Whole text, any case.
    EXPECT_EQ(Code(MarkCodeDefaultSet, "bkl"), 2);
    EXPECT_EQ(Code(MarkCodeDefaultSet, "BKL"), 2);
    EXPECT_EQ(Code(MarkCodeDefaultSet, "Bkl"), 2);
    // A known mark with a character added is a miss here, unlike in set 22, where "OCMX" still
    // matches.
    EXPECT_EQ(Code(MarkCodeDefaultSet, "BKL2"), 0);
    EXPECT_EQ(Code(MarkCodeDefaultSet, "T. PENCIL"), 37);
    EXPECT_EQ(Code(MarkCodeDefaultSet, "PY"), 0);
    EXPECT_EQ(Code(MarkCodeDefaultSet, ""), 0);

    // Two spellings may share one code: "NSF" and "NSR" both give 89, so reading is many-to-one.
    EXPECT_EQ(Code(MarkCodeSet21, "NSF"), 89);
    EXPECT_EQ(Code(MarkCodeSet21, "NSR"), 89);
    EXPECT_EQ(Code(MarkCodeSet21, "OSF"), 96);
    EXPECT_EQ(Code(MarkCodeSet21, "osgr"), 96);
    EXPECT_EQ(Code(MarkCodeSet21, "BKL"), 0);

    // Leading letters.
    EXPECT_EQ(Code(MarkCodeSet22, "OCMX"), 40);
    EXPECT_EQ(Code(MarkCodeSet22, "ONE"), 48);
    EXPECT_EQ(Code(MarkCodeSet22, "nm"), 105);
    // A prefix too short to settle on a mark gives 0; "OC" fails although "OCMX" gives 40.
    EXPECT_EQ(Code(MarkCodeSet22, "O"), 0);
    EXPECT_EQ(Code(MarkCodeSet22, "OC"), 0);
    // Only ASCII letters fold: 0xD3 is no "O".
    EXPECT_EQ(Code(MarkCodeSet22, "\xD3" "CM"), 0);
}

TEST(MarkCodes, TheRegionModeChoosesTheSet) {
    Workspace workspace;
    SetWorkspace(&workspace);
    int16_t code = -1;
    EXPECT_EQ(MarkCodeFromText("BKL", code), 1);  // 23 at start
    EXPECT_EQ(code, 2);
    // The code still holds 2 from the match before, so this also shows that a miss resets it to 0.
    EXPECT_EQ(MarkCodeFromText("PY", code), 0);
    EXPECT_EQ(code, 0);
    workspace.SetRegionMode(21);
    EXPECT_EQ(MarkCodeFromText("PY", code), 1);
    EXPECT_EQ(code, 81);
    workspace.SetRegionMode(22);
    EXPECT_EQ(MarkCodeFromText("PKTX", code), 1);
    EXPECT_EQ(code, 108);
    workspace.SetRegionMode(5);  // any other mode: the default set
    EXPECT_EQ(MarkCodeFromText("pkt", code), 1);
    EXPECT_EQ(code, 35);
    // The workspace is a local of this test, so the current pointer must be cleared before it goes
    // out of scope. The checks above are all EXPECT, so a failed one still reaches this line.
    SetWorkspace(nullptr);
}

TEST(MarkCodes, CodesGiveTheirTexts) {
    struct Case {
        int code;
        const char* text;
    };
    // Case matters in this direction: 97 gives "pkt" while 35 and 108 both give "Pkt", each for a
    // different set.
    const Case cases[] = {{33, "PK"},  {97, "pkt"},  {35, "Pkt"}, {108, "Pkt"},
                          {37, "T. Pencil"},          {49, "NN"},  {105, "NM"}};
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(MarkTextFromCode(c.code, text), 1);
        EXPECT_EQ(text, c.text);
    }
    // These lie outside the sets' ranges or in the gaps between them, such as 38 and 39 between 37
    // and 40.
    for (int unlisted : {0, 38, 39, 50, 80, 100, 103, 104, 109, -1, 300}) {
        // Text put in beforehand shows that a miss empties the string.
        std::string text = "old";
        EXPECT_EQ(MarkTextFromCode(unlisted, text), 0) << unlisted;
        EXPECT_EQ(text, "");
    }
}

// Every code of a region's own set survives text and back.
TEST(MarkCodes, EachRegionsCodesComeBackThroughTheirText) {
    struct Region {
        int16_t (*lookup)(std::string_view, int16_t&);
        std::set<int> codes;
    };
    std::set<int> defaults, set21, set22;
    for (int c = 1; c <= 37; ++c) defaults.insert(c);
    for (int c = 81; c <= 99; ++c) set21.insert(c);
    for (int c = 40; c <= 49; ++c) set22.insert(c);
    for (int c = 105; c <= 108; ++c) set22.insert(c);
    const Region regions[] = {{MarkCodeDefaultSet, defaults},
                              {MarkCodeSet21, set21},
                              {MarkCodeSet22, set22}};
    for (const Region& region : regions) {
        for (int code : region.codes) {
            std::string text;
            ASSERT_EQ(MarkTextFromCode(code, text), 1) << code;
            int16_t back = 0;
            EXPECT_EQ(region.lookup(text, back), 1) << text;
            EXPECT_EQ(back, code) << text;
        }
    }
}

TEST(MarkCodes, PopupItemsWriteTheirRegionsTexts) {
    std::string text;
    EXPECT_EQ(MarkTextFromMenuItem(1055, text), 1);
    EXPECT_EQ(text, "T. Pencil");
    EXPECT_EQ(MarkTextFromMenuItem(1028, text), 1);
    EXPECT_EQ(text, "PpBL");
    EXPECT_EQ(MarkTextFromMenuItem(2018, text), 1);
    EXPECT_EQ(text, "pkt");
    EXPECT_EQ(MarkTextFromMenuItem(3014, text), 1);
    EXPECT_EQ(text, "Pkt");
    EXPECT_EQ(MarkTextFromMenuItem(4000, text), 0);

    // The size is asserted first because the indexing below would run past a shorter table.
    ASSERT_EQ(MarkMenuItems(23).size(), 36u);
    EXPECT_EQ(MarkMenuItems(23)[4].id, 1020);
    EXPECT_STREQ(MarkMenuItems(23)[4].menuText, "&5 Pkt");
    ASSERT_EQ(MarkMenuItems(21).size(), 19u);
    EXPECT_STREQ(MarkMenuItems(21)[9].menuText, "NS&R");
    ASSERT_EQ(MarkMenuItems(22).size(), 14u);
    // Comparing the data pointers demands the same table for mode 0, not just an equal one.
    EXPECT_EQ(MarkMenuItems(0).data(), MarkMenuItems(23).data());

    // What an item writes, its region's lookup reads back: a mark chosen
    // from the menu is a mark of the set in force.
    struct Region {
        int16_t mode;
        int16_t (*lookup)(std::string_view, int16_t&);
    };
    for (const Region& region : {Region{23, MarkCodeDefaultSet}, Region{21, MarkCodeSet21},
                                 Region{22, MarkCodeSet22}}) {
        std::set<int16_t> codes;
        for (const MarkMenuItem& item : MarkMenuItems(region.mode)) {
            int16_t code = 0;
            EXPECT_EQ(region.lookup(item.cellText, code), 1) << item.cellText;
            codes.insert(code);
        }
        // The set drops duplicates, so equal sizes mean that no two items of a menu lead to the
        // same code.
        EXPECT_EQ(codes.size(), MarkMenuItems(region.mode).size()) << region.mode;
    }
}

}  // namespace
