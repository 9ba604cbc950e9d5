#include "compute/Traverse.h"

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
