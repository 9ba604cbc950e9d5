#pragma once
// The judge of a labelled plan's lot and side labels by their ink: each
// label's ink, measured along its own direction from its strokes (as the
// screen draws them in the shipped font, or as a print drew them), keeps
// clear of every other label, of the leaders, of the lots' sides, of the
// corner marks and of the map frame; no two labels on one line run on into
// one another; a lot number set outside its lot points into it with a
// leader; each side's distance shows once and its bearing at most once.
// A fault is told with the lots it is a fault of, so that a labelling that
// names its lots to the user ("No Clear Place For Some Labels Of Lot ...")
// can be held to naming them.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compute/Lot.h"
#include "compute/PolygonGeometry.h"
#include "drawing/Discrete.h"
#include "drawing/GLine.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Attribute.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "output/OutputDevice.h"
#include "plan/DrawStyle.h"
#include "plan/GraphicText.h"
#include "plan/LineLabels.h"
#include "plan/TextBox.h"
#include "platform/Format.h"
#include "support/LotRouteLines.h"
#include "support/ScriptedDrawingView.h"
#include "support/ShippedStrokeFont.h"

namespace label_ink {

// The window showing a plan draws and measures its texts at the plan's
// scale, as the program's drawing window does.
class PlanWindow : public ScriptedDrawingView {
public:
    int16_t GetPlanScale() const override {
        const GraphicContainer* shown = GetGraphicContainer();
        return shown ? static_cast<int16_t>(shown->GetScale()) : ScriptedDrawingView::GetPlanScale();
    }
    void ComputeTextBox(double x, double y, const std::string& text, int16_t wrapWidth, TextBoxCorners& box,
                        char kind) override {
        ScriptedDrawingView::ComputeTextBox(x, y, text, wrapWidth, box, kind);
        const GraphicContainer* shown = GetGraphicContainer();
        if (shown && kind != kTextBoxScreenOnly)
            ComputeWorldTextBox(x, y, text, wrapWidth, m_textState, shown->GetScale(), box);
    }
};


// Half the printed pen of labels (heights to 3.5 mm) and of lines, in
// paper: the ink of each reaches that far past its strokes.
constexpr double kTextPenHalfMm = 0.15;
constexpr double kLinePenHalfMm = 0.15;
// Paper a leader's head keeps from its own label's letters.
constexpr double kOwnLeaderClearMm = 0.3;

// The classes of the lots' drawn sides: measured, connecting and lot lines.
inline bool IsSideClass(uint8_t lineClass) { return lineClass == 5 || lineClass == 10 || lineClass == 13; }

// A stroke: the points of one pen run.
using Stroke = std::vector<std::pair<double, double>>;

// A label's ink as rectangles along its own direction: one for each run
// of strokes that no wider gap than a letter's parts (a bearing spread
// over its line has ink at its words only).
struct Ink {
    std::string text;
    uint8_t kind = 0;
    GraphicText* label = nullptr;
    std::vector<TextBoxCorners> boxes;
};

// The ink of a label from its strokes (world units).
inline Ink InkOfStrokes(GraphicText& text, const std::vector<Stroke>& strokes, double mm) {
    Ink ink;
    ink.label = &text;
    text.GetText(ink.text);
    ink.kind = text.GetAttribute()->GetType();
    const double a = text.GetAngle();
    const double ux = std::cos(a), uy = std::sin(a);
    struct Run {
        double u0, u1, v0, v1;
    };
    std::vector<Run> runs;
    for (const Stroke& stroke : strokes) {
        Run run{1e300, -1e300, 1e300, -1e300};
        for (const auto& [px, py] : stroke) {
            const double u = px * ux + py * uy, v = -px * uy + py * ux;
            run = {std::min(run.u0, u), std::max(run.u1, u), std::min(run.v0, v), std::max(run.v1, v)};
        }
        if (run.u0 <= run.u1) runs.push_back(run);
    }
    std::sort(runs.begin(), runs.end(), [](const Run& p, const Run& q) { return p.u0 < q.u0; });
    const double parted = 0.8 * text.GetHeight() * mm;
    std::vector<Run> words;
    for (const Run& run : runs) {
        if (!words.empty() && run.u0 - words.back().u1 < parted) {
            Run& w = words.back();
            w = {w.u0, std::max(w.u1, run.u1), std::min(w.v0, run.v0), std::max(w.v1, run.v1)};
        } else {
            words.push_back(run);
        }
    }
    const auto at = [&](double u, double v) { return WorldPoint{u * ux - v * uy, u * uy + v * ux, 0.0}; };
    for (const Run& w : words)
        ink.boxes.push_back({at(w.u0, w.v0), at(w.u1, w.v0), at(w.u1, w.v1), at(w.u0, w.v1)});
    return ink;
}

// The strokes of a text as the screen draws it in the workspace's stroke
// font: a stone number as the screen draws it, its upper number above its
// point and its lower number below, about the circle of its mark.
inline std::vector<Stroke> ScreenStrokesOf(const GraphicText& text) {
    ScopedRecordingDevice device;
    std::string shown;
    double x = 0.0, y = 0.0;
    TextDrv& font = StrokeFontStyledFor(text, shown, x, y);
    const Attribute& content = *text.GetAttribute();
    if (content.GetType() != kAttributeStoneNum) {
        font.DrawString(x, y, shown);
        return device->Polylines();
    }
    const double mm = static_cast<uint16_t>(TheDrawingView().GetPlanScale()) / 1000.0;
    std::string upper, lower;
    content.GetNumbers(upper, lower);
    constexpr int32_t kBottomCentre = 14, kTopCentre = 6;
    // The numbers stand half a millimetre off the point.
    font.SetSizeAndAngle(text.GetHeight(), text.GetAngle(), kBottomCentre);
    font.DrawString(x, y + 0.5 * mm, upper);
    font.SetSizeAndAngle(text.GetHeight(), text.GetAngle(), kTopCentre);
    font.DrawString(x, y - 0.5 * mm, lower);
    std::vector<Stroke> strokes = device->Polylines();
    const double r = content.GetRadius() * mm;
    Stroke circle;
    for (int k = 0; k <= 32; ++k)
        circle.push_back({x + r * std::cos(k * std::numbers::pi / 16.0), y + r * std::sin(k * std::numbers::pi / 16.0)});
    strokes.push_back(circle);
    return strokes;
}

// The ink of a label as the screen draws it.
inline Ink InkOf(GraphicText& text, double mm) { return InkOfStrokes(text, ScreenStrokesOf(text), mm); }

// How far a point lies from a box (0 inside).
inline double DistanceToBox(double x, double y, const TextBoxCorners& box) {
    const double ex = box[1].x - box[0].x, ey = box[1].y - box[0].y;
    const double fx = box[3].x - box[0].x, fy = box[3].y - box[0].y;
    const double le = std::hypot(ex, ey), lf = std::hypot(fx, fy);
    const double u = le > 0.0 ? ((x - box[0].x) * ex + (y - box[0].y) * ey) / le : 0.0;
    const double v = lf > 0.0 ? ((x - box[0].x) * fx + (y - box[0].y) * fy) / lf : 0.0;
    const double du = std::max({0.0, -u, u - le}), dv = std::max({0.0, -v, v - lf});
    return std::hypot(du, dv);
}

// Whether two labels stand on one line (turned little against each
// other, level across) with their ink ends nearer than a reader parts two
// words: "103" and "30.000" so read as "10330.000".
inline bool RunOn(const Ink& a, const Ink& b, double mm) {
    const double turn = a.label->GetAngle() - b.label->GetAngle();
    if (std::fabs(std::sin(turn)) > 0.15) return false;
    const double ux = std::cos(a.label->GetAngle()), uy = std::sin(a.label->GetAngle());
    const double parted = 0.8 * std::max(a.label->GetHeight(), b.label->GetHeight()) * mm;
    for (const TextBoxCorners& p : a.boxes)
        for (const TextBoxCorners& q : b.boxes) {
            double pu0, pu1, pv0, pv1, qu0, qu1, qv0, qv1;
            BoxShadow(p, ux, uy, pu0, pu1, pv0, pv1);
            BoxShadow(q, ux, uy, qu0, qu1, qv0, qv1);
            if (std::min(pv1, qv1) <= std::max(pv0, qv0)) continue;
            if (std::max(qu0 - pu1, pu0 - qu1) < parted) return true;
        }
    return false;
}

// How far a point lies from a segment.
inline double DistanceToSegment(double x, double y, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0.0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(x - x1 - t * dx, y - y1 - t * dy);
}

// How far a segment lies from a box (0 when it meets it).
inline double DistanceSegmentToBox(double x1, double y1, double x2, double y2, const TextBoxCorners& box) {
    if (SegmentCrossesBox(x1, y1, x2, y2, box, 0.0)) return 0.0;
    double nearest = std::min(DistanceToBox(x1, y1, box), DistanceToBox(x2, y2, box));
    for (const WorldPoint& c : box) nearest = std::min(nearest, DistanceToSegment(c.x, c.y, x1, y1, x2, y2));
    return nearest;
}

// The far ends of a leader arrow's two head lines, as the drawing window
// draws them back from its tip (x2, y2).
inline std::array<std::pair<double, double>, 2> LeaderHeadEnds(double x1, double y1, double x2, double y2,
                                                               double mm) {
    const double back = std::atan2(y1 - y2, x1 - x2), head = 2.0 * mm, turn = std::numbers::pi / 10.0;
    return {{{x2 + head * std::cos(back + turn), y2 + head * std::sin(back + turn)},
             {x2 + head * std::cos(back - turn), y2 + head * std::sin(back - turn)}}};
}

// Whether two segments cross (not merely touch at an end).
inline bool SegmentsCross(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                          double dy) {
    const auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    const double d1 = side(cx, cy, dx, dy, ax, ay), d2 = side(cx, cy, dx, dy, bx, by);
    const double d3 = side(ax, ay, bx, by, cx, cy), d4 = side(ax, ay, bx, by, dx, dy);
    return d1 * d2 < 0.0 && d3 * d4 < 0.0;
}

inline bool IsLotLabel(const Ink& ink) { return ink.kind == kAttributeLotText || ink.kind == kAttributeArea; }

// A label by its text and place.
inline std::string Where(const Ink& ink) {
    double x, y;
    ink.label->GetPosition(x, y);
    return Format("\"%s\" (%.1f %.1f)", ink.text.c_str(), x, y);
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// The labelling's word that no clear place was left for some labels of
// the lots it names; empty when none was said.
inline std::string NamedLots(const std::vector<std::string>& messages) {
    for (const std::string& m : messages)
        if (m.rfind("No Clear Place For Some Labels Of Lot ", 0) == 0) return m;
    return "";
}

// Whether that word names the lot.
inline bool Names(const std::string& told, int32_t number) {
    const std::string lots = told.substr(0, told.find(" !"));
    const std::string shown = Format("%d", number);
    for (size_t at = lots.find(shown); at != std::string::npos; at = lots.find(shown, at + 1)) {
        const size_t end = at + shown.size();
        if ((at == 0 || lots[at - 1] == ' ') && (end == lots.size() || lots[end] == ',')) return true;
    }
    return false;
}

// One fault of the labelled plan, and the lots it is a fault of: a lot
// number's own lot, a side label's the lots along its line (or, shared by
// a run of lines, the lot it stands nearest).
struct Fault {
    std::string what;
    std::set<int32_t> lots;
    bool area = false;
};

class Judge {
public:
    // The plan's labels of the listed lots, judged with each label's ink
    // as the screen draws it.
    Judge(MapObj& store, GraphicContainer& plan, std::vector<int32_t> lots)
        : m_store(store), m_plan(plan), m_numbers(std::move(lots)) {}

    // How each label's ink is had (world units of the plan, `mm` a
    // millimetre of paper).
    std::function<Ink(GraphicText&, double mm)> inkOf = InkOf;
    // Half the printed pens of labels and of lines, paper millimetres.
    double textPenHalfMm = kTextPenHalfMm;
    double linePenHalfMm = kLinePenHalfMm;
    // How far, in paper millimetres, the ink may lie from where the plan
    // puts it: a printed page rounds each point to its dots.
    double roundingMm = 0.0;

    // The lots each line of the job bounds, by the line's number: the
    // lines the plan labels, both ends inside its drawing area.
    std::map<uint16_t, std::set<int32_t>> LotsOfLines() const {
        std::map<uint16_t, std::set<int32_t>> lots;
        double l, b, r, t;
        m_plan.GetDrawingArea(l, b, r, t);
        const auto inside = [&](const Station* station) {
            double x = 0.0, y = 0.0;
            return station && station->GetCoordinates(x, y) != 0 && x >= l && x <= r && y >= b && y <= t;
        };
        for (int32_t number : m_numbers)
            for (const ReducedLine* line : LotRouteLines(m_store, number))
                if (inside(line->GetFromStation()) && inside(line->GetToStation()))
                    lots[static_cast<uint16_t>(line->GetNumber())].insert(number);
        return lots;
    }

    // The lots a label is a fault of.
    std::set<int32_t> LotsOf(const Ink& ink, const std::map<uint16_t, std::set<int32_t>>& ofLines) const {
        if (ink.kind == kAttributeLotText) {
            int32_t number = 0;
            ink.label->GetAttribute()->GetLotNumber(number);
            return {number};
        }
        if (ink.kind == kAttributeArea) return {};
        if (const auto found = ofLines.find(ink.label->GetLineNumber()); found != ofLines.end())
            return found->second;
        // Shared by a run of lines: the lots whose sides it stands nearest
        // (those either side of its line, and one it stands in).
        double x, y, best = 1e300;
        ink.label->GetPosition(x, y);
        std::map<int32_t, double> nearestOf;
        for (int32_t number : m_numbers) {
            double cx, cy, q, longest;
            PolygonGeometry polygon;
            m_store.FindLot(number)->GetPolygonAndLongestSide(cx, cy, q, longest, polygon);
            double own = 1e300;
            for (const auto& element : polygon.GetElements()) {
                double x1, y1, x2, y2;
                if (element->GetType() != kGeoLine) continue;
                static_cast<const GLine&>(*element).GetEnds(x1, y1, x2, y2);
                own = std::min(own, DistanceToSegment(x, y, x1, y1, x2, y2));
            }
            nearestOf[number] = own;
            best = std::min(best, own);
        }
        std::set<int32_t> nearest;
        const double mm = m_plan.GetScale() / 1000.0;
        for (const auto& [number, d] : nearestOf)
            if (d <= best + 0.5 * mm) nearest.insert(number);
        return nearest;
    }

    // The plan's drawn boundary lines (the lots' sides), each segment once.
    std::vector<std::array<double, 4>> BoundarySegments() const {
        std::vector<std::array<double, 4>> segments;
        std::set<const Linear*> seen;
        for (const auto& [key, cell] : m_plan.GetCells())
            for (const Linear* line : cell->Lines().Items()) {
                if (!seen.insert(line).second || !IsSideClass(line->GetLineClass()) || !line->GetObservedLine())
                    continue;
                const std::vector<Location*>& points = line->GetVertices();
                for (size_t k = 1; k < points.size(); ++k) {
                    double x1, y1, x2, y2;
                    points[k - 1]->GetXY(x1, y1);
                    points[k]->GetXY(x2, y2);
                    segments.push_back({x1, y1, x2, y2});
                }
            }
        return segments;
    }

    // Every fault of the labels of the labelled plan (lot numbers, areas,
    // bearings and distances), one each: ink shared with any label or
    // mark, or with a lot's side (ink as printed: the strokes and their
    // pen), a leader through a label or a mark or across another leader, a
    // leader's head drawn over its own label's letters, ink across the
    // frame, a label running on into another on its line, a number outside
    // its lot without a leader into it, a side of a lot whose distance is
    // not shown once or whose bearing is shown twice.
    std::vector<Fault> Faults() const {
        std::vector<Fault> faults;
        const double mm = m_plan.GetScale() / 1000.0;
        const std::map<uint16_t, std::set<int32_t>> ofLines = LotsOfLines();
        std::vector<Ink> inks;
        std::set<GraphicText*> seenTexts;
        std::set<Discrete*> seenPoints;
        std::vector<std::pair<std::pair<double, double>, double>> marks;
        for (const auto& [key, cell] : m_plan.GetCells()) {
            for (GraphicText* text : cell->Texts().Items()) {
                if (!seenTexts.insert(text).second || !text->GetAttribute() || !text->GetVisible())
                    continue;
                // A wrapped paragraph (the sheet's certificate) is not one
                // line of ink: left out.
                if (text->GetWrapWidth() != 0) continue;
                Ink ink = inkOf(*text, mm);
                if (!ink.boxes.empty()) inks.push_back(ink);
            }
            for (Discrete* point : cell->Points().Items()) {
                if (!seenPoints.insert(point).second) continue;
                double x, y;
                point->GetLocation(x, y);
                const double reach = MarkerReachMm(point->GetTypeCode()) * mm;
                if (reach > 0.0) marks.push_back({{x, y}, reach});
            }
        }
        std::vector<std::set<int32_t>> lotsOf;
        for (const Ink& ink : inks) lotsOf.push_back(LotsOf(ink, ofLines));
        // A fault of a lot's number or area is its lot's; one of side labels
        // alone is the lots' of either.
        const auto fault = [&](const std::string& what, size_t i, size_t j = SIZE_MAX) {
            Fault f{what, {}, inks[i].kind == kAttributeArea};
            const bool lotLabel = IsLotLabel(inks[i]) || (j != SIZE_MAX && IsLotLabel(inks[j]));
            for (const size_t k : {i, j})
                if (k != SIZE_MAX && IsLotLabel(inks[k]) == lotLabel) {
                    f.lots.insert(lotsOf[k].begin(), lotsOf[k].end());
                    f.area = f.area || inks[k].kind == kAttributeArea;
                }
            faults.push_back(f);
        };
        double l, b, r, t;
        m_plan.GetDrawingArea(l, b, r, t);
        const std::vector<std::array<double, 4>> sides = BoundarySegments();
        // The labels the labelling places clear: lot and side labels. The
        // plan's other texts (the grid's figures outside the frame, the
        // corners' mark types) stand where they are laid and are judged
        // only against those.
        const auto placed = [](const Ink& ink) {
            return IsLotLabel(ink) || ink.kind == kAttributeAngle || ink.kind == kAttributeLength;
        };
        for (size_t i = 0; i < inks.size(); ++i) {
            const Ink& a = inks[i];
            bool framed = true;
            for (const TextBoxCorners& box : a.boxes)
                for (const WorldPoint& c : box) framed = framed && c.x >= l && c.x <= r && c.y >= b && c.y <= t;
            if (!framed && placed(a)) fault(Where(a) + " across the map frame", i);
            for (size_t j = i + 1; j < inks.size(); ++j) {
                if (!placed(a) && !placed(inks[j])) continue;
                bool meet = false;
                for (const TextBoxCorners& p : a.boxes)
                    for (const TextBoxCorners& q : inks[j].boxes)
                        meet = meet || TextBoxesMeet(p, q, (2.0 * textPenHalfMm - 0.01) * mm);
                if (meet)
                    fault(Where(a) + " on " + Where(inks[j]), i, j);
                else if (placed(a) && placed(inks[j]) && RunOn(a, inks[j], mm))
                    fault(Where(a) + " runs on into " + Where(inks[j]), i, j);
            }
            for (const auto& [at, reach] : marks)
                for (const TextBoxCorners& box : a.boxes)
                    if (placed(a) && DistanceToBox(at.first, at.second, box) < reach + (textPenHalfMm - 0.01) * mm) {
                        fault(Format("%s through the mark at %.2f %.2f", Where(a).c_str(), at.first, at.second), i);
                        break;
                    }
            if (placed(a))
                for (const auto& [x1, y1, x2, y2] : sides) {
                    bool on = false;
                    for (const TextBoxCorners& box : a.boxes)
                        on = on || DistanceSegmentToBox(x1, y1, x2, y2, box) <
                                       (textPenHalfMm + linePenHalfMm - 0.01) * mm;
                    if (on) {
                        fault(Format("%s on the side %.2f %.2f - %.2f %.2f", Where(a).c_str(), x1, y1, x2, y2), i);
                        break;
                    }
                }
            if (const Location* to = a.label->GetAttachedLocation()) {
                double x1, y1, x2, y2;
                a.label->GetPosition(x1, y1);
                to->GetXY(x2, y2);
                for (size_t j = 0; j < inks.size(); ++j) {
                    const Ink& other = inks[j];
                    // A leader starts a little inside its own label's box.
                    const double inset = (0.05 + (j == i ? 2.0 * roundingMm : 0.0)) * mm;
                    for (const TextBoxCorners& box : other.boxes)
                        if (SegmentCrossesBox(x1, y1, x2, y2, box, inset)) {
                            fault("the leader of " + Where(a) + " through " + Where(other), i, j);
                            break;
                        }
                    const Location* otherTo = other.label->GetAttachedLocation();
                    if (other.label == a.label || !otherTo) continue;
                    double x3, y3, x4, y4;
                    other.label->GetPosition(x3, y3);
                    otherTo->GetXY(x4, y4);
                    if (SegmentsCross(x1, y1, x2, y2, x3, y3, x4, y4))
                        fault("the leader of " + Where(a) + " across the leader of " + Where(other), i, j);
                }
                for (const auto& [at, reach] : marks)
                    if (DistanceToSegment(at.first, at.second, x1, y1, x2, y2) < reach - 0.01 * mm)
                        fault(Format("the leader of %s through the mark at %.2f %.2f", Where(a).c_str(), at.first,
                                     at.second),
                              i);
                // Its head's lines, drawn back from the tip, keep off its
                // own letters.
                bool onOwn = false;
                for (const auto& [hx, hy] : LeaderHeadEnds(x1, y1, x2, y2, mm))
                    for (const TextBoxCorners& box : a.boxes)
                        onOwn = onOwn || DistanceSegmentToBox(x2, y2, hx, hy, box) < kOwnLeaderClearMm * mm;
                if (onOwn) fault("the leader of " + Where(a) + " on its own letters", i);
            }
        }
        for (int32_t number : m_numbers) {
            Lot* lot = m_store.FindLot(number);
            double cx, cy, q, longest;
            PolygonGeometry polygon;
            lot->GetPolygonAndLongestSide(cx, cy, q, longest, polygon);
            const std::string shown = Format("%d", number);
            int found = 0;
            for (const Ink& ink : inks) {
                if (ink.kind != kAttributeLotText || ink.text != shown) continue;
                ++found;
                bool inside = true;
                for (const TextBoxCorners& box : ink.boxes)
                    for (const WorldPoint& c : box) inside = inside && polygon.ContainsPoint(c.x, c.y);
                if (inside) continue;
                const Location* to = ink.label->GetAttachedLocation();
                double x = 0, y = 0;
                if (to) to->GetXY(x, y);
                if (!to || !polygon.ContainsPoint(x, y))
                    faults.push_back({"lot " + shown + " outside without a leader into it", {number}});
            }
            if (found != 1) faults.push_back({Format("lot %s shown %d times", shown.c_str(), found), {number}});
        }
        // An area stands in its lot, or beside its number where the number
        // points into the lot: the lot of an area is that of the number
        // laid nearest it.
        for (const Ink& area : inks) {
            if (area.kind != kAttributeArea) continue;
            // By the middles of their ink (a number with a leader is held
            // at the leader's start).
            const auto middle = [](const Ink& ink, double& x, double& y) {
                const TextBoxCorners& box = ink.boxes.front();
                x = (box[0].x + box[2].x) / 2.0;
                y = (box[0].y + box[2].y) / 2.0;
            };
            double ax, ay, best = 1e300;
            middle(area, ax, ay);
            // Of the lots whose area it shows (in square metres or hectares),
            // as rounded to its last figure.
            const double shows = std::atof(area.text.c_str());
            const size_t point = area.text.find('.');
            int decimals = 0;
            if (point != std::string::npos)
                while (point + 1 + decimals < area.text.size() &&
                       std::isdigit(static_cast<unsigned char>(area.text[point + 1 + decimals])))
                    ++decimals;
            const double halfStep = 0.5 * std::pow(10.0, -decimals) + 1e-9;
            std::map<int32_t, double> off;
            double least = 1e300;
            for (int32_t n : m_numbers) {
                const Lot* lot = m_store.FindLot(n);
                double a = 0.0;
                lot->GetArea(a);
                off[n] = std::min(std::fabs(a - shows), std::fabs(a / 10000.0 - shows));
                least = std::min(least, off[n]);
            }
            least = std::max(least, halfStep);
            const Ink* number = nullptr;
            for (const Ink& ink : inks) {
                if (ink.kind != kAttributeLotText) continue;
                int32_t n = 0;
                ink.label->GetAttribute()->GetLotNumber(n);
                if (!off.count(n) || off[n] > least + 1e-9) continue;
                double nx, ny;
                middle(ink, nx, ny);
                if (const double d = std::hypot(nx - ax, ny - ay); d < best) {
                    best = d;
                    number = &ink;
                }
            }
            if (!number || number->label->GetAttachedLocation()) continue;
            int32_t lotNumber = 0;
            number->label->GetAttribute()->GetLotNumber(lotNumber);
            Lot* lot = m_store.FindLot(lotNumber);
            if (!lot) continue;
            double cx, cy, q, longest;
            PolygonGeometry polygon;
            lot->GetPolygonAndLongestSide(cx, cy, q, longest, polygon);
            bool inside = true;
            for (const TextBoxCorners& box : area.boxes)
                for (const WorldPoint& c : box) inside = inside && polygon.ContainsPoint(c.x, c.y);
            if (!inside)
                faults.push_back({Format("the area %s of lot %d outside its lot without a leader",
                                         Where(area).c_str(), lotNumber),
                                  {lotNumber}});
        }
        // Each side of the lots: its distance once, its bearing at most once
        // (a run of sides shares one).
        std::map<uint16_t, int> distances, bearings;
        for (const Ink& ink : inks) {
            if (ink.kind == kAttributeLength) ++distances[ink.label->GetLineNumber()];
            if (ink.kind == kAttributeAngle && ink.label->GetLineNumber() != 0) ++bearings[ink.label->GetLineNumber()];
        }
        for (const auto& [line, lots] : ofLines) {
            if (distances[line] != 1)
                faults.push_back({Format("the distance of line %d shown %d times", line, distances[line]), lots});
            if (bearings[line] > 1)
                faults.push_back({Format("the bearing of line %d shown %d times", line, bearings[line]), lots});
        }
        return faults;
    }

    std::vector<std::string> FaultTexts() const {
        std::vector<std::string> all;
        for (const Fault& f : Faults()) all.push_back(f.what);
        return all;
    }

    // The faults on lots the labelling's messages do not name: every fault
    // when none was named; otherwise those none of whose lots is named (an
    // area's fault is its lot's: a word that names some lot covers it).
    static std::vector<std::string> UntoldOf(const std::vector<Fault>& faults,
                                             const std::vector<std::string>& messages) {
        const std::string told = NamedLots(messages);
        std::vector<std::string> untold;
        for (const Fault& fault : faults) {
            bool named = false;
            for (int32_t number : fault.lots) named = named || (!told.empty() && Names(told, number));
            if (!named && (told.empty() || !fault.area))
                untold.push_back(fault.what + (told.empty() ? "" : " not told: " + told));
        }
        return untold;
    }
    std::vector<std::string> Untold(const std::vector<std::string>& messages) const {
        return UntoldOf(Faults(), messages);
    }

private:
    MapObj& m_store;
    GraphicContainer& m_plan;
    std::vector<int32_t> m_numbers;
};

}  // namespace label_ink
