/*
 * Records drawing and state calls as entries in a list, in call order, instead of drawing. Add
 * appends an entry and the calling method fills in the fields its kind uses, leaving the others at
 * their defaults. The current font is also held outside the list, because DrawText copies it and
 * MeasureText computes from it. The canvas keeps a list of its own beside its two painters, so the
 * order between its calls and theirs is not recorded.
 */
#include "platform/RecordingPainter.h"

#include <algorithm>

using K = PainterCall::Kind;

PainterCall& RecordingPainter::Add(K kind) {
    // The reference returned below points into m_calls, and the next Add may move the entries, so
    // a caller must finish filling it before recording anything else.
    m_calls.push_back(PainterCall{.kind = kind});
    return m_calls.back();
}

void RecordingPainter::SetPen(uint32_t colour, int32_t width, PainterPenStyle style) {
    PainterCall& call = Add(K::Pen);
    call.colour = colour;
    call.value = width;
    call.style = style;
}

void RecordingPainter::SetSolidBrush(uint32_t colour) { Add(K::SolidBrush).colour = colour; }

void RecordingPainter::SetHollowBrush() { Add(K::HollowBrush); }

void RecordingPainter::DrawLine(PainterPoint from, PainterPoint to) {
    Add(K::Line).points = {from, to};
}

void RecordingPainter::DrawPolyline(std::span<const PainterPoint> points) {
    // The span only borrows the caller's points, so they are copied for the entry to outlive the
    // call.
    Add(K::Polyline).points.assign(points.begin(), points.end());
}

void RecordingPainter::DrawRectangle(PainterPoint corner1, PainterPoint corner2) {
    Add(K::Rectangle).points = {corner1, corner2};
}

void RecordingPainter::DrawCircle(PainterPoint centre, int32_t radius) {
    PainterCall& call = Add(K::Circle);
    call.points = {centre};
    call.value = radius;
}

void RecordingPainter::DrawPolygon(std::span<const PainterPoint> points) {
    Add(K::Polygon).points.assign(points.begin(), points.end());
}

void RecordingPainter::FillPath(std::span<const PainterPoint> points,
                                std::span<const uint8_t> types, uint32_t colour) {
    PainterCall& call = Add(K::Path);
    call.points.assign(points.begin(), points.end());
    call.types.assign(types.begin(), types.end());
    call.colour = colour;
}

void RecordingPainter::SetFont(const PainterFont& font) {
    // Clear empties the calls but not this, so later texts still measure with the last font set.
    m_font = font;
    Add(K::Font).font = font;
}

void RecordingPainter::SetTextAlign(int32_t flags) { Add(K::TextAlign).value = flags; }

void RecordingPainter::SetTextColour(uint32_t colour) { Add(K::TextColour).colour = colour; }

void RecordingPainter::DrawText(PainterPoint at, const std::string& text) {
    PainterCall& call = Add(K::Text);
    call.points = {at};
    call.text = text;
    call.font = m_font;
}

void RecordingPainter::MeasureText(const std::string& text, int32_t& width, int32_t& height) {
    // Multiplies before halving, so rounding happens once for the whole text: 5 bytes at height 7
    // give 35 / 2 = 17, not 5 * 3 = 15. A letter of several bytes counts once per byte.
    width = static_cast<int32_t>(text.size()) * m_font.height / 2;
    height = m_font.height;
}

void RecordingPainter::SetLogicalMapping(const LogicalMapping& mapping) {
    Add(K::Mapping).mapping = mapping;
}

void RecordingPainter::SetRasterOp(RasterOp op) { Add(K::Raster).rop = op; }

void RecordingPainter::DrawArc(PainterPoint corner1, PainterPoint corner2, PainterPoint start,
                               PainterPoint end) {
    Add(K::Arc).points = {corner1, corner2, start, end};
}

void RecordingPainter::DrawEllipse(PainterPoint corner1, PainterPoint corner2) {
    Add(K::Ellipse).points = {corner1, corner2};
}

std::vector<PainterCall> RecordingPainter::Only(K kind) const {
    std::vector<PainterCall> out;
    for (const PainterCall& call : m_calls)
        if (call.kind == kind) out.push_back(call);
    return out;
}

void RecordingCanvas::Reserve(int32_t width, int32_t height) {
    // The size only grows, each side on its own, while the entry keeps what was asked: on a 100 by
    // 50 canvas, Reserve(80, 70) gives 100 by 70 and records 80, 70.
    m_width = std::max(m_width, width);
    m_height = std::max(m_height, height);
    m_calls.push_back({CanvasCall::Kind::Reserve, {width, height}});
}

void RecordingCanvas::FillBitmap(uint32_t colour) {
    m_calls.push_back({CanvasCall::Kind::Fill, {colour}});
}

void RecordingCanvas::CopyBitmapToWindow(int32_t x, int32_t y, int32_t width, int32_t height,
                                         int32_t sourceX, int32_t sourceY) {
    m_calls.push_back({CanvasCall::Kind::Copy, {x, y, width, height, sourceX, sourceY}});
}

void RecordingCanvas::Clear() {
    // The reserved size and the painters' fonts stay; only the recorded calls go.
    m_calls.clear();
    m_window.Clear();
    m_bitmap.Clear();
}
