/*
 * Stores a mean line in the job's archive and files it in or takes it out of the job store. The
 * link to the job line is not archived, so a mean line that has been read starts without one.
 */
#include "compute/MeanLine.h"

#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/RouteString.h"
#include "model/StringList.h"
#include "platform/Archive.h"
#include "platform/Codes.h"

IMPLEMENT_SERIAL(MeanLine, SurveyDefinition, 1)

void MeanLine::Serialize(Archive& ar) {
    SurveyDefinition::Serialize(ar);
    if (ar.IsStoring()) {
        // The reading half below must take the fields in this same order and width, or every later
        // value is misread.
        ar.WriteWord(static_cast<uint16_t>(m_index));
        ar.WriteByte(m_spare);
        ar.WriteByte(m_adopted);
        ar.WriteDouble(m_bearing);
        ar.WriteDouble(m_distance);
        ar.WriteString(m_firstRoute);
        ar.WriteString(m_secondRoute);
        return;
    }
    m_index = static_cast<int16_t>(ar.ReadWord());
    m_spare = ar.ReadByte();
    m_adopted = ar.ReadByte();
    m_bearing = ar.ReadDouble();
    m_distance = ar.ReadDouble();
    m_firstRoute = ar.ReadString();
    m_secondRoute = ar.ReadString();
    m_jobLine = nullptr;
}

int16_t MeanLine::AddToJob() {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    store->AddMeanLine(this);
    return kDone;
}

int16_t MeanLine::RemoveFromJob() {
    StringList stations;
    // Only the route's ends matter: 12,13,14 looks for the line between 12 and 14.
    if (RouteString(m_secondRoute).SplitToList(stations) && stations.GetHead()) {
        const ReducedLine* line =
            FindJobLineBetween(stations.GetHead()->text, stations.GetTail()->text);
        if (line && (line->GetKind() == kLineDirect || line->GetKind() == kLineAdopted))
            DeleteJobLine(*line);
    }
    // Dropped whether or not a line was deleted, so no pointer to a deleted line remains.
    m_jobLine = nullptr;
    if (MapObj* store = theMapObj()) store->RemoveMeanLineKey(this);
    LeaveRouteLists();
    return kDone;
}
