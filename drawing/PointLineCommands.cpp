/*
 * Runs the menu's point and line type commands, line breaking, points-only or lines-only display
 * and bulk clean-up of lines. A menu id enters through RunPointLineTypeCommand, which asks the
 * installed dialogs for values, stores them as the drawing's current settings and then lets the
 * drawing apply them to picked or polygon-enclosed elements. The two pick commands work on one
 * line at a time, and their callbacks return Next() to arm the following pick. The dialog pointer
 * is shared by the whole file.
 */
#include "drawing/PointLineCommands.h"

#include <vector>

#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/InputModes.h"
#include "drawing/Linear.h"
#include "drawing/PickCommands.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Services.h"

namespace {

// Without a window every dialog is cancelled.
class CancellingTypeDialogs : public PointLineTypeDialogs {
public:
    bool EditPointType(uint8_t&, uint8_t&) override { return false; }
    bool EditLineType(uint8_t&, uint8_t&, int16_t&) override { return false; }
};

// Not owned here: the installer must keep the object alive until it installs another or null.
PointLineTypeDialogs* g_typeDialogs = nullptr;

// The drawing's current point type and colour through the dialog: true on
// OK with them stored.
bool AskCurrentPointType(GraphicContainer& drawing) {
    // The dialog edits local copies, so a cancel leaves the drawing's current values untouched.
    uint8_t type = drawing.GetCurrentPointType();
    uint8_t colour = drawing.GetCurrentPointColor();
    if (!ThePointLineTypeDialogs().EditPointType(type, colour)) return false;
    drawing.SetCurrentPointType(type);
    drawing.SetCurrentPointColor(colour);
    return true;
}

bool AskCurrentLineType(GraphicContainer& drawing) {
    uint8_t type = drawing.GetCurrentLineType();
    uint8_t colour = drawing.GetCurrentLineColor();
    int16_t width = drawing.GetCurrentLineWidth();
    if (!ThePointLineTypeDialogs().EditLineType(type, colour, width)) return false;
    drawing.SetCurrentLineType(type);
    drawing.SetCurrentLineColor(colour);
    drawing.SetCurrentLineWidth(width);
    return true;
}

}  // namespace

PointLineTypeDialogs& ThePointLineTypeDialogs() {
    // Created on first use and kept for the program's life, so the returned reference stays valid
    // with no dialogs installed.
    static CancellingTypeDialogs cancelling;
    return g_typeDialogs ? *g_typeDialogs : cancelling;
}

void SetPointLineTypeDialogs(PointLineTypeDialogs* dialogs) { g_typeDialogs = dialogs; }

CadStep BreakLineCommand::Next() {
    return PickLineThen([this](Linear& line, PickLineCommand&) {
        std::vector<int32_t> keys;
        // Taken while the line is still filed: the same keys serve to remove it and, if the break
        // fails, to put it back.
        m_drawing.GetLineCells(line, keys);
        GridCode::RemoveLineFromCells(m_drawing, &line, keys);
        if (line.Break(m_drawing) != kDone) {
            // No end points to break from: the line stays as it was.
            m_drawing.ReindexLine(&line, keys);
            line.Draw();
            return Next();
        }
        // Only after Break has succeeded, since until then the line may have to be re-filed.
        line.DeleteSelf(0);
        theOutputDevice().ShowStatus(kLineBreakDone);
        return Next();
    }, LinePickScope::UnboundLines);
}

CadStep ChangeLineTypeCommand::Next() {
    return PickLineThen([this](Linear& line, PickLineCommand&) {
        uint8_t type = line.GetTypeCode();
        uint8_t colour = line.GetColor();
        int16_t width = line.GetWidth();
        if (ThePointLineTypeDialogs().EditLineType(type, colour, width)) {
            // Erased before any setter runs, so that the erase still uses the look the line was
            // drawn with.
            line.Erase();
            line.SetTypeCode(type);
            line.SetColor(colour);
            line.SetWidth(width);
            line.Draw();
        }
        return Next();
    }, LinePickScope::WithSurveyLines);
}

void ShowOnly(GraphicContainer& drawing, ShowOnlyKind kind, const std::function<void()>& regenerate) {
    Visibility& show = drawing.Show();
    // A copy, not a reference: show aliases the drawing's own switches, which are overwritten
    // next. For Points they become 1, 0, 0, 0.
    const Visibility saved = show;
    show.points = kind == ShowOnlyKind::Points ? 1 : 0;
    show.lines = kind == ShowOnlyKind::Lines ? 1 : 0;
    show.texts = 0;
    show.geometry = 0;
    if (regenerate) regenerate();
    show.points = saved.points;
    show.lines = saved.lines;
    show.texts = saved.texts;
    show.geometry = saved.geometry;
}

void EliminateDuplicateLinesWithNotice(GraphicContainer& drawing) {
    OutputDevice& device = theOutputDevice();
    device.ShowStatus(kPleaseWaitNotice);
    {
        // The inner block ends the wait cursor before the message box opens.
        FrameWaitCursor wait;
        drawing.EliminateDuplicateLines();
    }
    device.ShowStatus(kDoneNotice);
    device.ShowMessageSz(kDoneNotice);
}

int16_t DeleteAllWorkLines(GraphicContainer& drawing) {
    // Any answer other than Yes counts as a refusal and returns before the drawing is touched.
    if (theOutputDevice().ConfirmAreYouSure() != kYes) return kFailed;
    return drawing.GeoDeleteAllLines();
}

// True means the id was recognised, not that something changed: a cancelled dialog also gives
// true.
bool RunPointLineTypeCommand(GraphicContainer& drawing, int id) {
    switch (id) {
    case kCmdSetPointType: AskCurrentPointType(drawing); return true;
    case kCmdEditPointType:
        if (AskCurrentPointType(drawing)) drawing.ApplyPointTypeToPicked();
        return true;
    case kCmdSetVertexPointType:
        if (AskCurrentPointType(drawing)) drawing.SetVertexPointTypesOfPicked();
        return true;
    case kCmdSetLineType: AskCurrentLineType(drawing); return true;
    case kCmdSetSplineType: {
        // The spline type for this run only.
        const uint8_t previous = drawing.GetCurrentLineType();
        // SetLineTypeOfPicked takes no type argument, so the type is passed through the current
        // setting and put back afterwards.
        drawing.SetCurrentLineType(kSplineLineType);
        drawing.SetLineTypeOfPicked();
        drawing.SetCurrentLineType(previous);
        return true;
    }
    case kCmdChangeLineType: {
        ChangeLineTypeCommand command(drawing);
        RunCadCommand(command);
        return true;
    }
    case kCmdPolygonLineType:
        if (AskCurrentLineType(drawing)) {
            // Set before PolygonChangeTypes, which has no parameter to tell a line change from a
            // point change.
            drawing.SetOperationCode(kPolygonLineTypeCode);
            drawing.PolygonChangeTypes();
        }
        return true;
    case kCmdPolygonPointType:
        if (AskCurrentPointType(drawing)) {
            drawing.SetOperationCode(kPolygonPointTypeCode);
            drawing.PolygonChangeTypes();
        }
        return true;
    default: return false;
    }
}
