/*
 * Gives survey definitions their stored id and, for those with a route, the route text and the
 * operations on it. The base versions of most virtual operations only answer failure or a neutral
 * value, so a derived kind supplies the real work. Helpers reach the current job store for lines
 * and route lists and do nothing without one. Route helpers turn the text into a station list
 * first and then work on neighbouring stations.
 */
#include "compute/SurveyDefinition.h"

#include "compute/RouteComputation.h"
#include "model/JobGeneration.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/RouteString.h"
#include "model/Station.h"
#include "model/StringList.h"
#include "platform/Archive.h"
#include "platform/Codes.h"

IMPLEMENT_SERIAL(SurveyDefinition, CObject, 1)
IMPLEMENT_SERIAL(Loop, SurveyDefinition, 1)

// --- SurveyDefinition ----------------------------------------------------------

void SurveyDefinition::Serialize(Archive& ar) {
    // Reading must follow the order of writing: the base part, then the id, and in a Loop the
    // route after both.
    CObject::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteString(m_id);
    else
        m_id = ar.ReadString();
}

int16_t SurveyDefinition::AddToJob() { return kFailed; }

void SurveyDefinition::GetIdChars(std::string& out) const { out = m_id; }

int16_t SurveyDefinition::RemoveFromJob() { return kFailed; }

int16_t SurveyDefinition::ReservedOperation() { return kFailed; }

ReducedLine* SurveyDefinition::FindJobLineBetween(std::string_view a, std::string_view b) {
    MapObj* store = theMapObj();
    if (!store) return nullptr;
    // Only a hit in the order b to a sets the reversed mark; a line found as a to b is returned as
    // it is.
    if (ReducedLine* line = store->FindLine(a, b)) return line;
    ReducedLine* line = store->FindLine(b, a);
    if (line) line->SetReversed(1);
    return line;
}

void SurveyDefinition::DeleteJobLine(const ReducedLine& line) {
    MapObj* store = theMapObj();
    if (!store) return;
    const Station* from = line.GetFromStation();
    const Station* to = line.GetToStation();
    // The names are taken from the line's own ends, so a line that was found reversed is still
    // deleted under its stored order. A missing end is passed as an empty name.
    store->DeleteLineBetween(from ? std::string_view(from->GetName()) : std::string_view(),
                             to ? std::string_view(to->GetName()) : std::string_view());
}

void SurveyDefinition::LeaveRouteLists() const {
    if (MapObj* store = theMapObj()) store->RemoveFromRouteLists(this);
}

void SurveyDefinition::SkipOldResults(Archive& ar) {
    // The values are read only to move the archive past them; the order, double before long, is
    // that of the file.
    ar.ReadDouble();
    ar.ReadLong();
}

// --- Loop ----------------------------------------------------------------------

void Loop::Serialize(Archive& ar) {
    SurveyDefinition::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteString(m_route);
    else
        m_route = ar.ReadString();
    JobGeneration::Bump();
}

int16_t Loop::SetRoute(std::string_view route) {
    m_route.assign(route);
    // Bumped on every call, even when the new route equals the old one.
    JobGeneration::Bump();
    return kDone;
}

int16_t Loop::GetRoute(std::string& out) const {
    out = m_route;
    return kDone;
}

int16_t Loop::GetRouteChars(std::string& out) const {
    out = m_route;
    return kDone;
}

int16_t Loop::Compute() { return kFailed; }

int16_t Loop::GetKind() const { return kNoDefinitionKind; }

void Loop::WriteLotSheet() {}

void Loop::SetLineType(uint8_t) {}

uint8_t Loop::GetLineType() const { return 0; }

int32_t Loop::GetPrecisionRatio() const { return -1; }

int16_t Loop::ComputeSilently() { return kFailed; }

int16_t Loop::ComputeIslandArea() { return kFailed; }

bool Loop::SplitRouteEnds(const std::string& route, std::string& first, std::string& last) {
    // A route without stations leaves its error text on the output device.
    RouteComputation ends(kRouteParseOnly);
    if (!ends.SetRouteEnds(route)) {
        first.clear();
        last.clear();
        return false;
    }
    first = ends.GetStartStation();
    last = ends.GetEndStation();
    return true;
}

int16_t Loop::SearchDirectLines() {
    StringList stations;
    if (!RouteString(m_route).SplitToList(stations)) return kFailed;
    return SearchDirectLinesBetween(stations);
}

int16_t Loop::SearchDirectLinesBetween(const StringList& stations) {
    // An empty list fails, but a single station forms no pair and counts as done.
    if (!stations.GetHead()) return kFailed;
    // Names are held whole, whatever their length.
    for (const StringList::Node* node = stations.GetHead(); node && node->next;
         node = node->next.get()) {
        // Stations A, B, C give the pairs A-B and B-C; C is joined to A only if the route names A
        // again at its end. The first refused pair stops the walk, and nothing here undoes the
        // pairs before it.
        if (!RouteComputation::AutoSearchDirectLine(node->text, node->next->text))
            return kFailed;
    }
    return kDone;
}

bool Loop::SplitUnmarked(const std::string& route, StringList& stations) {
    // Emptied first, so a route that cannot be split does not leave the caller's earlier stations
    // in the list.
    stations.RemoveAll();
    StringList all;
    if (!RouteString(route).SplitToList(all) || !all.GetHead()) return false;
    std::string perimeter;
    // CollapsePairs works on text, so the split stations are joined, collapsed and split once
    // more.
    all.Join(perimeter);
    RouteString().CollapsePairs(perimeter);
    return RouteString(perimeter).SplitToList(stations) && stations.GetHead();
}
