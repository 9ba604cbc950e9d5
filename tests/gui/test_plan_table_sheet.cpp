// A plan sheet with two plan tables, drawn through a recording device with
// the shipped stroke font and painted into a picture for a look by eye: the
// sheet's outline and label, an empty table, and a table of three rows
// whose id texts stand beside their lines.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/SheetLibrary.h"
#include "gui/test_pictures.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "plan/TextDrv.h"
#include "platform/Fakes.h"
#include "platform/Paths.h"
#include "shell/MainFrame.h"
#include "shell/SplashWnd.h"
#include "WorldPicture.h"
#include "support/DrawingBuilder.h"
#include "support/RecordingDrawingView.h"
#include "support/RecordingOutputDevice.h"
#include "support/TempPaths.h"

namespace {

// Records as its base does, and draws the texts it is given in the stroke
// font as the screen does, so their strokes are recorded too.
class StrokeTextDevice : public RecordingOutputDevice {
public:
    // Answers with the font driver's result, not the base's. The base runs first, so the text is
    // on record as a string for the content checks, and the driver's strokes supply the ink for
    // the picture.
    int16_t DrawTextWrapped(double x, double y, const std::string& text, int16_t width) override {
        RecordingOutputDevice::DrawTextWrapped(x, y, text, width);
        return static_cast<int16_t>(
            theWorkspace().GetTextDrv().DrawStringWrapped(x, y, text, static_cast<uint16_t>(width)));
    }
};

// Borrows three globals for the length of a test: the paths, the workspace and the output device.
// The paths are copied in the initialiser list, before the constructor body changes them.
class PlanTableSheet : public ::testing::Test {
protected:
    PlanTableSheet() : m_savedPaths(ThePaths()) {
        UseSourceDataPaths();
        SetWorkspace(&m_ws);
        auto device = std::make_unique<StrokeTextDevice>();
        // The raw pointer is taken before the device is moved away, because the tests read its
        // recorded calls after ownership has passed on.
        m_device = device.get();
        m_previous = SetOutputDevice(std::move(device));
        m_view = std::make_unique<RecordingDrawingView>();
        m_view->ShowDrawing(&m_drawing);
    }
    // The view goes first, while the workspace and device it was made under are still in place.
    // Handing back the previous device ends the life of the recording one, so m_device must not be
    // used after that.
    ~PlanTableSheet() override {
        m_view.reset();
        SetOutputDevice(std::move(m_previous));
        SetWorkspace(nullptr);
        SetPaths(m_savedPaths);
    }

    Paths m_savedPaths;
    Workspace m_ws;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    StrokeTextDevice* m_device = nullptr;
    std::unique_ptr<OutputDevice> m_previous;
    // Declared before m_view, so it is built before the view that shows it and destroyed after it.
    GraphicContainer m_drawing{"PLAN"};
    std::unique_ptr<RecordingDrawingView> m_view;
};

TEST_F(PlanTableSheet, PaintsASheetWithItsTables) {
    ASSERT_EQ(m_ws.GetTextDrv().LoadFontFile(), 1);
    m_ws.SetScreenColour(kScreenWhite);

    SheetLibrary library("SET A");
    auto* sheet = new PlanRect;
    sheet->SetRect(0, 0, 200, 150);
    sheet->SetScale(1000);
    sheet->SetName("CP12");
    library.AddSheet(sheet);
    m_drawing.SetSheetLibrary(&library);
    m_drawing.SetShowSheets(1);

    // Three lines to the right, and their table; an empty table above it.
    DrawingBuilder build(m_drawing);
    std::vector<std::pair<WorldPoint, WorldPoint>> segments;
    // Degrees clockwise from north, which is why x takes the sine and y the cosine below. Bearing
    // 30 from (100, 40) over 25 units ends at (112.5, 61.65).
    const double bearings[] = {30.0, 100.0, 170.0};
    for (int i = 0; i < 3; ++i) {
        const double b = bearings[i] * std::numbers::pi / 180.0;
        const WorldPoint a{100.0 + 32.0 * i, 40.0, 0.0};
        const WorldPoint z{a.x + 25.0 * std::sin(b), a.y + 25.0 * std::cos(b), 0.0};
        segments.push_back({a, z});
        build.Line({build.Point(a.x, a.y), build.Point(z.x, z.y)});
    }
    m_drawing.AddTable(10, 125, 10, 125);
    m_drawing.AddTable(10, 90, 10, 90);
    // Index 1 is the table at y 90; the one at y 125 stays at index 0 without rows.
    MapTable& rows = *m_drawing.GetTables()[1];
    std::vector<Linear*> lines;
    for (const auto& [key, cell] : m_drawing.GetCells())
        cell->Lines().ForEach([&](Linear* line) {
            // A line can turn up in more than one cell, so each pointer is kept once; otherwise a
            // line would get two rows.
            if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
            return true;
        });
    ASSERT_EQ(lines.size(), 3u);
    // Cell order need not follow the order of building. Every line runs to the right from its
    // start, so sorting by left edge gives starts 100, 132, 164 and fixes which line gets which
    // row.
    std::sort(lines.begin(), lines.end(), [](const Linear* a, const Linear* b) {
        double ax1, ay1, ax2, ay2, bx1, by1, bx2, by2;
        a->GetVertexExtent(ax1, ay1, ax2, ay2);
        b->GetVertexExtent(bx1, by1, bx2, by2);
        return ax1 < bx1;
    });
    for (Linear* line : lines) ASSERT_EQ(rows.AddRowFromLine(*line), 1);

    // One full drawing: tables, then the sheet.
    m_drawing.Show().points = 0;
    m_drawing.Show().lines = 0;
    m_drawing.Show().texts = 0;
    m_drawing.Show().geometry = 0;
    // Drops whatever the setup recorded, so the exact counts below cover this one drawing.
    m_device->m_calls.clear();
    m_view->m_calls.clear();
    ASSERT_EQ(m_drawing.Draw(), 1);
    EXPECT_TRUE(m_messages.m_calls.empty());

    const auto rectangles = m_view->CallsOf(RecordedViewCall::Kind::Rectangle);
    ASSERT_EQ(rectangles.size(), 3u);  // two tables, the sheet
    std::vector<std::string> texts;
    for (const auto& call : m_device->m_calls)
        if (call.kind == RecordedDeviceCall::Kind::DrawTextWrapped) texts.push_back(call.text);
    const std::vector<std::string> expected = {"No", "Bering", "Jarak",  // empty table
                                               "No", "Bering", "Jarak"};
    // Six headings and the sheet label are the least possible; this also guards the six-element
    // range and back() below.
    ASSERT_GE(texts.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 6), expected);
    EXPECT_EQ(texts.back(), " 1 : 1000 CP12");
    // Three rows, each giving its number twice, make 6. Only whole-string matches count, so the 1
    // in the sheet label does not.
    int numbered = 0;
    for (const std::string& t : texts)
        if (t == "1" || t == "2" || t == "3") ++numbered;
    EXPECT_EQ(numbered, 6);  // each row's number and its id text

    // Paint: world units to pixels, y up, with a margin round the sheet.
    const double scale = 6.0;
    const double margin = 8.0;
    const double width = 200.0 + 2 * margin;
    const double top = 150.0 + 2 * margin;
    WorldPicture picture(width, top, scale);
    QPainter& painter = picture.Painter();
    // Shifts by the margin, so the sheet corner (0, 0) lies 8 units inside a picture of 216 by 166
    // units.
    auto toPixel = [&](double x, double y) { return picture.ToPixel(x + margin, y + margin); };
    painter.setPen(QPen(QColor(0, 90, 200), 2));
    // Drawn from the test's own list, since the drawing's lines are switched off. This blue has a
    // grey value of 76 and would count as ink below, but the lines start at x 100, clear of the
    // label area that ends at 40.
    for (const auto& [a, z] : segments) painter.drawLine(toPixel(a.x, a.y), toPixel(z.x, z.y));
    painter.setPen(QPen(Qt::black, 2));
    for (const auto& r : rectangles) {
        const QPointF p1 = toPixel(r.values[0], r.values[1]);
        const QPointF p2 = toPixel(r.values[2], r.values[3]);
        // Pixel y runs downwards, so two corners given upwards in world units make a negative
        // height until normalized.
        painter.drawRect(QRectF(p1, p2).normalized());
    }
    for (const auto& call : m_device->m_calls)
        if (call.kind == RecordedDeviceCall::Kind::DrawLine)
            painter.drawLine(toPixel(call.x1, call.y1), toPixel(call.x2, call.y2));
    painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const auto& line : m_device->Polylines()) {
        // The path starts at line[0], which an empty polyline does not have.
        if (line.empty()) continue;
        QPainterPath path(toPixel(line[0].first, line[0].second));
        for (size_t i = 1; i < line.size(); ++i) path.lineTo(toPixel(line[i].first, line[i].second));
        painter.drawPath(path);
    }
    QImage& image = picture.Finish();

    // Ink where the headings, the rows and the label are.
    auto inkIn = [&](double x1, double y1, double x2, double y2) {
        int dark = 0;
        // The upper-left pixel comes from the smaller x and the larger y, because the picture's y
        // axis is flipped.
        const QPointF from = toPixel(x1, y2);
        const QPointF to = toPixel(x2, y1);
        for (int py = static_cast<int>(from.y()); py < static_cast<int>(to.y()); ++py)
            for (int px = static_cast<int>(from.x()); px < static_cast<int>(to.x()); ++px)
                if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
                    qGray(image.pixel(px, py)) < 100)
                    ++dark;
        return dark;
    };
    double left, bottom, right, tableTop;
    // The fourth value is tableTop because top already holds the picture's height.
    rows.GetRect(left, bottom, right, tableTop);
    // The insets keep the table's border out of the count: 0.5 units are 3 pixels, while the
    // 2-pixel pen reaches 1 pixel to either side.
    EXPECT_GT(inkIn(left + 1, tableTop - 3.5, right - 1, tableTop - 0.5), 200);  // headings
    // Looks at the left eighth of the table below the headings, where the row numbers stand.
    EXPECT_GT(inkIn(left + 1, bottom + 0.5, left + (right - left) / 8 - 1, tableTop - 4.5), 50);
    EXPECT_GT(inkIn(1, 0.5, 40, 3.5), 200);  // " 1 : 1000 CP12"

    SaveShotAs(image, "plan_table_sheet.png");
    // The library is local to this test while the drawing lives on in the fixture, so the pointer
    // is cleared before the library is destroyed.
    m_drawing.SetSheetLibrary(nullptr);
}

// The CP numbers the sheets take are the main frame's list, in its order.
TEST(PlanSheetFrame, SheetsTakeTheMainFramesCpNumbersInOrder) {
    Workspace ws;
    SetWorkspace(&ws);
    {
        CMainFrame frame;
        SetFrameService(&frame);
        // Neither alphabetical nor numerical, so sorting the list anywhere on the way would fail
        // the checks.
        frame.Logic().m_volumeNumbers = {"CP12", "CP9", "CP10"};
        EXPECT_EQ(Frame().GetCvNumberTexts(), (std::vector<std::string>{"CP12", "CP9", "CP10"}));
        SheetLibrary library("SET");
        library.AddSheet(new PlanRect);
        library.AddSheet(new PlanRect);
        // Two sheets meet three numbers: they take the first two and CP10 is left over.
        EXPECT_EQ(library.AssignCpNumbers(), 1);
        EXPECT_EQ(library.GetSheets()[0]->GetName(), "CP12");
        EXPECT_EQ(library.GetSheets()[1]->GetName(), "CP9");
        // Unset while the frame still exists; the end of this block destroys it, and the workspace
        // is withdrawn only after that.
        SetFrameService(nullptr);
    }
    CSplashWnd::EnableSplashScreen(0);
    // Deleting is harmless when there is no splash window, as delete accepts null.
    delete CSplashWnd::Current();
    SetWorkspace(nullptr);
}

}  // namespace
