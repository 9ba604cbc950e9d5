// Labels that read the job: lot numbers and areas inside each lot of a
// plan, tried in up to five placements, and the colours of job lines' labels.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "compute/Lot.h"
#include "compute/PolygonGeometry.h"
#include "compute/lot_job_builder.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "model/Attribute.h"
#include "model/ReducedLine.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "support/ScriptedDrawingView.h"

namespace {

std::vector<GraphicText*> LotPlanTexts(const GraphicContainer& plan) {
    std::set<GraphicText*> seen;
    std::vector<GraphicText*> out;
    for (const auto& [key, cell] : plan.GetCells())
        for (GraphicText* text : cell->Texts().Items())
            if (seen.insert(text).second) out.push_back(text);
    return out;
}

GraphicText* LotPlanText(const GraphicContainer& plan, uint8_t type) {
    for (GraphicText* text : LotPlanTexts(plan))
        if (text->GetAttribute() && text->GetAttribute()->GetType() == type) return text;
    return nullptr;
}

class LotLabelTest : public LotJob {
protected:
    LotLabelTest() {
        m_plan.SetScale(1000);
        m_plan.SetExtent(-1000, -1000, 1000, 1000);
    }
    // A 30 m square lot at the origin holding the given area.
    Lot* SquareWithArea(double area, double side = 30.0) {
        Lot* lot = SquareLot(7, "S", 0.0, 0.0, side);
        lot->SetArea(area);
        return lot;
    }
    // The lot's label point and longest leg's bearing.
    static WorldPoint LabelPoint(const Lot& lot, double& q) {
        WorldPoint point{};
        double length = 0.0;
        PolygonGeometry polygon;
        EXPECT_EQ(lot.GetPolygonAndLongestSide(point.x, point.y, q, length, polygon), 1);
        return point;
    }
    GraphicContainer m_plan{"P"};
};

// 450 m2 is small: number and area side by side along the longest leg
// (bearing 90), the number ahead of the label point; 800 m2 is large: the
// number centred above, the area below.
TEST_F(LotLabelTest, FirstPlacementBySize) {
    ScriptedDrawingView view;
    view.m_container = &m_plan;
    Lot* lot = SquareWithArea(450.0);
    double q = 0.0;
    const WorldPoint c = LabelPoint(*lot, q);
    ASSERT_NEAR(q, 90.0, 1e-9);
    GraphicText scratch;
    ASSERT_EQ(scratch.LabelLot(*lot, m_plan), 1);
    GraphicText* number = LotPlanText(m_plan, kAttributeLotText);
    GraphicText* area = LotPlanText(m_plan, kAttributeArea);
    ASSERT_NE(number, nullptr);
    ASSERT_NE(area, nullptr);
    double nx = 0.0, ny = 0.0, ax = 0.0, ay = 0.0;
    number->GetPosition(nx, ny);
    area->GetPosition(ax, ay);
    // Kind 31 (left-bottom) ahead, 28 (right-bottom) behind, 2 m each.
    EXPECT_NEAR(nx, c.x + 2.0, 1e-6);
    EXPECT_NEAR(ax, c.x - 2.0, 1e-6);
    EXPECT_NEAR(ny, c.y, 1e-6);
    EXPECT_EQ(number->GetAlignment(), 8);
    EXPECT_EQ(area->GetAlignment(), 10);
    EXPECT_EQ(number->GetHeight(), 3.5f);
    EXPECT_EQ(area->GetHeight(), 2.5f);
    EXPECT_EQ(area->GetAttribute()->GetShowUnit(), 1);

    GraphicContainer second("Q");
    second.SetScale(1000);
    second.SetExtent(-1000, -1000, 1000, 1000);
    Lot* large = SquareLot(8, "L", 100.0, 0.0, 30.0);
    large->SetArea(800.0);
    const WorldPoint d = LabelPoint(*large, q);
    ASSERT_EQ(scratch.LabelLot(*large, second), 1);
    number = LotPlanText(second, kAttributeLotText);
    area = LotPlanText(second, kAttributeArea);
    ASSERT_NE(number, nullptr);
    ASSERT_NE(area, nullptr);
    number->GetPosition(nx, ny);
    area->GetPosition(ax, ay);
    // Stacked at the label point, 1 mm up and down.
    EXPECT_NEAR(nx, d.x, 1e-6);
    EXPECT_NEAR(ax, d.x, 1e-6);
    EXPECT_NEAR(ny, d.y + 1.0, 1e-6);
    EXPECT_NEAR(ay, d.y - 1.0, 1e-6);
}

TEST_F(LotLabelTest, SurveyClassTwoShowsHectares) {
    ScriptedDrawingView view;
    m_workspace.GetJobInfo()->SetSurveyClass(2);
    Lot* lot = SquareWithArea(15000.0, 150.0);
    GraphicText scratch;
    ASSERT_EQ(scratch.LabelLot(*lot, m_plan), 1);
    GraphicText* area = LotPlanText(m_plan, kAttributeArea);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetAttribute()->GetUnit(), 4);
    double value = 0.0;
    area->GetAttribute()->GetValueInto(value);
    EXPECT_NEAR(value, 1.5, 1e-9);
}

TEST_F(LotLabelTest, LabelPointOutsideTheDrawingAreaMakesNothing) {
    ScriptedDrawingView view;
    m_plan.SetExtent(500, 500, 1000, 1000);
    Lot* lot = SquareWithArea(450.0);
    GraphicText scratch;
    EXPECT_EQ(scratch.LabelLot(*lot, m_plan), 0);
    EXPECT_TRUE(LotPlanTexts(m_plan).empty());
}

// A lot far too small for its labels: the fifth placement is filed.
TEST_F(LotLabelTest, NothingFitsTheFifthPlacementStays) {
    ScriptedDrawingView view;
    Lot* lot = SquareWithArea(450.0, 1.0);
    double q = 0.0;
    const WorldPoint c = LabelPoint(*lot, q);
    GraphicText scratch;
    ASSERT_EQ(scratch.LabelLot(*lot, m_plan), 1);
    GraphicText* number = LotPlanText(m_plan, kAttributeLotText);
    GraphicText* area = LotPlanText(m_plan, kAttributeArea);
    ASSERT_NE(number, nullptr);
    ASSERT_NE(area, nullptr);
    double nx = 0.0, ny = 0.0;
    number->GetPosition(nx, ny);
    // Attempt 5 of a small lot: kinds 31 and 28 along the leg (bearing 90).
    EXPECT_NEAR(nx, c.x + 2.0, 1e-6);
    EXPECT_NEAR(ny, c.y, 1e-6);
    EXPECT_EQ(LotPlanTexts(m_plan).size(), 2u);
}

}  // namespace

namespace {

// In region mode 21 a measured job line's automatic labels are coloured:
// bearing 3, distance 1; other modes leave the colour 0 and record the
// line number.
TEST_F(LotLabelTest, AutoLabelsOfAMeasuredLineInRegion21) {
    ScriptedDrawingView view;
    const ReducedLine* line = Line("A1", "A2", 45.0, 50.0, 1);
    const auto number = static_cast<uint16_t>(line->GetNumber());
    for (const auto& [region, bearingColour, distanceColour] :
         {std::tuple{kRegion21, 3, 1}, std::tuple{kRegion23, 0, 0}}) {
        m_workspace.SetRegionMode(region);
        GraphicContainer drawing("A");
        drawing.SetScale(1000);
        GraphicText scratch;
        scratch.BuildAutoLineLabel(0, 0, 35, 35, drawing, 45.0, 50.0, 1, 3, number, 0);
        scratch.BuildAutoLineLabel(0, 0, 35, 35, drawing, 45.0, 50.0, 1, 5, number, 0);
        GraphicText* bearing = LotPlanText(drawing, kAttributeAngle);
        GraphicText* distance = LotPlanText(drawing, kAttributeLength);
        ASSERT_NE(bearing, nullptr);
        ASSERT_NE(distance, nullptr);
        EXPECT_EQ(bearing->GetColour(), bearingColour) << region;
        EXPECT_EQ(distance->GetColour(), distanceColour) << region;
        EXPECT_EQ(bearing->GetLineNumber(), number);
        EXPECT_EQ(bearing->GetAttribute()->GetFormat(), 4);
    }
}

// The pair builder colours both texts of a measured line 3 in region 21.
TEST_F(LotLabelTest, PairOfAMeasuredLineInRegion21) {
    ScriptedDrawingView view;
    const ReducedLine* line = Line("B1", "B2", 45.0, 50.0, 1);
    m_workspace.SetRegionMode(kRegion21);
    GraphicContainer drawing("B");
    drawing.SetScale(1000);
    GraphicText scratch;
    scratch.BuildLineLabels(0, 0, 35, 35, drawing, 45.0, 50.0, 4, 0, 1, 3, 0, 0,
                            static_cast<uint16_t>(line->GetNumber()));
    EXPECT_EQ(LotPlanText(drawing, kAttributeAngle)->GetColour(), 3);
    EXPECT_EQ(LotPlanText(drawing, kAttributeLength)->GetColour(), 3);
}

}  // namespace
