#pragma once
// What a user types into a dialog's box, read as a grid cell is read
// (ReadTypedBearing, ReadTypedNumber, ReadTypedWholeNumber: the whole box
// is the value). Each answers true with the value, or shows its refusal
// (caption "Warning") and answers false with `value` untouched; the
// dialog then stays open on that box.

#include <string>
#include <string_view>

#include "model/BearingParser.h"
#include "model/TokenReader.h"
#include "platform/Services.h"

// The grids' messages, and those of the kinds the grids have no cell of.
inline constexpr const char* kInvalidBearing = "Invalid Bearing !";
inline constexpr const char* kInvalidDistance = "Invalid Distance !";
inline constexpr const char* kInvalidCoordinate = "Invalid Coordinate !";
inline constexpr const char* kInvalidNumber = "Invalid Number !";
inline constexpr const char* kInvalidArea = "Invalid Area !";

inline bool RefuseTypedBox(const char* message) {
    Messages().MessageBox(message, "Warning", MsgButtons::Ok, MsgIcon::Warning);
    return false;
}

// A packed ddd.mmss bearing: minutes and seconds below 60.
inline bool ReadBearingBox(std::string_view text, double& value) {
    return ReadTypedBearing(text, value) || RefuseTypedBox(kInvalidBearing);
}

// Any number, signed.
inline bool ReadNumberBox(std::string_view text, double& value, const char* refusal) {
    return ReadTypedNumber(text, value) || RefuseTypedBox(refusal);
}

// A number above 0.
inline bool ReadPositiveBox(std::string_view text, double& value, const char* refusal) {
    double typed = 0.0;
    if (!ReadTypedNumber(text, typed) || !(typed > 0.0)) return RefuseTypedBox(refusal);
    value = typed;
    return true;
}

// A length: a number above 0.
inline bool ReadLengthBox(std::string_view text, double& value) {
    return ReadPositiveBox(text, value, kInvalidDistance);
}

// Digits only, at most `limit`: a count, a size, a scale.
inline bool ReadWholeNumberBox(std::string_view text, int limit, int& value) {
    return ReadTypedWholeNumber(text, limit, value) || RefuseTypedBox(kInvalidNumber);
}

// The text after a leading minus (blanks before it aside) with `negative`
// set; the text as it is otherwise.
inline std::string_view UnsignedPart(std::string_view text, bool& negative) {
    const size_t first = text.find_first_not_of(' ');
    negative = first != std::string_view::npos && text[first] == '-';
    return negative ? text.substr(first + 1) : text;
}

// Digits with an optional leading minus, at most `limit` either way.
inline bool ReadSignedWholeNumberBox(std::string_view text, int limit, int& value) {
    bool negative = false;
    int typed = 0;
    if (!ReadWholeNumberBox(UnsignedPart(text, negative), limit, typed)) return false;
    value = negative ? -typed : typed;
    return true;
}
