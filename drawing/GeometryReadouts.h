#pragma once
// The read-outs of the construction geometry as machines over the command
// interface: "View  XY" (the coordinates of picked intersections), "View Br
// Dist" (bearing and distance between two picked intersections) and "View
// Br" (the bearing of picked work lines). Each repeats until a pick is not
// a point and then answers 1; the results go to status pane 1.
// GeometryObj::ViewXY, ViewBrDist and ViewBr run them.

#include <cstdint>

#include "drawing/CadCommand.h"

class GeometryObj;
class GraphicContainer;

class GeometryReadoutCommand : public CadCommand {
protected:
    GeometryReadoutCommand(GeometryObj& geometry, double tolerance)
        : m_geometry(geometry), m_tolerance(tolerance) {}
    // 1 with the intersection near the picked point.
    bool Intersection(const CadEvent& event, double& x, double& y) const;

    GeometryObj& m_geometry;
    double m_tolerance;
};

class ViewXYCommand : public GeometryReadoutCommand {
public:
    ViewXYCommand(GeometryObj& geometry, double tolerance) : GeometryReadoutCommand(geometry, tolerance) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
};

// Distances in paper millimetres while the drawing scales distances.
class ViewBrDistCommand : public GeometryReadoutCommand {
public:
    ViewBrDistCommand(GeometryObj& geometry, double tolerance, const GraphicContainer* drawing)
        : GeometryReadoutCommand(geometry, tolerance), m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep AskFirst();
    const GraphicContainer* m_drawing;
    bool m_haveFirst = false;
    double m_firstX = 0.0;
    double m_firstY = 0.0;
    // Where the last pick was: the next one starts there.
    double m_lastX = 0.0;
    double m_lastY = 0.0;
};

class ViewBrCommand : public GeometryReadoutCommand {
public:
    ViewBrCommand(GeometryObj& geometry, double tolerance) : GeometryReadoutCommand(geometry, tolerance) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
};
