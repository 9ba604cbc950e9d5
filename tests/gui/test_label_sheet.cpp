// A sheet of labels built from geometry, measured in the TrueType face and
// drawn in the stroke font: bearing and distance pairs of lines in four
// directions and four label kinds, the number and area of a small and a
// large lot, and grid-coordinate labels along the edges at a corner of the
// drawing area. Saved in the pictures folder as label_sheet.png.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "compute/AngleMath.h"
#include "compute/Lot.h"
#include "drawing/GraphicContainer.h"
#include "gui/test_pictures.h"
#include "model/Attribute.h"
#include "plan/GraphicText.h"
#include "plan/TextDrv.h"
#include "TextSheet.h"
#include "WorldPicture.h"
#include "support/DrawingBuilder.h"
#include "support/SurveyLineJob.h"

namespace {

class LabelSheet : public TextSheetTest {
protected:
    // A square lot of that side turned by `turn` degrees about its centre,
    // with its stations and lines in the job.
    Lot* SquareLot(int32_t number, const std::string& prefix, double cx, double cy, double side,
                   double turn, double area) {
        std::vector<std::string> names;
        std::vector<WorldPoint> corners;
        const double radius = side / std::sqrt(2.0);
        for (int k = 0; k < 4; ++k) {
            const double a = (225.0 + turn + 90.0 * k) * std::acos(-1.0) / 180.0;
            names.push_back(prefix + std::to_string(k + 1));
            corners.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a), 0.0});
            m_job.AddStation(names.back(), corners.back().x, corners.back().y);
        }
        std::string route = names[0];
        for (size_t k = 0; k < 4; ++k) {
            const size_t next = (k + 1) % 4;
            double bearing = 0.0;
            double distance = 0.0;
            BearingDistanceDms(corners[k].x, corners[k].y, corners[next].x, corners[next].y,
                               bearing, distance);
            m_job.AddJobLine(names[k], names[next], bearing, distance);
            route += "," + names[next];
            m_lines.push_back({corners[k], corners[next]});
        }
        auto* lot = new Lot(number);
        lot->SetRoute(route);
        lot->SetArea(area);
        lot->AddToJob();
        return lot;
    }

    SurveyLineJob m_job;
    std::vector<std::pair<WorldPoint, WorldPoint>> m_lines;
};

GraphicText* OnlyTextOfType(const GraphicContainer& plan, uint8_t type) {
    GraphicText* found = nullptr;
    for (GraphicText* text : InventoryOf(plan).texts)
        if (text->GetAttribute() && text->GetAttribute()->GetType() == type) {
            EXPECT_EQ(found, nullptr);
            found = text;
        }
    return found;
}

TEST_F(LabelSheet, LinesLotsAndGridLabels) {
    ASSERT_EQ(m_workspace.GetTextDrv().LoadFontFile(), 1);
    RecordingDrawingView view;
    std::vector<std::unique_ptr<GraphicContainer>> plans;
    auto newPlan = [&]() -> GraphicContainer& {
        plans.push_back(std::make_unique<GraphicContainer>("PLAN"));
        plans.back()->SetScale(1000);
        plans.back()->SetExtent(0.0, 0.0, 300.0, 200.0);
        view.m_container = plans.back().get();
        return *plans.back();
    };

    // Lines of 50 m at 1:1000, each labelled with its kind; a bearing
    // between 90 and 180 is turned round to read left to right.
    const double bearings[] = {45.0, 135.0, 200.0, 315.0};
    const uint8_t kinds[] = {4, 5, 6, 8};
    for (int i = 0; i < 4; ++i) {
        GraphicContainer& plan = newPlan();
        const double r = DmsToRadiansValue(bearings[i]);
        const double mx = 40.0 + 70.0 * i;
        const double my = 150.0;
        const WorldPoint from{mx - 25.0 * std::sin(r), my - 25.0 * std::cos(r), 0.0};
        const WorldPoint to{mx + 25.0 * std::sin(r), my + 25.0 * std::cos(r), 0.0};
        m_lines.push_back({from, to});
        const double shown =
            bearings[i] > 90.0 && bearings[i] < 180.0 ? bearings[i] + 180.0 : bearings[i];
        GraphicText tmpl;
        tmpl.BuildLineLabels(from.x, from.y, to.x, to.y, plan, shown, 50.0, kinds[i], 0, 1, 3, 0,
                             0, 0);
        GraphicText* bearing = OnlyTextOfType(plan, kAttributeAngle);
        GraphicText* distance = OnlyTextOfType(plan, kAttributeLength);
        ASSERT_NE(bearing, nullptr);
        ASSERT_NE(distance, nullptr);
        for (const GraphicText* text : {bearing, distance}) {
            EXPECT_GT(std::cos(text->GetAngle()), 0.0) << bearings[i];
            if (kinds[i] == 6) {
                // 2 mm either side of the midpoint along the line.
                double x = 0.0, y = 0.0;
                text->GetPosition(x, y);
                const double along = (x - mx) * std::cos(text->GetAngle()) +
                                     (y - my) * std::sin(text->GetAngle());
                EXPECT_NEAR(std::abs(along), 2.0, 1e-6);
            }
        }
    }

    // A small lot turned by 30 degrees and a large one square to the grid:
    // each number stands above its area.
    Lot* small = SquareLot(12, "S", 60.0, 70.0, std::sqrt(450.0), 30.0, 450.0);
    Lot* large = SquareLot(13, "L", 140.0, 70.0, std::sqrt(800.0), 0.0, 800.0);
    for (Lot* lot : {small, large}) {
        GraphicContainer& plan = newPlan();
        GraphicText scratch;
        ASSERT_EQ(scratch.LabelLot(*lot, plan), 1);
        GraphicText* number = OnlyTextOfType(plan, kAttributeLotText);
        GraphicText* area = OnlyTextOfType(plan, kAttributeArea);
        ASSERT_NE(number, nullptr);
        ASSERT_NE(area, nullptr);
        double nx = 0.0, ny = 0.0, ax = 0.0, ay = 0.0;
        number->GetPosition(nx, ny);
        area->GetPosition(ax, ay);
        EXPECT_GT(ny, ay) << lot->GetLotNumber();
    }

    // Grid labels of the easting line 250 and the northing line 30 at the
    // drawing area's south-east corner block (200..300 by 10..70): eastings
    // at the bottom (18) and top (19) edges, northings at the left (20) and
    // right (21), as the plan's grid labelling places them.
    const double east = 250.0;
    const double north = 30.0;
    const double left = 200.0, bottom = 10.0, right = 300.0, top = 70.0;
    {
        GraphicContainer& plan = newPlan();
        GraphicText scratch;
        scratch.BuildGridLabel(18, east, bottom, plan);
        scratch.BuildGridLabel(19, east, top, plan);
        scratch.BuildGridLabel(20, left, north, plan);
        scratch.BuildGridLabel(21, right, north, plan);
        const auto texts = InventoryOf(plan).texts;
        ASSERT_EQ(texts.size(), 4u);
        bool southward = false;
        for (const GraphicText* text : texts) {
            std::string shown;
            text->GetText(shown);
            if (shown == " T 250 ") southward = std::sin(text->GetAngle()) < -0.999;
        }
        EXPECT_TRUE(southward);
        m_lines.push_back({{east, bottom, 0.0}, {east, top, 0.0}});
        m_lines.push_back({{left, north, 0.0}, {right, north, 0.0}});
        const WorldPoint corners[] = {{left, bottom, 0.0}, {right, bottom, 0.0},
                                      {right, top, 0.0}, {left, top, 0.0}};
        for (size_t k = 0; k < 4; ++k) m_lines.push_back({corners[k], corners[(k + 1) % 4]});
    }

    // Paint: world metres to pixels, y up.
    WorldPicture picture(320.0, 200.0, 5.0);
    QPainter& painter = picture.Painter();
    auto toPixel = [&](double x, double y) { return picture.ToPixel(x, y); };
    painter.setPen(QPen(QColor(150, 150, 150), 1.5));
    for (const auto& [a, b] : m_lines) painter.drawLine(toPixel(a.x, a.y), toPixel(b.x, b.y));
    for (const auto& plan : plans)
        for (const GraphicText* text : InventoryOf(*plan).texts)
            PaintTextBox(picture, text->GetBox());
    EXPECT_GT(PaintStrokes(picture, view), 100u);
    QImage& image = picture.Finish();
    EXPECT_TRUE(image.save(PicturePath("label_sheet.png")));
}

}  // namespace
