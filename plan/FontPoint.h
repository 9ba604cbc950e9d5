#pragma once
// One stroke point of a stroke-font glyph, in glyph units. An x of 0 or less
// starts a new stroke at abscissa -x; an x above 0 continues the stroke. So
// a stroke can never continue at abscissa 0.

#include <vector>

#include "platform/Object.h"

class FontPoint : public CObject {
    DECLARE_SERIAL(FontPoint)
public:
    FontPoint() = default;
    FontPoint(double x, double y) : m_x(x), m_y(y) {}

    void Serialize(Archive& ar) override;

    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    bool StartsStroke() const { return m_x <= 0.0; }

private:
    double m_x = 0.0;
    double m_y = 0.0;
};

// One polyline on its way to the output device: the device makes a point
// for every world point it accepts, and the list owns them.
using FontPointList = std::vector<FontPoint>;
