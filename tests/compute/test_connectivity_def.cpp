// The route definition base without widgets: the route-text editor, the
// Enter flow, saving with the counter rule, the preview order and Exit.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "compute/ConnectivityDef.h"
#include "compute/CoordConnection.h"
#include "compute/RouteText.h"
#include "route_job_builder.h"

namespace {

using Control = ConnectivityDefForm::Control;

// Runs the route definition form by setting its text boxes and calling its handlers, then reads
// back the boxes, the focus, the list and the job. Typed entries pass a station check and then a
// leg check against the stored lines before they join the route; Del, Edit and Ins work on the
// part selected in the route box. Done stores the route under its id and moves the definition
// counter, and Exit offers to renumber the stored routes when the list order was changed. Messages
// are answered from m_messages and the edit dialog from m_modifyAnswers, so both must be filled
// before the handler is called.
class ConnectivityDefTest : public RouteJob {
protected:
    ConnectivityDefTest() {
        m_workspace.SetRegionMode(kRegion23);
        for (const char* name : {"12", "13", "14", "15", "16", "17", "18", "112", "CP-1"})
            Fresh(name);
        // These five lines are the only legs in the job: 18, 112 and CP-1 have none, and 12-14,
        // 13-17 and 16-13 are missing too, which the leg checks below rely on.
        Line("12", "13", 90.0, 10.0);
        Line("14", "13", 90.0, 10.0);  // found either way
        Line("14", "15", 90.0, 10.0);
        Line("15", "16", 90.0, 10.0);
        Line("16", "17", 90.0, 10.0);
        // Stands in for the edit dialog: it notes the text it was opened with, then gives the next
        // answer as OK. An empty queue means Cancel, which also ends a dialog that keeps opening
        // again after refused texts.
        m_form.m_modifyStations = [this](std::string& text) {
            m_modifyShown.push_back(text);
            if (m_modifyAnswers.empty()) return false;
            text = m_modifyAnswers.front();
            m_modifyAnswers.pop_front();
            return true;
        };
    }

    void Type(const std::string& entry) {
        m_form.m_entryText = entry;
        m_form.OnEnter(Control::Entry);
    }
    // Selects the `occurrence`-th (from 0) place of `text` in the route box.
    void SelectInRoute(const std::string& text, int occurrence = 0) {
        // Finds plain text, not whole items: in "112,12" occurrence 0 of "12" is at index 1,
        // inside 112, and occurrence 1 is the second item at index 4.
        size_t at = m_form.m_routeText.find(text);
        while (occurrence-- > 0) at = m_form.m_routeText.find(text, at + 1);
        ASSERT_NE(at, std::string::npos);
        m_form.m_routeSelStart = at;
        m_form.m_routeSelLength = text.size();
    }
    CoordConnection* Stored(const std::string& id, const std::string& route) {
        auto* connection = new CoordConnection(id);
        // The route is set before the connection is filed in the job, where the form under test
        // looks it up.
        connection->SetRoute(route);
        connection->AddToJob();
        return connection;
    }

    ConnectivityDefForm m_form;
    std::deque<std::string> m_modifyAnswers;  // OK with each text, then Cancel
    std::vector<std::string> m_modifyShown;
};

TEST_F(ConnectivityDefTest, StationsAndRangesAppendAfterTheirChecks) {
    m_form.OpenDefinition();
    Type("12");
    EXPECT_EQ(m_form.m_routeText, "12");
    EXPECT_TRUE(m_messages.m_calls.empty());
    Type("13");
    EXPECT_EQ(m_form.m_routeText, "12,13");
    Type("14-17");
    EXPECT_EQ(m_form.m_routeText, "12,13,14-17");
    EXPECT_TRUE(m_form.m_entryText.empty());
    EXPECT_EQ(m_form.m_focus, Control::Entry);
    EXPECT_TRUE(m_messages.m_calls.empty());
    // The last station of the route is 17, not the text after the dash's
    // neighbour: 17-18 has no line, and No keeps the route.
    m_messages.m_answers = {kAnswerNo};
    Type("18");
    EXPECT_EQ(m_form.m_routeText, "12,13,14-17");
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_EQ(m_messages.Texts()[0],
              "Line 17 - 18 Is Not Found !!\nPlease Perform Auto Search Missing Line Before "
              "Computation.\nContinue ?");
    EXPECT_EQ(m_messages.m_calls.back().caption, "Warning");
    EXPECT_EQ(m_messages.BeepCount(), 2);
    // A single station without a line may still be added after Yes, since the missing line can be
    // searched for later.
    m_messages.m_answers = {kAnswerYes};
    Type("18");
    EXPECT_EQ(m_form.m_routeText, "12,13,14-17,18");
}

TEST_F(ConnectivityDefTest, RefusedEntriesLeaveTheRoute) {
    struct Case {
        const char* entry;
        const char* message;
    } cases[] = {
        {"99", "Invalid Station !"},
        {"16-19", "Invalid Station !"},           // 19 is not in the job
        {"17-15", "Line 13 - 17 Is Not Found !!"},  // the leg into the range
        // A range is read whole, never as the numbers its ends begin with.
        {"14-17x", "Invalid Station !"},
        {"14e0-17", "Invalid Station !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        m_messages.m_calls.clear();
        m_form.m_routeText = "12,13";
        Type(c.entry);
        EXPECT_EQ(m_form.m_routeText, "12,13");
        ASSERT_EQ(m_messages.Texts().size(), 1u);
        EXPECT_EQ(m_messages.Texts()[0], c.message);
        EXPECT_EQ(m_messages.m_calls.back().caption, "Warning");
        EXPECT_EQ(m_messages.BeepCount(), 2);
    }
}

TEST_F(ConnectivityDefTest, ANameWithADashIsOneStationAndTheLastOne) {
    m_form.m_routeText = "12";
    m_messages.m_answers = {kAnswerYes};
    // CP-1 is a station of the job, so the dash does not make a range; Yes is needed because no
    // line joins it to 12.
    Type("cp-1");  // turned to capitals
    EXPECT_EQ(m_form.m_routeText, "12,CP-1");
    EXPECT_EQ(m_messages.Texts().at(0).rfind("Line 12 - CP-1 Is Not Found !!\n", 0), 0u);
    EXPECT_EQ(RouteTextEditor::LastStation(m_form.m_routeText), "CP-1");
    m_messages.m_answers = {kAnswerNo};
    Type("13");
    // The leg starts from CP-1 as a whole, so the last station was not cut at its dash. The
    // messages are not cleared in between, hence index 1.
    EXPECT_EQ(m_messages.Texts().at(1).rfind("Line CP-1 - 13 Is Not Found !!\n", 0), 0u);
    EXPECT_EQ(RouteTextEditor::LastStation("12,14-17"), "17");
}

TEST_F(ConnectivityDefTest, SurveyModeTwoSkipsTheLegChecks) {
    m_workspace.SetSurveyMode(kSurveyMode2);
    m_form.m_routeText = "12";
    // Neither 12-18 nor 18-14 has a line, so outside this mode both entries would raise the
    // message.
    Type("18");
    Type("14-15");
    EXPECT_EQ(m_form.m_routeText, "12,18,14-15");
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(ConnectivityDefTest, DelActsAtTheSelection) {
    struct Case {
        const char* route;
        const char* selected;
        int occurrence;
        const char* result;
    } cases[] = {
        {"12,13,14", "13", 0, "12,14"},
        {"12,13,14", "12", 0, "13,14"},
        {"12,13,14", "14", 0, "12,13"},
        {"112,12", "12", 1, "112"},  // the second item, not inside 112
        {"12", "12", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " less " + c.selected);
        m_form.m_routeText = c.route;
        m_form.m_entryText = "x";
        SelectInRoute(c.selected, c.occurrence);
        // One comma goes with the item, the one after it or, for the last item, the one before it,
        // so no empty item is left behind.
        m_form.OnDel();
        EXPECT_EQ(m_form.m_routeText, c.result);
        EXPECT_TRUE(m_form.m_entryText.empty());
        EXPECT_EQ(m_form.m_focus, Control::Entry);
    }
    m_form.m_routeText = "12,13";
    // Without a selection there is nothing to delete, and the route has to stay whole.
    m_form.m_routeSelLength = 0;
    m_form.OnDel();
    EXPECT_EQ(m_form.m_routeText, "12,13");
}

TEST_F(ConnectivityDefTest, EditReplacesTheSelectionAndReopensUntilValidOrCancel) {
    m_form.m_routeText = "112,12";
    SelectInRoute("12", 1);
    m_modifyAnswers = {"99", "13"};
    // The dialog opens with the selected text, and after a refusal with the refused text, so the
    // user can correct it. No line joins 112 and 13, yet the only message is about station 99:
    // Edit does not check the legs.
    m_form.OnEdit();
    EXPECT_EQ(m_modifyShown, (std::vector<std::string>{"12", "99"}));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Station !"});
    EXPECT_EQ(m_form.m_routeText, "112,13");

    m_form.m_routeText = "12,13,14";
    SelectInRoute("12");
    m_modifyAnswers = {"15-16"};
    m_form.OnEdit();
    EXPECT_EQ(m_form.m_routeText, "15-16,13,14");

    // Cancel after a refused text changes nothing.
    m_modifyShown.clear();
    // The one answer is refused and the queue is then empty, so the second opening is cancelled.
    m_modifyAnswers = {"99"};
    SelectInRoute("13");
    m_form.OnEdit();
    EXPECT_EQ(m_modifyShown.size(), 2u);
    EXPECT_EQ(m_form.m_routeText, "15-16,13,14");
}

TEST_F(ConnectivityDefTest, InsGoesBeforeTheSelectionAfterTheLegCheck) {
    m_form.m_routeText = "112,12";
    SelectInRoute("12", 1);
    m_modifyAnswers = {"13"};
    // Only the leg from the new station to the selected one matters here: 13-12 is stored as
    // 12-13, while 112-13 has no line. A failed check would have opened the dialog again, met
    // Cancel and left the route alone.
    m_form.OnIns();
    EXPECT_EQ(m_modifyShown.front(), "");
    EXPECT_EQ(m_form.m_routeText, "112,13,12");

    // 16 to 13 has no line: the dialog opens again; 14 then passes.
    m_form.m_routeText = "12,13";
    SelectInRoute("13");
    m_modifyAnswers = {"16", "14"};
    m_form.OnIns();
    EXPECT_EQ(m_messages.Texts().back(), "Line 16 - 13 Is Not Found !!");
    EXPECT_EQ(m_form.m_routeText, "12,14,13");

    m_form.m_routeText = "12,13";
    SelectInRoute("12");
    // The inserted text may hold several items; it goes in as one piece with a comma before the
    // selected station.
    m_modifyAnswers = {"13,14"};
    m_form.OnIns();
    EXPECT_EQ(m_form.m_routeText, "13,14,12,13");
}

TEST_F(ConnectivityDefTest, EnterFlowFollowsTheFocus) {
    Stored("4", "12,13");
    m_form.OpenDefinition();
    EXPECT_EQ(m_form.m_title, "Coordinates Connectivity Definition");
    // The largest id held + 1, whatever the counter says.
    EXPECT_EQ(m_form.m_idText, "5");
    EXPECT_EQ(m_form.m_focus, Control::Entry);
    EXPECT_TRUE(m_form.m_focusSelected);

    m_form.m_idText = "4";
    m_form.OnEnter(Control::RouteId);
    EXPECT_EQ(m_form.m_routeText, "12,13");
    EXPECT_EQ(m_form.m_focus, Control::Entry);
    // An id the job does not hold empties the route box; an empty box stays.
    m_form.m_idText = "7";
    m_form.OnEnter(Control::RouteId);
    EXPECT_EQ(m_form.m_routeText, "");
    m_form.m_idText.clear();
    m_form.m_focus = Control::RouteId;
    // With no id there is nothing to load, so Enter does not move the focus on.
    m_form.OnEnter(Control::RouteId);
    EXPECT_EQ(m_form.m_focus, Control::RouteId);

    // Enter on an empty entry box means the route is complete, and the focus moves to Done.
    Type("");
    EXPECT_EQ(m_form.m_focus, Control::Done);
    m_form.m_idText = "9";
    m_form.m_routeText = "12,13";
    m_form.OnEnter(Control::Done);
    ASSERT_NE(m_store->FindCoordConnection("9"), nullptr);
    EXPECT_EQ(m_form.m_routeText, "");
    EXPECT_EQ(m_form.m_focus, Control::Entry);
}

TEST_F(ConnectivityDefTest, SavingRaisesOrSetsTheCounter) {
    m_workspace.GetJobInfo()->SetDefinitionCounter(kKindCoordConnection, 5);
    m_form.OpenDefinition();
    EXPECT_EQ(m_form.m_idText, "6");
    m_form.m_idText = "3";
    m_form.m_routeText = "12,13";
    m_form.OnDone();
    // A new id at or below the counter raises it by one: 3 with the counter at 5 gives 6. A new id
    // above it sets it: 8 with the counter at 6 gives 8. The next id offered is the counter plus
    // one.
    EXPECT_EQ(m_workspace.GetJobInfo()->GetDefinitionCounter(kKindCoordConnection), 6);
    EXPECT_EQ(m_form.m_idText, "7");
    EXPECT_EQ(m_form.m_entries.back(), "3     : 12,13");
    m_form.m_idText = "8";
    m_form.m_routeText = "13,14";
    m_form.OnDone();
    EXPECT_EQ(m_workspace.GetJobInfo()->GetDefinitionCounter(kKindCoordConnection), 8);
    EXPECT_EQ(m_form.m_idText, "9");

    // Saving an id again replaces its entry in place.
    m_form.m_idText = "3";
    m_form.m_routeText = "12,13,14";
    m_form.OnDone();
    EXPECT_EQ(m_form.m_entries,
              (std::vector<std::string>{"3     : 12,13,14", "8     : 13,14"}));
    std::string route;
    m_store->FindCoordConnection("3")->GetRoute(route);
    EXPECT_EQ(route, "12,13,14");
    // Saving an id that is already stored uses up no number, so the counter stays at 8.
    EXPECT_EQ(m_workspace.GetJobInfo()->GetDefinitionCounter(kKindCoordConnection), 8);
}

TEST_F(ConnectivityDefTest, DoneWithoutAnIdKeepsTheRoute) {
    m_form.m_idText.clear();
    m_form.m_routeText = "12,13";
    m_form.OnDone();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Please Enter Route ID !"});
    EXPECT_EQ(m_messages.m_calls[0].caption, "");
    // The typed route has to survive the refusal, so that only the id is left to fill in.
    EXPECT_EQ(m_form.m_routeText, "12,13");
    EXPECT_TRUE(m_store->GetCoordConnections().empty());
}

TEST_F(ConnectivityDefTest, UpDownAndSaveSequenceRenumberInListOrder) {
    Stored("2", "12,13");
    Stored("5", "13,14");
    Stored("9", "14,15");
    m_workspace.GetJobInfo()->SetDefinitionCounter(kKindCoordConnection, 9);
    m_form.OpenDefinition();
    ASSERT_EQ(m_form.m_entries.size(), 3u);
    // Up on the first entry and Down on the last have nowhere to go and must not mark the sequence
    // as changed, or Exit would ask for no reason.
    m_form.Select(0);
    m_form.OnUp();
    m_form.DeselectAll();
    m_form.Select(2);
    m_form.OnDown();
    EXPECT_FALSE(m_form.m_sequenceChanged);
    m_form.DeselectAll();
    m_form.Select(1);  // 5 before 2
    m_form.OnUp();
    EXPECT_TRUE(m_form.m_sequenceChanged);
    // The selection moves with its entry, so Up can be pressed again to move the same route
    // further.
    EXPECT_EQ(m_form.SelectedIndices(), std::vector<int>{0});
    EXPECT_EQ(m_form.GetItemId(0), "5");
    // No leaves the stored ids alone but keeps the new order in the list, which is why the second
    // Exit can still save it.
    m_messages.m_answers = {kAnswerNo};
    m_form.OnExit();
    EXPECT_NE(m_store->FindCoordConnection("9"), nullptr);
    EXPECT_EQ(m_messages.Texts().back(),
              "Connectivity Sequence have been changed\nDo you want to save the sequence !");
    m_messages.m_answers = {kAnswerYes};
    m_form.OnExit();
    // Ids are given out again from 1 in list order: 5 becomes 1, 2 stays 2 and 9 becomes 3. Each
    // route has to move with its entry and none may be lost when a new id equals an old one.
    EXPECT_EQ(m_form.m_entries,
              (std::vector<std::string>{"1     : 13,14", "2     : 12,13", "3     : 14,15"}));
    std::string route;
    m_store->FindCoordConnection("1")->GetRoute(route);
    EXPECT_EQ(route, "13,14");
    m_store->FindCoordConnection("2")->GetRoute(route);
    EXPECT_EQ(route, "12,13");
    m_store->FindCoordConnection("3")->GetRoute(route);
    EXPECT_EQ(route, "14,15");
    EXPECT_EQ(m_store->GetCoordConnections().size(), 3u);
    EXPECT_FALSE(m_form.m_sequenceChanged);
    // Renumbering does not lower the counter, even though the largest id is now 3.
    EXPECT_EQ(m_workspace.GetJobInfo()->GetDefinitionCounter(kKindCoordConnection), 9);
}

TEST_F(ConnectivityDefTest, DoubleClickLoadsTheFirstSelectedEntry) {
    Stored("2", "12,13");
    Stored("5", "13,14");
    m_form.OpenDefinition();
    m_form.Select(1);
    m_form.OnListDoubleClick();
    EXPECT_EQ(m_form.m_idText, "5");
    EXPECT_EQ(m_form.m_routeText, "13,14");
    // The selection is cleared after loading, so a later click starts from an empty one.
    EXPECT_TRUE(m_form.SelectedIndices().empty());
    EXPECT_EQ(m_form.m_focus, Control::Entry);
}

TEST_F(ConnectivityDefTest, TitleOutsideRegion23AndCoordinatesButton) {
    m_workspace.SetRegionMode(kRegion21);
    m_form.OpenDefinition();
    EXPECT_EQ(m_form.m_title, "Shooting Line Define Dialog ");
    std::string opened;
    m_form.m_openCoordinates = [&opened](const std::string& station) { opened = station; };
    m_form.m_entryText = "13";
    m_form.m_focus = Control::Other;
    // The station in the entry box is handed to the coordinate dialog, and the focus then returns
    // to that box from wherever it was.
    m_form.OnCoordinates();
    EXPECT_EQ(opened, "13");
    EXPECT_EQ(m_form.m_focus, Control::Entry);
}

}  // namespace
