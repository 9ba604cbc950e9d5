/*
 * Turns type, colour and width codes into pen settings on the current output device, and draws
 * composite marks by running small tables of steps. SetStyle or SetStyleByChar fills the style and
 * selects the pen; plain lines and points then use whatever pen the device holds. DrawMarkerSymbol
 * runs the table for the stored type, and MarkerReachMm walks the same table to measure the mark,
 * so a change to a table reaches both. Unit, radius and pen carry over between steps, so their
 * order matters.
 */
#include "plan/DrawStyle.h"

#include <algorithm>
#include <numbers>
#include <span>

#include "model/Workspace.h"
#include "output/OutputDevice.h"

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
// Red sits in the low byte and blue in the high one, so 0x0000FF in the table below is red.
constexpr uint32_t kBlue = 0xFF0000;

// Colours of codes 0 to 23; every higher code is black. 22 ("NAVY") is
// drawn magenta, not navy, as the program has always drawn it.
constexpr std::array<uint32_t, 24> kCodeColours = {
    kBlack,   0x0000FF, 0x008000, 0xFF0000, 0x00FFFF, 0x808000,
    0x800080, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00,
    0xFF00FF, 0x808080, 0xC0C0C0, 0x00FF00, 0xFF00FF, 0xFFFF00,
    0x808000, 0x800080, 0x008080, 0x000080, 0xFF00FF, kWhite,
};

// Types that neither draw nor set a pen.
bool IsInvisibleType(uint8_t type) { return type == 20 || type == 21 || type == 35; }

// Mark types drawn as filled symbols (width code -1).
constexpr std::array<bool, 256> kFilledTypes = [] {
    std::array<bool, 256> filled{};
    for (uint8_t type : {3, 4, 7, 8, 15, 16, 19, 24, 32, 40, 42, 43, 44, 46, 48, 87, 103, 106})
        filled[type] = true;
    return filled;
}();

// Pen style of a type code: the dotted line types, solid for the rest.
int16_t PenStyleOfType(uint8_t type) {
    switch (type) {
    case 51: return kPenDot;          // "DOT LINE"
    case 53: return kPenDashDot;      // "DASHDOT LINE"
    case 54: return kPenDashDotDot;   // "DASHDOTDOT LINE"
    default: return kPenSolid;
    }
}

// Both must hold: on any other device code 0 stays black even when the workspace's screen colour
// is black.
bool OnBlackScreen() {
    return theOutputDevice().GetDeviceType() == kDeviceScreen &&
           theWorkspace().GetScreenColour() == kScreenBlack;
}

// ---- Marker composition

// One step of a marker: sizes are paper millimetres.
struct MarkerStep {
    enum Op : uint8_t {
        kUnit,         // symbol unit and circle radius = value mm
        kUnitA,        // circle radius = the view's unit A
        kCircle,       // a circle of the current radius
        kKind,         // the device's primitive symbol `value`
        kPenBlue,      // the style turns blue; pen of width 1
        kPenBlackFill, // the style turns black; filled pen
        kPenFill,      // filled pen in the style's colour
    } op;
    // Millimetres for kUnit, a SymbolKind for kKind, which is cast back to int16_t when used; the
    // other steps ignore it.
    double value = 0.0;
};

using S = MarkerStep;
// Primitive symbols of the device, in multiples of the symbol unit.
enum SymbolKind : int16_t {
    kSquareWithDiagonals = 15,
    kArrowFromWest = 19,
    kHexagon = 23,
    kHorizontalBar = 27,
    kVerticalBar = 28,
    kCircleShape = 29,
    kHollowCircle = 30,
    kTriangle = 32,
    kLeaderArrow = 34,
    kTriangleUp = 81,
    kTriangleDown = 82,
    kRedDot = 84,
    kCross = 97,
};

constexpr MarkerStep kDotSteps[] = {{S::kUnitA}, {S::kCircle}};
constexpr MarkerStep kPlainSteps[] = {{S::kUnit, 0.5}, {S::kCircle}};
constexpr MarkerStep kSquareSteps[] = {
    {S::kUnit, 0.5}, {S::kCircle}, {S::kKind, kSquareWithDiagonals}};
constexpr MarkerStep kArrowSteps[] = {{S::kUnit, 0.5}, {S::kCircle}, {S::kKind, kArrowFromWest}};
constexpr MarkerStep kHexagonSteps[] = {{S::kUnit, 1.5}, {S::kKind, kHexagon}};
constexpr MarkerStep kRingSteps[] = {{S::kUnit, 0.5}, {S::kKind, kHollowCircle}};
constexpr MarkerStep kDottedRingSteps[] = {{S::kUnit, 0.5}, {S::kCircle}, {S::kKind, kCircleShape}};
constexpr MarkerStep kRingBarSteps[] = {
    {S::kUnit, 0.5}, {S::kKind, kHollowCircle}, {S::kKind, kHorizontalBar}};
constexpr MarkerStep kRingCrossSteps[] = {
    {S::kUnit, 0.5}, {S::kKind, kHollowCircle}, {S::kKind, kHorizontalBar},
    {S::kKind, kVerticalBar}};
constexpr MarkerStep kTriangleSteps[] = {{S::kUnit, 0.5}, {S::kCircle}, {S::kKind, kTriangle}};
constexpr MarkerStep kLeaderArrowSteps[] = {
    {S::kUnit, 2.5}, {S::kCircle}, {S::kKind, kLeaderArrow}};
// The rings come before the pen step, so they keep the pen already selected and just the triangle
// is blue. It is sized by the last unit set: 0.5 mm times 4 root 2 gives a reach of about 2.83 mm.
constexpr MarkerStep kTriangleUpSteps[] = {
    {S::kUnit, 1.0}, {S::kCircle}, {S::kUnit, 0.5}, {S::kCircle}, {S::kPenBlue},
    {S::kKind, kTriangleUp}};
constexpr MarkerStep kTriangleDownSteps[] = {
    {S::kUnit, 1.0}, {S::kCircle}, {S::kUnit, 0.5}, {S::kCircle}, {S::kPenBlue},
    {S::kKind, kTriangleDown}};
constexpr MarkerStep kThreeRingSteps[] = {
    {S::kUnit, 1.0}, {S::kCircle}, {S::kUnit, 0.5}, {S::kCircle}, {S::kPenBlue},
    {S::kUnit, 1.5}, {S::kCircle}};
constexpr MarkerStep kRedDotRingSteps[] = {
    {S::kUnit, 1.0}, {S::kCircle}, {S::kKind, kRedDot}, {S::kPenBlue}, {S::kUnit, 1.5},
    {S::kCircle}};
constexpr MarkerStep kFilledDotSteps[] = {{S::kUnit, 0.5}, {S::kPenFill}, {S::kCircle}};
// The pen step follows the outer ring so that only the inner circle gets the filled black pen.
constexpr MarkerStep kBlackDotRingSteps[] = {
    {S::kUnit, 1.0}, {S::kCircle}, {S::kPenBlackFill}, {S::kUnit, 0.5}, {S::kCircle}};
constexpr MarkerStep kDoubleRingSteps[] = {
    {S::kUnit, 0.5}, {S::kCircle}, {S::kUnit, 1.0}, {S::kCircle}};
constexpr MarkerStep kDotRingSteps[] = {
    {S::kUnit, 1.0}, {S::kCircle}, {S::kPenFill}, {S::kUnit, 0.5}, {S::kCircle}};
// With no unit step ahead of the symbol, MarkerReachMm measures it with its starting unit: 0.5 mm
// times root 2, about 0.71 mm.
constexpr MarkerStep kCrossSteps[] = {{S::kKind, kCross}};
constexpr MarkerStep kLargeRingSteps[] = {{S::kUnit, 13.0}, {S::kCircle}};
constexpr MarkerStep kMediumRingSteps[] = {{S::kUnit, 3.0}, {S::kCircle}};

// The spans point at constants that live as long as the program, so callers may keep them. The
// empty span for 20, 21 and 35 makes such a mark draw nothing and reach 0; these cases must match
// IsInvisibleType.
std::span<const MarkerStep> MarkerSteps(uint8_t type) {
    switch (type) {
    case 0: return kDotSteps;
    case 15: return kSquareSteps;
    case 19: return kArrowSteps;
    case 20: case 21: case 35: return {};
    case 22: case 23: return kHexagonSteps;
    case 24: case 26: case 30: return kRingSteps;
    case 25: case 29: return kDottedRingSteps;
    case 27: return kRingBarSteps;
    case 28: return kRingCrossSteps;
    case 32: return kTriangleSteps;
    case 34: return kLeaderArrowSteps;
    case 81: return kTriangleUpSteps;
    case 82: return kTriangleDownSteps;
    case 83: return kThreeRingSteps;
    case 84: return kRedDotRingSteps;
    case 87: return kFilledDotSteps;
    case 88: case 89: case 99: return kBlackDotRingSteps;
    case 94: case 95: return kDoubleRingSteps;
    case 96: case 98: return kDotRingSteps;
    case 97: return kCrossSteps;
    case 110: return kLargeRingSteps;
    case 111: return kMediumRingSteps;
    default: return kPlainSteps;  // 85, 86 and 90 to 93 among them
    }
}

// SelectSymbolSize code that takes the view's symbol unit A.
constexpr uint8_t kSymbolSizeUnitA = 1;
// Pen width code of the blue parts of the composite marks.
constexpr int16_t kCompositeWidth = 1;

}  // namespace

// Replays the marker's steps, tracking the current unit and keeping the largest extent from the
// centre; pen steps and line width are not counted. For type 19 the unit is 0.5 mm, the circle
// reaches 0.5 and the arrow 7 units, so the answer is 3.5 mm.
double MarkerReachMm(uint8_t type) {
    // The view's half unit, taken by the dot.
    constexpr double kHalfUnitMm = 0.25;
    constexpr double kRedDotMm = 0.5;
    double unit = 0.5;
    double reach = 0.0;
    for (const MarkerStep& step : MarkerSteps(type)) {
        switch (step.op) {
        case MarkerStep::kUnit: unit = step.value; break;
        case MarkerStep::kUnitA: unit = kHalfUnitMm; break;
        case MarkerStep::kCircle: reach = std::max(reach, unit); break;
        case MarkerStep::kKind: {
            // The symbols' reach in units, as the screen composes them.
            double units = 2.0;
            switch (static_cast<int16_t>(step.value)) {
            case kArrowFromWest: units = 7.0; break;
            case kTriangle: units = 2.5; break;
            case kTriangleUp:
            case kTriangleDown: units = 4.0 * std::numbers::sqrt2; break;
            case kSquareWithDiagonals: units = 2.0 * std::numbers::sqrt2; break;
            case kCross: units = std::numbers::sqrt2; break;
            default: break;
            }
            // The red dot is a disc of its own size, whatever the unit.
            const bool redDot = static_cast<int16_t>(step.value) == kRedDot;
            reach = std::max(reach, redDot ? kRedDotMm : units * unit);
            break;
        }
        default: break;
        }
    }
    return reach;
}

uint32_t ColourOfCode(uint8_t code) {
    return code < kCodeColours.size() ? kCodeColours[code] : kBlack;
}

// The width is a parameter, not m_width, so marker steps can switch to width 1 or a filled pen
// without changing the style's stored width.
void DrawStyle::SelectPen(int16_t width, uint8_t type) const {
    theOutputDevice().SetPen(m_colour, m_penStyle, width, static_cast<char>(type));
}

void DrawStyle::SetStyle(uint8_t type, uint8_t colourCode, int16_t width) {
    m_type = type;
    m_width = width;
    // Only code 0 turns white on a black screen; codes from 24 up also mean black but stay black.
    m_colour = colourCode == 0 && OnBlackScreen() ? kWhite : ColourOfCode(colourCode);
    // Type, width and colour are already stored, but the pen style and the device's pen stay as
    // they were before the call.
    if (IsInvisibleType(type)) return;
    m_penStyle = PenStyleOfType(type);
    if (kFilledTypes[type]) m_width = kWidthFilled;
    SelectPen(m_width, type);
}

// Takes a ready colour value, not a code, so no black screen swap applies. The letter is stored as
// the type but picks the pen by its own rule: '4' is dashed here, while type 52, the same value in
// ASCII, is solid in SetStyle.
void DrawStyle::SetStyleByChar(char letter, uint32_t colour, int16_t width) {
    m_type = static_cast<uint8_t>(letter);
    m_colour = colour;
    m_width = width;
    switch (letter) {
    case '3': m_penStyle = kPenDot; break;
    case '4': m_penStyle = kPenDash; break;
    default: m_penStyle = kPenSolid; break;
    }
    SelectPen(m_width, 0);
}

// The mode is not put back afterwards. The line uses the device's current pen, which another style
// may have set since.
void DrawStyle::DrawLineInMode(double x1, double y1, double x2, double y2, int16_t mode) {
    theOutputDevice().SetRasterMode(mode);
    theOutputDevice().DrawLine(x1, y1, x2, y2);
}

void DrawStyle::DrawLine(double x1, double y1, double x2, double y2) {
    theOutputDevice().DrawLine(x1, y1, x2, y2);
}

void DrawStyle::DrawPoint(double x, double y) { theOutputDevice().DrawPoint(x, y); }

void DrawStyle::DrawPointInMode(double x, double y, int16_t mode) {
    theOutputDevice().SetRasterMode(mode);
    theOutputDevice().DrawPoint(x, y);
}

// Runs the steps for the stored type, relying on the device to hold unit and radius between them.
// Two of the pen steps write m_colour, so types 81 to 84 leave the style blue until SetStyle or
// SetStyleByChar sets the colour again.
void DrawStyle::DrawMarkerSymbol(double x, double y) {
    OutputDevice& device = theOutputDevice();
    for (const MarkerStep& step : MarkerSteps(m_type)) {
        switch (step.op) {
        case MarkerStep::kUnit: device.ComputeSymbolUnit(step.value); break;
        case MarkerStep::kUnitA: device.SelectSymbolSize(kSymbolSizeUnitA); break;
        case MarkerStep::kCircle: device.DrawPoint(x, y); break;
        case MarkerStep::kKind: device.DrawSymbol(static_cast<int16_t>(step.value), x, y); break;
        case MarkerStep::kPenBlue:
            m_colour = kBlue;
            SelectPen(kCompositeWidth, m_type);
            break;
        case MarkerStep::kPenBlackFill:
            m_colour = kBlack;
            SelectPen(kWidthFilled, m_type);
            break;
        case MarkerStep::kPenFill: SelectPen(kWidthFilled, m_type); break;
        }
    }
}

void MarkerStyle::DrawPoint(double x, double y) { theOutputDevice().DrawStyledPoint(*this, x, y); }

void MarkerStyle::DrawPointInMode(double x, double y, int16_t mode) {
    theOutputDevice().SetRasterMode(mode);
    // Selecting the pen again makes this style's colour and width apply even if another style set
    // the device's pen since SetStyle ran.
    SelectPen(GetWidth(), 0);
    DrawPoint(x, y);
}

// Unlike the DrawStyle version, selects this style's own pen first, so the line does not depend on
// what was drawn before.
void PenLineStyle::DrawLineInMode(double x1, double y1, double x2, double y2, int16_t mode) {
    theOutputDevice().SetRasterMode(mode);
    SelectPen(GetWidth(), 0);
    theOutputDevice().DrawLine(x1, y1, x2, y2);
}
