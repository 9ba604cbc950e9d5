#pragma once
// The painters done with Qt.
//
// QtPainter draws on whatever the QPainter is open on (a QPdfWriter page or
// a QImage). Printing: dots of 0.1 mm become device pixels by the device's
// resolution, y is flipped so that it grows up from the page's lower edge,
// and an origin offset in dots places the printed window on the page. Once
// given a logical mapping (the drawing window) it maps by that instead, and
// pen widths are logical units, one unit or less drawing one pixel as a
// Windows pen does. Texts are converted from Windows-1252 here.
//
// QtCanvas is the drawing window's pair of surfaces: window and off-screen
// bitmap as two images, drawn without antialiasing so that the raster
// operations act on whole pixels (an inverting figure drawn twice leaves
// every pixel as it was).

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/Canvas.h"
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
    void FillNamedPath(std::string_view name, const OutlineSource& outline, uint32_t colour) override;
    // FillNamedPath, giving the device pixels the pen may have set as
    // DeviceBounds gives them for the outline's points (empty when nothing
    // was filled), whether the points were asked for or not.
    QRect FillNamed(std::string_view name, const OutlineSource& outline, uint32_t colour);
    void SetFont(const PainterFont& font) override;
    void SetTextAlign(int32_t flags) override;
    void SetTextColour(uint32_t colour) override;
    void DrawText(PainterPoint at, const std::string& text) override;
    void MeasureText(const std::string& text, int32_t& width, int32_t& height) override;
    void SetLogicalMapping(const LogicalMapping& mapping) override;
    // R2_NOT inverts, R2_MASKPEN ANDs pen and destination, R2_MERGENOTPEN
    // ORs the inverted pen with it, R2_BLACK draws black and R2_NOP nothing.
    void SetRasterOp(RasterOp op) override;
    void DrawArc(PainterPoint corner1, PainterPoint corner2, PainterPoint start,
                 PainterPoint end) override;
    void DrawEllipse(PainterPoint corner1, PainterPoint corner2) override;

    // Thin solid lines of the drawing window go straight into the image
    // the painter is open on. They are gathered and set band by band of
    // the image (a redraw's long lines cross it many times over, and
    // walking each across the whole image missed the cache at every
    // pixel); each pixel is set by the same lines in the same order, so
    // the picture is the same. Every other drawing, and Flush, sets the
    // gathered lines first.
    void DrawDirectImage(QImage& image);
    // Sets the gathered lines in the image.
    void Flush();
    // Pixels x0..x1 of row y of the image.
    struct OutlineSpan {
        int32_t y, x0, x1;
    };
    ~QtPainter() override;

    static QColor ToQColor(uint32_t colorref);
    // The device pixels the pen may set drawing through `points`.
    QRect DeviceBounds(std::span<const PainterPoint> points) const;
    // Device pixels per dot of 0.1 mm.
    double PixelsPerDot() const { return m_scale; }

private:
    QPointF Map(PainterPoint p) const;
    void ApplyPen();
    // Gives the painter the pen before it draws with it.
    void UsePen();
    void ApplyBrush();
    // False while the raster operation draws nothing.
    bool Draws() const { return m_rop != RasterOp::Nop; }
    bool DrawsDirect() const;
    void DirectSegment(QPointF from, QPointF to);
    // A thin line gathered for the image: its end pixels, colour and
    // raster operation.
    // A figure's pixels in one colour are gathered as well: then y0..y1
    // are its rows and its spans are x1 spans of m_figureSpans from x0.
    struct DirectLine {
        int32_t x0, y0, x1, y1;
        QRgb colour;
        RasterOp rop;
        bool figure = false;
    };
    // The image's pixels, a row's worth of them and its width.
    struct DirectTarget {
        QRgb* pixels;
        qsizetype row;
        int32_t width;
    };
    static void WalkDirect(const DirectTarget& target, const DirectLine& line, int32_t top, int32_t bottom);
    // `pixels`: about how many the lines set.
    static void SetDirectLines(const DirectTarget& target, int32_t height, std::span<const DirectLine> lines,
                               std::span<const OutlineSpan> figureSpans, long long pixels);
    // The image's bands: rows each, how many, and the threads to share
    // them (1: the caller alone).
    struct BandPlan {
        int32_t rows, bands;
        int threads;
    };
    static BandPlan PlanBands(const DirectTarget& target, int32_t height, size_t lines, long long pixels);
    static constexpr long long kSharedPixels = 1 << 20;
    static void SetBand(const DirectTarget& target, int32_t height, int32_t rows, int band,
                        std::span<const DirectLine> lines, std::span<const OutlineSpan> figureSpans);
    DirectTarget Target() const;
    // Lines gathered are handed to helper threads every so many, when
    // they set pixels enough.
    static constexpr size_t kHandOffLines = 4096;
    struct BandJob;
    void HandOff();
    // Waits for the lines handed off to be set.
    void FinishJob();
    static void SetFigureRows(const DirectTarget& target, const DirectLine& figure,
                              std::span<const OutlineSpan> figureSpans, int32_t top, int32_t bottom);
    // A small figure in the pen's and brush's colours over whatever is
    // there is drawn by the painter on a scratch image of the same size and
    // gathered as the pixels it set, so that the thin lines about it need
    // not be set first. False: it must be drawn on the image itself.
    bool GatherFigure(const QRectF& bounds, const std::function<void(QPainter&)>& draw);
    // The spans in one colour on the image, over whatever is there.
    void SetSpans(std::span<const OutlineSpan> spans, QRgb colour);
    // The drawing window's image as it is: no clipping, transform or
    // antialiasing, drawn over what is there.
    bool PlainImage() const;
    // Whether named outlines go onto the window's image as kept spans.
    bool KeepsFills() const;
    // The points in device pixels.
    void MapAll(std::span<const PainterPoint> points, std::vector<QPointF>& out) const;
    // The outline of device points, odd-even.
    static QPainterPath OutlinePath(std::span<const QPointF> device, std::span<const uint8_t> types);
    // The spans the outline fills on the image (a pen of one dot round
    // it); `pointsRect` gets PointsRect of the points.
    std::vector<OutlineSpan> FilledSpans(std::span<const PainterPoint> points, std::span<const uint8_t> types,
                                         QRect& pointsRect) const;
    // The device rectangle the points span, and that widened by the pen.
    QRect PointsRect(std::span<const PainterPoint> points) const;
    QRect PenBounds(const QRect& points) const;

    QPainter& m_painter;
    double m_scale;
    PainterPoint m_origin;
    double m_pageHeight;
    QFont m_font;
    PainterFont m_fontSpec;
    int32_t m_align = 0;
    QColor m_textColour = Qt::black;
    std::optional<LogicalMapping> m_mapping;
    double m_scaleX = 1.0;  // device pixels per logical unit, signed
    double m_scaleY = 1.0;
    double m_originX = 0.0;
    double m_originY = 0.0;
    RasterOp m_rop = RasterOp::CopyPen;
    uint32_t m_penColour = 0;
    int32_t m_penWidth = 0;
    PainterPenStyle m_penStyle = PainterPenStyle::Solid;
    std::optional<uint32_t> m_brushColour;  // none: hollow
    // A QPen's worth: what the painter is to draw with, and what it has.
    struct PenSetting {
        QRgb colour;
        double width;  // pixels, 0 when cosmetic
        bool cosmetic;
        Qt::PenStyle style;
        friend bool operator==(const PenSetting&, const PenSetting&) = default;
    };
    std::optional<PenSetting> m_wantedPen;
    std::optional<PenSetting> m_painterPen;
    QImage* m_direct = nullptr;
    bool m_directPen = false;
    QRgb m_directColour = 0;
    uchar* m_directBits = nullptr;
    qsizetype m_directStride = 0;
    int m_directWidth = 0;  // the bounds, read once per line
    int m_directHeight = 0;
    std::vector<DirectLine> m_gathered;
    std::vector<OutlineSpan> m_figureSpans;
    long long m_gatheredPixels = 0;  // about how many they set
    std::unique_ptr<BandJob> m_job;
};

class QtCanvas : public Canvas {
public:
    // Both surfaces width x height, black.
    QtCanvas(int32_t width, int32_t height);
    ~QtCanvas() override;

    Painter& WindowPainter() override;
    Painter& BitmapPainter() override;
    int32_t Width() const override { return m_width; }
    int32_t Height() const override { return m_height; }
    void Reserve(int32_t width, int32_t height) override;
    void FillBitmap(uint32_t colour) override;
    void Flush() override;
    void CopyBitmapToWindow(int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceX,
                            int32_t sourceY) override;
    void DrawPicture(const CanvasPicture& picture, int32_t left, int32_t top, int32_t width,
                     int32_t height) override;

    // Forgets the pixels of filled outlines kept for the next redraw.
    static void ForgetFilledOutlines();

    // The surfaces as they are now (the window brought up to date first).
    const QImage& WindowImage();
    const QImage& BitmapImage();

    // Told once when the window's picture first changes after the changed
    // part was last taken, so that the window repaints once per turn of
    // the event loop, and only what changed.
    void SetDirtyNotice(std::function<void()> notice) { m_dirtyNotice = std::move(notice); }
    // The part of the window changed since the last call (empty: none).
    QRect TakeDirty();

private:
    class Surface;
    // The window is a copy of the bitmap, not drawn itself, while the two
    // have had the same output since the last full copy; it is made real
    // the moment they differ.
    void MakeWindowReal();
    // Whether the two surfaces would draw the same output alike; worked
    // out again only after a setting changed.
    bool StatesAlike();
    void Open();
    void Close();
    void MarkDirty(const QRect& area);

    int32_t m_width = 0;
    int32_t m_height = 0;
    QImage m_windowImage;
    QImage m_bitmapImage;
    std::unique_ptr<Surface> m_window;
    std::unique_ptr<Surface> m_bitmap;
    bool m_windowIsCopy = true;
    QRect m_dirty;
    QRect m_client;  // of the last whole copy of the bitmap
    std::function<void()> m_dirtyNotice;
    bool m_statesKnown = false;
    bool m_statesAlike = false;
    friend class Surface;
};
