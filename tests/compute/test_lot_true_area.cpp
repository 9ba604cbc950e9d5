// Special lots in the lot computation: the true area from included and
// excluded lots, the special-lot line, lists that lead back to their own
// lot (refused at entry, stopped while computing), nested lots that fail,
// and lot lists with ranges too long to expand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/Lot.h"
#include "lot_job_builder.h"

namespace {

class SpecialLotCompute : public LotJob {
protected:
    SpecialLotCompute() {
        m_workspace.SetAutoSearch(1);
        // Lots of known areas: side² each.
        SquareLot(200, "S", 0.0, 0.0, 10.0);     // 100
        SquareLot(213, "T", 100.0, 0.0, 20.0);   // 400
        SquareLot(214, "U", 200.0, 0.0, 30.0);   // 900
        SquareLot(215, "V", 300.0, 0.0, 40.0);   // 1600
        SquareLot(224, "W", 400.0, 0.0, 50.0);   // 2500
        SquareLot(0, "Z", 500.0, 0.0, 1.0);      // 1
        m_owner = SquareLot(300, "O", 1000.0, 0.0, 100.0);  // 10000
    }

    double AreaOf(int32_t number) {
        double area = 0;
        m_store->FindLot(number)->GetArea(area);
        return area;
    }

    Lot* m_owner = nullptr;
};

TEST_F(SpecialLotCompute, TrueAreaAddsIncludedAndSubtractsExcludedLots) {
    struct Case {
        const char* list;
        double trueArea;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"213,224,-200", 10000 + 400 + 2500 - 100,
         "This Lot Included Lot(s) 213, 224 And Excluded Lot(s) 200"},
        {"213-215", 10000 + 400 + 900 + 1600, "This Lot Included Lot(s) 213, 214, 215"},
        {"0,-224", 10000 - 1 - 2500, "This Lot Excluded Lot(s) 0, 224"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        m_log.m_lines.clear();
        ASSERT_EQ(m_owner->SetSpecialLot(c.list), 1);
        EXPECT_EQ(m_owner->Compute(), 1);
        EXPECT_DOUBLE_EQ(AreaOf(300), c.trueArea);
        EXPECT_DOUBLE_EQ(m_owner->GetSpecialLot()->GetArea(), c.trueArea);
        // The perimeter area first, then the line twice.
        EXPECT_EQ(m_log.Texts(), (std::vector<std::string>{"Perimeter Area = 10000.000", c.line,
                                                           c.line}));
    }
    // Recomputed from the perimeter each time: no trace of the last run.
    ASSERT_EQ(m_owner->SetSpecialLot("213"), 1);
    EXPECT_EQ(m_owner->Compute(), 1);
    EXPECT_EQ(m_owner->Compute(), 1);
    EXPECT_DOUBLE_EQ(AreaOf(300), 10400.0);
}

// An included lot with a special lot of its own computes its true area
// first, and the outer lot adds that.
TEST_F(SpecialLotCompute, NestedSpecialLotComputesItsOwnTrueAreaFirst) {
    ASSERT_EQ(m_store->FindLot(213)->SetSpecialLot("214,-200"), 1);
    ASSERT_EQ(m_owner->SetSpecialLot("213,224"), 1);
    EXPECT_EQ(m_owner->Compute(), 1);
    EXPECT_DOUBLE_EQ(AreaOf(213), 400.0 + 900 - 100);
    EXPECT_DOUBLE_EQ(AreaOf(300), 10000.0 + 1200 + 2500);
    EXPECT_EQ(m_log.Texts(), (std::vector<std::string>{
                                 "Perimeter Area = 10000.000",
                                 "Perimeter Area = 400.000",
                                 "This Lot Included Lot(s) 214 And Excluded Lot(s) 200",
                                 "This Lot Included Lot(s) 214 And Excluded Lot(s) 200",
                                 "This Lot Included Lot(s) 213, 224",
                                 "This Lot Included Lot(s) 213, 224",
                             }));
}

// Two special lots naming the same lot, without a cycle, both compute.
TEST_F(SpecialLotCompute, LotNamedByTwoSpecialLotsStillComputes) {
    ASSERT_EQ(m_store->FindLot(213)->SetSpecialLot("200"), 1);
    ASSERT_EQ(m_store->FindLot(214)->SetSpecialLot("200"), 1);
    ASSERT_EQ(m_owner->SetSpecialLot("213,214"), 1);
    EXPECT_EQ(m_owner->Compute(), 1);
    EXPECT_DOUBLE_EQ(AreaOf(300), 10000.0 + 500 + 1000);
}

// A lot named twice, in one list or in both, would be counted twice (or
// counted and taken off): refused and named, the stored list kept. A
// blank item between commas names no lot.
TEST_F(SpecialLotCompute, ListNamingALotTwiceIsRefused) {
    struct Case {
        const char* list;
        int32_t twice;
    };
    const std::vector<Case> cases = {
        {"-213, ,-213", 213}, {"213,-213", 213}, {"214,213-215", 214},
        {"0,-0", 0},          {"224, 224", 224},
    };
    ASSERT_EQ(m_owner->SetSpecialLot("-213, ,-224"), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        m_messages.m_calls.clear();
        EXPECT_EQ(m_owner->SetSpecialLot(c.list), 0);
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_EQ(m_messages.m_calls[0].text, Format("Lot %d Is Listed More Than Once !", c.twice));
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
        ASSERT_NE(m_owner->GetSpecialLot(), nullptr);
        EXPECT_EQ(m_owner->GetSpecialLot()->GetRouteText(), "-213, ,-224");
    }
    m_log.m_lines.clear();
    EXPECT_EQ(m_owner->Compute(), 1);
    EXPECT_DOUBLE_EQ(AreaOf(300), 10000.0 - 400 - 2500);
}

TEST_F(SpecialLotCompute, DeclinedMissingLotLeavesTheLotWithoutSpecialLot) {
    m_messages.m_answers = {kNo};
    EXPECT_EQ(m_owner->SetSpecialLot("213,999"), 0);
    EXPECT_EQ(m_owner->GetSpecialLot(), nullptr);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Lot 999 Not Found !"}));
    EXPECT_EQ(m_owner->Compute(), 1);
    EXPECT_DOUBLE_EQ(AreaOf(300), 10000.0);
    EXPECT_TRUE(m_log.m_lines.empty());
}

// A list that leads back to its own lot would have the lot and its special
// lot compute each other without end: refused at entry, and the lot keeps
// what it had.
TEST_F(SpecialLotCompute, ListLeadingBackToItsLotIsRefused) {
    struct Case {
        int32_t lot;
        const char* list;
    };
    ASSERT_EQ(m_store->FindLot(213)->SetSpecialLot("214"), 1);
    ASSERT_EQ(m_store->FindLot(214)->SetSpecialLot("-215"), 1);
    const std::vector<Case> cases = {
        {224, "213,224"},   // itself
        {224, "-224"},      // itself, excluded
        {215, "213"},       // 213 -> 214 -> 215
        {214, "200,213"},   // 213 -> 214
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        m_messages.m_calls.clear();
        Lot* lot = m_store->FindLot(c.lot);
        const SpecialLot* before = lot->GetSpecialLot();
        const std::string textBefore = before ? before->GetRouteText() : "";
        EXPECT_EQ(lot->SetSpecialLot(c.list), 0);
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_EQ(m_messages.m_calls[0].text, Format("Special Lot Loop At Lot %d !", c.lot));
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
        EXPECT_EQ(lot->GetSpecialLot(), before);
        if (before) {
            EXPECT_EQ(before->GetRouteText(), textBefore);
        }
    }
    EXPECT_EQ(m_store->FindLot(214)->GetSpecialLot()->GetRouteText(), "-215");
    EXPECT_EQ(m_store->FindLot(214)->GetSpecialLot()->GetExcludedLots().size(), 1u);
}

// A job file can still bring a cycle: the re-link after a load keeps what
// is stored. Computing stops at the first lot met again.
TEST_F(SpecialLotCompute, CycleFromAStoredJobStopsWithTheLoopText) {
    Lot* a = m_store->FindLot(213);
    Lot* b = m_store->FindLot(214);
    ASSERT_EQ(a->SetSpecialLot("214"), 1);
    ASSERT_EQ(b->SetSpecialLot("200"), 1);
    b->GetSpecialLot()->SetRoute("-213");
    ASSERT_EQ(b->GetSpecialLot()->ParseLotList(SpecialLot::Relink::kAfterLoad), 1);

    const double areaBefore = AreaOf(213);
    EXPECT_EQ(a->Compute(), 0);
    EXPECT_EQ(ErrorText(), "Special Lot Loop At Lot 213 !");
    EXPECT_EQ(m_log.Texts(), (std::vector<std::string>{"Perimeter Area = 400.000",
                                                       "Perimeter Area = 900.000"}));
    EXPECT_FALSE(a->IsComputing());
    EXPECT_FALSE(b->IsComputing());
    EXPECT_EQ(AreaOf(213), 400.0);  // the perimeter area, not a true area
    (void)areaBefore;

    // A lot naming itself.
    Lot* c = m_store->FindLot(224);
    ASSERT_EQ(c->SetSpecialLot("200"), 1);
    c->GetSpecialLot()->SetRoute("200,224");
    ASSERT_EQ(c->GetSpecialLot()->ParseLotList(SpecialLot::Relink::kAfterLoad), 1);
    m_log.m_lines.clear();
    EXPECT_EQ(c->Compute(), 0);
    EXPECT_EQ(ErrorText(), "Special Lot Loop At Lot 224 !");
    EXPECT_EQ(m_log.Texts(), (std::vector<std::string>{"Perimeter Area = 2500.000"}));
}

// A job file can bring a list naming one lot twice (saved before such lists
// were refused): computing it would count the lot twice, so the true area
// fails by name and the lot keeps its perimeter area.
TEST_F(SpecialLotCompute, ListNamingALotTwiceFromAStoredJobFailsByName) {
    struct Case {
        const char* list;
        int32_t twice;
    };
    const std::vector<Case> cases = {
        {"-213, ,-213", 213}, {"213,-213", 213}, {"214,213-215", 214}, {"0,-0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        ASSERT_EQ(m_owner->SetSpecialLot("224"), 1);
        m_owner->GetSpecialLot()->SetRoute(c.list);
        ASSERT_EQ(m_owner->GetSpecialLot()->ParseLotList(SpecialLot::Relink::kAfterLoad), 1);
        m_log.m_lines.clear();
        theOutputDevice().SetErrorText("");
        EXPECT_EQ(m_owner->Compute(), 0);
        EXPECT_EQ(ErrorText(), Format("Lot %d Is Listed More Than Once !", c.twice));
        EXPECT_EQ(m_log.Texts(), (std::vector<std::string>{"Perimeter Area = 10000.000"}));
        EXPECT_DOUBLE_EQ(AreaOf(300), 10000.0);
        EXPECT_FALSE(m_owner->IsComputing());
    }
}

// A lot of the list that fails fails the true area, with its own error
// text; the stale area of that lot is not used.
TEST_F(SpecialLotCompute, FailingNestedLotFailsTheOuterLot) {
    ASSERT_EQ(m_owner->SetSpecialLot("213,224"), 1);
    m_store->FindLot(224)->SetRoute("W1,W2,W9,W4,W1");
    Fresh("W9");
    m_messages.m_answers = {kNo};
    EXPECT_EQ(m_owner->Compute(), 0);
    EXPECT_EQ(ErrorText(), "Line from W2 to W9 Not Found !");
    EXPECT_EQ(m_log.Texts(), (std::vector<std::string>{"Perimeter Area = 10000.000"}));
    EXPECT_DOUBLE_EQ(AreaOf(300), 10000.0);
}

// RouteString leaves a range of more than 100,000 numbers unexpanded; read
// as a number it would name lot 213.
TEST_F(SpecialLotCompute, RangeTooLongToExpandIsRefused) {
    for (const char* list : {"213-2000000000", "224,213-100213", "213-99999999999"}) {
        SCOPED_TRACE(list);
        SpecialLot special;
        special.SetRoute(list);
        EXPECT_EQ(special.ParseLotList(), 0);
        EXPECT_TRUE(special.GetIncludedLots().empty());
        EXPECT_EQ(m_owner->SetSpecialLot(list), 0);
        EXPECT_EQ(m_owner->GetSpecialLot(), nullptr);
    }
    EXPECT_TRUE(m_messages.m_calls.empty());
    // The longest range that expands still links its lots; the numbers
    // without a lot are asked about and left out.
    m_messages.m_answers.assign(100000, kYes);
    Lot* lot = m_store->FindLot(200);
    EXPECT_EQ(lot->SetSpecialLot("213-100212"), 1);
    ASSERT_NE(lot->GetSpecialLot(), nullptr);
    std::vector<int32_t> numbers;
    for (const Lot* included : lot->GetSpecialLot()->GetIncludedLots())
        numbers.push_back(included->GetLotNumber());
    EXPECT_EQ(numbers, (std::vector<int32_t>{213, 214, 215, 224, 300}));
    EXPECT_EQ(m_messages.m_calls.size(), 100000u - 5u);
}

}  // namespace
