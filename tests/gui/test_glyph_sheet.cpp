// A sheet of the shipped stroke font, drawn through a recording device and
// painted into a picture for a look by eye: every printable character on
// one baseline, the degree sign and superscript two, the gaps of the space
// and "#", "!" for a byte without a glyph, a string running north, and the
// five alignments around marked points.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "gui/test_pictures.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/TextDrv.h"
#include "platform/Paths.h"
#include "WorldPicture.h"
#include "support/RecordingOutputDevice.h"
#include "support/TempPaths.h"

namespace {

using Polyline = std::vector<std::pair<double, double>>;

struct GlyphMarker {
    double x;
    double y;
};

class GlyphSheet : public ::testing::Test {
protected:
    GlyphSheet() : m_savedPaths(ThePaths()) {
        UseSourceDataPaths();
        SetWorkspace(&m_workspace);
    }
    ~GlyphSheet() override {
        SetWorkspace(nullptr);
        SetPaths(m_savedPaths);
    }

    TextDrv& Font() { return m_workspace.GetTextDrv(); }

    // Draws one string and answers the polylines it gave.
    std::vector<Polyline> Draw(double x, double y, const std::string& text, double height,
                               double angle, int32_t alignment) {
        const size_t before = m_device->Polylines().size();
        Font().SetSizeAndAngle(height, angle, alignment);
        Font().DrawString(x, y, text);
        auto all = m_device->Polylines();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

    // Strokes the font draws for a text (spaces and "#" draw none).
    size_t StrokesOf(const std::string& text) {
        size_t strokes = 0;
        for (char c : text) {
            const uint8_t code = TextDrv::GlyphCode(static_cast<uint8_t>(c));
            if (code == ' ' || code == '#') continue;
            const CharDrv* glyph = Font().FindGlyph(code);
            if (!glyph) glyph = Font().FindGlyph('!');
            for (const auto& point : glyph->GetPoints())
                if (point->StartsStroke()) ++strokes;
        }
        return strokes;
    }

    Paths m_savedPaths;
    Workspace m_workspace;
    ScopedRecordingDevice m_device;
};

double MinY(const std::vector<Polyline>& lines) {
    double y = 1e300;
    for (const auto& line : lines)
        for (const auto& point : line) y = std::min(y, point.second);
    return y;
}

TEST_F(GlyphSheet, PaintsTheShippedFontLegibly) {
    ASSERT_EQ(Font().LoadFontFile(), 1);
    const double height = 8.0;  // world units at 1:1000

    std::string ascii;
    for (int c = 0x20; c <= 0x7E; ++c) ascii.push_back(static_cast<char>(c));
    const auto row1 = Draw(10, 200, ascii, height, 0.0, 24);
    EXPECT_EQ(row1.size(), StrokesOf(ascii));
    // Descenders aside, everything stands on the baseline.
    EXPECT_GE(MinY(row1), 200 - 0.4 * height);

    const std::string bearing = "N 45\xB0" "30'15\" E   Area 1250.5 m\xB2";
    const auto row2 = Draw(10, 170, bearing, height, 0.0, 24);
    EXPECT_EQ(row2.size(), StrokesOf(bearing));
    const std::string gaps = "A B#C  x\x7Fy  \x01";
    const auto row2b = Draw(400, 170, gaps, height, 0.0, 24);
    EXPECT_EQ(row2b.size(), StrokesOf(gaps));

    const auto north = Draw(700, 20, "RUNS NORTH", height, std::numbers::pi / 2, 24);
    EXPECT_FALSE(north.empty());

    std::vector<GlyphMarker> markers;
    const int32_t codes[] = {0, 2, 6, 10, 14};
    for (int i = 0; i < 5; ++i) {
        const GlyphMarker m{150.0 + 120.0 * (i % 3), 120.0 - 50.0 * (i / 3)};
        markers.push_back(m);
        const std::string text = "ALIGN " + std::to_string(codes[i]);
        EXPECT_FALSE(Draw(m.x, m.y, text, height, 0.0, codes[i]).empty());
    }

    // Paint: world units to pixels, y up.
    const double scale = 2.5;
    const double width = 730.0;
    const double top = 220.0;
    WorldPicture picture(width, top, scale);
    QPainter& painter = picture.Painter();
    auto toPixel = [&](double x, double y) { return picture.ToPixel(x, y); };

    painter.setPen(QPen(QColor(200, 200, 255), 1));
    for (double y : {200.0, 170.0}) painter.drawLine(toPixel(0, y), toPixel(width, y));
    painter.setPen(QPen(Qt::red, 2));
    for (const GlyphMarker& m : markers) {
        painter.drawLine(toPixel(m.x - 3, m.y), toPixel(m.x + 3, m.y));
        painter.drawLine(toPixel(m.x, m.y - 3), toPixel(m.x, m.y + 3));
    }
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const Polyline& line : m_device->Polylines()) {
        ASSERT_FALSE(line.empty());
        QPainterPath path(toPixel(line[0].first, line[0].second));
        for (size_t i = 1; i < line.size(); ++i) path.lineTo(toPixel(line[i].first, line[i].second));
        if (line.size() == 1) path.lineTo(toPixel(line[0].first, line[0].second) + QPointF(0.5, 0));
        painter.drawPath(path);
    }
    QImage& image = picture.Finish();

    // Ink in every row of text.
    auto inkBetween = [&](double yLow, double yHigh) {
        int dark = 0;
        const int rowTop = static_cast<int>((top - yHigh) * scale);
        const int rowBottom = static_cast<int>((top - yLow) * scale);
        for (int py = std::max(rowTop, 0); py < std::min(rowBottom, image.height()); ++py)
            for (int px = 0; px < image.width(); ++px)
                if (qGray(image.pixel(px, py)) < 100) ++dark;
        return dark;
    };
    EXPECT_GT(inkBetween(197, 210), 1000);
    EXPECT_GT(inkBetween(167, 180), 500);
    EXPECT_GT(inkBetween(60, 130), 500);

    // Kept in the pictures folder for a look by eye.
    EXPECT_TRUE(image.save(PicturePath("glyph_sheet.png")));
}

}  // namespace
