// Automatic labelling of a filled plan: grid ticks and coordinates along
// the drawing area, the title block, bearings and distances of the block
// and lot boundaries, lot numbers and areas, notes on special lines, stone
// numbers, station ids and the plan number.
//
// A job line is labelled once per run: labelling marks it with the run's
// pass number in its own label stamp.

#include <algorithm>
#include <optional>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "compute/AngleMath.h"
#include "compute/Block.h"
#include "compute/Lot.h"
#include "compute/PolygonGeometry.h"
#include "compute/RouteComputation.h"
#include "drawing/Discrete.h"
#include "drawing/GLine.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/RouteString.h"
#include "model/Station.h"
#include "model/StringList.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "plan/LineLabels.h"
#include "plan/Plan.h"
#include "plan/DrawStyle.h"
#include "plan/PlanTypes.h"
#include "plan/StrokeTextExtent.h"
#include "plan/TextDrv.h"
#include "platform/Codes.h"
#include "platform/Format.h"

namespace {

// Whether the plan shows a bearing or distance label of a line.
bool AutoLabelHoldsLineLabels(const GraphicContainer& plan) {
    for (const auto& [key, cell] : plan.GetCells())
        for (const GraphicText* text : cell->Texts().Items()) {
            const Attribute* content = text->GetAttribute();
            if (content && (content->GetType() == kAttributeAngle ||
                            content->GetType() == kAttributeLength))
                return true;
        }
    return false;
}

// Line classes of drawn lines that labelling reads.
constexpr uint8_t kClassBoundary = 5;
constexpr uint8_t kClassFieldDiagram = 10;
constexpr uint8_t kClassBlockName = 13;
constexpr uint8_t kClassAzimuthNote = 16;
constexpr uint8_t kClassMarkNote = 17;
// Job line kinds with index-plan labels.
constexpr uint8_t kKindIndexPlan = 9;
constexpr uint8_t kKindAdoptedIndex = 11;
// Grid label side codes.
constexpr int16_t kGridBottom = 18;
constexpr int16_t kGridTop = 19;
constexpr int16_t kGridLeft = 20;
constexpr int16_t kGridRight = 21;
// Tick anchors: ticks of easting lines move along y, of northing lines
// along x.
constexpr uint8_t kTickAnchorEasting = 2;
constexpr uint8_t kTickAnchorNorthing = 3;
// Bearings closer than this (packed ddd.mmss) share one bearing text.
constexpr double kSameBearing = 0.0001;

// Plans leave out what the exports leave out: a lot of a block computed
// for its mean lines only is not gathered from block names, a block so
// computed is passed over, and a lot whose report byte is set is not
// labelled from a lot list.
bool BlockExcluded(const Lot& lot) { return lot.GetMeanLineOnly() == 1; }
bool BlockExcluded(const Block& block) { return block.GetMeanLineOnly() == 1; }
bool LabelExcluded(const Lot& lot) { return lot.GetReportByte() == 1; }
constexpr float kNoteHeight = 2.5f;
// Lots of this state stay in a plan's lot list even when not labelled.
constexpr int16_t kStateKeepsLotList = 20;

// The integer value of a name's leading digits (C rules: 0 for none).
long LeadingNumber(const std::string& name) { return std::atol(name.c_str()); }

// The items of a comma-separated text, empty ones included.
std::vector<std::string> SplitItems(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return items;
        start = comma + 1;
    }
}

// Each line of the drawing once, in cell order.
template <class Fn>
void ForEachLineOnce(const GraphicContainer& plan, Fn&& fn) {
    std::unordered_set<const Linear*> seen;
    for (const auto& [key, cell] : plan.GetCells()) {
        // A copy: labelling may file new features while it walks.
        const std::vector<Linear*> lines = cell->Lines().Items();
        for (Linear* line : lines)
            if (seen.insert(line).second) fn(*line);
    }
}

bool EndsInside(const MapRegion& area, const Location& a, const Location& b) {
    double x1, y1, x2, y2;
    a.GetXY(x1, y1);
    b.GetXY(x2, y2);
    return area.ContainsPoint(x1, y1) == 1 && area.ContainsPoint(x2, y2) == 1;
}

// Both stations' coordinates when both lie inside the area.
bool StationsInside(const ReducedLine& line, const MapRegion& area, double& x1, double& y1,
                    double& x2, double& y2) {
    const Station* from = line.GetFromStation();
    const Station* to = line.GetToStation();
    if (!from || !to) return false;
    if (from->GetCoordinates(x1, y1) == 0 || to->GetCoordinates(x2, y2) == 0) return false;
    return area.ContainsPoint(x1, y1) == 1 && area.ContainsPoint(x2, y2) == 1;
}

// The bearing a route label shows, and the order of its two ends: a line
// used reversed reads backwards from its stored order; any other reads
// with its stations swapped.
void RouteLabelGeometry(const ReducedLine& line, double& x1, double& y1, double& x2, double& y2,
                        double& bearing, double& distance) {
    line.GetValues(bearing, distance);
    if (line.GetReversed() == 1) {
        bearing = line.GetEffectiveBearing().GetReverseValue();
    } else {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
}

uint16_t LabelNumber(const ReducedLine& line) { return static_cast<uint16_t>(line.GetNumber()); }

MapRegion DrawingAreaOf(const GraphicContainer& plan) {
    double l, b, r, t;
    plan.GetDrawingArea(l, b, r, t);
    return MapRegion(l, b, r, t);
}

// The multiples of g from the first one not below `low` up to `high`.
std::vector<double> GridValues(double low, double high, double g) {
    std::vector<double> values;
    if (!(g > 0.0) || !std::isfinite(low) || !std::isfinite(high)) return values;
    auto k = static_cast<long long>(std::trunc(low / g));
    while (static_cast<double>(k) * g < low) ++k;
    for (; static_cast<double>(k) * g <= high; ++k) values.push_back(static_cast<double>(k) * g);
    return values;
}

// Joins a pending route to the lot's own route in the lot's working
// route: true with `route` the joined route.
bool MergeLotRoute(Lot& lot, std::string& route) {
    lot.SetSheetRoute(lot.GetRouteText());
    if (lot.MergeOutline(route) != 1) return false;
    route = lot.GetSheetRoute();
    return true;
}

}  // namespace

// ---- Lot labels clear of line labels -------------------------------------------

namespace {

// Whether a text's box runs so much further than its letters take (a
// bearing spread over its line, one shared by a run of lines) that it says
// little of where its ink is: longer than one and a half times a square of
// its height a letter (blanks not counted).
// The text's box must be up to date.
bool SparselySpread(const GraphicText& text, double scale) {
    constexpr double kSparseRatio = 1.5;
    std::string shown;
    text.GetText(shown);
    const TextBoxCorners& box = text.GetBox();
    const double lengthMm = std::hypot(box[1].x - box[0].x, box[1].y - box[0].y) * 1000.0 / scale;
    // Its letters, not the blanks that spread them.
    const auto letters = std::count_if(shown.begin(), shown.end(), [](char c) { return c != ' '; });
    return lengthMm > kSparseRatio * static_cast<double>(letters) * text.GetHeight();
}

// The lot a label stands for, by its lot number (0 for none).
int32_t LotNumberOf(const GraphicText& text) {
    int32_t number = 0;
    if (const Attribute* content = text.GetAttribute()) content->GetLotNumber(number);
    return number;
}

// How far a point lies from a segment.
double DistanceToSide(double x, double y, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0.0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(x - x1 - t * dx, y - y1 - t * dy);
}

// Each side of a lot's boundary, as its two ends.
template <class Fn>
void ForEachSide(const PolygonGeometry& outline, Fn&& fn) {
    for (const auto& element : outline.GetElements()) {
        if (element->GetType() != kGeoLine) continue;
        double x1, y1, x2, y2;
        static_cast<const GLine&>(*element).GetEnds(x1, y1, x2, y2);
        fn(x1, y1, x2, y2);
    }
}

// How far a point lies from a lot's boundary.
double DistanceToOutline(const PolygonGeometry& outline, double x, double y) {
    double nearest = 1e300;
    ForEachSide(outline, [&](double x1, double y1, double x2, double y2) {
        nearest = std::min(nearest, DistanceToSide(x, y, x1, y1, x2, y2));
    });
    return nearest;
}

// The sides of the lots' outlines by place: the outline a point lies
// nearest is looked for among the sides near it first.
class OutlinesByPlace {
public:
    OutlinesByPlace(std::vector<const PolygonGeometry*> outlines, double mm)
        : m_outlines(std::move(outlines)), m_reach(kNearMm * mm), m_index(kNearMm * mm) {
        m_index.Reserve(4 * m_outlines.size());
        for (size_t k = 0; k < m_outlines.size(); ++k)
            ForEachSide(*m_outlines[k], [&](double x1, double y1, double x2, double y2) {
                const size_t before = m_index.Size();
                m_index.Add(LeaderBox(x1, y1, x2, y2, 0.0));
                if (m_index.Size() != before) m_sides.push_back({k, x1, y1, x2, y2});
            });
    }
    // The number of the outline nearest the point, the first of equals;
    // the count of outlines when none has a side.
    size_t Nearest(double x, double y) const {
        // A side within the reach has its bounds within it too.
        m_index.Near(x - m_reach, y - m_reach, x + m_reach, y + m_reach, m_near);
        size_t best = m_outlines.size();
        double nearest = 1e300;
        for (const size_t filed : m_near) {
            const Side& side = m_sides[filed];
            const double d = DistanceToSide(x, y, side.x1, side.y1, side.x2, side.y2);
            if (d < nearest || (d == nearest && side.outline < best)) {
                nearest = d;
                best = side.outline;
            }
        }
        if (nearest <= m_reach) return best;
        best = m_outlines.size();
        nearest = 1e300;
        for (size_t k = 0; k < m_outlines.size(); ++k)
            if (const double d = DistanceToOutline(*m_outlines[k], x, y); d < nearest) {
                nearest = d;
                best = k;
            }
        return best;
    }

    // Those within `slack` of the nearest: a point on a side shared by
    // two lots is both lots'.
    std::vector<size_t> NearestOnes(double x, double y, double slack) const {
        const size_t first = Nearest(x, y);
        if (first >= m_outlines.size()) return {};
        const double nearest = DistanceToOutline(*m_outlines[first], x, y);
        std::vector<size_t> ones{first};
        m_index.Near(x - nearest - slack, y - nearest - slack, x + nearest + slack,
                     y + nearest + slack, m_near);
        for (const size_t filed : m_near) {
            const Side& side = m_sides[filed];
            if (side.outline != first &&
                DistanceToSide(x, y, side.x1, side.y1, side.x2, side.y2) <= nearest + slack &&
                std::find(ones.begin(), ones.end(), side.outline) == ones.end())
                ones.push_back(side.outline);
        }
        return ones;
    }

private:
    // Paper about a point asked about first.
    static constexpr double kNearMm = 20.0;
    struct Side {
        size_t outline;
        double x1, y1, x2, y2;
    };
    std::vector<const PolygonGeometry*> m_outlines;
    double m_reach;
    LabelBoxIndex m_index;
    std::vector<Side> m_sides;
    mutable std::vector<size_t> m_near;
};

// The leaders of texts (labels moved by hand, lot numbers set outside their
// lots) as boxes for the labels to keep clear of.
void AddLeaderBoxes(const std::vector<GraphicText*>& texts, LabelBoxIndex& index,
                    double scale) {
    constexpr double kLeaderHalfWidthMm = 0.15;
    for (const GraphicText* text : texts) {
        const Location* to = text->GetAttachedLocation();
        if (!to || !text->GetVisible()) continue;
        double x = 0.0, y = 0.0, lx = 0.0, ly = 0.0;
        text->GetPosition(x, y);
        to->GetXY(lx, ly);
        index.Add(LeaderBox(x, y, lx, ly, kLeaderHalfWidthMm * scale / 1000.0));
    }
}

// Type code of the plain dots a block name or the sheet's grid hangs on; a
// station's mark is never drawn so (a station without one shows code 1).
constexpr uint8_t kConstructionDot = 0;

// The boundary marks' symbols of the plan's corners (its points where lines
// end, other than plain dots) as boxes for the lot labels to keep clear
// of: a square about each symbol's reach.
void AddMarkBoxes(const GraphicContainer& plan, LabelBoxIndex& index) {
    const double mm = plan.GetScale() / 1000.0;
    std::unordered_set<const Discrete*> seen;
    for (const auto& [key, cell] : plan.GetCells())
        for (const Discrete* point : cell->Points().Items()) {
            if (!seen.insert(point).second) continue;
            if (point->GetAttachedLines().empty() || point->GetTypeCode() == kConstructionDot)
                continue;
            const double reach = MarkerReachMm(point->GetTypeCode()) * mm;
            double x = 0.0, y = 0.0;
            if (!(reach > 0.0) || point->GetLocation(x, y) == 0) continue;
            index.Add({WorldPoint{x - reach, y - reach, 0.0}, WorldPoint{x + reach, y - reach, 0.0},
                       WorldPoint{x + reach, y + reach, 0.0}, WorldPoint{x - reach, y + reach, 0.0}});
        }
}

// Where a stone number's ink stands as the devices draw it: its upper
// number above its point and its lower number below, half a millimetre
// off it, about its mark's circle.
std::vector<TextBoxCorners> StoneNumberBoxes(const GraphicText& text, double mm) {
    constexpr double kStoneNumberGapMm = 0.5;
    constexpr int32_t kAlignBottomCentre = 14;
    constexpr int32_t kAlignTopCentre = 6;
    const Attribute& content = *text.GetAttribute();
    std::string upper, lower;
    content.GetNumbers(upper, lower);
    double x = 0.0, y = 0.0;
    text.GetPosition(x, y);
    std::vector<TextBoxCorners> boxes;
    const TextDrv& font = theWorkspace().GetTextDrv();
    TextBoxCorners box{};
    if (!font.IsEmpty()) {
        if (!upper.empty()) {
            ComputeStrokeStringBox(font, x, y + kStoneNumberGapMm * mm, upper, text.GetHeight(),
                                   text.GetAngle(), kAlignBottomCentre, box);
            boxes.push_back(box);
        }
        if (!lower.empty()) {
            ComputeStrokeStringBox(font, x, y - kStoneNumberGapMm * mm, lower, text.GetHeight(),
                                   text.GetAngle(), kAlignTopCentre, box);
            boxes.push_back(box);
        }
    }
    if (const double r = content.GetRadius() * mm; r > 0.0)
        boxes.push_back({WorldPoint{x - r, y - r, 0.0}, WorldPoint{x + r, y - r, 0.0},
                         WorldPoint{x + r, y + r, 0.0}, WorldPoint{x - r, y + r, 0.0}});
    return boxes;
}

// The printed pen of a lot's side reaches this far either side of its
// middle.
constexpr double kSideHalfWidthMm = 0.15;

// The lots' drawn sides (the measured and connecting lines and the lots'
// own lines) as boxes the labels keep clear of and leaders may cross.
void AddSideBoxes(const GraphicContainer& plan, LabelBoxIndex& index, double piece) {
    const double halfWidth = kSideHalfWidthMm * plan.GetScale() / 1000.0;
    ForEachLineOnce(plan, [&](const Linear& line) {
        // A lot's line carries its job line; a block's name hangs on a
        // line of its own that is no side.
        const uint8_t lineClass = line.GetLineClass();
        if (lineClass != kClassBoundary && lineClass != kClassFieldDiagram &&
            !(lineClass == kClassBlockName && line.GetObservedLine()))
            return;
        const std::vector<Location*>& points = line.GetVertices();
        for (size_t k = 1; k < points.size(); ++k) {
            double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
            points[k - 1]->GetXY(x1, y1);
            points[k]->GetXY(x2, y2);
            // In pieces about a cell long: a long side turned to the sheet
            // would have bounds over many cells, and be asked about where
            // it does not run.
            const double length = std::hypot(x2 - x1, y2 - y1);
            if (!(length > 0.0)) continue;
            const int pieces = static_cast<int>(std::min(1024.0, std::ceil(length / piece)));
            for (int p = 0; p < pieces; ++p) {
                const double s0 = static_cast<double>(p) / pieces, s1 = static_cast<double>(p + 1) / pieces;
                index.AddCrossable(LeaderBox(x1 + (x2 - x1) * s0, y1 + (y2 - y1) * s0,
                                             x1 + (x2 - x1) * s1, y1 + (y2 - y1) * s1, halfWidth));
            }
        }
    });
}

// Moves a label laid beside its line to the same place on the line's
// other side (`back`: from there to where it was laid), filed where it
// then stands; false for a label laid on its line.
bool MoveAcrossItsLine(GraphicText& label, GraphicContainer& plan, bool back) {
    double dx = 0.0, dy = 0.0;
    if (!OffsetAcrossItsLine(label, plan.GetScale() / 1000.0, dx, dy)) return false;
    if (back) {
        // Its box stands on the other side now: the same way back.
        dx = -dx;
        dy = -dy;
    }
    double x = 0.0, y = 0.0;
    label.GetPosition(x, y);
    std::vector<int32_t> keys;
    plan.GetTextCells(label, keys);
    label.Draw(0);
    label.SetPosition(x + dx, y + dy);
    label.UpdateExtent();
    label.Draw(kRasterDraw);
    plan.ReindexText(&label, keys);
    return true;
}

// Paper a spread bearing's words keep from the labels about them, as the
// side labels keep from one another.
constexpr double kSpreadClearanceMm = 0.3;

// How near its line a side label's lots are looked for.
constexpr double kOnItsLineMm = 0.5;

// Told when some labels found no clear place.
constexpr char kLinesNotBroughtMessage[] =
    "Lines Of Lot %s No Longer Match The Job !\nTheir Values Were Not Labelled; Please Draw Them Again !";
constexpr char kLotsNeedAHandMessage[] =
    "No Clear Place For Some Labels Of Lot %s !\nPlease Place Them By Hand Or Use A Larger Scale !";

}  // namespace

void Plan::KeepLotLabelsClearOfLineLabels(const std::vector<GraphicText*>& before,
                                          std::set<int32_t>& needHand) {
    // The side labels of the whole plan, by place: each label asks about
    // those near it only. Those this run made move apart where they would
    // share ink; the others stay.
    constexpr double kIndexCellMm = 10.0;
    LabelBoxIndex lineLabels(kIndexCellMm * GetScale() / 1000.0);
    // A label whose box runs far past its letters does not move, nor moves
    // the others for its blanks.
    const std::unordered_set<GraphicText*> old(before.begin(), before.end());
    std::vector<GraphicText*> made, spread, leading;
    const std::vector<GraphicText*> texts = TextsOnce();
    // Each text, a few words or a leader of some, and the marks.
    lineLabels.Reserve(2 * texts.size());
    for (GraphicText* text : texts) {
        if (text->GetAttachedLocation()) leading.push_back(text);
        const Attribute* content = text->GetAttribute();
        if (!content) continue;
        const uint8_t type = content->GetType();
        if (type == kAttributeLotText || type == kAttributeArea) continue;
        if (type != kAttributeAngle && type != kAttributeLength) {
            // The plain texts the labelling lays (a corner's mark type
            // beside it, laid with the lines; the sheet's own texts) stay
            // where they are: the side and lot labels keep clear of their
            // ink. Texts set by hand are left to the user.
            // A corner's stone numbers and the stations' ids are such
            // texts too.
            const bool labelling = !old.count(text) || text->GetMaker() != kMadeByHand;
            if (!labelling || !text->GetVisible()) continue;
            if (type == kAttributeStoneNum)
                for (const TextBoxCorners& box : StoneNumberBoxes(*text, GetScale() / 1000.0)) lineLabels.Add(box);
            else if ((type == kAttributeText || type == kAttributeNumText) && text->UpdateExtent() == 1)
                for (const TextBoxCorners& word : WordBoxesOf(*text)) lineLabels.Add(word);
            continue;
        }
        if (text->UpdateExtent() != 1) continue;
        if (content->GetType() == kAttributeAngle && SparselySpread(*text, GetScale()))
            spread.push_back(text);
        else if (!old.count(text))
            made.push_back(text);
        else
            lineLabels.AddWords(text->GetBox());
    }
    // Its words are where its ink is: the side labels keep clear of them.
    // One this run laid whose words meet a label or a mark's label (those
    // of the plan, the words of the spread bearings before it) stays as it
    // is, and its lot is named where it meets one.
    // A leader the plan has (one the user drew to a moved label) counts
    // as well. Made only when there are both: an index takes the room the
    // thread keeps for the labelling's own.
    std::vector<WorldPoint> spreadLeft;
    std::optional<LabelBoxIndex> leaders;
    if (!spread.empty() && !leading.empty()) {
        leaders.emplace(kIndexCellMm * GetScale() / 1000.0);
        AddLeaderBoxes(leading, *leaders, GetScale());
    }
    const double spreadClearance = kSpreadClearanceMm * GetScale() / 1000.0;
    // Nor across a lot's side: a word laid over a side that meets its run
    // (a division line of a row of lots) is printed through it; nor over a
    // corner's mark.
    AddSideBoxes(*this, lineLabels, kIndexCellMm * GetScale() / 1000.0);
    AddMarkBoxes(*this, lineLabels);
    // The middles of the words that meet a label, a mark's label, a side
    // or a leader; none when all keep clear.
    const auto wordsMet = [&](const std::vector<TextBoxCorners>& words) {
        std::vector<WorldPoint> met;
        for (const TextBoxCorners& word : words)
            if (lineLabels.Meets(word, spreadClearance) ||
                (leaders && leaders->Meets(word, spreadClearance)))
                met.push_back({(word[0].x + word[2].x) / 2.0, (word[0].y + word[2].y) / 2.0, 0.0});
        return met;
    };
    // Whether a word stands level with a label on its line nearer than a
    // reader parts two words.
    std::vector<size_t> onLine;
    const auto wordRunsOn = [&](const std::vector<TextBoxCorners>& words) {
        for (const TextBoxCorners& word : words)
            if (RunsOnIntoWords(word, lineLabels, SIZE_MAX, spreadClearance, onLine)) return true;
        return false;
    };
    for (GraphicText* text : spread) {
        std::vector<TextBoxCorners> words = WordBoxesOf(*text);
        if (!old.count(text))
            if (const std::vector<WorldPoint> met = wordsMet(words); !met.empty()) {
                // Its words stand as the spread lays them; on the other
                // side of its run they may keep clear. Left where they
                // meet, each lot where a word meets is named.
                if (MoveAcrossItsLine(*text, *this, false)) {
                    words = WordBoxesOf(*text);
                    if (!wordsMet(words).empty() || wordRunsOn(words)) {
                        MoveAcrossItsLine(*text, *this, true);
                        words = WordBoxesOf(*text);
                        spreadLeft.insert(spreadLeft.end(), met.begin(), met.end());
                    }
                } else {
                    spreadLeft.insert(spreadLeft.end(), met.begin(), met.end());
                }
            }
        for (const TextBoxCorners& word : words) lineLabels.AddWords(word);
    }
    // No label covers a leader the plan has.
    AddLeaderBoxes(leading, lineLabels, GetScale());
    const std::vector<GraphicText*> sidesLeft = KeepSideLabelsApart(made, lineLabels, *this);
    // The lot labels keep clear of the whole of it, not set between its
    // words.
    for (GraphicText* text : spread) lineLabels.Add(text->GetBox());
    for (const LotLabelsMade& lot : m_lotLabelsMade)
        if (!KeepLotLabelsClear(*lot.number, *lot.area, *lot.outline, lineLabels, *this))
            needHand.insert(LotNumberOf(*lot.number));
    // A side label's lot: the one whose boundary it lies nearest (a spread
    // bearing's, where it meets a label).
    if (!sidesLeft.empty() || !spreadLeft.empty()) {
        std::vector<const PolygonGeometry*> outlines;
        for (const LotLabelsMade& lot : m_lotLabelsMade) outlines.push_back(lot.outline.get());
        const OutlinesByPlace lots(outlines, GetScale() / 1000.0);
        const auto name = [&](double x, double y) {
            if (const size_t nearest = lots.Nearest(x, y); nearest < m_lotLabelsMade.size())
                needHand.insert(LotNumberOf(*m_lotLabelsMade[nearest].number));
        };
        // A side label's lots: those along its line, at the point it was
        // laid beside or its leader points to.
        const double mm = GetScale() / 1000.0;
        for (GraphicText* label : sidesLeft) {
            double x = 0.0, y = 0.0;
            if (const Location* to = label->GetAttachedLocation()) {
                to->GetXY(x, y);
            } else {
                label->GetPosition(x, y);
                double dx = 0.0, dy = 0.0;
                if (OffsetAcrossItsLine(*label, mm, dx, dy)) {
                    // Half the way across: on its line.
                    const double share = kLabelGapMm * mm / std::hypot(dx, dy);
                    x += dx * share;
                    y += dy * share;
                }
            }
            for (const size_t k : lots.NearestOnes(x, y, kOnItsLineMm * mm))
                needHand.insert(LotNumberOf(*m_lotLabelsMade[k].number));
        }
        for (const WorldPoint& at : spreadLeft) name(at.x, at.y);
    }
    m_lotLabelsMade.clear();
    needHand.erase(0);
}

void Plan::TellLotsNeedingAHand(const std::set<int32_t>& needHand) {
    std::string lots;
    for (const int32_t number : needHand)
        if (number != 0) lots += (lots.empty() ? "" : ", ") + Format("%ld", static_cast<long>(number));
    if (!lots.empty()) theOutputDevice().ShowMessage(Format(kLotsNeedAHandMessage, lots.c_str()));
}

// ---- Entry points -------------------------------------------------------------

int16_t PreCompPlan::AutoLabel() {
    Workspace& ws = theWorkspace();
    ws.NextDrawPass();
    if (GetLabelled() == 1 &&
        theOutputDevice().AskYesNo("The Plan Has Been Labeled !\nLabel Again ?", "Ask") == kNo)
        return 0;
    // Lines labelled before by another command: the field diagram's labels
    // are replaced on request, like this command's own; those of Line
    // Label stay, so a second bearing and distance is laid beside them.
    const bool labelLines = GetLabelled() == 1 || !AutoLabelHoldsLineLabels(*this) ||
                            theOutputDevice().AskYesNo(kLinesLabelledQuestion, "Ask") == kYes;
    const bool again = GetLabelled() == 1;
    SetLabelled(1);
    DropGoneLots();
    const std::vector<std::string> notBrought = BringLinesToStations();
    LabelRun run = BeginLabelling(again, !labelLines);
    const uint8_t type = GetPlanType();
    if (type == kPlanFormatAO) {
        DrawTitleBlock();
        if (labelLines) LabelAfterApprovalTitleBlock();
    } else {
        LabelGridLines();
        DrawTitleBlock();
        ws.NextDrawPass();
        if (labelLines) {
            LabelBlockLines();
            LabelLines();
        }
        DrawMissingLotLines();
        // The stations' ids stand where their points set them, whatever
        // the labels: laid before the labels are moved apart, the labels
        // keep clear of them.
        if (ws.GetRegionMode() != kRegion23) LabelAllStationIds();
        TakeAwayEarlierCopies(run);
        KeepLotLabelsClearOfLineLabels(run.before, run.needHand);
    }
    DrawPlanNumber(1);
    if (type == kPlanFormatAO && ws.GetRegionMode() != kRegion23) LabelAllStationIds();
    EndLabelling(run);
    if (!notBrought.empty()) TellLinesNotBrought(notBrought, run.before);
    return 1;
}

void Plan::AutoLabelPlan() {
    Workspace& ws = theWorkspace();
    if (GetLabelled() == 1 &&
        theOutputDevice().AskYesNo("The Plan Has Been Labeled !\nLabel Again ?", "Ask") == kNo)
        return;
    ws.NextDrawPass();
    const bool again = GetLabelled() == 1;
    SetLabelled(1);
    DropGoneLots();
    const std::vector<std::string> notBrought = BringLinesToStations();
    LabelRun run = BeginLabelling(again, false);
    LabelGridLines();
    LabelLots();
    DrawMissingLotLines();
    TakeAwayEarlierCopies(run);
    KeepLotLabelsClearOfLineLabels(run.before, run.needHand);
    LabelStoneNumbers();
    EndLabelling(run);
    if (!notBrought.empty()) TellLinesNotBrought(notBrought, run.before);
}

void Plan::TellLinesNotBrought(const std::vector<std::string>& lots,
                               const std::vector<GraphicText*>& before) {
    const std::unordered_set<GraphicText*> old(before.begin(), before.end());
    for (GraphicText* text : TextsOnce()) {
        const Attribute* content = text->GetAttribute();
        if (old.count(text) || text->GetMaker() != kMadeByLabelling || !content ||
            (content->GetType() != kAttributeAngle && content->GetType() != kAttributeLength) ||
            !m_staleLines.count(text->GetLineNumber()))
            continue;
        text->Draw(0);
        DeleteText(text);
    }
    std::string names;
    for (const std::string& lot : lots) names += (names.empty() ? "" : ", ") + lot;
    theOutputDevice().ShowMessageCaption(Format(kLinesNotBroughtMessage, names.c_str()), "Warning");
}

// ---- Grid -------------------------------------------------------------------

void Plan::LabelGridLines() {
    const double scale = GetScale();
    const double g = scale / 10.0;
    const double t = 5.0 * scale / 1000.0;
    double l, b, r, top;
    GetDrawingArea(l, b, r, top);
    const int16_t region = theWorkspace().GetRegionMode();
    GridTextSides sides = m_gridSides;
    if (region == kRegion22) {
        sides = GridTextSides{1, 0, 0, 1};
    } else if (region == kRegion21) {
        // Cancel keeps the sides as they are.
        TheDrawingView().EditGridTextSides(m_gridSides);
        sides = m_gridSides;
    }
    const bool inset = region == kRegion22;
    // A tick the plan has already (an earlier run's) is not laid again.
    std::set<std::array<double, 4>> ticks;
    ForEachLineOnce(*this, [&](Linear& line) {
        Location* first = nullptr;
        Location* last = nullptr;
        if (line.GetObservedLine() || line.GetVertices().size() != 2 ||
            line.GetEndPoints(first, last) == 0 || !first || !last)
            return;
        double x1, y1, x2, y2;
        first->GetXY(x1, y1);
        last->GetXY(x2, y2);
        ticks.insert({x1, y1, x2, y2});
    });
    auto tick = [&](double x1, double y1, double x2, double y2, uint8_t anchor) {
        if (ticks.insert({x1, y1, x2, y2}).second) AddGridTick(x1, y1, x2, y2, anchor);
    };
    GraphicText scratch;
    for (double x : GridValues(l, r, g)) {
        if (region == kRegion23) {
            scratch.BuildGridLabel(x >= 0.0 ? kGridBottom : kGridTop, x, b, *this);
        } else {
            if (sides.bottom == 1) scratch.BuildGridLabel(kGridBottom, x, inset ? b + t : b, *this);
            if (sides.top == 1) scratch.BuildGridLabel(kGridTop, x, inset ? top - t : top, *this);
        }
        tick(x, b, x, b + t, kTickAnchorEasting);
        tick(x, top, x, top - t, kTickAnchorEasting);
    }
    for (double y : GridValues(b, top, g)) {
        if (region == kRegion23) {
            if (y >= 0.0)
                scratch.BuildGridLabel(kGridLeft, l, y, *this);
            else
                scratch.BuildGridLabel(kGridRight, r, y, *this);
        } else {
            if (sides.right == 1) scratch.BuildGridLabel(kGridRight, inset ? r - t : r, y, *this);
            if (sides.left == 1) scratch.BuildGridLabel(kGridLeft, inset ? l + t : l, y, *this);
        }
        tick(l, y, l + t, y, kTickAnchorNorthing);
        tick(r - t, y, r, y, kTickAnchorNorthing);
    }
}

void Plan::AddGridTick(double x1, double y1, double x2, double y2, uint8_t anchor) {
    auto* tick = new Linear;
    // Drawn segment by segment as its points are made.
    tick->AppendNewVertex(x1, y1, x2, y2, *this, anchor);
    AddLine(tick);
}

// ---- Lines ------------------------------------------------------------------

void Plan::LabelAfterApprovalTitleBlock() {
    const MapRegion area = DrawingAreaOf(*this);
    GraphicText scratch;
    // A point ending several lines gets one coordinate label.
    std::unordered_set<const Location*> labelled;
    ForEachLineOnce(*this, [&](Linear& line) {
        Location* first = nullptr;
        Location* last = nullptr;
        // A line without both ends is left out; the others go on.
        if (line.GetEndPoints(first, last) == 0 || !first || !last) return;
        if (!EndsInside(area, *first, *last)) return;
        line.SetLineClass(kClassBoundary);
        scratch.BuildLineLabel(line, *this);
        // Filed, so that the next redraw keeps them.
        for (Location* end : {first, last})
            if (labelled.insert(end).second) GraphicText::CreateCoordinateLabel(*this, *end);
    });
}

void Plan::LabelLines() { LabelLinesOfClass(true); }

void Plan::LabelFieldDiagramLines() {
    const std::vector<GraphicText*> before = TextsOnce();
    LabelLinesOfClass(false);
    // Its bearings and distances are the same labels as Auto Label's, which
    // replaces them; the marks and stone numbers at the lines' ends stay the
    // diagram's, as Auto Label labels the lines of lots by their routes.
    const std::unordered_set<GraphicText*> old(before.begin(), before.end());
    std::vector<GraphicText*> made;
    for (GraphicText* text : TextsOnce()) {
        const Attribute* content = text->GetAttribute();
        if (!old.count(text) && content &&
            (content->GetType() == kAttributeAngle || content->GetType() == kAttributeLength))
            made.push_back(text);
    }
    MarkMadeLabels(made);
}

void Plan::LabelLinesOfClass(bool withClass10) {
    const MapRegion area = DrawingAreaOf(*this);
    const uint32_t pass = theWorkspace().GetDrawPass();
    GraphicText scratch;
    auto endsOf = [](const Linear& line, Location*& first, Location*& last) {
        if (line.GetEndPoints(first, last) != 0 && first && last) return true;
        theOutputDevice().ShowMessageCaption(
            "Extract Point Error In Label Line !\nPlease Contact Program Vendor !", "Warning");
        return false;
    };
    ForEachLineOnce(*this, [&](Linear& line) {
        ReducedLine* job = line.GetObservedLine();
        const uint8_t lineClass = line.GetLineClass();
        Location* first = nullptr;
        Location* last = nullptr;
        if (lineClass == kClassBoundary || (withClass10 && lineClass == kClassFieldDiagram)) {
            if (job) {
                if (job->HasLabelStamp(pass) == 1) return;
                job->SetLabelStamp(pass);
            }
            // Only this line is left out; the rest of its cell is labelled.
            if (!endsOf(line, first, last)) return;
            if (!EndsInside(area, *first, *last)) return;
            scratch.BuildLineLabel(line, *this);
            return;
        }
        if (!job) return;
        if (!endsOf(line, first, last)) return;
        std::string note;
        if (lineClass == kClassMarkNote)
            note = Format("BKB dlm garisan %s-%s", job->GetFromName().c_str(),
                          job->GetToName().c_str());
        else if (lineClass == kClassAzimuthNote)
            note = "garisan Az +/- 50 m";
        if (note.empty()) {
            scratch.LabelLineEndMarks(*first, *last, *job, *this);
            return;
        }
        double x1, y1, x2, y2;
        first->GetXY(x1, y1);
        last->GetXY(x2, y2);
        auto text = std::make_unique<GraphicText>();
        text->InitText(note, (x1 + x2) / 2.0, (y1 + y2) / 2.0, kNoteHeight);
        text->SetJustification(kJustifyCentre);
        text->Draw(kRasterDraw);
        AddText(text.release());
    });
}

void Plan::LabelStoneNumbers() {
    GraphicText scratch;
    ForEachLineOnce(*this, [&](Linear& line) {
        if (auto* survey = dynamic_cast<SurveyLine*>(&line))
            scratch.LabelSurveyLineStoneNumbers(*survey, *this);
    });
}

// ---- Block names ------------------------------------------------------------

void Plan::CollectBlockNames() {
    ForEachLineOnce(*this, [&](Linear& line) {
        if (line.GetLineClass() == kClassBlockName) AddBlockName(line);
    });
    SortBlockNames();
}

void Plan::AddBlockName(const Linear& line) {
    const std::string& name = line.GetName();
    if (std::find(m_blockNames.begin(), m_blockNames.end(), name) == m_blockNames.end())
        m_blockNames.push_back(name);
}

void Plan::SortBlockNames() {
    std::stable_sort(m_blockNames.begin(), m_blockNames.end(),
                     [](const std::string& a, const std::string& b) {
                         return LeadingNumber(a) < LeadingNumber(b);
                     });
}

// ---- Lots -------------------------------------------------------------------

void PreCompPlan::LabelLots() {
    CollectBlockNames();
    MapObj* store = theMapObj();
    const std::map<std::string, std::vector<int32_t>> heldNow = LotsNowHoldingOutlines(false);
    std::vector<int32_t> numbers;
    for (const std::string& name : GetBlockNames()) {
        const Block* block = store ? store->FindBlockByName(name) : nullptr;
        if (!block) {
            const auto number = static_cast<int32_t>(LeadingNumber(name));
            const Lot* lot = store ? store->FindLot(number) : nullptr;
            if (lot && !BlockExcluded(*lot)) AddUniqueLotNumber(numbers, number);
            if (const auto held = heldNow.find(name); !lot && held != heldNow.end())
                for (int32_t now : held->second) AddUniqueLotNumber(numbers, now);
            continue;
        }
        if (BlockExcluded(*block)) continue;
        // A block whose lot list does not expand is left out alone.
        AddLotsFromRoute(numbers, block->GetLotText());
    }
    LabelListedLots(numbers, false);
    LabelLotsListedOnly(numbers);
}

void Plan::LabelLotList(const std::vector<int32_t>& numbers) { LabelListedLots(numbers, true); }

void Plan::LabelListedLots(const std::vector<int32_t>& numbers, bool passLabelExcluded,
                           bool updateList) {
    MapObj* store = theMapObj();
    GraphicText scratch;
    for (int32_t number : numbers) {
        Lot* lot = store ? store->FindLot(number) : nullptr;
        if (!lot) {
            theOutputDevice().ShowMessage(Format("Lot %ld Not Found !", static_cast<long>(number)));
            continue;
        }
        if (passLabelExcluded && LabelExcluded(*lot)) continue;
        GraphicText* made[2] = {nullptr, nullptr};
        auto outline = std::make_shared<PolygonGeometry>();
        const int16_t labelled = scratch.LabelLot(*lot, *this, made, outline.get());
        if (labelled == 1) {
            m_areaLots[made[1]] = number;
            m_lotOutlines.emplace(number, outline);
            m_lotLabelsMade.push_back({made[0], made[1], std::move(outline)});
        }
        if (updateList) UpdateLotList(labelled == 1 ? 0 : 1, number);
    }
}

void Plan::DropGoneLots() {
    MapObj* store = theMapObj();
    if (!store) return;
    std::erase_if(m_lots, [&](int32_t number) { return store->FindLot(number) == nullptr; });
}

void Plan::LabelLotsListedOnly(const std::vector<int32_t>& labelled) {
    MapObj* store = theMapObj();
    if (!store) return;
    std::vector<int32_t> listed;
    std::unordered_set<int32_t> shown;
    bool looked = false;
    const std::unordered_set<int32_t> done(labelled.begin(), labelled.end());
    for (int32_t number : m_lots) {
        if (done.count(number)) continue;
        const Lot* lot = store->FindLot(number);
        if (!lot || BlockExcluded(*lot)) continue;
        // A lot whose number the plan shows already, by hand or laid by
        // another command (the field diagram), keeps that one.
        if (!std::exchange(looked, true))
            for (const GraphicText* text : TextsOnce()) {
                const Attribute* content = text->GetAttribute();
                if (!content || content->GetType() != kAttributeLotText ||
                    text->GetRole() != kTextOrdinary ||
                    (text->GetMaker() != kMadeByHand && text->GetMaker() != kLaidByFieldDiagram))
                    continue;
                int32_t own = 0;
                content->GetLotNumber(own);
                shown.insert(own);
            }
        if (shown.count(number)) continue;
        AddUniqueLotNumber(listed, number);
    }
    // Listed by hand: a lot that finds no place stays listed.
    LabelListedLots(listed, true, false);
}

std::map<std::string, std::vector<int32_t>> Plan::LotsNowHoldingOutlines(bool region21) const {
    std::map<std::string, std::vector<int32_t>> held;
    MapObj* store = theMapObj();
    if (!store) return held;
    // The outline names that are neither a block nor a lot of the job.
    std::unordered_set<std::string> orphans;
    for (const std::string& name : GetBlockNames()) {
        if (!(region21 && name.find('L') != std::string::npos) && store->FindBlockByName(name))
            continue;
        if (!store->FindLot(static_cast<int32_t>(LeadingNumber(name)))) orphans.insert(name);
    }
    if (orphans.empty()) return held;
    // The job lines of each, and how many each outline has.
    std::unordered_map<const ReducedLine*, std::vector<std::string>> namesOfLine;
    std::unordered_map<std::string, size_t> outlineLines;
    ForEachLineOnce(*this, [&](Linear& line) {
        if (line.GetLineClass() != kClassBlockName) return;
        const std::string& name = line.GetName();
        if (!orphans.count(name)) return;
        const ReducedLine* job = line.GetObservedLine();
        if (!job) return;
        std::vector<std::string>& names = namesOfLine[job];
        if (std::find(names.begin(), names.end(), name) != names.end()) return;
        names.push_back(name);
        ++outlineLines[name];
    });
    if (namesOfLine.empty()) return held;
    // The lots whose boundaries now run along most of an outline's lines, in
    // number order: a neighbour sharing a side with the lot that is gone
    // holds a part of its outline only, and is no lot of this plan for it.
    for (const auto& [number, lot] : store->GetLots()) {
        if (!lot || BlockExcluded(*lot)) continue;
        RouteComputation computation(kRouteParseOnly);
        if (computation.SetRouteSilently(lot->GetRouteText()) == 0) continue;
        std::unordered_set<const ReducedLine*> seen;
        std::map<std::string, size_t> along;
        for (const ReducedLine* line : computation.GetLines()) {
            const auto found = namesOfLine.find(line);
            if (found == namesOfLine.end() || !seen.insert(line).second) continue;
            for (const std::string& name : found->second) ++along[name];
        }
        for (const auto& [name, count] : along)
            if (2 * count > outlineLines[name]) AddUniqueLotNumber(held[name], number);
    }
    return held;
}

void Plan::UpdateLotList(int16_t remove, int32_t number) {
    const JobInfo* job = theWorkspace().GetJobInfo();
    if (job && job->GetStateCode() == kStateKeepsLotList) remove = 0;
    const auto found = std::find(m_lots.begin(), m_lots.end(), number);
    if (found != m_lots.end()) {
        if (remove == 1) m_lots.erase(found);
        return;
    }
    if (remove == 0) m_lots.push_back(number);
}

int16_t Plan::AddUniqueLotNumber(std::vector<int32_t>& numbers, int32_t number) {
    if (std::find(numbers.begin(), numbers.end(), number) == numbers.end())
        numbers.push_back(number);
    return 1;
}

int16_t Plan::AddLotsFromRoute(std::vector<int32_t>& numbers, const std::string& route) {
    std::string expanded;
    if (RouteString(route).ExpandRanges(expanded) == 0) return 0;
    for (const std::string& item : SplitItems(expanded))
        if (!item.empty()) AddUniqueLotNumber(numbers, static_cast<int32_t>(LeadingNumber(item)));
    return 1;
}

// ---- Blocks and routes ------------------------------------------------------

void PreCompPlan::LabelBlockLines() {
    CollectBlockNames();
    const MapRegion area = DrawingAreaOf(*this);
    MapObj* store = theMapObj();
    if (!store) return;
    const bool region21 = theWorkspace().GetRegionMode() == kRegion21;
    std::string planNumber;
    GetPlanNumber(planNumber);
    std::string route;
    bool pending = false;
    bool lotRoute = false;
    std::vector<int32_t> numbers;
    // A lot the plan's outlines show under a number the job no longer has
    // (renumbered, merged) is labelled as the lot it now is, once.
    const std::map<std::string, std::vector<int32_t>> heldNow = LotsNowHoldingOutlines(region21);
    std::set<int32_t> takenOver;
    auto takeLot = [&](Lot& lot) {
        AddUniqueLotNumber(numbers, lot.GetLotNumber());
        lot.SetPaText(planNumber);
        if (!lotRoute) {
            route = lot.GetRouteText();
            pending = true;
            lotRoute = true;
        } else if (!MergeLotRoute(lot, route)) {
            LabelBlockRoute(route, 0, area);
            route = lot.GetRouteText();
        }
    };
    for (const std::string& name : GetBlockNames()) {
        const bool lotName = region21 && name.find('L') != std::string::npos;
        if (const Block* block = lotName ? nullptr : store->FindBlockByName(name)) {
            if (pending) LabelBlockRoute(route, 0, area);
            pending = false;
            lotRoute = false;
            if (BlockExcluded(*block)) continue;
            route = block->GetRouteText();
            LabelBlockRoute(route, 1, area);
            if (LabelRouteLines(route, 1, area) == 0) return;
            AddLotsFromRoute(numbers, block->GetLotText());
            continue;
        }
        const auto number = static_cast<int32_t>(LeadingNumber(name));
        Lot* lot = store->FindLot(number);
        if (!lot) {
            const auto held = heldNow.find(name);
            if (held == heldNow.end()) continue;
            for (int32_t now : held->second) {
                Lot* holding = store->FindLot(now);
                if (!holding || std::find(numbers.begin(), numbers.end(), now) != numbers.end())
                    continue;
                takenOver.insert(now);
                takeLot(*holding);
            }
            continue;
        }
        if (BlockExcluded(*lot) || takenOver.count(number)) continue;
        takeLot(*lot);
    }
    if (pending) LabelBlockRoute(route, 0, area);
    LabelLotList(numbers);
    LabelLotsListedOnly(numbers);
    numbers.clear();
    const std::vector<int32_t> listed = GetLotNumbers();
    for (int32_t number : listed) {
        Lot* lot = store->FindLot(number);
        if (!lot || BlockExcluded(*lot)) continue;
        if (LabelRouteLines(lot->GetRouteText(), 0, area) == 0) return;
    }
}

int16_t Plan::LabelBlockRoute(std::string& route, int16_t blockFlag, const MapRegion& area) {
    StringList stations;
    RouteString(route).SplitToList(stations);
    if (stations.GetHead() == nullptr) return 0;
    std::string joined;
    for (const StringList::Node* node = stations.GetHead(); node; node = node->next.get()) {
        if (!joined.empty()) joined += ',';
        joined += node->text;
    }
    route = joined;
    // The block's perimeter: the far ends of its dividing lines left out.
    std::string walked = route;
    if (blockFlag == 1) RouteString().CollapsePairs(walked);

    RouteComputation computation(kRouteParseOnly);
    if (computation.SetRoute(walked) == 0) {
        theOutputDevice().ShowMessage("Line Not Found !");
        return 0;
    }
    const uint32_t pass = theWorkspace().GetDrawPass();
    GraphicText scratch;
    struct Run {
        bool open = false;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        double bearing = 0.0;
        int16_t legs = 0;
        uint16_t number = 0;
    } run;
    auto writeRun = [&]() {
        if (!run.open) return;
        scratch.BuildAutoLineLabel(run.x1, run.y1, run.x2, run.y2, *this, run.bearing, 0.0,
                                   run.legs, kLabelPartBearing, run.number, 0);
        run.open = false;
    };
    for (ReducedLine* line : computation.GetLines()) {
        if (!line) continue;
        if (line->HasLabelStamp(pass) == 1) continue;
        line->SetLabelStamp(pass);
        double x1, y1, x2, y2;
        if (!StationsInside(*line, area, x1, y1, x2, y2)) {
            writeRun();
            continue;
        }
        // The leg's ends in the direction the route walks it.
        const bool reversed = line->GetReversed() == 1;
        const double fromX = reversed ? x2 : x1, fromY = reversed ? y2 : y1;
        const double toX = reversed ? x1 : x2, toY = reversed ? y1 : y2;
        double bearing, distance;
        RouteLabelGeometry(*line, x1, y1, x2, y2, bearing, distance);
        if (line->GetKind() == kKindIndexPlan) {
            writeRun();
            scratch.BuildIndexPlanLineLabels(x1, y1, x2, y2, *this, bearing, distance,
                                             LabelNumber(*line));
            continue;
        }
        scratch.BuildAutoLineLabel(x1, y1, x2, y2, *this, bearing, distance, 1,
                                   kLabelPartDistance, LabelNumber(*line), 0);
        if (run.open && PackedBearingGap(run.bearing, bearing) < kSameBearing) {
            run.x2 = toX;
            run.y2 = toY;
            ++run.legs;
            continue;
        }
        writeRun();
        run = Run{true, fromX, fromY, toX, toY, bearing, 1, LabelNumber(*line)};
    }
    writeRun();
    return 1;
}

int16_t Plan::LabelRouteLines(const std::string& route, int16_t pairFlag, const MapRegion& area) {
    MapObj* store = theMapObj();
    if (!store) return 0;
    const std::vector<std::string> items = SplitItems(route);
    const uint32_t pass = theWorkspace().GetDrawPass();
    GraphicText scratch;
    std::string current = items.front();
    for (size_t i = 1; i < items.size(); ++i) {
        const std::string& item = items[i];
        std::string next;
        if (pairFlag == 1) {
            if (item.empty() || item[0] != '-') {
                current = item;
                continue;
            }
            next = item.substr(1);
        } else {
            next = item;
        }
        ReducedLine* line = store->FindLine(current, next);
        if (!line) {
            line = store->FindLine(next, current);
            if (line) line->SetReversed(1);
        }
        if (!line) {
            theOutputDevice().ShowMessage(
                Format("Line %s - %s Not Found !", current.c_str(), next.c_str()));
            return 0;
        }
        current = next;
        if (line->HasLabelStamp(pass) == 1) continue;
        line->SetLabelStamp(pass);
        double x1, y1, x2, y2;
        if (!StationsInside(*line, area, x1, y1, x2, y2)) continue;
        double bearing, distance;
        RouteLabelGeometry(*line, x1, y1, x2, y2, bearing, distance);
        const uint16_t number = LabelNumber(*line);
        if (line->GetKind() == kKindIndexPlan || line->GetKind() == kKindAdoptedIndex) {
            scratch.BuildIndexPlanLineLabels(x1, y1, x2, y2, *this, bearing, distance, number);
            continue;
        }
        scratch.BuildAutoLineLabel(x1, y1, x2, y2, *this, bearing, distance, 1, kLabelPartBearing,
                                   number, 0);
        scratch.BuildAutoLineLabel(x1, y1, x2, y2, *this, bearing, distance, 1,
                                   kLabelPartDistance, number, 0);
    }
    return 1;
}
