#include "drawing/SheetLibrary.h"

#include "model/MapObj.h"

int16_t SheetLibrary::RegisterInMapObj() {
    MapObj* store = theMapObj();
    if (!store) return 0;
    store->AddSheetLibrary(this);
    return 1;
}
