/*
 * Turns user positions into vertices of a line through small state machines, and runs them modally
 * on the active drawing. Start and OnInput each return a step that either waits for another event
 * or finishes with a result. Where a command begins with a pick, events go to that sub-command
 * until its step is done, and a Next method then takes over; a sub-command may finish inside its
 * own Start, so that result goes through Next as well. The commands change the line directly as
 * positions arrive, so a cancelled input can leave vertices behind for the caller to deal with.
 * The drawing's current location carries the end of one input into the start of the next.
 */
#include "drawing/LineInput.h"

#include <algorithm>
#include <cmath>

#include "compute/AngleMath.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "entry/InputProcessor.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/DrawStyle.h"
#include "platform/Codes.h"
#include "platform/Format.h"

namespace {

double ViewPickTolerance() { return TheDrawingView().GetPickTolerance(); }

// The sources whose positions come from typed values, not from the mouse.
bool TypesPositions(int16_t kind) {
    return kind == kInputBase || kind == kInputCoordinate || kind == kInputBearingDistance;
}

// Waits for a position with a rubber band anchored at the given location; a null location anchors
// it at the origin, 0,0.
CadStep AskFrom(CadInputKind kind, const Location* from) {
    double x = 0.0;
    double y = 0.0;
    if (from) from->GetXY(x, y);
    return CadStep::Wait(RubberRequest(kind, x, y));
}

// One segment in the line's style: 1 draws, 0 erases.
void DrawSegmentOf(const Linear& line, const Location* a, const Location* b, int16_t mode) {
    // A missing end draws nothing, so callers can pass a previous point that may be null.
    if (!a || !b) return;
    double x1, y1, x2, y2;
    a->GetXY(x1, y1);
    b->GetXY(x2, y2);
    DrawStyle style;
    style.SetStyle(line.GetTypeCode(), line.GetColor(), line.GetWidth());
    style.DrawLineInMode(x1, y1, x2, y2, mode);
}

}  // namespace

// With spacing 10, 15.9 becomes 15, leaves a remainder of 5, which is not above 5, and gives 10;
// 16 gives 20 and -16 gives -20. The quotient counts multiples of the whole part, while the
// halfway test uses the full spacing.
double RoundToSpacing(double spacing, double value) {
    const double whole = std::trunc(spacing);
    // A spacing below 1 has no whole part to divide by.
    if (!(whole >= 1.0) || !std::isfinite(value)) return value;
    // Working on the magnitude makes negative values round as the mirror image of positive ones;
    // the sign comes back at the end.
    const double magnitude = std::trunc(std::fabs(value));
    double quotient = std::floor(magnitude / whole);
    const double remainder = magnitude - quotient * whole;
    if (remainder > spacing / 2.0) quotient += 1.0;
    const double rounded = quotient * whole;
    return value < 0.0 ? -rounded : rounded;
}

void ShowSegmentReadout(double x1, double y1, double x2, double y2) {
    double bearing = 0.0;
    double distance = 0.0;
    BearingDistance(x1, y1, x2, y2, bearing, distance);
    // The bearing is converted in place from radians to the packed form the format expects, so
    // this has to come after the computation and before the text is built.
    RadiansToDms(bearing);
    theOutputDevice().SetStatusPane1Text(Format(kBearingDistanceFormat, bearing, distance));
}

namespace {
void ShowReadoutBetween(const Location* a, const Location* b) {
    if (!a || !b) return;
    double x1, y1, x2, y2;
    a->GetXY(x1, y1);
    b->GetXY(x2, y2);
    ShowSegmentReadout(x1, y1, x2, y2);
}
}  // namespace

// ---- Shared ------------------------------------------------------------------

Location* LineInputCommand::CreatePoint(double x, double y, bool draw) {
    // The returned location belongs to the new point, which is filed in the drawing before
    // anything refers to it. The type code is set before filing and drawing so that both see the
    // final type.
    auto* point = new Discrete(x, y);
    point->SetTypeCode(m_drawing.GetCurrentPointType());
    m_drawing.AddPoint(point);
    if (draw) point->Draw();
    return point->GetLocation();
}

// Tries an existing point first, then a construction intersection, then a typed position. Only the
// last of these draws the point it makes. A null result means the position is unusable, and the
// callers report that and ask again.
Location* LineInputCommand::PointOrIntersection(double x, double y, const Location* other) {
    // The lookup works on copies, so the intersection and typed cases below still start from the
    // position the user gave.
    double px = x;
    double py = y;
    Location* found = nullptr;
    const bool onPoint =
        m_drawing.GetOrCreatePointAt(px, py, found, ViewPickTolerance()) == kFound && found;
    // Finding the excluded point does not end the search: an intersection may still answer. It
    // does block the typed case below, because onPoint stays true.
    if (onPoint && found != other) return found;
    double sx = x;
    double sy = y;
    if (m_drawing.GetGeometry().SnapToIntersection(sx, sy) == 1) return CreatePoint(sx, sy, false);
    // A position the source computed from typed values (the horizontal and
    // vertical offsets, coordinates, bearing and distance) is where the
    // user wants the point: it is made there, as a mouse position is not.
    // A typed zero, back on the other end, makes no line of no length.
    if (!onPoint && TypesPositions(theInputProcessor().GetKind())) return CreatePoint(x, y, true);
    return nullptr;
}

void LineInputCommand::BeginAt(Location* location) {
    m_line.AppendVertex(location);
    m_line.DrawIncremental(location);
}

void LineInputCommand::AppendDrawn(Location* location) {
    m_line.DrawIncremental(location);
    m_line.AppendVertex(location);
}

// Passing null ends the incremental drawing; paths that finish without this method make the same
// call themselves once drawing has begun.
CadStep LineInputCommand::End(int16_t result) {
    m_line.DrawIncremental(nullptr);
    return CadStep::Finish(result);
}

// ---- First point -------------------------------------------------------------

CadStep FirstPointCommand::Start() {
    // A current point finishes the command at once without asking for input, so callers must be
    // ready for a step that is already done.
    m_point = m_drawing.GetCurrentLocation();
    if (m_point) return CadStep::Finish(kDone);
    theOutputDevice().ShowStatus(kPickFirstPoint);
    return CadStep::Wait(PointRequest(CadInputKind::GetPoint));
}

CadStep FirstPointCommand::OnInput(const CadEvent& event) {
    // The source's own answer is passed on as the result; both commands that use this one only
    // test whether it is kDone.
    if (event.answer != kCadPoint) return CadStep::Finish(event.answer);
    // There is no other end yet, so no point is excluded.
    m_point = PointOrIntersection(event.x, event.y, nullptr);
    if (m_point) return CadStep::Finish(kDone);
    // A pick that finds nothing says so.
    theOutputDevice().ShowStatus(kPointNotFound);
    return CadStep::Wait(PointRequest(CadInputKind::GetPoint, event.x, event.y));
}

// ---- Input from a first point ------------------------------------------------

CadStep InputFromFirstPointCommand::Start() {
    if (Location* current = m_drawing.GetCurrentLocation()) return Begin(current);
    theOutputDevice().ShowStatus(kPickFirstPoint);
    return Next(m_pick.Start(m_drawing));
}

CadStep InputFromFirstPointCommand::Next(CadStep step) {
    if (!step.IsDone()) return step;
    if (step.Result() != kDone) return CadStep::Finish(kAborted);
    return Begin(m_pick->GetPicked());
}

// Setting m_first also switches OnInput from feeding the pick to taking the second position.
CadStep InputFromFirstPointCommand::Begin(Location* first) {
    m_first = first;
    BeginAt(first);
    return AskFrom(CadInputKind::GetPointFrom, first);
}

CadStep InputFromFirstPointCommand::OnInput(const CadEvent& event) {
    if (!m_first) return Next(m_pick.OnInput(event));
    if (event.answer != kCadPoint) {
        // On a cancel the first point stays in the line as its only new vertex and becomes
        // current, so the next input can start from it.
        m_drawing.SetCurrentLocation(m_first);
        return End(kFailed);
    }
    // The second position is taken as given, never snapped.
    Location* second = CreatePoint(event.x, event.y, true);
    AppendDrawn(second);
    m_drawing.SetCurrentLocation(second);
    return End(kDone);
}

// ---- Two-point line ----------------------------------------------------------

CadStep InputTwoPointCommand::Start() { return Next(m_firstPick.Start(m_line, m_drawing)); }

// Reached from both Start and OnInput. m_first is set only after a successful pick, and OnInput
// reads a null m_first as the first pick still running.
CadStep InputTwoPointCommand::Next(CadStep step) {
    if (!step.IsDone()) return step;
    if (step.Result() != kDone) return CadStep::Finish(kAborted);
    m_first = m_firstPick->GetPoint();
    BeginAt(m_first);
    theOutputDevice().ShowStatus(kPickSecondPoint);
    m_attempts = 0;
    return AskSecond();
}

CadStep InputTwoPointCommand::AskSecond() const { return AskFrom(CadInputKind::GetPointFrom, m_first); }

CadStep InputTwoPointCommand::OnInput(const CadEvent& event) {
    if (!m_first) return Next(m_firstPick.OnInput(event));
    // An answer of 0 clears the current point and fails; any other answer that is not a point
    // leaves the current point alone and reports an abort.
    if (event.answer == 0) {
        m_drawing.SetCurrentLocation(nullptr);
        return End(kFailed);
    }
    if (event.answer != kCadPoint) return End(kCadAbortAnswer);
    if (Location* second = PointOrIntersection(event.x, event.y, m_first)) {
        AppendDrawn(second);
        m_drawing.SetCurrentLocation(second);
        return Finish();
    }
    // Each unusable position says so; ten end the input.
    theOutputDevice().ShowStatus(kPointNotFound);
    // The count rises before the test, so the tenth unusable position ends the input. Finish then
    // finds fewer than two vertices on a line that began empty and reports failure.
    if (++m_attempts >= kSecondPointAttempts) return Finish();
    return AskSecond();
}

// Serves both the successful second point and the exhausted attempts; the vertex count tells them
// apart.
CadStep InputTwoPointCommand::Finish() {
    m_line.DrawIncremental(nullptr);
    const auto& vertices = m_line.GetVertices();
    if (vertices.size() < 2) return CadStep::Finish(kFailed);
    ShowReadoutBetween(vertices.front(), vertices.back());
    return CadStep::Finish(kDone);
}

// ---- Polyline ----------------------------------------------------------------

CadStep InputPolylineCommand::Start() { return Next(m_firstPick.Start(m_line, m_drawing)); }

CadStep InputPolylineCommand::Next(CadStep step) {
    if (!step.IsDone()) return step;
    if (step.Result() != kDone) return CadStep::Finish(kFailed);
    m_last = m_firstPick->GetPoint();
    BeginAt(m_last);
    // The count includes the first point, so the first prompt already shows 1.
    m_count = 1;
    return AskNext();
}

CadStep InputPolylineCommand::AskNext() {
    theOutputDevice().ShowStatus(Format(kPolylinePointsFormat, m_count));
    return AskFrom(CadInputKind::GetPointFrom, m_last);
}

CadStep InputPolylineCommand::OnInput(const CadEvent& event) {
    if (!m_last) return Next(m_firstPick.OnInput(event));
    // Any answer other than a point ends the polyline, and this is its normal way to finish. With
    // fewer than two vertices it fails and leaves the current point as it was.
    if (event.answer != kCadPoint) {
        m_line.DrawIncremental(nullptr);
        if (m_line.GetVertices().size() < 2) return CadStep::Finish(kFailed);
        m_drawing.SetCurrentLocation(nullptr);
        return CadStep::Finish(kDone);
    }
    // Only the last vertex is excluded, so the user can pick the first point again to close the
    // figure.
    Location* next = PointOrIntersection(event.x, event.y, m_last);
    // A position with neither a point nor an intersection says so and is
    // asked again.
    if (!next) {
        theOutputDevice().ShowStatus(kPointNotFound);
        return AskFrom(CadInputKind::GetPointFrom, m_last);
    }
    AppendDrawn(next);
    ++m_count;
    // The readout needs the old m_last, so it comes before m_last moves on to the new vertex.
    ShowReadoutBetween(m_last, next);
    m_last = next;
    return AskNext();
}

// ---- Include points ----------------------------------------------------------

CadStep IncludePointCommand::Start() {
    const auto& vertices = m_line.GetVertices();
    // In front of the end that follows the start, else the end's first
    // place.
    size_t at = vertices.size();
    // A closed line holds its end vertex twice. For A B C A with start C and end A, the first
    // match gives 0, then index 3 follows C and wins, so new vertices go between C and the last A.
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (vertices[i] != m_end) continue;
        if (at == vertices.size()) at = i;
        if (i > 0 && vertices[i - 1] == m_previous) {
            at = i;
            break;
        }
    }
    if (!m_end || at == vertices.size()) return CadStep::Finish(kFailed);
    m_insertAt = at;
    theOutputDevice().GetPickTolerance(m_tolerance);
    // The old segment comes off the screen now; OnInput draws its replacement piece by piece.
    DrawSegmentOf(m_line, m_previous, m_end, kRasterErase);
    return Ask();
}

CadStep IncludePointCommand::Ask() const {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    if (m_previous) m_previous->GetXY(x1, y1);
    m_end->GetXY(x2, y2);
    CadRequest request = RubberRequest(CadInputKind::GetPointFromTwo, x1, y1);
    request.from2X = x2;
    request.from2Y = y2;
    return CadStep::Wait(std::move(request));
}

// Hands over the bare vertices even when the command is destroyed before its input ended. The line
// and the drawing must therefore outlive the command.
IncludePointCommand::~IncludePointCommand() { GiveBareVerticesPoints(); }

void IncludePointCommand::GiveBareVerticesPoints() {
    for (Location* bare : m_bare) {
        // The point is built on the existing location, not on a copy of its coordinates, so the
        // vertex in the line and the filed point are the same object. Clearing the list afterwards
        // keeps a second call from filing them again.
        auto* point = new Discrete(bare);
        point->SetTypeCode(0);
        point->AttachLine(&m_line);
        m_drawing.AddPoint(point);
    }
    m_bare.clear();
}

CadStep IncludePointCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) {
        // Closes the gap from the last inserted vertex to the end; if nothing was inserted, this
        // restores the segment erased in Start. The result is kFailed even when vertices were
        // added.
        DrawSegmentOf(m_line, m_previous, m_end, kRasterDraw);
        GiveBareVerticesPoints();
        return CadStep::Finish(kFailed);
    }
    Location* added = nullptr;
    OutputDevice& device = theOutputDevice();
    if (m_drawing.GetPointSnap()) {
        double x = event.x;
        double y = event.y;
        // With point snap on, a position without a point is ignored and asked for again, with no
        // message.
        if (m_drawing.GetOrCreatePointAt(x, y, added, m_tolerance) != kFound || !added)
            return Ask();
        device.Beep();
        device.ShowStatus(kPointFound);
    } else {
        // A bare vertex: the line gives it a point when it is next drawn.
        added = new Location(event.x, event.y);
        m_bare.push_back(added);
        device.ShowStatus(kNewPointCreated);
    }
    DrawSegmentOf(m_line, m_previous, added, kRasterDraw);
    // The index moves on with each insertion to keep the picking order: between A and B at index
    // 1, P gives A P B, then Q at index 2 gives A P Q B.
    m_line.InsertVertex(m_insertAt++, added);
    m_previous = added;
    return Ask();
}

// ---- Exclude points ----------------------------------------------------------

CadStep ExcludePointCommand::Ask() {
    theOutputDevice().ShowStatus(kExcludeWhichPoint);
    return Next(m_pick.Start(m_drawing));
}

CadStep ExcludePointCommand::Start() { return Ask(); }

CadStep ExcludePointCommand::OnInput(const CadEvent& event) { return Next(m_pick.OnInput(event)); }

CadStep ExcludePointCommand::Next(CadStep step) {
    if (!step.IsDone()) return step;
    if (step.Result() != kDone) return CadStep::Finish(kAborted);
    Location* picked = m_pick->GetPicked();
    // Whether the line held the vertex has to be read before the removal, and the line has to be
    // erased while it still has its old shape.
    const bool held = m_line.HoldsVertex(picked);
    m_line.Erase();
    const int16_t kept = m_line.RemoveVertex(picked);
    if (held && picked) picked->DrawPointFeature();
    // Any result but kDone means the line did not survive the removal, so it is not drawn or used
    // again. The command then answers kDone, while an abandoned pick answers kAborted even if
    // earlier picks removed vertices.
    if (kept != kDone) return CadStep::Finish(kDone);
    m_line.Draw();
    return Ask();
}

// ---- Append from the last point ----------------------------------------------

CadStep AppendFromLastPointCommand::Start() {
    // An empty line has no last vertex to append from, so one point is picked to begin it;
    // m_creating routes events to that pick until it is done.
    if (m_line.GetVertices().empty()) {
        theOutputDevice().ShowStatus(kSnapToCreate);
        m_creating = true;
        return NextCreate(m_create.Start(m_drawing));
    }
    return AskFromLast();
}

CadStep AppendFromLastPointCommand::OnInput(const CadEvent& event) {
    if (m_creating) return NextCreate(m_create.OnInput(event));
    return NextAppend(m_append.OnInput(event));
}

CadStep AppendFromLastPointCommand::NextCreate(CadStep step) {
    if (!step.IsDone()) return step;
    m_creating = false;
    if (step.Result() != kDone) return CadStep::Finish(kAborted);
    m_line.AppendVertex(m_create->GetPicked());
    return AskFromLast();
}

// The line must have at least one vertex here, since the last one is read without a check.
// Incremental drawing restarts at it.
CadStep AppendFromLastPointCommand::AskFromLast() {
    const Location* last = m_line.GetVertices().back();
    m_line.DrawIncremental(last);
    double x = 0.0;
    double y = 0.0;
    if (last) last->GetXY(x, y);
    return NextAppend(m_append.Start(m_drawing, x, y));
}

CadStep AppendFromLastPointCommand::NextAppend(CadStep step) {
    // A loop, because a restarted pick may be done at once; each completed pick is appended and
    // the next begins from it.
    while (step.IsDone()) {
        // The result tells the caller whether the line gained anything: kFailed after at least one
        // append, kAborted after none. A vertex picked to begin an empty line does not count.
        if (step.Result() != kDone) return End(m_appended ? kFailed : kAborted);
        Location* picked = m_append->GetPicked();
        AppendDrawn(picked);
        m_appended = true;
        theOutputDevice().ShowStatus(kSnapToAppend);
        double x = 0.0;
        double y = 0.0;
        picked->GetXY(x, y);
        step = m_append.Start(m_drawing, x, y);
    }
    return step;
}

// ---- Digitising --------------------------------------------------------------

CadStep DigitizeCommand::Start() {
    // Only grid digitising continues from the current point, and it takes that point as it stands,
    // without rounding it to the grid. Free-hand input asks for its first position.
    if (m_onGrid) {
        m_spacing = TheDrawingView().GetGridInterval();
        if (Location* current = m_drawing.GetCurrentLocation()) {
            BeginAt(current);
            m_started = true;
            return AskNext();
        }
    }
    theOutputDevice().ShowStatus(kLocateFirstPoint);
    return CadStep::Wait(PointRequest(CadInputKind::GetPoint));
}

// Rounding each coordinate separately puts the position on a grid node before it is added to the
// line.
void DigitizeCommand::AppendAt(double x, double y) {
    if (m_onGrid) {
        x = RoundToSpacing(m_spacing, x);
        y = RoundToSpacing(m_spacing, y);
    }
    m_line.AppendSnappedPoint(x, y);
}

CadStep DigitizeCommand::AskNext() {
    return AskFrom(CadInputKind::GetPointFrom, m_line.GetVertices().back());
}

CadStep DigitizeCommand::OnInput(const CadEvent& event) {
    if (!m_started) {
        if (event.answer != kCadPoint) return CadStep::Finish(kFailed);
        m_started = true;
        AppendAt(event.x, event.y);
        return AskNext();
    }
    // Ending the input counts as success even if the line has just one vertex, so a caller that
    // needs a segment must check the count.
    if (event.answer != kCadPoint) return End(kDone);
    AppendAt(event.x, event.y);
    return AskNext();
}

// ---- The line's modal forms ----------------------------------------------------

namespace {
// Runs a command to its end on the current drawing, or returns the given value when there is none.
// The command is a local, so its destructor has run by the time the caller gets the result.
template <class Command, class... Args>
int16_t RunOnActive(Linear& line, int16_t without, Args&&... args) {
    GraphicContainer* drawing = nullptr;
    if (!Spatial::GetCurrentContainer(drawing) || !drawing) return without;
    Command command(line, *drawing, std::forward<Args>(args)...);
    return RunCadCommand(command);
}
}  // namespace

int16_t Linear::InputFromFirstPoint() {
    return RunOnActive<InputFromFirstPointCommand>(*this, kAborted);
}

int16_t Linear::InputTwoPoint() { return RunOnActive<InputTwoPointCommand>(*this, kAborted); }

int16_t Linear::InputPolyline() { return RunOnActive<InputPolylineCommand>(*this, kFailed); }

int16_t Linear::IncludePoint(Location* start, Location* end) {
    // The command's result is dropped: this form answers kFailed whether or not vertices were
    // inserted, so callers must look at the line itself to see a change.
    RunOnActive<IncludePointCommand>(*this, kFailed, start, end);
    return kFailed;
}

int16_t Linear::ExcludePoint() { return RunOnActive<ExcludePointCommand>(*this, kAborted); }

int16_t Linear::AppendFromLastPoint() {
    return RunOnActive<AppendFromLastPointCommand>(*this, kAborted);
}

int16_t Linear::DigitizeFreehand() { return RunOnActive<DigitizeCommand>(*this, kFailed, false); }

int16_t Linear::DigitizeOnGrid() { return RunOnActive<DigitizeCommand>(*this, kFailed, true); }

void Linear::InsertVertex(size_t index, Location* location) {
    // An index past the end is cut back to the size, so index 9 on a line of three vertices
    // appends. A null location is stored too, but has nothing to attach the line to.
    m_vertices.insert(m_vertices.begin() + static_cast<ptrdiff_t>(std::min(index, m_vertices.size())),
                      location);
    Location::NoteShapeChange();
    if (location) location->AttachLine(this);
}
