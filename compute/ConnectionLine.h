#pragma once
// A connection line: a route between two stations that carries coordinates
// along it, computed from the line that joins its ends when there is one,
// else as the closing line of the route.

#include <cstdint>
#include <string>
#include <string_view>

#include "compute/SurveyDefinition.h"
#include "model/JobGeneration.h"

class Station;

// The three kinds of connection line the definition dialog offers.
enum ConnectionLineType : uint8_t {
    kConnectionLineType = 0,       // "Connection Line"
    kIslandLotConnectionLine = 1,  // "Island Lot Connection Line"
    kBoundaryLineType = 2,         // "Boundary Line"
};

class ConnectionLine : public Loop {
    DECLARE_SERIAL(ConnectionLine)
public:
    ConnectionLine() = default;
    explicit ConnectionLine(std::string_view id) : Loop(id) {}

    // The route, the two end-station names, the line type and the note, by
    // the version of the file read.
    void Serialize(Archive& ar) override;

    // Files it among the job's connection lines; answers 1.
    int16_t AddToJob() override;
    // Deletes the line the computation stored between the ends (kind 10),
    // then takes the key out; answers 1.
    int16_t RemoveFromJob() override;
    // Stores the route and takes its first and last station as the ends
    // (both empty when the route has no station); answers 1.
    int16_t SetRoute(std::string_view route) override;
    int16_t GetKind() const override;
    void SetLineType(uint8_t type) override { m_lineType = type; }
    uint8_t GetLineType() const override { return m_lineType; }
    // From the job line joining the ends when there is a measured, PO,
    // direct or adopted one (only the unknown end is computed); otherwise
    // along the route, storing the closing line as kind 10. 0 when nothing
    // could be computed, among others when neither end has coordinates.
    int16_t Compute() override;
    // Carries and stores coordinates along the route only. 0 when the start
    // station has no coordinates or the route cannot be set.
    int16_t ComputeSilently() override;

    const std::string& GetFromName() const { return m_fromName; }
    const std::string& GetToName() const { return m_toName; }
    void SetFromStation(std::string_view name) { m_fromName.assign(name); }
    void SetToStation(std::string_view name) { m_toName.assign(name); }
    Station* GetFromStation() const;
    Station* GetToStation() const;
    // The connection line's plan-number (PA) text, the heading of its chain
    // in the report.
    const std::string& GetNote() const { return m_note; }
    void SetNote(std::string_view note) { m_note.assign(note); }

private:
    // "Coordinates for %s - %s are 0.0 0.0!!" with the two ends.
    void WarnEndsUnknown() const;

    Saved<std::string> m_fromName;
    Saved<std::string> m_toName;
    Saved<uint8_t> m_lineType = kConnectionLineType;
    Saved<std::string> m_note;
};
