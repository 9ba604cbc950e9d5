#pragma once
// The text commands of the drawing window that work on the drawing alone:
// the rotation and justification loops, Copy Text, Mouse Rotate, the
// polygon text operations and the text sizes by kind. The step modes and
// typed texts, which live in the view's key handling, are the view's.

#include <array>
#include <cstdint>

#include "drawing/SequenceCommand.h"

class GraphicContainer;
class GraphicText;

inline constexpr char kTextTurnDone[] = "Done !";
inline constexpr char kPickTextToCopy[] = "Pick the text you want to copy ..";
inline constexpr char kPositionTheText[] = "Position the text ..";

// How a rotation or justification command changes a picked text.
enum class TextTurn { Horizontal, SameLine, SameText, Reversed, Left, Centre, Right };

// The alignment a text takes when its rotation is reversed: the anchor
// stays at the same end of the text (0<->10, 2<->8, 6<->14; others stay).
int32_t ReversedAlignment(int32_t alignment);
// The angle plus pi, kept within 0 .. 2 pi.
double ReversedAngle(double angle);
// Left, Centre or Right on a top (0, 2, 6) or bottom (8, 10, 14)
// alignment; other alignments and turns stay. Left puts the anchor at the
// text's right end, Right at its left end.
int32_t JustifiedAlignment(int32_t alignment, TextTurn turn);

// One rotation or justification per picked text until a pick is
// cancelled; then "Done !". Each changed text is filed again by its box.
class TextTurnCommand : public SequenceCommand {
public:
    TextTurnCommand(GraphicContainer& drawing, TextTurn turn) : m_drawing(drawing), m_turn(turn) {}
    CadStep Start() override;

private:
    CadStep PickNext();
    // The text's new placement from a second pick (a line or a text).
    CadStep FollowPicked(GraphicText& text);
    void Apply(GraphicText& text, double bearing, double angle);

    GraphicContainer& m_drawing;
    TextTurn m_turn;
    bool m_prompted = false;
};

// Copies of picked texts, each shifted 2 mm to its upper side and dragged
// into place; an aborted drag leaves no copy. Ends when a pick is
// cancelled.
class CopyTextCommand : public SequenceCommand {
public:
    explicit CopyTextCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;

private:
    GraphicContainer& m_drawing;
};

// Picked texts turned with the mouse: a click keeps the angle and files the
// text again, an abort puts the angle back. Ends when a pick is cancelled;
// the mode letter is cleared on every way out.
class MouseRotateCommand : public SequenceCommand {
public:
    explicit MouseRotateCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    ~MouseRotateCommand() override;
    MouseRotateCommand(const MouseRotateCommand&) = delete;
    MouseRotateCommand& operator=(const MouseRotateCommand&) = delete;
    CadStep Start() override;
    void Abort() override;

private:
    CadStep PickNext();
    void PutBack();

    GraphicContainer& m_drawing;
    GraphicText* m_text = nullptr;
    double m_x = 0.0;
    double m_y = 0.0;
    double m_angle = 0.0;
    int32_t m_alignment = 0;
};

// Polygon Del: polygons until one is cancelled, each deleting the texts of
// the switched-on kinds inside it after "Are You Sure !".
void RunPolygonDeleteTexts(GraphicContainer& drawing);
// Polygon Change Size: one polygon; the touching texts of the switched-on
// kinds take the view's height and/or font.
void RunPolygonTextStyle(GraphicContainer& drawing);
// Polygon Move: the texts touching one polygon are collected into a new
// clipboard, dragged with the mouse and, on a click, moved there and filed
// again; otherwise drawn back where they were. The clipboard goes and the
// mode letter is cleared on every way out. 1 when they moved.
int16_t RunPolygonMoveTexts(GraphicContainer& drawing);

// The six label kinds of Change Text Size, in the dialog's order of
// reading: bearing, distance, area, lot number, coordinates, stone number.
struct TextSizeChoice {
    std::array<bool, 6> on{};
    std::array<double, 6> height{};
};
// The attribute kind of each entry of a TextSizeChoice.
inline constexpr std::array<int16_t, 6> kTextSizeKinds = {3, 5, 2, 1, 9, 7};
// Every switched-on kind takes its height, which the workspace keeps as
// that kind's plan text size; the switches are stored back.
void ChangeTextSizes(GraphicContainer& drawing, const TextSizeChoice& choice);
// The choice as the workspace holds it (its switches and sizes).
TextSizeChoice CurrentTextSizeChoice();
