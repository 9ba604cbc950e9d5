/*
 * Draws work elements and turns picks into located positions for the construction-geometry
 * commands. A pick goes out as a waiting CadStep, comes back through OnInput, is moved by Snap
 * onto a point or crossing and is stored in m_x and m_y. The length of m_x doubles as the index of
 * the current step, so both vectors must grow together, and Restart empties them before a new
 * round.
 */
#include "drawing/GeometryCommand.h"

#include "drawing/GLine.h"
#include "drawing/GeometryObj.h"
#include "drawing/GraphicContainer.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"

void DrawGeoElement(const Geo& element, int16_t rasterMode) {
    if (const auto* line = dynamic_cast<const GLine*>(&element))
        line->Draw(rasterMode);
    else if (const auto* circle = dynamic_cast<const GCircle*>(&element))
        circle->Draw(rasterMode);
}

CadStep GeometryCommand::Pick(const char* prompt) const {
    if (prompt) theOutputDevice().ShowStatus(prompt);
    return CadStep::Wait(PointRequest(CadInputKind::GetPoint, m_lastX, m_lastY));
}

CadStep GeometryCommand::PickFrom(double fromX, double fromY, const char* prompt) const {
    if (prompt) theOutputDevice().ShowStatus(prompt);
    CadRequest request = RubberRequest(CadInputKind::GetPointFrom, fromX, fromY);
    request.x = m_lastX;
    request.y = m_lastY;
    return CadStep::Wait(std::move(request));
}

bool GeometryCommand::Snap(GeoSnap snap, double& x, double& y) {
    if (snap == GeoSnap::None) return true;
    if (snap != GeoSnap::Intersection && m_drawing && m_drawing->PickPointCoordinates(x, y) == kDone)
        return true;
    if (snap == GeoSnap::Point) return false;
    double ix = 0.0;
    double iy = 0.0;
    // The search writes to ix and iy, so a failed one leaves x and y as they came in.
    if (!m_geometry.NearestIntersection(x, y, kSearchBoth, m_tolerance, ix, iy)) return false;
    x = ix;
    y = iy;
    return true;
}

GLine* GeometryCommand::NearWorkLine(double x, double y) {
    return dynamic_cast<GLine*>(m_geometry.FindFirstNear(x, y, kSearchLines, m_tolerance));
}

// ---- Located sequences ------------------------------------------------------------

CadStep LocatePointsCommand::Restart() {
    m_x.clear();
    m_y.clear();
    return Ask(true);
}

CadStep LocatePointsCommand::Ask(bool withPrompt) const {
    // A step's from must be lower than its own index: with two positions stored, step 2 may start
    // its rubber line from 0 or 1.
    const LocateStep& step = m_steps[m_x.size()];
    const char* prompt = withPrompt ? step.prompt : nullptr;
    if (step.from < 0) return Pick(prompt);
    return PickFrom(m_x[step.from], m_y[step.from], prompt);
}

CadStep LocatePointsCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(event.answer);
    // The position is remembered before snapping, so a pick that fails to snap is asked again with
    // that position as its start values.
    Remember(event);
    double x = event.x;
    double y = event.y;
    if (!Snap(m_steps[m_x.size()].snap, x, y)) return Ask(false);
    m_x.push_back(x);
    m_y.push_back(y);
    if (m_x.size() == m_steps.size()) return OnLocated();
    return Ask(true);
}
