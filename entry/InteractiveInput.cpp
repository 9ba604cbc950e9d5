#include "entry/InteractiveInput.h"

int16_t InteractiveInput::GetKind() const { return kInputInteractive; }
