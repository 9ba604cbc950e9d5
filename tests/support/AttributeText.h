#pragma once
// A display value's text as the value gives it.

#include <string>

#include "model/Attribute.h"

inline std::string TextOf(const Attribute& value) {
    std::string text;
    value.GetText(text);
    return text;
}
