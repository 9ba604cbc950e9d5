/*
 * Converts a number between metres, feet, links and chains with factors chosen for each pair of
 * units. The last result stays in the converter, so a call with an unknown unit can answer it
 * again. Convert returns 1 for such a unit and 0 otherwise.
 */
#include "model/LengthConverter.h"

namespace {

// These figures differ slightly from the table in Length.cpp: 1000 feet make 304.8 metres here and
// about 304.79973 there.
constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerLink = 0.201168;
constexpr double kMetresPerChain = 20.11678249;
constexpr double kLinksPerMetre = 4.9709695;
constexpr double kLinksPerFoot = 1.515151515;
constexpr double kFeetPerLink = 0.66;

bool IsUnit(int unit) { return unit >= LengthConverter::kMetre && unit <= LengthConverter::kChain; }

}  // namespace

int16_t LengthConverter::Convert(int from, double value, int to, double& out) {
    m_error = 0;
    // Equal codes leave m_value and m_result untouched and return before the unit check.
    if (from == to) {
        out = value;
        return m_error;
    }
    m_value = value;
    // An unknown unit on either side converts nothing and is reported;
    // the result of the last good conversion stays.
    if (!IsUnit(from) || !IsUnit(to)) {
        m_error = 1;
        out = m_result;
        return m_error;
    }

    const double v = m_value;
    switch (from) {
    case kMetre:
        switch (to) {
        case kFeet: m_result = v / kMetresPerFoot; break;
        case kLink: m_result = v * kLinksPerMetre; break;
        case kChain: m_result = v / kMetresPerChain; break;
        }
        break;
    case kFeet:
        switch (to) {
        case kMetre: m_result = v * kMetresPerFoot; break;
        case kLink: m_result = v * kLinksPerFoot; break;
        // Feet reach chains by way of metres, so 66 feet give about 1.00000087, not exactly 1.
        case kChain: m_result = v * kMetresPerFoot / kMetresPerChain; break;
        }
        break;
    case kLink:
        switch (to) {
        case kMetre: m_result = v * kMetresPerLink; break;
        case kFeet: m_result = v * kFeetPerLink; break;
        case kChain: m_result = v * kMetresPerLink / kMetresPerChain; break;
        }
        break;
    case kChain:
        switch (to) {
        case kMetre: m_result = v * kMetresPerChain; break;
        case kFeet: m_result = v * kMetresPerChain / kMetresPerFoot; break;
        case kLink: m_result = v * kMetresPerChain * kLinksPerMetre; break;
        }
        break;
    }
    out = m_result;
    return m_error;
}
