#pragma once
// Counting what a drawing window shows.

#include <QImage>
#include <QRect>

#include <algorithm>

#include "cad/CadView.h"
#include "cad/CadViewWidget.h"
#include "plan/GraphicText.h"

// Pixels of the image that are not the background colour.
inline int InkPixels(const QImage& image, QRgb background) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != (background & 0xffffff)) ++count;
    return count;
}

// Pixels of the image in exactly that colour.
inline int PixelsOfColour(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) ++count;
    return count;
}

// The window's pixels inside the text's box (its bounding rectangle).
inline QImage WindowImageInTextBox(CadViewWidget& widget, const GraphicText& text) {
    CCadView& view = widget.View();
    double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
    for (const WorldPoint& corner : text.GetBox()) {
        PainterPoint p;
        view.WorldToScreen(corner.x, corner.y, p);
        double dx = 0, dy = 0;
        view.GetMapping().ToDevice(p.x, p.y, dx, dy);
        left = std::min(left, dx);
        right = std::max(right, dx);
        top = std::min(top, dy);
        bottom = std::max(bottom, dy);
    }
    const QRect box{QPoint{int(left), int(top)}, QPoint{int(right), int(bottom)}};
    return widget.WindowImage().copy(box);
}
