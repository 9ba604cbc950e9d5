// The lot number and area written inside each lot of a plan: up to five
// placements are tried until both texts lie inside the lot.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compute/AngleMath.h"
#include "compute/Lot.h"
#include "compute/PolygonGeometry.h"
#include "drawing/GLine.h"
#include "drawing/GraphicContainer.h"
#include "model/ActiveView.h"
#include "model/Area.h"
#include "model/JobInfo.h"
#include "model/Location.h"
#include "model/LotText.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/ClipRect.h"
#include "plan/GraphicText.h"
#include "plan/LineLabels.h"
#include "plan/StrokeTextExtent.h"
#include "plan/TextDrv.h"

namespace {

constexpr float kLotNumberHeightMm = 3.5f;
constexpr float kLotAreaHeightMm = 2.5f;
constexpr double kLargeLotSquareMetres = 500.0;
constexpr double kLotLabelSpacingMm = 2.0;
constexpr double kLotLabelShiftMm = 1.0;
// The fit test measures in the first TrueType face whatever the font.
constexpr int16_t kLotFitFont = 1;
constexpr uint8_t kUnitSquareMetre = 0;
constexpr uint8_t kUnitHectare = 4;

}  // namespace

const LotLabelAttempt& LotLabelAttemptOf(bool large, int attempt) {
    static constexpr std::array<LotLabelAttempt, 5> kSmall = {{
        {31, 28, LotLabelBearing::LongestSide},
        {25, 26, LotLabelBearing::AsBefore},
        {28, 31, LotLabelBearing::AsBefore},
        {25, 26, LotLabelBearing::LongestSide},
        {31, 28, LotLabelBearing::LongestSide},
    }};
    static constexpr std::array<LotLabelAttempt, 5> kLarge = {{
        {25, 26, LotLabelBearing::Horizontal},
        {28, 31, LotLabelBearing::AsBefore},
        {28, 31, LotLabelBearing::AsBefore},
        {25, 26, LotLabelBearing::Horizontal},
        {25, 26, LotLabelBearing::LongestSide},
    }};
    return (large ? kLarge : kSmall)[static_cast<size_t>(attempt)];
}

void LotLabelPositions(int8_t& numberKind, int8_t& areaKind, double cx, double cy, double q,
                       double bearing, double w, WorldPoint& number, WorldPoint& area) {
    number = {cx, cy, 0.0};
    area = {cx, cy, 0.0};
    if (numberKind == 25) return;
    const double r = DmsToRadiansValue(bearing);
    const double n = w * std::sin(r);
    const double o = w * std::cos(r);
    const bool turned = q > 180.0;
    WorldPoint ahead{cx + n, cy + o, 0.0};
    WorldPoint behind{cx - n, cy - o, 0.0};
    if (numberKind == 31) {
        number = turned ? behind : ahead;
        area = turned ? ahead : behind;
    } else {
        number = turned ? ahead : behind;
        area = turned ? behind : ahead;
        double dx = 0.0;
        double dy = -w;
        if (area.y != number.y) {
            const double k = (area.x - number.x) / (area.y - number.y);
            const double p = w / std::sqrt(1.0 + k * k);
            dx = turned ? p : -p;
            dy = -k * p;
        }
        number.x += dx;
        number.y += dy;
        area.x += dx;
        area.y += dy;
    }
    // The number is never lower than the area.
    if (area.y > number.y) {
        std::swap(number, area);
        std::swap(numberKind, areaKind);
    }
}

int16_t GraphicText::IsInsidePolygon(const PolygonGeometry& polygon) const {
    std::string text;
    if (!GetText(text) || text.empty()) return 0;
    OutputDevice& device = theOutputDevice();
    device.SetTextFont(m_trueTypeSize, m_angle, kLotFitFont, m_alignment);
    TextBoxCorners box{};
    device.ComputeTextBox(m_x, m_y, text, 0, box);
    for (const WorldPoint& corner : box)
        if (!polygon.ContainsPoint(corner.x, corner.y)) return 0;
    return 1;
}

int16_t GraphicText::LabelLot(Lot& lot, GraphicContainer& plan, GraphicText** made,
                              PolygonGeometry* outline) {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    plan.GetDrawingArea(x1, y1, x2, y2);
    ClipRect drawingArea;
    drawingArea.SetFromCorners(x1, y1, x2, y2);
    double cx = 0.0, cy = 0.0, q = 0.0, longest = 0.0;
    PolygonGeometry own;
    PolygonGeometry& polygon = outline ? *outline : own;
    if (!lot.GetPolygonAndLongestSide(cx, cy, q, longest, polygon)) return 0;
    if (drawingArea.ClassifyPoint(cx, cy) != kClipInside) return 0;

    auto number = std::make_unique<GraphicText>();
    number->SetAttribute(std::make_unique<LotText>(lot.GetLotNumber()));
    number->SetHeight(kLotNumberHeightMm);

    double squareMetres = 0.0;
    lot.GetArea(squareMetres);
    auto areaValue = std::make_unique<Area>();
    const JobInfo* job = theWorkspace().GetJobInfo();
    if (job && job->GetSurveyClass() == 2)
        areaValue->SetValueAutoUnit(squareMetres / 10000.0, kUnitHectare);
    else
        areaValue->SetValueAutoUnit(squareMetres, kUnitSquareMetre);
    areaValue->SetShowUnit(1);
    auto area = std::make_unique<GraphicText>();
    area->SetAttribute(std::move(areaValue));
    area->SetHeight(kLotAreaHeightMm);

    // The lot's size decides the placements, whatever unit the area shows.
    const bool large = squareMetres >= kLargeLotSquareMetres;
    const double w = kLotLabelSpacingMm * plan.GetScale() / 1000.0;
    double bearing = q;
    int8_t numberKind = 0;
    int8_t areaKind = 0;
    for (int attempt = 0; attempt < kLotLabelAttempts; ++attempt) {
        const LotLabelAttempt& rule = LotLabelAttemptOf(large, attempt);
        if (rule.bearing == LotLabelBearing::LongestSide) bearing = q;
        if (rule.bearing == LotLabelBearing::Horizontal) bearing = 90.0;
        numberKind = rule.numberKind;
        areaKind = rule.areaKind;
        WorldPoint numberAt{};
        WorldPoint areaAt{};
        LotLabelPositions(numberKind, areaKind, cx, cy, q, bearing, w, numberAt, areaAt);
        number->SetBearing(bearing);
        area->SetBearing(bearing);
        number->PlaceByKind(numberKind, numberAt.x, numberAt.y);
        area->PlaceByKind(areaKind, areaAt.x, areaAt.y);
        if (number->IsInsidePolygon(polygon) && area->IsInsidePolygon(polygon)) break;
    }
    const auto font = static_cast<uint16_t>(TheDrawingView().GetCurrentFont());
    number->SetFont(font);
    area->SetFont(font);
    if (numberKind == 25)
        number->ShiftByPaperDistance(kLotLabelShiftMm, kShiftUpper);
    else
        number->Draw(kRasterDraw);
    if (areaKind == 26)
        area->ShiftByPaperDistance(kLotLabelShiftMm, kShiftLower);
    else
        area->Draw(kRasterDraw);
    if (made) {
        made[0] = number.get();
        made[1] = area.get();
    }
    plan.AddText(number.release());
    plan.AddText(area.release());
    return 1;
}

TextBoxAxes AxesOfTextBox(const TextBoxCorners& box) {
    TextBoxAxes axes{};
    // A text box is a rectangle: two of its sides give every axis.
    for (size_t i = 0; i < 2; ++i) {
        const WorldPoint& p = box[i];
        const WorldPoint& q = box[(i + 1) % 4];
        double nx = p.y - q.y, ny = q.x - p.x;
        const double length = std::sqrt(nx * nx + ny * ny);
        axes.has[i] = length > 0.0;
        if (!axes.has[i]) continue;
        nx /= length;
        ny /= length;
        double low = 1e300, high = -1e300;
        for (const WorldPoint& c : box) {
            low = std::min(low, c.x * nx + c.y * ny);
            high = std::max(high, c.x * nx + c.y * ny);
        }
        axes.nx[i] = nx;
        axes.ny[i] = ny;
        axes.low[i] = low;
        axes.high[i] = high;
    }
    return axes;
}

namespace {

// Whether a box's axes separate it from `other` by `gap` or more.
bool AxesSeparate(const TextBoxAxes& axes, const TextBoxCorners& other, double gap) {
    for (size_t i = 0; i < 2; ++i) {
        if (!axes.has[i]) continue;
        const double nx = axes.nx[i], ny = axes.ny[i];
        double low = 1e300, high = -1e300;
        for (const WorldPoint& c : other) {
            low = std::min(low, c.x * nx + c.y * ny);
            high = std::max(high, c.x * nx + c.y * ny);
        }
        if (axes.high[i] + gap <= low || high + gap <= axes.low[i]) return true;
    }
    return false;
}

// TextBoxesMeet of two boxes whose axes are worked out: no side of either
// separates them. The boxes' bounds along x and y are asked by the caller.
bool BoxesWithAxesMeet(const TextBoxCorners& a, const TextBoxAxes& aAxes,
                       const TextBoxCorners& b, const TextBoxAxes& bAxes, double gap) {
    return !AxesSeparate(aAxes, b, gap) && !AxesSeparate(bAxes, a, gap);
}

}  // namespace

// No side of either separates them.
bool TextBoxesMeet(const TextBoxCorners& a, const TextBoxCorners& b, double gap) {
    // Apart on an axis: apart.
    const auto [aLeft, aRight] = std::minmax({a[0].x, a[1].x, a[2].x, a[3].x});
    const auto [bLeft, bRight] = std::minmax({b[0].x, b[1].x, b[2].x, b[3].x});
    if (aRight + gap <= bLeft || bRight + gap <= aLeft) return false;
    const auto [aLow, aHigh] = std::minmax({a[0].y, a[1].y, a[2].y, a[3].y});
    const auto [bLow, bHigh] = std::minmax({b[0].y, b[1].y, b[2].y, b[3].y});
    if (aHigh + gap <= bLow || bHigh + gap <= aLow) return false;
    return BoxesWithAxesMeet(a, AxesOfTextBox(a), b, AxesOfTextBox(b), gap);
}

namespace {

// A box whose sides run along the axes (to a micrometre) is its own bounds.
bool AlongTheAxes(const TextBoxCorners& box) {
    constexpr double kMicrometre = 1e-6;
    for (size_t i = 0; i < 4; ++i) {
        const WorldPoint& p = box[i];
        const WorldPoint& q = box[(i + 1) % 4];
        if (std::fabs(p.x - q.x) > kMicrometre && std::fabs(p.y - q.y) > kMicrometre) return false;
    }
    return true;
}

void BoundsOf(const TextBoxCorners& box, double& x1, double& y1, double& x2, double& y2) {
    x1 = y1 = 1e300;
    x2 = y2 = -1e300;
    for (const WorldPoint& c : box) {
        x1 = std::min(x1, c.x);
        y1 = std::min(y1, c.y);
        x2 = std::max(x2, c.x);
        y2 = std::max(y2, c.y);
    }
}

// The box asked about many filed boxes: its bounds, and its axes once
// the first box near enough asks for them.
struct AskedBox {
    explicit AskedBox(const TextBoxCorners& box) : box(box) { BoundsOf(box, x1, y1, x2, y2); }
    // TextBoxesMeet of the box and a filed one, given the filed one's
    // bounds and axes.
    bool Meets(const TextBoxCorners& other, const TextBoxAxes& otherAxes, double ox1, double oy1,
               double ox2, double oy2, double gap) {
        if (x2 + gap <= ox1 || ox2 + gap <= x1 || y2 + gap <= oy1 || oy2 + gap <= y1)
            return false;
        if (!axesMade) {
            axes = AxesOfTextBox(box);
            axesMade = true;
        }
        return BoxesWithAxesMeet(box, axes, other, otherAxes, gap);
    }
    const TextBoxCorners& box;
    double x1, y1, x2, y2;
    TextBoxAxes axes{};
    bool axesMade = false;
};

}  // namespace

LabelBoxIndex::LabelBoxIndex(double cell) : m_cell(cell > 0.0 ? cell : 1.0) {
    std::vector<Room>& spare = SpareRooms();
    if (spare.empty()) return;
    Room& room = spare.back();
    m_boxes = std::move(room.boxes);
    m_axes = std::move(room.axes);
    m_bounds = std::move(room.bounds);
    m_asked = std::move(room.asked);
    m_cells.start = std::move(room.start);
    m_cells.laid = std::move(room.laid);
    m_cells.fill = std::move(room.fill);
    m_cells.first = std::move(room.first);
    m_cells.last = std::move(room.last);
    m_cells.chained = std::move(room.chained);
    spare.pop_back();
}

LabelBoxIndex::~LabelBoxIndex() {
    // Two at the most: a labelling asks two at once.
    constexpr size_t kSpareRooms = 2;
    std::vector<Room>& spare = SpareRooms();
    if (spare.size() >= kSpareRooms) return;
    Room room{std::move(m_boxes),      std::move(m_axes),       std::move(m_bounds),
              std::move(m_asked),       std::move(m_cells.start), std::move(m_cells.laid),
              std::move(m_cells.fill),  std::move(m_cells.first), std::move(m_cells.last),
              std::move(m_cells.chained)};
    // A room larger than a plan of a few thousand lots needs goes back to
    // the system: a large job's labelling would otherwise hold its index
    // for the rest of the run.
    if (BytesOf(room) > kMostKeptRoomBytes) return;
    room.boxes.clear();
    room.axes.clear();
    room.bounds.clear();
    room.asked.clear();
    room.start.clear();
    room.laid.clear();
    room.fill.clear();
    room.first.clear();
    room.last.clear();
    room.chained.clear();
    spare.push_back(std::move(room));
}

size_t LabelBoxIndex::BytesOf(const Room& room) {
    const auto bytes = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
    return bytes(room.boxes) + bytes(room.axes) + bytes(room.bounds) + bytes(room.asked) +
           bytes(room.start) + bytes(room.laid) + bytes(room.fill) + bytes(room.first) +
           bytes(room.last) + bytes(room.chained);
}

size_t LabelBoxIndex::KeptBytes() {
    size_t total = 0;
    for (const Room& room : SpareRooms()) total += BytesOf(room);
    return total;
}

std::vector<LabelBoxIndex::Room>& LabelBoxIndex::SpareRooms() {
    static thread_local std::vector<Room> spare;
    return spare;
}

void LabelBoxIndex::Reserve(size_t boxes) {
    m_boxes.reserve(boxes);
    m_axes.reserve(boxes);
    m_bounds.reserve(boxes);
    m_asked.reserve(boxes);
}

void LabelBoxIndex::AddCrossable(const TextBoxCorners& box) {
    const size_t before = m_boxes.size();
    Add(box);
    if (m_boxes.size() > before) m_boxes.back().crossable = true;
}

void LabelBoxIndex::AddWords(const TextBoxCorners& box) {
    const size_t before = m_boxes.size();
    Add(box);
    if (m_boxes.size() > before) m_boxes.back().words = true;
}

void LabelBoxIndex::Add(const TextBoxCorners& box) {
    Bounds bounds{};
    BoundsOf(box, bounds.x1, bounds.y1, bounds.x2, bounds.y2);
    if (!(bounds.x1 <= bounds.x2 && bounds.y1 <= bounds.y2)) return;
    bounds.i1 = CellOf(bounds.x1);
    bounds.j1 = CellOf(bounds.y1);
    bounds.i2 = CellOf(bounds.x2);
    bounds.j2 = CellOf(bounds.y2);
    m_boxes.push_back({box, AlongTheAxes(box), false, false, false});
    m_axes.push_back(AxesOfTextBox(box));
    m_bounds.push_back(bounds);
    m_asked.push_back(0u);
}

void LabelBoxIndex::Drop(size_t k) {
    if (k >= m_boxes.size() || m_boxes[k].dropped) return;
    m_boxes[k].dropped = true;
    Cells& cells = m_cells;
    // Not filed in any cell yet: it never will be.
    if (k >= cells.filed) return;
    const auto box = static_cast<uint32_t>(k);
    const size_t laidSlots = cells.start.empty() ? 0 : cells.start.size() - 1;
    const Bounds& bounds = m_bounds[k];
    for (int64_t i = bounds.i1; i <= bounds.i2; ++i)
        for (int64_t j = bounds.j1; j <= bounds.j2; ++j) {
            const uint32_t slot = SlotOf(i, j);
            if (slot == kNone) continue;
            if (slot < laidSlots)
                for (uint32_t e = cells.start[slot]; e < cells.start[slot + 1]; ++e)
                    if (cells.laid[e] == box) cells.laid[e] = kNone;
            for (uint32_t e = cells.first[slot], before = kNone; e != kNone;) {
                const uint32_t next = cells.chained[e].next;
                if (cells.chained[e].box == box) {
                    (before == kNone ? cells.first[slot] : cells.chained[before].next) = next;
                    if (cells.last[slot] == e) cells.last[slot] = before;
                } else {
                    before = e;
                }
                e = next;
            }
        }
}

uint32_t LabelBoxIndex::OutsideSlotOf(int64_t i, int64_t j) const {
    const auto found = m_cells.outside.find(OutsideKey(i, j));
    return found != m_cells.outside.end() ? found->second : kNone;
}

void LabelBoxIndex::LayOut() const {
    Cells& cells = m_cells;
    const size_t count = m_boxes.size();
    // The grid covers the boxes' cells and a little round them (for boxes
    // moved or filed later), unless they lie so far apart that most of it
    // would stay empty.
    int64_t i1 = INT64_MAX, j1 = INT64_MAX, i2 = INT64_MIN, j2 = INT64_MIN;
    size_t entries = 0;
    for (size_t k = 0; k < count; ++k) {
        if (m_boxes[k].dropped) continue;
        const Bounds& bounds = m_bounds[k];
        i1 = std::min<int64_t>(i1, bounds.i1);
        j1 = std::min<int64_t>(j1, bounds.j1);
        i2 = std::max<int64_t>(i2, bounds.i2);
        j2 = std::max<int64_t>(j2, bounds.j2);
        entries += static_cast<size_t>(bounds.i2 - bounds.i1 + 1) *
                   static_cast<size_t>(bounds.j2 - bounds.j1 + 1);
    }
    constexpr int64_t kMargin = 2;
    const int64_t mostCells =
        std::max<int64_t>(int64_t{1} << 16, 16 * static_cast<int64_t>(entries));
    cells.width = cells.height = 0;
    if (i1 <= i2 && (i2 - i1 + 1 + 2 * kMargin) * (j2 - j1 + 1 + 2 * kMargin) <= mostCells) {
        cells.gridI = i1 - kMargin;
        cells.gridJ = j1 - kMargin;
        cells.width = i2 - i1 + 1 + 2 * kMargin;
        cells.height = j2 - j1 + 1 + 2 * kMargin;
    }
    cells.outside.clear();
    // Counted by slot (a cell outside the grid takes the next), then laid
    // out in the order filed.
    size_t slots = static_cast<size_t>(cells.width * cells.height);
    cells.start.assign(slots + 1, 0u);
    for (size_t k = 0; k < count; ++k) {
        if (m_boxes[k].dropped) continue;
        const Bounds& bounds = m_bounds[k];
        for (int64_t i = bounds.i1; i <= bounds.i2; ++i)
            for (int64_t j = bounds.j1; j <= bounds.j2; ++j) {
                uint32_t slot = SlotOf(i, j);
                if (slot == kNone) {
                    slot = static_cast<uint32_t>(slots++);
                    cells.outside.emplace(OutsideKey(i, j), slot);
                    cells.start.push_back(0u);
                }
                ++cells.start[slot + 1];
            }
    }
    for (size_t s = 0; s < slots; ++s) cells.start[s + 1] += cells.start[s];
    cells.laid.clear();
    cells.laid.resize(entries);
    cells.fill.assign(cells.start.begin(), cells.start.end() - 1);
    for (size_t k = 0; k < count; ++k) {
        if (m_boxes[k].dropped) continue;
        const Bounds& bounds = m_bounds[k];
        for (int64_t i = bounds.i1; i <= bounds.i2; ++i)
            for (int64_t j = bounds.j1; j <= bounds.j2; ++j)
                cells.laid[cells.fill[SlotOf(i, j)]++] = static_cast<uint32_t>(k);
    }
    cells.laidBoxes = count;
    cells.first.assign(slots, kNone);
    cells.last.assign(slots, kNone);
    cells.chained.clear();
    cells.chainedBoxes = 0;
    cells.filed = count;
}

void LabelBoxIndex::Chain(uint32_t k) const {
    Cells& cells = m_cells;
    const Bounds& bounds = m_bounds[k];
    for (int64_t i = bounds.i1; i <= bounds.i2; ++i)
        for (int64_t j = bounds.j1; j <= bounds.j2; ++j) {
            uint32_t slot = SlotOf(i, j);
            if (slot == kNone) {
                slot = static_cast<uint32_t>(cells.first.size());
                cells.outside.emplace(OutsideKey(i, j), slot);
                cells.first.push_back(kNone);
                cells.last.push_back(kNone);
            }
            const auto link = static_cast<uint32_t>(cells.chained.size());
            cells.chained.push_back({k, kNone});
            if (cells.last[slot] == kNone)
                cells.first[slot] = link;
            else
                cells.chained[cells.last[slot]].next = link;
            cells.last[slot] = link;
        }
    ++cells.chainedBoxes;
}

void LabelBoxIndex::Update() const {
    Cells& cells = m_cells;
    const size_t count = m_boxes.size();
    if (cells.filed == count) return;
    // Laid out again once the chained boxes would outnumber the laid ones.
    if (cells.chainedBoxes + (count - cells.filed) > cells.laidBoxes) return LayOut();
    for (size_t k = cells.filed; k < count; ++k)
        if (!m_boxes[k].dropped) Chain(static_cast<uint32_t>(k));
    cells.filed = count;
}

template <class Fn>
bool LabelBoxIndex::ForEachInCells(double x1, double y1, double x2, double y2, Fn&& fn) const {
    Update();
    const Cells& cells = m_cells;
    int64_t i1 = CellOf(x1), i2 = CellOf(x2), j1 = CellOf(y1), j2 = CellOf(y2);
    if (cells.outside.empty()) {
        // Every filed cell lies in the grid.
        i1 = std::max(i1, cells.gridI);
        i2 = std::min(i2, cells.gridI + cells.width - 1);
        j1 = std::max(j1, cells.gridJ);
        j2 = std::min(j2, cells.gridJ + cells.height - 1);
    }
    const size_t laidSlots = cells.start.empty() ? 0 : cells.start.size() - 1;
    for (int64_t i = i1; i <= i2; ++i)
        for (int64_t j = j1; j <= j2; ++j) {
            const uint32_t slot = SlotOf(i, j);
            if (slot == kNone) continue;
            if (slot < laidSlots)
                for (uint32_t e = cells.start[slot]; e < cells.start[slot + 1]; ++e) {
                    const uint32_t k = cells.laid[e];
                    if (k != kNone && fn(k)) return true;
                }
            for (uint32_t e = cells.first[slot]; e != kNone; e = cells.chained[e].next)
                if (fn(cells.chained[e].box)) return true;
        }
    return false;
}

bool LabelBoxIndex::MeetsFiled(size_t k, const TextBoxCorners& box, double gap) const {
    const Bounds& other = m_bounds[k];
    AskedBox asked(box);
    if (other.x2 + gap <= asked.x1 || asked.x2 + gap <= other.x1 || other.y2 + gap <= asked.y1 ||
        asked.y2 + gap <= other.y1)
        return false;
    if (m_boxes[k].along && AlongTheAxes(box)) return true;
    return asked.Meets(m_boxes[k].box, m_axes[k], other.x1, other.y1, other.x2, other.y2,
                       gap);
}

bool LabelBoxIndex::MeetsAnyFiled(const std::vector<size_t>& among, const TextBoxCorners& box,
                                  double gap, size_t except, bool leader) const {
    AskedBox asked(box);
    const double x1 = asked.x1, y1 = asked.y1, x2 = asked.x2, y2 = asked.y2;
    // Asked only of a filed box that lies along the axes too.
    int along = -1;
    for (const size_t k : among) {
        if (k == except || (leader && m_boxes[k].crossable)) continue;
        const Bounds& other = m_bounds[k];
        if (other.x2 + gap <= x1 || x2 + gap <= other.x1 || other.y2 + gap <= y1 ||
            y2 + gap <= other.y1)
            continue;
        if (m_boxes[k].along && along < 0) along = AlongTheAxes(box) ? 1 : 0;
        if ((m_boxes[k].along && along == 1) ||
            asked.Meets(m_boxes[k].box, m_axes[k], other.x1, other.y1, other.x2, other.y2,
                        gap))
            return true;
    }
    return false;
}

void LabelBoxIndex::Near(double x1, double y1, double x2, double y2,
                         std::vector<size_t>& out) const {
    out.clear();
    // A box filed in several cells is taken once: each ask stamps those it
    // took.
    if (++m_ask == 0) {
        std::fill(m_asked.begin(), m_asked.end(), 0u);
        m_ask = 1;
    }
    ForEachInCells(x1, y1, x2, y2, [&](uint32_t k) {
        if (m_asked[k] == m_ask) return false;
        m_asked[k] = m_ask;
        const Bounds& other = m_bounds[k];
        if (!(other.x2 < x1 || x2 < other.x1 || other.y2 < y1 || y2 < other.y1)) out.push_back(k);
        return false;
    });
}

bool LabelBoxIndex::Meets(const TextBoxCorners& box, double gap, size_t* met,
                          size_t except, bool leader) const {
    AskedBox asked(box);
    const double x1 = asked.x1 - gap, y1 = asked.y1 - gap, x2 = asked.x2 + gap,
                 y2 = asked.y2 + gap;
    const bool along = AlongTheAxes(box);
    return ForEachInCells(x1, y1, x2, y2, [&](uint32_t k) {
        const Bounds& other = m_bounds[k];
        if (other.x2 <= x1 || x2 <= other.x1 || other.y2 <= y1 || y2 <= other.y1 || k == except ||
            (leader && m_boxes[k].crossable))
            return false;
        if ((along && m_boxes[k].along) ||
            asked.Meets(m_boxes[k].box, m_axes[k], other.x1, other.y1, other.x2, other.y2,
                        gap)) {
            if (met) *met = k;
            return true;
        }
        return false;
    });
}

namespace {

bool BoxInside(const TextBoxCorners& box, const PolygonGeometry& polygon) {
    for (const WorldPoint& corner : box)
        if (!polygon.ContainsPoint(corner.x, corner.y)) return false;
    return true;
}

// Paper a leader's line is taken to fill either side of its middle.
constexpr double kLeaderHalfWidthMm = 0.15;
// Paper kept between a leader and the labels it passes.
constexpr double kLeaderClearanceMm = 0.3;
// How deep into its lot a lot number's leader points.
constexpr double kLeaderDepthMm = 0.5;

}  // namespace

TextBoxCorners LeaderBox(double x1, double y1, double x2, double y2, double halfWidth) {
    double nx = y1 - y2, ny = x2 - x1;
    // World lengths on a sheet: far from the range where the square would
    // overflow, and asked for often.
    const double length = std::sqrt(nx * nx + ny * ny);
    if (length > 0.0) {
        nx = nx / length * halfWidth;
        ny = ny / length * halfWidth;
    }
    return {WorldPoint{x1 + nx, y1 + ny, 0.0}, WorldPoint{x2 + nx, y2 + ny, 0.0},
            WorldPoint{x2 - nx, y2 - ny, 0.0}, WorldPoint{x1 - nx, y1 - ny, 0.0}};
}

namespace {

// A box's baseline and side as vectors, with their lengths: worked out once
// for the many segments tried against one box.
struct BoxFrame {
    explicit BoxFrame(const TextBoxCorners& box)
        : ex(box[1].x - box[0].x), ey(box[1].y - box[0].y), fx(box[3].x - box[0].x),
          fy(box[3].y - box[0].y), le(std::hypot(ex, ey)), lf(std::hypot(fx, fy)) {}
    double ex, ey, fx, fy, le, lf;
};

bool SegmentCrossesFrame(double x1, double y1, double x2, double y2, const TextBoxCorners& box,
                         const BoxFrame& frame, double inset) {
    const double ex = frame.ex, ey = frame.ey, fx = frame.fx, fy = frame.fy, le = frame.le,
                 lf = frame.lf;
    if (!(le > 2.0 * inset && lf > 2.0 * inset)) return false;
    // In the box's own frame: u along its baseline, v up its side.
    const auto local = [&](double x, double y, double& u, double& v) {
        u = ((x - box[0].x) * ex + (y - box[0].y) * ey) / le;
        v = ((x - box[0].x) * fx + (y - box[0].y) * fy) / lf;
    };
    double u1, v1, u2, v2;
    local(x1, y1, u1, v1);
    local(x2, y2, u2, v2);
    double t0 = 0.0, t1 = 1.0;
    const auto clip = [&](double p, double q) {
        if (p == 0.0) return q >= 0.0;
        const double r = q / p;
        if (p < 0.0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    const double du = u2 - u1, dv = v2 - v1;
    return clip(-du, u1 - inset) && clip(du, le - inset - u1) && clip(-dv, v1 - inset) &&
           clip(dv, lf - inset - v1) && t0 < t1;
}

}  // namespace

bool SegmentCrossesBox(double x1, double y1, double x2, double y2, const TextBoxCorners& box,
                       double inset) {
    return SegmentCrossesFrame(x1, y1, x2, y2, box, BoxFrame(box), inset);
}

namespace {
// Alignment codes: the corner or edge middle the insertion point holds.
constexpr int32_t kAlignLeftTop = 0;
constexpr int32_t kAlignRightTop = 2;
constexpr int32_t kAlignCentreTop = 6;
constexpr int32_t kAlignLeftBottom = 8;
constexpr int32_t kAlignRightBottom = 10;
constexpr int32_t kAlignCentreBottom = 14;
}  // namespace

bool LeaderStart(const TextBoxCorners& box, double tx, double ty, double inset, int32_t& alignment,
                 double& sx, double& sy) {
    const auto mid = [](const WorldPoint& a, const WorldPoint& b) {
        return WorldPoint{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, a.z};
    };
    const std::array<std::pair<WorldPoint, int32_t>, 6> starts = {{
        {mid(box[0], box[1]), kAlignCentreBottom},
        {mid(box[2], box[3]), kAlignCentreTop},
        {box[0], kAlignLeftBottom},
        {box[1], kAlignRightBottom},
        {box[2], kAlignRightTop},
        {box[3], kAlignLeftTop},
    }};
    // Nearest by the squared distance: no length need be worked out.
    double best = std::numeric_limits<double>::infinity();
    const BoxFrame frame(box);
    for (const auto& [p, code] : starts) {
        const double dx = tx - p.x, dy = ty - p.y;
        const double square = dx * dx + dy * dy;
        if (!(square < best) || SegmentCrossesFrame(p.x, p.y, tx, ty, box, frame, inset)) continue;
        best = square;
        alignment = code;
        sx = p.x;
        sy = p.y;
    }
    return best < std::numeric_limits<double>::infinity();
}

namespace {

// Points well inside a lot a leader may point to: a grid over its bounds,
// those at least `depth` in from its boundary.
std::vector<WorldPoint> LeaderTargets(const PolygonGeometry& polygon, double x1, double y1,
                                      double x2, double y2, double depth) {
    std::vector<std::array<double, 4>> sides;
    for (const auto& element : polygon.GetElements()) {
        if (element->GetType() != kGeoLine) continue;
        std::array<double, 4> side{};
        static_cast<const GLine&>(*element).GetEnds(side[0], side[1], side[2], side[3]);
        sides.push_back(side);
    }
    const auto deep = [&](double x, double y) {
        for (const auto& [ax, ay, bx, by] : sides) {
            const double dx = bx - ax, dy = by - ay;
            const double length2 = dx * dx + dy * dy;
            const double t =
                length2 > 0.0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0) : 0.0;
            const double ex = x - ax - t * dx, ey = y - ay - t * dy;
            if (ex * ex + ey * ey < depth * depth) return false;
        }
        return true;
    };
    constexpr int kSteps = 8;
    std::vector<WorldPoint> targets;
    for (int i = 1; i < kSteps; ++i)
        for (int j = 1; j < kSteps; ++j) {
            const double x = x1 + (x2 - x1) * i / kSteps, y = y1 + (y2 - y1) * j / kSteps;
            if (deep(x, y) && polygon.ContainsPoint(x, y)) targets.push_back({x, y, 0.0});
        }
    return targets;
}

bool InsideArea(const TextBoxCorners& box, double l, double b, double r, double t) {
    for (const WorldPoint& c : box)
        if (c.x < l || c.x > r || c.y < b || c.y > t) return false;
    return true;
}

// Paper kept between a lot's labels and the labels of its sides.
constexpr double kLotLabelClearanceMm = 0.5;
// Paper kept at the ends of a lot's label from a label on its line, as a
// share of the taller one's height: nearer, the two read as one ("103" and
// "30.000" in one column as "10330.000").
constexpr double kEndGapShare = 0.8;
// Turned less than this against each other (its sine), two labels run on
// one line.
constexpr double kOneLineSine = 0.15;
// The tallest label looked for on a lot label's line, in paper.
constexpr double kTallestLabelMm = 3.5;

// Whether a box filed in `others` stands on the line of `box` (turned
// little against it, level with it across) and ends nearer its ends than
// the taller one's share; `near` is scratch.
bool EndsNearALabelOnItsLine(const TextBoxCorners& box, const LabelBoxIndex& others, double mm,
                             std::vector<size_t>& near) {
    const double ex = box[1].x - box[0].x, ey = box[1].y - box[0].y;
    const double length = std::hypot(ex, ey);
    const double height = std::hypot(box[3].x - box[0].x, box[3].y - box[0].y);
    if (!(length > 0.0 && height > 0.0)) return false;
    const double ux = ex / length, uy = ey / length;
    // Across, on the box's own side of its baseline.
    const double side = (box[3].x - box[0].x) * -uy + (box[3].y - box[0].y) * ux < 0.0 ? -1.0 : 1.0;
    const double reach = kEndGapShare * std::max(height, kTallestLabelMm * mm);
    double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
    for (const WorldPoint& c : box) {
        x1 = std::min(x1, c.x);
        y1 = std::min(y1, c.y);
        x2 = std::max(x2, c.x);
        y2 = std::max(y2, c.y);
    }
    others.Near(x1 - reach, y1 - reach, x2 + reach, y2 + reach, near);
    for (const size_t k : near) {
        // A lot's side is no label to run on into.
        if (others.IsCrossable(k)) continue;
        const TextBoxCorners& other = others.Box(k);
        const double ox = other[1].x - other[0].x, oy = other[1].y - other[0].y;
        const double olength = std::hypot(ox, oy);
        if (!(olength > 0.0) || std::fabs(ux * oy - uy * ox) / olength > kOneLineSine) continue;
        double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
        for (const WorldPoint& c : other) {
            const double u = (c.x - box[0].x) * ux + (c.y - box[0].y) * uy;
            const double v = side * ((c.x - box[0].x) * -uy + (c.y - box[0].y) * ux);
            u0 = std::min(u0, u);
            u1 = std::max(u1, u);
            v0 = std::min(v0, v);
            v1 = std::max(v1, v);
        }
        // Level with it: the two overlap across.
        if (v1 <= 0.0 || v0 >= height) continue;
        const double apart = std::max(u0 - length, -u1);
        if (apart < kEndGapShare * std::max(height, v1 - v0)) return true;
    }
    return false;
}
// How far the labels may move, in whole millimetres of paper, along their
// line and across it.
constexpr int kLotLabelReachAlongMm = 40;
constexpr int kLotLabelReachAcrossMm = 12;
constexpr double kSmallestLotLabelMm = 2.0;

// Nearest places first, along the labels' line before across it.
const std::vector<std::pair<int, int>>& SearchSteps() {
    static const std::vector<std::pair<int, int>> steps = [] {
        std::vector<std::pair<int, int>> all;
        for (int i = -kLotLabelReachAlongMm; i <= kLotLabelReachAlongMm; ++i)
            for (int j = -kLotLabelReachAcrossMm; j <= kLotLabelReachAcrossMm; ++j)
                all.emplace_back(i, j);
        std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
            return a.first * a.first + 2 * a.second * a.second <
                   b.first * b.first + 2 * b.second * b.second;
        });
        return all;
    }();
    return steps;
}

// Whether step a comes before step b in that order: nearer first, then as
// they were made.
bool StepBefore(const std::pair<int, int>& a, const std::pair<int, int>& b) {
    const int ka = a.first * a.first + 2 * a.second * a.second;
    const int kb = b.first * b.first + 2 * b.second * b.second;
    return ka != kb ? ka < kb : a < b;
}

// The steps of a search that a side label standing square to the labels
// refuses for sure, found for all of them at once: each such label refuses
// a rectangle of steps. A step not marked is tried in full.
struct BlockedSteps {
    static constexpr int kAlong = 2 * kLotLabelReachAlongMm + 1;
    static constexpr int kAcross = 2 * kLotLabelReachAcrossMm + 1;
    std::vector<int> count = std::vector<int>((kAlong + 1) * (kAcross + 1), 0);
    std::vector<size_t> near;
    // The steps asked about, as cells: only they are cleared, marked and
    // summed (a narrow lot asks few).
    int a0 = 0, a1 = kAlong - 1, c0 = 0, c1 = kAcross - 1;
    // Steps i0..i1 along and j0..j1 across, within the reach.
    void SetWindow(int i0, int i1, int j0, int j1) {
        a0 = i0 + kLotLabelReachAlongMm;
        a1 = i1 + kLotLabelReachAlongMm;
        c0 = j0 + kLotLabelReachAcrossMm;
        c1 = j1 + kLotLabelReachAcrossMm;
    }
    bool Empty() const { return a0 > a1 || c0 > c1; }
    // The window and the cells just past it.
    void Clear() {
        if (Empty()) return;
        for (int a = a0; a <= a1 + 1; ++a)
            std::fill(&Cell(a, c0), &Cell(a, c1 + 1) + 1, 0);
    }
    int& Cell(int a, int c) { return count[static_cast<size_t>(a * (kAcross + 1) + c)]; }
    // Only for a step in the window.
    bool At(int i, int j) const {
        return count[static_cast<size_t>((i + kLotLabelReachAlongMm) * (kAcross + 1) + j +
                                         kLotLabelReachAcrossMm)] > 0;
    }
    // Steps i0..i1 along and j0..j1 across.
    void Mark(int i0, int i1, int j0, int j1) {
        i0 = std::max(i0 + kLotLabelReachAlongMm, a0);
        i1 = std::min(i1 + kLotLabelReachAlongMm, a1);
        j0 = std::max(j0 + kLotLabelReachAcrossMm, c0);
        j1 = std::min(j1 + kLotLabelReachAcrossMm, c1);
        if (i0 > i1 || j0 > j1) return;
        ++Cell(i0, j0);
        --Cell(i0, j1 + 1);
        --Cell(i1 + 1, j0);
        ++Cell(i1 + 1, j1 + 1);
    }
    // Each row of the window summed across, with the row above (summed
    // already) added: in one run along the row.
    void Sum() {
        constexpr size_t kRow = kAcross + 1;
        for (int a = a0; a <= a1; ++a) {
            int* row = &Cell(a, 0);
            int across = 0;
            if (a == a0) {
                for (int c = c0; c <= c1; ++c) row[c] = across += row[c];
            } else {
                const int* above = row - kRow;
                for (int c = c0; c <= c1; ++c) {
                    across += row[c];
                    row[c] = across + above[c];
                }
            }
        }
    }
    // Whether the step whose cell (from StepCells) is `cell` is marked; only
    // with the whole reach as the window.
    bool AtCell(int cell) const { return count[static_cast<size_t>(cell)] > 0; }
};

// The cell in BlockedSteps of each of SearchSteps, in the same order.
const std::vector<int>& StepCells() {
    static const std::vector<int> cells = [] {
        std::vector<int> all;
        for (const auto& [i, j] : SearchSteps())
            all.push_back((i + kLotLabelReachAlongMm) * (BlockedSteps::kAcross + 1) + j +
                          kLotLabelReachAcrossMm);
        return all;
    }();
    return cells;
}

// A box's extent along u and across it (v = u turned left); false when its
// sides do not run along u.
bool ExtentAlong(const TextBoxCorners& box, double ux, double uy, double& u0, double& u1,
                 double& v0, double& v1) {
    u0 = v0 = 1e300;
    u1 = v1 = -1e300;
    for (size_t k = 0; k < 4; ++k) {
        const WorldPoint& p = box[k];
        const WorldPoint& q = box[(k + 1) % 4];
        const double eu = (q.x - p.x) * ux + (q.y - p.y) * uy;
        const double ev = -(q.x - p.x) * uy + (q.y - p.y) * ux;
        if (std::fabs(eu) > 1e-9 && std::fabs(ev) > 1e-9) return false;
        const double u = p.x * ux + p.y * uy, v = -p.x * uy + p.y * ux;
        u0 = std::min(u0, u);
        u1 = std::max(u1, u);
        v0 = std::min(v0, v);
        v1 = std::max(v1, v);
    }
    return true;
}

// A rectangle square to u inside a box: between the middle two of its
// corners along u and across it; false when that does not lie inside.
bool InnerExtentAlong(const TextBoxCorners& box, double ux, double uy, double& u0, double& u1,
                      double& v0, double& v1) {
    std::array<double, 4> us{}, vs{};
    for (size_t k = 0; k < 4; ++k) {
        us[k] = box[k].x * ux + box[k].y * uy;
        vs[k] = -box[k].x * uy + box[k].y * ux;
    }
    std::array<double, 4> su = us, sv = vs;
    std::sort(su.begin(), su.end());
    std::sort(sv.begin(), sv.end());
    u0 = su[1];
    u1 = su[2];
    v0 = sv[1];
    v1 = sv[2];
    if (!(u0 < u1 && v0 < v1)) return false;
    // Each corner of it on the inner side of every side of the box.
    double turn = 0.0;
    for (size_t k = 0; k < 4; ++k) {
        const size_t n = (k + 1) % 4;
        const double eu = us[n] - us[k], ev = vs[n] - vs[k];
        for (const double u : {u0, u1})
            for (const double v : {v0, v1}) {
                const double cross = eu * (v - vs[k]) - ev * (u - us[k]);
                if (turn == 0.0) turn = cross;
                if (cross * turn <= 0.0) return false;
            }
    }
    return true;
}

void MarkBlockedSteps(const TextBoxCorners& number, const TextBoxCorners& area, double ux,
                      double uy, double mm, double gap, const LabelBoxIndex& others,
                      BlockedSteps& blocked) {
    blocked.Clear();
    blocked.near.clear();
    if (blocked.Empty()) return;
    double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
    for (const TextBoxCorners* box : {&number, &area})
        for (const WorldPoint& c : *box) {
            x1 = std::min(x1, c.x);
            y1 = std::min(y1, c.y);
            x2 = std::max(x2, c.x);
            y2 = std::max(y2, c.y);
        }
    // The steps asked about reach so far along the labels and across them.
    const int along = std::max(std::abs(blocked.a0 - kLotLabelReachAlongMm),
                               std::abs(blocked.a1 - kLotLabelReachAlongMm));
    const int across = std::max(std::abs(blocked.c0 - kLotLabelReachAcrossMm),
                                std::abs(blocked.c1 - kLotLabelReachAcrossMm));
    const double reachX = (along * std::fabs(ux) + across * std::fabs(uy)) * mm + gap;
    const double reachY = (along * std::fabs(uy) + across * std::fabs(ux)) * mm + gap;
    others.Near(x1 - reachX, y1 - reachY, x2 + reachX, y2 + reachY, blocked.near);
    // Away from the edge of a refused rectangle by this much of a step, so
    // that rounding never marks a step the full test would take.
    constexpr double kSure = 1e-6;
    double nu0, nu1, nv0, nv1, au0, au1, av0, av1;
    if (!ExtentAlong(number, ux, uy, nu0, nu1, nv0, nv1) ||
        !ExtentAlong(area, ux, uy, au0, au1, av0, av1))
        return blocked.Clear();
    const std::array<std::array<double, 4>, 2> labels{{{nu0, nu1, nv0, nv1}, {au0, au1, av0, av1}}};
    for (const size_t k : blocked.near) {
        double bu0, bu1, bv0, bv1;
        // A box turned a little against the labels refuses for sure what
        // meets the rectangle square to them inside it.
        double reachGap = gap;
        if (!ExtentAlong(others.Box(k), ux, uy, bu0, bu1, bv0, bv1)) {
            if (!InnerExtentAlong(others.Box(k), ux, uy, bu0, bu1, bv0, bv1)) continue;
            reachGap = 0.0;
        }
        for (const auto& [lu0, lu1, lv0, lv1] : labels) {
            // Step i meets it when lu1 + i mm + gap > bu0 and bu1 + gap > lu0 + i mm.
            const int i0 = static_cast<int>(std::floor((bu0 - lu1 - reachGap) / mm + kSure)) + 1;
            const int i1 = static_cast<int>(std::ceil((bu1 + reachGap - lu0) / mm - kSure)) - 1;
            const int j0 = static_cast<int>(std::floor((bv0 - lv1 - reachGap) / mm + kSure)) + 1;
            const int j1 = static_cast<int>(std::ceil((bv1 + reachGap - lv0) / mm - kSure)) - 1;
            blocked.Mark(i0, i1, j0, j1);
        }
    }
    blocked.Sum();
}

}  // namespace

namespace {

// Paper between a number and the area set under it.
constexpr double kStackGapMm = 1.0;

// Moves `area` (its box `areaBox`) to stand centred under the number's box,
// kStackGapMm below it; false when the boxes have no length.
bool StackUnder(const TextBoxCorners& numberBox, const TextBoxCorners& areaBox, double mm,
                GraphicText& area) {
    const double ex = numberBox[1].x - numberBox[0].x, ey = numberBox[1].y - numberBox[0].y;
    const double length = std::hypot(ex, ey);
    if (!(length > 0.0)) return false;
    const double ux = ex / length, uy = ey / length;
    double nu0 = 1e300, nu1 = -1e300, nv0 = 1e300, au0 = 1e300, au1 = -1e300, av1 = -1e300;
    for (const WorldPoint& c : numberBox) {
        nu0 = std::min(nu0, c.x * ux + c.y * uy);
        nu1 = std::max(nu1, c.x * ux + c.y * uy);
        nv0 = std::min(nv0, -c.x * uy + c.y * ux);
    }
    for (const WorldPoint& c : areaBox) {
        au0 = std::min(au0, c.x * ux + c.y * uy);
        au1 = std::max(au1, c.x * ux + c.y * uy);
        av1 = std::max(av1, -c.x * uy + c.y * ux);
    }
    const double du = (nu0 + nu1) / 2.0 - (au0 + au1) / 2.0;
    const double dv = nv0 - kStackGapMm * mm - av1;
    double x = 0.0, y = 0.0;
    area.GetPosition(x, y);
    area.SetPosition(x + du * ux - dv * uy, y + du * uy + dv * ux);
    return true;
}

}  // namespace

bool KeepLotLabelsClear(GraphicText& number, GraphicText& area, const PolygonGeometry& polygon,
                        LabelBoxIndex& others, GraphicContainer& plan) {
    const double mm = plan.GetScale() / 1000.0;
    const double gap = kLotLabelClearanceMm * mm;
    double frameL = 0.0, frameB = 0.0, frameR = 0.0, frameT = 0.0;
    plan.GetDrawingArea(frameL, frameB, frameR, frameT);
    TextBoxCorners numberBox{}, areaBox{};
    // The texts are read once: measured again at other sizes, they stay
    // the same.
    std::string numberText, areaText;
    bool read = false;
    const auto measure = [&] {
        if (read) {
            number.UpdateExtentOf(numberText);
            area.UpdateExtentOf(areaText);
        } else {
            if (!number.GetText(numberText)) return false;
            number.UpdateExtentOf(numberText);
            if (!area.GetText(areaText)) return false;
            area.UpdateExtentOf(areaText);
            read = true;
        }
        numberBox = number.GetBox();
        areaBox = area.GetBox();
        return true;
    };
    // The boxes met last are asked first: a place near a refused one is
    // mostly refused by the same label.
    std::array<size_t, 8> recent{};
    size_t recentCount = 0;
    std::vector<size_t> onLine;
    const auto clear = [&] {
        for (size_t r = 0; r < recentCount; ++r)
            if (others.MeetsFiled(recent[r], numberBox, gap) ||
                others.MeetsFiled(recent[r], areaBox, gap)) {
                std::rotate(recent.begin(), recent.begin() + static_cast<std::ptrdiff_t>(r),
                            recent.begin() + static_cast<std::ptrdiff_t>(r) + 1);
                return false;
            }
        if (!InsideArea(numberBox, frameL, frameB, frameR, frameT) ||
            !InsideArea(areaBox, frameL, frameB, frameR, frameT))
            return false;
        size_t met = 0;
        if (!others.Meets(numberBox, gap, &met) && !others.Meets(areaBox, gap, &met))
            return !EndsNearALabelOnItsLine(numberBox, others, mm, onLine) &&
                   !EndsNearALabelOnItsLine(areaBox, others, mm, onLine);
        recentCount = std::min(recentCount + 1, recent.size());
        std::rotate(recent.begin(), recent.begin() + static_cast<std::ptrdiff_t>(recentCount) - 1,
                    recent.begin() + static_cast<std::ptrdiff_t>(recentCount));
        recent[0] = met;
        return false;
    };
    // Where they stand, the boxes and a leader go in the index: the labels
    // of the lots after keep off them.
    const auto file = [&](const Location* to) {
        others.Add(numberBox);
        others.Add(areaBox);
        if (!to) return;
        double x = 0.0, y = 0.0, lx = 0.0, ly = 0.0;
        number.GetPosition(x, y);
        to->GetXY(lx, ly);
        others.Add(LeaderBox(x, y, lx, ly, kLeaderHalfWidthMm * mm));
    };
    if (!measure()) return true;
    // A number laid over its own area: the area goes under it, centred.
    if (TextBoxesMeet(numberBox, areaBox, 0.0) && StackUnder(numberBox, areaBox, mm, area))
        measure();
    // Both in the lot: an area outside it, with no leader, reads as
    // another lot's.
    if (clear() && BoxInside(numberBox, polygon) && BoxInside(areaBox, polygon)) {
        file(nullptr);
        return true;
    }
    // At their own size and place the labels keep these boxes.
    const TextBoxCorners numberGiven = numberBox, areaGiven = areaBox;
    double nx = 0.0, ny = 0.0, ax = 0.0, ay = 0.0;
    number.GetPosition(nx, ny);
    area.GetPosition(ax, ay);
    const float numberHeight = number.GetHeight(), areaHeight = area.GetHeight();
    std::vector<int32_t> numberKeys, areaKeys;
    plan.GetTextCells(number, numberKeys);
    plan.GetTextCells(area, areaKeys);
    number.Draw(0);
    area.Draw(0);
    const std::vector<std::pair<int, int>>& steps = SearchSteps();
    std::vector<std::pair<int, int>> inside;
    std::pair<int, int> lo{-kLotLabelReachAlongMm, -kLotLabelReachAcrossMm};
    std::pair<int, int> hi{kLotLabelReachAlongMm, kLotLabelReachAcrossMm};
    // The lot's bounds: a place whose boxes reach past them is not inside.
    double lotX1 = 1e300, lotY1 = 1e300, lotX2 = -1e300, lotY2 = -1e300;
    for (const auto& element : polygon.GetElements()) {
        if (element->GetType() != kGeoLine) continue;
        double ex1, ey1, ex2, ey2;
        static_cast<const GLine&>(*element).GetEnds(ex1, ey1, ex2, ey2);
        lotX1 = std::min({lotX1, ex1, ex2});
        lotY1 = std::min({lotY1, ey1, ey2});
        lotX2 = std::max({lotX2, ex1, ex2});
        lotY2 = std::max({lotY2, ey1, ey2});
    }
    // Made once, when a number first must go outside its lot.
    std::vector<WorldPoint> targets;
    bool targetsMade = false;
    // A number set outside its lot points into it: a leader from its
    // insertion point, clear of every label, mark and leader, to one of the
    // few targets nearest the number; false when none is.
    WorldPoint leaderTo{};
    WorldPoint leaderFrom{};
    int32_t leaderAlignment = number.GetAlignment();
    const auto leader = [&] {
        if (!targetsMade) {
            targets = LeaderTargets(polygon, lotX1, lotY1, lotX2, lotY2, kLeaderDepthMm * mm);
            targetsMade = true;
        }
        // Near the middle of the number's box.
        const double x = (numberBox[0].x + numberBox[2].x) / 2.0;
        const double y = (numberBox[0].y + numberBox[2].y) / 2.0;
        constexpr size_t kTargetsTried = 4;
        std::array<std::pair<double, const WorldPoint*>, kTargetsTried> nearest{};
        size_t count = 0;
        for (const WorldPoint& p : targets) {
            const double d2 = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
            if (count == kTargetsTried && d2 >= nearest[count - 1].first) continue;
            size_t k = count < kTargetsTried ? count++ : count - 1;
            for (; k > 0 && nearest[k - 1].first > d2; --k) nearest[k] = nearest[k - 1];
            nearest[k] = {d2, &p};
        }
        const double inset = 0.05 * mm;
        for (size_t k = 0; k < count; ++k) {
            const WorldPoint* p = nearest[k].second;
            // From the corner or edge of the number that faces the lot.
            double sx = 0.0, sy = 0.0;
            int32_t alignment = 0;
            if (!LeaderStart(numberBox, p->x, p->y, inset, alignment, sx, sy) ||
                SegmentCrossesBox(sx, sy, p->x, p->y, areaBox, -kLeaderClearanceMm * mm) ||
                others.Meets(LeaderBox(sx, sy, p->x, p->y, kLeaderHalfWidthMm * mm),
                             kLeaderClearanceMm * mm, nullptr, SIZE_MAX, true))
                continue;
            leaderTo = *p;
            leaderFrom = {sx, sy, 0.0};
            leaderAlignment = alignment;
            return true;
        }
        return false;
    };
    const double ux = std::cos(number.GetAngle()), uy = std::sin(number.GetAngle());
    // Kept from lot to lot: each search clears the part it asks about.
    static thread_local BlockedSteps blocked;
    const std::vector<int>& stepCells = StepCells();
    // Below this many steps each is tried in full.
    constexpr size_t kFewSteps = 64;
    // Steps tried in full before the marking pays off.
    constexpr size_t kTriesBeforeMarking = 8;
    bool placed = false;
    constexpr int kLeaderTries = 3;
    int leaderTries = 0;
    // The first clear place outside, and whether it was taken without a
    // clear leader.
    double firstDx = 0.0, firstDy = 0.0;
    TextBoxCorners firstBox{};
    bool fellBack = false;
    // Inside the lot if any place there is clear; else clear only.
    double dx = 0.0, dy = 0.0;
    for (int pass = 0; pass < 2 && !placed; ++pass) {
        for (double share = 1.0; !placed; share -= 0.2) {
            const auto nh =
                static_cast<float>(std::max<double>(numberHeight * share, kSmallestLotLabelMm));
            const auto ah =
                static_cast<float>(std::max<double>(areaHeight * share, kSmallestLotLabelMm));
            number.SetHeight(std::min(nh, numberHeight));
            area.SetHeight(std::min(ah, areaHeight));
            number.SetPosition(nx, ny);
            area.SetPosition(ax, ay);
            if (share == 1.0) {
                numberBox = numberGiven;
                areaBox = areaGiven;
            } else if (!measure()) {
                break;
            }
            // A move takes the boxes with it.
            const TextBoxCorners numberAt = numberBox, areaAt = areaBox;
            double bx1 = 1e300, by1 = 1e300, bx2 = -1e300, by2 = -1e300;
            for (const TextBoxCorners* box : {&numberAt, &areaAt})
                for (const WorldPoint& c : *box) {
                    bx1 = std::min(bx1, c.x);
                    by1 = std::min(by1, c.y);
                    bx2 = std::max(bx2, c.x);
                    by2 = std::max(by2, c.y);
                }
            // Inside the lot the labels move no further than its bounds
            // allow, along and across them.
            const std::vector<std::pair<int, int>>* tried = &steps;
            if (pass == 0) {
                double lu0 = 1e300, lu1 = -1e300, lv0 = 1e300, lv1 = -1e300;
                for (const TextBoxCorners* box : {&numberAt, &areaAt})
                    for (const WorldPoint& c : *box) {
                        lu0 = std::min(lu0, c.x * ux + c.y * uy);
                        lu1 = std::max(lu1, c.x * ux + c.y * uy);
                        lv0 = std::min(lv0, -c.x * uy + c.y * ux);
                        lv1 = std::max(lv1, -c.x * uy + c.y * ux);
                    }
                double ou0 = 1e300, ou1 = -1e300, ov0 = 1e300, ov1 = -1e300;
                for (const double x : {lotX1, lotX2})
                    for (const double y : {lotY1, lotY2}) {
                        ou0 = std::min(ou0, x * ux + y * uy);
                        ou1 = std::max(ou1, x * ux + y * uy);
                        ov0 = std::min(ov0, -x * uy + y * ux);
                        ov1 = std::max(ov1, -x * uy + y * ux);
                    }
                constexpr double kLoose = 1e-6;
                const auto bound = [](double v, int reach) {
                    return static_cast<int>(std::clamp(v, -reach - 1.0, reach + 1.0));
                };
                const int i0 = bound(std::ceil((ou0 - lu0) / mm - kLoose), kLotLabelReachAlongMm);
                const int i1 = bound(std::floor((ou1 - lu1) / mm + kLoose), kLotLabelReachAlongMm);
                const int j0 = bound(std::ceil((ov0 - lv0) / mm - kLoose), kLotLabelReachAcrossMm);
                const int j1 = bound(std::floor((ov1 - lv1) / mm + kLoose), kLotLabelReachAcrossMm);
                // A few steps are listed in order; of many, the full list
                // is walked and those beyond the bounds passed over.
                inside.clear();
                lo = {std::max(i0, -kLotLabelReachAlongMm), std::max(j0, -kLotLabelReachAcrossMm)};
                hi = {std::min(i1, kLotLabelReachAlongMm), std::min(j1, kLotLabelReachAcrossMm)};
                const long span = static_cast<long>(std::max(0, hi.first - lo.first + 1)) *
                                  std::max(0, hi.second - lo.second + 1);
                if (span <= static_cast<long>(kFewSteps)) {
                    for (int i = lo.first; i <= hi.first; ++i)
                        for (int j = lo.second; j <= hi.second; ++j) inside.emplace_back(i, j);
                    std::sort(inside.begin(), inside.end(), StepBefore);
                    tried = &inside;
                }
            }
            // Once some steps were refused, those that side labels square to
            // the labels refuse are passed over unasked.
            size_t refused = 0;
            bool marked = false;
            // Outside the lot, once marked, the marked steps are passed
            // over in a run.
            const bool wholeReach = pass == 1 && tried == &steps;
            // Inside the lot the whole list is walked in the order of
            // StepBefore: past the furthest step within the bounds by that
            // order, none is within them.
            const bool bounded = pass == 0 && tried == &steps;
            const int furthest =
                std::max(lo.first * lo.first, hi.first * hi.first) +
                2 * std::max(lo.second * lo.second, hi.second * hi.second);
            for (size_t k = 0; k < tried->size(); ++k) {
                if (marked && wholeReach) {
                    while (k < stepCells.size() && blocked.AtCell(stepCells[k])) ++k;
                    if (k == stepCells.size()) break;
                }
                const auto [i, j] = (*tried)[k];
                if (bounded) {
                    if (i * i + 2 * j * j > furthest) break;
                    if (i < lo.first || i > hi.first || j < lo.second || j > hi.second) continue;
                }
                if (!marked && refused == kTriesBeforeMarking) {
                    // Inside the lot only the steps within its bounds are
                    // asked about.
                    if (pass == 0)
                        blocked.SetWindow(lo.first, hi.first, lo.second, hi.second);
                    else
                        blocked.SetWindow(-kLotLabelReachAlongMm, kLotLabelReachAlongMm,
                                          -kLotLabelReachAcrossMm, kLotLabelReachAcrossMm);
                    MarkBlockedSteps(numberAt, areaAt, ux, uy, mm, gap, others, blocked);
                    marked = true;
                }
                if (marked && blocked.At(i, j)) continue;
                dx = (i * ux - j * uy) * mm;
                dy = (i * uy + j * ux) * mm;
                if (pass == 0 && (bx1 + dx < lotX1 || bx2 + dx > lotX2 || by1 + dy < lotY1 ||
                                  by2 + dy > lotY2))
                    continue;
                ++refused;
                for (size_t k = 0; k < 4; ++k) {
                    numberBox[k] = {numberAt[k].x + dx, numberAt[k].y + dy, numberAt[k].z};
                    areaBox[k] = {areaAt[k].x + dx, areaAt[k].y + dy, areaAt[k].z};
                }
                if (pass == 0 && !(BoxInside(numberBox, polygon) && BoxInside(areaBox, polygon)))
                    continue;
                if (!clear()) continue;
                if (BoxInside(numberBox, polygon)) {
                    // The area goes with its number: in the lot with it.
                    if (!BoxInside(areaBox, polygon)) continue;
                    placed = true;
                    break;
                }
                // Outside the lot the first few clear places are asked for
                // a clear leader; without one the first of them is taken,
                // clear of every label, with a leader into the lot that may
                // cross others, and the lot is named to the user.
                if (leaderTries == 0) {
                    firstDx = dx;
                    firstDy = dy;
                    firstBox = numberBox;
                }
                if (leader()) {
                    placed = true;
                    break;
                }
                if (++leaderTries == kLeaderTries) break;
            }
            if (pass == 1 && !placed && leaderTries > 0) {
                dx = firstDx;
                dy = firstDy;
                numberBox = firstBox;
                placed = fellBack = true;
            }
            // Outside the lot they keep their size.
            if (pass == 1 || (nh <= kSmallestLotLabelMm && ah <= kSmallestLotLabelMm)) break;
        }
    }
    if (placed) {
        number.SetPosition(nx + dx, ny + dy);
        area.SetPosition(ax + dx, ay + dy);
        // Set outside its lot, the number points into it: it would be read
        // as another lot's.
        bool leads = !BoxInside(numberBox, polygon);
        if (leads && fellBack) {
            // Its leader to the point inside nearest the number.
            const double x = (numberBox[0].x + numberBox[2].x) / 2.0;
            const double y = (numberBox[0].y + numberBox[2].y) / 2.0;
            double best = 1e300;
            leaderTo = {nx, ny, 0.0};
            for (const WorldPoint& p : targets)
                if (const double d = std::hypot(p.x - x, p.y - y); d < best) {
                    best = d;
                    leaderTo = p;
                }
            double sx = 0.0, sy = 0.0;
            int32_t alignment = 0;
            leads = polygon.ContainsPoint(leaderTo.x, leaderTo.y) &&
                    LeaderStart(numberBox, leaderTo.x, leaderTo.y, 0.05 * mm, alignment, sx, sy);
            leaderFrom = {sx, sy, 0.0};
            leaderAlignment = alignment;
        }
        if (leads) {
            // The same box, held at the point its leader starts from.
            number.SetAlignment(static_cast<uint32_t>(leaderAlignment));
            number.SetPosition(leaderFrom.x, leaderFrom.y);
            number.SetAttachedLocation(std::make_unique<Location>(leaderTo.x, leaderTo.y));
        }
    } else {
        number.SetHeight(numberHeight);
        area.SetHeight(areaHeight);
        number.SetPosition(nx, ny);
        area.SetPosition(ax, ay);
    }
    number.UpdateExtent();
    area.UpdateExtent();
    numberBox = number.GetBox();
    areaBox = area.GetBox();
    file(number.GetAttachedLocation());
    number.Draw(kRasterDraw);
    area.Draw(kRasterDraw);
    plan.ReindexText(&number, numberKeys);
    plan.ReindexText(&area, areaKeys);
    return placed && !fellBack;
}

std::vector<TextBoxCorners> WordBoxesOf(const GraphicText& text) {
    const TextBoxCorners& box = text.GetBox();
    std::string shown;
    text.GetText(shown);
    if (!text.IsBoxedAsStrokes() || text.GetWrapWidth() != 0 ||
        shown.find(' ') == std::string::npos)
        return {box};
    const TextDrv& font = theWorkspace().GetTextDrv();
    const double total = StrokeStringAdvance(font, shown);
    if (!(total > 0.0)) return {box};
    // Each word takes its share of the box along the baseline, from the
    // advance of what stands before it.
    const auto at = [&](const WorldPoint& from, const WorldPoint& to, double share) {
        return WorldPoint{from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share,
                          from.z};
    };
    std::vector<TextBoxCorners> words;
    size_t start = 0;
    while (start < shown.size()) {
        if (shown[start] == ' ') {
            ++start;
            continue;
        }
        size_t end = shown.find(' ', start);
        if (end == std::string::npos) end = shown.size();
        const double s0 = StrokeStringAdvance(font, shown.substr(0, start)) / total;
        const double s1 = StrokeStringAdvance(font, shown.substr(0, end)) / total;
        words.push_back({at(box[0], box[1], s0), at(box[0], box[1], s1), at(box[3], box[2], s1),
                         at(box[3], box[2], s0)});
        start = end;
    }
    if (words.empty()) words.push_back(box);
    return words;
}
