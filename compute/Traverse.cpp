#include "compute/Traverse.h"

#include "compute/RouteComputation.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Archive.h"
#include "platform/Codes.h"

IMPLEMENT_SERIAL(Traverse, Loop, 1)

void Traverse::Serialize(Archive& ar) {
    Loop::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteByte(m_onLineSearchDone);
        return;
    }
    if (theWorkspace().GetVersionRead() <= 4) SkipOldResults(ar);
    m_onLineSearchDone = ar.ReadByte();
}

int16_t Traverse::AddToJob() {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    store->AddTraverse(this);
    return kDone;
}

int16_t Traverse::RemoveFromJob() {
    if (MapObj* store = theMapObj()) store->RemoveTraverseKey(this);
    LeaveRouteLists();
    return kDone;
}

int16_t Traverse::GetKind() const { return kKindTraverse; }

namespace {

// Steps shared by Compute and ComputeSilently: the route set, computed and
// its coordinates stored. False when the route or the computation fails.
bool ComputeRoute(RouteComputation& route, const std::string& text) {
    if (!route.SetRoute(text)) return false;
    if (!route.Compute()) return false;
    route.StoreCoordinates();
    return true;
}

}  // namespace

void Traverse::KeepResults(const RouteComputation& route) {
    const RouteHeader* header = route.GetHeader();
    if (!header) return;
    m_miscloseNorth = header->m_sumLatitudes;
    m_miscloseEast = header->m_sumDepartures;
    m_totalDistance = header->m_totalDistance;
    m_precisionRatio = header->m_precisionRatio;
}

int16_t Traverse::Compute() {
    RouteComputation route(kRouteTraverse);
    route.SetName(GetId());
    if (!ComputeRoute(route, GetRouteText())) return kFailed;
    // The search along the legs runs once per traverse; the flag is kept in
    // the job file.
    if (theWorkspace().GetOnLineSearch() == 1 && m_onLineSearchDone == 0) {
        route.ComputeLegChains();
        m_onLineSearchDone = 1;
    }
    route.WriteReport();
    KeepResults(route);
    return kDone;
}

int16_t Traverse::ComputeSilently() {
    RouteComputation route(kRouteTraverse);
    route.SetName(GetId());
    if (!ComputeRoute(route, GetRouteText())) return kFailed;
    KeepResults(route);
    return kDone;
}
