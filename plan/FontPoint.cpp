/*
 * Stores and loads a stroke point as x, then y.
 */
#include "plan/FontPoint.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(FontPoint, CObject, 1)

void FontPoint::Serialize(Archive& ar) {
    if (ar.IsStoring())
        ar << m_x << m_y;
    else
        ar >> m_x >> m_y;
}
