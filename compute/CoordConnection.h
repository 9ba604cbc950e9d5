#pragma once
// A coordinate connection: a definition over a station route.

#include "compute/SurveyDefinition.h"

class CoordConnection : public Loop {
public:
    using Loop::Loop;
};
