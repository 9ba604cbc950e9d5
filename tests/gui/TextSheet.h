#pragma once
// Sheets of drawing texts painted for a look by eye: texts measured in the
// Qt face and drawn through the CAD-screen device into a recording view,
// whose stroke-font point lists and text boxes are painted into a picture.

#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <memory>

#include "model/Workspace.h"
#include "output/CadScreenDevice.h"
#include "output/OutputDevice.h"
#include "platform/Paths.h"
#include "platform/qt/QtTextMetrics.h"
#include "WorldPicture.h"
#include "support/RecordingDrawingView.h"
#include "support/TempPaths.h"

class TextSheetTest : public ::testing::Test {
protected:
    TextSheetTest() : m_savedPaths(ThePaths()), m_previousDevice(SetOutputDevice(nullptr)) {
        UseSourceDataPaths();
        SetWorkspace(&m_workspace);
        SetTextMetricsService(&m_metrics);
        SetOutputDevice(std::make_unique<CadScreenDevice>());
    }
    ~TextSheetTest() override {
        SetOutputDevice(std::move(m_previousDevice));
        SetTextMetricsService(nullptr);
        SetWorkspace(nullptr);
        SetPaths(m_savedPaths);
    }

    Paths m_savedPaths;
    std::unique_ptr<OutputDevice> m_previousDevice;
    Workspace m_workspace;
    QtTextMetrics m_metrics;
};

// A text's measured box, in thin blue.
inline void PaintTextBox(WorldPicture& picture, const TextBoxCorners& box) {
    QPainter& painter = picture.Painter();
    painter.setPen(QPen(QColor(70, 110, 255), 1));
    QPolygonF outline;
    for (const WorldPoint& corner : box) outline << picture.ToPixel(corner.x, corner.y);
    painter.drawPolygon(outline);
}

// The stroke-font point lists the view was given, in black; the number of
// strokes painted.
inline size_t PaintStrokes(WorldPicture& picture, const RecordingDrawingView& view) {
    QPainter& painter = picture.Painter();
    painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    size_t strokes = 0;
    for (const RecordedViewCall& call : view.CallsOf(RecordedViewCall::Kind::PointList)) {
        if (call.values.size() < 2) continue;
        QPainterPath path(picture.ToPixel(call.values[0], call.values[1]));
        for (size_t i = 2; i + 1 < call.values.size(); i += 2)
            path.lineTo(picture.ToPixel(call.values[i], call.values[i + 1]));
        painter.drawPath(path);
        ++strokes;
    }
    return strokes;
}
