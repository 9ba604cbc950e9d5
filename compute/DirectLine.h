#pragma once
// A direct line: a line between two stations that were not observed against
// each other, computed as the closing line of a route of observed lines
// between them. The end stations are the route's first and last station;
// the job store also files the line under their names.

#include <cstdint>
#include <string>
#include <string_view>

#include "compute/SurveyDefinition.h"
#include "model/JobGeneration.h"

class Station;

class DirectLine : public Loop {
    DECLARE_SERIAL(DirectLine)
public:
    DirectLine() = default;
    explicit DirectLine(std::string_view id) : Loop(id) {}

    // The route, the two end-station names and the reference name.
    void Serialize(Archive& ar) override;

    // Files it among the job's direct lines and under its ends; answers 1.
    int16_t AddToJob() override;
    // Deletes the line the computation stored between the ends (kind 7; a
    // measured line stays), then takes the definition's keys out; answers 1.
    int16_t RemoveFromJob() override;
    // Stores the route and takes its first and last station as the ends
    // (both empty when the route has no station); answers 1.
    int16_t SetRoute(std::string_view route) override;
    int16_t GetKind() const override;
    // Computes the closing line of the route, stores it as the job line of
    // kind 7 between the ends and writes the report. 0 only when the route
    // cannot be set; a line the engine refuses to store over still answers
    // 1.
    int16_t Compute() override;
    // The closing line's packed bearing and distance; the line is stored as
    // by Compute, without a report. Leaves the workspace's computation mode
    // at 2. 0 when the route cannot be set or skipped a missing line (the
    // outs then untouched, nothing stored).
    int16_t ComputeBearingDistance(double& bearing, double& distance);
    // Deletes the line a computation stored between the ends (kind 7); any
    // other line stays, and so does the definition. Answers 1.
    int16_t CheckObservedLine();

    // Deletes the lots the line holds that are not lots of the job, before
    // the store deletes a base-comparison route. A direct line holds none.
    virtual void DeleteUnstoredLots() {}

    // Names of the end stations.
    const std::string& GetFromName() const { return m_fromName; }
    const std::string& GetToName() const { return m_toName; }
    // The closing line's ends in the direction of its computed bearing:
    // it runs from the route's last station back to its first, so a
    // surveyor reads the bearing from the first name shown to the second.
    std::string ClosingLineEnds(const char* separator) const {
        return m_toName.Get() + separator + m_fromName.Get();
    }
    void SetFromStation(std::string_view name) { m_fromName.assign(name); }
    void SetToStation(std::string_view name) { m_toName.assign(name); }
    // The job's stations of those names; null when the job has none.
    Station* GetFromStation() const;
    Station* GetToStation() const;
    // The reference record given to the line the computation stores. An
    // empty name changes nothing.
    const std::string& GetReferenceName() const { return m_referenceName; }
    void SetReferenceName(std::string_view name) {
        if (!name.empty()) m_referenceName.assign(name);
    }

private:
    Saved<std::string> m_fromName;
    Saved<std::string> m_toName;
    Saved<std::string> m_referenceName;
};
