// The block definition form: loading, the two boxes and their checks, the
// save with its refusals and its way back from a failure, Form Lot, Delete
// All Mean Line and View Lot.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "block_job_builder.h"
#include "compute/BlockDef.h"
#include "platform/Fakes.h"

namespace {

using BlockControl = ConnectivityDefForm::Control;

class BlockDefTest : public BlockJob {
protected:
    BlockDefTest() {
        SetFrameService(&m_frame);
        Perimeter();
        Fresh("CP1");
        m_form.m_modifyStations = [this](std::string& text) { return Modify(text); };
        m_form.m_modifyLotElement = [this](std::string& text) { return Modify(text); };
    }
    ~BlockDefTest() override { SetFrameService(nullptr); }

    bool Modify(std::string& text) {
        m_modifyShown.push_back(text);
        if (m_modifyAnswers.empty()) return false;
        text = m_modifyAnswers.front();
        m_modifyAnswers.pop_front();
        return true;
    }
    void TypeLot(const std::string& entry) {
        m_form.m_lotEntryText = entry;
        m_form.OnEnter(BlockControl::LotEntry);
    }
    void TypeStation(const std::string& entry) {
        m_form.m_entryText = entry;
        m_form.OnEnter(BlockControl::Entry);
    }
    // The whole block typed into the boxes.
    void TypeBlock(const std::string& id, const std::string& lots, const std::string& route) {
        m_form.m_idText = id;
        m_form.m_lotText = lots;
        m_form.m_routeText = route;
    }
    static void Select(std::string& box, size_t& start, size_t& length, const std::string& text,
                       int occurrence = 0) {
        size_t at = box.find(text);
        while (occurrence-- > 0) at = box.find(text, at + 1);
        ASSERT_NE(at, std::string::npos);
        start = at;
        length = text.size();
    }
    std::string LotRoute(int32_t number) const {
        const Lot* lot = m_store->FindLot(number);
        return lot ? lot->GetRouteText() : "<none>";
    }
    bool HasLine(const std::string& a, const std::string& b) const {
        return m_store->FindLine(a, b) || m_store->FindLine(b, a);
    }

    FakeFrameService m_frame;
    BlockDefForm m_form;
    std::deque<std::string> m_modifyAnswers;  // OK with each text, then Cancel
    std::vector<std::string> m_modifyShown;
};

TEST_F(BlockDefTest, OpeningProposesTheNextNumberAndListsTheBlocks) {
    MakeBlock("7", "1-3");
    m_workspace.GetJobInfo()->SetDefinitionCounter(kKindBlock, 7);
    m_form.m_routeText = "left over";
    m_form.OpenDefinition();
    EXPECT_EQ(m_form.m_title, "Block Definition");
    EXPECT_EQ(m_form.m_entries, std::vector<std::string>{"7     : 1-3 : " + std::string(kBlockRoute)});
    EXPECT_EQ(m_form.m_idText, "8");
    EXPECT_EQ(m_form.m_focus, BlockControl::RouteId);
    EXPECT_TRUE(m_form.m_focusSelected);
    EXPECT_TRUE(m_form.m_routeText.empty());
    EXPECT_TRUE(m_form.m_controlLot);
    EXPECT_EQ(m_form.m_editTarget, BlockDefForm::EditTarget::Lots);
}

TEST_F(BlockDefTest, LoadingShowsTheBlockEmptiesForANewIdAndRefusesAnEmptyId) {
    Block* block = MakeBlock("7", "1-3");
    block->SetControlLot(0);
    block->SetMeanLineOnly(1);
    m_form.OpenDefinition();

    m_form.m_idText = "";
    m_form.OnEnter(BlockControl::RouteId);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid ID!"});
    EXPECT_EQ(m_messages.BeepCount(), 1);
    EXPECT_EQ(m_messages.m_calls.back().caption, "Error");
    EXPECT_EQ(m_form.m_focus, BlockControl::RouteId);

    m_form.m_idText = "7";
    m_form.OnEnter(BlockControl::RouteId);
    EXPECT_FALSE(m_form.m_controlLot);
    EXPECT_TRUE(m_form.m_meanLineOnly);
    EXPECT_EQ(m_form.m_lotText, "1-3");
    EXPECT_EQ(m_form.m_routeText, kBlockRoute);
    EXPECT_EQ(m_form.m_focus, BlockControl::LotEntry);

    // A double click on the preview loads the entry's block too.
    m_form.m_idText = "99";
    m_form.OnEnter(BlockControl::RouteId);
    EXPECT_TRUE(m_form.m_controlLot);
    EXPECT_TRUE(m_form.m_lotText.empty());
    EXPECT_TRUE(m_form.m_routeText.empty());
    m_form.Select(0);
    m_form.OnListDoubleClick();
    EXPECT_EQ(m_form.m_idText, "7");
    EXPECT_EQ(m_form.m_lotText, "1-3");
    EXPECT_TRUE(m_form.SelectedIndices().empty());
}

// Whole comma items are compared, and the lots they read as: a lot whose
// number is part of another one's is still a new lot; "013" or a range
// over 13 is lot 13 again.
TEST_F(BlockDefTest, LotEntriesRefuseOnlyWholeItemsAlreadyListed) {
    struct Case {
        const char* entry;
        bool added;
    };
    for (const Case& c : {Case{"12", true}, Case{"13", false}, Case{"112", false},
                          Case{"1", true}, Case{"11", true}, Case{"013", false},
                          Case{"0112", false}, Case{"10-14", false}, Case{"13N", false},
                          Case{"14-16", true}}) {
        SCOPED_TRACE(c.entry);
        m_messages.m_calls.clear();
        m_form.m_lotText = "112,13";
        TypeLot(c.entry);
        EXPECT_EQ(m_form.m_lotText, c.added ? "112,13," + std::string(c.entry) : "112,13");
        EXPECT_EQ(m_messages.Texts(),
                  c.added ? std::vector<std::string>{}
                          : std::vector<std::string>{"The Element Already In The List !!"});
        EXPECT_TRUE(m_form.m_lotEntryText.empty());
        EXPECT_EQ(m_form.m_focus, BlockControl::LotEntry);
    }
    // An empty entry moves on to the stations.
    m_form.m_entryText = "x";
    TypeLot("");
    EXPECT_EQ(m_form.m_focus, BlockControl::Entry);
    EXPECT_TRUE(m_form.m_entryText.empty());
}

// Each lot entry is read whole before it joins the list: an item that is
// no lot number is named and nothing is added; lot 0 and a suffix letter
// after a number are the list's own and kept as typed.
TEST_F(BlockDefTest, LotEntriesAreReadWholeAndABadItemIsNamed) {
    struct Case {
        const char* entry;
        const char* bad;  // null: appended as typed
    };
    const Case cases[] = {
        {"4294967297", "4294967297"}, {"1e2", "1e2"},   {"abc", "abc"},   {"2,xyz", "xyz"},
        {"-1", "-1"},                 {"12X", "12X"},   {"12n", "12n"},   {"1 2", "1 2"},
        {"1e2-5", "1e2-5"},           {"1-2-3", "1-2-3"}, {",", ","},     {"7, ,8", " "},
        {"12N", nullptr},             {"12S", nullptr}, {"0", nullptr},   {"1-3N", nullptr},
        {" 7\t", nullptr},            {"1,,2", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        m_messages.m_calls.clear();
        m_form.m_lotText = "";
        TypeLot(c.entry);
        if (c.bad) {
            EXPECT_EQ(m_messages.Texts(),
                      std::vector<std::string>{"Invalid ID : " + std::string(c.bad) + " !"});
            EXPECT_EQ(m_messages.m_calls.back().caption, "Warning");
            EXPECT_TRUE(m_form.m_lotText.empty());
        } else {
            EXPECT_TRUE(m_messages.Texts().empty());
            EXPECT_EQ(m_form.m_lotText, c.entry);
        }
        EXPECT_TRUE(m_form.m_lotEntryText.empty());
        EXPECT_EQ(m_form.m_focus, BlockControl::LotEntry);
    }
}

// The list box can be typed into and edited without a check: Done reads
// the whole list and refuses it by its first bad item, storing nothing.
TEST_F(BlockDefTest, SaveRefusesALotListWithAnItemThatIsNoLot) {
    struct Case {
        const char* lots;
        const char* message;
        BlockControl focus;
    };
    const Case cases[] = {
        {"1,2,1e2", "Invalid ID : 1e2 !", BlockControl::LotList},
        {"1,2,abc", "Invalid ID : abc !", BlockControl::LotList},
        {"1,2\n3", "Invalid ID : 2\n3 !", BlockControl::LotList},
        {"1, ,2,3", "Invalid ID :   !", BlockControl::LotList},
        {"1,2,4294967297", "Invalid ID : 4294967297 !", BlockControl::LotList},
        {"1-3n", "Invalid ID : 1-3n !", BlockControl::LotList},
        {"1-100001", "Invalid ID : 1-100001 !", BlockControl::LotList},
        {"1-99999,2,3", "Invalid ID : 3 !", BlockControl::LotList},
        {" , ", "Please Enter Lot Number !", BlockControl::LotEntry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lots);
        m_messages.m_calls.clear();
        TypeBlock("5", c.lots, kBlockRoute);
        EXPECT_EQ(m_form.SaveBlock(), 0);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(m_form.m_focus, c.focus);
        EXPECT_EQ(m_form.m_lotText, c.lots);
        EXPECT_TRUE(m_store->GetBlocks().empty());
        EXPECT_TRUE(m_store->GetLots().empty());
    }
}

// What the form takes, the block reads the same: the lots and suffix of
// every list accepted, the text stored as typed.
TEST_F(BlockDefTest, ALotListTakenFormsTheLotsItNames) {
    struct Case {
        const char* lots;
        std::vector<int32_t> numbers;
        uint8_t suffix;
    };
    const Case cases[] = {
        {"1-3N", {1, 2, 3}, kLotSuffixNorth},
        {" 1 ,\t2,,3S", {1, 2, 3}, kLotSuffixSouth},
        {"7N-5", {7, 6, 5}, kLotSuffixNorth},
        {"0,2,3", {0, 2, 3}, kLotSuffixNone},
        {"001,2,3,", {1, 2, 3}, kLotSuffixNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lots);
        m_messages.m_calls.clear();
        TypeBlock("5", c.lots, kBlockRoute);
        ASSERT_EQ(m_form.SaveBlock(), 1);
        EXPECT_TRUE(m_messages.Texts().empty());
        const Block* block = m_store->FindBlock("5");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetLotText(), c.lots);
        std::vector<int32_t> numbers;
        for (const Lot* lot : block->GetLots()) {
            numbers.push_back(lot->GetLotNumber());
            EXPECT_EQ(lot->GetSuffixCode(), c.suffix);
            EXPECT_EQ(m_store->FindLot(lot->GetLotNumber()), lot);
        }
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(m_store->GetLots().size(), c.numbers.size());
        m_store->DeleteAllBlocks();
        m_store->DeleteAllLots();
        m_store->DeleteAllMeanLines();
        m_form.m_entries.clear();
        m_form.m_selected.clear();
    }
    // Lot 0 stands for the block's mean lines only.
    TypeBlock("5", "0,2,3", kBlockRoute);
    ASSERT_EQ(m_form.SaveBlock(), 1);
    EXPECT_EQ(m_store->FindLot(0)->GetMeanLineOnly(), 1);
    EXPECT_EQ(m_store->FindLot(2)->GetMeanLineOnly(), 0);
}

// A block an earlier build kept with a list this form refuses still
// opens and forms its lots as it always did ("abc" is lot 0); only saving
// it again here asks for the list to be mended, and leaves it as it was.
TEST_F(BlockDefTest, AnEarlierBlockListIsReadAsBeforeUntilSavedAgain) {
    Block* block = MakeBlock("7", "1,abc,3N");
    m_form.OnFormLot();
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_EQ(LotRoute(1), "1,2,7,8,1");
    EXPECT_EQ(LotRoute(0), "2,3,6,7,2");
    EXPECT_EQ(LotRoute(3), "3,4,5,6,3");
    EXPECT_EQ(m_store->FindLot(3)->GetSuffixCode(), kLotSuffixNorth);

    m_form.OpenDefinition();
    m_form.m_idText = "7";
    m_form.OnEnter(BlockControl::RouteId);
    EXPECT_EQ(m_form.m_lotText, "1,abc,3N");
    EXPECT_EQ(m_form.SaveBlock(), 0);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid ID : abc !"});
    EXPECT_EQ(m_store->FindBlock("7"), block);
    EXPECT_EQ(block->GetLotText(), "1,abc,3N");
    EXPECT_EQ(block->GetRouteText(), kBlockRoute);
    EXPECT_EQ(LotRoute(0), "2,3,6,7,2");
}

TEST_F(BlockDefTest, StationEntriesAreCheckedAndKeptAsTyped) {
    Fresh("cp-1");
    struct Case {
        const char* entry;
        const char* message;  // empty: appended
    };
    const Case cases[] = {
        {"1", ""},
        {"-7", ""},
        {"2-4", ""},
        {"cp-1", ""},  // not a range, and kept in its case
        {"CP-1", "Station Not Found!"},
        {"-99", "Station Not Found!"},
        {"3-9", "Station 9 Not Found !"},
        {"2-4x", "Station 2-4x Not Found !"},  // no range 2 to 4
        {"2e0-4", "Station 2e0-4 Not Found !"},
    };
    std::string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        m_messages.m_calls.clear();
        TypeStation(c.entry);
        if (*c.message == '\0') {
            expected += (expected.empty() ? "" : ",") + std::string(c.entry);
            EXPECT_TRUE(m_messages.Texts().empty());
        } else {
            EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.message});
            EXPECT_EQ(m_messages.m_calls.back().caption, "Warning");
        }
        EXPECT_EQ(m_form.m_routeText, expected);
        EXPECT_TRUE(m_form.m_entryText.empty());
        EXPECT_EQ(m_form.m_focus, BlockControl::Entry);
        EXPECT_EQ(m_form.m_editTarget, BlockDefForm::EditTarget::Stations);
    }
    TypeStation("");
    EXPECT_EQ(m_form.m_focus, BlockControl::Done);
}

TEST_F(BlockDefTest, SaveRefusesInOrderWithTheFocusOnTheBoxToFix) {
    struct Case {
        const char* id;
        const char* lots;
        const char* route;
        const char* message;
        BlockControl focus;
    };
    const Case cases[] = {
        {"", "1-3", kBlockRoute, "Invalid Block No !", BlockControl::RouteId},
        {"5", "", kBlockRoute, "Please Enter Lot Number !", BlockControl::LotEntry},
        {"5", "1-3", "", "Please Enter Station !", BlockControl::Entry},
        {"5", "1-3", "1,2,3", "Loop not closed !", BlockControl::Entry},
        {"5", "1-3", ",,", "Station List is not matched to the number of Lots !",
         BlockControl::Entry},
        {"5", "1-3", "1,2,3,4,5,6,7,8,1", "Station List is not matched to the number of Lots !",
         BlockControl::LotEntry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        m_messages.m_calls.clear();
        TypeBlock(c.id, c.lots, c.route);
        m_form.m_lotEntryText = "x";
        m_form.m_entryText = "x";
        EXPECT_EQ(m_form.SaveBlock(), 0);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(m_messages.m_calls.back().caption, "Error");
        EXPECT_EQ(m_form.m_focus, c.focus);
        EXPECT_TRUE(m_store->GetBlocks().empty());
        EXPECT_TRUE(m_store->GetLots().empty());
    }
}

// The Block No. is read whole: "1.5" or "7x" is refused with the boxes as
// typed, and a block not loaded is replaced only after a Yes.
TEST_F(BlockDefTest, TheBlockNumberIsReadWholeAndABlockNotLoadedIsAskedAbout) {
    MakeBlock("7", "1-3");
    m_form.OpenDefinition();
    for (const char* id : {"B", "1.5", "7x", "1e2", "7 1"}) {
        SCOPED_TRACE(id);
        m_messages.m_calls.clear();
        TypeBlock(id, "1,2", "1,2,-7,3,4,5,6,7,8,1");
        EXPECT_EQ(m_form.SaveBlock(), 0);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid ID !"});
        EXPECT_EQ(m_form.m_focus, BlockControl::RouteId);
        EXPECT_EQ(m_form.m_idText, id);
        EXPECT_EQ(m_form.m_lotText, "1,2");
    }
    EXPECT_EQ(m_store->GetBlocks().size(), 1u);
    EXPECT_EQ(m_store->FindBlock("7")->GetLotText(), "1-3");
    m_messages.m_calls.clear();
    TypeBlock("7", "1,2", "1,2,-7,3,4,5,6,7,8,1");
    m_messages.m_answers = {kNo};
    EXPECT_EQ(m_form.SaveBlock(), 0);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Block 7 Already Exists !\nReplace It ?"});
    EXPECT_EQ(m_store->FindBlock("7")->GetLotText(), "1-3");
    EXPECT_EQ(m_form.m_lotText, "1,2");
    m_messages.m_answers = {kYes};
    EXPECT_EQ(m_form.SaveBlock(), 1);
    EXPECT_EQ(m_store->FindBlock("7")->GetLotText(), "1,2");
}

TEST_F(BlockDefTest, SavingANewBlockFormsItsLotsAndMeanLinesAndCountsIt) {
    m_workspace.GetJobInfo()->SetDefinitionCounter(kKindBlock, 3);
    m_form.OpenDefinition();
    m_form.m_idText = "5";
    for (const char* lot : {"1", "2", "3"}) TypeLot(lot);
    for (const char* station : {"1", "2", "-7", "3", "-6", "4-8", "1"}) TypeStation(station);
    EXPECT_EQ(m_form.m_routeText, "1,2,-7,3,-6,4-8,1");
    m_form.m_meanLineOnly = false;
    m_form.OnEnter(BlockControl::Done);
    EXPECT_TRUE(m_messages.Texts().empty());

    const Block* block = m_store->FindBlock("5");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetLotText(), "1,2,3");
    EXPECT_EQ(block->GetControlLot(), 1);
    EXPECT_EQ(LotRoute(1), "1,2,7,8,1");
    EXPECT_EQ(LotRoute(3), "3,4,5,6,3");
    // The dividing lines are defined as job lines.
    EXPECT_TRUE(HasLine("2", "7"));
    EXPECT_TRUE(HasLine("3", "6"));
    EXPECT_EQ(m_form.m_entries, std::vector<std::string>{"5     : 1,2,3 : 1,2,-7,3,-6,4-8,1"});
    EXPECT_EQ(m_workspace.GetJobInfo()->GetDefinitionCounter(kKindBlock), 5);
    EXPECT_EQ(m_form.m_idText, "6");
    EXPECT_EQ(m_form.m_focus, BlockControl::LotEntry);
    EXPECT_TRUE(m_form.m_lotText.empty());
    EXPECT_TRUE(m_form.m_routeText.empty());
    EXPECT_TRUE(m_log.Texts().empty());

    // An id below the counter raises it by one.
    TypeBlock("2", "9", "1,2,3,4,5,1");
    ASSERT_EQ(m_form.SaveBlock(), 1);
    EXPECT_EQ(m_workspace.GetJobInfo()->GetDefinitionCounter(kKindBlock), 6);
    // A block of one lot builds no mean line.
    EXPECT_EQ(LotRoute(9), "1,2,3,4,5,1");
    EXPECT_FALSE(HasLine("1", "5"));
}

TEST_F(BlockDefTest, MeanLineOnlyIsReportedAndBuildsTheMeanLines) {
    TypeBlock("5", "1-3", kBlockRoute);
    m_form.m_meanLineOnly = true;
    m_form.OnDone();
    ASSERT_FALSE(m_log.Texts().empty());
    EXPECT_EQ(m_log.Texts().front(),
              "Computing Mean Line for the block with Option 'Mean Line Only' active.");
    const Block* block = m_store->FindBlock("5");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetMeanLineOnly(), 1);
    EXPECT_EQ(block->GetMeanLineCount(), 2);
    EXPECT_NE(m_store->FindMeanLine("5", 1), nullptr);
    EXPECT_EQ(m_store->FindLot(2)->GetMeanLineOnly(), 1);
    // Done leaves the boxes for the next block.
    EXPECT_TRUE(m_form.m_controlLot);
    EXPECT_FALSE(m_form.m_meanLineOnly);
}

// A re-save that fails in forming the lots leaves the block whole, its
// mean-line count and flags included: a count left at 0 would leave its
// mean lines in the job when the block is deleted.
TEST_F(BlockDefTest, AFailedReSaveLeavesTheBlockAsItWas) {
    Block* block = MakeBlock("7", "1-3");
    block->SetControlLot(0);
    block->SetMeanLineOnly(1);
    block->SetMeanLineCount(2);
    m_form.OpenDefinition();
    const std::vector<std::string> entries = m_form.m_entries;

    m_form.LoadDefinition(std::string("7"));
    TypeBlock("7", "1-4", "1,2,-7,3,4,5,6,7,8,1");
    m_form.m_controlLot = true;
    m_form.m_meanLineOnly = false;
    m_form.OnDone();
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"Station List is not matched to the number of Lots !"});
    EXPECT_EQ(m_form.m_focus, BlockControl::LotEntry);
    EXPECT_EQ(m_store->FindBlock("7"), block);
    EXPECT_EQ(block->GetLotText(), "1-3");
    EXPECT_EQ(block->GetRouteText(), kBlockRoute);
    EXPECT_EQ(block->GetMeanLineCount(), 2);
    EXPECT_EQ(block->GetControlLot(), 0);
    EXPECT_EQ(block->GetMeanLineOnly(), 1);
    EXPECT_EQ(m_form.m_entries, entries);
    EXPECT_TRUE(m_store->GetLots().empty());
    // Done resets the boxes whatever the outcome.
    EXPECT_TRUE(m_form.m_controlLot);
    EXPECT_FALSE(m_form.m_meanLineOnly);

    // A new block that fails is not kept.
    TypeBlock("8", "1-4", "1,2,-7,3,4,5,6,7,8,1");
    EXPECT_EQ(m_form.SaveBlock(), 0);
    EXPECT_EQ(m_store->FindBlock("8"), nullptr);
}

// The block's own Delete after a failed re-save still finds every mean
// line the block made; Delete All resets the block counter.
TEST_F(BlockDefTest, DeleteAfterAFailedReSaveTakesTheBlocksMeanLines) {
    m_form.OpenDefinition();
    TypeBlock("5", "1-3", kBlockRoute);
    m_form.m_meanLineOnly = true;
    ASSERT_EQ(m_form.SaveBlock(), 1);
    ASSERT_EQ(m_store->GetMeanLines().size(), 2u);
    TypeBlock("5", "1-4", kBlockRoute);
    EXPECT_EQ(m_form.SaveBlock(), 0);
    ASSERT_EQ(m_form.m_entries.size(), 1u);
    m_form.Select(0);
    m_form.OnDelete();
    EXPECT_EQ(m_store->FindBlock("5"), nullptr);
    EXPECT_TRUE(m_store->GetMeanLines().empty());
    EXPECT_TRUE(m_form.m_entries.empty());

    TypeBlock("6", "1-3", kBlockRoute);
    ASSERT_EQ(m_form.SaveBlock(), 1);
    EXPECT_EQ(m_workspace.GetJobInfo()->GetDefinitionCounter(kKindBlock), 6);
    m_messages.m_answers = {kAnswerYes};
    m_form.OnDeleteAll();
    EXPECT_TRUE(m_store->GetBlocks().empty());
    EXPECT_EQ(m_workspace.GetJobInfo()->GetDefinitionCounter(kKindBlock), 0);
}

TEST_F(BlockDefTest, ASuccessfulReSaveReplacesThePreviewEntryInPlace) {
    MakeBlock("7", "1-3");
    MakeBlock("8", "9", "1,2,3,4,5,1");
    m_form.OpenDefinition();
    m_form.LoadDefinition(std::string("7"));
    TypeBlock("7", "1,2", "1,2,-7,3,4,5,6,7,8,1");
    ASSERT_EQ(m_form.SaveBlock(), 1);
    EXPECT_EQ(m_form.m_entries[0], "7     : 1,2 : 1,2,-7,3,4,5,6,7,8,1");
    EXPECT_EQ(m_form.m_entries.size(), 2u);
}

// Lots 1 and 2 cut from a route whose dividing line has no far end further
// on: the lots form, but no mean line can be built.
TEST_F(BlockDefTest, AFailureBuildingMeanLinesLeavesTheJobLotsAsTheyWere) {
    MakeLot(1, "8,1,2,8");
    const size_t linesBefore = m_store->GetLines().size();
    TypeBlock("5", "1,2", "1,2,-5,-6,3,4,6,7,1");
    EXPECT_EQ(m_form.SaveBlock(), 0);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Mean Line Not Defined Correctly !"});
    EXPECT_EQ(m_form.m_focus, BlockControl::Entry);
    EXPECT_EQ(m_store->FindBlock("5"), nullptr);
    EXPECT_EQ(LotRoute(1), "8,1,2,8");
    EXPECT_EQ(m_store->FindLot(2), nullptr);
    EXPECT_EQ(m_store->GetLots().size(), 1u);
    EXPECT_EQ(m_store->GetLines().size(), linesBefore);
}

TEST_F(BlockDefTest, EditsActAtTheSelectionOfEachBox) {
    // Lots: Del, Edit without a check, Ins before the selection.
    m_form.m_lotText = "12,13,12,14";
    Select(m_form.m_lotText, m_form.m_lotSelStart, m_form.m_lotSelLength, "12", 1);
    m_form.OnLotDel();
    EXPECT_EQ(m_form.m_lotText, "12,13,14");
    Select(m_form.m_lotText, m_form.m_lotSelStart, m_form.m_lotSelLength, "14");
    m_modifyAnswers = {"anything"};
    m_form.OnLotEdit();
    EXPECT_EQ(m_form.m_lotText, "12,13,anything");
    Select(m_form.m_lotText, m_form.m_lotSelStart, m_form.m_lotSelLength, "13");
    m_modifyAnswers = {"20"};
    m_form.OnLotIns();
    EXPECT_EQ(m_form.m_lotText, "12,20,13,anything");
    EXPECT_EQ(m_form.m_focus, BlockControl::LotEntry);
    EXPECT_EQ(m_form.m_editTarget, BlockDefForm::EditTarget::Lots);

    // Stations right after a lot command: Edit reopens until a valid text,
    // Ins works on the route, no line is checked.
    m_form.m_routeText = "1,2,3,1,2";
    Select(m_form.m_routeText, m_form.m_routeSelStart, m_form.m_routeSelLength, "2", 1);
    m_modifyAnswers = {"99", "4"};
    m_form.OnStationEdit();
    EXPECT_EQ(m_form.m_routeText, "1,2,3,1,4");
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Station Not Found!"});
    Select(m_form.m_routeText, m_form.m_routeSelStart, m_form.m_routeSelLength, "1", 1);
    m_modifyAnswers = {"CP1"};
    m_form.OnStationIns();
    EXPECT_EQ(m_form.m_routeText, "1,2,3,CP1,1,4");
    EXPECT_EQ(m_form.m_editTarget, BlockDefForm::EditTarget::Stations);
    Select(m_form.m_routeText, m_form.m_routeSelStart, m_form.m_routeSelLength, "3,");
    m_form.OnStationDel();
    EXPECT_EQ(m_form.m_routeText, "1,2,CP1,1,4");
    EXPECT_EQ(m_form.m_focus, BlockControl::Entry);
    // Cancel changes nothing.
    Select(m_form.m_routeText, m_form.m_routeSelStart, m_form.m_routeSelLength, "4");
    m_form.OnStationEdit();
    EXPECT_EQ(m_form.m_routeText, "1,2,CP1,1,4");
    // Clear empties the route only.
    m_form.OnClear();
    EXPECT_TRUE(m_form.m_routeText.empty());
    EXPECT_EQ(m_form.m_lotText, "12,20,13,anything");
}

TEST_F(BlockDefTest, FormLotGoesOnAfterABlockThatFails) {
    MakeBlock("A", "1-3");
    MakeBlock("B", "4-7", "1,2,-7,3,4,5,6,7,8,1");
    MakeBlock("C", "9", "1,2,3,4,5,1");
    m_form.OnFormLot();
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{
                  "Station List is not matched to the number of Lots for Block B ! "});
    EXPECT_EQ(LotRoute(2), "2,3,6,7,2");
    EXPECT_EQ(LotRoute(9), "1,2,3,4,5,1");
    EXPECT_EQ(m_store->FindLot(4), nullptr);
}

// Lines that mean lines make (9) and adopt (11) go; AK lines (14) are the
// surveyor's own and stay.
TEST_F(BlockDefTest, DeleteAllMeanLineKeepsAkLines) {
    MakeBlock("5", "1-3");
    TypeBlock("5", "1-3", kBlockRoute);
    m_form.m_meanLineOnly = true;
    ASSERT_EQ(m_form.SaveBlock(), 1);
    ASSERT_FALSE(m_store->GetMeanLines().empty());
    // The dividing line 2-7 is an AK line, 3-6 was made by the mean line.
    m_store->DeleteLineBetween("2", "7");
    ReducedLine* ak = Line("2", "7", 0.0, 20.01, kLineAk);
    ak->SetRemark("AK 12");
    ReducedLine* elsewhere = Line("CP1", "1", 45.0, 7.5, kLineAk);
    elsewhere->SetRemark("AK 13");
    Line("CP1", "8", 45.0, 7.5, kLineAdopted);
    Line("CP1", "2", 45.0, 7.5, kLineDirect);
    ASSERT_TRUE(HasLine("3", "6"));

    m_messages.m_calls.clear();
    m_messages.m_answers = {kAnswerNo};
    m_form.OnDeleteAllMeanLine();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Are You Sure !"});
    EXPECT_FALSE(m_store->GetMeanLines().empty());
    EXPECT_TRUE(HasLine("CP1", "8"));

    m_messages.m_calls.clear();
    m_messages.m_answers = {kAnswerYes};
    m_form.OnDeleteAllMeanLine();
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Are You Sure !", "All Mean Lines Deleted !"}));
    EXPECT_TRUE(m_store->GetMeanLines().empty());
    EXPECT_FALSE(HasLine("3", "6"));
    EXPECT_FALSE(HasLine("CP1", "8"));
    EXPECT_FALSE(HasLine("CP1", "2"));
    for (const ReducedLine* line : {ak, elsewhere}) {
        ASSERT_EQ(m_store->FindLine(line->GetFromName(), line->GetToName()), line);
        EXPECT_EQ(line->GetKind(), kLineAk);
    }
    EXPECT_EQ(ak->GetDistance().GetMetres(), 20.01);
    EXPECT_EQ(ak->GetRemark(), "AK 12");
    EXPECT_EQ(elsewhere->GetDistance().GetMetres(), 7.5);
    EXPECT_EQ(elsewhere->GetRemark(), "AK 13");
    EXPECT_TRUE(HasLine("1", "2"));
}

TEST_F(BlockDefTest, ViewLotOpensTheLotList) {
    m_form.OnViewLot();
    std::vector<std::pair<RecordedFrameCall::Kind, int>> calls;
    for (const RecordedFrameCall& call : m_frame.m_calls)
        if (call.kind != RecordedFrameCall::Kind::Cursor) calls.emplace_back(call.kind, call.value);
    EXPECT_EQ(calls, (std::vector<std::pair<RecordedFrameCall::Kind, int>>{
                         {RecordedFrameCall::Kind::RouteKind, kKindLot},
                         {RecordedFrameCall::Kind::RouteListDialog, kKindLot}}));
}

}  // namespace
