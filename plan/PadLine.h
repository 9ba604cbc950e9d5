#pragma once
// Widening a line of a wrapped text to a count of characters, so that the
// lines before the last end flush: one pass from the left, one more blank
// after each word, until the line is `length` characters long or the words
// run out. A line of at least `length` characters stays as it is.

#include <cstddef>
#include <string>

std::string PadLineToLength(const std::string& line, size_t length);
