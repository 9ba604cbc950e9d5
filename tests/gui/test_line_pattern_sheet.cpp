// A sheet of every patterned line type as the drawing window would draw it
// at 1:1000, painted from the screen lists into a picture for a look by eye:
// each type as a 60 mm segment and as a zig-zag polyline of short segments,
// with its code and name. A polyline the pattern does not take (the return
// arrow) is painted plain, as the window draws it.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/test_pictures.h"
#include "model/Workspace.h"
#include "plan/LinePattern.h"
#include "plan/LineTypes.h"
#include "support/RecordingDrawingView.h"

namespace {

constexpr double kSheetPixelsPerMm = 8.0;
constexpr double kSheetRowMm = 16.0;
constexpr double kSheetLabelMm = 52.0;
constexpr double kSheetSegmentMm = 60.0;
constexpr double kSheetGapMm = 10.0;
constexpr double kSheetZigZagStepMm = 4.5;  // each leg about 5.5 mm
constexpr int kSheetZigZagLegs = 12;

const std::vector<int32_t> kSheetTypes = {52, 57, 58, 59, 60, 61, 62, 63, 64, 65, 67, 68, 70, 72};

// World points are paper millimetres at 1:1000, y up; row r has its line
// at y = -r * row height.
QPointF SheetPixel(double x, double y) {
    return {x * kSheetPixelsPerMm, -y * kSheetPixelsPerMm + kSheetRowMm * kSheetPixelsPerMm / 2};
}

void SheetPaintList(QPainter& painter, const std::vector<RoutePoint>& points) {
    QPainterPath path;
    for (const RoutePoint& p : points) {
        const QPointF at = SheetPixel(p.m_easting, p.m_northing);
        if (p.m_valid == kPenMoveTo)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    painter.drawPath(path);
    // A stroke of no length (a dot) still shows with a round cap.
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].m_valid == kPenDrawTo && points[i].m_easting == points[i - 1].m_easting &&
            points[i].m_northing == points[i - 1].m_northing)
            painter.drawPoint(SheetPixel(points[i].m_easting, points[i].m_northing));
}

std::vector<RoutePoint> SheetZigZag(double x0, double y0) {
    std::vector<RoutePoint> out;
    for (int i = 0; i <= kSheetZigZagLegs; ++i)
        out.emplace_back(x0 + i * kSheetZigZagStepMm, y0 + (i % 2 ? 3.0 : -3.0));
    return out;
}

// Dark pixels within a rectangle of world millimetres.
int SheetInkIn(const QImage& image, double x1, double y1, double x2, double y2) {
    const QPointF a = SheetPixel(x1, y2);
    const QPointF b = SheetPixel(x2, y1);
    int dark = 0;
    for (int py = std::max(0, int(a.y())); py < std::min(image.height(), int(b.y())); ++py)
        for (int px = std::max(0, int(a.x())); px < std::min(image.width(), int(b.x())); ++px)
            if (qGray(image.pixel(px, py)) < 128) ++dark;
    return dark;
}

TEST(LinePatternSheet, PaintsEveryPatternedType) {
    Workspace workspace;
    SetWorkspace(&workspace);
    {
        RecordingDrawingView view(1000);
        const double width = kSheetLabelMm + kSheetSegmentMm + kSheetGapMm +
                             kSheetZigZagLegs * kSheetZigZagStepMm + 8.0;
        QImage image(static_cast<int>(width * kSheetPixelsPerMm),
                     static_cast<int>(kSheetTypes.size() * kSheetRowMm * kSheetPixelsPerMm),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);

        const double segmentX = kSheetLabelMm;
        const double zigZagX = kSheetLabelMm + kSheetSegmentMm + kSheetGapMm;
        for (size_t row = 0; row < kSheetTypes.size(); ++row) {
            const int32_t type = kSheetTypes[row];
            SCOPED_TRACE(type);
            const double y = -static_cast<double>(row) * kSheetRowMm;

            painter.setPen(Qt::darkGray);
            const std::string label = std::to_string(type) + "  " + std::string(LineTypeName(type));
            const QPointF labelAt = SheetPixel(2.0, y);
            painter.drawText(QRectF(labelAt.x(), labelAt.y() - 10, kSheetLabelMm * 8, 20),
                             Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(label));

            painter.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            LinePattern segment;
            EXPECT_EQ(segment.DrawSegment(type, segmentX, y, segmentX + kSheetSegmentMm, y), 1);
            SheetPaintList(painter, segment.GetScreenPoints());

            const std::vector<RoutePoint> zigZag = SheetZigZag(zigZagX, y);
            LinePattern polyline;
            const int16_t laid = polyline.DrawPolyline(type, zigZag);
            EXPECT_EQ(laid, type == kLineTypeReturnArrow ? 0 : 1);
            if (laid == 1) {
                SheetPaintList(painter, polyline.GetScreenPoints());
            } else {
                std::vector<RoutePoint> plain = zigZag;
                for (size_t i = 0; i < plain.size(); ++i) plain[i].m_valid = i ? kPenDrawTo : kPenMoveTo;
                SheetPaintList(painter, plain);
            }
        }
        painter.end();

        // Every segment and every zig-zag shows, the sparse dots of 72 too.
        for (size_t row = 0; row < kSheetTypes.size(); ++row) {
            SCOPED_TRACE(kSheetTypes[row]);
            const double y = -static_cast<double>(row) * kSheetRowMm;
            EXPECT_GT(SheetInkIn(image, segmentX, y - 0.5, segmentX + kSheetSegmentMm, y + 0.5), 5);
            EXPECT_GT(SheetInkIn(image, zigZagX, y - 4, zigZagX + 54, y + 4), 5);
        }
        // Ticks of 57 cross the line 1 mm either side; those of 68 slant back
        // from 0.7 mm left of it to 0.35 mm right of it; the hook of 70 lies
        // up to 2.8 mm right of it.
        const auto rowY = [&](int32_t type) {
            for (size_t row = 0; row < kSheetTypes.size(); ++row)
                if (kSheetTypes[row] == type) return -static_cast<double>(row) * kSheetRowMm;
            return 0.0;
        };
        const double y57 = rowY(57);
        EXPECT_GT(SheetInkIn(image, segmentX, y57 + 0.4, segmentX + kSheetSegmentMm, y57 + 1.1), 50);
        EXPECT_GT(SheetInkIn(image, segmentX, y57 - 1.1, segmentX + kSheetSegmentMm, y57 - 0.4), 50);
        const double y68 = rowY(68);
        EXPECT_GT(SheetInkIn(image, segmentX, y68 + 0.3, segmentX + kSheetSegmentMm, y68 + 0.8), 20);
        EXPECT_GT(SheetInkIn(image, segmentX, y68 - 0.45, segmentX + kSheetSegmentMm, y68 - 0.2), 5);
        const double y70 = rowY(70);
        EXPECT_GT(SheetInkIn(image, segmentX, y70 - 3.0, segmentX + 11, y70 - 2.5), 20);
        // Nothing of the return-arrow segment beyond its shaft and head.
        EXPECT_EQ(SheetInkIn(image, segmentX + 16, y70 - 1, segmentX + kSheetSegmentMm, y70 + 1), 0);

        // Kept in the pictures folder for a look by eye.
        EXPECT_TRUE(image.save(PicturePath("line_pattern_sheet.png")));
    }
    SetWorkspace(nullptr);
}

}  // namespace
