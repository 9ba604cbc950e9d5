// The lot number and area written inside each lot of a plan: up to five
// placements are tried until both texts lie inside the lot.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compute/AngleMath.h"
#include "compute/Lot.h"
#include "compute/PolygonGeometry.h"
#include "drawing/GraphicContainer.h"
#include "model/ActiveView.h"
#include "model/Area.h"
#include "model/JobInfo.h"
#include "model/LotText.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/ClipRect.h"
#include "plan/GraphicText.h"
#include "plan/LineLabels.h"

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

int16_t GraphicText::LabelLot(Lot& lot, GraphicContainer& plan, GraphicText** made) {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    plan.GetDrawingArea(x1, y1, x2, y2);
    ClipRect drawingArea;
    drawingArea.SetFromCorners(x1, y1, x2, y2);
    double cx = 0.0, cy = 0.0, q = 0.0, longest = 0.0;
    PolygonGeometry polygon;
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

namespace {

// Whether two text boxes (convex quadrilaterals) come nearer than `gap`:
// no side of either separates them.
bool BoxesMeet(const TextBoxCorners& a, const TextBoxCorners& b, double gap) {
    // Apart on an axis: apart.
    const auto [aLeft, aRight] = std::minmax({a[0].x, a[1].x, a[2].x, a[3].x});
    const auto [bLeft, bRight] = std::minmax({b[0].x, b[1].x, b[2].x, b[3].x});
    if (aRight + gap <= bLeft || bRight + gap <= aLeft) return false;
    const auto [aLow, aHigh] = std::minmax({a[0].y, a[1].y, a[2].y, a[3].y});
    const auto [bLow, bHigh] = std::minmax({b[0].y, b[1].y, b[2].y, b[3].y});
    if (aHigh + gap <= bLow || bHigh + gap <= aLow) return false;
    for (const TextBoxCorners* box : {&a, &b})
        for (size_t i = 0; i < 4; ++i) {
            const WorldPoint& p = (*box)[i];
            const WorldPoint& q = (*box)[(i + 1) % 4];
            double nx = p.y - q.y, ny = q.x - p.x;
            const double length = std::hypot(nx, ny);
            if (!(length > 0.0)) continue;
            nx /= length;
            ny /= length;
            double aLow = 1e300, aHigh = -1e300, bLow = 1e300, bHigh = -1e300;
            for (const WorldPoint& c : a) {
                aLow = std::min(aLow, c.x * nx + c.y * ny);
                aHigh = std::max(aHigh, c.x * nx + c.y * ny);
            }
            for (const WorldPoint& c : b) {
                bLow = std::min(bLow, c.x * nx + c.y * ny);
                bHigh = std::max(bHigh, c.x * nx + c.y * ny);
            }
            if (aHigh + gap <= bLow || bHigh + gap <= aLow) return false;
        }
    return true;
}

bool BoxInside(const TextBoxCorners& box, const PolygonGeometry& polygon) {
    for (const WorldPoint& corner : box)
        if (!polygon.ContainsPoint(corner.x, corner.y)) return false;
    return true;
}

// Paper kept between a lot's labels and the labels of its sides.
constexpr double kLotLabelClearanceMm = 0.5;
// How far the labels may move, in whole millimetres of paper, along their
// line and across it.
constexpr int kLotLabelReachAlongMm = 40;
constexpr int kLotLabelReachAcrossMm = 12;
constexpr double kSmallestLotLabelMm = 2.0;

}  // namespace

void KeepLotLabelsClear(GraphicText& number, GraphicText& area, const PolygonGeometry& polygon,
                        const std::vector<TextBoxCorners>& others, GraphicContainer& plan) {
    const double mm = plan.GetScale() / 1000.0;
    const double gap = kLotLabelClearanceMm * mm;
    TextBoxCorners numberBox{}, areaBox{};
    const auto measure = [&] {
        return number.UpdateExtent() == 1 && area.UpdateExtent() == 1 &&
               ((numberBox = number.GetBox()), (areaBox = area.GetBox()), true);
    };
    const auto clear = [&] {
        for (const TextBoxCorners& other : others)
            if (BoxesMeet(numberBox, other, gap) || BoxesMeet(areaBox, other, gap)) return false;
        return true;
    };
    if (!measure() || clear()) return;
    double nx = 0.0, ny = 0.0, ax = 0.0, ay = 0.0;
    number.GetPosition(nx, ny);
    area.GetPosition(ax, ay);
    const float numberHeight = number.GetHeight(), areaHeight = area.GetHeight();
    std::vector<int32_t> numberKeys, areaKeys;
    plan.GetTextCells(number, numberKeys);
    plan.GetTextCells(area, areaKeys);
    number.Draw(0);
    area.Draw(0);
    // Nearest places first, along the labels' line before across it.
    std::vector<std::pair<int, int>> steps;
    for (int i = -kLotLabelReachAlongMm; i <= kLotLabelReachAlongMm; ++i)
        for (int j = -kLotLabelReachAcrossMm; j <= kLotLabelReachAcrossMm; ++j)
            steps.emplace_back(i, j);
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) {
        return a.first * a.first + 2 * a.second * a.second <
               b.first * b.first + 2 * b.second * b.second;
    });
    const double ux = std::cos(number.GetAngle()), uy = std::sin(number.GetAngle());
    bool placed = false;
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
            if (!measure()) break;
            // A move takes the boxes with it.
            const TextBoxCorners numberAt = numberBox, areaAt = areaBox;
            for (const auto& [i, j] : steps) {
                dx = (i * ux - j * uy) * mm;
                dy = (i * uy + j * ux) * mm;
                for (size_t k = 0; k < 4; ++k) {
                    numberBox[k] = {numberAt[k].x + dx, numberAt[k].y + dy, numberAt[k].z};
                    areaBox[k] = {areaAt[k].x + dx, areaAt[k].y + dy, areaAt[k].z};
                }
                if (pass == 0 && !(BoxInside(numberBox, polygon) && BoxInside(areaBox, polygon)))
                    continue;
                if (clear()) {
                    placed = true;
                    break;
                }
            }
            // Outside the lot they keep their size.
            if (pass == 1 || (nh <= kSmallestLotLabelMm && ah <= kSmallestLotLabelMm)) break;
        }
    }
    if (placed) {
        number.SetPosition(nx + dx, ny + dy);
        area.SetPosition(ax + dx, ay + dy);
    } else {
        number.SetHeight(numberHeight);
        area.SetHeight(areaHeight);
        number.SetPosition(nx, ny);
        area.SetPosition(ax, ay);
    }
    number.UpdateExtent();
    area.UpdateExtent();
    number.Draw(kRasterDraw);
    area.Draw(kRasterDraw);
    plan.ReindexText(&number, numberKeys);
    plan.ReindexText(&area, areaKeys);
}
