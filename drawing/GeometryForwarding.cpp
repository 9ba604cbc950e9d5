/*
 * Hands the drawing's geometry commands to its construction-geometry store. The member functions
 * each pass one fixed id to ForwardGeometryCommand, which picks the store's method and fetches the
 * pick tolerance where that method takes one. RunGeometryCommand does the same for an id known
 * only at run time and chooses between the line and the arc commands.
 */
#include "drawing/GeometryForwarding.h"

#include "drawing/GeometryObj.h"
#include "drawing/GraphicContainer.h"
#include "drawing/PointLineCommands.h"

int16_t GraphicContainer::GeoBearingAtPoint() {
    return ForwardGeometryCommand(m_geometry, *this, kGeoBearingAtPointId);
}

int16_t GraphicContainer::GeoSnapTwoPoints() {
    return ForwardGeometryCommand(m_geometry, *this, kGeoSnapTwoPointsId);
}

int16_t GraphicContainer::GeoTwoIntersects() {
    return ForwardGeometryCommand(m_geometry, *this, kGeoTwoIntersectsId);
}

int16_t GraphicContainer::GeoFixOnLine() {
    return ForwardGeometryCommand(m_geometry, *this, kGeoFixOnLineId);
}

int16_t GraphicContainer::GeoParallelLine() {
    return ForwardGeometryCommand(m_geometry, *this, kGeoParallelLineId);
}

int16_t GraphicContainer::GeoOffsetIntersect() {
    return ForwardGeometryCommand(m_geometry, *this, kGeoOffsetIntersectId);
}

int16_t GraphicContainer::GeoCornerSetBack() {
    return ForwardGeometryCommand(m_geometry, *this, kGeoCornerSetBackId);
}

int16_t GraphicContainer::GeoEqualParts() {
    return ForwardGeometryCommand(m_geometry, *this, kGeoEqualPartsId);
}

int16_t GraphicContainer::GeoLimitLine() {
    return ForwardGeometryCommand(m_geometry, *this, kGeoLimitLineId);
}

int16_t GraphicContainer::GeoUnlimitLine() {
    return ForwardGeometryCommand(m_geometry, *this, kGeoUnlimitLineId);
}

int16_t GraphicContainer::GeoDeleteLine() {
    return ForwardGeometryCommand(m_geometry, *this, kGeoDeleteLineId);
}

int16_t GraphicContainer::GeoDeleteAllLines() {
    return ForwardGeometryCommand(m_geometry, *this, kGeoDeleteAllLinesId);
}

int16_t RunGeometryCommand(GraphicContainer& drawing, int16_t id) {
    // This test must come before the range test, which includes 952 and would empty the store
    // without asking. So 951 goes to the line commands and 952 to DeleteAllWorkLines.
    if (id == kGeoDeleteAllLinesId) return DeleteAllWorkLines(drawing);
    if (id >= kGeoBearingAtPointId && id <= kGeoDeleteAllLinesId)
        return ForwardGeometryCommand(drawing.GetGeometry(), drawing, id);
    // Any id outside 940 to 952 lands here: 7104 limits a circle, while 953 matches no case and
    // answers kFailed.
    return ForwardArcGeometryCommand(drawing.GetGeometry(), drawing, id);
}
