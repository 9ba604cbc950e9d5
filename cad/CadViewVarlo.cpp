/*
 * Shows varlo lots in the drawing view: keeps a world window to return to, highlights one lot with
 * its number, and passes the other drawing and the dialogs on to the varlo functions. HighlightLot
 * turns a lot's route into corners, and FillHighlight maps and paints them with the pen and draw
 * mode already set. The corners stay in m_highlight in world units, so the next call can paint the
 * old lot again in erase mode before drawing its own.
 */
#include <algorithm>
#include <cmath>

#include "cad/CadView.h"
#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "varlo/VarloDrawing.h"
#include "varlo/VarloViewCommands.h"

namespace {

// Colours as 0x00BBGGRR: a red outline, a light cyan fill and an orange
// lot number.
constexpr uint32_t kVarloHighlightPen = 0x0000ff;
constexpr int16_t kVarloHighlightPenWidth = 2;
constexpr uint32_t kVarloHighlightFill = 0xffff80;
constexpr uint32_t kVarloHighlightText = 0x0080ff;
constexpr int32_t kVarloHighlightAlignment = 14;  // bottom-centre
constexpr double kVarloHighlightFontPixels = 16.0;

}  // namespace

bool CCadView::ShowsVarloSet() { return Frame().GetVarloSetFlag() != 0; }

void CCadView::DrawVarloFileSet() {
    ::DrawVarloFileSet(*this);
    m_port.RequestRepaint();
}

void CCadView::FitVarloExtents() { ::FitVarloExtents(*this); }

int16_t CCadView::DrawVarloPointMark(double x, double y) { return ::DrawVarloPointMark(*this, x, y); }

// Remembers the window as well as setting it, so that ShowWorldWindow can come back to it after
// the view has moved.
void CCadView::SetVarloWorldWindow(double xMin, double yMin, double xMax, double yMax) {
    m_worldWindow = {xMin, yMin, xMax, yMax};
    SetWorldWindow(xMin, yMin, xMax, yMax);
}

void CCadView::ShowWorldWindow() {
    const ViewWindow& w = m_worldWindow;
    SetWorldWindow(w.xMin, w.yMin, w.xMax, w.yMax);
}

double CCadView::PixelsToWorldLength(int32_t pixels) const {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    ScreenToWorld({0, 0}, x1, y1);
    ScreenToWorld({pixels, 0}, x2, y2);
    return std::hypot(x2 - x1, y2 - y1);
}

void CCadView::FillHighlight(const std::vector<WorldPoint>& corners) {
    std::vector<PainterPoint> points(corners.size());
    for (size_t i = 0; i < corners.size(); ++i) WorldToScreen(corners[i].x, corners[i].y, points[i]);
    SelectBrush(kVarloHighlightFill);
    OnBoth([&](Painter& p) { p.DrawPolygon(points); });
    SelectBrush(std::nullopt);
}

// Returns 0 before touching the screen if the lot's route can't be set or has no start point; an
// earlier highlight then stays. Legs without an end point add no corner.
int16_t CCadView::HighlightLot(const Lot& lot) {
    RouteComputation route(kRouteLot);
    if (!route.SetRouteSilently(lot.GetRouteText())) return 0;
    const RouteHeader& header = *route.GetHeader();
    if (!header.m_startPoint) return 0;
    std::vector<WorldPoint> corners;
    corners.push_back({header.m_startPoint->m_easting, header.m_startPoint->m_northing, 0.0});
    for (const RouteLeg* leg = header.m_firstLeg; leg; leg = leg->m_next)
        if (leg->m_toPoint) corners.push_back({leg->m_toPoint->m_easting, leg->m_toPoint->m_northing, 0.0});

    SetPen(kVarloHighlightPen, 0, kVarloHighlightPenWidth, 0);
    // The old corners must be erased before m_highlight takes the new ones, and with the same pen,
    // or the old outline would remain.
    if (!m_highlight.empty()) {
        SetDrawMode(kDrawModeErase);
        FillHighlight(m_highlight);
        m_highlight.clear();
    }
    SetDrawMode(kDrawModeDraw);
    m_highlight = corners;
    FillHighlight(m_highlight);

    // The number at the middle of the corners' bounding box.
    auto [minX, maxX] = std::minmax_element(corners.begin(), corners.end(),
                                            [](const WorldPoint& a, const WorldPoint& b) { return a.x < b.x; });
    auto [minY, maxY] = std::minmax_element(corners.begin(), corners.end(),
                                            [](const WorldPoint& a, const WorldPoint& b) { return a.y < b.y; });
    PainterPoint at;
    // Corners from x 100 to 140 put the number at 120, however many corners lie on either side.
    // The start point is always among them, so the ranges are never empty.
    WorldToScreen((minX->x + maxX->x) / 2.0, (minY->y + maxY->y) / 2.0, at);
    const double scale = m_mapping.Scale();
    PainterFont font;
    font.face = "Courier New";
    font.height = scale > 0.0 ? static_cast<int32_t>(kVarloHighlightFontPixels / scale) : 0;
    font.italic = true;
    const std::string number = VarloLotNumberText(lot);
    // Text is written in its own colour, whatever the pens' raster mode.
    SetRasterOps(RasterOp::CopyPen, RasterOp::CopyPen);
    OnBoth([&](Painter& p) {
        p.SetFont(font);
        p.SetTextAlign(kVarloHighlightAlignment);
        p.SetTextColour(kVarloHighlightText);
        p.DrawText(at, number);
    });
    SetDrawMode(kDrawModeDraw);
    m_port.RequestRepaint();
    return 1;
}

int16_t CCadView::ShowLotAttributes(const Lot& lot) { return TheVarloViewDialogs().LotAttributes(lot); }

int16_t CCadView::EditVarloShowText(VarloShowTextForm& form) {
    return TheVarloViewDialogs().ShowText(form);
}
