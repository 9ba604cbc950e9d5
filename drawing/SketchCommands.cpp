/*
 * Runs the sketch window's station commands as steps that either wait for a pick or finish. The
 * pick commands share one loop, which finds the station nearest each pick, hands it to the derived
 * class's OnStation and waits again. The other commands do their whole work in Start: they ask
 * through the window's dialogs, change the view or the workspace switches, and only then have the
 * sketch drawn again.
 */
#include "drawing/SketchCommands.h"

#include "compute/StationSearch.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Services.h"

namespace {

constexpr double kFindIdHalfWindow = 50.0;

void SketchWarn(const char* text) {
    Messages().MessageBox(text, "Warning", MsgButtons::Ok, MsgIcon::Warning);
}

CadStep NextStationPick() { return CadStep::Wait(PointRequest(CadInputKind::FreshPick)); }

}  // namespace

CadStep SketchStationPickCommand::Start() { return NextStationPick(); }

CadStep SketchStationPickCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(kDone);
    double x = event.x;
    double y = event.y;
    std::string name;
    if (TheDrawingView().FindNearestStation(x, y, name) == kStationFound) OnStation(name, x, y);
    return NextStationPick();
}

void SketchCoordinatesCommand::OnStation(const std::string& name, double, double) {
    const MapObj* job = theMapObj();
    // Without an open job, or with a name the job does not know, the pick is ignored and the loop
    // goes on.
    if (job && job->FindStation(name)) m_window.EditStationCoordinates(name);
}

void SketchLocateIdCommand::OnStation(const std::string& name, double x, double y) {
    TheDrawingView().DrawStationLabel(x, y, name);
}

CadStep SketchFindIdCommand::Start() {
    std::string name;
    if (m_window.AskStationId(name) != kDone) return CadStep::Finish(kFailed);
    const MapObj* job = theMapObj();
    const Station* station = job ? job->FindStation(name) : nullptr;
    if (!station) {
        SketchWarn(kSketchStationNotFound);
        return CadStep::Finish(kFailed);
    }
    // A station can exist without this location, so it is tested before GetXY is called on it.
    if (!station->GetAltLocation()) {
        SketchWarn(kSketchCoordinatesNotDefined);
        return CadStep::Finish(kFailed);
    }
    double x = 0.0, y = 0.0;
    station->GetAltLocation()->GetXY(x, y);
    // A station at (1000, 500) shows 950 to 1050 by 450 to 550. The window is set before the
    // redraw that uses it, and the label comes last so that it lies over the new sketch.
    m_window.SetSketchWindow(x - kFindIdHalfWindow, y - kFindIdHalfWindow, x + kFindIdHalfWindow,
                             y + kFindIdHalfWindow);
    m_window.DrawSketch(false);
    TheDrawingView().DrawStationLabel(x, y, station->GetName());
    return CadStep::Finish(kDone);
}

CadStep SketchStationIdToggleCommand::Start() {
    // The Text Option branch needs a loaded submission-file set, which no
    // window can load yet: the names are always switched.
    Workspace& workspace = theWorkspace();
    workspace.SetShowStationId(workspace.GetShowStationId() ? 0 : 1);
    if (m_window.ShowsSketch()) m_window.DrawSketch(false);
    return CadStep::Finish(kDone);
}

CadStep SketchLineOptionCommand::Start() {
    Workspace& workspace = theWorkspace();
    SketchLineSwitches switches{};
    for (size_t i = 0; i < switches.size(); ++i)
        switches[i] = workspace.GetSketchLineOption(static_cast<int>(i));
    // The dialog works on a copy, so Cancel leaves the workspace switches as they were.
    if (m_window.EditSketchLineOptions(switches) != kDone) return CadStep::Finish(kFailed);
    for (size_t i = 0; i < switches.size(); ++i)
        workspace.SetSketchLineOption(static_cast<int>(i), switches[i]);
    m_window.DrawSketch(true);
    return CadStep::Finish(kDone);
}
