#pragma once
// Glyph outlines from the system's fonts: QPainterPath::addText at pixel
// size 100, hinting and kerning off, weight 400, shifted so that the text's
// top, bottom or baseline and its left, right or centre sit on (0, 0) as
// the alignment asks. The Windows faces of the font table are found as the
// Linux faces of FaceOnThisSystem. Needs a QGuiApplication.
//
// A plan's labels share a few glyphs: each byte's glyph outline is made
// once per face and placed where addText would place it, point for point
// the same (its quadratic control points kept, so that the Bezier points
// are worked out as addText works them out, on the placed points). A face
// whose shaping may do more than place one glyph after the other (any
// substitution or positioning besides kerning, which is off), a byte
// without a glyph of its own, or a face whose placed outlines differ from
// addText's on a sample, is outlined by addText itself.

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QString>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    // The outline as addText makes it for the whole string.
    bool SystemOutline(std::string_view face, std::string_view text, int32_t alignment,
                       GlyphOutline& out) const;
    // Whether Outline places kept glyphs for the string rather than
    // asking addText.
    bool PlacesGlyphs(std::string_view face, std::string_view text) const;

private:
    // A byte's glyph at the origin: its path's elements, each curve with
    // the quadratic control point its Bezier points come from; advances
    // in 1/64 of a unit as shaping (design metrics) and the face's metrics
    // give them.
    struct GlyphElement {
        enum Kind : uint8_t { Move, Line, Curve } kind;
        double x, y;    // the point; a curve's end
        double qx, qy;  // a curve's quadratic control point
    };
    struct Glyph {
        bool placed = false;  // false: the string goes to addText
        int32_t advance = 0;
        int32_t metricsAdvance = 0;
        std::vector<GlyphElement> elements;
    };
    // A face's font and metrics, made once: the first draw of a labelled
    // plan outlines thousands of strings in one or two faces.
    struct Face {
        QFont font;
        QFontMetricsF metrics;
        bool places = false;  // its glyphs are placed
        std::array<Glyph, 256> glyphs;
    };
    const Face& FaceFor(std::string_view face) const;
    void KeepGlyphs(Face& face) const;
    // The glyphs of the bytes placed from (x, y), as the outline of
    // addText's path; false when a byte's glyph is not kept.
    bool Place(const Face& face, std::string_view text, double x, double y, GlyphOutline& out) const;
    // The outline in the face, its glyphs placed where they are kept and
    // `place` allows.
    bool OutlineIn(const Face& face, std::string_view text, int32_t alignment, bool place,
                   GlyphOutline& out) const;
    mutable std::map<std::string, std::unique_ptr<Face>, std::less<>> m_faces;
    mutable std::vector<QPainterPath::Element> m_elements;
};
