#pragma once
// A traverse: a definition over a station route.

#include "compute/SurveyDefinition.h"

class Traverse : public Loop {
public:
    using Loop::Loop;
};
