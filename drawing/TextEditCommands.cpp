/*
 * Lets the user pick texts of a drawing to edit, drag or delete, adds labels for picked lines,
 * points and positions, and re-files texts whose box has changed. The modal GraphicContainer
 * methods build a command on the stack and hand it to RunCadCommand; the command starts a pick
 * with Run and goes on in the continuation given with it. The grid cells are the shared state.
 * Cells are found from a text's current box, so the keys must be gathered before the box changes
 * and are used afterwards to take the text out of its old cells.
 */
#include "drawing/TextEditCommands.h"

#include <map>
#include <memory>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Attribute.h"
#include "model/Location.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"

namespace {

// Copies the placement by value, so the numbers stay as they were when the text is moved later;
// only the `text` member still refers to the live object.
TextPlacement PlacementOf(GraphicText& text) {
    TextPlacement placement;
    placement.text = &text;
    text.GetPosition(placement.x, placement.y);
    placement.angle = text.GetAngle();
    placement.alignment = text.GetAlignment();
    placement.height = text.GetHeight();
    return placement;
}

// A text without an attribute counts as kAttributeText, so a height change for that kind includes
// it and a drag with arrow refuses it.
uint8_t KindOf(const GraphicText& text) {
    const Attribute* content = text.GetAttribute();
    return content ? content->GetType() : static_cast<uint8_t>(kAttributeText);
}

}  // namespace

// ---- Reference texts -------------------------------------------------------------------

CadStep PickReferenceCommand::Start() {
    if (!m_withTarget) return PickReference();
    theOutputDevice().SetStatusText(kPickTextToMove);
    auto pick = std::make_unique<PickTextCommand>(m_drawing);
    // The raw pointer is taken before the move, because the continuation reads the picked text
    // from a command that Run owns by then.
    PickTextCommand* picked = pick.get();
    return Run(std::move(pick), [this, picked](int16_t result) {
        // A point answer that found no text fails as well, so a caller that sees kDone can rely on
        // the target being set.
        if (result != kCadPoint || !picked->GetText()) return CadStep::Finish(kFailed);
        m_target = picked->GetText();
        return PickReference();
    });
}

CadStep PickReferenceCommand::PickReference() {
    theOutputDevice().SetStatusText(kPickReferenceText);
    auto pick = std::make_unique<PickTextCommand>(m_drawing);
    PickTextCommand* picked = pick.get();
    return Run(std::move(pick), [this, picked](int16_t result) {
        if (result != kCadPoint || !picked->GetText()) return CadStep::Finish(kFailed);
        m_reference = PlacementOf(*picked->GetText());
        return CadStep::Finish(kDone);
    });
}

// ---- One picked text ----------------------------------------------------------------------

CadStep TextEditCommand::Start() {
    theOutputDevice().SetStatusText(m_action == Action::Edit     ? kPickTextToEdit
                                    : m_action == Action::Delete ? kPickTextToDelete
                                                                 : kPickTextToMove);
    auto pick = std::make_unique<PickTextCommand>(m_drawing);
    PickTextCommand* picked = pick.get();
    return Run(std::move(pick), [this, picked](int16_t result) {
        GraphicText* text = picked->GetText();
        if (result != kCadPoint || !text) return CadStep::Finish(kFailed);
        switch (m_action) {
        case Action::Edit: return Edited(*text);
        case Action::Delete: return Delete(*text);
        case Action::DragWithArrow:
            // The kind is checked before Drag, so a refused text is neither erased nor given a
            // leader arrow. The command still ends with kDone, because the pick itself succeeded.
            if (const uint8_t kind = KindOf(*text);
                kind != kAttributeAngle && kind != kAttributeLength) {
                theOutputDevice().ShowMessageSz(kNotBearingDistanceText);
                return CadStep::Finish(kDone);
            }
            return Drag(*text);
        case Action::Drag: return Drag(*text);
        }
        return CadStep::Finish(kDone);
    });
}

// Gathers the cells of the old box, erases the old picture and lets the view edit the text. The
// text is drawn again whatever the answer, but re-filed only when the edit was confirmed. Both
// outcomes end with kDone.
CadStep TextEditCommand::Edited(GraphicText& text) {
    std::vector<int32_t> keys;
    m_drawing.GetTextCells(text, keys);
    text.Draw(kRasterErase);
    const int16_t answer = TheDrawingView().EditTextAttributes(text);
    text.Draw(kRasterDraw);
    if (answer == kDone) m_drawing.ReindexText(&text, keys);
    return CadStep::Finish(kDone);
}

// Places the text only on a point answer, then passes the answer on unchanged; Drag's continuation
// uses it to decide whether the text has to be filed again.
CadStep DragTextCommand::OnInput(const CadEvent& event) {
    if (event.answer == kCadPoint) m_text.PlaceDropped(event.x, event.y);
    return CadStep::Finish(event.answer);
}

CadStep TextEditCommand::Drag(GraphicText& text) {
    // The continuation runs after this function has returned, so the old cell keys are shared with
    // it instead of being left on the stack. The text is captured by reference and must outlive
    // the drag.
    auto keys = std::make_shared<std::vector<int32_t>>();
    m_drawing.GetTextCells(text, *keys);
    text.Draw(kRasterErase);
    // A location that is already attached is kept, so dragging a label from (10, 20) to (30, 40)
    // and then to (50, 60) leaves the arrow's origin at (10, 20).
    if (m_action == Action::DragWithArrow && !text.GetAttachedLocation()) {
        // The leader arrow points back to where the label stood.
        double x = 0.0;
        double y = 0.0;
        text.GetPosition(x, y);
        text.SetAttachedLocation(std::make_unique<Location>(x, y));
    }
    TheDrawingView().SetModeLetter(kDragTextModeLetter);
    return Run(std::make_unique<DragTextCommand>(text), [this, &text, keys](int16_t moved) {
        // The mode letter is cleared and the text drawn before the answer is looked at, so that a
        // cancelled drag also leaves the view as it was.
        TheDrawingView().SetModeLetter(0);
        text.Draw(kRasterDraw);
        if (moved == kDone) m_drawing.ReindexText(&text, *keys);
        return CadStep::Finish(kDone);
    });
}

// Refuses plan table texts, then erases the text while the question is open and draws it again
// unless the answer is kYes. A refusal and a declined question both return kDone, so the result
// does not tell whether a text was deleted.
CadStep TextEditCommand::Delete(GraphicText& text) {
    OutputDevice& device = theOutputDevice();
    if (text.GetRole() == kTextPlanTable) {
        device.ShowMessageCaption(kTableIdOnlyByTable, "Warning");
        return CadStep::Finish(kDone);
    }
    text.Draw(kRasterErase);
    if (device.ConfirmAreYouSure() != kYes) {
        text.Draw(kRasterDraw);
        return CadStep::Finish(kDone);
    }
    std::vector<int32_t> keys;
    m_drawing.GetTextCells(text, keys);
    // A text whose box changed since it was filed may sit in other cells.
    if (GridCode::RemoveTextFromCells(m_drawing, &text, keys) != 1)
        m_drawing.RemoveTextEverywhere(&text);
    // Comes after the removal from the cells, so that the index does not list a deleted text.
    m_drawing.DeleteText(&text);
    return CadStep::Finish(kDone);
}

// ---- New labels --------------------------------------------------------------------------------

void LabelLinesByPickCommand::OnPicked(PickLineCommand& pick) {
    Location* from = pick.GetSegmentStart();
    Location* to = pick.GetSegmentEnd();
    // All three are dereferenced below, so a pick that lacks one of them gets no label.
    if (!from || !to || !pick.GetLine()) return;
    GraphicText builder;
    builder.BuildBearingDistanceLabel(*from, *to, *pick.GetLine(), m_drawing);
}

void LabelPointCoordinatesCommand::OnPicked(PickPointCommand& pick) {
    if (Location* point = pick.GetPicked()) GraphicText::CreateCoordinateLabel(m_drawing, *point);
}

// Asks for two positions, builds the label and calls itself for the next pair. The way out is a
// failed AskSnapped, which finishes the command with kFailed. The first position is captured by
// value because it is needed after its own continuation has ended.
CadStep LabelBetweenTwoPointsCommand::Start() {
    return AskSnapped(kLocateFirstPointLabel, [this](double x1, double y1) {
        return AskSnapped(kLocateSecondPointLabel, [this, x1, y1](double x2, double y2) {
            GraphicText builder;
            builder.BuildTwoPointLabel(x1, y1, x2, y2, m_drawing);
            return Start();
        });
    });
}

CadStep LabelBetweenTwoPointsCommand::AskSnapped(const char* prompt,
                                                 std::function<CadStep(double, double)> then) {
    theOutputDevice().ShowStatus(prompt);
    auto ask = std::make_unique<AskPointCommand>();
    AskPointCommand* asked = ask.get();
    return Run(std::move(ask), [this, asked, then = std::move(then)](int16_t answer) {
        double x = asked->X();
        double y = asked->Y();
        // The answer is tested first, so a cancelled input is not looked up. PickPointCoordinates
        // works on x and y themselves, and `then` receives them as that call left them.
        if (answer != kCadPoint || m_drawing.PickPointCoordinates(x, y) != kDone)
            return CadStep::Finish(kFailed);
        return then(x, y);
    });
}

// ---- The drawing's modal forms ------------------------------------------------------------------

namespace {

int16_t RunTextEdit(GraphicContainer& drawing, TextEditCommand::Action action) {
    TextEditCommand command(drawing, action);
    return RunCadCommand(command);
}

}  // namespace

namespace {

// The reference pick's target (or the reference itself without one) and
// the reference's placement; a null text when a pick is cancelled.
TextPlacement RunReferencePick(GraphicContainer& drawing, bool withTarget, GraphicText*& target) {
    PickReferenceCommand command(drawing, withTarget);
    // Cleared first, because the callers recognise a cancelled pick by the null target.
    target = nullptr;
    if (RunCadCommand(command) != kDone) return {};
    target = withTarget ? command.GetTarget() : command.GetReference().text;
    return command.GetReference();
}

}  // namespace

GraphicText* GraphicContainer::PickTextAndReference(double& x, double& y, double& angle,
                                                    int32_t& alignment) {
    GraphicText* target = nullptr;
    const TextPlacement reference = RunReferencePick(*this, true, target);
    // The output arguments are written only after this test, so a cancelled pick leaves the
    // caller's values untouched.
    if (!target) return nullptr;
    x = reference.x;
    y = reference.y;
    angle = reference.angle;
    alignment = reference.alignment;
    return target;
}

GraphicText* GraphicContainer::PickReferenceText(double& x, double& y, double& angle,
                                                 int32_t& alignment, float& height) {
    GraphicText* target = nullptr;
    const TextPlacement reference = RunReferencePick(*this, false, target);
    if (!target) return nullptr;
    x = reference.x;
    y = reference.y;
    angle = reference.angle;
    alignment = reference.alignment;
    height = reference.height;
    return target;
}

int16_t GraphicContainer::EditPickedText() {
    return RunTextEdit(*this, TextEditCommand::Action::Edit);
}
int16_t GraphicContainer::MoveTextByDrag() {
    return RunTextEdit(*this, TextEditCommand::Action::Drag);
}
int16_t GraphicContainer::MoveBearingDistanceText() {
    return RunTextEdit(*this, TextEditCommand::Action::DragWithArrow);
}
int16_t GraphicContainer::DeletePickedText() {
    return RunTextEdit(*this, TextEditCommand::Action::Delete);
}

// Expects a text that already has its new placement but is still filed by the old one, which the
// arguments describe. For a text moved from (10, 10) to (50, 50), the call passes 10, 10: the text
// is put back there to find its old cells, taken out of them, returned to (50, 50) and added
// again.
int16_t GraphicContainer::MoveRotateText(GraphicText* text, double x, double y, double angle,
                                         int32_t alignment) {
    if (!text) return 0;
    const TextPlacement now = PlacementOf(*text);
    // Saved apart because TextPlacement does not hold it; it is put back below with the rest of
    // the new placement.
    const uint8_t upsideDown = text->IsUpsideDown();
    // The cells of the box the text had.
    text->SetPosition(x, y);
    text->SetAngle(angle);
    text->SetAlignment(static_cast<uint32_t>(alignment));
    text->UpdateExtent();
    std::vector<int32_t> keys;
    GetTextCells(*text, keys);
    GridCode::RemoveTextFromCells(*this, text, keys);
    text->SetPosition(now.x, now.y);
    text->SetAngle(now.angle);
    text->SetAlignment(static_cast<uint32_t>(now.alignment));
    text->SetUpsideDown(upsideDown);
    AddText(text);
    text->Draw(kRasterDraw);
    return 1;
}

void GraphicContainer::LabelLinesByPick() {
    LabelLinesByPickCommand command(*this);
    RunCadCommand(command);
}

void GraphicContainer::LabelBetweenTwoPoints() {
    LabelBetweenTwoPointsCommand command(*this);
    RunCadCommand(command);
}

int16_t GraphicContainer::LabelPointCoordinates() {
    LabelPointCoordinatesCommand command(*this);
    return RunCadCommand(command);
}

void GraphicContainer::SetTextHeightByKind(int16_t kind, float height) {
    // Each text's cells before its first change, so that a text grown
    // beyond its old box is filed again by its new one.
    std::map<GraphicText*, std::vector<int32_t>> changed;
    std::vector<GraphicText*> order;
    for (const auto& [key, cell] : m_cells) {
        for (GraphicText* text : cell->Texts().Items()) {
            if (!text || KindOf(*text) != kind) continue;
            // A text can be listed in several cells. If it is met in two, the keys are gathered at
            // the first, with the old height; at the second try_emplace finds the entry and leaves
            // those keys alone, so the text is re-filed once.
            auto [entry, first] = changed.try_emplace(text);
            if (first) {
                GetTextCells(*text, entry->second);
                order.push_back(text);
            }
            text->Draw(kRasterErase);
            text->SetHeight(height);
            text->Draw(kRasterDraw);
        }
    }
    // Re-filing waits until the walk is over, because it can change the cell lists being iterated.
    // `order` keeps the order in which the texts were met, where the map would give pointer order.
    for (GraphicText* text : order) ReindexText(text, changed[text]);
}
