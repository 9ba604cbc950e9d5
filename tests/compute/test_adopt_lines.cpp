// Adopting typed values into the job lines of a block's mean lines, and
// cancelling the adoption.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "block_job_builder.h"
#include "compute/AdoptForm.h"
#include "compute/AdoptLines.h"

namespace {

// Checks how typed bearings and distances are written into the job lines that lie under a block's
// mean lines, and how cancelling takes them out again. A test files job lines and a block in the
// job store, loads the block's mean lines, fills the list, and then adopts or cancels by row
// number. Results are read back from the store, and the recorded message boxes show what the user
// would be told. The earlier tests call the model directly; the later ones drive a form, where
// focus, edits and selection matter as well. Loading comes before filling, and filling before
// adopting, since rows stand for what was loaded.
class AdoptLines : public BlockJob {
protected:
    // A block with one mean line per second route; each second route's
    // ends are its mean line's ends.
    Block* BlockWith(const std::vector<std::string>& secondRoutes, uint8_t adopted = 0) {
        Block* block = MakeBlock("B1", "1-3");
        // The block holds this count apart from the mean lines themselves, so a test can delete a
        // mean line and leave the block still expecting it.
        block->SetMeanLineCount(static_cast<int16_t>(secondRoutes.size()));
        int16_t index = 0;
        for (const std::string& route : secondRoutes) {
            auto* meanLine = new MeanLine("B1", ++index);
            meanLine->SetRoutes("", route);
            // With 1 the mean line counts as adopted although no adoption has run and this helper
            // gives it no saved values.
            meanLine->SetAdopted(adopted);
            meanLine->AddToJob();
        }
        return block;
    }
    // Looks the mean line up afresh by its number from 1, not by its row in the list.
    MeanLine* Mean(int16_t index) { return m_store->FindMeanLine("B1", static_cast<uint16_t>(index)); }
    std::vector<std::string> Boxes() const { return m_messages.Texts(); }
    AdoptLineModel m_dialog;
};

// Three ways a load fails: an empty ID and a missing mean line each show a box, with different
// captions, while an unknown block fails silently.
TEST_F(AdoptLines, LoadFailuresAsTheDialogTellsThem) {
    EXPECT_EQ(m_dialog.LoadBlockMeanLines(""), kFailed);
    // Stops the test here if no box was recorded, because the next lines index into the calls.
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "Invalid ID!");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Error");

    EXPECT_EQ(m_dialog.LoadBlockMeanLines("NONE"), kFailed);
    EXPECT_EQ(m_messages.m_calls.size(), 1u);  // nothing shown

    BlockWith({"2,7", "3,6"});
    // The block still counts two mean lines, so the load looks for number 2 and fails as a whole.
    m_store->DeleteMeanLine("B1", 2);
    EXPECT_EQ(m_dialog.LoadBlockMeanLines("B1"), kFailed);
    ASSERT_EQ(m_messages.m_calls.size(), 2u);
    EXPECT_EQ(m_messages.m_calls[1].text, "Mean Line Not Found");
    EXPECT_EQ(m_messages.m_calls[1].caption, "Info");
}

// The job line runs 7 to 2 while the mean line's ends run 2 to 7. The typed 45.3000 belongs to the
// direction 2 to 7, so the stored line gets the reverse bearing, 45.3000 + 180 = 225.3000.
TEST_F(AdoptLines, BearingCountsInTheMeanLineDirection) {
    Line("7", "2", 10.0, 20.0, kLineDirect);
    // The middle station 3 plays no part in finding the job line; the ends 2 and 7 do.
    BlockWith({"2,3,7"});
    ASSERT_EQ(m_dialog.LoadBlockMeanLines("B1"), kDone);
    m_dialog.FillList();
    ASSERT_EQ(m_dialog.OnAdoptBearing("45.3000", {0}), kDone);
    const ReducedLine* line = m_store->FindLine("7", "2");
    EXPECT_EQ(line->GetKind(), kLineAdopted);
    EXPECT_NEAR(line->GetBearing().GetValue(), 225.3, 1e-9);
    // The row stays selected after the adoption, so a distance can follow for the same row.
    EXPECT_EQ(m_dialog.GetSelectedRows(), std::vector<size_t>{0});
}

// The first adoption saves the line's own values, 10 and 20, in the mean line. The second bearing
// and the distance change the job line to 12 and 21.5 but must not overwrite what was saved, or
// cancelling would bring back an adopted value.
TEST_F(AdoptLines, FirstSavedValuesStayAndCancelRestoresThem) {
    Line("2", "7", 10.0, 20.0, kLineDirect);
    BlockWith({"2,7"});
    ASSERT_EQ(m_dialog.LoadBlockMeanLines("B1"), kDone);
    m_dialog.FillList();
    ASSERT_EQ(m_dialog.OnAdoptBearing("11.0000", {0}), kDone);
    ASSERT_EQ(m_dialog.OnAdoptBearing("12.0000", {0}), kDone);
    ASSERT_EQ(m_dialog.OnAdoptDistance("21.5", {0}), kDone);
    EXPECT_EQ(Mean(1)->GetAdopted(), 1);
    EXPECT_DOUBLE_EQ(Mean(1)->GetBearing(), 10.0);
    EXPECT_DOUBLE_EQ(Mean(1)->GetDistance(), 20.0);
    // The pointer is kept across the cancellation below, which changes this same line in place.
    ReducedLine* line = m_store->FindLine("2", "7");
    EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 12.0);
    EXPECT_DOUBLE_EQ(line->GetDistance().GetMetres(), 21.5);
    ASSERT_EQ(m_dialog.GetRows().size(), 1u);
    // The row shows the two ends, then the saved bearing and distance, then the values the job
    // line has now.
    EXPECT_EQ(m_dialog.GetRows()[0], "     2      7    10.0000     20.000    12.0000     21.500");

    ASSERT_EQ(m_dialog.OnCancelAdoption(), kDone);
    EXPECT_EQ(line->GetKind(), kLineDirect);
    EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(line->GetDistance().GetMetres(), 20.0);
    EXPECT_EQ(Mean(1)->GetAdopted(), 0);
}

// Lines stored by direct-line and connection-line computations are adopted
// like mean lines, so cancelling gives them kind 9 as well.
TEST_F(AdoptLines, CancelSetsEveryListedLineBackToKindNine) {
    Line("2", "7", 10.0, 20.0, kLineAdopted);
    Line("3", "6", 11.0, 20.0, kLineDirect);
    Line("4", "5", 12.0, 20.0, kLineDirectComputed);
    Line("1", "8", 13.0, 20.0, kLineConnection);
    // None of the mean lines is marked adopted, so cancelling has no saved values to restore and
    // changes just the kinds.
    BlockWith({"2,7", "3,6", "4,5", "1,8"}, 0);
    ASSERT_EQ(m_dialog.LoadBlockMeanLines("B1"), kDone);
    m_dialog.FillList();
    ASSERT_EQ(m_dialog.OnCancelAdoption(), kDone);
    for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
             {"2", "7"}, {"3", "6"}, {"4", "5"}, {"1", "8"}})
        EXPECT_EQ(m_store->FindLine(from, to)->GetKind(), kLineDirect) << from << "-" << to;
    // Not adopted: the values stay.
    EXPECT_DOUBLE_EQ(m_store->FindLine("2", "7")->GetBearing().GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(m_store->FindLine("4", "5")->GetBearing().GetValue(), 12.0);
}

// The last job line runs 6 to 3 with bearing 190.3015, but its mean line runs 3 to 6. The bearing
// edit therefore opens with 190.3015 - 180 = 10.3015, padded on the left to eight characters like
// the distance.
TEST_F(AdoptLines, BlockGivenOpensWithTheLastListedLine) {
    Line("2", "7", 10.0, 20.0, kLineDirect);
    Line("6", "3", 190.3015, 19.875, kLineDirect);
    BlockWith({"2,7", "3,6"});
    ASSERT_EQ(m_dialog.LoadBlockMeanLines("B1"), kDone);
    // A second model, told nothing but the block ID; the load above was made through m_dialog.
    AdoptLineModel given;
    given.SetBlockGiven("B1");
    given.Open();
    ASSERT_EQ(given.GetRows().size(), 2u);
    EXPECT_EQ(given.GetBearingText(), " 10.3015");
    EXPECT_EQ(given.GetDistanceText(), "  19.875");
}

TEST_F(AdoptLines, RowsActOnTheMeanLineTheyShow) {
    Line("2", "7", 10.0, 20.0, kLineDirect);
    // The second mean line has no job line and is not listed.
    Line("4", "5", 30.0, 20.0, kLineDirect);
    BlockWith({"2,7", "3,6", "4,5"});
    ASSERT_EQ(m_dialog.LoadBlockMeanLines("B1"), kDone);
    m_dialog.FillList();
    ASSERT_EQ(m_dialog.GetRows().size(), 2u);
    EXPECT_EQ(m_dialog.GetRowMeanLine(1), Mean(3));
    ASSERT_EQ(m_dialog.OnAdoptDistance("25", {1}), kDone);
    EXPECT_DOUBLE_EQ(m_store->FindLine("4", "5")->GetDistance().GetMetres(), 25.0);
    EXPECT_EQ(m_store->FindLine("4", "5")->GetKind(), kLineAdopted);
    EXPECT_EQ(m_store->FindLine("2", "7")->GetKind(), kLineDirect);
    EXPECT_EQ(Mean(2)->GetAdopted(), 0);
}

class AdoptMeasured : public AdoptLines, public ::testing::WithParamInterface<uint8_t> {};

// Measured lines are listed like the others, but adopting answers with a warning and leaves kind
// and values as they were.
TEST_P(AdoptMeasured, NeverAdoptedNorReset) {
    const uint8_t kind = GetParam();
    Line("2", "7", 10.0, 20.0, kind);
    // Marked as adopted beforehand, so that cancelling meets a mean line it would otherwise
    // restore and must still leave the measured line alone.
    BlockWith({"2,7"}, 1);
    ASSERT_EQ(m_dialog.LoadBlockMeanLines("B1"), kDone);
    m_dialog.FillList();
    ASSERT_EQ(m_dialog.GetRows().size(), 1u);
    // The call answers kDone even though the line was refused; the warning box is the sign of it.
    EXPECT_EQ(m_dialog.OnAdoptBearing("11.0000", {0}), kDone);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "Warning : 2 - 7 is a measured line");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_EQ(m_dialog.OnCancelAdoption(), kDone);
    const ReducedLine* line = m_store->FindLine("2", "7");
    EXPECT_EQ(line->GetKind(), kind);
    EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(line->GetDistance().GetMetres(), 20.0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdoptMeasured,
                         ::testing::Values(kLineObserved, kLinePO, kLineAk));

// One typed text with the answer expected from each reader, since the same text can be a good
// distance and a bad bearing.
struct TypedCase {
    const char* text;
    bool bearingOk;
    bool distanceOk;
};

class AdoptTyped : public AdoptLines, public ::testing::WithParamInterface<TypedCase> {};

// Each text goes through both readers, bearing first, so when both refuse it the boxes come in
// that order.
TEST_P(AdoptTyped, OnlyRealValuesAreRead) {
    const TypedCase& c = GetParam();
    EXPECT_EQ(m_dialog.ReadBearing(c.text), c.bearingOk ? kDone : kFailed);
    EXPECT_EQ(m_dialog.ReadDistance(c.text), c.distanceOk ? kDone : kFailed);
    std::vector<std::string> expected;
    if (!c.bearingOk) expected.push_back("Invalid Bearing!");
    if (!c.distanceOk) expected.push_back("Invalid Distance!");
    EXPECT_EQ(Boxes(), expected);
    for (const auto& call : m_messages.m_calls) EXPECT_EQ(call.caption, "Error");
}

// A bearing is packed as degrees, minutes and seconds: 45.6000 would have 60 minutes and is
// refused, yet it is a good distance. Zero is a bearing but no distance, and spaces around a
// number are accepted.
INSTANTIATE_TEST_SUITE_P(Cases, AdoptTyped,
                         ::testing::Values(TypedCase{"", false, false},
                                           TypedCase{"   ", false, false},
                                           TypedCase{"abc", false, false},
                                           TypedCase{"12x", false, false},
                                           TypedCase{"45.6000", false, true},
                                           TypedCase{"45.3000", true, true},
                                           TypedCase{"0", true, false},
                                           TypedCase{"-3", false, false},
                                           // Overflows a double: no distance.
                                           TypedCase{"1e400", false, false},
                                           // Read as a grid cell: no exponent.
                                           TypedCase{"1e2", false, false},
                                           TypedCase{" 120.5 ", true, true}));

TEST_F(AdoptLines, NothingSelectedAdoptsNothing) {
    Line("2", "7", 10.0, 20.0, kLineDirect);
    BlockWith({"2,7"});
    ASSERT_EQ(m_dialog.LoadBlockMeanLines("B1"), kDone);
    m_dialog.FillList();
    // An empty selection is a failure, unlike the refused measured line, and the job line keeps
    // its kind.
    EXPECT_EQ(m_dialog.OnAdoptBearing("11.0000", {}), kFailed);
    EXPECT_EQ(m_store->FindLine("2", "7")->GetKind(), kLineDirect);
}

}  // namespace

// ---- The dialog's form: the edits, the selection and the Enter walk

class AdoptLineDialog : public AdoptLines {
protected:
    // Separate from the inherited m_dialog; both work on the same job store.
    AdoptLineForm m_form;
};

TEST_F(AdoptLineDialog, BlockGivenDisablesTheIdAndShowsTheLastRow) {
    Line("2", "7", 10.0, 20.0, kLineDirect);
    Line("6", "3", 190.3015, 19.875, kLineDirect);
    BlockWith({"2,7", "3,6"});
    // The block computation leaves the mean lines in the work list.
    ASSERT_EQ(m_dialog.LoadBlockMeanLines("B1"), kDone);
    // The block is given before the form opens, because opening decides whether the ID can be
    // typed and where the focus starts.
    m_form.SetBlockGiven("B1");
    m_form.Open();
    EXPECT_FALSE(m_form.m_idEnabled);
    EXPECT_EQ(m_form.m_idText, "B1");
    ASSERT_EQ(m_form.Rows().size(), 2u);
    EXPECT_EQ(m_form.m_bearingText, " 10.3015");
    EXPECT_EQ(m_form.m_distanceText, "  19.875");
    EXPECT_EQ(m_form.m_focus, AdoptLineForm::kBearing);
}

// Each OnOK is Enter on the named control. A good entry moves the focus from ID to bearing, to
// distance, to the adopt button, and one more Enter there adopts both values.
TEST_F(AdoptLineDialog, EnterWalksToBothAdoptionsForTheSelectedRows) {
    Line("2", "7", 10.0, 20.0, kLineDirect);
    Line("3", "6", 11.0, 20.0, kLineDirect);
    Line("4", "5", 12.0, 20.0, kLineDirect);
    BlockWith({"2,7", "3,6", "4,5"});
    m_form.Open();
    EXPECT_TRUE(m_form.m_idEnabled);
    EXPECT_EQ(m_form.m_focus, AdoptLineForm::kId);
    m_form.m_idText = "B1";
    m_form.OnOK(AdoptLineForm::kId);
    ASSERT_EQ(m_form.Rows().size(), 3u);
    EXPECT_EQ(m_form.m_focus, AdoptLineForm::kBearing);
    m_form.m_bearingText = "45.3000";
    m_form.OnOK(AdoptLineForm::kBearing);
    EXPECT_EQ(m_form.m_focus, AdoptLineForm::kDistance);
    m_form.m_distanceText = "21.25";
    m_form.OnOK(AdoptLineForm::kDistance);
    EXPECT_EQ(m_form.m_focus, AdoptLineForm::kAdoptBearing);
    // Picked out of order and with a gap: rows 2 and 0 must both be adopted, and row 1 left as it
    // was.
    m_form.m_selected = {2, 0};
    // Enter on "Adopt Bearing" goes on to "Adopt Distance".
    m_form.OnOK(AdoptLineForm::kAdoptBearing);
    for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{{"2", "7"}, {"4", "5"}}) {
        const ReducedLine* line = m_store->FindLine(from, to);
        EXPECT_EQ(line->GetKind(), kLineAdopted) << from;
        EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 45.3) << from;
        EXPECT_DOUBLE_EQ(line->GetDistance().GetMetres(), 21.25) << from;
    }
    EXPECT_EQ(m_store->FindLine("3", "6")->GetKind(), kLineDirect);
    // Typed block: the focus goes back to the ID.
    EXPECT_EQ(m_form.m_focus, AdoptLineForm::kId);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{});
}

// Adopting the bearing must not clear the selection, since the distance adopted next goes to
// whatever rows are still selected.
TEST_F(AdoptLineDialog, BearingAdoptionKeepsTheRowsSelected) {
    Line("2", "7", 10.0, 20.0, kLineDirect);
    Line("3", "6", 11.0, 20.0, kLineDirect);
    BlockWith({"2,7", "3,6"});
    ASSERT_EQ(m_dialog.LoadBlockMeanLines("B1"), kDone);
    m_form.SetBlockGiven("B1");
    m_form.Open();
    m_form.m_selected = {1};
    m_form.m_bearingText = "12.0000";
    m_form.OnAdoptBearing();
    EXPECT_EQ(m_form.m_selected, std::vector<size_t>{1});
    EXPECT_DOUBLE_EQ(m_store->FindLine("3", "6")->GetBearing().GetValue(), 12.0);
    // Block given: after the distance the focus goes to Exit.
    m_form.m_distanceText = "19";
    m_form.OnOK(AdoptLineForm::kAdoptDistance);
    EXPECT_EQ(m_form.m_focus, AdoptLineForm::kExit);
    EXPECT_DOUBLE_EQ(m_store->FindLine("3", "6")->GetDistance().GetMetres(), 19.0);
}

TEST_F(AdoptLineDialog, LaterRowAfterAMissingJobLineAdoptsTheLineItShows) {
    Line("2", "7", 10.0, 20.0, kLineDirect);
    Line("4", "5", 30.0, 20.0, kLineDirect);
    BlockWith({"2,7", "3,6", "4,5"});
    m_form.m_idText = "B1";
    m_form.OnOK(AdoptLineForm::kId);
    ASSERT_EQ(m_form.Rows().size(), 2u);
    m_form.m_selected = {1};
    m_form.m_bearingText = "31.0000";
    m_form.OnAdoptBearing();
    EXPECT_DOUBLE_EQ(m_store->FindLine("4", "5")->GetBearing().GetValue(), 31.0);
    EXPECT_DOUBLE_EQ(m_store->FindLine("2", "7")->GetBearing().GetValue(), 10.0);
}

// Four Enters that each fail, each with its own box. The focus stays on the control that failed,
// so the entry can be put right there.
TEST_F(AdoptLineDialog, FailuresThroughEnter) {
    Line("2", "7", 10.0, 20.0, kLineDirect);
    BlockWith({"2,7", "3,6"});
    m_form.OnOK(AdoptLineForm::kId);
    m_form.m_idText = "B1";
    m_store->DeleteMeanLine("B1", 2);
    m_form.OnOK(AdoptLineForm::kId);
    // Nothing is listed, not even 2 to 7, whose mean line and job line both exist.
    EXPECT_TRUE(m_form.Rows().empty());
    EXPECT_EQ(m_form.m_focus, AdoptLineForm::kId);
    EXPECT_TRUE(m_form.m_focusSelected);
    // The bearing and distance edits were never filled in, so both are refused as empty texts.
    m_form.OnOK(AdoptLineForm::kBearing);
    EXPECT_EQ(m_form.m_focus, AdoptLineForm::kBearing);
    m_form.OnOK(AdoptLineForm::kDistance);
    EXPECT_EQ(m_form.m_focus, AdoptLineForm::kDistance);
    ASSERT_EQ(m_messages.m_calls.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Invalid ID!", "Error"}, {"Mean Line Not Found", "Info"},
        {"Invalid Bearing!", "Error"}, {"Invalid Distance!", "Error"}};
    // The boxes are compared in the order of the Enters, text and caption together.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(m_messages.m_calls[i].text, expected[i].first);
        EXPECT_EQ(m_messages.m_calls[i].caption, expected[i].second);
    }
}
