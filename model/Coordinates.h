#pragma once
// A coordinate pair written next to a point: easting first, each marked by
// its sign, T or B for the easting and U or S for the northing. The layout
// code chooses how the pair is laid out on plans.

#include "model/Attribute.h"
#include "model/JobGeneration.h"

enum CoordinatesLayout : uint8_t {
    kCoordsPlain = 0,         // the signed pair, one line
    kCoordsLettersFirst = 1,  // "T 12.3 U 45.6"
    kCoordsLettersAfter = 2,  // "12.3 T45.6 U"
    kCoordsTwoLines = 3,      // letter lines, easting below northing
    kCoordsTwoTexts = 4,      // "12.3 T" and "45.6 U" at the anchor
    kCoordsTwoNumbers = 5,    // the two magnitudes at the anchor
};

class Coordinates : public Attribute {
    DECLARE_SERIAL(Coordinates)
public:
    // Both values 0, the workspace's coordinate decimals, layout 0.
    Coordinates();

    void Serialize(Archive& ar) override;

    int16_t Clone(std::unique_ptr<Attribute>& out) const override;
    // Both values with their signs, easting first.
    void GetText(std::string& out) const override;
    void SetCoordinates(double easting, double northing) override;
    void GetCoordinates(double& easting, double& northing) const override;
    int GetTextLength() const override;
    // By the layout code; a code above 5 draws nothing.
    void Draw(double x, double y) override;
    void SetFormat(uint8_t layout) override;
    uint8_t GetFormat() const override;
    // The layout code.
    uint8_t GetAnnotation() const override;
    void SetDecimals(uint8_t decimals) override;
    uint8_t GetDecimals() const override;
    uint8_t GetType() const override;

private:
    // One value with the decimals; 3 for any code above 2.
    std::string FormatNumber(double value) const;
    void DrawTwoLines(double x, double y) const;

    Saved<double> m_easting = 0.0;
    Saved<double> m_northing = 0.0;
    Saved<uint8_t> m_decimals;
    Saved<uint8_t> m_layout = kCoordsPlain;
};
