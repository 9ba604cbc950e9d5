#include "compute/ConnectionLine.h"

#include "compute/RouteComputation.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Format.h"

IMPLEMENT_SERIAL(ConnectionLine, Loop, 1)

namespace {

// A station the job does not hold, or one whose coordinates were never set.
bool LacksCoordinates(const Station* station) {
    if (!station) return true;
    double easting = kUnsetCoordinate;
    double northing = kUnsetCoordinate;
    station->GetCoordinates(easting, northing);
    return easting == kUnsetCoordinate && northing == kUnsetCoordinate;
}

}  // namespace

void ConnectionLine::Serialize(Archive& ar) {
    Loop::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_fromName);
        ar.WriteString(m_toName);
        ar.WriteByte(m_lineType);
        ar.WriteString(m_note);
        return;
    }
    const uint8_t version = theWorkspace().GetVersionRead();
    m_fromName = ar.ReadString();
    m_toName = ar.ReadString();
    if (version >= 23) m_lineType = ar.ReadByte();
    // Older files keep the plan numbers of all connection lines in the job
    // store, which hands them over after the load.
    if (version >= 30) m_note = ar.ReadString();
}

int16_t ConnectionLine::AddToJob() {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    store->AddConnectionLine(this);
    return kDone;
}

int16_t ConnectionLine::RemoveFromJob() {
    const ReducedLine* line = FindJobLineBetween(m_fromName, m_toName);
    if (line && line->GetKind() == kLineConnection) DeleteJobLine(*line);
    if (MapObj* store = theMapObj()) store->RemoveConnectionLineKey(this);
    LeaveRouteLists();
    return kDone;
}

int16_t ConnectionLine::SetRoute(std::string_view route) {
    Loop::SetRoute(route);
    std::string from, to;
    SplitRouteEnds(GetRouteText(), from, to);
    m_fromName = from;
    m_toName = to;
    return kDone;
}

int16_t ConnectionLine::GetKind() const { return kKindConnectionLine; }

Station* ConnectionLine::GetFromStation() const {
    const MapObj* store = theMapObj();
    return store ? store->FindStationByName(m_fromName) : nullptr;
}

Station* ConnectionLine::GetToStation() const {
    const MapObj* store = theMapObj();
    return store ? store->FindStationByName(m_toName) : nullptr;
}

void ConnectionLine::WarnEndsUnknown() const {
    theOutputDevice().ShowMessageCaption(
        Format("Coordinates for %s - %s are 0.0 0.0!!", m_fromName.c_str(), m_toName.c_str()),
        "Warning");
}

int16_t ConnectionLine::Compute() {
    if (GetRouteText().empty()) return kFailed;
    RouteComputation route(kRouteConnectionLine);
    if (ReducedLine* line = FindJobLineBetween(m_fromName, m_toName)) {
        const uint8_t kind = line->GetKind();
        if (kind == kLineObserved || kind == kLinePO || kind == kLineDirectComputed ||
            kind == kLineAdopted)
            return route.ComputeLineCoordinates(*line);
    }
    // Carried without a known end, the stations would be placed from the
    // origin and marked computed.
    if (LacksCoordinates(GetFromStation()) && LacksCoordinates(GetToStation())) {
        WarnEndsUnknown();
        return kFailed;
    }
    if (!route.SetRoute(GetRouteText())) return kFailed;
    route.ComputeClosingLine();
    route.TraverseCoordinates();
    route.StoreCoordinates();
    route.SaveClosingLine();
    return kDone;
}

int16_t ConnectionLine::ComputeSilently() {
    if (GetRouteText().empty()) return kFailed;
    // Without a closing line nothing carries a known end back to the start:
    // the route would be carried from the origin.
    if (LacksCoordinates(GetFromStation())) {
        WarnEndsUnknown();
        return kFailed;
    }
    RouteComputation route(kRouteConnectionLine);
    if (!route.SetRoute(GetRouteText())) return kFailed;
    route.TraverseCoordinates();
    route.StoreCoordinates();
    return kDone;
}
