#pragma once
// The marks at the job's stations stand where the job puts them: a survey
// line is drawn from its stations, not from the mark, and a plan's copy of
// a lot keeps its job lines' links for its labels and its way back to the
// job. So no edit moves, turns or deletes such a mark: a pick of one for
// such an edit is refused with the survey line's text and asked again, and
// an edit of many points leaves them where they stand and says so once.
// The lines bound to job lines keep their vertices the same way.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class Discrete;
class GridCode;
class GraphicContainer;
class Linear;
class Location;

// Status text when an edit left station marks where they stand; the picks
// add their " Pick Again....." (kSurveyLineInFieldBook).
inline constexpr char kStationMarksKept[] = "A Survey Line : Change It In Its Field Book !";

// The status text of a picked point, and of one at a job station.
inline constexpr char kPointFeatureCode[] = "Feature Code = Point";
inline constexpr char kPointAtStation[] = "Feature Code = Point  Station %s";

// A survey line, or a line that carries its job line's link.
bool IsJobBoundLine(const Linear& line);

// True when the point stands on a station of the job: its location is the
// station's own, it lies at an end of a survey line of the drawing, or it
// is a vertex of a line bound to a job line.
bool IsSurveyStationMark(const GraphicContainer& drawing, const Location& point);

// The ends of the survey lines of a drawing's cells, gathered once a cell
// for an edit that asks of many points (a cell's lines are walked once,
// not once a point). Valid while the drawing's lines do not change.
class SurveyLineEnds {
public:
    explicit SurveyLineEnds(const GraphicContainer& drawing) : m_drawing(drawing) {}
    // True when an end of a survey line of the drawing lies on the point.
    bool Holds(const Location& point);

private:
    const GraphicContainer& m_drawing;
    std::unordered_map<int32_t, std::vector<std::pair<double, double>>> m_cells;  // sorted
    std::vector<const GridCode*> m_near;
};

// As above, the survey line ends read from `ends`.
bool IsSurveyStationMark(SurveyLineEnds& ends, const Location& point);

// The name of the job's station the point stands on, read from the lines
// there; empty when none tells it.
std::string StationNameAt(const GraphicContainer& drawing, const Location& point);

// One edit of many points: asks of each point whether the edit must leave
// it, counting those it keeps, and says so in the status bar at the end.
class StationMarksLeftOut {
public:
    explicit StationMarksLeftOut(const GraphicContainer& drawing) : m_ends(drawing) {}
    StationMarksLeftOut(const StationMarksLeftOut&) = delete;
    StationMarksLeftOut& operator=(const StationMarksLeftOut&) = delete;
    // True (and counted) for a station mark: the edit leaves it alone.
    bool Keeps(const Discrete& point);
    int Count() const { return m_kept; }
    // When any was kept, kStationMarksKept in the status bar and in a
    // message box.
    void Report() const;

private:
    SurveyLineEnds m_ends;
    int m_kept = 0;
};
