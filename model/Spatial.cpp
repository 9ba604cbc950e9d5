/*
 * Stores the values shared by the features built on this class and supplies neutral answers for
 * the operations a feature does not override.
 */
#include "model/Spatial.h"

#include "model/Workspace.h"
#include "platform/Archive.h"
#include "platform/Codes.h"

IMPLEMENT_SERIAL(Spatial, CObject, 1)

namespace {
// Files before this version hold no pen width.
constexpr uint8_t kFeatureWidthVersion = 6;
}  // namespace

void Spatial::Serialize(Archive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteByte(m_typeCode);
        ar.WriteByte(m_color);
        ar.WriteWord(static_cast<uint16_t>(m_width));
        return;
    }
    m_typeCode = ar.ReadByte();
    m_color = ar.ReadByte();
    // A file of version 5 goes straight from the colour to the next item. Reading a width there
    // would take two bytes of that item and shift all later reads.
    if (theWorkspace().GetVersionRead() >= kFeatureWidthVersion) {
        m_width = static_cast<int16_t>(ar.ReadWord());
    } else {
        m_width = kDefaultFeatureWidth;
    }
}

int16_t Spatial::HitTest(double, double, Location*&, Location*&, double) const { return kNoHit; }
void Spatial::Draw() {}
void Spatial::DrawClipped(const ClipRect&) {}
void Spatial::ReservedHook() {}
int16_t Spatial::IsInBoundingBox(double, double) const { return 1; }
int16_t Spatial::GetEndPoints(Location*&, Location*&) const { return kFailed; }
void Spatial::ReservedHookA(int32_t) {}
void Spatial::ReservedHookB(int32_t) {}

// `out` is assigned on both paths, so a failure leaves no old pointer with the caller.
int16_t Spatial::GetCurrentContainer(GraphicContainer*& out) {
    const ActiveDrawingView* view = theWorkspace().GetActiveCadView();
    out = view ? view->GetGraphicContainer() : nullptr;
    return out ? kDone : kFailed;
}
