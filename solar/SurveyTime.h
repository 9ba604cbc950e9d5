#pragma once
// One pointing time of a solar observation, local time (8 hours ahead of
// universal time). No input sets the seconds; they are kept for the archive.

#include <cstdint>

#include "platform/Object.h"

class SurveyTime : public CObject {
    DECLARE_SERIAL(SurveyTime)
public:
    SurveyTime() = default;
    SurveyTime(int32_t hours, int32_t minutes, int32_t seconds = 0)
        : m_hours(hours), m_minutes(minutes), m_seconds(seconds) {}
    SurveyTime(const SurveyTime&) = default;
    SurveyTime& operator=(const SurveyTime&) = default;

    // Stored inline in a set: hours, minutes, seconds as 32-bit values.
    void Serialize(Archive& ar) override;

    bool operator==(const SurveyTime& other) const {
        return m_hours == other.m_hours && m_minutes == other.m_minutes &&
               m_seconds == other.m_seconds;
    }

    int32_t m_hours = 0;
    int32_t m_minutes = 0;
    int32_t m_seconds = 0;
};
