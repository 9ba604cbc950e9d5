#pragma once
// The drawing window's factory of drawings: the window kind chooses the
// drawing's class.

#include <cstdint>
#include <string_view>

class GraphicContainer;

// Drawing-window kinds that make a drawing.
enum DrawingWindowKind : int16_t {
    kDrawingWindowSketch = 31,       // PreCompGraphic
    kDrawingWindowComputation = 32,  // CadCompGraphic
    kDrawingWindowPlan = 41,         // PreCompPlan
    kDrawingWindowPlan46 = 46,       // PreCompPlan
};

// A new drawing of the kind's class with the name, numbered from the job's
// graphic counter and entered in the job store, which owns it. Any other
// kind shows "Graphic Container Not Specified !" and makes nothing (null).
GraphicContainer* CreateGraphicContainer(std::string_view name, int16_t kind);
