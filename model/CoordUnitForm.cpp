#include "model/CoordUnitForm.h"

#include "model/Length.h"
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
    Convert();
}

void CoordUnitForm::Convert() {
    m_easting = ParseDouble(m_inEasting);
    m_northing = ParseDouble(m_inNorthing);
    const int from = m_inUnit == kNoUnit ? kMetre : m_inUnit;
    const int to = m_outUnit == kNoUnit ? kMetre : m_outUnit;
    const double factor = LengthUnitFactor(from, to);
    m_easting *= factor;
    m_northing *= factor;
    m_outEasting = Format("%.3lf", m_easting);
    m_outNorthing = Format("%.3lf", m_northing);
}
