// Turning and scaling the PO lines of a base route onto the new base.

#include "compute/RouteComputation.h"
#include "model/Angle.h"
#include "model/Length.h"
#include "model/ReducedLine.h"
#include "platform/Codes.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr uint8_t kAdjustedFlag = 1;
}  // namespace

int16_t RouteComputation::AdjustPOLines(double rotation, double newLength) {
    // The closing line of a route with a gap runs across the gap: turning
    // the plan onto it would spoil every PO line.
    if (HasSkippedPair()) return kFailed;
    double base = 1.0;
    if (m_header && m_header->m_spareLeg) base = m_header->m_spareLeg->m_distance;
    // A base of no length gives no scale; the lines keep what they hold.
    if (base == 0.0) return kFailed;
    const double scale = newLength / base;
    for (ReducedLine* line : m_lines) {
        if (!line) return kFailed;
        // Every adjustment starts again from the plan values.
        double distance = line->GetDistance().GetMetres();
        double bearing = DmsToRadians(line->GetBearing().GetValue()) - rotation;
        if (bearing < 0.0)
            bearing += kTwoPi;
        else if (bearing >= kTwoPi)
            bearing -= kTwoPi;
        distance *= scale;
        const double packed = RoundBearing(RadiansToDms(bearing));
        // Only PO lines keep adjusted values; the others ignore the setters.
        line->SetAdjustedBearing(packed, kAnglePacked);
        line->SetAdjustedDistance(distance, kMetre);
        line->SetAdjusted(kAdjustedFlag);
    }
    return kDone;
}
