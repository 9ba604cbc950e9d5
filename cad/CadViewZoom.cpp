// Zoom In and Pan, the two modal display commands, zooming by a factor and
// the navigation keys.

#include <cmath>

#include "cad/CadView.h"
#include "platform/ScopeExit.h"
#include "platform/Services.h"

namespace {

// The navigation keys move the window by this many world units, whatever
// the zoom.
constexpr double kNavigationStep = 20.0;
constexpr double kKeyZoom = 0.2;

enum VirtualKey : int {
    kVkPageUp = 33,
    kVkPageDown = 34,
    kVkHome = 36,
    kVkLeft = 37,
    kVkUp = 38,
    kVkRight = 39,
    kVkDown = 40,
    kVkAdd = 107,
    kVkSubtract = 109,
};

}  // namespace

void CCadView::OnZoomIn() {
    ScopeExit restore([] { Frame().SetCursorByCode(0); });
    for (;;) {
        bool anchored = false;
        double x1 = 0.0, y1 = 0.0;
        for (;;) {
            ::PickPoint screen;
            double x = 0.0, y = 0.0;
            PainterPoint logical;
            const int16_t code = WaitInput(screen);
            if (code == kPickMoved) {
                ScreenToWorldAndLogical(screen, x, y, logical);
                if (anchored) MoveRubberRect(logical);
                ShowCursorCoordinates(x, y);
                continue;
            }
            if (code != kPickPoint) {
                // Esc or the right button: the window stays as it was.
                if (anchored) DrawRubberRect(m_rubberAnchor, m_rubberEnd);
                return;
            }
            ScreenToWorldAndLogical(screen, x, y, logical);
            if (!anchored) {
                SetRubberAnchor(logical);
                x1 = x;
                y1 = y;
                anchored = true;
                continue;
            }
            MoveRubberRect(logical);
            if (x == x1 || y == y1) {
                // A box without area shows nothing: start again.
                DrawRubberRect(m_rubberAnchor, m_rubberEnd);
                anchored = false;
                continue;
            }
            m_flags.zoomBox = 1;
            GetSavedClipRect() = *m_clipRect;
            m_clipRect->SetFromCorners(x1, y1, x, y);
            Redisplay();
            break;
        }
    }
}

void CCadView::OnPan() {
    ScopeExit restore([] { Frame().SetCursorByCode(0); });
    for (;;) {
        bool anchored = false;
        double x1 = 0.0, y1 = 0.0;
        for (;;) {
            ::PickPoint screen;
            double x = 0.0, y = 0.0;
            PainterPoint logical;
            const int16_t code = WaitInput(screen);
            if (code == kPickMoved) {
                ScreenToWorldAndLogical(screen, x, y, logical);
                if (anchored) MoveRubberLine(logical);
                ShowCursorCoordinates(x, y);
                continue;
            }
            if (code != kPickPoint) {
                if (anchored) MoveRubberLine(m_rubberAnchor);
                return;
            }
            ScreenToWorldAndLogical(screen, x, y, logical);
            if (!anchored) {
                SetRubberAnchor(logical);
                x1 = x;
                y1 = y;
                anchored = true;
                continue;
            }
            MoveRubberLine(m_rubberAnchor);
            GetSavedClipRect() = *m_clipRect;
            // The drawing follows the mouse from the first click to the
            // second.
            const double dx = x1 - x, dy = y1 - y;
            ClipRect& clip = *m_clipRect;
            clip.SetFromCorners(clip.GetLeft() + dx, clip.GetBottom() + dy, clip.GetRight() + dx,
                                clip.GetTop() + dy);
            Redisplay();
            break;
        }
    }
}

void CCadView::ZoomByFactor(double factor) {
    ClipRect& clip = *m_clipRect;
    GetSavedClipRect() = clip;
    const double left = clip.GetLeft(), bottom = clip.GetBottom();
    const double right = clip.GetRight(), top = clip.GetTop();
    const double w = std::fabs(left - right), h = std::fabs(top - bottom);
    clip.SetFromCorners(left - factor * w, bottom - factor * h, right + factor * w, top + factor * h);
    Redisplay();
}

void CCadView::HandleNavigationKey(int virtualKey) {
    ClipRect& clip = *m_clipRect;
    const double left = clip.GetLeft(), bottom = clip.GetBottom();
    const double right = clip.GetRight(), top = clip.GetTop();
    auto move = [&](double dx, double dy) {
        clip.SetFromCorners(left + dx, bottom + dy, right + dx, top + dy);
        Redisplay();
    };
    switch (virtualKey) {
    case kVkPageUp:
    case kVkUp: move(0.0, kNavigationStep); break;
    case kVkPageDown:
    case kVkDown: move(0.0, -kNavigationStep); break;
    case kVkLeft: move(-kNavigationStep, 0.0); break;
    case kVkRight: move(kNavigationStep, 0.0); break;
    case kVkHome: OnPlotAll(); break;
    case kVkAdd: ZoomByFactor(-kKeyZoom); break;
    case kVkSubtract: ZoomByFactor(kKeyZoom); break;
    default: return;
    }
    // A rubber-line pick under way keeps its anchor on the world point.
    if (m_flags.rubberRasterMode != 0) SetRubberAnchor(WorldToLogical(m_rubberAnchorX, m_rubberAnchorY));
}
