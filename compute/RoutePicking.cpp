/*
 * Runs one route from picks in the drawing. Start sets up the shared builder, opens the dialog on
 * it and waits; each point input is matched to a station, added to the builder, shown in the
 * dialog and redrawn. Input that is no point asks whether to save or ends the command. The builder
 * holds the route between inputs, so the order of reset, kind, id and dialog matters.
 */
#include "compute/RoutePicking.h"

#include "compute/RouteBuilder.h"
#include "compute/RouteDefineForm.h"
#include "compute/StationSearch.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"

CadStep RoutePickingCommand::NextPick() {
    return CadStep::Wait(PointRequest(CadInputKind::FreshPick));
}

CadStep RoutePickingCommand::Start() {
    // Going on must not reach the Reset below, which would drop the route being continued.
    if (m_kind == kGoOnPicking) return NextPick();
    ActiveDrawingView& view = TheDrawingView();
    // The dialog left open erases its route and resets the builder as it
    // closes, so it goes before the new route is set up.
    view.CloseRouteDialog();
    m_builder.Reset();
    m_builder.SetKind(m_kind);
    if (m_kind == kKindTraverse || m_kind == kKindBlock) m_builder.SetNextFreeId();
    if (m_kind == kKindLot || m_kind == kKindBlock) {
        std::string number;
        if (view.AskNewLotNumber(number) != kDone) return CadStep::Finish(kFailed);
        if (m_kind == kKindLot) m_builder.SetRouteId(number);
    }
    if (RouteDefineForm* form = view.OpenRouteDialog(m_builder)) {
        form->OnInitDialog();
        m_builder.SetRouteId(form->GetIdentifier());
    }
    return NextPick();
}

bool RoutePickingCommand::AskAndSave() {
    RouteDefineForm* form = TheDrawingView().GetRouteDialog();
    if (theOutputDevice().AskYesNoCopy(kSaveRouteQuestion, "Confirmation") != kYes) return false;
    return form && form->SaveAndStartNext() == kDone;
}

void RoutePickingCommand::OnStation(const std::string& name) {
    theOutputDevice().SetStatusPane1Text(name);
    // Tested before the add: afterwards the very first pick would equal the start station and ask
    // to save at once.
    const bool closes =
        !m_builder.GetStationList().empty() && name == m_builder.GetStartStation();
    if (!m_builder.AddStation(name)) return;
    if (RouteDefineForm* form = TheDrawingView().GetRouteDialog())
        form->ShowRoute(m_builder.GetStationList());
    m_builder.ReplayRoute(1);
    if (closes) AskAndSave();
}

CadStep RoutePickingCommand::OnInput(const CadEvent& event) {
    if (event.answer == kCadPoint) {
        double x = event.x;
        double y = event.y;
        std::string name;
        if (TheDrawingView().FindNearestStation(x, y, name) == kStationFound) OnStation(name);
        return NextPick();
    }
    if (!TheDrawingView().GetRouteDialog() || m_builder.GetPickCount() < 2)
        return CadStep::Finish(kDone);
    // A No, a missing dialog and a failed save all end the command.
    return AskAndSave() ? NextPick() : CadStep::Finish(kDone);
}
