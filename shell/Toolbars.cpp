#include "shell/Toolbars.h"

#include <array>
#include <utility>

namespace {

const std::vector<ToolBarDef>& Bars() {
    static const std::vector<ToolBarDef> bars{
        {"Display",
         59400,
         131,
         kBarDisplay,
         DockSide::Top,
         {600, 601, 602, 603, 604, 617, 0, 691, 605, 607, 608, 692, 0, 611, 0, 612, 613, 614, 615},
         "Failed to create method bar\n"},
        {"Geometry Line & Circle",
         59396,
         132,
         kBarGeometry,
         DockSide::Bottom,
         {940,  941,  942,  943,  944,  945,  946,  947,  948,  949,  7093, 7092,
          7094, 7095, 7096, 7097, 7098, 7100, 7101, 7099, 7104, 7105, 7106, 7107,
          7108, 951,  950,  952,  7102, 7103, 953,  954,  7110, 7109},
         "Failed to create  geo line bar\n"},
        {"Line",
         59398,
         160,
         kBarLine,
         DockSide::Left,
         {621, 622, 623, 624, 625, 626, 627, 628, 629, 630, 61447, 61448, 636, 631, 632, 633, 641,
          634, 635},
         "Failed to create Line bar\n"},
        {"Point",
         59397,
         161,
         kBarPoint,
         DockSide::Right,
         {650, 651, 652, 653, 655, 658, 654, 61449, 61450, 656, 657, 660, 662, 659},
         "Failed to create Point bar\n"},
        {"Text",
         59399,
         162,
         kBarText,
         DockSide::Bottom,
         {670, 671, 673, 672, 669, 674, 675, 668, 667, 676, 677, 678, 679,
          681, 680, 682, 683, 684, 685, 686, 694, 693, 688, 689, 690},
         "Failed to create Text bar\n"},
    };
    return bars;
}

}  // namespace

std::span<const ToolBarDef> MainToolBars() { return Bars(); }

const ToolBarDef& ReducedDisplayBar() {
    static const ToolBarDef bar{"Display",
                                59400,
                                256,
                                kBarDisplay,
                                DockSide::Top,
                                {600, 601, 602, 603, 604, 617, 0, 691},
                                "Failed to create method bar\n"};
    return bar;
}

const ToolBarDef& SketchBar() {
    static const ToolBarDef bar{"Sketch",
                                59401,
                                236,
                                kBarSketch,
                                DockSide::Bottom,
                                {601, 602, 603, 604, 695, 7322},
                                "Failed to create sketch bar\n"};
    return bar;
}

const ToolBarDef* FindToolBar(int code) {
    for (const ToolBarDef& bar : Bars())
        if (bar.code == code) return &bar;
    if (code == kBarSketch) return &SketchBar();
    return nullptr;
}

// The point, line and geometry commands' buttons.
constexpr std::pair<int, const char*> kPointLineTips[] = {
    {621, "Input Line By NE"}, {622, "Input Line By Brg Dist"},
    {623, "Input Two Point Line"}, {624, "Input Polyline"},
    {625, "Auto Generate Line By Geometry"}, {626, "Include"},
    {627, "Append Point To Line"}, {628, "Exclude Point From Line"},
    {629, "Joint Two Lines"}, {630, "Split Line To Two"},
    {631, "Delete Line"}, {633, "Change Line Type"},
    {634, "Set Point Type"}, {635, "Set Line Type"},
    {636, "Create Abutal Line"}, {637, "Input Horizontal Line"},
    {638, "Input Vertical Line"}, {639, "Show All Lines"},
    {640, "Polygon Delete"}, {641, "Polygon Change Line Type & Color"},
    {650, "Input Pt By X,Y"}, {651, "Input Pt By Brg Dist"},
    {652, "Input Pt By Geometry"}, {653, "Input Pt By Mouse"},
    {654, "Set Currect Point"}, {655, "Move Point"},
    {656, "Delete Point"}, {657, "Polygon Delete"},
    {659, "Set Point Type"}, {660, "Change Poitn Type"},
    {661, "Show All Points"}, {662, "Polygon Change Point Type"},
    {7108, "Geometry Line Bearing"},
    // The Text bar's label buttons.
    {667, "Label abutal Lot number"}, {668, "Label index plan"},
    {669, "Create Stone Number"}, {671, "Label Br Dist Based On A Line"},
    {672, "Label Coordinates"}, {673, "Label Br Dist Based On Two Pts"},
    {675, "Auto Label"},
};

std::string ButtonToolTip(int id) {
    for (const auto& [button, tip] : kPointLineTips)
        if (button == id) return tip;
    // The string table's tips of the buttons the shell knows; the drawing
    // window brings the rest with its commands.
    switch (id) {
        case 600:
            return "Plot All";
        case 612:
            return "Point Bar";
        case 940:
            return "Brg At Pt";
        default:
            return {};
    }
}
