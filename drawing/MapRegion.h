#pragma once
// A world rectangle given by two corners (metres): a drawing's extent and a
// plan sheet's rectangle. Stored inline in the records that hold one.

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
    void MoveBy(double dx, double dy) {
        m_x1 += dx;
        m_x2 += dx;
        m_y1 += dy;
        m_y2 += dy;
    }

private:
    double m_x1 = 0.0;
    double m_y1 = 0.0;
    double m_x2 = 0.0;
    double m_y2 = 0.0;
};
