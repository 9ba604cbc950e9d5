#pragma once
// A lot area for display, with its Malay unit word. Large areas switch to
// hectares by size, and computation reports get the hectare line.

#include "model/Attribute.h"
#include "model/JobGeneration.h"

enum AreaUnit : uint8_t {
    kSquareMetre = 0,
    kSquareFoot = 1,
    kSquareLink = 2,
    kAcre = 3,
    kHectare = 4,
};

class Area : public Attribute {
    DECLARE_SERIAL(Area)
public:
    Area() = default;

    void Serialize(Archive& ar) override;

    int16_t Clone(std::unique_ptr<Attribute>& out) const override;
    void GetText(std::string& out) const override;
    void GetValueInto(double& out) const override;
    void GetValueIn(uint8_t unit, double& out) const override;
    // Stores the value and chooses unit and decimals: 20000 or more of a
    // unit, or any value given in hectares, is shown in hectares.
    void SetValueAutoUnit(double value, uint8_t unit) override;
    int GetTextLength() const override;
    void SetUnit(uint8_t unit) override;
    uint8_t GetUnit() const override;
    void Draw(double x, double y) override;
    void SetFormat(uint8_t layout) override;
    uint8_t GetFormat() const override;
    // 4 or more write 4.
    void SetDecimals(uint8_t decimals) override;
    uint8_t GetDecimals() const override;
    // The number of the text alone.
    void FormatValue(std::string& out) const override;
    uint8_t GetType() const override;
    // Kept for callers; the text always carries its unit word.
    void SetShowUnit(uint8_t flag) override;
    uint8_t GetShowUnit() const override;
    // The unit is taken only when it is 0 to 4.
    void SetValue(double value, uint8_t unit) override;

    void Set(double value, uint8_t unit, uint8_t decimals);
    // The value converted to another unit; the area is not changed.
    double ConvertValue(uint8_t unit) const;
    // The hectare text of computation reports. Leaves the area in hectares.
    void FormatHectareLine(std::string& out);

private:
    void ChooseHectareDecimals();

    Saved<double> m_value = 0.0;
    Saved<uint8_t> m_unit = kSquareMetre;
    Saved<uint8_t> m_showUnit = 1;
    Saved<uint8_t> m_decimals = 0;
    Saved<uint8_t> m_layout = 0;
};
