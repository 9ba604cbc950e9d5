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

std::vector<std::string> BreakTextIntoLines(const std::string& text, size_t n) {
    std::vector<std::string> lines;
    if (n == 0) return {text};
    size_t pos = 0;
    while (pos < text.size()) {
        if (text.size() - pos < n) {
            lines.push_back(text.substr(pos));
            break;
        }
        const std::string head = text.substr(pos, n + 1);
        const size_t blank = head.rfind(' ');
        const size_t cut = blank == std::string::npos || blank == 0 ? n : blank;
        lines.push_back(text.substr(pos, cut));
        pos += cut;
    }
    for (size_t k = 0; k + 1 < lines.size(); ++k) lines[k] = PadLineToLength(lines[k], n);
    return lines;
}
