#pragma once
// The active drawing window as the core sees it: the drawing it shows. The
// drawing window implements it; tests fake it. The workspace keeps the
// active one, or none while no drawing window is open.

#include <cstdint>

class GraphicContainer;

class ActiveDrawingView {
public:
    virtual ~ActiveDrawingView() = default;
    // The drawing (graphic container) the view shows.
    virtual GraphicContainer* GetGraphicContainer() const = 0;
    // That drawing's plan scale: 1000 means 1:1000.
    virtual int16_t GetPlanScale() const = 0;
};

// Plan scale of a new drawing, used where no drawing window is open.
constexpr int16_t kDefaultPlanScale = 1000;
