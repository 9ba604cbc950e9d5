// The drawing window's surfaces set thin lines band by band and keep the
// pixels of filled outlines: the pictures must be those of each line walked
// whole in the order drawn, and of the painter filling each outline, with
// other figures drawn between them in their turn.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/LineWalk.h"
#include "platform/Painter.h"
#include "platform/qt/QtPainter.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
// Ten logical units a pixel, y down, as the window maps.
const LogicalMapping kMapping{10, 10, 0, 0, 1, 1};

struct Line {
    PainterPoint from, to;
    uint32_t colour;
    RasterOp rop;
};

// Lines far longer than the image, many crossing it, in every raster
// operation the window uses.
std::vector<Line> Lines(uint32_t seed, int count) {
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    const RasterOp rops[] = {RasterOp::CopyPen, RasterOp::CopyPen, RasterOp::Not, RasterOp::MaskPen,
                             RasterOp::MergeNotPen, RasterOp::Black};
    std::vector<Line> lines;
    for (int i = 0; i < count; ++i) {
        const PainterPoint a{next(8000) - 2000, next(6000) - 1500};
        const PainterPoint b{next(8000) - 2000, next(6000) - 1500};
        lines.push_back({a, b, static_cast<uint32_t>(next(0x1000000)), rops[next(6)]});
    }
    return lines;
}

QRgb Bgr(uint32_t colour) { return QtPainter::ToQColor(colour).rgb(); }

// Each line walked whole on the image, as a Windows pen sets its pixels.
void WalkWhole(QImage& image, const Line& line) {
    auto device = [](int32_t v) { return static_cast<long long>(std::floor(v * 0.1)); };
    const LineWalk walk(device(line.from.x), device(line.from.y), device(line.to.x), device(line.to.y));
    const QRgb pen = Bgr(line.colour);
    walk.Walk([&](long long x, long long y) {
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
        auto* pixel = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y))) + x;
        switch (line.rop) {
        case RasterOp::CopyPen: *pixel = pen; break;
        case RasterOp::Black: *pixel = 0xff000000u; break;
        case RasterOp::Not: *pixel = ~*pixel | 0xff000000u; break;
        case RasterOp::MergeNotPen: *pixel = ~pen | *pixel | 0xff000000u; break;
        case RasterOp::MaskPen: *pixel = (pen & *pixel) | 0xff000000u; break;
        case RasterOp::Nop: break;
        }
    });
}

void Draw(Painter& painter, const Line& line) {
    painter.SetRasterOp(line.rop);
    painter.SetPen(line.colour, 1, PainterPenStyle::Solid);
    painter.DrawLine(line.from, line.to);
}

// Outlines of squares and curves (moves, lines, Beziers), some crossing
// the image's edges.
struct Outline {
    std::vector<PainterPoint> points;
    std::vector<uint8_t> types;
};

std::vector<Outline> Outlines(int dx, int dy) {
    std::vector<Outline> out;
    for (int k = 0; k < 12; ++k) {
        const int x = dx + (k % 4) * 1100 - 300, y = dy + (k / 4) * 1100 - 200;
        Outline o;
        o.points = {{x, y},           {x + 700, y},       {x + 700, y + 650}, {x, y + 650},
                    {x + 350, y + 90}, {x + 630, y + 40},  {x + 660, y + 600}, {x + 120, y + 560},
                    {x + 200, y + 200}, {x + 400, y + 200}, {x + 300, y + 420}, {x + 200, y + 200}};
        o.types = {kPathMoveTo,   kPathLineTo,   kPathLineTo,   kPathLineToClose,
                   kPathMoveTo,   kPathBezierTo, kPathBezierTo, kPathBezierToClose,
                   kPathMoveTo,   kPathLineTo,   kPathLineTo,   kPathLineToClose};
        out.push_back(std::move(o));
    }
    return out;
}

// The painter filling outlines on an image of its own, nothing kept.
QImage FilledPlainly(QImage image, const std::vector<Outline>& outlines, uint32_t colour,
                     const LogicalMapping& mapping = kMapping) {
    QPainter raw(&image);
    raw.setRenderHint(QPainter::Antialiasing, false);
    QtPainter painter(raw, 254.0);
    raw.setRenderHint(QPainter::Antialiasing, false);
    painter.SetLogicalMapping(mapping);
    for (const Outline& o : outlines) painter.FillPath(o.points, o.types, colour);
    return image;
}

QImage Black() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

TEST(CanvasGathered, LinesBandByBandSetWhatEachLineWalkedWholeSets) {
    QtCanvas canvas(kWidth, kHeight);
    Painter& bitmap = canvas.BitmapPainter();
    bitmap.SetLogicalMapping(kMapping);
    QImage expected = Black();
    // Enough lines that they are set band by band; an outline filled
    // between two runs of them sets its pixels in its turn.
    const std::vector<Line> first = Lines(17, 400), second = Lines(99, 300);
    for (const Line& line : first) {
        Draw(bitmap, line);
        WalkWhole(expected, line);
    }
    bitmap.SetRasterOp(RasterOp::CopyPen);
    const std::vector<Outline> outlines = Outlines(0, 0);
    for (const Outline& o : outlines) bitmap.FillPath(o.points, o.types, 0x00ff00);
    expected = FilledPlainly(expected, outlines, 0x00ff00);
    for (const Line& line : second) {
        Draw(bitmap, line);
        WalkWhole(expected, line);
    }
    EXPECT_EQ(canvas.BitmapImage(), expected);
}

TEST(CanvasGathered, KeptOutlinePixelsAreThoseThePainterFills) {
    QtCanvas canvas(kWidth, kHeight);
    Painter& bitmap = canvas.BitmapPainter();
    bitmap.SetLogicalMapping(kMapping);
    struct Case {
        int dx, dy;
        uint32_t colour;
    };
    // Filled, filled again (kept), moved by a pixel and by part of one,
    // and in another colour.
    const Case cases[] = {{0, 0, 0x0000ff}, {0, 0, 0x0000ff}, {10, 0, 0x0000ff},
                          {3, 7, 0x0000ff},  {0, 0, 0xffffff}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " colour " << c.colour);
        canvas.FillBitmap(0);
        const std::vector<Outline> outlines = Outlines(c.dx, c.dy);
        for (const Outline& o : outlines) bitmap.FillPath(o.points, o.types, c.colour);
        EXPECT_EQ(canvas.BitmapImage(), FilledPlainly(Black(), outlines, c.colour));
    }
    // Another mapping is another picture.
    LogicalMapping zoomed = kMapping;
    zoomed.windowExtX = zoomed.windowExtY = 7;
    bitmap.SetLogicalMapping(zoomed);
    canvas.FillBitmap(0);
    const std::vector<Outline> outlines = Outlines(0, 0);
    for (const Outline& o : outlines) bitmap.FillPath(o.points, o.types, 0x0000ff);
    EXPECT_EQ(canvas.BitmapImage(), FilledPlainly(Black(), outlines, 0x0000ff, zoomed));
}

// Named outlines: the pixels are those the painter fills, the first time
// and when set again from what was kept under the name; a name kept under
// another mapping is filled anew.
TEST(CanvasGathered, NamedOutlinePixelsAreThoseThePainterFills) {
    QtCanvas::ForgetFilledOutlines();
    QtCanvas canvas(kWidth, kHeight);
    Painter& bitmap = canvas.BitmapPainter();
    int asked = 0;
    auto fill = [&](const std::vector<Outline>& outlines, uint32_t colour) {
        canvas.FillBitmap(0);
        for (size_t k = 0; k < outlines.size(); ++k) {
            const Outline& o = outlines[k];
            const std::string name = "outline " + std::to_string(k);
            bitmap.FillNamedPath(name,
                                 [&](std::span<const PainterPoint>& points, std::span<const uint8_t>& types) {
                                     ++asked;
                                     points = o.points;
                                     types = o.types;
                                     return true;
                                 },
                                 colour);
        }
        return canvas.BitmapImage();
    };
    const std::vector<Outline> outlines = Outlines(3, 7);
    bitmap.SetLogicalMapping(kMapping);
    EXPECT_EQ(fill(outlines, 0x0000ff), FilledPlainly(Black(), outlines, 0x0000ff));
    EXPECT_EQ(asked, 12);
    EXPECT_EQ(fill(outlines, 0x00ffff), FilledPlainly(Black(), outlines, 0x00ffff));
    EXPECT_EQ(asked, 12);  // set from what was kept
    LogicalMapping zoomed = kMapping;
    zoomed.windowExtX = zoomed.windowExtY = 7;
    bitmap.SetLogicalMapping(zoomed);
    const QImage again = fill(outlines, 0x0000ff);
    EXPECT_EQ(asked, 24);
    EXPECT_EQ(again, FilledPlainly(Black(), outlines, 0x0000ff, zoomed));
    // An outline that cannot be made fills nothing and keeps nothing.
    canvas.FillBitmap(0);
    bitmap.FillNamedPath("none", [](std::span<const PainterPoint>&, std::span<const uint8_t>&) { return false; },
                         0x0000ff);
    EXPECT_EQ(canvas.BitmapImage(), Black());
}

}  // namespace
