#pragma once
// The settings file: positional text, one value per line, most lines
// followed by a key word that only documents the value. One table of its
// lines, in file order, drives both the writer and the reader, so the two
// cannot drift apart.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class Workspace;

// How the reader takes a line back. A "token" is the text up to the first
// blank or line end, after leading blanks.
enum class SettingsRule : uint8_t {
    IntToken,      // first token, integer
    ScreenColour,  // first token, integer; 1 stands for the white background
    RealToken,     // first token, real number
    TextToken,     // first token, text
    IntLine,       // whole line, integer
    ColourLine,    // whole line, colour value
    TextLine,      // whole line, text
    Ignore,        // read and ignored
};

// What a short file does to a line and the lines after it.
enum class SettingsGroup : uint8_t {
    First,      // no first line: nothing is read
    Single,     // a missing line keeps the value; the reading goes on
    ColourRow,  // a missing line ends the row of 10 colours; the next row is tried
    Switches,   // a missing line or one without a token ends the 14 switches
    PenRow,     // a line without a token ends the colour's 9 pens; a missing
                // line ends the whole reading at once
};

struct SettingsLine {
    const char* format;  // the exact C format that writes the line
    SettingsRule rule;
    SettingsGroup group;
    size_t groupEnd;  // index just after the last line of this line's row or group
    std::variant<std::monostate, int16_t*, int32_t*, uint32_t*, double*, std::string*> value;
};

inline constexpr size_t kSettingsLineCount = 362;

// The table of the settings file, its entries pointing into `workspace`.
std::vector<SettingsLine> SettingsTable(Workspace& workspace);

// The bytes of the settings file for the workspace's values.
std::string SettingsFileText(Workspace& workspace);
