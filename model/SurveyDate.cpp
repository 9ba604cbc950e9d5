/*
 * Stores a date as three 16-bit words and decides whether three numbers name a real day or no date
 * at all.
 */
#include "model/SurveyDate.h"

#include <chrono>

#include "platform/Archive.h"

IMPLEMENT_SERIAL(SurveyDate, CObject, 1)

void SurveyDate::Serialize(Archive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<uint16_t>(m_day));
        ar.WriteWord(static_cast<uint16_t>(m_month));
        ar.WriteWord(static_cast<uint16_t>(m_year));
        return;
    }
    m_day = static_cast<int16_t>(ar.ReadWord());
    m_month = static_cast<int16_t>(ar.ReadWord());
    m_year = static_cast<int16_t>(ar.ReadWord());
}

bool IsDateOrNone(int day, int month, int year) {
    if (day == 0 && month == 0 && year == 0) return true;
    // The ranges are checked before the conversion because chrono's month and day hold only small
    // unsigned numbers. 29/2/2023 passes here and fails ok() below, while 29/2/2024 passes both.
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1 || year > 9999) return false;
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    return date.ok();
}
