#pragma once
// Widening a line of a wrapped text to a count of characters, so that the
// lines before the last end flush: one pass from the left, one more blank
// after each word, until the line is `length` characters long or the words
// run out. A line of at least `length` characters stays as it is.

#include <cstddef>
#include <string>
#include <vector>

std::string PadLineToLength(const std::string& line, size_t length);

// Breaking a TrueType text into lines of a drawing view's wrap width: at
// most `n` characters a line, cut before the last blank of the next n + 1
// characters (after n characters when there is none, or only at the line's
// start); the next line starts at that blank. Lines before the last are
// widened to n characters.
std::vector<std::string> BreakTextIntoLines(const std::string& text, size_t n);
