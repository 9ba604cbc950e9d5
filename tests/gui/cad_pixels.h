#pragma once
// Counting what a drawing window shows.

#include <QImage>

// Pixels of the image that are not the background colour.
inline int InkPixels(const QImage& image, QRgb background) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != (background & 0xffffff)) ++count;
    return count;
}
