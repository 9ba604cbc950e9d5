#pragma once
// A bearing or angle for display. Lines keep their bearings as packed
// ddd.mmss (12 degrees 30 minutes 45 seconds is 12.3045), clockwise from grid
// north. Every text of a bearing is rounded to the step the job's class of
// survey allows and carries the suffix that marks computed values in the
// region.

#include <string>

#include "model/Attribute.h"
#include "model/JobGeneration.h"

class Length;

enum AngleUnit : uint8_t {
    kAngleDegrees = 0,
    kAngleRadians = 1,
    kAngleGrads = 2,
    kAnglePacked = 3,  // ddd.mmss
};

// Rounding steps in seconds of arc. Any other code rounds everything to 0.
enum AngleRounding : uint8_t {
    kRound1Second = 1,
    kRound10Seconds = 10,
    kRound30Seconds = 30,
    kRound60Seconds = 60,
};

// Annotation codes of a bearing: 2, 3 and 5 mark a computed value, 10 asks
// for the fixed-width text; any other code adds nothing.
enum AngleAnnotation : uint8_t {
    kAngleComputed = 2,
    kAngleComputedB = 3,
    kAngleComputedC = 5,
    kAngleFixedWidth = 10,
};

// How DegreesToDms treats the seconds.
enum DmsMode : int16_t {
    kDmsTruncate = 0,    // whole seconds, truncated
    kDmsRound = 1,       // whole seconds, rounded (a rounded 60 does not carry)
    kDmsHundredths = 2,  // hundredths of a second
};

class Angle : public Attribute {
    DECLARE_SERIAL(Angle)
public:
    // Rounding step from the open job; spacing 1.
    Angle();
    // As the default, with the unit stored and the value reduced below a
    // full circle of it. A unit above 3 is stored and the value stays 0.
    Angle(double value, uint8_t unit);
    // Copies the value and display properties, never the links.
    Angle(const Angle& other);
    Angle& operator=(const Angle& other);
    // Unlinks both sides, so the partner is never left pointing here.
    ~Angle() override;

    void Serialize(Archive& ar) override;

    int16_t Clone(std::unique_ptr<Attribute>& out) const override;
    void GetText(std::string& out) const override;
    void GetDxfText(std::string& out) const override;
    void GetValueInto(double& out) const override;
    void GetValueIn(uint8_t unit, double& out) const override;
    int GetTextLength() const override;
    void SetUnit(uint8_t unit) override;
    uint8_t GetUnit() const override;
    int16_t GetWrapWidth() const override;
    void Draw(double x, double y) override;
    void SetFormat(uint8_t layout) override;
    uint8_t GetFormat() const override;
    void SetAnnotation(uint8_t annotation) override;
    uint8_t GetAnnotation() const override;
    void SetSpacing(int16_t spacing) override;
    void AdjustSpacing(int16_t delta) override;
    int16_t GetSpacing() const override;
    void SetRounding(uint8_t seconds) override;
    uint8_t GetRounding() const override;
    void SetValueAndUnit(double value, uint8_t unit) override;
    // The compact text; mode and step are not used.
    void FormatDms(std::string& out, int16_t mode, double step) const override;
    uint8_t GetType() const override;
    void FitSpacing(double x1, double y1, double x2, double y2) override;
    void GetSpacedText(std::string& out) const override;
    // Degrees, radians and grads are reduced below a full circle; packed
    // values are stored as given. A unit above 3 changes nothing.
    void SetValue(double value, uint8_t unit) override;
    Attribute* GetPartner() const override;
    // This side only; a partner that is not a Length clears the link.
    void SetPartner(Attribute* partner) override;
    void Unlink() override;
    GraphicText* GetLabel() const override;
    void SetLabel(GraphicText* label) override;

    double GetValue() const { return m_value; }
    // The opposite direction in the same unit; not rounded.
    double GetReverseValue() const;
    // The stored value, read as packed whatever its unit, rounded to the
    // rounding step; packed.
    double GetRoundedValue() const;
    double GetRoundedRadians() const;
    void CopyTo(Angle& other) const;
    void SetRoundingFromJob();

    // Degrees, minutes and seconds (with their fraction) of a packed value.
    // A negative value gives negative degrees and the minutes and seconds of
    // its magnitude.
    static void SplitDms(double packed, double& degrees, double& minutes, double& seconds);
    // Packed to decimal degrees and back. A negative value converts as minus
    // its magnitude.
    static double DmsToDegrees(double packed);
    static double DegreesToDms(int16_t mode, double degrees);
    // A packed ddd.mmss bearing as the line files carry it: four decimals,
    // whole seconds. Seconds that round up to 60 (a bearing typed with
    // hundredths of a second, 45.305975) carry into the minutes and
    // degrees ("45.3100"), and a full circle is "0.0000", so the text is
    // always a bearing the files' readers take.
    static std::string PackedFileText(double packed);

private:
    void ReleasePartner();

    Saved<double> m_value = 0.0;
    Saved<uint8_t> m_unit = kAngleDegrees;
    Saved<uint8_t> m_rounding = kRound1Second;
    Saved<uint16_t> m_spacing = 1;
    uint8_t m_layout = 0;  // read by the plan code; not stored
    Saved<uint8_t> m_annotation = 0;
    Saved<Length*> m_partner = nullptr;
    GraphicText* m_label = nullptr;

    friend class Length;
};

