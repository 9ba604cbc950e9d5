/*
 * Changes the drawing's existing texts: turning, justifying, copying, moving and resizing them.
 * The interactive commands are step chains that pick a text, act on it in the answer lambda and go
 * back to the pick until one is cancelled. Where a text is turned or justified, its old placement
 * is saved before the change and its extent is updated after it, because MoveRotateText is given
 * the old placement to file the text again. The polygon operations run directly on the drawing,
 * and the size functions carry switches and heights between the workspace and a choice whose
 * entries are matched by index.
 */
#include "drawing/TextCommands.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "compute/AngleMath.h"
#include "drawing/EditCommands.h"
#include "drawing/GraphicContainer.h"
#include "drawing/PickCommands.h"
#include "drawing/PolygonOperations.h"
#include "drawing/TextEditCommands.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/ClipRect.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"

namespace {

constexpr double kTextTurnFullCircle = 2.0 * std::numbers::pi;
// The sideways shift of a new copy, paper millimetres.
constexpr double kCopyShiftMm = 2.0;

// SameLine and SameText share this first prompt; the second prompt, in FollowPicked, tells them
// apart.
const char* TurnPrompt(TextTurn turn) {
    switch (turn) {
    case TextTurn::Horizontal: return "Pick the text you want to put horizontal ..";
    case TextTurn::SameLine:
    case TextTurn::SameText: return "Pick the text you want to change rotation ..";
    case TextTurn::Reversed: return "Pick the text you want to reverse the rotation ..";
    case TextTurn::Left: return "Pick the text you want to align to Left ..";
    case TextTurn::Centre: return "Pick the text you want to align to Centre ..";
    case TextTurn::Right: return "Pick the text you want to align to Right ..";
    }
    return "";
}

// The placement a text had before a change, as MoveRotateText takes it.
struct TextTurnSaved {
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
    int32_t alignment = 0;
};

// The text turned with the mouse: the view's answer.
class TextMouseTurnInput : public CadCommand {
public:
    explicit TextMouseTurnInput(GraphicText& text) : m_text(text) {}
    CadStep Start() override {
        CadRequest request;
        // The request carries a pointer to the text itself, so the turn is made on the live text.
        // The event brings back just the answer, and the new angle is read from the text.
        request.kind = CadInputKind::MouseRotateText;
        request.text = &m_text;
        return CadStep::Wait(request);
    }
    CadStep OnInput(const CadEvent& event) override { return CadStep::Finish(event.answer); }

private:
    GraphicText& m_text;
};

TextTurnSaved SaveTurnPlacement(const GraphicText& text) {
    TextTurnSaved saved;
    text.GetPosition(saved.x, saved.y);
    saved.angle = text.GetAngle();
    saved.alignment = text.GetAlignment();
    return saved;
}

}  // namespace

// Applying it twice gives the first value back, for example 0 to 10 to 0, so reversing a text
// twice restores its alignment.
int32_t ReversedAlignment(int32_t alignment) {
    switch (alignment) {
    case 0: return 10;
    case 2: return 8;
    case 6: return 14;
    case 8: return 2;
    case 10: return 0;
    case 14: return 6;
    default: return alignment;
    }
}

// One correction is enough for angles from -3 pi to 3 pi: 1.5 pi becomes 2.5 pi and then 0.5 pi.
// An angle of exactly pi gives 2 pi, not 0, because the upper test is strict.
double ReversedAngle(double angle) {
    double turned = angle + std::numbers::pi;
    if (turned < 0.0) turned += kTextTurnFullCircle;
    if (turned > kTextTurnFullCircle) turned -= kTextTurnFullCircle;
    return turned;
}

int32_t JustifiedAlignment(int32_t alignment, TextTurn turn) {
    const bool top = alignment == 0 || alignment == 2 || alignment == 6;
    const bool bottom = alignment == 8 || alignment == 10 || alignment == 14;
    // The top or bottom side is kept and only the end changes: 14 with Right gives 8, and 0 with
    // Centre gives 6. A value in neither group, such as 4, comes back unchanged.
    if (!top && !bottom) return alignment;
    switch (turn) {
    case TextTurn::Left: return top ? 2 : 10;
    case TextTurn::Centre: return top ? 6 : 14;
    case TextTurn::Right: return top ? 0 : 8;
    default: return alignment;
    }
}

// ---- Rotation and justification -----------------------------------------------------------

CadStep TextTurnCommand::Start() { return PickNext(); }

CadStep TextTurnCommand::PickNext() {
    // Horizontal asks once; the others before every pick.
    if (m_turn != TextTurn::Horizontal || !m_prompted)
        theOutputDevice().SetStatusText(TurnPrompt(m_turn));
    m_prompted = true;
    auto pick = std::make_unique<PickTextCommand>(m_drawing);
    PickTextCommand* picked = pick.get();
    return Run(std::move(pick), [this, picked](int16_t result) {
        GraphicText* text = picked->GetText();
        // A cancelled pick is the normal way out, so the command finishes with kDone even if no
        // text was changed.
        if (result != kCadPoint || !text) {
            theOutputDevice().SetStatusText(kTextTurnDone);
            return CadStep::Finish(kDone);
        }
        switch (m_turn) {
        // These two need a second pick, so FollowPicked returns its own step and goes back to
        // PickNext itself; the other turns are applied at once.
        case TextTurn::SameLine:
        case TextTurn::SameText: return FollowPicked(*text);
        // Bearings count from north, so 90 runs due east, along the horizontal.
        case TextTurn::Horizontal: Apply(*text, 90.0, 0.0); break;
        // The zeros are placeholders: these turns work from the text's own angle and alignment.
        default: Apply(*text, 0.0, 0.0); break;
        }
        return PickNext();
    });
}

// Holds the first text by reference while the second pick runs. Cancelling that pick ends the
// whole command, not just this text, and leaves the text as it was, since Apply has not run yet.
CadStep TextTurnCommand::FollowPicked(GraphicText& text) {
    if (m_turn == TextTurn::SameLine) {
        theOutputDevice().SetStatusText("Pick the line you want to follow ..");
        auto pick = std::make_unique<PickLinePositionCommand>(m_drawing);
        PickLinePositionCommand* picked = pick.get();
        return Run(std::move(pick), [this, picked, &text](int16_t result) {
            if (result != kCadPoint) {
                theOutputDevice().SetStatusText(kTextTurnDone);
                return CadStep::Finish(kDone);
            }
            const auto& s = picked->GetSegment();
            // The four segment values are the two end points. The distance comes with the call and
            // is not used.
            double bearing = 0.0, distance = 0.0;
            BearingDistanceDms(s[0], s[1], s[2], s[3], bearing, distance);
            Apply(text, bearing, 0.0);
            return PickNext();
        });
    }
    theOutputDevice().SetStatusText("Pick the text you want to follow ..");
    auto pick = std::make_unique<PickTextCommand>(m_drawing);
    PickTextCommand* picked = pick.get();
    return Run(std::move(pick), [this, picked, &text](int16_t result) {
        if (result != kCadPoint || !picked->GetText()) {
            theOutputDevice().SetStatusText(kTextTurnDone);
            return CadStep::Finish(kDone);
        }
        // The angle is copied straight from the followed text, so no conversion through a bearing
        // is needed.
        Apply(text, 0.0, picked->GetText()->GetAngle());
        return PickNext();
    });
}

// The order matters: the text is erased and its placement saved while both are still the old ones,
// then it is changed, its extent is brought up to date, and MoveRotateText gets the old values.
void TextTurnCommand::Apply(GraphicText& text, double bearing, double angle) {
    text.Draw(kRasterErase);
    const TextTurnSaved saved = SaveTurnPlacement(text);
    switch (m_turn) {
    case TextTurn::Horizontal:
    case TextTurn::SameLine: text.SetBearing(bearing); break;
    case TextTurn::SameText: text.SetAngle(angle); break;
    case TextTurn::Reversed:
        // The angle and the alignment change together: for the six mapped alignments, a half turn
        // alone would swing the text to the other side of its anchor. Angle 0 with alignment 0
        // becomes pi with alignment 10.
        text.SetAngle(ReversedAngle(text.GetAngle()));
        text.SetAlignment(static_cast<uint32_t>(ReversedAlignment(text.GetAlignment())));
        break;
    case TextTurn::Left:
    case TextTurn::Centre:
    case TextTurn::Right:
        // Only the alignment changes and the anchor point stays, so the text shifts about its
        // anchor.
        text.SetAlignment(static_cast<uint32_t>(JustifiedAlignment(text.GetAlignment(), m_turn)));
        break;
    }
    text.UpdateExtent();
    m_drawing.MoveRotateText(&text, saved.x, saved.y, saved.angle, saved.alignment);
}

// ---- Copy Text ---------------------------------------------------------------------------

CadStep CopyTextCommand::Start() {
    theOutputDevice().SetStatusText(kPickTextToCopy);
    auto pick = std::make_unique<PickTextCommand>(m_drawing);
    PickTextCommand* picked = pick.get();
    return Run(std::move(pick), [this, picked](int16_t result) {
        GraphicText* source = picked->GetText();
        // Cancelling the pick ends the loop with kFailed, even when copies were placed before.
        if (result != kCadPoint || !source) return CadStep::Finish(kFailed);
        // The shared holder keeps the lambda copyable, as a std::function needs, while the
        // unique_ptr inside it still frees the copy unless the drawing takes it.
        auto copy = std::make_shared<std::unique_ptr<GraphicText>>(std::make_unique<GraphicText>());
        source->CopyTo(**copy);
        theOutputDevice().SetStatusText(kPositionTheText);
        (*copy)->ShiftByPaperDistance(kCopyShiftMm, kShiftUpper);
        // The reference stays valid during the drag because the lambda below holds the same shared
        // holder.
        GraphicText& shown = **copy;
        return Run(std::make_unique<DragTextCommand>(shown), [this, copy, source](int16_t placed) {
            GraphicText* text = copy->get();
            if (placed == kCadPoint) {
                text->Draw(kRasterDraw);
                // release gives up the holder's ownership, so the copy is not freed when the
                // lambda goes.
                m_drawing.AddText(copy->release());
            } else {
                // The shift drew it: take it away before it goes.
                text->Draw(kRasterErase);
                copy->reset();
            }
            // The source is drawn again whether the copy was placed or not, as a copy starting 2
            // mm away can overlap it when drawn or erased.
            source->Draw(kRasterDraw);
            return Start();
        });
    });
}

// ---- Mouse Rotate --------------------------------------------------------------------------

MouseRotateCommand::~MouseRotateCommand() { TheDrawingView().SetModeLetter(0); }

CadStep MouseRotateCommand::Start() {
    theOutputDevice().SetStatusText(kPickTextToMove);
    return PickNext();
}

CadStep MouseRotateCommand::PickNext() {
    TheDrawingView().SetModeLetter(0);
    // Cleared before each pick so that an Abort during the pick finds nothing to put back;
    // otherwise it would undo the turn just kept.
    m_text = nullptr;
    auto pick = std::make_unique<PickTextCommand>(m_drawing);
    PickTextCommand* picked = pick.get();
    return Run(std::move(pick), [this, picked](int16_t result) {
        GraphicText* text = picked->GetText();
        if (result != kCadPoint || !text) return CadStep::Finish(kFailed);
        m_text = text;
        // Saved before the mouse turn starts, because the turn changes the text itself. The same
        // values serve as the old placement on a click and give the angle to restore on a cancel.
        text->GetPosition(m_x, m_y);
        m_angle = text->GetAngle();
        m_alignment = text->GetAlignment();
        auto turn = std::make_unique<TextMouseTurnInput>(*text);
        return Run(std::move(turn), [this](int16_t turned) {
            TheDrawingView().SetModeLetter(0);
            if (turned == kCadPoint) {
                m_text->UpdateExtent();
                m_drawing.MoveRotateText(m_text, m_x, m_y, m_angle, m_alignment);
            } else {
                PutBack();
            }
            return PickNext();
        });
    });
}

void MouseRotateCommand::PutBack() {
    if (!m_text) return;
    // Erased at the angle it has now, before the saved one is set; the other order would leave the
    // turned picture on the screen.
    m_text->Draw(kRasterErase);
    m_text->SetAngle(m_angle);
    m_text->Draw(kRasterDraw);
    // Makes a second call do nothing, for instance when Abort follows a turn that was already put
    // back.
    m_text = nullptr;
}

void MouseRotateCommand::Abort() {
    PutBack();
    TheDrawingView().SetModeLetter(0);
}

// ---- Polygon text operations ---------------------------------------------------------------

void RunPolygonDeleteTexts(GraphicContainer& drawing) {
    drawing.SetOperationCode(kPolygonDeleteTexts);
    // The work is done in the condition: each kDone leads to another polygon, and the first other
    // result ends the loop.
    while (drawing.ApplyToPolygon(kPolygonDeleteTexts) == kDone) {
    }
}

void RunPolygonTextStyle(GraphicContainer& drawing) {
    drawing.SetOperationCode(kPolygonSetTextStyle);
    drawing.ApplyToPolygon(kPolygonSetTextStyle);
}

namespace {

// The clipboard of a polygon move goes, and the mode letter is cleared,
// however the move ends.
class PolygonMoveScope {
public:
    PolygonMoveScope() = default;
    ~PolygonMoveScope() {
        // This lets go of the workspace's clipboard, so a reference to it must not be used once
        // the scope has ended.
        theWorkspace().SetClipboard(nullptr);
        TheDrawingView().SetModeLetter(0);
    }
    PolygonMoveScope(const PolygonMoveScope&) = delete;
    PolygonMoveScope& operator=(const PolygonMoveScope&) = delete;
};

}  // namespace

// Gathers the texts, drags them and then settles the move. The scope object is made right after
// the clipboard, so the early return below is covered by it as well.
int16_t RunPolygonMoveTexts(GraphicContainer& drawing) {
    CadClipboard& clipboard = NewClipboard();
    PolygonMoveScope scope;
    clipboard.SetModeCode(kClipboardMove);
    // Starts with an empty selection rectangle.
    clipboard.SetSelectionRect(0.0, 0.0, 0.0, 0.0);
    clipboard.SetContainer(&drawing);
    drawing.SetOperationCode(kPolygonMoveTexts);
    if (drawing.ApplyToPolygon(kPolygonMoveTexts) != kDone) return kFailed;
    const bool moved = TheDrawingView().DragClipboard() == kCadPoint;
    // Called after a cancelled drag too, with 0, so that the texts are drawn back in place. It has
    // to run before the scope drops the clipboard.
    clipboard.MoveTexts(moved ? 1 : 0);
    return moved ? kDone : kFailed;
}

// ---- Text sizes by kind -------------------------------------------------------------------------

namespace {

// Pairs a kind's switch with its size. A row's index also selects the entry in TextSizeChoice and
// kTextSizeKinds, so the three must keep the same order: index 3 is lot numbers here and kind 1
// there.
struct TextSizeSlot {
    TextSwitch on;
    PlanTextSize size;
};
// Bearing, distance, area, lot number, coordinates, stone number.
constexpr std::array<TextSizeSlot, 6> kTextSizeSlots = {{
    {kShowBearings, kSizeBearings},
    {kShowDistances, kSizeDistances},
    {kShowAreas, kSizeAreas},
    {kShowLotNumbers, kSizeLotNumbers},
    {kShowCoordinates, kSizeCoordinates},
    {kShowStoneNumbers, kSizeStoneNumbers},
}};

}  // namespace

TextSizeChoice CurrentTextSizeChoice() {
    const Workspace& ws = theWorkspace();
    TextSizeChoice choice;
    for (size_t i = 0; i < kTextSizeSlots.size(); ++i) {
        // Only the value 1 counts as on. Heights are read for switched-off kinds as well, so each
        // entry of the choice is filled.
        choice.on[i] = ws.GetTextSwitch(kTextSizeSlots[i].on) == 1;
        choice.height[i] = ws.GetPlanTextSize(kTextSizeSlots[i].size);
    }
    return choice;
}

void ChangeTextSizes(GraphicContainer& drawing, const TextSizeChoice& choice) {
    Workspace& ws = theWorkspace();
    for (size_t i = 0; i < kTextSizeSlots.size(); ++i) {
        // A switched-off kind keeps both its stored size and the height of its texts, whatever
        // height the choice carries for it.
        if (!choice.on[i]) continue;
        ws.SetPlanTextSize(kTextSizeSlots[i].size, choice.height[i]);
        // The texts are passed a float and the workspace a double, so a height such as 2.1 is
        // rounded slightly for the texts.
        drawing.SetTextHeightByKind(kTextSizeKinds[i], static_cast<float>(choice.height[i]));
    }
    // Runs over all six kinds, including those skipped above, so switching a kind off is stored
    // too.
    for (size_t i = 0; i < kTextSizeSlots.size(); ++i)
        ws.SetTextSwitch(kTextSizeSlots[i].on, choice.on[i] ? 1 : 0);
}
