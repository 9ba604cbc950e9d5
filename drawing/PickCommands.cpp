/*
 * Finds points, lines and texts near positions the user gives, and runs the pick commands built on
 * these searches. A command works in steps: Start asks for a position, and OnInput searches around
 * it, then either finishes with the find kept in the command's fields or reports a miss in the
 * status line and asks again. An event that is not a point ends the pick. The GraphicContainer
 * methods run such a command to its end and copy the find out. Some line searches go on to the
 * view's other overlays when the drawing itself has nothing there.
 */
#include "drawing/PickCommands.h"

#include <cmath>
#include <vector>

#include "compute/AngleMath.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/LineReach.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"

namespace {

// Style of a highlighted picked line.
constexpr uint8_t kHighlightPickType = 50;
constexpr uint8_t kHighlightPickColor = 1;
constexpr int16_t kHighlightPickWidth = 1;

double ViewTolerance() { return TheDrawingView().GetPickTolerance(); }

bool QueryFlagSet() { return TheDrawingView().GetQueryFlag() == 1; }

void ShowStatusText(const char* text) { theOutputDevice().SetStatusText(text); }

std::vector<GraphicContainer*> OverlaysOf(const GraphicContainer& drawing) {
    std::vector<GraphicContainer*> overlays;
    TheDrawingView().GetOverlays(overlays);
    // The drawing itself is taken out because the callers search it separately, before or instead
    // of the overlays; null entries go as well.
    std::erase_if(overlays, [&](const GraphicContainer* o) { return !o || o == &drawing; });
    return overlays;
}

int16_t FindPointIn(const GraphicContainer& drawing, double x, double y, double tolerance,
                    Location*& out) {
    return drawing.FindNearestPoint(x, y, tolerance, out);
}

// Of the survey lines without vertices of their own filed in the cells
// near the position or crossing them, the nearest whose station-to-station
// segment lies within the tolerance, by the distance rule of a line's hit
// test.
int16_t FindSurveyLineIn(const GraphicContainer& drawing, double x, double y, double tolerance,
                         Location*& start, Location*& end, Linear*& out) {
    std::vector<const GridCode*> cells;
    drawing.CellsNear(x, y, tolerance, cells);
    std::vector<Linear*> crossing;
    drawing.LinesCrossingNear(x, y, tolerance, crossing);
    // The crossing search returns lines of every kind, while the lists taken from the cells below
    // hold survey lines already.
    std::erase_if(crossing, [](const Linear* line) { return !dynamic_cast<const SurveyLine*>(line); });
    double nearest = 0.0;
    std::vector<std::span<Linear* const>> lists;
    for (const GridCode* cell : cells) lists.push_back(cell->SurveyLines());
    // The spans only refer to the lists, so crossing must not change from here on. A line that is
    // both filed in a near cell and crossing comes up twice, which does no harm: at an equal
    // distance the first find stays.
    lists.push_back(crossing);
    for (const std::span<Linear* const> lines : lists) {
        for (Linear* line : lines) {
            // A single vertex still counts as none, since it takes two to make a segment.
            if (line->GetVertices().size() >= 2) continue;
            Location* from = nullptr;
            Location* to = nullptr;
            if (line->GetEndPoints(from, to) != kDone || !from || !to) continue;
            double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
            from->GetXY(x1, y1);
            to->GetXY(x2, y2);
            const double d = PointToLineDistance(x1, y1, x2, y2, x, y);
            // Both tests are written as negations so that a distance that is not a number is
            // refused too. With a tolerance of 5, lines at distances 3, 2 and 2 leave the second
            // one as the find. Whether nearest holds a value is told by out, so out must be null
            // on entry.
            if (!(d <= tolerance) || (out && !(d < nearest))) continue;
            start = from;
            end = to;
            out = line;
            nearest = d;
        }
    }
    return out ? kFound : kNotFound;
}

// The drawing's own line search goes first, and survey lines are tried only when it finds nothing
// and the scope admits them. A line from the first search therefore wins even over a survey line
// that lies nearer.
int16_t FindLineIn(const GraphicContainer& drawing, double x, double y, double tolerance,
                   Location*& start, Location*& end, Linear*& out,
                   LinePickScope scope = LinePickScope::VertexLines) {
    if (drawing.FindNearestLineAt(x, y, tolerance, start, end, out) == kFound) return kFound;
    // Cleared for two reasons: a miss has to leave no remains of the first search, and
    // FindSurveyLineIn takes a null out to mean that nothing has been found yet.
    start = end = nullptr;
    out = nullptr;
    if (scope != LinePickScope::WithSurveyLines) return kNotFound;
    return FindSurveyLineIn(drawing, x, y, tolerance, start, end, out);
}

// A null end leaves its half of the segment as it was.
void SegmentOf(const Location* start, const Location* end, std::array<double, 4>& segment) {
    if (start) start->GetXY(segment[0], segment[1]);
    if (end) end->GetXY(segment[2], segment[3]);
}

}  // namespace

// ---- Query flag ---------------------------------------------------------------

void QueryFlagScope::Set() {
    TheDrawingView().SetQueryFlag(1);
    m_set = true;
}

void QueryFlagScope::Clear() {
    // A second Clear, or one without a Set before it, does nothing, so it cannot reset a flag that
    // was set elsewhere.
    if (!m_set) return;
    m_set = false;
    TheDrawingView().SetQueryFlag(0);
}

// ---- Point pick -----------------------------------------------------------------

CadStep PickPointCommand::Start() {
    ShowStatusText(kPickPointPrompt);
    return CadStep::Wait(PointRequest(CadInputKind::FreshPick));
}

CadStep PickPointCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(kFailed);
    double x = event.x;
    double y = event.y;
    Location* found = nullptr;
    if (m_drawing.GetOrCreatePointAt(x, y, found, ViewTolerance()) == kFound && found) {
        // In this scope a survey station's mark is refused with a message of its own and the pick
        // goes on. m_picked is set only for a point that is accepted.
        if (m_scope == PointPickScope::NotSurveyStations && IsSurveyStationMark(m_drawing, *found)) {
            ShowStatusText(kSurveyLineInFieldBook);
            return CadStep::Wait(PointRequest(CadInputKind::FreshPick, event.x, event.y));
        }
        theOutputDevice().Beep();
        m_drawing.ShowPointCoordinates(*found);
        m_picked = found;
        return CadStep::Finish(kDone);
    }
    ShowStatusText(kPointNotFound);
    return CadStep::Wait(PointRequest(CadInputKind::FreshPick, event.x, event.y));
}

// ---- Line pick ------------------------------------------------------------------

CadStep PickLineCommand::Start() {
    ShowStatusText(kPickLinePrompt);
    // Read once for the whole pick, so a change of the view's tolerance between two tries has no
    // effect. The point and line position picks read it at each input instead.
    m_tolerance = ViewTolerance();
    return CadStep::Wait(PointRequest(CadInputKind::GetPoint));
}

CadStep PickLineCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(kFailed);
    if (FindLineIn(m_drawing, event.x, event.y, m_tolerance, m_start, m_end, m_line, m_scope) ==
        kFound) {
        // A line bound to the job is refused in this scope. The fields are cleared along with it,
        // because PickLineAndEndPoints copies them out even when the user then cancels.
        if (m_scope == LinePickScope::UnboundLines && IsJobBoundLine(*m_line)) {
            m_line = nullptr;
            m_start = m_end = nullptr;
            ShowStatusText(kSurveyLineInFieldBook);
            return CadStep::Wait(PointRequest(CadInputKind::GetPoint, event.x, event.y));
        }
        theOutputDevice().Beep();
        return CadStep::Finish(kDone);
    }
    // The other overlays count only while the query flag is set, and only after the drawing itself
    // had no line there.
    if (QueryFlagSet() &&
        m_drawing.FindLineAtInView(event.x, event.y, m_start, m_end, m_line) == kFound)
        return CadStep::Finish(kDone);
    m_line = nullptr;
    m_start = m_end = nullptr;
    // This second search serves only to choose the message: a user who hit a survey line is told
    // so, instead of reading that there is no line.
    ShowStatusText(m_scope != LinePickScope::WithSurveyLines &&
                           FindLineIn(m_drawing, event.x, event.y, m_tolerance, m_start, m_end, m_line,
                                      LinePickScope::WithSurveyLines) == kFound
                       ? kSurveyLineInFieldBook
                       : kLineNotFound);
    // The search for the message may have filled the fields with a line that this pick does not
    // offer, so they are cleared once more.
    m_line = nullptr;
    m_start = m_end = nullptr;
    return CadStep::Wait(PointRequest(CadInputKind::GetPoint, event.x, event.y));
}

// ---- Line position pick ------------------------------------------------------------

CadStep PickLinePositionCommand::Start() {
    Visibility show;
    m_drawing.GetVisibility(show);
    // With lines hidden there is nothing the user could aim at, so the command fails before asking
    // for a position.
    if (!show.lines) return CadStep::Finish(kFailed);
    return CadStep::Wait(PointRequest(CadInputKind::GetPoint));
}

CadStep PickLinePositionCommand::OnInput(const CadEvent& event) {
    // The event's own answer is passed back here, where PickLineCommand turns it into kFailed;
    // callers of the two picks see different results for a cancel.
    if (event.answer != kCadPoint) return CadStep::Finish(event.answer);
    Location* start = nullptr;
    Location* end = nullptr;
    Linear* line = nullptr;
    if (FindLineIn(m_drawing, event.x, event.y, ViewTolerance(), start, end, line,
                   LinePickScope::WithSurveyLines) == kFound) {
        // Only the coordinates are kept, so the result does not depend on the line or its end
        // points afterwards.
        SegmentOf(start, end, m_segment);
        theOutputDevice().Beep();
        return CadStep::Finish(kDone);
    }
    auto& s = m_segment;
    // Searches the overlays whatever the query flag says, unlike the line pick.
    if (m_drawing.FindLineNearInView(event.x, event.y, s[0], s[1], s[2], s[3]) == kFound)
        return CadStep::Finish(kDone);
    ShowStatusText(kLineNotFound);
    return CadStep::Wait(PointRequest(CadInputKind::GetPoint, event.x, event.y));
}

// ---- Text pick -------------------------------------------------------------------

CadStep PickTextCommand::Start() { return CadStep::Wait(PointRequest(CadInputKind::GetPoint)); }

CadStep PickTextCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(kFailed);
    m_text = nullptr;
    // The cell under the position is asked first, so a text filed there wins over one from another
    // cell that covers the same place. There may be no cell at all, and then only the full scan
    // runs.
    const GridCode* cell = m_drawing.FindCell(GridCode::KeyOf(event.x, event.y));
    // A text whose box covers the position from other cells is found by the
    // full scan.
    if ((cell && cell->FindTextAt(event.x, event.y, m_text) == kFound) ||
        m_drawing.FindTextAt(event.x, event.y, m_text) == kFound) {
        theOutputDevice().Beep();
        return CadStep::Finish(kDone);
    }
    m_text = nullptr;
    ShowStatusText(kTextNotFound);
    return CadStep::Wait(PointRequest(CadInputKind::GetPoint, event.x, event.y));
}

// ---- Point pick with a rubber line -----------------------------------------------------

CadStep PickPointLocationCommand::Ask() const {
    // The rubber line starts from the same fixed point on each try, whereas the other picks hand
    // the last position to the new request.
    return CadStep::Wait(RubberRequest(CadInputKind::GetPointFrom, m_fromX, m_fromY));
}

CadStep PickPointLocationCommand::Start() {
    // The pick makes no sense while the points are hidden, so it ends before the first request.
    if (!m_drawing.GetShowPoints()) return CadStep::Finish(kFailed);
    return Ask();
}

CadStep PickPointLocationCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(event.answer);
    Location* found = nullptr;
    // Searches the existing points with FindNearestPoint, where PickPointCommand goes through
    // GetOrCreatePointAt.
    if (FindPointIn(m_drawing, event.x, event.y, ViewTolerance(), found) == kFound && found) {
        theOutputDevice().Beep();
        m_drawing.ShowPointCoordinates(*found);
        m_picked = found;
        return CadStep::Finish(kDone);
    }
    ShowStatusText(kPointNotFound);
    return Ask();
}

// ---- Loops over the picks --------------------------------------------------------------

void HighlightPickedLinesCommand::OnPicked(PickLineCommand& pick) {
    Linear* line = pick.GetLine();
    // Erased while it still has its own look; with the highlight's type and width set first, the
    // erase would not match what is on display.
    line->Erase();
    theOutputDevice().SetRasterMode(kRasterDraw);
    // The highlight is only borrowed for one drawing. The line's own type, colour and width are
    // put back straight after, so the next normal redraw shows it as before.
    const uint8_t type = line->GetTypeCode();
    const uint8_t color = line->GetColor();
    const int16_t width = line->GetWidth();
    line->SetTypeCode(kHighlightPickType);
    line->SetColor(kHighlightPickColor);
    line->SetWidth(kHighlightPickWidth);
    line->DrawPlain();
    line->SetTypeCode(type);
    line->SetColor(color);
    line->SetWidth(width);
}

void InquirePointsCommand::OnPicked(PickPointCommand& pick) {
    m_drawing.ShowPointCoordinates(*pick.GetPicked());
}

void InquireLinesCommand::OnPicked(PickLineCommand& pick) {
    // An empty readout is allowed; the pick then goes by without a report.
    if (m_readout) m_readout(*pick.GetLine());
}

CadStep SetCurrentPointCommand::Start() { return Next(m_pick.Start(m_drawing)); }

CadStep SetCurrentPointCommand::OnInput(const CadEvent& event) {
    return Next(m_pick.OnInput(event));
}

// Both Start and OnInput of the inner pick end up here. A step that still waits is passed on
// unchanged; once the pick is over, its point becomes the drawing's current location, and any
// result but kDone becomes kFailed.
CadStep SetCurrentPointCommand::Next(CadStep step) {
    if (!step.IsDone()) return step;
    if (step.Result() != kDone) return CadStep::Finish(kFailed);
    m_drawing.SetCurrentLocation(m_pick->GetPicked());
    return CadStep::Finish(kDone);
}

// ---- The drawing's modal forms and lookups ------------------------------------------------

int16_t GraphicContainer::PickPoint(Location*& out) {
    PickPointCommand command(*this);
    const int16_t result = RunCadCommand(command);
    // Copied whatever the result was, so a caller should look at the result before using out. The
    // line and text forms below do the same.
    out = command.GetPicked();
    return result;
}

int16_t GraphicContainer::PickLine(Linear*& out) {
    Location* start = nullptr;
    Location* end = nullptr;
    return PickLineAndEndPoints(start, end, out);
}

int16_t GraphicContainer::PickLineAndEndPoints(Location*& start, Location*& end, Linear*& out) {
    PickLineCommand command(*this);
    const int16_t result = RunCadCommand(command);
    start = command.GetSegmentStart();
    end = command.GetSegmentEnd();
    out = command.GetLine();
    return result;
}

int16_t GraphicContainer::PickLinePosition(double& x1, double& y1, double& x2, double& y2) {
    PickLinePositionCommand command(*this);
    const int16_t result = RunCadCommand(command);
    // The coordinates are written only on success, so a cancelled pick leaves the caller's values
    // alone.
    if (result == kDone) {
        const auto& s = command.GetSegment();
        x1 = s[0];
        y1 = s[1];
        x2 = s[2];
        y2 = s[3];
    }
    return result;
}

int16_t GraphicContainer::PickText(GraphicText*& out) {
    PickTextCommand command(*this);
    const int16_t result = RunCadCommand(command);
    out = command.GetText();
    return result;
}

int16_t GraphicContainer::PickPointLocation(double fromX, double fromY, Location*& out) {
    PickPointLocationCommand command(*this, fromX, fromY);
    const int16_t result = RunCadCommand(command);
    out = command.GetPicked();
    return result;
}

int16_t GraphicContainer::HighlightPickedLines() {
    HighlightPickedLinesCommand command(*this);
    return RunCadCommand(command);
}

int16_t GraphicContainer::InquirePoints() {
    InquirePointsCommand command(*this);
    return RunCadCommand(command);
}

int16_t GraphicContainer::InquireLines() {
    // The readout holds this drawing's pointer, which is sound because the command lives no longer
    // than this call.
    InquireLinesCommand command(*this, [this](Linear& line) { ShowBearingDistance(line); });
    return RunCadCommand(command);
}

int16_t GraphicContainer::SetCurrentPoint() {
    SetCurrentPointCommand command(*this);
    return RunCadCommand(command);
}

// Makes a single try with a position the caller already has, without running a command or asking
// again. x and y are both question and answer: the position goes in, and the found point's own
// coordinates come out.
int16_t GraphicContainer::PickPointCoordinates(double& x, double& y) {
    if (!m_show.points) return kFailed;
    Location* found = nullptr;
    if (FindPointIn(*this, x, y, ViewTolerance(), found) == kFound && found) {
        theOutputDevice().Beep();
        ShowPointCoordinates(*found);
        found->GetXY(x, y);
        return kDone;
    }
    // Reached only when the drawing has no point of its own within the tolerance.
    if (FindPointNearInView(x, y) == kFound) {
        theOutputDevice().Beep();
        ShowCoordinates(x, y);
        return kDone;
    }
    ShowStatusText(kPointNotFound);
    return kFailed;
}

int16_t GraphicContainer::FindPointForPaste(double x, double y, Location*& out) const {
    out = NearestOverlayPoint(x, y);
    return out ? kFound : kNotFound;
}

int16_t GraphicContainer::FindLineAtInView(double x, double y, Location*& start, Location*& end,
                                           Linear*& out) const {
    const double tolerance = ViewTolerance();
    start = end = nullptr;
    out = nullptr;
    // The nearest of every overlay's nearest; of equals the first overlay's.
    double nearest = 0.0;
    for (const GraphicContainer* overlay : OverlaysOf(*this)) {
        Location* a = nullptr;
        Location* b = nullptr;
        Linear* line = nullptr;
        // No scope is passed, so survey lines of the overlays that need the wider scope are not
        // found. A find lacking an end point is dropped, since no distance could be worked out for
        // it.
        if (FindLineIn(*overlay, x, y, tolerance, a, b, line) != kFound || !a || !b) continue;
        std::array<double, 4> segment{};
        SegmentOf(a, b, segment);
        // FindLineIn does not tell how far away its line is, so the distance is worked out again
        // here to compare the overlays with one another.
        const double d = PointToLineDistance(segment[0], segment[1], segment[2], segment[3], x, y);
        if (out && !(d < nearest)) continue;
        start = a;
        end = b;
        out = line;
        nearest = d;
    }
    if (!out) return kNotFound;
    // The beep belongs to this search, so the pick commands that finish on its find do not beep
    // themselves.
    theOutputDevice().Beep();
    return kFound;
}

int16_t GraphicContainer::FindLineNearInView(double x, double y, double& x1, double& y1,
                                             double& x2, double& y2) const {
    Location* start = nullptr;
    Location* end = nullptr;
    Linear* line = nullptr;
    // On a miss the four coordinates keep the caller's values.
    if (FindLineAtInView(x, y, start, end, line) != kFound) return kNotFound;
    std::array<double, 4> segment{x1, y1, x2, y2};
    SegmentOf(start, end, segment);
    x1 = segment[0];
    y1 = segment[1];
    x2 = segment[2];
    y2 = segment[3];
    return kFound;
}

Linear* GraphicContainer::FindNearestLine(double x, double y, double& distance) const {
    // The lines of the cell under the position, then those crossing it
    // between their vertices.
    auto nearestIn = [&](const GraphicContainer& drawing) {
        const int32_t key = GridCode::KeyOf(x, y);
        Linear* found = nullptr;
        // A place may have no cell and still be crossed by lines, so the crossing lines are tried
        // either way. The same distance variable runs through both searches, and a crossing line
        // replaces the cell's find when FindSegmentWithin answers 0 for it.
        if (const GridCode* cell = drawing.FindCell(key))
            cell->FindNearestLine(x, y, found, distance);
        for (Linear* line : drawing.Reach().Crossing(key))
            if (line->FindSegmentWithin(x, y, distance) == 0) found = line;
        return found;
    };
    // A find in the drawing itself ends the search, however near an overlay's line may be.
    if (Linear* found = nearestIn(*this)) return found;
    if (!QueryFlagSet()) return nullptr;
    // The first overlay with a find wins here, in the view's order; FindLineAtInView compares the
    // distances of all overlays instead.
    for (const GraphicContainer* overlay : OverlaysOf(*this))
        if (Linear* found = nearestIn(*overlay)) return found;
    return nullptr;
}
