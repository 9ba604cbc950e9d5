// The bearings and distances Auto Label writes along lot sides and survey
// lines, kept readable on narrow and crowded lots: a label that would share
// ink with another label, cover a corner's mark, meet a leader or cross the
// map frame moves along its line, or off it with a leader back to its line,
// to the nearest clear place. Every label stands where it was laid until it
// is dealt with, so that none moves onto another's place or leads across it.
//
// The search looks about a label once: the boxes near the whole of its reach
// are gathered, and each refuses, row by row of places (along the line, then
// each distance off it), the run of places where the label would meet it.
// The first place no box refuses is taken; a place off the line is taken
// only with a leader that keeps clear of the same boxes. Labels left on
// another are looked at again once the others have moved, one left on
// another label then as far as kSideLabelLeaderFurthestMm off its line
// (of two labels on one another one has to give way); one that still
// finds no clear leader takes a place clear of every box with its leader
// as it falls, and one with no clear place at all stays where it was laid.
// Either is handed back, for its lot to be named to the user.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "model/Attribute.h"
#include "model/Location.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "plan/LineLabels.h"

void BoxShadow(const TextBoxCorners& box, double ux, double uy, double& u0, double& u1, double& v0,
               double& v1) {
    u0 = v0 = 1e300;
    u1 = v1 = -1e300;
    for (const WorldPoint& c : box) {
        const double u = c.x * ux + c.y * uy, v = -c.x * uy + c.y * ux;
        u0 = std::min(u0, u);
        u1 = std::max(u1, u);
        v0 = std::min(v0, v);
        v1 = std::max(v1, v);
    }
}

namespace {

// Paper kept between a side label and the labels, marks and leaders about it.
constexpr double kSideLabelClearanceMm = 0.3;
// How far a side label moves along its line: beside a line of unknown
// length this far, beside a known one no further than keeps its middle
// beside the line (its end past the line's at the most), up to the
// longest. Off its line with a leader it moves less along.
constexpr int kSideLabelReachAlongMm = 12;
constexpr int kSideLabelLongestAlongMm = 24;
constexpr int kSideLabelLeaderAlongMm = 6;
constexpr int kSideLabelLeaderFirstMm = 3;
constexpr int kSideLabelLeaderLastMm = 10;
// Looked at again, a label left on another label (not only on a mark or a
// leader) may stand further off: one of the two moves for either to read.
constexpr int kSideLabelLeaderFurthestMm = 16;
// A side label's leader: the paper its line fills either side of its
// middle, and the paper it and its head keep from labels and marks (its own
// label's letters too).
constexpr double kSideLeaderHalfWidthMm = 0.15;
constexpr double kSideLeaderClearanceMm = 0.3;
// How far into its box a leader may start without running through it.
constexpr double kSideLeaderInsetMm = 0.05;
// Leaders asked about before the label is given up: a label hemmed in
// costs no more than a few.
constexpr int kSideLeaderTries = 64;
// Looked at again, a label left where no leader of the first look found
// its way asks fewer: most of the places it asks were asked before.
constexpr int kSideLeaderTriesAgain = 8;
// Alignment codes: the middle of the bottom or top edge of a text's box.
constexpr int32_t kAlignCentreBottom = 14;
constexpr int32_t kAlignCentreTop = 6;

// Two labels on one line (turned less than this against each other, its
// sine, and level across) keep this share of the taller one's height
// between their ends: nearer, two distances read as one ("15.72" and
// "6.12" as "15.726.12").
constexpr double kSideRunOnSine = 0.15;
constexpr double kSideRunOnShare = 0.8;

// How far apart, along u, two boxes on one line must end for neither to
// run on into the other; 0 when they are not on one line. `height`: the
// first box's height across u.
double RunOnReach(const TextBoxCorners& box, double ux, double uy, double height) {
    const double ox = box[1].x - box[0].x, oy = box[1].y - box[0].y;
    const double length = std::hypot(ox, oy);
    if (!(length > 0.0) || std::fabs(ux * oy - uy * ox) > kSideRunOnSine * length) return 0.0;
    return kSideRunOnShare * std::max(height, std::hypot(box[3].x - box[0].x, box[3].y - box[0].y));
}

// Labels left on another that are looked at again in one labelling.
constexpr size_t kSideLabelsLookedAtAgain = 256;
// Places a box refuses by the runs worked out, asked again of the index
// (a place on the very edge of a run) before the label is given up.
constexpr int kSideRechecks = 4;

// Rows of places: along the line (0 mm), then off it, each distance on
// the upper side of the text before the lower.
constexpr int SideRowsTo(int last) { return 1 + 2 * (last - kSideLabelLeaderFirstMm + 1); }
constexpr int kSideRows = SideRowsTo(kSideLabelLeaderFurthestMm);

int SideRowOf(int across) {
    if (across == 0) return 0;
    return 1 + 2 * (std::abs(across) - kSideLabelLeaderFirstMm) + (across < 0 ? 1 : 0);
}

int SideAcrossOf(int row) {
    if (row == 0) return 0;
    const int across = kSideLabelLeaderFirstMm + (row - 1) / 2;
    return (row - 1) % 2 == 0 ? across : -across;
}

// Off the line, the places of each row in order, nearer rows first and
// each distance on the upper side of the text before the lower.
const std::vector<std::pair<int, int>>& SideLabelStepsOff() {
    static const std::vector<std::pair<int, int>> steps = [] {
        std::vector<std::pair<int, int>> all;
        for (int j = kSideLabelLeaderFirstMm; j <= kSideLabelLeaderFurthestMm; ++j)
            for (int i = 0; i <= kSideLabelLeaderAlongMm; ++i)
                for (const int sj : {j, -j})
                    for (const int si : i == 0 ? std::vector<int>{0} : std::vector<int>{i, -i})
                        all.emplace_back(si, sj);
        return all;
    }();
    return steps;
}

// The places about one label, in whole millimetres of paper along its
// text (i) and across it (j), each row's refused places as bits.
class SidePlaces {
public:
    // `alongReach` and `lastAcross`: the furthest places along the line and
    // off it, in millimetres.
    SidePlaces(const TextBoxCorners& at, double ux, double uy, double mm, double gap,
               int alongReach, int lastAcross)
        : m_at(at), m_ux(ux), m_uy(uy), m_mm(mm), m_gap(gap), m_alongReach(alongReach),
          m_lastAcross(lastAcross), m_rows(SideRowsTo(lastAcross)), m_acrossMost(lastAcross) {
        BoxShadow(m_at, m_ux, m_uy, m_u0, m_u1, m_v0, m_v1);
    }

    // The rectangle of world that every place of the search lies in.
    void Reach(double& x1, double& y1, double& x2, double& y2) const {
        const double along = std::max(m_alongReach, kSideLabelLeaderAlongMm) * m_mm;
        const double across = m_lastAcross * m_mm;
        const double rx = along * std::fabs(m_ux) + across * std::fabs(m_uy) + m_gap;
        const double ry = along * std::fabs(m_uy) + across * std::fabs(m_ux) + m_gap;
        BoxShadow(m_at, 1.0, 0.0, x1, x2, y1, y2);
        x1 -= rx;
        y1 -= ry;
        x2 += rx;
        y2 += ry;
    }

    // Refuses the places where the label would come nearer than the gap to
    // `box`: on every axis that could part them (the sheet's two, the
    // normals of both boxes' sides) the places where their shadows meet are
    // a run along each row; the places in every axis's run are refused.
    void Refuse(const TextBoxCorners& box) {
        // Along the label and across it first: most boxes gathered lie too
        // far from every place on one of them.
        double bu0, bu1, bv0, bv1;
        BoxShadow(box, m_ux, m_uy, bu0, bu1, bv0, bv1);
        const double alongFrom = (bu0 - m_gap - m_u1) / m_mm, alongTo = (bu1 + m_gap - m_u0) / m_mm;
        const double acrossFrom = (bv0 - m_gap - m_v1) / m_mm, acrossTo = (bv1 + m_gap - m_v0) / m_mm;
        const int alongMost = std::max(m_alongReach, kSideLabelLeaderAlongMm);
        if (alongTo <= -alongMost || alongFrom >= alongMost ||
            acrossTo <= -m_acrossMost || acrossFrom >= m_acrossMost)
            return;
        // The other axes, those not along the label's own: the shadow of a
        // step along (p) and across (q) and the run of shifts that meet.
        struct Axis {
            double p, q, lo, hi;
        };
        std::array<Axis, 4> axes{};
        size_t count = 0;
        const auto add = [&](double ax, double ay) {
            const double p = m_ux * ax + m_uy * ay, q = -m_uy * ax + m_ux * ay;
            if (std::fabs(p) < kSquare || std::fabs(q) < kSquare) return;
            double lmin, lmax, bmin, bmax, unused0, unused1;
            BoxShadow(m_at, ax, ay, lmin, lmax, unused0, unused1);
            BoxShadow(box, ax, ay, bmin, bmax, unused0, unused1);
            axes[count++] = {p * m_mm, q * m_mm, bmin - m_gap - lmax, bmax + m_gap - lmin};
        };
        add(1.0, 0.0);
        add(0.0, 1.0);
        for (size_t k = 0; k < 2; ++k) {
            const double nx = box[k].y - box[k + 1].y, ny = box[k + 1].x - box[k].x;
            // Square to the label (most boxes are): its own axes part them.
            const double p = m_ux * nx + m_uy * ny, q = -m_uy * nx + m_ux * ny;
            if (p * p < kSquare * kSquare * (nx * nx + ny * ny) ||
                q * q < kSquare * kSquare * (nx * nx + ny * ny))
                continue;
            const double length = std::hypot(nx, ny);
            add(nx / length, ny / length);
        }
        // The rows whose distance off the line lies strictly inside the run
        // across.
        const double outside = m_acrossMost + 1.0;
        const int firstAcross = static_cast<int>(std::floor(std::max(acrossFrom, -outside))) + 1;
        const int lastAcross = static_cast<int>(std::ceil(std::min(acrossTo, outside))) - 1;
        if (count == 0) {
            // Square to the label, the box refuses the same run in every row.
            const uint64_t along = Run(alongFrom, alongTo, m_alongReach);
            const uint64_t off = Run(alongFrom, alongTo, kSideLabelLeaderAlongMm);
            for (int j = firstAcross; j <= lastAcross; ++j)
                if (j == 0)
                    m_refused[0] |= along;
                else if (std::abs(j) >= kSideLabelLeaderFirstMm)
                    m_refused[static_cast<size_t>(SideRowOf(j))] |= off;
            return;
        }
        for (int j = firstAcross; j <= lastAcross; ++j) {
            if (j != 0 && std::abs(j) < kSideLabelLeaderFirstMm) continue;
            const int row = SideRowOf(j);
            double from = alongFrom, to = alongTo;
            for (size_t k = 0; k < count && from < to; ++k) {
                const Axis& a = axes[k];
                const double w = j * a.q;
                double s0 = (a.lo - w) / a.p, s1 = (a.hi - w) / a.p;
                if (s0 > s1) std::swap(s0, s1);
                from = std::max(from, s0);
                to = std::min(to, s1);
            }
            if (from < to) m_refused[static_cast<size_t>(row)] |= Run(from, to, ReachOf(row));
        }
    }

    // Refuses the places where the label, level with `box` on one line,
    // would end nearer it than a reader parts two words.
    void RefuseRunOn(const TextBoxCorners& box) {
        const double parted = RunOnReach(box, m_ux, m_uy, m_v1 - m_v0);
        if (!(parted > 0.0)) return;
        double bu0, bu1, bv0, bv1;
        BoxShadow(box, m_ux, m_uy, bu0, bu1, bv0, bv1);
        const double alongFrom = (bu0 - parted - m_u1) / m_mm, alongTo = (bu1 + parted - m_u0) / m_mm;
        const double acrossFrom = (bv0 - m_v1) / m_mm, acrossTo = (bv1 - m_v0) / m_mm;
        const double outside = m_acrossMost + 1.0;
        const int firstAcross = static_cast<int>(std::floor(std::max(acrossFrom, -outside))) + 1;
        const int lastAcross = static_cast<int>(std::ceil(std::min(acrossTo, outside))) - 1;
        for (int j = firstAcross; j <= lastAcross; ++j)
            if (j == 0 || std::abs(j) >= kSideLabelLeaderFirstMm)
                m_refused[static_cast<size_t>(SideRowOf(j))] |= Run(alongFrom, alongTo, ReachOf(SideRowOf(j)));
    }

    // Refuses the places whose box reaches past the rectangle.
    void KeepInside(double l, double b, double r, double t) {
        for (int row = 0; row < m_rows; ++row) {
            const double j = SideAcrossOf(row);
            const double reach = ReachOf(row);
            double from = -reach, to = reach;
            for (const WorldPoint& c : m_at) {
                const double x = c.x - j * m_uy * m_mm, y = c.y + j * m_ux * m_mm;
                for (const auto& [v, step, low, high] :
                     {std::array<double, 4>{x, m_ux * m_mm, l, r},
                      std::array<double, 4>{y, m_uy * m_mm, b, t}}) {
                    if (std::fabs(step) < 1e-12 * m_mm) {
                        if (v < low || v > high) from = reach + 1.0;
                        continue;
                    }
                    double s0 = (low - v) / step, s1 = (high - v) / step;
                    if (s0 > s1) std::swap(s0, s1);
                    from = std::max(from, s0);
                    to = std::min(to, s1);
                }
            }
            const int first = static_cast<int>(std::ceil(std::min(from, reach + 1.0) - 1e-9));
            const int last = static_cast<int>(std::floor(std::max(to, -reach - 1.0) + 1e-9));
            if (first > last) {
                Mark(row, -static_cast<int>(reach), static_cast<int>(reach));
                continue;
            }
            Mark(row, -static_cast<int>(reach), first - 1);
            Mark(row, last + 1, static_cast<int>(reach));
        }
    }

    bool Refused(int i, int j) const {
        if (std::abs(j) > m_lastAcross) return true;
        return (m_refused[static_cast<size_t>(SideRowOf(j))] >> (i + kSideLabelLongestAlongMm)) & 1u;
    }
    // Every place of every row refused.
    bool HemmedIn() const {
        for (int row = 0; row < m_rows; ++row) {
            const int reach = ReachOf(row);
            const uint64_t all = ((uint64_t{1} << (2 * reach + 1)) - 1u)
                                 << (kSideLabelLongestAlongMm - reach);
            if ((m_refused[static_cast<size_t>(row)] & all) != all) return false;
        }
        return true;
    }
    int AlongReach() const { return m_alongReach; }

    // The label's box at a place.
    TextBoxCorners At(int i, int j) const {
        const double dx = (i * m_ux - j * m_uy) * m_mm, dy = (i * m_uy + j * m_ux) * m_mm;
        TextBoxCorners box{};
        for (size_t k = 0; k < 4; ++k) box[k] = {m_at[k].x + dx, m_at[k].y + dy, m_at[k].z};
        return box;
    }

private:
    int ReachOf(int row) const { return row == 0 ? m_alongReach : kSideLabelLeaderAlongMm; }
    // The bits of steps i0..i1 within the reach.
    static uint64_t Steps(int i0, int i1, int reach) {
        i0 = std::max(i0, -reach);
        i1 = std::min(i1, reach);
        if (i0 > i1) return 0;
        return ((uint64_t{2} << (i1 - i0)) - 1u) << (i0 + kSideLabelLongestAlongMm);
    }
    // The bits of the whole steps strictly inside the open run (from, to).
    static uint64_t Run(double from, double to, int reach) {
        const double outside = reach + 1.0;
        return Steps(static_cast<int>(std::floor(std::max(from, -outside))) + 1,
                     static_cast<int>(std::ceil(std::min(to, outside))) - 1, reach);
    }
    void Mark(int row, int i0, int i1) {
        m_refused[static_cast<size_t>(row)] |= Steps(i0, i1, ReachOf(row));
    }

    // An axis turned less than this (its sine) from the label's own is
    // taken for it: labels square to the sheet are turned a hair off it by
    // the bearing's conversion (5e-8), and over a search's reach that moves
    // a box by far less than a micrometre of paper. Leaving such an axis
    // out can only refuse a place more, never pass one that meets.
    static constexpr double kSquare = 1e-6;
    TextBoxCorners m_at;
    double m_ux, m_uy, m_mm, m_gap;
    int m_alongReach;
    int m_lastAcross, m_rows;
    double m_acrossMost;
    // The label's extent along its text and across it.
    double m_u0 = 1e300, m_u1 = -1e300, m_v0 = 1e300, m_v1 = -1e300;
    std::array<uint64_t, kSideRows> m_refused{};
};

bool InsideFrame(const TextBoxCorners& box, double l, double b, double r, double t) {
    for (const WorldPoint& c : box)
        if (c.x < l || c.x > r || c.y < b || c.y > t) return false;
    return true;
}

// Where on its line a label's leader may point: the point it was laid
// beside (its insertion point moved back over the gap its kind keeps from
// the line) and the stretch of the line either side of it, along u, that
// the label covered and the line runs under (half the line's length, when
// known, from its middle).
struct LineStretch {
    double x = 0.0, y = 0.0;
    double from = 0.0, to = 0.0;
};

LineStretch StretchOf(const GraphicText& label, const TextBoxCorners& box, double ux, double uy,
                      double lineLength, double mm) {
    LineStretch line;
    label.GetPosition(line.x, line.y);
    const Attribute* content = label.GetAttribute();
    if (!content) return line;
    const LineLabelKind& kind = LineLabelKindOf(content->GetFormat());
    const int16_t gap =
        content->GetType() == kAttributeAngle ? kind.bearingGap : kind.distanceGap;
    // The gap moved the text to one side of the line: the line lies on the
    // other.
    const double d =
        gap == kShiftUpper ? kLabelGapMm * mm : gap == kShiftLower ? -kLabelGapMm * mm : 0.0;
    const double a = label.GetAngle();
    line.x += d * std::sin(a);
    line.y -= d * std::cos(a);
    double u0, u1, v0, v1;
    BoxShadow(box, ux, uy, u0, u1, v0, v1);
    const double at = line.x * ux + line.y * uy;
    if (lineLength > 0.0) {
        // The whole line; a kind laid beside the midpoint has the middle
        // that far off.
        const double half = std::max(
            0.0, lineLength / 2.0 -
                     (kind.anchor == LabelAnchor::Midpoint ? 0.0 : kLabelAnchorOffsetMm * mm));
        line.from = -half;
        line.to = half;
    } else {
        // A line of unknown length runs under its label at least.
        line.from = std::min(0.0, u0 - at);
        line.to = std::max(0.0, u1 - at);
    }
    return line;
}

// Whether the head of a leader from (sx, sy) to (tx, ty) keeps `clearance`
// off the label's own box: a leader too short for its head would draw the
// head's lines over the label's letters.
bool HeadClearOf(const TextBoxCorners& box, double sx, double sy, double tx, double ty,
                 double mm, double halfWidth, double clearance) {
    static const double kCos = std::cos(kLeaderHeadTurn), kSin = std::sin(kLeaderHeadTurn);
    const double length = std::sqrt((sx - tx) * (sx - tx) + (sy - ty) * (sy - ty));
    if (!(length > 0.0)) return false;
    const double head = kLeaderHeadMm * mm;
    // The start lies on the box. A head line runs within length x sin of
    // it, level with it at length x cos along: a leader that short (with a
    // tenth to spare) has its head's band nearer the box than the clearance.
    if (length * kCos < 0.9 * head && length * kSin - halfWidth < 0.9 * clearance) return false;
    const double bx = (sx - tx) / length, by = (sy - ty) / length;
    for (const double side : {1.0, -1.0}) {
        const double c = kCos, s = side * kSin;
        const double ex = tx + head * (bx * c - by * s), ey = ty + head * (bx * s + by * c);
        if (TextBoxesMeet(LeaderBox(tx, ty, ex, ey, halfWidth), box, clearance)) return false;
    }
    return true;
}

// Whether a segment's box keeps clear of the boxes gathered about a label.
bool LeaderClear(const TextBoxCorners& leader, const LabelBoxIndex& kept,
                 const std::vector<size_t>& near, double clearance) {
    return !kept.MeetsAnyFiled(near, leader, clearance);
}

}  // namespace

bool OffsetAcrossItsLine(const GraphicText& label, double mm, double& dx, double& dy) {
    const Attribute* content = label.GetAttribute();
    if (!content) return false;
    const LineLabelKind& kind = LineLabelKindOf(content->GetFormat());
    const int16_t gap =
        content->GetType() == kAttributeAngle ? kind.bearingGap : kind.distanceGap;
    if (gap != kShiftUpper && gap != kShiftLower) return false;
    const TextBoxCorners& box = label.GetBox();
    const double height = std::hypot(box[3].x - box[0].x, box[3].y - box[0].y);
    // Down the text when its line runs below it, else up: across the line
    // by the text's height and the gap either side of it.
    const double across = (gap == kShiftUpper ? -1.0 : 1.0) * (height + 2.0 * kLabelGapMm * mm);
    const double a = label.GetAngle();
    dx = -across * std::sin(a);
    dy = across * std::cos(a);
    return true;
}

bool RunsOnIntoWords(const TextBoxCorners& box, const LabelBoxIndex& kept, size_t own, double gap,
                     std::vector<size_t>& near) {
    double ux = box[1].x - box[0].x, uy = box[1].y - box[0].y;
    const double length = std::hypot(ux, uy);
    if (!(length > 0.0)) return false;
    ux /= length;
    uy /= length;
    double u0, u1, v0, v1;
    BoxShadow(box, ux, uy, u0, u1, v0, v1);
    const double reach = kSideRunOnShare * 2.0 * (v1 - v0) + gap;
    double x1, y1, x2, y2;
    BoxShadow(box, 1.0, 0.0, x1, x2, y1, y2);
    kept.Near(x1 - reach, y1 - reach, x2 + reach, y2 + reach, near);
    for (const size_t k : near) {
        if (k == own || !kept.IsWords(k)) continue;
        const double parted = RunOnReach(kept.Box(k), ux, uy, v1 - v0);
        if (!(parted > 0.0)) continue;
        double bu0, bu1, bv0, bv1;
        BoxShadow(kept.Box(k), ux, uy, bu0, bu1, bv0, bv1);
        if (bv1 <= v0 || bv0 >= v1) continue;
        if (std::max(bu0 - u1, u0 - bu1) < parted) return true;
    }
    return false;
}

std::vector<GraphicText*> KeepSideLabelsApart(const std::vector<GraphicText*>& labels,
                                              LabelBoxIndex& kept, GraphicContainer& plan) {
    const double mm = plan.GetScale() / 1000.0;
    const double gap = kSideLabelClearanceMm * mm;
    double frameL = 0.0, frameB = 0.0, frameR = 0.0, frameT = 0.0;
    plan.GetDrawingArea(frameL, frameB, frameR, frameT);
    // A label with its length and its place in `labels`.
    struct Entry {
        double length;
        GraphicText* label;
        size_t index;
    };
    std::vector<Entry> left;
    // Every label where it was laid, so that none moves onto another's
    // place or leads across it; each takes its own box along when it moves.
    constexpr size_t kNotFiled = SIZE_MAX;
    std::vector<size_t> filedAs(labels.size(), kNotFiled);
    // Which filed boxes are these labels' (by their numbers in `kept`).
    std::vector<char> labelBox;
    const auto fileLabel = [&](size_t index) {
        const size_t before = kept.Size();
        kept.AddWords(labels[index]->GetBox());
        if (kept.Size() == before) {
            filedAs[index] = kNotFiled;
            return;
        }
        filedAs[index] = before;
        if (labelBox.size() <= before) labelBox.resize(std::max(before + 1, 2 * labelBox.size()));
        labelBox[before] = 1;
    };
    const auto isLabelBox = [&](size_t k) { return k < labelBox.size() && labelBox[k] != 0; };
    // Whether a label's box ends nearer a label on its line than a reader
    // parts two words.
    std::vector<size_t> onLine;
    const auto runsOn = [&](const TextBoxCorners& box, size_t own) {
        return RunsOnIntoWords(box, kept, own, gap, onLine);
    };
    for (size_t index = 0; index < labels.size(); ++index) fileLabel(index);
    // The shortest first: of two labels on one another the shorter moves
    // (it finds room more easily); as given among equals.
    std::vector<Entry> byLength;
    byLength.reserve(labels.size());
    for (size_t index = 0; index < labels.size(); ++index) {
        const TextBoxCorners& box = labels[index]->GetBox();
        byLength.push_back(
            {std::hypot(box[1].x - box[0].x, box[1].y - box[0].y), labels[index], index});
    }
    std::stable_sort(byLength.begin(), byLength.end(),
                     [](const Entry& a, const Entry& b) { return a.length < b.length; });
    // The lines' lengths, by the line numbers of the distances: a bearing
    // of one line knows its line's length by its distance.
    const auto valueOf = [](const GraphicText& label) {
        double metres = 0.0;
        if (const Attribute* content = label.GetAttribute()) content->GetValueIn(0, metres);
        return metres;
    };
    std::unordered_map<uint16_t, double> lengths;
    for (const GraphicText* label : labels) {
        const Attribute* content = label->GetAttribute();
        if (content && content->GetType() == kAttributeLength && label->GetLineNumber() != 0)
            lengths[label->GetLineNumber()] = valueOf(*label);
    }
    // 0 when not known: a bearing shared by a run of lines.
    const auto lineLengthOf = [&](const GraphicText& label) {
        const Attribute* content = label.GetAttribute();
        if (content && content->GetType() == kAttributeLength) return valueOf(label);
        const auto found = label.GetLineNumber() != 0 ? lengths.find(label.GetLineNumber())
                                                      : lengths.end();
        return found != lengths.end() ? found->second : 0.0;
    };
    // The boxes about a label, and those of them a leader may not cross.
    std::vector<size_t> near, nearLeaders;
    // Whether the label keeps clear where it stands or finds a clear place;
    // false when it stays where it was laid on another.
    // With `fallBack`, one without a clear leader anywhere takes the first
    // place clear of every box, its leader to the nearest point of its line
    // whatever it crosses, and still counts as left.
    // The first place clear of every box each label left found, whose
    // leader was not.
    std::unordered_map<const GraphicText*, std::pair<int, int>> clearOff;
    // `again`: looked at again after the others have had their turn.
    const auto settle = [&](const Entry& entry, bool fallBack, bool again) {
        GraphicText* const label = entry.label;
        const double length = entry.length;
        const TextBoxCorners at = label->GetBox();
        const size_t own = filedAs[entry.index];
        // Whether a box meets a filed one other than the label's own;
        // `among` the boxes to ask.
        const auto meets = [&](const TextBoxCorners& box, const std::vector<size_t>& among) {
            return kept.MeetsAnyFiled(among, box, gap, own);
        };
        const bool framed = InsideFrame(at, frameL, frameB, frameR, frameT);
        if (framed && !kept.Meets(at, gap, nullptr, own) && !runsOn(at, own)) return true;
        // Along its baseline; a label without length reads along its angle.
        double ux = at[1].x - at[0].x, uy = at[1].y - at[0].y;
        if (const double l = std::hypot(ux, uy); l > 0.0) {
            ux /= l;
            uy /= l;
        } else {
            ux = std::cos(label->GetAngle());
            uy = std::sin(label->GetAngle());
        }
        const double lineLength = lineLengthOf(*label);
        int alongReach = kSideLabelReachAlongMm;
        if (lineLength > 0.0) {
            const double halfLine = lineLength / 2.0, halfLabel = length / 2.0;
            // Its middle beside the line, as far as beside any line; along
            // a long line as far as the line runs under it.
            const double reach =
                std::max(halfLine - halfLabel, std::min(halfLine, kSideLabelReachAlongMm * mm));
            alongReach = static_cast<int>(std::clamp(std::floor(reach / mm + 1e-9), 0.0,
                                                     static_cast<double>(kSideLabelLongestAlongMm)));
        }
        // Past the line's middle, as far as beside any line, only when no
        // place off the line is clear.
        const int farAlong = std::max(alongReach, kSideLabelReachAlongMm);
        SidePlaces places(at, ux, uy, mm, gap, farAlong,
                          again ? kSideLabelLeaderFurthestMm : kSideLabelLeaderLastMm);
        double x1, y1, x2, y2;
        places.Reach(x1, y1, x2, y2);
        int lastAcross = kSideLabelLeaderLastMm;
        if (!fallBack) {
            kept.Near(x1, y1, x2, y2, near);
            std::erase(near, own);
            nearLeaders.clear();
            for (const size_t k : near)
                if (!kept.IsCrossable(k)) nearLeaders.push_back(k);
            if (again)
                for (const size_t k : near)
                    if (isLabelBox(k) && kept.MeetsFiled(k, at, gap)) {
                        lastAcross = kSideLabelLeaderFurthestMm;
                        break;
                    }
            for (const size_t k : near) {
                places.Refuse(kept.Box(k));
                if (kept.IsWords(k)) places.RefuseRunOn(kept.Box(k));
            }
            // Every place inside the frame but near it.
            if (x1 < frameL || y1 < frameB || x2 > frameR || y2 > frameT)
                places.KeepInside(frameL, frameB, frameR, frameT);
        }
        const LineStretch line = StretchOf(*label, at, ux, uy, lineLength, mm);
        bool placed = false;
        int across = 0, along = 0;
        TextBoxCorners box{}, leader{};
        double sx = 0.0, sy = 0.0, tx = line.x, ty = line.y;
        int32_t alignment = label->GetAlignment();
        int leaderTries = 0, rechecks = 0;
        const int leaderCap = again ? kSideLeaderTriesAgain : kSideLeaderTries;
        // Off its line a label points back to it, from the corner or edge
        // of its box that faces the line, to the nearest point of the line
        // whose leader keeps clear of every label, mark and leader.
        const auto pointBack = [&](int i) {
            const double halfWidth = kSideLeaderHalfWidthMm * mm;
            const auto tryTarget = [&](double t, bool square) {
                tx = line.x + t * ux;
                ty = line.y + t * uy;
                if (square) {
                    // Straight across from the middle of the edge that
                    // faces the line: the box held there.
                    const bool above = (box[0].x + box[2].x - 2.0 * line.x) * -uy +
                                           (box[0].y + box[2].y - 2.0 * line.y) * ux >
                                       0.0;
                    const WorldPoint& a = above ? box[0] : box[3];
                    const WorldPoint& b = above ? box[1] : box[2];
                    sx = (a.x + b.x) / 2.0;
                    sy = (a.y + b.y) / 2.0;
                    alignment = above ? kAlignCentreBottom : kAlignCentreTop;
                } else if (!LeaderStart(box, tx, ty, kSideLeaderInsetMm * mm, alignment, sx, sy)) {
                    return false;
                }
                ++leaderTries;
                if (!HeadClearOf(box, sx, sy, tx, ty, mm, halfWidth, kSideLeaderClearanceMm * mm))
                    return false;
                leader = LeaderBox(sx, sy, tx, ty, halfWidth);
                return LeaderClear(leader, kept, nearLeaders, kSideLeaderClearanceMm * mm);
            };
            // Straight across to the line where it runs under the label.
            const double middle = ((box[0].x + box[1].x) / 2.0 - line.x) * ux +
                                  ((box[0].y + box[1].y) / 2.0 - line.y) * uy;
            if (middle >= line.from && middle <= line.to && tryTarget(middle, true)) return true;
            // Else to the nearest points of the line past the label's ends
            // and middle.
            const double half = length / 2.0;
            const double nearest = std::clamp(i * mm, line.from, line.to);
            for (const double t : {nearest, nearest + half, nearest - half, nearest + half / 2.0,
                                   nearest - half / 2.0}) {
                if (leaderTries >= leaderCap) return false;
                if (t < line.from || t > line.to || (t == middle)) continue;
                if (tryTarget(t, false)) return true;
            }
            return false;
        };
        // Along the line nearest first, then off it.
        // The first place clear of every box whose leader was not.
        std::optional<std::pair<int, int>> firstClear;
        const auto take = [&](int i, int j) {
            if (places.Refused(i, j)) return false;
            box = places.At(i, j);
            // On the very edge of a refused run: asked in full.
            if (!InsideFrame(box, frameL, frameB, frameR, frameT) || meets(box, near)) {
                ++rechecks;
                return false;
            }
            if (j != 0 && !pointBack(i)) {
                if (!firstClear) firstClear = std::make_pair(i, j);
                return false;
            }
            placed = true;
            along = i;
            across = j;
            return true;
        };
        const auto givenUp = [&] {
            return rechecks >= kSideRechecks || leaderTries >= leaderCap;
        };
        // The same place on its line's other side reads as well, with no
        // leader: a label longer than a narrow lot's side, laid in the
        // lot, would run across the lot's other sides. Tried once no place
        // along its own side is clear.
        const auto acrossItsLine = [&] {
            double dx = 0.0, dy = 0.0;
            if (!OffsetAcrossItsLine(*label, mm, dx, dy)) return false;
            TextBoxCorners across = at;
            for (WorldPoint& c : across) {
                c.x += dx;
                c.y += dy;
            }
            if (InsideFrame(across, frameL, frameB, frameR, frameT) &&
                !kept.Meets(across, gap, nullptr, own) && !runsOn(across, own)) {
                std::vector<int32_t> keys;
                plan.GetTextCells(*label, keys);
                label->Draw(0);
                double x = 0.0, y = 0.0;
                label->GetPosition(x, y);
                label->SetPosition(x + dx, y + dy);
                label->UpdateExtent();
                label->Draw(kRasterDraw);
                plan.ReindexText(label, keys);
                kept.Drop(own);
                fileLabel(entry.index);
                return true;
            }
            return false;
        };
        if (!fallBack && !places.HemmedIn())
            for (int i = 1; i <= alongReach && !placed && !givenUp(); ++i)
                if (!take(i, 0)) take(-i, 0);
        if (!fallBack && !placed && acrossItsLine()) return true;
        if (!fallBack && !places.HemmedIn()) {
            for (const auto& [i, j] : SideLabelStepsOff()) {
                if (placed || givenUp() || std::abs(j) > lastAcross) break;
                take(i, j);
            }
            for (int i = alongReach + 1; i <= farAlong && !placed && rechecks < kSideRechecks; ++i)
                if (!take(i, 0)) take(-i, 0);
        }
        if (!placed && !fallBack && firstClear) clearOff[label] = *firstClear;
        bool fellBack = false;
        const auto found = fallBack ? clearOff.find(label) : clearOff.end();
        if (found != clearOff.end() &&
            InsideFrame(places.At(found->second.first, found->second.second), frameL, frameB,
                        frameR, frameT) &&
            !kept.Meets(places.At(found->second.first, found->second.second), gap, nullptr, own)) {
            along = found->second.first;
            across = found->second.second;
            box = places.At(along, across);
            const double t = std::clamp(along * mm, line.from, line.to);
            tx = line.x + t * ux;
            ty = line.y + t * uy;
            placed = fellBack =
                LeaderStart(box, tx, ty, kSideLeaderInsetMm * mm, alignment, sx, sy);
            leader = LeaderBox(sx, sy, tx, ty, kSideLeaderHalfWidthMm * mm);
        }
        if (!placed) return false;
        std::vector<int32_t> keys;
        plan.GetTextCells(*label, keys);
        label->Draw(0);
        if (across == 0) {
            double x = 0.0, y = 0.0;
            label->GetPosition(x, y);
            label->SetPosition(x + along * ux * mm, y + along * uy * mm);
        } else {
            // The same box, held at the point its leader starts from.
            label->SetAlignment(static_cast<uint32_t>(alignment));
            label->SetPosition(sx, sy);
            label->SetAttachedLocation(std::make_unique<Location>(tx, ty));
        }
        label->UpdateExtent();
        label->Draw(kRasterDraw);
        plan.ReindexText(label, keys);
        kept.Drop(own);
        fileLabel(entry.index);
        if (across != 0) kept.Add(leader);
        return !fellBack;
    };
    for (const Entry& entry : byLength)
        if (!settle(entry, false, false)) left.push_back(entry);
    // A label left on another may find room once those after it have
    // moved: looked at again while that frees room, a few at the most.
    size_t again = 0;
    for (bool freed = true; freed && !left.empty();) {
        freed = false;
        std::erase_if(left, [&](const Entry& entry) {
            if (again == kSideLabelsLookedAtAgain) return false;
            ++again;
            const bool settled = settle(entry, false, true);
            freed = freed || settled;
            return settled;
        });
    }
    // The rest stand clear of every label if any place off their lines
    // is, their leaders drawn as they fall.
    for (const Entry& entry : left) settle(entry, true, false);
    std::vector<GraphicText*> stayed;
    for (const Entry& entry : left) stayed.push_back(entry.label);
    return stayed;
}
