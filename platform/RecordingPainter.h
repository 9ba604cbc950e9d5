#pragma once
// A painter that keeps every call, for tests and benchmarks of printing.
// Texts measure by a fixed metric: each byte half the font height wide,
// one font height high.

#include <vector>

#include "platform/Painter.h"

struct PainterCall {
    enum class Kind : uint8_t {
        Pen,
        SolidBrush,
        HollowBrush,
        Line,
        Polyline,
        Rectangle,
        Circle,
        Polygon,
        Path,
        Font,
        TextAlign,
        TextColour,
        Text,
    } kind;
    std::vector<PainterPoint> points{};  // in call order
    std::vector<uint8_t> types{};        // of a path
    int32_t value = 0;   // pen width, radius, alignment flags
    uint32_t colour = 0;
    PainterPenStyle style = PainterPenStyle::Solid;
    PainterFont font{};
    std::string text{};
};

class RecordingPainter : public Painter {
public:
    void SetPen(uint32_t colour, int32_t width, PainterPenStyle style) override;
    void SetSolidBrush(uint32_t colour) override;
    void SetHollowBrush() override;
    void DrawLine(PainterPoint from, PainterPoint to) override;
    void DrawPolyline(std::span<const PainterPoint> points) override;
    void DrawRectangle(PainterPoint corner1, PainterPoint corner2) override;
    void DrawCircle(PainterPoint centre, int32_t radius) override;
    void DrawPolygon(std::span<const PainterPoint> points) override;
    void FillPath(std::span<const PainterPoint> points, std::span<const uint8_t> types,
                  uint32_t colour) override;
    void SetFont(const PainterFont& font) override;
    void SetTextAlign(int32_t flags) override;
    void SetTextColour(uint32_t colour) override;
    void DrawText(PainterPoint at, const std::string& text) override;
    void MeasureText(const std::string& text, int32_t& width, int32_t& height) override;

    const std::vector<PainterCall>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }
    // The calls of one kind, in order.
    std::vector<PainterCall> Only(PainterCall::Kind kind) const;
    const PainterFont& GetFont() const { return m_font; }

private:
    PainterCall& Add(PainterCall::Kind kind);

    std::vector<PainterCall> m_calls;
    PainterFont m_font;
};
