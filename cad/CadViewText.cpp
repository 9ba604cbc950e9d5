// The view's TrueType texts: drawn as filled glyph outlines at a 100-unit
// em scaled to the text's world size, measured by the face metrics the text
// boxes use, and handed as outlines to printing devices.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "cad/CadView.h"
#include "cad/TextDialogForms.h"
#include "cad/TextFonts.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/PadLine.h"
#include "plan/TextBox.h"
#include "plan/TextDrv.h"
#include "platform/GlyphOutlines.h"
#include "platform/Services.h"
#include "platform/TextMetrics.h"

namespace {

constexpr uint32_t kStationLabelColour = 0xff0000;  // blue
// The window's default font is about this many pixels high.
constexpr double kDefaultFontPixels = 16.0;
// Glyph size per unit of label height, as DrawCurrentText applies it: a height of 2.5 gives a
// glyph size of 3.6.
constexpr double kGlyphSizePerHeight = 1.44;
constexpr int32_t kCursorAlignment = 8;
constexpr int32_t kStationLabelAlignment = 14;

bool IsBottomAligned(int32_t alignment) {
    return alignment == kAlignBottomLeft || alignment == kAlignBottomRight ||
           alignment == kAlignBottomCentre;
}

}  // namespace

std::string CCadView::GetFontFaceName(int16_t index) { return FontFaceName(index); }

void CCadView::SetFontByFaceName(const std::string& face) {
    m_trueType.font = FontIndexOfFace(face);
}

// Loads the state that the drawing and measuring methods below read, so it has to be set before
// they run.
int16_t CCadView::SetTextStyle(double size, double angle, uint8_t bold, uint8_t italic,
                               uint8_t underline, uint8_t, int16_t fontIndex, int32_t alignment,
                               uint8_t colourIndex) {
    m_trueType.Set(size, angle, bold, italic, underline, fontIndex, alignment, colourIndex);
    return 1;
}

// Only the anchor is tested, not the extent of the glyphs: a text anchored outside the clip
// rectangle is dropped whole, even if part of it would reach inside.
void CCadView::DrawTextIfVisible(double x, double y, const std::string& text) {
    if (m_clipRect->ClassifyPoint(x, y) == kClipOutside) return;
    DrawTextOutline(x, y, text);
}

// Builds a name for the outline and lets a painter ask for the points only if it needs them. The
// result is 1 in every case, also for an empty text or one without an outline, so callers can't
// read failure from it.
int16_t CCadView::DrawTextOutline(double x, double y, const std::string& text) {
    if (text.empty()) return 1;
    const int32_t alignment = m_trueType.alignment;
    const std::string face = GetFontFaceName(m_trueType.font);
    // World units per outline unit: 100 units of em times 1000 for the container scale. A glyph
    // size of 3.6 at a container scale of 500 gives 0.018, so the em spans 1.8 world units.
    const double f = m_trueType.glyphSize * ContainerScale() / 100000.0;
    const double cs = std::cos(m_trueType.angle);
    const double sn = std::sin(m_trueType.angle);
    // As WorldToScreen maps, with the window read once for the outline.
    const double left = m_transform->GetWindowXMin();
    const double bottomY = m_transform->GetWindowYMin();
    const double factor = m_transform->GetScreenFactor();
    // The outline's name: everything its logical points follow from. The
    // surfaces keep the pixels filled under it, so a redraw of the same
    // label at the same zoom maps no point.
    std::string& name = m_outlineName;
    name.clear();
    // The cache's generation is part of the name, so a new generation doesn't match pixels filled
    // under an older one.
    const uint64_t generation = TheGlyphOutlineCache().Generation();
    const double numbers[] = {x, y, f, cs, sn, left, bottomY, factor};
    name.append(reinterpret_cast<const char*>(&generation), sizeof generation);
    name.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    name.append(reinterpret_cast<const char*>(&alignment), sizeof alignment);
    // The zero byte keeps face and text apart; without it face "AB" with text "C" would share a
    // name with face "A" and text "BC".
    name.append(face).push_back('\0');
    name.append(text);
    // Shared by all calls of source within this draw, so the points are mapped at most once and a
    // failure isn't tried again.
    int made = 0;  // 1 made, -1 none can be made
    const Painter::OutlineSource source = [&](std::span<const PainterPoint>& points,
                                              std::span<const uint8_t>& types) {
        if (made == 0) {
            made = -1;
            // An outline that cannot be made skips the text.
            const auto outline = TheGlyphOutlineCache().Get(face, text, alignment);
            if (outline && MapTextOutline(*outline, x, y, f, cs, sn, IsBottomAligned(alignment)) > 0)
                made = 1;
        }
        if (made < 0) return false;
        // The spans look into the member buffers and hold only until the next MapTextOutline,
        // which resizes both.
        points = m_outlinePoints;
        types = m_outlineTypes;
        return true;
    };
    const uint32_t colour = PenIndexToColor(m_trueType.colour);
    OnBoth([&](Painter& p) { p.FillNamedPath(name, source, colour); });
    return 1;
}

// Fills m_outlinePoints and m_outlineTypes, both cut to the number of points kept, and returns
// that number. DrawTextOutline treats 0 as no outline.
size_t CCadView::MapTextOutline(const GlyphOutline& outline, double x, double y, double f, double cs,
                                double sn, bool bottom) {
    const std::vector<GlyphOutline::Point>& in = outline.points;
    const size_t count = std::min(in.size(), outline.types.size());
    std::vector<PainterPoint>& points = m_outlinePoints;
    std::vector<uint8_t>& types = m_outlineTypes;
    points.resize(count);
    types.resize(count);
    size_t n = 0;
    // As WorldToScreen maps, with the window read once for the outline.
    const double left = m_transform->GetWindowXMin();
    const double bottomY = m_transform->GetWindowYMin();
    const double factor = m_transform->GetScreenFactor();
    PainterPoint* const out = points.data();
    uint8_t* const kinds = types.data();
    const GlyphOutline::Point* const from = in.data();
    const uint8_t* const given = outline.types.data();
    // LogicalOf, the common case first: a value well inside the 32-bit
    // range truncates as it converts.
    auto logical = [](double value) {
        // Converting a double outside the int32_t range is undefined in C++. NaN fails both
        // comparisons, so it goes to LogicalOf too.
        if (value > -2147483648.0 && value < 2147483647.0) return static_cast<int32_t>(value);
        return LogicalOf(value);
    };
    for (size_t i = 0; i < count;) {
        uint8_t type = kPathLineTo;
        size_t run = 1;  // a Bezier's three points
        switch (given[i]) {
        case kPathMoveTo: type = kPathMoveTo; break;
        case kPathLineTo:
        case kPathLineToClose: break;
        case kPathBezierTo:
        case kPathBezierToClose:
            type = kPathBezierTo;
            run = 3;
            // A curve needs points i to i + 2. With count 5, a curve at 2 is taken (4 < 5); one at
            // 3 falls through, loses that point, and point 4 is judged by its own type.
            if (i + 2 < count) break;
            [[fallthrough]];
        default: ++i; continue;
        }
        for (const size_t end = i + run; i < end; ++i) {
            const double px = from[i].x;
            // Turns the outline's y round: -70 becomes 70 in either case, but 20 becomes 20 for a
            // bottom alignment and -20 for the others.
            const double g = bottom ? std::fabs(from[i].y) : -from[i].y;
            const double wx = x + f * (px * cs - g * sn);
            const double wy = y + f * (px * sn + g * cs);
            out[n] = {logical((wx - left) * factor), logical((wy - bottomY) * factor)};
            kinds[n++] = type;
        }
    }
    points.resize(n);
    types.resize(n);
    return n;
}

// Estimates the characters per line from the ratio of text width to wrap width. Returns 1 for a
// text kept on one line, otherwise that ratio cut to a whole number.
int16_t CCadView::DrawTextWrapped(double x, double y, const std::string& text, int16_t width) {
    // A printing device gets each line as its outline: the screen's
    // surfaces are not the page.
    const bool screen = theOutputDevice().GetDeviceType() == kDeviceScreen;
    auto drawLine = [this, screen](double lx, double ly, const std::string& line) {
        if (screen)
            DrawTextIfVisible(lx, ly, line);
        else
            OutputTextPath(lx, ly, line);
    };
    if (width == 0) {
        drawLine(x, y, text);
        return 1;
    }
    const FaceMetrics& face = TextMetrics().Face(m_trueType.italic != 0);
    const double f = m_trueType.glyphSize * ContainerScale() / 100000.0;
    const double cx = face.Width(text);
    const double cy = face.Height();
    const double cs = std::cos(m_trueType.angle);
    const double sn = std::sin(m_trueType.angle);
    const double vx = (cx * cs - cy * sn) * f;
    const double lineStep = (cx * sn + cy * cs) * f;
    double wrapLength = 0.0, textLength = 0.0;
    m_transform->LengthToScreenF(std::fabs(static_cast<double>(width)), wrapLength);
    m_transform->LengthToScreenF(std::fabs(vx), textLength);
    // A text 25 long in a width of 10 gives 2.5; 20 characters then allow 8 per line, and the
    // method returns 2. A wrap length of 0 counts as fitting.
    double ratio = wrapLength > 0.0 ? textLength / wrapLength : 1.0;
    if (!(ratio >= 1.0)) ratio = 1.0;
    const double chars = static_cast<double>(text.size()) / ratio;
    const size_t n = chars >= 1.0 ? static_cast<size_t>(chars) : 0;
    // n is 0 for an empty text or when less than one character would fit, and reaches the text's
    // length when all of it fits.
    if (n == 0 || n >= text.size()) {
        drawLine(x, y, text);
        return 1;
    }
    const std::vector<std::string> lines = BreakTextIntoLines(text, n);
    // Only y changes from line to line. On the screen each line meets the clip test with its own
    // anchor, so single lines can drop out.
    for (size_t k = 0; k < lines.size(); ++k)
        drawLine(x, y - static_cast<double>(k) * lineStep, lines[k]);
    return static_cast<int16_t>(std::min(ratio, 32767.0));
}

// Tells how much length is left over at each end of a text centred on the line, counted in tenths
// of the text's width. A distance of 100 and a width of 20 give 80 / 2 / 2 = 20. Returns 0 when
// the text is as long as the line or longer.
int16_t CCadView::MeasureTextAgainstLength(double x1, double y1, double x2, double y2,
                                           const std::string& text) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    m_transform->WorldToScreenF(x1, y1, ax, ay);
    m_transform->WorldToScreenF(x2, y2, bx, by);
    const double distance = std::hypot(bx - ax, by - ay);
    const FaceMetrics& face = TextMetrics().Face(m_trueType.italic != 0);
    const double f = m_trueType.glyphSize * ContainerScale() / 100000.0;
    double width = 0.0;
    m_transform->LengthToScreenF(std::trunc(face.Width(text) * f), width);
    // A text narrower than one world unit has no width to divide by.
    if (!(width > 0.0) || !(distance > width)) return 0;
    const double room = ((distance - width) / (width / 10.0)) / 2.0;
    return static_cast<int16_t>(std::min(std::trunc(room), 32767.0));
}

// m_screenTextBox is updated on every call; with kTextBoxScreenOnly the caller's box keeps its old
// corners.
void CCadView::ComputeTextBox(double x, double y, const std::string& text, int16_t wrapWidth,
                              TextBoxCorners& box, char kind) {
    TextBoxCorners corners;
    ComputeWorldTextBox(x, y, text, wrapWidth, m_trueType, ContainerScale(), corners);
    for (size_t i = 0; i < corners.size(); ++i)
        WorldToScreen(corners[i].x, corners[i].y, m_screenTextBox[i]);
    if (kind != kTextBoxScreenOnly) box = corners;
}

// Hands over the points in em units with f as their scale. Unlike DrawTextOutline it maps nothing
// to the window, which has no meaning on a page.
int16_t CCadView::OutputTextPath(double x, double y, const std::string& text) {
    if (text.empty()) return 1;
    const auto outline =
        TheGlyphOutlineCache().Get(GetFontFaceName(m_trueType.font), text, m_trueType.alignment);
    if (!outline) return 1;
    std::vector<WorldPoint> points;
    points.reserve(outline->points.size());
    for (const GlyphOutline::Point& p : outline->points) points.push_back({p.x, p.y, 0.0});
    const double f = m_trueType.glyphSize * ContainerScale() / 100000.0;
    theOutputDevice().DrawTextPath(x, y, points, outline->types, f);
    return 1;
}

void CCadView::DrawStationLabel(double x, double y, const std::string& label) {
    if (m_clipRect->ClassifyPoint(x, y) == kClipOutside) return;
    PainterPoint at;
    WorldToScreen(x, y, at);
    const double scale = m_mapping.Scale();
    PainterFont font;
    font.face = "Arial";
    // Dividing by the mapping's scale cancels it, so the label keeps its pixel height at any zoom:
    // at scale 0.5 the height is 32 logical units. The test avoids a division by zero.
    font.height = scale > 0.0 ? static_cast<int32_t>(kDefaultFontPixels / scale) : 0;
    font.weight = kPainterWeightNormal;
    OnBoth([&](Painter& p) {
        p.SetFont(font);
        p.SetTextAlign(kStationLabelAlignment);
        p.SetTextColour(kStationLabelColour);
        p.DrawText(at, label);
    });
}

// Hiding repeats the same underscore in erase mode, so font, size and anchor must be unchanged
// since it was shown. The alignment, angle and font set in m_trueType stay behind, and
// DrawCurrentText draws with them.
void CCadView::DrawTextCursor(bool show) {
    m_trueType.alignment = kCursorAlignment;
    m_trueType.angle = 0.0;
    m_trueType.font = m_text.font;
    LabelStyle style = GetLabelStyle();
    style.colour = style.textColour;
    SetLabelStyle(style);
    SetDrawMode(show ? kDrawModeDraw : kDrawModeErase);
    if (m_text.font == kStrokeFontIndex) {
        TextDrv& stroke = theWorkspace().GetTextDrv();
        stroke.SetSizeAndAngle(style.currentSize, 0.0, kCursorAlignment);
        stroke.DrawString(m_text.anchorX, m_text.anchorY, "_");
    } else {
        PainterPoint at;
        WorldToScreen(m_text.anchorX, m_text.anchorY, at);
        const double scale = m_mapping.Scale();
        PainterFont font;
        font.face = GetFontFaceName(m_text.font);
        font.height = scale > 0.0 ? static_cast<int32_t>(kDefaultFontPixels / scale) : 0;
        Painter& window = m_canvas->WindowPainter();
        window.SetFont(font);
        window.SetTextAlign(kCursorAlignment);
        window.SetTextColour(PenIndexToColor(::ColorToPenIndex(style.textColour)));
        window.DrawText(at, "_");
    }
    SetDrawMode(kDrawModeDraw);
}

// Uses the alignment and angle already in m_trueType, but takes the size from the label style. The
// status line shows the typed text whichever font drew it.
void CCadView::DrawCurrentText() {
    const LabelStyle& style = GetLabelStyle();
    if (m_text.font == kStrokeFontIndex) {
        TextDrv& stroke = theWorkspace().GetTextDrv();
        stroke.SetSizeAndAngle(style.currentSize, m_trueType.angle, m_trueType.alignment);
        stroke.DrawString(m_text.anchorX, m_text.anchorY, m_text.typed);
    } else {
        m_trueType.glyphSize = static_cast<float>(kGlyphSizePerHeight * style.currentSize);
        m_trueType.colour = ::ColorToPenIndex(style.colour);
        DrawTextOutline(m_text.anchorX, m_text.anchorY, m_text.typed);
    }
    Frame().SetStatusText(1, m_text.typed);
}

// ---- Dialogs

int16_t CCadView::EditBrgDistLabel(double& bearing, double& distance) {
    const LabelSettings settings = GetLabelSettings();
    LabelStyle style = GetLabelStyle();
    BrgDistAttrForm form;
    form.m_bearing = bearing;
    form.m_distance = distance;
    form.m_valuesGiven = 1;
    form.m_unit = settings.unit;
    form.m_annotation = settings.annotation;
    form.m_format = settings.kind;
    form.m_rounding = settings.rounding;
    form.m_decimals = settings.decimals;
    form.m_spacing = settings.spacing;
    form.m_font = m_text.font;
    form.m_height = style.currentSize;
    form.m_colour = CurrentColourCode();
    form.Open();
    if (TheTextDialogs().RunBrgDist(form) != 1) return 0;
    // Starts from the old settings so that members the form doesn't carry keep their values.
    LabelSettings chosen = settings;
    chosen.unit = form.m_unit;
    chosen.annotation = form.m_annotation;
    chosen.kind = form.m_format;
    chosen.rounding = form.m_rounding;
    chosen.decimals = form.m_decimals;
    chosen.spacing = form.m_spacing;
    SetLabelSettings(chosen);
    m_text.font = form.m_font;
    style.currentSize = form.m_height;
    style.defaultSize = form.m_height;
    SetLabelStyle(style);
    m_trueType.glyphSize = form.m_height;
    SetCurrentColourCode(form.m_colour);
    bearing = form.m_bearing;
    distance = form.m_distance;
    return 1;
}

int16_t CCadView::ShowTextAttributeDialog(GraphicText& text, TextAttributeFields& fields) {
    TextAttrForm form;
    form.Load(text, fields);
    if (TheTextDialogs().RunTextAttribute(form) != 1) return 0;
    fields = form.m_fields;
    return 1;
}

void CCadView::OnTextFont() {
    LabelStyle style = GetLabelStyle();
    // Stored before the dialog opens, so the text colour stays the current one even if the dialog
    // is cancelled.
    style.colour = style.textColour;
    SetLabelStyle(style);
    FontForm form;
    form.m_height = style.currentSize;
    form.m_face = GetFontFaceName(m_text.font);
    form.m_colour = ::ColorToPenIndex(style.textColour);
    form.Open(BlackScreen());
    if (TheTextDialogs().RunFont(form) != 1) return;
    style.currentSize = static_cast<float>(form.m_height);
    // New texts and labels both take the chosen colour.
    style.textColour = ::PenIndexToColor(form.m_colour, PaletteSurface::Paper);
    style.colour = style.textColour;
    SetLabelStyle(style);
    // Must come before the next line, which copies the index that this call stores in
    // m_trueType.font.
    SetFontByFaceName(form.m_face);
    m_text.font = m_trueType.font;
}
