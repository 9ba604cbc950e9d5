#pragma once
// The interactive input source: points picked in the active drawing view.
// The program's normal current source.

#include "entry/InputProcessor.h"

class InteractiveInput : public InputProcessor {
public:
    // A pick with rubber lines from both given points.
    int16_t GetPointFromTwo(double x1, double y1, double x2, double y2, double& x,
                            double& y) override;
    // A pick with a rubber line from the given point.
    int16_t GetPointFrom(double fromX, double fromY, double& x, double& y) override;
    // A pick of one point; 2 at once, silently, without a drawing view.
    int16_t GetPoint(double& x, double& y) override;
    int16_t GetKind() const override;
};
