#include "compute/CoordConnection.h"

#include "compute/RouteComputation.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Archive.h"
#include "platform/Codes.h"

IMPLEMENT_SERIAL(CoordConnection, Loop, 1)

void CoordConnection::Serialize(Archive& ar) {
    Loop::Serialize(ar);
    if (ar.IsLoading() && theWorkspace().GetVersionRead() <= 4) SkipOldResults(ar);
}

int16_t CoordConnection::AddToJob() {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    store->AddCoordConnection(this);
    return kDone;
}

int16_t CoordConnection::GetKind() const { return kKindCoordConnection; }

int16_t CoordConnection::Compute() {
    if (GetRouteText().empty()) return kFailed;
    RouteComputation route(kRouteCoordConnection);
    route.SetName(GetId());
    if (!route.SetRoute(GetRouteText())) return kFailed;
    // A route that was not computed (start question declined, no start
    // point) leaves the job, the report and the previous results alone.
    if (!route.Compute()) return kFailed;
    const bool equalShift = theWorkspace().GetSpecialAdjustment() == 1;
    if (equalShift) route.DistributeMisclosureEqually();
    const RouteHeader& header = *route.GetHeader();
    // The equal shift leaves its per-leg corrections in the sums; the
    // misclosure is what they were before.
    if (equalShift)
        SetMisclosure(header.m_misclosureLatitude, header.m_misclosureDeparture);
    else
        SetMisclosure(header.m_sumLatitudes, header.m_sumDepartures);
    m_totalDistance = header.m_totalDistance;
    m_precisionRatio = header.m_precisionRatio;
    route.StoreCoordinates();
    if (equalShift)
        route.WriteCorrectionsReport();
    else
        route.WriteReport();
    return kDone;
}
