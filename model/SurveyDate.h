#pragma once
// One date of the job particulars. All three parts 0 (the default) means
// that no date was entered; a part that is 0 is shown empty.

#include <cstdint>

#include "platform/Object.h"

class SurveyDate : public CObject {
    DECLARE_SERIAL(SurveyDate)
public:
    SurveyDate() = default;
    SurveyDate(int16_t day, int16_t month, int16_t year)
        : m_day(day), m_month(month), m_year(year) {}
    SurveyDate(const SurveyDate&) = default;
    SurveyDate& operator=(const SurveyDate&) = default;

    // Stored inline in the job particulars' record: day, month, year words.
    void Serialize(Archive& ar) override;

    bool operator==(const SurveyDate& other) const {
        return m_day == other.m_day && m_month == other.m_month && m_year == other.m_year;
    }

    // The parts are read and written directly by the dialogs and reports.
    int16_t m_day = 0;
    int16_t m_month = 0;
    int16_t m_year = 0;
};

// True when day/month/year is a day of the calendar (a February 29 only in
// a leap year), or all three are 0: no date given. A part left 0 alone
// makes no date. The job particulars' dialog and the loaded submission
// files both hold dates to it.
bool IsDateOrNone(int day, int month, int year);
