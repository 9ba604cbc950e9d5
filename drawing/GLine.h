#pragma once
// Construction geometry elements: the work lines and work circles a
// surveyor lays over a drawing to find points by intersection. A work line
// keeps its end points and its normal form a*x + b*y + c = 0 with (a, b) a
// unit normal, the foot of the perpendicular from the origin and its unit
// direction (b, -a), which points from the first end to the second. A work
// circle keeps its centre, radius and, as an arc, its two limit points.
//
// Both are stored in geometry files; a new element has every field 0 until
// a setter fills it.

#include <cstdint>

#include "platform/Object.h"

class Archive;
class GeometryObj;

// Element type codes.
enum GeoType : int32_t {
    kGeoLine = 0,
    kGeoCircle = 1,
};

// Base of the construction-geometry elements.
class Geo : public CObject {
    DECLARE_SERIAL(Geo)
public:
    ~Geo() override = default;

    int32_t GetType() const { return m_type; }
    // 1 when a line is limited to its end points (a circle to an arc).
    int32_t GetLimited() const { return m_limited; }
    int32_t GetReserved() const { return m_reserved; }

    // Type, reserved field and limited flag as 32-bit integers.
    void Serialize(Archive& ar) override;

protected:
    Geo() = default;
    Geo(const Geo&) = default;
    Geo& operator=(const Geo&) = default;

    // Loading: refuses an element whose type code is not `expected`, since
    // the intersections dispatch on the type.
    void CheckLoadedType(int32_t expected) const;

    int32_t m_type = kGeoLine;
    int32_t m_reserved = 0;  // kept with the element; nothing reads it
    int32_t m_limited = 0;
};

class GLine : public Geo {
    DECLARE_SERIAL(GLine)
public:
    GLine() = default;
    GLine(const GLine&) = default;
    GLine& operator=(const GLine&) = default;
    ~GLine() override = default;

    // The setters answer 1, or 0 (the line unchanged) when the two points
    // are closer than 1e-5 m, i.e. their squared distance is below 1e-10.

    // An unlimited line through the two points, clipped to the extent of the
    // shown drawing's construction geometry.
    int16_t SetThroughPoints(double x1, double y1, double x2, double y2);
    // The unlimited line through (x, y) at a bearing in radians.
    int16_t SetPointBearing(double x, double y, double bearing);
    // A line limited to the segment between the two points (not clipped).
    int16_t SetSegment(double x1, double y1, double x2, double y2);
    // The unlimited line a*x + b*y + c = 0; (a, b) must be a unit normal.
    // Always 1.
    int16_t SetFromNormalForm(double a, double b, double c);

    // Makes the line unlimited and, when the shown drawing's geometry has an
    // extent (it is fitted to the view first when it has none), moves the
    // end points to where the line crosses its border. 1 when the end
    // points were moved; 0 when the line misses the extent or no drawing
    // window is open, the end points then kept.
    int16_t ClipToExtent();
    // The same with the extent of `geometry` (unchanged when it has none):
    // a line of a store of its own, such as a subdivision's trial lines.
    int16_t ClipTo(const GeometryObj& geometry);
    // Erases the line, limits it to the two points (the normal form stays)
    // and draws it again.
    void LimitTo(double x1, double y1, double x2, double y2);
    // Red dotted line between the end points in the raster mode.
    void Draw(int16_t rasterMode) const;

    // 1 when the distance from (x, y) to the segment between the end points
    // is below the tolerance.
    int16_t HitTest(double x, double y, double tolerance) const;
    // 1 when (x, y) lies on the infinite line.
    int16_t PassesThrough(double x, double y) const;
    // Moves the point onto the line along a coordinate axis: in mode 1 its
    // y changes (unless the line is near vertical), otherwise its x.
    void ProjectPoint(double& x, double& y, int16_t mode) const;
    // 1 when (x, y) lies in the box of the end points, borders included.
    int16_t IsWithinSegmentBox(double x, double y) const;

    void GetEnds(double& x1, double& y1, double& x2, double& y2) const {
        x1 = m_x1;
        y1 = m_y1;
        x2 = m_x2;
        y2 = m_y2;
    }
    double GetX1() const { return m_x1; }
    double GetY1() const { return m_y1; }
    double GetX2() const { return m_x2; }
    double GetY2() const { return m_y2; }
    void GetNormalForm(double& a, double& b, double& c) const {
        a = m_a;
        b = m_b;
        c = m_c;
    }
    void GetFoot(double& x, double& y) const {
        x = m_footX;
        y = m_footY;
    }
    void GetDirection(double& dx, double& dy) const {
        dx = m_dx;
        dy = m_dy;
    }

    // The base fields, then the eleven doubles in field order. Loading
    // refuses a type other than a line's and a value that is not finite.
    void Serialize(Archive& ar) override;

private:
    // The normal form through two points; 0 when they are too close.
    int16_t SetNormalFromPoints(double x1, double y1, double x2, double y2);
    // Foot and direction from the normal form.
    void DeriveFootAndDirection();

    double m_x1 = 0.0;
    double m_y1 = 0.0;
    double m_x2 = 0.0;
    double m_y2 = 0.0;
    double m_a = 0.0;
    double m_b = 0.0;
    double m_c = 0.0;
    double m_footX = 0.0;
    double m_footY = 0.0;
    double m_dx = 0.0;
    double m_dy = 0.0;
};

class GCircle : public Geo {
    DECLARE_SERIAL(GCircle)
public:
    GCircle() = default;
    GCircle(const GCircle&) = default;
    GCircle& operator=(const GCircle&) = default;
    ~GCircle() override = default;

    // A full circle: limit points (0, 0), not limited. Always 1.
    int16_t Set(double cx, double cy, double radius);
    // Limits the circle to the arc running anticlockwise from the first
    // point to the second (both taken to lie on the circle).
    void SetLimits(double x1, double y1, double x2, double y2);
    // Back to the full circle.
    void ClearLimits();

    // 1 when the circle is not limited or the bearing of (x, y) from the
    // centre lies on the arc.
    int16_t IsOnArc(double x, double y) const;
    // 1 when |distance from the centre - radius| is below the tolerance and
    // the point lies on the arc.
    int16_t HitTest(double x, double y, double tolerance) const;
    // Red dotted arc (a full circle when the limit points coincide).
    void Draw(int16_t rasterMode) const;

    double GetCentreX() const { return m_cx; }
    double GetCentreY() const { return m_cy; }
    double GetRadius() const { return m_radius; }
    void GetLimits(double& x1, double& y1, double& x2, double& y2) const {
        x1 = m_limitX1;
        y1 = m_limitY1;
        x2 = m_limitX2;
        y2 = m_limitY2;
    }

    // The base fields, then centre, radius and the two limit points.
    // Loading refuses a type other than a circle's and a value that is not
    // finite.
    void Serialize(Archive& ar) override;

private:
    double m_cx = 0.0;
    double m_cy = 0.0;
    double m_radius = 0.0;
    double m_limitX1 = 0.0;
    double m_limitY1 = 0.0;
    double m_limitX2 = 0.0;
    double m_limitY2 = 0.0;
};

// Pen of the construction geometry: pure red, dotted, width code 1.
constexpr uint32_t kGeometryColour = 255;
constexpr int16_t kGeometryPenStyle = 2;
constexpr int16_t kGeometryPenWidth = 1;
