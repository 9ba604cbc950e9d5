/*
 * Turns the device's drawing calls into calls on the active drawing view, which is looked up anew
 * each time. Text takes one of two routes, chosen by GetFontKind at the moment of the call: the
 * workspace's stroke font or the view's own text. Stone numbers also depend on the plan scale,
 * which converts paper millimetres into plan coordinates.
 */
#include "output/CadScreenDevice.h"

#include <cstdint>

#include "model/Workspace.h"
#include "plan/DrawStyle.h"
#include "plan/TextDrv.h"
#include "platform/Codes.h"

namespace {

TextDrv& StrokeFont() { return theWorkspace().GetTextDrv(); }

// Scales are unsigned words: 1:40000 must not turn negative.
double PlanScale() { return static_cast<uint16_t>(TheDrawingView().GetPlanScale()); }

// Half a millimetre on paper keeps stroke-font stone numbers off the
// stone's point.
constexpr double kStoneNumberGapMm = 0.5;

}  // namespace

int16_t CadScreenDevice::SelectTextPen(uint8_t colour, double) {
    TheDrawingView().SetPenColorIndex(colour);
    return kDone;
}

int16_t CadScreenDevice::SetPen(uint32_t colour, int16_t lineType, int16_t widthCode,
                                char modeLetter) {
    TheDrawingView().SetPen(colour, lineType, widthCode, modeLetter);
    return kDone;
}

int16_t CadScreenDevice::AddPointHead(double x, double y, FontPointList& list) {
    return TheDrawingView().AddVisiblePointHead(x, y, list);
}

int16_t CadScreenDevice::AddPointTail(double x, double y, FontPointList& list) {
    return TheDrawingView().AddVisiblePointTail(x, y, list);
}

void CadScreenDevice::DrawSymbol(int16_t code, double x, double y) {
    TheDrawingView().DrawMarkerSymbol(code, x, y);
}

int16_t CadScreenDevice::DrawTextWrapped(double x, double y, const std::string& text,
                                         int16_t width) {
    // The stroke font takes the width as an unsigned word while the view takes it signed; the
    // stroke font's result is narrowed to the int16_t this method returns.
    if (GetFontKind() == kFontStroke)
        return static_cast<int16_t>(
            StrokeFont().DrawStringWrapped(x, y, text, static_cast<uint16_t>(width)));
    return TheDrawingView().DrawTextWrapped(x, y, text, width);
}

void CadScreenDevice::DrawText(double x, double y, const std::string& text) {
    if (GetFontKind() == kFontStroke)
        StrokeFont().DrawString(x, y, text);
    else
        TheDrawingView().DrawTextIfVisible(x, y, text);
}

void CadScreenDevice::DrawStoneNumber(double x, double y, int16_t radius,
                                      const std::string& upper, const std::string& lower) {
    ActiveDrawingView& view = TheDrawingView();
    const double scale = PlanScale();
    const bool stroke = GetFontKind() == kFontStroke;
    // Paper millimetres times the scale, divided by 1000, give plan units: at 1:2000 the gap is
    // 0.5 * 2000 / 1000 = 1.0, and at 1:40000 it is 20.
    const double offset = kStoneNumberGapMm * scale / 1000.0;

    // Bottom centre puts the anchor under the text, so the upper number stands above the point.
    // The view and the stroke font each hold their own alignment, which is why the stroke branch
    // sets it again.
    view.SetTextAlignment(kAlignBottomCentre);
    if (stroke) {
        StrokeFont().SetAlignment(kAlignBottomCentre);
        StrokeFont().DrawString(x, y + offset, upper);
    } else {
        view.DrawTextIfVisible(x, y, upper);
    }

    // The alignment must change before the lower number is drawn, so that it hangs below the
    // point. It stays at top centre on return, so later text that needs another alignment has to
    // set it.
    view.SetTextAlignment(kAlignTopCentre);
    if (stroke) {
        StrokeFont().SetAlignment(kAlignTopCentre);
        StrokeFont().DrawString(x, y - offset, lower);
    } else {
        view.DrawTextIfVisible(x, y, lower);
    }

    // The radius is in paper millimetres like the gap: 2 at 1:500 becomes 1.0 in plan units. The
    // circle is centred on the point itself, without the offset.
    view.DrawCircle(x, y, radius * scale / 1000.0);
}

void CadScreenDevice::DrawStyledPoint(DrawStyle& style, double x, double y) {
    // Control passes to the style here instead of the view, so the style decides which drawing
    // calls follow.
    style.DrawMarkerSymbol(x, y);
}

void CadScreenDevice::DrawArc(double centreX, double centreY, double radius, double startX,
                              double startY, double endX, double endY) {
    TheDrawingView().DrawArc(centreX, centreY, radius, startX, startY, endX, endY);
}

void CadScreenDevice::DrawLine(double x1, double y1, double x2, double y2) {
    TheDrawingView().DrawLine(x1, y1, x2, y2);
}

void CadScreenDevice::DrawPoint(double x, double y) { TheDrawingView().DrawPointSymbol(x, y); }

int16_t CadScreenDevice::DrawPointList(const FontPointList& list) {
    return TheDrawingView().DrawPointList(list);
}

void CadScreenDevice::SelectSymbolSize(uint8_t code) { TheDrawingView().SelectSymbolSize(code); }

// The span does not own its points, so the caller's array must stay alive for the whole call; the
// same holds for the dashed variant.
void CadScreenDevice::DrawPolyline(std::span<const WorldPoint> points) {
    TheDrawingView().DrawPolyline(points);
}

void CadScreenDevice::DrawDashedPolyline(std::span<const WorldPoint> points) {
    TheDrawingView().DrawDashedPolyline(points);
}
