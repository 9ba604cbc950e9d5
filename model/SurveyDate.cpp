#include "model/SurveyDate.h"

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
