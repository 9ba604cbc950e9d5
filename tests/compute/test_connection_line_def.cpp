// The connection-line definition form: the search that prefers the observed
// line, the generated direct line for a chain, the line type and each new
// line starting where the last one ended.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/ConnectionLine.h"
#include "compute/ConnectionLineDef.h"
#include "compute/DirectLine.h"
#include "route_job_builder.h"

namespace {

using ConnectionControl = ConnectivityDefForm::Control;

// Drives the connection-line form as a user would: type two stations, search, then save and go on
// to the next line. The search gives a stored line as the route at once, offers to create a direct
// line when only a chain joins the stations, and reports an error when nothing does. The
// constructor fills the job before it opens the form, and the tests answer the form's questions
// through m_messages.
class ConnectionLineDefTest : public RouteJob {
protected:
    ConnectionLineDefTest() {
        SetFrameService(&m_frame);
        Line("1", "2", 90.0, 30.0);
        Line("2", "3", 0.0, 40.0);
        Line("4", "3", 270.0, 10.0);
        Fresh("9");
        m_form.OpenDefinition();
    }
    // Runs before the members are destroyed, so the frame service is taken away while m_frame
    // still exists.
    ~ConnectionLineDefTest() override { SetFrameService(nullptr); }

    void SearchFor(const std::string& from, const std::string& to) {
        m_form.m_fromText = from;
        m_form.m_toText = to;
        m_form.OnSearch();
    }

    FakeFrameService m_frame;
    ConnectionLineDefForm m_form;
};

TEST_F(ConnectionLineDefTest, OpensOnTheFromBoxWithConnectionLineChecked) {
    EXPECT_EQ(m_form.m_title, "Define Connection Line");
    EXPECT_EQ(m_form.m_idText, "1");
    EXPECT_EQ(m_form.m_focus, ConnectionControl::From);
    EXPECT_TRUE(m_form.m_focusSelected);
    EXPECT_EQ(m_form.m_lineType, ConnectionLineDefForm::kConnection);
    m_form.m_fromText = "1";
    m_form.OnEnter(ConnectionControl::From);
    m_form.m_toText = "2";
    m_form.OnEnter(ConnectionControl::To);
    EXPECT_EQ(m_form.m_focus, ConnectionControl::Search);
}

TEST_F(ConnectionLineDefTest, AnObservedLineEitherWayIsTheRouteInTheOrderTyped) {
    // The line is stored as 4-3; the route keeps the typed order 3,4, and no question is asked
    // because no chain is needed.
    SearchFor("3", "4");
    EXPECT_EQ(m_form.m_routeText, "3,4");
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(ConnectionLineDefTest, DoneStartsTheNextLineWhereTheLastEnded) {
    SearchFor("3", "4");
    // The type has to be chosen before OnNext, which saves it together with the route.
    m_form.m_lineType = ConnectionLineDefForm::kBoundary;
    m_form.OnNext();
    const ConnectionLine* saved = m_store->FindConnectionLine("1");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetLineType(), ConnectionLineDefForm::kBoundary);
    EXPECT_EQ(m_form.m_fromText, "4");
    EXPECT_EQ(m_form.m_toText, "");
    EXPECT_EQ(m_form.m_routeText, "");
    EXPECT_EQ(m_form.m_idText, "2");
    EXPECT_EQ(m_form.m_focus, ConnectionControl::From);
    EXPECT_EQ(m_form.m_entries, std::vector<std::string>{"1     : 3,4"});

    // A second form has none of the first one's state, so the route and type it shows must come
    // from the job.
    ConnectionLineDefForm other;
    other.OpenDefinition();
    EXPECT_EQ(other.LoadDefinition(std::string("1")), 1);
    EXPECT_EQ(other.m_routeText, "3,4");
    EXPECT_EQ(other.m_lineType, ConnectionLineDefForm::kBoundary);
}

TEST_F(ConnectionLineDefTest, AChainAsksToCreateADirectLine) {
    for (int answer : {kAnswerNo, kAnswerYes}) {
        SCOPED_TRACE(answer);
        m_messages.m_calls.clear();
        m_messages.m_answers = {answer};
        SearchFor("1", "3");
        EXPECT_EQ(m_form.m_routeText, "1,2,3");
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Create Direct Line"});
        EXPECT_EQ(m_messages.m_calls.back().caption, "Info");
        EXPECT_EQ(m_store->FindDirectLine("1A") != nullptr, answer == kAnswerYes);
        EXPECT_EQ(m_form.m_focus, ConnectionControl::Next);
    }
}

// Delete All of the user-defined direct lines resets the counter while "1A"
// stays: the next generated line must not replace it.
TEST_F(ConnectionLineDefTest, AGeneratedLineNeverReplacesAStoredOne) {
    auto* stored = new DirectLine("1A");
    stored->SetRoute("2,3,4");
    stored->AddToJob();
    // With the counter at 0 the next generated id would be 1A again, which is taken, so the form
    // has to move on to 2A and leave the route 2,3,4 of the stored line alone.
    m_workspace.GetJobInfo()->SetDefinitionCounter(kKindDirectLine, 0);
    m_messages.m_answers = {kAnswerYes};
    SearchFor("1", "3");
    DirectLine* made = m_store->FindDirectLine("2A");
    ASSERT_NE(made, nullptr);
    std::string route;
    made->GetRoute(route);
    EXPECT_EQ(route, "1,2,3");
    m_store->FindDirectLine("1A")->GetRoute(route);
    EXPECT_EQ(route, "2,3,4");
}

TEST_F(ConnectionLineDefTest, NoChainFails) {
    // Station 9 is in the job but no line touches it, so neither a line nor a chain can be found.
    SearchFor("1", "9");
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"Auto Search for Connection line failed !"});
    EXPECT_EQ(m_messages.m_calls.back().caption, "ERROR");
    EXPECT_EQ(m_form.m_focus, ConnectionControl::From);
}

TEST_F(ConnectionLineDefTest, DeleteAllResetsTheCounter) {
    SearchFor("3", "4");
    m_form.OnNext();
    m_messages.m_answers = {kAnswerYes};
    m_form.OnDeleteAll();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Are You Sure ??"});
    EXPECT_EQ(m_store->FindConnectionLine("1"), nullptr);
    // The counter returns to 0 along with the deletion, so numbering can start from 1 again.
    EXPECT_EQ(m_workspace.GetJobInfo()->GetDefinitionCounter(kKindConnectionLine), 0);
    EXPECT_TRUE(m_form.m_entries.empty());
}

}  // namespace
