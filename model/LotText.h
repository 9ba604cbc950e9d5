#pragma once
// The lot number written inside a lot on plans.

#include "model/Attribute.h"
#include "model/JobGeneration.h"

class LotText : public Attribute {
    DECLARE_SERIAL(LotText)
public:
    // Lot number 0, layout code 0.
    LotText() = default;
    explicit LotText(int32_t lotNumber);

    void Serialize(Archive& ar) override;

    int16_t Clone(std::unique_ptr<Attribute>& out) const override;
    // "LOT 123" in region 21, "123" elsewhere.
    void GetText(std::string& out) const override;
    void GetLotNumber(int32_t& out) const override;
    void SetLotNumber(int32_t number) override;
    int GetTextLength() const override;
    void Draw(double x, double y) override;
    void SetFormat(uint8_t layout) override;
    uint8_t GetFormat() const override;
    uint8_t GetType() const override;

private:
    Saved<int32_t> m_lotNumber = 0;
    Saved<uint8_t> m_layout = 0;
};
