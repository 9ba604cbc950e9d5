// The route builder, the route picking dialog's form, "Define New Lot" and
// route picking in a scripted drawing window, over a small route job.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compute/Block.h"
#include "compute/ConnectionLine.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/RouteBuilder.h"
#include "compute/RouteDefineForm.h"
#include "compute/RoutePicking.h"
#include "compute/StationSearch.h"
#include "compute/Traverse.h"
#include "platform/Codes.h"
#include "route_pick_job.h"
#include "support/RecordingOutputDevice.h"
#include "support/RoutePickingView.h"

namespace {

// Each test lays lines and stations in the job, scripts the answers to the message boxes, drives
// the builder or a form over it, and then compares the station list, the objects in the store and
// the recorded texts. The wording, the order and the number of questions are therefore part of
// what is checked.
class RouteBuilding : public RoutePickJob {
protected:
    RouteBuilding() {
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // SetOutputDevice receives the ownership; m_device only observes and must not be deleted
        // here.
        auto device = std::make_unique<RecordingOutputDevice>();
        m_device = device.get();
        SetOutputDevice(std::move(device));
    }

    std::vector<std::string> Questions() const { return m_messages.Texts(); }
    std::string DirectLineRoute(const std::string& id) const {
        const DirectLine* line = m_store->FindDirectLine(id);
        return line ? line->GetRouteText() : "<none>";
    }
    // Replaces the whole script of answers. They are used in the order given, one for each
    // question: {kYes, kNo} agrees to the first question and refuses the second.
    void Answers(std::initializer_list<int> answers) { m_messages.m_answers = answers; }

    RecordingOutputDevice* m_device = nullptr;
    RouteBuilder m_builder;
};

// ---- Joining stations

TEST_F(RouteBuilding, ATraverseBridgesAMissingLineByAStraightChain) {
    Line("A", "C", 90.0, 10.0);
    Line("C", "B", 90.0, 10.0);
    m_builder.SetKind(kKindTraverse);
    // One Yes is enough: both legs run at 90 degrees, so the search finds the straight chain A,C,B
    // and the question about a direct line never comes up.
    Answers({kYes});

    ASSERT_EQ(m_builder.AddStation("A"), kDone);
    ASSERT_EQ(m_builder.AddStation("B"), kDone);

    EXPECT_EQ(m_builder.GetStationList(), "A,C,B");
    EXPECT_EQ(m_builder.GetCurrentStation(), "B");
    EXPECT_EQ(Questions(),
              std::vector<std::string>{"Line A - B Is Not Found !!\nProceed To On Line Search?"});
    EXPECT_TRUE(m_store->GetDirectLines().empty());
}

TEST_F(RouteBuilding, ATraverseMakesADirectLineOverAMeasuredChain) {
    // North, east and south by 10 m each put B 10 m east of A. The chain is measured but bent, so
    // the straight search fails and only a direct line can join the two stations.
    Line("A", "D", 0.0, 10.0);
    Line("D", "E", 90.0, 10.0);
    Line("E", "B", 180.0, 10.0);
    // The counter fixes the expected id: 6 + 1 gives 7, stored as "7A". Where a test leaves this
    // counter alone, the first direct line is "1A".
    m_workspace.GetJobInfo()->SetDefinitionCounter(kKindDirectLine, 6);
    m_builder.SetKind(kKindTraverse);
    Answers({kYes, kYes});

    m_builder.AddStation("A");
    ASSERT_EQ(m_builder.AddStation("B"), kDone);

    // The route keeps only the two ends, while D and E are held by the direct line. A straight
    // chain differs: there the station between becomes part of the route itself.
    EXPECT_EQ(m_builder.GetStationList(), "A,B");
    EXPECT_EQ(DirectLineRoute("7A"), "A,D,E,B");
    EXPECT_EQ(Questions(), (std::vector<std::string>{
                               "Line A - B Is Not Found !!\nProceed To On Line Search?",
                               "Auto Search for On Line Failed !\nCreate Direct Line ?"}));
}

// The last answer of each row is the refusal, so a row with n answers expects n questions. A
// traverse can be refused at three points, a connection line at two.
TEST_F(RouteBuilding, EachRefusalLeavesTheRouteAsItWas) {
    struct Case {
        int16_t kind;
        std::vector<int> answers;
        size_t questions;
    };
    // No line and no chain between A and B.
    const Case cases[] = {
        {kKindTraverse, {kNo}, 1},
        {kKindTraverse, {kYes, kNo}, 2},
        {kKindTraverse, {kYes, kYes, kNo}, 3},
        {kKindConnectionLine, {kNo}, 1},
        {kKindConnectionLine, {kYes, kNo}, 2},
    };
    Fresh("A");
    Fresh("B");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " after " << c.questions << " questions");
        // The recorded messages are cleared for each row because the questions are counted by row.
        // Reset empties the route and sets the pick count back, otherwise the expected count of 2
        // would grow from row to row.
        m_messages.m_calls.clear();
        m_builder.Reset();
        m_builder.SetKind(c.kind);
        // The first station has no predecessor, so it needs no line and no answer. That is why the
        // answers can be scripted after it and are all left for B.
        m_builder.AddStation("A");
        m_messages.m_answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(m_builder.AddStation("B"), kFailed);
        EXPECT_EQ(m_builder.GetStationList(), "A");
        EXPECT_EQ(m_builder.GetCurrentStation(), "A");
        // Refused stations are counted too.
        EXPECT_EQ(m_builder.GetPickCount(), 2);
        EXPECT_EQ(Questions().size(), c.questions);
    }
    EXPECT_TRUE(m_store->GetDirectLines().empty());
}

TEST_F(RouteBuilding, AConnectionLineGoesOnWithoutADirectLine) {
    // The view has to exist before the stations are added, or the beep would have no recorder.
    RecordingDrawingView view;
    Fresh("A");
    Fresh("B");
    m_builder.SetKind(kKindConnectionLine);
    // The first Yes asks for a direct line, which cannot be made as no line leads anywhere; the
    // second goes on regardless. A traverse in the same position ends in kFailed once its
    // questions run out.
    Answers({kYes, kYes});

    m_builder.AddStation("A");
    ASSERT_EQ(m_builder.AddStation("B"), kDone);

    EXPECT_EQ(m_builder.GetStationList(), "A,B");
    EXPECT_TRUE(m_store->GetDirectLines().empty());
    EXPECT_EQ(Questions(), (std::vector<std::string>{
                               "Create Direct Line ?",
                               "Auto Search for Direct Line Failed ! Continue ?"}));
    int beeps = 0;
    // The comparison yields 0 or 1, so the sum counts the beeps among the other recorded view
    // calls.
    for (const auto& call : view.m_calls) beeps += call.kind == RecordedViewCall::Kind::Beep;
    EXPECT_EQ(beeps, 1);
}

TEST_F(RouteBuilding, LotsAndBlocksTakeAChainOrTheStationWithoutAsking) {
    Line("1", "2", 90.0, 10.0);
    Line("2", "3", 90.0, 10.0);
    Fresh("9");
    // The casts give both list elements the same type, which a range-for over a braced list needs
    // to deduce its element type.
    for (const int16_t kind : {int16_t(kKindLot), int16_t(kKindBlock)}) {
        m_builder.Reset();
        m_builder.SetKind(kind);
        m_builder.AddStation("1");
        // Station 3 has no line from 1, but the chain over 2 is taken and 2 is inserted. Station 9
        // has no line at all and is appended alone, which gives 1,2,3,9.
        EXPECT_EQ(m_builder.AddStation("3"), kDone);
        EXPECT_EQ(m_builder.AddStation("9"), kDone);
        EXPECT_EQ(m_builder.GetStationList(), "1,2,3,9");
    }
    EXPECT_TRUE(Questions().empty());
}

// ---- Typed stations and ranges

TEST_F(RouteBuilding, ARangeTypedAfterTheRouteNeedsALineForEveryLeg) {
    Line("A", "2", 0.0, 10.0);
    for (int i = 2; i < 6; ++i)
        Line(std::to_string(i + 1), std::to_string(i), 90.0, 10.0);  // either direction
    m_builder.SetKind(kKindTraverse);
    m_builder.AddStation("A");
    // With 2 as the current station, the range 3-6 must be tied to the route as well: the leg 2-3
    // is needed besides 3-4, 4-5 and 5-6. The job holds these lines as 3-2, 4-3, 5-4 and 6-5, and
    // no question may follow from that.
    m_builder.AddStation("2");
    RouteDefineForm form(m_builder);
    form.m_rangeEdit = "3-6";

    form.OnAddStationRange();

    EXPECT_EQ(m_builder.GetStationList(), "A,2,3,4,5,6");
    EXPECT_EQ(m_builder.GetCurrentStation(), "6");
    EXPECT_EQ(form.m_rows, (std::vector<std::string>{"A", "2", "3", "4", "5", "6"}));
    EXPECT_TRUE(Questions().empty());
}

// AddStationRange only expands and checks the typed text. It hands the result back in segment and
// does not touch the route, so the caller decides whether to append it.
TEST_F(RouteBuilding, TypedStationsTheJobLacksOrRangesWithAGapAreRefused) {
    Line("1", "2", 0.0, 10.0);
    Line("3", "4", 0.0, 10.0);
    struct Case {
        std::string typed;
        std::string warning;
    };
    // In "1-4" the pair 1-2 has a line and 2-3 has none, so the first gap is named although 3-4
    // would be fine. "1-2x" and "1e0-2" do not have whole numbers on both sides, so they are
    // looked up as station names.
    const Case cases[] = {
        {"Z", "Station Z Not Found !"},
        {"1-4", "Line 2 -3 Not Found !"},
        {"7-8", "Station 7 Not Found !"},
        {"1-2x", "Station 1-2x Not Found !"},
        {"1e0-2", "Station 1e0-2 Not Found !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_messages.m_calls.clear();
        // The preset text shows whether a refusal writes to the output argument; it must come back
        // as it was.
        std::string segment = "unchanged";
        EXPECT_EQ(m_builder.AddStationRange(c.typed, segment), kFailed);
        EXPECT_EQ(segment, "unchanged");
        // This is an ASSERT because the next lines index the first message, which would be out of
        // bounds if none had been recorded.
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_EQ(m_messages.m_calls[0].text, c.warning);
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    }
    std::string segment;
    EXPECT_EQ(m_builder.AddStationRange("1-2", segment), kDone);
    EXPECT_EQ(segment, "1,2");
    // The segment is replaced, not extended: after "1,2" the call with "3" leaves just "3".
    EXPECT_EQ(m_builder.AddStationRange("3", segment), kDone);
    EXPECT_EQ(segment, "3");
    EXPECT_TRUE(m_builder.GetStationList().empty());
}

// ---- Removing, drawing and saving

TEST_F(RouteBuilding, RemoveLastStationKeepsTheRestOfTheRoute) {
    // SetStationList takes the list as it stands: P, Q and R are neither in the job nor joined by
    // lines. The current station follows the end of the list, so removing R makes Q current.
    m_builder.SetStationList("P,Q,R");
    ASSERT_EQ(m_builder.RemoveLastStation(), kDone);
    EXPECT_EQ(m_builder.GetStationList(), "P,Q");
    EXPECT_EQ(m_builder.GetStartStation(), "P");
    EXPECT_EQ(m_builder.GetCurrentStation(), "Q");
    m_builder.SetStationList("");
    // An empty route has nothing to remove, and that is answered by kFailed.
    EXPECT_EQ(m_builder.RemoveLastStation(), kFailed);
}

// The next id is the largest the job holds (or the kind's counter) + 1:
// the count + 1 would be block 3, already taken.
TEST_F(RouteBuilding, NextFreeIdIsTheLargestHeldPlusOne) {
    for (const char* id : {"2", "3"}) (new Block(id))->AddToJob();
    (new Traverse("T1"))->AddToJob();
    m_workspace.GetJobInfo()->SetDefinitionCounter(kKindTraverse, 40);
    struct Case {
        int16_t kind;
        std::string expected;
    };
    // For blocks 3 is the largest id held, so 4 follows. For traverses the counter of 40 decides
    // and gives 41. Lots and connection lines keep the id they had, since SetNextFreeId does not
    // number these kinds.
    const Case cases[] = {{kKindBlock, "4"},
                          {kKindTraverse, "41"},
                          {kKindLot, "keep"},
                          {kKindConnectionLine, "keep"}};
    for (const Case& c : cases) {
        m_builder.SetKind(c.kind);
        m_builder.SetRouteId("keep");
        m_builder.SetNextFreeId();
        EXPECT_EQ(m_builder.GetRouteId(), c.expected) << c.kind;
    }
}

TEST_F(RouteBuilding, ReplayRouteDrawsRedLegsBetweenLaidOutPositions) {
    RecordingDrawingView view;
    LaidOut("A", 0.0, 0.0);
    LaidOut("B", 10.0, 0.0);
    Fresh("C");  // never laid out: no leg to or from it
    LaidOut("D", 10.0, 10.0);
    m_builder.SetStationList("A,B,C,D");

    m_builder.ReplayRoute(0);

    std::vector<std::vector<double>> lines;
    for (const auto& call : m_device->m_calls) {
        if (call.kind == RecordedDeviceCall::Kind::SetPen) {
            EXPECT_EQ(call.colour, 255);
            EXPECT_EQ(call.fontKind, kRouteLegWidth);
        }
        if (call.kind == RecordedDeviceCall::Kind::DrawLine)
            lines.push_back({call.x1, call.y1, call.x2, call.y2});
    }
    // Of the legs A-B, B-C and C-D only the first has a position at both ends. The gap at C is not
    // bridged by a line from B to D.
    EXPECT_EQ(lines, (std::vector<std::vector<double>>{{0, 0, 10, 0}}));
    std::vector<int> modes;
    for (const auto& call : view.m_calls)
        if (call.kind == RecordedViewCall::Kind::DrawMode) modes.push_back(call.code);
    // The draw mode given to ReplayRoute reaches the view once, as 0, and the builder ends in pick
    // mode 1. The last station becomes current even though no leg to it was drawn.
    EXPECT_EQ(modes, std::vector<int>{0});
    EXPECT_EQ(m_builder.GetPickMode(), 1);
    EXPECT_EQ(m_builder.GetCurrentStation(), "D");
}

TEST_F(RouteBuilding, ALotIsSavedClosedAndItsDirectLinesSearched) {
    Line("5", "6", 90.0, 10.0);
    Line("6", "7", 0.0, 10.0);
    m_builder.SetKind(kKindLot);
    m_builder.SetRouteId("12");
    for (const char* name : {"5", "6", "7"}) m_builder.AddStation(name);

    ASSERT_EQ(m_builder.SaveRoute(), kDone);

    const Lot* lot = m_store->FindLot(12);
    ASSERT_NE(lot, nullptr);
    // Three stations were added; saving a lot appends the first one again to close the figure. A
    // traverse is stored open, as given.
    EXPECT_EQ(lot->GetRouteText(), "5,6,7,5");
    // The leg 7-5 has no line: the lot's search made a direct line over the
    // measured chain.
    EXPECT_EQ(DirectLineRoute("1A"), "7,6,5");
    EXPECT_EQ(StatusTexts().back(), "Lot 12 Saved !");
}

TEST_F(RouteBuilding, EachKindIsSavedWithItsCounter) {
    JobInfo& info = *m_workspace.GetJobInfo();
    info.SetDefinitionCounter(kKindTraverse, 4);
    info.SetDefinitionCounter(kKindConnectionLine, 8);
    Line("A", "B", 0.0, 10.0);

    m_builder.SetKind(kKindBlock);
    m_builder.SetRouteId("3");
    m_builder.SetStationList("A,B");
    // A route of kind block is stored as a traverse and raises the traverse counter, so looking
    // for it among the blocks finds nothing. The counter goes up by one from 4 to 5 and does not
    // take over the id 3.
    ASSERT_EQ(m_builder.SaveRoute(), kDone);
    ASSERT_NE(m_store->FindTraverse("3"), nullptr);
    EXPECT_EQ(m_store->FindTraverse("3")->GetRouteText(), "A,B");
    EXPECT_EQ(m_store->FindBlock("3"), nullptr);
    EXPECT_EQ(info.GetDefinitionCounter(kKindTraverse), 5);
    EXPECT_EQ(StatusTexts().back(), "Traverse Route 3 Saved !");

    // Only the kind and the id are changed: the station list survives a save, and the second save
    // uses it again. The counter goes from 8 to 9 although the id is 12.
    m_builder.SetKind(kKindConnectionLine);
    m_builder.SetRouteId("12");
    ASSERT_EQ(m_builder.SaveRoute(), kDone);
    ASSERT_NE(m_store->FindConnectionLine("12"), nullptr);
    EXPECT_EQ(info.GetDefinitionCounter(kKindConnectionLine), 9);
    EXPECT_EQ(StatusTexts().back(), "Connect Line Route 12 Saved !");
}

// The id is read whole ("1.5" is never lot 1), and a route stored under it
// is replaced only after a Yes.
TEST_F(RouteBuilding, TheIdIsReadWholeAndAStoredRouteIsReplacedOnlyAfterAYes) {
    Line("5", "6", 90.0, 10.0);
    auto* lot = new Lot("1", 1);
    lot->SetRoute("5,6,7,5");
    lot->AddToJob();
    auto* traverse = new Traverse("4");
    traverse->SetRoute("5,6");
    traverse->AddToJob();
    m_builder.SetKind(kKindLot);
    m_builder.SetStationList("5,6");
    // Each of these begins with the digit 1, so a conversion that stopped at the first odd
    // character would find lot 1 and offer to replace it.
    for (const char* id : {"1.5", "1x", "1e2", "1 5"}) {
        SCOPED_TRACE(id);
        m_messages.m_calls.clear();
        m_builder.SetRouteId(id);
        EXPECT_EQ(m_builder.SaveRoute(), kFailed);
        EXPECT_EQ(Questions(), std::vector<std::string>{"Invalid ID !"});
    }
    EXPECT_EQ(m_store->FindLot(1)->GetRouteText(), "5,6,7,5");
    const struct {
        int16_t kind;
        const char* id;
        const char* question;
    } kinds[] = {{kKindLot, "01", "Lot 1 Already Exists !\nReplace It ?"},
                 {kKindTraverse, "4", "Traverse 4 Already Exists !\nReplace It ?"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.id);
        m_builder.SetKind(k.kind);
        m_builder.SetRouteId(k.id);
        m_builder.SetStationList("6,5");
        m_messages.m_calls.clear();
        // The No leaves both the stored route and the builder alone, so the same SaveRoute call
        // succeeds after a Yes without setting anything again.
        Answers({kNo});
        EXPECT_EQ(m_builder.SaveRoute(), kFailed);
        EXPECT_EQ(Questions(), std::vector<std::string>{k.question});
        m_messages.m_calls.clear();
        Answers({kYes});
        EXPECT_EQ(m_builder.SaveRoute(), kDone);
    }
    // The closing station is added to the lot on replacement too: 6,5 becomes 6,5,6, whereas the
    // traverse stays 6,5.
    EXPECT_EQ(m_store->FindLot(1)->GetRouteText(), "6,5,6");
    EXPECT_EQ(m_store->FindTraverse("4")->GetRouteText(), "6,5");
}

// The id is checked before the stations. Each call reports one reason and stores nothing.
TEST_F(RouteBuilding, NothingIsSavedWithoutAnIdOrStations) {
    m_builder.SetKind(kKindTraverse);
    m_builder.SetStationList("A,B");
    EXPECT_EQ(m_builder.SaveRoute(), kFailed);
    m_builder.SetRouteId("1");
    m_builder.SetStationList("");
    EXPECT_EQ(m_builder.SaveRoute(), kFailed);
    EXPECT_EQ(Questions(), (std::vector<std::string>{"No Route ID !", "Route Not Complete !"}));
    EXPECT_TRUE(m_store->GetTraverses().empty());
}

// ---- The route picking dialog's form

TEST_F(RouteBuilding, TheDialogOpensWithTheCaptionAndIdOfItsKind) {
    JobInfo& info = *m_workspace.GetJobInfo();
    info.SetDefinitionCounter(kKindTraverse, 4);
    info.SetDefinitionCounter(kKindConnectionLine, 8);
    (new Block("1"))->AddToJob();
    struct Case {
        int16_t kind;
        std::string caption;
        std::string id;
    };
    // Traverses and connection lines open with their counter plus one, 4 + 1 and 8 + 1, and a
    // block with the largest id held plus one. Only the lot keeps the 12 set before the dialog
    // opened. A block shares the caption of a traverse.
    const Case cases[] = {
        {kKindTraverse, "Define Travesre Route", "5"},
        {kKindBlock, "Define Travesre Route", "2"},
        {kKindLot, "Define Lot", "12"},
        {kKindConnectionLine, "Define Conn", "9"},
    };
    for (const Case& c : cases) {
        m_builder.SetKind(c.kind);
        m_builder.SetRouteId("12");
        RouteDefineForm form(m_builder);
        int shown = 0;
        form.m_onShow = [&] { ++shown; };
        form.OnInitDialog();
        EXPECT_EQ(form.m_caption, c.caption) << c.kind;
        EXPECT_EQ(form.m_idEdit, c.id) << c.kind;
        EXPECT_EQ(form.GetIdentifier(), c.id) << c.kind;
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(RouteBuilding, ShowRouteKeepsTheLastTwoRowsInView) {
    RouteDefineForm form(m_builder);
    form.m_idEdit = "7";
    form.ShowRoute("A,B,C,D,E");
    EXPECT_EQ(form.m_rows.size(), 5u);
    // The top row is the row count less two, counted from 0: five rows give 3, which leaves D and
    // E in view. With two rows it is 0.
    EXPECT_EQ(form.m_topRow, 3);
    EXPECT_EQ(form.GetIdentifier(), "7");
    form.ShowRoute("A,B");
    EXPECT_EQ(form.m_topRow, 0);
    form.ShowRoute("");
    EXPECT_TRUE(form.m_rows.empty());
}

TEST_F(RouteBuilding, EnterInTheIdEditListsATraverseAndLeavesTheBuilder) {
    auto* traverse = new Traverse("T4");
    traverse->SetRoute("P,Q,R");
    traverse->AddToJob();
    m_builder.SetKind(kKindTraverse);
    // The builder holds a different route on purpose, to show that listing a stored traverse fills
    // only the rows of the form. The route being picked and its id stay untouched.
    m_builder.SetStationList("A");
    RouteDefineForm form(m_builder);
    form.m_idEdit = "T4";

    form.OnOK();
    EXPECT_TRUE(form.m_rows.empty()) << "only with the focus in the ID edit";

    form.m_idHasFocus = true;
    form.OnOK();
    EXPECT_EQ(form.m_rows, (std::vector<std::string>{"P", "Q", "R"}));
    EXPECT_EQ(m_builder.GetStationList(), "A");
    EXPECT_TRUE(m_builder.GetRouteId().empty());
}

TEST_F(RouteBuilding, SaveAndStartNextPreparesTheNextIdOfEachKind) {
    RoutePickingView view;
    JobInfo& info = *m_workspace.GetJobInfo();
    info.SetDefinitionCounter(kKindTraverse, 4);
    info.SetDefinitionCounter(kKindConnectionLine, 8);
    Line("A", "B", 0.0, 10.0);
    struct Case {
        int16_t kind;
        std::string id;
        std::optional<std::string> typed;
        std::string next;
    };
    // The traverse starts at counter 4; saving raises it to 5, so 6 comes next. Its row must stay
    // ahead of the block row, because saving a block raises the traverse counter too. The block
    // keeps its id in the edit. For lots the next number is asked of the view and trimmed, and
    // Cancel leaves it empty.
    const Case cases[] = {
        {kKindTraverse, "5", std::nullopt, "6"},
        {kKindConnectionLine, "9", std::nullopt, "10"},
        {kKindBlock, "3", std::nullopt, "3"},
        {kKindLot, "12", std::string(" 13 "), "13"},
        {kKindLot, "14", std::nullopt, ""},  // Cancel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        view.m_lotNumbers = {c.typed};
        m_builder.Reset();
        m_builder.SetKind(c.kind);
        RouteDefineForm form(m_builder);
        form.m_idEdit = c.id;
        m_builder.AddStation("A");
        m_builder.AddStation("B");
        form.ShowRoute(m_builder.GetStationList());

        ASSERT_EQ(form.SaveAndStartNext(), kDone);

        EXPECT_EQ(form.m_idEdit, c.next);
        EXPECT_TRUE(form.m_rows.empty());
        EXPECT_EQ(m_builder.GetKind(), c.kind);
        EXPECT_TRUE(m_builder.GetStationList().empty());
        // Only a lot carries its next id into the builder at once; for the other kinds it stands
        // in the edit alone.
        EXPECT_EQ(m_builder.GetRouteId(), c.kind == kKindLot ? c.next : "");
    }
    EXPECT_EQ(view.m_lotQuestions, 2);
    // The lot is saved before the next number is asked for, so a Cancel at that question does not
    // undo it.
    EXPECT_NE(m_store->FindLot(14), nullptr);
}

TEST_F(RouteBuilding, ASaveWithoutIdKeepsTheRouteAndTheDialog) {
    m_builder.SetKind(kKindTraverse);
    m_builder.SetStationList("A,B");
    RouteDefineForm form(m_builder);
    int pickAgain = 0;
    form.m_onPickAgain = [&] { ++pickAgain; };
    // A failed save must not reset the builder or start a new pick, so the user can type an id and
    // save the same route again.
    EXPECT_EQ(form.OnSave(), kFailed);
    EXPECT_EQ(m_builder.GetStationList(), "A,B");
    EXPECT_EQ(pickAgain, 0);
    form.m_idEdit = "1";
    EXPECT_EQ(form.OnSave(), kDone);
    EXPECT_EQ(pickAgain, 1);
}

TEST_F(RouteBuilding, CancelErasesTheRouteAndResetsTheBuilder) {
    RecordingDrawingView view;
    LaidOut("A", 0.0, 0.0);
    LaidOut("B", 5.0, 5.0);
    m_builder.SetKind(kKindTraverse);
    m_builder.SetRouteId("3");
    m_builder.SetStationList("A,B");
    RouteDefineForm form(m_builder);

    form.OnCancel();

    EXPECT_EQ(m_builder.GetKind(), kNoRouteKind);
    EXPECT_TRUE(m_builder.GetStationList().empty());
    EXPECT_TRUE(m_builder.GetRouteId().empty());
    ASSERT_FALSE(view.m_calls.empty());
    // Erasing has to come first, while the builder still knows the stations; the reset then clears
    // kind, route and id.
    EXPECT_EQ(view.m_calls.front().kind, RecordedViewCall::Kind::DrawMode);
    EXPECT_EQ(view.m_calls.front().code, 0);
}

TEST_F(RouteBuilding, ADoubleClickRebuildsTheRouteAskingAgain) {
    Line("A", "B", 0.0, 10.0);
    Line("B", "C", 90.0, 10.0);
    Line("C", "D", 180.0, 10.0);
    m_builder.SetKind(kKindTraverse);
    for (const char* name : {"A", "B", "C", "D"}) m_builder.AddStation(name);
    RouteDefineForm form(m_builder);
    form.ShowRoute(m_builder.GetStationList());
    ASSERT_TRUE(Questions().empty());
    // A to C has no line; Yes to the search, and Yes to a direct line over
    // the measured chain A,B,C.
    Answers({kYes, kYes});

    // Rows count from 0, so row 1 is B. The remaining A, C and D are added anew in order, and only
    // the pair A-C lacks a line; C-D is taken without a question.
    form.OnDblclkStationList(1);

    EXPECT_EQ(form.m_rows, (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(m_builder.GetStationList(), "A,C,D");
    EXPECT_EQ(m_builder.GetKind(), kKindTraverse);
    EXPECT_EQ(Questions(), (std::vector<std::string>{
                               "Line A - C Is Not Found !!\nProceed To On Line Search?",
                               "Auto Search for On Line Failed !\nCreate Direct Line ?"}));
    EXPECT_EQ(DirectLineRoute("1A"), "A,B,C");
}

TEST(NewLotForm, BlanksEndTheDialogAsCancelAndOnlyAWholeNumberIsALot) {
    FakeMessageService messages;
    // One form serves all rows. The accepted row stands last, so the empty lot number expected of
    // the others cannot be mixed up with an earlier 12.
    NewLotForm form;
    const struct {
        const char* typed;
        NewLotForm::Close close;
    } cases[] = {{"", NewLotForm::Close::Cancel},  {"  \t ", NewLotForm::Close::Cancel},
                 {"1.5", NewLotForm::Close::Stay}, {"3x", NewLotForm::Close::Stay},
                 {"1e2", NewLotForm::Close::Stay}, {"12 5", NewLotForm::Close::Stay},
                 {"  12 ", NewLotForm::Close::Ok}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.m_calls.clear();
        EXPECT_EQ(form.OnOK(c.typed), c.close);
        // Blank input closes the dialog silently; only text that is neither blank nor a whole
        // number brings the message and keeps it open.
        EXPECT_EQ(messages.Texts(), c.close == NewLotForm::Close::Stay ? std::vector<std::string>{"Invalid ID !"}
                                                                       : std::vector<std::string>{});
        EXPECT_EQ(form.m_lotNumber, c.close == NewLotForm::Close::Ok ? "12" : "");
    }
}

}  // namespace
