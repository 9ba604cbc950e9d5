#pragma once
// A direct line: a definition over a route between two end stations, whose
// names also key it in the job store's index of direct lines by their ends.

#include <string>
#include <string_view>

#include "compute/SurveyDefinition.h"

class DirectLine : public Loop {
public:
    using Loop::Loop;

    // Names of the two end stations.
    const std::string& GetFromName() const { return m_fromName; }
    const std::string& GetToName() const { return m_toName; }
    void SetFromStation(std::string_view name) { m_fromName.assign(name); }
    void SetToStation(std::string_view name) { m_toName.assign(name); }

    // Deletes the lots the line holds that are not lots of the current job,
    // before the store deletes a base-comparison route. It holds none yet.
    virtual void DeleteUnstoredLots() {}

private:
    std::string m_fromName;
    std::string m_toName;
};
