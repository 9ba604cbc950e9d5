#pragma once
// The text and label editing commands of a drawing: pick a text and a
// reference text, edit, drag, drag with a leader arrow, delete, and new
// labels by picked lines and points. A text whose box changes is taken out
// of the cells of its old box and filed by its new one.

#include <cstdint>

#include "drawing/SequenceCommand.h"
#include "drawing/PickCommands.h"

class GraphicContainer;
class GraphicText;

inline constexpr char kPickTextToMove[] = "Pick the text you want to move ..";
inline constexpr char kPickTextToEdit[] = "Pick the text you want to edit ..";
inline constexpr char kPickTextToDelete[] = "Pick the text you want to delete ..";
inline constexpr char kPickReferenceText[] = "Pick the reference text ..";
inline constexpr char kNotBearingDistanceText[] = " Not A Brg / Dist Text !";
inline constexpr char kTableIdOnlyByTable[] =
    "Table Reference ID only can be removed from table editing function !";
inline constexpr char kLocateFirstPointLabel[] = "Locate The First Point....";
inline constexpr char kLocateSecondPointLabel[] = "Locate The Second Point....";

// The view's mode letter while a text is dragged.
constexpr char kDragTextModeLetter = 89;

// A text and its placement.
struct TextPlacement {
    GraphicText* text = nullptr;
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
    int32_t alignment = 0;
    float height = 0.0f;
};

// Picks the text to move, then (with `withTarget`) the reference text: 1
// with both, 0 when a pick is cancelled. Without `withTarget` only the
// reference is picked.
class PickReferenceCommand : public SequenceCommand {
public:
    PickReferenceCommand(GraphicContainer& drawing, bool withTarget)
        : m_drawing(drawing), m_withTarget(withTarget) {}
    CadStep Start() override;
    GraphicText* GetTarget() const { return m_target; }
    // The reference text and its placement.
    const TextPlacement& GetReference() const { return m_reference; }

private:
    CadStep PickReference();

    GraphicContainer& m_drawing;
    bool m_withTarget;
    GraphicText* m_target = nullptr;
    TextPlacement m_reference;
};

// The user drags the text: the drag's answer. On a drop (1) the text goes
// to the event's point; otherwise it stays where it was.
class DragTextCommand : public CadCommand {
public:
    explicit DragTextCommand(GraphicText& text) : m_text(text) {}
    CadStep Start() override { return CadStep::Wait(DragTextRequest(m_text)); }
    CadStep OnInput(const CadEvent& event) override;

private:
    GraphicText& m_text;
};

// One picked text: 1, or 0 when the pick is cancelled.
class TextEditCommand : public SequenceCommand {
public:
    enum class Action { Edit, Drag, DragWithArrow, Delete };
    TextEditCommand(GraphicContainer& drawing, Action action)
        : m_drawing(drawing), m_action(action) {}
    CadStep Start() override;

private:
    CadStep Edited(GraphicText& text);
    CadStep Drag(GraphicText& text);
    CadStep Delete(GraphicText& text);

    GraphicContainer& m_drawing;
    Action m_action;
};

// Bearing and distance labels of picked lines, survey lines included,
// with the view's query flag set, so that lines of the overlays can be
// labelled too; 0.
class LabelLinesByPickCommand : public PickLoopCommand<PickLineCommand> {
public:
    explicit LabelLinesByPickCommand(GraphicContainer& drawing)
        : PickLoopCommand(drawing, true) {}

private:
    void OnPicked(PickLineCommand& pick) override;
    CadStep StartPick(SubCommand<PickLineCommand>& pick) override {
        return pick.Start(m_drawing, LinePickScope::WithSurveyLines);
    }
};

// Coordinate labels of picked points; 1.
class LabelPointCoordinatesCommand : public PickLoopCommand<PickPointCommand> {
public:
    explicit LabelPointCoordinatesCommand(GraphicContainer& drawing)
        : PickLoopCommand(drawing, false) {}
    CadStep OnInput(const CadEvent& event) override {
        return Always1(PickLoopCommand::OnInput(event));
    }
    CadStep Start() override { return Always1(PickLoopCommand::Start()); }

private:
    static CadStep Always1(CadStep step) { return step.IsDone() ? CadStep::Finish(1) : step; }
    void OnPicked(PickPointCommand& pick) override;
};

// Labels between two positions of the current input source, each snapped
// onto a point; a cancelled input or a position without a point ends it.
class LabelBetweenTwoPointsCommand : public SequenceCommand {
public:
    explicit LabelBetweenTwoPointsCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;

private:
    // Asks for a position and snaps it: `then` gets it, or the command ends.
    CadStep AskSnapped(const char* prompt, std::function<CadStep(double, double)> then);

    GraphicContainer& m_drawing;
};
