#pragma once
// The vertex and line editing commands of a drawing: delete a picked point
// or line, include, append or exclude vertices, join and split lines, move
// a point, and retype picked lines and points. Each loops over picks until
// one is cancelled; around every change a line's cells are collected first
// and the line re-filed over them after, so the index stays sound.
// GraphicContainer's modal forms (DeletePickedPoint, ...) run them.

#include <cstdint>
#include <functional>
#include <memory>

#include "drawing/PickCommands.h"
#include "drawing/SequenceCommand.h"

class Discrete;
class GraphicContainer;
class Linear;

inline constexpr char kNoConnectionPoint[] = "No Connection Point...";
inline constexpr char kSplineNeedsThreePoints[] = "At Least 3 Points To Form Spline Line !";

// Mode letters of the view while a point moves.
constexpr char kMovePointModeLetter = 57;

// The loops share the drawing and their restart.
class DrawingEditCommand : public SequenceCommand {
public:
    CadStep Start() override { return Next(); }

protected:
    explicit DrawingEditCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    // One round of the loop.
    virtual CadStep Next() = 0;
    // Picks a line (or a point) and hands it on; a cancelled pick ends the
    // command with 0.
    CadStep PickLineThen(std::function<CadStep(Linear&, PickLineCommand&)> then,
                         LinePickScope scope = LinePickScope::VertexLines);
    CadStep PickPointThen(std::function<CadStep(Discrete&)> then,
                          PointPickScope scope = PointPickScope::AnyPoint);
    // Runs the edit on the line, re-files it over the cells it had (unless
    // the edit answers `unchanged`) and goes on with the next round.
    CadStep EditLine(Linear& line, std::unique_ptr<CadCommand> edit, int16_t unchanged = -1);
    GraphicContainer& m_drawing;
};

#define VLX_DRAWING_EDIT_COMMAND(Name)                                          \
    class Name : public DrawingEditCommand {                                    \
    public:                                                                     \
        explicit Name(GraphicContainer& drawing) : DrawingEditCommand(drawing) {} \
                                                                                \
    private:                                                                    \
        CadStep Next() override;                                                \
    }

// One pick: 1, or 0 when cancelled. A declined question redraws the point.
VLX_DRAWING_EDIT_COMMAND(DeletePickedPointCommand);
// Until a pick is cancelled (0); 1 when a question is declined.
VLX_DRAWING_EDIT_COMMAND(DeletePickedLinesCommand);
// Each until a pick is cancelled; 0.
VLX_DRAWING_EDIT_COMMAND(IncludePointInLineCommand);
VLX_DRAWING_EDIT_COMMAND(AppendPointToLineCommand);
VLX_DRAWING_EDIT_COMMAND(ExcludePointFromLineCommand);
VLX_DRAWING_EDIT_COMMAND(JoinLinesCommand);
// Also ends (0) when a split is refused.
VLX_DRAWING_EDIT_COMMAND(SplitLineCommand);
VLX_DRAWING_EDIT_COMMAND(SetLineTypeOfPickedCommand);
VLX_DRAWING_EDIT_COMMAND(SetVertexPointTypesOfPickedCommand);
VLX_DRAWING_EDIT_COMMAND(ApplyPointTypeToPickedCommand);

#undef VLX_DRAWING_EDIT_COMMAND

// Moves one picked point with its lines (freely, or for Trim Line by
// bearing and distance) and files it in the cell of its new place: 1, or 0
// when nothing was picked or the point's old cell is missing.
class MovePickedPointCommand : public DrawingEditCommand {
public:
    enum class Mode { Move, Trim };
    MovePickedPointCommand(GraphicContainer& drawing, Mode mode)
        : DrawingEditCommand(drawing), m_mode(mode) {}

private:
    CadStep Next() override;
    Mode m_mode;
};
