// Importing the job's lots, traverses and connection lines into drawings as
// survey lines: each job line once per drawing, styled by what it belongs to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "compute/Block.h"
#include "compute/ConnectionLine.h"
#include "compute/Traverse.h"
#include "compute/block_job_builder.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "drawing/LotImport.h"
#include "model/Marker.h"
#include "model/Station.h"
#include "model/UnplacedLines.h"
#include "model/Location.h"
#include "compute/Lot.h"
#include "support/DrawingBuilder.h"

namespace {

// Builds a small job of lots, traverses and connection lines, imports it into one or two drawings
// and reads the resulting survey lines back. A survey line is matched to its job line by the
// absolute value of its observed-line id, because the sign only tells the direction. The order of
// imports matters: whichever import reaches a job line first in a drawing fixes its class and name
// there, and later imports must not draw it again. Tests that use m_tie or m_reversedTie have to
// call LotsTraverseAndConnections first.
class LotImport : public BlockJob {
protected:
    // The two drawings get different ids, so that tests importing the same job into both can tell
    // them apart.
    LotImport() {
        m_first.SetId(1);
        m_second.SetId(2);
    }

    // Three 20 m lots in a row (10 job lines, two of them shared), a
    // traverse along the bottom and two connection lines, one of them
    // entered against its job line.
    void LotsTraverseAndConnections() {
        // Three lots have 12 sides, of which two are shared, hence 10 job lines. The ids differ
        // from the lot numbers so that a test can see which of the two a name or a message uses.
        for (Lot* lot : Strip({1, 2, 3}, "", 1000.0, 1000.0, true))
            lot->SetId("L" + std::to_string(lot->GetLotNumber()));
        auto* traverse = new Traverse("T1");
        traverse->SetRoute("P0,P1,P2,P3");
        traverse->AddToJob();
        Fixed("X", 900.0, 900.0);
        // From X at (900, 900), 100 in x and 100 in y gives bearing 45 and a length of 141.421.
        m_tie = Line("X", "P0", 45.0, 141.421);
        Fixed("Y", 1200.0, 900.0);
        m_reversedTie = Line("P3", "Y", 135.0, 141.421);
        Connection("C1", "X,P0", 2);
        // The job line was entered from P3 to Y and the route runs from Y to P3, which is the case
        // that must give a negative id.
        Connection("C2", "Y,P3", 1);
    }

    void Connection(const std::string& id, const std::string& route, uint8_t kind) {
        auto* connection = new ConnectionLine(id);
        connection->SetRoute(route);
        connection->SetLineType(kind);
        connection->AddToJob();
    }

    // The cast drops plain lines, so the counts in the tests cover survey lines alone.
    static std::vector<SurveyLine*> SurveyLines(const GraphicContainer& drawing) {
        std::vector<SurveyLine*> out;
        for (Linear* line : InventoryOf(drawing).lines)
            if (auto* survey = dynamic_cast<SurveyLine*>(line)) out.push_back(survey);
        return out;
    }

    // Survey lines per observed-line number.
    static std::map<int32_t, int> CountByNumber(const GraphicContainer& drawing) {
        std::map<int32_t, int> counts;
        // Taking the absolute value puts a line drawn along and a line drawn against its job line
        // under the same number, so a duplicate in the other direction still shows up as 2.
        for (SurveyLine* line : SurveyLines(drawing)) ++counts[std::abs(line->GetObservedLineId())];
        return counts;
    }

    // Gives the first match, or null if the drawing does not show the job line. The job line
    // itself must not be null, as its number is read for the comparison.
    static SurveyLine* Showing(const GraphicContainer& drawing, const ReducedLine* job) {
        for (SurveyLine* line : SurveyLines(drawing))
            if (std::abs(line->GetObservedLineId()) == job->GetNumber()) return line;
        return nullptr;
    }

    std::vector<std::string> Statuses() const {
        std::vector<std::string> texts;
        // The frame records other calls too. Just the status texts with value 0 are kept, in the
        // order they were shown.
        for (const auto& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status && call.value == 0)
                texts.push_back(call.text);
        return texts;
    }

    FakeFrameService m_frame;
    PreCompGraphic m_first{"A"};
    PreCompGraphic m_second{"B"};
    // Plain pointers to the two job lines, null until LotsTraverseAndConnections has run.
    ReducedLine* m_tie = nullptr;
    ReducedLine* m_reversedTie = nullptr;
};

TEST_F(LotImport, EveryLotAndConnectionLineOnceNamedByTheFirstLotReachingIt) {
    LotsTraverseAndConnections();
    ASSERT_EQ(m_first.RetrieveLots(), kDone);

    // The size shows that no line is missing and the counts of 1 that none is doubled; neither
    // check would do alone.
    const std::map<int32_t, int> counts = CountByNumber(m_first);
    EXPECT_EQ(counts.size(), 12u);  // 10 lot lines and 2 connection lines
    for (const auto& [number, count] : counts) EXPECT_EQ(count, 1) << number;
    EXPECT_TRUE(DrawingFaults(m_first).empty());
    // P1-Q1 is shared by lots 1 and 2: lot 1 reaches it first.
    EXPECT_EQ(Showing(m_first, m_store->FindLine("P1", "Q1"))->GetName(), "L1");
    // This bottom side belongs to lot 3 alone, so it carries that lot's name.
    EXPECT_EQ(Showing(m_first, m_store->FindLine("P2", "P3"))->GetName(), "L3");
    EXPECT_EQ(Statuses(),
              (std::vector<std::string>{"Retrieving Lot 1", "Retrieving Lot 2", "Retrieving Lot 3"}));
    // The traverse is not imported with the lots.
    EXPECT_EQ(Showing(m_first, m_store->FindLine("P0", "P1"))->GetLineClass(), 13);
}

TEST_F(LotImport, ConnectionLineAgainstItsJobLineGivesANegativeId) {
    LotsTraverseAndConnections();
    m_first.RetrieveLots();
    SurveyLine* along = Showing(m_first, m_tie);
    SurveyLine* against = Showing(m_first, m_reversedTie);
    // Both pointers are used right below, so a tie that was not drawn ends the test here.
    ASSERT_TRUE(along && against);
    EXPECT_EQ(along->GetObservedLineId(), m_tie->GetNumber());
    // The number stays that of the job line and the minus sign records that the connection runs
    // from its far end.
    EXPECT_EQ(against->GetObservedLineId(), -m_reversedTie->GetNumber());
    EXPECT_EQ(along->GetTypeCode(), 50);    // kind 2
    EXPECT_EQ(against->GetTypeCode(), 52);  // any other kind
}

TEST_F(LotImport, ASecondImportIntoTheSameDrawingAddsNothing) {
    LotsTraverseAndConnections();
    m_first.RetrieveLots();
    m_first.ImportTraverse();
    const size_t lines = SurveyLines(m_first).size();
    // Finding everything already drawn still counts as done, not as a failure.
    EXPECT_EQ(m_first.RetrieveLots(), kDone);
    EXPECT_EQ(m_first.ImportTraverse(), kDone);
    EXPECT_EQ(SurveyLines(m_first).size(), lines);
    EXPECT_TRUE(DrawingFaults(m_first).empty());
}

TEST_F(LotImport, ImportingAgainAfterAnotherDrawingDuplicatesNothing) {
    LotsTraverseAndConnections();
    m_first.RetrieveLots();
    // Taken before the second drawing is filled, to compare both drawings with it later.
    const std::map<int32_t, int> before = CountByNumber(m_first);
    // The other drawing takes every job line's stamp.
    m_second.RetrieveLots();
    EXPECT_EQ(CountByNumber(m_second), before);
    // The stamps now belong to the other drawing, so they cannot tell this one what it already
    // shows. It has to recognise its own lines in another way, or each would come a second time.
    m_first.RetrieveLots();
    EXPECT_EQ(CountByNumber(m_first), before);
    EXPECT_TRUE(DrawingFaults(m_first).empty());
    EXPECT_TRUE(DrawingFaults(m_second).empty());
}

TEST_F(LotImport, LinesSharedWithAnotherDrawingAreDrawnOnceInEach) {
    LotsTraverseAndConnections();
    // The second drawing shows only the traverse first; its lines are lot
    // lines too.
    m_second.ImportTraverse();
    // The second drawing begins with the three traverse lines and gets the other nine from the
    // lots, while the first gets all twelve from the lots and none from the traverse. Both must
    // end with the same set.
    m_first.RetrieveLots();
    m_second.RetrieveLots();
    m_first.ImportTraverse();
    for (const GraphicContainer* drawing : {&m_first, &m_second}) {
        const std::map<int32_t, int> counts = CountByNumber(*drawing);
        EXPECT_EQ(counts.size(), 12u) << drawing->GetName();
        for (const auto& [number, count] : counts) EXPECT_EQ(count, 1) << number;
    }
    // In the second drawing the traverse reached the bottom lines first.
    EXPECT_EQ(Showing(m_second, m_store->FindLine("P0", "P1"))->GetLineClass(), 5);
    // The same job line has class 5 in one drawing and 13 in the other, so the look belongs to the
    // drawn line and not to the job line.
    EXPECT_EQ(Showing(m_first, m_store->FindLine("P0", "P1"))->GetLineClass(), 13);
}

// Each station of the drawn lines gets one point of its mark (1 for a
// station without one), so that point picks find the corners: a second
// import, and a corner shared by lots, a traverse and a tie, add none.
TEST_F(LotImport, EveryStationOfTheDrawnLinesGetsOnePointOfItsMark) {
    LotsTraverseAndConnections();
    // One corner gets a mark of its own, so that the marked and the unmarked case are both
    // covered. P1 is also shared by two lots and the traverse.
    m_store->FindStation("P1")->SetMarkerText("BKB", "", "");
    const uint8_t marked = m_store->FindStation("P1")->GetMarker()->GetCode();
    ASSERT_NE(marked, 0);
    ASSERT_EQ(m_first.RetrieveLots(), kDone);
    ASSERT_EQ(m_first.ImportTraverse(), kDone);
    // Keyed by position, with a list of type codes for each: two points on the same corner would
    // give a list of two and fail the comparison below.
    std::map<std::pair<double, double>, std::vector<uint8_t>> points;
    for (const auto& [key, cell] : m_first.GetCells())
        cell->Points().ForEach([&](Discrete* point) {
            double x = 0, y = 0;
            point->GetLocation(x, y);
            points[{x, y}].push_back(point->GetTypeCode());
            return true;
        });
    // Collected from the ends of the drawn lines, so a shared corner counts once. Here that gives
    // ten stations: P0 to P3, Q0 to Q3, X and Y.
    std::map<std::string, const Station*> stations;
    for (SurveyLine* line : SurveyLines(m_first)) {
        const ReducedLine* job = line->GetObservedLine();
        ASSERT_NE(job, nullptr);
        stations[job->GetFromName()] = job->GetFromStation();
        stations[job->GetToName()] = job->GetToStation();
    }
    // Equal sizes rule out points at places where no station lies; the loop then checks each
    // station's own point.
    EXPECT_EQ(points.size(), stations.size());
    for (const auto& [name, station] : stations) {
        double x = 0, y = 0;
        ASSERT_EQ(station->GetCoordinates(x, y), 1) << name;
        // The lookup is exact, which means a point must be placed at the station's coordinates
        // without rounding.
        const auto found = points.find({x, y});
        ASSERT_NE(found, points.end()) << name;
        const uint8_t expected = name == "P1" ? marked : 1;
        EXPECT_EQ(found->second, std::vector<uint8_t>{expected}) << name;
        // What a pick at the corner finds.
        Location* at = nullptr;
        // The call could also create a point, so kFound is what proves that one was already there.
        EXPECT_EQ(m_first.GetOrCreatePointAt(x, y, at, 0.01), kFound) << name;
        EXPECT_NE(at, nullptr) << name;
    }
    const size_t count = InventoryOf(m_first).points.size();
    m_first.RetrieveLots();
    m_first.ImportTraverse();
    EXPECT_EQ(InventoryOf(m_first).points.size(), count);
    EXPECT_TRUE(DrawingFaults(m_first).empty());
}

// Each import reports its own message and fails, and neither leaves cells in the drawing or a
// route in the store.
TEST_F(LotImport, AJobWithoutLotsOrTraversesIsReportedAndLeavesTheDrawing) {
    EXPECT_EQ(m_first.RetrieveLots(), kFailed);
    EXPECT_EQ(m_first.ImportTraverse(), kFailed);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"No Lot Found ", "No TRAVERSE Found "}));
    EXPECT_TRUE(m_first.GetCells().empty());
    EXPECT_TRUE(m_store->GetRouteList().empty());
}

TEST_F(LotImport, TraversesShowTheirIdsAndTakeLinesNoLotHas) {
    LotsTraverseAndConnections();
    auto* spur = new Traverse("T2");
    // The line from P3 to Y is no side of a lot. Together with the three lines of T1 it makes the
    // four expected below.
    spur->SetRoute("P3,Y");
    spur->AddToJob();
    ASSERT_EQ(m_first.ImportTraverse(), kDone);
    EXPECT_EQ(SurveyLines(m_first).size(), 4u);
    // Traverses are announced by id, while lots are announced by number even when they have an id
    // such as L1.
    EXPECT_EQ(Statuses(),
              (std::vector<std::string>{"Retrieving Traverse T1", "Retrieving Traverse T2"}));
}

// Covers two steps that come before the lines are drawn: the lot gets its new id, which the lines
// then carry as their name, and the block is split so that its inner lines belong to lots.
TEST_F(LotImport, RegionTwentyOneRenamesLotsAndSplitsBlocksFirst) {
    m_workspace.SetRegionMode(kRegion21);
    Perimeter();
    // With the line from 3 to 6 this cuts the 60 by 20 rectangle into three squares of 20, one for
    // each of the lots 1 to 3.
    Line("2", "7", 0.0, 20.0);
    Line("3", "6", 0.0, 20.0);
    // Stations 1..8 of the 60 x 20 rectangle.
    const std::map<std::string, std::pair<double, double>> at = {
        {"1", {1000, 1000}}, {"2", {1020, 1000}}, {"3", {1040, 1000}}, {"4", {1060, 1000}},
        {"5", {1060, 1020}}, {"6", {1040, 1020}}, {"7", {1020, 1020}}, {"8", {1000, 1020}}};
    for (const auto& [name, xy] : at) Fixed(name, xy.first, xy.second);
    SquareLot(5, "S", 2000.0, 2000.0, 20.0);
    Fixed("S2", 2020.0, 2000.0);
    Fixed("S3", 2020.0, 2020.0);
    Fixed("S4", 2000.0, 2020.0);
    MakeBlock("B1", "1-3");
    ASSERT_EQ(m_first.RetrieveLots(), kDone);
    EXPECT_EQ(m_store->FindLot(5)->GetId(), "5L");
    EXPECT_EQ(Showing(m_first, m_store->FindLine("S1", "S2"))->GetName(), "5L");
    // The block's lots were formed before the import: the dividing lines
    // are drawn.
    EXPECT_NE(m_store->FindLot(2), nullptr);
    EXPECT_NE(Showing(m_first, m_store->FindLine("2", "7")), nullptr);
    EXPECT_NE(Showing(m_first, m_store->FindLine("3", "6")), nullptr);
    // The three lots of the block have 10 lines, as a strip of three always does, and the separate
    // square adds 4.
    EXPECT_EQ(SurveyLines(m_first).size(), 14u);
    EXPECT_TRUE(DrawingFaults(m_first).empty());
}

// ---- The look of a survey line --------------------------------------------------------

struct StyleCase {
    const char* name;
    int what;  // 0 lot, 1 traverse, 2 connection
    int16_t region;
    uint8_t kind;  // job-line kind of a lot line, connection kind
    // The four expected values from here on are compared with the drawn line as they stand.
    uint8_t lineClass;
    uint8_t type;
    uint8_t colour;
    const char* lineName;
};

// Inherits the job and the drawings from LotImport and takes one row of the table for each run.
class SurveyLineStyles : public LotImport, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(SurveyLineStyles, ClassTypeColourAndName) {
    const StyleCase& c = GetParam();
    m_workspace.SetRegionMode(c.region);
    Fixed("A1", 1000.0, 1000.0);
    Fixed("A2", 1010.0, 1000.0);
    // In the other two cases the row's kind is not a job-line kind, so the job line is then made
    // as an observed one.
    ReducedLine* job = Line("A1", "A2", 90.0, 10.0, c.what == 0 ? c.kind : static_cast<int>(kLineObserved));
    // The value of what picks one of the three calls, so a single survey line is expected.
    if (c.what == 0) m_first.AddLotSurveyLine(*job, "12");
    if (c.what == 1) m_first.AddTraverseSurveyLine(*job);
    if (c.what == 2) m_first.AddConnectionSurveyLine(*job, c.kind);
    const std::vector<SurveyLine*> lines = SurveyLines(m_first);
    // Stops here if nothing was drawn, since the checks below read the first element.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->GetLineClass(), c.lineClass);
    EXPECT_EQ(lines[0]->GetTypeCode(), c.type);
    EXPECT_EQ(lines[0]->GetColor(), c.colour);
    EXPECT_EQ(lines[0]->GetName(), c.lineName);
    EXPECT_EQ(lines[0]->GetObservedLineId(), job->GetNumber());
}

// For lots the job-line kind sets the class: 9 for a direct line, 13 for the others here. For
// traverses the region sets the type, 50 in region 21 and 52 otherwise, and region 23 changes the
// colour to 3. For connections the kind decides, with 2 giving type 50. The case names become test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, SurveyLineStyles,
    ::testing::Values(StyleCase{"LotDirectLine", 0, kRegion23, kLineDirect, 9, 50, 3, "12"},
                      StyleCase{"LotObservedLine", 0, kRegion23, kLineObserved, 13, 50, 3, "12"},
                      StyleCase{"LotLineRegion21", 0, kRegion21, kLinePO, 13, 50, 3, "12"},
                      StyleCase{"TraverseRegion21", 1, kRegion21, 0, 5, 50, 1, ""},
                      StyleCase{"TraverseRegion22", 1, kRegion22, 0, 5, 52, 1, ""},
                      StyleCase{"TraverseRegion23", 1, kRegion23, 0, 5, 52, 3, ""},
                      StyleCase{"ConnectionKind2", 2, kRegion23, 2, 10, 50, 2, ""},
                      StyleCase{"ConnectionKind1", 2, kRegion21, 1, 10, 52, 2, ""},
                      StyleCase{"ConnectionKind0", 2, kRegion22, 0, 10, 52, 2, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The drawing window's import commands --------------------------------------------------

struct ImportLotCase {
    int16_t region;
    size_t lines;  // the traverse line no lot has comes in regions 21 and 22
    // Expected class of the line from P0 to P1, which lots and traverse share; 13 means the lot
    // drew it.
    uint8_t bottomClass;
};

class ImportLotByRegion : public LotImport, public ::testing::WithParamInterface<ImportLotCase> {};

TEST_P(ImportLotByRegion, TraversesComeWithTheLotsInRegionsTwentyOneAndTwentyTwo) {
    const ImportLotCase& c = GetParam();
    m_workspace.SetRegionMode(c.region);
    LotsTraverseAndConnections();
    Fixed("Z", 1300.0, 900.0);
    // From Y at (1200, 900) to Z at (1300, 900), so neither a lot nor a connection reaches this
    // line. It appears only if the command also imports traverses.
    Line("Y", "Z", 90.0, 100.0);
    auto* spur = new Traverse("T2");
    spur->SetRoute("Y,Z");
    spur->AddToJob();
    ImportLotCommand command(m_first);
    EXPECT_EQ(RunCadCommand(command), kDone);
    EXPECT_EQ(SurveyLines(m_first).size(), c.lines);
    // Lots come first, so the shared bottom lines stay lot lines.
    EXPECT_EQ(Showing(m_first, m_store->FindLine("P0", "P1"))->GetLineClass(), c.bottomClass);
    const std::vector<std::string> statuses = Statuses();
    // The status text shows whether the traverse import ran at all, which the line count alone
    // would not reveal for T1, as its lines are lot lines too.
    const bool traverses =
        std::find(statuses.begin(), statuses.end(), "Retrieving Traverse T1") != statuses.end();
    EXPECT_EQ(traverses, c.region != kRegion23);
}

// Regions 21 and 22 expect the 12 lines of lots and connections plus Y-Z, region 23 expects the 12
// alone.
INSTANTIATE_TEST_SUITE_P(Regions, ImportLotByRegion,
                         ::testing::Values(ImportLotCase{kRegion21, 13, 13},
                                           ImportLotCase{kRegion22, 13, 13},
                                           ImportLotCase{kRegion23, 12, 13}));

// A re-survey's disturbed marks: a lot, a traverse and a connection line
// reaching stations no computation placed (13 without coordinates, 14 with
// the unset mark a reset leaves, which reads as N 0, E 0).
TEST_F(LotImport, LinesToAStationWithoutCoordinatesAreLeftOutAndNamed) {
    LotsTraverseAndConnections();
    // Station 13 gets its name from these two lines but no position, while 14 below is given the
    // unset mark explicitly. Both must be treated alike.
    Line("Q3", "13", 45.0, 2.1);
    Line("13", "Q2", 270.0, 20.0);
    Fresh("14")->SetCoordinates(kUnsetCoordinate, kUnsetCoordinate);
    Line("Y", "14", 0.0, 0.3);
    auto* lot = new Lot(4);
    // The side from Q2 to Q3 can be drawn and is already shared with lot 3; the other two sides
    // end at 13.
    lot->SetRoute("Q2,Q3,13,Q2");
    lot->AddToJob();
    auto* traverse = new Traverse("T2");
    traverse->SetRoute("P3,Y,14");
    traverse->AddToJob();
    Connection("C3", "Y,14", 2);
    // In region 21 the lot command brings the traverses as well, so one command runs both imports.
    m_workspace.SetRegionMode(kRegion21);
    ImportLotCommand command(m_first);
    EXPECT_EQ(RunCadCommand(command), kDone);
    // Checked by name through the job line, since a line to an unplaced station would have no
    // reliable end to look for in the drawing.
    for (const char* name : {"13", "14"})
        for (SurveyLine* line : SurveyLines(m_first)) {
            const ReducedLine* job = line->GetObservedLine();
            ASSERT_NE(job, nullptr);
            EXPECT_NE(job->GetFromName(), name);
            EXPECT_NE(job->GetToName(), name);
        }
    for (const Discrete* point : InventoryOf(m_first).points) {
        double x = 0, y = 0;
        ASSERT_TRUE(point->GetLocation(x, y));
        // The placed station nearest to the origin is X at (900, 900), about 1273 away. A point
        // closer than 500 would come from unset coordinates read as 0, 0.
        EXPECT_GT(std::hypot(x, y), 500.0);
    }
    std::vector<std::string> named;
    // Other messages may be shown as well, so just those about lines left out are compared.
    for (const std::string& text : m_messages.Texts())
        if (text.find("not drawn") != std::string::npos) named.push_back(text);
    // Each import collects its own list: the lots with their connections give three lines, the
    // traverse import gives Y-14 again. The second text also covers the singular wording.
    EXPECT_EQ(named,
              (std::vector<std::string>{
                  "3 lines not drawn, a station at their end has no coordinates : Q3-13, 13-Q2, Y-14",
                  "1 line not drawn, a station at its end has no coordinates : Y-14"}));
    EXPECT_TRUE(DrawingFaults(m_first).empty());
}

// A survey line already drawn whose station a later reset leaves without
// coordinates: it has no ends to draw or export, and the exports name it.
TEST_F(LotImport, ASurveyLineWhoseStationLostItsCoordinatesHasNoEnds) {
    LotsTraverseAndConnections();
    ASSERT_EQ(m_first.RetrieveLots(), kDone);
    SurveyLine* tie = Showing(m_first, m_tie);
    ASSERT_NE(tie, nullptr);
    Location* a = nullptr;
    Location* b = nullptr;
    // With both stations placed the ends are available, and the note below finds nothing to name.
    EXPECT_EQ(tie->GetEndPoints(a, b), kDone);
    UnplacedLines none;
    m_first.NoteUnplacedSurveyLines(none);
    EXPECT_TRUE(none.Empty());

    // The line is already drawn when its station loses the position. The next call fails, so the
    // ends follow the station's present state and not the one at import.
    m_store->FindStation("X")->SetCoordinates(kUnsetCoordinate, kUnsetCoordinate);
    EXPECT_EQ(tie->GetEndPoints(a, b), kFailed);
    UnplacedLines unplaced;
    m_first.NoteUnplacedSurveyLines(unplaced);
    // The word passed in completes the sentence, so exports and drawing share one wording.
    EXPECT_EQ(unplaced.Text("exported"),
              "1 line not exported, a station at its end has no coordinates : X-P0");
}

TEST_F(LotImport, ImportTraverseCommandBringsTheTraversesAlone) {
    LotsTraverseAndConnections();
    ImportTraverseCommand command(m_first);
    EXPECT_EQ(RunCadCommand(command), kDone);
    // T1 runs over P0, P1, P2 and P3, which makes three lines. A higher count would mean that lots
    // or connections came along.
    EXPECT_EQ(SurveyLines(m_first).size(), 3u);
    for (SurveyLine* line : SurveyLines(m_first)) EXPECT_EQ(line->GetLineClass(), 5);
}

}  // namespace
