#pragma once
// Finding the job's station nearest to a picked position: in the drawing
// window over the stations' laid-out positions (route picking, locate and
// coordinate commands), and over their coordinates (the station snap of
// Total Dist and of station-id labels). Both run one search over a grid of
// the stations' points.
//
// The rule: with t the pick tolerance, a station at (E, N) is a candidate
// when x - t <= E <= x + t and y - t <= N <= y + t; its distance is
// |E - x| + |N - y|. A candidate is taken when its distance is not above
// the best so far, which starts at 20.0; so nothing further than 20.0 is
// ever found, and of equal distances the station met last in the station
// map (name order) wins.

#include <cstdint>
#include <string>
#include <vector>

class MapObj;

// The best distance a search starts from.
constexpr double kNearestStationLimit = 20.0;

// Answers of the searches.
enum NearestStationResult : int16_t {
    kStationFound = 0,
    kStationNotFound = 1,
};

class StationGrid {
public:
    enum class Positions { LaidOut, Coordinates };

    // The stations of the job that have such a position, in station-map
    // order.
    void Build(const MapObj& job, Positions positions);
    // The index of the station found, or -1.
    int32_t FindNearest(double x, double y, double tolerance) const;

    size_t Size() const { return m_names.size(); }
    const std::string& Name(int32_t index) const { return m_names[static_cast<size_t>(index)]; }
    double X(int32_t index) const { return m_x[static_cast<size_t>(index)]; }
    double Y(int32_t index) const { return m_y[static_cast<size_t>(index)]; }

private:
    struct Entry {
        int64_t cell;
        uint32_t index;
    };
    static int64_t CellKey(int64_t column, int64_t row);

    std::vector<std::string> m_names;
    std::vector<double> m_x;
    std::vector<double> m_y;
    std::vector<Entry> m_entries;  // sorted by cell, then index
};

// Over the laid-out positions of the open job's stations. Found: the name,
// (x, y) moved onto the station's position, status "Found !" and
// kStationFound; otherwise "Station Not Found !" and kStationNotFound. A
// drawing window keeps a grid of its laid-out stations between layouts and
// searches it with the first form; the second builds one from the job.
int16_t FindNearestStation(const StationGrid& laidOut, double tolerance, double& x, double& y,
                           std::string& name);
int16_t FindNearestStation(double tolerance, double& x, double& y, std::string& name);
// Over the coordinates of the open job's stations, without status texts:
// kStationFound with the position replaced by the station's coordinates
// and its name, else kStationNotFound with both left alone.
int16_t SnapToNearestStation(double tolerance, double& easting, double& northing,
                             std::string& station);

// While one lives, the coordinate searches answer from one grid of the open
// job's stations, built when the outermost scope starts, instead of building
// a grid for every call: for passes that snap many points (labelling) and do
// not move or add stations meanwhile. Nested scopes share the outer grid.
class CoordinateSnapScope {
public:
    CoordinateSnapScope();
    ~CoordinateSnapScope();
    CoordinateSnapScope(const CoordinateSnapScope&) = delete;
    CoordinateSnapScope& operator=(const CoordinateSnapScope&) = delete;

private:
    StationGrid m_grid;
    bool m_outermost = false;
};
