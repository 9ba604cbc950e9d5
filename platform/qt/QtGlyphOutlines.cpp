#include "platform/qt/QtGlyphOutlines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>

#include <array>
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

const QtGlyphOutlines::Face& QtGlyphOutlines::FaceFor(std::string_view face) const {
    if (auto found = m_faces.find(face); found != m_faces.end()) return found->second;
    QFont font(FaceOnThisSystem(face));
    font.setPixelSize(kGlyphOutlineEm);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    return m_faces.emplace(std::string(face), Face{font, metrics}).first->second;
}

bool QtGlyphOutlines::Outline(std::string_view face, std::string_view text, int32_t alignment,
                              GlyphOutline& out) const {
    out.points.clear();
    out.types.clear();
    const Face& made = FaceFor(face);
    const QFont& font = made.font;
    const QFontMetricsF& metrics = made.metrics;
    const QString string = Cp1252ToQString(text);
    double x = 0.0;
    switch (HorizontalTextAlignment(alignment)) {
    case kPainterAlignRight: x = -metrics.horizontalAdvance(string); break;
    case kPainterAlignCentre: x = -metrics.horizontalAdvance(string) / 2.0; break;
    default: break;
    }
    // addText puts the baseline on y; y grows downwards.
    double y = metrics.ascent();
    if (IsBaselineTextAlignment(alignment))
        y = 0.0;
    else if (IsBottomTextAlignment(alignment))
        y = -metrics.descent();
    QPainterPath path;
    path.addText(QPointF(x, y), font, string);

    const int count = path.elementCount();
    out.points.reserve(static_cast<size_t>(count));
    out.types.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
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
    return true;
}
