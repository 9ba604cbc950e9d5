#pragma once
// Line patterns: one segment or one polyline of a patterned line type
// (plan/LineTypes.h) turned into a list of pen-up / pen-down points that the
// caller draws with its current pen, in order: a point with kPenMoveTo
// starts a stroke, one with kPenDrawTo draws to it from the previous point.
//
// Two parallel surfaces:
//  - screen: world coordinates; paper lengths are multiplied by the scale
//    of the drawing shown / 10000, so the pattern has its paper size on the
//    screen; the points are RoutePoint records with the valid byte as the
//    pen flag;
//  - printer: device coordinates in tenths of a millimetre (the caller
//    converts world points with ViewTransform::WorldToPlotter); the points
//    are PatternPoint records.
//
// A pattern is made for one drawing call: filled by one routine, read by
// the caller, discarded.

#include <cstdint>
#include <span>
#include <vector>

#include "compute/RouteComputation.h"
#include "plan/DrawStyle.h"
#include "plan/LineTypes.h"

// A printer pattern point: device units and the pen flag.
struct PatternPoint {
    PatternPoint() = default;
    PatternPoint(int32_t px, int32_t py) : x(px), y(py) {}

    int32_t x = 0;
    int32_t y = 0;
    uint8_t pen = kPenMoveTo;
};

// Which list a routine fills.
enum PatternSurface : uint8_t {
    kSurfaceScreen,
    kSurfacePrinter,
};

// Most periods one call lays out. A longer line (a long line at a tiny
// scale) is left to the caller to draw plain, so the lists stay bounded.
constexpr double kMaxPatternPeriods = 1000000.0;

class LinePattern : public DrawStyle {
public:
    LinePattern() = default;

    // One segment on the screen (world units). 1 when a pattern or arrow
    // was laid out; 0 with the segment as one stroke when it is shorter
    // than one period (no end mark, no ticks), when the period is not
    // positive (a drawing scale of 0) or when it would take more than
    // kMaxPatternPeriods; 0 with an empty list for a type without pattern.
    int16_t DrawSegment(int32_t type, double x1, double y1, double x2, double y2);
    // The same on the printer (device units).
    int16_t PlotSegment(int32_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // A polyline on the screen; the pattern runs on around the vertices and
    // segments of zero length are passed over. 0 with an empty list for a
    // type without polyline form, a period that is not positive or more
    // than kMaxPatternPeriods; 1 otherwise, with an empty list for fewer
    // than two distinct points.
    int16_t DrawPolyline(int32_t type, std::span<const RoutePoint> points);
    // The same on the printer.
    int16_t PlotPolyline(int32_t type, std::span<const PatternPoint> points);

    // The polyline pieces, last piece index, period and end mark of a type,
    // in world units on the screen and device units on the printer; 0 for a
    // type without polyline form.
    int16_t GetSymbolPieces(int32_t type, std::array<double, kMaxPatternPieces>& pieces,
                            int16_t& last, double& period, double& endMark) const;
    int16_t GetPlotPieces(int32_t type, std::array<int32_t, kMaxPatternPieces>& pieces,
                          int16_t& last, int32_t& period, int32_t& endMark) const;

    // Appends one point. The printer point is truncated toward zero, held
    // to the 32-bit range (NaN gives 0).
    void AddScreenPoint(uint8_t pen, double x, double y);
    void AddPlotPoint(uint8_t pen, double x, double y);

    // The ticks of types 57 and 68 along one segment (the first at its
    // first-tick distance from the start), and along a polyline with the
    // spacing carried over the vertices.
    void DrawTicks(int32_t type, double x1, double y1, double x2, double y2);
    void PlotTicks(int32_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void DrawPolylineTicks(int32_t type, std::span<const RoutePoint> points);
    void PlotPolylineTicks(int32_t type, std::span<const PatternPoint> points);

    // The return arrow of type 70 at the start of a segment: a 15 mm shaft
    // with its head and the hook, whatever the segment's length.
    void DrawReturnArrow(double x1, double y1, double x2, double y2);
    void PlotReturnArrow(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Two barbs of `size` at Q, pointing back toward P at 45 degrees either
    // side, into the list of the surface.
    void AddArrowHead(PatternSurface surface, double px, double py, double qx, double qy,
                      double size);

    const std::vector<RoutePoint>& GetScreenPoints() const { return m_screenPoints; }
    const std::vector<PatternPoint>& GetPlotPoints() const { return m_plotPoints; }

private:
    std::vector<PatternPoint> m_plotPoints;
    std::vector<RoutePoint> m_screenPoints;
};
