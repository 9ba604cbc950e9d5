#include "plan/PadLine.h"

#include <string_view>

std::string PadLineToLength(const std::string& line, size_t length) {
    if (line.size() >= length) return line;
    std::string out;
    out.reserve(length);
    std::string_view rest = line;
    // Each step copies one word with its blank and adds one blank, so the
    // loop ends after at most one pass over the line.
    while (!rest.empty() && out.size() + rest.size() < length) {
        if (rest.front() == ' ') {
            out += ' ';
            rest.remove_prefix(1);
            continue;
        }
        const size_t blank = rest.find(' ');
        if (blank == std::string_view::npos) break;  // the last word has no blank to widen
        out.append(rest.substr(0, blank + 1));
        out += ' ';
        rest.remove_prefix(blank + 1);
    }
    out.append(rest);
    return out;
}
