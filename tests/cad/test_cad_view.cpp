// The drawing view's state after creation, its world window and mapping,
// its pens, palette and raster modes.

#include "cad/cad_view_fixture.h"

#include <cmath>

#include "drawing/GraphicContainer.h"
#include "model/JobInfo.h"

namespace {

using K = PainterCall::Kind;

TEST_F(CadViewTest, FieldsAfterCreation) {
    const CCadView& view = *m_view;
    // The view enters itself in the workspace as the active one; the next test relies on this to
    // see it taken out again.
    EXPECT_EQ(m_workspace.GetActiveCadView(), &view);
    EXPECT_EQ(view.GetGraphicContainer(), nullptr);
    EXPECT_EQ(view.GetWorldWindow(), (ViewWindow{0, 0, 1000, 1000}));
    EXPECT_EQ(view.GetPreviousWindow(), ViewWindow{});
    EXPECT_EQ(view.GetGridInterval(), -1.0);
    EXPECT_EQ(view.GetPrintScale(), 800);
    EXPECT_EQ(view.GetPlanScale(), 1000);
    EXPECT_EQ(view.GetQueryFlag(), 0);
    EXPECT_EQ(view.GetModeLetter(), 0);
    EXPECT_EQ(view.GetOffscreenFlag(), 1);
    EXPECT_EQ(view.GetScreenColour(), kScreenBlack);
    EXPECT_EQ(view.GetVisibleOffsetX(), 0);
    EXPECT_EQ(view.GetVisibleOffsetY(), 0);
    // The surfaces are the screen's size, filled with the screen colour.
    EXPECT_EQ(view.GetBitmapWidth(), 1920);
    EXPECT_EQ(view.GetBitmapHeight(), 1080);
    ASSERT_FALSE(m_canvas->Calls().empty());
    // Filling is the last thing creation does to the canvas, and 0x000000 matches the black screen
    // colour above.
    EXPECT_EQ(m_canvas->Calls().back(), (CanvasCall{CanvasCall::Kind::Fill, {0x000000}}));

    const CCadView::Flags& f = view.GetFlags();
    EXPECT_EQ(f.sketch, 0);
    EXPECT_EQ(f.rubberRasterMode, 0);
    EXPECT_EQ(f.operationCode, 0);
    EXPECT_EQ(f.edit, 0);
    EXPECT_EQ(f.extents, 0);
    EXPECT_EQ(f.rightButton, 0);
    EXPECT_EQ(f.zoomBox, 0);
    EXPECT_EQ(f.sound, 1);
    EXPECT_EQ(f.lotCounter, 1);
    EXPECT_EQ(f.stepDirection, 3);
    EXPECT_EQ(f.printModeLetter, '(');
    EXPECT_EQ(f.paperFormat, 0);
    EXPECT_EQ(f.printSelection, 0);
    EXPECT_EQ(f.signaturePending, 0);
    EXPECT_EQ(f.overlayCount, 0);
    EXPECT_FALSE(view.HasSavedClipRect());
    EXPECT_EQ(view.GetOverlayInHand(), nullptr);
    EXPECT_EQ(m_view->GetTextState().size, 2.0f);
    EXPECT_EQ(m_view->GetTextState().defaultSize, 2.0f);
    ASSERT_NE(view.GetViewTransform(), nullptr);
    EXPECT_EQ(view.GetViewTransform()->GetKind(), kTransformScreen);
}

TEST_F(CadViewTest, DestroyingTheActiveViewLeavesNoActiveView) {
    m_view.reset();
    EXPECT_EQ(m_workspace.GetActiveCadView(), nullptr);
    // TheDrawingView hands out a reference, so with no active view it must still refer to one
    // lasting object; callers need no null check and find no drawing on it.
    EXPECT_EQ(&TheDrawingView(), &TheDrawingView());  // the null view answers
    EXPECT_EQ(TheDrawingView().GetGraphicContainer(), nullptr);
}

TEST_F(CadViewTest, LabelSettingsFollowTheSurveyClass) {
    struct Case {
        int16_t surveyClass;
        uint8_t rounding;
        uint8_t decimals;
    };
    for (const Case c : {Case{1, 10, 3}, Case{2, 30, 2}, Case{3, 60, 1}}) {
        auto job = std::make_unique<JobInfo>();
        job->SetSurveyClass(c.surveyClass);
        m_workspace.SetJobInfo(std::move(job));
        FakeViewWindowPort port;
        // The settings are taken from the workspace's job when a view is built, before any
        // OnCreate. The fixture's view existed before the job was set, hence a fresh view for each
        // class.
        CCadView view(port, std::make_unique<RecordingCanvas>());
        EXPECT_EQ(view.GetLabelSettings().rounding, c.rounding) << c.surveyClass;
        EXPECT_EQ(view.GetLabelSettings().decimals, c.decimals) << c.surveyClass;
    }
}

// The square 0..1000 on a client of no width (taken as 594 x 327) is
// widened in x by about 408.3 m each side.
TEST_F(CadViewTest, WorldWindowOnTheDefaultClient) {
    ASSERT_EQ(m_view->SetWorldWindow(0, 0, 1000, 1000), 1);
    const ClipRect& clip = m_view->GetViewClipRect();
    // The client's height to width ratio is 327 / 594 = 0.5505. To show 1000 in height the window
    // must span 1000 / 0.5505 = 1816.5 in width, and half of the extra 816.5 goes to each side.
    const double e = (1000.0 / (327.0 / 594.0) - 1000.0) / 2.0;
    // Corners come back through whole logical units: within one of them.
    const double unit = 1.0 / m_view->GetViewTransform()->GetScreenFactor();
    EXPECT_NEAR(clip.GetLeft(), -e, unit);
    EXPECT_NEAR(clip.GetRight(), 1000.0 + e, unit);
    EXPECT_NEAR(clip.GetBottom(), 0.0, unit);
    EXPECT_NEAR(clip.GetTop(), 1000.0, unit);
    // One hundredth of the width shown, the widened one: about 18.2 here rather than 10.
    EXPECT_DOUBLE_EQ(m_view->GetPickTolerance(), (clip.GetRight() - clip.GetLeft()) * 0.01);
    // The previous window is the transform's before: its start window.
    EXPECT_EQ(m_view->GetPreviousWindow(), (ViewWindow{0, 0, 5000, 5000}));
    // The view's own window fields stay.
    m_view->SetWorldWindow(100, 100, 200, 300);
    EXPECT_EQ(m_view->GetWorldWindow(), (ViewWindow{0, 0, 1000, 1000}));
    // What is kept as previous is the widened window, not the 0 to 1000 asked for, and it has not
    // gone through whole logical units, hence the tight bound.
    EXPECT_NEAR(m_view->GetPreviousWindow().xMin, -e, 1e-9);

    // Both surfaces got the same mapping: 16000 across, y up.
    m_view->SetWorldWindow(0, 0, 1000, 1000);
    const LogicalMapping& mapping = m_view->GetMapping();
    EXPECT_EQ(mapping.windowExtX, 16000);
    // The same scale holds in both directions: 16000 * 327 / 594 = 8808.08, cut to 8808 by the
    // cast.
    EXPECT_EQ(mapping.windowExtY, static_cast<int32_t>(16000.0 * 1000.0 / (1000.0 + 2 * e)));
    // An origin at the full height together with the negative viewport height turns y upwards, so
    // world north is at the top of the client.
    EXPECT_EQ(mapping.windowOrgY, mapping.windowExtY);
    EXPECT_EQ(mapping.viewportExtX, 594);
    EXPECT_EQ(mapping.viewportExtY, -327);
    ASSERT_NE(LastOf(Window(), K::Mapping), nullptr);
    EXPECT_EQ(LastOf(Window(), K::Mapping)->mapping, mapping);
    EXPECT_EQ(LastOf(Bitmap(), K::Mapping)->mapping, mapping);
    // The symbol unit is two pixels.
    EXPECT_EQ(m_view->GetSymbolUnit(), static_cast<int32_t>(std::round(2.0 * 16000 / 594)));
    EXPECT_EQ(m_view->GetHalfUnit(), m_view->GetSymbolUnit() / 2);
}

TEST_F(CadViewTest, ClientPointsRoundTripThroughTheWorld) {
    m_port.m_clientWidth = 800;
    m_port.m_clientHeight = 600;
    // Window and client both have the shape 4 to 3, so nothing is widened and a pixel is 0.5 in
    // the world; the middle pixel (400, 300) is (5200, 7150).
    m_view->SetWorldWindow(5000, 7000, 5400, 7300);
    for (const PickPoint p : {PickPoint{0, 0}, PickPoint{400, 300}, PickPoint{799, 599}}) {
        double x = 0, y = 0;
        m_view->ScreenToWorld(p, x, y);
        PainterPoint logical;
        ASSERT_TRUE(m_view->WorldToScreen(x, y, logical));
        double dx = 0, dy = 0;
        m_view->GetMapping().ToDevice(logical.x, logical.y, dx, dy);
        // One logical unit is 800 / 16000 = 0.05 of a pixel, so 0.1 leaves room for rounding to
        // whole units on the way.
        EXPECT_NEAR(dx, p.x, 0.1);
        EXPECT_NEAR(dy, p.y, 0.1);
    }
    // North is up: the top-left pixel is the window's north-west.
    double x = 0, y = 0;
    m_view->ScreenToWorld({0, 0}, x, y);
    EXPECT_NEAR(x, 5000, 0.1);
    EXPECT_NEAR(y, 7300, 0.1);
}

// A client wider than the screen grows the surfaces, so its far corner
// still lies on them.
TEST_F(CadViewTest, SurfacesGrowWithAClientWiderThanTheScreen) {
    m_port.m_clientWidth = 2600;
    m_port.m_clientHeight = 1200;
    m_view->SetWorldWindow(0, 0, 2600, 1200);
    EXPECT_GE(m_view->GetBitmapWidth(), 2600);
    EXPECT_GE(m_view->GetBitmapHeight(), 1200);
    EXPECT_GE(m_canvas->Width(), 2600);
    // Never shrunk by a smaller client.
    m_view->OnSize(300, 200, false);
    EXPECT_GE(m_canvas->Width(), 2600);
    EXPECT_EQ(m_view->GetVisibleOffsetX(), 0);
}

TEST_F(CadViewTest, DrawingSwitchGivesTheViewItsDrawingBack) {
    GraphicContainer own("OWN"), other("OTHER");
    other.SetScale(500);
    m_view->SetGraphicContainer(&own);
    {
        // The inner block makes the switch end before the checks below; its destructor is what
        // gives the view its own drawing back.
        ShownDrawingSwitch shown(*m_view);
        shown.Show(&other);
        EXPECT_EQ(m_view->GetGraphicContainer(), &other);
        // The plan scale follows the drawing shown: 500 from the other one, then 1000 again, which
        // OWN has without any SetScale.
        EXPECT_EQ(TheDrawingView().GetPlanScale(), 500);
    }
    EXPECT_EQ(m_view->GetGraphicContainer(), &own);
    EXPECT_EQ(m_view->GetPlanScale(), 1000);
    // Both drawings are locals of this test while the view lives on in the fixture, so it must let
    // go of them first.
    m_view->SetGraphicContainer(nullptr);
}

TEST_F(CadViewTest, WidenWorldWindowY) {
    // The 20 goes on at both ends, so the height grows by 40 while x stays.
    m_view->WidenWorldWindowY(20);
    EXPECT_EQ(m_view->GetWorldWindow(), (ViewWindow{0, -20, 1000, 1020}));
}

// ---- Palette and pens

struct PaletteCase {
    int32_t screen;
    bool paper;  // a printing device is current
    uint8_t index;
    uint32_t colour;
};

// Index 0 contrasts with the screen but is black on paper; index 23 contrasts with the screen too,
// yet stays white on paper. Each case sets up its own workspace, device and view, so no state
// carries over.
TEST(CadViewPalette, ScreenAndDeviceRules) {
    const PaletteCase cases[] = {
        {kScreenBlack, false, 0, 0xffffff}, {kScreenBlack, true, 0, 0x000000},
        {kScreenWhite, false, 0, 0x000000}, {kScreenWhite, true, 0, 0x000000},
        {kScreenBlack, false, 23, 0xffffff}, {kScreenBlack, true, 23, 0xffffff},
        {kScreenWhite, false, 23, 0x000000}, {kScreenWhite, true, 23, 0xffffff},
        {kScreenBlack, false, 3, 0xff0000}, {kScreenWhite, false, 24, 0x000000},
    };
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << " " << c.paper << " " << int(c.index));
        Workspace ws;
        SetWorkspace(&ws);
        ws.SetScreenColour(c.screen);
        if (c.paper)
            SetOutputDevice(std::make_unique<PaperDevice>());
        else
            SetOutputDevice(nullptr);
        FakeViewWindowPort port;
        auto canvas = std::make_unique<RecordingCanvas>();
        // The reference must be taken before the canvas moves into the view. The block below ends
        // the view before the device and the workspace are withdrawn.
        RecordingCanvas& recording = *canvas;
        {
            CCadView view(port, std::move(canvas));
            view.OnCreate();
            EXPECT_EQ(view.PenIndexToColor(c.index), c.colour);
            view.SetPenColorIndex(c.index);
            for (RecordingPainter* p : {&recording.Window(), &recording.Bitmap()}) {
                const PainterCall* pen = LastOf(*p, PainterCall::Kind::Pen);
                ASSERT_NE(pen, nullptr);
                EXPECT_EQ(pen->colour, c.colour);
                EXPECT_EQ(pen->style, PainterPenStyle::Solid);
            }
            // A pen of colour 0 is white on a black screen whatever the device.
            view.SetPen(0, 0, 0, 50);
            // On a black screen with a paper device this gives white while index 0 gave black:
            // SetPen looks at the screen alone.
            EXPECT_EQ(view.GetPenColor(), c.screen == kScreenBlack ? 0xffffffu : 0u);
        }
        SetOutputDevice(nullptr);
        SetWorkspace(nullptr);
    }
}

struct PenCase {
    int16_t widthCode;
    char letter;
    int32_t width;  // -2: 1.5 x half unit; -3: unit; -4: unit + half unit
    bool filled;
};

// The width code falls into bands: 4 to 7, 8 to 9 and 10 to 15 scale with the symbol unit, while
// the other codes tried give a width of 1. Of the codes tried, only -1 brings a solid brush.
TEST_F(CadViewTest, SetPenWidthsAndBrushes) {
    ShowSquare();
    const int32_t u = m_view->GetSymbolUnit();
    const int32_t h = m_view->GetHalfUnit();
    const PenCase cases[] = {
        {-1, 50, 1, true},  {-1, 'g', 1, true}, {0, 50, 1, false},  {3, 50, 1, false},
        {4, 50, -2, false}, {7, 50, -2, false}, {8, 50, -3, false}, {9, 50, -3, false},
        {10, 50, -4, false}, {15, 50, -4, false}, {16, 50, 1, false}, {-5, 50, 1, false},
    };
    for (const PenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.widthCode << " " << c.letter);
        // Starts each case outside copy mode and then wipes the record, so a raster call found
        // later can only come from SetPen.
        m_view->SetDrawMode(kDrawModeErase);
        m_canvas->Clear();
        ASSERT_EQ(m_view->SetPen(0x00ff00, 2, c.widthCode, c.letter), 1);
        // Resolves the negative marks of the table. With a unit of 54 and a half unit of 27 the
        // widths are 40 (40.5 cut), 54 and 81.
        const int32_t width = c.width == -2   ? static_cast<int32_t>(1.5 * h)
                              : c.width == -3 ? u
                              : c.width == -4 ? u + h
                                              : c.width;
        EXPECT_EQ(m_view->GetPenLetter(), static_cast<uint8_t>(c.letter));
        for (RecordingPainter* p : {&Window(), &Bitmap()}) {
            const PainterCall* pen = LastOf(*p, K::Pen);
            ASSERT_NE(pen, nullptr);
            EXPECT_EQ(pen->value, width);
            EXPECT_EQ(pen->colour, 0x00ff00u);
            EXPECT_EQ(pen->style, PainterPenStyle::Dotted);
            if (!c.filled) {
                EXPECT_NE(LastOf(*p, K::HollowBrush), nullptr);
                EXPECT_EQ(LastOf(*p, K::SolidBrush), nullptr);
                continue;
            }
            const PainterCall* brush = LastOf(*p, K::SolidBrush);
            ASSERT_NE(brush, nullptr);
            // White on a black screen, and always for 'g', which also copies.
            EXPECT_EQ(brush->colour, 0xffffffu);
            const PainterCall* rop = LastOf(*p, K::Raster);
            if (c.letter == 'g') {
                ASSERT_NE(rop, nullptr);
                EXPECT_EQ(rop->rop, RasterOp::CopyPen);
            } else {
                // Without 'g' the pen must leave the raster mode alone, so an erase in progress
                // stays an erase.
                EXPECT_EQ(rop, nullptr);
            }
        }
    }
}

// Colour 0 stays black here where a black screen turns it white, and the filled brush changes with
// it; 'g' keeps its white brush on either screen.
TEST_F(WhiteScreenCadViewTest, FilledPenTakesTheBlackBrush) {
    m_view->SetPen(0, 0, -1, 50);
    EXPECT_EQ(m_view->GetPenColor(), 0u);
    EXPECT_EQ(LastOf(Window(), K::SolidBrush)->colour, 0x000000u);
    m_view->SetPen(0, -1, -1, 'g');
    EXPECT_EQ(LastOf(Bitmap(), K::SolidBrush)->colour, 0xffffffu);
    EXPECT_EQ(LastOf(Bitmap(), K::Pen)->style, PainterPenStyle::Solid);  // style -1
}

struct DrawModeCase {
    int32_t screen;
    int16_t mode;
    char letter;
    int16_t offscreenBefore;
    // An empty value expects no raster call at all, which is not the same as Nop: Nop is set and
    // stops drawing on that surface.
    std::optional<RasterOp> window;  // none: left as it was
    std::optional<RasterOp> bitmap;
    int16_t offscreenAfter;
};

TEST(CadViewDrawMode, RasterOperationsByModeScreenAndLetter) {
    using R = RasterOp;
    // The screen colour decides how modes 0 and 1 write. With the offscreen flag at 0, mode 1
    // leaves the bitmap untouched, except that 'Y' inverts both surfaces. Mode 12 draws on the
    // window alone and clears the flag; mode 7 changes nothing.
    const DrawModeCase cases[] = {
        {kScreenBlack, 0, 0, 1, R::Black, R::Black, 1},
        {kScreenWhite, 0, 0, 1, R::MergeNotPen, R::MergeNotPen, 1},
        {kScreenBlack, 0, 'Y', 1, std::nullopt, std::nullopt, 1},
        {kScreenBlack, 1, 0, 1, R::CopyPen, R::CopyPen, 1},
        {kScreenWhite, 1, 0, 1, R::MaskPen, R::MaskPen, 1},
        {kScreenBlack, 1, 0, 0, R::CopyPen, R::Nop, 0},
        {kScreenWhite, 1, 0, 0, R::MaskPen, R::Nop, 0},
        {kScreenBlack, 1, 'Y', 1, R::Not, R::Not, 1},
        {kScreenWhite, 1, 'Y', 0, R::Not, R::Not, 0},
        // Only 'Y' inverts: a point move's letter draws as ever.
        {kScreenBlack, 1, '9', 1, R::CopyPen, R::CopyPen, 1},
        {kScreenBlack, 12, 0, 1, R::MaskPen, R::Nop, 0},
        {kScreenWhite, 12, 'Y', 1, R::MaskPen, R::Nop, 0},
        {kScreenBlack, 7, 0, 1, std::nullopt, std::nullopt, 1},
    };
    for (const DrawModeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << " mode " << c.mode << " letter "
                                        << int(c.letter) << " flag " << c.offscreenBefore);
        Workspace ws;
        SetWorkspace(&ws);
        ws.SetScreenColour(c.screen);
        FakeViewWindowPort port;
        auto canvas = std::make_unique<RecordingCanvas>();
        RecordingCanvas& recording = *canvas;
        {
            CCadView view(port, std::move(canvas));
            view.OnCreate();
            view.SetOffscreenFlag(c.offscreenBefore);
            // Flag and letter must be in place before SetDrawMode, which picks the operation from
            // them; Clear then drops what creation recorded.
            view.SetModeLetter(c.letter);
            recording.Clear();
            view.SetDrawMode(c.mode);
            const PainterCall* window = LastOf(recording.Window(), PainterCall::Kind::Raster);
            const PainterCall* bitmap = LastOf(recording.Bitmap(), PainterCall::Kind::Raster);
            ASSERT_EQ(window != nullptr, c.window.has_value());
            ASSERT_EQ(bitmap != nullptr, c.bitmap.has_value());
            if (window) {
                EXPECT_EQ(window->rop, *c.window);
            }
            if (bitmap) {
                EXPECT_EQ(bitmap->rop, *c.bitmap);
            }
            EXPECT_EQ(view.GetOffscreenFlag(), c.offscreenAfter);
            // The inverting drag draws hollow.
            if (c.letter == 'Y' && c.mode == 1) {
                EXPECT_NE(LastOf(recording.Window(), PainterCall::Kind::HollowBrush), nullptr);
            }
        }
        SetWorkspace(nullptr);
    }
}

}  // namespace
