/*
 * Runs the interactive commands that place a point with one pick or move a point together with its
 * attached lines, and the modal calls that wrap them. Start prepares the screen and returns a wait
 * request; the single answer reaches OnInput, which always finishes. For a move, Collect fills the
 * lines, their index cells and the neighbour vertices before anything changes, because re-filing
 * the lines afterwards needs their old cells.
 */
#include "drawing/PointCommands.h"

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Services.h"

// ---- New point by pick ----------------------------------------------------------

CadStep InputByPickCommand::Start() {
    const Workspace& ws = theWorkspace();
    return CadStep::Wait(
        PointRequest(CadInputKind::GetPoint, ws.GetLastEasting(), ws.GetLastNorthing()));
}

CadStep InputByPickCommand::OnInput(const CadEvent& event) {
    // An abandoned pick leaves the point's location untouched.
    if (event.answer != kCadPoint) return CadStep::Finish(kAborted);
    m_point.SetLocation(event.x, event.y);
    m_point.Draw();
    theOutputDevice().ShowStatus(kPointCreated);
    return CadStep::Finish(kDone);
}

// ---- Moving a point with its lines ---------------------------------------------------

bool MovePointCommand::Sliding() const {
    // Reads m_lines, so it means something only after Collect has filled it.
    return m_mode == Mode::BearingDistance && m_lines.size() == 1;
}

// False only when there is no current container. A line without neighbours or a full table merely
// stops the gathering of neighbours, and the move goes on with those found.
bool MovePointCommand::Collect() {
    if (!Spatial::GetCurrentContainer(m_container)) return false;
    const size_t limit =
        m_mode == Mode::BearingDistance ? kBearingNeighbours : kRubberNeighbours;
    OutputDevice& device = theOutputDevice();
    bool collecting = true;
    m_lines = m_point.GetAttachedLines();
    for (Linear* line : m_lines) {
        // Every line's cells, whatever the neighbour table holds: a line
        // re-filed without its old cells would stay listed where it no
        // longer lies. Each line keeps its own list, as re-filing empties it.
        m_cells.emplace_back();
        m_container->GetLineCells(*line, m_cells.back());
        if (!collecting) continue;
        if (line->GetNeighbourVertices(m_point.GetLocation(), m_neighbours) != kDone) {
            device.ShowMessage(kNoNextPoint);
            collecting = false;
        } else if (m_neighbours.size() >= limit) {
            m_neighbours.resize(limit);
            device.ShowMessage(kTooManyLines);
            collecting = false;
        }
    }
    return true;
}

CadStep MovePointCommand::Start() {
    theOutputDevice().GetPickTolerance(m_tolerance);
    m_point.Erase();
    double x = 0.0;
    double y = 0.0;
    m_point.GetLocation(x, y);
    // m_lines stays empty on this path, and OnInput tells a lone point from a connected one by
    // that.
    if (m_point.GetAttachedLines().empty())
        return CadStep::Wait(PointRequest(CadInputKind::GetPoint, x, y));
    // Without a drawing the point is shown again before giving up.
    if (!Collect()) return End(kFailed);
    if (!Sliding())
        for (Linear* line : m_lines) {
            // The colour is swapped just for this draw, so later redraws show the line in its own
            // colour.
            const uint8_t color = line->GetColor();
            line->SetColor(kMovingLineColor);
            line->Draw();
            line->SetColor(color);
        }
    CadRequest request = PointRequest(
        Sliding() ? CadInputKind::RubberBandMoveSnap : CadInputKind::RubberBandMove, x, y);
    request.fixed = m_neighbours;
    return CadStep::Wait(std::move(request));
}

CadStep MovePointCommand::OnInput(const CadEvent& event) {
    if (m_lines.empty()) {
        // A lone point takes the picked coordinates as they are, with no search for a point to
        // snap to.
        if (event.answer != kCadPoint) return End(kFailed);
        m_point.SetLocation(event.x, event.y);
        return End(kDone);
    }
    if (event.answer != kCadPoint) {
        for (Linear* line : m_lines) line->Draw();
        return End(kFailed);
    }
    // The lines are erased while the point still has its old location; after SetLocation they
    // would no longer be drawn where they stand on the screen.
    for (Linear* line : m_lines) line->Erase();
    double x = event.x;
    double y = event.y;
    Location* found = nullptr;
    OutputDevice& device = theOutputDevice();
    if (m_container->GetOrCreatePointAt(x, y, found, m_tolerance) == kFound && found) {
        // Snapping takes over the found point's exact coordinates: a pick at 100.2, 50.1 near a
        // point at 100, 50 moves this one to 100, 50.
        found->GetXY(x, y);
        Messages().Beep(kBeepDefault);
        device.SetStatusText(kSnapToPoint);
    } else {
        device.SetStatusText(kNewLocation);
    }
    m_point.SetLocation(x, y);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        // Re-filing comes after SetLocation so that it sees the new position, and m_cells[i] holds
        // the old cells of m_lines[i]; both lists must keep the same order.
        m_container->ReindexLine(m_lines[i], m_cells[i]);
        m_lines[i]->Draw();
    }
    return End(kDone);
}

// Every finish of the move passes through here, because Start erased the point and it must be
// shown again, at its old or new place.
CadStep MovePointCommand::End(int16_t result) {
    m_point.Draw();
    return CadStep::Finish(result);
}

// ---- The point's modal forms ------------------------------------------------------------

int16_t Discrete::InputByPick() {
    InputByPickCommand command(*this);
    return RunCadCommand(command);
}

int16_t Discrete::MoveWithRubberBand() {
    MovePointCommand command(*this, MovePointCommand::Mode::Rubber);
    return RunCadCommand(command);
}

// The sliding request is used only with exactly one attached line; with more, the move differs
// from MoveWithRubberBand just in its neighbour limit.
int16_t Discrete::MoveWithBearingDistance() {
    MovePointCommand command(*this, MovePointCommand::Mode::BearingDistance);
    return RunCadCommand(command);
}
