/*
 * Forwards drawing calls to the page's painter, shifting positions on the way and passing colours,
 * lengths, styles and flags as they come. Single points and lists go through the two Moved
 * overloads, which add the origin last set and rely on Add to stay in range. FillNamedPath keeps
 * its base version, which ends in FillPath here, so named outlines are shifted too.
 */
#pragma once
// A printed page whose window origin is moved: every point handed on is
// shifted by the origin, in dots, so that the printed window's lower-left
// corner lies that far right of and above the page's (the plotting
// origins of the sheet formats). Owns the page's painter.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Painter.h"

class OriginPainter : public Painter {
public:
    // The page must not be null: the calls below dereference it unchecked.
    explicit OriginPainter(std::unique_ptr<Painter> page) : m_page(std::move(page)) {}

    void SetOrigin(PainterPoint dots) { m_origin = dots; }
    PainterPoint GetOrigin() const { return m_origin; }
    // Drawing through this reference bypasses the shift.
    Painter& Page() { return *m_page; }

    void SetPen(uint32_t colour, int32_t width, PainterPenStyle style) override {
        m_page->SetPen(colour, width, style);
    }
    void SetSolidBrush(uint32_t colour) override { m_page->SetSolidBrush(colour); }
    void SetHollowBrush() override { m_page->SetHollowBrush(); }
    void DrawLine(PainterPoint from, PainterPoint to) override {
        m_page->DrawLine(Moved(from), Moved(to));
    }
    void DrawPolyline(std::span<const PainterPoint> points) override {
        m_page->DrawPolyline(Moved(points));
    }
    void DrawRectangle(PainterPoint corner1, PainterPoint corner2) override {
        m_page->DrawRectangle(Moved(corner1), Moved(corner2));
    }
    void DrawCircle(PainterPoint centre, int32_t radius) override {
        m_page->DrawCircle(Moved(centre), radius);
    }
    void DrawPolygon(std::span<const PainterPoint> points) override {
        m_page->DrawPolygon(Moved(points));
    }
    void FillPath(std::span<const PainterPoint> points, std::span<const uint8_t> types,
                  uint32_t colour) override {
        m_page->FillPath(Moved(points), types, colour);
    }
    void SetFont(const PainterFont& font) override { m_page->SetFont(font); }
    void SetTextAlign(int32_t flags) override { m_page->SetTextAlign(flags); }
    void SetTextColour(uint32_t colour) override { m_page->SetTextColour(colour); }
    void DrawText(PainterPoint at, const std::string& text) override {
        m_page->DrawText(Moved(at), text);
    }
    void MeasureText(const std::string& text, int32_t& width, int32_t& height) override {
        m_page->MeasureText(text, width, height);
    }
    void DrawArc(PainterPoint corner1, PainterPoint corner2, PainterPoint start,
                 PainterPoint end) override {
        // Start and end move with the box, since they fix rays from its centre; moving the box
        // alone would turn the arc's ends.
        m_page->DrawArc(Moved(corner1), Moved(corner2), Moved(start), Moved(end));
    }
    void DrawEllipse(PainterPoint corner1, PainterPoint corner2) override {
        m_page->DrawEllipse(Moved(corner1), Moved(corner2));
    }

private:
    // Points far off the page are held to the 32-bit range.
    static int32_t Add(int32_t a, int32_t b) {
        // Summed in 64 bits, because a 32-bit sum could overflow before the clamp: 2147483000 +
        // 1000 gives 2147484000, held to 2147483647.
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
    }
    PainterPoint Moved(PainterPoint p) const { return {Add(p.x, m_origin.x), Add(p.y, m_origin.y)}; }
    std::span<const PainterPoint> Moved(std::span<const PainterPoint> points) {
        // With a zero origin the caller's own points pass on uncopied.
        if (m_origin == PainterPoint{}) return points;
        // The span returned views m_scratch, so it holds only until the next list is moved;
        // reusing the buffer spares an allocation per call.
        m_scratch.assign(points.begin(), points.end());
        for (PainterPoint& p : m_scratch) p = Moved(p);
        return m_scratch;
    }

    std::unique_ptr<Painter> m_page;
    PainterPoint m_origin;
    std::vector<PainterPoint> m_scratch;
};
