#pragma once
// Checks one bearing text for an angle unit and answers its value. Only the
// first token of the text (blank and comma separate) is looked at. No
// messages: 1 for a valid bearing, 0 otherwise; the caller tells the user.

#include <string>
#include <string_view>

class BearingParser {
public:
    // Angle units, as the angle values number them.
    enum Mode : int {
        kDegrees = 0,     // decimal degrees, 0 to 360 inclusive
        kRadians = 1,     // 0 to below 6.283185307
        kGrads = 2,       // 0 to below 400
        kPackedDms = 3,   // ddd.mmss, unsigned, up to 360 exactly
    };

    // A null text gives an empty bearing, invalid in every mode.
    explicit BearingParser(const char* text);
    explicit BearingParser(std::string_view text);

    // 1 and the value in `value` when the first token is a valid bearing in
    // `mode`; 0 otherwise (also for an unknown mode), `value` untouched. The
    // value is the number as typed: a packed value is not unpacked.
    int Parse(double& value, int mode);

    // Parts of the last packed ddd.mmss parse, read from the digits as
    // typed; seconds are in hundredths.
    double GetDegrees() const { return m_degrees; }
    double GetMinutes() const { return m_minutes; }
    double GetSeconds() const { return m_seconds; }

private:
    int ParsePackedDms();

    std::string m_text;
    double m_result = 0.0;
    double m_degrees = 0.0;
    double m_minutes = 0.0;
    double m_seconds = 0.0;
};

// A typed packed ddd.mmss bearing: the whole text of a field, blanks
// around it aside, must be the bearing (TypedFieldToken, TokenReader.h).
// True with the value; false leaves `value` untouched.
bool ReadTypedBearing(std::string_view text, double& value);
