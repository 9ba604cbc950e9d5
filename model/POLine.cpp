/*
 * Adds adjusted values to a line; while the flag is 1 they replace the plan values in the
 * effective getters, and so in the base's GetValues.
 */
#include "model/POLine.h"

#include "model/Workspace.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(POLine, ReducedLine, 1)

namespace {
// One flag serves both values, so setting either switches both effective getters to the adjusted
// members.
constexpr uint8_t kAdjustedFlagSet = 1;
}  // namespace

void POLine::Serialize(Archive& ar) {
    ReducedLine::Serialize(ar);
    if (ar.IsStoring()) {
        m_adjustedBearing.Serialize(ar);
        m_adjustedDistance.Serialize(ar);
        ar.WriteByte(m_adjusted);
        return;
    }
    // Older records end with the base part; reading on would take bytes that belong to what
    // follows.
    if (theWorkspace().GetVersionRead() >= 17) {
        m_adjustedBearing.Serialize(ar);
        m_adjustedDistance.Serialize(ar);
        m_adjusted = ar.ReadByte();
        JobGeneration::Bump();
    }
}

void POLine::SetAdjustedBearing(double value, uint8_t unit) {
    m_adjustedBearing.SetValue(value, unit);
    m_adjusted = kAdjustedFlagSet;
    JobGeneration::Bump();
}

void POLine::SetAdjustedDistance(double value, uint8_t unit) {
    m_adjustedDistance.Set(value, unit, 3);
    m_adjusted = kAdjustedFlagSet;
    JobGeneration::Bump();
}

const Angle& POLine::GetEffectiveBearing() const {
    return m_adjusted == kAdjustedFlagSet ? m_adjustedBearing : GetBearing();
}

const Length& POLine::GetEffectiveDistance() const {
    return m_adjusted == kAdjustedFlagSet ? m_adjustedDistance : GetDistance();
}

int16_t POLine::SetNumber(int32_t number) {
    StoreNumber(number);
    return 1;
}
