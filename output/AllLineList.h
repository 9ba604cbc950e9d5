#pragma once
// The list of all lines of the job (the "All Line" listing in lines.txt).

#include <cstdint>
#include <string>

class MapObj;
class OutputDevice;
class Station;

// The mark abbreviation of a line's end and its stone numbers as
// "upper/lower"; both empty without a mark.
struct LineEndTexts {
    std::string mark;
    std::string stone;
};
LineEndTexts LineEndTextsOf(const Station* station);

// Writes the input heading, then one text line per line of the store in
// line-number order; equal numbers keep the order of their FROM-TO keys.
// Answers the number of lines written.
int32_t WriteAllLineList(const MapObj& store, OutputDevice& device);
