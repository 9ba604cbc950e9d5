// The line network and its searches, generated direct lines, lines made
// from coordinates, and the route operations that stand on them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compute/DirectLine.h"
#include "compute/LineNetwork.h"
#include "compute/RouteComputation.h"
#include "model/Marker.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "route_job_builder.h"

namespace {

// Fixture for tests of the line network. That network is one object shared by the whole process,
// so what one test builds would still be there for the next. The tests file lines through the
// RouteJob builder, let a search or BuildLineNetwork read them into the network, and reset it by
// hand when they change the lines or settings afterwards.
class LineSearch : public RouteJob {
protected:
    // Reset on the way in as well as on the way out, so a test neither inherits a network nor
    // leaves one behind. The destructor body runs before the base class is torn down, while the
    // inherited job is still there.
    LineSearch() { TheLineNetwork().Reset(); }
    ~LineSearch() override { TheLineNetwork().Reset(); }

    // Reads the network as it stands, without building it. An unknown station gives an empty list,
    // the same answer as a station without neighbours. Order and repeats are kept because the
    // tests compare them.
    std::vector<std::string> Neighbours(const std::string& station) {
        std::vector<std::string> names;
        const LineNetwork& net = TheLineNetwork();
        const int32_t id = net.FindStation(station);
        if (id == LineNetwork::kNoStation) return names;
        for (int32_t next : net.GetNeighbours(id)) names.push_back(net.GetName(next));
        return names;
    }

    // Searches from the first station given and turns the int answer into text, so one comparison
    // checks both outcome and route. "-" stands for a failed search.
    static std::string Chain(const std::string& a, const std::string& b) {
        std::string route;
        return RouteComputation::SearchLineChain(route, a, b) ? route : "-";
    }
    // As Chain, but through the search that can also start from the second station. It builds the
    // network itself when there is none, so most tests call it straight after filing their lines.
    static std::string AnyChain(const std::string& a, const std::string& b) {
        std::string route;
        return RouteComputation::SearchAnyLineChain(route, a, b) ? route : "-";
    }

    size_t DirectLineCount() const { return m_store->GetDirectLines().size(); }

    // Catches the status pane text that is written while a direct line is configured.
    FakeFrameService m_frame;
};

// ---- The network

TEST_F(LineSearch, NeighboursFollowTheLineMapAndRepeatDoubledPairs) {
    // The pair A and B is filed twice, once each way round, and "a" is a different station from
    // "A".
    Line("B", "A", 10.0, 5.0);
    Line("A", "B", 190.0, 5.0);
    Line("A", "C", 20.0, 5.0);
    Line("a", "A", 30.0, 5.0);
    RouteComputation::BuildLineNetwork(kLineFilterAll);
    // Keys sorted bytewise: "A-B", "A-C", "B-A", "a-A".
    EXPECT_EQ(Neighbours("A"), (std::vector<std::string>{"B", "C", "B", "a"}));
    // B gets A once from "A-B" and once from "B-A"; the two lines are not merged into one
    // neighbour.
    EXPECT_EQ(Neighbours("B"), (std::vector<std::string>{"A", "A"}));
    EXPECT_EQ(Neighbours("a"), (std::vector<std::string>{"A"}));
}

TEST_F(LineSearch, ABuiltNetworkIgnoresAnotherFilterUntilReset) {
    Line("A", "C", 10.0, 5.0, kLinePO);
    Line("C", "B", 10.0, 5.0, kLineObserved);
    // With this filter the network holds A-C but not the observed line C-B, so no way leads on
    // from C.
    RouteComputation::BuildLineNetwork(kLinePO);
    EXPECT_EQ(AnyChain("A", "B"), "-");  // built with PO lines only
    // Without the reset the next search would again use the network of PO lines. After it, the
    // search builds a network of every kind and finds the way over C.
    RouteComputation::ResetLineNetwork();
    EXPECT_EQ(AnyChain("A", "B"), "A,C,B");
}

TEST_F(LineSearch, TTMarkLeavesLinesOutUnlessIgnored) {
    Line("A", "C", 10.0, 5.0);
    Line("C", "B", 10.0, 5.0);
    // Both lines end at C, so one marked station takes the whole chain out of the network. The
    // mark must be set before the first search, which is what builds the network.
    Fresh("C")->SetMarker(new Marker(kMarkTT));  // the station owns it
    EXPECT_EQ(AnyChain("A", "B"), "-");
    // The network built above lacks the lines at C. The reset makes the next search read them
    // again, now with the mark ignored.
    RouteComputation::ResetLineNetwork();
    m_workspace.SetIgnoreTTMark(1);
    EXPECT_EQ(AnyChain("A", "B"), "A,C,B");
}

// The network never answers from the lines of a job that is no longer the
// current one.
TEST_F(LineSearch, NetworkFollowsTheCurrentJobStore) {
    Line("A", "C", 10.0, 5.0);
    Line("C", "B", 10.0, 5.0);
    EXPECT_EQ(AnyChain("A", "B"), "A,C,B");

    auto other = std::make_unique<MapObj>();
    // The new job has no lines. There is no reset here on purpose: the network has to notice the
    // change of job by itself and drop the stations of the old one.
    SetMapObj(other.get());
    EXPECT_EQ(AnyChain("A", "B"), "-");
    EXPECT_EQ(TheLineNetwork().GetStationCount(), 0u);

    SetMapObj(m_store.get());
    EXPECT_EQ(AnyChain("A", "B"), "A,C,B");
    // Closing the current job empties it as well.
    other.reset();
    // The first job is the current one again, so destroying it must leave an unbuilt network with
    // no stations, not one that still holds those of a deleted job.
    m_store.reset();
    EXPECT_FALSE(TheLineNetwork().IsBuilt());
    EXPECT_EQ(TheLineNetwork().GetStationCount(), 0u);
}

// ---- Chain searches

TEST_F(LineSearch, OneLineIsNoChain) {
    Line("A", "B", 10.0, 5.0);
    // A and B are joined, yet the answer is no chain: a chain needs at least one station between
    // its ends.
    EXPECT_EQ(AnyChain("A", "B"), "-");
    Line("B", "C", 10.0, 5.0);
    // The search above built the network with A-B alone, so B-C is not in it until it is built
    // anew.
    RouteComputation::ResetLineNetwork();
    EXPECT_EQ(AnyChain("A", "C"), "A,B,C");
}

// Two chains lead from A to B: A,D,E,B with three lines and A,C,B with two. The one with fewer
// lines is the answer, though it was filed last.
TEST_F(LineSearch, ShortestChainIsFoundFirst) {
    Line("A", "D", 10.0, 5.0);
    Line("D", "E", 10.0, 5.0);
    Line("E", "B", 10.0, 5.0);
    Line("A", "C", 10.0, 5.0);
    Line("C", "B", 10.0, 5.0);
    EXPECT_EQ(AnyChain("A", "B"), "A,C,B");
}

// From A the 300 expansions run out among A's many dead ends before X is
// reached; from B the chain is two lines, and it is returned from A to B.
TEST_F(LineSearch, SearchFromTheOtherEndIsReversed) {
    // The names L000 to L399 sort before X, so A's 400 dead ends come ahead of the one neighbour
    // that leads to B.
    for (int i = 0; i < 400; ++i) Line("A", Format("L%03d", i), 10.0, 5.0);
    Line("A", "X", 10.0, 5.0);
    Line("X", "B", 10.0, 5.0);
    RouteComputation::BuildLineNetwork(kLineFilterAll);
    std::string route;
    // Shows that the search from A really fails, so the success of AnyChain below must come from
    // the search that starts at B.
    EXPECT_EQ(RouteComputation::SearchLineChain(route, "A", "B"), 0);
    EXPECT_EQ(Chain("B", "A"), "B,X,A");
    EXPECT_EQ(AnyChain("A", "B"), "A,X,B");
}

// The two long names differ in their last character alone, so comparing a shortened name would
// take both ends for one station. They also contain the hyphen that joins the two names in a
// line's key.
TEST_F(LineSearch, NamesAreExactBytesOfAnyLength) {
    const std::string longA = "STATION-WITH-A-VERY-LONG-NAME-1";
    const std::string longB = "STATION-WITH-A-VERY-LONG-NAME-2";
    Line(longA, "c", 10.0, 5.0);
    Line("c", longB, 10.0, 5.0);
    Line(longA, "C", 10.0, 5.0);
    EXPECT_EQ(AnyChain(longA, longB), longA + ",c," + longB);
    // The way runs over "c", although it starts at "C". If case were ignored, the two would be one
    // station and the chain would be shorter.
    EXPECT_EQ(AnyChain("C", longB), "C," + longA + ",c," + longB);
}

TEST_F(LineSearch, FieldAndPOSearchesTakeTheirKindsOnly) {
    Line("A", "C", 10.0, 5.0, kLineObserved);
    Line("C", "B", 10.0, 5.0, kLinePO);
    Line("A", "D", 10.0, 5.0, kLineDirect);
    Line("D", "B", 10.0, 5.0, kLineDirect);
    std::string route;
    // The field search accepts observed and PO lines mixed in one chain. The two direct lines over
    // D are as short but are left out.
    ASSERT_EQ(RouteComputation::SearchFieldLineChain(route, "A", "B"), 1);
    EXPECT_EQ(route, "A,C,B");
    // D has no neighbours because its lines were not taken into the network, not because the
    // search passed it by.
    EXPECT_EQ(Neighbours("D"), std::vector<std::string>{});
    // Needed because the network still holds both field kinds. Built for PO lines alone it has C-B
    // but not A-C, and the search fails.
    RouteComputation::ResetLineNetwork();
    EXPECT_EQ(RouteComputation::SearchPOLineChain(route, "A", "B"), 0);
}

TEST_F(LineSearch, ReverseRouteTurnsTheStationsRound) {
    // A name of several characters shows that whole stations change places in the text, not single
    // characters.
    std::string route = "A,B,LONGNAME,D";
    EXPECT_EQ(RouteComputation::ReverseRoute(route), 1);
    EXPECT_EQ(route, "D,LONGNAME,B,A");
    // One station without a comma is its own reverse and must come back unchanged.
    route = "A";
    RouteComputation::ReverseRoute(route);
    EXPECT_EQ(route, "A");
}

TEST_F(LineSearch, BearingToALineFoundReversedIsTheBackBearing) {
    // Bearings are packed as degrees, then minutes and seconds after the point: 30.1530 is 30
    // degrees 15 minutes 30 seconds. Adding 180 changes the degrees alone, which gives 210.1530.
    ReducedLine* line = Line("Q", "P", 30.1530, 5.0);
    double bearing = 0.0;
    ASSERT_EQ(RouteComputation::GetLineBearingTo("P", "Q", bearing), 1);
    EXPECT_DOUBLE_EQ(bearing, 210.1530);
    // Asking for a bearing also writes to the line: the reversed flag tells which way round it was
    // last found. The next query, in the stored direction, clears it again.
    EXPECT_EQ(line->GetReversed(), 1);
    ASSERT_EQ(RouteComputation::GetLineBearingBetween("Q", "P", bearing), 1);
    EXPECT_DOUBLE_EQ(bearing, 30.1530);
    EXPECT_EQ(line->GetReversed(), 0);
    // With no line between the two stations the answer is 0.
    EXPECT_EQ(RouteComputation::GetLineBearingTo("P", "Z", bearing), 0);
}

// Straight chains A-C-B: the second line is stored either way round; the
// packed bearings may differ by at most 0.0001, across north when they lie
// either side of it.
TEST_F(LineSearch, StraightChainComparesPackedBearings) {
    // One chain and its expected answer. A second line stored as B-C is turned by 180 before it is
    // compared, so 225.0000 reversed counts as 45.0000 and is straight, while 180.0 stored
    // forwards after 0.0 points back and is not.
    struct Case {
        double first;    // bearing of the first line
        double second;   // bearing of the stored second line
        bool reversed;   // stored as B-C
        bool straight;
    };
    // The limit is one second, 0.0001 when packed. From 359.5959 to 0.0 is one second across north
    // and passes; 359.5958 is two seconds away and fails. A plain subtraction would give nearly
    // 360 for both.
    const Case cases[] = {
        {45.0, 45.0000, false, true},   {45.0, 45.00005, false, true},
        {45.0, 45.0002, false, false},  {45.0, 225.0000, true, true},
        {45.0, 225.0002, true, false},  {45.0, 135.0000, false, false},
        // Running north: as far apart as they are across it.
        {0.0, 359.5959, false, true},   {359.5959, 0.0, false, true},
        {359.59595, 0.00005, false, true}, {0.0, 179.5959, true, true},
        {0.0, 359.5958, false, false},  {0.0, 180.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        // Every case gets its own job, so lines of earlier cases cannot join in. The new store
        // must be made current before Line is called, and the network follows it without a reset.
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        Line("A", "C", c.first, 10.0);
        if (c.reversed)
            Line("B", "C", c.second, 10.0);
        else
            Line("C", "B", c.second, 10.0);
        RouteComputation route(kRouteTraverse);
        std::string found;
        EXPECT_EQ(route.SearchLineRoute(found, "A", "B"), c.straight ? 1 : 0);
        // The text found leaves out the starting station: for A to B over C it is "C,B". After a
        // failure it is not looked at.
        if (c.straight) {
            EXPECT_EQ(found, "C,B");
        }
    }
}

// The straight search from B to A, reversed, lists the stations after A.
TEST_F(LineSearch, LineRouteFromTheOtherEnd) {
    // These sixty lines run east and sort before A-X. They use up the search from A before it
    // comes to the line that leads north.
    for (int i = 0; i < 60; ++i) Line("A", Format("L%02d", i), 90.0, 5.0);
    Line("A", "X", 0.0, 10.0);
    Line("X", "Y", 0.0, 10.0);
    Line("Y", "B", 0.0, 10.0);
    RouteComputation route(kRouteTraverse);
    std::string found;
    std::string direct;
    RouteComputation::BuildLineNetwork(kLineFilterAll);
    // Proves that the search from A fails, so the route below can only come from the search that
    // starts at B.
    EXPECT_EQ(RouteComputation::SearchStraightChain(direct, "A", "B"), 0);
    ASSERT_EQ(route.SearchLineRoute(found, "A", "B"), 1);
    EXPECT_EQ(found, "X,Y,B");
}

// ---- Direct lines

TEST_F(LineSearch, EnsureDirectLineByTheKindOfTheJoiningLine) {
    // The line is filed as B-A and asked for as A to B, so each case also checks that the stored
    // direction does not matter.
    struct Case {
        uint8_t kind;
        int16_t answer;
    };
    // Three answers are possible: kEnsureRealLine for observed, PO and AK lines, 1 for direct and
    // adopted lines, which already serve, and 0 for a connection line with no chain beside it.
    // None of them files a DirectLine.
    const Case cases[] = {{kLineObserved, kEnsureRealLine}, {kLinePO, kEnsureRealLine},
                          {kLineAk, kEnsureRealLine},       {kLineDirect, 1},
                          {kLineAdopted, 1},                {kLineConnection, 0}};
    for (const Case& c : cases) {
        // The cast makes the trace print a number; a uint8_t would be printed as a character.
        SCOPED_TRACE(static_cast<int>(c.kind));
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        Line("B", "A", 10.0, 5.0, c.kind);
        EXPECT_EQ(RouteComputation::EnsureDirectLine("A", "B"), c.answer);
        EXPECT_EQ(DirectLineCount(), 0u);
    }
}

TEST_F(LineSearch, ConfiguredDirectLinesAreNumberedAndFoundAgain) {
    Line("A", "C", 10.0, 5.0);
    Line("C", "B", 10.0, 5.0);
    // The counter holds the last number used, so 11 gives the next direct line number 12 and the
    // name "12A".
    m_workspace.GetJobInfo()->SetDefinitionCounter(kKindDirectLine, 11);
    EXPECT_EQ(RouteComputation::EnsureDirectLine("A", "B"), 1);
    ASSERT_EQ(DirectLineCount(), 1u);
    DirectLine* made = m_store->FindDirectLine("12A");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRouteText(), "A,C,B");
    EXPECT_EQ(made->GetFromName(), "A");
    EXPECT_EQ(made->GetToName(), "B");
    EXPECT_EQ(m_frame.m_panes[0], "Configuring Direct Line.....");

    // Asking the other way round finds the direct line made above and answers 1. The count stays
    // at one, so no twin with the route B,C,A is filed.
    EXPECT_EQ(RouteComputation::ConfigureDirectLine("B", "A"), 1);
    EXPECT_EQ(RouteComputation::ConfigureDirectLineStr("B", "A"), 1);
    EXPECT_EQ(DirectLineCount(), 1u);
}

// A counter set back must not replace a generated direct line of the job.
TEST_F(LineSearch, ATakenNumberIsPassedOver) {
    Line("A", "C", 10.0, 5.0);
    Line("C", "B", 10.0, 5.0);
    Line("P", "R", 10.0, 5.0);
    Line("R", "Q", 10.0, 5.0);
    ASSERT_EQ(RouteComputation::ConfigureDirectLine("A", "B"), 1);
    // Back at 0 the counter would hand out 1 again, but "1A" is taken by A,C,B. The next free
    // number is used, and both routes survive.
    m_workspace.GetJobInfo()->SetDefinitionCounter(kKindDirectLine, 0);
    ASSERT_EQ(RouteComputation::ConfigureDirectLine("P", "Q"), 1);
    ASSERT_EQ(DirectLineCount(), 2u);
    EXPECT_EQ(m_store->FindDirectLine("1A")->GetRouteText(), "A,C,B");
    EXPECT_EQ(m_store->FindDirectLine("2A")->GetRouteText(), "P,R,Q");
}

TEST_F(LineSearch, AlternativeReportStyleSearchesEveryKind) {
    Line("A", "C", 10.0, 5.0, kLineDirect);
    Line("C", "B", 10.0, 5.0, kLineDirect);
    // Lines of kind kLineDirect do not normally serve as links of a new direct line, so the chain
    // over C is not found.
    EXPECT_EQ(RouteComputation::ConfigureDirectLine("A", "B"), 0);
    // The failed search left a network without the direct lines; changing the mode alone does not
    // show that they would be read again.
    RouteComputation::ResetLineNetwork();
    m_workspace.SetSurveyMode(kSurveyMode2);
    EXPECT_EQ(RouteComputation::ConfigureDirectLine("A", "B"), 1);
    EXPECT_EQ(m_store->FindDirectLine("1A")->GetRouteText(), "A,C,B");
}

TEST_F(LineSearch, PlainRouteModeTakesTheTwoStations) {
    Fresh("A");
    Fresh("B");
    EXPECT_EQ(RouteComputation::ConfigureDirectLineStr("A", "B"), 0);  // no chain
    // In this mode the route is simply the two stations, "A,B", and no line between them is
    // needed.
    m_workspace.SetComputationMode(1);
    EXPECT_EQ(RouteComputation::ConfigureDirectLineStr("A", "B"), 1);
    EXPECT_EQ(m_store->FindDirectLine("1A")->GetRouteText(), "A,B");
}

TEST_F(LineSearch, AutoSearchAsksAfterAFailure) {
    Fresh("A");
    Fresh("B");
    const std::string failed = "Auto Search For Direct Line         A  -         B  Failed!";
    // The search fails both times, as there are no lines. The result is then the user's answer:
    // yes gives 1 although no direct line was found, no gives 0.
    for (int answer : {kYes, kNo}) {
        SCOPED_TRACE(answer);
        // The fakes keep collecting from pass to pass, so they are emptied here; otherwise the
        // counts below would be wrong in the second pass.
        m_messages.m_calls.clear();
        m_log.m_lines.clear();
        m_messages.m_answers = {answer};
        EXPECT_EQ(RouteComputation::AutoSearchDirectLine("A", "B"), answer == kYes ? 1 : 0);
        ASSERT_EQ(m_log.m_lines.size(), 2u);
        EXPECT_EQ(m_log.m_lines[0].text, failed);
        EXPECT_EQ(m_log.m_lines[0].colour, kReportLineRed);
        EXPECT_EQ(m_log.m_lines[1].text, "Please Define The Route Manually !");
        EXPECT_EQ(m_log.m_lines[1].colour, kReportLineBlack);
        EXPECT_EQ(m_messages.BeepCount(), 1);
        ASSERT_EQ(m_messages.Texts().size(), 1u);
        EXPECT_EQ(m_messages.Texts()[0], failed + "\nContinue ?");
        EXPECT_EQ(m_messages.m_calls.back().caption, "Warning");
    }
}

TEST_F(LineSearch, AutoSearchAntiClockwiseSearchesFromTheSecondStation) {
    Line("A", "C", 10.0, 5.0);
    Line("C", "B", 10.0, 5.0);
    // A connection line that joins the two stations directly does not stop the search for a chain.
    Line("A", "B", 10.0, 5.0, kLineConnection);
    // With this setting the search starts from the second station, so the route reads B,C,A and
    // not A,C,B.
    m_workspace.SetDLDefine(1);
    EXPECT_EQ(RouteComputation::AutoSearchDirectLine("A", "B"), 1);
    EXPECT_EQ(m_store->FindDirectLine("1A")->GetRouteText(), "B,C,A");
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// ---- Route ends and lines from coordinates

TEST_F(LineSearch, EnsureEndLineMakesTheClosingLineOnce) {
    Line("A", "B", 10.0, 5.0);
    Line("B", "C", 10.0, 5.0);
    RouteComputation route(kRouteBlock);
    // The closing line runs from the last station of the route to the first, here from C to A.
    ASSERT_EQ(route.EnsureEndLine("A,B,C", kLineDirect), 1);
    ReducedLine* made = m_store->FindLine("C", "A");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetKind(), kLineDirect);
    EXPECT_EQ(made->GetNumber(), 1);  // the job's counter, not the builder's
    // The reversed route would close from A to C. The line C-A already joins them, so none is
    // added: two lines filed above and one made give three.
    EXPECT_EQ(route.EnsureEndLine("C,B,A", kLineDirect), 1);
    EXPECT_EQ(m_store->GetLines().size(), 3u);
    // An empty route has no ends to join, so it is refused with an error text.
    EXPECT_EQ(route.EnsureEndLine("", kLineDirect), 0);
    EXPECT_EQ(ErrorText(), "Invalid Route defination");
}

TEST_F(LineSearch, LineFromCoordinatesMadeAndFiled) {
    WithCoordinates("A", 1000.0, 1000.0, kStationComputed);
    // Coordinates are given as east, then north. From A to B is 100 east and 100 south, so the
    // bearing is 135 and the distance 141.4213..., kept to three decimals as 141.421.
    Fixed("B", 1100.0, 900.0);
    RouteComputation route(kRouteLineList);
    ASSERT_EQ(route.CreateLineFromCoordinates("A", "B"), 1);
    ReducedLine* line = m_store->FindLine("A", "B");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetKind(), kLineDirect);
    EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 135.0);
    EXPECT_DOUBLE_EQ(line->GetDistance().GetMetres(), 141.421);
    // The ends are set against the line's stored order: the end station is where the line starts,
    // the start station where it ends.
    EXPECT_EQ(route.GetEndStation(), "A");
    EXPECT_EQ(route.GetStartStation(), "B");
    EXPECT_DOUBLE_EQ(route.GetHeader()->m_spareLeg->m_bearing, 135.0);
    EXPECT_DOUBLE_EQ(route.GetHeader()->m_spareLeg->m_distance, 141.421);
}

TEST_F(LineSearch, LineFromCoordinatesLeavesMeasuredLinesAlone) {
    WithCoordinates("A", 0.0, 0.0, kStationComputed);
    WithCoordinates("B", 0.0, 10.0, kStationComputed);
    ReducedLine* line = Line("B", "A", 181.0, 9.0);
    RouteComputation route(kRouteLineList);
    // The coordinates would give 180 and 10, but a measured line is not overwritten. The separate
    // answer lets the caller tell this from success and failure.
    EXPECT_EQ(route.CreateLineFromCoordinates("A", "B"), kEnsureRealLine);
    EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 181.0);
}

// AK and adopted lines keep their values; the coordinate values go into the
// spare leg only.
TEST_F(LineSearch, LineFromCoordinatesKeepsAkValues) {
    WithCoordinates("A", 0.0, 0.0, kStationComputed);
    WithCoordinates("B", 0.0, 10.0, kStationComputed);
    ReducedLine* line = Line("B", "A", 181.0, 9.0, kLineAk);
    RouteComputation route(kRouteLineList);
    ASSERT_EQ(route.CreateLineFromCoordinates("A", "B"), 1);
    EXPECT_EQ(line->GetKind(), kLineAk);
    EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 181.0);
    EXPECT_DOUBLE_EQ(line->GetDistance().GetMetres(), 9.0);
    // The spare leg follows the stored order B to A, which is due south, and not the order asked
    // for. The end station is B for the same reason.
    EXPECT_DOUBLE_EQ(route.GetHeader()->m_spareLeg->m_bearing, 180.0);
    EXPECT_DOUBLE_EQ(route.GetHeader()->m_spareLeg->m_distance, 10.0);
    EXPECT_EQ(route.GetEndStation(), "B");
}

TEST_F(LineSearch, LineFromCoordinatesWithoutCoordinates) {
    WithCoordinates("A", 0.0, 0.0, kStationComputed);
    Fresh("B");
    // A line of a computed kind would be refreshed from coordinates, so it shows whether a failure
    // changes it half way.
    ReducedLine* computed = Line("A", "B", 12.0, 3.0, kLineDirectComputed);
    RouteComputation route(kRouteLineList);
    EXPECT_EQ(route.CreateLineFromCoordinates("A", "B"), 0);
    ASSERT_EQ(m_log.m_lines.size(), 1u);
    EXPECT_EQ(m_log.m_lines[0].text, "A-B Coordinates not defined !!");
    EXPECT_EQ(m_log.m_lines[0].colour, kReportLineRed);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "A-B Coordinates not defined !!");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Error");
    // A failed refresh leaves the existing line as it was.
    EXPECT_EQ(computed->GetKind(), kLineDirectComputed);
    EXPECT_DOUBLE_EQ(computed->GetBearing().GetValue(), 12.0);

    // A new line is not filed.
    Fresh("C");
    // C has no coordinates either. The line must not remain in the job with empty values after the
    // failure.
    EXPECT_EQ(route.CreateLineFromCoordinatesStr("C", "A"), 0);
    EXPECT_EQ(m_store->FindLine("C", "A"), nullptr);
}

TEST_F(LineSearch, SetLineFromCoordinatesNeedsAKnownEnd) {
    ReducedLine* line = Line("A", "B", 1.0, 1.0);
    WithCoordinates("A", 0.0, 0.0, kStationFresh);
    WithCoordinates("B", -10.0, 0.0, kStationFresh);
    // Both ends have coordinates, but neither has a status that makes them known, so the line is
    // refused.
    EXPECT_EQ(RouteComputation::SetLineFromCoordinates(*line), 0);
    // One known end is enough; A is still fresh. B lies 10 west of A, which gives bearing 270 and
    // distance 10.
    Fresh("B")->SetStatus(kStationComputed);
    EXPECT_EQ(RouteComputation::SetLineFromCoordinates(*line), 1);
    EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 270.0);
    EXPECT_DOUBLE_EQ(line->GetDistance().GetMetres(), 10.0);
}

TEST_F(LineSearch, RecomputeDirectLinesRefreshesKindNine) {
    WithCoordinates("A", 0.0, 0.0, kStationFixed);
    WithCoordinates("B", 50.0, 0.0, kStationComputed);
    ReducedLine* direct = Line("A", "B", 1.0, 1.0, kLineDirect);
    // Joins the same two stations, to show that the kind decides: the direct line takes 90 and 50
    // from the coordinates, and the observed one keeps its measured values.
    ReducedLine* observed = Line("B", "A", 2.0, 2.0, kLineObserved);
    RouteComputation::RecomputeDirectLines();
    EXPECT_DOUBLE_EQ(direct->GetDistance().GetMetres(), 50.0);
    EXPECT_DOUBLE_EQ(direct->GetBearing().GetValue(), 90.0);
    EXPECT_DOUBLE_EQ(observed->GetDistance().GetMetres(), 2.0);
}

// ---- Route computations that stand on the searches

TEST_F(LineSearch, ClosedRouteWithoutMisclosureClosesAt270) {
    Line("A", "B", 90.0, 100.0);
    RouteComputation route(kRouteDirectLine);
    // The route goes out along A-B and back along the same line, so it ends exactly where it
    // began. A closing line of no length has no direction of its own; 270 is the expected bearing.
    ASSERT_EQ(route.SetRoute("A,B,A"), 1);
    route.ComputeClosingLine();
    EXPECT_DOUBLE_EQ(route.GetHeader()->m_spareLeg->m_bearing, 270.0);
    EXPECT_DOUBLE_EQ(route.GetHeader()->m_spareLeg->m_distance, 0.0);
}

// A traverse leg A-B over a direct line; the measured straight chain
// A-C-D-B between them gets coordinates as a coordinate connection.
TEST_F(LineSearch, LegChainsComputeTheStationsOnALeg) {
    m_workspace.SetOnLineSearch(1);
    Fixed("A", 1000.0, 1000.0);
    Fixed("B", 1000.0, 1300.0);
    Line("A", "B", 0.0, 300.0, kLineDirect);
    Line("A", "C", 0.0, 100.0);
    // Stored against the run of the chain. Turned round, 180 becomes 0 and the chain stays
    // straight.
    Line("D", "C", 180.0, 100.0);
    Line("D", "B", 0.0, 100.0);
    RouteComputation traverse(kRouteTraverse);
    ASSERT_EQ(traverse.SetRoute("A,B"), 1);
    ASSERT_EQ(traverse.Compute(), 1);
    // The order matters: the leg's coordinates are computed, then stored, and the chains on the
    // leg are worked out last. The three lines of 100 fill the 300 between A and B exactly, so C
    // falls at north 1100 and D at 1200 with nothing to distribute.
    traverse.StoreCoordinates();
    if (theWorkspace().GetOnLineSearch()) traverse.ComputeLegChains();
    double e = 0.0, n = 0.0;
    ASSERT_EQ(m_store->FindStation("C")->GetCoordinates(e, n), 1);
    EXPECT_NEAR(e, 1000.0, 1e-9);
    EXPECT_NEAR(n, 1100.0, 1e-9);
    ASSERT_EQ(m_store->FindStation("D")->GetCoordinates(e, n), 1);
    EXPECT_NEAR(n, 1200.0, 1e-9);
    EXPECT_EQ(m_store->FindStation("D")->GetStatus(), kStationComputed);
}

TEST_F(LineSearch, MeanLineByAdjustedCoordinates) {
    m_workspace.SetMeanComp(1);
    WithCoordinates("A", 0.0, 0.0, kStationFixed);
    WithCoordinates("B", 0.0, 20.0, kStationComputed);
    Fresh("C");
    ReducedLine* mean = Line("B", "A", 181.0, 19.0, kLineDirect);
    RouteComputation route(kRouteLineList);
    // With this setting the ends of the route are what counts. No lines run over C, and D was not
    // even created, yet the mean line B-A is set from the coordinates to 180 and 20.
    EXPECT_EQ(route.ComputeMeanLine("A,C,B", "A,D,B"), 1);
    EXPECT_DOUBLE_EQ(mean->GetBearing().GetValue(), 180.0);
    EXPECT_DOUBLE_EQ(mean->GetDistance().GetMetres(), 20.0);
    EXPECT_EQ(route.ComputeMeanLine("A,C", "A,C"), 0);  // C has no coordinates
}

}  // namespace
