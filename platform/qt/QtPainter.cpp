#include "platform/qt/QtPainter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <cmath>

#include "platform/BandPool.h"
#include "platform/LineWalk.h"
#include "platform/qt/QtText.h"

namespace {

constexpr double kDotsPerInch = 254.0;  // a dot is 0.1 mm

// Most figures are short: a stroke of a pattern, a mark symbol.
using PointBuffer = QVarLengthArray<QPointF, 16>;

PointBuffer ToPoints(std::span<const PainterPoint> points, auto map) {
    PointBuffer out;
    out.reserve(static_cast<qsizetype>(points.size()));
    for (const PainterPoint& p : points) out.append(map(p));
    return out;
}

// A text anchored farther off the device than its characters can reach
// (two em each and two more, at any angle) paints nothing: it is skipped
// before shaping, as a plan's page shows a part of a district's labels.
// Only on an untransformed painter, where the anchor is in device pixels.
bool TextFarOffDevice(const QPainter& painter, const QFont& font, QPointF anchor,
                      size_t characters) {
    const QPaintDevice* device = painter.device();
    if (!device || !painter.combinedTransform().isIdentity() || font.pixelSize() <= 0)
        return false;
    const double reach = (static_cast<double>(characters) + 2.0) * 2.0 * font.pixelSize();
    return anchor.x() < -reach || anchor.y() < -reach || anchor.x() > device->width() + reach ||
           anchor.y() > device->height() + reach;
}

// Whether strokes within the box (device pixels) cannot reach the device of
// an untransformed painter; the pen's reach is the caller's.
bool BoxOffDevice(const QPainter& painter, const QRectF& box) {
    const QPaintDevice* device = painter.device();
    if (!device || !painter.combinedTransform().isIdentity()) return false;
    return box.right() < 0.0 || box.bottom() < 0.0 || box.left() > device->width() ||
           box.top() > device->height();
}

// The device pixels of points (`at` gives each mapped) as an aligned
// rectangle; far off the image they are clamped, the part that can show
// being the image's.
template <class At>
QRect AlignedBounds(size_t count, At at) {
    const QPointF first = at(0);
    double left = first.x(), right = first.x(), top = first.y(), bottom = first.y();
    for (size_t i = 0; i < count; ++i) {
        const QPointF p = at(i);
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    constexpr double kReach = 1 << 24;
    const QRectF bounds(QPointF(std::clamp(left, -kReach, kReach), std::clamp(top, -kReach, kReach)),
                        QPointF(std::clamp(right, -kReach, kReach), std::clamp(bottom, -kReach, kReach)));
    return bounds.toAlignedRect();
}

}  // namespace

// Lines handed to the helpers to set while the painter gathers more.
struct QtPainter::BandJob {
    std::vector<DirectLine> lines;
    std::vector<OutlineSpan> spans;
    std::function<void(int)> work;
    bool running = false;
};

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
    if (m_mapping) return {(p.x - m_originX) * m_scaleX, (p.y - m_originY) * m_scaleY};
    return {(p.x + m_origin.x) * m_scale, m_pageHeight - (p.y + m_origin.y) * m_scale};
}

QRect QtPainter::DeviceBounds(std::span<const PainterPoint> points) const {
    if (points.empty()) return {};
    return PenBounds(PointsRect(points));
}

QRect QtPainter::PointsRect(std::span<const PainterPoint> points) const {
    return AlignedBounds(points.size(), [&](size_t i) { return Map(points[i]); });
}

QRect QtPainter::PenBounds(const QRect& points) const {
    // The pen's width and a pixel of rounding either side.
    const double scale = m_mapping ? std::max(std::abs(m_scaleX), std::abs(m_scaleY)) : m_scale;
    const int pad = static_cast<int>(std::ceil(m_penWidth * scale / 2.0)) + 2;
    return points.adjusted(-pad, -pad, pad, pad);
}

void QtPainter::SetPen(uint32_t colour, int32_t width, PainterPenStyle style) {
    m_penColour = colour;
    m_penWidth = width;
    m_penStyle = style;
    ApplyPen();
}

void QtPainter::ApplyPen() {
    const double pixels = m_penWidth * (m_mapping ? m_mapping->Scale() : m_scale);
    // A Windows pen of one pixel or less draws one pixel, and only such a
    // pen dashes on the screen.
    const bool thin = m_mapping ? pixels <= 1.0 : m_penWidth <= 0;
    Qt::PenStyle style = Qt::SolidLine;
    if (thin || !m_mapping) {
        switch (m_penStyle) {
        case PainterPenStyle::Solid: style = Qt::SolidLine; break;
        case PainterPenStyle::Dotted: style = Qt::DotLine; break;
        case PainterPenStyle::DashDot: style = Qt::DashDotLine; break;
        case PainterPenStyle::DashDotDot: style = Qt::DashDotDotLine; break;
        case PainterPenStyle::Dashed: style = Qt::DashLine; break;
        }
    }
    m_wantedPen = PenSetting{ToQColor(m_rop == RasterOp::Black ? 0 : m_penColour).rgb(), thin ? 0.0 : pixels, thin, style};
    // A thin solid pen on an image is drawn pixel by pixel: far cheaper
    // per line than the painter, and exact for every raster operation.
    m_directPen = m_direct && m_mapping && thin && style == Qt::SolidLine;
    if (m_directPen) m_directColour = m_wantedPen->colour;
    if (m_direct) {
        // The image moved or about to be copied: the helpers finish with
        // it first.
        if (m_job && m_job->running && (!m_direct->isDetached() || m_direct->constBits() != m_directBits))
            FinishJob();
        m_directBits = m_direct->bits();
        m_directStride = m_direct->bytesPerLine();
        m_directWidth = m_direct->width();
        m_directHeight = m_direct->height();
    } else {
        // Printing: the pen is the painter's at once, as always.
        m_painterPen.reset();
        UsePen();
    }
}

// The drawing window's features each set their pen, and most draw pixel
// by pixel: the painter is given the pen only when it draws with it, and
// only when it differs from the one it has.
void QtPainter::UsePen() {
    if (!m_wantedPen || m_painterPen == m_wantedPen) return;
    QPen pen{QColor(m_wantedPen->colour)};
    if (m_wantedPen->cosmetic)
        pen.setCosmetic(true);
    else
        pen.setWidthF(m_wantedPen->width);
    pen.setStyle(m_wantedPen->style);
    m_painter.setPen(pen);
    m_painterPen = m_wantedPen;
}

void QtPainter::ApplyBrush() {
    if (m_brushColour)
        m_painter.setBrush(ToQColor(m_rop == RasterOp::Black ? 0 : *m_brushColour));
    else
        m_painter.setBrush(Qt::NoBrush);
}

void QtPainter::SetSolidBrush(uint32_t colour) {
    m_brushColour = colour;
    ApplyBrush();
}

void QtPainter::SetHollowBrush() {
    m_brushColour.reset();
    ApplyBrush();
}

void QtPainter::SetLogicalMapping(const LogicalMapping& mapping) {
    m_mapping = mapping;
    // Worked out once: every point goes through them.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    mapping.ToDevice(mapping.windowOrgX, mapping.windowOrgY, x0, y0);
    mapping.ToDevice(mapping.windowOrgX + 1.0, mapping.windowOrgY + 1.0, x1, y1);
    m_scaleX = x1 - x0;
    m_scaleY = y1 - y0;
    m_originX = mapping.windowOrgX;
    m_originY = mapping.windowOrgY;
    ApplyPen();
    SetFont(m_fontSpec);
}

void QtPainter::SetRasterOp(RasterOp op) {
    m_rop = op;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (op) {
    case RasterOp::CopyPen:
    case RasterOp::Black:
    case RasterOp::Nop: break;
    case RasterOp::Not: mode = QPainter::RasterOp_NotDestination; break;
    case RasterOp::MergeNotPen: mode = QPainter::RasterOp_NotSourceOrDestination; break;
    case RasterOp::MaskPen: mode = QPainter::RasterOp_SourceAndDestination; break;
    }
    m_painter.setCompositionMode(mode);
    ApplyPen();
    ApplyBrush();
}

void QtPainter::DrawDirectImage(QImage& image) {
    Flush();
    m_direct = &image;
    ApplyPen();
}

bool QtPainter::DrawsDirect() const {
    return m_direct && m_mapping && m_directPen && m_rop != RasterOp::Nop;
}

// From one device point to the other, the last pixel left out as Windows
// leaves it (a polyline's joints are set once).
void QtPainter::DirectSegment(QPointF from, QPointF to) {
    const auto x0 = static_cast<long long>(std::floor(from.x()));
    const auto y0 = static_cast<long long>(std::floor(from.y()));
    const auto x1 = static_cast<long long>(std::floor(to.x()));
    const auto y1 = static_cast<long long>(std::floor(to.y()));
    // Points far off the image are clipped by the view first; what is
    // left is walked pixel by pixel, held to the image's reach.
    constexpr long long kReach = 1 << 20;
    if (std::llabs(x0) > kReach || std::llabs(y0) > kReach || std::llabs(x1) > kReach ||
        std::llabs(y1) > kReach) {
        Flush();
        UsePen();
        m_painter.drawLine(from, to);
        return;
    }
    // A line wholly beside the image sets nothing.
    if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= m_directWidth && x1 >= m_directWidth) ||
        (y0 >= m_directHeight && y1 >= m_directHeight))
        return;
    m_gathered.push_back({static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1),
                          static_cast<int32_t>(y1), m_directColour, m_rop});
    m_gatheredPixels += std::min<long long>(std::max(std::llabs(x1 - x0), std::llabs(y1 - y0)),
                                            m_directWidth + m_directHeight);
    if (m_gathered.size() >= kHandOffLines) HandOff();
}

// Only the part of the line on rows top..bottom of the image is walked,
// each pixel set by the raster operation as a Windows pen sets it. The walk
// is LineWalk's, stepped by offsets into the image: in fixed point where
// the run allows (no branch a pixel), else step by step.
void QtPainter::WalkDirect(const DirectTarget& target, const DirectLine& line, int32_t top, int32_t bottom) {
    const LineWalk walk(line.x0, line.y0, line.x1, line.y1);
    const LineWalk::Run run = walk.RunIn(0, top, target.width - 1, bottom);
    if (run.count <= 0) return;
    QRgb* const pixels = target.pixels;
    const qsizetype row = target.row;
    const qsizetype stepX = walk.StepX();
    const qsizetype stepY = walk.StepY() * row;
    const qsizetype first = static_cast<qsizetype>(run.y) * row + static_cast<qsizetype>(run.x);
    // A short run is stepped through: the fixed step's divisions would
    // cost more than they save.
    constexpr long long kFixedFrom = 48;
    const LineWalk::FixedRun fixed = run.count >= kFixedFrom ? walk.Fixed(run) : LineWalk::FixedRun{};
    const long long dx = walk.Dx(), dy = walk.Dy();
    const QRgb pen = line.colour;
    auto walkWith = [&](auto raster) {
        if (fixed.count > 0) {
            const qsizetype major = fixed.xMajor ? stepX : stepY;
            const qsizetype minor = fixed.xMajor ? stepY : stepX;
            const unsigned long long inc = fixed.inc;
            unsigned long long acc = fixed.acc;
            qsizetype at = first;
            for (long long k = 0; k < fixed.count; ++k) {
                QRgb& pixel = pixels[at + static_cast<qsizetype>(acc >> LineWalk::kFraction) * minor];
                pixel = raster(pixel);
                at += major;
                acc += inc;
            }
            return;
        }
        qsizetype at = first;
        long long error = run.error;
        for (long long k = 0; k < run.count; ++k) {
            pixels[at] = raster(pixels[at]);
            const long long twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                at += stepX;
            }
            if (twice <= dx) {
                error += dx;
                at += stepY;
            }
        }
    };
    switch (line.rop) {
    case RasterOp::CopyPen: walkWith([pen](QRgb) { return pen; }); break;
    case RasterOp::Black: walkWith([](QRgb) { return QRgb{0xff000000u}; }); break;
    case RasterOp::Not: walkWith([](QRgb pixel) { return ~pixel | 0xff000000u; }); break;
    case RasterOp::MergeNotPen: walkWith([pen](QRgb pixel) { return ~pen | pixel | 0xff000000u; }); break;
    case RasterOp::MaskPen: walkWith([pen](QRgb pixel) { return (pen & pixel) | 0xff000000u; }); break;
    case RasterOp::Nop: break;
    }
}

// The lines in the image band by band, each band's lines in the order
// drawn. Bands are disjoint, so a large set of lines is shared out over a
// few threads band by band and the picture is the same.
// A gathered figure's spans on rows top..bottom (they run row by row).
void QtPainter::SetFigureRows(const DirectTarget& target, const DirectLine& figure,
                              std::span<const OutlineSpan> figureSpans, int32_t top, int32_t bottom) {
    const QRgb colour = figure.colour;
    for (const OutlineSpan& span : figureSpans.subspan(static_cast<size_t>(figure.x0), static_cast<size_t>(figure.x1))) {
        if (span.y < top) continue;
        if (span.y > bottom) break;
        QRgb* row = target.pixels + static_cast<qsizetype>(span.y) * target.row;
        std::fill(row + span.x0, row + span.x1 + 1, colour);
    }
}

QtPainter::BandPlan QtPainter::PlanBands(const DirectTarget& target, int32_t height, size_t lines,
                                         long long pixels) {
    // Bands of about 512 KB: the rows a band's lines set stay in the
    // cache while they are walked.
    constexpr qsizetype kBandBytes = 512 * 1024;
    const qsizetype rowBytes = std::max<qsizetype>(target.row * static_cast<qsizetype>(sizeof(QRgb)), 1);
    int32_t rows = static_cast<int32_t>(std::max<qsizetype>(8, kBandBytes / rowBytes));
    if (lines < 16 || height <= rows) return {height, 1, 1};
    int32_t bands = (height + rows - 1) / rows;
    // Worth the threads' waking (and their waiting for a turn on a busy
    // machine): a million pixels or so.
    const int threads = pixels >= kSharedPixels ? band_pool::Helpers() + 1 : 1;
    if (threads > 1) {
        // As many bands for each thread.
        bands = (bands + threads - 1) / threads * threads;
        rows = (height + bands - 1) / bands;
        bands = (height + rows - 1) / rows;
    }
    return {rows, bands, threads};
}

void QtPainter::SetBand(const DirectTarget& target, int32_t height, int32_t rows, int band,
                        std::span<const DirectLine> lines, std::span<const OutlineSpan> figureSpans) {
    const int32_t top = band * rows;
    const int32_t bottom = std::min(height, top + rows) - 1;
    for (const DirectLine& line : lines)
        if (std::max(line.y0, line.y1) >= top && std::min(line.y0, line.y1) <= bottom) {
            if (line.figure)
                SetFigureRows(target, line, figureSpans, top, bottom);
            else
                WalkDirect(target, line, top, bottom);
        }
}

void QtPainter::SetDirectLines(const DirectTarget& target, int32_t height, std::span<const DirectLine> lines,
                               std::span<const OutlineSpan> figureSpans, long long pixels) {
    const BandPlan plan = PlanBands(target, height, lines.size(), pixels);
    auto setBand = [&](int b) { SetBand(target, height, plan.rows, b, lines, figureSpans); };
    if (plan.threads > 1)
        band_pool::Run(plan.bands, setBand);
    else
        for (int b = 0; b < plan.bands; ++b) setBand(b);
}

// A redraw gathers its lines far faster than they are set: every few
// thousand (a million pixels or more), those gathered are handed to the
// helpers (the bands of one hand-off in the order drawn, hand-offs one
// after the other), and the painter gathers on meanwhile.
void QtPainter::HandOff() {
    constexpr size_t kMostGathered = 1 << 16;
    if (m_gatheredPixels < kSharedPixels && m_gathered.size() < kMostGathered) return;
    if (m_job && m_job->running) {
        if (!band_pool::Done() && m_gathered.size() < kMostGathered) return;
        FinishJob();
    }
    if (!m_job) m_job = std::make_unique<BandJob>();
    BandJob& job = *m_job;
    std::swap(job.lines, m_gathered);
    std::swap(job.spans, m_figureSpans);
    m_gathered.clear();
    m_figureSpans.clear();
    const long long pixels = std::exchange(m_gatheredPixels, 0);
    const DirectTarget target = Target();
    const int32_t height = m_directHeight;
    const BandPlan plan = PlanBands(target, height, job.lines.size(), pixels);
    job.work = [&job, target, height, rows = plan.rows](int b) {
        SetBand(target, height, rows, b, job.lines, job.spans);
    };
    job.running = plan.threads > 1 && band_pool::Start(plan.bands, job.work);
    if (!job.running) {
        // No helpers, or they are busy: set here and now.
        SetDirectLines(target, height, job.lines, job.spans, pixels);
        job.lines.clear();
        job.spans.clear();
    }
}

void QtPainter::FinishJob() {
    if (!m_job || !m_job->running) return;
    band_pool::Finish();
    m_job->running = false;
    m_job->lines.clear();
    m_job->spans.clear();
}

QtPainter::~QtPainter() { Flush(); }

QtPainter::DirectTarget QtPainter::Target() const {
    return {reinterpret_cast<QRgb*>(m_directBits), m_directStride / static_cast<qsizetype>(sizeof(QRgb)),
            m_directWidth};
}

void QtPainter::SetSpans(std::span<const OutlineSpan> spans, QRgb colour) {
    for (const OutlineSpan& span : spans) {
        auto* row = reinterpret_cast<QRgb*>(m_directBits + span.y * m_directStride);
        std::fill(row + span.x0, row + span.x1 + 1, colour);
    }
}

void QtPainter::Flush() {
    FinishJob();
    if (m_gathered.empty()) return;
    SetDirectLines(Target(), m_directHeight, m_gathered, m_figureSpans, std::exchange(m_gatheredPixels, 0));
    m_gathered.clear();
    m_figureSpans.clear();
}

void QtPainter::DrawLine(PainterPoint from, PainterPoint to) {
    if (!Draws()) return;
    if (DrawsDirect()) {
        DirectSegment(Map(from), Map(to));
        return;
    }
    Flush();
    const QPointF a = Map(from);
    const QPointF b = Map(to);
    if (!m_mapping) {
        const double reach = std::max(1.0, m_penWidth * m_scale) * 2.0 + 2.0;
        const QRectF box = QRectF(a, b).normalized().adjusted(-reach, -reach, reach, reach);
        if (BoxOffDevice(m_painter, box)) return;
    }
    UsePen();
    m_painter.drawLine(a, b);
}

void QtPainter::DrawPolyline(std::span<const PainterPoint> points) {
    if (!Draws()) return;
    if (DrawsDirect()) {
        for (size_t i = 1; i < points.size(); ++i) DirectSegment(Map(points[i - 1]), Map(points[i]));
        return;
    }
    Flush();
    const PointBuffer buffer = ToPoints(points, [this](PainterPoint p) { return Map(p); });
    // A page shows a part of a district: a line wholly off it (its pen's
    // width twice over, and a pixel) paints nothing and is not stroked.
    if (!m_mapping && !buffer.isEmpty()) {
        const double reach = std::max(1.0, m_penWidth * m_scale) * 2.0 + 2.0;
        double left = buffer[0].x(), right = left, top = buffer[0].y(), bottom = top;
        for (const QPointF& p : buffer) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        const QRectF box(QPointF(left - reach, top - reach), QPointF(right + reach, bottom + reach));
        if (BoxOffDevice(m_painter, box)) return;
    }
    UsePen();
    m_painter.drawPolyline(buffer.data(), static_cast<int>(buffer.size()));
}

void QtPainter::DrawRectangle(PainterPoint corner1, PainterPoint corner2) {
    Flush();
    if (!Draws()) return;
    UsePen();
    m_painter.drawRect(QRectF(Map(corner1), Map(corner2)).normalized());
}

void QtPainter::DrawCircle(PainterPoint centre, int32_t radius) {
    Flush();
    if (!Draws()) return;
    const double r = radius * (m_mapping ? m_mapping->Scale() : m_scale);
    UsePen();
    m_painter.drawEllipse(Map(centre), r, r);
}

void QtPainter::DrawPolygon(std::span<const PainterPoint> points) {
    Flush();
    if (!Draws()) return;
    const PointBuffer buffer = ToPoints(points, [this](PainterPoint p) { return Map(p); });
    UsePen();
    m_painter.drawPolygon(buffer.data(), static_cast<int>(buffer.size()));
}

namespace {

// The drawing window's size, black, with a painter open on it: a small
// figure is drawn on it in two stand-in colours, exactly as on the window
// (the same size, format, clipping and composition), and its pixels read
// back and cleared.
class FigureScratch {
public:
    static constexpr QRgb kBlank = 0xff000000u;
    static constexpr QRgb kBrush = 0xff000001u;
    static constexpr QRgb kPen = 0xff000002u;

    QPainter& PainterFor(int width, int height) {
        if (m_image.width() != width || m_image.height() != height) {
            m_painter.reset();
            m_image = QImage(width, height, QImage::Format_RGB32);
            m_image.fill(kBlank);
            m_painter = std::make_unique<QPainter>(&m_image);
            m_painter->setRenderHint(QPainter::Antialiasing, false);
            m_bits = m_image.bits();
            m_stride = m_image.bytesPerLine();
            m_setting.reset();
        }
        return *m_painter;
    }
    QRgb* Row(int y) { return reinterpret_cast<QRgb*>(m_bits + y * m_stride); }
    // The window's pen (made as the window's painter makes it) and brush,
    // in the stand-in colours; set only when they change.
    void Use(double width, bool cosmetic, Qt::PenStyle style, bool brush) {
        const Setting setting{width, cosmetic, style, brush};
        if (m_setting == setting) return;
        QPen pen{QColor::fromRgb(kPen)};
        if (cosmetic)
            pen.setCosmetic(true);
        else
            pen.setWidthF(width);
        pen.setStyle(style);
        m_painter->setPen(pen);
        if (brush)
            m_painter->setBrush(QColor::fromRgb(kBrush));
        else
            m_painter->setBrush(Qt::NoBrush);
        m_setting = setting;
    }
    // The spans of the brush's and the pen's pixels found, kept for reuse.
    std::array<std::vector<QtPainter::OutlineSpan>, 2>& Found() { return m_found; }

private:
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;  // ended before the image goes
    uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    std::array<std::vector<QtPainter::OutlineSpan>, 2> m_found;
    struct Setting {
        double width;
        bool cosmetic;
        Qt::PenStyle style;
        bool brush;
        friend bool operator==(const Setting&, const Setting&) = default;
    };
    std::optional<Setting> m_setting;
};

FigureScratch& TheFigureScratch() {
    static FigureScratch scratch;
    return scratch;
}

}  // namespace

bool QtPainter::GatherFigure(const QRectF& bounds, const std::function<void(QPainter&)>& draw) {
    // With few pixels of lines waiting it is drawn at once, those set
    // first.
    constexpr long long kGatheredFrom = 1 << 16;
    if (m_gatheredPixels < kGatheredFrom && !(m_job && m_job->running)) return false;
    // Over whatever is there in solid colours, on the plain image.
    if (!m_wantedPen || !PlainImage()) return false;
    // Small: read back pixel by pixel.
    const double reach = (m_wantedPen->cosmetic ? 1.0 : m_wantedPen->width) / 2.0 + 2.0;
    constexpr double kMostSide = 256.0;
    if (!(bounds.width() <= kMostSide && bounds.height() <= kMostSide)) return false;
    const QRect area = bounds.adjusted(-reach, -reach, reach, reach).toAlignedRect().intersected(
        QRect(0, 0, m_directWidth, m_directHeight));
    if (area.isEmpty()) return true;  // wholly off the image
    FigureScratch& scratch = TheFigureScratch();
    QPainter& painter = scratch.PainterFor(m_directWidth, m_directHeight);
    scratch.Use(m_wantedPen->width, m_wantedPen->cosmetic, m_wantedPen->style, m_brushColour.has_value());
    draw(painter);
    const QRgb colours[2] = {m_brushColour ? ToQColor(m_rop == RasterOp::Black ? 0 : *m_brushColour).rgb() : 0,
                             m_wantedPen->colour};
    // The brush's pixels, then the pen's: apart, and the pen's drawn last.
    // The scratch is left blank.
    std::array<std::vector<OutlineSpan>, 2>& found = scratch.Found();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* row = scratch.Row(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb mark = row[x];
            if (mark == FigureScratch::kBlank) continue;
            const int x0 = x;
            while (x <= area.right() && row[x] == mark) row[x++] = FigureScratch::kBlank;
            --x;
            found[mark == FigureScratch::kPen ? 1 : 0].push_back({y, x0, x});
        }
    }
    for (int k = 0; k < 2; ++k) {
        if (found[k].empty()) continue;
        const size_t first = m_figureSpans.size();
        m_figureSpans.insert(m_figureSpans.end(), found[k].begin(), found[k].end());
        found[k].clear();
        DirectLine figure{static_cast<int32_t>(first), m_figureSpans[first].y,
                          static_cast<int32_t>(m_figureSpans.size() - first), m_figureSpans.back().y, colours[k],
                          RasterOp::CopyPen, true};
        m_gathered.push_back(figure);
    }
    m_gatheredPixels += static_cast<long long>(area.width()) * area.height();
    if (m_gathered.size() >= kHandOffLines) HandOff();
    return true;
}

void QtPainter::DrawEllipse(PainterPoint corner1, PainterPoint corner2) {
    if (!Draws()) return;
    const QRectF box = QRectF(Map(corner1), Map(corner2)).normalized();
    // A point's mark among the lines.
    if (GatherFigure(box, [&box](QPainter& painter) { painter.drawEllipse(box); })) return;
    Flush();
    UsePen();
    m_painter.drawEllipse(box);
}

void QtPainter::DrawArc(PainterPoint corner1, PainterPoint corner2, PainterPoint start,
                        PainterPoint end) {
    Flush();
    if (!Draws()) return;
    // Angles are taken with y up, as the points come; Qt's run
    // anticlockwise on the surface, which is the same turn.
    const double cx = (static_cast<double>(corner1.x) + corner2.x) / 2.0;
    const double cy = (static_cast<double>(corner1.y) + corner2.y) / 2.0;
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    const double a0 = std::atan2(start.y - cy, start.x - cx) * kDegrees;
    const double a1 = std::atan2(end.y - cy, end.x - cx) * kDegrees;
    double span = a1 - a0;
    while (span <= 0.0) span += 360.0;
    const QRectF box = QRectF(Map(corner1), Map(corner2)).normalized();
    constexpr double kSixteenths = 16.0;
    UsePen();
    m_painter.drawArc(box, static_cast<int>(std::lround(a0 * kSixteenths)),
                      static_cast<int>(std::lround(span * kSixteenths)));
}

namespace {

// The pixels a filled outline sets on an image of the drawing window, kept
// per outline: a redraw fills the same labels at the same places again.
// The key is everything the pixels depend on (the name the caller gives
// the outline's points, the mapping to the image, the pen's width and the
// image's size), so a label moved, scaled or turned, or the window zoomed
// or panned, is a new entry. The least recently used are dropped beyond
// kMostBytes.
class FilledOutlineCache {
public:
    using Span = QtPainter::OutlineSpan;
    // What the pixels depend on besides the outline's points: the scales
    // and origins of the mapping, the pen's width, the image's size.
    using Setting = std::array<double, 7>;
    struct Key {
        std::string name;
        Setting setting{};
        bool Is(std::string_view n, const Setting& s) const { return setting == s && name == n; }
    };
    // What is kept: the spans, and the device rectangle of the points.
    struct Kept {
        std::vector<Span> spans;
        QRect points;
    };
    static constexpr size_t kMostBytes = size_t{48} << 20;

    static size_t Hash(std::string_view name, const Setting& setting) {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](uint64_t v) {
            h ^= v;
            h *= 1099511628211ull;
        };
        size_t i = 0;
        for (; i + 8 <= name.size(); i += 8) {
            uint64_t word = 0;
            std::memcpy(&word, name.data() + i, 8);
            mix(word);
        }
        for (; i < name.size(); ++i) mix(static_cast<uint8_t>(name[i]));
        for (double d : setting) {
            uint64_t bits = 0;
            std::memcpy(&bits, &d, sizeof bits);
            mix(bits);
        }
        return static_cast<size_t>(h);
    }

    const Kept* Find(std::string_view name, const Setting& setting, size_t hash) {
        auto [first, last] = m_index.equal_range(hash);
        for (auto it = first; it != last; ++it)
            if (it->second->key.Is(name, setting)) {
                m_order.splice(m_order.begin(), m_order, it->second);
                return &it->second->kept;
            }
        return nullptr;
    }

    void Clear() {
        m_index.clear();
        m_order.clear();
        m_bytes = 0;
    }

    void Add(Key key, size_t hash, Kept kept) {
        const size_t bytes = Bytes(key, kept);
        while (!m_order.empty() && m_bytes + bytes > kMostBytes) Drop();
        m_order.push_front(Entry{std::move(key), hash, std::move(kept)});
        m_index.emplace(hash, m_order.begin());
        m_bytes += bytes;
    }

private:
    struct Entry {
        Key key;
        size_t hash;
        Kept kept;
    };
    static size_t Bytes(const Key& key, const Kept& kept) {
        return sizeof(Entry) + 64 + key.name.capacity() + kept.spans.size() * sizeof(Span);
    }
    void Drop() {
        Entry& last = m_order.back();
        auto [first, end] = m_index.equal_range(last.hash);
        for (auto it = first; it != end; ++it)
            if (&*it->second == &last) {
                m_index.erase(it);
                break;
            }
        m_bytes -= Bytes(last.key, last.kept);
        m_order.pop_back();
    }

    std::list<Entry> m_order;  // most recent first
    std::unordered_multimap<size_t, std::list<Entry>::iterator> m_index;
    size_t m_bytes = 0;
};

FilledOutlineCache& TheFilledOutlineCache() {
    static FilledOutlineCache cache;
    return cache;
}

// One byte a pixel, the drawing window's size, kept clear: outlines are
// filled on it exactly as on the window's image (the same size, so the
// same clipping), and the pixels set are read back as spans.
QImage& OutlineScratch(int width, int height) {
    static QImage scratch;
    if (scratch.width() != width || scratch.height() != height) {
        scratch = QImage(width, height, QImage::Format_Alpha8);
        scratch.fill(0);
    }
    return scratch;
}

}  // namespace

bool QtPainter::PlainImage() const {
    return m_direct && m_mapping && !m_painter.hasClipping() && m_painter.transform().isIdentity() &&
           !m_painter.testRenderHint(QPainter::Antialiasing) &&
           m_painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

bool QtPainter::KeepsFills() const {
    // In the pen's colour over whatever is there.
    return PlainImage() && (m_rop == RasterOp::CopyPen || m_rop == RasterOp::Black);
}

void QtPainter::MapAll(std::span<const PainterPoint> points, std::vector<QPointF>& out) const {
    out.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) out[i] = Map(points[i]);
}

QPainterPath QtPainter::OutlinePath(std::span<const QPointF> device, std::span<const uint8_t> types) {
    const size_t count = device.size();
    QPainterPath path;
    path.reserve(static_cast<int>(std::min<size_t>(count + 16, 1 << 20)));
    path.setFillRule(Qt::OddEvenFill);
    for (size_t i = 0; i < count; ++i) {
        switch (types[i]) {
        case kPathMoveTo:
            path.closeSubpath();
            path.moveTo(device[i]);
            break;
        case kPathLineTo:
        case kPathLineToClose: path.lineTo(device[i]); break;
        case kPathBezierTo:
        case kPathBezierToClose:
            if (i + 2 >= count) break;
            path.cubicTo(device[i], device[i + 1], device[i + 2]);
            i += 2;
            break;
        default: break;
        }
    }
    path.closeSubpath();
    return path;
}

std::vector<QtPainter::OutlineSpan> QtPainter::FilledSpans(std::span<const PainterPoint> points,
                                                           std::span<const uint8_t> types,
                                                           QRect& pointsRect) const {
    // Each point mapped once, for the path and its bounds.
    static std::vector<QPointF> device;
    MapAll(points, device);
    pointsRect = device.empty() ? QRect() : AlignedBounds(device.size(), [](size_t i) { return device[i]; });
    // Filled on the scratch image as on the window's, and read back.
    QImage& scratch = OutlineScratch(m_directWidth, m_directHeight);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen outline(Qt::white);
        outline.setWidthF(m_scale);
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawPath(OutlinePath(device, types));
    }
    std::vector<OutlineSpan> spans;
    if (device.empty()) return spans;
    const QRect area = PenBounds(pointsRect).intersected(scratch.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        uchar* row = scratch.scanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!row[x]) continue;
            const int x0 = x;
            while (x <= area.right() && row[x]) row[x++] = 0;
            spans.push_back({y, x0, x - 1});
        }
    }
    return spans;
}

void QtPainter::FillPath(std::span<const PainterPoint> points, std::span<const uint8_t> types,
                         uint32_t colour) {
    Flush();
    if (!Draws()) return;
    const size_t count = std::min(points.size(), types.size());
    const std::span<const PainterPoint> figure = points.first(count);
    const std::span<const uint8_t> kinds = types.first(count);
    std::vector<QPointF> device;
    MapAll(figure, device);
    const QPainterPath path = OutlinePath(device, kinds);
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

void QtPainter::FillNamedPath(std::string_view name, const OutlineSource& outline, uint32_t colour) {
    FillNamed(name, outline, colour);
}

QRect QtPainter::FillNamed(std::string_view name, const OutlineSource& outline, uint32_t colour) {
    std::span<const PainterPoint> points;
    std::span<const uint8_t> types;
    if (!KeepsFills() || !Draws()) {
        if (!outline(points, types)) return {};
        FillPath(points, types, colour);
        return DeviceBounds(points);
    }
    Flush();
    const FilledOutlineCache::Setting setting{m_scaleX,      m_scaleY,
                                              m_originX,     m_originY,
                                              m_scale,       static_cast<double>(m_directWidth),
                                              static_cast<double>(m_directHeight)};
    const size_t hash = FilledOutlineCache::Hash(name, setting);
    if (const auto* kept = TheFilledOutlineCache().Find(name, setting, hash)) {
        SetSpans(kept->spans, ToQColor(colour).rgb());
        return PenBounds(kept->points);
    }
    if (!outline(points, types) || points.empty()) return {};
    const size_t count = std::min(points.size(), types.size());
    const std::span<const PainterPoint> figure = points.first(count);
    const std::span<const uint8_t> kinds = types.first(count);
    QRect area;
    std::vector<OutlineSpan> spans = FilledSpans(figure, kinds, area);
    SetSpans(spans, ToQColor(colour).rgb());
    if (figure.size() != points.size()) area = PointsRect(points);
    FilledOutlineCache::Key key{std::string(name), setting};
    TheFilledOutlineCache().Add(std::move(key), hash, {std::move(spans), area});
    return PenBounds(area);
}

void QtPainter::SetFont(const PainterFont& font) {
    m_fontSpec = font;
    // fontconfig finds the metric twins of the Windows faces.
    m_font = QFont(QString::fromLatin1(font.face.data(), static_cast<qsizetype>(font.face.size())));
    // Held to a sane range: a damaged text size must not overflow.
    // A mapped surface (the drawing window) takes the height in logical
    // units, as its points.
    constexpr double kMaxPixels = 100000.0;
    const double scale = m_mapping ? m_mapping->Scale() : m_scale;
    m_font.setPixelSize(
        static_cast<int>(std::clamp(std::round(font.height * scale), 1.0, kMaxPixels)));
    m_font.setWeight(font.weight >= 600 ? QFont::Bold : QFont::Normal);
    m_font.setItalic(font.italic);
}

void QtPainter::SetTextAlign(int32_t flags) { m_align = flags; }

void QtPainter::SetTextColour(uint32_t colour) { m_textColour = ToQColor(colour); }

void QtPainter::DrawText(PainterPoint at, const std::string& text) {
    Flush();
    if (!Draws()) return;
    if (!m_mapping && TextFarOffDevice(m_painter, m_font, Map(at), text.size())) return;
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

// ---- QtCanvas

namespace {

// Everything a surface's output depends on besides the points.
struct SurfaceState {
    std::optional<LogicalMapping> mapping;
    RasterOp rop = RasterOp::CopyPen;
    uint32_t penColour = 0;
    int32_t penWidth = 0;
    PainterPenStyle penStyle = PainterPenStyle::Solid;
    std::optional<uint32_t> brush;
    PainterFont font{};
    int32_t align = 0;
    uint32_t textColour = 0;
    friend bool operator==(const SurfaceState&, const SurfaceState&) = default;
};

constexpr double kPixelDotsPerInch = 254.0;  // text heights in pixels

}  // namespace

class QtCanvas::Surface : public Painter {
public:
    Surface(QtCanvas& canvas, QImage& image, bool window)
        : m_canvas(canvas), m_image(image), m_window(window) {}

    void Open() {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_qt = std::make_unique<QtPainter>(*m_painter, kPixelDotsPerInch);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_qt->DrawDirectImage(m_image);
        // A surface made anew carries on with the state it had.
        if (m_state.mapping) m_qt->SetLogicalMapping(*m_state.mapping);
        m_qt->SetRasterOp(m_state.rop);
        m_qt->SetPen(m_state.penColour, m_state.penWidth, m_state.penStyle);
        if (m_state.brush)
            m_qt->SetSolidBrush(*m_state.brush);
        else
            m_qt->SetHollowBrush();
        m_qt->SetFont(m_state.font);
        m_qt->SetTextAlign(m_state.align);
        m_qt->SetTextColour(m_state.textColour);
    }
    void Close() {
        m_qt.reset();  // its gathered lines set first
        m_painter.reset();
    }
    void Flush() { m_qt->Flush(); }
    QPainter& Raw() { return *m_painter; }
    const SurfaceState& State() const { return m_state; }

    // A setting the surface has already costs nothing: the view sets its
    // pen before every line.
    void SetPen(uint32_t colour, int32_t width, PainterPenStyle style) override {
        if (m_state.penColour == colour && m_state.penWidth == width && m_state.penStyle == style)
            return;
        m_state.penColour = colour;
        m_state.penWidth = width;
        m_state.penStyle = style;
        Changed();
        m_qt->SetPen(colour, width, style);
    }
    void SetSolidBrush(uint32_t colour) override {
        if (m_state.brush == colour) return;
        m_state.brush = colour;
        Changed();
        m_qt->SetSolidBrush(colour);
    }
    void SetHollowBrush() override {
        if (!m_state.brush) return;
        m_state.brush.reset();
        Changed();
        m_qt->SetHollowBrush();
    }
    void SetLogicalMapping(const LogicalMapping& mapping) override {
        if (m_state.mapping == mapping) return;
        m_state.mapping = mapping;
        Changed();
        m_qt->SetLogicalMapping(mapping);
    }
    void SetRasterOp(RasterOp op) override {
        if (m_state.rop == op) return;
        m_state.rop = op;
        Changed();
        m_qt->SetRasterOp(op);
    }
    void SetFont(const PainterFont& font) override {
        m_state.font = font;
        Changed();
        m_qt->SetFont(font);
    }
    void SetTextAlign(int32_t flags) override {
        m_state.align = flags;
        Changed();
        m_qt->SetTextAlign(flags);
    }
    void SetTextColour(uint32_t colour) override {
        m_state.textColour = colour;
        Changed();
        m_qt->SetTextColour(colour);
    }
    void MeasureText(const std::string& text, int32_t& width, int32_t& height) override {
        m_qt->MeasureText(text, width, height);
    }

    void DrawLine(PainterPoint from, PainterPoint to) override {
        if (!Drawn()) return;
        m_qt->DrawLine(from, to);
        const PainterPoint ends[] = {from, to};
        Touched(ends);
    }
    void DrawPolyline(std::span<const PainterPoint> points) override {
        if (!Drawn()) return;
        m_qt->DrawPolyline(points);
        Touched(points);
    }
    void DrawRectangle(PainterPoint corner1, PainterPoint corner2) override {
        if (!Drawn()) return;
        m_qt->DrawRectangle(corner1, corner2);
        const PainterPoint corners[] = {corner1, corner2};
        Touched(corners);
    }
    void DrawCircle(PainterPoint centre, int32_t radius) override {
        if (!Drawn()) return;
        m_qt->DrawCircle(centre, radius);
        Touched();
    }
    void DrawPolygon(std::span<const PainterPoint> points) override {
        if (!Drawn()) return;
        m_qt->DrawPolygon(points);
        Touched(points);
    }
    void FillPath(std::span<const PainterPoint> points, std::span<const uint8_t> types,
                  uint32_t colour) override {
        if (!Drawn()) return;
        m_qt->FillPath(points, types, colour);
        Touched(points);
    }
    void FillNamedPath(std::string_view name, const OutlineSource& outline, uint32_t colour) override {
        if (!Drawn()) return;
        const QRect area = m_qt->FillNamed(name, outline, colour);
        if (!area.isNull()) TouchedArea(area);
    }
    void DrawText(PainterPoint at, const std::string& text) override {
        if (!Drawn()) return;
        m_qt->DrawText(at, text);
        Touched();
    }
    void DrawArc(PainterPoint corner1, PainterPoint corner2, PainterPoint start,
                 PainterPoint end) override {
        if (!Drawn()) return;
        m_qt->DrawArc(corner1, corner2, start, end);
        const PainterPoint corners[] = {corner1, corner2};
        Touched(corners);
    }
    void DrawEllipse(PainterPoint corner1, PainterPoint corner2) override {
        if (!Drawn()) return;
        m_qt->DrawEllipse(corner1, corner2);
        const PainterPoint corners[] = {corner1, corner2};
        Touched(corners);
    }

private:
    // Whether this surface draws the output itself: a window that is a copy
    // of the bitmap leaves output the bitmap gets alike to the bitmap.
    bool Drawn() {
        if (!m_canvas.m_windowIsCopy) return true;
        if (m_canvas.StatesAlike()) return !m_window;
        m_canvas.MakeWindowReal();
        return true;
    }
    void Changed() { m_canvas.m_statesKnown = false; }
    // What was drawn shows in the window: drawn on it, or on the bitmap
    // while the window is a copy of it. Without points, anywhere.
    void Touched(std::span<const PainterPoint> points = {}) {
        if (Unseen()) return;
        m_canvas.MarkDirty(points.empty() ? m_image.rect() : m_qt->DeviceBounds(points));
    }
    // As Touched, for the device pixels given.
    void TouchedArea(const QRect& area) {
        if (!Unseen()) m_canvas.MarkDirty(area);
    }
    // Whether nothing drawn now needs marking.
    bool Unseen() const {
        if (!m_window && !m_canvas.m_windowIsCopy) return true;
        // The whole window is to be repainted already (a redraw).
        if (m_canvas.m_dirty.contains(m_image.rect())) return true;
        // or all of the client the window last showed whole: beyond it
        // the window is never seen (the surfaces are the screen's size).
        return !m_canvas.m_client.isEmpty() && m_canvas.m_dirty.contains(m_canvas.m_client);
    }

    QtCanvas& m_canvas;
    QImage& m_image;
    bool m_window;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<QtPainter> m_qt;
    SurfaceState m_state;
};

QtCanvas::QtCanvas(int32_t width, int32_t height)
    : m_width(std::max(width, 1)),
      m_height(std::max(height, 1)),
      m_windowImage(m_width, m_height, QImage::Format_RGB32),
      m_bitmapImage(m_width, m_height, QImage::Format_RGB32),
      m_window(std::make_unique<Surface>(*this, m_windowImage, true)),
      m_bitmap(std::make_unique<Surface>(*this, m_bitmapImage, false)) {
    m_windowImage.fill(Qt::black);
    m_bitmapImage.fill(Qt::black);
    Open();
}

QtCanvas::~QtCanvas() { Close(); }

Painter& QtCanvas::WindowPainter() { return *m_window; }

Painter& QtCanvas::BitmapPainter() { return *m_bitmap; }

void QtCanvas::Open() {
    m_window->Open();
    m_bitmap->Open();
}

void QtCanvas::Close() {
    m_window->Close();
    m_bitmap->Close();
}

void QtCanvas::Reserve(int32_t width, int32_t height) {
    if (width <= m_width && height <= m_height) return;
    MakeWindowReal();
    const bool copy = m_windowIsCopy;
    Close();
    const int32_t w = std::max(width, m_width);
    const int32_t h = std::max(height, m_height);
    for (QImage* image : {&m_windowImage, &m_bitmapImage}) {
        QImage grown(w, h, QImage::Format_RGB32);
        grown.fill(Qt::black);
        QPainter p(&grown);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), *image);
        p.end();
        *image = std::move(grown);
    }
    m_width = w;
    m_height = h;
    Open();
    m_windowIsCopy = copy;
}

void QtCanvas::Flush() {
    m_window->Flush();
    m_bitmap->Flush();
}

void QtCanvas::FillBitmap(uint32_t colour) {
    Flush();
    QPainter& p = m_bitmap->Raw();
    if (m_windowIsCopy) MakeWindowReal();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(m_bitmapImage.rect(), QtPainter::ToQColor(colour));
    p.restore();
}

void QtCanvas::CopyBitmapToWindow(int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t sourceX, int32_t sourceY) {
    // The view copies its whole client from the same place: the window
    // shows nothing but the bitmap then (outside the client it is never
    // seen), so it can follow the bitmap lazily.
    MarkDirty(QRect(x, y, width, height));
    if (x == 0 && y == 0 && sourceX == 0 && sourceY == 0) {
        m_client = QRect(0, 0, width, height).intersected(m_windowImage.rect());
        m_windowIsCopy = true;
        return;
    }
    MakeWindowReal();
    Flush();
    QPainter& p = m_window->Raw();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(x, y), m_bitmapImage, QRect(sourceX, sourceY, width, height));
    p.restore();
}

void QtCanvas::DrawPicture(const CanvasPicture& picture, int32_t left, int32_t top, int32_t width,
                           int32_t height) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
        return;
    const QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                       static_cast<qsizetype>(picture.width) * 4, QImage::Format_ARGB32);
    const QRect target(left, top, width, height);
    MakeWindowReal();
    Flush();
    for (Surface* surface : {m_window.get(), m_bitmap.get()}) {
        QPainter& p = surface->Raw();
        p.save();
        p.resetTransform();
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(target.normalized(), image);
        p.restore();
    }
    MarkDirty(target.normalized());
}

void QtCanvas::ForgetFilledOutlines() { TheFilledOutlineCache().Clear(); }

bool QtCanvas::StatesAlike() {
    if (!m_statesKnown) {
        m_statesAlike = m_window->State() == m_bitmap->State();
        m_statesKnown = true;
    }
    return m_statesAlike;
}

void QtCanvas::MakeWindowReal() {
    if (!m_windowIsCopy) return;
    Flush();
    m_windowIsCopy = false;
    QPainter& p = m_window->Raw();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), m_bitmapImage);
    p.restore();
}

const QImage& QtCanvas::WindowImage() {
    MakeWindowReal();
    Flush();
    return m_windowImage;
}

const QImage& QtCanvas::BitmapImage() {
    Flush();
    return m_bitmapImage;
}

void QtCanvas::MarkDirty(const QRect& area) {
    const QRect part = area.intersected(m_windowImage.rect());
    if (part.isEmpty()) return;
    const bool first = m_dirty.isEmpty();
    m_dirty |= part;
    if (first && m_dirtyNotice) m_dirtyNotice();
}

QRect QtCanvas::TakeDirty() { return std::exchange(m_dirty, QRect()); }
