#pragma once
// One 1000 m cell of a drawing's spatial index: the points that lie in it,
// the lines that have a vertex in it and the texts that have a box corner
// in it. The key is code(x) x 10000 + code(y).
//
// An index cell owns its points; lines and texts may sit in several cells
// and belong to none of them: the drawing hands them to its job store when
// it goes (see GraphicContainer). A scratch cell marked non-owning only
// collects features for an operation.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "drawing/FeatureList.h"
#include "platform/Object.h"

class Discrete;
class GraphicContainer;
class GraphicText;
class Linear;
class Location;
class ReportDevice;
class SurveyLine;

// A world window: left, top, right, bottom with top >= bottom.
struct WorldWindow {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// Cell keys in key order, to the cells (borrowed in a result map).
using CellMap = std::map<int32_t, std::unique_ptr<class GridCode>>;
using CellRefMap = std::map<int32_t, class GridCode*>;

// Lookup answers: found 0, not found 1.
enum LookupResult : int16_t {
    kFound = 0,
    kNotFound = 1,
};

class GridCode : public CObject {
    DECLARE_SERIAL(GridCode)
public:
    GridCode() = default;
    // A scratch cell carrying a drawing's id.
    static GridCode OwnedBy(uint16_t ownerId) { return GridCode(ownerId, 0, true); }
    // A cell made for a key.
    static GridCode WithKey(int32_t key) { return GridCode(0, key, false); }
    // An index cell deletes its points; lines and texts are left to the
    // drawing (see above).
    ~GridCode() override;
    GridCode(const GridCode&) = delete;
    GridCode& operator=(const GridCode&) = delete;
    GridCode(GridCode&&) = delete;

    // Lines, points, texts, key, owner id.
    void Serialize(Archive& ar) override;
    virtual void ReservedHook() {}

    // ---- Keys

    // Code of one coordinate: 1000 + |v| / 1000 for v >= 0, |v| / 1000 for
    // v < 0. Beyond the 32-bit range the coordinate is clamped; NaN counts
    // as 0.
    static int32_t CellCode(double v);
    static int32_t KeyOf(double x, double y);
    // The key of two codes, formed in 64 bits and wrapped to 32.
    static int32_t KeyOfCodes(int64_t xCode, int64_t yCode);
    void SetKeyFromPoint(double x, double y) { m_key = KeyOf(x, y); }
    void KeyToCellIndices(int32_t& xCode, int32_t& yCode) const;
    static void CodesOfKey(int32_t key, int32_t& xCode, int32_t& yCode);
    int32_t GetKey() const { return m_key; }
    void SetKey(int32_t key) { m_key = key; }
    uint16_t GetOwnerId() const { return m_ownerId; }
    void SetOwnerId(uint16_t id) { m_ownerId = id; }
    bool IsNonOwning() const { return m_nonOwning; }
    void SetNonOwning(bool on) { m_nonOwning = on; }

    // ---- Lists: each feature at most once

    int16_t AddPoint(Discrete* point);
    int16_t AddLine(Linear* line);
    int16_t AddText(GraphicText* text);
    // 0 when the text was there already.
    int16_t AddTextOnce(GraphicText* text);
    // Shows "Error" and answers 0 when the point is not in the cell.
    int16_t RemovePoint(Discrete* point);
    int16_t RemoveLine(Linear* line);
    int16_t RemoveText(GraphicText* text);
    const FeatureList<Discrete>& Points() const { return m_points; }
    const FeatureList<Linear>& Lines() const { return m_lines; }
    const FeatureList<GraphicText>& Texts() const { return m_texts; }
    // Empties the lists without deleting anything.
    void ClearLists();

    // ---- Filing into a drawing's cells

    // Each answers 1; IndexText 0 when the text's box cannot be measured.
    static int16_t IndexPoint(GraphicContainer& container, Discrete* point);
    static int16_t IndexLine(GraphicContainer& container, Linear* line);
    static int16_t IndexSurveyLine(GraphicContainer& container, SurveyLine* line);
    static int16_t IndexText(GraphicContainer& container, GraphicText* text);
    // The same for many, in order: the cells and the order in each are
    // those of filing them one by one, each cell looked up once a run.
    // Null entries are skipped. With `pointsFiled` the caller has filed
    // every vertex's point already (IndexPoint), so only the lines go in.
    static void IndexPoints(GraphicContainer& container, std::span<Discrete* const> points);
    static void IndexLines(GraphicContainer& container, std::span<Linear* const> lines,
                           bool pointsFiled = false);
    static void AddKeyOnce(std::vector<int32_t>& keys, int32_t key);
    // The keys a feature is filed under, each once, in vertex (corner) order.
    static void CollectLineCells(const Linear& line, std::vector<int32_t>& keys);
    static void CollectTextCells(const GraphicText& text, std::vector<int32_t>& keys);
    // Remove the feature from the cells of the keys (a missing cell is not
    // created), empty the keys; 1 when every cell held it.
    static int16_t RemoveLineFromCells(GraphicContainer& container, Linear* line,
                                       std::vector<int32_t>& keys);
    static int16_t RemoveTextFromCells(GraphicContainer& container, GraphicText* text,
                                       std::vector<int32_t>& keys);
    // From the cell of its location; 0 when that fails.
    static int16_t RemovePointFromIndex(GraphicContainer& container, Discrete* point);

    // ---- Drawing

    // Lines, then points, then texts; a line or text once per drawing pass.
    // Polls Esc before every feature: 0 when stopped, else 1.
    int16_t Draw(uint8_t points, uint8_t lines, uint8_t tables, uint8_t texts, uint8_t spare);
    // With the display flags of the given drawing.
    int16_t DrawWithContainerFlags(const GraphicContainer& container);
    // The drawing given draws the cells between the keys (in either order),
    // or those of the window; 0 when stopped by Esc.
    static int16_t DrawKeyRange(GraphicContainer& container, int32_t a, int32_t b);
    static int16_t DrawCellsInRect(GraphicContainer& container, const WorldWindow& window);
    // Draws the feature unless the present pass has drawn it.
    static int16_t DrawFeatureOnce(Linear* line);
    static int16_t DrawFeatureOnce(GraphicText* text);

    // ---- Lookups: kFound or kNotFound

    // Of the points within the square of the tolerance about (x, y), the
    // nearest to it; of points equally near, the first in the list.
    int16_t FindPointNear(double x, double y, Location*& out, double tolerance) const;
    int16_t FindLineNear(double x, double y, Location*& start, Location*& end, Linear*& out,
                         double tolerance) const;
    // Lines nearer a click than this (m) lie on it: of several, the first.
    static constexpr double kOnTheLine = 1e-9;
    // Of the lines within the tolerance of (x, y), the nearest, measured at
    // its nearest segment by the hit test's distance; of equally near lines
    // the first in the list. kFound with that segment's ends (stamped with
    // the cell's owner id, as FindLineNear does) and its distance.
    int16_t FindNearestLineWithin(double x, double y, double tolerance, Location*& start,
                                  Location*& end, Linear*& out, double& distance) const;
    // The cell's survey lines in list order, gathered again whenever the
    // line list has changed. Their ends are the job's stations: read them
    // when asked, never from an earlier time.
    std::span<Linear* const> SurveyLines() const;
    int16_t FindTextAt(double x, double y, GraphicText*& out) const;
    // The nearest line within `distance` (lowered to it); of lines at an
    // equal distance the later in the list.
    int16_t FindNearestLine(double x, double y, Linear*& out, double& distance) const;
    // Enters each cell of `source` that the window overlaps in `result`.
    static void CollectCellsInWindow(const CellMap& source, const WorldWindow& window,
                                     CellRefMap& result);
    // The codes between two edges, in code order (negative side first).
    static std::vector<std::pair<int32_t, int32_t>> CodeRanges(double low, double high);

    // ---- Transfer and export (ContainerCopy.cpp, DrawingExport.cpp,
    // TextPurge.cpp)

    // Anchored points of the cell go into the scratch cell moved by their
    // anchor (the lines on them taken out of the drawing's cells first,
    // into the scratch cell); texts of roles 1 to 3 leave every cell for the
    // scratch cell and move once. The container files them again. 1.
    int16_t ShiftAnchoredItems(GraphicContainer& container, GridCode& scratch, double dx,
                               double dy);
    // Files each text of this scratch cell in the container again.
    void ReindexCollectedTexts(GraphicContainer& container);
    // The cell's points, lines and texts as DXF entities on the layer, at
    // the container's scale; lines and texts once per drawing pass.
    void WriteDxfTexts(const GraphicContainer& container, const std::string& layer);
    // The leader of a text at (x, y) pointing at (lx, ly), barbs of 2 paper
    // millimetres at the container's scale.
    static void WriteDxfLeader(const GraphicContainer& container, const std::string& layer,
                               double x, double y, double lx, double ly);
    void WriteMossStrings(const std::string& name);
    // Kinds 1 (lines) and 2 (points); the lot regions are the container's.
    int16_t WriteMifRegions(ReportDevice& mif, ReportDevice& mid, int16_t kind);
    // Deletes the texts whose value reads `value` from the container.
    void DeleteTextsWithValue(GraphicContainer& container, const std::string& value);
    // The station-id labels of the cell's points (StationIdLabels.cpp).
    void LabelStationIds(GraphicContainer& container);

private:
    GridCode(uint16_t ownerId, int32_t key, bool scratch)
        : m_key(key), m_ownerId(ownerId), m_nonOwning(scratch) {}
    static void AddFeatureCell(GraphicContainer& container, int32_t key, Linear* line);
    // FindPointNear through the buckets; false when the buckets cannot
    // answer (the caller scans).
    bool FindPointInBuckets(double x, double y, double tolerance, Location*& out) const;
    // The lookup tables below, made when first needed.
    struct Lookups;
    struct LookupsDeleter {
        void operator()(Lookups* tables) const;
    };
    Lookups& LookupTables() const;
    // The point buckets go when a point leaves the list.
    void DropPointBuckets();

    int32_t m_key = 0;
    FeatureList<Linear> m_lines;
    FeatureList<Discrete> m_points;
    FeatureList<GraphicText> m_texts;
    uint16_t m_ownerId = 0;
    bool m_nonOwning = false;
    // Points by bucket for picks in crowded cells, and the survey lines of
    // the cell (see Lookups in GridCode.cpp); most cells never need them.
    mutable std::unique_ptr<Lookups, LookupsDeleter> m_lookups;
};

// The Esc poll of long draws: 0 when Esc was pressed in the drawing
// window, 1 otherwise (and without a drawing window).
int16_t PollEscape();
