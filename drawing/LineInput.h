#pragma once
// The interactive line input and vertex edits of a line feature, as
// machines over the command interface: input from a first point, the
// two-point line, the polyline, inserting and excluding vertices, appending
// picked points, and free-hand and grid-snapped digitising. Linear's modal
// forms (InputTwoPoint, ...) run them on the active drawing.
//
// The drawing's current point chains line input: input from a first point
// and the two-point line leave their last point current; a cancelled second
// pick and a finished polyline clear it. Re-filing the changed line is the
// caller's work, except where the line is new.

#include <cstdint>
#include <vector>

#include "drawing/CadCommand.h"
#include "drawing/PickCommands.h"

class GraphicContainer;
class Linear;
class Location;

inline constexpr char kPickFirstPoint[] = "Pick First Point........";
inline constexpr char kPickSecondPoint[] = "Pick Second Point........";
inline constexpr char kPolylinePointsFormat[] = "%d Points In Polyline, Pick Next Point........";
inline constexpr char kBearingDistanceFormat[] = "Br %.4lf Dist %.3lf";
inline constexpr char kPointFound[] = "Point Found";
inline constexpr char kNewPointCreated[] = "New Point Created";
inline constexpr char kExcludeWhichPoint[] = "Exclude which point ???";
inline constexpr char kSnapToCreate[] = "Snap A Point To Create.....";
inline constexpr char kSnapToAppend[] = "Snap A Point To Append.....";
inline constexpr char kLocateFirstPoint[] = "Locate First Point........";

// Positions tried for the second point of a two-point line before it gives
// up.
constexpr int kSecondPointAttempts = 10;

// Answer of an input source whose user aborted with the right button.
constexpr int16_t kCadAbortAnswer = 3;

// Rounds a coordinate to the nearest multiple of a whole spacing: the
// fraction is dropped, a remainder above half the spacing rounds up, and
// the sign is kept. A spacing whose whole part is below 1 leaves the value
// as it is.
double RoundToSpacing(double spacing, double value);

// Shows the bearing (packed) and distance from the first to the second
// position in status pane 1.
void ShowSegmentReadout(double x1, double y1, double x2, double y2);

// What the line input machines share: the line, its drawing, new points
// and the end of incremental drawing.
class LineInputCommand : public CadCommand {
protected:
    LineInputCommand(Linear& line, GraphicContainer& drawing) : m_line(line), m_drawing(drawing) {}
    // A new point of the drawing's current type at (x, y), filed; drawn
    // when asked.
    Location* CreatePoint(double x, double y, bool draw);
    // The point of the drawing (or one copied from an overlay) at (x, y)
    // unless it is `other`; else a new point on a construction
    // intersection there; null when neither.
    Location* PointOrIntersection(double x, double y, const Location* other);
    // Appends the first vertex and starts incremental drawing there.
    void BeginAt(Location* location);
    // Appends the vertex and draws the segment to it.
    void AppendDrawn(Location* location);
    // Ends incremental drawing and the command.
    CadStep End(int16_t result);

    Linear& m_line;
    GraphicContainer& m_drawing;
};

// The first point of the two-point line and the polyline: the current
// point, else a position of the current input source that holds a point or
// a construction intersection (asked again otherwise).
class FirstPointCommand : public LineInputCommand {
public:
    FirstPointCommand(Linear& line, GraphicContainer& drawing) : LineInputCommand(line, drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    // 1 with the point, the source's answer when it was not a point.
    Location* GetPoint() const { return m_point; }

private:
    Location* m_point = nullptr;
};

// Input from a first point: the current point or a picked point, then one
// position of the current source that becomes a new point, never snapped.
class InputFromFirstPointCommand : public LineInputCommand {
public:
    InputFromFirstPointCommand(Linear& line, GraphicContainer& drawing)
        : LineInputCommand(line, drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Begin(Location* first);
    CadStep Next(CadStep step);

    SubCommand<PickPointCommand> m_pick;
    Location* m_first = nullptr;
};

class InputTwoPointCommand : public LineInputCommand {
public:
    InputTwoPointCommand(Linear& line, GraphicContainer& drawing)
        : LineInputCommand(line, drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);
    CadStep AskSecond() const;
    CadStep Finish();

    SubCommand<FirstPointCommand> m_firstPick;
    Location* m_first = nullptr;
    int m_attempts = 0;
};

class InputPolylineCommand : public LineInputCommand {
public:
    InputPolylineCommand(Linear& line, GraphicContainer& drawing)
        : LineInputCommand(line, drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);
    CadStep AskNext();

    SubCommand<FirstPointCommand> m_firstPick;
    Location* m_last = nullptr;
    int m_count = 0;
};

// Inserts positions between the previous point and the segment's end, each
// after the one before; with point snap on only where a point lies.
//
// A vertex added without point snap stays bare while the input runs; when
// it ends each gets a type-0 point filed in the drawing, which owns it (a
// line of more than two vertices never gives its vertices points, and a
// bare vertex has no other owner).
class IncludePointCommand : public LineInputCommand {
public:
    IncludePointCommand(Linear& line, GraphicContainer& drawing, Location* start, Location* end)
        : LineInputCommand(line, drawing), m_previous(start), m_end(end) {}
    ~IncludePointCommand() override;
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Ask() const;
    void GiveBareVerticesPoints();

    std::vector<Location*> m_bare;
    Location* m_previous;
    Location* m_end;
    size_t m_insertAt = 0;
    double m_tolerance = 0.0;
};

// Removes picked vertices until the line is deleted.
class ExcludePointCommand : public LineInputCommand {
public:
    ExcludePointCommand(Linear& line, GraphicContainer& drawing)
        : LineInputCommand(line, drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);
    CadStep Ask();

    SubCommand<PickPointCommand> m_pick;
};

// Appends picked points of the drawing from the line's last vertex.
class AppendFromLastPointCommand : public LineInputCommand {
public:
    AppendFromLastPointCommand(Linear& line, GraphicContainer& drawing)
        : LineInputCommand(line, drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep NextCreate(CadStep step);
    CadStep NextAppend(CadStep step);
    CadStep AskFromLast();

    SubCommand<PickPointCommand> m_create;
    SubCommand<PickPointLocationCommand> m_append;
    bool m_creating = false;
    bool m_appended = false;
};

// Free-hand and grid-snapped digitising.
class DigitizeCommand : public LineInputCommand {
public:
    DigitizeCommand(Linear& line, GraphicContainer& drawing, bool onGrid)
        : LineInputCommand(line, drawing), m_onGrid(onGrid) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    void AppendAt(double x, double y);
    CadStep AskNext();

    bool m_onGrid;
    bool m_started = false;
    double m_spacing = 0.0;
};
