/*
 * Binds the Text Input menu and Text bar ids to their handlers, and holds the handlers that need a
 * dialog or leave the view in a mode. Without a current drawing no command, dialog or mode is
 * started. One group of handlers runs a command object on the drawing, once or until it stops
 * answering kDone. Another fills a form, stores the accepted answer in workspace or view state and
 * then starts the polygon or size operation. Typing and the three step modes only prepare the view
 * (operation code, edit flag, mode letter, text in hand or typing anchor) and return; later key
 * input carries the work on.
 */
#include "cad/CadRoutesTextEdit.h"

#include <array>
#include <string>

#include "cad/CadView.h"
#include "cad/TextSwitchForms.h"
#include "cad/ui/TextSwitchDlgs.h"
#include "drawing/GraphicContainer.h"
#include "drawing/TextCommands.h"
#include "drawing/TextEditCommands.h"
#include "model/Attribute.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "plan/PenPalette.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/ScopeExit.h"
#include "platform/Services.h"
#include "shell/CommandRouting.h"

namespace {

// Command ids of the Text Input menu, and the Text bar's buttons.
enum CadTextEditId : int {
    kTextEditInput = 32840,
    kTextEditEdit = 32841,
    kTextEditMove = 32844,
    kTextEditMoveWithArrow = 7334,
    kTextEditDelete = 32843,
    kTextEditPolygonDel = 32842,
    kTextEditPolygonMove = 7216,
    kTextEditPolygonSize = 7217,
    kTextEditCopy = 7234,
    kTextEditBearingSpacing = 7233,
    kTextEditIncremental = 7232,
    kTextEditOrthoOffset = 7231,
    kTextEditMouseRotate = 7254,
    kTextEditHorizontal = 7236,
    kTextEditSameLine = 7237,
    kTextEditSameText = 7238,
    kTextEditReversed = 7239,
    kTextEditLeft = 7242,
    kTextEditCentre = 7243,
    kTextEditRight = 7244,
    kTextEditChangeSize = 7300,
    kTextEditSortText = 7355,
    // The Text bar.
    kTextButtonInput = 670,
    kTextButtonEdit = 676,
    kTextButtonCopy = 677,
    kTextButtonBearingSpacing = 678,
    kTextButtonIncremental = 679,
    kTextButtonMouseRotate = 680,
    kTextButtonOrthoOffset = 681,
    kTextButtonHorizontal = 682,
    kTextButtonSameLine = 683,
    kTextButtonSameText = 684,
    kTextButtonReversed = 685,
    kTextButtonMove = 686,
    kTextButtonDelete = 688,
    kTextButtonPolygonDel = 689,
    kTextButtonPolygonSize = 693,
    kTextButtonPolygonMove = 694,
};

// Kept in Flags::operationCode while a text operation is under way; RunTextInput puts 0 back when
// its pick gives no point.
constexpr int16_t kTextOperation = 90;
// Character code 50, the digit '2'. SetModeLetter stores letters as uint8_t, so 'Q', 'R' and 'S'
// below are the step modes 81, 82 and 83 named in CadView.h.
constexpr char kModeTypingLetter = 50;
constexpr char kModeIncrementalLetter = 'Q';
constexpr char kModeOrthoOffsetLetter = 'R';
constexpr char kModeBearingSpacingLetter = 'S';
constexpr char kTypingStatus[] = "Press ENTER to accept, RMB to abort";
constexpr char kTextPositionPrompt[] = "Pick The Position Of The Text ..";
constexpr char kSortTextQuestion[] =
    "Are You Sure To Sort Stn ID, Marker, Bearing, Distance , Lot , Area Text To Respective Layer ?";
// The label layers in the order they are opened as overlays.
constexpr std::array<const char*, 7> kSortedLayerSuffixes = {
    "_BRG", "_DIST", "_LOT", "_AREA", "_MARK", "_ID", "_STONENUM"};

// Runs a drawing command made on the view's drawing while it answers 1.
template <class Command, class... Args>
void RepeatTextCommandOnDrawing(CCadView& view, Args... args) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return;
    for (;;) {
        // Built anew each round, so nothing of the last text carries over. The arguments are
        // passed as they are, not moved, because the next round needs them again.
        Command command(*drawing, args...);
        // The only way out of the loop: an abort, a failure and a missed pick all end the
        // repetition alike.
        if (RunCadCommand(command) != kDone) return;
    }
}

template <class Command, class... Args>
void RunTextCommandOnDrawing(CCadView& view, Args... args) {
    // The single-run counterpart of RepeatTextCommandOnDrawing. The command's result is dropped,
    // so the caller cannot tell an abort from a success.
    if (GraphicContainer* drawing = view.GetGraphicContainer()) {
        Command command(*drawing, args...);
        RunCadCommand(command);
    }
}

// The step modes' common start once a text is in hand: the offset step
// asked; on OK the mode is on. False on Cancel.
bool AskStepAndStart(CCadView& view, GraphicText& text, char modeLetter,
                     const std::function<void()>& beforeStart) {
    Workspace& ws = theWorkspace();
    OutputDevice& device = theOutputDevice();
    device.SetStatusText("Input Step Size in mm ..");
    OffsetStepForm form;
    form.step = ws.GetTextStep();
    // Nothing but the status text has changed up to here, so Cancel needs no undoing of flags,
    // mode letter or text.
    if (TheTextSwitchDialogs().OffsetStep(form) != 1) return false;
    ws.SetTextStep(form.step);
    // The status shows one decimal only: a step of 1.26 reads as 1.3 mm, while the value handed to
    // the workspace is not rounded.
    Frame().SetStatusText(1, Format("Offset Step Size %.1lf mm", form.step));
    CCadView::Flags& flags = view.GetFlags();
    flags.operationCode = kTextOperation;
    // From here TakesKeys() answers true.
    flags.edit = 1;
    view.SetModeLetter(modeLetter);
    view.SetTextInHand(&text);
    // Must follow SetTextInHand, which saves the placement Esc puts back; a text moved earlier
    // would have its new position saved instead.
    if (beforeStart) beforeStart();
    Frame().SetCursorByCode(kCursorCross);
    device.SetStatusText("Use Arrow key to indicate direction ..");
    return true;
}

}  // namespace

// ---- Typed texts and the step modes ----------------------------------------------------------

void RunTextInput(CCadView& view) {
    if (!view.GetGraphicContainer()) return;
    CCadView::Flags& flags = view.GetFlags();
    flags.operationCode = kTextOperation;
    double x = 0.0, y = 0.0;
    Frame().SetStatusText(0, kTextPositionPrompt);
    // The operation code is the only flag set before the pick, so it is the only one to take back.
    if (view.PickPoint(x, y) != 1) {
        flags.operationCode = 0;
        return;
    }
    Frame().SetCursorByCode(kCursorCross);
    ViewTextState& text = view.GetTextState();
    // New texts take the height the Font command chose.
    text.size = view.GetLabelStyle().currentSize;
    // The same pick is kept twice: in world units here, and as the screen point PickPoint left in
    // lastPick. The cursor is drawn at this anchor, so both must be set before DrawTextCursor.
    text.anchorX = x;
    text.anchorY = y;
    text.typedAnchor = text.lastPick;
    // Drops what an earlier entry left, which would otherwise begin the new text.
    text.typed.clear();
    view.DrawTextCursor(true);
    view.SetModeLetter(kModeTypingLetter);
    flags.edit = 1;
    view.ShowStatusMessage(kTypingStatus);
}

void RunIncremental(CCadView& view) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return;
    theOutputDevice().SetStatusText(kPickTextToMove);
    GraphicText* text = nullptr;
    // Both tests are needed before the text is dereferenced below: the answer must be kDone and
    // the pointer set.
    if (drawing->PickText(text) != kDone || !text) return;
    // The text stays where it is, so there is no start action. The result can be ignored because
    // Cancel leaves the view out of the mode.
    AskStepAndStart(view, *text, kModeIncrementalLetter, nullptr);
}

void RunOrthoOffset(CCadView& view) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return;
    double x = 0.0, y = 0.0, angle = 0.0;
    int32_t alignment = 0;
    // Answers the text to move and fills in the position, angle and alignment of the reference;
    // null means there is nothing to move.
    GraphicText* text = drawing->PickTextAndReference(x, y, angle, alignment);
    if (!text) return;
    // Its own placement is kept for Esc; then it jumps to the reference.
    AskStepAndStart(view, *text, kModeOrthoOffsetLetter, [&] {
        // Erased while it still has its old placement; after the setters the old image could no
        // longer be found and would stay on the screen. The captured locals are still alive, since
        // AskStepAndStart calls this before it returns.
        text->Draw(kRasterErase);
        text->SetAngle(angle);
        text->SetPosition(x, y);
        text->SetAlignment(static_cast<uint32_t>(alignment));
        text->Draw(kRasterDraw);
    });
}

void RunBearingSpacing(CCadView& view) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return;
    // Only bearings are hit while the letter is set.
    view.SetModeLetter(kModeBearingSpacingLetter);
    bool started = false;
    // Takes the letter back on every early return, so an aborted pick does not leave the view
    // hitting bearings only.
    ScopeExit clear([&] {
        if (!started) view.SetModeLetter(0);
    });
    theOutputDevice().SetStatusText("Pick the brg you want to adjust spacing ..");
    GraphicText* text = nullptr;
    if (drawing->PickText(text) != kDone || !text) return;
    // Set here and not through AskStepAndStart, because this mode asks for no step size.
    CCadView::Flags& flags = view.GetFlags();
    flags.operationCode = kTextOperation;
    flags.edit = 1;
    view.SetTextInHand(text);
    Frame().SetCursorByCode(kCursorCross);
    theOutputDevice().SetStatusText("Use <- to increase , -> to decrease ");
    // Last on purpose: from now on the letter has to outlive this function, and the guard leaves
    // it alone.
    started = true;
}

// ---- Dialogs ---------------------------------------------------------------------------------

namespace {

// Dialog 104 in a mode; on OK the seven kind switches stored. False on
// Cancel.
bool AskTextSwitches(TextSwitchForm& form) {
    Workspace& ws = theWorkspace();
    // These two are only loaded here. RunPolygonChangeSize stores them itself after OK; the delete
    // and move callers leave them unstored.
    form.changeSize = ws.GetTextSwitch(kShowChangeSize);
    form.changeFont = ws.GetTextSwitch(kShowChangeFont);
    if (TheTextSwitchDialogs().TextSwitch(form) != 1) return false;
    // The form's kinds stand in the order of the TextSwitch values from 0, which is what the cast
    // relies on; reordering either one would store switches under the wrong kind.
    for (int i = 0; i < kTextSwitchKinds; ++i)
        ws.SetTextSwitch(static_cast<TextSwitch>(i), form.kinds[i]);
    return true;
}

}  // namespace

void RunPolygonChangeSize(CCadView& view) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return;
    // A working copy: the view's own style stays untouched until SetLabelStyle, so Cancel has
    // nothing to restore.
    LabelStyle style = view.GetLabelStyle();
    TextSwitchForm form;
    form.mode = kTextSwitchChange;
    form.height = style.currentSize;
    form.font = view.GetCurrentFont();
    // The dialog works with a pen index and the style with a colour, hence this conversion and the
    // one back through the paper palette after OK.
    form.colour = ::ColorToPenIndex(style.textColour);
    if (!AskTextSwitches(form)) return;
    Workspace& ws = theWorkspace();
    ws.SetTextSwitch(kShowChangeSize, form.changeSize);
    ws.SetTextSwitch(kShowChangeFont, form.changeFont);
    view.SetCurrentFont(form.font);
    view.GetTextState().font = form.font;
    style.textColour = ::PenIndexToColor(form.colour, PaletteSurface::Paper);
    style.colour = style.textColour;
    style.currentSize = form.height;
    view.SetLabelStyle(style);
    // Only the drawing is passed, so font, height and colour have to be stored in the view before
    // this call. They also remain the values for texts made later.
    RunPolygonTextStyle(*drawing);
}

void RunChangeTextSize(CCadView& view) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return;
    const TextSizeChoice current = CurrentTextSizeChoice();
    TextSizeForm form;
    // Form and choice share one row order, so a row's switch and height travel together by index,
    // here and on the way back.
    for (int row = 0; row < kSizeRowCount; ++row) {
        form.flags[row] = current.on[row];
        form.heights[row] = current.height[row];
    }
    if (TheTextSwitchDialogs().TextSize(form) != 1) return;
    TextSizeChoice chosen;
    for (int row = 0; row < kSizeRowCount; ++row) {
        chosen.on[row] = form.flags[row];
        chosen.height[row] = form.heights[row];
    }
    ChangeTextSizes(*drawing, chosen);
}

int16_t RunSortText(CCadView& view) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return 0;
    // Asked before anything is touched; No, a missing drawing and a failed sort all answer 0
    // without opening overlays.
    if (theOutputDevice().AskYesNo(kSortTextQuestion, "Ask") != kYes) return 0;
    if (drawing->SortTextsIntoLayers() != kDone) return 0;
    MapObj* store = theMapObj();
    // Each layer is looked up by the drawing's name plus suffix, so a drawing PLAN opens PLAN_BRG,
    // PLAN_DIST and so on. A layer that is not found is skipped, and without a job store none is
    // opened, yet the sort still counts as done.
    for (const char* suffix : kSortedLayerSuffixes)
        if (GraphicContainer* layer = store ? store->FindGraphicContainer(drawing->GetName() + suffix) : nullptr)
            view.AddOverlay(layer);
    // After the loop, because the title lists the overlays.
    view.UpdateLayerTitle();
    view.OnPlotAll();
    return 1;
}

// ---- Routes ------------------------------------------------------------------------------------

void MapTextEditCommands(CommandMap& map, CCadView& view, CadViewWidget*) {
    InstallQtTextSwitchDialogs();
    // Registers one handler under a menu id and, unless the button id is 0, under that too. The
    // handlers keep a reference to the view, so the view must outlive their use through the map.
    auto both = [&map](int menu, int button, std::function<void()> run) {
        map.On(menu, run);
        if (button) map.On(button, run);
    };
    both(kTextEditInput, kTextButtonInput, [&view] { RunTextInput(view); });
    both(kTextEditEdit, kTextButtonEdit, [&view] {
        RepeatTextCommandOnDrawing<TextEditCommand>(view, TextEditCommand::Action::Edit);
    });
    both(kTextEditMove, kTextButtonMove, [&view] {
        RepeatTextCommandOnDrawing<TextEditCommand>(view, TextEditCommand::Action::Drag);
        // Cleared once after the whole loop, not after each text, and also when there was no
        // drawing to work on.
        view.SetModeLetter(0);
    });
    both(kTextEditMoveWithArrow, 0, [&view] {
        RepeatTextCommandOnDrawing<TextEditCommand>(view, TextEditCommand::Action::DragWithArrow);
    });
    both(kTextEditDelete, kTextButtonDelete, [&view] {
        RepeatTextCommandOnDrawing<TextEditCommand>(view, TextEditCommand::Action::Delete);
    });
    both(kTextEditPolygonDel, kTextButtonPolygonDel, [&view] {
        GraphicContainer* drawing = view.GetGraphicContainer();
        if (!drawing) return;
        view.GetFlags().operationCode = kTextOperation;
        TextSwitchForm form;
        form.mode = kTextSwitchDelete;
        if (AskTextSwitches(form)) RunPolygonDeleteTexts(*drawing);
    });
    both(kTextEditPolygonMove, kTextButtonPolygonMove, [&view] {
        GraphicContainer* drawing = view.GetGraphicContainer();
        if (!drawing) return;
        TextSwitchForm form;
        form.mode = kTextSwitchMove;
        if (AskTextSwitches(form)) RunPolygonMoveTexts(*drawing);
    });
    both(kTextEditPolygonSize, kTextButtonPolygonSize, [&view] { RunPolygonChangeSize(view); });
    both(kTextEditCopy, kTextButtonCopy, [&view] { RunTextCommandOnDrawing<CopyTextCommand>(view); });
    both(kTextEditBearingSpacing, kTextButtonBearingSpacing, [&view] { RunBearingSpacing(view); });
    both(kTextEditIncremental, kTextButtonIncremental, [&view] { RunIncremental(view); });
    both(kTextEditOrthoOffset, kTextButtonOrthoOffset, [&view] { RunOrthoOffset(view); });
    both(kTextEditMouseRotate, kTextButtonMouseRotate, [&view] { RunTextCommandOnDrawing<MouseRotateCommand>(view); });
    // Paired by index with turnKinds below, so both arrays must change together: entry 1 joins ids
    // 7237 and 683 with TextTurn::SameLine.
    const std::array<std::array<int, 2>, 7> turns = {{
        {kTextEditHorizontal, kTextButtonHorizontal},
        {kTextEditSameLine, kTextButtonSameLine},
        {kTextEditSameText, kTextButtonSameText},
        {kTextEditReversed, kTextButtonReversed},
        {kTextEditLeft, 0},
        {kTextEditCentre, 0},
        {kTextEditRight, 0},
    }};
    const std::array<TextTurn, 7> turnKinds = {TextTurn::Horizontal, TextTurn::SameLine,
                                               TextTurn::SameText,   TextTurn::Reversed,
                                               TextTurn::Left,       TextTurn::Centre,
                                               TextTurn::Right};
    for (size_t i = 0; i < turns.size(); ++i) {
        // A local copy for the lambda to capture by value, since the handler runs long after the
        // loop has ended.
        const TextTurn turn = turnKinds[i];
        both(turns[i][0], turns[i][1], [&view, turn] { RunTextCommandOnDrawing<TextTurnCommand>(view, turn); });
    }
    both(kTextEditChangeSize, 0, [&view] { RunChangeTextSize(view); });
    both(kTextEditSortText, 0, [&view] { RunSortText(view); });
}
