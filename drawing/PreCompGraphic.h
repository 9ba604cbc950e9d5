#pragma once
// The sketch of a job before computation; the DXF reader makes one per
// layer it reads.

#include "drawing/GraphicContainer.h"

class PreCompGraphic : public GraphicContainer {
public:
    using GraphicContainer::GraphicContainer;
};
