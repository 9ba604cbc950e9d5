/*
 * Sets up the window-independent part of a drawing view: surface sizes, the mapping between world,
 * logical and pixel coordinates, and the pens, brushes and raster operations. OnCreate reserves
 * the surfaces, makes the view active and attaches the chosen layer. SetWorldWindow then is the
 * hub: it fits the transform to the client, grows the surfaces, gives both painters one mapping
 * and derives the clip rectangle, pick tolerance and symbol unit from it, in that order because
 * the later values are read through the mapping. Pen widths in turn come from the symbol unit, so
 * a pen set before a zoom keeps its old width.
 */
#include "cad/CadView.h"

#include "cad/SketchForms.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "drawing/GraphicContainer.h"
#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "platform/Services.h"

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xffffff;

// Logical coordinates the surfaces draw at: symbol offsets added to one
// must stay inside 32 bits.
constexpr double kLogicalRange = 1073741824.0;  // 2^30

// Truncates, so a caller that wants rounding must round first, as DeviceToLogical does.
int32_t Clamp32(double value) { return CCadView::LogicalOf(value); }

PainterPenStyle PenStyleOf(int16_t style) {
    // Windows pen styles; -1 and the styles without a dash pattern draw
    // solid.
    switch (style) {
    case 1: return PainterPenStyle::Dashed;
    case 2: return PainterPenStyle::Dotted;
    case 3: return PainterPenStyle::DashDot;
    case 4: return PainterPenStyle::DashDotDot;
    default: return PainterPenStyle::Solid;
    }
}

}  // namespace

// Takes over the canvas but only refers to the port, which must outlive the view.
CCadView::CCadView(ViewWindowPort& port, std::unique_ptr<Canvas> canvas)
    : m_port(port),
      m_canvas(std::move(canvas)),
      m_transform(std::make_unique<ViewTransform>(kTransformScreen)),
      m_clipRect(std::make_unique<ClipRect>()) {
    m_screenColour = theWorkspace().GetScreenColour();
    // Without a job the label settings keep their defaults.
    if (const JobInfo* job = theWorkspace().GetJobInfo())
        SetLabelSettings(LabelSettingsForSurveyClass(job->GetSurveyClass()));
}

CCadView::~CCadView() {
    m_container = nullptr;
    m_overlayInHand = nullptr;
    m_overlays.clear();
    // The route picking dialog goes with the window; a sketch takes its bar.
    m_routeDialog.reset();
    if (m_flags.sketch) Frame().ShowToolBarByCode(101, 0);
    // Tested first, because closing a background window must not take the active view away from
    // another one.
    if (theWorkspace().GetActiveCadView() == this) theWorkspace().SetActiveCadView(nullptr);
}

int16_t CCadView::OnCreate() {
    int32_t screenWidth = 0, screenHeight = 0, clientWidth = 0, clientHeight = 0;
    m_port.GetScreenSize(screenWidth, screenHeight);
    m_port.GetClientSize(clientWidth, clientHeight);
    // Every position of the client must lie inside the surfaces, also on a
    // client wider than the screen.
    m_canvas->Reserve(std::max(screenWidth, clientWidth), std::max(screenHeight, clientHeight));
    // Read back from the canvas instead of copied from the request, so the fields follow the real
    // surface.
    m_bitmapWidth = m_canvas->Width();
    m_bitmapHeight = m_canvas->Height();
    m_screenColour = theWorkspace().GetScreenColour();
    m_canvas->FillBitmap(m_screenColour == kScreenBlack ? kBlack : kWhite);
    theWorkspace().SetActiveCadView(this);
    // The layer the frame's Level dialog chose; the field-book mode says
    // how.
    const FrameService& frame = Frame();
    // Last, when the surfaces are sized and this view is already the active one.
    AttachChosenLevel(frame.GetCurrentLayerName(), frame.GetCurrentContainerKind(),
                      frame.GetFieldBookMode());
    return 0;
}

void CCadView::OnSize(int32_t width, int32_t height, bool minimised) {
    if (minimised) return;
    m_canvas->Reserve(width, height);
    m_bitmapWidth = m_canvas->Width();
    m_bitmapHeight = m_canvas->Height();
    // Keeps the visible part inside the bitmap: with a bitmap 1920 wide and a client of 1000, an
    // offset of 1100 is pulled back to 920.
    m_visibleOffsetX = std::min(m_visibleOffsetX, m_bitmapWidth - width);
    m_visibleOffsetY = std::min(m_visibleOffsetY, m_bitmapHeight - height);
}

void CCadView::FitSurfacesToClient() {
    int32_t width = 0, height = 0;
    GetMappedClientSize(width, height);
    // Only growth matters; a smaller client leaves the surfaces and the visible offset alone.
    if (width > m_bitmapWidth || height > m_bitmapHeight) OnSize(width, height, false);
}

void CCadView::WidenWorldWindowY(double margin) {
    // Changes the stored fields only; the picture follows when they are next passed to
    // SetWorldWindow.
    m_worldWindow.yMin -= margin;
    m_worldWindow.yMax += margin;
}

int16_t CCadView::GetPlanScale() const {
    return m_container ? static_cast<int16_t>(m_container->GetScale()) : kDefaultPlanScale;
}

double CCadView::ContainerScale() const {
    // Goes to the transform as a double, without the 16-bit narrowing of GetPlanScale.
    return m_container ? m_container->GetScale() : static_cast<double>(kDefaultPlanScale);
}

bool CCadView::BlackScreen() const { return theWorkspace().GetScreenColour() == kScreenBlack; }

// ---- World window and mapping

void CCadView::GetMappedClientSize(int32_t& width, int32_t& height) const {
    m_port.GetClientSize(width, height);
    // Only the width is tested, but both sizes are replaced, so the default keeps its own aspect.
    if (width == 0) {
        width = kDefaultClientWidth;
        height = kDefaultClientHeight;
    }
}

int16_t CCadView::SetWorldWindow(double xMin, double yMin, double xMax, double yMax) {
    // Taken from the transform and not from m_worldWindow, so it is the window as really shown,
    // after widening to the client's aspect.
    m_previousWindow = {m_transform->GetWindowXMin(), m_transform->GetWindowYMin(),
                        m_transform->GetWindowXMax(), m_transform->GetWindowYMax()};
    // An empty or inverted window cannot be mapped: the view keeps the
    // window it shows.
    const bool usable = xMax > xMin && yMax > yMin;
    if (usable) m_transform->SetWindow(xMin, yMin, xMax, yMax);
    int32_t width = 0, height = 0;
    GetMappedClientSize(width, height);
    // Bottom is the client height and top is 0, because pixels count downwards while world y grows
    // upwards.
    m_transform->SetDeviceRects(0.0, height, width, 0.0);
    // SetScale stands first so that it also runs for an unusable window, whose kept contents still
    // have to fit the present client. When it refuses a new window, the former one is put back and
    // scaled again.
    if (m_transform->SetScale(ContainerScale(), 1) == 0 && usable) {
        const ViewWindow& kept = m_previousWindow;
        m_transform->SetWindow(kept.xMin, kept.yMin, kept.xMax, kept.yMax);
        m_transform->SetScale(ContainerScale(), 1);
    }
    FitSurfacesToClient();

    const int32_t logicalHeight = m_transform->GetLogicalHeight();
    // The negative viewport height turns y upwards. For a client of 800 x 600 and a logical size
    // of 16000 x 12000, logical y 0 falls on pixel row 600 and 12000 on row 0.
    m_mapping = {.windowExtX = m_transform->GetLogicalWidth(),
                 .windowExtY = logicalHeight,
                 .windowOrgX = 0,
                 .windowOrgY = logicalHeight,
                 .viewportExtX = width,
                 .viewportExtY = -height};
    SetWindowMapping();
    SetupOffscreenDC();

    double left = 0, bottom = 0, right = 0, top = 0;
    // Needs the mapping stored above. The corners are those of the client, so the clip rectangle
    // covers what is visible, which can be more than the window asked for.
    ScreenToWorld({0, height}, left, bottom);
    ScreenToWorld({width, 0}, right, top);
    m_clipRect->SetFromCorners(left, bottom, right, top);
    double tolerance = 0.0;
    ComputePickTolerance(tolerance);
    ComputePixelUnit();
    return 1;
}

void CCadView::ComputePickTolerance(double& tolerance) {
    const double width = m_clipRect->GetRight() - m_clipRect->GetLeft();
    const double height = m_clipRect->GetTop() - m_clipRect->GetBottom();
    constexpr double kShare = 0.01;
    // A clip rectangle of 400 by 300 world units gives a tolerance of 4.
    m_pickTolerance = std::fabs(std::max(width, height)) * kShare;
    tolerance = m_pickTolerance;
}

void CCadView::ComputePixelUnit() {
    constexpr int32_t kPixels = 2;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    DeviceToLogical(0, 0, x0, y0);
    DeviceToLogical(kPixels, 0, x1, y1);
    // With 16000 logical units over 800 pixels a pixel is 20 units, so the symbol unit is 40 and
    // the half unit 20. The half is an integer division: 41 would also give 20.
    m_symbolUnit = Clamp32(std::hypot(static_cast<double>(x1) - x0, static_cast<double>(y1) - y0));
    m_halfUnit = m_symbolUnit / 2;
}

void CCadView::DeviceToLogical(int32_t dx, int32_t dy, int32_t& lx, int32_t& ly) const {
    double x = 0, y = 0;
    m_mapping.ToLogical(dx, dy, x, y);
    // Rounded before the clamp, which truncates: 99.6 must become 100, not 99.
    lx = Clamp32(std::round(x));
    ly = Clamp32(std::round(y));
}

bool CCadView::WorldToScreen(double x, double y, PainterPoint& out) const {
    double lx = 0, ly = 0;
    m_transform->WorldToScreenF(x, y, lx, ly);
    // Filled in even when the answer is false. NaN gives coordinate 0 and fails the comparison
    // below, so the caller has to look at the result.
    out = {Clamp32(lx), Clamp32(ly)};
    return std::fabs(lx) < kLogicalRange && std::fabs(ly) < kLogicalRange;
}

void CCadView::ScreenToWorld(::PickPoint client, double& x, double& y) const {
    int32_t lx = 0, ly = 0;
    // Passes through whole logical units, so the world point is no finer than one of them. The
    // parameter's type is written ::PickPoint because the member function of that name hides it.
    DeviceToLogical(client.x, client.y, lx, ly);
    m_transform->ScreenToWorld(lx, ly, x, y);
}

void CCadView::SetWindowMapping() { m_canvas->WindowPainter().SetLogicalMapping(m_mapping); }

void CCadView::SetupOffscreenDC() { m_canvas->BitmapPainter().SetLogicalMapping(m_mapping); }

void CCadView::CopyBitmapToWindow() {
    int32_t width = 0, height = 0;
    m_port.GetClientSize(width, height);
    // Uses the real client size, not the default one of the mapping: a window without width has
    // nothing to copy to.
    if (width == 0) return;
    m_canvas->CopyBitmapToWindow(0, 0, width, height, m_visibleOffsetX, m_visibleOffsetY);
    m_port.RequestRepaint();
}

void CCadView::ResetOffscreen() {
    // Fills by the cached m_screenColour while BlackScreen() asks the workspace; the two have to
    // agree, or pens are chosen for the other background.
    m_canvas->FillBitmap(m_screenColour == kScreenBlack ? kBlack : kWhite);
    SetupOffscreenDC();
}

void CCadView::ClearDisplay() {
    ResetOffscreen();
    CopyBitmapToWindow();
}

ClipRect& CCadView::GetSavedClipRect() {
    if (!m_savedClipRect) m_savedClipRect = std::make_unique<ClipRect>();
    return *m_savedClipRect;
}

void CCadView::Beep() {
    if (m_flags.sound) Messages().Beep();
}

// ---- Pens

void CCadView::MakePens(uint32_t colour, int16_t style, int32_t width) {
    // Leaves m_pen.filled as it was; SetPen sets it afterwards.
    m_pen.colour = colour;
    m_pen.style = style;
    m_pen.width = width;
    const PainterPenStyle painterStyle = PenStyleOf(style);
    OnBoth([&](Painter& p) { p.SetPen(colour, width, painterStyle); });
}

void CCadView::SelectBrush(std::optional<uint32_t> solid) {
    m_brush = solid;
    OnBoth([&](Painter& p) {
        if (solid)
            p.SetSolidBrush(*solid);
        else
            p.SetHollowBrush();
    });
}

void CCadView::SetRasterOps(RasterOp window, RasterOp bitmap) {
    // The fields keep the operations asked for, even while m_windowOnly makes the bitmap's painter
    // ignore drawing.
    m_windowRop = window;
    m_bitmapRop = bitmap;
    m_canvas->WindowPainter().SetRasterOp(window);
    // A drag on the window surface leaves the bitmap alone.
    m_canvas->BitmapPainter().SetRasterOp(m_windowOnly ? RasterOp::Nop : bitmap);
}

int16_t CCadView::SetPen(uint32_t colour, int16_t penStyle, int16_t widthCode, char modeLetter) {
    // Pure black would vanish on a black screen; other colours pass unchanged.
    if (colour == kBlack && BlackScreen()) colour = kWhite;
    m_penLetter = static_cast<uint8_t>(modeLetter);
    // Widths are in logical units. With a symbol unit of 40 and a half unit of 20, codes 4 to 7
    // give 30, codes 8 and 9 give 40, and 10 to 15 give 60; other codes, -1 included, stay at 1.
    int32_t width = 1;
    bool filled = false;
    if (widthCode == -1)
        filled = true;
    else if (widthCode >= 4 && widthCode <= 7)
        width = static_cast<int32_t>(1.5 * m_halfUnit);
    else if (widthCode == 8 || widthCode == 9)
        width = m_symbolUnit;
    else if (widthCode >= 10 && widthCode <= 15)
        width = m_symbolUnit + m_halfUnit;
    MakePens(colour, penStyle, width);
    m_pen.filled = filled;
    if (!filled) {
        SelectBrush(std::nullopt);
    } else if (modeLetter == kPenLetterFilledCopy) {
        // CopyPen replaces what lies beneath, so the white fill covers it. The operation stays in
        // force until the next change of raster mode.
        SetRasterOps(RasterOp::CopyPen, RasterOp::CopyPen);
        SelectBrush(kWhite);
    } else {
        SelectBrush(BlackScreen() ? kWhite : kBlack);
    }
    return 1;
}

uint32_t CCadView::PenIndexToColor(uint32_t index) const {
    return ::PenIndexToColor(index, CurrentPaletteSurface());
}

int16_t CCadView::SetPenColorIndex(uint8_t index) {
    // Style 0 is solid. The brush, the filled flag and the pen letter stay as the last SetPen left
    // them.
    MakePens(PenIndexToColor(index), 0, 0);
    return 1;
}

void CCadView::SetDrawMode(int16_t mode) {
    const bool inverting = m_modeLetter == static_cast<uint8_t>(kModeLetterInvertingDrag);
    switch (mode) {
    case kDrawModeErase:
        // Inverting the same figure a second time removes it, so an inverting drag needs no erase
        // operation.
        if (inverting) return;
        // On white, drawing ANDs the pen in and erasing ORs its complement: pen 0x0000ff leaves
        // 0x0000ff on 0xffffff, and OR with 0xffff00 gives 0xffffff again. On black the pixels are
        // simply set to black.
        if (BlackScreen())
            SetRasterOps(RasterOp::Black, RasterOp::Black);
        else
            SetRasterOps(RasterOp::MergeNotPen, RasterOp::MergeNotPen);
        return;
    case kDrawModeDraw: {
        if (inverting) {
            // Hollow, so that only the outline is inverted and not the area inside.
            SelectBrush(std::nullopt);
            SetRasterOps(RasterOp::Not, RasterOp::Not);
            return;
        }
        // ANDing into black would always give black, so a black screen takes the pen colour
        // directly.
        const RasterOp op = BlackScreen() ? RasterOp::CopyPen : RasterOp::MaskPen;
        SetRasterOps(op, m_offscreenFlag ? op : RasterOp::Nop);
        return;
    }
    case kDrawModeWindowOnly:
        SetRasterOps(RasterOp::MaskPen, RasterOp::Nop);
        // Outlasts this call: later kDrawModeDraw calls also skip the bitmap until the flag is set
        // again.
        m_offscreenFlag = 0;
        return;
    default: return;
    }
}
