#pragma once
// A painter that writes HP-GL for a pen plotter: pens by colour, pen-up and
// pen-down moves, circles and labels, in plotter units of 0.025 mm (four
// to a dot). A plotter has no brush: filled shapes are drawn as their
// outlines, curves of a path as short strokes.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Painter.h"

inline constexpr int kHpglUnitsPerDot = 4;
// Pens a plotter holds; colours beyond them share the last pen.
inline constexpr int kHpglPenCount = 8;

class HpglPainter : public Painter {
public:
    // Appends to `out`, starting with the initialisation.
    explicit HpglPainter(std::string& out);
    // Lifts the pen and puts it back in the carousel: the end of a plot.
    static void FinishText(std::string& out);

    void SetPen(uint32_t colour, int32_t width, PainterPenStyle style) override;
    void SetSolidBrush(uint32_t) override {}
    void SetHollowBrush() override {}
    void DrawLine(PainterPoint from, PainterPoint to) override;
    void DrawPolyline(std::span<const PainterPoint> points) override;
    void DrawRectangle(PainterPoint corner1, PainterPoint corner2) override;
    void DrawCircle(PainterPoint centre, int32_t radius) override;
    void DrawPolygon(std::span<const PainterPoint> points) override;
    void FillPath(std::span<const PainterPoint> points, std::span<const uint8_t> types,
                  uint32_t colour) override;
    void SetFont(const PainterFont& font) override { m_font = font; }
    void SetTextAlign(int32_t flags) override { m_align = flags; }
    void SetTextColour(uint32_t colour) override { m_textColour = colour; }
    void DrawText(PainterPoint at, const std::string& text) override;
    void MeasureText(const std::string& text, int32_t& width, int32_t& height) override;

    // The pen a colour is drawn with: pens are handed out in order of first
    // use, from 1.
    int PenOf(uint32_t colour);

private:
    void SelectPen(int pen);
    void MoveTo(PainterPoint p);
    void Stroke(std::span<const PainterPoint> points, bool close);
    void Coordinate(PainterPoint p);

    std::string& m_out;
    std::vector<uint32_t> m_penColours;
    int m_pen = 0;
    int m_lineColourPen = 1;
    PainterPenStyle m_style = PainterPenStyle::Solid;
    PainterFont m_font;
    int32_t m_align = 0;
    uint32_t m_textColour = 0;
};
