// The drawing view on the Qt canvas, pixel by pixel: inverting figures
// that take themselves away, erasing on a black screen, window and bitmap
// alike except after window-only output, the far corner of a client wider
// than the screen; and the sample job's drawing as the window shows it.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "cad/CadView.h"
#include "drawing/GraphicContainer.h"
#include "model/JobFile.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "cad_pixels.h"
#include "plan_picture.h"
#include "platform/Fakes.h"
#include "platform/qt/QtPainter.h"
#include "tools/make-sample-job/SampleJob.h"

namespace {

// A view on a Qt canvas in a fake window of the client's size.
class QtCanvasView : public ::testing::Test {
protected:
    // May be called again within one test, once for each screen colour. The new view is built
    // before the assignment destroys the old one, and m_canvas then points to the new canvas.
    void Make(int32_t screenColour, int32_t width, int32_t height, int32_t screenWidth = 1920,
              int32_t screenHeight = 1080) {
        SetWorkspace(&m_ws);
        SetOutputDevice(nullptr);
        m_ws.SetScreenColour(screenColour);
        // The port's sizes are set before the view is created, so OnCreate finds the client and
        // screen it is to work with.
        m_port.m_clientWidth = width;
        m_port.m_clientHeight = height;
        m_port.m_screenWidth = screenWidth;
        m_port.m_screenHeight = screenHeight;
        // The canvas starts at one pixel, so the view itself has to bring the surfaces up to size.
        // The raw pointer is taken before ownership moves to the view.
        auto canvas = std::make_unique<QtCanvas>(1, 1);
        m_canvas = canvas.get();
        m_view = std::make_unique<CCadView>(m_port, std::move(canvas));
        m_view->OnCreate();
    }
    ~QtCanvasView() override {
        // The view goes first, while the workspace and map object it may use still exist. The
        // global map pointer is cleared before the store is freed, and the workspace, a member of
        // this fixture, is unhooked last.
        m_view.reset();
        SetOutputDevice(nullptr);
        SetMapObj(nullptr);
        m_store.reset();
        SetWorkspace(nullptr);
    }
    // The client's part of a surface.
    QImage Client(const QImage& surface) const {
        // A surface may be larger than the client, so comparisons are limited to the part that the
        // client shows.
        return surface.copy(0, 0, m_port.m_clientWidth, m_port.m_clientHeight);
    }
    QImage WindowClient() { return Client(m_canvas->WindowImage()); }
    QImage BitmapClient() { return Client(m_canvas->BitmapImage()); }

    // A bit of everything the primitives draw.
    void DrawFigure() {
        // The coordinates lie within 0 to 1000 both ways, so the caller must first set a world
        // window of that range.
        m_view->SetPen(0x0000ff, 0, 0, 50);
        m_view->DrawLine(50, 50, 950, 900);
        m_view->DrawRectangle(100, 100, 400, 300);
        m_view->SetPen(0x00ff00, 0, 8, 50);
        m_view->DrawLine(50, 900, 950, 60);
        m_view->SetPen(0xff0000, 0, 0, '4');
        m_view->DrawLine(500, 20, 500, 980);
        m_view->SelectSymbolSize(0);
        m_view->DrawMarkerSymbol(22, 600, 600);
        m_view->DrawMarkerSymbol(15, 700, 300);
        m_view->DrawMarkerSymbol(84, 300, 700);
        m_view->DrawCircle(800, 800, 60);
        // Centre (200, 500) and radius 80; the two end points, (280, 500) and (200, 580), both lie
        // on that circle, a quarter turn apart.
        m_view->DrawArc(200, 500, 80, 280, 500, 200, 580);
        m_view->SetPen(0xffff00, 0, -1, 50);
        m_view->DrawPointSymbol(850, 150);
    }

    Workspace m_ws;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    FakeViewWindowPort m_port;
    // Not owned: it is valid as long as m_view holds the view that Make built.
    QtCanvas* m_canvas = nullptr;
    std::unique_ptr<CCadView> m_view;
    std::unique_ptr<MapObj> m_store;
};

TEST_F(QtCanvasView, InvertingFigureDrawnTwiceRestoresEveryPixel) {
    for (int32_t screen : {kScreenWhite, kScreenBlack}) {
        SCOPED_TRACE(screen);
        Make(screen, 640, 400);
        m_view->SetWorldWindow(0, 0, 1000, 1000);
        m_view->ClearDisplay();
        m_view->SetDrawMode(kDrawModeDraw);
        DrawFigure();
        // The figure underneath gives the inverting lines several colours to cross, so the restore
        // is tested on more than plain background.
        const QImage before = WindowClient();
        // The letter is set before the draw mode is set again, the same order as in the inverting
        // step of the mixed sequence below.
        m_view->SetModeLetter(kModeLetterInvertingDrag);
        m_view->SetDrawMode(kDrawModeDraw);
        m_view->DrawLine(0, 0, 1000, 1000);
        m_view->DrawBox(200, 200, 700, 600);
        m_view->DrawMarkerSymbol(81, 500, 500);
        const QImage once = WindowClient();
        EXPECT_GT(InkPixels(once, 0) + InkPixels(once, 0xffffff), 0);
        // Without this check, inverting output that drew nothing at all would pass the restore
        // test below.
        EXPECT_NE(once, before);
        // The same three figures with the same arguments touch the same pixels. Where the line and
        // the box cross, a pixel is inverted twice in each pass, four times in all, so it too
        // comes back to its first value.
        m_view->DrawLine(0, 0, 1000, 1000);
        m_view->DrawBox(200, 200, 700, 600);
        m_view->DrawMarkerSymbol(81, 500, 500);
        EXPECT_EQ(WindowClient(), before);
        m_view->SetModeLetter(0);
    }
}

TEST_F(QtCanvasView, EraseOnABlackScreenLeavesBlack) {
    Make(kScreenBlack, 500, 300);
    m_view->SetWorldWindow(0, 0, 1000, 1000);
    m_view->ClearDisplay();
    m_view->SetDrawMode(kDrawModeDraw);
    // Pen colour 0 on a black screen must still be visible: the next check asks for more than 100
    // pixels that are not black.
    m_view->SetPen(0, 0, 0, 50);
    m_view->DrawLine(100, 100, 900, 800);
    m_view->DrawMarkerSymbol(28, 500, 500);
    // Makes sure there is something to erase, or the zero counts below would prove nothing.
    EXPECT_GT(InkPixels(WindowClient(), 0), 100);
    m_view->SetDrawMode(kDrawModeErase);
    // Erasing is drawing the same figures again with the same arguments and pen; a different pen
    // could cover other pixels and leave a rest.
    m_view->DrawLine(100, 100, 900, 800);
    m_view->DrawMarkerSymbol(28, 500, 500);
    EXPECT_EQ(InkPixels(WindowClient(), 0), 0);
    EXPECT_EQ(InkPixels(BitmapClient(), 0), 0);
}

// After each step of a mixed sequence the window shows what the bitmap
// holds, except while window-only output is on it.
TEST_F(QtCanvasView, WindowAndBitmapAlikeExceptAfterWindowOnlyOutput) {
    Make(kScreenWhite, 600, 450);
    m_view->SetWorldWindow(0, 0, 1000, 1000);
    m_view->ClearDisplay();
    m_view->SetDrawMode(kDrawModeDraw);
    // One step of the sequence: its name for the failure text, the drawing itself, and whether
    // window and bitmap must be equal afterwards.
    struct Step {
        const char* what;
        std::function<void()> run;
        bool alike;
    };
    // The order matters, since pen, draw mode and offscreen flag carry over from step to step.
    // Window-only output makes the two differ, and going back to normal drawing does not mend
    // that; the copy does, and the flag is then set again so that later output reaches both.
    const Step steps[] = {
        {"line", [&] { m_view->SetPen(0x0000ff, 0, 0, 50), m_view->DrawLine(0, 0, 1000, 700); }, true},
        {"pattern", [&] { m_view->SetPen(0x008000, 0, 4, '9'), m_view->DrawLine(0, 500, 1000, 500); }, true},
        {"markers", [&] { for (int16_t k : {15, 19, 23, 27, 32, 34, 82, 97}) m_view->DrawMarkerSymbol(k, 100.0 * (k % 9) + 50, 300); }, true},
        {"filled", [&] { m_view->SetPen(0x800080, 0, -1, 50), m_view->SelectSymbolSize(3), m_view->DrawPointSymbol(700, 700); }, true},
        {"erase", [&] { m_view->SetDrawMode(kDrawModeErase), m_view->DrawLine(0, 0, 1000, 700), m_view->SetDrawMode(kDrawModeDraw); }, true},
        {"window only", [&] { m_view->SetDrawMode(kDrawModeWindowOnly), m_view->SetPen(0xff0000, 0, 0, 50), m_view->DrawBox(300, 300, 600, 600); }, false},
        {"drawn while the flag is off", [&] { m_view->SetDrawMode(kDrawModeDraw), m_view->DrawLine(1000, 0, 0, 1000); }, false},
        {"copy", [&] { m_view->CopyBitmapToWindow(); }, true},
        {"flag on again", [&] { m_view->SetOffscreenFlag(1), m_view->SetDrawMode(kDrawModeDraw), m_view->DrawCircle(500, 500, 200); }, true},
        {"inverting", [&] { m_view->SetModeLetter('Y'), m_view->SetDrawMode(kDrawModeDraw), m_view->DrawLine(0, 1000, 1000, 0), m_view->SetModeLetter(0), m_view->SetDrawMode(kDrawModeDraw); }, true},
        {"clear", [&] { m_view->ClearDisplay(); }, true},
    };
    for (const Step& step : steps) {
        step.run();
        const QImage window = WindowClient();
        const QImage bitmap = BitmapClient();
        // Equality is compared with the expected answer, so a step marked false fails as well if
        // the two surfaces happen to match.
        EXPECT_EQ(window == bitmap, step.alike) << step.what;
    }
    // The window-only box is gone after the copy: the box's corner shows
    // what the bitmap has there.
    EXPECT_EQ(InkPixels(WindowClient(), 0xffffff), 0);
}

// A client wider than the screen: the surfaces grew, and a point at its
// far corner is drawn on both.
TEST_F(QtCanvasView, FarCornerOfAClientWiderThanTheScreen) {
    // The client is 1400 pixels wide on a screen of 1024, so surfaces sized by the screen alone
    // would be 376 pixels short.
    Make(kScreenBlack, 1400, 500, 1024, 768);
    m_view->SetWorldWindow(0, 0, 1400, 500);
    m_view->ClearDisplay();
    m_view->SetDrawMode(kDrawModeDraw);
    m_view->SetPen(0x00ffff, 0, -1, 50);
    m_view->SelectSymbolSize(0);
    double x = 0, y = 0;
    // The world point is worked out from the pixel, so the test needs no knowledge of the
    // mapping's scale or of the direction of its y axis.
    m_view->ScreenToWorld({1395, 495}, x, y);
    m_view->DrawPointSymbol(x, y);
    // Checked before any pixel is read, because the client's copy has the full client size even
    // when the surface behind it is narrower.
    ASSERT_GE(m_canvas->Width(), 1400);
    for (const QImage& surface : {WindowClient(), BitmapClient()})
        EXPECT_NE(QColor(surface.pixel(1395, 495)), QColor(Qt::black));
}

// ---- The sample job's drawing as the window shows it

// The mark symbols drawn at a station: ink in a few pixels around it.
int InkAround(const QImage& image, int cx, int cy, int radius, QRgb background) {
    // Counts over a square of 2 * radius + 1 pixels a side; radius 6 gives 13 by 13, or 169
    // pixels. Pixels outside the image are skipped, and the alpha byte is masked off on both
    // sides, so a background given without alpha compares correctly.
    int count = 0;
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (image.valid(x, y) && (image.pixel(x, y) & 0xffffff) != (background & 0xffffff))
                ++count;
    return count;
}

TEST_F(QtCanvasView, SampleDrawingOnBlackAndWhite) {
    for (int32_t screen : {kScreenBlack, kScreenWhite}) {
        SCOPED_TRACE(screen);
        Make(screen, 1280, 800);
        // Each pass loads the job into a new store, made the global map object before the load.
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        JobFileError error;
        ASSERT_EQ(m_store->LoadFile(std::filesystem::path(VLX_STAGE_DIR) / "sample" / "sample.vlx",
                                    &error),
                  1)
            << error.reason;
        // Set again after the load, so that this pass draws on its own screen colour whatever the
        // load did to the workspace.
        m_ws.SetScreenColour(screen);
        m_ws.SetRegionMode(kRegion23);
        GraphicContainer* drawing = m_store->FindGraphicContainer(kSampleDrawingName);
        ASSERT_NE(drawing, nullptr);
        m_view->SetGraphicContainer(drawing);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        drawing->GetExtent(x1, y1, x2, y2);
        // The world window is the drawing's own extent, so the whole drawing is fitted into the
        // client.
        m_view->SetWorldWindow(x1, y1, x2, y2);
        m_view->ClearDisplay();
        // Drawn after the clear and before the copy, so that the window is then filled from a
        // bitmap holding this drawing and nothing older.
        ASSERT_EQ(drawing->Draw(), 1);
        m_view->CopyBitmapToWindow();

        const QImage window = WindowClient();
        const QRgb background = screen == kScreenBlack ? 0x000000 : 0xffffff;
        EXPECT_EQ(window, BitmapClient());
        // The mark symbols at the seven stations, all inside the window.
        auto pixelOf = [&](const std::string& name, int& px, int& py) {
            double e = 0, n = 0;
            m_store->FindStation(name)->GetCoordinates(e, n);
            PainterPoint logical;
            // Two conversions are needed: the view gives logical units, and its mapping turns
            // those into device pixels. The casts then cut off the fraction, so a result can be up
            // to a pixel low.
            m_view->WorldToScreen(e, n, logical);
            double dx = 0, dy = 0;
            m_view->GetMapping().ToDevice(logical.x, logical.y, dx, dy);
            px = static_cast<int>(dx), py = static_cast<int>(dy);
        };
        for (const auto& [name, station] : m_store->GetStations()) {
            int px = 0, py = 0;
            pixelOf(name, px, py);
            // A margin of 40 pixels on each side of the 1280 by 800 client keeps the 13 by 13
            // square counted below wholly inside the image.
            EXPECT_GT(px, 40) << name;
            EXPECT_LT(px, 1240) << name;
            EXPECT_GT(py, 40) << name;
            EXPECT_LT(py, 760) << name;
            EXPECT_GT(InkAround(window, px, py, 6, background), 12) << name;
        }
        // The dividing line 1-5 in blue (colour code 3), halfway along.
        int ax = 0, ay = 0, bx = 0, by = 0;
        pixelOf("1", ax, ay);
        pixelOf("5", bx, by);
        bool blue = false;
        // Searches 5 by 5 pixels round the midpoint, since the truncated end points and the
        // halving can miss a thin line by a pixel. Both loops must stop at the first hit: blue is
        // assigned afresh at each pixel, so a later miss would overwrite it.
        for (int dy = -2; dy <= 2 && !blue; ++dy)
            for (int dx = -2; dx <= 2 && !blue; ++dx)
                blue = QColor(window.pixel((ax + bx) / 2 + dx, (ay + by) / 2 + dy)) == QColor(Qt::blue);
        EXPECT_TRUE(blue);
        // The margin of the extent stays clear.
        EXPECT_EQ(InkPixels(window.copy(0, 0, 1280, 20), background), 0);
        // The bottom strip is rows 780 to 799, the counterpart of rows 0 to 19 checked above.
        EXPECT_EQ(InkPixels(window.copy(0, 780, 1280, 20), background), 0);
        const QString name = screen == kScreenBlack ? QStringLiteral("cad_view_sample_black.png")
                                                    : QStringLiteral("cad_view_sample_white.png");
        EXPECT_TRUE(SavePicture(window, name));
        EXPECT_TRUE(SavePicture(BitmapClient(), QStringLiteral("bitmap_") + name));
        // Taken down in the same order as in the destructor: the view still refers to a container
        // owned by the store, so the store is freed last.
        m_view.reset();
        SetMapObj(nullptr);
        m_store.reset();
    }
}

}  // namespace
