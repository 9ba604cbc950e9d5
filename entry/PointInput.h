#pragma once
// The point sources of the drawing window's point-input modes: a point
// from the construction geometry, typed as coordinates, or typed as
// bearing and distance. The drawing window makes one current for the
// length of its mode.

#include "entry/InputProcessor.h"

// The answer of a point input as the sources give it: an abort (2) is also
// told in the status bar.
int16_t PointAnswer(int16_t answer);

// Picks with rubber lines as the interactive source does; a single point
// is an intersection of the shown drawing's construction geometry.
class GeometryPointInput : public InputProcessor {
public:
    int16_t GetPointFromTwo(double x1, double y1, double x2, double y2, double& x,
                            double& y) override;
    int16_t GetPointFrom(double fromX, double fromY, double& x, double& y) override;
    int16_t GetPoint(double& x, double& y) override;
    int16_t GetKind() const override;
};

// Points typed as coordinates; a given point plays no part.
class CoordinatePointInput : public InputProcessor {
public:
    // Answers 2: no point comes from two.
    int16_t GetPointFromTwo(double x1, double y1, double x2, double y2, double& x,
                            double& y) override;
    int16_t GetPointFrom(double fromX, double fromY, double& x, double& y) override;
    int16_t GetPoint(double& x, double& y) override;
    int16_t GetKind() const override;
};

// Points typed as bearing and distance from the given point, or from the
// point carried in (x, y).
class BearingDistancePointInput : public InputProcessor {
public:
    // Answers 2: no point comes from two.
    int16_t GetPointFromTwo(double x1, double y1, double x2, double y2, double& x,
                            double& y) override;
    int16_t GetPointFrom(double fromX, double fromY, double& x, double& y) override;
    int16_t GetPoint(double& x, double& y) override;
    int16_t GetKind() const override;
};
