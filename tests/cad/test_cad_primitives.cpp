// The drawing primitives of the view on the recording canvas: clipping,
// patterns, dashes, circles by region, marker symbols, symbol sizes, far
// points, and output that reaches the window only.

#include "cad/cad_view_fixture.h"

#include <cmath>
#include <utility>

#include "output/CadScreenDevice.h"

namespace {

using K = PainterCall::Kind;

// A line is cut against the clip rectangle before anything is recorded. The cases that matter are
// no call at all when both ends lie beyond the same border, and one shortened call when the line
// passes right through.
TEST_F(CadViewTest, LinesOutsideAndAcross) {
    ShowSquare();
    const ClipRect& clip = m_view->GetViewClipRect();
    m_view->SetPen(0x0000ff, 0, 0, 50);
    m_canvas->Clear();
    // Both ends west of the window: nothing.
    m_view->DrawLine(-5000, 100, -4000, 900);
    EXPECT_TRUE(InkOf(Window()).empty());
    EXPECT_TRUE(InkOf(Bitmap()).empty());
    // Across: border to border, in the given direction.
    m_view->DrawLine(-5000, 500, 6000, 500);
    for (RecordingPainter* p : {&Window(), &Bitmap()}) {
        const auto ink = InkOf(*p);
        ASSERT_EQ(ink.size(), 1u);
        EXPECT_EQ(ink[0].kind, K::Line);
        // The clipped ends must keep the caller's order: the line starts in the west, so point 0
        // lies on the left border and point 1 on the right. Swapped ends would look the same on
        // screen but fail here. The northing stays 500 because the line is horizontal.
        EXPECT_EQ(ink[0].points[0], Logical(clip.GetLeft(), 500));
        EXPECT_EQ(ink[0].points[1], Logical(clip.GetRight(), 500));
    }
    // Rectangles are four clipped lines.
    m_canvas->Clear();
    EXPECT_EQ(m_view->DrawRectangle(100, 100, 200, 300), 1);
    EXPECT_EQ(InkOf(Window()).size(), 4u);
}

TEST_F(CadViewTest, PenLetterChoosesPatternOrPlain) {
    ShowSquare();
    // '9' runs through the pattern generator: strokes and cross ticks.
    m_view->SetPen(0x0000ff, 0, 0, '9');
    m_canvas->Clear();
    m_view->DrawLine(100, 500, 900, 500);
    const auto patterned = InkOf(Window());
    // The exact stroke count depends on the spacing of the pattern, so this is a loose lower
    // bound, enough to tell a pattern from the single call of a plain line.
    EXPECT_GT(patterned.size(), 10u);
    for (const PainterCall& call : patterned) EXPECT_EQ(call.kind, K::Polyline);
    EXPECT_EQ(InkOf(Bitmap()).size(), patterned.size());
    // '5' draws one plain segment, the pen's style giving any dashes.
    m_view->SetPen(0x0000ff, 3, 0, '5');
    // Clearing after SetPen drops the pen record. The null check below therefore also shows that
    // DrawLine selects no pen of its own for this letter.
    m_canvas->Clear();
    m_view->DrawLine(100, 500, 900, 500);
    const auto plain = InkOf(Window());
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].kind, K::Line);
    EXPECT_EQ(LastOf(Window(), K::Pen), nullptr);  // cleared with the canvas
}

TEST_F(CadViewTest, PatternedPolylineKeepsItsStrokesInsideTheWindow) {
    ShowSquare();
    m_view->SetPen(0x0000ff, 0, 0, '4');
    m_canvas->Clear();
    // The path enters across the west border, turns at the one vertex inside and leaves to the
    // north, so the pattern is cut once at its start and once at its end.
    const WorldPoint points[] = {{-3000, 500, 0}, {500, 500, 0}, {500, 4000, 0}};
    m_view->DrawPolyline(points);
    const auto ink = InkOf(Window());
    ASSERT_FALSE(ink.empty());
    // The horizontal limits come from the clip rectangle, the vertical ones from northings 0 and
    // 1000. The vertical checks below therefore allow one logical unit on either side.
    const PainterPoint low = Logical(m_view->GetViewClipRect().GetLeft(), 0);
    const PainterPoint high = Logical(m_view->GetViewClipRect().GetRight(), 1000);
    for (const PainterCall& call : ink)
        for (const PainterPoint& p : call.points) {
            EXPECT_GE(p.x, low.x);
            EXPECT_LE(p.x, high.x);
            EXPECT_GE(p.y, low.y - 1);
            EXPECT_LE(p.y, high.y + 1);
        }
}

// A segment is drawn whole or left out whole; a dash never ends in the middle of one. At scale
// 1000 the first two segments, 4 m together, are drawn and the third is dropped. At scale 500 the
// second is already dropped, so dashes and gaps grow with the scale number.
TEST_F(CadViewTest, DashedPolylineDecidesPerWholeSegment) {
    struct Case {
        uint16_t scale;
        std::vector<bool> drawn;
    };
    // Segments 2, 2, 2, 1, 1, 3 and 2 m long: dashes of 5k and gaps of 2k.
    const std::vector<double> lengths = {2, 2, 2, 1, 1, 3, 2};
    const Case cases[] = {{1000, {true, true, false, true, true, true, false}},
                          {500, {true, false, true, true, true, false, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        GraphicContainer drawing("D");
        drawing.SetScale(c.scale);
        m_view->SetGraphicContainer(&drawing);
        // The segments add up to 13 m and run from easting 10 to 23, well inside this window, so a
        // missing segment is due to the dash rule and not to clipping.
        m_view->SetWorldWindow(0, 0, 100, 100);
        m_view->SetPen(0x0000ff, 0, 0, 50);
        std::vector<WorldPoint> points = {{10, 50, 0}};
        for (double d : lengths) points.push_back({points.back().x + d, 50, 0});
        m_canvas->Clear();
        m_view->DrawDashedPolyline(points);
        // A drawn segment is recognised by a call that starts at its first vertex. This relies on
        // neighbouring drawn segments being output as separate calls; joined into one polyline,
        // the later ones would count as not drawn.
        std::vector<bool> drawn(lengths.size(), false);
        for (const PainterCall& call : InkOf(Window()))
            for (size_t i = 0; i < lengths.size(); ++i)
                if (call.points[0] == Logical(points[i].x, 50)) drawn[i] = true;
        EXPECT_EQ(drawn, c.drawn);
        // The view is given the address of a drawing that is local to this loop pass, so it has to
        // be detached before the drawing is destroyed. The checks above are EXPECTs, which do not
        // return early, so this line is still reached when one fails.
        m_view->SetGraphicContainer(nullptr);
    }
}

TEST_F(CadViewTest, CirclesByRegionMode) {
    ShowSquare();
    struct Case {
        int16_t region;
        bool circle;
        bool diameter;
    };
    for (const Case c : {Case{21, false, true}, Case{22, true, false}, Case{23, true, true}}) {
        SCOPED_TRACE(c.region);
        // DrawCircle takes the region from the workspace when it is called; neither the pen nor
        // the world window is set again between the cases.
        m_workspace.SetRegionMode(c.region);
        m_canvas->Clear();
        m_view->DrawCircle(500, 500, 10);
        double length = 0;
        m_view->GetViewTransform()->LengthToScreenF(10, length);
        // The screen length is cut, not rounded: 7.8 gives a radius of 7. The view has to convert
        // it in the same way, or the corners below are off by one.
        const int32_t r = static_cast<int32_t>(length);
        const PainterPoint centre = Logical(500, 500);
        const auto ink = InkOf(Bitmap());
        // The two flags add up to the number of calls: region 21 gives 0 + 1 = 1 and region 23
        // gives 1 + 1 = 2. Where both are drawn, the index i expects the circle before the
        // diameter.
        ASSERT_EQ(ink.size(), size_t(c.circle) + size_t(c.diameter));
        size_t i = 0;
        if (c.circle) {
            EXPECT_EQ(ink[i].kind, K::Arc);  // an outline, never filled
            EXPECT_EQ(ink[i].points[0], (PainterPoint{centre.x - r, centre.y + r}));
            EXPECT_EQ(ink[i].points[1], (PainterPoint{centre.x + r, centre.y - r}));
            // Points 0 and 1 are the corners of the box, 2 and 3 the start and end of the arc.
            // Equal start and end points stand for the full circle.
            EXPECT_EQ(ink[i].points[2], ink[i].points[3]);
            ++i;
        }
        if (c.diameter) {
            EXPECT_EQ(ink[i].kind, K::Line);
            EXPECT_EQ(ink[i].points[0], (PainterPoint{centre.x - r, centre.y}));
            EXPECT_EQ(ink[i].points[1], (PainterPoint{centre.x + r, centre.y}));
        }
    }
    // A centre outside the window draws nothing.
    m_canvas->Clear();
    m_view->DrawCircle(5000, 500, 10);
    m_view->DrawPointSymbol(5000, 500);
    EXPECT_TRUE(InkOf(Window()).empty());
}

// The symbols of every marker row, in symbol units from the point.
TEST_F(CadViewTest, MarkerSymbols) {
    ShowSquare();
    m_view->ComputeSymbolUnit(1.0);
    const int32_t u = m_view->GetSymbolUnit();
    // A unit of 1 would cut the 2.5 unit apex below to 2, the same as two whole units, and a unit
    // of 0 would collapse the strokes onto the point. The expected shapes are distinct only with a
    // larger unit.
    ASSERT_GT(u, 2);
    const PainterPoint p = Logical(500, 500);
    // Turns an offset in symbol units into a logical point. Logical y grows with the northing, so
    // a positive dy lies above the point.
    auto at = [&](double dx, double dy) {
        return PainterPoint{static_cast<int32_t>(p.x + dx * u), static_cast<int32_t>(p.y + dy * u)};
    };
    using Stroke = std::vector<PainterPoint>;
    struct Case {
        int16_t kind;
        std::vector<Stroke> strokes;
    };
    // The product is cut before it is added to the point, while at() cuts the sum. With a unit of
    // 5 and p.y at -20, this gives -20 + 12 = -8, whereas at() would turn -7.5 into -7. Kind 32
    // therefore spells out its apex instead of using at().
    const int32_t apex = static_cast<int32_t>(std::trunc(2.5 * u));
    // Strokes are compared with their order, direction and starting point, so redrawing the same
    // shape another way fails. Kind 32, for example, starts in the middle of its lower edge, goes
    // right, up to the apex and down to the left corner, then closes at the right corner, not
    // where it began.
    const Case cases[] = {
        {15, {{at(-2, -2), at(2, 2)}, {at(-2, 2), at(2, -2)}}},
        {19, {{at(-7, 0), at(-2, 0)}, {at(-2, 0), at(-4, -3)}, {at(-2, 0), at(-4, 3)}}},
        {22, {{at(0, 2), at(-2, 1), at(-2, -1), at(0, -2), at(2, -1), at(2, 1), at(0, 2)}}},
        {23, {{at(0, 2), at(-2, 1), at(-2, -1), at(0, -2), at(2, -1), at(2, 1), at(0, 2)}}},
        {27, {{at(-2, 0), at(2, 0)}}},
        {28, {{at(0, -2), at(0, 2)}}},
        {32, {{at(0, -1), at(2, -1), PainterPoint{p.x, p.y + apex}, at(-2, -1), at(2, -1)}}},
        {34, {{at(0, 0), at(6, 0)}, {at(0, 0), at(1, -1)}, {at(0, 0), at(1, 1)}}},
        {81, {{at(-4, -2), at(4, -2), at(0, 4), at(-4, -2)}}},
        {82, {{at(-4, 2), at(4, 2), at(0, -4), at(-4, 2)}}},
        {97, {{at(-1, -1), at(1, 1)}, {at(-1, 1), at(1, -1)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        m_canvas->Clear();
        m_view->DrawMarkerSymbol(c.kind, 500, 500);
        for (RecordingPainter* painter : {&Window(), &Bitmap()}) {
            // Just the polylines are collected, since kind 15 also records a rectangle, which is
            // checked on its own after the loop.
            std::vector<Stroke> strokes;
            for (const PainterCall& call : InkOf(*painter))
                if (call.kind == K::Polyline) strokes.push_back(call.points);
            EXPECT_EQ(strokes, c.strokes);
        }
    }
    // 15 also draws the hollow square.
    m_canvas->Clear();
    m_view->DrawMarkerSymbol(15, 500, 500);
    const auto square = InkOf(Window());
    // The square comes before the two diagonals and has the same corners as they do.
    ASSERT_EQ(square.front().kind, K::Rectangle);
    EXPECT_EQ(square.front().points, (Stroke{at(-2, -2), at(2, 2)}));
    EXPECT_NE(LastOf(Window(), K::HollowBrush), nullptr);

    // Kinds 24 to 30 of the circle rows: one circle of two units; 16 and
    // other kinds nothing.
    std::vector<std::vector<PainterCall>> circles;
    // 27 and 28 are left out of this list because they are the single horizontal and vertical
    // strokes of the table above.
    for (int16_t kind : {24, 25, 26, 29, 30}) {
        m_canvas->Clear();
        m_view->DrawMarkerSymbol(kind, 500, 500);
        const auto ink = InkOf(Window());
        ASSERT_EQ(ink.size(), 1u) << kind;
        EXPECT_EQ(ink[0].kind, K::Ellipse);
        EXPECT_EQ(ink[0].points, (Stroke{at(-2, 2), at(2, -2)})) << kind;
        // The circle's radius is also the view's current symbol size, which is still two units
        // after the call.
        EXPECT_EQ(m_view->GetSymbolSize(), 2 * u);
    }
    for (int16_t kind : {16, 0, 20, 83, 200}) {
        m_canvas->Clear();
        m_view->DrawMarkerSymbol(kind, 500, 500);
        EXPECT_TRUE(InkOf(Window()).empty()) << kind;
    }
}

// Kind 84: a red disc of half a millimetre, the brush put back, and the
// unit left at the 0.5 mm value.
TEST_F(CadViewTest, RedDiscLeavesTheHalfMillimetreUnit) {
    ShowSquare();
    m_view->SetPen(0x00ff00, 0, 0, 50);  // hollow brush
    const int32_t before = m_view->GetSymbolUnit();
    // Drops the calls made by SetPen, so that the sequence checked below holds just what the disc
    // itself does.
    m_canvas->Clear();
    m_view->DrawMarkerSymbol(84, 500, 500);
    // Works out the 0.5 mm unit independently of the drawing call; it serves as the expected
    // radius of the disc.
    m_view->ComputeSymbolUnit(0.5);
    const int32_t halfMm = m_view->GetSymbolUnit();
    EXPECT_NE(halfMm, before);
    const auto& calls = Window().Calls();
    std::vector<K> kinds;
    for (const PainterCall& call : calls) kinds.push_back(call.kind);
    // The full call list is used here because the order of the brush changes matters: solid before
    // the ellipse, hollow after it. Without the last step, shapes drawn later with this pen would
    // be filled. The exact match also shows that no pen is selected.
    EXPECT_EQ(kinds, (std::vector<K>{K::SolidBrush, K::Ellipse, K::HollowBrush}));
    EXPECT_EQ(calls[0].colour, 0x0000ffu);
    const PainterPoint p = Logical(500, 500);
    EXPECT_EQ(calls[1].points,
              (std::vector<PainterPoint>{{p.x - halfMm, p.y + halfMm}, {p.x + halfMm, p.y - halfMm}}));
    // Until the next window change it stays.
    m_view->DrawMarkerSymbol(97, 500, 500);
    // Drawing another symbol does not recompute the unit; setting the world window does, even with
    // the same square, and brings back the earlier value.
    EXPECT_EQ(m_view->GetSymbolUnit(), halfMm);
    m_view->SetWorldWindow(0, 0, 1000, 1000);
    EXPECT_EQ(m_view->GetSymbolUnit(), before);
}

TEST_F(CadViewTest, SymbolSizes) {
    ShowSquare();
    const int32_t u = m_view->GetSymbolUnit();
    const int32_t h = m_view->GetHalfUnit();
    // An empty pen means that the code must leave the current pen alone; the others select a new
    // one.
    struct Case {
        uint8_t code;
        int32_t size;
        std::optional<uint32_t> pen;
        PainterPenStyle style;
    };
    const Case cases[] = {
        {0, u, std::nullopt, PainterPenStyle::Solid},
        {1, h, std::nullopt, PainterPenStyle::Solid},
        {2, u, 0x0000ff, PainterPenStyle::Solid},  // style -1 draws solid
        {3, 2 * u, 0x000000, PainterPenStyle::Solid},
        {4, u + h, 0x0000ff, PainterPenStyle::Solid},
        {5, h, std::nullopt, PainterPenStyle::Solid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        // Without clearing in each pass, LastOf would find the pen of an earlier case, and code 5,
        // which selects none, would fail on the pen of code 4.
        m_canvas->Clear();
        m_view->SelectSymbolSize(c.code);
        EXPECT_EQ(m_view->GetSymbolSize(), c.size);
        const PainterCall* pen = LastOf(Bitmap(), K::Pen);
        // This has to be an ASSERT: a pen recorded where none is expected would otherwise lead to
        // reading the empty optional below.
        ASSERT_EQ(pen != nullptr, c.pen.has_value());
        if (pen) {
            EXPECT_EQ(pen->colour, *c.pen);
            EXPECT_EQ(pen->value, 1);
            EXPECT_EQ(pen->style, c.style);
        }
        // The brush is not touched.
        EXPECT_EQ(LastOf(Bitmap(), K::HollowBrush), nullptr);
    }
    // The point symbol is a circle of the size.
    m_view->SelectSymbolSize(1);
    // The chosen size belongs to the view, not to the canvas, so it survives this clearing and
    // gives the radius of the circle.
    m_canvas->Clear();
    m_view->DrawPointSymbol(500, 500);
    const PainterPoint p = Logical(500, 500);
    ASSERT_EQ(InkOf(Window()).size(), 1u);
    EXPECT_EQ(InkOf(Window())[0].points,
              (std::vector<PainterPoint>{{p.x - h, p.y + h}, {p.x + h, p.y - h}}));
}

// Tail appends and head inserts in front, so adding 100, 200 and then 50 leaves 50, 100, 200. A
// point outside the window returns 0 and leaves the list as it was.
TEST_F(CadViewTest, VisiblePointsJoinTheList) {
    ShowSquare();
    FontPointList list;
    EXPECT_EQ(m_view->AddVisiblePointTail(100, 100, list), 1);
    EXPECT_EQ(m_view->AddVisiblePointTail(200, 100, list), 1);
    EXPECT_EQ(m_view->AddVisiblePointHead(50, 50, list), 1);
    EXPECT_EQ(m_view->AddVisiblePointHead(5000, 50, list), 0);
    EXPECT_EQ(m_view->AddVisiblePointTail(50, -5000, list), 0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].GetX(), 50);
    EXPECT_EQ(list[2].GetX(), 200);
    m_canvas->Clear();
    // The whole list becomes one polyline in list order, not one line per pair of points.
    EXPECT_EQ(m_view->DrawPointList(list), 1);
    const auto ink = InkOf(Bitmap());
    ASSERT_EQ(ink.size(), 1u);
    EXPECT_EQ(ink[0].points, (std::vector<PainterPoint>{Logical(50, 50), Logical(100, 100),
                                                        Logical(200, 100)}));
}

TEST_F(CadViewTest, ArcRunsFromStartToEndInItsBox) {
    ShowSquare();
    m_canvas->Clear();
    // The arguments are the centre, the radius, the start point due east and the end point due
    // north.
    m_view->DrawArc(500, 500, 100, 600, 500, 500, 600);
    const PainterPoint c = Logical(500, 500);
    const PainterPoint top = Logical(500, 600);
    // The radius is taken from two projected points, so it contains the same rounding as the top
    // edge of the expected box.
    const int32_t r = top.y - c.y;
    for (RecordingPainter* p : {&Window(), &Bitmap()}) {
        const auto ink = InkOf(*p);
        ASSERT_EQ(ink.size(), 1u);
        EXPECT_EQ(ink[0].points, (std::vector<PainterPoint>{{c.x - r, top.y}, {c.x + r, c.y - r},
                                                            Logical(600, 500), top}));
    }
}

// A point a million kilometres away: a line from it is clipped and drawn
// at the window's edge, never wrapped round; a symbol or arc there is
// left out.
TEST_F(CadViewTest, FarPoints) {
    ShowSquare();
    m_view->SetPen(0x0000ff, 0, 0, 50);
    m_canvas->Clear();
    // Clipping has to happen in world coordinates, before the conversion to integers. Even at one
    // logical unit per metre, 1e12 is far beyond the 32-bit limit of about 2.1e9.
    m_view->DrawLine(-1e12, 500, 500, 500);
    const auto ink = InkOf(Window());
    ASSERT_EQ(ink.size(), 1u);
    EXPECT_EQ(ink[0].points[0], Logical(m_view->GetViewClipRect().GetLeft(), 500));
    EXPECT_EQ(ink[0].points[1], Logical(500, 500));
    m_canvas->Clear();
    m_view->DrawMarkerSymbol(22, 1e12, 500);
    m_view->DrawMarkerSymbol(84, 500, -1e12);
    m_view->DrawArc(1e12, 500, 10, 1e12 + 10, 500, 1e12, 510);
    // Here the centre is visible, but the radius makes the box too large for logical coordinates,
    // so testing the centre alone would not be enough.
    m_view->DrawArc(500, 500, 1e13, 600, 500, 500, 600);
    EXPECT_TRUE(InkOf(Window()).empty());
    EXPECT_TRUE(InkOf(Bitmap()).empty());
    PainterPoint p;
    // Comparisons with NaN are false, so a range check that merely looks for values too small or
    // too large would let it through to the integer conversion. The call has to report failure and
    // leave x at 0.
    EXPECT_FALSE(m_view->WorldToScreen(std::nan(""), 0, p));
    EXPECT_EQ(p.x, 0);
}

// Raster mode 12: the line goes to the window only, and the next copy of
// the bitmap takes it away.
TEST_F(WhiteScreenCadViewTest, WindowOnlyOutputIsRemovedByTheCopy) {
    // The copy checked below takes its width and height from this client size.
    m_port.m_clientWidth = 640;
    m_port.m_clientHeight = 480;
    ShowSquare();
    m_view->SetPen(0x0000ff, 0, 0, 50);
    m_view->SetDrawMode(kDrawModeWindowOnly);
    m_view->DrawLine(100, 100, 900, 900);
    // MaskPen combines pen and surface with a bitwise AND, so on white the pen colour comes out
    // unchanged: 0xffffff & 0x0000ff = 0x0000ff. Nop leaves the bitmap's pixels as they are, which
    // is why copying the bitmap removes the line from the window.
    EXPECT_EQ(LastOf(Window(), K::Raster)->rop, RasterOp::MaskPen);
    EXPECT_EQ(LastOf(Bitmap(), K::Raster)->rop, RasterOp::Nop);
    m_view->CopyBitmapToWindow();
    EXPECT_EQ(m_canvas->Calls().back(),
              (CanvasCall{CanvasCall::Kind::Copy, {0, 0, 640, 480, 0, 0}}));
    EXPECT_EQ(m_port.m_repaints, 1);
    // Drawing again keeps the bitmap out until a redisplay sets the flag.
    m_view->SetDrawMode(kDrawModeDraw);
    EXPECT_EQ(LastOf(Bitmap(), K::Raster)->rop, RasterOp::Nop);
    // The flag takes effect through the SetDrawMode call that follows it, which selects the raster
    // operation of the bitmap again.
    m_view->SetOffscreenFlag(1);
    m_view->SetDrawMode(kDrawModeDraw);
    EXPECT_EQ(LastOf(Bitmap(), K::Raster)->rop, RasterOp::MaskPen);
    // Clear fills the bitmap with white and copies it.
    m_canvas->Clear();
    m_view->ClearDisplay();
    // The order matters: copying before the fill would bring the old picture back to the window.
    ASSERT_EQ(m_canvas->Calls().size(), 2u);
    EXPECT_EQ(m_canvas->Calls()[0], (CanvasCall{CanvasCall::Kind::Fill, {0xffffff}}));
    EXPECT_EQ(m_canvas->Calls()[1].kind, CanvasCall::Kind::Copy);
}

TEST_F(CadViewTest, NoCopyWhileTheClientHasNoWidth) {
    m_canvas->Clear();
    // With no width, the call stops before both the copy and the repaint.
    m_view->CopyBitmapToWindow();
    EXPECT_TRUE(m_canvas->Calls().empty());
    EXPECT_EQ(m_port.m_repaints, 0);
}

// What the screen device draws lands on both surfaces of the active view.
TEST_F(CadViewTest, ScreenDeviceDrawsOnBothSurfaces) {
    ShowSquare();
    OutputDevice& device = theOutputDevice();
    // The rest relies on the global device being the screen; with another type, the calls below
    // need not reach the view's canvas.
    ASSERT_EQ(device.GetDeviceType(), kDeviceScreen);
    device.SetPen(0x00ff00, 0, 0, 50);
    device.SetRasterMode(1);
    device.DrawLine(100, 200, 300, 400);
    device.SelectSymbolSize(0);
    device.DrawSymbol(97, 500, 500);
    // The line, then the cross's two strokes.
    EXPECT_EQ(InkOf(Window()).size(), 3u);
    EXPECT_EQ(InkOf(Window()).size(), InkOf(Bitmap()).size());
    EXPECT_EQ(InkOf(Window())[0].points,
              (std::vector<PainterPoint>{Logical(100, 200), Logical(300, 400)}));
    double tolerance = 0;
    device.GetPickTolerance(tolerance);
    // Exact equality is intended, as the device passes on the view's own tolerance.
    EXPECT_EQ(tolerance, m_view->GetPickTolerance());
}

}  // namespace
