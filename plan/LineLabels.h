#pragma once
// Tables of the labels built from geometry. The label kinds of a bearing
// and distance pair: which texts a kind
// stands for, where each is anchored and the gap it keeps from the line.
// The alignment of each text comes with the kind from GraphicText's
// placement table.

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

// Text boxes filed by the square cells their bounds cover, so that asking
// whether a box comes near any of them looks at its neighbours only.
class LabelBoxIndex {
public:
    // `cell`: the side of a cell in world units (a few labels long).
    explicit LabelBoxIndex(double cell);
    // Room for about `boxes` boxes, so that filing them grows nothing.
    void Reserve(size_t boxes);
    void Add(const TextBoxCorners& box);
    // Takes the filed box `k` out of the cells: no ask meets it again (its
    // number stays its own).
    void Drop(size_t k);
    // Whether the box comes nearer than `gap` to a filed one other than
    // `except`; `met`, when given, takes the number of the one it meets.
    bool Meets(const TextBoxCorners& box, double gap, size_t* met = nullptr,
               size_t except = SIZE_MAX) const;
    // Whether the box comes nearer than `gap` to the filed box `k`.
    bool MeetsFiled(size_t k, const TextBoxCorners& box, double gap) const;
    // The filed boxes whose bounds meet the rectangle, each once (not to be
    // asked from two threads at once).
    void Near(double x1, double y1, double x2, double y2, std::vector<size_t>& out) const;
    const TextBoxCorners& Box(size_t k) const { return m_boxes[k].box; }
    size_t Size() const { return m_boxes.size(); }

private:
    struct Filed {
        TextBoxCorners box;
        double x1, y1, x2, y2;
        bool along;  // its sides run along the axes: its bounds are its box
    };
    int64_t Key(int64_t i, int64_t j) const { return i * 4000037 + j; }
    int64_t CellOf(double v) const;
    double m_cell;
    std::vector<Filed> m_boxes;
    std::unordered_map<int64_t, std::vector<uint32_t>> m_cells;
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
