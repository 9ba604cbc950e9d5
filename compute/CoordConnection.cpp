#include "compute/CoordConnection.h"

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
