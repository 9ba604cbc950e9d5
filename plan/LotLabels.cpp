// The lot number and area written inside each lot of a plan: up to five
// placements are tried until both texts lie inside the lot.

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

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

int16_t GraphicText::LabelLot(Lot& lot, GraphicContainer& plan) {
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
    plan.AddText(number.release());
    plan.AddText(area.release());
    return 1;
}
