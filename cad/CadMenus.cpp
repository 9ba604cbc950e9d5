#include "cad/CadMenus.h"

#include "shell/JobCommands.h"

namespace {

MenuItem ZoomPopup() {
    return MenuPopup("&Zoom", {MenuCommand("Zoom &2X", kCadZoom2X), MenuCommand("Zoom &4X", kCadZoom4X),
                               MenuCommand("Zoom &6X", kCadZoom6X), MenuCommand("Zoom &8X", kCadZoom8X)});
}

// The Display popup: the redraw, zoom and window commands.
MenuItem DisplayPopup() {
    return MenuPopup(
        "&Display",
        {MenuCommand("&Plot All", kCadPlotAll), MenuCommand("&Regenerate", kCadRegenerate),
         MenuCommand("&Clear", kCadClear), MenuSeparator(), MenuCommand("Zoom &In", kCadZoomIn),
         ZoomPopup(), MenuCommand("P&an", kCadPan), MenuCommand("Pre&v. View", kCadPrevView),
         MenuSeparator(), MenuCommand("&Extent...", kCadExtent),
         MenuCommand("&Generate Extent", kCadGenerateExtent),
         MenuCommand("View &Option...", kCadViewOption), MenuCommand("&Scale...", kCadScale),
         MenuCommand("Apply &Scalling...", kCadApplyScaling), MenuSeparator(),
         MenuCommand("&Grid Intervals", kCadGridIntervals), MenuCommand("S&nap Grid", kCadSnapGrid),
         MenuCommand("&Tolerance...", kCadTolerance),
         MenuPopup("&Unit", {MenuCommand("&Meter", kCadUnitMeter), MenuCommand("&Link", kCadUnitLink),
                             MenuCommand("&Feet", kCadUnitFeet)})});
}

// The Job popup of the child windows with the drawing window's own items.
MenuItem CadJobPopup() {
    MenuItem job = ChildJobPopup();
    std::vector<MenuItem> own{MenuSeparator(), MenuCommand("&Print...", kCadPrint),
                              MenuCommand("Print Set&up...", kCadPrintSetup),
                              MenuCommand("Pen &Option...", kCadPenOption),
                              MenuCommand("Save &Drawing", kCadSave), MenuCommand("C&omp", kCadComp)};
    // Before Close All and Quit.
    job.items.insert(job.items.end() - 3, own.begin(), own.end());
    return job;
}

MenuItem QueryPopup() {
    // "Missing Brg/Dist" runs the frame's "Compute Brg / Dist".
    return MenuPopup("&Query", {MenuCommand("Missing Brg/Dist", kCadMissingBrgDist)});
}

MenuItem PlanPopup(bool varloFiles) {
    std::vector<MenuItem> items{
        MenuCommand("Check &Lot Boundary ..", kCadCheckLotBoundary), MenuSeparator(),
        MenuCommand("&GPS Points", kCadGpsPoints),
        MenuCommand("Polygon Change &Rotation", kCadPolygonChangeRotation),
        MenuCommand("CP To &TIFF", kCadCpToTiff), MenuCommand("CP To &HPGL", kCadCpToHpgl),
        MenuCommand("Import &QDLB", kCadImportQdlb), MenuSeparator(),
        MenuCommand("Sign &CP", kCadSignCp), MenuCommand("Sign &JK", kCadSignJk)};
    if (varloFiles) items.push_back(MenuCommand("&VARLO Files", kCadVarloFiles));
    return MenuPopup("&Plan", std::move(items));
}

std::vector<MenuItem> FullMenu(bool varloFiles) {
    return {CadJobPopup(), DisplayPopup(), QueryPopup(), PlanPopup(varloFiles), ChildWindowPopup(),
            HelpPopup(), ExitItem()};
}

// The sketch and submission-file windows: Regenerate, the Zoom group,
// Zoom In, Pan and Print.
std::vector<MenuItem> ViewerMenu() {
    return {CadJobPopup(),
            MenuPopup("&Display", {MenuCommand("&Regenerate", kCadRegenerate), ZoomPopup(),
                                   MenuCommand("Zoom &In", kCadZoomIn), MenuCommand("P&an", kCadPan)}),
            ChildWindowPopup(), HelpPopup(), ExitItem()};
}

}  // namespace

const std::vector<MenuItem>& CadMenu135() {
    static const std::vector<MenuItem> menu = FullMenu(true);
    return menu;
}

const std::vector<MenuItem>& CadMenu218() {
    static const std::vector<MenuItem> menu = FullMenu(false);
    return menu;
}

// The sketch and submission-file windows: Regenerate, the Zoom group,
// Zoom In, Pan and Print.
const std::vector<MenuItem>& CadMenu168() {
    static const std::vector<MenuItem> menu = ViewerMenu();
    return menu;
}

const std::vector<MenuItem>& CadMenu178() {
    static const std::vector<MenuItem> menu = ViewerMenu();
    return menu;
}

// A plan opened for signing: the Display group with View Option and
// Extent, and the signing commands.
const std::vector<MenuItem>& CadMenu182() {
    static const std::vector<MenuItem> menu{
        CadJobPopup(),
        MenuPopup("&Display", {MenuCommand("&Plot All", kCadPlotAll), MenuCommand("&Regenerate", kCadRegenerate),
                               MenuCommand("Zoom &In", kCadZoomIn), ZoomPopup(), MenuCommand("P&an", kCadPan),
                               MenuCommand("&Extent...", kCadExtent),
                               MenuCommand("View &Option...", kCadViewOption)}),
        MenuPopup("&Sign", {MenuCommand("GPS Points", kCadGpsPoints), MenuCommand("Sign &CP", kCadSignCp),
                            MenuCommand("Sign &JK", kCadSignJk)}),
        ChildWindowPopup(), HelpPopup(), ExitItem()};
    return menu;
}
