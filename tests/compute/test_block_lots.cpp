// Forming a block's lots from its route and lot list, and taking a block
// out of the job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_job_builder.h"
#include "compute/AdoptLines.h"

namespace {

// Checks how a block turns its route and lot list into lots, and what its removal leaves in the
// job. A block first builds lots it owns itself; forming them cuts the route at its negative
// stations, gives each lot its piece and hands the lots to the job. A failure must leave the job's
// lots untouched and the block with no unstored lots, so the cases look at both sides. The later
// cases cover list length, lookup of lots already in the job, and deletion of the block.
class BlockLots : public BlockJob {};

TEST_F(BlockLots, ThreeLotsFromTheDividedRectangle) {
    Block* block = MakeBlock("B1", "1-3");
    ASSERT_EQ(block->FormLots(), kDone);
    EXPECT_EQ(Route(m_store->FindLot(1)), "1,2,7,8,1");
    EXPECT_EQ(Route(m_store->FindLot(2)), "2,3,6,7,2");
    EXPECT_EQ(Route(m_store->FindLot(3)), "3,4,5,6,3");
    for (int32_t number : {1, 2, 3}) {
        const Lot* lot = m_store->FindLot(number);
        ASSERT_NE(lot, nullptr);
        EXPECT_EQ(lot->GetId(), "B1");
        EXPECT_EQ(lot->IsControlLot(), 1);
        EXPECT_EQ(lot->GetMeanLineOnly(), 0);
    }
    // Ownership has passed to the job, so nothing is left for the block to delete.
    EXPECT_EQ(block->GetUnstoredLotCount(), 0u);
    // The group text still carries the dividing marks that the lot routes above have lost.
    EXPECT_EQ(block->GetGroupText(), kBlockRoute);
}

// One route and lot list with the expected answer; a refused case leaves the routes empty, as they
// are read only after kDone.
struct LotRouteCase {
    const char* name;
    const char* lots;
    const char* route;
    int16_t answer;
    std::vector<std::string> routes;  // of lots 1, 2, ... when formed
};

class BlockLotRoutes : public BlockJob, public ::testing::WithParamInterface<LotRouteCase> {};

TEST_P(BlockLotRoutes, FormsOrRefuses) {
    const LotRouteCase& c = GetParam();
    Block* block = MakeBlock("K", c.lots, c.route);
    EXPECT_EQ(block->FormLots(), c.answer);
    if (c.answer == kDone) {
        // The lot lists start at 1 and run upwards, so routes[0] belongs to lot 1.
        for (size_t i = 0; i < c.routes.size(); ++i)
            EXPECT_EQ(Route(m_store->FindLot(static_cast<int32_t>(i + 1))), c.routes[i]) << i;
    } else {
        EXPECT_TRUE(m_store->GetLots().empty());
    }
    // Holds for both answers: formed lots went to the job, refused ones were deleted.
    EXPECT_EQ(block->GetUnstoredLotCount(), 0u);
}

// A mark after a station opens a dividing line to the station it names. In "1-2,-5,3,4,5,6,1" the
// range gives 1,2 and the line runs 2-5: lot 1 takes 1,2,5,6,1 and lot 2 the rest, 2,3,4,5,2. With
// -7,-9 the line bends at 7, which the outline itself never visits, and ends at 9. Refused are a
// route ending in a mark, four lots for the three pieces two marks give, two lots without a mark,
// and a far end 9 that never comes later. The names become test names, so they must be unique and
// hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockLotRoutes,
    ::testing::Values(
        LotRouteCase{"OneLotKeepsMarks", "1", "1,2,-7,3,4,1", kDone, {"1,2,-7,3,4,1"}},
        LotRouteCase{"RangesInRoute", "1-2", "1-2,-5,3,4,5,6,1", kDone, {"1,2,5,6,1", "2,3,4,5,2"}},
        LotRouteCase{"LineThroughInnerStation", "1-2", "1,2,-7,-9,3,4,9,10,1", kDone,
                     {"1,2,7,9,10,1", "7,2,3,4,9,7"}},
        LotRouteCase{"RouteEndsInMark", "1-2", "1,2,3,4,-2", kFailed, {}},
        LotRouteCase{"MoreLotsThanRoutes", "1-4", "1,2,-7,3,-6,4,5,6,7,8,1", kFailed, {}},
        LotRouteCase{"NoMarkForTwoLots", "1-2", "1,2,3,4,1", kFailed, {}},
        LotRouteCase{"FarEndMissing", "1-2", "1,2,-9,3,4,1", kFailed, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The job's lot 2 differs from the block in route, id, suffix and mean-line flag, so a field
// written before the failure would show.
TEST_F(BlockLots, FailedFormationChangesNoJobLot) {
    Lot* kept = MakeLot(2, "A,B,C,A");
    kept->SetId("X");
    kept->SetControlLot(0);
    kept->SetSuffixCode(kLotSuffixNone);
    // The route ends in the mark -6, which makes the forming fail.
    Block* block = MakeBlock("B9", "1-3S", "1,2,-7,3,-6");
    block->SetMeanLineOnly(1);
    EXPECT_EQ(block->FormLots(), kFailed);
    ASSERT_EQ(m_store->FindLot(2), kept);
    EXPECT_EQ(kept->GetRouteText(), "A,B,C,A");
    EXPECT_EQ(kept->GetId(), "X");
    EXPECT_EQ(kept->IsControlLot(), 0);
    EXPECT_EQ(kept->GetMeanLineOnly(), 0);
    EXPECT_EQ(kept->GetSuffixCode(), kLotSuffixNone);
    EXPECT_EQ(m_store->GetLots().size(), 1u);
    EXPECT_EQ(block->GetUnstoredLotCount(), 0u);
}

TEST_F(BlockLots, JobLotTakesTheBlockFieldsWhenFormed) {
    Lot* kept = MakeLot(2, "A,B,C,A");
    kept->SetId("X");
    Block* block = MakeBlock("B9", "1-3");
    block->SetControlLot(0);
    ASSERT_EQ(block->FormLots(), kDone);
    // The job's own lot object is updated in place, not replaced, so pointers to it stay valid.
    EXPECT_EQ(m_store->FindLot(2), kept);
    EXPECT_EQ(kept->GetRouteText(), "2,3,6,7,2");
    EXPECT_EQ(kept->GetId(), "B9");
    EXPECT_EQ(kept->IsControlLot(), 0);
}

// A list has one suffix for all its lots, hence a single code beside the numbers.
struct SuffixCase {
    const char* lots;
    std::vector<int32_t> numbers;
    uint8_t suffix;
};

class BlockLotSuffix : public BlockJob, public ::testing::WithParamInterface<SuffixCase> {};

// Building alone needs no route cut: it reads the list and makes the lots. With "7N,8S" the last
// suffix wins, and lot 7 becomes south too.
TEST_P(BlockLotSuffix, LotsAndSuffixCode) {
    const SuffixCase& c = GetParam();
    Block* block = MakeBlock("B", c.lots);
    ASSERT_EQ(block->BuildLots(), kDone);
    // Stops here on a wrong size, since the loop indexes the lots by the expected numbers.
    ASSERT_EQ(block->GetLots().size(), c.numbers.size());
    for (size_t i = 0; i < c.numbers.size(); ++i) {
        EXPECT_EQ(block->GetLots()[i]->GetLotNumber(), c.numbers[i]);
        EXPECT_EQ(block->GetLots()[i]->GetSuffixCode(), c.suffix);
        EXPECT_EQ(block->GetLots()[i]->GetId(), "B");
    }
    // Built lots are the block's until formed: the job holds none.
    EXPECT_TRUE(m_store->GetLots().empty());
    block->DeleteUnstoredLots();
    EXPECT_TRUE(block->GetLots().empty());
    EXPECT_EQ(block->GetUnstoredLotCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockLotSuffix,
                         ::testing::Values(SuffixCase{"1-3N", {1, 2, 3}, kLotSuffixNorth},
                                           SuffixCase{"5,6S", {5, 6}, kLotSuffixSouth},
                                           SuffixCase{"7N,8S", {7, 8}, kLotSuffixSouth},
                                           SuffixCase{"9,10", {9, 10}, kLotSuffixNone}));

// Lot 0 gets the flag by its number alone; the block's own flag is not set here, and lot 4 stays
// without it.
TEST_F(BlockLots, LotZeroIsForMeanLinesOnly) {
    Block* block = MakeBlock("B", "0,4");
    ASSERT_EQ(block->BuildLots(), kDone);
    ASSERT_EQ(block->GetLots().size(), 2u);
    EXPECT_EQ(block->GetLots()[0]->GetMeanLineOnly(), 1);
    EXPECT_EQ(block->GetLots()[1]->GetMeanLineOnly(), 0);
}

// One range too long, or a list of more lots in all than a route may hold
// (a lot named twice counts twice), is refused before any lot is made.
TEST_F(BlockLots, LotListTooLongMakesNoLot) {
    // A lot the list names is already in the job, so collecting fails because of the length and
    // not for want of a lot.
    MakeLot(1, "A,B,C,A");
    // The totals are 200000, 199998, 100001 and 100001, against a limit of 100000. In the second
    // list neither range of 99999 is too long alone; in the third the repeated numbers count
    // again; in the last A and B count as one lot each.
    for (const char* lots : {"1,2-200000", "1-99999,100000-199998", "1-50000,1-50001",
                             "1-99999,A,B"}) {
        SCOPED_TRACE(lots);
        Block* block = MakeBlock("B", lots);
        EXPECT_EQ(block->BuildLots(), kFailed);
        EXPECT_TRUE(block->GetLots().empty());
        EXPECT_EQ(block->GetUnstoredLotCount(), 0u);
        EXPECT_EQ(block->CollectJobLots(), kFailed);
        EXPECT_TRUE(block->GetLots().empty());
        EXPECT_EQ(block->FormLots(), kFailed);
        EXPECT_EQ(m_store->GetLots().size(), 1u);
        // The id B is used again on the next pass.
        m_store->DeleteAllBlocks();
    }
}

// The longest list a block takes: a lot named twice is one lot, and what
// the block made and could not form is deleted again.
TEST_F(BlockLots, LongestLotListIsOneLotPerNumber) {
    // 99998 + 1 + 1 makes exactly 100000 entries, the most that is accepted.
    Block* block = MakeBlock("B", "1-99998,5,99998");
    ASSERT_EQ(block->BuildLots(), kDone);
    ASSERT_EQ(block->GetLots().size(), 100000u);
    // The two repeats add entries but no lots, so each lot is counted, and later deleted, once.
    EXPECT_EQ(block->GetUnstoredLotCount(), 99998u);
    // Entry 99998 is the repeated 5, first made at index 4; the last entry repeats 99998 from
    // index 99997.
    EXPECT_EQ(block->GetLots()[99998], block->GetLots()[4]);
    EXPECT_EQ(block->GetLots()[99999], block->GetLots()[99997]);
    // The route yields far fewer pieces than there are lots.
    EXPECT_EQ(block->FormLots(), kFailed);
    EXPECT_TRUE(block->GetLots().empty());
    EXPECT_EQ(block->GetUnstoredLotCount(), 0u);
    EXPECT_TRUE(m_store->GetLots().empty());
}

// Lot 2 is skipped without a failure, so a position in the result need not match the position in
// the list.
TEST_F(BlockLots, CollectJobLotsPassesOverMissingLots) {
    MakeLot(1, "A,B,C,A");
    MakeLot(3, "D,E,F,D");
    Block* block = MakeBlock("B", "1-3");
    ASSERT_EQ(block->CollectJobLots(), kDone);
    ASSERT_EQ(block->GetLots().size(), 2u);
    EXPECT_EQ(block->GetLots()[0]->GetLotNumber(), 1);
    EXPECT_EQ(block->GetLots()[1]->GetLotNumber(), 3);
}

// In this region mode a lot does not keep the id of a deleted block: it gets its number with an L,
// so lot 12 goes from B1 to 12L.
TEST_F(BlockLots, RemovingBlockInRegion21GivesLotsTheirIds) {
    m_workspace.SetRegionMode(kRegion21);
    Perimeter();
    Block* block = MakeBlock("B1", "12-14");
    ASSERT_EQ(block->FormLots(), kDone);
    EXPECT_EQ(m_store->FindLot(12)->GetId(), "B1");
    ASSERT_EQ(block->BuildMeanLines(1), kDone);
    // Three lots in a row share two dividing lines, which gives two mean lines.
    ASSERT_EQ(m_store->GetMeanLines().size(), 2u);
    ASSERT_EQ(m_store->GetMeanLineWork().size(), 2u);

    EXPECT_EQ(m_store->DeleteBlock("B1"), 1);
    EXPECT_EQ(m_store->FindBlock("B1"), nullptr);
    for (int32_t number : {12, 13, 14})
        EXPECT_EQ(m_store->FindLot(number)->GetId(), Format("%dL", number));
    // The mean lines are freed, and the work list names none of them.
    EXPECT_TRUE(m_store->GetMeanLines().empty());
    EXPECT_TRUE(m_store->GetMeanLineWork().empty());
    EXPECT_EQ(m_store->GetDisplacedCount(), 0u);
}

// Without that region mode the lot outlives its block and still carries the id B1.
TEST_F(BlockLots, RemovingBlockElsewhereKeepsLotIds) {
    Block* block = MakeBlock("B1", "12-14");
    ASSERT_EQ(block->FormLots(), kDone);
    EXPECT_EQ(m_store->DeleteBlock("B1"), 1);
    EXPECT_EQ(m_store->FindLot(12)->GetId(), "B1");
}

}  // namespace
