// The TrueType face boxes are measured in, and a sheet of drawing texts
// painted for a look by eye: bearing, distance, lot number, stone number and
// coordinate labels in the stroke font at three bearings and four
// alignments, each with its measured box, and a text with a leader arrow.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "gui/test_pictures.h"
#include "model/Angle.h"
#include "model/Coordinates.h"
#include "model/Length.h"
#include "model/LotText.h"
#include "model/StoneNum.h"
#include "model/Text.h"
#include "model/Workspace.h"
#include "output/CadScreenDevice.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "plan/TextDrv.h"
#include "platform/Paths.h"
#include "platform/qt/QtTextMetrics.h"
#include "TextSheet.h"
#include "WorldPicture.h"
#include "support/RecordingDrawingView.h"
#include "support/TempPaths.h"

namespace {

TEST(QtTextMetricsFace, MeasuresInLiberationSans) {
    const QtTextMetrics metrics;
    // Boxes must match the face the drawing window measures in: any other
    // family found is a fault of the installation, not a reason to skip.
    ASSERT_EQ(metrics.FamilyFound(), QString::fromLatin1(QtTextMetrics::kFamily));
    const FaceMetrics& face = metrics.Face(false);
    // Arial's widths at a 100-unit em.
    EXPECT_EQ(face.advance['0'], 56);
    EXPECT_EQ(face.advance['9'], 56);
    EXPECT_EQ(face.advance[' '], 28);
    EXPECT_EQ(face.advance['W'], 94);
    EXPECT_EQ(face.advance['i'], 22);
    EXPECT_EQ(face.advance[0xB0], 40);  // degree sign through the cp1252 table
    EXPECT_NEAR(face.ascent, 91, 1);
    EXPECT_NEAR(face.descent, 21, 1);
    EXPECT_EQ(metrics.Face(true).advance['0'], 56);
}

using TextLabelSheet = TextSheetTest;

std::unique_ptr<Attribute> MakeContent(int kind) {
    switch (kind) {
    case 0: return std::make_unique<Angle>(45.3015, kAnglePacked);
    case 1: {
        auto length = std::make_unique<Length>();
        length->SetLengthAndUnit(123.456, 0);
        return length;
    }
    case 2: {
        auto lot = std::make_unique<LotText>();
        lot->SetLotNumber(1234);
        return lot;
    }
    case 3: {
        auto stone = std::make_unique<StoneNum>();
        stone->SetNumbers("12", "34");
        return stone;
    }
    default: {
        auto coordinates = std::make_unique<Coordinates>();
        coordinates->SetCoordinates(412345.678, 567890.123);
        return coordinates;
    }
    }
}

// Where the alignment puts the insertion point on the box.
WorldPoint AnchorOnBox(const TextBoxCorners& box, int32_t alignment) {
    auto mid = [](const WorldPoint& a, const WorldPoint& b) {
        return WorldPoint{(a.x + b.x) / 2, (a.y + b.y) / 2};
    };
    switch (alignment) {
    case 0: return box[3];
    case 6: return mid(box[2], box[3]);
    case 8: return box[0];
    default: return mid(box[0], box[1]);  // 14
    }
}

TEST_F(TextLabelSheet, PaintsLabelsWithTheirBoxes) {
    ASSERT_EQ(m_workspace.GetTextDrv().LoadFontFile(), 1);
    RecordingDrawingView view;
    GraphicContainer drawing("SHEET");
    view.m_container = &drawing;

    const double bearings[] = {0.0, 30.0, 200.0};
    const int32_t alignments[] = {0, 6, 8, 14};
    const double column = 50.0;
    const double row = 45.0;
    std::vector<std::unique_ptr<GraphicText>> texts;
    for (int kind = 0; kind < 5; ++kind) {
        for (int b = 0; b < 3; ++b) {
            for (int a = 0; a < 4; ++a) {
                auto text = std::make_unique<GraphicText>();
                text->SetAttribute(MakeContent(kind));
                text->SetHeight(2.0f);
                text->SetPosition(25.0 + column * (b * 4 + a), 40.0 + row * (4 - kind));
                text->SetBearing(bearings[b]);
                text->SetAlignment(static_cast<uint32_t>(alignments[a]));
                ASSERT_EQ(text->UpdateExtent(), 1);
                text->Draw(1);
                double x = 0, y = 0;
                text->GetPosition(x, y);
                const WorldPoint anchor = AnchorOnBox(text->GetBox(), alignments[a]);
                EXPECT_NEAR(anchor.x, x, 1e-9) << kind << " " << b << " " << a;
                EXPECT_NEAR(anchor.y, y, 1e-9) << kind << " " << b << " " << a;
                // A bearing of 200 degrees is turned to read left to right.
                if (bearings[b] == 200.0) { EXPECT_GT(std::cos(text->GetAngle()), 0.0); }
                texts.push_back(std::move(text));
            }
        }
    }
    auto note = std::make_unique<GraphicText>();
    note->SetText("SEE MARK");
    note->SetHeight(2.0f);
    note->SetPosition(25.0, 265.0);
    note->SetAlignment(8);
    note->SetAttachedLocation(std::make_unique<Location>(75.0, 252.0));
    note->UpdateExtent();
    note->Draw(1);
    texts.push_back(std::move(note));
    ASSERT_EQ(view.CountOf(RecordedViewCall::Kind::Line), 3u);

    // Paint: world metres to pixels, y up.
    const double scale = 4.0;
    const double width = 620.0;
    const double top = 280.0;
    WorldPicture picture(width, top, scale);
    QPainter& painter = picture.Painter();
    auto toPixel = [&](double x, double y) { return picture.ToPixel(x, y); };

    for (const auto& text : texts) PaintTextBox(picture, text->GetBox());
    EXPECT_GT(PaintStrokes(picture, view), 500u);
    painter.setPen(QPen(QColor(0, 150, 0), 2));
    for (const RecordedViewCall& call : view.CallsOf(RecordedViewCall::Kind::Line))
        painter.drawLine(toPixel(call.values[0], call.values[1]),
                         toPixel(call.values[2], call.values[3]));
    painter.setPen(QPen(Qt::red, 2));
    for (const auto& text : texts) {
        double x = 0, y = 0;
        text->GetPosition(x, y);
        painter.drawLine(toPixel(x - 1.5, y), toPixel(x + 1.5, y));
        painter.drawLine(toPixel(x, y - 1.5), toPixel(x, y + 1.5));
    }
    QImage& image = picture.Finish();

    // Kept in the pictures folder for a look by eye.
    EXPECT_TRUE(image.save(PicturePath("text_labels.png")));
}

}  // namespace
