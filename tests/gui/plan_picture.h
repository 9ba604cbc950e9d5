#pragma once
// Plan sheets painted for a look by eye: a recording device that draws its
// texts in the shipped stroke font (so their strokes are recorded too), the
// recorded lines and strokes painted into a picture, ink counts in a world
// rectangle and saving a picture.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "WorldPicture.h"
#include "model/JobFile.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"
#include "platform/Paths.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "plan/TextDrv.h"
#include "support/RecordingOutputDevice.h"
#include "support/ScriptedDrawingView.h"
#include "support/TempPaths.h"
#include "test_pictures.h"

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

// The recorded lines and strokes inside the world window, `scale` pixels a
// metre.
inline QImage PaintRecorded(const PlanPictureDevice& device, double left, double bottom,
                            double right, double top, double scale) {
    WorldPicture picture(right - left, top - bottom, scale);
    QPainter& painter = picture.Painter();
    auto at = [&](double x, double y) { return picture.ToPixel(x - left, y - bottom); };
    painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const auto& call : device.m_calls) {
        // Line type '4' (52) is drawn dashed, as the window patterns it.
        if (call.kind == RecordedDeviceCall::Kind::SetPen)
            painter.setPen(QPen(Qt::black, 1.5, call.text == "4" ? Qt::DashLine : Qt::SolidLine,
                                Qt::RoundCap, Qt::RoundJoin));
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
    for (const auto& line : device.Polylines()) {
        if (line.size() < 2) continue;
        QPainterPath path(at(line[0].first, line[0].second));
        for (size_t i = 1; i < line.size(); ++i) path.lineTo(at(line[i].first, line[i].second));
        painter.drawPath(path);
    }
    return picture.Finish();
}

// Dark pixels of the picture inside the world rectangle.
inline int InkIn(const QImage& image, double left, double top, double scale, double x1, double y1,
                 double x2, double y2) {
    int dark = 0;
    for (int py = static_cast<int>((top - y2) * scale); py < (top - y1) * scale; ++py)
        for (int px = static_cast<int>((x1 - left) * scale); px < (x2 - left) * scale; ++px)
            if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
                qGray(image.pixel(px, py)) < 160)
                ++dark;
    return dark;
}

// Into the build tree's pictures folder.
inline bool SavePicture(const QImage& image, const QString& name) { return image.save(PicturePath(name)); }

// The shipped data folders, a workspace and the picture device installed,
// recording messages and frame; all put back at the end.
class PlanPictureTest : public ::testing::Test {
protected:
    PlanPictureTest() : m_savedPaths(ThePaths()) {
        UseSourceDataPaths();
        SetWorkspace(&m_ws);
        auto device = std::make_unique<PlanPictureDevice>();
        m_device = device.get();
        m_previous = SetOutputDevice(std::move(device));
    }
    ~PlanPictureTest() override {
        SetOutputDevice(std::move(m_previous));
        SetWorkspace(nullptr);
        SetPaths(m_savedPaths);
    }

    Paths m_savedPaths;
    Workspace m_ws;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    PlanPictureDevice* m_device = nullptr;
    std::unique_ptr<OutputDevice> m_previous;
};

// The staged sample job in a store of its own (stroke font loaded, white
// screen, new CP format, region mode 23), the plan under test and the view
// that shows it.
class SampleJobPlanPicture : public PlanPictureTest {
protected:
    SampleJobPlanPicture() : m_store(std::make_unique<MapObj>()) { SetMapObj(m_store.get()); }
    ~SampleJobPlanPicture() override {
        m_view.reset();
        m_plan.reset();
        SetMapObj(nullptr);
        m_store.reset();
    }

    void LoadSampleJob() {
        ASSERT_EQ(m_ws.GetTextDrv().LoadFontFile(), 1);
        JobFileError error;
        ASSERT_EQ(m_store->LoadFile(std::filesystem::path(VLX_STAGE_DIR) / "sample" / "sample.vlx",
                                    &error),
                  1)
            << error.reason;
        m_ws.SetScreenColour(kScreenWhite);
        m_ws.SetCP(1);
        m_ws.SetRegionMode(kRegion23);
    }
    // The rectangle of the stations that have coordinates.
    void StationExtent(double& minX, double& minY, double& maxX, double& maxY) const {
        minX = minY = std::numeric_limits<double>::max();
        maxX = maxY = -minX;
        for (const auto& [name, station] : m_store->GetStations()) {
            double e, n;
            if (station->GetCoordinates(e, n) == 0) continue;
            minX = std::min(minX, e);
            minY = std::min(minY, n);
            maxX = std::max(maxX, e);
            maxY = std::max(maxY, n);
        }
    }
    // A new plan of the name, shown in a new view.
    void ShowPlan(const std::string& name) {
        m_plan = std::make_unique<PreCompPlan>(name);
        m_view = std::make_unique<ScriptedDrawingView>();
        m_view->ShowDrawing(m_plan.get());
    }
    // A field diagram (type 48, no stamp, 1:1000) on a 594 x 420 mm paper
    // centred on the job's stations, shown and snapping to them.
    void ShowFieldDiagramPlan() {
        double minX, minY, maxX, maxY;
        StationExtent(minX, minY, maxX, maxY);
        const double cx = std::round((minX + maxX) / 2.0), cy = std::round((minY + maxY) / 2.0);
        ShowPlan("Field Diagram.");
        m_plan->SetId(1);
        m_view->SnapToStationsOf(*m_store, 0.01);
        m_plan->SetPlanType(kPlanFieldDiagram);
        m_plan->SetStampKind(0);
        m_plan->SetScale(1000);
        m_plan->SetSheetRect(MapRegion(cx - 297, cy - 210, cx + 297, cy + 210));
    }
    // The whole plan drawn and painted with 10 m round its paper, `scale`
    // pixels a metre; m_paper keeps the paper.
    QImage PaintPlan(double scale) {
        m_device->m_calls.clear();
        EXPECT_EQ(m_plan->Draw(), 1);
        m_plan->GetExtent(m_paper.x1, m_paper.y1, m_paper.x2, m_paper.y2);
        m_paintScale = scale;
        return PaintRecorded(*m_device, m_paper.x1 - 10, m_paper.y1 - 10, m_paper.x2 + 10,
                             m_paper.y2 + 10, scale);
    }
    // Dark pixels of a PaintPlan picture inside the world rectangle.
    int PlanInk(const QImage& image, double x1, double y1, double x2, double y2) const {
        return InkIn(image, m_paper.x1 - 10, m_paper.y2 + 10, m_paintScale, x1, y1, x2, y2);
    }

    std::unique_ptr<MapObj> m_store;
    std::unique_ptr<PreCompPlan> m_plan;
    std::unique_ptr<ScriptedDrawingView> m_view;
    struct {
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    } m_paper;
    double m_paintScale = 1.0;
};
