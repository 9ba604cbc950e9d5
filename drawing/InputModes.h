#pragma once
// The input modes of a drawing: one call enters one feature (a point, a
// line from a first point, a two-point line, a polyline) or turns the
// construction geometry inside a polygon into lines. The builders are
// machines over the command interface; GraphicContainer::RunInputMode and
// the builders' modal forms run them with the current input source, so the
// coordinate and bearing-distance sources serve them as the mouse does.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "drawing/CadCommand.h"
#include "drawing/LineInHand.h"
#include "drawing/PickCommands.h"
#include "drawing/PointCommands.h"
#include "drawing/RubberInput.h"

class Discrete;
class GraphicContainer;
class Linear;
class PolygonGeometry;

// Input-mode codes, kept as the drawing's operation code.
enum InputModeCode : int16_t {
    kInputModePoint = 50,
    kInputModeLineFromFirstPoint = 60,
    kInputModeTwoPointLine = 61,
    kInputModePolyline = 62,
    kInputModeGeometryInPolygon = 63,
};

// Line types entered plain and shown as splines once added; a spline
// needs three vertices.
constexpr uint8_t kSplineLineType = 55;
constexpr uint8_t kDashedSplineLineType = 56;

// How near a crossing must be to a point to share it.
constexpr double kCrossingPointTolerance = 0.01;

// A new line in the drawing's current line type, colour and width.
std::unique_ptr<Linear> NewLineInCurrentStyle(const GraphicContainer& drawing);

// A point by pick: 1 added, 2 when the pick was not a point.
class InputPointBuilder : public CadCommand {
public:
    explicit InputPointBuilder(GraphicContainer& drawing);
    ~InputPointBuilder() override;
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);

    GraphicContainer& m_drawing;
    std::unique_ptr<Discrete> m_point;
    SubCommand<InputByPickCommand> m_pick;
};

// A line by one of the line modes (60, 61, 62); the line is added on
// success and released from its points otherwise.
class InputLineBuilder : public CadCommand {
public:
    InputLineBuilder(GraphicContainer& drawing, int16_t mode);
    ~InputLineBuilder() override;
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);
    void Discard();

    GraphicContainer& m_drawing;
    int16_t m_mode;
    std::unique_ptr<Linear> m_line;
    // Until it is filed or dropped: never written half made.
    std::optional<LineInHand> m_inHand;
    std::unique_ptr<CadCommand> m_input;
};

// Code 63: the user defines a polygon, and every work line becomes a chain
// of two-point lines between its crossings with the other work lines
// inside it. 1, or 0 when no polygon was defined.
class AutoGeneratePolygonCommand : public CadCommand {
public:
    explicit AutoGeneratePolygonCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);

    GraphicContainer& m_drawing;
    SubCommand<DefinePolygonCommand> m_polygon;
};

// The generation step of code 63 over a polygon already built: the lines
// made, in order. Every crossing is kept (no limit per work line); a
// crossing point is shared by the lines that meet there.
std::vector<Linear*> GenerateLinesInPolygon(GraphicContainer& drawing,
                                            const PolygonGeometry& polygon);

// The machine of an input-mode code; null for a code without a builder.
std::unique_ptr<CadCommand> MakeInputModeCommand(GraphicContainer& drawing, int16_t code);
