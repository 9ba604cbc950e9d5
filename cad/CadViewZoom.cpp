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

bool CCadView::TwoClickPass(bool box, double& x1, double& y1, double& x2, double& y2) {
    bool anchored = false;
    auto move = [&](PainterPoint to) {
        if (box)
            MoveRubberRect(to);
        else
            MoveRubberLine(to);
    };
    auto erase = [&] {
        if (box)
            DrawRubberRect(m_rubberAnchor, m_rubberEnd);
        else
            MoveRubberLine(m_rubberAnchor);
    };
    for (;;) {
        ::PickPoint screen;
        double x = 0.0, y = 0.0;
        PainterPoint logical;
        const PickTurn turn = WaitInput(screen);
        if (turn != PickTurn::Move && turn != PickTurn::Point) {
            // Esc, the right button or a leave: the window stays as it was.
            if (anchored) erase();
            return false;
        }
        ScreenToWorldAndLogical(screen, x, y, logical);
        if (turn == PickTurn::Move) {
            if (anchored) move(logical);
            ShowCursorCoordinates(x, y);
        } else if (!anchored) {
            SetRubberAnchor(logical);
            x1 = x;
            y1 = y;
            anchored = true;
        } else {
            // A box keeps its last outline until the redraw takes it; a
            // line is erased at once.
            if (box)
                move(logical);
            else
                erase();
            x2 = x;
            y2 = y;
            return true;
        }
    }
}

// What Zoom In and Pan wait for, shown before each box or move.
constexpr char kZoomInPrompt[] = "Pick Two Corners Of The Window To Zoom In ..";
constexpr char kPanPrompt[] = "Pick The Point To Move From, Then Where To ..";

void CCadView::OnZoomIn() {
    ScopeExit restore([] { Frame().SetCursorByCode(0); });
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    auto pass = [&] {
        Frame().SetStatusText(0, kZoomInPrompt);
        return TwoClickPass(true, x1, y1, x2, y2);
    };
    while (pass()) {
        if (x1 == x2 || y1 == y2) {
            // A box without area shows nothing: the next box.
            DrawRubberRect(m_rubberAnchor, m_rubberEnd);
            continue;
        }
        m_flags.zoomBox = 1;
        GetSavedClipRect() = *m_clipRect;
        m_clipRect->SetFromCorners(x1, y1, x2, y2);
        Redisplay();
    }
}

void CCadView::OnPan() {
    ScopeExit restore([] { Frame().SetCursorByCode(0); });
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    auto pass = [&] {
        Frame().SetStatusText(0, kPanPrompt);
        return TwoClickPass(false, x1, y1, x2, y2);
    };
    while (pass()) {
        GetSavedClipRect() = *m_clipRect;
        // The drawing follows the mouse from the first click to the second.
        const double dx = x1 - x2, dy = y1 - y2;
        ClipRect& clip = *m_clipRect;
        clip.SetFromCorners(clip.GetLeft() + dx, clip.GetBottom() + dy, clip.GetRight() + dx,
                            clip.GetTop() + dy);
        Redisplay();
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
