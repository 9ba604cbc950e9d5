#include "model/ReducedLine.h"

#include <memory>
#include <string>

#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/Workspace.h"

Station* ReducedLine::StationNamed(std::string_view name) {
    std::string trimmed(name);
    TrimBlanks(trimmed);
    MapObj* store = theMapObj();
    if (!store) return nullptr;
    if (Station* found = store->FindStation(trimmed)) return found;
    auto station = std::make_unique<Station>(trimmed);
    Station* raw = station.get();
    store->AddStation(station.release());
    return raw;
}

void ReducedLine::SetFromStation(std::string_view name) { m_from = StationNamed(name); }

void ReducedLine::SetToStation(std::string_view name) { m_to = StationNamed(name); }

int16_t ReducedLine::SetNumber(int32_t number) {
    if (number == 0) {
        JobInfo* job = theWorkspace().GetJobInfo();
        m_number = job ? job->NextLineNumber() : 0;
    } else {
        m_number = number;
    }
    return 0;
}
