#pragma once
// The drawing's Input > Line Geometry commands (ids 940 to 952) handed to a
// construction-geometry store: the drawing passes itself and the drawing
// window's pick tolerance where the command takes them. A template over the
// store so the forwarding can be checked against a recording one.

#include <cstdint>

#include "output/OutputDevice.h"
#include "platform/Codes.h"

class GraphicContainer;

enum GeometryCommandId : int16_t {
    kGeoBearingAtPointId = 940,
    kGeoSnapTwoPointsId = 941,
    kGeoTwoIntersectsId = 942,
    kGeoFixOnLineId = 943,
    kGeoParallelLineId = 944,
    kGeoOffsetIntersectId = 945,
    kGeoCornerSetBackId = 946,
    kGeoEqualPartsId = 947,
    kGeoLimitLineId = 948,
    kGeoUnlimitLineId = 949,
    kGeoIntersectDeleteId = 950,
    kGeoDeleteLineId = 951,
    kGeoDeleteAllLinesId = 952,
};

// Runs the command with the id on the store; 0 for an id it does not know.
// Delete All answers 1.
template <class Store>
int16_t ForwardGeometryCommand(Store& store, GraphicContainer& drawing, int16_t id) {
    auto tolerance = [] {
        double value = 0.0;
        theOutputDevice().GetPickTolerance(value);
        return value;
    };
    switch (id) {
    case kGeoBearingAtPointId: return store.BearingAtPoint(drawing, tolerance());
    case kGeoSnapTwoPointsId: return store.SnapTwoPoints(drawing);
    case kGeoTwoIntersectsId: return store.TwoIntersects(drawing, tolerance());
    case kGeoFixOnLineId: return store.FixOnLine(drawing);
    case kGeoParallelLineId: return store.ParallelLine(drawing, tolerance());
    case kGeoOffsetIntersectId: return store.OffsetIntersect(drawing, tolerance());
    case kGeoCornerSetBackId: return store.CornerSetBack(drawing, tolerance());
    case kGeoEqualPartsId: return store.EqualParts(drawing, tolerance());
    case kGeoLimitLineId: return store.LimitLine(drawing, tolerance());
    case kGeoUnlimitLineId: return store.UnlimitLine(drawing, tolerance());
    case kGeoIntersectDeleteId: return store.IntersectDelete();
    case kGeoDeleteLineId: return store.DeleteElement(tolerance());
    case kGeoDeleteAllLinesId: store.DeleteAll(); return kDone;
    default: return kFailed;
    }
}
