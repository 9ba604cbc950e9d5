#include "compute/DirectLine.h"

#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "platform/Archive.h"
#include "platform/Codes.h"

IMPLEMENT_SERIAL(DirectLine, Loop, 1)

void DirectLine::Serialize(Archive& ar) {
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
    SplitRouteEnds(GetRouteText(), m_fromName, m_toName);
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
