#pragma once
// The printing painter done with Qt: draws on whatever the QPainter is
// open on (a QPdfWriter page or a QImage). Dots of 0.1 mm become device
// pixels by the device's resolution, y is flipped so that it grows up from
// the page's lower edge, and an origin offset in dots places the printed
// window on the page. Texts are converted from Windows-1252 here.

#include <QFont>
#include <QPainter>

#include "platform/Painter.h"

class QtPainter : public Painter {
public:
    // `dotsOrigin` is where the printed window's lower-left corner lies, in
    // dots from the page's lower-left corner.
    QtPainter(QPainter& painter, double dotsPerInch, PainterPoint dotsOrigin = {});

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

    static QColor ToQColor(uint32_t colorref);
    // Device pixels per dot of 0.1 mm.
    double PixelsPerDot() const { return m_scale; }

private:
    QPointF Map(PainterPoint p) const;

    QPainter& m_painter;
    double m_scale;
    PainterPoint m_origin;
    double m_pageHeight;
    QFont m_font;
    PainterFont m_fontSpec;
    int32_t m_align = 0;
    QColor m_textColour = Qt::black;
};
