// The "Base" dialog's form: the preview, Save in place or as a new
// comparison, the searches, Delete and Delete All, and the Enter walk.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compute/Base.h"
#include "compute/BaseDef.h"
#include "route_job_builder.h"

namespace {

using B = BaseDefForm;

// Files comparisons straight into the job's store, drives the form through its handlers as a user
// would, and reads back field texts, preview rows, focus, recorded messages and the stored routes.
// Each test opens the form before calling a handler. Tests that need existing comparisons file
// them before that, because opening fills the preview and proposes the next route ID.
class BaseDialog : public RouteJob {
protected:
    // A comparison filed in the job; an empty route leaves that line out,
    // as a damaged file may.
    Base* FileBase(const std::string& poRoute, const std::string& newRoute) {
        // Every filed comparison gets the same ID "1". The route ID shown in the form is therefore
        // the position in the store's list counted from 1, not this ID: the second one filed loads
        // as route 2.
        auto* base = new Base("1");
        if (!poRoute.empty()) base->SetPoBase(Direct(poRoute));
        if (!newRoute.empty()) base->SetNewBase(Direct(newRoute));
        m_store->AddBase(base);
        return base;
    }
    // Uses the ID "BASE", the same one the tests expect on lines the form creates itself.
    static std::unique_ptr<DirectLine> Direct(const std::string& route) {
        auto line = std::make_unique<DirectLine>("BASE");
        line->SetRoute(route);
        return line;
    }
    // Overwrites all six route fields but leaves the route ID alone, so a test that needs a
    // particular ID sets it separately.
    void Fill(const std::string& poAt, const std::string& poTo, const std::string& poList,
              const std::string& newAt, const std::string& newTo, const std::string& newList) {
        m_form.Text(B::kPoAt) = poAt;
        m_form.Text(B::kPoTo) = poTo;
        m_form.Text(B::kPoList) = poList;
        m_form.Text(B::kNewAt) = newAt;
        m_form.Text(B::kNewTo) = newTo;
        m_form.Text(B::kNewList) = newList;
    }
    // Indexes and dereferences without checks: the comparison must exist and have its PO line.
    // Callers that depend on a count or a line being there assert it first.
    std::string PoRoute(size_t i) const { return m_store->GetBases()[i]->GetPoBase()->GetRouteText(); }
    std::string NewRoute(size_t i) const {
        return m_store->GetBases()[i]->GetNewBase()->GetRouteText();
    }

    BaseDefForm m_form;
};

TEST_F(BaseDialog, PreviewDoubleClickAndSaveInPlaceOrAsNew) {
    FileBase("1,2,4", "1,3,4");
    FileBase("5,6,8", "5,7,8");
    m_form.Open();
    EXPECT_EQ(m_form.m_rows, (std::vector<std::string>{" 1 ( PO )  : 1,2,4", " 1 ( New ) : 1,3,4",
                                                       " 2 ( PO )  : 5,6,8", " 2 ( New ) : 5,7,8"}));
    // The proposed ID is one past the list: two comparisons filed give "3".
    EXPECT_EQ(m_form.Text(B::kRouteId), "3");
    EXPECT_EQ(m_form.m_focus, B::kPoAt);

    // Row 4 is the new route of comparison 2.
    m_form.OnDblclkList(3);
    // Each comparison takes two preview rows, PO then new, so index 3 belongs to position 3 / 2 =
    // 1, which is route ID 2. Either row loads both routes.
    EXPECT_EQ(m_form.Text(B::kRouteId), "2");
    EXPECT_EQ(m_form.Text(B::kPoAt), "5");
    EXPECT_EQ(m_form.Text(B::kPoTo), "8");
    // The list field holds the whole route with its ends, while At and To repeat the first and
    // last station, here 5 and 8.
    EXPECT_EQ(m_form.Text(B::kPoList), "5,6,8");
    EXPECT_EQ(m_form.Text(B::kNewAt), "5");
    EXPECT_EQ(m_form.Text(B::kNewTo), "8");
    EXPECT_EQ(m_form.Text(B::kNewList), "5,7,8");
    m_form.Text(B::kPoList) = "5,9,8";
    m_form.Text(B::kNewList) = "5,10,8";
    m_form.OnSave();
    // The count must stay at two: a loaded comparison is changed in place. Asserted because the
    // route checks below index the list.
    ASSERT_EQ(m_store->GetBases().size(), 2u);
    EXPECT_EQ(PoRoute(1), "5,9,8");
    EXPECT_EQ(NewRoute(1), "5,10,8");
    EXPECT_EQ(m_form.Text(B::kRouteId), "3");
    EXPECT_EQ(m_form.Text(B::kPoList), "");

    // An id past the list makes a new comparison.
    Fill("A", "C", "A,B,C", "A", "C", "A,D,C");
    m_form.Text(B::kRouteId) = "7";
    m_form.OnSave();
    // ID 7 with two comparisons stored leaves no gap. The new one is appended third, and the next
    // proposal is 4.
    ASSERT_EQ(m_store->GetBases().size(), 3u);
    const Base& made = *m_store->GetBases()[2];
    // The comparison's own ID is "1" although it was saved under 7 and stands third, so the typed
    // route ID is not copied into it.
    EXPECT_EQ(made.GetId(), "1");
    EXPECT_EQ(made.GetPoBase()->GetId(), "BASE");
    EXPECT_EQ(made.GetNewBase()->GetId(), "BASE");
    EXPECT_EQ(made.GetPoBase()->GetFromName(), "A");
    EXPECT_EQ(NewRoute(2), "A,D,C");
    EXPECT_EQ(m_form.Text(B::kRouteId), "4");
    EXPECT_TRUE(m_messages.Texts().empty());
}

// The route ID is read whole: "1.5" is not comparison 1. Refused with a
// word ("0" too: comparisons count from 1), nothing is saved and the
// fields stay.
TEST_F(BaseDialog, RouteIdBelowOneOrNoWholeNumberSavesNothing) {
    // One comparison is on file so that an ID cut down to its leading 1, as in "1.5" or "1x",
    // would have something to overwrite. The count alone would not show that, hence the route
    // check after the loop.
    FileBase("1,2,4", "1,3,4");
    m_form.Open();
    const struct {
        const char* id;
        bool refused;
    } cases[] = {{"0", true}, {"-2", true}, {"x", true}, {"1.5", true}, {"1x", true}, {"1e2", true},
                 {"1 2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        m_messages.m_calls.clear();
        // All six route fields are valid, which leaves the route ID as the only reason to refuse.
        Fill("A", "C", "A,B,C", "A", "C", "A,D,C");
        m_form.Text(B::kRouteId) = c.id;
        m_form.OnSave();
        EXPECT_EQ(m_store->GetBases().size(), 1u);
        EXPECT_EQ(m_form.Text(B::kPoList), "A,B,C");
        EXPECT_EQ(m_form.Text(B::kRouteId), c.id);
        EXPECT_EQ(m_messages.Texts(),
                  c.refused ? std::vector<std::string>{"Invalid ID !"} : std::vector<std::string>{});
    }
    EXPECT_EQ(PoRoute(0), "1,2,4");
}

// Saving under the route ID of a comparison the fields were not loaded
// from asks first; No keeps it and the fields.
TEST_F(BaseDialog, SavingOverAComparisonNotLoadedAsksFirst) {
    FileBase("1,2,4", "1,3,4");
    m_form.Open();
    // The fields are filled by hand, with no double click, so comparison 1 does not count as
    // loaded when its ID is typed in.
    Fill("A", "C", "A,B,C", "A", "C", "A,D,C");
    m_form.Text(B::kRouteId) = "1";
    m_messages.m_answers = {kNo};
    m_form.OnSave();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Route ID 1 Already Exists !\nReplace It ?"});
    EXPECT_EQ(PoRoute(0), "1,2,4");
    EXPECT_EQ(m_form.Text(B::kPoList), "A,B,C");
    m_messages.m_answers = {kYes};
    // No refill is needed before this second save, because the answer No left the fields and the
    // ID in place.
    m_form.OnSave();
    EXPECT_EQ(PoRoute(0), "A,B,C");
    ASSERT_EQ(m_store->GetBases().size(), 1u);
    // Loaded by a double click, it is changed without a question.
    m_messages.m_calls.clear();
    m_form.OnDblclkList(0);
    m_form.Text(B::kPoList) = "A,E,C";
    m_form.OnSave();
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(PoRoute(0), "A,E,C");
}

TEST_F(BaseDialog, SaveRefusesEmptyFieldsInOrder) {
    m_form.Open();
    // The rows stand in the order the form checks its fields: the four stations first, then the
    // two lists. Each pass fills just the field that was refused, so the next save gets one check
    // further.
    const struct {
        int fill;
        const char* message;
    } steps[] = {{B::kPoAt, "Please Enter At Station For PO Line !"},
                 {B::kPoTo, "Please Enter To Station For PO Line !"},
                 {B::kNewAt, "Please Enter At Station For New Line !"},
                 {B::kNewTo, "Please Enter To Station For PO Line !"},
                 {B::kPoList, "Please Enter To Station List For PO Route !"},
                 {B::kNewList, "Please Enter To Station List For New Route !"}};
    for (const auto& step : steps) {
        // Focus starts on Save each time, so finding it on the empty field shows that the refusal
        // moved it there.
        m_form.m_focus = B::kSave;
        m_form.OnSave();
        ASSERT_FALSE(m_messages.m_calls.empty());
        EXPECT_EQ(m_messages.m_calls.back().text, step.message);
        EXPECT_EQ(m_messages.m_calls.back().caption, "");
        EXPECT_EQ(m_form.m_focus, step.fill) << step.message;
        // Lists get "1,2" and stations "1". To then differs from the last station of its list, yet
        // the save after the loop goes through, so the ends are not compared with the list.
        m_form.Text(step.fill) = step.fill == B::kPoList || step.fill == B::kNewList ? "1,2" : "1";
    }
    EXPECT_EQ(m_messages.m_calls.size(), 6u);
    EXPECT_TRUE(m_store->GetBases().empty());
    m_form.OnSave();
    EXPECT_EQ(m_store->GetBases().size(), 1u);
    // Still six messages, one per refused field: the seventh save raised none.
    EXPECT_EQ(m_messages.m_calls.size(), 6u);
}

TEST_F(BaseDialog, PoSearchFallsBackToLinesOfEveryKind) {
    // PO lines join P to R; only field lines join A to C.
    PO("P", "Q", 90.0, 50.0);
    PO("Q", "R", 90.0, 50.0);
    Line("A", "B", 90.0, 50.0);
    Line("B", "C", 90.0, 50.0);
    // A field chain P,X,R competes with the PO chain P,Q,R between the same ends and with the same
    // leg lengths. Getting P,Q,R shows that PO lines are tried first.
    Line("P", "X", 90.0, 50.0);
    Line("X", "R", 90.0, 50.0);
    m_form.Open();
    Fill("P", "R", "", "A", "C", "");
    m_form.OnSearchPORoute();
    EXPECT_EQ(m_form.Text(B::kPoList), "P,Q,R");
    m_form.Text(B::kPoAt) = "A";
    m_form.Text(B::kPoTo) = "C";
    m_form.OnSearchPORoute();
    // No PO line touches A or C, so this result can only come from the second search over lines of
    // every kind.
    EXPECT_EQ(m_form.Text(B::kPoList), "A,B,C");
    m_form.OnSearchNewRoute();
    EXPECT_EQ(m_form.Text(B::kNewList), "A,B,C");
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(BaseDialog, FailedSearchBeepsAndKeepsTheStationList) {
    Line("A", "B", 90.0, 50.0);
    m_form.Open();
    // No line reaches Z, so both searches must fail. The typed lists differ from each other, which
    // shows that each group keeps its own.
    Fill("A", "Z", "A,Y,Z", "A", "Z", "A,W,Z");
    m_form.OnSearchPORoute();
    m_form.OnSearchNewRoute();
    EXPECT_EQ(m_form.Text(B::kPoList), "A,Y,Z");
    EXPECT_EQ(m_form.Text(B::kNewList), "A,W,Z");
    EXPECT_EQ(m_messages.BeepCount(), 2);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Auto Search for PO Route failed !",
                                                           "Auto Search for New Route failed !"}));
    EXPECT_EQ(m_messages.m_calls.back().caption, "ERROR");
    // Both groups refuse empty ends with the PO texts.
    m_form.Text(B::kNewTo).clear();
    m_form.OnSearchNewRoute();
    EXPECT_EQ(m_messages.Texts().back(), "Please Enter To Station For PO Line !");
    EXPECT_EQ(m_form.m_focus, B::kNewTo);
}

TEST_F(BaseDialog, DeleteAndDeleteAll) {
    FileBase("1,2,4", "1,3,4");
    FileBase("5,6,8", "5,7,8");
    FileBase("9,10,12", "9,11,12");
    m_form.Open();
    // Nothing selected: nothing happens, nothing asked.
    m_form.OnDelete();
    EXPECT_EQ(m_store->GetBases().size(), 3u);
    // Index 2 is the PO row of comparison 2. Deleting from it removes the whole comparison, both
    // rows, without a question, and the third one moves up to position 1.
    m_form.OnDblclkList(2);
    m_form.OnDelete();
    ASSERT_EQ(m_store->GetBases().size(), 2u);
    EXPECT_EQ(PoRoute(1), "9,10,12");
    EXPECT_EQ(m_form.m_rows.size(), 4u);
    EXPECT_TRUE(m_messages.m_calls.empty());

    m_messages.m_answers = {kAnswerNo};
    m_form.OnDeleteAll();
    EXPECT_EQ(m_store->GetBases().size(), 2u);
    EXPECT_EQ(m_form.m_rows.size(), 4u);
    m_messages.m_answers = {kAnswerYes};
    m_form.OnDeleteAll();
    EXPECT_TRUE(m_store->GetBases().empty());
    EXPECT_TRUE(m_form.m_rows.empty());
    // With the list empty the proposal starts again at 1.
    EXPECT_EQ(m_form.Text(B::kRouteId), "1");
    ASSERT_EQ(m_messages.m_calls.size(), 2u);
    EXPECT_EQ(m_messages.m_calls[0].text, "Are You Sure You Want To Delete All ?");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_EQ(m_messages.m_calls[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(m_messages.m_calls[0].icon, MsgIcon::Question);
}

// A damaged file may hold a comparison without one of its direct lines.
TEST_F(BaseDialog, ComparisonWithoutALineShowsAnEmptyRouteAndSaveGivesItOne) {
    FileBase("", "1,3,4");
    FileBase("5,6,8", "");
    m_form.Open();
    // A missing line still takes its row, with nothing after the colon. That keeps two rows per
    // comparison, so row index 3 below still leads to comparison 2.
    EXPECT_EQ(m_form.m_rows, (std::vector<std::string>{" 1 ( PO )  : ", " 1 ( New ) : 1,3,4",
                                                       " 2 ( PO )  : 5,6,8", " 2 ( New ) : "}));
    m_form.OnDblclkList(0);
    EXPECT_EQ(m_form.Text(B::kPoAt), "");
    EXPECT_EQ(m_form.Text(B::kPoList), "");
    EXPECT_EQ(m_form.Text(B::kNewList), "1,3,4");
    Fill("1", "4", "1,2,4", "1", "4", "1,3,4");
    m_form.OnSave();
    const Base& first = *m_store->GetBases()[0];
    // Checked before use, since this comparison was filed without a PO line and only the save can
    // have supplied one.
    ASSERT_NE(first.GetPoBase(), nullptr);
    EXPECT_EQ(first.GetPoBase()->GetId(), "BASE");
    EXPECT_EQ(first.GetPoBase()->GetRouteText(), "1,2,4");

    m_form.OnDblclkList(3);
    EXPECT_EQ(m_form.Text(B::kNewTo), "");
    Fill("5", "8", "5,6,8", "5", "8", "5,7,8");
    m_form.OnSave();
    ASSERT_NE(m_store->GetBases()[1]->GetNewBase(), nullptr);
    EXPECT_EQ(NewRoute(1), "5,7,8");
    EXPECT_EQ(m_store->GetBases().size(), 2u);
}

TEST_F(BaseDialog, EnterWalksTheFormAndSaves) {
    PO("1", "2", 90.0, 50.0);
    PO("2", "4", 90.0, 50.0);
    Line("1", "3", 90.0, 50.0);
    Line("3", "4", 90.0, 50.0);
    m_form.Open();
    // Enter on an empty station field refuses and keeps the focus there instead of walking on.
    m_form.OnOK(B::kPoAt);
    EXPECT_EQ(m_messages.Texts().back(), "Please Enter At Station For PO Line !");
    EXPECT_EQ(m_form.m_focus, B::kPoAt);
    // Each row gives the control Enter is pressed on, the text typed there first, and where the
    // focus must land. The search buttons have no text: Enter runs the search and moves on to the
    // next group, or to Save.
    const struct {
        int focus;
        const char* text;
        int next;
    } walk[] = {{B::kPoAt, "1", B::kPoTo},       {B::kPoTo, "4", B::kPoSearch},
                {B::kPoSearch, nullptr, B::kNewAt}, {B::kNewAt, "1", B::kNewTo},
                {B::kNewTo, "4", B::kNewSearch},   {B::kNewSearch, nullptr, B::kSave}};
    for (const auto& step : walk) {
        if (step.text) m_form.Text(step.focus) = step.text;
        m_form.OnOK(step.focus);
        EXPECT_EQ(m_form.m_focus, step.next) << step.focus;
    }
    EXPECT_EQ(m_form.Text(B::kPoList), "1,2,4");
    // The new search finds the PO chain too: the network holds every kind.
    EXPECT_FALSE(m_form.Text(B::kNewList).empty());
    // Two chains of equal length join 1 to 4, so the route found is not relied on; a known one is
    // typed over it before saving.
    m_form.Text(B::kNewList) = "1,3,4";
    // Enter in a list field leaves its group as well: from the PO list to the new At field, from
    // the new list to Save.
    m_form.OnOK(B::kPoList);
    EXPECT_EQ(m_form.m_focus, B::kNewAt);
    m_form.OnOK(B::kNewList);
    EXPECT_EQ(m_form.m_focus, B::kSave);
    m_form.OnOK(B::kSave);
    ASSERT_EQ(m_store->GetBases().size(), 1u);
    EXPECT_EQ(PoRoute(0), "1,2,4");
    EXPECT_EQ(NewRoute(0), "1,3,4");
    // The one message is the refusal at the start. The save asked nothing, because the proposed ID
    // lies past the empty list.
    EXPECT_EQ(m_messages.m_calls.size(), 1u);
}

}  // namespace
