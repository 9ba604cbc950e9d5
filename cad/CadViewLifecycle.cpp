// The drawing view's levels and overlays, its activation and its redraw
// paths (Redisplay, Plot All, Regenerate, the grid).

#include <cmath>

#include "cad/CadView.h"
#include "drawing/ContainerFactory.h"
#include "drawing/GraphicContainer.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "plan/PlanFromSheet.h"
#include "platform/Services.h"

namespace {

constexpr uint32_t kGridColour = 0x0080ff;

WorldWindow ClipWindow(const ClipRect& clip) {
    return {clip.GetLeft(), clip.GetTop(), clip.GetRight(), clip.GetBottom()};
}

}  // namespace

// ---- Activation

void CCadView::OnActivateView() {
    theWorkspace().SetActiveCadView(this);
    // The Sketch toolbar is shown while the sketch's window is the active one.
    constexpr int16_t kSketchToolBar = 101;
    Frame().ShowToolBarByCode(kSketchToolBar, m_flags.sketch ? 1 : 0);
}

// ---- Levels and overlays

void CCadView::AttachChosenLevel(const std::string& name, int16_t kind, char mode) {
    // G attaches a level by name, J makes a new one, and any other letter does nothing.
    if (mode == 'G')
        LoadLevel(name, kind);
    else if (mode == 'J')
        NewLevel(name, kind);
}

int16_t CCadView::LoadLevel(const std::string& name, int16_t kind) {
    AttachLevel(name, kind);
    const ViewWindow& w = m_worldWindow;
    SetWorldWindow(w.xMin, w.yMin, w.xMax, w.yMax);
    double tolerance = 0.0;
    ComputePickTolerance(tolerance);
    Frame().SetStatusText(0, (m_container ? m_container->GetName() : name) + "  Level Loaded.");
    return 1;
}

int16_t CCadView::NewLevel(const std::string& name, int16_t kind) {
    CreateContainer(name, kind);
    const ViewWindow& w = m_worldWindow;
    SetWorldWindow(w.xMin, w.yMin, w.xMax, w.yMax);
    double tolerance = 0.0;
    ComputePickTolerance(tolerance);
    Frame().SetStatusText(0, "New Level Created !");
    return 1;
}

// A stored drawing becomes the current one if the view has none, otherwise an overlay. A name the
// store does not know makes a new level only in an empty view; with a drawing already current
// nothing happens, and the answer is still 1.
int16_t CCadView::AttachLevel(const std::string& name, int16_t kind) {
    GraphicContainer* found = nullptr;
    if (const MapObj* store = theMapObj()) found = store->FindGraphicContainer(name);
    if (found && !m_container) {
        m_container = found;
        m_port.SetDrawingName(found->GetName());
    } else if (found) {
        AddOverlay(found);
    } else if (!m_container) {
        NewLevel(name, kind);
    }
    return 1;
}

int16_t CCadView::CreateContainer(const std::string& name, int16_t kind) {
    // Only an empty view gets a new drawing; a current one is kept.
    if (m_container) return 1;
    // The factory enters the drawing in the job store, which owns it; it
    // warns itself about an unknown kind.
    if (GraphicContainer* made = CreateGraphicContainer(name, kind)) {
        m_container = made;
        m_port.SetDrawingName(made->GetName());
    }
    return 1;
}

int16_t CCadView::AddOverlay(GraphicContainer* overlay) {
    m_overlays[overlay->GetName()] = overlay;
    // In hand only while it draws, as in DrawOverlays; the pointer is null again afterwards.
    m_overlayInHand = overlay;
    overlay->DrawRegion(ClipWindow(*m_clipRect));
    m_overlayInHand = nullptr;
    m_flags.overlayCount = static_cast<int16_t>(m_flags.overlayCount + 1);
    return 1;
}

void CCadView::DrawOverlays() {
    for (const auto& [name, overlay] : m_overlays) {
        m_overlayInHand = overlay;
        // A print selection draws just the part of each overlay in the clip window; otherwise each
        // is drawn whole.
        if (m_flags.printSelection == 1)
            overlay->DrawRegion(ClipWindow(*m_clipRect));
        else
            overlay->Draw();
    }
    m_overlayInHand = nullptr;
}

void CCadView::RemoveAllOverlays() {
    m_overlays.clear();
    m_overlayInHand = nullptr;
}

int16_t CCadView::CreateNamedDrawing(const std::string& name, int16_t kind, uint16_t scale,
                                     uint8_t planType, const MapRegion* sheet) {
    CreateContainer(name, kind);
    m_port.SetTitle(name);
    // The factory may have made nothing, for instance for an unknown kind; the window then keeps
    // the title, and the settings below are skipped.
    if (!m_container) return 1;
    m_container->SetPlanType(planType);
    m_container->SetPlanNumber(PlanNumberOfName(name));
    m_container->SetScale(scale);
    if (sheet) m_container->SetSheetRect(*sheet);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    m_container->GetExtent(x1, y1, x2, y2);
    // Kept as well as mapped, since Refresh and OnRegenerate map this stored window again.
    m_worldWindow = {x1, y1, x2, y2};
    SetWorldWindow(x1, y1, x2, y2);
    double tolerance = 0.0;
    ComputePickTolerance(tolerance);
    theWorkspace().SetActiveCadView(this);
    return 1;
}

void CCadView::UpdateLayerTitle() {
    std::string title = m_container ? m_container->GetName() : std::string();
    for (const auto& [name, overlay] : m_overlays) title += ", " + name;
    m_port.SetTitle(title);
}

double CCadView::GetTextFactor() const {
    constexpr double kNoDrawing = 1000.0;
    constexpr double kPerScale = 100000.0;
    // A scale of 500 gives 0.005.
    return m_container ? m_container->GetScale() / kPerScale : kNoDrawing;
}

// Maps the stored window and copies the bitmap again without drawing the layers anew; Redisplay is
// the path that redraws.
void CCadView::Refresh() {
    const ViewWindow& w = m_worldWindow;
    SetWorldWindow(w.xMin, w.yMin, w.xMax, w.yMax);
    CopyBitmapToWindow();
}

// ---- Redraw

void CCadView::Redisplay() {
    FrameService& frame = Frame();
    frame.SetCursorByCode(kCursorWait);
    ClearDisplay();
    const ClipRect clip = *m_clipRect;
    // The clip rectangle becomes the world window, with bottom as the lower y and top as the upper
    // one.
    SetWorldWindow(clip.GetLeft(), clip.GetBottom(), clip.GetRight(), clip.GetTop());
    frame.SetStatusText(0, "Zooming..");
    DrawShownWindow();
    frame.SetStatusText(0, "Display Completed..");
    // Whatever the sound flag says.
    Messages().Beep(kBeepWarning);
    frame.SetCursorByCode(0);
    m_flags.zoomBox = 0;
}

void CCadView::DrawShownWindow() {
    if (ShowsVarloSet()) {
        DrawVarloFileSet();
    } else if (m_flags.sketch) {
        DrawSketch();
    } else {
        // The grid comes first so that the drawing lies over it, and because DrawGrid with a
        // positive interval resets the clip rectangle to the mapped window, which the region draws
        // below then use.
        DrawGrid(kGridColour, m_gridInterval);
        if (m_container) m_container->DrawRegion(ClipWindow(*m_clipRect));
        if (theWorkspace().GetClipboard()) {
            DrawClipboardFrame(kDrawModeWindowOnly);
            m_offscreenFlag = 1;
        }
        DrawOverlays();
    }
    RedrawSignatureBitmap();
    m_canvas->Flush();
    m_port.RequestRepaint();
}

// Keeps the world size of a pixel when the client area changes, holding the top left corner fixed.
// Returns true only after a redraw; false means that extents is not set, the size is the same or a
// size is not positive.
bool CCadView::KeepScaleOverClient() {
    if (!m_flags.extents) return false;
    int32_t width = 0, height = 0;
    GetMappedClientSize(width, height);
    // The client the window is mapped onto now.
    const int32_t mappedWidth = m_mapping.viewportExtX;
    const int32_t mappedHeight = -m_mapping.viewportExtY;
    if (mappedWidth <= 0 || mappedHeight <= 0 || width <= 0 || height <= 0) return false;
    if (width == mappedWidth && height == mappedHeight) return false;
    double left = 0, bottom = 0, right = 0, top = 0;
    // Both corners are read through the mapping still in force, so they must be taken before
    // SetWorldWindow replaces it.
    ScreenToWorld({0, mappedHeight}, left, bottom);
    ScreenToWorld({mappedWidth, 0}, right, top);
    // If 800 pixels showed 400 units, a client 1000 pixels wide shows 400 * 1000 / 800 = 500.
    const double wide = (right - left) * width / mappedWidth;
    const double high = (top - bottom) * height / mappedHeight;
    ClearDisplay();
    SetWorldWindow(left, top - high, left + wide, top);
    DrawShownWindow();
    return true;
}

// Fits the window to the extent of the current drawing; overlays are drawn but do not widen it. A
// sketch or Varlo set is drawn in its stored window instead, and returns before extents is set.
void CCadView::OnPlotAll() {
    theWorkspace().SetActiveCadView(this);
    if (m_flags.sketch || ShowsVarloSet()) {
        const ViewWindow& w = m_worldWindow;
        SetWorldWindow(w.xMin, w.yMin, w.xMax, w.yMax);
        DrawSketch();
        return;
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (m_container) m_container->GetExtent(x1, y1, x2, y2);
    m_clipRect->SetFromCorners(x1, y1, x2, y2);
    GetSavedClipRect() = *m_clipRect;
    const FrameWaitCursor wait;
    SetWorldWindow(x1, y1, x2, y2);
    ClearDisplay();
    DrawGrid(kGridColour, m_gridInterval);
    if (m_container) m_container->Draw();
    if (m_flags.signaturePending == 1) {
        // Cleared before placing, so one request places the signature once.
        m_flags.signaturePending = 0;
        constexpr int16_t kPlaceMode = 8;
        PlaceSignatureBitmap(kPlaceMode);
    }
    if (theWorkspace().GetClipboard()) {
        DrawClipboardFrame(kDrawModeWindowOnly);
        m_offscreenFlag = 1;
    }
    DrawOverlays();
    m_canvas->Flush();
    m_port.RequestRepaint();
    m_flags.extents = 1;
}

// Works out a window only while extents is unset. After that it keeps the shown window, so a zoom
// survives the redraw.
void CCadView::OnRegenerate() {
    if (!m_flags.extents) {
        if (m_flags.sketch || ShowsVarloSet()) {
            const ViewWindow& w = m_worldWindow;
            SetWorldWindow(w.xMin, w.yMin, w.xMax, w.yMax);
            DrawSketch();
            return;
        }
        if (m_container) {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            m_container->GetExtent(x1, y1, x2, y2);
            m_worldWindow = {x1, y1, x2, y2};
        }
        const ViewWindow& w = m_worldWindow;
        SetWorldWindow(w.xMin, w.yMin, w.xMax, w.yMax);
        m_flags.extents = 1;
    }
    ClearDisplay();
    Redisplay();
}

void CCadView::DrawGrid(uint32_t colour, double interval) {
    // Written as a negated test so that NaN is turned away too; a zero interval would make the
    // division below meaningless and the loops endless.
    if (!(interval > 0.0)) return;
    m_clipRect->SetFromCorners(m_transform->GetWindowXMin(), m_transform->GetWindowYMin(),
                               m_transform->GetWindowXMax(), m_transform->GetWindowYMax());
    const double left = m_clipRect->GetLeft(), right = m_clipRect->GetRight();
    const double bottom = m_clipRect->GetBottom(), top = m_clipRect->GetTop();
    constexpr int16_t kDotted = 2;
    SetPen(colour, kDotted, 1, 0);
    // Truncation goes toward zero: left 250 with interval 100 starts at 200, just outside the
    // window, and left -250 starts at -200, the first line inside. Each position is k times the
    // interval, so rounding errors do not add up.
    for (double k = std::trunc(left / interval);; ++k) {
        const double x = k * interval;
        if (x > right) break;
        DrawLine(x, top, x, bottom);
    }
    for (double k = std::trunc(bottom / interval);; ++k) {
        const double y = k * interval;
        if (y > top) break;
        DrawLine(left, y, right, y);
    }
}
