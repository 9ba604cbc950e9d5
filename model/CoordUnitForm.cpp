/*
 * Converts a typed easting and northing between length units by one common factor. Opening fills
 * the boxes and units and then runs the same conversion as later changes, which leaves the values,
 * the output texts and the refused box for OK to use.
 */
#include "model/CoordUnitForm.h"

#include "model/Length.h"
#include "model/TypedBoxes.h"
#include "platform/Format.h"

double LengthUnitFactor(int fromUnit, int toUnit) {
    Length one;
    one.Set(1.0, static_cast<uint8_t>(fromUnit), 3);
    return one.ConvertTo(static_cast<uint8_t>(toUnit));
}

void CoordUnitForm::OnInitDialog(int jobDistanceUnit) {
    m_inEasting = Format("%.3lf", m_easting);
    m_inNorthing = Format("%.3lf", m_northing);
    switch (jobDistanceUnit) {
        case kFeet:
        case kLink:
        case kChain: m_inUnit = jobDistanceUnit; break;
        default: m_inUnit = kMetre; break;
    }
    m_outUnit = kMetre;
    // Needs the texts and units set above. The values are read back from three decimals, so
    // 1.23456 becomes 1.235 before conversion.
    Convert();
}

void CoordUnitForm::Convert() {
    double easting = 0.0, northing = 0.0;
    const bool eastingRead = ReadTypedNumber(m_inEasting, easting);
    const bool northingRead = ReadTypedNumber(m_inNorthing, northing);
    // When both boxes are unreadable, the northing is the one named.
    m_refused = !northingRead ? kNorthingBox : !eastingRead ? kEastingBox : kNoBox;
    const int from = m_inUnit == kNoUnit ? kMetre : m_inUnit;
    const int to = m_outUnit == kNoUnit ? kMetre : m_outUnit;
    const double factor = LengthUnitFactor(from, to);
    m_easting = easting * factor;
    m_northing = northing * factor;
    m_outEasting = eastingRead ? Format("%.3lf", m_easting) : std::string();
    m_outNorthing = northingRead ? Format("%.3lf", m_northing) : std::string();
}

bool CoordUnitForm::Ok() const {
    return m_refused == kNoBox || RefuseTypedBox(kInvalidCoordinate);
}
