// The drawing view's value input (the six value dialogs), its mouse and
// keyboard handlers, the key handling of typed texts and the text step
// modes, and the sheet sizes.

#include <cmath>
#include <memory>

#include "cad/CadView.h"
#include "cad/SheetSizes.h"
#include "cad/ValueForms.h"
#include "compute/AngleMath.h"
#include "drawing/GraphicContainer.h"
#include "model/LengthConverter.h"
#include "model/Location.h"
#include "model/LotText.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Services.h"

namespace {

// Backspace, Tab, Enter and Esc have the same value as virtual key and as character, so OnKeyDown
// and OnChar share them. The arrow values 37 to 40 are the characters % & ' ( in OnChar and must
// not be treated as arrows there.
enum Key : int {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyEsc = 27,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
};

// Mode letters of typed texts and the text step modes.
enum TextMode : char {
    kModeTyping = 50,
    kModeIncremental = 81,
    kModeOrthoOffset = 82,
    kModeBearingSpacing = 83,
    kModeAbuttalLots = 87,
};

// The text commands the handlers start again, by id.
enum TextCommandId : int {
    kCmdTextInput = 32840,
    kCmdIncremental = 7232,
    kCmdOrthoOffset = 7231,
    kCmdBearingSpacing = 7233,
};

// Value of m_flags.operationCode while a typed text is open. StartNextTextLine sets it,
// CommitTypedText refuses to work without it, and the mouse handlers test it together with the
// edit flag.
constexpr int16_t kOperationText = 90;

// Directions of GraphicText::ShiftByPaperDistance.
enum ShiftDirection : int16_t { kBack = 1, kForward = 2, kLower = 3, kUpper = 4 };

constexpr char kTypingPrompt[] = "Press ENTER to accept, RMB to abort";

// A failed conversion gives the value back unchanged, so callers get a usable number but no sign
// of the failure.
double Converted(int from, double value, int to) {
    LengthConverter converter;
    double out = value;
    if (converter.Convert(from, value, to, out) != 0) return value;
    return out;
}

}  // namespace

// ---- Value input

double CCadView::DistanceToShown(double metres) const {
    // Converts the unit first and applies the scale second; DistanceFromShown undoes both. With
    // metres as the unit, scaling on and a scale of 500, 50 becomes 50 / 1000 * 500 = 25. Without
    // a drawing the value passes through.
    if (!m_container) return metres;
    double shown = Converted(LengthConverter::kMetre, metres, m_container->GetLengthUnit());
    if (m_container->GetDistanceScaling()) shown = shown / 1000.0 * m_container->GetScale();
    return shown;
}

// Must stay the inverse of DistanceToShown, or a value accepted unchanged in a dialog would drift.
// At scale 500 with scaling on, 25 becomes 25 * 1000 / 500 = 50. A scale of 0 skips the division.
double CCadView::DistanceFromShown(double shown) const {
    if (!m_container) return shown;
    double metres = Converted(m_container->GetLengthUnit(), shown, LengthConverter::kMetre);
    if (m_container->GetDistanceScaling() && m_container->GetScale() != 0)
        metres = metres * 1000.0 / m_container->GetScale();
    return metres;
}

namespace {
int16_t UnitOf(const GraphicContainer* container) {
    return container ? container->GetLengthUnit() : static_cast<int16_t>(0);
}
}  // namespace

int16_t CCadView::InputShiftDistance(double& distance) { return AskDistance(distance, false); }

int16_t CCadView::InputLength(double& distance) { return AskDistance(distance, true); }

// The caller's distance is in metres on both sides; only the form holds the shown figure. It is
// written back on the answer 1 alone, so a cancel leaves it exactly as it was, without a rounding
// from the round trip.
int16_t CCadView::AskDistance(double& distance, bool lengthOnly) {
    ShiftDistForm form;
    form.lengthOnly = lengthOnly;
    form.unit = UnitOf(m_container);
    form.distance = DistanceToShown(distance);
    if (TheCadValueDialogs().ShiftDistance(form) != 1) return 0;
    distance = DistanceFromShown(form.distance);
    return 1;
}

// Distance and direction are written together or not at all, and only the distance goes through
// the conversion.
int16_t CCadView::InputHorzVertDistance(double& distance, int16_t& direction) {
    HorzVertForm form;
    form.unit = UnitOf(m_container);
    form.distance = DistanceToShown(distance);
    form.direction = direction;
    if (TheCadValueDialogs().HorzVert(form) != 1) return 0;
    distance = DistanceFromShown(form.distance);
    direction = form.direction;
    return 1;
}

int16_t CCadView::InputBearing(double& bearing) {
    BearingForm form;  // opens at -1.0 whatever the caller holds
    if (TheCadValueDialogs().Bearing(form) != 1) return 0;
    bearing = form.bearing;
    return 1;
}

int16_t CCadView::InputNumberOfParts(int16_t& count) {
    PartsForm form;
    if (TheCadValueDialogs().Parts(form) != 1) return 0;
    count = form.parts;
    return 1;
}

int16_t CCadView::InputPointByBrgDist(double& x, double& y) {
    // Exactly (0, 0) means that the caller has no start point yet, so one is picked from the
    // drawing. A picked point stays in x and y even if the dialog is then cancelled with the
    // answer 0.
    if (x == 0.0 && y == 0.0) {
        Location* picked = nullptr;
        if (!m_container || m_container->PickPoint(picked) != 1 || !picked) return 0;
        picked->GetXY(x, y);
    }
    Workspace& workspace = theWorkspace();
    BrgDistForm form;
    form.bearing = workspace.GetLastBearing();
    form.distance = workspace.GetLastDistance();
    form.unit = UnitOf(m_container);
    if (TheCadValueDialogs().BrgDist(form) != 1) return 0;
    workspace.SetLastBearing(form.bearing);
    // Kept as typed, in the shown unit and scaling, so it can go straight into the form next time.
    workspace.SetLastDistance(form.distance);
    const double d = DistanceFromShown(form.distance);
    const double b = DmsToRadiansValue(form.bearing);
    // Bearings run clockwise from north, hence sine for x and cosine for y: 90 degrees and 10 m
    // move the point 10 m east and leave y as it was, up to rounding.
    x += std::sin(b) * d;
    y += std::cos(b) * d;
    workspace.SetLastEasting(x);
    workspace.SetLastNorthing(y);
    ShowNorthEastStatus(x, y);
    return 1;
}

// Coordinates are converted by unit only; the distance scaling of DistanceFromShown does not apply
// to them. The workspace keeps the figures as typed, and the caller gets the converted ones.
int16_t CCadView::InputPointByXY(double& x, double& y) {
    Workspace& workspace = theWorkspace();
    XYForm form;
    form.easting = workspace.GetLastEasting();
    form.northing = workspace.GetLastNorthing();
    form.unit = UnitOf(m_container);
    if (TheCadValueDialogs().XY(form) != 1) return 0;
    workspace.SetLastEasting(form.easting);
    workspace.SetLastNorthing(form.northing);
    x = Converted(form.unit, form.easting, LengthConverter::kMetre);
    y = Converted(form.unit, form.northing, LengthConverter::kMetre);
    return 1;
}

// ---- Mouse and keyboard

void CCadView::OnMouseMove() {
    // Claims the place of active view only while it is empty; an active view is not replaced by
    // moving over another.
    if (!theWorkspace().GetActiveCadView()) theWorkspace().SetActiveCadView(this);
    if (m_flags.operationCode == kOperationText && m_flags.edit) Frame().SetCursorByCode(kCursorCross);
}

// Accepts the typed text as Enter does, but then starts the text command again through
// m_runCommand, whereas the Enter key goes on one line lower. Without a run callback the text is
// committed and nothing follows.
void CCadView::OnLButtonDown() {
    if (m_modeLetter != kModeTyping) return;
    HandleTextKey(kKeyEnter);
    if (m_runCommand) m_runCommand(kCmdTextInput);
}

void CCadView::OnRButtonDown() {
    if (m_flags.operationCode == kOperationText && m_flags.edit) HandleTextKey(kKeyEsc);
}

void CCadView::OnRButtonUp() {
    if (m_flags.rightButton) m_flags.rightButton = 0;
}

// The edit flag decides who gets the key: navigation while it is clear, the text modes while it is
// set. Backspace and Tab are not handled here during editing; they are dealt with in OnChar.
void CCadView::OnKeyDown(int virtualKey) {
    if (!m_flags.edit) {
        HandleNavigationKey(virtualKey);
        return;
    }
    switch (virtualKey) {
    case kKeyEnter: {
        // Read before HandleTextKey, which clears the mode letter when it finishes a mode;
        // RestartTextCommand needs the old one to know what to start.
        const char mode = static_cast<char>(m_modeLetter);
        HandleTextKey(kKeyEnter);
        RestartTextCommand(mode);
        return;
    }
    case kKeyEsc:
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown: HandleTextKey(virtualKey); return;
    default: return;
    }
}

namespace {
// The typed text at its anchor in the selected font (the stroke font
// included, which the TrueType output does not draw).
void DrawTyped(CCadView& view) { view.DrawCurrentText(); }
}  // namespace

void CCadView::OnChar(int character) {
    if (!m_flags.edit) return;
    std::string& typed = m_text.typed;
    switch (character) {
    case kKeyBackspace:
        if (typed.empty()) return;
        // The old text is erased while the string still holds it; once shortened, the string could
        // no longer cover what is on the window.
        SetDrawMode(kDrawModeErase);
        DrawTyped(*this);
        // With the last character gone there is nothing to redraw, so only the status text is
        // emptied. The draw mode stays at erase until OnChar sets it for the next character.
        if (typed.size() == 1) {
            typed.clear();
            Frame().SetStatusText(1, typed);
        } else {
            SetDrawMode(kDrawModeDraw);
            typed.pop_back();
            DrawTyped(*this);
        }
        Frame().SetCursorByCode(kCursorCross);
        return;
    case kKeyTab:
    // OnKeyDown has handled Enter and may already have opened the next line, which sets the edit
    // flag again. Without this case the character would reach the test below 32 and beep.
    case kKeyEnter: return;
    case kKeyEsc: EndTextEntry(); return;
    default: break;
    }
    if (character < 32) {
        Messages().Beep(kBeepDefault);
        return;
    }
    typed.push_back(static_cast<char>(character));
    // The whole string is drawn again from its anchor, not just the new character.
    SetDrawMode(kDrawModeDraw);
    DrawTyped(*this);
    Frame().SetCursorByCode(kCursorCross);
}

void CCadView::EndTextEntry() { m_flags.edit = 0; }

void CCadView::EndTextModeForCommand() {
    if (!m_flags.edit) return;
    // Remembered first, because the Esc below clears the mode letter. The Esc also undoes stepping
    // that has not been accepted.
    const bool typing = m_modeLetter == kModeTyping;
    HandleTextKey(kKeyEsc);
    if (typing) DrawTextCursor(false);
}

void CCadView::StartNextTextLine() {
    m_flags.operationCode = kOperationText;
    Frame().SetCursorByCode(kCursorCross);
    // One line is the text size plus 1, at the drawing's scale: size 3 at 1:500 moves the anchor
    // (3 + 1) * 500 / 1000 = 2 down. The absolute value keeps the step from going upward.
    m_text.anchorY -= std::fabs((m_text.size + 1.0) * ContainerScale() / 1000.0);
    PainterPoint logical;
    WorldToScreen(m_text.anchorX, m_text.anchorY, logical);
    double dx = 0.0, dy = 0.0;
    m_mapping.ToDevice(logical.x, logical.y, dx, dy);
    // The typing anchor is in whole device units and is derived from the lowered world anchor, so
    // it must be computed after the step.
    m_text.typedAnchor = {static_cast<int32_t>(std::lround(dx)), static_cast<int32_t>(std::lround(dy))};
    m_text.typed.clear();
    m_modeLetter = kModeTyping;
    m_flags.edit = 1;
    ShowStatusMessage(kTypingPrompt);
}

// Turns the typed string into a label text in the drawing and closes the entry. The string itself
// is left as it is; StartNextTextLine empties it. Without a drawing nothing is added, but the
// entry still ends.
void CCadView::CommitTypedText() {
    if (m_flags.operationCode != kOperationText) return;
    const uint8_t colour = CurrentColourCode();
    Frame().SetCursorByCode(0);
    if (m_container)
        m_container->AddLabelTextAt(m_text.typed, m_text.anchorX, m_text.anchorY, m_text.font,
                                    m_text.size, colour);
    m_flags.operationCode = 0;
    m_flags.edit = 0;
}

// Typing goes on directly on the next line, while the three step modes are started again by
// command id. Any other letter, the abuttal lots included, starts nothing.
void CCadView::RestartTextCommand(char modeLetter) {
    int command = 0;
    switch (modeLetter) {
    case kModeTyping: StartNextTextLine(); return;
    case kModeIncremental: command = kCmdIncremental; break;
    case kModeOrthoOffset: command = kCmdOrthoOffset; break;
    case kModeBearingSpacing: command = kCmdBearingSpacing; break;
    default: return;
    }
    if (m_runCommand) m_runCommand(command);
}

void CCadView::RunPolygonOperation() {
    if (!m_container) return;
    while (m_container->ApplyToPolygon(m_flags.operationCode) == 1) {
    }
}

// Takes a text for stepping and remembers its placement for Esc, or lets go with null. The earlier
// edit record is dropped first, as it belongs to the previous text. The pointer is not owned here.
void CCadView::SetTextInHand(GraphicText* text) {
    m_textEdit.reset();
    m_textInHand = text;
    if (!text) return;
    text->GetPosition(m_savedTextX, m_savedTextY);
    m_savedTextAngle = text->GetAngle();
    m_savedTextAlignment = text->GetAlignment();
    // A text without an attribute has no spacing to keep, and 0 stands in for it.
    m_savedTextSpacing = text->GetAttribute() ? text->GetAttribute()->GetSpacing() : 0;
    // Stepped with the keys until Enter or Esc: a save meanwhile writes it
    // as it stood, which Esc would give back.
    struct Placement {
        double x = 0.0, y = 0.0, angle = 0.0;
        int32_t alignment = 0;
        int16_t spacing = 0;
        uint8_t upsideDown = 0;
    };
    auto placementOf = [](const GraphicText& shown) {
        Placement placement;
        shown.GetPosition(placement.x, placement.y);
        placement.angle = shown.GetAngle();
        placement.alignment = shown.GetAlignment();
        placement.spacing = shown.GetAttribute() ? shown.GetAttribute()->GetSpacing() : 0;
        placement.upsideDown = shown.IsUpsideDown();
        return placement;
    };
    auto put = [](GraphicText& shown, const Placement& placement) {
        shown.SetPosition(placement.x, placement.y);
        shown.SetAngle(placement.angle);
        shown.SetAlignment(static_cast<uint32_t>(placement.alignment));
        shown.SetUpsideDown(placement.upsideDown);
        if (Attribute* content = shown.EditAttribute()) content->SetSpacing(placement.spacing);
    };
    // Shared by the two callbacks below: the first fills it with the stepped placement and the
    // second reads it back, so it must outlive this method.
    auto now = std::make_shared<Placement>();
    // The first callback puts the text back as it stood when taken in hand, the second returns it
    // to where the keys had moved it. The original placement is captured by value now, so later
    // steps do not change it.
    m_textEdit.emplace(
        [this, text, stood = placementOf(*text), now, placementOf, put] {
            // If another text has been taken in hand meanwhile, this one is left alone.
            if (m_textInHand != text) return;
            *now = placementOf(*text);
            put(*text, stood);
        },
        [this, text, now, put] {
            if (m_textInHand == text) put(*text, *now);
        });
}

// Carries out one key for the current text mode; without such a mode it does nothing. Enter
// accepts, Esc restores, and the arrows step the text in hand. The status text is collected in a
// local and shown once at the end.
void CCadView::HandleTextKey(int key) {
    const char mode = static_cast<char>(m_modeLetter);
    if (mode != kModeTyping && mode != kModeIncremental && mode != kModeOrthoOffset &&
        mode != kModeBearingSpacing && mode != kModeAbuttalLots)
        return;
    const bool moving = mode == kModeIncremental || mode == kModeOrthoOffset;
    GraphicText* text = m_textInHand;
    const double step = theWorkspace().GetTextStep();
    std::string status = "Press ENTER/LMB to accept, RMB to abort";
    // Ends the mode: the edit flag, the text in hand with its edit record, and the mode letter go
    // together, so no later key finds half a mode.
    auto finish = [&](const char* said) {
        m_flags.edit = 0;
        SetTextInHand(nullptr);
        m_modeLetter = 0;
        Frame().SetCursorByCode(0);
        status = said;
    };
    switch (key) {
    case kKeyEnter:
        if (mode == kModeTyping) {
            CommitTypedText();
        } else if (moving && text && m_container) {
            // The text already stands at its new place, so the placement saved by SetTextInHand is
            // passed along as the old one.
            m_container->MoveRotateText(text, m_savedTextX, m_savedTextY, m_savedTextAngle,
                                        m_savedTextAlignment);
        } else if (mode == kModeAbuttalLots && text) {
            // The next lot number, one step on in the stored direction.
            ++m_flags.lotCounter;
            auto next = std::make_unique<GraphicText>();
            next->SetAttribute(std::make_unique<LotText>(m_flags.lotCounter));
            next->SetAngle(text->GetAngle());
            next->SetHeight(text->GetHeight());
            next->SetAlignment(static_cast<uint32_t>(text->GetAlignment()));
            next->SetFont(static_cast<uint16_t>(TheDrawingView().GetCurrentFont()));
            double x = 0.0, y = 0.0;
            text->GetPosition(x, y);
            next->SetPosition(x, y);
            // Shifts from the position just copied, so it has to follow SetPosition.
            next->ShiftByPaperDistance(step, m_flags.stepDirection);
            // Ownership is given up before the call: on success the container has the text, and on
            // the answer 0 it is deleted here.
            GraphicText* added = next.release();
            if (added->AddToActiveContainer() == 0) {
                delete added;
                added = nullptr;
            }
            // The new text becomes the base for the next Enter, so the lots go on in a row. If
            // adding failed, none is in hand and the next Enter ends the mode.
            SetTextInHand(added);
            theOutputDevice().SetStatusText(status);
            // Leaves without finish, so the mode and the edit flag stay on for the next number.
            return;
        }
        finish("Text Created !!");
        break;
    case kKeyEsc:
        if (mode == kModeTyping) {
            SetDrawMode(kDrawModeErase);
            DrawTyped(*this);
            m_text.typed.clear();
            Frame().SetStatusText(1, m_text.typed);
        } else if (moving && text) {
            // Erased at the stepped place before the saved values return; afterwards its old spot
            // could no longer be found.
            text->Draw(kRasterErase);
            text->SetAngle(m_savedTextAngle);
            text->SetPosition(m_savedTextX, m_savedTextY);
            text->SetAlignment(static_cast<uint32_t>(m_savedTextAlignment));
            text->Draw(kRasterDraw);
        } else if (mode == kModeBearingSpacing && text) {
            text->Draw(kRasterErase);
            if (Attribute* content = text->EditAttribute()) content->SetSpacing(m_savedTextSpacing);
            text->Draw(kRasterDraw);
        }
        finish("Process Abort !!");
        break;
    case kKeyLeft:
    case kKeyRight:
        if (!text) break;
        if (moving) {
            text->Draw(kRasterErase);
            text->ShiftByPaperDistance(step, key == kKeyLeft ? kBack : kForward);
        } else if (mode == kModeBearingSpacing) {
            text->Draw(kRasterErase);
            // Left passes 1 and Right passes -1; the text is erased before and drawn after, since
            // its look changes with the spacing.
            if (Attribute* content = text->EditAttribute()) content->AdjustSpacing(key == kKeyLeft ? 1 : -1);
            text->Draw(kRasterDraw);
        }
        break;
    case kKeyUp:
    case kKeyDown:
        if (!text) break;
        // Spacing has no up or down, so the key only beeps. The other modes, abuttal lots
        // included, shift the text.
        if (mode == kModeBearingSpacing) {
            Messages().Beep(kBeepDefault);
        } else {
            text->Draw(kRasterErase);
            text->ShiftByPaperDistance(step, key == kKeyUp ? kUpper : kLower);
        }
        break;
    default: break;
    }
    theOutputDevice().SetStatusText(status);
}

// ---- Sheet sizes

void CCadView::GetSheetArea(int16_t format, int16_t scale, double& width, double& height) const {
    if (format == kSheetFormatTableBlock) {
        // The plan-table block: 37 stroke characters of size 2 across, four
        // character lines down.
        double dx = 0.0, dy = 0.0;
        // The measuring method is not const, though this one is, hence the cast.
        const_cast<CCadView*>(this)->AddStrokeTextExtent(2, dx, dy);
        width = dx;
        height = 2.0 * dy;
        return;
    }
    const uint8_t planType = m_container ? m_container->GetPlanType() : kNoPlanType;
    double w = 0.0, h = 0.0;
    // For a sheet that yields no size, width and height keep the caller's values.
    if (!SheetAreaMillimetres(format, theWorkspace().GetCP(), planType, w, h)) return;
    // Paper millimetres become metres at the plan scale: 800 mm at 1:500 gives 800 * 500 / 1000 =
    // 400.
    width = w * scale / 1000.0;
    height = h * scale / 1000.0;
}

// Gives the paper itself in millimetres, without the scale that GetSheetArea applies.
void CCadView::GetPaperSize(int16_t format, double& width, double& height) {
    PaperSizeMillimetres(format, width, height);
}
