/*
 * Turns painter calls into HP-GL text appended to the caller's string, which must outlive the
 * painter. Outlines go through Stroke, which selects the line pen, travels with the pen up and
 * draws with it down; circles and labels write their own instructions. The pen and line type last
 * written are remembered, so they are written again only on a change.
 */
#include "platform/HpglPainter.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// A label's character cell: width and spacing as parts of the height.
constexpr double kCharWidthPerHeight = 0.6;
constexpr double kCharAdvancePerHeight = 0.9;
// Strokes per Bezier segment of a path.
constexpr int kBezierSteps = 8;
// LB prints every byte up to this one, its default terminator.
constexpr char kLabelEnd = '\x03';

}  // namespace

HpglPainter::HpglPainter(std::string& out) : m_out(out) { m_out += "IN;PA;"; }

void HpglPainter::FinishText(std::string& out) { out += "PU;SP0;\n"; }

// A colour's pen is its index in m_penColours plus 1, so entries must keep their places. Once
// eight are stored, a new colour gets pen 8 without being stored.
int HpglPainter::PenOf(uint32_t colour) {
    for (size_t i = 0; i < m_penColours.size(); ++i)
        if (m_penColours[i] == colour) return static_cast<int>(i) + 1;
    if (m_penColours.size() < static_cast<size_t>(kHpglPenCount)) {
        m_penColours.push_back(colour);
        return static_cast<int>(m_penColours.size());
    }
    return kHpglPenCount;
}

// m_pen starts at 0, which PenOf never answers, so the first stroke or label writes its SP.
void HpglPainter::SelectPen(int pen) {
    if (pen == m_pen) return;
    m_pen = pen;
    m_out += "SP" + std::to_string(pen) + ";";
}

// The colour takes its pen number here, but SP waits until something is drawn.
void HpglPainter::SetPen(uint32_t colour, int32_t, PainterPenStyle style) {
    m_lineColourPen = PenOf(colour);
    if (style == m_style) return;
    m_style = style;
    switch (style) {
    case PainterPenStyle::Solid: m_out += "LT;"; break;
    case PainterPenStyle::Dotted: m_out += "LT1;"; break;
    case PainterPenStyle::DashDot: m_out += "LT4;"; break;
    case PainterPenStyle::DashDotDot: m_out += "LT6;"; break;
    case PainterPenStyle::Dashed: m_out += "LT2;"; break;
    }
}

// Widened to 64 bits before multiplying, so large coordinates cannot overflow; the point 100,25
// becomes 400,100.
void HpglPainter::Coordinate(PainterPoint p) {
    m_out += std::to_string(int64_t{p.x} * kHpglUnitsPerDot);
    m_out += ',';
    m_out += std::to_string(int64_t{p.y} * kHpglUnitsPerDot);
}

void HpglPainter::MoveTo(PainterPoint p) {
    m_out += "PU";
    Coordinate(p);
    m_out += ';';
}

// A lone point is drawn onto itself to leave a dot: 10,10 gives PU40,40;PD40,40;.
void HpglPainter::Stroke(std::span<const PainterPoint> points, bool close) {
    if (points.empty()) return;
    SelectPen(m_lineColourPen);
    MoveTo(points[0]);
    m_out += "PD";
    bool first = true;
    auto add = [&](PainterPoint p) {
        if (!first) m_out += ',';
        first = false;
        Coordinate(p);
    };
    for (size_t i = 1; i < points.size(); ++i) add(points[i]);
    if (close || points.size() == 1) add(points[0]);
    m_out += ';';
}

void HpglPainter::DrawLine(PainterPoint from, PainterPoint to) {
    const PainterPoint both[] = {from, to};
    Stroke(both, false);
}

void HpglPainter::DrawPolyline(std::span<const PainterPoint> points) { Stroke(points, false); }

void HpglPainter::DrawRectangle(PainterPoint c1, PainterPoint c2) {
    // The corners run round the rectangle; with c2 second, the stroke would cross it diagonally.
    const PainterPoint corners[] = {c1, {c1.x, c2.y}, c2, {c2.x, c1.y}};
    Stroke(corners, true);
}

void HpglPainter::DrawCircle(PainterPoint centre, int32_t radius) {
    SelectPen(m_lineColourPen);
    MoveTo(centre);
    m_out += "CI" + std::to_string(int64_t{std::abs(radius)} * kHpglUnitsPerDot) + ";";
}

void HpglPainter::DrawPolygon(std::span<const PainterPoint> points) { Stroke(points, true); }

void HpglPainter::FillPath(std::span<const PainterPoint> points, std::span<const uint8_t> types,
                           uint32_t colour) {
    // Stroke draws with m_lineColourPen, so the fill borrows it and puts it back for the lines
    // that follow.
    const int saved = m_lineColourPen;
    m_lineColourPen = PenOf(colour);
    std::vector<PainterPoint> figure;
    auto flush = [&] {
        // A figure of one point encloses nothing and is dropped.
        if (figure.size() > 1) Stroke(figure, true);
        figure.clear();
    };
    for (size_t i = 0; i < points.size() && i < types.size(); ++i) {
        const uint8_t type = types[i];
        if (type == kPathMoveTo) {
            flush();
            figure.push_back(points[i]);
        } else if ((type == kPathBezierTo || type == kPathBezierToClose) &&
                   i + 2 < points.size() && !figure.empty()) {
            // A copy, not a reference: the push_back calls below may move the figure's storage.
            const PainterPoint p0 = figure.back();
            const PainterPoint &p1 = points[i], &p2 = points[i + 1], &p3 = points[i + 2];
            // The start point is already in the figure, so s begins at 1; at s = 8, t is 1 and the
            // last stroke ends on p3.
            for (int s = 1; s <= kBezierSteps; ++s) {
                const double t = static_cast<double>(s) / kBezierSteps, u = 1.0 - t;
                const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                figure.push_back({static_cast<int32_t>(std::lround(a * p0.x + b * p1.x + c * p2.x + d * p3.x)),
                                  static_cast<int32_t>(std::lround(a * p0.y + b * p1.y + c * p2.y + d * p3.y))});
            }
            // With the loop's own step this passes all three points of the curve.
            i += 2;
        } else {
            // A curve point without a start or its two followers also lands here, as a straight
            // stroke.
            figure.push_back(points[i]);
        }
    }
    flush();
    m_lineColourPen = saved;
}

void HpglPainter::DrawText(PainterPoint at, const std::string& text) {
    if (text.empty()) return;
    SelectPen(PenOf(m_textColour));
    MoveTo(at);
    // Character size in centimetres; a dot is 0.01 cm.
    const double height = std::abs(m_font.height) / 100.0;
    char size[64];
    // A font height of 50 dots is 0.5 cm and gives SI0.300,0.500;.
    std::snprintf(size, sizeof size, "SI%.3f,%.3f;", height * kCharWidthPerHeight, height);
    m_out += size;
    // Escapement counts tenths of a degree: 900 is a quarter turn and gives DI0.0000,1.0000;.
    const double angle = m_font.escapement / 10.0 * std::numbers::pi / 180.0;
    char direction[64];
    std::snprintf(direction, sizeof direction, "DI%.4f,%.4f;", std::cos(angle), std::sin(angle));
    m_out += direction;
    // Label origin: columns left, centre, right; rows bottom, top.
    const int horizontal = (m_align & kPainterAlignCentre) == kPainterAlignCentre ? 1
                           : (m_align & kPainterAlignRight)                      ? 2
                                                                                  : 0;
    // Centred at the top is 1 + 3 + 2 = 6; right at the bottom is 1 + 6 = 7.
    const int origin = 1 + 3 * horizontal + ((m_align & kPainterAlignBottom) ? 0 : 2);
    m_out += "LO" + std::to_string(origin) + ";LB";
    // A control byte would end the label early or drive the plotter.
    for (char c : text) m_out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    m_out += kLabelEnd;
    m_out += ';';
}

// An estimate from the byte count: 10 bytes at height 50 measure 450 wide.
void HpglPainter::MeasureText(const std::string& text, int32_t& width, int32_t& height) {
    height = std::abs(m_font.height);
    width = static_cast<int32_t>(
        std::lround(static_cast<double>(text.size()) * height * kCharAdvancePerHeight));
}
