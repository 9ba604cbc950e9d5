// The drawing view's modal pick loops and rubber figures. Every loop reads
// the frame through WaitInput only and takes each answer by its turn
// (PickTurn); Leave (the user left the drawing) ends every loop as its
// right button does, so no loop waits on after it. A figure is drawn
// inverted on the window surface (never into the bitmap), so drawing it
// again erases it, and it is erased before the loop returns.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "cad/CadView.h"
#include "compute/AngleMath.h"
#include "drawing/GraphicContainer.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Format.h"
#include "platform/ScopeExit.h"
#include "platform/Services.h"

namespace {

constexpr char kAbortText[] = "Input Processing Abort !!";
constexpr int32_t kRasterNot = 6;  // R2_NOT, the rubber raster mode of a running pick

bool SamePoint(PainterPoint a, PainterPoint b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// ---- Helpers

PickTurn CCadView::WaitInput(::PickPoint& point) { return WaitPickTurn(point); }

void CCadView::ScreenToWorldAndLogical(::PickPoint screen, double& x, double& y,
                                       PainterPoint& logical) const {
    const ::PickPoint client = m_port.ScreenToClient(screen);
    ScreenToWorld(client, x, y);
    DeviceToLogical(client.x, client.y, logical.x, logical.y);
}

PainterPoint CCadView::WorldToLogical(double x, double y) const {
    PainterPoint p;
    WorldToScreen(x, y, p);
    return p;
}

// Runs the draw with the inverting raster and a hollow brush, then puts the window's own raster
// back, and its brush if there is one. The painter is shared, so later drawing would otherwise
// stay inverted.
void CCadView::DrawInverted(const std::function<void(Painter&)>& draw) {
    Painter& window = m_canvas->WindowPainter();
    window.SetRasterOp(RasterOp::Not);
    window.SetHollowBrush();
    draw(window);
    window.SetRasterOp(m_windowRop);
    if (m_brush) window.SetSolidBrush(*m_brush);
    m_port.RequestRepaint();
}

PainterPoint CCadView::PlaceCursorAt(PainterPoint logical) {
    double dx = 0.0, dy = 0.0;
    m_mapping.ToDevice(logical.x, logical.y, dx, dy);
    const ::PickPoint client{static_cast<int32_t>(std::lround(dx)), static_cast<int32_t>(std::lround(dy))};
    m_port.SetCursorPosition(m_port.ClientToScreen(client));
    // Where the pointer cannot be moved the first move is measured from
    // here all the same, so the figure does not jump.
    return logical;
}

void CCadView::CentreCursor(double& x, double& y) {
    int32_t width = 0, height = 0;
    GetMappedClientSize(width, height);
    const ::PickPoint centre{width / 2, height / 2};
    m_port.SetCursorPosition(m_port.ClientToScreen(centre));
    ScreenToWorld(centre, x, y);
}

// ---- Rubber operations

void CCadView::SetRubberAnchor(PainterPoint logical) {
    m_rubberAnchor = logical;
    // End equal to anchor means that no line is on the window, so the first move has nothing to
    // erase.
    m_rubberEnd = logical;
}

// Erases the old line and draws the new one in a single pass. Moving the end to the anchor itself
// draws nothing new, which is how the picks take their line off.
void CCadView::MoveRubberLine(PainterPoint logical) {
    const PainterPoint anchor = m_rubberAnchor, old = m_rubberEnd;
    DrawInverted([&](Painter& p) {
        if (!SamePoint(anchor, old)) p.DrawLine(anchor, old);
        if (!SamePoint(anchor, logical)) p.DrawLine(anchor, logical);
    });
    m_rubberEnd = logical;
}

void CCadView::DrawRubberRect(PainterPoint from, PainterPoint to) {
    if (SamePoint(from, to)) return;
    DrawInverted([&](Painter& p) { p.DrawRectangle(from, to); });
}

void CCadView::MoveRubberRect(PainterPoint logical) {
    DrawRubberRect(m_rubberAnchor, m_rubberEnd);
    m_rubberEnd = logical;
    DrawRubberRect(m_rubberAnchor, m_rubberEnd);
}

// The box must already be on the window, since the first draw here erases it. It then shifts by
// the pointer's step: from anchor (50, 50) to (60, 45) each corner moves by +10, -5, and the
// pointer becomes the next anchor.
void CCadView::MoveRubberBox(PainterPoint logical) {
    LogicalRect& r = m_rubberRect;
    DrawRubberRect({r.left, r.top}, {r.right, r.bottom});
    const int32_t dx = logical.x - m_rubberAnchor.x, dy = logical.y - m_rubberAnchor.y;
    r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    DrawRubberRect({r.left, r.top}, {r.right, r.bottom});
    m_rubberAnchor = logical;
}

// ---- Point picks

int16_t CCadView::PickPoint(double& x, double& y) {
    ScopeExit restore([] { Frame().SetCursorByCode(0); });
    for (;;) {
        ::PickPoint screen;
        // Moves are converted into these locals, so the caller's x and y change only when a point
        // is taken.
        double wx = 0.0, wy = 0.0;
        PainterPoint logical;
        switch (WaitInput(screen)) {
        case PickTurn::Point:
            ScreenToWorldAndLogical(screen, x, y, logical);
            ShowCursorCoordinates(x, y);
            m_text.lastPick = m_port.ScreenToClient(screen);
            return 1;
        case PickTurn::Move:
            ScreenToWorldAndLogical(screen, wx, wy, logical);
            ShowCursorCoordinates(wx, wy);
            break;
        case PickTurn::RightButton:
        case PickTurn::Leave: ShowStatusMessage(kAbortText); return 0;
        case PickTurn::Escape: return 0;
        case PickTurn::RightDouble: break;
        }
    }
}

// Returns 1 for a point, 0 for Escape and 3 for the right button or Leave; x and y are written
// only with 1.
int16_t CCadView::PickPointWithRubberLine(double x0, double y0, double& x, double& y) {
    ScopeExit restore([this] {
        m_flags.rubberRasterMode = 0;
        Frame().SetCursorByCode(0);
    });
    m_rubberAnchorX = x0;
    m_rubberAnchorY = y0;
    SetRubberAnchor(WorldToLogical(x0, y0));
    m_flags.rubberRasterMode = kRasterNot;
    auto erase = [this] { MoveRubberLine(m_rubberAnchor); };
    for (;;) {
        ::PickPoint screen;
        double wx = 0.0, wy = 0.0;
        PainterPoint logical;
        const PickTurn turn = WaitInput(screen);
        switch (turn) {
        case PickTurn::Move:
            ScreenToWorldAndLogical(screen, wx, wy, logical);
            MoveRubberLine(logical);
            ShowCursorCoordinates(wx, wy);
            break;
        case PickTurn::Point:
            erase();
            ScreenToWorldAndLogical(screen, x, y, logical);
            return 1;
        case PickTurn::RightButton:
        case PickTurn::Leave:
            erase();
            // No right button comes up after a press outside.
            if (turn == PickTurn::RightButton) m_flags.rightButton = 1;
            ShowStatusMessage(kAbortText);
            return 3;
        case PickTurn::Escape: erase(); return 0;
        case PickTurn::RightDouble: break;
        }
    }
}

// Does one step of a loop that the caller runs: 0 after a move, 1 for a point, 3 at the end by
// right button or Leave. The line starts at m_rubberAnchor, not at x0, y0, so SetRubberAnchor must
// have been called before the first step.
int16_t CCadView::TrackRubberLine(double x0, double y0, double& x, double& y) {
    (void)x0;
    (void)y0;
    ScopeExit restore([] { Frame().SetCursorByCode(0); });
    // Stays set when a move returns, since the guard restores only the cursor; the ending cases
    // clear it themselves.
    m_flags.rubberRasterMode = kRasterNot;
    for (;;) {
        ::PickPoint screen;
        PainterPoint logical;
        PickTurn turn = WaitInput(screen);
        // Esc is ignored, unless the window is closing under the step.
        if (turn == PickTurn::Escape && m_port.IsClosing()) turn = PickTurn::Leave;
        switch (turn) {
        case PickTurn::Move:
            ScreenToWorldAndLogical(screen, x, y, logical);
            MoveRubberLine(logical);
            ShowCursorCoordinates(x, y);
            return 0;
        case PickTurn::Point:
            // The line stays drawn for the caller.
            ScreenToWorldAndLogical(screen, x, y, logical);
            m_flags.rubberRasterMode = 0;
            return 1;
        case PickTurn::RightButton:
        case PickTurn::Leave:
            MoveRubberLine(m_rubberAnchor);
            if (turn == PickTurn::RightButton) m_flags.rightButton = 1;
            ShowStatusMessage(kAbortText);
            m_flags.rubberRasterMode = 0;
            return 3;
        case PickTurn::Escape:
        case PickTurn::RightDouble: break;
        }
    }
}

// Returns 1 for a point, 3 for the right button or Leave, and 2 for Escape or a double right
// click. The rightButton flag is raised only when that button was really pressed, not on Leave or
// Escape.
int16_t CCadView::PickPointWithTwoRubberLines(double xa, double ya, double xb, double yb, double& x,
                                              double& y) {
    ScopeExit restore([] { Frame().SetCursorByCode(0); });
    const PainterPoint a = WorldToLogical(xa, ya), b = WorldToLogical(xb, yb);
    SetRubberAnchor(a);
    PainterPoint end = a;
    bool drawn = false;
    auto lines = [&] {
        DrawInverted([&](Painter& p) {
            p.DrawLine(a, end);
            p.DrawLine(b, end);
        });
    };
    // Redraws the lines at the end they were last drawn to, so end may change only after this
    // call. The drawn flag keeps a second erase from putting them back.
    auto erase = [&] {
        if (drawn) lines();
        drawn = false;
    };
    for (;;) {
        ::PickPoint screen;
        double wx = 0.0, wy = 0.0;
        PainterPoint logical;
        switch (WaitInput(screen)) {
        case PickTurn::Move:
            ScreenToWorldAndLogical(screen, wx, wy, logical);
            erase();
            end = logical;
            lines();
            drawn = true;
            ShowCursorCoordinates(wx, wy);
            break;
        case PickTurn::Point:
            erase();
            ScreenToWorldAndLogical(screen, x, y, logical);
            return 1;
        case PickTurn::RightButton:
            erase();
            m_flags.rightButton = 1;
            return 3;
        case PickTurn::Leave: erase(); return 3;
        case PickTurn::RightDouble:
            erase();
            m_flags.rightButton = 1;
            return 2;
        case PickTurn::Escape: erase(); return 2;
        }
    }
}

int16_t CCadView::PickPointWithRubberFan(std::span<const WorldPoint> fixed, double& x, double& y) {
    return RubberFanLoop(fixed, x, y, false);
}

// An empty span turns the slide off, because RubberFanLoop reads the fixed bearing from fixed[0].
int16_t CCadView::PickPointWithRubberFanBrgDist(std::span<const WorldPoint> fixed, double& x,
                                                double& y) {
    return RubberFanLoop(fixed, x, y, !fixed.empty());
}

// Draws a line from each fixed point to the moving one. On entry x and y hold the start position;
// they are overwritten only when a point is taken (1), and any other ending returns 2 with them
// unchanged.
int16_t CCadView::RubberFanLoop(std::span<const WorldPoint> fixed, double& x, double& y, bool slide) {
    ScopeExit restore([] { Frame().SetCursorByCode(0); });
    SetDrawMode(kDrawModeDraw);
    SetRubberAnchor(WorldToLogical(x, y));
    std::vector<PainterPoint> from;
    for (const WorldPoint& p : fixed) from.push_back(WorldToLogical(p.x, p.y));
    PainterPoint end{};
    bool drawn = false;
    auto lines = [&] {
        DrawInverted([&](Painter& p) {
            for (PainterPoint start : from) p.DrawLine(start, end);
        });
    };
    auto erase = [&] {
        if (drawn) lines();
        drawn = false;
    };
    // Sliding, the point keeps the bearing from the first fixed point to
    // the start position.
    const double x0 = slide ? fixed[0].x : 0.0, y0 = slide ? fixed[0].y : 0.0;
    // The bearing is fixed here once, before x and y can change, and kept in packed form because
    // that is what PointFromBearingDistance is given.
    const double packed = slide ? RadiansToDmsValue(BearingRadians(x0, y0, x, y)) : 0.0;
    const double sinB = std::sin(DmsToRadiansValue(packed)), cosB = std::cos(DmsToRadiansValue(packed));
    double px = x, py = y;
    bool moved = false;
    for (;;) {
        ::PickPoint screen;
        double wx = 0.0, wy = 0.0;
        PainterPoint logical;
        const PickTurn turn = WaitInput(screen);
        if (turn != PickTurn::Move && turn != PickTurn::Point) {
            // Anything else, Leave included. The caller draws its lines back
            // at the start position on both surfaces; the window keeps no
            // figure of the fan.
            erase();
            return 2;
        }
        ScreenToWorldAndLogical(screen, wx, wy, logical);
        if (turn == PickTurn::Move) {
            if (slide) {
                double bearing = 0.0, distance = 0.0;
                BearingDistance(x0, y0, wx, wy, bearing, distance);
                // Only the distance is taken from the pointer; its own bearing is dropped. With
                // the start due east of (0, 0), a pointer at (3, 4) is 5 away and puts the point
                // at (5, 0).
                PointFromBearingDistance(packed, distance, x0, y0, px, py);
            } else {
                px = wx;
                py = wy;
            }
            moved = true;
            erase();
            end = slide ? WorldToLogical(px, py) : logical;
            lines();
            drawn = true;
            ShowCursorCoordinates(px, py);
            continue;
        }
        erase();
        // After a move the sliding point stays where it was last shown, so the click gives what
        // the user saw and its own position is not used.
        if (!slide) {
            px = wx;
            py = wy;
        } else if (!moved) {
            // A click before any move: its projection onto the bearing.
            const double along = (wx - x0) * sinB + (wy - y0) * cosB;
            // For the bearing due east from (0, 0) a click at (3, 4) makes along 3, so the point
            // is (3, 0), where a move to the same place gives (5, 0).
            px = x0 + sinB * along;
            py = y0 + cosB * along;
        }
        x = px;
        y = py;
        ShowCursorCoordinates(x, y);
        SetDrawMode(kDrawModeDraw);
        return 1;
    }
}

// ---- Rectangles and tables

int16_t CCadView::DragRectangle(double& x, double& y) {
    ScopeExit restore([] { Frame().SetCursorByCode(0); });
    LogicalRect& r = m_rubberRect;
    auto draw = [this] { DrawRubberRect({m_rubberRect.left, m_rubberRect.top}, {m_rubberRect.right, m_rubberRect.bottom}); };
    draw();
    // Anchored at its middle, the box centres itself on the pointer with the first move, so x and
    // y stand for its centre from then on.
    m_rubberAnchor = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    for (;;) {
        ::PickPoint screen;
        PainterPoint logical;
        const PickTurn turn = WaitInput(screen);
        if (turn == PickTurn::Move || turn == PickTurn::Point) {
            ScreenToWorldAndLogical(screen, x, y, logical);
            MoveRubberBox(logical);
            ShowCursorCoordinates(x, y);
            if (turn == PickTurn::Move) continue;
            draw();
            // The caller draws the sheet next, on both surfaces.
            SetDrawMode(kDrawModeDraw);
            return 1;
        }
        // Anything else, Leave included.
        draw();
        return 2;
    }
}

// Lets the user drag a sheet outline and returns its place in world units. The box is dragged in
// logical units while rect is built from the exact sheet size, so cutting the box to whole units
// does not reach the answer.
int16_t CCadView::PlaceSheetRectangle(int16_t format, int16_t scale, ViewWindow& rect) {
    double w = 0.0, h = 0.0;
    GetSheetArea(format, scale, w, h);
    double lw = 0.0, lh = 0.0;
    m_transform->LengthToScreenF(w, lw);
    m_transform->LengthToScreenF(h, lh);
    double cx = 0.0, cy = 0.0;
    CentreCursor(cx, cy);
    const PainterPoint corner = WorldToLogical(cx, cy);
    m_rubberRect = {corner.x, corner.y + static_cast<int32_t>(lh), corner.x + static_cast<int32_t>(lw), corner.y};
    // This first rect has its lower left corner at the centre of the client; it is what the caller
    // keeps if the drag is given up.
    rect = {cx, cy, cx + w, cy + h};
    double x = 0.0, y = 0.0;
    const int16_t answer = DragRectangle(x, y);
    if (answer != 1) return answer;
    // A sheet of 40 by 20 dropped at (100, 100) covers 80 to 120 in x and 90 to 110 in y.
    rect = {x - w / 2.0, y - h / 2.0, x + w / 2.0, y + h / 2.0};
    return 1;
}

// Row 0 lies at y2 and the rows run towards y1. The row passed in is the first one outlined; it
// follows the pointer, so after answer 2 it may differ from what the caller gave.
int16_t CCadView::PickTableRow(double x1, double y1, double x2, double y2, int16_t rows, int16_t& row) {
    if (rows <= 0) return 2;
    ScopeExit restore([] { Frame().SetCursorByCode(0); });
    const PainterPoint a = WorldToLogical(x1, y1), b = WorldToLogical(x2, y2);
    const int32_t left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const int32_t top = std::max(a.y, b.y), bottom = std::min(a.y, b.y);
    // A table thinner on screen than its rows still has rows one unit high.
    const int32_t rowHeight = std::max<int32_t>(1, std::abs((top - bottom) / rows));
    // With y1 = 0, y2 = 100 and 5 rows, e is 20: row 1 lies between 80 and 60, and the pointer is
    // set at its middle, 70.
    const double e = (y2 - y1) / rows;
    auto outline = [&](int16_t r) {
        DrawRubberRect(WorldToLogical(x1, y2 - r * e), WorldToLogical(x2, y2 - (r + 1) * e));
    };
    outline(row);
    const PainterPoint centre = WorldToLogical((x1 + x2) / 2.0, y2 - (row + 0.5) * e);
    PlaceCursorAt(centre);
    for (;;) {
        ::PickPoint screen;
        double wx = 0.0, wy = 0.0;
        PainterPoint logical;
        const PickTurn turn = WaitInput(screen);
        if (turn != PickTurn::Move && turn != PickTurn::Point) {
            // Anything else, Leave included.
            outline(row);
            return 2;
        }
        ScreenToWorldAndLogical(screen, wx, wy, logical);
        const bool inside = logical.x >= left && logical.x <= right && logical.y >= bottom && logical.y <= top;
        if (!inside) continue;
        // With top 100 and rows 20 high, a pointer at 50 gives 50 / 20 = 2. On the bottom edge m
        // can equal rows, hence the tests against rows below.
        const int32_t m = std::abs((top - logical.y) / rowHeight);
        if (turn == PickTurn::Move) {
            // Kept at 1 or more, as the heading cannot be chosen.
            const int16_t next = static_cast<int16_t>(std::max<int32_t>(m, 1));
            if (m != row && m < rows && next != row) {
                outline(row);
                row = next;
                outline(row);
            }
            ShowCursorCoordinates(wx, wy);
            continue;
        }
        // Row 0 is the heading.
        if (m == 0 || m >= rows) continue;
        // The outlined row is taken off before row takes the clicked one, since the two can
        // differ.
        outline(row);
        SetDrawMode(kDrawModeDraw);
        row = static_cast<int16_t>(m);
        return 1;
    }
}

// ---- Text drags

int16_t CCadView::DragTextBox(double& x, double& y, const std::string& text, int16_t wrapWidth) {
    ScopeExit restore([] { Frame().SetCursorByCode(0); });
    TextBoxCorners box{};
    for (WorldPoint& corner : box) corner = {x, y, 0.0};
    ComputeTextBox(x, y, text, wrapWidth, box, 0);
    std::array<PainterPoint, 4> corners;
    double cx = 0.0, cy = 0.0;
    for (size_t i = 0; i < 4; ++i) {
        corners[i] = WorldToLogical(box[i].x, box[i].y);
        cx += box[i].x / 4.0;
        cy += box[i].y / 4.0;
    }
    const bool centred = m_text.alignment == 0;
    PainterPoint last = PlaceCursorAt(WorldToLogical(cx, cy));
    auto draw = [&] { DrawInverted([&](Painter& p) { p.DrawPolygon(corners); }); };
    draw();
    for (;;) {
        ::PickPoint screen;
        double wx = 0.0, wy = 0.0;
        PainterPoint logical;
        const PickTurn turn = WaitInput(screen);
        if (turn == PickTurn::Move) {
            ScreenToWorldAndLogical(screen, wx, wy, logical);
            draw();
            // The box is only shifted by the pointer's step, in logical units; the text is not
            // measured again.
            for (PainterPoint& c : corners) c = {c.x + logical.x - last.x, c.y + logical.y - last.y};
            last = logical;
            draw();
            ShowCursorCoordinates(wx, wy);
            continue;
        }
        draw();
        if (turn != PickTurn::Point) return 2;  // anything else, Leave included
        ScreenToWorldAndLogical(screen, wx, wy, logical);
        // Centred text keeps its offset from the box centre: with the centre at (10, 5) and the
        // text at (8, 5), a click at (20, 15) puts it at (18, 15). Otherwise the click itself
        // becomes the position.
        if (centred) {
            x += wx - cx;
            y += wy - cy;
        } else {
            x = wx;
            y = wy;
        }
        return 1;
    }
}

// Moves the object itself and draws it inverted at each place. Returns 1 with the text at the
// clicked point, or 2 with its old position put back.
int16_t CCadView::DragTextObject(GraphicText& text) {
    ScopeExit restore([this, letter = m_modeLetter] {
        m_modeLetter = letter;
        m_windowOnly = false;
        SetDrawMode(kDrawModeDraw);
        Frame().SetCursorByCode(0);
    });
    // Drawn twice in the inverting drag mode, on the window only.
    m_modeLetter = static_cast<uint8_t>(kModeLetterInvertingDrag);
    m_windowOnly = true;
    double ox = 0.0, oy = 0.0;
    text.GetPosition(ox, oy);
    PlaceCursorAt(WorldToLogical(ox, oy));
    bool drawn = false;
    auto erase = [&] {
        if (drawn) text.Draw(kRasterDraw);
        drawn = false;
    };
    for (;;) {
        ::PickPoint screen;
        double wx = 0.0, wy = 0.0;
        PainterPoint logical;
        const PickTurn turn = WaitInput(screen);
        // Must come before SetPosition: the text draws at its current position, so once moved it
        // could no longer erase its old image.
        erase();
        if (turn == PickTurn::Move) {
            ScreenToWorldAndLogical(screen, wx, wy, logical);
            text.SetPosition(wx, wy);
            text.Draw(kRasterDraw);
            drawn = true;
            ShowCursorCoordinates(wx, wy);
            continue;
        }
        if (turn == PickTurn::Point) {
            ScreenToWorldAndLogical(screen, wx, wy, logical);
            text.SetPosition(wx, wy);
            return 1;
        }
        // Anything else, Leave included.
        text.SetPosition(ox, oy);
        return 2;
    }
}

// Turns the text about the middle of its box. Returns 1 with the angle pointing to the click, or 2
// with the old angle.
int16_t CCadView::MouseRotateText(GraphicText& text) {
    ScopeExit restore([this] {
        m_windowOnly = false;
        SetDrawMode(kDrawModeDraw);
        Frame().SetCursorByCode(0);
    });
    text.UpdateExtent();
    const TextBoxCorners& box = text.GetBox();
    // The centre is taken once, before the first turn, so the pivot stays put while the angle
    // changes.
    double cx = 0.0, cy = 0.0;
    for (const WorldPoint& corner : box) {
        cx += corner.x / 4.0;
        cy += corner.y / 4.0;
    }
    const PainterPoint middle = WorldToLogical(cx, cy);
    // Beside the centre, as a pointer exactly on it would have no direction to turn to.
    PlaceCursorAt({middle.x + 10, middle.y + 10});
    const double oldAngle = text.GetAngle();
    auto angleTo = [&](double wx, double wy) {
        // beta runs clockwise from the y axis, while the text angle runs counterclockwise from the
        // x axis. A pointer due east has beta pi/2 and gives 0; due north has beta 0 and gives
        // pi/2.
        double beta = std::atan2(wx - cx, wy - cy);
        if (wx - cx < 0.0) beta += 2.0 * std::numbers::pi;
        double angle = beta <= std::numbers::pi / 2.0 ? std::numbers::pi / 2.0 - beta : 7.85398634 - beta;
        if (angle >= 2.0 * std::numbers::pi) angle -= 2.0 * std::numbers::pi;
        return angle;
    };
    bool firstMove = true, drawn = false;
    m_windowOnly = true;
    auto erase = [&] {
        if (drawn) text.Draw(kRasterDraw);
        drawn = false;
    };
    for (;;) {
        ::PickPoint screen;
        double wx = 0.0, wy = 0.0;
        PainterPoint logical;
        PickTurn turn = WaitInput(screen);
        // Esc and the double click are ignored, unless the window is
        // closing under the turn.
        if (turn == PickTurn::Escape && m_port.IsClosing()) turn = PickTurn::Leave;
        switch (turn) {
        case PickTurn::RightButton:
        case PickTurn::Leave:
            erase();
            text.SetAngle(oldAngle);
            SetModeLetter(0);
            return 2;
        case PickTurn::Move:
            // The first move is dropped, since PlaceCursorAt has itself moved the pointer; the
            // text keeps its angle until the next one.
            if (firstMove) {
                firstMove = false;
                break;
            }
            ScreenToWorldAndLogical(screen, wx, wy, logical);
            // Before the new angle is set, because the text erases itself by drawing again at the
            // angle it had.
            erase();
            SetModeLetter(kModeLetterInvertingDrag);
            text.SetAngle(angleTo(wx, wy));
            text.Draw(kRasterDraw);
            drawn = true;
            break;
        case PickTurn::Point:
            // The inverting letter is still set here; SetModeLetter(0) has to wait until the text
            // is erased.
            erase();
            ScreenToWorldAndLogical(screen, wx, wy, logical);
            text.SetAngle(angleTo(wx, wy));
            SetModeLetter(0);
            return 1;
        case PickTurn::Escape:
        case PickTurn::RightDouble: break;
        }
    }
}

// ---- Status and feedback

void CCadView::ShowStatusMessage(const std::string& text) { Frame().SetStatusText(0, text); }

void CCadView::ShowCursorCoordinates(double x, double y) { Frame().SetCoordinateText(x, y); }

void CCadView::ShowBrgDistStatus(double bearing, double distance) {
    Frame().SetStatusText(1, Format("Br %.4lf Dist %.3lf m", bearing, distance));
}

void CCadView::ShowNorthEastStatus(double x, double y) {
    Frame().SetStatusText(1, Format("N %-.3lf m E %-.3lf m", y, x));
}

// Answers 0 when Escape (27) was pressed and 1 otherwise, so a loop can go on while it is 1.
int16_t CCadView::PollEscapeKey() { return m_port.TakePendingKey() == 27 ? 0 : 1; }

// Keeps the size and sets the box at the lower left of the frame, above the status bar, with y
// running down. A 200 by 100 dialog at frame left 0, bottom 600, border 4 and status height 20
// gets left 4, right 204, bottom 575, top 475.
LogicalRect CCadView::PlaceDialogAtFrameCorner(const LogicalRect& dialog, int32_t frameLeft,
                                               int32_t frameBottom, int32_t border,
                                               int32_t statusHeight) {
    const int32_t width = dialog.right - dialog.left, height = dialog.bottom - dialog.top;
    LogicalRect placed;
    placed.left = frameLeft + border;
    placed.right = frameLeft + width + border;
    placed.bottom = frameBottom - statusHeight - border - 1;
    placed.top = placed.bottom - height;
    return placed;
}
