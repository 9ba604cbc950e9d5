#include "output/PrintDevice.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "drawing/GraphicContainer.h"
#include "model/Workspace.h"
#include "plan/ClipRect.h"
#include "plan/DrawStyle.h"
#include "plan/LinePattern.h"
#include "plan/PadLine.h"
#include "plan/PenPalette.h"
#include "plan/TextDrv.h"
#include "platform/Codes.h"

namespace {

TextDrv& StrokeFont() { return theWorkspace().GetTextDrv(); }
// In this mode SetPen keeps the caller's colour, SelectTextPen takes the colour code as the
// palette index, symbols keep the current pen and stone numbers get no circle.
bool InRegion21() { return theWorkspace().GetRegionMode() == kRegion21; }
uint32_t PaperColour(int index) { return PenIndexToColor(static_cast<uint32_t>(index), PaletteSurface::Paper); }

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xffffff;
// Colours carry red in the low byte and blue in the high one.
constexpr uint32_t kRed = 0x0000ff;
constexpr uint32_t kBlue = 0xff0000;
// Rows of the plotter pen table; higher codes (8-bit codes from files)
// take row 0, as draw styles draw them black.
constexpr int kPenRows = 24;
// Converts a TrueType height to the size that picks the pen column.
constexpr double kGlyphSizeFactor = 6.9444444445;
// Wrapped plotter text: the width of a line of text, in dots.
constexpr double kPlotterLineWidth = 1050.0;
constexpr int16_t kFontKindTimes = 14;
constexpr int kTimesExtraChars = 5;
// Half a millimetre on paper keeps stroke-font stone numbers off the
// stone's point.
constexpr double kStoneNumberGapMm = 0.5;
// Both lengths are in dots and are compared with the running sum in DrawDashedPolyline.
constexpr int32_t kDashLength = 50;
constexpr int32_t kGapLength = 15;

// The pen column of a size in tenths of a millimetre, from 1.
int SizeColumn(int32_t tenths) {
    // The bands leave gaps, and a size in a gap falls through to column 9 like the large sizes: 25
    // gives column 3 and 30 gives column 4, but 22 gives 9. Negative sizes end there too.
    if (tenths == 0 || (tenths >= 9 && tenths <= 11)) return 1;
    if (tenths >= 19 && tenths <= 21) return 2;
    if (tenths >= 24 && tenths <= 28) return 3;
    if (tenths >= 29 && tenths <= 33) return 4;
    if (tenths >= 34 && tenths <= 36) return 5;
    if (tenths >= 39 && tenths <= 41) return 6;
    if (tenths >= 44 && tenths <= 46) return 7;
    if (tenths >= 49 && tenths <= 51) return 8;
    return 9;
}

// The palette index a plotter pen prints in; pen 0 is handled by the caller.
int IndexOfPen(int pen) {
    // A pen outside 1 to 12 prints in index 0, the same as pen 1. Pen 0 would do so as well if it
    // got here, which is why PrintedIndex returns -1 for it first.
    switch (pen) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 4;
    case 5: return 3;
    case 6: return 7;
    case 7: return 17;
    case 8: return 10;
    case 9: return 23;
    case 10: return 6;
    case 11: return 5;
    case 12: return 13;
    default: return 0;
    }
}

// The views point at string literals, so they stay valid after the return. Kinds without a case, 2
// among them, give Courier New.
std::string_view FaceOfKind(int16_t kind) {
    switch (kind) {
    case 0: return "Arial";
    case 1: return "Courier";
    case 3: return "Fixedsys";
    case 4: return "Lucida Console";
    case 5: return "Modern";
    case 6: return "Ms Sans Serif";
    case 7: return "Ms Serif";
    case 8: return "Roman";
    case 9: return "Script";
    case 10: return "Small Fonts";
    case 11: return "Symbol";
    case 12: return "System";
    case 13: return "Terminal";
    case 14: return "Times New Roman";
    case 15: return "Wingdings";
    default: return "Courier New";
    }
}

// The radius in dots by which a line stops short of a mark of the code.
double EndRadius(uint8_t code, bool raster) {
    // Raster mode changes just the default radius, which matches the default circle in
    // DrawSymbolAt. The radius need not be that of the printed mark: code 3 gives 0 although its
    // circle has 5 dots, so the line runs to the point itself.
    switch (code) {
    case 0: case 3: case 4: case 7: case 8: case 16: case 20: case 21: case 35: case 97:
        return 0;
    case 19: return 5;
    case 24: case 25: case 26: case 27: case 28: case 29: case 30: case 32: return 10;
    case 15: case 22: case 23: case 88: case 89: case 94: case 95: case 96: case 98: case 99:
        return 15;
    case 81: case 82: return 23;
    case 83: case 84: return 22;
    case 85: case 86: case 87: case 90: case 91: case 92: case 93: return 8;
    default: return raster ? 7 : 8;
    }
}

// Whole dots held to 32 bits: a far-off point or a damaged size must not
// overflow (NaN gives 0).
int32_t ClampToDots(double v) {
    // This test must come first, because std::clamp lets NaN through and casting NaN to an integer
    // is undefined.
    if (std::isnan(v)) return 0;
    // Both limits are exact as doubles, so the cast stays in range; it cuts fractions towards
    // zero, and Round is there for callers who want the nearest dot.
    return static_cast<int32_t>(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}
int32_t Round(double v) { return ClampToDots(std::round(v)); }

// A symbol's corner: the offset from a point already held to 32 bits is
// held there too.
PainterPoint At(PainterPoint p, int32_t dx, int32_t dy) {
    // The sum is made in double, so a point at the edge of the 32-bit range cannot overflow before
    // it is clamped.
    return {ClampToDots(double(p.x) + dx), ClampToDots(double(p.y) + dy)};
}

}  // namespace

// Takes ownership of the painter. The methods use it without a null test, so it must be a real
// object.
PrintDevice::PrintDevice(std::unique_ptr<Painter> painter) : m_painter(std::move(painter)) {}

PrintDevice::~PrintDevice() = default;

// Uses the transform that GetPrintTransform hands out, so a change made there applies from the
// next point on.
PainterPoint PrintDevice::ToDots(double x, double y) const {
    PainterPoint p;
    m_transform.WorldToPlotter(x, y, p.x, p.y);
    return p;
}

// Keeps a copy of the pen beside the painter's. Symbols take their fill colour from m_pen and
// restore it after a change, so a pen set straight on the painter would leave the two out of step.
void PrintDevice::SelectPen(const Pen& pen) {
    m_pen = pen;
    m_painter->SetPen(pen.colour, pen.width, pen.style);
}

int PrintDevice::PrintedIndex(uint8_t code, int32_t sizeTenths) const {
    const int row = code < kPenRows ? code : 0;
    // SizeColumn counts from 1 and the pen table from 0: size 25 gives column 3 and reads table
    // column 2.
    const int16_t pen = theWorkspace().GetPen(row, SizeColumn(sizeTenths) - 1);
    return pen == 0 ? -1 : IndexOfPen(pen);
}

// ---- Pens --------------------------------------------------------------------

int16_t PrintDevice::SelectTextPen(uint8_t colour, double height) {
    // Height 2.5 becomes 25. The size is stored before the pen is looked up, so it changes even
    // when the call returns kFailed.
    m_sizeTenths = Round(height * 10.0);
    const int index = PrintedIndex(colour, m_sizeTenths);
    // Nothing has been selected yet, so after a failure the painter still holds its former pen.
    if (index < 0) return kFailed;
    int32_t width = 1;
    if (IsRaster()) {
        // Height steps apply to raster output; other output keeps one dot. A height of 3 gives 3
        // dots, 5 gives 5 and 8 gives 10.
        if (height <= 2.5)
            width = theWorkspace().GetTxtWidth();
        else if (height <= 3.5)
            width = 3;
        else if (height <= 7.0)
            width = 5;
        else
            width = 10;
    }
    // In region 21 the colour code itself is the palette index. The table lookup above has still
    // been made, so pen 0 refuses the text there too, unlike in SetPen.
    SelectPen({PaperColour(InRegion21() ? colour : index), width, PainterPenStyle::Solid});
    m_painter->SetHollowBrush();
    return kDone;
}

int16_t PrintDevice::SetPen(uint32_t colour, int16_t lineType, int16_t widthCode,
                            char modeLetter) {
    // The width code also picks the pen column: code 2 becomes 20 and column 2, code 3 becomes 30
    // and column 4, and a negative code lands in column 9.
    m_sizeTenths = widthCode * 10;
    uint32_t used = colour;
    if (!InRegion21()) {
        // The colour is turned back into a code, taken through the pen table and turned into a
        // paper colour again. A failure returns before the line type, mode letter and pen change,
        // though m_sizeTenths has been set by then.
        const int index = PrintedIndex(::ColorToPenIndex(colour), m_sizeTenths);
        if (index < 0) return kFailed;
        used = PaperColour(index);
    }
    int32_t width = widthCode;
    // Negative codes give 2 dots and code 3 the width from the settings; other codes are the width
    // itself. Outside raster mode the result is dropped in favour of 1.
    if (widthCode < 0)
        width = 2;
    else if (widthCode == 3)
        width = theWorkspace().GetLineWidth();
    PainterPenStyle style = PainterPenStyle::Solid;
    // The mode is a character, so '3' is compared and not the number 3. Letters without a case
    // here leave the pen solid.
    if (modeLetter == '3')
        style = PainterPenStyle::Dotted;
    else if (modeLetter == '5')
        style = PainterPenStyle::DashDot;
    else if (modeLetter == '6')
        style = PainterPenStyle::DashDotDot;
    // DrawLine and DrawPolyline later ask GetLineType whether the line is to be laid out as a
    // pattern, which is separate from the painter's pen style.
    SetLineType(lineType);
    m_modeLetter = modeLetter;
    SelectPen({used, IsRaster() ? width : 1, style});
    // A symbol may have left a solid brush behind, and the next closed shape would be filled with
    // it.
    m_painter->SetHollowBrush();
    return kDone;
}

// ---- Stroke points -----------------------------------------------------------

int16_t PrintDevice::AddPointHead(double x, double y, FontPointList& list) {
    list.insert(list.begin(), FontPoint(x, y));
    return kDone;
}

int16_t PrintDevice::AddPointTail(double x, double y, FontPointList& list) {
    list.emplace_back(x, y);
    return kDone;
}

int16_t PrintDevice::DrawPointList(const FontPointList& list) {
    if (list.size() < 2) return kDone;
    ActiveDrawingView& view = TheDrawingView();
    // A null window counts as no clipping, even with the switch on.
    const ClipRect* window = view.GetClippingSwitch() == 1 ? view.GetClipWindow() : nullptr;
    if (!window) {
        m_scratch.clear();
        for (const FontPoint& p : list) m_scratch.push_back(ToDots(p.GetX(), p.GetY()));
        m_painter->DrawPolyline(m_scratch);
        return kDone;
    }
    // With a window the segments are clipped one by one, since a cut can leave gaps that a single
    // polyline would bridge. The ends are copied into locals, so the list keeps its own points.
    for (size_t i = 1; i < list.size(); ++i) {
        double x1 = list[i - 1].GetX(), y1 = list[i - 1].GetY();
        double x2 = list[i].GetX(), y2 = list[i].GetY();
        if (window->ClipLine(x1, y1, x2, y2) == kClipOutside) continue;
        m_painter->DrawLine(ToDots(x1, y1), ToDots(x2, y2));
    }
    return kDone;
}

// ---- Texts -------------------------------------------------------------------

int16_t PrintDevice::SetTextStyle(double height, double angle, uint8_t, uint8_t, uint8_t,
                                  uint8_t, int16_t fontKind, int32_t alignment, uint8_t colour) {
    // Stroke texts skip the pen table and use the colour code as it comes. If the stroke font
    // refuses the style, the alignment and colour kept here have already changed, but the font
    // kind and size have not.
    if (fontKind == kFontStroke) {
        m_textAlignment = alignment;
        m_textColour = PaperColour(colour);
        if (!StrokeFont().SetTextStyle(height, angle, alignment, colour)) return kFailed;
        SetFontKind(fontKind);
        SetTextSize(static_cast<float>(height));
        return kDone;
    }
    // Two sizes come from one height. A height of 3.6 gives 25 here, which picks pen column 3,
    // while m_sizeTenths becomes 36 and serves as the font height in PlotterText.
    const int index = PrintedIndex(colour, Round(height * kGlyphSizeFactor));
    if (index < 0) return kFailed;
    m_sizeTenths = Round(height * 10.0);
    m_textAngle = angle;
    SetFontKind(fontKind);
    SetTextSize(static_cast<float>(height));
    m_textAlignment = alignment;
    // Mapped in every region mode; only the stroke-font pen keeps the code.
    const auto printed = static_cast<uint8_t>(index);
    m_textColour = PaperColour(printed);
    // The caller's weight, italic, underline and fourth arguments are ignored; the device's own
    // members are passed on in their place.
    TheDrawingView().SetTextStyle(height, angle, m_weight, m_italic, m_underline, m_fourth,
                                  fontKind, alignment, printed);
    return kDone;
}

// Keeps a copy because PlotterText and DrawTextPath read m_textAlignment, then leaves the rest and
// the result to the base class.
int32_t PrintDevice::SetTextAlignment(int32_t code) {
    m_textAlignment = code;
    return OutputDevice::SetTextAlignment(code);
}

void PrintDevice::DrawText(double x, double y, const std::string& text) {
    if (GetFontKind() == kFontStroke)
        StrokeFont().DrawString(x, y, text);
    else
        TheDrawingView().OutputTextPath(x, y, text);
}

int16_t PrintDevice::DrawTextWrapped(double x, double y, const std::string& text,
                                     int16_t width) {
    if (GetFontKind() == kFontStroke) {
        StrokeFont().DrawStringWrapped(x, y, text, static_cast<uint16_t>(width));
        return kDone;
    }
    // Raster output ignores the width argument and wraps by kPlotterLineWidth.
    if (IsRaster()) return PlotterText(x, y, text);
    return TheDrawingView().DrawTextWrapped(x, y, text, width);
}

// Breaks a text by characters, using an average taken from its measured width, and returns the
// number of lines, or kDone when the text is empty or written in one piece.
int16_t PrintDevice::PlotterText(double x, double y, const std::string& text) {
    if (text.empty()) return kDone;
    const int16_t kind = GetFontKind();
    PainterFont font;
    font.face = std::string(FaceOfKind(kind));
    font.height = m_sizeTenths;
    // Texts keep their angle in radians; the font wants tenths of a degree.
    font.escapement = Round(m_textAngle * 1800.0 / std::numbers::pi);
    font.weight = kPainterWeightNormal;
    // The font has to be set before MeasureText, or the width would be that of the font selected
    // earlier.
    m_painter->SetFont(font);
    m_painter->SetTextAlign(m_textAlignment);
    m_painter->SetTextColour(m_textColour);
    int32_t textWidth = 0;
    int32_t textHeight = 0;
    m_painter->MeasureText(text, textWidth, textHeight);
    const double ratio = std::max(1.0, textWidth / kPlotterLineWidth);
    // A text of 100 characters measuring 2625 dots has ratio 2.5 and so gets 40 characters a line.
    // The ratio is held to at least 1, so a text that fits gives its full length and is written
    // whole below.
    size_t n = static_cast<size_t>(static_cast<double>(text.size()) / ratio);
    if (kind == kFontKindTimes) n += kTimesExtraChars;
    const PainterPoint at = ToDots(x, y);
    // A text too wide for even one character a line is written whole.
    if (n == 0 || n >= text.size()) {
        m_painter->DrawText(at, text);
        return kDone;
    }
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        if (rest.size() < n) {
            lines.emplace_back(rest);
            break;
        }
        // One character more than n is searched, so that a blank just after a full line still
        // counts. With n = 5, "abcde fg" splits into "abcde " and "fg".
        const std::string_view head = rest.substr(0, n + 1);
        const size_t blank = head.rfind(' ');
        // The blank stays at the end of its line. Without a blank, or with one just at the start,
        // the text is cut after n characters; either way at least one character is taken, so the
        // loop ends.
        const size_t take = blank == std::string_view::npos || blank == 0 ? n : blank + 1;
        lines.emplace_back(rest.substr(0, take));
        rest.remove_prefix(take);
    }
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string line = k + 1 < lines.size() ? PadLineToLength(lines[k], n) : lines[k];
        // Line k lies k text heights lower in y: from y 1000 with height 30, the third line is at
        // 940.
        m_painter->DrawText({at.x, at.y - static_cast<int32_t>(k) * textHeight}, line);
    }
    return static_cast<int16_t>(std::min<size_t>(lines.size(), INT16_MAX));
}

void PrintDevice::DrawTextPath(double x, double y, std::span<const WorldPoint> points,
                               std::span<const uint8_t> types, double scale) {
    // Points and types go in pairs, so the longer span is read no further than the shorter one.
    const size_t count = std::min(points.size(), types.size());
    // For these three alignments the outline's y changes sign; for the others its absolute value
    // is used.
    const bool negate = m_textAlignment == 0 || m_textAlignment == kAlignTopRight ||
                        m_textAlignment == kAlignTopCentre;
    const double c = std::cos(m_textAngle);
    const double s = std::sin(m_textAngle);
    std::vector<PainterPoint> dots;
    std::vector<uint8_t> kinds;
    dots.reserve(count);
    kinds.reserve(count);
    auto put = [&](size_t i, uint8_t type) {
        const double px = points[i].x;
        const double py = negate ? -points[i].y : std::fabs(points[i].y);
        // Turns the point by the text angle, scales it and shifts it to the text's place. At a
        // quarter turn c is 0 and s is 1, so the point (10, 0) at scale 2 ends up 20 above y.
        dots.push_back(ToDots(x + scale * (px * c - py * s), y + scale * (px * s + py * c)));
        kinds.push_back(type);
    };
    for (size_t i = 0; i < count; ++i) {
        const uint8_t type = types[i];
        if (type == kPathMoveTo || type == kPathLineTo || type == kPathLineToClose) {
            put(i, type);
        } else if (type == kPathBezierTo || type == kPathBezierToClose) {
            if (i + 2 >= count) break;  // a Bezier cut short ends the path
            // A Bezier takes three points, and the loop then skips the two it has used. They are
            // put as kPathBezierTo, so a closing mark on a curve is not passed on, while one on a
            // line is.
            for (size_t k = 0; k < 3; ++k) put(i + k, kPathBezierTo);
            i += 2;
        }
    }
    if (!dots.empty()) m_painter->FillPath(dots, kinds, m_textColour);
}

// Sets no font, colour or alignment: the label takes what the painter was last given.
void PrintDevice::DrawStationLabel(double x, double y, const std::string& label) {
    m_painter->DrawText(ToDots(x, y), label);
}

void PrintDevice::DrawStoneNumber(double x, double y, int16_t radius, const std::string& upper,
                                  const std::string& lower) {
    ActiveDrawingView& view = TheDrawingView();
    const bool stroke = GetFontKind() == kFontStroke;
    // The gap is turned from paper into world units: at plan scale 2000 it is 0.5 * 2000 / 1000 =
    // 1.0. It applies to stroke texts; the others are placed by alignment alone.
    const double offset =
        kStoneNumberGapMm * static_cast<uint16_t>(view.GetPlanScale()) / 1000.0;
    // The alignment is kept in the device, the view and the stroke font, and they must agree
    // before the text is drawn. After the two calls below it stays at kAlignTopCentre, so a later
    // text has to set its own.
    const auto number = [&](int32_t alignment, double dy, const std::string& text) {
        m_textAlignment = alignment;
        view.SetTextAlignment(alignment);
        if (stroke) {
            StrokeFont().SetAlignment(alignment);
            StrokeFont().DrawString(x, y + dy, text);
        } else {
            view.OutputTextPath(x, y, text);
        }
    };
    number(kAlignBottomCentre, offset, upper);
    number(kAlignTopCentre, -offset, lower);
    const PainterPoint centre = ToDots(x, y);
    const int32_t r = radius * 10;
    if (!InRegion21()) {
        m_painter->SetHollowBrush();
        m_painter->DrawCircle(centre, r);
    }
    m_painter->DrawLine(At(centre, -r, 0), At(centre, r, 0));
}

// ---- Points and symbols ------------------------------------------------------

void PrintDevice::DrawStyledPoint(DrawStyle& style, double x, double y) {
    // The code stays in m_firstEndCode, so a later DrawPoint prints the same symbol until another
    // call changes it.
    m_firstEndCode = style.GetType();
    DrawPoint(x, y);
}

void PrintDevice::DrawPoint(double x, double y) { DrawSymbolAt(m_firstEndCode, ToDots(x, y)); }

namespace {
enum Fill { kHollow, kFilled, kWhiteFilled, kKeepBrush };
}

// Draws the last circle of a symbol and records its radius as the first end's. Outside region 21
// it switches to a black pen that stays selected, and since the fill is read from m_pen after
// that, a filled circle is black there and in the current pen's colour in region 21.
void PrintDevice::ClosingCircle(PainterPoint at, int32_t radius, int fill) {
    if (!InRegion21()) SelectPen({kBlack, IsRaster() ? 3 : 1, PainterPenStyle::Solid});
    if (fill == kFilled)
        m_painter->SetSolidBrush(m_pen.colour);
    else if (fill == kWhiteFilled)
        m_painter->SetSolidBrush(kWhite);
    else if (fill == kHollow)
        m_painter->SetHollowBrush();
    m_painter->DrawCircle(at, radius);
    m_firstEndRadius = radius;
}

// Parts drawn before ClosingCircle use the caller's pen, and anything after it uses the pen that
// call leaves behind. Moving a shape across it can therefore change its colour.
void PrintDevice::DrawSymbolAt(uint8_t code, PainterPoint p) {
    Painter& out = *m_painter;
    const auto circle = [&](int32_t r) {
        out.SetHollowBrush();
        out.DrawCircle(p, r);
    };
    const auto filledCircle = [&](int32_t r) {
        out.SetSolidBrush(m_pen.colour);
        out.DrawCircle(p, r);
    };
    const auto outline = [&](std::initializer_list<PainterPoint> corners) {
        out.SetHollowBrush();
        out.DrawPolygon(std::span<const PainterPoint>(corners.begin(), corners.size()));
    };
    const int32_t other = IsRaster() ? 7 : 8;
    switch (code) {
    case 0: case 20: case 21: case 35: m_firstEndRadius = 0; return;
    case 3: case 4: case 7: case 8: case 16: ClosingCircle(p, 5, kFilled); return;
    case 15:
        out.SetHollowBrush();
        out.DrawRectangle(At(p, -15, -15), At(p, 15, 15));
        out.DrawLine(At(p, -15, -15), At(p, 15, 15));
        out.DrawLine(At(p, -15, 15), At(p, 15, -15));
        ClosingCircle(p, 5, kFilled);
        return;
    case 19:
        m_firstEndCode = 7;
        DrawSymbolAt(7, p);
        // The arrow comes after the inner symbol and so uses the pen selected by its closing
        // circle. Its tip stops 10 dots from the point, clear of the circle of radius 5.
        out.DrawLine(At(p, -30, 0), At(p, -10, 0));
        out.DrawLine(At(p, -20, 10), At(p, -10, 0));
        out.DrawLine(At(p, -20, -10), At(p, -10, 0));
        return;
    case 22: case 23:
        outline({At(p, -10, 10), At(p, 0, 15), At(p, 10, 10), At(p, 10, -10), At(p, 0, -15),
                 At(p, -10, -10)});
        // No closing circle is drawn here, so the radius has to be recorded by hand.
        m_firstEndRadius = 15;
        return;
    case 24: ClosingCircle(p, 10, kFilled); return;
    case 25: case 29: circle(5); ClosingCircle(p, 10, kHollow); return;
    case 26: case 30: ClosingCircle(p, 10, kHollow); return;
    case 27:
        out.DrawLine(At(p, -10, 0), At(p, 10, 0));
        ClosingCircle(p, 10, kHollow);
        return;
    case 28:
        out.DrawLine(At(p, -10, 0), At(p, 10, 0));
        out.DrawLine(At(p, 0, -10), At(p, 0, 10));
        ClosingCircle(p, 10, kHollow);
        return;
    case 32:
        outline({At(p, 0, 15), At(p, -10, -10), At(p, 10, -10)});
        ClosingCircle(p, 5, kFilled);
        return;
    case 40: case 42: case 43: case 44: case 46: case 48: case 106:
        ClosingCircle(p, 8, kFilled);
        return;
    case 41: case 45: case 47: case 49: case 105: case 107: case 108:
        ClosingCircle(p, 8, kHollow);
        return;
    case 81:
        outline({At(p, 15, -15), At(p, 0, 30), At(p, -15, -15)});
        circle(7);
        ClosingCircle(p, 15, kHollow);
        return;
    case 82:
        outline({At(p, -15, 15), At(p, 0, -30), At(p, 15, 15)});
        circle(7);
        ClosingCircle(p, 15, kHollow);
        return;
    case 83: circle(15); circle(22); ClosingCircle(p, 7, kHollow); return;
    case 84: {
        // A copy is needed because SelectPen overwrites m_pen. The filled circle takes its colour
        // from m_pen, so the red pen is selected before it. The caller's pen comes back before the
        // closing circle, which in region 21 is drawn with it.
        const Pen device = m_pen;
        SelectPen({kRed, m_pen.width, PainterPenStyle::Solid});
        filledCircle(7);
        SelectPen({kBlue, 3, PainterPenStyle::Solid});
        circle(22);
        SelectPen(device);
        ClosingCircle(p, 15, kHollow);
        return;
    }
    case 85: case 86: case 90: case 91: case 92: case 93: ClosingCircle(p, 8, kHollow); return;
    case 100: ClosingCircle(p, 5, kHollow); return;
    case 87: ClosingCircle(p, 8, kFilled); return;
    case 88: case 89: case 96: case 98: case 99:
        filledCircle(8);
        ClosingCircle(p, 15, kHollow);
        return;
    case 94: circle(15); circle(8); ClosingCircle(p, 15, kHollow); return;
    case 95: circle(8); ClosingCircle(p, 15, kHollow); return;
    case 97:
        out.DrawLine(At(p, -5, -5), At(p, 5, 5));
        out.DrawLine(At(p, -5, 5), At(p, 5, -5));
        m_firstEndRadius = 5;
        return;
    case 103: ClosingCircle(p, 8, kWhiteFilled); return;
    case 110: ClosingCircle(p, 125, kKeepBrush); return;
    case 111: ClosingCircle(p, 35, kKeepBrush); return;
    default: ClosingCircle(p, other, kHollow); return;
    }
}

// ---- Lines -------------------------------------------------------------------

void PrintDevice::SetLineEndMarkers(uint8_t first, uint8_t second) {
    const GraphicContainer* drawing = TheDrawingView().GetGraphicContainer();
    // With no drawing, or with points hidden, the codes, radii and flag stay untouched, so this
    // call does not shorten the next line.
    if (!drawing || !drawing->GetShowPoints()) return;
    m_firstEndCode = first;
    m_secondEndCode = second;
    m_firstEndRadius = EndRadius(first, IsRaster());
    m_secondEndRadius = EndRadius(second, IsRaster());
    m_endsForNextLine = true;
}

// Splits pattern points into polylines at each pen move. A move followed by two points, then a
// move followed by one, gives polylines of three and two points; a piece of one point is dropped.
// It uses m_scratch, so callers must not pass data that lives there.
void PrintDevice::DrawPlotPoints(const std::vector<PatternPoint>& points) {
    m_scratch.clear();
    const auto flush = [&] {
        if (m_scratch.size() >= 2) m_painter->DrawPolyline(m_scratch);
        m_scratch.clear();
    };
    for (const PatternPoint& p : points) {
        if (p.pen == kPenMoveTo) flush();
        m_scratch.push_back({p.x, p.y});
    }
    flush();
}

void PrintDevice::DrawLine(double x1, double y1, double x2, double y2) {
    // The radii are taken and cleared before the clip test can return, so a line that is clipped
    // away still uses up its marks and does not leave them to the next one.
    const bool ends = m_endsForNextLine;
    const double r1 = m_firstEndRadius;
    const double r2 = m_secondEndRadius;
    if (ends) {
        m_endsForNextLine = false;
        m_firstEndRadius = 0;
        m_secondEndRadius = 0;
    }
    ActiveDrawingView& view = TheDrawingView();
    if (view.GetClippingSwitch() == 1) {
        const ClipRect* window = view.GetClipWindow();
        if (window && window->ClipLine(x1, y1, x2, y2) == kClipOutside) return;
    }
    PainterPoint a = ToDots(x1, y1);
    PainterPoint b = ToDots(x2, y2);
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double length = std::hypot(dx, dy);
    // The length divides the shifts below, so a line shorter than one dot keeps its ends.
    if (ends && length >= 1.0) {
        const PainterPoint from = a;
        // With ends at (0, 0) and (100, 0) and radii 5 and 15, the line is drawn from (5, 0) to
        // (85, 0).
        a = {Round(from.x + dx * r1 / length), Round(from.y + dy * r1 / length)};
        b = {Round(b.x - dx * r2 / length), Round(b.y - dy * r2 / length)};
    }
    const int32_t type = GetLineType();
    if (IsPatternLineType(type)) {
        LinePattern pattern;
        // If the pattern cannot be laid out, the line is drawn plain below rather than lost.
        if (pattern.PlotSegment(type, a.x, a.y, b.x, b.y) == kDone) {
            DrawPlotPoints(pattern.GetPlotPoints());
            return;
        }
    }
    m_painter->DrawLine(a, b);
}

// Takes no account of the clip window or the end marks, unlike DrawLine; marks set before it wait
// for the next DrawLine.
void PrintDevice::DrawPolyline(std::span<const WorldPoint> points) {
    if (points.size() < 2) return;
    const int32_t type = GetLineType();
    if (IsPatternLineType(type)) {
        std::vector<PatternPoint> dots;
        dots.reserve(points.size());
        for (const WorldPoint& p : points) {
            const PainterPoint d = ToDots(p.x, p.y);
            dots.emplace_back(d.x, d.y);
        }
        LinePattern pattern;
        if (pattern.PlotPolyline(type, dots) == kDone) {
            DrawPlotPoints(pattern.GetPlotPoints());
            return;
        }
    }
    m_scratch.clear();
    for (const WorldPoint& p : points) m_scratch.push_back(ToDots(p.x, p.y));
    m_painter->DrawPolyline(m_scratch);
}

// Dashes are built from whole input segments, which are drawn or left out but not cut, so the
// points should lie close together. With points 5 dots apart, ten segments are drawn up to the
// limit of 50; the eleventh passes it and opens the gap, and the fourteenth ends it, so four are
// left out.
void PrintDevice::DrawDashedPolyline(std::span<const WorldPoint> points) {
    if (points.size() < 2) return;
    PainterPoint previous = ToDots(points[0].x, points[0].y);
    PainterPoint penAt = previous;  // where the next dash line starts
    bool dash = true;
    int32_t limit = kDashLength;
    int32_t sum = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const PainterPoint p = ToDots(points[i].x, points[i].y);
        const double dx = static_cast<double>(p.x) - previous.x;
        const double dy = static_cast<double>(p.y) - previous.y;
        const double distance = std::hypot(dx, dy);
        const int32_t step = ClampToDots(distance);
        // Added in double and clamped, so long segments cannot overflow the sum. Fractions are cut
        // at each step.
        sum = ClampToDots(static_cast<double>(sum) + distance);
        if (sum <= limit) {
            if (dash) m_painter->DrawLine(penAt, p);
            penAt = p;
        } else if (!dash) {
            dash = true;
            limit = kDashLength;
            sum = 0;
            penAt = p;
        } else {
            dash = false;
            limit = kGapLength;
            // The segment that passed the limit was not drawn and already counts towards the gap.
            // A new dash starts at its end point instead, so there the sum begins at 0.
            sum = step;
            penAt = p;
        }
        previous = p;
    }
}

int32_t PrintDevice::DrawRectangle(double x1, double y1, double x2, double y2) {
    // Without this, a brush left by a filled symbol would fill the rectangle.
    m_painter->SetHollowBrush();
    m_painter->DrawRectangle(ToDots(x1, y1), ToDots(x2, y2));
    return kDone;
}
