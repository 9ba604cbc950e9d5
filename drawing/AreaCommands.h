#pragma once
// The area commands of a drawing: the area of a figure of picked line
// segments, of the figure of lines around a picked point, and of each lot
// along an entered polyline, each labelled on request; and the drawing
// window's Boundary Lines and Area (Point Pick) commands over them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/CadCommand.h"
#include "drawing/PickCommands.h"
#include "drawing/RubberInput.h"

class GraphicContainer;
class Linear;
class Location;
class RouteComputation;

inline constexpr char kLineNotConnected[] = "The Line Is Not Connected !";
inline constexpr char kSameLineFound[] = "Same Line Found !";
inline constexpr char kPickInsidePolygon[] = "Pick A Point Inside A PolyGon ..";
inline constexpr char kLabelAreaQuestion[] = "Label The Area Text ?";

// Label kind and shift (paper millimetres, to the lower side) of an area
// label.
constexpr int8_t kAreaLabelKind = 25;
constexpr double kAreaLabelShiftMm = 1.5;
// Nearest-line limits of the point and polyline area searches.
constexpr double kInsidePointLimit = 10000.0;
constexpr double kPolylineLimit = 1000.0;

// Picks line segments that chain end to end until the figure closes or a
// pick is cancelled; with three segments or more shows the area, asks
// whether to label it and labels it at the figure's centre along its
// longest side. 1 with an area, 0 without.
class AreaByPickedLinesCommand : public CadCommand {
public:
    explicit AreaByPickedLinesCommand(GraphicContainer& drawing);
    ~AreaByPickedLinesCommand() override;
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    int GetSegmentCount() const { return m_segments; }

private:
    CadStep Next(CadStep step);
    // Takes the picked segment into the chain; true when it closed it.
    bool TakeSegment(Location* a, Location* b);
    CadStep Conclude();

    GraphicContainer& m_drawing;
    SubCommand<PickLineCommand> m_pick;
    std::unique_ptr<RouteComputation> m_polygon;
    int m_segments = 0;
    Location* m_firstA = nullptr;
    Location* m_firstB = nullptr;
    Location* m_start = nullptr;
    Location* m_open = nullptr;
};

// One point pick inside a figure: 1 done, 0 nothing found, 2 when the pick
// was not a point. Labels the area when the workspace's answer to "Label
// The Area Text ?" was Yes.
class AreaAtPickedPointCommand : public CadCommand {
public:
    explicit AreaAtPickedPointCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    GraphicContainer& m_drawing;
};

// Labels the lots along a polyline: from the line nearest its first point
// the boundary is walked and its area labelled; where the walk meets a line
// crossing the current segment, the lot beyond that line is walked next.
// 2 when no polyline was entered, 0 when no line lies near its first point,
// else 1.
class AreaOperationCommand : public CadCommand {
public:
    explicit AreaOperationCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);
    int16_t LabelAlong(std::vector<double>& x, std::vector<double>& y, int16_t count);

    GraphicContainer& m_drawing;
    SubCommand<DefinePolylineCommand> m_polyline;
};

// Boundary Lines: the picked-lines area with the view's query flag set.
class BoundaryLinesCommand : public CadCommand {
public:
    explicit BoundaryLinesCommand(GraphicContainer& drawing) : m_area(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);

    AreaByPickedLinesCommand m_area;
    QueryFlagScope m_query;
};

// Area and Point Pick: asks "Label The Area Text ?" and keeps the answer in
// the workspace, then repeats the inside-point area with the view's query
// flag set until a pick is not a point. 1.
class AreaPointPickCommand : public CadCommand {
public:
    explicit AreaPointPickCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);

    GraphicContainer& m_drawing;
    SubCommand<AreaAtPickedPointCommand> m_pass;
    QueryFlagScope m_query;
};

// The first crossing, from (x1, y1), of the segment (x1, y1)-(x2, y2) with
// the line's segments: 1 with the point, 0 when there is none.
int16_t FirstCrossingAlong(const Linear& line, double x1, double y1, double x2, double y2,
                           double& x, double& y);
