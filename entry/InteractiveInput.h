#pragma once
// The interactive input source: points and values picked in the active
// drawing window. The program's normal current source; the picking
// operations come with the drawing window.

#include "entry/InputProcessor.h"

class InteractiveInput : public InputProcessor {
public:
    int16_t GetKind() const override;
};
