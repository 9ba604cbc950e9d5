#pragma once
// A world rectangle given by two corners (metres): a drawing's extent and a
// plan sheet's rectangle. Stored inline in the records that hold one.
// Nothing keeps the first corner south-west of the second; the operations
// below are meant for rectangles that have it so.

#include <cstdint>

#include "model/JobGeneration.h"
#include "platform/Object.h"

class Archive;

class MapRegion : public CObject {
    DECLARE_SERIAL(MapRegion)
public:
    MapRegion() = default;
    MapRegion(double x1, double y1, double x2, double y2)
        : m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2) {}

    // First x, first y, second x, second y.
    void Serialize(Archive& ar) override;

    void Get(double& x1, double& y1, double& x2, double& y2) const {
        x1 = m_x1;
        y1 = m_y1;
        x2 = m_x2;
        y2 = m_y2;
    }
    void Set(double x1, double y1, double x2, double y2) {
        m_x1 = x1;
        m_y1 = y1;
        m_x2 = x2;
        m_y2 = y2;
    }
    // The same under the names the sheet commands use.
    void SetRect(const double& x1, const double& y1, const double& x2, const double& y2) {
        Set(x1, y1, x2, y2);
    }
    void GetRect(double& x1, double& y1, double& x2, double& y2) const { Get(x1, y1, x2, y2); }
    // (0, 0)-(width, height).
    void SetSizeFromOrigin(double width, double height) { Set(0.0, 0.0, width, height); }
    // 1 when the point lies inside, edges included; else 0.
    int16_t ContainsPoint(double x, double y) const {
        return m_x1 <= x && x <= m_x2 && m_y1 <= y && y <= m_y2 ? 1 : 0;
    }
    void MoveBy(double dx, double dy) {
        m_x1 += dx;
        m_x2 += dx;
        m_y1 += dy;
        m_y2 += dy;
    }

private:
    Saved<double> m_x1 = 0.0;
    Saved<double> m_y1 = 0.0;
    Saved<double> m_x2 = 1000.0;
    Saved<double> m_y2 = 1000.0;
};
