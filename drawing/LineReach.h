#pragma once
// Where a drawing's lines run, for picks. A line is filed only in the
// cells of its vertices; a segment between two cells also crosses cells
// where it has none. This index lists each line in the cells it crosses
// without being filed there (gathered for a cell when a pick first looks
// there), and keeps crowded cells' lines by 62.5 m squares, so that a pick
// measures the lines that pass near the click and no others. Made again
// from the drawing when first asked after an edit; never stored.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

class GraphicContainer;
class GridCode;
class Linear;
class Location;

// The nearest line within a tolerance, offered line by line in list order:
// a later line replaces the one kept only when nearer; a line through the
// click (nearer than GridCode::kOnTheLine) ends the search.
struct NearestLineFold {
    double x = 0.0;
    double y = 0.0;
    double tolerance = 0.0;
    Location* start = nullptr;
    Location* end = nullptr;
    Linear* line = nullptr;
    double distance = 0.0;
    // False once nothing later can be nearer.
    bool Offer(Linear* candidate);
};

class LineReach {
public:
    explicit LineReach(const GraphicContainer& drawing) : m_drawing(drawing) {}

    // The lines that cross the cell of the key without being filed there.
    std::span<Linear* const> Crossing(int32_t key);
    // Appends the keys of the cells with crossing lines that the square of
    // half-side `reach` about (x, y) touches.
    void CrossingKeysNear(double x, double y, double reach, std::vector<int32_t>& keys);
    // Offers the lines of the key's cell (`cell`, which may be null) and
    // those crossing it to the fold: all of them, or in a crowded cell
    // those with a segment near the fold's square within its tolerance by
    // the hit rule. False when the fold stopped.
    bool OfferLinesNear(int32_t key, const GridCode* cell, NearestLineFold& fold);

private:
    // The lines of a crowded cell, own ones first in list order, then the
    // crossing ones; their segments in that order, each with its line's
    // number; each square's segments by number.
    struct Squares {
        struct Segment {
            double x1, y1, x2, y2;
            uint32_t line;
        };
        const GridCode* cell = nullptr;
        uint64_t cellEdits = 0;
        uint64_t made = 0;
        double ox = 0.0;
        double oy = 0.0;
        std::vector<Linear*> lines;
        std::vector<Segment> segments;
        std::vector<std::vector<uint32_t>> squares;
    };
    // Made again when the drawing's spanning lines or any shape changed.
    void Refresh();
    // The key's crossing lines, gathered when first asked since Refresh.
    std::span<Linear* const> CrossingAsMade(int32_t key);
    const Squares& SquaresOf(int32_t key, const GridCode* cell);

    const GraphicContainer& m_drawing;
    // The runs' box of each line filed in several cells.
    struct Box {
        double x1, y1, x2, y2;
        Linear* line;
    };
    std::vector<Box> m_boxes;
    std::unordered_map<int32_t, std::vector<Linear*>> m_crossing;
    std::unordered_map<int32_t, Squares> m_squares;
    uint64_t m_made = 0;  // counts the makings of m_boxes
    uint64_t m_spanningEdits = 0;
    uint64_t m_shapes = 0;
    std::vector<uint32_t> m_scratch;
};
