#pragma once
// The drawing window's two surfaces, in device pixels: the window itself
// and the off-screen bitmap that repaints it. Each has a painter of its
// own (pen, brush, raster operation, logical mapping); the view draws
// every primitive on both. The Qt form draws into two images
// (platform/qt/QtPainter.h); a recording form serves the tests
// (platform/RecordingPainter.h).

#include <cstdint>
#include <vector>

#include "platform/Painter.h"

// A picture in 32-bit pixels 0xAARRGGBB, rows from the top.
struct CanvasPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual Painter& WindowPainter() = 0;
    virtual Painter& BitmapPainter() = 0;

    // Width and height of both surfaces.
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // Grows both surfaces to at least width x height; never shrinks them.
    // What they show is kept.
    virtual void Reserve(int32_t width, int32_t height) = 0;
    // The whole bitmap in one colour (0x00BBGGRR), whatever its painter's
    // mapping and raster operation.
    virtual void FillBitmap(uint32_t colour) = 0;
    // Both surfaces brought up to date with everything drawn on them: a
    // surface may gather figures and set them later, at the latest when
    // its picture is read or something else is drawn on it.
    virtual void Flush() {}
    // The bitmap's pixels from (sourceX, sourceY) onto the window at
    // (x, y), width x height of them, copied as they are.
    virtual void CopyBitmapToWindow(int32_t x, int32_t y, int32_t width, int32_t height,
                                    int32_t sourceX, int32_t sourceY) = 0;
    // The picture stretched over the device rectangle (left, top, width,
    // height) on both surfaces, copied as it is.
    virtual void DrawPicture(const CanvasPicture& picture, int32_t left, int32_t top, int32_t width,
                             int32_t height) {
        (void)picture, (void)left, (void)top, (void)width, (void)height;
    }
};
