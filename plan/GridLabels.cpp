// Labels built from geometry: the coordinate figures at the sheet edge
// where a grid line leaves the plan, and the coordinates of a point.

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "compute/AngleMath.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "model/ActiveView.h"
#include "model/Coordinates.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "plan/LineLabels.h"
#include "platform/Format.h"

// Makes two kinds of text from positions: the coordinate figure where a grid line meets the sheet
// edge, and the coordinates of a single point. A grid label follows a table row chosen by side and
// region mode, which sets its wording, bearing, role and shift. A point label holds its
// coordinates as an attribute instead of fixed text. Both take the drawing view's current font and
// go into the container only once they are placed.
const GridLabelRule* GridLabelRuleOf(int16_t side, int16_t regionMode) {
    // Side, region mode (0: any other), text around the whole metres,
    // bearing, role, shift.
    static constexpr std::array<std::pair<std::pair<int16_t, int16_t>, GridLabelRule>, 8> kRules = {{
        {{18, kRegion22}, {" ", " mE ", 180.0, 2, 0.0, 0}},
        {{18, 0}, {" T ", " ", 180.0, 2, 4.0, kShiftLower}},
        {{19, kRegion21}, {" T ", "", 180.0, 2, 1.5, kShiftLower}},
        {{19, 0}, {" B ", "", 0.0, 2, 1.5, kShiftLower}},
        {{20, kRegion22}, {" ", " mN", 90.0, 3, 0.0, 0}},
        {{20, 0}, {" U ", "", 90.0, 3, 1.5, kShiftLower}},
        {{21, kRegion21}, {" U ", " ", 90.0, 3, 1.5, kShiftUpper}},
        {{21, 0}, {" S ", " ", 90.0, 3, 1.5, kShiftUpper}},
    }};
    // An exact region mode wins; failing that, the second pass takes the side's 0 row. Side 20 in
    // kRegion21 has no row of its own and gets " U ". A side outside 18 to 21 gives null, and no
    // label is built.
    for (const auto& [key, rule] : kRules)
        if (key.first == side && key.second == regionMode) return &rule;
    for (const auto& [key, rule] : kRules)
        if (key.first == side && key.second == 0) return &rule;
    return nullptr;
}

void GraphicText::BuildGridLabel(int16_t side, const double& x, const double& y,
                                 GraphicContainer& container) {
    const GridLabelRule* rule = GridLabelRuleOf(side, theWorkspace().GetRegionMode());
    if (!rule) return;
    auto label = std::make_unique<GraphicText>();
    label->SetHeight(kGridLabelHeightMm);
    // The bearing goes straight into the angle: no upside-down flag.
    BearingToMathAngle(rule->bearing, m_angle);
    label->SetAngle(m_angle);
    label->SetRole(rule->role);
    // Sides 18 and 19 show x, 20 and 21 show y, without sign and rounded to whole metres: side 19
    // under its 0 row turns x = -1234.6 into " B 1235".
    const double value = side <= 19 ? std::fabs(x) : std::fabs(y);
    label->SetText(rule->before + Format("%.0lf", value) + rule->after);
    label->SetFont(static_cast<uint16_t>(TheDrawingView().GetCurrentFont()));
    label->PlaceByKind(static_cast<int8_t>(side), x, y);
    if (rule->shiftDirection != 0)
        label->ShiftByPaperDistance(rule->shiftMm, rule->shiftDirection);
    else
        label->Draw(kRasterDraw);
    container.AddText(label.release());
}

int16_t GraphicText::InitCoordinateLabel(Location& point) {
    double x = 0.0;
    double y = 0.0;
    point.GetXY(x, y);
    auto coordinates = std::make_unique<Coordinates>();
    // The figures are set before FindLabelPlacement is given x and y, so they do not depend on
    // where the label ends up. A point without a Discrete feature has its label placed from its
    // own position.
    coordinates->SetCoordinates(x, y);
    coordinates->SetFormat(kCoordinateLabelFormat);
    SetAttribute(std::move(coordinates));
    if (auto* feature = dynamic_cast<Discrete*>(point.GetPointFeature()))
        feature->FindLabelPlacement(x, y, kCoordinateLabel);
    SetHeight(kGridLabelHeightMm);
    SetBearing(90.0);
    PlaceByKind(kCoordinateLabelKind, x, y);
    SetFont(static_cast<uint16_t>(TheDrawingView().GetCurrentFont()));
    Draw(kRasterDraw);
    return 1;
}

int16_t GraphicText::CreateCoordinateLabel(GraphicContainer& container, Location& point) {
    auto label = std::make_unique<GraphicText>();
    label->InitCoordinateLabel(point);
    container.AddText(label.release());
    return 1;
}
