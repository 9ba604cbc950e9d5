#include "drawing/GraphicContainer.h"

#include "model/MapObj.h"

int16_t GraphicContainer::RegisterInMapObj() {
    MapObj* store = theMapObj();
    if (!store) return 0;
    store->AddGraphicContainer(this);
    return 1;
}
