#pragma once
// The boundary mark of a station: a one-byte type code, and the variant
// that also carries the upper and lower stone numbers (texts, not numbers).
//
// Three code sets exist, and the workspace's region mode at the moment of
// parsing decides which one turns a typed or imported text into a code
// (21 and 22 their own sets, any other mode the default set). Turning a code
// into text does not depend on the region mode.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/JobGeneration.h"
#include "platform/Object.h"

// Code of a mark without a recognised type.
constexpr uint8_t kNoMarkType = 0;

class Marker : public CObject {
    DECLARE_SERIAL(Marker)
public:
    Marker() = default;
    explicit Marker(uint8_t code) : m_code(code) {}
    // Parsed with SetFromText.
    explicit Marker(std::string_view text);

    // The code byte. A region-21 job reading a version-28 file adds 40 to a
    // code of 40 or more: those files kept codes 81-99 as 41-59.
    void Serialize(Archive& ar) override;

    // Stone numbers: a plain mark has none. The getters answer empty texts,
    // SetNumbers ignores its arguments and answers 0, GetNumbers and
    // GetNumberText empty their outputs and answer 0.
    virtual std::string GetUpperNumber();
    virtual std::string GetLowerNumber();
    virtual int16_t SetNumbers(const std::string& upper, const std::string& lower);
    virtual int16_t GetNumbers(std::string& upper, std::string& lower) const;
    virtual int16_t GetNumberText(std::string& out);

    uint8_t GetCode() const { return m_code; }
    void SetCode(uint8_t code) { m_code = code; }

    // Sets the code from a mark text with the parser of the region mode:
    // the first entry of the set, in test order, whose leading characters
    // equal the text's (ASCII letters folded, as many as the entry compares)
    // gives the code. An empty or unrecognised text gives kNoMarkType.
    void SetFromText(std::string_view text);

    // The abbreviation of the code ("BKB", "OPP", "NSR"); 1 for a code of
    // any set, else an empty text and 0.
    int16_t GetAbbreviation(std::string& out) const { return GetAbbreviation(m_code, out); }
    static int16_t GetAbbreviation(uint8_t code, std::string& out);
    // The short text of the mark column of coordinate lists: the
    // abbreviation, except in set 22 ("CM" for "OCM"; an empty text still
    // answers 1) and for code 91, which has none.
    int16_t GetAbbreviationString(std::string& out) const;
    // The label of the mark column of station lists, defined for set 21
    // only ("I.S." for 90; 81-83 an empty text with answer 1).
    int16_t LegacyCodeText(std::string& out) const;

private:
    Saved<uint8_t> m_code = kNoMarkType;
};

class MarkerNumber : public Marker {
    DECLARE_SERIAL(MarkerNumber)
public:
    MarkerNumber() = default;
    // The text parsed, both numbers stored as given.
    MarkerNumber(std::string_view text, const std::string& upper, const std::string& lower);

    // The mark's record, then both numbers: texts from version 29, before
    // that two words, where 0 meant no number.
    void Serialize(Archive& ar) override;

    // Trim the stored number in place and answer a copy.
    std::string GetUpperNumber() override;
    std::string GetLowerNumber() override;
    // Stores both as given; 1.
    int16_t SetNumbers(const std::string& upper, const std::string& lower) override;
    // Both as stored; 1.
    int16_t GetNumbers(std::string& upper, std::string& lower) const override;
    // Trims both; "upper/lower" and 1 when either is not empty, else an
    // empty text and 0.
    int16_t GetNumberText(std::string& out) override;

private:
    Saved<std::string> m_upper;
    Saved<std::string> m_lower;
};
