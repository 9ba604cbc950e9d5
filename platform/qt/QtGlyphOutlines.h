#pragma once
// Glyph outlines from the system's fonts: QPainterPath::addText at pixel
// size 100, hinting and kerning off, weight 400, shifted so that the text's
// top, bottom or baseline and its left, right or centre sit on (0, 0) as
// the alignment asks. The Windows faces of the font table are found as the
// Linux faces of FaceOnThisSystem. Needs a QGuiApplication.

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <map>
#include <string>
#include <string_view>

#include "platform/GlyphOutlines.h"

// The family drawn for a Windows face name of the font table: "Arial" and
// the sans faces are Liberation Sans, "Times New Roman" and the serif faces
// Liberation Serif, "Courier New", "Courier" and the fixed faces Liberation
// Mono. A face outside the table goes to the system's font substitution.
QString FaceOnThisSystem(std::string_view face);

class QtGlyphOutlines final : public GlyphOutlineService {
public:
    bool Outline(std::string_view face, std::string_view text, int32_t alignment,
                 GlyphOutline& out) const override;

private:
    // A face's font and metrics, made once: the first draw of a labelled
    // plan outlines thousands of strings in one or two faces.
    struct Face {
        QFont font;
        QFontMetricsF metrics;
    };
    const Face& FaceFor(std::string_view face) const;
    mutable std::map<std::string, Face, std::less<>> m_faces;
};
