#pragma once
// The drawing kinds live with their base.

#include "drawing/GraphicContainer.h"
