#pragma once
// The job lines a drawing or an export leaves out because a station at an
// end has no coordinates (Station::HasCoordinates): each command that draws
// or writes the job's lines gathers them and names them to the user once,
// instead of putting the station at N 0, E 0. Defined in Station.cpp.

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

class ReducedLine;
class Station;

class UnplacedLines {
public:
    // True when both stations of the line stand somewhere; otherwise the
    // line is noted (once) and false.
    bool Check(const ReducedLine& line);
    // The same for the two stations of a line known by its names.
    bool Check(const Station* from, const Station* to, const std::string& name);
    bool Empty() const { return m_names.empty(); }
    size_t Count() const { return m_names.size(); }
    // "2 lines not drawn, a station at their end has no coordinates :
    // 5-13, 6-14", `done` being "drawn" or "exported"; at most 20 names,
    // then how many more. Empty when no line was noted.
    std::string Text(const char* done) const;
    // Shows the text (caption "Warning") when a line was noted.
    void Report(const char* done) const;

private:
    std::vector<std::string> m_names;
    std::unordered_set<std::string> m_seen;
};

// True when both stations of the line stand somewhere.
bool HasPlacedEnds(const ReducedLine& line);
