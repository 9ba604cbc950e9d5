/*
 * Holds the job's lines as a graph, with a neighbour list for each station number. Build walks the
 * store's lines and enters both directions of those that pass the filter and the mark test, and
 * Intern hands out the numbers. Every build or shared access first compares the store serial, so
 * numbers from an earlier job are not carried over.
 */
#include "compute/LineNetwork.h"

#include "model/MapObj.h"
#include "model/Marker.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"

namespace {

bool HasTTMark(const Station& station) {
    const Marker* marker = station.GetMarker();
    return marker && marker->GetCode() == kMarkTT;
}

}  // namespace

void LineNetwork::Build(int16_t filter) {
    FollowCurrentStore();
    if (m_built) return;
    // Set before the store is checked: without a job the network counts as built and empty, until
    // a reset or a new store serial.
    m_built = true;
    MapObj* store = theMapObj();
    if (!store) return;
    const bool ignoreTT = theWorkspace().GetIgnoreTTMark() != 0;
    for (const auto& [key, line] : store->GetLines()) {
        if (filter != kLineFilterAll && line->GetKind() != filter) continue;
        const Station* from = line->GetFromStation();
        const Station* to = line->GetToStation();
        if (!from || !to) continue;
        if (!ignoreTT && (HasTTMark(*from) || HasTTMark(*to))) continue;
        const int32_t a = Intern(from->GetName());
        const int32_t b = Intern(to->GetName());
        m_neighbours[static_cast<size_t>(a)].push_back(b);
        m_neighbours[static_cast<size_t>(b)].push_back(a);
    }
}

void LineNetwork::Reset() {
    m_ids.clear();
    m_names.clear();
    m_neighbours.clear();
    m_built = false;
}

int32_t LineNetwork::FindStation(std::string_view name) const {
    const auto it = m_ids.find(name);
    return it == m_ids.end() ? kNoStation : it->second;
}

void LineNetwork::FollowCurrentStore() {
    const uint64_t serial = GetMapObjSerial();
    if (serial == m_storeSerial) return;
    Reset();
    m_storeSerial = serial;
}

int32_t LineNetwork::Intern(const std::string& name) {
    // A new name gets the current count as its number, 0 for the first, so m_names and
    // m_neighbours must grow together to stay indexed by it.
    const auto [it, inserted] = m_ids.try_emplace(name, static_cast<int32_t>(m_names.size()));
    if (inserted) {
        m_names.push_back(name);
        m_neighbours.emplace_back();
    }
    return it->second;
}

LineNetwork& TheLineNetwork() {
    static LineNetwork network;
    network.FollowCurrentStore();
    return network;
}
