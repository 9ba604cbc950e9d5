#include "model/BearingParser.h"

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
    const size_t point = token.find('.');
    const std::string_view whole = std::string_view(token).substr(0, point);
    const std::string_view decimals =
        point == std::string::npos ? std::string_view() : std::string_view(token).substr(point + 1);
    // Digits with at most one point, and at least one digit: "." is no
    // bearing of 0.
    auto allDigits = [](std::string_view part) {
        return part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!allDigits(whole) || !allDigits(decimals) || whole.size() + decimals.size() == 0)
        return kFailed;

    bool overflowed = false;
    double v = ParseDoublePrefix(token, nullptr, &overflowed);
    if (overflowed)
        return kFailed;
    // Minutes and seconds are read from the digits as typed, never from the
    // binary fraction, which falls on either side of a whole second: the
    // first two decimals are the minutes, the next two the seconds and any
    // further ones the seconds' fraction.
    std::string digits(decimals);
    if (digits.size() < 6) digits.resize(6, '0');
    m_degrees = whole.empty() ? 0.0 : ParseDoublePrefix(whole, nullptr);
    m_minutes = (digits[0] - '0') * 10 + (digits[1] - '0');
    m_seconds = ParseDoublePrefix(digits.substr(2, 4) + "." + digits.substr(6), nullptr);

    const bool noFraction = decimals.find_first_not_of('0') == std::string_view::npos;
    bool inCircle = m_degrees >= 0.0 && m_degrees < 360.0 && m_minutes < 60.0 && m_seconds < 6000.0;
    bool fullCircle = m_degrees == 360.0 && noFraction;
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
