#pragma once
// The upper and lower numbers written at a boundary stone, with the radius
// of the circle drawn round the stone.

#include "model/Attribute.h"
#include "model/JobGeneration.h"

// Radius of a new stone circle, in paper millimetres.
constexpr int16_t kDefaultStoneRadius = 4;

class StoneNum : public Attribute {
    DECLARE_SERIAL(StoneNum)
public:
    StoneNum() = default;

    void Serialize(Archive& ar) override;

    int16_t Clone(std::unique_ptr<Attribute>& out) const override;
    // "upper/lower".
    void GetText(std::string& out) const override;
    // Stores both numbers without their leading and trailing blanks.
    void SetNumbers(const std::string& upper, const std::string& lower) override;
    void GetNumbers(std::string& upper, std::string& lower) const override;
    int GetTextLength() const override;
    void Draw(double x, double y) override;
    void SetRadius(int16_t radius) override;
    int16_t GetRadius() const override;
    uint8_t GetType() const override;

private:
    Saved<std::string> m_upper;
    Saved<std::string> m_lower;
    Saved<int16_t> m_radius = kDefaultStoneRadius;
};
