#include "model/BearingParser.h"

#include <cmath>

#include "model/TokenReader.h"
#include "platform/Codes.h"
#include "platform/Format.h"

BearingParser::BearingParser(const char* text)
    : m_text(text ? std::string_view(text) : std::string_view()) {}

BearingParser::BearingParser(std::string_view text) : m_text(text) {}

int BearingParser::Parse(double& value, int mode) {
    if (mode == kPackedDms) {
        if (!ParsePackedDms())
            return kFailed;
        value = m_result;
        return kDone;
    }

    double limit = 0.0;
    bool limitIncluded = false;
    switch (mode) {
    case kDegrees: limit = 360.0; limitIncluded = true; break;
    case kRadians: limit = 6.283185307; break;
    case kGrads: limit = 400.0; break;
    default: return kFailed;
    }
    // Every parse looks at the first token, however often it is called.
    TokenReader reader(m_text);
    double number = 0.0;
    if (!reader.ReadDouble(number))
        return kFailed;
    if (number < 0.0 || number > limit || (number == limit && !limitIncluded))
        return kFailed;
    m_result = number;
    value = number;
    return kDone;
}

int BearingParser::ParsePackedDms() {
    m_degrees = m_minutes = m_seconds = 0.0;
    TokenReader reader(m_text);
    if (!reader.NextToken(" ,"))
        return kFailed;
    const std::string& token = reader.CurrentToken();
    int points = 0;
    for (char c : token) {
        if (c == '.') {
            if (++points > 1)
                return kFailed;
        } else if (c < '0' || c > '9') {
            return kFailed;
        }
    }

    bool overflowed = false;
    double v = ParseDoublePrefix(token, nullptr, &overflowed);
    if (overflowed)
        return kFailed;
    m_degrees = std::trunc(v);
    double fraction = v - m_degrees;
    if (fraction != 0.0) {
        // Typed decimals are not exact in binary: the small bias lifts a
        // fraction that falls just short of its whole minute.
        double t = fraction * 100.0 + 1e-12;
        m_minutes = std::trunc(t);
        double s = t - m_minutes;
        if (s > 0.999) {
            m_minutes += 1.0;
            m_seconds = 0.0;
        } else {
            m_seconds = s * 10000.0;
        }
    }

    bool inCircle = m_degrees >= 0.0 && m_degrees < 360.0 && m_minutes >= 0.0 &&
                    m_minutes < 60.0 && m_seconds >= 0.0 && m_seconds < 6000.0;
    bool fullCircle = m_degrees == 360.0 && m_minutes == 0.0 && m_seconds == 0.0;
    if (!inCircle && !fullCircle)
        return kFailed;
    m_result = v;
    return kDone;
}

bool ReadTypedBearing(std::string_view text, double& value) {
    std::string token;
    if (!TypedFieldToken(text, token)) return false;
    return BearingParser(token).Parse(value, BearingParser::kPackedDms) == kDone;
}
