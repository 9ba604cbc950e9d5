#pragma once
// Display values: a number or text shown next to survey data together with
// its unit and the few properties that decide how it is written on reports,
// the screen, plans and DXF. All of them share this one virtual interface so
// that plan, table and label code treat them alike; a class answers what
// makes sense for it and inherits the harmless defaults below for the rest.
//
// The order of the virtual operations is fixed; new ones go at the end.
// Texts are Windows-1252 bytes.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Object.h"
#include "platform/ObjectPool.h"

class Archive;
class GraphicText;

// Answers of GetType. Codes 4, 6 and 8 belong to no class.
enum AttributeType : uint8_t {
    kAttributeText = 0,  // also a plain Attribute
    kAttributeLotText = 1,
    kAttributeArea = 2,
    kAttributeAngle = 3,
    kAttributeLength = 5,
    kAttributeStoneNum = 7,
    kAttributeCoordinates = 9,
    kAttributeNumText = 10,
};

// What the getters answer for a property a class does not have.
enum AttributeDefault : int {
    kNoUnit = 255,
    kNoFormat = 255,
    kNoRounding = 255,
    kNoRadius = -1,
    kDefaultTextLength = 20,
};

class Attribute : public CObject {
    DECLARE_SERIAL(Attribute)
public:
    // One per drawing text: held by the million in a large drawing.
    VLX_POOLED_OBJECTS
    Attribute() = default;
    ~Attribute() override = default;

    void Serialize(Archive& ar) override;

    // A new value of the same class with the copied display properties;
    // the caller owns it. Answers 1.
    virtual int16_t Clone(std::unique_ptr<Attribute>& out) const;
    virtual void SetText(const std::string& text);
    virtual void GetText(std::string& out) const;
    virtual void AssignText(const std::string& text);
    virtual void GetDxfText(std::string& out) const;
    virtual void ReservedPair(int32_t a, int32_t b);
    virtual void GetLotNumber(int32_t& out) const;
    virtual void GetValueInto(double& out) const;
    virtual void GetValueIn(uint8_t unit, double& out) const;
    virtual void SetValueAutoUnit(double value, uint8_t unit);
    virtual void SetLengthAndUnit(double value, uint8_t unit);
    virtual void SetLotNumber(int32_t number);
    virtual void SetCoordinates(double easting, double northing);
    virtual void GetCoordinates(double& easting, double& northing) const;
    virtual void SetNumbers(const std::string& upper, const std::string& lower);
    virtual void GetNumbers(std::string& upper, std::string& lower) const;
    // Characters the text needs; always built from the current text.
    virtual int GetTextLength() const;
    virtual void SetUnit(uint8_t unit);
    virtual uint8_t GetUnit() const;
    virtual void SetDrawnId(int16_t id);
    virtual int16_t GetDrawnId() const;
    virtual void SetWrapWidth(int16_t width);
    virtual int16_t GetWrapWidth() const;
    // Hands the display text and its world anchor to the current device.
    virtual void Draw(double x, double y);
    virtual void SetFormat(uint8_t layout);
    virtual uint8_t GetFormat() const;
    virtual void SetAnnotation(uint8_t annotation);
    virtual uint8_t GetAnnotation() const;
    virtual void SetDecimals(uint8_t decimals);
    virtual uint8_t GetDecimals() const;
    virtual void SetSpacing(int16_t spacing);
    virtual void AdjustSpacing(int16_t delta);
    virtual int16_t GetSpacing() const;
    virtual void ReservedSet(int32_t value);
    virtual int16_t ReservedGet() const;
    virtual void SetRounding(uint8_t seconds);
    virtual uint8_t GetRounding() const;
    virtual void SetRadius(int16_t radius);
    virtual int16_t GetRadius() const;
    virtual void SetValueAndUnit(double value, uint8_t unit);
    virtual void FormatDms(std::string& out, int16_t mode, double step) const;
    virtual void FormatValue(std::string& out) const;
    virtual void FormatDistanceValue(std::string& out) const;
    virtual uint8_t GetType() const;
    // Fits the text into the space between two world points.
    virtual void FitSpacing(double x1, double y1, double x2, double y2);
    virtual void SetShowUnit(uint8_t flag);
    virtual uint8_t GetShowUnit() const;
    virtual void GetSpacedText(std::string& out) const;
    virtual void SetValue(double value, uint8_t unit);
    // The bearing and distance of one line label point at each other. Link
    // a pair by setting both sides; Unlink clears both.
    virtual Attribute* GetPartner() const;
    virtual void SetPartner(Attribute* partner);
    virtual void Unlink();
    // The plan text showing this value; not owned, not stored.
    virtual GraphicText* GetLabel() const;
    virtual void SetLabel(GraphicText* label);

protected:
    Attribute(const Attribute&) = default;
    Attribute& operator=(const Attribute&) = default;

    // Reads the partner reference of a loading record. A link is kept only
    // when both values name each other, so a damaged file cannot leave a
    // one-sided link that would dangle once its target is deleted.
    static Attribute* ReadPartner(Archive& ar, const Attribute* self,
                                  const CRuntimeClass* expected);
};
