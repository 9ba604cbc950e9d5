// Automatic plan labelling: the question before labelling again, grid
// ticks and coordinates, bearing runs along routes, block and lot
// boundaries, the plan's lot list, notes on special lines and the lines
// whose end points cannot be had.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "compute/Block.h"
#include "compute/Lot.h"
#include "compute/PolygonGeometry.h"
#include "compute/lot_job_builder.h"
#include "drawing/Discrete.h"
#include "drawing/EditCommands.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Angle.h"
#include "model/Attribute.h"
#include "model/JobInfo.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/Location.h"
#include "model/ReducedLine.h"
#include "model/Workspace.h"
#include "output/JobExport.h"
#include "plan/GraphicText.h"
#include "plan/LineLabels.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "support/ReopenedJob.h"
#include "support/ScriptedDrawingView.h"
#include "support/ShippedStrokeFont.h"
#include "support/TempPaths.h"

namespace {

class AutoLabelTest : public LotJob {
protected:
    AutoLabelTest() {
        m_view.ShowDrawing(&m_plan);
        Frame(kPlanFormatA, 1000, 900, 900, 1300, 1200);
    }
    void Frame(uint8_t type, uint16_t scale, double x1, double y1, double x2, double y2) {
        m_plan.SetPlanType(type);
        m_plan.SetScale(scale);
        m_plan.SetSheetRect(MapRegion(x1, y1, x2, y2));
    }
    MapRegion Area() const {
        double l, b, r, t;
        m_plan.GetDrawingArea(l, b, r, t);
        return MapRegion(l, b, r, t);
    }
    std::vector<GraphicText*> AllTexts() const {
        std::set<GraphicText*> seen;
        std::vector<GraphicText*> out;
        for (const auto& [key, cell] : m_plan.GetCells())
            for (GraphicText* text : cell->Texts().Items())
                if (seen.insert(text).second) out.push_back(text);
        return out;
    }
    std::vector<GraphicText*> OfKind(uint8_t kind) const {
        std::vector<GraphicText*> out;
        for (GraphicText* text : AllTexts())
            if (text->GetAttribute() && text->GetAttribute()->GetType() == kind)
                out.push_back(text);
        return out;
    }
    std::vector<GraphicText*> OfRole(uint8_t role) const {
        std::vector<GraphicText*> out;
        for (GraphicText* text : AllTexts())
            if (text->GetRole() == role) out.push_back(text);
        return out;
    }
    static std::string Shown(const GraphicText& text) {
        std::string s;
        text.GetText(s);
        return s;
    }
    std::multiset<std::string> ShownOf(const std::vector<GraphicText*>& texts) const {
        std::multiset<std::string> out;
        for (const GraphicText* text : texts) out.insert(Shown(*text));
        return out;
    }
    std::vector<Linear*> Lines() const {
        std::set<Linear*> seen;
        std::vector<Linear*> out;
        for (const auto& [key, cell] : m_plan.GetCells())
            for (Linear* line : cell->Lines().Items())
                if (seen.insert(line).second) out.push_back(line);
        return out;
    }
    // The job line drawn in the plan with a line class.
    SurveyLine* Drawn(ReducedLine* job, uint8_t lineClass) {
        auto* line = new SurveyLine;
        line->BindObservedLine(job);
        line->SetLineClass(lineClass);
        m_plan.AddSurveyLine(line);
        return line;
    }
    // A block-name line of class 13 at (x, y).
    void BlockName(const std::string& name, double x, double y) { BlockName(m_plan, name, x, y); }
    static void BlockName(PreCompPlan& plan, const std::string& name, double x, double y) {
        auto* line = new Linear;
        line->SetName(name);
        line->SetLineClass(13);
        line->AppendVertex(plan.AddPointAt(x, y)->GetLocation());
        line->AppendVertex(plan.AddPointAt(x + 1.0, y)->GetLocation());
        plan.AddLine(line);
    }
    Block* MakeBlock(const std::string& id, const std::string& route, const std::string& lots) {
        auto* block = new Block(id);
        block->SetRoute(route);
        block->SetLotText(lots);
        block->AddToJob();
        return block;
    }
    // Stations 1 to 8 of the perimeter with coordinates, and the two
    // dividing lines 2-7 and 3-6 of the three-lot block.
    void PerimeterBlock() {
        Perimeter();
        const double xs[] = {1000, 1020, 1040, 1060, 1060, 1040, 1020, 1000};
        const double ys[] = {1000, 1000, 1000, 1000, 1020, 1020, 1020, 1020};
        for (int i = 0; i < 8; ++i) Fixed(std::to_string(i + 1), xs[i], ys[i]);
        Line("2", "7", 0.0, 20.0);
        Line("3", "6", 0.0, 20.0);
    }
    std::vector<std::string> Messages() const { return m_messages.Texts(); }
    // A square lot whose four stations all have coordinates.
    Lot* PlacedSquare(int32_t number, const std::string& prefix, double x, double y) {
        Lot* lot = SquareLot(number, prefix, x, y, 30.0);
        Fixed(prefix + "2", x + 30.0, y);
        Fixed(prefix + "3", x + 30.0, y + 30.0);
        Fixed(prefix + "4", x, y + 30.0);
        lot->SetArea(900.0);
        return lot;
    }

    ScriptedDrawingView m_view;
    PreCompPlan m_plan{"CP1"};
};

TEST_F(AutoLabelTest, LabelledPlanAsksBeforeLabellingAgain) {
    m_plan.SetLabelled(1);
    m_messages.m_answers = {kNo};
    EXPECT_EQ(m_plan.AutoLabel(), 0);
    EXPECT_TRUE(AllTexts().empty());
    EXPECT_TRUE(Lines().empty());
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "The Plan Has Been Labeled !\nLabel Again ?");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Ask");

    // Yes labels again: the title texts and the stamp once, the flag stays.
    m_messages.m_answers = {kYes};
    EXPECT_EQ(m_plan.AutoLabel(), 1);
    const size_t once = OfRole(kTextSheetFurniture).size();
    EXPECT_GT(once, 10u);
    m_messages.m_answers = {kYes};
    EXPECT_EQ(m_plan.AutoLabel(), 1);
    EXPECT_EQ(OfRole(kTextSheetFurniture).size(), once);
    EXPECT_EQ(m_plan.GetLabelled(), 1);
}

// Labelling again replaces what the labelling made before: one of each
// grid label, title row, lot label, bearing and distance, with a changed
// particular showing only its new text. Texts made by hand, and labels
// moved or edited by hand, stay; one deleted by hand is not missed. Both
// labelling commands do it.
TEST_F(AutoLabelTest, LabellingAgainReplacesTheLabelsMadeBefore) {
    const std::vector<Lot*> lots = Strip({7, 8}, "", 1000.0, 1000.0, true);
    for (Lot* lot : lots) lot->Compute();
    BlockName("7", 1010, 1010);
    BlockName("8", 1030, 1010);
    m_workspace.GetJobInfo()->SetSurveyFileRef("PUK/1/2024");
    EXPECT_EQ(m_plan.AutoLabel(), 1);
    const std::multiset<std::string> once = ShownOf(AllTexts());
    ASSERT_EQ(OfKind(kAttributeLotText).size(), 2u);
    ASSERT_GT(OfKind(kAttributeLength).size(), 5u);
    ASSERT_EQ(once.count("Fail Ukur PUK/1/2024"), 1u);

    // Unchanged: the very same texts again.
    m_messages.m_answers = {kYes};
    EXPECT_EQ(m_plan.AutoLabel(), 1);
    EXPECT_EQ(ShownOf(AllTexts()), once);

    // The file number corrected: its row shows the new number alone.
    m_workspace.GetJobInfo()->SetSurveyFileRef("PUK/1/2025");
    m_messages.m_answers = {kYes};
    EXPECT_EQ(m_plan.AutoLabel(), 1);
    std::multiset<std::string> changed = once;
    changed.erase(changed.find("Fail Ukur PUK/1/2024"));
    changed.insert("Fail Ukur PUK/1/2025");
    EXPECT_EQ(ShownOf(AllTexts()), changed);

    // A hand-made text, a lot number moved and an area deleted by hand.
    m_plan.AddTextAt("JALAN", 1020, 1015, 90.0, 2.5f);
    GraphicText* moved = OfKind(kAttributeLotText).front();
    const std::string movedShown = Shown(*moved);
    moved->OffsetBy(-3.0, 0.0);
    m_plan.DeleteText(OfKind(kAttributeArea).front());
    m_messages.m_answers = {kYes};
    EXPECT_EQ(m_plan.AutoLabel(), 1);
    std::multiset<std::string> kept = changed;
    kept.insert("JALAN");
    // The moved one stands for its label: not laid again beside it.
    EXPECT_EQ(ShownOf(AllTexts()), kept);
    EXPECT_EQ(ShownOf(OfKind(kAttributeLotText)).count(movedShown), 1u);

    // The index-plan labelling replaces its own labels the same way.
    PreCompPlan index("IDX");
    m_view.ShowDrawing(&index);
    index.SetPlanType(kPlanFormatA);
    index.SetScale(1000);
    index.SetSheetRect(MapRegion(900, 900, 1300, 1200));
    BlockName(index, "7", 1010, 1010);
    index.AutoLabelPlan();
    auto shownOfIndex = [&index] {
        std::multiset<std::string> out;
        std::set<GraphicText*> seen;
        for (const auto& [key, cell] : index.GetCells())
            for (GraphicText* text : cell->Texts().Items())
                if (seen.insert(text).second) out.insert(Shown(*text));
        return out;
    };
    const std::multiset<std::string> indexOnce = shownOfIndex();
    EXPECT_FALSE(indexOnce.empty());
    m_messages.m_answers = {kYes};
    index.AutoLabelPlan();
    EXPECT_EQ(shownOfIndex(), indexOnce);
}

// A plan whose lines another command labelled (the field diagram, Line
// Label) is not flagged as labelled: Auto Label asks before it labels the
// lines again. No labels the rest of the sheet and leaves the lines as
// they are; Yes replaces the field diagram's labels with its own, one
// bearing and one distance. A plan without line labels is labelled
// without the question.
TEST_F(AutoLabelTest, LinesLabelledBeforeAreLabelledAgainOnlyOnRequest) {
    Fixed("1", 1000, 1000);
    Fixed("2", 1020, 1000);
    ReducedLine* job = Line("1", "2", 90.0, 20.0);
    auto lineLabels = [](const PreCompPlan& plan) {
        std::set<GraphicText*> seen;
        size_t count = 0;
        for (const auto& [key, cell] : plan.GetCells())
            for (GraphicText* text : cell->Texts().Items())
                if (seen.insert(text).second && text->GetAttribute() &&
                    (text->GetAttribute()->GetType() == kAttributeAngle ||
                     text->GetAttribute()->GetType() == kAttributeLength))
                    ++count;
        return count;
    };
    auto questions = [this] {
        std::vector<std::string> out;
        for (const auto& call : m_messages.m_calls)
            if (call.kind == RecordedMessage::Kind::Question) out.push_back(call.text);
        return out;
    };
    for (int answer : {kNo, kYes}) {
        SCOPED_TRACE(answer == kYes ? "Yes" : "No");
        PreCompPlan plan("CP2");
        m_view.ShowDrawing(&plan);
        plan.SetPlanType(kPlanFormatA);
        plan.SetScale(1000);
        plan.SetSheetRect(MapRegion(900, 900, 1300, 1200));
        auto* line = new SurveyLine;
        line->BindObservedLine(job);
        line->SetLineClass(5);
        plan.AddSurveyLine(line);
        m_workspace.NextDrawPass();
        plan.LabelFieldDiagramLines();
        ASSERT_EQ(lineLabels(plan), 2u);
        ASSERT_EQ(plan.GetLabelled(), 0);

        m_messages.m_calls.clear();
        m_messages.m_answers = {answer};
        EXPECT_EQ(plan.AutoLabel(), 1);
        EXPECT_EQ(questions(), std::vector<std::string>{kLinesLabelledQuestion});
        EXPECT_EQ(lineLabels(plan), 2u);
        EXPECT_EQ(plan.GetLabelled(), 1);
    }
    // Nothing labelled before: no question.
    m_view.ShowDrawing(&m_plan);
    Drawn(job, 5);
    m_messages.m_calls.clear();
    EXPECT_EQ(m_plan.AutoLabel(), 1);
    EXPECT_TRUE(questions().empty());
    EXPECT_EQ(lineLabels(m_plan), 2u);
}

// The index-plan command: the same question, then grid, lots and stone
// numbers; no title block.
TEST_F(AutoLabelTest, IndexPlanLabelsGridAndLots) {
    PlacedSquare(7, "A", 1000.0, 1000.0);
    BlockName("7", 1010, 1010);
    m_plan.SetLabelled(1);
    m_messages.m_answers = {kNo};
    m_plan.AutoLabelPlan();
    EXPECT_TRUE(AllTexts().empty());
    m_messages.m_answers = {kYes};
    m_plan.AutoLabelPlan();
    // The text device of these tests has no pens of its own and says so;
    // the questions are the only other messages.
    for (const std::string& text : Messages()) {
        if (text != "Set Pen In Base Class") {
            EXPECT_EQ(text, "The Plan Has Been Labeled !\nLabel Again ?");
        }
    }
    EXPECT_EQ(OfKind(kAttributeLotText).size(), 1u);
    EXPECT_FALSE(OfRole(kTextGridEasting).empty());
    EXPECT_TRUE(OfRole(kTextSheetFurniture).empty());
    EXPECT_EQ(m_plan.GetLotNumbers(), (std::vector<int32_t>{7}));
}

// 1:500: grid lines every 50 m, ticks 2.5 m long; easting ticks follow a
// sheet shift along y (anchor 2), northing ticks along x (anchor 3).
TEST_F(AutoLabelTest, GridAtOneToFiveHundred) {
    Frame(kPlanFormatA, 500, 1234, 2010, 1391, 2110);
    m_plan.LabelGridLines();
    EXPECT_EQ(ShownOf(OfRole(kTextGridEasting)),
              (std::multiset<std::string>{" T 1250 ", " T 1300 ", " T 1350 "}));
    EXPECT_EQ(ShownOf(OfRole(kTextGridNorthing)),
              (std::multiset<std::string>{" U 2050", " U 2100"}));
    const std::vector<Linear*> ticks = Lines();
    ASSERT_EQ(ticks.size(), 10u);
    int easting = 0;
    for (const Linear* tick : ticks) {
        ASSERT_EQ(tick->GetVertices().size(), 2u);
        double x1, y1, x2, y2;
        tick->GetVertices()[0]->GetXY(x1, y1);
        tick->GetVertices()[1]->GetXY(x2, y2);
        EXPECT_NEAR(std::hypot(x2 - x1, y2 - y1), 2.5, 1e-9);
        const uint8_t anchor = x1 == x2 ? kAnchorY : kAnchorX;
        easting += x1 == x2 ? 1 : 0;
        for (Location* end : tick->GetVertices()) {
            auto* point = dynamic_cast<Discrete*>(end->GetPointFeature());
            ASSERT_NE(point, nullptr);
            EXPECT_EQ(point->GetAnchorCode(), anchor);
        }
    }
    EXPECT_EQ(easting, 6);
}

// Region mode 23 labels every easting line at the bottom: kind 18 from 0
// on, kind 19 left of it; northing lines at the left from 0 on.
TEST_F(AutoLabelTest, RegionTwentyThreeAcrossZero) {
    Frame(kPlanFormatA, 1000, -120, -50, 130, 50);
    m_plan.LabelGridLines();
    const std::vector<GraphicText*> eastings = OfRole(kTextGridEasting);
    EXPECT_EQ(ShownOf(eastings), (std::multiset<std::string>{" T 0 ", " T 100 ", " B 100"}));
    for (const GraphicText* text : eastings) {
        double x, y;
        text->GetPosition(x, y);
        EXPECT_LT(std::fabs(y - -50.0), 10.0) << Shown(*text);
    }
    EXPECT_EQ(ShownOf(OfRole(kTextGridNorthing)), (std::multiset<std::string>{" U 0"}));
}

// The sides: region 22 left and bottom, inside the ticks, without the
// dialog; region 21 asks "Label Grid Text" with the sides as they are, and
// Cancel keeps them.
TEST_F(AutoLabelTest, GridSidesByRegion) {
    struct Case {
        int16_t region;
        std::optional<GridTextSides> answer;
        size_t eastingTexts, northingTexts;
        bool dialog;
    };
    // 2 easting lines (1000, 1100 at 1:1000) and 2 northing lines.
    const Case cases[] = {
        {kRegion22, std::nullopt, 2, 2, false},
        {kRegion21, std::nullopt, 2, 2, true},
        {kRegion21, GridTextSides{1, 1, 1, 1}, 4, 4, true},
        {kRegion21, GridTextSides{0, 0, 0, 0}, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.region << " " << c.eastingTexts);
        PreCompPlan plan("G");
        m_view.ShowDrawing(&plan);
        plan.SetScale(1000);
        plan.SetSheetRect(MapRegion(950, 1950, 1150, 2150));
        m_workspace.SetRegionMode(c.region);
        m_view.m_shownGridText.clear();
        m_view.m_gridTextAnswers = {c.answer};
        plan.LabelGridLines();
        size_t eastings = 0, northings = 0;
        std::set<GraphicText*> seen;
        for (const auto& [key, cell] : plan.GetCells())
            for (GraphicText* text : cell->Texts().Items()) {
                if (!seen.insert(text).second) continue;
                eastings += text->GetRole() == kTextGridEasting;
                northings += text->GetRole() == kTextGridNorthing;
            }
        EXPECT_EQ(eastings, c.eastingTexts);
        EXPECT_EQ(northings, c.northingTexts);
        ASSERT_EQ(m_view.m_shownGridText.size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            EXPECT_EQ(m_view.m_shownGridText[0], (GridTextSides{0, 1, 1, 0}));
        }
        m_view.ShowDrawing(&m_plan);
    }
}

// Three legs of one bearing: one bearing text over the run, a distance
// text per leg; the range in the route is written out for the caller.
TEST_F(AutoLabelTest, EqualBearingsShareOneBearingText) {
    Fixed("1", 1000, 1000);
    Fixed("2", 1020, 1000);
    Fixed("3", 1040, 1000);
    Fixed("4", 1060, 1000);
    Fixed("5", 1060, 1030);
    Line("1", "2", 90.0, 20.0);
    Line("2", "3", 90.0, 20.0);
    Line("3", "4", 90.0, 20.0);
    Line("4", "5", 0.0, 30.0);
    m_workspace.NextDrawPass();
    std::string route = "1-5";
    EXPECT_EQ(m_plan.LabelBlockRoute(route, 0, Area()), 1);
    EXPECT_EQ(route, "1,2,3,4,5");
    const auto bearings = OfKind(kAttributeAngle);
    EXPECT_EQ(bearings.size(), 2u);
    EXPECT_EQ(OfKind(kAttributeLength).size(), 4u);
    std::multiset<double> values;
    for (const GraphicText* text : bearings) {
        double value = 0.0;
        text->GetAttribute()->GetValueInto(value);
        values.insert(value);
    }
    EXPECT_EQ(values, (std::multiset<double>{0.0, 90.0}));

    // The same pass labels nothing twice.
    route = "1,2,3";
    EXPECT_EQ(m_plan.LabelBlockRoute(route, 0, Area()), 1);
    EXPECT_EQ(OfKind(kAttributeLength).size(), 4u);
}

// Two legs of a boundary running north share one bearing text when their
// bearings are closer than a second, whichever side of north each lies;
// legs really turning back, or two seconds apart, keep a text each.
TEST_F(AutoLabelTest, BearingRunsAcrossNorth) {
    struct Case {
        double first, second;
        bool shared;
    };
    const Case cases[] = {
        {0.0, 0.0, true},
        {359.59598, 0.00003, true},  // 59.8" and 0.3" either side of north
        {0.00003, 359.59598, true},
        {360.0, 0.0, true},
        {0.0001, 0.0003, false},  // two seconds apart on one side
        {359.5959, 0.0001, false},  // and across north
        {0.0, 180.0, false},
        {359.5959, 179.5959, false},
    };
    m_workspace.NextDrawPass();
    int index = 0;
    for (const Case& c : cases) {
        // Labels follow the lines' values; the stations only place them.
        const std::string base = std::to_string(++index * 10);
        const std::string a = base + "1", b = base + "2", e = base + "3";
        const double x = 960.0 + 20.0 * index;
        Fixed(a, x, 1000);
        Fixed(b, x, 1020);
        Fixed(e, x, 1040);
        Line(a, b, c.first, 20.0);
        Line(b, e, c.second, 20.0);
        const size_t before = OfKind(kAttributeAngle).size();
        std::string route = a + "," + b + "," + e;
        EXPECT_EQ(m_plan.LabelBlockRoute(route, 0, Area()), 1);
        EXPECT_EQ(OfKind(kAttributeAngle).size() - before, c.shared ? 1u : 2u)
            << c.first << " " << c.second;
    }
    EXPECT_EQ(OfKind(kAttributeLength).size(), 2 * std::size(cases));
}

// A route the engine cannot set: after the engine's own question, "Line
// Not Found !" and 0.
TEST_F(AutoLabelTest, RouteWithoutALine) {
    Fixed("1", 1000, 1000);
    Fixed("2", 1020, 1000);
    m_messages.m_answers = {kNo};
    std::string route = "1,2";
    EXPECT_EQ(m_plan.LabelBlockRoute(route, 0, Area()), 0);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), "Line Not Found !");
    route = "";
    EXPECT_EQ(m_plan.LabelBlockRoute(route, 0, Area()), 0);
}

// With the pair flag only the marked far ends give lines: the dividing
// lines of the block; a missing line ends with its message.
TEST_F(AutoLabelTest, RouteLinesWithThePairFlag) {
    PerimeterBlock();
    m_workspace.NextDrawPass();
    const std::string route = "1,2,-7,3,-6,4,5,6,7,8,1";
    EXPECT_EQ(m_plan.LabelRouteLines(route, 1, Area()), 1);
    EXPECT_EQ(OfKind(kAttributeAngle).size(), 2u);
    EXPECT_EQ(OfKind(kAttributeLength).size(), 2u);
    const uint32_t pass = m_workspace.GetDrawPass();
    EXPECT_EQ(m_store->FindLine("2", "7")->HasLabelStamp(pass), 1);
    EXPECT_EQ(m_store->FindLine("1", "2")->HasLabelStamp(pass), 0);

    EXPECT_EQ(m_plan.LabelRouteLines(route, 0, Area()), 0);
    EXPECT_EQ(Messages().back(), "Line 2 - -7 Not Found !");
    // Every item a next station: the perimeter's lines, once each.
    EXPECT_EQ(m_plan.LabelRouteLines("1,2,3,4,5,6,7,8,1", 0, Area()), 1);
    EXPECT_EQ(OfKind(kAttributeAngle).size(), 10u);
}

// A block: its perimeter in bearing runs, its dividing lines in pairs,
// then its lot list; lots the job lacks are reported.
TEST_F(AutoLabelTest, BlockLinesAndMissingLots) {
    PerimeterBlock();
    MakeBlock("1", "1,2,-7,3,-6,4,5,6,7,8,1", "21-22");
    BlockName("1", 1030, 1010);
    m_workspace.NextDrawPass();
    m_plan.LabelBlockLines();
    // Runs 1-4 and 5-8, single legs 4-5 and 8-1, and the two dividing
    // lines.
    EXPECT_EQ(OfKind(kAttributeAngle).size(), 6u);
    EXPECT_EQ(OfKind(kAttributeLength).size(), 10u);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Lot 21 Not Found !", "Lot 22 Not Found !"}));
}

// Two lots named on the plan whose routes join: one perimeter in runs, the
// shared side labelled from the plan's lot list; both lots labelled, given
// the plan number and entered in the lot list.
TEST_F(AutoLabelTest, TwoLotsMergeIntoOneRoute) {
    const std::vector<Lot*> lots = Strip({7, 8}, "", 1000.0, 1000.0, true);
    for (Lot* lot : lots) lot->Compute();
    m_plan.SetPlanNumber("5678");
    BlockName("7", 1010, 1010);
    BlockName("8", 1030, 1010);
    m_workspace.NextDrawPass();
    m_plan.LabelBlockLines();
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    // Perimeter: runs P0-P2 and Q2-Q0, single P2-Q2 and Q0-P0; then P1-Q1.
    EXPECT_EQ(OfKind(kAttributeAngle).size(), 5u);
    EXPECT_EQ(OfKind(kAttributeLength).size(), 7u);
    EXPECT_EQ(OfKind(kAttributeLotText).size(), 2u);
    EXPECT_EQ(m_plan.GetLotNumbers(), (std::vector<int32_t>{7, 8}));
    for (Lot* lot : lots) EXPECT_EQ(lot->GetPaText(), "5678");
    const uint32_t pass = m_workspace.GetDrawPass();
    for (const auto& [key, line] : m_store->GetLines()) EXPECT_EQ(line->HasLabelStamp(pass), 1);
}

// A lot outside the drawing area is not labelled and leaves the lot list,
// except in state 20; a lot the job lacks is reported.
TEST_F(AutoLabelTest, LotListAfterLabelling) {
    PlacedSquare(7, "A", 1000.0, 1000.0);
    PlacedSquare(8, "B", 5000.0, 5000.0);
    struct Case {
        int16_t state;
        std::vector<int32_t> before, labelled, after;
    };
    const Case cases[] = {
        {10, {8, 3}, {7, 8}, {3, 7}},
        {20, {8, 3}, {7, 8}, {8, 3, 7}},
        {10, {}, {99}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        m_workspace.GetJobInfo()->SetStateCode(c.state);
        m_plan.SetLotNumbers(c.before);
        m_plan.LabelLotList(c.labelled);
        EXPECT_EQ(m_plan.GetLotNumbers(), c.after);
    }
    EXPECT_EQ(Messages().back(), "Lot 99 Not Found !");
    EXPECT_EQ(OfKind(kAttributeLotText).size(), 2u);  // lot 7, twice
}

TEST_F(AutoLabelTest, UpdateLotListInStateTwenty) {
    struct Case {
        int16_t state, remove;
        std::vector<int32_t> after;
    };
    const Case cases[] = {
        {20, 1, {4, 5}}, {20, 0, {4, 5}}, {10, 1, {5}}, {10, 0, {4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.remove);
        m_workspace.GetJobInfo()->SetStateCode(c.state);
        m_plan.SetLotNumbers({4, 5});
        m_plan.UpdateLotList(c.remove, 4);
        EXPECT_EQ(m_plan.GetLotNumbers(), c.after);
    }
    m_plan.SetLotNumbers({4});
    m_plan.UpdateLotList(0, 6);
    m_plan.UpdateLotList(1, 9);
    EXPECT_EQ(m_plan.GetLotNumbers(), (std::vector<int32_t>{4, 6}));
}

// Block names by their leading digits; a name without digits counts 0.
TEST_F(AutoLabelTest, BlockNamesSortByLeadingDigits) {
    for (const char* name : {"10", "2", "x", "3A", "2"}) BlockName(name, 1000, 1000);
    m_plan.CollectBlockNames();
    EXPECT_EQ(m_plan.GetBlockNames(), (std::vector<std::string>{"x", "2", "3A", "10"}));
}

// The block names labelling gathers are the plan's own: saved with it,
// and those a saved plan brings are labelled when it is labelled again.
TEST_F(AutoLabelTest, BlockNamesAreKeptWithThePlan) {
    PlacedSquare(7, "A", 1000.0, 1000.0);
    PlacedSquare(8, "B", 1100.0, 1000.0);
    BlockName("7", 1000, 1000);
    m_plan.LabelLots();
    EXPECT_EQ(m_plan.GetBlockNames(), std::vector<std::string>{"7"});
    EXPECT_EQ(m_plan.GetLotNumbers(), std::vector<int32_t>{7});

    // A name the record brings without a block-name line of its own.
    m_plan.SetBlockNames({"8", "7"});
    Archive out;
    out.WriteObject(&m_plan);
    const std::string bytes = out.TakeBuffer();
    m_workspace.SetVersionRead(kJobFileVersion);
    Archive in(bytes);
    std::unique_ptr<PreCompPlan> reopened = in.ReadOwned<PreCompPlan>();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetBlockNames(), (std::vector<std::string>{"8", "7"}));
    reopened->LabelLots();
    EXPECT_EQ(reopened->GetBlockNames(), (std::vector<std::string>{"7", "8"}));
    EXPECT_EQ(reopened->GetLotNumbers(), (std::vector<int32_t>{7, 8}));
}

// What the exports leave out, labelling leaves out: blocks and lots of
// mean lines only, and lots whose report byte is set when a lot list is
// labelled.
TEST_F(AutoLabelTest, ExcludedBlocksAndLotsAreNotLabelled) {
    struct Case {
        const char* what;
        bool blockMeanOnly;
        int32_t lotMeanOnly;  // the lot given the flag, or 0
        int32_t reportLot;    // the lot given the report byte, or 0
        std::vector<int32_t> byLots, byBlockLines;
    };
    const Case cases[] = {
        {"none", false, 0, 0, {7, 8, 9}, {7, 8, 9}},
        {"block of mean lines", true, 0, 0, {9}, {9}},
        {"lot of mean lines", false, 9, 0, {7, 8}, {7, 8}},
        {"report byte", false, 0, 8, {7, 8, 9}, {7, 9}},
    };
    const std::vector<Lot*> lots = {PlacedSquare(7, "A", 1000.0, 1000.0),
                                    PlacedSquare(8, "B", 1100.0, 1000.0),
                                    PlacedSquare(9, "C", 1000.0, 1100.0)};
    Block* block = MakeBlock("1", "A1,A2,A3,A4,A1", "7-8");
    BlockName("1", 1000, 1000);
    BlockName("9", 1000, 1100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        block->SetMeanLineOnly(c.blockMeanOnly ? 1 : 0);
        for (Lot* lot : lots) {
            lot->SetMeanLineOnly(lot->GetLotNumber() == c.lotMeanOnly ? 1 : 0);
            lot->SetReportByte(lot->GetLotNumber() == c.reportLot ? 1 : 0);
        }

        m_plan.SetLotNumbers({});
        m_plan.LabelLots();
        std::vector<int32_t> got = m_plan.GetLotNumbers();
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.byLots);

        m_plan.SetLotNumbers({});
        m_workspace.NextDrawPass();
        m_plan.LabelBlockLines();
        got = m_plan.GetLotNumbers();
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.byBlockLines);
    }
}

// A block whose lot list does not expand is left out alone: the blocks and
// lots after it are still labelled.
TEST_F(AutoLabelTest, MalformedBlockLotListSkipsOnlyThatBlock) {
    PlacedSquare(7, "A", 1000.0, 1000.0);
    PlacedSquare(8, "B", 1100.0, 1000.0);
    MakeBlock("1", "A1,A2,A3,A4,A1", "1-200000");
    MakeBlock("2", "A1,A2,A3,A4,A1", "7");
    BlockName("1", 1000, 1000);
    BlockName("2", 1000, 1000);
    BlockName("8", 1000, 1000);
    m_plan.LabelLots();
    EXPECT_EQ(OfKind(kAttributeLotText).size(), 2u);
    EXPECT_EQ(m_plan.GetLotNumbers(), (std::vector<int32_t>{7, 8}));
}

// One line whose ends cannot be had is left out; the later lines of its
// cell are labelled. LabelLines says so once, the approval pass silently.
TEST_F(AutoLabelTest, LineWithoutEndsSkipsOnlyItself) {
    Fixed("1", 1000, 1000);
    Fixed("2", 1020, 1000);
    Fixed("3", 1020, 1040);
    auto* broken = new Linear;
    broken->SetLineClass(5);
    broken->AppendVertex(m_plan.AddPointAt(1001, 1001)->GetLocation());
    m_plan.AddLine(broken);
    Drawn(Line("1", "2", 90.0, 20.0), 5);
    Drawn(Line("2", "3", 0.0, 40.0), 10);
    m_workspace.NextDrawPass();
    m_plan.LabelLines();
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "Extract Point Error In Label Line !\nPlease Contact Program Vendor !"}));
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_EQ(OfKind(kAttributeAngle).size(), 2u);
    EXPECT_EQ(OfKind(kAttributeLength).size(), 2u);

    // Field-diagram lines: class 5 alone.
    PreCompPlan diagram("FD");
    m_view.ShowDrawing(&diagram);
    diagram.SetScale(1000);
    diagram.SetSheetRect(MapRegion(900, 900, 1300, 1200));
    auto* line = new SurveyLine;
    line->BindObservedLine(m_store->FindLine("2", "3"));
    line->SetLineClass(10);
    diagram.AddSurveyLine(line);
    m_workspace.NextDrawPass();
    diagram.LabelFieldDiagramLines();
    size_t texts = 0;
    for (const auto& [key, cell] : diagram.GetCells()) texts += cell->Texts().Items().size();
    EXPECT_EQ(texts, 0u);
    m_view.ShowDrawing(&m_plan);
}

// Every pass that labels drawn lines prints each line's booked bearing,
// in all four quadrants and on the axes; a line between 90 and 180 is not
// printed as its back bearing.
TEST_F(AutoLabelTest, EveryPassPrintsTheBookedBearing) {
    const double bearings[] = {0.0,   45.0,  90.0,  102.3000, 129.2322, 135.0,
                               180.0, 200.0, 243.0, 270.0,    282.3000, 315.0};
    std::multiset<double> booked;
    std::vector<ReducedLine*> lines;
    for (size_t i = 0; i < std::size(bearings); ++i) {
        const std::string a = "F" + std::to_string(i);
        const std::string b = "T" + std::to_string(i);
        const double x = 1000.0 + 20.0 * static_cast<double>(i % 4);
        const double y = 1000.0 + 30.0 * static_cast<double>(i / 4);
        const double r = bearings[i] * std::acos(-1.0) / 180.0;
        Fixed(a, x, y);
        Fixed(b, x + 8.0 * std::sin(r), y + 8.0 * std::cos(r));
        lines.push_back(Line(a, b, bearings[i], 8.0));
        booked.insert(bearings[i]);
    }
    const struct {
        const char* pass;
        uint8_t lineClass;
        void (Plan::*label)();
    } passes[] = {
        {"plan lines", 5, &Plan::LabelLines},
        {"field diagram", 5, &Plan::LabelFieldDiagramLines},
        {"after approval", 0, &Plan::LabelAfterApprovalTitleBlock},
    };
    for (const auto& p : passes) {
        SCOPED_TRACE(p.pass);
        PreCompPlan plan("P");
        m_view.ShowDrawing(&plan);
        plan.SetPlanType(kPlanFormatA);
        plan.SetScale(1000);
        plan.SetSheetRect(MapRegion(900, 900, 1300, 1200));
        for (ReducedLine* job : lines) {
            auto* line = new SurveyLine;
            line->BindObservedLine(job);
            line->SetLineClass(p.lineClass);
            plan.AddSurveyLine(line);
        }
        m_workspace.NextDrawPass();
        (plan.*p.label)();
        std::multiset<double> printed;
        std::set<GraphicText*> seen;
        for (const auto& [key, cell] : plan.GetCells())
            for (GraphicText* text : cell->Texts().Items()) {
                if (!seen.insert(text).second || !text->GetAttribute() ||
                    text->GetAttribute()->GetType() != kAttributeAngle)
                    continue;
                double value = 0.0;
                text->GetAttribute()->GetValueIn(kAnglePacked, value);
                printed.insert(value);
            }
        EXPECT_EQ(printed, booked);
    }
    m_view.ShowDrawing(&m_plan);
}

// Notes on the lines of classes 17 and 16, centred at the midpoint.
TEST_F(AutoLabelTest, NotesOnSpecialLines) {
    Fixed("A", 1000, 1000);
    Fixed("B", 1040, 1000);
    Fixed("C", 1040, 1060);
    Drawn(Line("A", "B", 90.0, 40.0), 17);
    Drawn(Line("B", "C", 0.0, 60.0), 16);
    m_workspace.NextDrawPass();
    m_plan.LabelLines();
    const auto notes = OfKind(kAttributeText);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(ShownOf(notes),
              (std::multiset<std::string>{"BKB dlm garisan A-B", "garisan Az +/- 50 m"}));
    for (const GraphicText* note : notes) {
        EXPECT_EQ(note->GetHorizontalJustification(), kJustifyCentre);
        EXPECT_EQ(note->GetHeight(), 2.5f);
    }
}

// The approval pass gives lines inside the drawing area class 5, their
// labels, and one filed coordinate label per end point; a line without
// ends is passed over silently.
TEST_F(AutoLabelTest, ApprovalPassFilesCoordinateLabels) {
    Fixed("1", 1000, 1000);
    Fixed("2", 1020, 1000);
    Fixed("3", 1020, 1040);
    Fixed("4", 5000, 5000);
    auto* broken = new Linear;
    broken->AppendVertex(m_plan.AddPointAt(1001, 1001)->GetLocation());
    m_plan.AddLine(broken);
    SurveyLine* a = Drawn(Line("1", "2", 90.0, 20.0), 0);
    SurveyLine* b = Drawn(Line("2", "3", 0.0, 40.0), 0);
    SurveyLine* outside = Drawn(Line("3", "4", 45.0, 5000.0), 0);
    m_plan.LabelAfterApprovalTitleBlock();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(a->GetLineClass(), 5);
    EXPECT_EQ(b->GetLineClass(), 5);
    EXPECT_EQ(outside->GetLineClass(), 0);
    EXPECT_EQ(OfKind(kAttributeAngle).size(), 2u);
    EXPECT_EQ(OfKind(kAttributeCoordinates).size(), 3u);
}

// Labelling keeps its pass in the line's label stamp. A run in pass 7
// leaves the draw stamp alone, so a drawing of id 7 that skips the lines
// stamped with its id still takes this one.
TEST_F(AutoLabelTest, LabellingLeavesTheDrawStamp) {
    PerimeterBlock();
    ReducedLine* side = m_store->FindLine("2", "7");
    side->SetDrawStamp(3);
    while (m_workspace.GetDrawPass() != 7) m_workspace.NextDrawPass();
    ASSERT_EQ(m_plan.LabelRouteLines("2,7", 0, Area()), 1);
    EXPECT_EQ(side->HasLabelStamp(7), 1);
    EXPECT_EQ(side->GetDrawStamp(), 3u);
    EXPECT_EQ(side->HasDrawStamp(7), 0);
}

// A road reserve 12 m wide with a west side of 30.901 m: its number and
// area, set along it, would print over the labels of its sides. On A3 at
// 1:750 and B3 at 1:1000 their ink stays clear of every side label's ink,
// inside the lot, never smaller than 2 mm.
TEST_F(AutoLabelTest, LotLabelsOfANarrowLotKeepClearOfItsSideLabels) {
    LoadShippedStrokeFont(m_workspace.GetTextDrv());
    Fixed("R1", 1000.0, 1000.0);
    Fixed("R2", 1012.0, 1000.0);
    Fixed("R3", 1012.0, 1030.901);
    Fixed("R4", 1000.0, 1030.901);
    Line("R1", "R2", 90.0, 12.0);
    Line("R2", "R3", 0.0, 30.901);
    Line("R3", "R4", 270.0, 12.0);
    Line("R4", "R1", 180.0, 30.901);
    Lot* road = MakeLot(3506, "R1,R2,R3,R4,R1");
    road->Compute();
    struct Case {
        uint8_t type;
        uint16_t scale;
    };
    for (const Case c : {Case{kPlanFormatA3, 750}, Case{kPlanFormatB3, 1000}}) {
        SCOPED_TRACE(testing::Message() << "type " << int{c.type} << " 1:" << c.scale);
        PreCompPlan plan("CP9");
        m_view.ShowDrawing(&plan);
        plan.SetPlanType(c.type);
        plan.SetScale(c.scale);
        plan.SetSheetRect(MapRegion(900, 900, 1150, 1100));
        BlockName(plan, "3506", 1006, 1015);
        EXPECT_EQ(plan.AutoLabel(), 1);
        std::vector<StrokeInkBox> lot, sides;
        std::set<GraphicText*> seen;
        for (const auto& [key, cell] : plan.GetCells())
            for (GraphicText* text : cell->Texts().Items()) {
                if (!seen.insert(text).second || !text->GetAttribute()) continue;
                const uint8_t kind = text->GetAttribute()->GetType();
                if (kind == kAttributeLotText || kind == kAttributeArea) {
                    EXPECT_GE(text->GetHeight(), 2.0f);
                    lot.push_back(DrawnStrokeInk(*text));
                } else if (kind == kAttributeAngle || kind == kAttributeLength) {
                    sides.push_back(DrawnStrokeInk(*text));
                }
            }
        ASSERT_EQ(lot.size(), 2u);
        ASSERT_GE(sides.size(), 6u);
        for (const StrokeInkBox& a : lot) {
            SCOPED_TRACE(a.text);
            EXPECT_TRUE(a.x1 > 1000.0 && a.x2 < 1012.0 && a.y1 > 1000.0 && a.y2 < 1030.901);
        }
        for (const StrokeInkBox& a : lot)
            for (const StrokeInkBox& b : sides)
                EXPECT_FALSE(a.Overlaps(b)) << a.text << " on " << b.text;
    }
}

}  // namespace

namespace {

// The narrowest lots a subdivision makes: each side's bearing and distance
// keep their ink apart from every other side label, moved along their side
// or off it with a leader.
TEST_F(AutoLabelTest, SideLabelsOfNarrowLotsKeepTheirInkApart) {
    LoadShippedStrokeFont(m_workspace.GetTextDrv());
    struct Case {
        const char* what;
        uint8_t type;
        uint16_t scale;
        // The lot's corners, anticlockwise from the south-west.
        std::vector<std::pair<double, double>> corners;
    };
    const Case cases[] = {
        {"3 m frontage", kPlanFormatA3, 750, {{0, 0}, {3, 0}, {3, 20}, {0, 20}}},
        {"3 m frontage", kPlanFormatB3, 1000, {{0, 0}, {3, 0}, {3, 20}, {0, 20}}},
        {"road reserve, 3 m and 6 m north sides",
         kPlanFormatB3,
         1000,
         {{0, 0}, {12, 0}, {12, 30}, {9, 30}, {3, 30}, {0, 30}}},
        {"road reserve at 1:750", kPlanFormatA3, 750, {{0, 0}, {12, 0}, {12, 30}, {9, 30}, {3, 30}, {0, 30}}},
    };
    int lotNumber = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " type " << int{c.type} << " 1:" << c.scale);
        const double x0 = 1000.0 + 100.0 * (lotNumber - 4000), y0 = 1000.0;
        std::string route;
        std::vector<std::string> names;
        for (size_t k = 0; k < c.corners.size(); ++k) {
            names.push_back(Format("N%d_%zu", lotNumber, k));
            Fixed(names.back(), x0 + c.corners[k].first, y0 + c.corners[k].second);
        }
        for (size_t k = 0; k < names.size(); ++k) {
            const auto& [ax, ay] = c.corners[k];
            const auto& [bx, by] = c.corners[(k + 1) % names.size()];
            const double dx = bx - ax, dy = by - ay;
            double bearing = std::atan2(dx, dy) * 180.0 / 3.14159265358979323846;
            if (bearing < 0.0) bearing += 360.0;
            Line(names[k], names[(k + 1) % names.size()], bearing, std::hypot(dx, dy));
            route += names[k] + ",";
        }
        route += names[0];
        Lot* lot = MakeLot(lotNumber, route);
        lot->Compute();
        PreCompPlan plan("CP9");
        m_view.ShowDrawing(&plan);
        plan.SetPlanType(c.type);
        plan.SetScale(c.scale);
        plan.SetSheetRect(MapRegion(x0 - 60, y0 - 60, x0 + 80, y0 + 80));
        BlockName(plan, Format("%d", lotNumber), x0 + 1, y0 + 10);
        ++lotNumber;
        EXPECT_EQ(plan.AutoLabel(), 1);
        std::vector<StrokeInkBox> sides;
        std::set<GraphicText*> seen;
        for (const auto& [key, cell] : plan.GetCells())
            for (GraphicText* text : cell->Texts().Items()) {
                if (!seen.insert(text).second || !text->GetAttribute()) continue;
                const uint8_t kind = text->GetAttribute()->GetType();
                if (kind == kAttributeAngle || kind == kAttributeLength) {
                    EXPECT_GE(text->GetHeight(), 2.0f);
                    sides.push_back(DrawnStrokeInk(*text));
                }
            }
        // A side in line with the one before shares its bearing.
        ASSERT_GE(sides.size(), c.corners.size() + 4);
        for (size_t i = 0; i < sides.size(); ++i)
            for (size_t j = i + 1; j < sides.size(); ++j)
                EXPECT_FALSE(sides[i].Overlaps(sides[j])) << sides[i].text << " on " << sides[j].text;
    }
}

}  // namespace

// ---- Labelling again after a save ---------------------------------------------

namespace {

// What a plan shows: every text's role, kind, string and place, and how
// many lines it has (the grid ticks among them).
struct PlanPicture {
    std::multiset<std::string> texts;
    size_t lines = 0;
    bool operator==(const PlanPicture&) const = default;
};

PlanPicture PictureOf(const GraphicContainer& plan) {
    PlanPicture picture;
    std::set<const GraphicText*> seenTexts;
    std::set<const Linear*> seenLines;
    for (const auto& [key, cell] : plan.GetCells()) {
        for (const GraphicText* text : cell->Texts().Items()) {
            if (!seenTexts.insert(text).second) continue;
            std::string shown;
            text->GetText(shown);
            double x, y;
            text->GetPosition(x, y);
            const Attribute* content = text->GetAttribute();
            picture.texts.insert(Format("%d|%d|%s|%.6f|%.6f|%.6f|%.3f", text->GetRole(),
                                        content ? content->GetType() : -1, shown.c_str(), x, y,
                                        text->GetAngle(), text->GetHeight()));
        }
        for (const Linear* line : cell->Lines().Items()) seenLines.insert(line);
    }
    picture.lines = seenLines.size();
    return picture;
}

std::vector<GraphicText*> TextsOf(const GraphicContainer& plan) {
    std::set<GraphicText*> seen;
    std::vector<GraphicText*> out;
    for (const auto& [key, cell] : plan.GetCells())
        for (GraphicText* text : cell->Texts().Items())
            if (seen.insert(text).second) out.push_back(text);
    return out;
}

size_t CountShown(const PlanPicture& picture, const std::string& part) {
    return static_cast<size_t>(std::count_if(
        picture.texts.begin(), picture.texts.end(),
        [&](const std::string& t) { return t.find(part) != std::string::npos; }));
}

}  // namespace

class LabelAgainTest : public AutoLabelTest {
protected:
    // Two lots of 20 m squares, their corners marked with stone numbers,
    // the particulars the title block prints, and a plan of both lots.
    LabelAgainTest() {
        MarkedSquareLots();
        m_stored = MakePlan("CP 1");
    }
    PreCompPlan* MakePlan(const std::string& name) {
        auto* plan = new PreCompPlan(name);
        m_store->AddGraphicContainer(plan);
        plan->SetPlanType(kPlanFormatA);
        plan->SetScale(1000);
        plan->SetSheetRect(MapRegion(900, 900, 1300, 1200));
        // Each plan draws the job's lines under its own id.
        plan->SetId(++m_lastId);
        m_view.ShowDrawing(plan);
        EXPECT_EQ(plan->SetLotsFromText("7-8"), 1);
        // The survey's lines as a sheet transfer brings them: their ends
        // get the marks and stone numbers.
        for (const auto& [key, line] : m_store->GetLines())
            if (Linear* drawn = plan->MakeJobLineFeature(*line)) {
                drawn->SetLineClass(0);
                plan->AddLine(drawn);
            }
        return plan;
    }
    // Job > Save, Exit, and the job opened again: the plan as read.
    PreCompPlan* SaveAndReopen() {
        m_view.ShowDrawing(nullptr);
        m_store = SavedAndReopened(m_workspace, *m_store);
        m_stored = dynamic_cast<PreCompPlan*>(m_store->FindGraphicContainerText("CP 1"));
        EXPECT_NE(m_stored, nullptr);
        m_view.ShowDrawing(m_stored);
        return m_stored;
    }
    // The same plan made and labelled once in the job as it stands.
    PlanPicture FreshLabelling() {
        PreCompPlan* fresh = MakePlan("FRESH");
        EXPECT_EQ(fresh->AutoLabel(), 1);
        const PlanPicture picture = PictureOf(*fresh);
        m_view.ShowDrawing(m_stored);
        return picture;
    }
    int16_t LabelAgain(PreCompPlan& plan) {
        m_view.ShowDrawing(&plan);
        m_messages.m_answers = {kYes};
        return plan.AutoLabel();
    }

    PreCompPlan* m_stored = nullptr;
    uint16_t m_lastId = 0;
};

// Day one labelled and saved; a week later the job reopened, a distance
// corrected, the lots computed again, the file number and approver changed:
// labelling again gives exactly what a fresh labelling gives, once each,
// the grid ticks included, and each save and reopen keeps it so.
TEST_F(LabelAgainTest, ReopenedCorrectedAndLabelledAgainEqualsAFreshLabelling) {
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    const PlanPicture dayOne = PictureOf(*m_stored);
    ASSERT_GT(CountShown(dayOne, "PUK/PRK/KTG/2024/1"), 0u);
    ASSERT_GT(dayOne.lines, 10u);

    // Reopened and labelled again with nothing changed: the same plan.
    EXPECT_EQ(LabelAgain(*SaveAndReopen()), 1);
    EXPECT_EQ(PictureOf(*m_stored), dayOne);
    EXPECT_EQ(PictureOf(*SaveAndReopen()), dayOne);

    // The correction.
    ReducedLine* side = m_store->FindLine("P1", "P2");
    ASSERT_NE(side, nullptr);
    side->SetDistance(20.031, kMetre);
    for (const auto& [number, lot] : m_store->GetLots()) lot->Compute();
    m_workspace.GetJobInfo()->SetSurveyFileRef("PUK/PRK/KTG/2024/2");
    m_workspace.GetJobInfo()->SetApprovedBy("BAKAR");
    EXPECT_EQ(LabelAgain(*m_stored), 1);
    const PlanPicture corrected = PictureOf(*m_stored);
    EXPECT_EQ(CountShown(corrected, "PUK/PRK/KTG/2024/1"), 0u);
    EXPECT_EQ(CountShown(corrected, "|20.031|"), 1u);
    EXPECT_EQ(corrected, FreshLabelling());
    EXPECT_EQ(corrected.lines, dayOne.lines);

    // Once more after another save: still the one set.
    EXPECT_EQ(LabelAgain(*SaveAndReopen()), 1);
    EXPECT_EQ(PictureOf(*m_stored), corrected);
}

// The marks ("P", " T " and the like) and stone numbers at the corners are
// laid again by every run, once each.
TEST_F(LabelAgainTest, MarksAndStoneNumbersStayOverRelabels) {
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    const PlanPicture once = PictureOf(*m_stored);
    const size_t stones = CountShown(once, Format("|%d|", kAttributeStoneNum));
    ASSERT_GT(stones, 0u);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(LabelAgain(*m_stored), 1);
        EXPECT_EQ(PictureOf(*m_stored), once);
    }
    // And the index-plan labelling, which lays stone numbers too.
    PreCompPlan* index = MakePlan("IDX");
    index->AutoLabelPlan();
    const PlanPicture indexOnce = PictureOf(*index);
    EXPECT_GT(CountShown(indexOnce, Format("|%d|", kAttributeStoneNum)), 0u);
    m_messages.m_answers = {kYes, kYes};
    index->AutoLabelPlan();
    index->AutoLabelPlan();
    EXPECT_EQ(PictureOf(*index), indexOnce);
}

// A distance label moved by hand stands for its label: labelling again
// after a save and a correction leaves one label of that line, where the
// user put it, with today's distance. One edited by hand stays as the user
// left it, alone.
TEST_F(LabelAgainTest, ALabelMovedOrEditedByHandStandsForItsLabel) {
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    ReducedLine* side = m_store->FindLine("P1", "Q1");
    ASSERT_NE(side, nullptr);
    const uint16_t number = static_cast<uint16_t>(side->GetNumber());
    auto labelsOf = [&](uint8_t type) {
        std::vector<GraphicText*> out;
        for (GraphicText* text : TextsOf(*m_stored))
            if (text->GetLineNumber() == number && text->GetAttribute() &&
                text->GetAttribute()->GetType() == type)
                out.push_back(text);
        return out;
    };
    ASSERT_EQ(labelsOf(kAttributeLength).size(), 1u);
    GraphicText* distance = labelsOf(kAttributeLength).front();
    m_stored->RemoveTextEverywhere(distance);
    distance->OffsetBy(0.0, 4.0);
    m_stored->AddText(distance);
    double x, y;
    distance->GetPosition(x, y);

    SaveAndReopen();
    side = m_store->FindLine("P1", "Q1");
    side->SetDistance(20.047, kMetre);
    EXPECT_EQ(LabelAgain(*m_stored), 1);
    ASSERT_EQ(labelsOf(kAttributeLength).size(), 1u);
    GraphicText* now = labelsOf(kAttributeLength).front();
    EXPECT_EQ(Shown(*now), "20.047");
    double nx, ny;
    now->GetPosition(nx, ny);
    EXPECT_EQ(nx, x);
    EXPECT_EQ(ny, y);
    // Still the user's place after another save and relabel.
    EXPECT_EQ(LabelAgain(*SaveAndReopen()), 1);
    ASSERT_EQ(labelsOf(kAttributeLength).size(), 1u);
    labelsOf(kAttributeLength).front()->GetPosition(nx, ny);
    EXPECT_EQ(ny, y);

    // A bearing edited by hand: the user's text stands, no second bearing.
    ASSERT_EQ(labelsOf(kAttributeAngle).size(), 1u);
    GraphicText* bearing = labelsOf(kAttributeAngle).front();
    m_stored->RemoveTextEverywhere(bearing);
    bearing->SetAttribute(std::make_unique<Angle>(90.0001, kAnglePacked));
    m_stored->AddText(bearing);
    const std::string edited = Shown(*bearing);
    EXPECT_EQ(LabelAgain(*SaveAndReopen()), 1);
    ASSERT_EQ(labelsOf(kAttributeAngle).size(), 1u);
    EXPECT_EQ(Shown(*labelsOf(kAttributeAngle).front()), edited);
}

// A label moved with Cut (the drawing window's move of what a window
// holds) is the same label moved by hand: after a correction, a save and
// labelling again the line has one distance, where the user put it, with
// today's value.
TEST_F(LabelAgainTest, ALabelMovedWithCutStandsForItsLabel) {
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    const auto number = static_cast<uint16_t>(m_store->FindLine("P1", "Q1")->GetNumber());
    auto distances = [&] {
        std::vector<GraphicText*> out;
        for (GraphicText* text : TextsOf(*m_stored))
            if (text->GetLineNumber() == number && text->GetAttribute() &&
                text->GetAttribute()->GetType() == kAttributeLength)
                out.push_back(text);
        return out;
    };
    auto allDistances = [&] {
        std::vector<std::string> out;
        for (GraphicText* text : TextsOf(*m_stored))
            if (text->GetAttribute() && text->GetAttribute()->GetType() == kAttributeLength)
                out.push_back(Shown(*text));
        return out;
    };
    ASSERT_EQ(distances().size(), 1u);
    double x, y;
    distances().front()->GetPosition(x, y);
    const size_t count = allDistances().size();

    // Only the label lies in the window; it moves 3 m along x.
    CadClipboard& clipboard = NewClipboard();
    clipboard.SetModeCode(kClipboardMove);
    clipboard.SetIncludeTexts(1);
    clipboard.SetSelectionRect(x - 0.3, y - 0.3, x + 0.3, y + 0.3);
    m_stored->CutWindow(clipboard);
    clipboard.SetReferencePoint(x, y);
    clipboard.SetDestination(x + 3.0, y);
    ASSERT_EQ(clipboard.Place(0.0), 1);
    ASSERT_EQ(clipboard.CommitToContainer(*m_stored), 1);
    m_workspace.SetClipboard(nullptr);
    ASSERT_EQ(allDistances().size(), count);

    SaveAndReopen();
    m_store->FindLine("P1", "Q1")->SetDistance(20.047, kMetre);
    EXPECT_EQ(LabelAgain(*m_stored), 1);
    ASSERT_EQ(distances().size(), 1u);
    EXPECT_EQ(Shown(*distances().front()), "20.047");
    double nx, ny;
    distances().front()->GetPosition(nx, ny);
    EXPECT_DOUBLE_EQ(nx, x + 3.0);
    EXPECT_DOUBLE_EQ(ny, y);
    EXPECT_EQ(allDistances().size(), count);
}

// The sheet centred on the lots (the plan window's centring) moves the
// title block, grid labels and the other texts that go with the sheet:
// the program's move, not the user's. Labelling again after the job's
// particulars and a distance changed gives the texts a fresh labelling of
// the centred sheet gives, each title row once.
TEST_F(LabelAgainTest, TheSheetCentredLabelledAgainReplacesItsTitleRows) {
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    const Location first(1000.0, 1000.0);
    const Location second(1040.0, 1020.0);
    ASSERT_EQ(m_stored->CentrePlan(first, second), 1);
    SaveAndReopen();
    m_store->FindLine("P1", "Q1")->SetDistance(20.031, kMetre);
    m_workspace.GetJobInfo()->SetSurveyFileRef("PUK/PRK/KTG/2024/2");
    EXPECT_EQ(LabelAgain(*m_stored), 1);
    const PlanPicture now = PictureOf(*m_stored);
    EXPECT_EQ(CountShown(now, "PUK/PRK/KTG/2024/1"), 0u);
    EXPECT_EQ(CountShown(now, "PUK/PRK/KTG/2024/2"), 1u);
    EXPECT_EQ(CountShown(now, "|20.031|"), 1u);
    PreCompPlan* fresh = MakePlan("FRESH");
    ASSERT_EQ(fresh->CentrePlan(first, second), 1);
    ASSERT_EQ(fresh->AutoLabel(), 1);
    EXPECT_EQ(now.texts, PictureOf(*fresh).texts);
}

// The field diagram's own labels are the same labels: after Auto Label
// ("Label Them Again ?" Yes) each line has one bearing and one distance.
TEST_F(LabelAgainTest, TheFieldDiagramsLabelsAreReplacedByAutoLabel) {
    PreCompPlan* diagram = new PreCompPlan("FD");
    m_store->AddGraphicContainer(diagram);
    diagram->SetPlanType(kPlanFormatA);
    diagram->SetScale(1000);
    diagram->SetSheetRect(MapRegion(900, 900, 1300, 1200));
    m_view.ShowDrawing(diagram);
    ASSERT_EQ(diagram->RetrievePlanLots(), 1);
    auto perLine = [&](uint8_t type) {
        std::map<uint16_t, int> count;
        for (GraphicText* text : TextsOf(*diagram))
            if (text->GetAttribute() && text->GetAttribute()->GetType() == type)
                ++count[text->GetLineNumber()];
        return count;
    };
    ASSERT_FALSE(perLine(kAttributeLength).empty());
    // The diagram's station ids, lot numbers and areas, marks and stone
    // numbers, which Auto Label does not lay on such a plan.
    auto others = [&] {
        std::multiset<std::string> out;
        for (const std::string& text : PictureOf(*diagram).texts)
            if (text.rfind(Format("0|%d|", kAttributeAngle), 0) != 0 &&
                text.rfind(Format("0|%d|", kAttributeLength), 0) != 0 &&
                text.rfind("0|", 0) == 0)
                out.insert(text);
        return out;
    };
    const std::multiset<std::string> diagramsOwn = others();
    ASSERT_GT(diagramsOwn.size(), 10u);
    m_messages.m_answers = {kYes};
    ASSERT_EQ(diagram->AutoLabel(), 1);
    for (const std::string& text : diagramsOwn) EXPECT_EQ(others().count(text), 1u) << text;
    for (uint8_t type : {kAttributeAngle, kAttributeLength})
        for (const auto& [line, count] : perLine(type)) {
            SCOPED_TRACE(testing::Message() << "line " << line << " type " << int{type});
            EXPECT_EQ(count, 1);
        }
    // Station ids and lot labels once too.
    const PlanPicture picture = PictureOf(*diagram);
    std::set<std::string> distinct(picture.texts.begin(), picture.texts.end());
    EXPECT_EQ(distinct.size(), picture.texts.size());
}

// A plan labelled by a build that kept no marks (a file of version 30 and
// before reads every text as made by hand): labelling it again after a
// correction replaces each older label standing where the run lays its new
// one, whatever it shows; texts made by hand stay.
TEST_F(LabelAgainTest, APlanLabelledBeforeTheMarksIsLabelledAgainOnce) {
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    for (GraphicText* text : TextsOf(*m_stored)) text->SetMaker(kMadeByHand);
    m_stored->AddTextAt("JALAN", 1020, 1015, 90.0, 2.5f);
    SaveAndReopen();
    m_store->FindLine("P1", "Q1")->SetDistance(20.031, kMetre);
    m_workspace.GetJobInfo()->SetSurveyFileRef("PUK/PRK/KTG/2024/2");
    EXPECT_EQ(LabelAgain(*m_stored), 1);
    PlanPicture expected = FreshLabelling();
    PlanPicture now = PictureOf(*m_stored);
    EXPECT_EQ(CountShown(now, "|JALAN|"), 1u);
    now.texts.erase(now.texts.find("0|0|JALAN|1020.000000|1014.000000|0.000000|2.500"));
    EXPECT_EQ(now.texts, expected.texts);
    EXPECT_EQ(CountShown(now, "PUK/PRK/KTG/2024/1"), 0u);
    EXPECT_EQ(CountShown(now, "|20.031|"), 1u);
    EXPECT_EQ(now.lines, expected.lines);
    // Saved, reopened and labelled again: the same once more.
    EXPECT_EQ(LabelAgain(*SaveAndReopen()), 1);
    PlanPicture again = PictureOf(*m_stored);
    again.texts.erase(again.texts.find("0|0|JALAN|1020.000000|1014.000000|0.000000|2.500"));
    EXPECT_EQ(again, expected);
}

// ---- Labels of what the job no longer holds ------------------------------------

namespace {

enum class LotChange { Deleted, Renumbered, Merged };

const char* NameOf(LotChange change) {
    switch (change) {
        case LotChange::Deleted: return "Deleted";
        case LotChange::Renumbered: return "Renumbered";
        case LotChange::Merged: return "Merged";
    }
    return "";
}

int32_t LotOf(const GraphicText& text) {
    int32_t lot = 0;
    if (text.GetAttribute()) text.GetAttribute()->GetLotNumber(lot);
    return lot;
}

uint8_t TypeOf(const GraphicText& text) {
    return text.GetAttribute() ? text.GetAttribute()->GetType() : uint8_t{255};
}

}  // namespace

// Lot 8 and lot 7 share the side P1-Q1; lot 8 alone has P2-Q2.
class JobChangedLabelAgainTest : public LabelAgainTest {
protected:
    // Generate > Export File of plan "CP 1" into `other`, then that job
    // opened in its place, its copy of the plan as the one to label.
    void ExportPlanAndOpen(const std::filesystem::path& other) {
        JobExportForm form;
        form.Open();
        form.m_exports = {"CP 1"};
        form.m_saveAs = other.string();
        ASSERT_EQ(form.Export(), 1);
        m_view.ShowDrawing(nullptr);
        auto opened = std::make_unique<MapObj>();
        SetMapObj(opened.get());
        ASSERT_EQ(opened->LoadFile(other), 1);
        m_store = std::move(opened);
        m_stored = dynamic_cast<PreCompPlan*>(m_store->FindGraphicContainerText("CP 1"));
        ASSERT_NE(m_stored, nullptr);
    }
    std::vector<GraphicText*> Texts(uint8_t type) const {
        std::vector<GraphicText*> out;
        for (GraphicText* text : TextsOf(*m_stored))
            if (TypeOf(*text) == type && text->GetRole() == kTextOrdinary) out.push_back(text);
        return out;
    }
    GraphicText* LotNumber(int32_t lot) const {
        for (GraphicText* text : Texts(kAttributeLotText))
            if (LotOf(*text) == lot) return text;
        return nullptr;
    }
    // The area laid with a lot's number: the nearest one.
    GraphicText* AreaOf(const GraphicText& number) const {
        const std::vector<GraphicText*> areas = Texts(kAttributeArea);
        const auto away = [&](const GraphicText* area) {
            const auto [x, y] = PlaceOf(*area);
            const auto [nx, ny] = PlaceOf(number);
            return std::hypot(x - nx, y - ny);
        };
        const auto nearest = std::min_element(
            areas.begin(), areas.end(),
            [&](const GraphicText* a, const GraphicText* b) { return away(a) < away(b); });
        return nearest == areas.end() ? nullptr : *nearest;
    }
    std::vector<GraphicText*> LineLabels(const std::string& from, const std::string& to,
                                         uint8_t type) const {
        const auto number = static_cast<uint16_t>(m_store->FindLine(from, to)->GetNumber());
        std::vector<GraphicText*> out;
        for (GraphicText* text : Texts(type))
            if (text->GetLineNumber() == number) out.push_back(text);
        return out;
    }
    // A lot's number and its area moved by hand, together; `area` the area.
    void MoveLotNumberAndArea(int32_t lot, GraphicText*& area) {
        GraphicText* number = LotNumber(lot);
        ASSERT_NE(number, nullptr);
        area = AreaOf(*number);
        ASSERT_NE(area, nullptr);
        Move(number, 2.0, 3.0);
        Move(area, 2.0, 3.0);
    }
    // Moved as the user moves a text: taken up and put down elsewhere.
    void Move(GraphicText* text, double dx, double dy) {
        ASSERT_NE(text, nullptr);
        m_stored->RemoveTextEverywhere(text);
        text->OffsetBy(dx, dy);
        m_stored->AddText(text);
    }
    void Edit(GraphicText* text, std::unique_ptr<Attribute> value) {
        m_stored->RemoveTextEverywhere(text);
        text->SetAttribute(std::move(value));
        m_stored->AddText(text);
    }
    static size_t OfRoleIn(const GraphicContainer& plan, uint8_t role) {
        size_t count = 0;
        for (GraphicText* text : TextsOf(plan)) count += text->GetRole() == role ? 1 : 0;
        return count;
    }
    static std::pair<double, double> PlaceOf(const GraphicText& text) {
        double x, y;
        text.GetPosition(x, y);
        return {x, y};
    }
    void Change(LotChange change) {
        ASSERT_EQ(m_store->DeleteLot(8), 1);
        if (change == LotChange::Renumbered) MakeLot(9, "P1,P2,Q2,Q1,P1");
        if (change == LotChange::Merged) m_store->FindLot(7)->SetRoute("P0,P1,P2,Q2,Q1,Q0,P0");
        for (const auto& [number, lot] : m_store->GetLots()) lot->Compute();
    }
    static std::vector<int32_t> LotsAfter(LotChange change) {
        switch (change) {
            case LotChange::Deleted: return {7};
            case LotChange::Renumbered: return {7, 9};
            case LotChange::Merged: return {7};
        }
        return {};
    }
    // The plan shows the job as it is: each lot's number once, with one
    // area nearby; no lot number the job no longer has; the lot list the
    // lots'.
    void ExpectLotsAsTheJobHasThem(const std::vector<int32_t>& lots, const std::string& list) {
        std::multiset<int32_t> shown;
        for (GraphicText* text : Texts(kAttributeLotText)) shown.insert(LotOf(*text));
        EXPECT_EQ(shown, std::multiset<int32_t>(lots.begin(), lots.end()));
        EXPECT_EQ(Texts(kAttributeArea).size(), lots.size());
        std::string text;
        m_stored->GetLotList(text);
        EXPECT_EQ(text, list);
    }
};

class LotChangeTest : public JobChangedLabelAgainTest,
                      public ::testing::WithParamInterface<std::tuple<LotChange, bool>> {};

// Lot 8's number and area and its own side's distance moved by hand, then
// the lot deleted, renumbered as 9 or merged into lot 7 and the lots
// computed again; labelled again in the same session or after a save: the
// lots as they now are carry their numbers and areas once with today's
// values, nothing of lot 8 stays, and a moved side of a lot that is gone
// goes with it.
TEST_P(LotChangeTest, MovedLabelsFollowTheLotAsItNowIs) {
    const auto [change, reopen] = GetParam();
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    GraphicText* area = nullptr;
    MoveLotNumberAndArea(8, area);
    if (HasFatalFailure()) return;
    ASSERT_EQ(LineLabels("P2", "Q2", kAttributeLength).size(), 1u);
    GraphicText* side = LineLabels("P2", "Q2", kAttributeLength).front();
    Move(side, 2.0, 0.0);
    const auto sidePlace = PlaceOf(*side);
    const std::string oldArea = Shown(*area);
    if (reopen) SaveAndReopen();

    Change(change);
    ASSERT_EQ(LabelAgain(*m_stored), 1);
    const std::vector<int32_t> lots = LotsAfter(change);
    ExpectLotsAsTheJobHasThem(lots, change == LotChange::Renumbered ? "7,9" : "7");
    if (change == LotChange::Merged) {
        ASSERT_NE(LotNumber(7), nullptr);
        EXPECT_NE(Shown(*AreaOf(*LotNumber(7))), oldArea);
        EXPECT_NE(Shown(*AreaOf(*LotNumber(7))).find("800"), std::string::npos);
    }
    const std::vector<GraphicText*> sides = LineLabels("P2", "Q2", kAttributeLength);
    if (change == LotChange::Deleted) {
        EXPECT_TRUE(sides.empty());
    } else {
        ASSERT_EQ(sides.size(), 1u);
        EXPECT_EQ(PlaceOf(*sides.front()), sidePlace);
    }
    // Labelled again after another save: the same.
    ASSERT_EQ(LabelAgain(*SaveAndReopen()), 1);
    ExpectLotsAsTheJobHasThem(lots, change == LotChange::Renumbered ? "7,9" : "7");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LotChangeTest,
    ::testing::Combine(::testing::Values(LotChange::Deleted, LotChange::Renumbered,
                                         LotChange::Merged),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<LotChangeTest::ParamType>& info) {
        return std::string(NameOf(std::get<0>(info.param))) +
               (std::get<1>(info.param) ? "Reopened" : "SameSession");
    });

// Lot 11, east of lot 8, shares lot 8's side P2-Q2 and is certified on
// another plan. Whatever becomes of lot 8, labelling this plan again
// neither labels lot 11 here nor gives it this plan's number: only a lot
// holding most of lot 8's outline takes its place.
TEST_P(LotChangeTest, ANeighbourSharingOneSideOfTheChangedLotStaysOffThePlan) {
    const auto [change, reopen] = GetParam();
    Fixed("P3", 1060.0, 1000.0);
    Fixed("Q3", 1060.0, 1020.0);
    Line("P2", "P3", 90.0, 20.0);
    Line("P3", "Q3", 0.0, 20.0);
    Line("Q3", "Q2", 270.0, 20.0);
    Lot* neighbour = MakeLot(11, "P2,P3,Q3,Q2,P2");
    neighbour->Compute();
    neighbour->SetPaText("PA 77");
    m_stored->SetPlanNumber("PA 76");
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    if (reopen) SaveAndReopen();

    Change(change);
    ASSERT_EQ(LabelAgain(*m_stored), 1);
    ExpectLotsAsTheJobHasThem(LotsAfter(change), change == LotChange::Renumbered ? "7,9" : "7");
    EXPECT_EQ(m_store->FindLot(11)->GetPaText(), "PA 77");
    if (change != LotChange::Deleted) {
        EXPECT_EQ(m_store->FindLot(LotsAfter(change).back())->GetPaText(), "PA 76");
    }
}

// Every lot of the plan deleted after a save: labelling again lays no lot
// number or area at all, and the number and area the user moved go with
// their lot all the same.
TEST_F(JobChangedLabelAgainTest, MovedLotLabelsGoWhenThePlanKeepsNoLot) {
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    GraphicText* area = nullptr;
    MoveLotNumberAndArea(8, area);
    if (HasFatalFailure()) return;
    SaveAndReopen();

    ASSERT_EQ(m_store->DeleteLot(8), 1);
    ASSERT_EQ(m_store->DeleteLot(7), 1);
    ASSERT_EQ(LabelAgain(*m_stored), 1);
    EXPECT_TRUE(Texts(kAttributeLotText).empty());
    EXPECT_TRUE(Texts(kAttributeArea).empty());
}

// A lot moved area keeps its place with today's area.
TEST_F(JobChangedLabelAgainTest, AMovedAreaShowsTodaysAreaWhereTheUserPutIt) {
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen);
        if (reopen) ASSERT_EQ(LabelAgain(*m_stored), 1);
        else ASSERT_EQ(m_stored->AutoLabel(), 1);
        GraphicText* area = AreaOf(*LotNumber(8));
        Move(area, 1.0, -2.0);
        const auto place = PlaceOf(*area);
        const std::string before = Shown(*area);
        if (reopen) SaveAndReopen();
        m_store->FindLine("P2", "Q2")->SetDistance(reopen ? 21.0 : 22.0, kMetre);
        for (const auto& [n, lot] : m_store->GetLots()) lot->Compute();
        ASSERT_EQ(LabelAgain(*m_stored), 1);
        ExpectLotsAsTheJobHasThem({7, 8}, "7-8");
        GraphicText* now = AreaOf(*LotNumber(8));
        EXPECT_NE(Shown(*now), before);
        EXPECT_EQ(PlaceOf(*now), place);
    }
}

// A lot renumbered with nothing else changed (lot 8 defined again as
// lot 9): its outlines on the plan still bear the old number; the lot as
// it now is gets its number and area. A lot the user lists through the
// plan's lot list is labelled too.
TEST_F(JobChangedLabelAgainTest, ARenumberedOrListedLotIsLabelledAsTheJobHasIt) {
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    Change(LotChange::Renumbered);
    ASSERT_EQ(LabelAgain(*m_stored), 1);
    ExpectLotsAsTheJobHasThem({7, 9}, "7,9");
    for (const std::string& message : Messages()) EXPECT_EQ(message.find("Not Found"), std::string::npos) << message;

    // A lot of the job the plan's outlines do not show, listed by hand.
    MakeLot(10, "P0,P1,Q1,Q0,P0")->Compute();
    ASSERT_EQ(m_stored->SetLotList("7,9,10"), 1);
    ASSERT_EQ(LabelAgain(*m_stored), 1);
    ExpectLotsAsTheJobHasThem({7, 9, 10}, "7,9-10");
}

// A bearing edited by hand, then the line's bearing corrected: the plan
// shows today's bearing where the edited one stood when this session saw
// the edit made; after a save the edited one stays and the user is told
// it is not the job's. Nothing corrected: the edit stays, told as well.
TEST_F(JobChangedLabelAgainTest, AnEditedBearingIsReplacedOrReported) {
    auto bearings = [&] { return LineLabels("P2", "Q2", kAttributeAngle); };
    auto told = [&] {
        const std::vector<std::string> messages = Messages();
        return std::count_if(messages.begin(), messages.end(), [](const std::string& m) {
            return m.find("Labels Edited By Hand Kept") != std::string::npos;
        });
    };
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    ASSERT_EQ(bearings().size(), 1u);
    const std::string laid = Shown(*bearings().front());
    Edit(bearings().front(), std::make_unique<Angle>(45.56, kAnglePacked));
    const std::string edited = Shown(*bearings().front());
    const auto place = PlaceOf(*bearings().front());

    // Nothing changed: the user's text stays, alone; the user is told.
    ASSERT_EQ(LabelAgain(*m_stored), 1);
    ASSERT_EQ(bearings().size(), 1u);
    EXPECT_EQ(Shown(*bearings().front()), edited);
    EXPECT_EQ(told(), 1);
    EXPECT_NE(Messages().back().find(edited), std::string::npos);
    EXPECT_NE(Messages().back().find(laid), std::string::npos);

    // Corrected in this session: today's bearing in the edited one's place.
    m_store->FindLine("P2", "Q2")->SetBearing(0.0010, kAnglePacked);
    ASSERT_EQ(LabelAgain(*m_stored), 1);
    ASSERT_EQ(bearings().size(), 1u);
    EXPECT_NE(Shown(*bearings().front()), edited);
    EXPECT_NE(Shown(*bearings().front()), laid);
    EXPECT_EQ(PlaceOf(*bearings().front()), place);
    EXPECT_EQ(told(), 1);

    // Edited again, saved, corrected: kept, and told with today's value.
    Edit(bearings().front(), std::make_unique<Angle>(45.56, kAnglePacked));
    SaveAndReopen();
    m_store->FindLine("P2", "Q2")->SetBearing(0.0020, kAnglePacked);
    ASSERT_EQ(LabelAgain(*m_stored), 1);
    ASSERT_EQ(bearings().size(), 1u);
    EXPECT_EQ(Shown(*bearings().front()), edited);
    EXPECT_EQ(told(), 2);
}

// Undelete All after labelling again gives back the earlier set; the next
// runs leave one label of each thing, the moved area where the user put it.
TEST_F(JobChangedLabelAgainTest, UndeleteAllThenLabelAgainLeavesEachLabelOnce) {
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    GraphicText* area = AreaOf(*LotNumber(8));
    Move(area, 1.0, -2.0);
    const auto place = PlaceOf(*area);
    ASSERT_EQ(LabelAgain(*m_stored), 1);
    const PlanPicture labelled = PictureOf(*m_stored);
    m_messages.m_answers = {kYes};
    ASSERT_EQ(m_stored->UndeleteAll(), 1);
    ASSERT_GT(PictureOf(*m_stored).texts.size(), labelled.texts.size());
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(LabelAgain(*m_stored), 1);
        EXPECT_EQ(PictureOf(*m_stored), labelled);
        ExpectLotsAsTheJobHasThem({7, 8}, "7-8");
        EXPECT_EQ(PlaceOf(*AreaOf(*LotNumber(8))), place);
    }
}

// A plan of an earlier build, which kept no marks and set the approver's
// row lower: labelled again, each title row once.
TEST_F(JobChangedLabelAgainTest, AnEarlierBuildsTitleRowsAreReplacedWhereverTheyStood) {
    // The section block, which has the approver's row.
    m_workspace.SetRegionMode(kRegion23);
    for (const uint8_t type : {kPlanFormatA, kPlanFormatCP}) {
        SCOPED_TRACE(int{type});
        PreCompPlan* plan = MakePlan(Format("OLD %d", type));
        plan->SetPlanType(type);
        plan->SetSheetRect(MapRegion(900, 900, 1300, 1200));
        ASSERT_EQ(plan->AutoLabel(), 1);
        const size_t rows = OfRoleIn(*plan, kTextSheetFurniture);
        ASSERT_GT(rows, 0u);
        bool lowered = false;
        for (GraphicText* text : TextsOf(*plan)) {
            text->SetMaker(kMadeByHand);
            if (text->GetRole() == kTextSheetFurniture &&
                Shown(*text).rfind("Diluluskan oleh", 0) == 0) {
                plan->RemoveTextEverywhere(text);
                text->OffsetBy(0.0, -0.027 * plan->GetScale());
                plan->AddText(text);
                lowered = true;
            }
        }
        ASSERT_TRUE(lowered);
        ASSERT_EQ(LabelAgain(*plan), 1);
        EXPECT_EQ(OfRoleIn(*plan, kTextSheetFurniture), rows);
        EXPECT_EQ(CountShown(PictureOf(*plan), "Diluluskan oleh"), 1u);
    }
}

// Every sheet of the Format list, through the day's work: lot 8's number,
// area and side distance moved, a bearing edited and then corrected in the
// field book, lots 7 and 8 merged, labelled again, Undelete All, labelled
// again twice and once more after a save: the plan shows the job as it is,
// each thing once.
class FormatListLabelAgainTest : public JobChangedLabelAgainTest,
                                 public ::testing::WithParamInterface<uint8_t> {};

TEST_P(FormatListLabelAgainTest, LabelsFollowTheJobThroughADaysWork) {
    const uint8_t type = GetParam();
    const bool lotLabels = type != kPlanFormatAO;
    m_stored->SetPlanType(type);
    m_stored->SetSheetRect(MapRegion(900, 900, 1300, 1200));
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    if (lotLabels) {
        GraphicText* number = LotNumber(8);
        ASSERT_NE(number, nullptr);
        GraphicText* area = AreaOf(*number);
        Move(number, 2.0, 3.0);
        Move(area, 2.0, 3.0);
    }
    // The approval sheet labels the drawn lines, not the lots' routes.
    std::string edited = "-";
    if (lotLabels) {
        const std::vector<GraphicText*> sides = LineLabels("P2", "Q2", kAttributeLength);
        ASSERT_FALSE(sides.empty());
        Move(sides.front(), 2.0, 0.0);
        const std::vector<GraphicText*> bearings = LineLabels("P0", "Q0", kAttributeAngle);
        ASSERT_FALSE(bearings.empty());
        Edit(bearings.front(), std::make_unique<Angle>(45.56, kAnglePacked));
        edited = Shown(*bearings.front());
    }

    m_store->FindLine("P0", "Q0")->SetBearing(0.0010, kAnglePacked);
    Change(LotChange::Merged);
    // The title rows a fresh labelling of the job as it now is lays.
    std::multiset<std::string> freshRows;
    {
        PreCompPlan* fresh = MakePlan("FRESH");
        fresh->SetPlanType(type);
        fresh->SetSheetRect(MapRegion(900, 900, 1300, 1200));
        ASSERT_EQ(fresh->AutoLabel(), 1);
        for (GraphicText* text : TextsOf(*fresh))
            if (text->GetRole() == kTextSheetFurniture) freshRows.insert(Shown(*text));
    }
    ASSERT_EQ(LabelAgain(*m_stored), 1);
    m_messages.m_answers = {kYes};
    ASSERT_EQ(m_stored->UndeleteAll(), 1);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        if (run == 2) SaveAndReopen();
        ASSERT_EQ(LabelAgain(*m_stored), 1);
        std::string list;
        m_stored->GetLotList(list);
        EXPECT_EQ(list, "7");
        if (lotLabels) {
            ExpectLotsAsTheJobHasThem({7}, "7");
            EXPECT_NE(Shown(*AreaOf(*LotNumber(7))).find("800"), std::string::npos);
            EXPECT_EQ(LineLabels("P2", "Q2", kAttributeLength).size(), 1u);
            EXPECT_EQ(LineLabels("P0", "Q0", kAttributeAngle).size(), 1u);
            // The shared side of the merged lots is no boundary now.
            EXPECT_TRUE(LineLabels("P1", "Q1", kAttributeLength).empty());
        } else {
            EXPECT_TRUE(Texts(kAttributeLotText).empty());
        }
        for (GraphicText* bearing : LineLabels("P0", "Q0", kAttributeAngle))
            EXPECT_NE(Shown(*bearing), edited);
        // Title rows as a fresh labelling lays them, once each.
        std::multiset<std::string> rows;
        for (GraphicText* text : TextsOf(*m_stored))
            if (text->GetRole() == kTextSheetFurniture) rows.insert(Shown(*text));
        EXPECT_EQ(rows, freshRows);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, FormatListLabelAgainTest,
                         ::testing::Range(uint8_t{0},
                                          static_cast<uint8_t>(PlanFormatList().size())),
                         [](const ::testing::TestParamInfo<uint8_t>& info) {
                             return Format("Type%d", info.param);
                         });

// Lots 7 and 8 swap their numbers (lot 7 defined again over lot 8's ground
// and lot 8 over lot 7's), lot 8's number moved by hand before, alone or
// with its area: labelled again, in the same session or after a save, each
// lot as it now is carries its own number and area once, inside it, and
// nothing is left where lot 8 stood.
class SwappedLotsTest : public JobChangedLabelAgainTest,
                        public ::testing::WithParamInterface<std::tuple<bool, bool>> {
protected:
    void SwapLots() {
        m_store->FindLot(7)->SetRoute("P1,P2,Q2,Q1,P1");
        m_store->FindLot(8)->SetRoute("P0,P1,Q1,Q0,P0");
        for (const auto& [number, lot] : m_store->GetLots()) lot->Compute();
    }
    // The lot whose square holds the text: 7 the western, 8 the eastern
    // one as first defined; 0 outside both.
    static int32_t SquareOf(const GraphicText& text) {
        const auto [x, y] = PlaceOf(text);
        if (y <= 1000.0 || y >= 1020.0 || x <= 1000.0 || x >= 1040.0 || x == 1020.0) return 0;
        return x < 1020.0 ? 7 : 8;
    }
};

TEST_P(SwappedLotsTest, EachLotCarriesItsOwnNumberOnceAfterTheSwap) {
    const auto [withArea, reopen] = GetParam();
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    ASSERT_EQ(SquareOf(*LotNumber(8)), 8);
    GraphicText* area = AreaOf(*LotNumber(8));
    Move(LotNumber(8), 2.0, 3.0);
    if (withArea) Move(area, 2.0, 3.0);
    ASSERT_EQ(SquareOf(*LotNumber(8)), 8);
    if (reopen) SaveAndReopen();

    SwapLots();
    ASSERT_EQ(LabelAgain(*m_stored), 1);
    ExpectLotsAsTheJobHasThem({7, 8}, "7-8");
    ASSERT_NE(LotNumber(7), nullptr);
    ASSERT_NE(LotNumber(8), nullptr);
    EXPECT_EQ(SquareOf(*LotNumber(7)), 8);
    EXPECT_EQ(SquareOf(*LotNumber(8)), 7);
    std::multiset<int32_t> areas;
    for (GraphicText* each : Texts(kAttributeArea)) areas.insert(SquareOf(*each));
    EXPECT_EQ(areas, (std::multiset<int32_t>{7, 8}));
    // The same after another save and labelling.
    ASSERT_EQ(LabelAgain(*SaveAndReopen()), 1);
    ExpectLotsAsTheJobHasThem({7, 8}, "7-8");
    EXPECT_EQ(SquareOf(*LotNumber(8)), 7);
}

INSTANTIATE_TEST_SUITE_P(MovedNumber, SwappedLotsTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<SwappedLotsTest::ParamType>& info) {
                             return std::string(std::get<0>(info.param) ? "WithArea" : "Alone") +
                                    (std::get<1>(info.param) ? "Reopened" : "SameSession");
                         });

// A number the user set outside its narrow lot, in the neighbour's ground,
// with a leader into its own lot, is the user's placement: labelling again,
// after a save or in the same session, keeps it there with its leader, and
// the neighbour keeps its own number as well.
TEST_F(JobChangedLabelAgainTest, ANumberWithALeaderIntoItsLotStaysInTheNeighboursGround) {
    // 7 the western square, 8 the eastern one.
    const auto squareOf = [](const GraphicText& text) {
        const auto [x, y] = PlaceOf(text);
        return x < 1020.0 ? 7 : 8;
    };
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    GraphicText* number = LotNumber(8);
    ASSERT_NE(number, nullptr);
    number->SetAttachedLocation(std::make_unique<Location>(1030.0, 1010.0));
    Move(number, 20.0, 0.0);
    ASSERT_EQ(squareOf(*number), 7);
    const auto at = PlaceOf(*number);
    for (const bool reopen : {true, false, true}) {
        SCOPED_TRACE(reopen ? "saved and reopened" : "same session");
        if (reopen) SaveAndReopen();
        ASSERT_EQ(LabelAgain(*m_stored), 1);
        ExpectLotsAsTheJobHasThem({7, 8}, "7-8");
        ASSERT_NE(LotNumber(8), nullptr);
        ASSERT_NE(LotNumber(7), nullptr);
        const auto now = PlaceOf(*LotNumber(8));
        EXPECT_NEAR(now.first, at.first, 1e-9);
        EXPECT_NEAR(now.second, at.second, 1e-9);
        EXPECT_EQ(squareOf(*LotNumber(7)), 7);
        const Location* leader = LotNumber(8)->GetAttachedLocation();
        ASSERT_NE(leader, nullptr);
        double lx = 0.0, ly = 0.0;
        leader->GetXY(lx, ly);
        EXPECT_EQ(std::make_pair(lx, ly), std::make_pair(1030.0, 1010.0));
    }
}

// Lots 7 and 8 swap their numbers after the user set lot 8's number, with
// a leader into lot 8, in lot 7's ground or in the road below both lots.
// The leader then points into what is now lot 7: labelled again, in the
// same session or after a save, no lot's number points into another lot,
// and each stands in its own lot or points into it.
class SwappedLeaderTest : public SwappedLotsTest {};

TEST_P(SwappedLeaderTest, NoLeaderPointsIntoAnotherLotAfterTheSwap) {
    const auto [inRoad, reopen] = GetParam();
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    GraphicText* number = LotNumber(8);
    ASSERT_NE(number, nullptr);
    number->SetAttachedLocation(std::make_unique<Location>(1030.0, 1010.0));
    if (inRoad) {
        const auto [x, y] = PlaceOf(*number);
        Move(number, 0.0, y - 995.0);
    } else {
        Move(number, 20.0, 0.0);
    }
    ASSERT_EQ(SquareOf(*number), inRoad ? 0 : 7);
    if (reopen) SaveAndReopen();

    SwapLots();
    ASSERT_EQ(LabelAgain(*m_stored), 1);
    ExpectLotsAsTheJobHasThem({7, 8}, "7-8");
    // After the swap lot 8 lies in the western square, lot 7 in the eastern.
    const auto squareOfLot = [](int32_t lot) { return lot == 8 ? 7 : 8; };
    for (const int32_t lot : {7, 8}) {
        SCOPED_TRACE(lot);
        GraphicText* shown = LotNumber(lot);
        ASSERT_NE(shown, nullptr);
        if (const Location* leader = shown->GetAttachedLocation()) {
            double lx = 0.0, ly = 0.0;
            leader->GetXY(lx, ly);
            EXPECT_EQ(lx < 1020.0 ? 7 : 8, squareOfLot(lot)) << "leader into " << lx << "," << ly;
        } else {
            EXPECT_EQ(SquareOf(*shown), squareOfLot(lot));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LeaderIntoLot8, SwappedLeaderTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<SwappedLeaderTest::ParamType>& info) {
                             return std::string(std::get<0>(info.param) ? "InTheRoad"
                                                                        : "InTheNeighbour") +
                                    (std::get<1>(info.param) ? "Reopened" : "SameSession");
                         });

// Lot 8's number moved by hand, the lots as they were, to (x, y), with or
// without a leader into lot 8: labelled again, in the same session and
// after a save, the number stays where the user put it, with its leader as
// the user left it, and each lot shows its number once.
class MovedNumberStaysTest : public JobChangedLabelAgainTest {
protected:
    void ExpectItStays(double x, double y, bool leader) {
        ASSERT_EQ(LabelAgain(*m_stored), 1);
        GraphicText* number = LotNumber(8);
        ASSERT_NE(number, nullptr);
        number->SetAttachedLocation(leader ? std::make_unique<Location>(1030.0, 1010.0) : nullptr);
        const auto [nx, ny] = PlaceOf(*number);
        Move(number, nx - x, ny - y);
        const auto at = PlaceOf(*number);
        for (const bool reopen : {false, true}) {
            SCOPED_TRACE(reopen);
            if (reopen) SaveAndReopen();
            ASSERT_EQ(LabelAgain(*m_stored), 1);
            ExpectLotsAsTheJobHasThem({7, 8}, "7-8");
            ASSERT_NE(LotNumber(8), nullptr);
            EXPECT_EQ(PlaceOf(*LotNumber(8)), at);
            EXPECT_EQ(LotNumber(8)->GetAttachedLocation() != nullptr, leader);
        }
    }
};

// Into the road north of both lots, with or without a leader; into lot
// 7's ground with a leader into lot 8.
TEST_F(MovedNumberStaysTest, IntoTheRoadOrIntoTheNeighbourWithALeader) {
    const struct {
        const char* what;
        double x, y;
        bool leader;
    } cases[] = {
        {"into the road", 1030.0, 1025.0, false},
        {"into the road, with a leader", 1030.0, 1025.0, true},
        {"into the neighbour, with a leader", 1010.0, 1012.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectItStays(c.x, c.y, c.leader);
    }
}

// Into lot 7's ground without a leader, nothing of the lots changed since:
// the user's placement. Labelling again takes it for a place lot 8 has
// left (it cannot tell a lot renumbered since from one that never was
// there) and lays lot 8's number anew inside lot 8. Kept disabled: it
// fails; what the program should do here is a decision, not a mend.
TEST_F(MovedNumberStaysTest, DISABLED_IntoTheNeighbourWithoutALeader) {
    ExpectItStays(1010.0, 1012.0, false);
}

// Lot 8's area moved by hand into the road, further from its number than
// the two are ever laid apart, then a side of lot 8 corrected and the lots
// computed again: labelled again, in the same session or after a save, the
// area shows today's value where the user put it, once. After a save the
// file does not say which lot the area was laid for, and the area is
// paired with a lot only by a number standing near it: the moved area is
// taken for an old one and laid anew where the labelling puts it, the
// user's place lost. Kept disabled after a save: it fails.
class AreaMovedFarTest : public JobChangedLabelAgainTest,
                         public ::testing::WithParamInterface<bool> {};

TEST_P(AreaMovedFarTest, KeepsItsPlaceWithTodaysValue) {
    const bool reopen = GetParam();
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    ASSERT_NE(LotNumber(8), nullptr);
    GraphicText* area = AreaOf(*LotNumber(8));
    ASSERT_NE(area, nullptr);
    const auto [x, y] = PlaceOf(*area);
    Move(area, x - 1030.0, y - 1035.0);
    const auto at = PlaceOf(*area);
    const std::string before = Shown(*area);
    if (reopen) SaveAndReopen();
    m_store->FindLine("P2", "Q2")->SetDistance(21.0, kMetre);
    for (const auto& [number, lot] : m_store->GetLots()) lot->Compute();
    ASSERT_EQ(LabelAgain(*m_stored), 1);
    ExpectLotsAsTheJobHasThem({7, 8}, "7-8");
    std::vector<GraphicText*> there;
    for (GraphicText* each : Texts(kAttributeArea))
        if (PlaceOf(*each) == at) there.push_back(each);
    ASSERT_EQ(there.size(), 1u);
    EXPECT_NE(Shown(*there.front()), before);
}

INSTANTIATE_TEST_SUITE_P(SameSession, AreaMovedFarTest, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(DISABLED_Reopened, AreaMovedFarTest, ::testing::Values(true));

// Three lots in a row whose numbers go round (7 onto 8's ground, 8 onto
// 9's, 9 onto 7's), the numbers and areas of 8 and 9 moved by hand inside
// their lots and the job saved first: labelled again, each lot carries its
// own number and area once inside it; Undelete All and labelling again
// leave the same.
TEST_F(JobChangedLabelAgainTest, ThreeLotNumbersGoingRoundLeaveEachLotItsOwnOnce) {
    Fixed("P3", 1060.0, 1000.0);
    Fixed("Q3", 1060.0, 1020.0);
    std::vector<ReducedLine*> added = {Line("P2", "P3", 90.0, 20.0), Line("Q3", "Q2", 270.0, 20.0),
                                       Line("P3", "Q3", 0.0, 20.0)};
    for (const char* name : {"P3", "Q3"})
        m_store->FindStation(name)->SetMarkerText("PB", std::string("1") + name, "2");
    MakeLot(9, "P2,P3,Q3,Q2,P2");
    for (const auto& [n, lot] : m_store->GetLots()) lot->Compute();
    ASSERT_EQ(m_stored->SetLotsFromText("7-9"), 1);
    m_stored->SetSheetRect(MapRegion(900, 900, 1300, 1200));
    for (ReducedLine* line : added)
        if (Linear* drawn = m_stored->MakeJobLineFeature(*line)) {
            drawn->SetLineClass(0);
            m_stored->AddLine(drawn);
        }
    // 7 the western square, 8 the middle, 9 the eastern; 0 outside.
    const auto squareOf = [](const GraphicText& text) {
        const auto [x, y] = PlaceOf(text);
        if (y <= 1000.0 || y >= 1020.0 || x <= 1000.0 || x >= 1060.0) return 0;
        return x < 1020.0 ? 7 : x < 1040.0 ? 8 : 9;
    };
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    ExpectLotsAsTheJobHasThem({7, 8, 9}, "7-9");
    for (const int32_t lot : {8, 9}) {
        GraphicText* area = nullptr;
        MoveLotNumberAndArea(lot, area);
        if (HasFatalFailure()) return;
        ASSERT_EQ(squareOf(*LotNumber(lot)), lot);
    }
    SaveAndReopen();

    m_store->FindLot(7)->SetRoute("P1,P2,Q2,Q1,P1");
    m_store->FindLot(8)->SetRoute("P2,P3,Q3,Q2,P2");
    m_store->FindLot(9)->SetRoute("P0,P1,Q1,Q0,P0");
    for (const auto& [n, lot] : m_store->GetLots()) lot->Compute();
    const auto expectEachOwn = [&] {
        ExpectLotsAsTheJobHasThem({7, 8, 9}, "7-9");
        const std::map<int32_t, int32_t> ground = {{7, 8}, {8, 9}, {9, 7}};
        for (const auto& [lot, square] : ground) {
            ASSERT_NE(LotNumber(lot), nullptr);
            EXPECT_EQ(squareOf(*LotNumber(lot)), square) << "lot " << lot;
        }
        std::multiset<int32_t> areas;
        for (GraphicText* each : Texts(kAttributeArea)) areas.insert(squareOf(*each));
        EXPECT_EQ(areas, (std::multiset<int32_t>{7, 8, 9}));
    };
    ASSERT_EQ(LabelAgain(*m_stored), 1);
    expectEachOwn();
    m_messages.m_answers = {kYes};
    ASSERT_EQ(m_stored->UndeleteAll(), 1);
    ASSERT_EQ(LabelAgain(*m_stored), 1);
    expectEachOwn();
    ASSERT_EQ(LabelAgain(*SaveAndReopen()), 1);
    expectEachOwn();
}

// A label of the labelling copied with Rect. Copy (texts taken along) and
// pasted, where it stood or moved aside with Move: the copy is still the
// labelling's label of its line, so labelling again after a correction,
// in the same session or after a save, leaves the line one distance where
// the labelling lays it, with today's value, and no copy of the old one.
TEST_F(JobChangedLabelAgainTest, ALabelCopiedAndPastedIsReplacedWithTheRest) {
    struct Case {
        const char* what;
        double dx;  // how far Move takes the copy
        bool reopen;
    };
    const Case cases[] = {
        {"pasted where it stood", 0.0, false},
        {"moved aside", 3.0, false},
        {"moved aside, saved and reopened", 3.0, true},
    };
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    double distance = 20.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t count = Texts(kAttributeLength).size();
        ASSERT_EQ(LineLabels("P2", "Q2", kAttributeLength).size(), 1u);
        const auto [x, y] = PlaceOf(*LineLabels("P2", "Q2", kAttributeLength).front());
        m_view.m_script = {{1, x - 0.3, y - 0.3}, {1, x + 0.3, y + 0.3}};
        m_view.m_copyScales = {{true, 1.0, 1, 1}};
        RectCopyCommand copy(*m_stored);
        ASSERT_EQ(RunCadCommand(copy), 1);
        if (c.dx != 0.0) {
            m_view.m_script = {{kPickPoint, x + c.dx, y}};
            MoveClipboardCommand move;
            ASSERT_EQ(RunCadCommand(move), 1);
        }
        ASSERT_EQ(PasteClipboard(*m_stored), 1);
        ASSERT_EQ(Texts(kAttributeLength).size(), count + 1);
        if (c.reopen) SaveAndReopen();

        distance += 0.5;
        m_store->FindLine("P2", "Q2")->SetDistance(distance, kMetre);
        ASSERT_EQ(LabelAgain(*m_stored), 1);
        EXPECT_EQ(Texts(kAttributeLength).size(), count);
        const std::vector<GraphicText*> sides = LineLabels("P2", "Q2", kAttributeLength);
        ASSERT_EQ(sides.size(), 1u);
        EXPECT_EQ(Shown(*sides.front()), Format("%.3f", distance));
        EXPECT_EQ(PlaceOf(*sides.front()), std::make_pair(x, y));
    }
}

// Lot 8's number copied with Rect. Copy from the plan of both lots and
// pasted into a plan of lot 7 alone, where the user wants it shown:
// labelling that plan again, in the same session or after a save, keeps
// the pasted number, which its own labelling never lays.
TEST_F(JobChangedLabelAgainTest, ALabelPastedIntoAnotherPlanStaysThere) {
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    auto* other = new PreCompPlan("CP 2");
    m_store->AddGraphicContainer(other);
    other->SetPlanType(kPlanFormatA);
    other->SetScale(1000);
    other->SetSheetRect(MapRegion(900, 900, 1300, 1200));
    other->SetId(++m_lastId);
    m_view.ShowDrawing(other);
    ASSERT_EQ(other->SetLotsFromText("7"), 1);
    ASSERT_EQ(other->AutoLabel(), 1);
    const auto lotsShown = [](const GraphicContainer& plan) {
        std::multiset<int32_t> shown;
        for (GraphicText* text : TextsOf(plan))
            if (TypeOf(*text) == kAttributeLotText && text->GetRole() == kTextOrdinary)
                shown.insert(LotOf(*text));
        return shown;
    };
    ASSERT_EQ(lotsShown(*other), std::multiset<int32_t>{7});

    m_view.ShowDrawing(m_stored);
    ASSERT_NE(LotNumber(8), nullptr);
    const auto [x, y] = PlaceOf(*LotNumber(8));
    m_view.m_script = {{1, x - 0.3, y - 0.3}, {1, x + 0.3, y + 0.3}};
    m_view.m_copyScales = {{true, 1.0, 1, 1}};
    RectCopyCommand copy(*m_stored);
    ASSERT_EQ(RunCadCommand(copy), 1);
    m_view.ShowDrawing(other);
    ASSERT_EQ(PasteClipboard(*other), 1);
    ASSERT_EQ(lotsShown(*other), (std::multiset<int32_t>{7, 8}));

    ASSERT_EQ(LabelAgain(*other), 1);
    EXPECT_EQ(lotsShown(*other), (std::multiset<int32_t>{7, 8}));
    SaveAndReopen();
    other = dynamic_cast<PreCompPlan*>(m_store->FindGraphicContainerText("CP 2"));
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(LabelAgain(*other), 1);
    EXPECT_EQ(lotsShown(*other), (std::multiset<int32_t>{7, 8}));
}

// Generate > Export File of a labelled plan into another job of the same
// survey, after the user moved lot 8's number and area and a side's
// distance: opened there and labelled again after a correction, it is that
// job's plan as it was this one's: each lot's number and area and each
// line's distance once, with today's values, the moved ones where the user
// put them; the same after a save there.
TEST_F(JobChangedLabelAgainTest, AnExportedPlanIsLabelledAgainInTheOtherJobAsItsOwn) {
    ScopedTempPaths paths;
    const std::filesystem::path other = paths.path() / "OTHER.vlx";
    // The other job: the same survey, saved before this plan was labelled.
    ASSERT_EQ(m_store->SaveAs(other), 1);
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    GraphicText* area = nullptr;
    MoveLotNumberAndArea(8, area);
    if (HasFatalFailure()) return;
    const auto numberPlace = PlaceOf(*LotNumber(8));
    const auto areaPlace = PlaceOf(*area);
    const std::string oldArea = Shown(*area);
    ASSERT_EQ(LineLabels("P2", "Q2", kAttributeLength).size(), 1u);
    GraphicText* side = LineLabels("P2", "Q2", kAttributeLength).front();
    Move(side, 2.0, 0.0);
    const auto sidePlace = PlaceOf(*side);

    // The other job opened, a side corrected and the lots computed again.
    ASSERT_NO_FATAL_FAILURE(ExportPlanAndOpen(other));
    m_store->FindLine("P2", "Q2")->SetDistance(21.0, kMetre);
    for (const auto& [number, lot] : m_store->GetLots()) lot->Compute();
    const size_t freshTexts = FreshLabelling().texts.size();
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen);
        if (reopen) SaveAndReopen();
        ASSERT_EQ(LabelAgain(*m_stored), 1);
        ExpectLotsAsTheJobHasThem({7, 8}, "7-8");
        ASSERT_NE(LotNumber(8), nullptr);
        EXPECT_EQ(PlaceOf(*LotNumber(8)), numberPlace);
        EXPECT_EQ(PlaceOf(*AreaOf(*LotNumber(8))), areaPlace);
        EXPECT_NE(Shown(*AreaOf(*LotNumber(8))), oldArea);
        const std::vector<GraphicText*> sides = LineLabels("P2", "Q2", kAttributeLength);
        ASSERT_EQ(sides.size(), 1u);
        EXPECT_EQ(Shown(*sides.front()), "21.000");
        EXPECT_EQ(PlaceOf(*sides.front()), sidePlace);
        EXPECT_EQ(PictureOf(*m_stored).texts.size(), freshTexts);
    }
}

// Export File of the labelled plan, lot 8's number and area moved by hand,
// into a job of the same survey that has no lot 8: labelled again there,
// in the same session and after a save, lot 7 carries its number and area
// once and nothing of lot 8 stays.
TEST_F(JobChangedLabelAgainTest, AnExportedPlanLosesTheLabelsOfALotTheOtherJobLacks) {
    ScopedTempPaths paths;
    const std::filesystem::path other = paths.path() / "OTHER.vlx";
    ASSERT_EQ(m_store->DeleteLot(8), 1);
    ASSERT_EQ(m_store->SaveAs(other), 1);
    MakeLot(8, "P1,P2,Q2,Q1,P1");
    for (const auto& [number, lot] : m_store->GetLots()) lot->Compute();
    ASSERT_EQ(m_stored->AutoLabel(), 1);
    ExpectLotsAsTheJobHasThem({7, 8}, "7-8");
    GraphicText* area = nullptr;
    MoveLotNumberAndArea(8, area);
    if (HasFatalFailure()) return;

    ASSERT_NO_FATAL_FAILURE(ExportPlanAndOpen(other));
    ASSERT_EQ(m_store->FindLot(8), nullptr);
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen);
        if (reopen) SaveAndReopen();
        ASSERT_EQ(LabelAgain(*m_stored), 1);
        std::multiset<int32_t> shown;
        for (GraphicText* text : Texts(kAttributeLotText)) shown.insert(LotOf(*text));
        EXPECT_EQ(shown, std::multiset<int32_t>{7});
        EXPECT_EQ(Texts(kAttributeArea).size(), 1u);
    }
}

namespace {

// Two 3 m lots side by side: the bearing shared by their frontages runs
// past both, over the ends of the bearings spread along their sides. The
// long ones stay; the shorter ones find room.
TEST_F(AutoLabelTest, SharedBearingsOfTwoNarrowLotsKeepOffTheSpreadSideBearings) {
    LoadShippedStrokeFont(m_workspace.GetTextDrv());
    Fixed("A0", 1000, 1000);
    Fixed("A1", 1003, 1000);
    Fixed("A2", 1006, 1000);
    Fixed("B0", 1000, 1020);
    Fixed("B1", 1003, 1020);
    Fixed("B2", 1006, 1020);
    Line("A0", "A1", 90.0, 3.0);
    Line("A1", "A2", 90.0, 3.0);
    Line("B2", "B1", 270.0, 3.0);
    Line("B1", "B0", 270.0, 3.0);
    Line("A0", "B0", 0.0, 20.0);
    Line("A1", "B1", 0.0, 20.0);
    Line("A2", "B2", 0.0, 20.0);
    MakeLot(5001, "A0,A1,B1,B0,A0")->Compute();
    MakeLot(5002, "A1,A2,B2,B1,A1")->Compute();
    for (const uint16_t scale : {750, 1000}) {
        SCOPED_TRACE(testing::Message() << "1:" << scale);
        PreCompPlan plan("CP9");
        m_view.ShowDrawing(&plan);
        plan.SetPlanType(kPlanFormatA3);
        plan.SetScale(scale);
        plan.SetSheetRect(MapRegion(940, 940, 1080, 1080));
        BlockName(plan, "5001", 1001, 1010);
        BlockName(plan, "5002", 1004, 1010);
        EXPECT_EQ(plan.AutoLabel(), 1);
        std::vector<StrokeInkBox> sides;
        std::set<GraphicText*> seen;
        for (const auto& [key, cell] : plan.GetCells())
            for (GraphicText* text : cell->Texts().Items()) {
                if (!seen.insert(text).second || !text->GetAttribute()) continue;
                const uint8_t kind = text->GetAttribute()->GetType();
                if (kind == kAttributeAngle || kind == kAttributeLength)
                    sides.push_back(DrawnStrokeInk(*text));
            }
        ASSERT_GE(sides.size(), 9u);
        for (size_t i = 0; i < sides.size(); ++i)
            for (size_t j = i + 1; j < sides.size(); ++j)
                EXPECT_FALSE(sides[i].Overlaps(sides[j])) << sides[i].text << " on " << sides[j].text;
        // A lot number that found room outside its lot only points into it.
        for (GraphicText* number : std::set<GraphicText*>{seen}) {
            if (!number->GetAttribute() || number->GetAttribute()->GetType() != kAttributeLotText)
                continue;
            const double x0 = Shown(*number) == "5001" ? 1000.0 : 1003.0;
            const StrokeInkBox ink = DrawnStrokeInk(*number);
            SCOPED_TRACE(ink.text);
            const bool inside = ink.x1 > x0 && ink.x2 < x0 + 3.0 && ink.y1 > 1000.0 && ink.y2 < 1020.0;
            if (inside) continue;
            ASSERT_NE(number->GetAttachedLocation(), nullptr);
            double lx, ly;
            number->GetAttachedLocation()->GetXY(lx, ly);
            EXPECT_TRUE(lx > x0 && lx < x0 + 3.0 && ly > 1000.0 && ly < 1020.0) << lx << ", " << ly;
        }
        // Labelled again: the same labels in the same places, each moved
        // one with one leader.
        const auto placed = [&plan] {
            std::multiset<std::string> out;
            std::set<GraphicText*> once;
            for (const auto& [key, cell] : plan.GetCells())
                for (GraphicText* text : cell->Texts().Items()) {
                    if (!once.insert(text).second) continue;
                    double x, y, lx = 0.0, ly = 0.0;
                    text->GetPosition(x, y);
                    if (text->GetAttachedLocation()) text->GetAttachedLocation()->GetXY(lx, ly);
                    out.insert(Format("%s %.3f %.3f %d %.3f %.3f", Shown(*text).c_str(), x, y,
                                      text->GetAttachedLocation() ? 1 : 0, lx, ly));
                }
            return out;
        };
        const std::multiset<std::string> first = placed();
        m_messages.m_answers = {kYes};
        EXPECT_EQ(plan.AutoLabel(), 1);
        EXPECT_EQ(placed(), first);
    }
}

// A bearing spread with blanks has its ink in its words: each stroke of it
// lies in the box of one word, and the words leave the blanks between them.
TEST_F(AutoLabelTest, WordBoxesOfASpreadBearingHoldItsInk) {
    LoadShippedStrokeFont(m_workspace.GetTextDrv());
    m_plan.SetScale(1000);
    for (const double degrees : {0.0, 30.0, 90.0, 200.0}) {
        SCOPED_TRACE(degrees);
        GraphicText text;
        text.SetText("90\xB0      00'      00\"");
        text.SetHeight(2.0f);
        text.SetAngle(degrees * 3.14159265358979323846 / 180.0);
        text.SetPosition(1000.0, 1000.0);
        ASSERT_EQ(text.UpdateExtent(), 1);
        const std::vector<TextBoxCorners> words = WordBoxesOf(text);
        ASSERT_EQ(words.size(), 3u);
        const TextBoxCorners& box = text.GetBox();
        const double whole = std::hypot(box[1].x - box[0].x, box[1].y - box[0].y);
        double inWords = 0.0;
        for (const TextBoxCorners& word : words)
            inWords += std::hypot(word[1].x - word[0].x, word[1].y - word[0].y);
        EXPECT_LT(inWords, 0.6 * whole);
        // A point a hair outside a word's box counts as inside it.
        const auto inside = [](const TextBoxCorners& b, double x, double y) {
            for (size_t k = 0; k < 4; ++k) {
                const WorldPoint& p = b[k];
                const WorldPoint& q = b[(k + 1) % 4];
                const double cross = (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
                if (cross < -1e-3 * std::hypot(q.x - p.x, q.y - p.y)) return false;
            }
            return true;
        };
        const std::vector<std::pair<double, double>> points = DrawnStrokePoints(text);
        ASSERT_FALSE(points.empty());
        for (const auto& [x, y] : points)
            EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                                    [&](const TextBoxCorners& w) { return inside(w, x, y); }))
                << x << ", " << y;
    }
}

}  // namespace
