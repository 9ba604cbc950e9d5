/*
 * Runs the interactive edits of points and lines: deleting, changing vertices, joining, splitting,
 * moving and restyling. The GraphicContainer methods start a command through RunOn; its Next picks
 * an object, applies the edit in the continuation and either calls Next again for another pick or
 * finishes. A failed or cancelled pick finishes the command with kFailed. The commands share the
 * drawing's grid index, so an edit that changes geometry needs the cells or position from before
 * the change to take the object out of its old place.
 */
#include "drawing/VertexEditCommands.h"

#include <memory>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/InputModes.h"
#include "drawing/LineInput.h"
#include "drawing/Linear.h"
#include "drawing/PickCommands.h"
#include "drawing/PointCommands.h"
#include "model/Location.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"

namespace {

// Null for a null location and also for a location whose feature is not a Discrete, so callers
// need a single test.
Discrete* PointOf(Location* location) {
    return location ? dynamic_cast<Discrete*>(location->GetPointFeature()) : nullptr;
}

// Re-files a line edited over the cells it had; a line the edit deleted
// only leaves them, so that the index never lists a deleted line.
void RefileEdited(GraphicContainer& drawing, Linear* line, std::vector<int32_t>& keys) {
    if (drawing.HoldsDeleted(line))
        GridCode::RemoveLineFromCells(drawing, line, keys);
    else
        drawing.ReindexLine(line, keys);
}

}  // namespace

// ---- The loops' steps -----------------------------------------------------------------

CadStep DrawingEditCommand::PickLineThen(std::function<CadStep(Linear&, PickLineCommand&)> then,
                                         LinePickScope scope) {
    auto pick = std::make_unique<PickLineCommand>(m_drawing, scope);
    PickLineCommand* picked = pick.get();
    // `then` runs only with a line that was really picked. It gets the pick command as well,
    // because the picked segment's ends are read from it.
    return Run(std::move(pick), [picked, then = std::move(then)](int16_t result) {
        Linear* line = picked->GetLine();
        if (result != kCadPoint || !line) return CadStep::Finish(kFailed);
        return then(*line, *picked);
    });
}

CadStep DrawingEditCommand::PickPointThen(std::function<CadStep(Discrete&)> then,
                                          PointPickScope scope) {
    auto pick = std::make_unique<PickPointCommand>(m_drawing, scope);
    PickPointCommand* picked = pick.get();
    return Run(std::move(pick), [picked, then = std::move(then)](int16_t result) {
        // The pick yields a location, not a point, so a location without a Discrete behind it ends
        // the command like a cancelled pick.
        Discrete* point = PointOf(picked->GetPicked());
        if (result != kCadPoint || !point) return CadStep::Finish(kFailed);
        return then(*point);
    });
}

// Gathers the line's cells, runs the edit and re-files the line unless the result equals
// `unchanged`, then goes on to the next pick whatever the result was. The keys are shared with the
// continuation because the edit ends after this function has returned, and they must be those from
// before the edit.
CadStep DrawingEditCommand::EditLine(Linear& line, std::unique_ptr<CadCommand> edit,
                                     int16_t unchanged) {
    auto keys = std::make_shared<std::vector<int32_t>>();
    m_drawing.GetLineCells(line, *keys);
    return Run(std::move(edit), [this, &line, keys, unchanged](int16_t result) {
        if (result != unchanged) RefileEdited(m_drawing, &line, *keys);
        return Next();
    });
}

// ---- Deleting -----------------------------------------------------------------------

CadStep DeletePickedPointCommand::Next() {
    // Handles a single point: both the confirmed and the declined path finish with kDone, without
    // another pick.
    return PickPointThen([this](Discrete& point) {
        point.Erase();
        if (theOutputDevice().ConfirmAreYouSure() != kYes) {
            point.Draw();
            return CadStep::Finish(kDone);
        }
        // The point leaves the index while it is still in place, before it is removed from the
        // drawing.
        GridCode::RemovePointFromIndex(m_drawing, &point);
        point.EraseAndRemove();
        return CadStep::Finish(kDone);
    }, PointPickScope::NotSurveyStations);
}

// Goes on picking as long as deletions are confirmed and succeed; declining one draws the line
// again and ends the loop with kDone.
CadStep DeletePickedLinesCommand::Next() {
    return PickLineThen([this](Linear& line, PickLineCommand&) {
        line.Erase();
        if (theOutputDevice().ConfirmAreYouSure() != kYes) {
            line.Draw();
            return CadStep::Finish(kDone);
        }
        std::vector<int32_t> keys;
        m_drawing.GetLineCells(line, keys);
        GridCode::RemoveLineFromCells(m_drawing, &line, keys);
        line.Erase();
        if (line.DeleteSelf(0) != kDone) {
            line.Draw();
            return CadStep::Finish(kDone);
        }
        return Next();
    });
}

// ---- Vertices -------------------------------------------------------------------------

CadStep IncludePointInLineCommand::Next() {
    return PickLineThen([this](Linear& line, PickLineCommand& pick) {
        // The segment ends come from the pick, so the new point is included in the segment the
        // user pointed at.
        return EditLine(line, std::make_unique<IncludePointCommand>(
                                  line, m_drawing, pick.GetSegmentStart(), pick.GetSegmentEnd()));
    }, LinePickScope::UnboundLines);
}

CadStep AppendPointToLineCommand::Next() {
    return PickLineThen([this](Linear& line, PickLineCommand&) {
        // 2: cancelled before anything changed.
        return EditLine(line, std::make_unique<AppendFromLastPointCommand>(line, m_drawing),
                        kAborted);
    }, LinePickScope::UnboundLines);
}

CadStep ExcludePointFromLineCommand::Next() {
    return PickLineThen([this](Linear& line, PickLineCommand&) {
        return EditLine(line, std::make_unique<ExcludePointCommand>(line, m_drawing));
    }, LinePickScope::UnboundLines);
}

// ---- Joining and splitting --------------------------------------------------------------

CadStep JoinLinesCommand::Next() {
    return PickLineThen([this](Linear& kept, PickLineCommand&) {
        return PickLineThen([this, &kept](Linear& joining, PickLineCommand&) {
            OutputDevice& device = theOutputDevice();
            // Both sets of cells are gathered before the join, because Join changes one line and
            // deletes the other.
            std::vector<int32_t> firstKeys;
            std::vector<int32_t> secondKeys;
            m_drawing.GetLineCells(kept, firstKeys);
            m_drawing.GetLineCells(joining, secondKeys);
            // A line picked twice has no other line to meet.
            if (&kept == &joining || joining.Join(&kept) != kDone) {
                device.Beep();
                device.ShowStatus(kNoConnectionPoint);
                return Next();
            }
            // The join has deleted the first line (kept for undelete): it
            // leaves its cells, and the longer second line is filed again.
            GridCode::RemoveLineFromCells(m_drawing, &kept, firstKeys);
            m_drawing.ReindexLine(&joining, secondKeys);
            return Next();
        }, LinePickScope::UnboundLines);
    }, LinePickScope::UnboundLines);
}

// Picks a line and then a point, and splits the line at that point. The original stays as one part
// and is re-filed from its former cells, while the new piece has no cells yet and is simply added.
// A failed split ends the command.
CadStep SplitLineCommand::Next() {
    return PickLineThen([this](Linear& line, PickLineCommand&) {
        return PickPointThen([this, &line](Discrete& point) {
            std::vector<int32_t> keys;
            m_drawing.GetLineCells(line, keys);
            Linear* piece = nullptr;
            if (line.Split(point.GetLocation(), piece) != kDone || !piece)
                return CadStep::Finish(kFailed);
            m_drawing.ReindexLine(&line, keys);
            m_drawing.AddLine(piece);
            return Next();
        });
    }, LinePickScope::UnboundLines);
}

// ---- Moving a point -----------------------------------------------------------------------

CadStep MovePickedPointCommand::Next() {
    return PickPointThen([this](Discrete& point) {
        double x = 0.0;
        double y = 0.0;
        // The old position is kept because the point's old cell has to be found from it once the
        // point has moved.
        point.GetLocation(x, y);
        TheDrawingView().SetModeLetter(kMovePointModeLetter);
        const auto mode = m_mode == Mode::Trim ? MovePointCommand::Mode::BearingDistance
                                               : MovePointCommand::Mode::Rubber;
        return Run(std::make_unique<MovePointCommand>(point, mode),
                   [this, &point, x, y](int16_t moved) {
                       // Cleared before the result is tested, so that a cancelled move does not
                       // leave the letter on the view.
                       TheDrawingView().SetModeLetter(0);
                       if (moved != kDone) return CadStep::Finish(kDone);
                       // A point is taken out of the one cell that its old coordinates give,
                       // unlike lines and texts, which have a list of cells. AddPoint then files
                       // it by its new position.
                       GridCode* cell = m_drawing.FindCell(GridCode::KeyOf(x, y));
                       if (!cell) return CadStep::Finish(kFailed);
                       cell->RemovePoint(&point);
                       m_drawing.AddPoint(&point);
                       return CadStep::Finish(kDone);
                   });
    }, PointPickScope::NotSurveyStations);
}

// ---- Types ------------------------------------------------------------------------------------

CadStep SetLineTypeOfPickedCommand::Next() {
    return PickLineThen([this](Linear& line, PickLineCommand&) {
        const uint8_t type = m_drawing.GetCurrentLineType();
        const bool spline = type == kSplineLineType || type == kDashedSplineLineType;
        // A spline type needs at least three vertices: a line with two is refused with a message,
        // one with three is accepted. The loop goes on with another pick either way.
        if (spline && line.GetVertices().size() <= 2) {
            theOutputDevice().ShowMessageSz(kSplineNeedsThreePoints);
            return Next();
        }
        // Erased before the change, because the picture on screen was drawn with the old type,
        // colour and width.
        line.Erase();
        line.SetTypeCode(type);
        line.SetColor(m_drawing.GetCurrentLineColor());
        line.SetWidth(m_drawing.GetCurrentLineWidth());
        line.Draw();
        return Next();
    }, LinePickScope::WithSurveyLines);
}

CadStep SetVertexPointTypesOfPickedCommand::Next() {
    return PickLineThen([this](Linear& line, PickLineCommand&) {
        line.SetVertexPointStyle(m_drawing.GetCurrentPointType(),
                                 m_drawing.GetCurrentPointColor());
        return Next();
    });
}

// Gives picked points the drawing's current type and colour until a pick fails. The point is
// erased with its old look first, and a label is added only for types where CreateMarkTypeLabel
// returns one.
CadStep ApplyPointTypeToPickedCommand::Next() {
    return PickPointThen([this](Discrete& point) {
        point.Erase();
        point.SetTypeCode(m_drawing.GetCurrentPointType());
        point.SetColor(m_drawing.GetCurrentPointColor());
        if (GraphicText* label = point.CreateMarkTypeLabel()) m_drawing.AddText(label);
        point.Draw();
        return Next();
    });
}

// ---- The drawing's modal forms ----------------------------------------------------------------

int16_t GraphicContainer::DispatchInputKey(int16_t code) {
    // An unlisted code returns 0, which is also what a cancelled text deletion returns, so 0 does
    // not tell whether a command ran.
    switch (code) {
    case 50: return DeletePickedPoint();
    case 60: return DeletePickedLines();
    case 81: return GeoDeleteLine();
    case 90: return DeletePickedText();
    default: return 0;
    }
}

namespace {

// Builds the command on the stack and returns its result once it has finished. Extra arguments
// follow the drawing in the command's constructor and are passed by value, which suits small ones
// such as a mode.
template <class Command, class... Args>
int16_t RunOn(GraphicContainer& drawing, Args... args) {
    Command command(drawing, args...);
    return RunCadCommand(command);
}

}  // namespace

int16_t GraphicContainer::DeletePickedPoint() { return RunOn<DeletePickedPointCommand>(*this); }
int16_t GraphicContainer::DeletePickedLines() { return RunOn<DeletePickedLinesCommand>(*this); }
void GraphicContainer::IncludePointInLine() { RunOn<IncludePointInLineCommand>(*this); }
void GraphicContainer::AppendPointToLine() { RunOn<AppendPointToLineCommand>(*this); }
void GraphicContainer::ExcludePointFromLine() { RunOn<ExcludePointFromLineCommand>(*this); }
void GraphicContainer::JoinLines() { RunOn<JoinLinesCommand>(*this); }
void GraphicContainer::SplitLine() { RunOn<SplitLineCommand>(*this); }
// Moving and trimming share one command: Move drags the point in Rubber mode, Trim uses
// BearingDistance mode, and the re-filing afterwards is the same.
int16_t GraphicContainer::MovePoint() {
    return RunOn<MovePickedPointCommand>(*this, MovePickedPointCommand::Mode::Move);
}
int16_t GraphicContainer::TrimLine() {
    return RunOn<MovePickedPointCommand>(*this, MovePickedPointCommand::Mode::Trim);
}
int16_t GraphicContainer::SetLineTypeOfPicked() {
    return RunOn<SetLineTypeOfPickedCommand>(*this);
}
int16_t GraphicContainer::SetVertexPointTypesOfPicked() {
    return RunOn<SetVertexPointTypesOfPickedCommand>(*this);
}
int16_t GraphicContainer::ApplyPointTypeToPicked() {
    return RunOn<ApplyPointTypeToPickedCommand>(*this);
}
