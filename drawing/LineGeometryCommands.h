#pragma once
// The line commands of the construction geometry: work lines at a bearing
// through a point, through two points or two intersections, along a drawn
// segment, parallel at running offsets, at an offset along another work
// line, across a corner, at equal divisions, and limiting, unlimiting and
// deleting work elements. Each repeats until a pick or a value input is
// abandoned and answers that input's answer. GeometryObj's modal forms run
// them.

#include <cstdint>
#include <vector>

#include "drawing/GLine.h"
#include "drawing/GeometryCommand.h"
#include "drawing/PickCommands.h"

// A work line through a located point at a typed bearing (-1 or less: east
// to west).
class BearingAtPointCommand : public LocatePointsCommand {
public:
    BearingAtPointCommand(GeometryObj& geometry, GraphicContainer& drawing, double tolerance);

private:
    CadStep OnLocated() override;
};

// A work line through two points of the drawing.
class SnapTwoPointsCommand : public LocatePointsCommand {
public:
    SnapTwoPointsCommand(GeometryObj& geometry, GraphicContainer& drawing);

private:
    CadStep OnLocated() override;
};

// A work line through two intersections.
class TwoIntersectsCommand : public LocatePointsCommand {
public:
    TwoIntersectsCommand(GeometryObj& geometry, GraphicContainer* drawing, double tolerance);

private:
    CadStep OnLocated() override;
};

// A work line along a picked segment of a drawn line.
class FixOnLineCommand : public GeometryCommand {
public:
    FixOnLineCommand(GeometryObj& geometry, GraphicContainer& drawing)
        : GeometryCommand(geometry, &drawing, 0.0), m_drawn(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);

    GraphicContainer& m_drawn;
    SubCommand<PickLinePositionCommand> m_pick;
};

// Parallels to a work line on a picked side, each distance entered adding
// to a running total.
class ParallelLineCommand : public GeometryCommand {
public:
    ParallelLineCommand(GeometryObj& geometry, GraphicContainer* drawing, double tolerance)
        : GeometryCommand(geometry, drawing, tolerance) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    bool m_haveLine = false;
    double m_a = 0.0;
    double m_b = 0.0;
    double m_c = 0.0;
};

// A work line at an entered distance from an intersection along a work
// line through it.
class OffsetIntersectCommand : public GeometryCommand {
public:
    OffsetIntersectCommand(GeometryObj& geometry, GraphicContainer* drawing, double tolerance)
        : GeometryCommand(geometry, drawing, tolerance) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep OnDirection(double qx, double qy);

    bool m_haveIntersection = false;
    double m_ix = 0.0;
    double m_iy = 0.0;
};

// A work line across the corner of two work lines, an entered distance from
// the corner along each.
class CornerSetBackCommand : public GeometryCommand {
public:
    CornerSetBackCommand(GeometryObj& geometry, GraphicContainer* drawing, double tolerance)
        : GeometryCommand(geometry, drawing, tolerance) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep OnSecond(const GLine& second, double x2, double y2);

    bool m_haveFirst = false;
    GLine m_first;
    double m_x1 = 0.0;
    double m_y1 = 0.0;
};

// Work lines at a bearing through the points dividing two intersections
// into equal parts.
class EqualPartsCommand : public LocatePointsCommand {
public:
    EqualPartsCommand(GeometryObj& geometry, GraphicContainer* drawing, double tolerance);

private:
    CadStep OnLocated() override;
};

// Limits a work line to two picked positions.
class LimitLineCommand : public GeometryCommand {
public:
    LimitLineCommand(GeometryObj& geometry, GraphicContainer* drawing, double tolerance)
        : GeometryCommand(geometry, drawing, tolerance) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep OnSecond(double x2, double y2);

    bool m_haveFirst = false;
    double m_x1 = 0.0;
    double m_y1 = 0.0;
};

// Makes picked work lines unlimited again.
class UnlimitLineCommand : public GeometryCommand {
public:
    UnlimitLineCommand(GeometryObj& geometry, GraphicContainer* drawing, double tolerance)
        : GeometryCommand(geometry, drawing, tolerance) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
};

// Deletes picked work lines and circles, each after "Are You Sure !".
class DeleteElementCommand : public GeometryCommand {
public:
    DeleteElementCommand(GeometryObj& geometry, double tolerance)
        : GeometryCommand(geometry, nullptr, tolerance) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
};

// Deletes every work element a drawn delete line crosses, asking for each
// until answered Yes To All; Cancel keeps the element and ends the command.
class IntersectDeleteCommand : public GeometryCommand {
public:
    explicit IntersectDeleteCommand(GeometryObj& geometry)
        : GeometryCommand(geometry, nullptr, 0.0) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep AskFirst();
    // Deletes what the line crosses; false when the user cancelled.
    bool DeleteCrossedBy(GLine& deleteLine);
    // Takes the delete line out of the store and off the screen.
    void DropDeleteLine(GLine& deleteLine);

    bool m_haveFirst = false;
    double m_x1 = 0.0;
    double m_y1 = 0.0;
    // The Confirmation dialog's answer, kept over the whole command.
    int16_t m_answer = 0;
};
