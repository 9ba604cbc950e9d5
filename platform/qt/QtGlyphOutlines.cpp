#include "platform/qt/QtGlyphOutlines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QRawFont>

#include <array>
#include <cmath>
#include <utility>

#include "platform/Painter.h"
#include "platform/TextCodec.h"

namespace {

constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kMono = "Liberation Mono";

// Every face of the drawing view's font table ("Quillmap", the stroke
// font, is never outlined).
constexpr std::array<std::pair<std::string_view, const char*>, 16> kFaces{{
    {"Arial", kSans},
    {"Courier", kMono},
    {"Courier New", kMono},
    {"Fixedsys", kMono},
    {"Lucida Console", kMono},
    {"Modern", kSans},
    {"Ms Sans Serif", kSans},
    {"Ms Serif", kSerif},
    {"Roman", kSerif},
    {"Script", kSerif},
    {"Small Fonts", kSans},
    {"Symbol", kSerif},
    {"System", kSans},
    {"Terminal", kMono},
    {"Times New Roman", kSerif},
    {"Wingdings", kSans},
}};

QString Cp1252ToQString(std::string_view text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (char c : text) {
        const char32_t code = Cp1252ToUnicode(static_cast<uint8_t>(c));
        out.append(QString::fromUcs4(&code, 1));
    }
    return out;
}

}  // namespace

QString FaceOnThisSystem(std::string_view face) {
    for (const auto& [windows, here] : kFaces)
        if (windows == face) return QString::fromLatin1(here);
    return QString::fromLatin1(face.data(), static_cast<qsizetype>(face.size()));
}

namespace {

using Element = QPainterPath::Element;

// The path's elements.
void ElementsOf(const QPainterPath& path, std::vector<Element>& out) {
    const int count = path.elementCount();
    out.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)] = path.elementAt(i);
}

// Elements as outline points: each figure closed where the next begins.
void ToOutline(const std::vector<Element>& elements, GlyphOutline& out) {
    out.points.clear();
    out.types.clear();
    out.points.reserve(elements.size());
    out.types.reserve(elements.size());
    for (const Element& e : elements) {
        uint8_t type = kPathLineTo;
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // The figure before it ends here, closed.
            if (!out.types.empty()) out.types.back() |= kPathCloseFlag;
            type = kPathMoveTo;
            break;
        case QPainterPath::LineToElement: type = kPathLineTo; break;
        case QPainterPath::CurveToElement:
        case QPainterPath::CurveToDataElement: type = kPathBezierTo; break;
        }
        out.points.push_back({e.x, e.y});
        out.types.push_back(type);
    }
    if (!out.types.empty()) out.types.back() |= kPathCloseFlag;
}

// A Bezier point of a quadratic's control point and an end, as the
// font engine works it out from the placed points.
QPointF Third(QPointF control, QPointF end) { return (2 * control + end) / 3; }

// OpenType features the shaping may apply to a face, of its GSUB or GPOS
// table; false when the table cannot be read.
bool FeatureTags(const QByteArray& table, std::vector<std::string>& tags) {
    if (table.isEmpty()) return true;
    auto u16 = [&table](qsizetype at) -> int {
        if (at < 0 || at + 2 > table.size()) return -1;
        return (static_cast<uint8_t>(table[at]) << 8) | static_cast<uint8_t>(table[at + 1]);
    };
    const int list = u16(6);
    const int count = u16(list);
    if (list < 0 || count < 0) return false;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = list + 2 + 6 * i;
        if (at + 4 > table.size()) return false;
        tags.emplace_back(table.constData() + at, 4);
    }
    return true;
}

// Whether shaping only puts one glyph after the other at its advance:
// no substitution but the language's own forms (none of which a
// Windows-1252 byte has), no positioning but kerning (off).
bool ShapesGlyphByGlyph(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) return false;
    std::vector<std::string> substitutions, positions;
    if (!FeatureTags(raw.fontTable("GSUB"), substitutions) ||
        !FeatureTags(raw.fontTable("GPOS"), positions))
        return false;
    for (const std::string& tag : substitutions)
        if (tag != "locl") return false;
    for (const std::string& tag : positions)
        if (tag != "kern") return false;
    return true;
}

}  // namespace

const QtGlyphOutlines::Face& QtGlyphOutlines::FaceFor(std::string_view face) const {
    if (auto found = m_faces.find(face); found != m_faces.end()) return *found->second;
    QFont font(FaceOnThisSystem(face));
    font.setPixelSize(kGlyphOutlineEm);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    auto made = std::unique_ptr<Face>(new Face{font, metrics, false, {}});
    Face& kept = *made;
    m_faces.emplace(std::string(face), std::move(made));
    KeepGlyphs(kept);
    return kept;
}

void QtGlyphOutlines::KeepGlyphs(Face& face) const {
    if (!ShapesGlyphByGlyph(face.font)) return;
    // Each glyph's advance is where an "H" after it starts.
    QPainterPath h;
    h.addText(QPointF(), face.font, QStringLiteral("H"));
    if (h.elementCount() < 2) return;
    const double hStart = h.elementAt(0).x;
    std::vector<Element> elements;
    std::string sample;
    for (int byte = 0x20; byte < 0x100; ++byte) {
        const char32_t code = Cp1252ToUnicode(static_cast<uint8_t>(byte));
        // Controls, the soft hyphen and bytes without a glyph of the face
        // are shaped as they are.
        if (code > 0xffff || code == 0xad) continue;
        const QChar c(static_cast<char16_t>(code));
        if (!c.isPrint() || c.category() == QChar::Mark_NonSpacing || !face.metrics.inFont(c)) continue;
        QPainterPath alone, before;
        alone.addText(QPointF(), face.font, QString(c));
        before.addText(QPointF(), face.font, QString(c) + QLatin1Char('H'));
        ElementsOf(alone, elements);
        if (elements.size() == 1 && elements[0].isMoveTo() && elements[0].x == 0.0 && elements[0].y == 0.0)
            elements.clear();  // no figure
        const int hAt = before.elementCount() - h.elementCount();
        if (hAt < 0) continue;
        const double advance = (before.elementAt(hAt).x - hStart) * 64.0;
        const double metricsAdvance = face.metrics.horizontalAdvance(QString(c)) * 64.0;
        if (advance != std::trunc(advance) || metricsAdvance != std::trunc(metricsAdvance)) continue;
        Glyph glyph;
        glyph.advance = static_cast<int32_t>(advance);
        glyph.metricsAdvance = static_cast<int32_t>(metricsAdvance);
        bool quadratic = true;
        QPointF last;
        for (size_t i = 0; i < elements.size() && quadratic; ++i) {
            const Element& e = elements[i];
            if (e.isMoveTo() || e.isLineTo()) {
                glyph.elements.push_back({e.isMoveTo() ? GlyphElement::Move : GlyphElement::Line, e.x, e.y, 0, 0});
                last = QPointF(e.x, e.y);
                continue;
            }
            if (!e.isCurveTo() || i + 2 >= elements.size()) {
                quadratic = false;
                break;
            }
            // The control point the two Bezier points were worked out from.
            const QPointF c1(elements[i].x, elements[i].y), c2(elements[i + 1].x, elements[i + 1].y);
            const QPointF end(elements[i + 2].x, elements[i + 2].y);
            const QPointF twice = 3 * c1 - last;
            const QPointF control(std::round(twice.x() * 32.0) / 64.0, std::round(twice.y() * 32.0) / 64.0);
            const QPointF first = Third(control, last), second = Third(control, end);
            if (first.x() != c1.x() || first.y() != c1.y() || second.x() != c2.x() || second.y() != c2.y())
                quadratic = false;
            glyph.elements.push_back({GlyphElement::Curve, end.x(), end.y(), control.x(), control.y()});
            last = end;
            i += 2;
        }
        if (!quadratic) continue;
        glyph.placed = true;
        face.glyphs[static_cast<size_t>(byte)] = std::move(glyph);
        sample.push_back(static_cast<char>(byte));
    }
    // Placed as addText places them, or not at all: checked on every kept
    // glyph, left-aligned from the origin and right-aligned from a point
    // part of a unit off it.
    face.places = true;
    GlyphOutline placed, system;
    for (const int32_t alignment : {0, 10, 6}) {
        if (!OutlineIn(face, sample, alignment, true, placed) ||
            !OutlineIn(face, sample, alignment, false, system) || placed.points != system.points ||
            placed.types != system.types) {
            face.places = false;
            return;
        }
    }
}

bool QtGlyphOutlines::Place(const Face& face, std::string_view text, double x, double y,
                            GlyphOutline& out) const {
    // As the font engine places glyphs: the start truncated to 1/64, each
    // glyph's points added to its place, a curve's Bezier points worked
    // out from the placed control point and ends. The outline is that of
    // the path's elements: a move straight after a move replaces it (the
    // path begins with one at the origin), and each figure is closed where
    // the next begins.
    int64_t at = static_cast<int>(x * 64.0);
    const double top = static_cast<int>(y * 64.0) / 64.0;
    out.points.assign(1, {0.0, 0.0});
    out.types.assign(1, kPathMoveTo);
    bool afterMove = true;
    for (char c : text) {
        const Glyph& glyph = face.glyphs[static_cast<uint8_t>(c)];
        if (!glyph.placed) return false;
        const double left = static_cast<double>(at) / 64.0;
        for (const GlyphElement& e : glyph.elements) {
            const QPointF point(e.x + left, e.y + top);
            switch (e.kind) {
            case GlyphElement::Move:
                if (afterMove) {
                    out.points.back() = {point.x(), point.y()};
                } else {
                    out.types.back() |= kPathCloseFlag;
                    out.points.push_back({point.x(), point.y()});
                    out.types.push_back(kPathMoveTo);
                    afterMove = true;
                }
                continue;
            case GlyphElement::Line:
                out.points.push_back({point.x(), point.y()});
                out.types.push_back(kPathLineTo);
                break;
            case GlyphElement::Curve: {
                const QPointF last(out.points.back().x, out.points.back().y);
                const QPointF control(e.qx + left, e.qy + top);
                const QPointF first = Third(control, last), second = Third(control, point);
                out.points.push_back({first.x(), first.y()});
                out.points.push_back({second.x(), second.y()});
                out.points.push_back({point.x(), point.y()});
                out.types.insert(out.types.end(), 3, kPathBezierTo);
                break;
            }
            }
            afterMove = false;
        }
        at += glyph.advance;
    }
    out.types.back() |= kPathCloseFlag;
    return true;
}

bool QtGlyphOutlines::Outline(std::string_view face, std::string_view text, int32_t alignment,
                              GlyphOutline& out) const {
    return OutlineIn(FaceFor(face), text, alignment, true, out);
}

bool QtGlyphOutlines::SystemOutline(std::string_view face, std::string_view text, int32_t alignment,
                                    GlyphOutline& out) const {
    return OutlineIn(FaceFor(face), text, alignment, false, out);
}

bool QtGlyphOutlines::PlacesGlyphs(std::string_view face, std::string_view text) const {
    const Face& made = FaceFor(face);
    if (!made.places) return false;
    for (char c : text)
        if (!made.glyphs[static_cast<uint8_t>(c)].placed) return false;
    return true;
}

bool QtGlyphOutlines::OutlineIn(const Face& face, std::string_view text, int32_t alignment, bool place,
                                GlyphOutline& out) const {
    out.points.clear();
    out.types.clear();
    if (text.empty()) return true;
    // addText puts the baseline on y; y grows downwards.
    double y = face.metrics.ascent();
    if (IsBaselineTextAlignment(alignment))
        y = 0.0;
    else if (IsBottomTextAlignment(alignment))
        y = -face.metrics.descent();
    std::vector<QPainterPath::Element>& elements = m_elements;
    if (place && face.places) {
        int64_t width = 0;  // 1/64 of a unit
        bool placed = true;
        for (char c : text) {
            const Glyph& glyph = face.glyphs[static_cast<uint8_t>(c)];
            placed = placed && glyph.placed;
            width += glyph.metricsAdvance;
        }
        double x = 0.0;
        switch (HorizontalTextAlignment(alignment)) {
        case kPainterAlignRight: x = -(static_cast<double>(width) / 64.0); break;
        case kPainterAlignCentre: x = -(static_cast<double>(width) / 64.0) / 2.0; break;
        default: break;
        }
        if (placed && Place(face, text, x, y, out)) return true;
    }
    const QString string = Cp1252ToQString(text);
    double x = 0.0;
    switch (HorizontalTextAlignment(alignment)) {
    case kPainterAlignRight: x = -face.metrics.horizontalAdvance(string); break;
    case kPainterAlignCentre: x = -face.metrics.horizontalAdvance(string) / 2.0; break;
    default: break;
    }
    QPainterPath path;
    path.addText(QPointF(x, y), face.font, string);
    ElementsOf(path, elements);
    ToOutline(elements, out);
    return true;
}
