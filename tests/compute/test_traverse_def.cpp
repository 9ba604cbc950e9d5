// The traverse definition form: the on-line search and the direct-line
// bridge for a missing leg, the sequence check, renumbering and closing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/DirectLine.h"
#include "compute/LineNetwork.h"
#include "compute/Traverse.h"
#include "compute/TraverseDef.h"
#include "route_job_builder.h"

namespace {

using TraverseControl = ConnectivityDefForm::Control;

// Drives the form as a user would, through its entry field and buttons, against a small job of
// fresh stations. Tests read the outcome from the form's fields, the recorded messages and the
// store, so the lines made in the constructor decide which legs exist and which chains can be
// found.
class TraverseDefTest : public RouteJob {
protected:
    TraverseDefTest() {
        SetFrameService(&m_frame);
        // 3-4-5-7 runs straight east; 3-8-7 is a bent chain.
        for (const char* name : {"1", "2", "3", "4", "5", "7", "8", "9"}) Fresh(name);
        Line("1", "2", 0.0, 10.0);
        Line("2", "3", 0.0, 10.0);
        Line("3", "4", 90.0, 10.0);
        Line("4", "5", 90.0, 10.0);
        Line("5", "7", 90.0, 10.0);
        // These two lines make the bent chain 3-8-9: 10 north, then 10 at bearing 45. The bend
        // keeps the on-line search from accepting it, while a direct line can still go through it.
        Line("3", "8", 0.0, 10.0);
        Line("8", "9", 45.0, 10.0);
    }
    // The frame is a member and dies right after this body, so the global service pointer is
    // cleared first.
    ~TraverseDefTest() override { SetFrameService(nullptr); }

    // Fills the entry field and sends Enter, which is how a station is added to the route; an
    // empty text works as Done.
    void Type(const std::string& entry) {
        m_form.m_entryText = entry;
        m_form.OnEnter(TraverseControl::Entry);
    }
    // Creates the traverse with new and hands it over through AddToJob; from then on it belongs to
    // the job store, so tests must not delete it.
    Traverse* Stored(const std::string& id, const std::string& route) {
        auto* traverse = new Traverse(id);
        traverse->SetRoute(route);
        traverse->AddToJob();
        return traverse;
    }
    // Gives an empty text when the traverse is not in the store. A missing traverse and one with
    // an empty route therefore look alike, and tests for absence ask the store directly.
    std::string RouteOf(const std::string& id) {
        std::string route;
        if (Traverse* traverse = m_store->FindTraverse(id)) traverse->GetRoute(route);
        return route;
    }

    FakeFrameService m_frame;
    TraverseDefForm m_form;
};

TEST_F(TraverseDefTest, OpeningSetsTheRouteKindAndProposesTheNextTraverse) {
    Stored("1", "1,2,3");
    // The counter stands at the traverse already stored, and the form proposes the number after
    // it, 2.
    m_workspace.GetJobInfo()->SetDefinitionCounter(kKindTraverse, 1);
    m_form.OpenDefinition();
    EXPECT_EQ(m_frame.m_currentRouteKind, kKindTraverse);
    EXPECT_EQ(m_form.m_title, "Traverse Definition");
    EXPECT_EQ(m_form.m_idText, "2");
    ASSERT_EQ(m_form.m_entries.size(), 1u);
    EXPECT_EQ(m_form.m_entries[0], "1     : 1,2,3");
    EXPECT_EQ(m_form.m_focus, TraverseControl::Entry);
}

TEST_F(TraverseDefTest, MissingLegFoundByTheOnLineSearchAppendsTheChain) {
    m_form.OpenDefinition();
    Type("1");
    Type("2");
    Type("3");
    // The legs 1-2 and 2-3 have lines and the first station has no leg to check, so nothing has
    // been asked up to here.
    EXPECT_TRUE(m_messages.m_calls.empty());
    m_messages.m_answers = {kAnswerYes};
    Type("7");
    EXPECT_EQ(m_form.m_routeText, "1,2,3,4,5,7");
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_EQ(m_messages.Texts()[0], "Line 3 - 7 Is Not Found !!\nProceed To On Line Search?");
    EXPECT_EQ(m_messages.m_calls.back().caption, "Confirmation");
    EXPECT_EQ(m_messages.BeepCount(), 2);
}

TEST_F(TraverseDefTest, MissingLegAnswersLeaveTheRouteOrBridgeIt) {
    struct Case {
        std::vector<int> answers;
        std::string route;
        std::vector<std::string> texts;
        bool bridged;
    };
    const std::string ask = "Line 3 - 9 Is Not Found !!\nProceed To On Line Search?";
    const std::string failed = "Auto Search for On Line Failed !\nCreate Direct Line ?";
    const std::vector<Case> cases = {
        {{kAnswerNo}, "3", {ask}, false},
        {{kAnswerYes, kAnswerNo}, "3", {ask, failed}, false},
        {{kAnswerYes, kAnswerYes}, "3,9", {ask, failed}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route + std::to_string(c.answers.size()));
        // Each case starts from the same state: no direct lines, no recorded messages and a route
        // holding just station 3.
        m_store->DeleteAllDirectLines();
        m_messages.m_calls.clear();
        m_form.m_routeText = "3";
        m_messages.m_answers.assign(c.answers.begin(), c.answers.end());
        Type("9");
        EXPECT_EQ(m_form.m_routeText, c.route);
        EXPECT_EQ(m_messages.Texts(), c.texts);
        const DirectLine* line = m_store->FindDirectLine("1A");
        if (c.bridged) {
            ASSERT_NE(line, nullptr);
            std::string route;
            line->GetRoute(route);
            EXPECT_EQ(route, "3,8,9");
        }
        // The name of a generated line follows this counter. Setting it back to 0 lets a bridge in
        // a following case be named 1A again, which is the name looked up above.
        m_workspace.GetJobInfo()->SetDefinitionCounter(kKindDirectLine, 0);
    }
}

TEST_F(TraverseDefTest, NoChainForTheBridgeIsReported) {
    // X has no line at all, so after the on-line search the direct-line search fails too. The two
    // answers serve the two questions; the third message is a plain report, and the route keeps
    // its single station.
    Fresh("X");
    m_form.m_routeText = "3";
    m_messages.m_answers = {kAnswerYes, kAnswerYes};
    Type("X");
    EXPECT_EQ(m_form.m_routeText, "3");
    ASSERT_EQ(m_messages.Texts().size(), 3u);
    EXPECT_EQ(m_messages.Texts()[2], "Auto Search for Direct Line Failed !");
    EXPECT_TRUE(m_store->GetDirectLines().empty());
}

TEST_F(TraverseDefTest, BridgeNeverReplacesAStoredGeneratedLine) {
    auto* kept = new DirectLine("1A");
    kept->SetRoute("1,2");
    kept->AddToJob();
    // With the counter at 0 the next generated name would be 1A, which is already stored. The form
    // has to step on to 2A, or the route 1,2 of the existing line would be lost.
    m_workspace.GetJobInfo()->SetDefinitionCounter(kKindDirectLine, 0);
    m_form.m_routeText = "3";
    m_messages.m_answers = {kAnswerYes, kAnswerYes};
    Type("9");
    EXPECT_EQ(m_form.m_routeText, "3,9");
    std::string route;
    m_store->FindDirectLine("1A")->GetRoute(route);
    EXPECT_EQ(route, "1,2");
    ASSERT_NE(m_store->FindDirectLine("2A"), nullptr);
    m_store->FindDirectLine("2A")->GetRoute(route);
    EXPECT_EQ(route, "3,8,9");
}

TEST_F(TraverseDefTest, DoneSavesAndProposesTheNextNumber) {
    m_form.OpenDefinition();
    Type("1");
    Type("2");
    Type("3");
    Type("");  // one Enter on the empty entry saves
    EXPECT_EQ(RouteOf("1"), "1,2,3");
    EXPECT_TRUE(m_form.m_routeText.empty());
    EXPECT_EQ(m_form.m_idText, "2");
    EXPECT_EQ(m_form.m_focus, TraverseControl::Entry);
    ASSERT_EQ(m_form.m_entries.size(), 1u);
    // Saving an existing traverse keeps its place.
    m_form.m_idText = "1";
    // The id is that of a stored traverse, so Done replaces its route. The list must keep one
    // entry showing the new route, not gain a second one.
    m_form.m_routeText = "1,2";
    m_form.OnDone();
    EXPECT_EQ(m_form.m_entries, std::vector<std::string>{"1     : 1,2"});
    EXPECT_EQ(RouteOf("1"), "1,2");
    // Without an id there is nothing to save under, and the user is told so even though the route
    // is valid.
    m_form.m_idText.clear();
    m_form.m_routeText = "1,2";
    m_form.OnDone();
    EXPECT_EQ(m_messages.Texts().back(), "Please Enter Route ID !");
}

TEST_F(TraverseDefTest, SequenceCheckWarnsOfUnfixedEndsAndAsksAboutSharedStations) {
    Fixed("1", 0.0, 0.0);
    m_form.m_entries = {"1     : 1,2,3", "2     : 3,4,5", "3     : 7,8,9", "4     : 4,5,7,4",
                        "5     : 1,3,4,5"};
    // The first entry passes; 3 of entry 2 occurs above, 5 is not fixed.
    EXPECT_EQ(m_form.CheckSequenceEntry(m_form.m_entries[0], 0), 1);
    EXPECT_TRUE(m_messages.m_calls.empty());
    // A warning does not fail the check: the result is still 1. The start 3 raises nothing because
    // the entry above already contains it, while the end 5 occurs nowhere earlier.
    EXPECT_EQ(m_form.CheckSequenceEntry(m_form.m_entries[1], 1), 1);
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"The End Stn 5 Coordinates is not defined until this stage !"});
    m_messages.m_calls.clear();
    EXPECT_EQ(m_form.CheckSequenceEntry(m_form.m_entries[2], 2), 1);
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{
                  "The Start Stn 7 Coordinates is not defined until this stage !",
                  "The End Stn 9 Coordinates is not defined until this stage !"}));
    // A closed route checks its first station only; 5 is in entry 2 first.
    m_messages.m_calls.clear();
    m_messages.m_answers = {kAnswerNo};
    // The start 4 occurs in entry 2 without a question, as a route may begin on a known station.
    // Station 5 lies inside this route and occurs above as well, so it is asked about, and No
    // turns the result to 0.
    EXPECT_EQ(m_form.CheckSequenceEntry(m_form.m_entries[3], 3), 0);
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"Stn 5 defined more than once\nin Route (2) and Route (4)\nContinue ?"});
    // Check stops at the first No; the warnings before it are only shown.
    m_messages.m_calls.clear();
    // The three OK answers go to the warnings for 5, 7 and 9, the No to the question about station
    // 5.
    m_messages.m_answers = {kAnswerOk, kAnswerOk, kAnswerOk, kAnswerNo};
    m_form.OnCheck();
    EXPECT_EQ(m_messages.Texts().back(), "Stn 5 defined more than once\nin Route (2) and Route (4)\nContinue ?");
    // All four answers are used, and the question of the fourth entry is the last text, so the
    // fifth entry was not reached.
    EXPECT_TRUE(m_messages.m_answers.empty());
}

TEST_F(TraverseDefTest, SaveSequenceRenumbersAndSetsTheCounter) {
    Stored("5", "1,2");
    Stored("2", "2,3");
    Stored("9", "3,4");
    m_workspace.GetJobInfo()->SetDefinitionCounter(kKindTraverse, 9);
    // The new number is the place in the list, whatever the old id: 5 becomes 1, 2 stays 2 and 9
    // becomes 3. The selection flags are set by hand with one per entry, since the form was not
    // opened to fill them.
    m_form.m_entries = {"5     : 1,2", "2     : 2,3", "9     : 3,4"};
    m_form.m_selected = {false, false, false};
    m_form.m_sequenceChanged = true;
    m_form.SaveSequence();
    EXPECT_EQ(RouteOf("1"), "1,2");
    EXPECT_EQ(RouteOf("2"), "2,3");
    EXPECT_EQ(RouteOf("3"), "3,4");
    EXPECT_EQ(m_store->FindTraverse("9"), nullptr);
    EXPECT_FALSE(m_form.m_sequenceChanged);
    // The counter drops from 9 to the number of traverses, so that the next proposal is 4 and
    // leaves no gap.
    EXPECT_EQ(m_workspace.GetJobInfo()->GetDefinitionCounter(kKindTraverse), 3);
    m_form.OpenDefinition();
    EXPECT_EQ(m_form.m_idText, "4");
}

TEST_F(TraverseDefTest, MissingTraverseStopsSaveSequence) {
    Stored("5", "1,2");
    m_form.m_entries = {"5     : 1,2", "6     : 2,3"};
    m_form.m_selected = {false, false};
    m_form.SaveSequence();
    // Traverse 5 stands first in the list. It would already be number 1 if renumbering began
    // before the missing traverse 6 was noticed, so this shows that the job is left as it was.
    EXPECT_NE(m_store->FindTraverse("5"), nullptr);
    EXPECT_EQ(m_store->FindTraverse("1"), nullptr);
}

TEST_F(TraverseDefTest, DeleteRemovesTheSelectedTraverses) {
    Stored("1", "1,2");
    Stored("2", "2,3");
    Stored("3", "3,4");
    m_form.OpenDefinition();
    m_form.Select(0);
    // Two entries that are not neighbours are chosen. Removing the first shifts the ones after it,
    // so a delete that did not allow for the shift would take the wrong second entry.
    m_form.Select(2);
    m_form.OnDelete();
    EXPECT_EQ(m_form.m_entries, std::vector<std::string>{"2     : 2,3"});
    EXPECT_EQ(m_store->FindTraverse("1"), nullptr);
    EXPECT_EQ(m_store->FindTraverse("3"), nullptr);
    EXPECT_NE(m_store->FindTraverse("2"), nullptr);
    EXPECT_TRUE(m_form.SelectedIndices().empty());
}

TEST_F(TraverseDefTest, ExitAsksAboutTheSequenceAndResetsTheLineNetwork) {
    Stored("1", "1,2");
    m_form.OpenDefinition();
    m_form.m_routeText = "3";
    m_messages.m_answers = {kAnswerYes, kAnswerYes};
    Type("9");  // the bridge builds the network
    EXPECT_TRUE(TheLineNetwork().IsBuilt());
    // The flag is set directly, as no entry was moved, and the recorded messages are cleared so
    // that just the exit question remains to be compared.
    m_form.m_sequenceChanged = true;
    m_messages.m_calls.clear();
    m_messages.m_answers = {kAnswerNo};
    m_form.OnExit();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{
                                      "Traverse Sequence have been changed\nDo you want to save the "
                                      "sequence !"});
    // The network is shared beyond the form. It must be dropped on exit even when the answer is
    // No, so that a later search builds it from the lines as they are then.
    EXPECT_FALSE(TheLineNetwork().IsBuilt());
}

}  // namespace
