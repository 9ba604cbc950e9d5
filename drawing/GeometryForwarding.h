#pragma once
// The drawing's Input > Line Geometry commands (ids 940 to 952) and Arc
// Geometry commands (7092 to 7107, 7167 and the Geometry bar's 7108) handed
// to a construction-geometry store: the drawing passes itself and the
// drawing window's pick tolerance where the command takes them. Templates
// over the store so the forwarding can be checked against a recording one.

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

enum ArcGeometryCommandId : int16_t {
    kArcCentreTangentId = 7092,
    kArcCentreRadiusId = 7093,
    kArcTangentTangentId = 7094,
    kArcThreePointsId = 7095,
    kArcCentreTwoPointsId = 7096,
    kArcEqualPartsId = 7097,
    kArcEqualChordsId = 7098,
    kArcInputAngleId = 7099,
    kArcInputChordId = 7100,
    kArcEqualAnglesId = 7101,
    kGeoActivateId = 7102,
    kGeoDeactivateId = 7103,
    kArcLimitId = 7104,
    kArcUnlimitId = 7105,
    kGeoViewXYId = 7106,
    kGeoViewBrDistId = 7107,
    kGeoViewBrButtonId = 7108,
    kGeoViewBrId = 7167,
};

inline double GeometryPickTolerance() {
    double value = 0.0;
    theOutputDevice().GetPickTolerance(value);
    return value;
}

// Runs the command with the id on the store; 0 for an id it does not know.
// Delete All answers 1.
template <class Store>
int16_t ForwardGeometryCommand(Store& store, GraphicContainer& drawing, int16_t id) {
    auto tolerance = [] { return GeometryPickTolerance(); };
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

// The same for the arc commands, the read-outs and Activate / Deactivate.
template <class Store>
int16_t ForwardArcGeometryCommand(Store& store, GraphicContainer& drawing, int16_t id) {
    switch (id) {
    case kArcCentreTangentId: return store.CircleByCentreTangent(drawing, GeometryPickTolerance());
    case kArcCentreRadiusId: return store.CircleByCentreRadius(drawing, GeometryPickTolerance());
    case kArcTangentTangentId: return store.CircleByTangentTangent(drawing, GeometryPickTolerance());
    case kArcThreePointsId: return store.CircleByThreePoints(drawing, GeometryPickTolerance());
    case kArcCentreTwoPointsId: return store.ArcByCentreTwoPoints(drawing, GeometryPickTolerance());
    case kArcEqualPartsId: return store.DivideCircleEqualParts(drawing, GeometryPickTolerance());
    case kArcEqualChordsId: return store.DivideCircleEqualChords(drawing, GeometryPickTolerance());
    case kArcInputAngleId: return store.DivideCircleByAngle(drawing, GeometryPickTolerance());
    case kArcInputChordId: return store.DivideCircleByChord(drawing, GeometryPickTolerance());
    case kArcEqualAnglesId: return store.DivideCircleEqualAngles(drawing, GeometryPickTolerance());
    case kGeoActivateId: store.Activate(); return kDone;
    case kGeoDeactivateId: store.Deactivate(); return kDone;
    case kArcLimitId: return store.LimitCircle(drawing, GeometryPickTolerance());
    case kArcUnlimitId: return store.UnlimitCircle(drawing, GeometryPickTolerance());
    case kGeoViewXYId: return store.ViewXY(GeometryPickTolerance());
    case kGeoViewBrDistId: return store.ViewBrDist(GeometryPickTolerance());
    case kGeoViewBrButtonId:
    case kGeoViewBrId: return store.ViewBr(GeometryPickTolerance());
    default: return kFailed;
    }
}

// Either form on the drawing's own geometry; Delete All (952) asks "Are
// You Sure !" first. 0 for an id of neither.
int16_t RunGeometryCommand(GraphicContainer& drawing, int16_t id);
