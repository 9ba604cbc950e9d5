/*
 * Writes and reads an observation time as three values in one fixed order.
 */
#include "solar/SurveyTime.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(SurveyTime, CObject, 1)

void SurveyTime::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_hours << m_minutes << m_seconds;
    } else {
        ar >> m_hours >> m_minutes >> m_seconds;
    }
}
