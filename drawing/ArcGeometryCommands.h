#pragma once
// The arc commands of the construction geometry: work circles by centre
// and radius, centre and tangent point, diameter, three points and centre
// with two points; the division of a circle by radial work lines at equal
// chords, angles or parts or at entered chords or angles; limiting a
// circle to an arc and making it full again. Each repeats until a pick or
// a value input is abandoned and answers that input's answer.

#include <cstdint>

#include "drawing/GLine.h"
#include "drawing/GeometryCommand.h"
#include "drawing/PickCommands.h"

// Division modes of DivideCircle.
enum class CircleDivision : int16_t {
    EqualChords = 0,
    EqualAngles = 1,
    EqualParts = 2,
};

// A circle through the located centre with an entered radius.
class CircleByCentreRadiusCommand : public LocatePointsCommand {
public:
    CircleByCentreRadiusCommand(GeometryObj& geometry, GraphicContainer& drawing,
                                double tolerance);

private:
    CadStep OnLocated() override;
};

// A circle through the located centre and tangent point.
class CircleByCentreTangentCommand : public LocatePointsCommand {
public:
    CircleByCentreTangentCommand(GeometryObj& geometry, GraphicContainer& drawing,
                                 double tolerance);

private:
    CadStep OnLocated() override;
};

// The circle on the diameter between two located points.
class CircleByTangentTangentCommand : public LocatePointsCommand {
public:
    CircleByTangentTangentCommand(GeometryObj& geometry, GraphicContainer& drawing,
                                  double tolerance);

private:
    CadStep OnLocated() override;
};

// The circle through three located points; points in line add nothing.
class CircleByThreePointsCommand : public LocatePointsCommand {
public:
    CircleByThreePointsCommand(GeometryObj& geometry, GraphicContainer& drawing,
                               double tolerance);

private:
    CadStep OnLocated() override;
};

// A full circle about the located centre through two located points, which
// must lie at the same distance from it.
class ArcByCentreTwoPointsCommand : public LocatePointsCommand {
public:
    ArcByCentreTwoPointsCommand(GeometryObj& geometry, GraphicContainer& drawing,
                                double tolerance);

private:
    CadStep OnLocated() override;
};

// What the circle picks answer: the circle and two bearings (radians)
// from its centre.
class CirclePick : public GeometryCommand {
public:
    GCircle* GetCircle() const { return m_circle; }
    double GetStart() const { return m_start; }
    double GetEnd() const { return m_end; }

protected:
    using GeometryCommand::GeometryCommand;
    // Picks again until a pick lies near a work circle: false meanwhile.
    bool FindCircle(const CadEvent& event);

    GCircle* m_circle = nullptr;
    bool m_haveStart = false;
    double m_start = 0.0;
    double m_end = 0.0;
};

// A work circle picked, then its start and end positions located: 1 with
// the bearings of the two positions, start raised by a full turn below end
// so that start >= end. The caller shows the prompt of the first pick.
class PickCircleCommand : public CirclePick {
public:
    PickCircleCommand(GeometryObj& geometry, GraphicContainer* drawing, double tolerance)
        : CirclePick(geometry, drawing, tolerance) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    double m_sx = 0.0;
    double m_sy = 0.0;
};

// The circle and two picked positions (not snapped) for limiting: 1 with
// the bearings of the positions. Shows its own prompts.
class PickCircleLimitsCommand : public CirclePick {
public:
    PickCircleLimitsCommand(GeometryObj& geometry, double tolerance)
        : CirclePick(geometry, nullptr, tolerance) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
};

// A command that picks a circle with its start and end, shows the prompt
// first, and hands the circle to OnCircle.
class CircleDivisionCommand : public GeometryCommand {
public:
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

protected:
    CircleDivisionCommand(GeometryObj& geometry, GraphicContainer* drawing, double tolerance,
                          const char* prompt)
        : GeometryCommand(geometry, drawing, tolerance), m_prompt(prompt) {}
    // What comes after a circle was picked: Finish, or Start for the next.
    virtual CadStep OnCircle(const GCircle& circle, double start, double end) = 0;

private:
    CadStep Next(CadStep step);

    const char* m_prompt;
    SubCommand<PickCircleCommand> m_pick;
};

// Divides picked circles in a mode: a radial work line at every step from
// the start to the end bearing, the start excluded.
class DivideCircleCommand : public CircleDivisionCommand {
public:
    DivideCircleCommand(GeometryObj& geometry, GraphicContainer* drawing, double tolerance,
                        CircleDivision mode);

private:
    CadStep OnCircle(const GCircle& circle, double start, double end) override;

    CircleDivision m_mode;
};

// Adds radial work lines to picked circles, one per entered chord (or
// angle), each a step further on, until an entry leaves the range between
// the start and end positions.
class DivideCircleByEntryCommand : public CircleDivisionCommand {
public:
    DivideCircleByEntryCommand(GeometryObj& geometry, GraphicContainer* drawing,
                               double tolerance, bool chords);

private:
    CadStep OnCircle(const GCircle& circle, double start, double end) override;

    bool m_chords;
};

// Limits picked circles to the arc between two picked positions.
class LimitCircleCommand : public GeometryCommand {
public:
    LimitCircleCommand(GeometryObj& geometry, double tolerance)
        : GeometryCommand(geometry, nullptr, tolerance) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);

    SubCommand<PickCircleLimitsCommand> m_pick;
};

// Makes picked circles full again.
class UnlimitCircleCommand : public GeometryCommand {
public:
    UnlimitCircleCommand(GeometryObj& geometry, double tolerance)
        : GeometryCommand(geometry, nullptr, tolerance) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
};
