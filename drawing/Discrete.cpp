#include "drawing/Discrete.h"

#include <algorithm>

#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "output/OutputDevice.h"
#include "plan/DrawStyle.h"
#include "platform/Codes.h"
#include "model/Workspace.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(Discrete, Spatial, 1)

namespace {
// Files before this version hold no anchor code.
constexpr uint8_t kAnchorVersion = 11;
// Boundary-mark codes of one region's version-28 files sit 40 too low.
constexpr uint8_t kRaisedMarkVersion = 28;
constexpr int16_t kRaisedMarkRegion = 21;
constexpr uint8_t kRaisedMarkFrom = 40;
}  // namespace

Discrete::Discrete() {
    SetTypeCode(kEmptyPointType);
    SetColor(kPointColor);
}

Discrete::Discrete(Location* location, int anchor) : m_anchor(static_cast<uint8_t>(anchor)) {
    SetColor(kPointColor);
    TakeLocation(location);
}

Discrete::Discrete(double x, double y) {
    SetColor(kPointColor);
    TakeLocation(new Location(x, y));
}

Discrete::~Discrete() {
    Location* location = m_location;
    m_location = nullptr;
    if (!location) return;
    if (location->IsStationHeld()) {
        if (m_linked && location->GetPointFeature() == this) location->SetPointFeature(nullptr);
        return;
    }
    location->SetPointFeature(nullptr);
    delete location;
}

void Discrete::TakeLocation(Location* location) {
    m_location = location;
    m_linked = false;
    if (!location) return;
    // A station-held location shown by several points links to the last.
    if (auto* previous = dynamic_cast<Discrete*>(location->GetPointFeature());
        previous && previous != this)
        previous->m_linked = false;
    location->SetPointFeature(this);
    m_linked = true;
}

void Discrete::Serialize(Archive& ar) {
    Spatial::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_lines.size()));
        for (const Linear* line : m_lines) ar.WriteObject(line);
        ar.WriteObject(m_location);
        ar.WriteByte(m_anchor);
        return;
    }
    const Workspace& ws = theWorkspace();
    m_lines.clear();
    for (uint32_t n = ar.ReadCount(); n > 0; --n)
        if (Linear* line = ar.ReadRef<Linear>()) AttachLine(line);
    Location* location = ar.ReadRef<Location>();
    // A point owns its location unless a station holds it; a second point
    // claiming an owned one is a damaged file, refused by the archive.
    if (location && !location->IsStationHeld()) ar.Adopt(location).release();
    TakeLocation(location);
    m_anchor = ws.GetVersionRead() >= kAnchorVersion ? ar.ReadByte() : kAnchorNone;
    if (ws.GetVersionRead() == kRaisedMarkVersion && ws.GetRegionMode() == kRaisedMarkRegion &&
        GetTypeCode() >= kRaisedMarkFrom)
        SetTypeCode(static_cast<uint8_t>(GetTypeCode() + kRaisedMarkFrom));
}

int16_t Discrete::AttachLine(Linear* line) {
    if (line && std::find(m_lines.begin(), m_lines.end(), line) == m_lines.end())
        m_lines.push_back(line);
    return 1;
}

int16_t Discrete::DetachLine(Linear* line) {
    auto found = std::find(m_lines.begin(), m_lines.end(), line);
    if (found == m_lines.end()) return 0;
    m_lines.erase(found);
    return 1;
}

void Discrete::DrawPoint() { Draw(); }

void Discrete::ErasePoint() { Erase(); }

int16_t Discrete::GetLocation(double& x, double& y) const {
    x = 0.0;
    y = 0.0;
    if (!m_location) return kFailed;
    m_location->GetXY(x, y);
    return kDone;
}

void Discrete::SetLocation(double x, double y) {
    if (m_location) {
        m_location->SetXY(x, y);
        return;
    }
    TakeLocation(new Location(x, y));
}

int16_t Discrete::OffsetBy(double dx, double dy) {
    double x = 0.0;
    double y = 0.0;
    GetLocation(x, y);
    MoveTo(x - dx, y - dy);
    return kDone;
}

Location* Discrete::GetLinkedLocation() {
    if (m_location) TakeLocation(m_location);
    return m_location;
}

namespace {
void DrawMarker(const Discrete& point, int16_t mode) {
    double x = 0.0;
    double y = 0.0;
    point.GetLocation(x, y);
    OutputDevice& device = theOutputDevice();
    device.SetRasterMode(mode);
    MarkerStyle style;
    style.SetStyle(point.GetTypeCode(), point.GetColor(), point.GetWidth());
    style.DrawPoint(x, y);
}
}  // namespace

void Discrete::Draw() {
    if (!m_location) return;
    DrawMarker(*this, kRasterDraw);
}

int16_t Discrete::Erase() {
    if (!m_location) return kFailed;
    DrawMarker(*this, kRasterErase);
    theOutputDevice().SetRasterMode(kRasterDraw);
    return kDone;
}

int16_t Discrete::EraseAndRemove() {
    Erase();
    DetachAllLines();
    GraphicContainer* container = nullptr;
    if (GetCurrentContainer(container)) container->RememberDeleted(this, kDeletedPointKind);
    return kDone;
}

int16_t Discrete::DetachAllLines() {
    // A line of two vertices deletes itself and detaches from this point
    // on the way: walk a copy.
    const std::vector<Linear*> lines = m_lines;
    for (Linear* line : lines) line->RemoveVertex(m_location);
    m_lines.clear();
    return kDone;
}

Linear* Discrete::NearestAttachedLine(const Linear* excluded, double x, double y) {
    constexpr double kSearchLimit = 10000.0;
    double limit = kSearchLimit;
    Linear* best = nullptr;
    double bestDistance = kSearchLimit;
    for (Linear* line : m_lines) {
        if (line == excluded) continue;
        if (line->FindSegmentWithin(x, y, limit) != 0) continue;
        if (!best || limit < bestDistance) {
            best = line;
            bestDistance = limit;
        }
    }
    return best;
}

void Discrete::ForgetLocation(const Location* location) {
    if (location != m_location) return;
    m_location = nullptr;
    m_linked = false;
}
