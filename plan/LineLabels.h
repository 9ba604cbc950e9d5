#pragma once
// Tables of the labels built from geometry. The label kinds of a bearing
// and distance pair: which texts a kind
// stands for, where each is anchored and the gap it keeps from the line.
// The alignment of each text comes with the kind from GraphicText's
// placement table.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "model/ActiveView.h"

// The two parts of a pair, by their content kinds.
constexpr int16_t kLabelPartBearing = 3;
constexpr int16_t kLabelPartDistance = 5;

enum class LabelAnchor : uint8_t {
    Midpoint,
    BearingFirst,   // 2 mm along the line, the bearing before the midpoint
    DistanceFirst,  // the distance before the midpoint
};

struct LineLabelKind {
    bool bearing;  // the kind shows a bearing text
    bool distance;
    LabelAnchor anchor;
    // Shift direction of the 1 mm gap (kShiftLower, kShiftUpper), 0 none.
    int16_t bearingGap;
    int16_t distanceGap;
};

// Kinds 0 to 17; any other kind is a pair at the midpoint without a gap.
const LineLabelKind& LineLabelKindOf(int kind);

// Seconds of bearing step for the automatic and index-plan labels.
constexpr uint8_t kAutoLabelRounding = 1;
// Paper millimetres between a kind-6 to 9 anchor and the midpoint, and of
// the gap.
constexpr double kLabelAnchorOffsetMm = 2.0;
constexpr double kLabelGapMm = 1.0;
// The string whose width decides between the stacked and side-by-side
// layouts, and the TrueType size it is measured at.
inline constexpr char kLayoutSample[] = "1230320230010123.125";
constexpr float kLayoutSampleSize = 2.88f;

// Which texts move, and which way, when a pair changes from one kind to
// another: kShiftLower, kShiftUpper or 0.
int16_t ReplacedBearingShift(int oldKind, int newKind);
int16_t ReplacedDistanceShift(int oldKind, int newKind);

// ---- Grid and coordinate labels

// A grid-coordinate label by side code (18, 19 lines of constant easting;
// 20, 21 of constant northing) and region mode: the whole metres between
// the two strings, its bearing, text role and the shift after placing.
struct GridLabelRule {
    const char* before;
    const char* after;
    double bearing;
    uint8_t role;
    double shiftMm;          // 0: not shifted
    int16_t shiftDirection;  // kShiftLower or kShiftUpper
};
// Null for a side code other than 18 to 21.
const GridLabelRule* GridLabelRuleOf(int16_t side, int16_t regionMode);

constexpr float kGridLabelHeightMm = 2.0f;
// A coordinate label shows two letter lines, placed left-bottom.
constexpr uint8_t kCoordinateLabelFormat = 3;
constexpr int8_t kCoordinateLabelKind = 36;

// ---- Lot labels

enum class LotLabelBearing : uint8_t { LongestSide, AsBefore, Horizontal };
// One placement of a lot's number and area: their label kinds and the
// bearing both texts take.
struct LotLabelAttempt {
    int8_t numberKind;
    int8_t areaKind;
    LotLabelBearing bearing;
};
constexpr int kLotLabelAttempts = 5;
// Attempt 0 to 4 for a small or a large lot.
const LotLabelAttempt& LotLabelAttemptOf(bool large, int attempt);
// The two positions of an attempt around the label point (cx, cy), q the
// longest leg's bearing, w 2 mm of paper; kinds 28 and 31 may exchange
// (kinds and places) so that the number is not lower than the area.
struct WorldPoint;
void LotLabelPositions(int8_t& numberKind, int8_t& areaKind, double cx, double cy, double q,
                       double bearing, double w, WorldPoint& number, WorldPoint& area);

// Moves a lot's number and area, both filed in `plan`, clear of the boxes
// `others` (the bearings and distances of its sides): along the labels'
// line or across it, staying inside the lot, nearest place first; then set
// smaller, down to 2 mm. They stay as they were when no place holds them.
class GraphicContainer;
class GraphicText;
class PolygonGeometry;

// A text box's two axes (the unit normals of its first two sides; `has`
// false for a side without length) and its extent along each: worked out
// once for a box asked about many times.
struct TextBoxAxes {
    double nx[2], ny[2], low[2], high[2];
    bool has[2];
};
TextBoxAxes AxesOfTextBox(const TextBoxCorners& box);

// Text boxes filed by the square cells their bounds cover, so that asking
// whether a box comes near any of them looks at its neighbours only. The
// cells over the boxes' extent lie in one grid, their boxes in one array,
// laid out at an ask once many were filed since the last; boxes filed
// after it, and cells outside the grid, are chained on. Not to be asked
// from two threads at once.
class LabelBoxIndex {
public:
    // `cell`: the side of a cell in world units (a few labels long).
    explicit LabelBoxIndex(double cell);
    ~LabelBoxIndex();
    LabelBoxIndex(const LabelBoxIndex&) = delete;
    LabelBoxIndex& operator=(const LabelBoxIndex&) = delete;
    // Room for about `boxes` boxes, so that filing them grows nothing.
    void Reserve(size_t boxes);
    void Add(const TextBoxCorners& box);
    // A box labels keep clear of and leaders may cross: a lot's side.
    void AddCrossable(const TextBoxCorners& box);
    bool IsCrossable(size_t k) const { return m_boxes[k].crossable; }
    // A box of a label's words: a label level with it on its line keeps a
    // word's gap from its ends.
    void AddWords(const TextBoxCorners& box);
    bool IsWords(size_t k) const { return m_boxes[k].words; }
    // Takes the filed box `k` out of the cells: no ask meets it again (its
    // number stays its own).
    void Drop(size_t k);
    // Whether the box comes nearer than `gap` to a filed one other than
    // `except`; `met`, when given, takes the number of the one it meets
    // (the first in the order of Near). A leader's box (`leader`) is not
    // asked about the crossable ones.
    bool Meets(const TextBoxCorners& box, double gap, size_t* met = nullptr,
               size_t except = SIZE_MAX, bool leader = false) const;
    // Whether the box comes nearer than `gap` to the filed box `k`.
    bool MeetsFiled(size_t k, const TextBoxCorners& box, double gap) const;
    // Whether the box comes nearer than `gap` to any of the filed boxes
    // `among` other than `except`: MeetsFiled of each, the box's bounds
    // worked out once.
    bool MeetsAnyFiled(const std::vector<size_t>& among, const TextBoxCorners& box, double gap,
                       size_t except = SIZE_MAX, bool leader = false) const;
    // The filed boxes whose bounds meet the rectangle, each once: cell by
    // cell (across x, then up y within each), in the order filed within
    // a cell, a box in several cells where it is first met.
    void Near(double x1, double y1, double x2, double y2, std::vector<size_t>& out) const;
    const TextBoxCorners& Box(size_t k) const { return m_boxes[k].box; }
    size_t Size() const { return m_boxes.size(); }
    // The room this thread keeps for its next index, in bytes: what the
    // last indexes gone held, up to kMostKeptRoomBytes each.
    static size_t KeptBytes();
    static constexpr size_t kMostKeptRoomBytes = size_t{16} << 20;

private:
    struct Filed {
        TextBoxCorners box;
        bool along;    // its sides run along the axes: its bounds are its box
        bool dropped;  // out of the cells
        bool crossable;
        bool words;
    };
    // A box's bounds and the cells they cover, from (i1, j1) to (i2, j2).
    struct Bounds {
        double x1, y1, x2, y2;
        int32_t i1, j1, i2, j2;
    };
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Chained {
        uint32_t box;
        uint32_t next;
    };
    // Which boxes each cell holds. A cell's slot: its place in the grid, or
    // past the grid for one outside it.
    struct Cells {
        int64_t gridI = 0, gridJ = 0, width = 0, height = 0;
        std::unordered_map<uint64_t, uint32_t> outside;
        // The boxes laid out at the last layout, by slot: those of slot s
        // at [start[s], start[s + 1]) of `laid` (kNone for one dropped).
        std::vector<uint32_t> start;
        std::vector<uint32_t> laid;
        std::vector<uint32_t> fill;  // scratch of a layout
        size_t laidBoxes = 0;
        // Those filed since, chained by slot from `first` to `last`.
        std::vector<uint32_t> first, last;
        std::vector<Chained> chained;
        size_t chainedBoxes = 0;
        // The boxes below this number are in the cells.
        size_t filed = 0;
    };
    // The room of an index gone, kept for the next on the thread: a
    // labelling's index is several megabytes, which the allocator would
    // hand back to the system and map afresh, page by page, for the next.
    struct Room {
        std::vector<Filed> boxes;
        std::vector<TextBoxAxes> axes;
        std::vector<Bounds> bounds;
        std::vector<uint32_t> asked, start, laid, fill, first, last;
        std::vector<Chained> chained;
    };
    static std::vector<Room>& SpareRooms();
    static size_t BytesOf(const Room& room);
    int32_t CellOf(double v) const {
        return static_cast<int32_t>(std::floor(std::clamp(v / m_cell, -1e9, 1e9)));
    }
    static uint64_t OutsideKey(int64_t i, int64_t j) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(i)) << 32) |
               static_cast<uint32_t>(j);
    }
    // The cell's slot; kNone when it has none.
    uint32_t SlotOf(int64_t i, int64_t j) const {
        const Cells& cells = m_cells;
        if (i >= cells.gridI && i < cells.gridI + cells.width && j >= cells.gridJ &&
            j < cells.gridJ + cells.height)
            return static_cast<uint32_t>((i - cells.gridI) * cells.height + (j - cells.gridJ));
        return cells.outside.empty() ? kNone : OutsideSlotOf(i, j);
    }
    uint32_t OutsideSlotOf(int64_t i, int64_t j) const;
    // Files the boxes added since the last ask.
    void Update() const;
    void LayOut() const;
    void Chain(uint32_t k) const;
    // Calls `fn` with each box filed in the cells the rectangle covers, in
    // the order of Near, a box in several of them each time; stops when
    // `fn` says true (and says true).
    template <class Fn>
    bool ForEachInCells(double x1, double y1, double x2, double y2, Fn&& fn) const;
    double m_cell;
    std::vector<Filed> m_boxes;
    // Each filed box's axes, apart from the boxes: most asks end at the
    // bounds.
    std::vector<TextBoxAxes> m_axes;
    std::vector<Bounds> m_bounds;
    mutable Cells m_cells;
    // Which ask of Near last took each box.
    mutable std::vector<uint32_t> m_asked;
    mutable uint32_t m_ask = 0;
};

// Whether two text boxes (convex quadrilaterals) come nearer than `gap`.
bool TextBoxesMeet(const TextBoxCorners& a, const TextBoxCorners& b, double gap);

// The boxes of a text's words (the runs between its blanks) on its one
// line, as the stroke font draws them: a bearing spread with blanks over a
// run of lines has ink there only. Its whole box for a text in several
// lines or not in the stroke font. The text's box must be up to date.
std::vector<TextBoxCorners> WordBoxesOf(const GraphicText& text);

// Set outside its lot, the number gets a leader into the lot that keeps
// clear of the boxes too. Their boxes (and the leader) go into `others`
// where they end up; false when no clear place held them. A number laid
// over its own area first gets the area under it; at their ends the two
// keep most of a letter's height from a label on their line. Outside,
// without a clear leader, they take the first clear place with a leader
// into the lot that may cross other labels (false).
bool KeepLotLabelsClear(GraphicText& number, GraphicText& area, const PolygonGeometry& polygon,
                        LabelBoxIndex& others, GraphicContainer& plan);

// A leader's line from (x1, y1) to (x2, y2) as a box `halfWidth` either
// side of it.
TextBoxCorners LeaderBox(double x1, double y1, double x2, double y2, double halfWidth);
// Where a leader from a text's box to (tx, ty) starts: the corner or the
// middle of the top or bottom edge nearest the point whose line does not
// run through the box (shrunk by `inset`), with the alignment code that
// holds the box at that point; false when none.
bool LeaderStart(const TextBoxCorners& box, double tx, double ty, double inset, int32_t& alignment,
                 double& sx, double& sy);
// Whether the segment runs through the box shrunk by `inset` all round (a
// negative inset grows it).
bool SegmentCrossesBox(double x1, double y1, double x2, double y2, const TextBoxCorners& box,
                       double inset);

// A box's shadow along u = (ux, uy), a unit vector, and across it (u turned
// left): the least and the most of each.
void BoxShadow(const TextBoxCorners& box, double ux, double uy, double& u0, double& u1,
               double& v0, double& v1);

// How far a bearing or distance laid beside its line (its kind's gap to
// one side) moves to stand as far off the line's other side; false for a
// label laid on its line.
bool OffsetAcrossItsLine(const GraphicText& label, double mm, double& dx, double& dy);

// Whether `box`, a label's, ends nearer a label's words filed in `kept`
// (other than `own`) that stand level with it on its line than a reader
// parts two words: "15.72" and "6.12" so read as "15.726.12". `gap`: the
// clearance the labels keep; `near`: room for the boxes asked about.
bool RunsOnIntoWords(const TextBoxCorners& box, const LabelBoxIndex& kept, size_t own, double gap,
                     std::vector<size_t>& near);

// Moves each of `labels` (bearings and distances filed in `plan`, their
// boxes up to date) that would share ink with a box filed in `kept`
// (labels, marks, leaders) or with another of `labels`, or that reaches
// past the plan's drawing area: along its own line first, nearest place
// first; then off its line to either side with a leader to its line, the
// leader clear of the same boxes. Of two labels on one another the shorter
// moves. A label clear where it was laid stays there. Each label's box and
// leader end up in `kept`; the answer is the labels left without a clear
// place: where they were laid, or, where some place off the line is clear
// but no leader to the line is, there with a leader that crosses.
std::vector<GraphicText*> KeepSideLabelsApart(const std::vector<GraphicText*>& labels,
                                              LabelBoxIndex& kept, GraphicContainer& plan);
