#pragma once
// Subdivision and area setting out: a boundary picked point by point, the
// line that cuts off a part of a required area (moved parallel to a picked
// side, or turned about the first boundary point with the mouse), the area
// of a boundary of picked positions, and the measuring commands View 2 Pts
// Brg/Dist and Total Dist.
//
// Each search is a CadCommand: the picks and the direction point are its
// steps, the pivot's rubber-line steps too. The parallel search measures its
// trial lines inside one step and polls Esc before each.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "drawing/CadCommand.h"
#include "drawing/GLine.h"
#include "drawing/GeometryObj.h"
#include "drawing/PickCommands.h"

class GraphicContainer;
class Location;
class RouteComputation;

// Status texts and questions.
inline constexpr char kPointsSelected[] = "%d Pt Selected";
inline constexpr char kSelectParallelLine[] = "Select a line to start parallel setting out !";
inline constexpr char kTryAgain[] = "Try Again !";
inline constexpr char kShowDirection[] = "Show the direction ! Please..";
inline constexpr char kSelectSecondPoint[] = "Select Second Point !";
inline constexpr char kBoundaryPointsPrompt[] =
    "Pick The Boundary Points, The First One Again To Close ..";
inline constexpr char kTotalDistFirstPrompt[] = "Pick The First Station ..";
inline constexpr char kTotalDistSecondPrompt[] = "Pick The Second Station ..";
inline constexpr char kTotalDistNoStation[] = "Station Not Found ! Pick Again !";
inline constexpr char kLineRouteFailed[] = "Auto Search for On Line Failed ! Pick Again !";
inline constexpr char kRouteSpanFailed[] = "Compute On Line Failed ! Pick Again !";

inline constexpr char kNoLineFound[] =
    "No Line Found Within The Tolerance !\nShow The Direction Again Or Press ESC Key To Stop !";

// Trial steps of one parallel search per direction.
constexpr int kParallelSearchSteps = 10000;
// Trials between two steps that bracket the required area.
constexpr int kParallelRefineSteps = 60;

// A boundary: the picked corners in picking order, the first repeated at
// the end.
using SetOutBoundary = std::vector<WorldPoint>;

// What one trial line cuts off the boundary.
struct DividedPart {
    double x1 = 0.0;  // first crossing, I1
    double y1 = 0.0;
    double x2 = 0.0;  // second crossing, I2
    double y2 = 0.0;
    double area = 0.0;
    // The part's corners: I1, the boundary corners after it, I2.
    std::vector<WorldPoint> corners;
};

// Walks the boundary edge by edge from its first corner and collects the
// part between the trial line's first and second crossings (the side that
// does not hold the first corner). 1 with the part and its area, 0 when the
// line crosses fewer than two edges between its end points.
int16_t MeasureDividedPart(std::span<const WorldPoint> boundary, const GLine& trial,
                           DividedPart& part);

// The part a line through the first corner (the pivot) cuts off: the side
// that holds the second corner, whatever the rounding puts the pivot on.
// The part is the pivot, the corners from the second on, and the line's
// crossing with the first edge after the pivot's own that it crosses
// (I1 is the pivot, I2 that crossing). 1 with the part and its area, 0 when
// the line crosses no other edge between its end points.
int16_t MeasurePivotPart(std::span<const WorldPoint> boundary, const GLine& trial,
                         DividedPart& part);

// The area divider: measures the part and, within the workspace's
// setting-out tolerance of the required area, asks whether to accept it. 1
// with the crossings in (x1, y1, x2, y2) when accepted, else 0 (the last
// crossings measured are still given back).
int16_t AreaDivider(std::span<const WorldPoint> boundary, const GLine& trial, double required,
                    double& x1, double& y1, double& x2, double& y2);
// The same for a part already measured: 1 when accepted.
int16_t AreaDivider(const DividedPart& part, double required);

// Picks a boundary of the drawing's points: the first by a point pick, each
// later one with a rubber line from the one before; picking the first point
// again closes it, a cancelled pick ends it. Draws the edges as they grow.
// 1 with three points or more (closed), else 0.
class PickBoundaryPointFeaturesCommand : public CadCommand {
public:
    explicit PickBoundaryPointFeaturesCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    const SetOutBoundary& GetBoundary() const { return m_boundary; }
    const std::vector<Location*>& GetLocations() const { return m_locations; }

private:
    CadStep Next(CadStep step);
    CadStep Conclude(bool closed);

    GraphicContainer& m_drawing;
    SubCommand<PickPointCommand> m_first;
    SubCommand<PickPointLocationCommand> m_next;
    bool m_onFirst = true;
    SetOutBoundary m_boundary;
    std::vector<Location*> m_locations;
};

// Picks a boundary of positions: each counts where a displayed point or an
// intersection of the construction geometry lies, else it is picked again;
// the first position again closes it. 1 with three positions or more.
class PickBoundaryPointsCommand : public CadCommand {
public:
    explicit PickBoundaryPointsCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    const SetOutBoundary& GetBoundary() const { return m_boundary; }

private:
    CadStep Ask() const;
    CadStep Conclude();

    GraphicContainer& m_drawing;
    SetOutBoundary m_boundary;
};

// The parallel search: from the line through P1 and P2, a trial line moves
// in steps of A / 10000 metres to the side of a direction point until the
// divider accepts. 1 with the dividing segment; 0 when the base line cannot
// be made, the direction is not given or Esc stops it. When a step jumps
// over the tolerance's window (two trials in turn on either side of the
// required area), the line is looked for between them. After 10000 steps
// without a line a message says so and the direction is asked again. The
// trial lines reach across the window's extent as the search starts (not
// the drawing's construction geometry's, which keeps the extent it was
// first shown at). The base and trial lines are shown inverted on the
// window only and taken away on every way out.
class ParallelDivisionSearch : public CadCommand {
public:
    ParallelDivisionSearch(SetOutBoundary boundary, double x1, double y1, double x2, double y2,
                           double required);
    ~ParallelDivisionSearch() override;
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    void Abort() override;
    // The segment found (x1, y1, x2, y2).
    const std::array<double, 4>& GetSegment() const { return m_segment; }
    // Trial lines measured so far.
    int GetTrials() const { return m_trials; }

private:
    CadStep AskDirection();
    void ShowTrial(bool shown);
    void TakeAway();

    SetOutBoundary m_boundary;
    double m_x1, m_y1, m_x2, m_y2;
    double m_required;
    // The search's own work geometry: only its extent is used.
    GeometryObj m_work;
    GLine m_base;
    GLine m_trial;
    bool m_baseShown = false;
    bool m_trialShown = false;
    int m_trials = 0;
    std::array<double, 4> m_segment{};
};

// Parallel setting out: picks a side and runs the parallel search over the
// boundary; "Try Again !" and the side again when the search fails. 1 with
// the segment, 0 when a side pick is cancelled.
class ParallelSetOutCommand : public CadCommand {
public:
    ParallelSetOutCommand(GraphicContainer& drawing, SetOutBoundary boundary, double required)
        : m_drawing(drawing), m_boundary(std::move(boundary)), m_required(required) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    void Abort() override;
    const std::array<double, 4>& GetSegment() const { return m_segment; }

private:
    CadStep Next(CadStep step);

    GraphicContainer& m_drawing;
    SetOutBoundary m_boundary;
    double m_required;
    bool m_picking = true;
    SubCommand<PickLinePositionCommand> m_side;
    std::unique_ptr<ParallelDivisionSearch> m_search;
    std::array<double, 4> m_segment{};
};

// Pivot setting out: a line through the first boundary point turns with the
// mouse; the part is measured at every move and click, the line reaching
// across the window's extent as the command starts. 1 with the segment
// accepted, 0 on the right button.
class PivotSetOutCommand : public CadCommand {
public:
    PivotSetOutCommand(SetOutBoundary boundary, double required)
        : m_boundary(std::move(boundary)), m_required(required) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    void Abort() override;
    const std::array<double, 4>& GetSegment() const { return m_segment; }

private:
    CadStep Track() const;

    SetOutBoundary m_boundary;
    double m_required;
    GeometryObj m_work;
    std::array<double, 4> m_segment{};
};

// One pass of a subdivision: the boundary of picked points, the area asked
// in "Area Setting Out", the search, and the accepted line added with its
// two end points. 1 when a line was added, else 0 (the command ends); a
// pass that ends without a line takes its boundary's outline off the
// window.
class SubdividePassCommand : public CadCommand {
public:
    enum class Kind { Parallel, Pivot };
    SubdividePassCommand(GraphicContainer& drawing, Kind kind) : m_drawing(drawing), m_kind(kind) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    void Abort() override;
    // Whether the boundary's outline was drawn (two corners or more).
    bool Outlined();

private:
    CadStep Next(CadStep step);
    // Ends the pass without a line, the outline taken away.
    CadStep Cancel();

    GraphicContainer& m_drawing;
    Kind m_kind;
    SubCommand<PickBoundaryPointFeaturesCommand> m_boundary;
    std::unique_ptr<CadCommand> m_search;
    bool m_searching = false;
};

// Subdivision By Parallel Line and By Pivot Bearing: passes while each adds
// a line. 0. The outlines of the passes that added a line stay until the
// command ends.
class SubdivisionCommand : public CadCommand {
public:
    SubdivisionCommand(GraphicContainer& drawing, SubdividePassCommand::Kind kind)
        : m_drawing(drawing), m_kind(kind) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    void Abort() override;
    int GetLinesAdded() const { return m_added; }

private:
    CadStep Next(CadStep step);

    GraphicContainer& m_drawing;
    SubdividePassCommand::Kind m_kind;
    std::unique_ptr<SubdividePassCommand> m_pass;
    int m_added = 0;
    bool m_outlined = false;  // an earlier pass's outline is on the window
};

// The area of a boundary of picked positions: shown, and labelled on
// request; an area of 0 or less is reported invalid. 1 with a boundary.
class AreaByBoundaryPointsCommand : public CadCommand {
public:
    explicit AreaByBoundaryPointsCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);

    GraphicContainer& m_drawing;
    SubCommand<PickBoundaryPointsCommand> m_pick;
};

// Boundary Points: the area of picked positions with the query flag set.
class BoundaryPointsCommand : public CadCommand {
public:
    explicit BoundaryPointsCommand(GraphicContainer& drawing) : m_area(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);

    AreaByBoundaryPointsCommand m_area;
    QueryFlagScope m_query;
};

// View 2 Pts Brg/Dist: a point, then a displayed point with a rubber line
// from it; their bearing and distance go to status pane 1. Repeats until
// the first pick is cancelled; 0.
class ViewTwoPointsCommand : public CadCommand {
public:
    explicit ViewTwoPointsCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);
    CadStep AskSecond() const;

    GraphicContainer& m_drawing;
    SubCommand<PickPointCommand> m_first;
    bool m_onFirst = true;
    double m_x = 0.0;
    double m_y = 0.0;
};

// Total Dist: two picked stations, the chain of job lines joining them and
// its length, labelled on request at the route's midpoint. Repeats until a
// pick is cancelled; 0.
class TotalDistCommand : public CadCommand {
public:
    explicit TotalDistCommand(GraphicContainer& drawing);
    ~TotalDistCommand() override;
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep AskFirst();
    CadStep Measure(const std::string& second);

    GraphicContainer& m_drawing;
    std::unique_ptr<RouteComputation> m_routes;
    bool m_onFirst = true;
    std::string m_first;
    double m_x = 0.0;
    double m_y = 0.0;
};

// Total Dist's label: text, height, colour, kind and shift (mm, to side 4).
inline constexpr char kTotalDistFormat[] = "( %.3lf )";
constexpr float kTotalDistHeight = 2.0f;
constexpr uint8_t kTotalDistColour = 1;
constexpr int8_t kTotalDistLabelKind = 25;
constexpr double kTotalDistShiftMm = 2.0;
