#pragma once
// A distance for display: the distance of a line, a label or a table row,
// kept in its unit and written in metres (or in its own unit with its unit
// word) with the decimals the job's class of survey gives and a suffix by
// annotation.

#include "model/Attribute.h"
#include "model/JobGeneration.h"

class Angle;

enum LengthUnit : uint8_t {
    kMetre = 0,
    kFeet = 1,
    kLink = 2,
    kChain = 3,
};

// Annotation codes of a distance, by the suffix they add.
enum LengthAnnotation : uint8_t {
    kLengthComputed = 1,    // region 23 " KI", 21 " cal", others "(C)"
    kLengthComputedB = 2,   // as 1
    kLengthPlain = 3,       // nothing
    kLengthKiJum = 4,       // " KI JUM"
    kLengthKiJumB = 5,      // as 4
    kLengthSaKi = 6,        // " SA KI"
    kLengthSa = 7,          // " SA"
    kLengthKiSa = 8,        // " KI SA"
    kLengthDpi = 9,         // " Dpi"
    kLengthPadded = 10,     // three blanks
};

// Layout code of a new distance label.
enum : uint8_t { kLengthDefaultLayout = 4 };

class Length : public Attribute {
    DECLARE_SERIAL(Length)
public:
    // Decimals from the open job's class of survey.
    Length();
    // Copies the value and display properties, never the links.
    Length(const Length& other);
    Length& operator=(const Length& other);
    // Unlinks both sides, so the partner is never left pointing here.
    ~Length() override;

    void Serialize(Archive& ar) override;

    int16_t Clone(std::unique_ptr<Attribute>& out) const override;
    void GetText(std::string& out) const override;
    // In metres.
    void GetValueInto(double& out) const override;
    void GetValueIn(uint8_t unit, double& out) const override;
    void SetLengthAndUnit(double value, uint8_t unit) override;
    int GetTextLength() const override;
    void SetUnit(uint8_t unit) override;
    uint8_t GetUnit() const override;
    void Draw(double x, double y) override;
    void SetFormat(uint8_t layout) override;
    uint8_t GetFormat() const override;
    void SetAnnotation(uint8_t annotation) override;
    uint8_t GetAnnotation() const override;
    void SetDecimals(uint8_t decimals) override;
    uint8_t GetDecimals() const override;
    // The number of the text alone.
    void FormatDistanceValue(std::string& out) const override;
    uint8_t GetType() const override;
    // 1: the text is in the length's own unit with its unit word; anything
    // else: in metres without one.
    void SetShowUnit(uint8_t flag) override;
    uint8_t GetShowUnit() const override;
    Attribute* GetPartner() const override;
    // This side only; a partner that is not an Angle clears the link.
    void SetPartner(Attribute* partner) override;
    void Unlink() override;
    GraphicText* GetLabel() const override;
    void SetLabel(GraphicText* label) override;

    double GetValue() const { return m_value; }
    double GetMetres() const;
    // The value converted to another unit; the length is not changed.
    double ConvertTo(uint8_t unit) const;
    // The unit is taken only when it is 0 to 3.
    void Set(double value, uint8_t unit, uint8_t decimals);
    void CopyTo(Length& other) const;

private:
    void ReleasePartner();
    std::string FormatNumber() const;

    Saved<double> m_value = 0.0;
    Saved<uint8_t> m_unit = kMetre;
    Saved<uint8_t> m_decimals = 3;
    Saved<uint8_t> m_layout = kLengthDefaultLayout;
    Saved<uint8_t> m_annotation = 0;
    uint8_t m_showUnit = 0;
    Saved<Angle*> m_partner = nullptr;
    GraphicText* m_label = nullptr;

    friend class Angle;
};
