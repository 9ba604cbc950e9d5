#pragma once
// The drawing aids of the drawing toolkit and the labelling commands, as
// machines over the command interface: free-hand and grid-snapped lines,
// vertical and horizontal/vertical chains, arrows, connection and abuttal
// lines, clamp marks and stone-number labels. The drawing's modal forms
// (DrawFreehand, ...) run them. Value dialogs stay direct calls on the view.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "drawing/CadCommand.h"
#include "drawing/LineInHand.h"
#include "drawing/LineInput.h"
#include "drawing/PickCommands.h"

class GraphicContainer;
class GraphicText;
class Linear;
class Location;

// What the Stone Number dialog gives: the place, the upper and lower
// numbers and the symbol size, passed on to the label as it stands.
struct StoneNumberRecord {
    double x = 0.0;
    double y = 0.0;
    std::string upper;
    std::string lower;
    int16_t size = 0;
};

// Codes of the Horz/Vert dialog.
enum HorzVertDirection : int16_t {
    kDirectionHorizontal = 72,
    kDirectionVertical = 73,
};

// Paper millimetres of the aids (times scale / 1000).
constexpr double kArrowHeadMm = 2.0;
constexpr double kAbuttalLengthMm = 20.0;
// Line style of arrows and abuttal lines.
constexpr uint8_t kArrowLineType = 50;
constexpr uint8_t kArrowLineColor = 0;
constexpr uint8_t kAbuttalLineColor = 11;
// The abuttal line's far end point gets this anchor code.
constexpr uint8_t kAbuttalEndAnchor = 5;
constexpr uint8_t kConnectionLineType = 52;
constexpr uint8_t kConnectionLineColor = 1;
// Label kind and height of a stone-number label.
constexpr int8_t kStoneNumberLabelKind = 35;
constexpr float kStoneNumberHeight = 2.0f;

// Free Draw and Snap Grid: a line digitised from picks, filed with two
// vertices or more.
class DigitizeLineCommand : public CadCommand {
public:
    DigitizeLineCommand(GraphicContainer& drawing, bool onGrid);
    ~DigitizeLineCommand() override;
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);

    GraphicContainer& m_drawing;
    bool m_onGrid;
    std::unique_ptr<Linear> m_line;
    // Until it is filed or dropped: never written half made.
    std::optional<LineInHand> m_inHand;
    SubCommand<DigitizeCommand> m_digitize;
};

// VERT and Horz/Vert Line: a picked start point, then steps entered in
// their dialogs until one is cancelled.
class ChainCommand : public CadCommand {
public:
    enum class Kind { Vertical, HorzVert };
    ChainCommand(GraphicContainer& drawing, Kind kind) : m_drawing(drawing), m_kind(kind) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);
    int16_t Vertical(Location* start);
    int16_t HorzVert(Location* start);

    GraphicContainer& m_drawing;
    Kind m_kind;
    SubCommand<PickPointCommand> m_pick;
};

// Draw Arrow: tail and tip, a shaft and two head lines of 2 paper mm.
inline constexpr char kArrowTailPrompt[] = "Pick The Tail Of The Arrow ..";
inline constexpr char kArrowTipPrompt[] = "Pick The Tip Of The Arrow ..";
class DrawArrowCommand : public CadCommand {
public:
    explicit DrawArrowCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    GraphicContainer& m_drawing;
    bool m_haveTail = false;
    double m_tailX = 0.0;
    double m_tailY = 0.0;
};

// Connection Line: a two-point line of type 52 labelled with its bearing
// and distance.
class ConnectionLineCommand : public CadCommand {
public:
    explicit ConnectionLineCommand(GraphicContainer& drawing);
    ~ConnectionLineCommand() override;
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);

    GraphicContainer& m_drawing;
    std::unique_ptr<Linear> m_line;
    // Until it is filed or dropped: never written half made.
    std::optional<LineInHand> m_inHand;
    SubCommand<InputTwoPointCommand> m_input;
};

// Abutal: from a picked point, 20 paper mm towards a direction position.
class AbuttalLineCommand : public CadCommand {
public:
    explicit AbuttalLineCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);

    GraphicContainer& m_drawing;
    SubCommand<PickPointCommand> m_pick;
    Location* m_start = nullptr;
};

// Clamp Mark as a command: a fresh pick, a rubber-line pick from it, then
// the mark, until a pick is cancelled; 0.
class ClampMarksCommand : public CadCommand {
public:
    explicit ClampMarksCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    GraphicContainer& m_drawing;
    bool m_haveBase = false;
    double m_baseX = 0.0;
    double m_baseY = 0.0;
};

// Stone Number: the label the user drags into place; 1 filed, 0 dropped.
class StoneNumberCommand : public CadCommand {
public:
    StoneNumberCommand(GraphicContainer& drawing, StoneNumberRecord record);
    ~StoneNumberCommand() override;
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    GraphicContainer& m_drawing;
    StoneNumberRecord m_record;
    std::unique_ptr<GraphicText> m_text;
};

// The clamp symbol's corners, paper millimetres east and north of the base
// point before turning.
inline constexpr WorldPoint kClampMarkCorners[] = {
    {0.0, 0.0, 0.0}, {0.0, 8.0, 0.0},  {0.5, 9.0, 0.0}, {1.5, 10.0, 0.0},
    {2.5, 10.0, 0.0}, {3.5, 9.0, 0.0}, {4.0, 8.0, 0.0}, {4.0, 6.0, 0.0},
};
