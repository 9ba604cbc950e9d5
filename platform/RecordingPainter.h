#pragma once
// A painter that keeps every call, for tests and benchmarks of printing
// and of the drawing window (RecordingCanvas: one per surface). Texts
// measure by a fixed metric: each byte half the font height wide, one font
// height high.

#include <vector>

#include "platform/Canvas.h"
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
        Mapping,
        Raster,
        Arc,
        Ellipse,
    } kind;
    std::vector<PainterPoint> points{};  // in call order
    std::vector<uint8_t> types{};        // of a path
    int32_t value = 0;   // pen width, radius, alignment flags
    uint32_t colour = 0;
    PainterPenStyle style = PainterPenStyle::Solid;
    PainterFont font{};
    std::string text{};
    LogicalMapping mapping{};
    RasterOp rop = RasterOp::CopyPen;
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
    void SetLogicalMapping(const LogicalMapping& mapping) override;
    void SetRasterOp(RasterOp op) override;
    // Points: the box's corners, then start and end.
    void DrawArc(PainterPoint corner1, PainterPoint corner2, PainterPoint start,
                 PainterPoint end) override;
    void DrawEllipse(PainterPoint corner1, PainterPoint corner2) override;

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

// What a recording canvas did besides drawing.
struct CanvasCall {
    enum class Kind : uint8_t { Reserve, Fill, Copy, Picture } kind;
    // Reserve: width, height; Fill: colour; Copy: x, y, width, height,
    // source x, source y; Picture: left, top, width, height, picture width
    // and height.
    std::vector<int64_t> values{};
    friend bool operator==(const CanvasCall&, const CanvasCall&) = default;
};

// Two recording painters, window and bitmap, and the canvas's own calls.
class RecordingCanvas : public Canvas {
public:
    RecordingCanvas() = default;
    RecordingCanvas(int32_t width, int32_t height) : m_width(width), m_height(height) {}

    Painter& WindowPainter() override { return m_window; }
    Painter& BitmapPainter() override { return m_bitmap; }
    int32_t Width() const override { return m_width; }
    int32_t Height() const override { return m_height; }
    void Reserve(int32_t width, int32_t height) override;
    void FillBitmap(uint32_t colour) override;
    void CopyBitmapToWindow(int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceX,
                            int32_t sourceY) override;
    void DrawPicture(const CanvasPicture& picture, int32_t left, int32_t top, int32_t width,
                     int32_t height) override {
        m_calls.push_back({CanvasCall::Kind::Picture, {left, top, width, height, picture.width, picture.height}});
    }

    RecordingPainter& Window() { return m_window; }
    RecordingPainter& Bitmap() { return m_bitmap; }
    const std::vector<CanvasCall>& Calls() const { return m_calls; }
    // Forgets every call of the canvas and both painters.
    void Clear();

private:
    RecordingPainter m_window;
    RecordingPainter m_bitmap;
    std::vector<CanvasCall> m_calls;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
