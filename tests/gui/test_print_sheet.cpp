// A fixture printed through the print device and the Qt painter: onto an
// image saved for a look by eye, and into a PDF that qpdf and pdfinfo read.
// Every symbol code in a labelled grid, lines stopping at code-24 marks, a
// dashed line, a dashed spline, a stone number, a plan table of two rows
// and a wrapped plotter-mode text.

#include <gtest/gtest.h>

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/MapTable.h"
#include "gui/test_pictures.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/PrintDevice.h"
#include "plan/DrawStyle.h"
#include "plan/LineTypes.h"
#include "plan/TextDrv.h"
#include "platform/Fakes.h"
#include "platform/Paths.h"
#include "platform/qt/QtPainter.h"
#include "support/DrawingBuilder.h"
#include "support/RecordingDrawingView.h"
#include "support/TempFolder.h"
#include "support/TempPaths.h"

namespace {

// The printed window: 300 m by 200 m at 1:1000, 300 mm by 200 mm of paper.
constexpr double kSheetWidth = 300.0;
constexpr double kSheetHeight = 200.0;
constexpr uint8_t kPrintedSymbols[] = {
    0,  1,  3,  4,  7,  8,  15, 16, 19, 20, 21, 22, 23, 24, 25, 26,  27,  28,  29,  30,
    32, 35, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 81, 82, 83, 84,  85,  86,  87,  88,
    89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 103, 105, 106, 107, 108, 110, 111};

class PrintSheet : public ::testing::Test {
protected:
    PrintSheet() : m_savedPaths(ThePaths()) {
        UseSourceDataPaths();
        SetWorkspace(&m_ws);
        m_previous = SetOutputDevice(nullptr);
        m_view = std::make_unique<RecordingDrawingView>();  // the view of this workspace
        m_view->ShowDrawing(&m_drawing);
        m_drawing.SetShowPoints(1);
        m_drawing.SetScale(1000);
        BuildTable();
    }
    ~PrintSheet() override {
        m_view.reset();
        SetOutputDevice(std::move(m_previous));
        SetWorkspace(nullptr);
        SetPaths(m_savedPaths);
    }

    // Two lines and their plan table, the table's rows filled from them.
    void BuildTable() {
        DrawingBuilder build(m_drawing);
        m_table[0] = build.Line({build.Point(200, 60), build.Point(240, 90)});
        m_table[1] = build.Line({build.Point(240, 90), build.Point(280, 70)});
        m_drawing.AddTable(180, 190, 180, 190);
        MapTable& rows = *m_drawing.GetTables().back();
        for (Linear* line : m_table) ASSERT_EQ(rows.AddRowFromLine(*line), 1);
        m_curve = build.Line({build.Point(20, 20), build.Point(60, 45), build.Point(100, 15),
                              build.Point(140, 40)});
        m_curve->SetTypeCode(56);  // dashed spline
    }

    // Prints the fixture through a print device on `painter`; answers the
    // device's answer to the wrapped plotter text.
    int16_t PrintFixture(std::unique_ptr<Painter> painter) {
        auto owned = std::make_unique<PrintDevice>(std::move(painter));
        PrintDevice& device = *owned;
        BeginOutput(std::move(owned));
        ViewTransform& transform = *device.GetPrintTransform();
        transform = ViewTransform(kTransformPrinter);
        transform.SetWindow(0, 0, kSheetWidth, kSheetHeight);
        transform.SetScale(1000, 0);

        // Every symbol in a grid, each labelled with its code.
        const int columns = 10;
        for (size_t i = 0; i < std::size(kPrintedSymbols); ++i) {
            const double x = 15.0 + 15.0 * static_cast<double>(i % columns);
            const double y = 190.0 - 16.0 * static_cast<double>(i / columns);
            MarkerStyle mark;
            mark.SetStyle(kPrintedSymbols[i], 0, 1);
            device.DrawStyledPoint(mark, x, y);
            device.SetTextStyle(2.0, 0, 0, 0, 0, 0, kFontStroke, kAlignTopCentre, 0);
            device.DrawText(x, y - 5.0, std::to_string(kPrintedSymbols[i]));
        }
        // Two lines between code-24 marks, stopping at the circles.
        const double marks[][2] = {{20, 70}, {70, 90}, {120, 65}};
        for (size_t i = 0; i < 3; ++i) {
            MarkerStyle mark;
            mark.SetStyle(24, 0, 1);
            device.DrawStyledPoint(mark, marks[i][0], marks[i][1]);
        }
        for (size_t i = 0; i + 1 < 3; ++i) {
            DrawStyle style;
            style.SetStyle(kLineTypeSolid, 0, 1);
            device.SetLineEndMarkers(24, 24);
            style.DrawLine(marks[i][0], marks[i][1], marks[i + 1][0], marks[i + 1][1]);
        }
        // A dashed line, and the dashed spline.
        DrawStyle dashed;
        dashed.SetStyle(kLineTypeDash, 0, 1);
        device.SetLineType(kLineTypeDash);
        dashed.DrawLine(150, 70, 280, 40);
        m_curve->Draw();
        // A stone number.
        device.SetTextStyle(2.0, 0, 0, 0, 0, 0, kFontStroke, 0, 0);
        device.DrawStoneNumber(170, 100, 3, "1234", "567");
        // The plan table and its lines.
        for (Linear* line : m_table) line->Draw();
        m_drawing.DrawTables(kRasterDraw);
        // A wrapped text in plotter mode.
        device.SetPlotterMode(kPlotterModeRaster);
        device.SetTextStyle(3.0, 0, 0, 0, 0, 0, 0, kAlignBottomLeft, 0);
        const int16_t lines = device.DrawTextWrapped(
            180, 150,
            "LOT 12345 MUKIM BATU DAERAH GOMBAK NEGERI SELANGOR DIUKUR OLEH JURUUKUR "
            "TANAH BERLESEN PADA 14 DISEMBER",
            0);
        EndOutput();
        return lines;
    }

    Paths m_savedPaths;
    Workspace m_ws;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    std::unique_ptr<OutputDevice> m_previous;
    CadCompGraphic m_drawing{"PLAN"};
    std::unique_ptr<RecordingDrawingView> m_view;
    Linear* m_table[2] = {};
    Linear* m_curve = nullptr;
};

TEST_F(PrintSheet, PrintsTheFixtureOntoAnImage) {
    ASSERT_EQ(m_ws.GetTextDrv().LoadFontFile(), 1);
    constexpr double kDpi = 120.0;
    QImage image(static_cast<int>(kSheetWidth * 10 * kDpi / 254.0),
                 static_cast<int>(kSheetHeight * 10 * kDpi / 254.0), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter qp(&image);
    EXPECT_GT(PrintFixture(std::make_unique<QtPainter>(qp, kDpi)), 1);
    qp.end();
    for (const auto& message : m_messages.m_calls) ADD_FAILURE() << message.text;
    SaveShotAs(image, "print_device_sheet.png");

    // A code-24 mark is a black disc 2 mm across; the thin line between two
    // marks greys the paper it crosses; the top-right corner stays white.
    auto grey = [&](double x, double y) {
        const QPoint p(static_cast<int>(x * 10 * kDpi / 254.0),
                       image.height() - 1 - static_cast<int>(y * 10 * kDpi / 254.0));
        return qGray(image.pixel(p));
    };
    EXPECT_LT(grey(20, 70), 64);
    EXPECT_LT(grey(70, 90), 64);
    EXPECT_LT(grey(45, 80), 250);
    EXPECT_EQ(grey(295, 195), 255);
}

TEST_F(PrintSheet, PrintsTheFixtureIntoAPdfThatToolsRead) {
    ASSERT_EQ(m_ws.GetTextDrv().LoadFontFile(), 1);
    const TempFolder folder("vlx-print-device");
    const QString path = QString::fromStdString((folder.path() / "print-device.pdf").string());
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A3));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(600);
        QPainter qp(&writer);
        // The printed window 20 mm in from the page's lower-left corner.
        EXPECT_GT(PrintFixture(std::make_unique<QtPainter>(qp, writer.resolution(),
                                                           PainterPoint{200, 200})),
                  1);
    }
    for (const char* tool : {"qpdf", "pdfinfo"})
        ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " is missing: run scripts/setup-deps";
    QProcess check;
    check.start("qpdf", {"--check", path});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    QProcess info;
    info.start("pdfinfo", {path});
    ASSERT_TRUE(info.waitForFinished(30000));
    const std::string out = info.readAllStandardOutput().toStdString();
    // A3 landscape: 420 mm by 297 mm.
    EXPECT_NE(out.find("Page size:"), std::string::npos) << out;
    EXPECT_NE(out.find(" x 842 pts (A3)"), std::string::npos) << out;
    EXPECT_NE(out.find("1191"), std::string::npos) << out;
}

}  // namespace

namespace {

// 254 dpi: one dot is one pixel, so positions can be read off exactly.
constexpr double kOnePixelADot = 254.0;

QImage BlankPage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool Inked(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 200; }

TEST(QtPainterPage, DotsGrowUpFromTheLowerLeftPastTheOrigin) {
    QImage image = BlankPage(100, 80);
    {
        QPainter qp(&image);
        QtPainter paper(qp, kOnePixelADot, PainterPoint{10, 20});
        paper.SetPen(0x000000, 2, PainterPenStyle::Solid);
        paper.DrawLine({0, 0}, {50, 0});  // 20 dots up from the page's lower edge
    }
    EXPECT_TRUE(Inked(image, 30, 80 - 20));
    EXPECT_FALSE(Inked(image, 30, 20));
    EXPECT_FALSE(Inked(image, 5, 80 - 20));  // left of the origin
    EXPECT_TRUE(Inked(image, 12, 80 - 20));
}

TEST(QtPainterPage, PathsFillOddEvenInTheirColour) {
    QImage image = BlankPage(100, 100);
    {
        QPainter qp(&image);
        QtPainter paper(qp, kOnePixelADot);
        // An outer square and an inner one: the inner stays paper.
        const PainterPoint points[] = {{10, 10}, {90, 10}, {90, 90}, {10, 90},
                                       {30, 30}, {70, 30}, {70, 70}, {30, 70}};
        const uint8_t types[] = {kPathMoveTo, kPathLineTo, kPathLineTo, kPathLineToClose,
                                 kPathMoveTo, kPathLineTo, kPathLineTo, kPathLineToClose};
        paper.FillPath(points, types, 0x0000ff);
    }
    const QColor ring = image.pixelColor(20, 50);
    EXPECT_EQ(ring.red(), 255);
    EXPECT_EQ(ring.blue(), 0);
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white));
}

TEST(QtPainterPage, TextsAreWindows1252AndMeasuredInDots) {
    QImage image = BlankPage(400, 100);
    QPainter qp(&image);
    QtPainter paper(qp, kOnePixelADot);
    paper.SetFont(PainterFont{"Arial", 40, 0, kPainterWeightNormal});
    int32_t plainWidth = 0, degreeWidth = 0, height = 0;
    paper.MeasureText("45 12", plainWidth, height);
    paper.MeasureText("45\xB0" "12", degreeWidth, height);
    EXPECT_GT(degreeWidth, plainWidth);  // the degree sign is a glyph, not a lost byte
    EXPECT_GE(height, 40);
    EXPECT_LT(height, 60);
    // Bottom-left alignment: the text stands on its point.
    paper.SetTextAlign(kPainterAlignBottom);
    paper.DrawText({10, 10}, "HHHH");
    qp.end();
    bool above = false, below = false;
    for (int x = 10; x < 120; ++x) {
        for (int y = 100 - 10 - 30; y < 100 - 12; ++y) above = above || Inked(image, x, y);
        for (int y = 100 - 8; y < 100; ++y) below = below || Inked(image, x, y);
    }
    EXPECT_TRUE(above);
    EXPECT_FALSE(below);
}

// Texts anchored off the page are skipped unshaped only when they cannot
// reach it: a long one from the left, a turned one from below and a
// centred one from the right still ink the page, as before.
TEST(QtPainterPage, TextsAnchoredOffThePageStillInkWhatTheyReach) {
    struct Case {
        PainterPoint at;
        int32_t align;
        int16_t escapement;  // tenths of a degree
        int x1, x2;          // columns where ink must show
    };
    const Case cases[] = {
        {{-300, 50}, 0, 0, 0, 60},                       // runs in from the left
        {{200, -200}, 0, 900, 150, 250},                 // turned up from below the page
        {{560, 50}, kPainterAlignCentre, 0, 300, 400},   // centred beyond the right edge
    };
    for (const Case& c : cases) {
        QImage image = BlankPage(400, 100);
        {
            QPainter qp(&image);
            QtPainter paper(qp, kOnePixelADot);
            paper.SetFont(PainterFont{"Arial", 40, c.escapement, kPainterWeightNormal});
            paper.SetTextAlign(c.align);
            paper.DrawText(c.at, "WWWWWWWWWWWW");
            paper.DrawText({-100000, 50}, "WWWWWWWWWWWW");  // far off: nothing
        }
        bool inked = false;
        for (int x = c.x1; x < c.x2; ++x)
            for (int y = 0; y < 100; ++y) inked = inked || Inked(image, x, y);
        EXPECT_TRUE(inked) << c.at.x << "," << c.at.y;
    }
}

// Lines wholly off the page are not stroked; the page is the one a painter
// stroking every line gives, for thin and wide pens.
TEST(QtPainterPage, LinesOffThePageLeaveThePageAsStrokingThemWould) {
    for (const int32_t width : {0, 3, 40}) {
        SCOPED_TRACE(width);
        QImage ours = BlankPage(400, 100);
        QImage plain = BlankPage(400, 100);
        QPainter qp(&ours);
        QtPainter paper(qp, kOnePixelADot);
        paper.SetPen(0x000000, width, PainterPenStyle::Solid);
        QPainter reference(&plain);
        reference.setRenderHint(QPainter::Antialiasing);
        QPen pen{QColor(Qt::black)};
        if (width <= 0) pen.setCosmetic(true);
        else pen.setWidthF(width);
        reference.setPen(pen);
        uint32_t seed = 7;
        auto next = [&seed](int low, int high) {
            seed = seed * 1103515245u + 12345u;
            return low + static_cast<int>((seed >> 8) % static_cast<uint32_t>(high - low));
        };
        for (int i = 0; i < 200; ++i) {
            const PainterPoint a{next(-600, 1000), next(-300, 400)};
            const PainterPoint b{next(-600, 1000), next(-300, 400)};
            const PainterPoint c{b.x + next(-50, 50), b.y + next(-50, 50)};
            auto at = [](PainterPoint p) { return QPointF(p.x, 100 - p.y); };
            if (i % 2 == 0) {
                paper.DrawLine(a, b);
                reference.drawLine(at(a), at(b));
            } else {
                const PainterPoint points[] = {a, b, c};
                paper.DrawPolyline(points);
                const QPointF line[] = {at(a), at(b), at(c)};
                reference.drawPolyline(line, 3);
            }
        }
        qp.end();
        reference.end();
        EXPECT_TRUE(ours == plain);
    }
}

}  // namespace
