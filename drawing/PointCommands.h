#pragma once
// The interactive point commands: a new point by pick, and a point moved
// with rubber lines from the neighbour vertices of its lines (freely, or
// sliding along the bearing from its one line's neighbour).

#include <cstdint>
#include <vector>

#include "drawing/CadCommand.h"

class Discrete;
class GraphicContainer;
class Linear;

inline constexpr char kPointCreated[] = "Point Created !";
inline constexpr char kSnapToPoint[] = "Snap to Point.";
inline constexpr char kNewLocation[] = "New Location.";
inline constexpr char kNoNextPoint[] = "No Next Point Found";
inline constexpr char kTooManyLines[] = "Too Many Lines Attached To This Point";

// Colour of the attached lines while their point moves.
constexpr uint8_t kMovingLineColor = 13;
// Neighbour vertices a move keeps: the free move and the bearing move.
constexpr size_t kRubberNeighbours = 20;
constexpr size_t kBearingNeighbours = 10;

// Places the point at a point of the current input source, starting from
// the workspace's last point: 1 drawn there, 2 when the answer was not a
// point (nothing changed).
class InputByPickCommand : public CadCommand {
public:
    explicit InputByPickCommand(Discrete& point) : m_point(point) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    Discrete& m_point;
};

// Moves the point: 1 moved, 0 not. Every attached line is re-filed over
// the cells it had; the point itself is the caller's to re-file.
class MovePointCommand : public CadCommand {
public:
    enum class Mode { Rubber, BearingDistance };
    MovePointCommand(Discrete& point, Mode mode) : m_point(point), m_mode(mode) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    // Collects each line's cells and the neighbour table; false when the
    // view shows no drawing.
    bool Collect();
    bool Sliding() const;
    CadStep End(int16_t result);

    Discrete& m_point;
    Mode m_mode;
    double m_tolerance = 0.0;
    GraphicContainer* m_container = nullptr;
    std::vector<Linear*> m_lines;
    std::vector<std::vector<int32_t>> m_cells;
    std::vector<WorldPoint> m_neighbours;
};
