#pragma once
// Line type codes of line features, 50 to 72 (the same codes serve as the
// pen letters '2' to 'H'), their names in the line-type lists, and the
// pattern tables of the patterned types.
//
// Pattern lengths are whole tenths of a millimetre on paper. A pattern is a
// run of pieces, dash, gap, dash, gap ..., repeated with a period; after the
// pattern each segment gets an end mark, a short stroke from its end point
// back along it. The screen and the printer have pieces of their own: the
// printer's dots are 0.2 mm where the screen's are 0.1 mm.

#include <array>
#include <cstdint>
#include <string_view>

enum LineTypeCode : int32_t {
    kLineTypeSolid = 50,
    kLineTypeDot = 51,
    kLineTypeDash = 52,
    kLineTypeDashDot = 53,
    kLineTypeDashDotDot = 54,
    kLineTypeSpline = 55,
    kLineTypeSplineDash = 56,
    kLineTypeInternational = 57,
    kLineTypeState = 58,
    kLineTypeDistrict = 59,
    kLineTypeMukim = 60,
    kLineTypeTown = 61,
    kLineTypeMalayReservation = 62,
    kLineTypeSuburban = 63,
    kLineTypeSection = 64,
    kLineTypeForestReserved = 65,
    kLineTypeBoundary = 66,
    kLineTypeRoad = 67,
    kLineTypeFence = 68,
    kLineTypeRiver = 69,
    kLineTypeReturnArrow = 70,
    kLineTypePlain71 = 71,  // unnamed, drawn solid
    kLineTypeNewSection = 72,
};

// Pen flag of a laid-out pattern point.
enum PatternPen : uint8_t {
    kPenDrawTo = 0,  // draw from the previous point to this one
    kPenMoveTo = 1,  // start a stroke here
};

// The types the screen and the printer lay out as patterns (52, 57 to 65,
// 67, 68, 70, 72); every other type is drawn as a plain line with the pen
// style of its draw style.
constexpr bool IsPatternLineType(int32_t type) {
    switch (type) {
    case kLineTypeDash:
    case kLineTypeInternational:
    case kLineTypeState:
    case kLineTypeDistrict:
    case kLineTypeMukim:
    case kLineTypeTown:
    case kLineTypeMalayReservation:
    case kLineTypeSuburban:
    case kLineTypeSection:
    case kLineTypeForestReserved:
    case kLineTypeRoad:
    case kLineTypeFence:
    case kLineTypeReturnArrow:
    case kLineTypeNewSection: return true;
    default: return false;
    }
}

// ---- Names

struct LineTypeListEntry {
    int32_t code;
    std::string_view name;
};

// The line-type list of the drawing dialogs in list order: the list index
// is the position here. 70 and 71 are not listed.
inline constexpr std::array<LineTypeListEntry, 21> kLineTypeList = {{
    {kLineTypeSolid, "SOLID LINE"},
    {kLineTypeDot, "DOT LINE"},
    {kLineTypeDash, "DASH LINE"},
    {kLineTypeDashDot, "DASHDOT LINE"},
    {kLineTypeDashDotDot, "DASHDOTDOT LINE"},
    {kLineTypeSpline, "SPLINE LINE"},
    {kLineTypeSplineDash, "SPLINE DASH LINE"},
    {kLineTypeInternational, "INTERNATIONAL LINE"},
    {kLineTypeState, "STATE LINE"},
    {kLineTypeDistrict, "DISTRICT LINE"},
    {kLineTypeMukim, "MUKIM LINE"},
    {kLineTypeTown, "TOWN LINE"},
    {kLineTypeMalayReservation, "MALAY RESERVATION"},
    {kLineTypeSuburban, "SUBURBAN LINE"},
    {kLineTypeSection, "SECTION LINE"},
    {kLineTypeNewSection, "NEW SECTION LINE"},
    {kLineTypeForestReserved, "FOREST RESERVED LINE"},
    {kLineTypeBoundary, "BOUNDARY LINE"},
    {kLineTypeRoad, "ROAD LINE"},
    {kLineTypeFence, "FENCE LINE"},
    {kLineTypeRiver, "RIVER LINE"},
}};

// The listed name of a type; empty for an unlisted one.
constexpr std::string_view LineTypeName(int32_t code) {
    for (const LineTypeListEntry& entry : kLineTypeList)
        if (entry.code == code) return entry.name;
    return {};
}

// ---- Pattern tables

constexpr int kMaxPatternPieces = 8;

// The pieces of one surface, alternating dash and gap from a dash; there is
// always an even number of them.
struct PatternPieces {
    std::array<int16_t, kMaxPatternPieces> pieces;
    int16_t count;
    int16_t period;  // may differ from the sum of the pieces
    int16_t segmentEndMark;
    int16_t polylineEndMark;
};

struct LinePatternRow {
    int32_t type;
    PatternPieces screen;
    PatternPieces printer;
    // False where the printer has no polyline form and draws plain.
    bool printerPolyline = true;
    // The screen end marks are 1.0 world unit at every scale, not paper
    // lengths.
    bool screenEndMarkInWorldUnits = false;
};

// Every patterned type but the return arrow, which has no pieces. Type 58's
// screen pieces sum to 111 in a period of 112, so each screen period ends
// with a 1.3 mm gap.
inline constexpr std::array<LinePatternRow, 13> kLinePatternRows = {{
    {kLineTypeDash, {{25, 20}, 2, 45, 5, 5}, {{20, 20}, 2, 40, 5, 5}},
    {kLineTypeInternational, {{20, 20}, 2, 40, 5, 5}, {{20, 20}, 2, 40, 5, 5}},
    {kLineTypeState,
     {{60, 12, 1, 12, 1, 12, 1, 12}, 8, 112, 1, 1},
     {{61, 11, 2, 11, 2, 11, 2, 12}, 8, 112, 2, 2}},
    {kLineTypeDistrict,
     {{72, 12, 1, 12, 1, 12}, 6, 110, 0, 0},
     {{70, 12, 2, 12, 2, 12}, 6, 110, 2, 2},
     true,
     true},
    {kLineTypeMukim, {{83, 13, 1, 13}, 4, 110, 1, 1}, {{82, 13, 2, 13}, 4, 110, 2, 2}},
    {kLineTypeTown, {{83, 13, 1, 13}, 4, 110, 1, 1}, {{82, 13, 2, 13}, 4, 110, 2, 2}},
    {kLineTypeMalayReservation,
     {{70, 20, 70, 15, 1, 15}, 6, 191, 1, 1},
     {{70, 20, 70, 14, 2, 14}, 6, 190, 2, 2}},
    {kLineTypeSuburban, {{60, 20}, 2, 80, 5, 5}, {{60, 20}, 2, 80, 5, 5}},
    {kLineTypeSection, {{1, 19}, 2, 20, 1, 1}, {{2, 18}, 2, 20, 1, 2}},
    {kLineTypeForestReserved, {{1, 12, 1, 86}, 4, 100, 1, 5}, {{2, 12, 2, 84}, 4, 100, 2, 2}},
    {kLineTypeRoad, {{18, 10}, 2, 28, 5, 5}, {{18, 10}, 2, 28, 5, 5}},
    {kLineTypeFence, {{40, 20}, 2, 60, 5, 5}, {{40, 20}, 2, 60, 5, 5}},
    {kLineTypeNewSection, {{1, 119}, 2, 120, 1, 1}, {{2, 118}, 2, 120, 1, 0}, false},
}};

// The screen end mark of type 59, in world units.
constexpr double kWorldEndMark = 1.0;

constexpr const LinePatternRow* FindLinePatternRow(int32_t type) {
    for (const LinePatternRow& row : kLinePatternRows)
        if (row.type == type) return &row;
    return nullptr;
}

// Ticks across the line (types 57 and 68). A tick at a base point B runs
// from B + from * t to B + to * t, t being the line direction turned
// clockwise by the tick angle (radians).
struct LineTickRow {
    int32_t type;
    int16_t first;    // first tick from the line's start
    int16_t spacing;  // between ticks
    double screenAngle;
    double printerAngle;
    int16_t from;
    int16_t to;
};

inline constexpr std::array<LineTickRow, 2> kLineTickRows = {{
    {kLineTypeInternational, 10, 40, 1.5707963267948966, 1.5707963267948966, -10, 10},
    {kLineTypeFence, 50, 60, 2.35619449, 2.0943951, -10, 5},
}};

constexpr const LineTickRow* FindLineTickRow(int32_t type) {
    for (const LineTickRow& row : kLineTickRows)
        if (row.type == type) return &row;
    return nullptr;
}

// The return arrow (type 70), in paper millimetres: a shaft with a head
// along the line from its start, and a hook beside it, one connected stroke
// in units of the line's direction (a) and its left (b), ending in a head
// pointing back.
constexpr double kReturnArrowShaft = 15.0;
constexpr double kReturnArrowHead = 1.0;
struct ArrowFramePoint {
    double a;
    double b;
};
inline constexpr double kHalfRoot2 = 0.70710678118654752;
inline constexpr std::array<ArrowFramePoint, 7> kReturnArrowHook = {{
    {0.0, 0.0},
    {-kHalfRoot2, -kHalfRoot2},
    {0.0, -2 * kHalfRoot2},
    {10.0, -2 * kHalfRoot2},
    {10.0 + kHalfRoot2, -3 * kHalfRoot2},
    {10.0, -4 * kHalfRoot2},
    {0.0, -4 * kHalfRoot2},
}};
