/*
 * Saves and loads a rectangle's two corners, reading them in the order written.
 */
#include "drawing/MapRegion.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(MapRegion, CObject, 1)

void MapRegion::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_x1 << m_y1 << m_x2 << m_y2;
    } else {
        ar >> m_x1 >> m_y1 >> m_x2 >> m_y2;
    }
}
