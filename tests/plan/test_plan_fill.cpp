// Filling a plan: the lot list and its text, the lots' lines and the
// connection lines drawn from the job, the clipped copy of a drawing, the
// field diagram and the plan made from a sheet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "compute/lot_job_builder.h"
#include "drawing/ContainerFactory.h"
#include "drawing/Discrete.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "drawing/PlanRect.h"
#include "model/Attribute.h"
#include "model/Location.h"
#include "model/Marker.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "plan/ClipRect.h"
#include "plan/GraphicText.h"
#include "plan/Plan.h"
#include "plan/PlanFromSheet.h"
#include "plan/PlanTypes.h"
#include "platform/Codes.h"
#include "platform/Fakes.h"
#include "support/DrawingBuilder.h"
#include "support/RecordingOutputDevice.h"
#include "support/ScriptedDrawingView.h"

namespace {

// Tests compare the size of this list with expected line counts, so a line running through several
// grid cells has to appear here once, not once per cell.
std::vector<Linear*> FillLines(const GraphicContainer& drawing) {
    return InventoryOf(drawing).lines;
}
std::vector<GraphicText*> FillTexts(const GraphicContainer& drawing) {
    return InventoryOf(drawing).texts;
}

// The point of the drawing at exactly (x, y); null when none.
const Discrete* FillPointAt(const GraphicContainer& drawing, double x, double y) {
    // The key selects the grid cell that covers (x, y), and a drawing with nothing there may have
    // no such cell. The tolerance of 0.0 asks for equal coordinates, so a point a rounding error
    // away counts as absent. Null also comes back when the location found carries a feature that
    // is not a Discrete.
    const GridCode* cell = drawing.FindCell(GridCode::KeyOf(x, y));
    Location* found = nullptr;
    if (!cell || cell->FindPointNear(x, y, found, 0.0) != kFound) return nullptr;
    return dynamic_cast<const Discrete*>(found->GetPointFeature());
}

// The ends come back through references because ASSERT_EQ can only stand in a function returning
// void. A failed assertion leaves this helper alone; the calling test goes on. The order is the
// line's own, first end then second, and several tests depend on it.
void FillEnds(const Linear& line, double& x1, double& y1, double& x2, double& y2) {
    Location* a = nullptr;
    Location* b = nullptr;
    ASSERT_EQ(line.GetEndPoints(a, b), 1);
    a->GetXY(x1, y1);
    b->GetXY(x2, y2);
}

// Joins the job built by LotJob to a plan shown in a scripted view. Tests add stations, lines and
// lots to m_store, let m_plan draw from them, then read the result back through FillLines,
// FillTexts and FillPointAt.
class PlanFillTest : public LotJob {
protected:
    PlanFillTest() {
        // Drawing reaches a device that takes pens.
        m_previousDevice = SetOutputDevice(std::make_unique<RecordingOutputDevice>());
        m_view.ShowDrawing(&m_plan);
        // The id and the plan number come back in the checks: 7 as the container id of new lines
        // and as the draw stamp of job lines, "118" as the text written to lots and their lines.
        m_plan.SetId(7);
        m_plan.SetPlanNumber("118");
        m_plan.SetPlanType(kPlanFormatA);
        m_plan.SetScale(1000);
        // The lots of TwoLots, x 1000 to 1040 and y 1000 to 1020, lie well inside this sheet,
        // while a station at x 1500 lies outside. The connection line test uses both cases.
        m_plan.SetSheetRect(MapRegion(900, 900, 1300, 1200));
        // Exact places only: the job's station snap is not under test.
        m_view.SnapToStationsOf(*m_store, 1e-6);
    }
    // Lots 1 and 2 side by side (20 m squares from (1000, 1000)), sharing
    // the line P1-Q1; every station has coordinates.
    void TwoLots() { Strip({1, 2}, "", 1000.0, 1000.0, true); }
    // The route is the two station ids joined by a comma. No ReducedLine is made here: the test
    // adds one itself, in either direction, or leaves it out to see what the plan does without it.
    void Connection(const std::string& id, const std::string& from, const std::string& to) {
        auto* connection = new ConnectionLine(id);
        connection->SetRoute(from + "," + to);
        connection->AddToJob();
    }
    // How often each job line is shown, by observed-line number.
    std::map<int32_t, int> JobLineCounts() const {
        // Lines with observed id 0, such as the frame and the north arrow, show no job line and
        // are left out. The sign of the id is dropped, so a job line drawn once as 5 and once as
        // -5 gives a count of 2 under 5.
        std::map<int32_t, int> counts;
        for (const Linear* line : FillLines(m_plan))
            if (line->GetObservedLineId() != 0) ++counts[std::abs(line->GetObservedLineId())];
        return counts;
    }
    int32_t NumberOf(const std::string& from, const std::string& to) const {
        const ReducedLine* line = m_store->FindLine(from, to);
        // The 0 for a missing line is also the id carried by frame and arrow lines. A pair of
        // stations with no job line therefore must not be passed on to ShowingJobLine on a plan
        // that has a frame, as a frame line would match.
        return line ? line->GetNumber() : 0;
    }
    const Linear* ShowingJobLine(int32_t number) const {
        for (const Linear* line : FillLines(m_plan))
            if (std::abs(line->GetObservedLineId()) == number) return line;
        return nullptr;
    }
    void ExpectSound(const GraphicContainer& drawing) {
        const std::vector<std::string> faults = DrawingFaults(drawing);
        // The streamed message is evaluated when the expectation fails, and then the list has a
        // first element. With no faults front() is not reached.
        EXPECT_TRUE(faults.empty()) << faults.front();
    }

    std::unique_ptr<OutputDevice> m_previousDevice;
    ScriptedDrawingView m_view;
    PreCompPlan m_plan{"CP1"};
};

// ---- Lot list -------------------------------------------------------------------

TEST_F(PlanFillTest, LotListTextKeepsOrderRunsAndRepeats) {
    // Numbers going up by one are joined with a dash, even when there are just two: 7, 8 gives
    // "7-8". Any other step starts a new item, so 3, 2 stays "3,2", and in 5, 6, 6 the repeat ends
    // the run and gives "5-6,6". The list is neither sorted nor freed of repeats. Negative numbers
    // join the same way: -2, -1, 0 gives "-2-0".
    struct Case {
        std::vector<int32_t> numbers;
        std::string text;
    };
    const Case cases[] = {
        {{1, 2, 3, 5, 7, 8}, "1-3,5,7-8"},
        {{1, 3}, "1,3"},
        {{3, 2}, "3,2"},
        {{5, 6, 6}, "5-6,6"},
        {{7}, "7"},
        {{7, 1, 2, 3}, "7,1-3"},
        {{-2, -1, 0}, "-2-0"},
    };
    for (const Case& c : cases) {
        m_plan.SetLotNumbers(c.numbers);
        // The preset word shows that the text is replaced, not appended to.
        std::string text = "old";
        m_plan.GetLotList(text);
        EXPECT_EQ(text, c.text);
    }
    m_plan.SetLotNumbers({});
    // An empty list writes nothing, so a caller keeps whatever the string held before. Callers
    // that need an empty result must clear the string first.
    std::string untouched = "left";
    m_plan.GetLotList(untouched);
    EXPECT_EQ(untouched, "left");
}

TEST_F(PlanFillTest, LotListTextReadBackAsWritten) {
    // Each text is already in the form GetLotList writes, so reading and writing must give it back
    // unchanged. A text such as "1,2,3" would come back as "1-3".
    for (const std::string text : {"1-3,7", "7,1-3", "5-6,6", "12,15-18"}) {
        ASSERT_EQ(m_plan.SetLotList(text), 1) << text;
        std::string back;
        m_plan.GetLotList(back);
        EXPECT_EQ(back, text);
    }
    ASSERT_EQ(m_plan.SetLotList("5-6,6"), 1);
    EXPECT_EQ(m_plan.GetLotNumbers(), (std::vector<int32_t>{5, 6, 6}));
}

TEST_F(PlanFillTest, LotListRefusedOrSkipped) {
    // Lot 4 is put in beforehand so that an empty list afterwards proves the refusal cleared it. A
    // refused text does not leave the earlier list in place.
    m_plan.SetLotNumbers({4});
    EXPECT_EQ(m_plan.SetLotList(""), 0);
    EXPECT_TRUE(m_plan.GetLotNumbers().empty());
    m_plan.SetLotNumbers({4});
    for (const std::string text : {"1,-3", "1-200000"}) {
        m_plan.SetLotNumbers({4});
        EXPECT_EQ(m_plan.SetLotList(text), 0) << text;
        EXPECT_TRUE(m_plan.GetLotNumbers().empty());
    }
    // Items are read as C reads a number.
    ASSERT_EQ(m_plan.SetLotList("3-,7x"), 1);
    // "3-" has no number after its dash and counts as 3 alone; "7x" is read up to the x and gives
    // 7. Neither makes the list fail.
    EXPECT_EQ(m_plan.GetLotNumbers(), (std::vector<int32_t>{3, 7}));
    // A plan left out of the Varlo file takes any text and keeps no list.
    m_plan.SetSkipInVarloFile(1);
    // The same texts refused above return 1 here, because the setting is looked at before the text
    // matters. Lot 4 set beforehand must still go, so success does not mean that the plan has
    // lots.
    for (const std::string text : {"1-3", "", "1,-3"}) {
        m_plan.SetLotNumbers({4});
        EXPECT_EQ(m_plan.SetLotList(text), 1) << text;
        EXPECT_TRUE(m_plan.GetLotNumbers().empty());
    }
}

TEST_F(PlanFillTest, LotListGivesTheLotsThePlanNumber) {
    TwoLots();
    // No build call follows: setting the list is enough to write the plan number into the lots and
    // the remark of their shared line, before anything is drawn.
    ASSERT_EQ(m_plan.SetLotList("2,1"), 1);
    EXPECT_EQ(m_store->FindLot(1)->GetPaText(), "118");
    EXPECT_EQ(m_store->FindLot(2)->GetPaText(), "118");
    EXPECT_EQ(m_store->FindLine("P1", "Q1")->GetRemark(), "118");
}

// Whatever the sheet, the lots it draws and their lines take its number:
// the approval plan, the untitled sheets, the CP formats and the field
// diagram alike.
TEST_F(PlanFillTest, LotsDrawnTakeThePlanNumberOnEverySheet) {
    TwoLots();
    for (const uint8_t type : {uint8_t{kPlanFormatA}, uint8_t{kPlanFormatAO}, uint8_t{7},
                               uint8_t{26}, uint8_t{kPlanFormatCP}, uint8_t{32}, uint8_t{37},
                               uint8_t{kPlanFixedArea}, uint8_t{kPlanFieldDiagram}}) {
        SCOPED_TRACE(int{type});
        // The lot texts and the remark are cleared in each round, so a "118" left by the previous
        // plan type cannot satisfy the checks.
        for (const int32_t number : {1, 2}) m_store->FindLot(number)->SetPaText("");
        m_store->FindLine("P1", "Q1")->SetRemark("");
        m_plan.SetPlanType(type);
        // SetLotList writes the plan number by itself, as the test before shows. The numbers are
        // set directly here so that the result speaks for BuildLotsFromList.
        m_plan.SetLotNumbers({1, 2});
        ASSERT_EQ(m_plan.BuildLotsFromList(), 1);
        for (const int32_t number : {1, 2}) EXPECT_EQ(m_store->FindLot(number)->GetPaText(), "118");
        EXPECT_EQ(m_store->FindLine("P1", "Q1")->GetRemark(), "118");
    }
}

// ---- Line features ----------------------------------------------------------------

TEST_F(PlanFillTest, LineFeatureKindsByRegion) {
    // Kind 10 gives class 10, type 52 and colour 2 in both regions. Kinds 1 and 3 share class 13
    // and type 50, and their colour depends on the region: 1 and 0 in region 21, 3 for both in
    // region 23.
    struct Case {
        int16_t region;
        uint8_t kind;
        uint8_t lineClass, type, colour;
    };
    const Case cases[] = {
        {kRegion21, 10, 10, 52, 2}, {kRegion21, 1, 13, 50, 1}, {kRegion21, 3, 13, 50, 0},
        {kRegion23, 10, 10, 52, 2}, {kRegion23, 1, 13, 50, 3}, {kRegion23, 3, 13, 50, 3},
    };
    double y = 1000.0;
    for (const Case& c : cases) {
        m_workspace.SetRegionMode(c.region);
        // The values 84 and 1 become the type codes of the points at the first and second end. The
        // points are looked up after AddLine has filed the line in the plan.
        Linear* line = m_plan.MakeLineFeature(1000, y, 1010, y, 84, 1, c.kind);
        m_plan.AddLine(line);
        EXPECT_EQ(line->GetLineClass(), c.lineClass);
        EXPECT_EQ(line->GetTypeCode(), c.type);
        EXPECT_EQ(line->GetColor(), c.colour) << c.region << " kind " << int{c.kind};
        EXPECT_EQ(line->GetFlag(), 0);
        EXPECT_EQ(line->GetContainerId(), 7);
        ASSERT_NE(FillPointAt(m_plan, 1000, y), nullptr);
        EXPECT_EQ(FillPointAt(m_plan, 1000, y)->GetTypeCode(), 84);
        EXPECT_EQ(FillPointAt(m_plan, 1010, y)->GetTypeCode(), 1);
        // Each case moves 10 m up to get new points. At a place already used, the existing point
        // would keep its type and the checks on 84 and 1 would say nothing about the new line.
        y += 10.0;
    }
    // A second line from the same place shares its point.
    m_plan.AddLine(m_plan.MakeLineFeature(1000, 1000, 1000, 1100, 5, 5, 3));
    // The added line asked for type 5 at (1000, 1000), but the point made by the first case stays
    // as it was with 84. The first line to reach a place decides its mark.
    EXPECT_EQ(FillPointAt(m_plan, 1000, 1000)->GetTypeCode(), 84);
    ExpectSound(m_plan);
}

TEST_F(PlanFillTest, JobLineFeatureBetweenItsStations) {
    // From A to B is 30 east and 40 north, which gives the length 50 and a bearing of 36 degrees
    // 52 minutes 12 seconds, written 36.5212. A has a marker and B has none, so both ways of
    // choosing the point type are seen.
    Fixed("A", 1000, 1000)->SetMarker(new Marker(84));
    Fixed("B", 1030, 1040);
    ReducedLine* job = Line("A", "B", 36.5212, 50.0, kLineObserved);
    Linear* line = m_plan.MakeJobLineFeature(*job);
    ASSERT_NE(line, nullptr);
    m_plan.AddLine(line);
    EXPECT_EQ(line->GetObservedLineId(), job->GetNumber());
    double x1, y1, x2, y2;
    FillEnds(*line, x1, y1, x2, y2);
    EXPECT_EQ(x1, 1000);
    EXPECT_EQ(y2, 1040);
    EXPECT_EQ(FillPointAt(m_plan, 1000, 1000)->GetTypeCode(), 84);
    // No mark counts as mark 1.
    EXPECT_EQ(FillPointAt(m_plan, 1030, 1040)->GetTypeCode(), 1);
    // A station without coordinates gives no line.
    Fresh("C");
    // The null result means callers must test it before AddLine. C exists as a station here; what
    // it lacks is a position.
    EXPECT_EQ(m_plan.MakeJobLineFeature(*Line("B", "C", 0.0, 10.0)), nullptr);
}

// ---- Lots ---------------------------------------------------------------------------

TEST_F(PlanFillTest, LotsDrawEachJobLineOnceNamedByLot) {
    // Two squares have eight sides, and the shared P1-Q1 leaves seven lines. Lot 1 comes first in
    // the list, so the shared side bears the name "1" and lot 2 adds its three others, P1-P2 among
    // them, under "2".
    TwoLots();
    ASSERT_EQ(m_plan.SetLotList("1-2"), 1);
    ASSERT_EQ(m_plan.BuildLotsFromList(), 1);
    const std::vector<Linear*> lines = FillLines(m_plan);
    // Seven job lines; the shared side drawn once, by the first lot.
    ASSERT_EQ(lines.size(), 7u);
    for (const auto& [number, count] : JobLineCounts()) EXPECT_EQ(count, 1) << number;
    const Linear* shared = ShowingJobLine(NumberOf("P1", "Q1"));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetName(), "1");
    EXPECT_EQ(ShowingJobLine(NumberOf("P1", "P2"))->GetName(), "2");
    for (const Linear* line : lines) {
        EXPECT_EQ(line->GetLineClass(), 13);
        EXPECT_EQ(line->GetTypeCode(), 50);
    }
    // Six corners, each one point shared by its lines.
    size_t points = 0;
    // Points are counted cell by cell, without joining equal places. A second point made at a
    // shared corner would raise the sum above six.
    for (const auto& [key, cell] : m_plan.GetCells()) points += cell->Points().Items().size();
    EXPECT_EQ(points, 6u);
    // The stamp on the job line equals the plan's id, 7, after the lots have been drawn.
    EXPECT_EQ(m_store->FindLine("P1", "Q1")->GetDrawStamp(), 7u);
    EXPECT_TRUE(m_messages.m_calls.empty()) << m_messages.m_calls.front().text;
    ExpectSound(m_plan);
}

TEST_F(PlanFillTest, MissingLotIsReportedAndPassedOver) {
    TwoLots();
    // Lot 9 is listed twice and reported twice, once for each entry. The build still returns 1 and
    // draws the four sides of lot 2, so the return value does not tell whether all lots were
    // found.
    m_plan.SetLotNumbers({9, 2, 9});
    ASSERT_EQ(m_plan.BuildLotsFromList(), 1);
    ASSERT_EQ(m_messages.m_calls.size(), 2u);
    EXPECT_EQ(m_messages.m_calls[0].text, "Lot 9 Not Found !");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_EQ(FillLines(m_plan).size(), 4u);
    EXPECT_EQ(m_store->FindLot(2)->GetPaText(), "118");
}

TEST_F(PlanFillTest, LotWhoseRouteCannotBeSetIsSkippedSilently) {
    TwoLots();
    // Lot 3 is in the job but has an empty route. Unlike a lot that is absent it brings no
    // message, and lot 1 after it is still drawn with its four sides.
    MakeLot(3, "");
    m_plan.SetLotNumbers({3, 1});
    ASSERT_EQ(m_plan.BuildLotsFromList(), 1);
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(FillLines(m_plan).size(), 4u);
}

TEST_F(PlanFillTest, ConnectionLinesThatReachThePlan) {
    TwoLots();
    Fixed("C", 1000, 950)->SetMarker(new Marker(84));  // inside, from a corner
    Fixed("D", 1500, 1000);                             // outside, from a corner
    Fixed("E", 1500, 1500);                             // both ends outside
    Fixed("F", 1600, 1600);
    Fixed("G", 1200, 1150);  // inside, but on nothing the plan shows
    Fixed("H", 1250, 1150);
    Fixed("K", 1100, 950);  // only the reverse line exists
    Line("P0", "C", 180.0, 50.0);
    Line("P2", "D", 90.0, 460.0);
    Line("E", "F", 45.0, 141.4);
    Line("G", "H", 90.0, 50.0);
    ReducedLine* reverse = Line("K", "Q2", 0.0, 70.0);
    // Three of the six reach the plan: C1 and C2, which start at lot corners, and C5, found
    // through the job line running the other way. C3 has both ends off the sheet, C4 touches no
    // point already drawn, and C6 has no job line to show.
    Connection("C1", "P0", "C");
    Connection("C2", "P2", "D");
    Connection("C3", "E", "F");
    Connection("C4", "G", "H");
    Connection("C5", "Q2", "K");
    Connection("C6", "Q0", "X");  // no line at all
    ASSERT_EQ(m_plan.SetLotsFromText("1-2"), 1);

    auto connections = [&] {
        std::map<int32_t, const Linear*> out;
        // Class 10 separates the connection lines from the lot sides of class 13 and from the
        // sheet's frame. The key is the observed id, so the checks can ask for each job line by
        // number.
        for (const Linear* line : FillLines(m_plan))
            if (line->GetLineClass() == 10) out[line->GetObservedLineId()] = line;
        return out;
    }();
    ASSERT_EQ(connections.size(), 3u);
    for (const auto& [number, line] : connections) {
        EXPECT_EQ(line->GetTypeCode(), 52);
        EXPECT_EQ(line->GetColor(), 2);
    }
    EXPECT_TRUE(connections.count(NumberOf("P0", "C")));
    EXPECT_TRUE(connections.count(NumberOf("P2", "D")));
    EXPECT_TRUE(connections.count(reverse->GetNumber()));
    // The route runs from Q2 to K but the job holds K to Q2. The line is still shown under its own
    // positive number, and the job line reports itself as reversed.
    EXPECT_EQ(reverse->GetReversed(), 1);
    EXPECT_EQ(FillPointAt(m_plan, 1000, 950)->GetTypeCode(), 84);
    // The end outside the drawing area is unmarked.
    ASSERT_NE(FillPointAt(m_plan, 1500, 1000), nullptr);
    // The line to D is not cut at the sheet's edge: its end stays at x 1500 with type 0 in place
    // of a mark. A clipped copy of a drawing, tested further down, ends at the edge instead.
    EXPECT_EQ(FillPointAt(m_plan, 1500, 1000)->GetTypeCode(), 0);
    EXPECT_EQ(FillPointAt(m_plan, 1000, 1000)->GetTypeCode(), 1);
    EXPECT_EQ(FillPointAt(m_plan, 1200, 1150), nullptr);
    EXPECT_EQ(FillPointAt(m_plan, 1500, 1500), nullptr);
    ExpectSound(m_plan);
}

TEST_F(PlanFillTest, FrameStaysWhenTheLotListFails) {
    // The frame is drawn before the list is read, so a return of 0 does not mean an untouched
    // plan. A caller that gives up here still holds a drawing with eight lines.
    EXPECT_EQ(m_plan.SetLotsFromText(""), 0);
    // The frame's four lines and the north arrow's four.
    EXPECT_EQ(FillLines(m_plan).size(), 8u);
    TwoLots();
    PreCompPlan other("CP2");
    other.SetId(8);
    other.SetPlanType(kPlanFormatA);
    other.SetSheetRect(MapRegion(900, 900, 1300, 1200));
    m_view.ShowDrawing(&other);
    EXPECT_EQ(other.SetLotsFromText("1"), 1);
    // Eight lines of frame and arrow plus the four sides of lot 1.
    EXPECT_EQ(FillLines(other).size(), 12u);
}

// ---- Clipped copy -----------------------------------------------------------------

class ClipCopyTest : public PlanFillTest {
protected:
    // Source drawing and target plan are separate containers. SourceLine fills the first, Clip
    // hands its cells to the second, and the checks read the copies from m_plan. The clip
    // rectangle starts equal to the sheet, 0 to 100 each way; tests that need several grid cells
    // widen it.
    ClipCopyTest() {
        m_source.SetId(3);
        m_plan.SetPlanType(kPlanFormatA);
        m_plan.SetSheetRect(MapRegion(0, 0, 100, 100));
        m_rect.SetFromCorners(0, 0, 100, 100);
    }
    Linear* SourceLine(std::initializer_list<std::pair<double, double>> vertices,
                       uint8_t pointType = 7) {
        // Type 57, colour 9, class 13 and name "L" are set so that copies can be recognised and
        // compared. The point type, 7 by default, tells kept vertices from cut ends, which have 0.
        auto* line = new Linear;
        for (const auto& [x, y] : vertices) {
            Discrete* point = m_source.AddPointAt(x, y);
            point->SetTypeCode(pointType);
            line->AppendVertex(point->GetLocation());
        }
        line->SetTypeCode(57);
        line->SetColor(9);
        line->SetLineClass(13);
        line->SetName("L");
        m_source.AddLine(line);
        return line;
    }
    void Clip() {
        // The map refers to the source's cells without owning them, so m_source has to stay alive
        // during the clip. A line is reached through each cell it crosses, which is why the
        // copying has to guard against repeats.
        CellRefMap cells;
        for (const auto& [key, cell] : m_source.GetCells()) cells.emplace(key, cell.get());
        ASSERT_EQ(m_plan.ClipCellsToRect(m_rect, cells), 1);
    }

    GraphicContainer m_source{"drawing"};
    ClipRect m_rect;
};

TEST_F(ClipCopyTest, LineInThreeCellsCopiedOnce) {
    m_rect.SetFromCorners(0, 0, 3000, 1000);
    SourceLine({{500, 500}, {1500, 500}, {2500, 500}});
    Linear* plain = SourceLine({{100, 100}, {2100, 200}});
    // Its draw stamp equal to the plan's id by chance (a drawing pass of
    // that number): copied all the same.
    plain->SetDrawStamp(m_plan.GetId());
    Clip();
    // The polyline with three vertices gives two pieces and the plain line gives one. Copying once
    // per cell would give more.
    EXPECT_EQ(FillLines(m_plan).size(), 3u);
    EXPECT_EQ(plain->GetDrawStamp(), 7u);
    ExpectSound(m_plan);
}

TEST_F(ClipCopyTest, PolylineCrossingTheFrameBecomesTwoPointPieces) {
    // Of the four segments three survive: (0, 50) to (50, 50), (50, 50) to (100, 50), and (100,
    // 80) to (50, 80). The one from (120, 50) to (120, 80) lies wholly outside and is dropped with
    // its vertices.
    SourceLine({{-20, 50}, {50, 50}, {120, 50}, {120, 80}, {50, 80}});
    Clip();
    const std::vector<Linear*> lines = FillLines(m_plan);
    ASSERT_EQ(lines.size(), 3u);
    for (const Linear* line : lines) {
        EXPECT_EQ(line->GetVertices().size(), 2u);
        EXPECT_EQ(line->GetTypeCode(), 57);
        EXPECT_EQ(line->GetColor(), 9);
        // Clipped copies carry flag 1, while lines from MakeLineFeature carry 0.
        EXPECT_EQ(line->GetFlag(), 1);
        double x1, y1, x2, y2;
        FillEnds(*line, x1, y1, x2, y2);
        for (double v : {x1, y1, x2, y2}) EXPECT_TRUE(v >= 0 && v <= 100);
    }
    // Cut ends are unmarked; kept vertices keep their type; (50, 50) is
    // one point of two pieces.
    EXPECT_EQ(FillPointAt(m_plan, 0, 50)->GetTypeCode(), 0);
    EXPECT_EQ(FillPointAt(m_plan, 100, 50)->GetTypeCode(), 0);
    EXPECT_EQ(FillPointAt(m_plan, 100, 80)->GetTypeCode(), 0);
    EXPECT_EQ(FillPointAt(m_plan, 50, 50)->GetTypeCode(), 7);
    EXPECT_EQ(FillPointAt(m_plan, 50, 50)->GetAttachedLines().size(), 2u);
    EXPECT_EQ(FillPointAt(m_plan, 120, 50), nullptr);
    ExpectSound(m_plan);
}

TEST_F(ClipCopyTest, SurveyLineClippedWithItsMarksAndNumberedByPlanType) {
    Fixed("A", 50, 20)->SetMarker(new Marker(84));
    Fixed("B", 150, 20)->SetMarker(new Marker(84));
    ReducedLine* job = Line("A", "B", 90.0, 100.0);
    auto* line = new SurveyLine;
    // No vertices are appended here, as the ends come from the stations of the job line. A at x 50
    // lies inside the rectangle and keeps its mark 84; B at x 150 lies outside, so the copy ends
    // unmarked at x 100.
    line->BindObservedLine(job);
    line->SetLineClass(5);
    line->SetName("S");
    m_source.AddSurveyLine(line);
    struct Case {
        uint8_t type;
        bool numbered;
    };
    // Clipping writes the plan number into the job line's remark for some plan types and leaves it
    // empty for types 7 and 32. This differs from BuildLotsFromList, which numbers the lines of
    // its lots on those two types as well.
    for (const Case c : {Case{kPlanFormatA, true}, Case{kPlanFormatTL, true}, Case{7, false},
                         Case{kPlanFixedArea, true}, Case{32, false}}) {
        // Cleared so that "55" from an earlier round cannot hide a type that does not write it.
        job->SetRemark("");
        PreCompPlan plan("P");
        plan.SetId(static_cast<uint16_t>(20 + c.type));
        plan.SetPlanNumber("55");
        plan.SetPlanType(c.type);
        CellRefMap cells;
        for (const auto& [key, cell] : m_source.GetCells()) cells.emplace(key, cell.get());
        m_view.ShowDrawing(&plan);
        ASSERT_EQ(plan.ClipCellsToRect(m_rect, cells), 1);
        const std::vector<Linear*> lines = FillLines(plan);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->GetName(), "S");
        EXPECT_EQ(lines[0]->GetLineClass(), 5);
        EXPECT_EQ(lines[0]->GetObservedLineId(), job->GetNumber());
        EXPECT_EQ(lines[0]->GetFlag(), 1);
        EXPECT_EQ(FillPointAt(plan, 50, 20)->GetTypeCode(), 84);
        EXPECT_EQ(FillPointAt(plan, 100, 20)->GetTypeCode(), 0);
        EXPECT_EQ(job->GetRemark(), c.numbered ? "55" : "") << int{c.type};
    }
    // The plans of the loop are gone by now, so the view goes back to the fixture's plan, which is
    // still alive.
    m_view.ShowDrawing(&m_plan);
}

TEST_F(ClipCopyTest, ColoursAndWidthsByRegion) {
    Fixed("A", 10, 10);
    Fixed("B", 90, 10);
    Fixed("C", 10, 90);
    ReducedLine* measured = Line("A", "B", 90.0, 80.0, kLineObserved);
    ReducedLine* other = Line("A", "C", 0.0, 80.0, kLinePO);
    auto add = [&](ReducedLine* job, uint8_t lineClass) {
        auto* line = new SurveyLine;
        line->BindObservedLine(job);
        line->SetLineClass(lineClass);
        // The source colour is 9 for all three lines, so a 9 in the table below means the colour
        // was copied unchanged. Region 21 replaces it according to the job line: 1 for the
        // measured one, 0 for the other, 3 where there is none.
        line->SetColor(9);
        m_source.AddSurveyLine(line);
    };
    add(measured, 5);
    add(other, 13);
    SourceLine({{20, 50}, {80, 50}});  // no job line, class 13
    struct Case {
        int16_t region;
        uint8_t measuredColour, otherColour, plainColour;
        int16_t measuredWidth, otherWidth, plainWidth;
    };
    for (const Case c : {Case{kRegion21, 1, 0, 3, 2, 3, 3}, Case{kRegion22, 9, 9, 9, 3, 2, 2},
                         Case{kRegion23, 9, 9, 9, 3, 3, 3}}) {
        m_workspace.SetRegionMode(c.region);
        PreCompPlan plan("P");
        plan.SetId(40);
        m_view.ShowDrawing(&plan);
        CellRefMap cells;
        for (const auto& [key, cell] : m_source.GetCells()) cells.emplace(key, cell.get());
        ASSERT_EQ(plan.ClipCellsToRect(m_rect, cells), 1);
        std::map<int32_t, const Linear*> byJob;
        // The plain line has no job line and lands under key 0. All three lines lie inside the
        // rectangle, so none is cut and three entries are expected.
        for (const Linear* line : FillLines(plan)) byJob[line->GetObservedLineId()] = line;
        ASSERT_EQ(byJob.size(), 3u);
        EXPECT_EQ(byJob[measured->GetNumber()]->GetColor(), c.measuredColour) << c.region;
        EXPECT_EQ(byJob[other->GetNumber()]->GetColor(), c.otherColour) << c.region;
        EXPECT_EQ(byJob[0]->GetColor(), c.plainColour) << c.region;
        EXPECT_EQ(byJob[measured->GetNumber()]->GetWidth(), c.measuredWidth) << c.region;
        EXPECT_EQ(byJob[other->GetNumber()]->GetWidth(), c.otherWidth) << c.region;
        EXPECT_EQ(byJob[0]->GetWidth(), c.plainWidth) << c.region;
    }
    m_view.ShowDrawing(&m_plan);
}

TEST_F(ClipCopyTest, TextsCopiedOnceWhenTheirPositionLiesInside) {
    m_rect.SetFromCorners(0, 0, 2000, 1000);
    m_source.AddTextAt("IN", 500, 500, 0.0, 2.5f);
    m_source.AddTextAt("EDGE", 999.5, 500, 0.0, 2.5f);  // box over two cells
    m_source.AddTextAt("OUT", 2500, 500, 0.0, 2.5f);
    Clip();
    // A multiset keeps repeats, so a second copy of "EDGE", reached through its other cell, would
    // make the comparison fail. A plain set would hide it.
    std::multiset<std::string> shown;
    for (const GraphicText* text : FillTexts(m_plan)) {
        std::string s;
        text->GetText(s);
        shown.insert(s);
    }
    EXPECT_EQ(shown, (std::multiset<std::string>{"EDGE", "IN"}));
    ExpectSound(m_plan);
}

TEST_F(ClipCopyTest, DrawingClippedIntoTheSheetAfterItsFrame) {
    SourceLine({{50, 50}, {150, 50}});
    SourceLine({{500, 500}, {600, 500}});
    m_source.AddTextAt("T", 40, 40, 0.0, 2.5f);
    // The clip follows the plan's own sheet rectangle, not m_rect. The line from x 500 to 600
    // falls outside and leaves nothing; the first is cut at x 100; the text at (40, 40) is kept.
    ASSERT_EQ(m_plan.ClipDrawingIntoSheet(m_source.GetCells()), 1);
    // Frame and north arrow, then one clipped line.
    const std::vector<Linear*> lines = FillLines(m_plan);
    ASSERT_EQ(lines.size(), 9u);
    const auto clipped = std::find_if(lines.begin(), lines.end(),
                                      [](const Linear* l) { return l->GetName() == "L"; });
    ASSERT_NE(clipped, lines.end());
    double x1, y1, x2, y2;
    FillEnds(**clipped, x1, y1, x2, y2);
    EXPECT_EQ(x2, 100);
    EXPECT_EQ(FillTexts(m_plan).size(), 1u);
    ExpectSound(m_plan);
}

// ---- Field diagram ------------------------------------------------------------------

class FieldDiagramTest : public PlanFillTest {
protected:
    FieldDiagramTest() {
        m_plan.SetPlanType(kPlanFieldDiagram);
        m_plan.SetStampKind(0);
        // The sheet measures 594 by 420, the size of A2 in millimetres, as one metre on the ground
        // is one millimetre on paper at scale 1000. The positions of the frame and arrow checked
        // below follow from these corners.
        m_plan.SetSheetRect(MapRegion(800, 800, 1394, 1220));
    }
    std::vector<std::string> StatusTexts() const {
        std::vector<std::string> out;
        for (const RecordedFrameCall& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status) out.push_back(call.text);
        return out;
    }

    FakeFrameService m_frame;
};

TEST_F(FieldDiagramTest, JobWithoutLotsGivesNothing) {
    Fixed("A", 1000, 1000);
    // Here a failure leaves the plan empty, without even a frame, unlike SetLotsFromText with an
    // empty list.
    EXPECT_EQ(m_plan.RetrievePlanLots(), 0);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"No Lot Found "}));
    EXPECT_TRUE(FillLines(m_plan).empty());
}

TEST_F(FieldDiagramTest, LotsConnectionsAndMeasuredLinesEachOnce) {
    TwoLots();
    Fixed("C", 1000, 950);
    Fixed("T1", 1100, 1100);
    Fixed("T2", 1150, 1100);
    Line("P0", "C", 180.0, 50.0, kLinePO);
    ReducedLine* traverse = Line("T1", "T2", 90.0, 50.0, kLineObserved);
    Line("T2", "P2", 180.0, 100.0, kLinePO);  // neither lot, nor measured
    Connection("C1", "P0", "C");
    for (int32_t number : {1, 2}) m_store->FindLot(number)->SetArea(400.0);
    ASSERT_EQ(m_plan.RetrievePlanLots(), 1);
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"Retrieving Lot 1", "Retrieving Lot 2"}));

    // Every job line drawn once: the lots' measured boundaries too.
    const std::map<int32_t, int> counts = JobLineCounts();
    // Seven lot sides, the connection line P0-C and the measured line T1-T2 make nine. T2-P2
    // belongs to neither group and stays out, although both its stations appear.
    EXPECT_EQ(counts.size(), 9u);
    for (const auto& [number, count] : counts) EXPECT_EQ(count, 1) << number;
    EXPECT_EQ(counts.count(NumberOf("T2", "P2")), 0u);
    const Linear* shared = ShowingJobLine(NumberOf("P1", "Q1"));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetTypeCode(), 50);
    // On the field diagram this lot side has class 5, where a plan of format A gives it class 13.
    // The type stays 50, which separates it from the measured line T1-T2, also class 5 but type
    // 52.
    EXPECT_EQ(shared->GetLineClass(), 5);
    const Linear* connection = ShowingJobLine(NumberOf("P0", "C"));
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->GetLineClass(), 10);
    EXPECT_EQ(connection->GetTypeCode(), 52);
    const Linear* measured = ShowingJobLine(traverse->GetNumber());
    ASSERT_NE(measured, nullptr);
    EXPECT_EQ(measured->GetLineClass(), 5);
    EXPECT_EQ(measured->GetTypeCode(), 52);

    // Station ids, line labels and lot labels; the short title block.
    std::set<std::string> shown;
    size_t lengths = 0, lotTexts = 0, furniture = 0;
    for (const GraphicText* text : FillTexts(m_plan)) {
        std::string s;
        text->GetText(s);
        shown.insert(s);
        // The value 255 stands for a text without an attribute, so it is counted as neither a
        // length nor a lot number.
        const uint8_t kind = text->GetAttribute() ? text->GetAttribute()->GetType() : 255;
        lengths += kind == kAttributeLength;
        lotTexts += kind == kAttributeLotText;
        furniture += text->GetRole() == kTextSheetFurniture;
    }
    for (const std::string id : {"P0", "P1", "P2", "Q0", "Q1", "Q2", "C", "T1", "T2"})
        EXPECT_TRUE(shown.count(id)) << id;
    EXPECT_GE(lengths, 8u);
    EXPECT_EQ(lotTexts, 2u);
    EXPECT_GT(furniture, 0u);

    // The north arrow at the top left and the inner frame 5 mm inside.
    auto furnitureLine = [&](double ax, double ay, double bx, double by) {
        // The ends are compared in drawn order, so a line running the other way does not match.
        // The inner frame goes clockwise from the lower left: 800 + 5 = 805, 1220 - 5 = 1215 and
        // 1394 - 5 = 1389.
        for (const Linear* line : FillLines(m_plan)) {
            if (line->GetObservedLineId() != 0) continue;
            double x1, y1, x2, y2;
            FillEnds(*line, x1, y1, x2, y2);
            if (x1 == ax && y1 == ay && x2 == bx && y2 == by) return true;
        }
        return false;
    };
    EXPECT_TRUE(furnitureLine(810, 1210, 810, 1150));
    EXPECT_TRUE(furnitureLine(805, 805, 805, 1215));
    EXPECT_TRUE(furnitureLine(805, 1215, 1389, 1215));
    EXPECT_TRUE(furnitureLine(1389, 1215, 1389, 805));
    EXPECT_TRUE(furnitureLine(1389, 805, 805, 805));
    ExpectSound(m_plan);
}

// A re-survey: disturbed marks 13 and 14 measured from P0 and P1, on no
// route. 13 has no coordinates at all; 14 holds the unset mark a coordinate
// reset leaves (which reads as N 0, E 0).
class UncomputedMarksTest : public FieldDiagramTest {
protected:
    // Both forms of a missing position are set up, since they must be treated alike. The areas are
    // given to the lots before the diagram is retrieved, and station 14 is reset after the line
    // that refers to it has been added.
    void Resurvey() {
        TwoLots();
        for (int32_t number : {1, 2}) m_store->FindLot(number)->SetArea(400.0);
        Line("P0", "13", 200.0, 2.1);
        Line("P1", "14", 160.0, 0.3);
        m_store->FindStation("14")->SetCoordinates(kUnsetCoordinate, kUnsetCoordinate);
    }
    // No line of the plan reaches near the grid's origin, and no job line
    // to 13 or 14 is shown.
    void ExpectNothingAtTheOrigin() {
        for (const Linear* line : FillLines(m_plan)) {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            FillEnds(*line, x1, y1, x2, y2);
            // The sheet starts at (800, 800), more than 1100 from the origin, so frame and lot
            // lines pass the limit of 500 with ease. A line drawn to an unset position read as
            // zero would fail it.
            EXPECT_GT(std::hypot(x1, y1), 500.0);
            EXPECT_GT(std::hypot(x2, y2), 500.0);
        }
        EXPECT_EQ(ShowingJobLine(NumberOf("P0", "13")), nullptr);
        EXPECT_EQ(ShowingJobLine(NumberOf("P1", "14")), nullptr);
    }
    static constexpr const char* kNamed =
        "2 lines not drawn, a station at their end has no coordinates : P0-13, P1-14";
};

TEST_F(UncomputedMarksTest, TheFieldDiagramDrawsNoLineToAnUncomputedMarkAndNamesThem) {
    Resurvey();
    ASSERT_EQ(m_plan.RetrievePlanLots(), 1);
    ExpectNothingAtTheOrigin();
    // Both lines are named in a single message, and the retrieval still returns 1. Lines left out
    // are a warning to the user, not a failure.
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{kNamed}));
    // The lots are drawn as before.
    EXPECT_NE(ShowingJobLine(NumberOf("P0", "P1")), nullptr);
    ExpectSound(m_plan);
}

TEST_F(UncomputedMarksTest, APlanOfTheLotsLeavesOutLotAndConnectionLinesToAnUncomputedMark) {
    Resurvey();
    // A lot boundary and a connection line that reach the uncomputed marks.
    Line("13", "P1", 20.0, 2.0);
    // The route of lot 3 gives three sides: P0-13 and 13-P1 have no place to go and are left out,
    // while P1-P0 is also a side of lot 1. With the connection P1-14 this makes the three lines
    // named, lot sides first and the connection last.
    MakeLot(3, "P0,13,P1,P0");
    Connection("C1", "P1", "14");
    m_plan.SetPlanType(kPlanFormatA);
    ASSERT_EQ(m_plan.SetLotsFromText("1-3"), 1);
    ExpectNothingAtTheOrigin();
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{
                  "3 lines not drawn, a station at their end has no coordinates : P0-13, 13-P1, P1-14"}));
    ExpectSound(m_plan);
}

TEST_F(UncomputedMarksTest, EveryJobLineOfAPlacedStationIsDrawnWithoutAWord) {
    TwoLots();
    for (int32_t number : {1, 2}) m_store->FindLot(number)->SetArea(400.0);
    // A station at exactly N 0, E 0 is a place like any other.
    Fixed("O", 0.0, 0.0);
    // P0 lies at (1000, 1000), so O is 1000 times the root of 2, about 1414.2, away on bearing
    // 225. The line must be drawn: the test for a missing position looks for the unset mark, not
    // for coordinates of zero.
    Line("P0", "O", 225.0, 1414.2);
    ASSERT_EQ(m_plan.RetrievePlanLots(), 1);
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_NE(ShowingJobLine(NumberOf("P0", "O")), nullptr);
}

// ---- Plan from a sheet ----------------------------------------------------------------

class SheetPlanTest : public PlanFillTest {
protected:
    SheetPlanTest() {
        m_sheet.SetName("CP12");
        m_sheet.SetNameCounter(1);
        m_sheet.SetFormat(kPlanFormatA);
        m_sheet.SetScale(1000);
        m_sheet.SetStampKind(3);
        m_sheet.SetRect(900, 900, 1350, 1293);
    }
    PlanRect m_sheet;
};

TEST_F(SheetPlanTest, PlanNamedAfterTheSheetWithItsSettings) {
    GraphicContainer* made = MakePlanFromSheet(m_sheet, nullptr);
    ASSERT_NE(made, nullptr);
    auto* plan = dynamic_cast<PreCompPlan*>(made);
    ASSERT_NE(plan, nullptr);
    // The plan's name joins the sheet's name and its counter, "CP12" and 1, and the counter then
    // moves on to 2. The plan number takes the sheet's name alone.
    EXPECT_EQ(plan->GetName(), "CP12_1");
    EXPECT_EQ(m_store->FindGraphicContainer("CP12_1"), plan);
    std::string number;
    plan->GetPlanNumber(number);
    EXPECT_EQ(number, "CP12");
    EXPECT_EQ(plan->GetPlanType(), kPlanFormatA);
    EXPECT_EQ(plan->GetScale(), 1000);
    EXPECT_EQ(plan->GetStampKind(), 3);
    double x1, y1, x2, y2;
    plan->GetFrameRect().GetRect(x1, y1, x2, y2);
    EXPECT_EQ(x1, 900);
    EXPECT_EQ(y2, 1293);
    EXPECT_EQ(m_sheet.GetNameCounter(), 2);

    // The name up to a first "_" that is not its first character.
    struct Case {
        std::string name;
        std::string number;
    };
    // "A_B_C" is cut at its first underscore and gives "A". "_X" would become empty that way, so
    // it is kept whole.
    for (const Case& c : {Case{"_X", "_X"}, Case{"A_B_C", "A"}, Case{"PLAIN", "PLAIN"}}) {
        PlanRect sheet;
        sheet.SetName(c.name);
        sheet.SetScale(1000);
        GraphicContainer* other = MakePlanFromSheet(sheet, nullptr);
        ASSERT_NE(other, nullptr);
        other->GetPlanNumber(number);
        EXPECT_EQ(number, c.number) << c.name;
    }
}

TEST_F(SheetPlanTest, AutoCentredSheetFilledFromItsLots) {
    TwoLots();
    m_sheet.SetAutoCentre(1);
    m_sheet.SetLotList("1-2");
    // No drawing is passed in, because an auto-centred sheet draws from its lot list.
    auto* plan = dynamic_cast<Plan*>(MakePlanFromSheet(m_sheet, nullptr));
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->GetLotNumbers(), (std::vector<int32_t>{1, 2}));
    // Frame, north arrow and the seven lot lines.
    EXPECT_EQ(FillLines(*plan).size(), 15u);
    ExpectSound(*plan);
}

TEST_F(SheetPlanTest, OtherSheetTakesTheShownDrawingClipped) {
    TwoLots();
    GraphicContainer shown("drawing");
    auto* line = new Linear;
    line->AppendVertex(shown.AddPointAt(1000, 1000)->GetLocation());
    line->AppendVertex(shown.AddPointAt(1500, 1000)->GetLocation());
    shown.AddLine(line);
    m_sheet.SetLotList("1-2");  // not auto-centred: the list is not read
    auto* plan = dynamic_cast<Plan*>(MakePlanFromSheet(m_sheet, &shown));
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->GetLotNumbers().empty());
    const std::vector<Linear*> lines = FillLines(*plan);
    // Eight lines of frame and arrow plus the one clipped line, cut at the sheet's right edge, x
    // 1350. The lots exist in the job, but none of their seven lines is drawn.
    ASSERT_EQ(lines.size(), 9u);
    ASSERT_NE(FillPointAt(*plan, 1000, 1000), nullptr);
    ASSERT_NE(FillPointAt(*plan, 1350, 1000), nullptr);
    EXPECT_EQ(FillPointAt(*plan, 1350, 1000)->GetTypeCode(), 0);
    ExpectSound(*plan);
}

}  // namespace
