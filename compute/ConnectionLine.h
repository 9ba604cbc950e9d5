#pragma once
// A connection line: a definition over a station route.

#include "compute/SurveyDefinition.h"

class ConnectionLine : public Loop {
public:
    using Loop::Loop;
};
