#pragma once
// What the construction-geometry commands share: the store they build on,
// the drawing whose points they snap to, the pick tolerance, picks through
// the current input source with their prompt in status pane 0, and the
// snapping of a picked position to a point or an intersection. A pick that
// does not answer a point ends a command with that answer.

#include <cstdint>
#include <utility>
#include <vector>

#include "drawing/CadCommand.h"

class Geo;
class GeometryObj;
class GLine;
class GraphicContainer;

// The full turn the construction geometry adds to bearings.
constexpr double kGeoFullTurn = 6.283185307180286;

// Draws (1) or erases (0) a work line or circle.
void DrawGeoElement(const Geo& element, int16_t rasterMode);

// What a located position snaps to.
enum class GeoSnap {
    Point,                // a point feature of the drawing
    Intersection,         // a crossing of two work elements
    PointOrIntersection,  // the point first
    None,                 // the position as picked
};

class GeometryCommand : public CadCommand {
protected:
    GeometryCommand(GeometryObj& geometry, GraphicContainer* drawing, double tolerance)
        : m_geometry(geometry), m_drawing(drawing), m_tolerance(tolerance) {}

    // Shows the prompt (none for a repeated pick) and asks for a point;
    // the last position goes in as the start values.
    CadStep Pick(const char* prompt = nullptr) const;
    // The same with a rubber line from (fromX, fromY).
    CadStep PickFrom(double fromX, double fromY, const char* prompt = nullptr) const;
    // Moves (x, y) onto what it snaps to; false when nothing is near.
    bool Snap(GeoSnap snap, double& x, double& y);
    // The first work line near (x, y), or null.
    GLine* NearWorkLine(double x, double y);
    void Remember(const CadEvent& event) {
        m_lastX = event.x;
        m_lastY = event.y;
    }

    GeometryObj& m_geometry;
    GraphicContainer* m_drawing;
    double m_tolerance;
    double m_lastX = 0.0;
    double m_lastY = 0.0;
};

// One located position of a sequence: its prompt, what it snaps to, and
// the earlier position its rubber line starts from (-1: none).
struct LocateStep {
    const char* prompt;
    GeoSnap snap;
    int from = -1;
};

// Locates a sequence of positions, each picked again until it snaps, then
// hands them to OnLocated, which answers what comes next (usually Restart:
// the commands repeat until a pick is abandoned).
class LocatePointsCommand : public GeometryCommand {
public:
    CadStep Start() override { return Restart(); }
    CadStep OnInput(const CadEvent& event) override;

protected:
    LocatePointsCommand(GeometryObj& geometry, GraphicContainer* drawing, double tolerance,
                        std::vector<LocateStep> steps)
        : GeometryCommand(geometry, drawing, tolerance), m_steps(std::move(steps)) {}
    virtual CadStep OnLocated() = 0;
    CadStep Restart();

    // The located positions, in step order.
    std::vector<double> m_x;
    std::vector<double> m_y;

private:
    CadStep Ask(bool withPrompt) const;

    std::vector<LocateStep> m_steps;
};

// Makes the command with the arguments and runs it to its end.
template <class Command, class... Args>
int16_t RunNewCadCommand(Args&&... args) {
    Command command(std::forward<Args>(args)...);
    return RunCadCommand(command);
}
