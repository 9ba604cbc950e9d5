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

// Lines far longer than the image (width x height pixels), many crossing
// it, in every raster operation the window uses.
std::vector<Line> Lines(uint32_t seed, int count, int width = kWidth, int height = kHeight) {
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    const RasterOp rops[] = {RasterOp::CopyPen, RasterOp::CopyPen, RasterOp::Not, RasterOp::MaskPen,
                             RasterOp::MergeNotPen, RasterOp::Black};
    std::vector<Line> lines;
    for (int i = 0; i < count; ++i) {
        const PainterPoint a{next(20 * width) - 5 * width, next(20 * height) - 5 * height};
        const PainterPoint b{next(20 * width) - 5 * width, next(20 * height) - 5 * height};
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

QImage Black(int width = kWidth, int height = kHeight) {
    QImage image(width, height, QImage::Format_RGB32);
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

// A canvas of a window's size, mapped, and the picture expected on it.
constexpr int kBigWidth = 1600, kBigHeight = 1000;
struct WindowSized {
    WindowSized() { bitmap.SetLogicalMapping(kMapping); }
    QtCanvas canvas{kBigWidth, kBigHeight};
    Painter& bitmap = canvas.BitmapPainter();
    QImage expected = Black(kBigWidth, kBigHeight);
};

// A window's size: the lines are set in bands of the image, shared out over
// threads when there are many of them, and a flush of a few lines between
// is set in its turn. Short lines, lines along a band's edge and lines
// wholly inside one band among them.
TEST(CanvasGathered, LinesSharedOutBandByBandSetWhatEachLineWalkedWholeSets) {
    WindowSized window;
    auto& [canvas, bitmap, expected] = window;
    std::vector<std::vector<Line>> runs = {Lines(5, 3000, kBigWidth, kBigHeight), Lines(6, 20, kBigWidth, kBigHeight),
                                           Lines(7, 700, kBigWidth, kBigHeight)};
    std::vector<Line> edges;
    for (int y : {0, 1, 62, 63, 64, 80, 81, 82, 161, 162, 163, 999}) {
        edges.push_back({{-30, y * 10}, {16030, y * 10 + 4}, 0x123456, RasterOp::CopyPen});
        edges.push_back({{y * 13, y * 10}, {y * 13 + 40, y * 10 + 9}, 0xabcdef, RasterOp::Not});
        edges.push_back({{y * 10, -50}, {y * 10 + 90, 10050}, 0x00ff00, RasterOp::MaskPen});
    }
    for (int k = 0; k < 300; ++k) edges.push_back(edges[static_cast<size_t>(k) % edges.size()]);
    runs.push_back(edges);
    for (const std::vector<Line>& run : runs) {
        for (const Line& line : run) {
            Draw(bitmap, line);
            WalkWhole(expected, line);
        }
        canvas.Flush();  // the lines gathered so far set
    }
    EXPECT_EQ(canvas.BitmapImage(), expected);
}

// Point marks among the lines: circles of a few pixels at any fraction of
// a pixel, hollow and filled, thin and wide pens, in every raster operation,
// are the pixels the painter draws on the image in their turn (those drawn
// over whatever is there are gathered with the lines, the rest drawn at
// once).
TEST(CanvasGathered, FiguresAmongTheLinesAreWhatThePainterDraws) {
    WindowSized window;
    auto& [canvas, bitmap, expected] = window;
    const std::vector<Line> lines = Lines(11, 2400, kBigWidth, kBigHeight);
    uint32_t seed = 3;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    const RasterOp rops[] = {RasterOp::CopyPen, RasterOp::CopyPen, RasterOp::CopyPen, RasterOp::Black,
                             RasterOp::Not, RasterOp::MaskPen};
    for (size_t i = 0; i < lines.size(); ++i) {
        Draw(bitmap, lines[i]);
        WalkWhole(expected, lines[i]);
        // A few circles with a few lines waiting (drawn at once), and runs
        // of them with many waiting (gathered with them).
        if (i % 100 != 5 && i % 100 < 80) continue;
        // A circle a few pixels across, some at or past the image's edges.
        const int radius = 5 + next(60);
        const PainterPoint centre{next(16400) - 200, next(10400) - 200};
        const PainterPoint corner1{centre.x - radius, centre.y - radius};
        const PainterPoint corner2{centre.x + radius, centre.y + radius};
        const RasterOp rop = rops[next(6)];
        const uint32_t pen = static_cast<uint32_t>(next(0x1000000));
        const int32_t width = next(4) == 0 ? 25 : 1;  // 2.5 pixels or thin
        const bool filled = next(3) == 0;
        const uint32_t brush = static_cast<uint32_t>(next(0x1000000));
        bitmap.SetRasterOp(rop);
        bitmap.SetPen(pen, width, PainterPenStyle::Solid);
        if (filled)
            bitmap.SetSolidBrush(brush);
        else
            bitmap.SetHollowBrush();
        bitmap.DrawEllipse(corner1, corner2);
        // The painter on the image, as the window's painter sets it.
        QPainter raw(&expected);
        raw.setRenderHint(QPainter::Antialiasing, false);
        QPen qpen(QtPainter::ToQColor(rop == RasterOp::Black ? 0 : pen));
        if (width == 1)
            qpen.setCosmetic(true);
        else
            qpen.setWidthF(width * 0.1);
        raw.setPen(qpen);
        if (filled)
            raw.setBrush(QtPainter::ToQColor(rop == RasterOp::Black ? 0 : brush));
        if (rop == RasterOp::Not) raw.setCompositionMode(QPainter::RasterOp_NotDestination);
        if (rop == RasterOp::MaskPen) raw.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        auto device = [](PainterPoint p) { return QPointF(p.x * 0.1, p.y * 0.1); };
        raw.drawEllipse(QRectF(device(corner1), device(corner2)).normalized());
    }
    bitmap.SetHollowBrush();
    EXPECT_EQ(canvas.BitmapImage(), expected);
}

TEST(CanvasGathered, OutlinesFilledOnTheWindowAreThoseThePainterFills) {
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
