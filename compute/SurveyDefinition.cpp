#include "compute/SurveyDefinition.h"

void SurveyDefinition::GetIdText(std::string& out) const { out = m_id; }

int16_t SurveyDefinition::RemoveFromJob() { return 0; }
