#pragma once
// The sun observations at one station against one reference mark. The job
// store keys the records by station and mark joined with "_" (A12 and A13
// give A12_A13). The observation sets come with the solar subsystem.

#include <string>
#include <string_view>

#include "platform/Object.h"

class SolarInfo : public CObject {
public:
    SolarInfo() = default;
    SolarInfo(std::string_view station, std::string_view reference)
        : m_station(station), m_reference(reference) {}
    ~SolarInfo() override = default;
    SolarInfo(const SolarInfo&) = delete;
    SolarInfo& operator=(const SolarInfo&) = delete;

    const std::string& GetStation() const { return m_station; }
    const std::string& GetReference() const { return m_reference; }
    void SetStationAndReference(std::string_view station, std::string_view reference) {
        m_station.assign(station);
        m_reference.assign(reference);
    }

private:
    std::string m_station;
    std::string m_reference;
};
