#pragma once
// A PO line: the bearing and distance of a certified plan, and adjusted
// values once a computation or the surveyor sets them. Its effective values
// are the adjusted ones while the adjusted flag is 1.

#include "model/JobGeneration.h"
#include "model/ReducedLine.h"

class POLine : public ReducedLine {
    DECLARE_SERIAL(POLine)
public:
    // Default adjusted values, not adjusted.
    POLine() = default;

    // The line's record, then from version 17 the adjusted bearing and
    // distance inline and the adjusted flag.
    void Serialize(Archive& ar) override;

    // Set the adjusted value and the adjusted flag; the distance with 3
    // decimals.
    void SetAdjustedBearing(double value, uint8_t unit) override;
    void SetAdjustedDistance(double value, uint8_t unit) override;
    const Angle& GetAdjustedBearing() const override { return m_adjustedBearing; }
    const Length& GetAdjustedDistance() const override { return m_adjustedDistance; }
    uint8_t IsAdjusted() const override { return m_adjusted; }
    void SetAdjusted(uint8_t flag) override {
        m_adjusted = flag;
        JobGeneration::Bump();
    }
    const Angle& GetEffectiveBearing() const override;
    const Length& GetEffectiveDistance() const override;
    // Stores any number, 0 included; 1.
    int16_t SetNumber(int32_t number) override;

private:
    Angle m_adjustedBearing;
    Length m_adjustedDistance;
    Saved<uint8_t> m_adjusted = 0;
};
