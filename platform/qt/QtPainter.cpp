#include "platform/qt/QtPainter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtText.h"

namespace {

constexpr double kDotsPerInch = 254.0;  // a dot is 0.1 mm

QPolygonF ToPolygon(std::span<const PainterPoint> points, auto map) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const PainterPoint& p : points) polygon << map(p);
    return polygon;
}

}  // namespace

QtPainter::QtPainter(QPainter& painter, double dotsPerInch, PainterPoint dotsOrigin)
    : m_painter(painter),
      m_scale(dotsPerInch / kDotsPerInch),
      m_origin(dotsOrigin),
      m_pageHeight(painter.device() ? painter.device()->height() : 0) {
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setBrush(Qt::NoBrush);
    SetFont(m_fontSpec);
}

QColor QtPainter::ToQColor(uint32_t c) {
    return QColor(static_cast<int>(c & 0xff), static_cast<int>((c >> 8) & 0xff),
                  static_cast<int>((c >> 16) & 0xff));
}

QPointF QtPainter::Map(PainterPoint p) const {
    return {(p.x + m_origin.x) * m_scale, m_pageHeight - (p.y + m_origin.y) * m_scale};
}

void QtPainter::SetPen(uint32_t colour, int32_t width, PainterPenStyle style) {
    QPen pen(ToQColor(colour));
    if (width <= 0)
        pen.setCosmetic(true);
    else
        pen.setWidthF(width * m_scale);
    switch (style) {
    case PainterPenStyle::Solid: pen.setStyle(Qt::SolidLine); break;
    case PainterPenStyle::Dotted: pen.setStyle(Qt::DotLine); break;
    case PainterPenStyle::DashDot: pen.setStyle(Qt::DashDotLine); break;
    case PainterPenStyle::DashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    }
    m_painter.setPen(pen);
}

void QtPainter::SetSolidBrush(uint32_t colour) { m_painter.setBrush(ToQColor(colour)); }

void QtPainter::SetHollowBrush() { m_painter.setBrush(Qt::NoBrush); }

void QtPainter::DrawLine(PainterPoint from, PainterPoint to) {
    m_painter.drawLine(Map(from), Map(to));
}

void QtPainter::DrawPolyline(std::span<const PainterPoint> points) {
    m_painter.drawPolyline(ToPolygon(points, [this](PainterPoint p) { return Map(p); }));
}

void QtPainter::DrawRectangle(PainterPoint corner1, PainterPoint corner2) {
    m_painter.drawRect(QRectF(Map(corner1), Map(corner2)).normalized());
}

void QtPainter::DrawCircle(PainterPoint centre, int32_t radius) {
    m_painter.drawEllipse(Map(centre), radius * m_scale, radius * m_scale);
}

void QtPainter::DrawPolygon(std::span<const PainterPoint> points) {
    m_painter.drawPolygon(ToPolygon(points, [this](PainterPoint p) { return Map(p); }));
}

void QtPainter::FillPath(std::span<const PainterPoint> points, std::span<const uint8_t> types,
                         uint32_t colour) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    const size_t count = std::min(points.size(), types.size());
    for (size_t i = 0; i < count; ++i) {
        switch (types[i]) {
        case kPathMoveTo:
            path.closeSubpath();
            path.moveTo(Map(points[i]));
            break;
        case kPathLineTo:
        case kPathLineToClose: path.lineTo(Map(points[i])); break;
        case kPathBezierTo:
        case kPathBezierToClose:
            if (i + 2 >= count) break;
            path.cubicTo(Map(points[i]), Map(points[i + 1]), Map(points[i + 2]));
            i += 2;
            break;
        default: break;
        }
    }
    path.closeSubpath();
    const QPen pen = m_painter.pen();
    const QBrush brush = m_painter.brush();
    QPen outline(ToQColor(colour));
    outline.setWidthF(m_scale);
    m_painter.setPen(outline);
    m_painter.setBrush(ToQColor(colour));
    m_painter.drawPath(path);
    m_painter.setPen(pen);
    m_painter.setBrush(brush);
}

void QtPainter::SetFont(const PainterFont& font) {
    m_fontSpec = font;
    // fontconfig finds the metric twins of the Windows faces.
    m_font = QFont(QString::fromLatin1(font.face.data(), static_cast<qsizetype>(font.face.size())));
    // Held to a sane range: a damaged text size must not overflow.
    constexpr double kMaxPixels = 100000.0;
    m_font.setPixelSize(
        static_cast<int>(std::clamp(std::round(font.height * m_scale), 1.0, kMaxPixels)));
    m_font.setWeight(font.weight >= 600 ? QFont::Bold : QFont::Normal);
}

void QtPainter::SetTextAlign(int32_t flags) { m_align = flags; }

void QtPainter::SetTextColour(uint32_t colour) { m_textColour = ToQColor(colour); }

void QtPainter::DrawText(PainterPoint at, const std::string& text) {
    const QString line = ToQString(text);
    const QFontMetricsF metrics(m_font, m_painter.device());
    const double width = metrics.horizontalAdvance(line);
    double dx = 0.0;
    if ((m_align & kPainterAlignCentre) == kPainterAlignCentre)
        dx = -width / 2.0;
    else if (m_align & kPainterAlignRight)
        dx = -width;
    const double dy = (m_align & kPainterAlignBottom) ? -metrics.descent() : metrics.ascent();
    m_painter.save();
    m_painter.translate(Map(at));
    m_painter.rotate(-m_fontSpec.escapement / 10.0);  // counter-clockwise on paper
    m_painter.setFont(m_font);
    m_painter.setPen(m_textColour);
    m_painter.drawText(QPointF(dx, dy), line);
    m_painter.restore();
}

void QtPainter::MeasureText(const std::string& text, int32_t& width, int32_t& height) {
    const QFontMetricsF metrics(m_font, m_painter.device());
    width = static_cast<int32_t>(metrics.horizontalAdvance(ToQString(text)) / m_scale);
    height = static_cast<int32_t>(metrics.height() / m_scale);
}
