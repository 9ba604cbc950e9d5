/*
 * Sorts points, lines and texts into square cells of 1000 coordinate units, so that drawing and
 * picking need to look only at the cells concerned. A coordinate pair becomes an integer key, and
 * the filing methods use it to find the cell in the container and list the feature there. A line
 * or text may be listed in several cells, which is why drawing stamps it per pass and the
 * container is told of spanning features. Removal needs the same keys as filing did. Point picks
 * and survey line queries use tables that are built on demand and must be dropped or rebuilt when
 * the lists change.
 */
#include "drawing/GridCode.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/LineReach.h"
#include "drawing/Linear.h"
#include "model/ActiveView.h"
#include "model/PointerIndex.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "platform/Archive.h"
#include "platform/Services.h"

IMPLEMENT_SERIAL(GridCode, CObject, 1)

namespace {
constexpr int64_t kCellSize = 1000;
// Keeps the two sides of zero apart: 500 gets code 1000, while -500 gets code 0.
constexpr int64_t kPositiveBase = 1000;
constexpr int64_t kKeyFactor = 10000;
// How often a draw lets the window handle its events.
constexpr std::chrono::milliseconds kPumpInterval{20};

// Buckets serve picks in cells of many points: 1 m ones up to a 1 m
// tolerance, 16 m ones up to 64 m (at most 81 buckets a pick); beyond it
// the cell is scanned.
constexpr double kFineBucket = 1.0;
constexpr double kCoarseBucket = 16.0;
constexpr double kCoarseReach = 64.0;
// With fewer points than this, a plain scan of the cell answers the pick and no buckets are built.
constexpr size_t kBucketsFrom = 64;
constexpr double kBucketLimit = 1e9;

double SquaredDistance(double x, double y, double px, double py) {
    return (px - x) * (px - x) + (py - y) * (py - y);
}

// The bucket of a coordinate pair; false for one beyond the buckets' range.
bool BucketOf(double x, double y, double size, int64_t& bucket) {
    // Written as a negated "less than" so that NaN, for which every comparison is false, is turned
    // away too.
    if (!(std::fabs(x) < kBucketLimit) || !(std::fabs(y) < kBucketLimit)) return false;
    // Rounds down instead of towards zero, so that with size 1 the values -0.5 and 0.5 fall into
    // buckets -1 and 0 rather than sharing a bucket of double width.
    const auto bx = static_cast<int64_t>(std::floor(x / size));
    const auto by = static_cast<int64_t>(std::floor(y / size));
    // In buckets of size 1, by runs from -1e9 to just below 1e9, a span of 2e9. The factor is
    // larger than that span, so two pairs cannot meet, and the product stays near 4e18, within the
    // 64-bit range.
    bucket = bx * 4000000003LL + by;  // distinct within the limit
    return true;
}

}  // namespace

struct GridCode::Lookups {
    // The points of the cell by square bucket of one size; built on the
    // first pick that needs it.
    struct Grid {
        double size = 0.0;
        std::unordered_map<int64_t, std::vector<Discrete*>> buckets;
        bool built = false;
        void Drop() {
            built = false;
            buckets.clear();
        }
    };
    Grid fine{kFineBucket, {}, false};
    Grid coarse{kCoarseBucket, {}, false};
    // The survey lines of the line list as it was at edit count linesAt.
    std::vector<Linear*> surveyLines;
    // Starts at the largest value so that the first comparison with the edit count differs and the
    // list gets built.
    uint64_t linesAt = ~uint64_t{0};
};

namespace {

void ShowPlainMessage(const char* text) {
    Messages().MessageBox(text, "", MsgButtons::Ok, MsgIcon::None);
}

void SplitKey(int32_t key, int32_t& xCode, int32_t& yCode) {
    const double scaled = key / static_cast<double>(kKeyFactor);
    const double whole = std::trunc(scaled);
    xCode = static_cast<int32_t>(whole);
    // The small addend makes up for a fraction that comes out just under its true value. Key
    // 10021003 scales to 1002.1003, giving x code 1002 and y code 1003; without the addend,
    // truncation could yield 1002 for y.
    yCode = static_cast<int32_t>((scaled - whole + 1e-9) * kKeyFactor);
}
}  // namespace

int16_t PollEscape() {
    ActiveDrawingView* view = theWorkspace().GetActiveCadView();
    // Without a view there is nothing to cancel from, so the answer is the one that lets a draw go
    // on.
    if (!view) return 1;
    // The window sees its key presses only while events are handled; a
    // pump for every feature would slow a large draw down.
    static auto lastPump = std::chrono::steady_clock::now();
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPump >= kPumpInterval) {
        lastPump = now;
        Frame().PumpWaitingMessages();
    }
    // The key is polled on every call, also between pumps. Draw takes 0 as the order to stop.
    return view->PollEscapeKey();
}

GridCode::~GridCode() {
    if (m_nonOwning) return;
    // A drawing empties its cells before they go (a point may be listed in
    // two of them); a cell on its own frees its points here.
    for (Discrete* point : m_points.Items()) delete point;
}

// ---- Keys ---------------------------------------------------------------

int32_t GridCode::CellCode(double v) {
    // Clamped before truncating: a cast of a value beyond the range of the
    // integer is undefined.
    if (std::isnan(v)) v = 0.0;
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    v = std::clamp(v, kLow, kHigh);
    const auto t = static_cast<int64_t>(v);
    // The sign is taken from v and not from the truncated t: -0.5 truncates to 0 but still belongs
    // to the negative side. So -1500 gives 0 + 1 = 1 and 1500 gives 1000 + 1 = 1001.
    const int64_t base = v < 0.0 ? 0 : kPositiveBase;
    return static_cast<int32_t>(base + (t < 0 ? -t : t) / kCellSize);
}

// The x code takes the digits above the last four and the y code the last four. The point (2500,
// 3700) has codes 1002 and 1003 and so key 10021003.
int32_t GridCode::KeyOfCodes(int64_t xCode, int64_t yCode) {
    const int64_t key = xCode * kKeyFactor + yCode;
    // Going through unsigned types makes a key too large for 32 bits wrap to its low 32 bits.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(key)));
}

int32_t GridCode::KeyOf(double x, double y) { return KeyOfCodes(CellCode(x), CellCode(y)); }

void GridCode::KeyToCellIndices(int32_t& xCode, int32_t& yCode) const {
    SplitKey(m_key, xCode, yCode);
}

void GridCode::CodesOfKey(int32_t key, int32_t& xCode, int32_t& yCode) {
    SplitKey(key, xCode, yCode);
}

// ---- Lists --------------------------------------------------------------

void GridCode::LookupsDeleter::operator()(Lookups* tables) const { delete tables; }

// Created on first use, also from const lookups, so a cell that is only filed or drawn carries no
// tables.
GridCode::Lookups& GridCode::LookupTables() const {
    if (!m_lookups) m_lookups.reset(new Lookups);
    return *m_lookups;
}

// Needed whenever a point leaves the list, since the buckets hold plain pointers and would go on
// offering it to picks.
void GridCode::DropPointBuckets() {
    if (!m_lookups) return;
    m_lookups->fine.Drop();
    m_lookups->coarse.Drop();
}

int16_t GridCode::AddPoint(Discrete* point) {
    // If the list did not take the point, the buckets are still right as they are; without tables
    // there is nothing to update.
    if (!m_points.Add(point) || !m_lookups) return 1;
    // A new point comes last in the list, so built buckets take it as they
    // are: input that adds a point after each lookup stays linear.
    double px = 0.0;
    double py = 0.0;
    const bool placed = point->GetLocation(px, py);
    for (Lookups::Grid* grid : {&m_lookups->fine, &m_lookups->coarse}) {
        int64_t bucket = 0;
        // A built grid must hold every point of the list. If the new one has no usable place, the
        // whole grid is dropped, and a later pick builds it again or falls back to the scan.
        if (grid->built && placed && BucketOf(px, py, grid->size, bucket))
            grid->buckets[bucket].push_back(point);
        else
            grid->Drop();
    }
    return 1;
}

int16_t GridCode::AddLine(Linear* line) {
    m_lines.Add(line);
    return 1;
}

// A text filed (a text put back by Undelete among them) counts as changed:
// a drawing looking for its texts changed since it last looked sees it.
int16_t GridCode::AddText(GraphicText* text) {
    m_texts.Add(text);
    if (text) text->NoteChanged();
    return 1;
}

int16_t GridCode::AddTextOnce(GraphicText* text) {
    // Unlike AddText, this tells the caller whether the list took the text, and marks it changed
    // only then.
    if (!m_texts.Add(text)) return 0;
    if (text) text->NoteChanged();
    return 1;
}

int16_t GridCode::RemovePoint(Discrete* point) {
    if (m_points.Remove(point)) {
        DropPointBuckets();
        return 1;
    }
    ShowPlainMessage("Error");
    return 0;
}

int16_t GridCode::RemoveLine(Linear* line) { return m_lines.Remove(line) ? 1 : 0; }

int16_t GridCode::RemoveText(GraphicText* text) { return m_texts.Remove(text) ? 1 : 0; }

// Empties the lists without deleting what they name, so after this the destructor has no points
// left to free.
void GridCode::ClearLists() {
    m_lines.Clear();
    m_points.Clear();
    m_texts.Clear();
    DropPointBuckets();
}

// ---- Record -------------------------------------------------------------

void GridCode::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_lines.Count()));
        // The comma expression discards the result of the write and yields true, which keeps
        // ForEach going to the end of the list.
        m_lines.ForEach([&ar](const Linear* line) { return ar.WriteObject(line), true; });
        ar.WriteCount(static_cast<uint32_t>(m_points.Count()));
        m_points.ForEach([&ar](const Discrete* point) { return ar.WriteObject(point), true; });
        ar.WriteCount(static_cast<uint32_t>(m_texts.Count()));
        m_texts.ForEach([&ar](const GraphicText* text) { return ar.WriteObject(text), true; });
        ar.WriteLong(m_key);
        ar.WriteWord(m_ownerId);
        return;
    }
    // Ownership of what the lists name is settled by the drawing reading
    // the cell; until then the archive holds it.
    m_nonOwning = true;
    ClearLists();
    // The order must mirror the storing branch: lines, points, texts, then key and owner id, each
    // list led by its count.
    for (uint32_t n = ar.ReadCount(); n > 0; --n) m_lines.Add(ar.ReadRef<Linear>());
    for (uint32_t n = ar.ReadCount(); n > 0; --n) m_points.Add(ar.ReadRef<Discrete>());
    for (uint32_t n = ar.ReadCount(); n > 0; --n) m_texts.Add(ar.ReadRef<GraphicText>());
    m_key = ar.ReadLong();
    m_ownerId = ar.ReadWord();
}

// ---- Filing -------------------------------------------------------------

void GridCode::AddKeyOnce(std::vector<int32_t>& keys, int32_t key) {
    // A linear search that keeps the keys in the order they were first reached; the lists are
    // expected to be short.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

// Gives the cells of the vertices as they stand now. To take a line out of its cells, collect the
// keys before its geometry changes, otherwise RemoveLineFromCells looks in the wrong ones. A cell
// crossed by a segment but holding no vertex is not included.
void GridCode::CollectLineCells(const Linear& line, std::vector<int32_t>& keys) {
    keys.clear();
    keys.reserve(line.GetVertices().size());
    for (const Location* vertex : line.GetVertices()) {
        if (!vertex) continue;
        double x = 0.0;
        double y = 0.0;
        vertex->GetXY(x, y);
        AddKeyOnce(keys, KeyOf(x, y));
    }
}

// Only the cells of the box corners count, and corners sharing a cell give one key.
void GridCode::CollectTextCells(const GraphicText& text, std::vector<int32_t>& keys) {
    keys.clear();
    for (const WorldPoint& corner : text.GetBox()) AddKeyOnce(keys, KeyOf(corner.x, corner.y));
}

namespace {

// The cell of the key in the drawing, made when missing, carrying the
// drawing's id.
GridCode* FilingCell(GraphicContainer& container, int32_t key) {
    GridCode* cell = container.GetCell(key);
    cell->SetOwnerId(container.GetId());
    return cell;
}

// Files straight into the drawing's cells.
class DirectFiling {
public:
    explicit DirectFiling(GraphicContainer& container) : m_container(container) {}
    // The handle of a cell is its pointer here and a number in BatchFiling. The filing templates
    // pass the handle back to Line and Point without looking into it, so either class fits.
    GridCode* Cell(int32_t key) { return FilingCell(m_container, key); }
    static void Line(GridCode* cell, Linear* line) { cell->AddLine(line); }
    static void Point(GridCode* cell, Discrete* point) { cell->AddPoint(point); }

private:
    GraphicContainer& m_container;
};

// Files many features: the cells reached are numbered in a small table by
// key, each looked up in the drawing once (filing never removes a cell);
// what goes into each cell is gathered in filing order, and HandOut gives
// each cell its share at once. The cells' lists are large and lie apart:
// filing feature by feature would reach into another cell's every time,
// where one cell's lists now stay in the processor's cache for its share.
class BatchFiling {
public:
    // Room for the shares expected: of lines, of points.
    BatchFiling(GraphicContainer& container, size_t lines, size_t points)
        : m_container(container) {
        m_lines.reserve(lines);
        m_points.reserve(points);
    }
    [[gnu::always_inline]] uint32_t Cell(int32_t key) {
        // Multiplying and keeping the top 6 bits spreads neighbouring keys over the 64 entries:
        // key 1 goes to entry 39, key 2 to entry 15.
        Entry& entry = m_entries[(static_cast<uint32_t>(key) * 2654435761u) >> (32 - kBits)];
        // The number tells an unused entry from one for key 0, which is a valid key. Two keys
        // meeting in one entry replace each other; Number then finds the cell's earlier number
        // again, so eviction costs time but never splits a share.
        if (entry.number == kNone || entry.key != key) entry = {key, Number(key)};
        return entry.number;
    }
    void Line(uint32_t cell, Linear* line) {
        m_lines.push_back({cell, line});
        ++m_lineCounts[cell];
    }
    void Point(uint32_t cell, Discrete* point) {
        m_points.push_back({cell, point});
        ++m_pointCounts[cell];
    }
    // Each cell takes its lines and its points, each in filing order.
    void HandOut() {
        // Lines and points are held back until here, so a batch that is not handed out leaves its
        // cells without them.
        Hand(m_lines, m_lineCounts, [](GridCode* cell, Linear* line) { cell->AddLine(line); });
        Hand(m_points, m_pointCounts,
             [](GridCode* cell, Discrete* point) { cell->AddPoint(point); });
    }

private:
    static constexpr int kBits = 6;
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Entry {
        int32_t key = 0;
        uint32_t number = kNone;
    };
    template <class T>
    struct Share {
        uint32_t cell;
        T* item;
    };

    // Numbers run from 0 in the order cells are first reached, and the cell list and both count
    // lists grow together so that one number indexes all three. Kept out of line because Cell,
    // which is inlined, seldom needs it.
    [[gnu::noinline]] uint32_t Number(int32_t key) {
        GridCode* cell = FilingCell(m_container, key);
        if (const size_t* known = m_numbers.Find(cell)) return static_cast<uint32_t>(*known);
        m_numbers.Insert(cell, m_cells.size());
        m_cells.push_back(cell);
        m_lineCounts.push_back(0);
        m_pointCounts.push_back(0);
        return static_cast<uint32_t>(m_cells.size() - 1);
    }
    // A stable counting sort of the shares by cell, then each cell's run.
    template <class T, class Take>
    void Hand(const std::vector<Share<T>>& shares, const std::vector<size_t>& counts, Take take) {
        if (shares.empty()) return;
        std::vector<size_t> next(counts.size(), 0);
        // Each cell's start is the sum of the counts before it: counts 2, 1, 3 give starts 0, 2,
        // 3.
        for (size_t c = 1; c < counts.size(); ++c) next[c] = next[c - 1] + counts[c - 1];
        const auto sorted = std::make_unique_for_overwrite<T*[]>(shares.size());
        // Each placement moves the cell's position on by one, so afterwards next holds the ends of
        // the runs, 2, 3, 6 in the example above. The loop below relies on that.
        for (const Share<T>& share : shares) sorted[next[share.cell]++] = share.item;
        size_t from = 0;
        for (size_t c = 0; c < m_cells.size(); ++c) {
            for (size_t i = from; i < next[c]; ++i) take(m_cells[c], sorted[i]);
            from = next[c];
        }
    }

    GraphicContainer& m_container;
    std::array<Entry, size_t{1} << kBits> m_entries{};
    PointerIndex m_numbers;
    std::vector<GridCode*> m_cells;
    std::vector<Share<Linear>> m_lines;
    std::vector<Share<Discrete>> m_points;
    std::vector<size_t> m_lineCounts;  // by cell number
    std::vector<size_t> m_pointCounts;
};

template <class Filing>
void FilePointInCell(Discrete* point, Filing& filing) {
    // A point without a location has no cell, and is passed over silently.
    if (!point || !point->GetLocation()) return;
    double x = 0.0;
    double y = 0.0;
    point->GetLocation()->GetXY(x, y);
    filing.Point(filing.Cell(GridCode::KeyOf(x, y)), point);
}

// With `pointsFiled` every vertex's point is in its cell already and only
// the line is filed.
template <class Filing>
void FileLineInCells(GraphicContainer& container, Linear* line, Filing& filing,
                     bool pointsFiled = false) {
    if (!line) return;
    // Consecutive vertices mostly share a cell: it is looked up once for
    // them, and the line listed in it once.
    decltype(filing.Cell(0)) cell{};
    bool inCell = false;
    int32_t cellKey = 0;
    int32_t firstKey = 0;
    bool spans = false;
    for (const Location* vertex : line->GetVertices()) {
        if (!vertex) continue;
        double x = 0.0;
        double y = 0.0;
        vertex->GetXY(x, y);
        const int32_t key = GridCode::KeyOf(x, y);
        // Only consecutive repeats are caught here: a line going through cells A, B, A is handed
        // to A twice.
        if (!inCell || key != cellKey) {
            if (!inCell)
                firstKey = key;
            else if (key != firstKey)
                spans = true;
            cell = filing.Cell(key);
            filing.Line(cell, line);
            inCell = true;
            cellKey = key;
        }
        // The vertex's point goes into the vertex's cell.
        if (pointsFiled) continue;
        // Uses the cell found for this same vertex, so the point needs no second lookup. Vertices
        // whose feature is not a point file nothing.
        if (Discrete* point = Discrete::Of(vertex->GetPointFeature())) filing.Point(cell, point);
    }
    // Told once per line and after the walk, since spanning is known only when a second cell has
    // been met.
    if (spans) container.NoteSpanning(line);
}

}  // namespace

int16_t GridCode::IndexPoint(GraphicContainer& container, Discrete* point) {
    DirectFiling filing(container);
    FilePointInCell(point, filing);
    return 1;
}

void GridCode::AddFeatureCell(GraphicContainer& container, int32_t key, Linear* line) {
    FilingCell(container, key)->AddLine(line);
}

int16_t GridCode::IndexLine(GraphicContainer& container, Linear* line) {
    DirectFiling filing(container);
    FileLineInCells(container, line, filing);
    return 1;
}

void GridCode::IndexPoints(GraphicContainer& container, std::span<Discrete* const> points) {
    // No room is set aside for lines, as only points are filed.
    BatchFiling filing(container, 0, points.size());
    for (Discrete* point : points) FilePointInCell(point, filing);
    filing.HandOut();
}

// Pass pointsFiled as true only when the points of all the vertices are in their cells already,
// since the points are then skipped. The sizes reserved are estimates; more shares than that just
// make the vectors grow.
void GridCode::IndexLines(GraphicContainer& container, std::span<Linear* const> lines,
                          bool pointsFiled) {
    // Most lines reach a cell or two, and have a few vertices.
    BatchFiling filing(container, lines.size() * 2, pointsFiled ? 0 : lines.size() * 3);
    for (Linear* line : lines) FileLineInCells(container, line, filing, pointsFiled);
    filing.HandOut();
}

// Files by the two stations of the observed line and not by vertices. When the line, a station or
// a location is missing, nothing is filed, yet the result is still 1.
int16_t GridCode::IndexSurveyLine(GraphicContainer& container, SurveyLine* line) {
    const ReducedLine* observed = line ? line->GetObservedLine() : nullptr;
    if (!observed || !observed->GetFromStation() || !observed->GetToStation()) return 1;
    const Location* from = observed->GetFromStation()->GetLocation();
    const Location* to = observed->GetToStation()->GetLocation();
    if (!from || !to) return 1;
    std::vector<int32_t> keys;
    for (const Location* end : {from, to}) {
        double x = 0.0;
        double y = 0.0;
        end->GetXY(x, y);
        AddKeyOnce(keys, KeyOf(x, y));
    }
    for (int32_t key : keys) AddFeatureCell(container, key, line);
    if (keys.size() > 1) container.NoteSpanning(line);
    return 1;
}

int16_t GridCode::IndexText(GraphicContainer& container, GraphicText* text) {
    // The extent is updated before the corners of the box are read for the keys. If that yields 0,
    // the text is not filed and the caller gets 0.
    if (!text || text->UpdateExtent() == 0) return 0;
    std::vector<int32_t> keys;
    CollectTextCells(*text, keys);
    for (int32_t key : keys) {
        GridCode* cell = container.GetCell(key);
        cell->SetOwnerId(container.GetId());
        cell->AddText(text);
    }
    if (keys.size() > 1) container.NoteSpanning(text);
    return 1;
}

// Expects the keys the line was filed under. A missing cell or entry turns the result to 0 but
// does not stop the loop, so the line still leaves the other cells. The keys are cleared and the
// spanning note is withdrawn either way.
int16_t GridCode::RemoveLineFromCells(GraphicContainer& container, Linear* line,
                                      std::vector<int32_t>& keys) {
    int16_t all = 1;
    for (int32_t key : keys) {
        GridCode* cell = container.FindCell(key);
        if (!cell || !cell->RemoveLine(line)) all = 0;
    }
    keys.clear();
    container.ForgetSpanning(line);
    return all;
}

// Works as RemoveLineFromCells does, for a text and the keys of its corners.
int16_t GridCode::RemoveTextFromCells(GraphicContainer& container, GraphicText* text,
                                      std::vector<int32_t>& keys) {
    int16_t all = 1;
    for (int32_t key : keys) {
        GridCode* cell = container.FindCell(key);
        if (!cell || !cell->RemoveText(text)) all = 0;
    }
    keys.clear();
    container.ForgetSpanning(text);
    return all;
}

// The cell is worked out from the point's present location, so call this before the point is
// moved. FindCell is used rather than GetCell, which would make a missing cell.
int16_t GridCode::RemovePointFromIndex(GraphicContainer& container, Discrete* point) {
    if (!point || !point->GetLocation()) return 0;
    double x = 0.0;
    double y = 0.0;
    point->GetLocation()->GetXY(x, y);
    GridCode* cell = container.FindCell(KeyOf(x, y));
    if (!cell) {
        ShowPlainMessage("Error");
        return 0;
    }
    return cell->RemovePoint(point);
}

// ---- Drawing ------------------------------------------------------------

int16_t GridCode::DrawFeatureOnce(Linear* line) {
    const uint32_t pass = theWorkspace().GetDrawPass();
    // A line listed in several cells is met once in each of them; the stamp lets only the first
    // meeting in a pass draw it.
    if (line->GetDrawStamp() == pass) return 1;
    line->Draw();
    line->SetDrawStamp(pass);
    return 1;
}

int16_t GridCode::DrawFeatureOnce(GraphicText* text) {
    const uint32_t pass = theWorkspace().GetDrawPass();
    if (text->GetVisitStamp() == pass) return 1;
    text->Draw(1);
    text->SetVisitStamp(pass);
    return 1;
}

// Draws lines, then points, then texts, each kind only if its flag is exactly 1. Returns 0 as soon
// as the escape poll asks to stop, leaving the rest undrawn, and 1 when it got through.
int16_t GridCode::Draw(uint8_t points, uint8_t lines, uint8_t, uint8_t texts, uint8_t) {
    // The slots are taken again for each line, in case a draw files one.
    for (size_t i = 0; lines == 1 && i < m_lines.Slots().size(); ++i) {
        const std::span<Linear* const> slots = m_lines.Slots();
        Linear::PrefetchAhead(slots, i);
        // An empty slot is skipped before polling.
        if (slots[i] && (PollEscape() == 0 || !DrawFeatureOnce(slots[i]))) return 0;
    }
    // Points carry no stamp here: one listed in two cells is drawn by both.
    if (points == 1 && !m_points.ForEach([](Discrete* point) {
            if (PollEscape() == 0) return false;
            point->Draw();
            return true;
        }))
        return 0;
    if (texts == 1 && !m_texts.ForEach([](GraphicText* text) {
            return PollEscape() != 0 && DrawFeatureOnce(text);
        }))
        return 0;
    return 1;
}

int16_t GridCode::DrawKeyRange(GraphicContainer& container, int32_t a, int32_t b) {
    // The two keys may come in either order.
    return container.DrawCellsInKeyRange(std::min(a, b), std::max(a, b));
}

int16_t GridCode::DrawCellsInRect(GraphicContainer& container, const WorldWindow& window) {
    return container.DrawCellsInRect(window);
}

int16_t GridCode::DrawWithContainerFlags(const GraphicContainer& container) {
    Visibility show;
    container.GetVisibility(show);
    return Draw(show.points, show.lines, show.tables, show.texts, 0);
}

// ---- Lookups ------------------------------------------------------------

bool GridCode::FindPointInBuckets(double x, double y, double tolerance, Location*& out) const {
    // The result tells whether the buckets could answer, not whether a point was found: true with
    // a null out means there is none, false sends the caller to the full scan. The negated test
    // also turns away a NaN tolerance.
    if (m_points.Count() < kBucketsFrom || !(tolerance >= 0.0) || tolerance > kCoarseReach)
        return false;
    Lookups::Grid& grid = tolerance <= kFineBucket ? LookupTables().fine : LookupTables().coarse;
    int64_t probe = 0;
    // Testing two opposite corners of the search square covers all of it. Beyond the limit there
    // are no buckets to ask, so the scan has to answer.
    if (!BucketOf(x - tolerance, y - tolerance, grid.size, probe) ||
        !BucketOf(x + tolerance, y + tolerance, grid.size, probe))
        return false;
    if (!grid.built) {
        grid.buckets.clear();
        bool all = true;
        m_points.ForEach([&](Discrete* point) {
            double px = 0.0;
            double py = 0.0;
            int64_t bucket = 0;
            if (point->GetLocation()) point->GetLocation()->GetXY(px, py);
            // One point without a location or out of range ends the building, because an
            // incomplete grid could miss the nearest point.
            if (!point->GetLocation() || !BucketOf(px, py, grid.size, bucket)) return all = false;
            grid.buckets[bucket].push_back(point);
            return true;
        });
        if (!all) {
            grid.Drop();
            return false;
        }
        grid.built = true;
    }
    out = nullptr;
    Discrete* best = nullptr;
    double bestDistance = 0.0;
    // For x = 10.5 and tolerance 1 the fine buckets 9 to 11 are visited, so at most 3 by 3 there;
    // a tolerance of 64 with size 16 gives at most 9 by 9.
    const double x0 = std::floor((x - tolerance) / grid.size);
    const double y0 = std::floor((y - tolerance) / grid.size);
    const double x1 = std::floor((x + tolerance) / grid.size);
    const double y1 = std::floor((y + tolerance) / grid.size);
    for (double bx = x0; bx <= x1; ++bx) {
        for (double by = y0; by <= y1; ++by) {
            int64_t bucket = 0;
            // Goes through BucketOf with the bucket's own corner, so the number is packed just as
            // it was when the points were put in.
            BucketOf(bx * grid.size, by * grid.size, grid.size, bucket);
            auto found = grid.buckets.find(bucket);
            if (found == grid.buckets.end()) continue;
            for (Discrete* point : found->second) {
                double px = 0.0;
                double py = 0.0;
                point->GetLocation()->GetXY(px, py);
                // Buckets reach past the search square, so each point still has to pass the exact
                // test.
                if (px < x - tolerance || px > x + tolerance || py < y - tolerance ||
                    py > y + tolerance)
                    continue;
                const double d = SquaredDistance(x, y, px, py);
                // Buckets are visited by place, not by filing order. Comparing list positions on
                // equal distances gives the same winner as the scan in FindPointNear, the point
                // filed first.
                if (!best || d < bestDistance ||
                    (d == bestDistance && m_points.OrderOf(point) < m_points.OrderOf(best))) {
                    best = point;
                    bestDistance = d;
                }
            }
        }
    }
    if (best) out = best->GetLocation();
    return true;
}

// The tolerance bounds a square, not a circle: with tolerance 1, a point off by 0.9 in both
// directions is accepted although it is about 1.27 away. The scan below must keep the same rules
// as FindPointInBuckets, or the answer would depend on the number of points in the cell.
int16_t GridCode::FindPointNear(double x, double y, Location*& out, double tolerance) const {
    out = nullptr;
    if (FindPointInBuckets(x, y, tolerance, out)) return out ? kFound : kNotFound;
    double bestDistance = 0.0;
    m_points.ForEach([&](Discrete* point) {
        Location* location = point->GetLocation();
        if (!location) return true;
        double px = 0.0;
        double py = 0.0;
        location->GetXY(px, py);
        if (px < x - tolerance || px > x + tolerance || py < y - tolerance ||
            py > y + tolerance)
            return true;
        // The nearest within the square; of equals the first filed.
        const double d = SquaredDistance(x, y, px, py);
        if (!out || d < bestDistance) {
            out = location;
            bestDistance = d;
        }
        return true;
    });
    return out ? kFound : kNotFound;
}

// Takes the first line in list order that is hit, which need not be the nearest. With no hit, out
// is null while start and end keep what the caller had in them.
int16_t GridCode::FindLineNear(double x, double y, Location*& start, Location*& end,
                               Linear*& out, double tolerance) const {
    out = nullptr;
    const uint16_t owner = m_ownerId;
    m_lines.ForEach([&](Linear* line) {
        Location* a = nullptr;
        Location* b = nullptr;
        if (line->HitTest(x, y, a, b, tolerance) != kHit) return true;
        start = a;
        end = b;
        // The ends found are marked with the id of the drawing that owns this cell; either may be
        // null.
        for (Location* endPoint : {a, b})
            if (endPoint) endPoint->SetCellReference(static_cast<int16_t>(owner));
        out = line;
        return false;
    });
    return out ? kFound : kNotFound;
}

int16_t GridCode::FindNearestLineWithin(double x, double y, double tolerance, Location*& start,
                                        Location*& end, Linear*& out, double& distance) const {
    NearestLineFold fold{x, y, tolerance};
    // The fold keeps the best line so far, and its answer to each offer decides whether the walk
    // goes on.
    m_lines.ForEach([&fold](Linear* line) { return fold.Offer(line); });
    out = fold.line;
    // On this path start, end and distance are left untouched, so read them only after kFound.
    if (!out) return kNotFound;
    start = fold.start;
    end = fold.end;
    distance = fold.distance;
    for (Location* endPoint : {start, end})
        if (endPoint) endPoint->SetCellReference(static_cast<int16_t>(m_ownerId));
    return kFound;
}

// The span points into the cached table, so it must not be kept across changes to the lines: the
// next call may rebuild the table.
std::span<Linear* const> GridCode::SurveyLines() const {
    if (m_lines.Empty()) return {};
    Lookups& tables = LookupTables();
    // The edit count stands for the state of the list. While it is unchanged, the type tests below
    // are not repeated.
    if (tables.linesAt != m_lines.Edits()) {
        tables.surveyLines.clear();
        m_lines.ForEach([&tables](Linear* line) {
            if (dynamic_cast<const SurveyLine*>(line)) tables.surveyLines.push_back(line);
            return true;
        });
        tables.linesAt = m_lines.Edits();
    }
    return tables.surveyLines;
}

// The distance is not set here before the first line is tested, so the caller must give it a
// value. Every line is tried, and the last one for which FindSegmentWithin returns 0 is kept.
int16_t GridCode::FindNearestLine(double x, double y, Linear*& out, double& distance) const {
    out = nullptr;
    m_lines.ForEach([&](Linear* line) {
        if (line->FindSegmentWithin(x, y, distance) == 0) out = line;
        return true;
    });
    return out ? kFound : kNotFound;
}

// Returns the first text in list order that is hit; later ones under the same position are not
// tried.
int16_t GridCode::FindTextAt(double x, double y, GraphicText*& out) const {
    out = nullptr;
    m_texts.ForEach([&](GraphicText* text) {
        if (text->HitTest(x, y) != kHit) return true;
        out = text;
        return false;
    });
    return out ? kFound : kNotFound;
}

// Turns a stretch of coordinates into inclusive ranges of cell codes, two when it crosses zero:
// -1500 to 2500 gives 0 to 1 and 1000 to 1002. Swapped ends are put in order and NaN counts as 0.
std::vector<std::pair<int32_t, int32_t>> GridCode::CodeRanges(double low, double high) {
    if (std::isnan(low)) low = 0.0;
    if (std::isnan(high)) high = 0.0;
    if (low > high) std::swap(low, high);
    std::vector<std::pair<int32_t, int32_t>> ranges;
    // Negative coordinates: the code grows as the coordinate falls.
    if (low < 0.0) ranges.emplace_back(high < 0.0 ? CellCode(high) : 0, CellCode(low));
    if (high >= 0.0) {
        const std::pair<int32_t, int32_t> positive{low >= 0.0 ? CellCode(low) : CellCode(0.0),
                                                   CellCode(high)};
        // Far negative coordinates reach codes of 1000 and above, which positive ones use too.
        // From -1500000 to 2500 the parts are 0 to 1500 and 1000 to 1002, and they merge into 0 to
        // 1500.
        if (!ranges.empty() && ranges.back().second >= positive.first)
            ranges.back().second = std::max(ranges.back().second, positive.second);
        else
            ranges.push_back(positive);
    }
    return ranges;
}

// Adds plain pointers to cells that the source map goes on owning, so the result must not outlive
// them. Entries already in the result are not cleared.
void GridCode::CollectCellsInWindow(const CellMap& source, const WorldWindow& window,
                                    CellRefMap& result) {
    const auto xRanges = CodeRanges(window.left, window.right);
    const auto yRanges = CodeRanges(window.bottom, window.top);
    auto within = [](const std::vector<std::pair<int32_t, int32_t>>& ranges, int32_t code) {
        return std::any_of(ranges.begin(), ranges.end(),
                           [code](const auto& r) { return code >= r.first && code <= r.second; });
    };
    for (const auto& [key, cell] : source) {
        int32_t xCode = 0;
        int32_t yCode = 0;
        SplitKey(key, xCode, yCode);
        // Both codes are tested, as the keys of a window are not one unbroken run: x codes 1001 to
        // 1002 with y code 1003 mean keys 10011003 and 10021003, and 10011004 between them lies
        // outside.
        if (within(xRanges, xCode) && within(yRanges, yCode)) result.emplace(key, cell.get());
    }
}
