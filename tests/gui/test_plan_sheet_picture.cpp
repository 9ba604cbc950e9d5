// A Format A plan at 1:1000 in the new CP format, drawn through a recording
// device with the shipped stroke font and painted into a picture for a look
// by eye: the paper edge, the frame inset by the new margins, the north
// arrow at the top left, the plan number at the lower left and the stamp.

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <filesystem>
#include <memory>
#include <string>

#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "plan/TextDrv.h"
#include "platform/Fakes.h"
#include "platform/Paths.h"
#include "WorldPicture.h"
#include "support/RecordingDrawingView.h"
#include "support/RecordingOutputDevice.h"
#include "support/TempPaths.h"

namespace {

// Records, and draws its texts in the stroke font as the screen does, so
// their strokes are recorded too.
class PlanPictureDevice : public RecordingOutputDevice {
public:
    int16_t DrawTextWrapped(double x, double y, const std::string& text, int16_t width) override {
        RecordingOutputDevice::DrawTextWrapped(x, y, text, width);
        return static_cast<int16_t>(
            theWorkspace().GetTextDrv().DrawStringWrapped(x, y, text, static_cast<uint16_t>(width)));
    }
    // The lines of a text the view broke.
    void DrawText(double x, double y, const std::string& text) override {
        RecordingOutputDevice::DrawText(x, y, text);
        theWorkspace().GetTextDrv().DrawString(x, y, text);
    }
};

class PlanSheetPicture : public ::testing::Test {
protected:
    PlanSheetPicture() : m_savedPaths(ThePaths()) {
        UseSourceDataPaths();
        SetWorkspace(&m_ws);
        auto device = std::make_unique<PlanPictureDevice>();
        m_device = device.get();
        m_previous = SetOutputDevice(std::move(device));
        m_view = std::make_unique<RecordingDrawingView>();
        m_view->ShowDrawing(&m_plan);
        m_view->m_runBreakers = true;
    }
    ~PlanSheetPicture() override {
        m_view.reset();
        SetOutputDevice(std::move(m_previous));
        SetWorkspace(nullptr);
        SetPaths(m_savedPaths);
    }

    // The recorded lines and strokes inside the world window, `scale`
    // pixels a metre.
    QImage Paint(double left, double bottom, double right, double top, double scale) const {
        WorldPicture picture(right - left, top - bottom, scale);
        QPainter& painter = picture.Painter();
        auto at = [&](double x, double y) { return picture.ToPixel(x - left, y - bottom); };
        painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const auto& call : m_device->m_calls) {
            if (call.kind == RecordedDeviceCall::Kind::DrawLine)
                painter.drawLine(at(call.x1, call.y1), at(call.x2, call.y2));
            if (call.kind == RecordedDeviceCall::Kind::DrawPolyline && call.points.size() > 1) {
                QPainterPath path(at(call.points[0].first, call.points[0].second));
                for (size_t i = 1; i < call.points.size(); ++i)
                    path.lineTo(at(call.points[i].first, call.points[i].second));
                painter.drawPath(path);
            }
        }
        painter.setPen(QPen(QColor(0, 0, 120), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const auto& line : m_device->Polylines()) {
            if (line.size() < 2) continue;
            QPainterPath path(at(line[0].first, line[0].second));
            for (size_t i = 1; i < line.size(); ++i) path.lineTo(at(line[i].first, line[i].second));
            painter.drawPath(path);
        }
        return picture.Finish();
    }
    static int InkIn(const QImage& image, double left, double top, double scale, double x1,
                     double y1, double x2, double y2) {
        int dark = 0;
        for (int py = static_cast<int>((top - y2) * scale); py < (top - y1) * scale; ++py)
            for (int px = static_cast<int>((x1 - left) * scale); px < (x2 - left) * scale; ++px)
                if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
                    qGray(image.pixel(px, py)) < 160)
                    ++dark;
        return dark;
    }
    static void Save(const QImage& image, const QString& name) {
        EXPECT_TRUE(image.save(QDir::current().filePath(name)));
        const QString shots = QStringLiteral("/work/shots/plans");
        if (QDir(shots).exists()) image.save(QDir(shots).filePath(name));
    }

    Paths m_savedPaths;
    Workspace m_ws;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    PlanPictureDevice* m_device = nullptr;
    std::unique_ptr<OutputDevice> m_previous;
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
