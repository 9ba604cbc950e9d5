#pragma once
// The device that is current whenever no print, report or export runs: it
// forwards drawing to the active drawing view, and texts in the stroke font
// to the workspace's stroke font. It keeps no state and no pointer to the
// view, so it stays valid when the active drawing window changes; with no
// drawing window open it draws nothing. Report and export operations fall to
// the base defaults.

#include "output/OutputDevice.h"

class CadScreenDevice : public OutputDevice {
public:
    CadScreenDevice() = default;

    // The view's text pen in the colour's palette colour; the height does
    // not matter. Answers 1.
    int16_t SelectTextPen(uint8_t colour, double height) override;
    // The view's pen; answers 1.
    int16_t SetPen(uint32_t colour, int16_t lineType, int16_t widthCode, char modeLetter) override;
    int16_t AddPointHead(double x, double y, FontPointList& list) override;
    int16_t AddPointTail(double x, double y, FontPointList& list) override;
    void DrawSymbol(int16_t code, double x, double y) override;
    int16_t DrawTextWrapped(double x, double y, const std::string& text, int16_t width) override;
    void DrawText(double x, double y, const std::string& text) override;
    // The upper number above and the lower below the point (half a paper
    // millimetre each way in the stroke font; the view's text places them by
    // alignment alone), then the stone circle.
    void DrawStoneNumber(double x, double y, int16_t radius, const std::string& upper,
                         const std::string& lower) override;
    // The style composes its marker symbol through this device.
    void DrawStyledPoint(DrawStyle& style, double x, double y) override;
    void DrawArc(double centreX, double centreY, double radius, double startX, double startY,
                 double endX, double endY) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawPoint(double x, double y) override;
    int16_t DrawPointList(const FontPointList& list) override;
    void SelectSymbolSize(uint8_t code) override;
    void DrawPolyline(std::span<const WorldPoint> points) override;
    void DrawDashedPolyline(std::span<const WorldPoint> points) override;
};
