// The field diagram of the sample job, painted into a picture for a look by
// eye: the two lots' boundaries, a connection line dashed, the station ids,
// the north arrow at the top left, the short title block and the inner
// frame 5 mm inside the paper.

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "compute/SurveyDefinition.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "plan_picture.h"

namespace {

using FieldDiagramPicture = SampleJobPlanPicture;

TEST_F(FieldDiagramPicture, SampleJobsFieldDiagram) {
    LoadSampleJob();
    // The traverse gives the stations their coordinates.
    m_store->BuildRouteList(kKindTraverse);
    const std::vector<SurveyDefinition*> traverses = m_store->GetRouteList();
    m_store->ClearRouteLists();
    ASSERT_FALSE(traverses.empty());
    for (SurveyDefinition* traverse : traverses) {
        auto* loop = dynamic_cast<Loop*>(traverse);
        ASSERT_NE(loop, nullptr);
        ASSERT_EQ(loop->ComputeSilently(), 1);
    }
    // Computed lots, so that their areas are their own.
    m_ws.SetAutoSearch(0);
    m_ws.SetPrintIndividualLot(0);
    for (int32_t number : {1, 2}) ASSERT_EQ(m_store->FindLot(number)->Compute(), 1);
    // The sample has no connection line: one from station 4 to a peg.
    double e4 = 0, n4 = 0;
    ASSERT_EQ(m_store->FindStation("4")->GetCoordinates(e4, n4), 1);
    auto* peg = new Station("8");
    peg->SetCoordinates(e4 + 40.0, n4 + 30.0);
    m_store->AddStation(peg);
    auto* tie = new ReducedLine();
    tie->SetFromStation("4");
    tie->SetToStation("8");
    tie->SetBearing(53.0748, kAnglePacked);
    tie->SetDistance(50.0, kMetre);
    tie->SetNumber(100);
    tie->SetKind(kLinePO);
    m_store->AddLine(tie);
    auto* connection = new ConnectionLine("1");
    connection->SetRoute("4,8");
    connection->AddToJob();

    // The field diagram: a 594 x 420 mm paper at 1:1000 around the job.
    double minX, minY, maxX, maxY;
    StationExtent(minX, minY, maxX, maxY);
    ShowFieldDiagramPlan();
    m_plan->Show().points = 0;
    ASSERT_EQ(m_plan->RetrievePlanLots(), 1);
    EXPECT_TRUE(m_messages.m_calls.empty()) << m_messages.m_calls.front().text;

    // Each job line once; the tie dashed.
    std::set<int32_t> shown;
    for (const auto& [key, cell] : m_plan->GetCells())
        for (const Linear* line : cell->Lines().Items())
            if (line->GetObservedLineId() != 0) {
                shown.insert(std::abs(line->GetObservedLineId()));
                if (line->GetObservedLineId() == 100) {
                    EXPECT_EQ(line->GetTypeCode(), 52);
                }
            }
    EXPECT_EQ(shown.size(), m_store->GetLines().size());
    std::set<std::string> texts;
    for (const auto& [key, cell] : m_plan->GetCells())
        for (const GraphicText* text : cell->Texts().Items()) {
            std::string s;
            text->GetText(s);
            texts.insert(s);
        }
    for (const auto& [name, station] : m_store->GetStations()) EXPECT_TRUE(texts.count(name)) << name;

    const QImage sheet = PaintPlan(2.0);
    const double x1 = m_paper.x1, y1 = m_paper.y1, x2 = m_paper.x2, y2 = m_paper.y2;
    auto ink = [&](double a1, double b1, double a2, double b2) {
        return PlanInk(sheet, a1, b1, a2, b2);
    };
    // The north arrow in the top left corner, the lots in the middle, the
    // inner frame along the bottom.
    EXPECT_GT(ink(x1 + 6, y2 - 72, x1 + 14, y2 - 8), 20);
    EXPECT_GT(ink(minX, minY, maxX, maxY), 500);
    EXPECT_GT(ink(x1 + 100, y1 + 4, x2 - 100, y1 + 6), 200);
    EXPECT_TRUE(SavePicture(sheet, QStringLiteral("field_diagram_sample.png")));
    const QImage close = PaintRecorded(*m_device, minX - 20, minY - 20, maxX + 20, maxY + 20, 6.0);
    EXPECT_TRUE(SavePicture(close, QStringLiteral("field_diagram_sample_lots.png")));
}

}  // namespace
