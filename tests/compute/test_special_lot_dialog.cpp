// The "Special Lot" dialog's form: the Enter walk, Done, the list of lots
// with special lots, a double click, Delete and Clear.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/Lot.h"
#include "compute/SpecialLotDef.h"
#include "lot_job_builder.h"

namespace {

using S = SpecialLotForm;

class SpecialLotDialog : public LotJob {
protected:
    SpecialLotDialog() {
        for (int32_t number : {1, 2, 200, 213, 224}) MakeLot(number, "A,B,C,A");
    }
    const SpecialLot* Special(int32_t number) const { return m_store->FindLot(number)->GetSpecialLot(); }
    SpecialLotForm m_form;
};

TEST_F(SpecialLotDialog, EnterWalkAndItsMessages) {
    m_form.Open();
    EXPECT_EQ(m_form.m_focus, S::kLot);
    m_form.OnOK(S::kLot);
    m_form.m_lotText = "99";
    m_form.OnOK(S::kLot);
    EXPECT_EQ(m_form.m_lotText, "");
    EXPECT_EQ(m_form.m_focus, S::kLot);
    m_form.m_lotText = "1";
    m_form.OnOK(S::kLot);
    EXPECT_EQ(m_form.m_focus, S::kLotList);
    m_form.OnOK(S::kLotList);
    EXPECT_EQ(m_form.m_focus, S::kLotList);
    m_form.m_lotListText = "213,224,-200";
    m_form.OnOK(S::kLotList);
    EXPECT_EQ(m_form.m_focus, S::kDone);
    m_form.OnOK(S::kDone);
    EXPECT_EQ(m_form.m_rows, std::vector<std::string>{"1 = 213,224,-200"});
    ASSERT_NE(Special(1), nullptr);
    EXPECT_EQ(Special(1)->GetIncludedLots().size(), 2u);
    ASSERT_EQ(Special(1)->GetExcludedLots().size(), 1u);
    EXPECT_EQ(Special(1)->GetExcludedLots()[0]->GetLotNumber(), 200);
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Invalid ID!", "Lot Not Found", "Enter Lot List!"}));
    for (const RecordedMessage& call : m_messages.m_calls) EXPECT_EQ(call.caption, "Error");

    // A lot that has a special lot shows its list.
    m_form.OnClear();
    EXPECT_EQ(m_form.m_lotText + m_form.m_lotListText, "");
    m_form.m_lotText = "1";
    m_form.OnOK(S::kLot);
    EXPECT_EQ(m_form.m_lotListText, "213,224,-200");
}

// Done on a list that names a lot the job lacks, answered No: the lot's
// stored list and links stay, the form keeps the list as typed, and the
// list of special lots still shows the stored one. A blank item between
// commas is no lot 0.
TEST_F(SpecialLotDialog, ARefusedListLeavesTheStoredOneAndTheFormAsTyped) {
    m_form.Open();
    m_form.m_lotText = "1";
    m_form.m_lotListText = "-2";
    m_form.OnDone();
    ASSERT_NE(Special(1), nullptr);
    m_messages.m_calls.clear();
    m_messages.m_answers = {kNo};
    m_form.m_lotListText = "-2,9";
    m_form.OnDone();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Lot 9 Not Found !"});
    ASSERT_NE(Special(1), nullptr);
    EXPECT_EQ(Special(1)->GetRouteText(), "-2");
    ASSERT_EQ(Special(1)->GetExcludedLots().size(), 1u);
    EXPECT_EQ(Special(1)->GetExcludedLots()[0]->GetLotNumber(), 2);
    EXPECT_EQ(m_form.m_lotListText, "-2,9");
    EXPECT_EQ(m_form.m_rows, std::vector<std::string>{"1 = -2"});

    // The blank item is no lot 0; the lot named twice would be taken off
    // twice: refused by name, the stored list kept.
    m_messages.m_calls.clear();
    m_form.m_lotListText = "-2, ,-2";
    m_form.OnDone();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Lot 2 Is Listed More Than Once !"});
    EXPECT_EQ(Special(1)->GetRouteText(), "-2");
    EXPECT_EQ(Special(1)->GetExcludedLots().size(), 1u);
    EXPECT_EQ(m_form.m_lotListText, "-2, ,-2");
}

// Loading a lot without a special lot empties the list, so the list of the
// lot shown before is never saved for it.
TEST_F(SpecialLotDialog, ALotWithoutASpecialLotShowsAnEmptyList) {
    m_form.Open();
    m_form.m_lotText = "1";
    m_form.OnOK(S::kLot);
    m_form.m_lotListText = "213,224,-200";
    m_form.OnOK(S::kLotList);
    m_form.OnOK(S::kDone);
    ASSERT_NE(Special(1), nullptr);
    m_messages.m_calls.clear();
    // Lot 1 loaded again, then lot 2, which has none.
    m_form.m_lotText = "1";
    m_form.OnOK(S::kLot);
    EXPECT_EQ(m_form.m_lotListText, "213,224,-200");
    m_form.m_lotText = "2";
    m_form.OnOK(S::kLot);
    EXPECT_EQ(m_form.m_lotListText, "");
    // Enter twice, as on the lot list and then Done.
    m_form.OnOK(m_form.m_focus);
    m_form.OnOK(m_form.m_focus);
    EXPECT_EQ(Special(2), nullptr);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>(2, "Enter Lot List!"));
    EXPECT_EQ(m_form.m_rows, std::vector<std::string>{"1 = 213,224,-200"});
}

TEST_F(SpecialLotDialog, DoneRefusesAndStaysOpen) {
    m_form.Open();
    const struct {
        const char* lot;
        const char* list;
        const char* message;
    } cases[] = {{"", "2", "Invalid ID!"}, {"1", "", "Re-enter Lot List!"}, {"77", "2", "Lot Not Found !"}};
    for (const auto& c : cases) {
        m_form.m_lotText = c.lot;
        m_form.m_lotListText = c.list;
        m_form.OnDone();
        EXPECT_EQ(m_messages.Texts().back(), c.message);
        EXPECT_EQ(m_messages.m_calls.back().caption, "Error");
    }
    EXPECT_TRUE(m_form.m_rows.empty());
    EXPECT_EQ(m_messages.m_calls.size(), 3u);
}

TEST_F(SpecialLotDialog, ListLeadingBackToItsLotKeepsWhatTheLotHad) {
    ASSERT_EQ(m_store->FindLot(2)->SetSpecialLot("213"), 1);
    m_form.Open();
    m_form.m_lotText = "1";
    m_form.m_lotListText = "2";
    m_form.OnDone();
    m_form.m_lotText = "2";
    m_form.m_lotListText = "1,213";
    m_form.OnDone();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Special Lot Loop At Lot 2 !"});
    EXPECT_EQ(Special(2)->GetRouteText(), "213");
    EXPECT_EQ(m_form.m_rows, (std::vector<std::string>{"1 = 2", "2 = 213"}));
}

TEST_F(SpecialLotDialog, NoToAMissingLotLeavesTheLotWithout) {
    m_form.Open();
    m_messages.m_answers = {kNo};
    m_form.m_lotText = "1";
    m_form.m_lotListText = "2,5";
    m_form.OnDone();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Lot 5 Not Found !"});
    EXPECT_EQ(Special(1), nullptr);
    EXPECT_TRUE(m_form.m_rows.empty());
}

TEST_F(SpecialLotDialog, DoubleClickDeleteAndClear) {
    ASSERT_EQ(m_store->FindLot(1)->SetSpecialLot("213,224,-200"), 1);
    ASSERT_EQ(m_store->FindLot(2)->SetSpecialLot("224"), 1);
    m_form.Open();
    ASSERT_EQ(m_form.m_rows.size(), 2u);
    // Nothing selected: Delete does nothing.
    m_form.OnDelete();
    EXPECT_EQ(m_form.m_rows.size(), 2u);
    m_form.OnDblclkList(0);
    // Split at the first "=", blanks kept.
    EXPECT_EQ(m_form.m_lotText, "1 ");
    EXPECT_EQ(m_form.m_lotListText, " 213,224,-200");
    // Done with them as they stand saves the same list.
    m_form.OnDone();
    EXPECT_EQ(Special(1)->GetIncludedLots().size(), 2u);
    m_form.OnDblclkList(0);
    m_form.OnDelete();
    EXPECT_EQ(Special(1), nullptr);
    EXPECT_NE(Special(2), nullptr);
    EXPECT_EQ(m_form.m_rows, std::vector<std::string>{"2 = 224"});
    m_form.OnClear();
    EXPECT_EQ(m_form.m_lotText, "");
    EXPECT_EQ(m_form.m_lotListText, "");
    EXPECT_TRUE(m_messages.m_calls.empty());
}

}  // namespace
