#pragma once
// A white picture of a piece of the world for drawings painted by the window
// tests: world units to pixels at a fixed scale, y up, antialiased.

#include <QImage>
#include <QPainter>
#include <QPointF>

class WorldPicture {
public:
    // The world from (0, 0) to (width, top), `scale` pixels a unit.
    WorldPicture(double width, double top, double scale)
        : m_top(top),
          m_scale(scale),
          m_image(static_cast<int>(width * scale), static_cast<int>(top * scale),
                  QImage::Format_RGB32) {
        m_image.fill(Qt::white);
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing);
    }

    QPointF ToPixel(double x, double y) const { return {x * m_scale, (m_top - y) * m_scale}; }
    QPainter& Painter() { return m_painter; }
    // Ends the painting; the picture is complete afterwards.
    QImage& Finish() {
        if (m_painter.isActive()) m_painter.end();
        return m_image;
    }

private:
    double m_top;
    double m_scale;
    QImage m_image;
    QPainter m_painter;
};
