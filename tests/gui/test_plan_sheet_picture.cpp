// A Format A plan at 1:1000 in the new CP format, drawn through a recording
// device with the shipped stroke font and painted into a picture for a look
// by eye: the paper edge, the frame inset by the new margins, the north
// arrow at the top left, the plan number at the lower left and the stamp.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>

#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "platform/Fakes.h"
#include "platform/Paths.h"
#include "plan_picture.h"
#include "support/RecordingDrawingView.h"
#include "support/TempPaths.h"

namespace {

class PlanSheetPicture : public PlanPictureTest {
protected:
    PlanSheetPicture() {
        m_view = std::make_unique<RecordingDrawingView>();
        m_view->ShowDrawing(&m_plan);
        m_view->m_runBreakers = true;
    }
    ~PlanSheetPicture() override { m_view.reset(); }

    QImage Paint(double left, double bottom, double right, double top, double scale) const {
        return PaintRecorded(*m_device, left, bottom, right, top, scale);
    }
    static void Save(const QImage& image, const QString& name) {
        EXPECT_TRUE(SavePicture(image, name));
    }

    PreCompPlan m_plan{"12345"};
    std::unique_ptr<RecordingDrawingView> m_view;
};

TEST_F(PlanSheetPicture, PaintsAFormatASheetWithItsFurniture) {
    ASSERT_EQ(m_ws.GetTextDrv().LoadFontFile(), 1);
    m_ws.SetScreenColour(kScreenWhite);
    m_ws.SetCP(1);
    auto job = std::make_unique<JobInfo>();
    job->SetApprovedBy("AHMAD BIN ALI");
    m_ws.SetJobInfo(std::move(job));

    m_plan.SetPlanType(kPlanFormatA);
    m_plan.SetScale(1000);
    m_plan.SetSheetRect(MapRegion(0, 0, 450, 393));
    m_plan.SetPlanNumber("12345");
    m_plan.SetLabelled(1);
    m_plan.SetStampKind(3);
    m_plan.Show().points = 0;
    m_plan.DrawFrame();
    double sx = 0, sy = 0;
    m_plan.PlaceStamp(sx, sy);
    EXPECT_DOUBLE_EQ(sx, -129 + 17);
    EXPECT_DOUBLE_EQ(sy, 406.5 - 230);
    EXPECT_TRUE(m_messages.m_calls.empty());

    m_device->m_calls.clear();
    ASSERT_EQ(m_plan.Draw(), 1);

    // The paper with 10 m round it, 2 pixels a metre.
    const double left = -139, bottom = -23.5, right = 475, top = 416.5, scale = 2.0;
    const QImage sheet = Paint(left, bottom, right, top, scale);
    auto ink = [&](double x1, double y1, double x2, double y2) {
        return InkIn(sheet, left, top, scale, x1, y1, x2, y2);
    };
    EXPECT_GT(ink(-131, 0, -127, 400), 300);      // paper edge, left
    EXPECT_GT(ink(463, 0, 467, 400), 300);        // paper edge, right
    EXPECT_GT(ink(-2, 10, 2, 380), 300);          // frame, left: 129 mm in
    EXPECT_GT(ink(448, 10, 452, 380), 300);       // frame, right: 15 mm in
    EXPECT_GT(ink(10, -2, 440, 2), 300);          // frame, bottom: 13.5 mm in
    EXPECT_GT(ink(10, 391, 440, 395), 300);       // frame, top: 13.5 mm in
    EXPECT_GT(ink(-114, 310, -110, 385), 100);    // north arrow shaft
    EXPECT_EQ(ink(-125, 0, -15, 300) > 0, true);  // stamp and number
    EXPECT_GT(ink(-112, 0.5, -60, 11), 50);       // "PA 12345"
    EXPECT_GT(ink(-112, 120, -12, 176.5), 300);   // the stamp, hanging down
    EXPECT_EQ(ink(-9, 120, -3, 176.5), 0);       // within its 100 m
    Save(sheet, QStringLiteral("plan_sheet_format_a.png"));

    // The lower left of the paper up close: number and stamp readable.
    const QImage corner = Paint(-135, -20, 0, 190, 8.0);
    Save(corner, QStringLiteral("plan_sheet_format_a_stamp.png"));
}

}  // namespace
