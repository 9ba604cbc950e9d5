#pragma once
// "%.<decimals>lf" of a value, as printf writes it, without printf's cost:
// the exports write hundreds of thousands of numbers.

#include <charconv>
#include <string>

#include "platform/Format.h"

inline void AppendFixed(std::string& out, double value, int decimals) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec == std::errc())
        out.append(buffer, result.ptr);
    else
        out += decimals == 3 ? Format("%.3lf", value) : Format("%.4lf", value);
}
