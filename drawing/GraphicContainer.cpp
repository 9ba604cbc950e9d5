#include "drawing/GraphicContainer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "compute/AngleMath.h"
#include "model/MapObj.h"
#include "model/Spatial.h"
#include "output/OutputDevice.h"
#include "plan/DrawStyle.h"
#include "platform/Format.h"

namespace {

// Line type of the leader arrow's temporary line: solid.
constexpr uint8_t kLeaderLineType = 50;
// End markers of the shaft, and none on the heads.
constexpr uint8_t kLeaderShaftMarker = 2;
constexpr uint8_t kNoEndMarker = 0;
// Head lines: 2 paper millimetres, 18 degrees off the shaft.
constexpr double kLeaderHeadMm = 2.0;
constexpr double kLeaderHeadTurn = std::numbers::pi / 10.0;
constexpr double kFullCircle = 2.0 * std::numbers::pi;

}  // namespace

int16_t GraphicContainer::RegisterInMapObj() {
    MapObj* store = theMapObj();
    if (!store) return 0;
    store->AddGraphicContainer(this);
    return 1;
}

void GraphicContainer::DrawLeaderArrow(double x1, double y1, double x2, double y2) {
    OutputDevice& device = theOutputDevice();
    DrawStyle style;
    style.SetStyle(kLeaderLineType, kDefaultFeatureColor, kDefaultFeatureWidth);
    device.SetLineEndMarkers(kLeaderShaftMarker, kLeaderShaftMarker);
    style.DrawLine(x1, y1, x2, y2);

    const double back = BearingRadians(x2, y2, x1, y1);
    const double length = kLeaderHeadMm * m_scale / 1000.0;
    double left = back - kLeaderHeadTurn;
    if (left < 0.0) left += kFullCircle;
    double right = back + kLeaderHeadTurn;
    if (right > kFullCircle) right -= kFullCircle;
    device.SetLineEndMarkers(kNoEndMarker, kNoEndMarker);
    for (double bearing : {left, right})
        style.DrawLine(x2, y2, x2 + length * std::sin(bearing), y2 + length * std::cos(bearing));
}

bool GraphicContainer::HoldsDeleted(const CObject* object) const {
    return std::any_of(m_deletedObjects.begin(), m_deletedObjects.end(),
                       [object](const auto& kept) { return kept.get() == object; });
}

int16_t GraphicContainer::RememberDeleted(CObject* object, int16_t kind) {
    if (!object || HoldsDeleted(object)) return 0;
    m_deletedObjects.emplace_back(object);
    m_deletedKinds.push_back(Format("%d", kind));
    return 1;
}
