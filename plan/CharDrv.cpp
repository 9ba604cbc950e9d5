/*
 * Holds one glyph as a run of points and turns it into polylines on the current output device. The
 * placement fields are shared state: SetOrigin and SetRotation must run for a string position
 * before AdvancePosition or Draw reads them, and the sine and cosine already carry the text size,
 * so no separate scaling follows. Serialize stores the points and the advance, not the placement.
 */
#include "plan/CharDrv.h"

#include <cmath>

#include "output/OutputDevice.h"
#include "platform/Archive.h"
#include "platform/Codes.h"

IMPLEMENT_SERIAL(CharDrv, CObject, 1)

namespace {
// Smallest stored point: a class back-reference tag and two doubles.
constexpr size_t kMinPointBytes = 2 + 8 + 8;
}  // namespace

CharDrv::~CharDrv() = default;

void CharDrv::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_points.size()));
        for (const auto& point : m_points) ar.WriteObject(point.get());
        ar << m_advance;
        return;
    }
    const uint32_t count = ar.ReadCount();
    // Dividing what is left by 18 bytes a point bounds the count before reserve allocates for it:
    // with 100 bytes left, a count of 6 is refused.
    if (count > ar.Remaining() / kMinPointBytes)
        throw ArchiveError(ArchiveError::Kind::EndOfFile,
                           "Unexpected end of file: glyph point count past the end");
    m_points.clear();
    m_points.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        // A point is owned by its glyph alone: a back-reference to one read
        // before fails as owned twice.
        std::unique_ptr<FontPoint> point = ar.ReadOwned<FontPoint>();
        if (!point)
            throw ArchiveError(ArchiveError::Kind::BadIndex, "Glyph point without an object");
        m_points.push_back(std::move(point));
    }
    ar >> m_advance;
}

int16_t CharDrv::SetOrigin(double x, double y) {
    m_originX = x;
    m_originY = y;
    return kDone;
}

int16_t CharDrv::SetRotation(double sizeSine, double sizeCosine) {
    m_sizeSine = sizeSine;
    m_sizeCosine = sizeCosine;
    return kDone;
}

// A size of 2 at 90 degrees gives sine 2 and cosine 0, so an advance of 10 moves y by 20.
void CharDrv::AdvancePosition(double& x, double& y) const {
    x = m_originX + m_advance * m_sizeCosine;
    y = m_originY + m_advance * m_sizeSine;
}

int16_t CharDrv::Draw() {
    OutputDevice& device = theOutputDevice();
    FontPointList stroke;
    bool collecting = false;
    for (const auto& point : m_points) {
        const bool start = point->StartsStroke();
        // The sign of x carries the stroke start, so it is taken off before placing: a stored (-3,
        // 2) opens a stroke at (3, 2).
        const double gx = start ? -point->GetX() : point->GetX();
        const double gy = point->GetY();
        const double x = m_originX + gx * m_sizeCosine - gy * m_sizeSine;
        const double y = m_originY + gx * m_sizeSine + gy * m_sizeCosine;
        if (start) {
            if (collecting) device.DrawPointList(stroke);
            stroke.clear();
            collecting = true;
            if (!device.AddPointHead(x, y, stroke)) return kFailed;
        } else {
            // A continuation before any stroke start has nothing to add to.
            if (!collecting) continue;
            // A refused continuation ends the glyph but still draws the points gathered so far and
            // answers kDone.
            if (!device.AddPointTail(x, y, stroke)) break;
        }
    }
    if (collecting) device.DrawPointList(stroke);
    return kDone;
}

void CharDrv::AddPoint(double x, double y) { m_points.push_back(std::make_unique<FontPoint>(x, y)); }

bool CharDrv::BeginsWithStrokeStart() const {
    return m_points.empty() || m_points.front()->StartsStroke();
}

bool CharDrv::HasFiniteValues() const {
    if (!std::isfinite(m_advance)) return false;
    for (const auto& point : m_points)
        if (!std::isfinite(point->GetX()) || !std::isfinite(point->GetY())) return false;
    return true;
}
