#include "shell/Toolbars.h"

#include <array>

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

std::string ButtonToolTip(int id) {
    // The string table's tips of the buttons the shell knows; the drawing
    // window brings the rest with its commands.
    switch (id) {
        case 600:
            return "Plot All";
        case 612:
            return "Point Bar";
        case 940:
            return "Brg At Pt";
        // The point, line and geometry commands' buttons.
        case 621:
            return "Input Line By NE";
        case 622:
            return "Input Line By Brg Dist";
        case 623:
            return "Input Two Point Line";
        case 624:
            return "Input Polyline";
        case 625:
            return "Auto Generate Line By Geometry";
        case 626:
            return "Include";
        case 627:
            return "Append Point To Line";
        case 628:
            return "Exclude Point From Line";
        case 629:
            return "Joint Two Lines";
        case 630:
            return "Split Line To Two";
        case 631:
            return "Delete Line";
        case 633:
            return "Change Line Type";
        case 634:
            return "Set Point Type";
        case 635:
            return "Set Line Type";
        case 636:
            return "Create Abutal Line";
        case 637:
            return "Input Horizontal Line";
        case 638:
            return "Input Vertical Line";
        case 639:
            return "Show All Lines";
        case 640:
            return "Polygon Delete";
        case 641:
            return "Polygon Change Line Type & Color";
        case 650:
            return "Input Pt By X,Y";
        case 651:
            return "Input Pt By Brg Dist";
        case 652:
            return "Input Pt By Geometry";
        case 653:
            return "Input Pt By Mouse";
        case 654:
            return "Set Currect Point";
        case 655:
            return "Move Point";
        case 656:
            return "Delete Point";
        case 657:
            return "Polygon Delete";
        case 659:
            return "Set Point Type";
        case 660:
            return "Change Poitn Type";
        case 661:
            return "Show All Points";
        case 662:
            return "Polygon Change Point Type";
        case 7108:
            return "Geometry Line Bearing";
        default:
            return {};
    }
}
