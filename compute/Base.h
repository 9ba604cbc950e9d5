#pragma once
// A base comparison. The job store keeps the bases in a list.

#include "compute/SurveyDefinition.h"

class Base : public SurveyDefinition {
public:
    using SurveyDefinition::SurveyDefinition;
};
