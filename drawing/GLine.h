#pragma once
// Construction geometry elements: the work lines (and work circles) a
// surveyor lays over a drawing to find points by intersection. A work line
// keeps its end points and its normal form a*x + b*y + c = 0 with (a, b) a
// unit normal, the foot of the perpendicular from the origin and its unit
// direction (b, -a), which points from the first end to the second.

#include <cstdint>

#include "platform/Object.h"

// Element type codes.
enum GeoType : int32_t {
    kGeoLine = 0,
    kGeoCircle = 1,
};

// Base of the construction-geometry elements.
class Geo : public CObject {
public:
    ~Geo() override = default;

    int32_t GetType() const { return m_type; }
    // 1 when a line is limited to its end points (a circle to an arc).
    int32_t GetLimited() const { return m_limited; }
    int32_t GetReserved() const { return m_reserved; }

protected:
    Geo() = default;
    Geo(const Geo&) = default;
    Geo& operator=(const Geo&) = default;

    int32_t m_type = kGeoLine;
    int32_t m_reserved = 0;  // kept with the element; nothing reads it
    int32_t m_limited = 0;
};

class GLine : public Geo {
public:
    GLine() = default;
    GLine(const GLine&) = default;
    GLine& operator=(const GLine&) = default;
    ~GLine() override = default;

    // A line limited to the segment between the two points. Refused (0, the
    // line unchanged) when the points are closer than 1e-5 m, i.e. their
    // squared distance is below 1e-10; 1 otherwise.
    int16_t SetSegment(double x1, double y1, double x2, double y2);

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

private:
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
