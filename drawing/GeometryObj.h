#pragma once
// The construction geometry of a drawing: its work elements in creation
// order, owned by the store.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/GLine.h"
#include "platform/Object.h"

// 1 with the crossing point of the segments (x1, y1)-(x2, y2) and
// (x3, y3)-(x4, y4), ends included; 0 when they do not meet or are parallel
// (x and y are then left as they were). The point is taken along the first
// segment.
int16_t IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3,
                          double x4, double y4, double& x, double& y);

class GeometryObj : public CObject {
public:
    GeometryObj() = default;
    ~GeometryObj() override = default;
    GeometryObj(const GeometryObj&) = delete;
    GeometryObj& operator=(const GeometryObj&) = delete;

    // Appends an element; the store owns it. Answers the element.
    Geo* AddElement(std::unique_ptr<Geo> element);
    // A new work line limited to the segment, appended and not drawn; null
    // when the ends coincide (nothing is appended).
    GLine* AddWorkSegment(double x1, double y1, double x2, double y2);

    // 1 with the crossing of the two lines taken between their end points,
    // else 0 (x and y unchanged).
    static int16_t IntersectSegments(const GLine& l1, const GLine& l2, double& x, double& y);

    std::size_t GetElementCount() const { return m_elements.size(); }
    const std::vector<std::unique_ptr<Geo>>& GetElements() const { return m_elements; }

private:
    std::vector<std::unique_ptr<Geo>> m_elements;
};
