#include "compute/ConnectionLine.h"

#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Workspace.h"
#include "platform/Archive.h"
#include "platform/Codes.h"

IMPLEMENT_SERIAL(ConnectionLine, Loop, 1)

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
    SplitRouteEnds(GetRouteText(), m_fromName, m_toName);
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
