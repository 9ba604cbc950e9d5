#pragma once
// Breaking a TrueType text into lines of a drawing view's wrap width: at
// most `n` characters a line, cut before the last blank of the next n + 1
// characters (after n characters when there is none, or only at the line's
// start); the next line starts at that blank. Lines before the last are
// widened to n characters (plan/PadLine).

#include <cstddef>
#include <string>
#include <vector>

std::vector<std::string> BreakTextIntoLines(const std::string& text, size_t n);
