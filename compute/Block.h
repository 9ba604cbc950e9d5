#pragma once
// A block: a definition over the perimeter route of its lots.

#include "compute/SurveyDefinition.h"

class Block : public Loop {
public:
    using Loop::Loop;
};
