/*
 * Turns a route of observed lines into a job line between the route's first and last station.
 * SetRoute takes the two end names from the route, and the station lookups and the search for the
 * stored line go by those names, so the route is set before the line is filed in the job. Both
 * compute methods hand the route text to a temporary RouteComputation, which calculates and
 * stores.
 */
#include "compute/DirectLine.h"

#include "compute/RouteComputation.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Workspace.h"
#include "platform/Archive.h"
#include "platform/Codes.h"

IMPLEMENT_SERIAL(DirectLine, Loop, 1)

void DirectLine::Serialize(Archive& ar) {
    // The base's data comes first and the three names follow in the same order in both branches;
    // changing one branch alone would read names into the wrong fields.
    Loop::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_fromName);
        ar.WriteString(m_toName);
        ar.WriteString(m_referenceName);
        return;
    }
    m_fromName = ar.ReadString();
    m_toName = ar.ReadString();
    m_referenceName = ar.ReadString();
}

int16_t DirectLine::AddToJob() {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    store->AddDirectLine(this);
    return kDone;
}

int16_t DirectLine::RemoveFromJob() {
    // Only the line this definition's computation stored goes with it.
    const ReducedLine* line = FindJobLineBetween(m_fromName, m_toName);
    if (line && line->GetKind() == kLineDirectComputed) DeleteJobLine(*line);
    if (MapObj* store = theMapObj()) store->RemoveDirectLineKeys(this);
    LeaveRouteLists();
    return kDone;
}

int16_t DirectLine::SetRoute(std::string_view route) {
    Loop::SetRoute(route);
    std::string from, to;
    // The ends come from the text the base now holds, not from the argument: a route through A, B
    // and C gives A and C.
    SplitRouteEnds(GetRouteText(), from, to);
    m_fromName = from;
    m_toName = to;
    return kDone;
}

int16_t DirectLine::GetKind() const { return kKindDirectLine; }

Station* DirectLine::GetFromStation() const {
    const MapObj* store = theMapObj();
    return store ? store->FindStationByName(m_fromName) : nullptr;
}

Station* DirectLine::GetToStation() const {
    const MapObj* store = theMapObj();
    return store ? store->FindStationByName(m_toName) : nullptr;
}

int16_t DirectLine::Compute() {
    RouteComputation route(kRouteDirectLine);
    if (!route.SetRoute(GetRouteText())) return kFailed;
    route.SetLineFieldBook(m_referenceName);
    if (route.ComputeClosingLine()) {
        // A measured line between the ends is not overwritten; the engine
        // says so itself and the report is written all the same.
        route.SaveClosingLine();
        route.WriteReport();
    }
    return kDone;
}

int16_t DirectLine::ComputeBearingDistance(double& bearing, double& distance) {
    RouteComputation route(kRouteDirectLine);
    if (!route.SetRoute(GetRouteText())) return kFailed;
    // Set before the skipped-pair test, so that failure leaves the mode changed as well.
    theWorkspace().SetComputationMode(2);
    // A closing line across a missing line is no bearing and distance of
    // the route.
    if (route.HasSkippedPair()) return kFailed;
    route.ComputeClosingLine();
    // Without a header or spare leg the outs keep the caller's values though the answer is still
    // kDone, so the caller presets them.
    if (const RouteHeader* header = route.GetHeader(); header && header->m_spareLeg) {
        bearing = header->m_spareLeg->m_bearing;
        distance = header->m_spareLeg->m_distance;
    }
    route.SaveClosingLine();
    return kDone;
}

int16_t DirectLine::CheckObservedLine() {
    const ReducedLine* line = FindJobLineBetween(m_fromName, m_toName);
    if (line && line->GetKind() == kLineDirectComputed) DeleteJobLine(*line);
    return kDone;
}
