/*
 * Builds the menu bars of the drawing windows as trees of captions and command ids. One function
 * makes each popup, FullMenu and ViewerMenu join popups into a bar, and the CadMenu functions
 * build their bar on the first call and hand out that same bar afterwards. Where a layer and a
 * plan window differ, the `layer` flag chooses the items, and the order in which items are added
 * is the order on screen.
 */
#include "cad/CadMenus.h"

#include "shell/JobCommands.h"

// Ids without a name in CadMenus.h are the drawing window's command ids as
// the commands' own tables give them; the menus only carry them, and an
// item stays greyed until its command is routed.

namespace {

// Shared by the full, viewer and signing bars, so a change here shows in all of them.
MenuItem ZoomPopup() {
    return MenuPopup("&Zoom", {MenuCommand("Zoom &2X", kCadZoom2X), MenuCommand("Zoom &4X", kCadZoom4X),
                               MenuCommand("Zoom &6X", kCadZoom6X), MenuCommand("Zoom &8X", kCadZoom8X)});
}

// The Display popup: the redraw, zoom and window commands.
MenuItem DisplayPopup() {
    // Only the full bars use this popup. The viewer and signing bars list their own shorter
    // Display popups with the same ids, so a command added here does not reach them.
    return MenuPopup(
        "&Display",
        {MenuCommand("&Plot All", kCadPlotAll), MenuCommand("&Regenerate", kCadRegenerate),
         MenuCommand("&Clear", kCadClear), MenuSeparator(), MenuCommand("Zoom &In", kCadZoomIn),
         ZoomPopup(), MenuCommand("P&an", kCadPan), MenuCommand("Pre&v. View", kCadPrevView),
         MenuSeparator(), MenuCommand("&Extent...", kCadExtent),
         MenuCommand("&Generate Extent", kCadGenerateExtent),
         MenuCommand("View &Option...", kCadViewOption), MenuCommand("&Scale...", kCadScale),
         MenuCommand("Apply &Scalling...", kCadApplyScaling), MenuSeparator(),
         MenuCommand("&Tolerance...", kCadTolerance),
         MenuPopup("&Unit", {MenuCommand("&Meter", kCadUnitMeter), MenuCommand("&Link", kCadUnitLink),
                             MenuCommand("&Feet", kCadUnitFeet)}),
         // Shows and hides the five drawing bars together.
         MenuSeparator(), MenuCommand("ToolBar", kCmdToolBar)});
}

// The Job popup of the child windows with the drawing window's own items.
MenuItem CadJobPopup(std::vector<MenuItem> own) {
    // The shell's popup is taken as a local object and extended here, which leaves other users of
    // ChildJobPopup with their own items. The insertion point below is counted from the back: the
    // popup needs at least three items, and its last three stay last. If it has eight and `own`
    // brings one, the result has ten, with the separator at index 5, the new item at 6 and the old
    // tail at 7 to 9. A change to that tail in the shell moves the insertion point.
    MenuItem job = ChildJobPopup();
    // Added to `own` first, so the separator goes in with the items and divides them from the
    // shell's entries above.
    own.insert(own.begin(), MenuSeparator());
    // Before Close All and Quit.
    job.items.insert(job.items.end() - 3, own.begin(), own.end());
    return job;
}

MenuItem LayerJobPopup() {
    // Plan windows get this popup too, as FullMenu uses it for both kinds. The text after the tab
    // is the shortcut shown beside the caption.
    return CadJobPopup({MenuCommand("&Print...", kCadPrint), MenuCommand("&Window Print...", kCadWindowPrint),
                        MenuCommand("Pen &Option...", kCadPenOption), MenuCommand("Save &Drawing\tCtrl+S", kCadSave),
                        MenuCommand("C&omp", kCadComp)});
}

MenuItem PointPopup() {
    // A doubled ampersand shows as one, so this popup has "Br. & Dist..."; a single one marks the
    // access key. The ids do not follow the rows, so an id cannot be worked out from an item's
    // place.
    return MenuPopup("&Point", {MenuCommand("Arbitrary Pt", 32790), MenuCommand("Coordinates...", 32787),
                                MenuCommand("Br. && Dist...", 32788), MenuCommand("GL/GA Point", 32789),
                                MenuSeparator(), MenuCommand("Set Current Point", 32794),
                                MenuCommand("Move Point", 32791), MenuCommand("Delete Point", 32792),
                                MenuCommand("Polygon Delete", 32793), MenuSeparator(),
                                MenuCommand("Set Point Type...", 32796), MenuCommand("Edit Point Type...", 32795),
                                MenuCommand("Polygon Chg Point Type", 7214)});
}

MenuItem LinePopup() {
    // "Delete Line" is 32828 here and 951 under Line Geometry: the same caption, but two commands
    // that have to be routed separately.
    return MenuPopup("&Line", {MenuCommand("&Coordinates", 50001), MenuCommand("Br && &Dist", 32820),
                               MenuCommand("T&wo Pt Line", 32821), MenuCommand("&Polyline", 32822),
                               MenuSeparator(), MenuCommand("&Delete Line", 32828),
                               MenuCommand("&Include Point", 32824), MenuCommand("A&ppend Point", 32833),
                               MenuCommand("&Exclude Point", 32825), MenuCommand("&Join Line", 32826),
                               MenuCommand("&Split Line", 32827), MenuSeparator(),
                               MenuCommand("&1. Set Point Type", 32830), MenuCommand("&2. Set Line Type", 32831),
                               MenuCommand("&3. Set Spline Type", 32832),
                               MenuCommand("C&hange Line Type", 32829),
                               MenuCommand("Pol&ygon Chg Line Type", 7215)});
}

MenuItem LineGeometryPopup() {
    // Ids 940 to 954 run in row order here, and the separators take none. The last three items
    // break the run, so a handler for the range does not cover the whole popup.
    return MenuPopup(
        "Line &Geometry",
        {MenuCommand("&Brg At Point", 940), MenuCommand("&Snap Two Point", 941),
         MenuCommand("&Two Intersects", 942), MenuCommand("&Fix On Line", 943), MenuCommand("&Parallel Line", 944),
         MenuCommand("&Offset Intersect", 945), MenuCommand("&Corner Set Back", 946),
         MenuCommand("&Equal Parts", 947), MenuSeparator(), MenuCommand("&Limit Line", 948),
         MenuCommand("&Unlimit Line", 949), MenuCommand("&Intersect Delete", 950),
         MenuCommand("&Delete Line", 951), MenuCommand("Delete &All Line", 952), MenuSeparator(),
         MenuCommand("Sho&w", 953), MenuCommand("&Hide", 954), MenuSeparator(),
         MenuCommand("Pygnl Auto&gen GL", 32823), MenuSeparator(), MenuCommand("Read Geometry File", 7168),
         MenuCommand("Save Geometry File", 7169)});
}

MenuItem ArcGeometryPopup() {
    // The ids 7092 to 7107 are all present but regrouped: the first row is 7095 and the fourth
    // 7092. Code that handles them as a range must go by the id and not by the row. "View Br" is
    // 7167, outside that range.
    return MenuPopup("&Arc Geometry",
                     {MenuCommand("3 Points", 7095), MenuCommand("Centre,2Tangent", 7096),
                      MenuCommand("Centre,Radius", 7093), MenuCommand("Centre,Tangent", 7092),
                      MenuCommand("Tangent,Tangent", 7094), MenuSeparator(), MenuCommand("Equal Chords", 7098),
                      MenuCommand("Equal Angles", 7101), MenuCommand("Equal Parts", 7097),
                      MenuCommand("Input Chord", 7100), MenuCommand("Input Angle", 7099), MenuSeparator(),
                      MenuCommand("Limit", 7104), MenuCommand("Unlimit", 7105), MenuCommand("Activate", 7102),
                      MenuCommand("Deactivate", 7103), MenuSeparator(), MenuCommand("View Br Dist", 7107),
                      MenuCommand("View  XY", 7106), MenuCommand("View Br", 7167)});
}

MenuItem DrawToolboxPopup() {
    return MenuPopup("Draw &Toolbox", {MenuCommand("&Horz/Vert Line", 32811), MenuCommand("VERT", 32812),
                                       MenuCommand("&Free Draw", 32814),
                                       MenuCommand("Draw &Arrow", 7258), MenuSeparator(),
                                       MenuCommand("&Grid Intervals", kCadGridIntervals),
                                       MenuCommand("S&nap Grid", kCadSnapGrid)});
}

// The Input popup: point and line entry, the construction geometry, the
// drawing toolbox and the imports into the drawing.
MenuItem InputPopup(bool layer) {
    // The closing separator can stand in the common part because the DXF and QDLB imports follow
    // in both windows, so it never ends the popup. A layer gets ten entries and a plan eight.
    std::vector<MenuItem> items{PointPopup(), LinePopup(), LineGeometryPopup(), ArcGeometryPopup(),
                                DrawToolboxPopup(), MenuSeparator()};
    if (layer) {
        items.push_back(MenuCommand("&Import Lot", 60020));
        items.push_back(MenuCommand("Import Traverse", 7223));
    }
    items.push_back(MenuCommand("Import &DXF", 7293));
    items.push_back(MenuCommand("Import QDLB", kCadImportQdlb));
    return MenuPopup("&Input", std::move(items));
}

MenuItem EditPopup() {
    // Ids such as 57635 exceed 32767, so a signed 16-bit variable cannot carry them; the largest
    // one written as a number in these menus is 60027.
    return MenuPopup("&Edit", {MenuCommand("Cu&t\tCtrl+X", 57635), MenuCommand("Rect. &Copy", 7053),
                               MenuCommand("P&olygon Copy", 7309), MenuCommand("&Move", 7219),
                               MenuCommand("&Paste", 7039), MenuCommand("Paste On &Snap", 7305),
                               MenuCommand("C&lear", 57632), MenuSeparator(), MenuCommand("&Merge Point", 7306),
                               MenuCommand("Rotate", 7354), MenuSeparator(), MenuCommand("&Abutal", 7311),
                               MenuCommand("&Break Line", 7312), MenuCommand("&Trim Line", 7313),
                               MenuCommand("&Eliminate Duplicate Line", 7333), MenuSeparator(),
                               MenuCommand("&Undelete", 7310), MenuCommand("Undelete &All", 7315)});
}

MenuItem TextInputPopup() {
    // Captions repeat between popups: "Move" is 32844 here, 7219 under Edit, 7048 under Table and
    // 32853 under Sheet. Only the id tells which command is meant.
    return MenuPopup(
        "Te&xt Input",
        {MenuCommand("In&put", 32840), MenuCommand("&Edit", 32841), MenuCommand("&Move", 32844),
         MenuCommand("Move With Arrow", 7334), MenuCommand("&Delete", 32843), MenuCommand("&Copy Text", 7234),
         MenuSeparator(), MenuCommand("Poly&gon Del", 32842), MenuCommand("Polygon Mo&ve", 7216),
         MenuCommand("Polygon Change Si&ze", 7217), MenuSeparator(), MenuCommand("Bearing &Spacing", 7233),
         MenuCommand("&Incremental", 7232), MenuCommand("&Ortho Offset", 7231), MenuSeparator(),
         MenuCommand("&Mouse Rotate", 7254), MenuCommand("&Horizontal", 7236),
         MenuCommand("Same &Line Rotation", 7237), MenuCommand("Same &Text Rotation", 7238),
         MenuCommand("&Reversed Rotation", 7239), MenuSeparator(), MenuCommand("&Left", 7242),
         MenuCommand("&Centre", 7243), MenuCommand("&Right", 7244), MenuSeparator(), MenuCommand("&Font", 60021),
         MenuCommand("Change &Text Size", 7300), MenuCommand("Sort Text", 7355)});
}

MenuItem LabelPopup(bool layer) {
    std::vector<MenuItem> items{MenuCommand("&Coordinates", 7084), MenuCommand("&Line", 32837),
                                MenuCommand("Two &Pt", 32838), MenuCommand("&Area", 32839), MenuSeparator(),
                                MenuCommand("&Auto Label", 32855)};
    // Has to be added before the polygon item to stand directly under "Auto Label" in a plan
    // window.
    if (!layer) items.push_back(MenuCommand("Auto Label Inde&x Plan", 7279));
    items.push_back(MenuCommand("Pol&ygon Auto Label", 7225));
    // A layer ends with one item and a plan with two, which makes eight entries against ten.
    if (layer) {
        items.push_back(MenuCommand("&Stone Number", 7278));
    } else {
        items.push_back(MenuCommand("Abutal &Lot Number", 7297));
        items.push_back(MenuCommand("Station ID", 7350));
    }
    return MenuPopup("La&bel", std::move(items));
}

MenuItem TablePopup() {
    return MenuPopup("T&able", {MenuCommand("&New", 7046), MenuCommand("Select &Line", 7047),
                                MenuCommand("&Edit Data", 7049), MenuCommand("&Move", 7048),
                                MenuCommand("&Active", 7055), MenuSeparator(),
                                MenuCommand("Delete &Table", 7056), MenuCommand("Delete &Row", 7057),
                                MenuCommand("Table Text &Size", 7058)});
}

MenuItem LayerPopup() {
    // A popup is an item like any other, so Overlay nests inside this one. Its "Merge" is 7252,
    // apart from the 7200 to 7202 of its neighbours.
    return MenuPopup("La&yer", {MenuPopup("&Overlay", {MenuCommand("&Add ...", 7200), MenuCommand("&Remove...", 7201),
                                                       MenuCommand("Acti&vate...", 7202),
                                                       MenuCommand("&Merge...", 7252)}),
                                MenuSeparator(), MenuCommand("&Change Name...", 7081), MenuCommand("&Delete...", 7082),
                                MenuCommand("Delete &All...", 7208)});
}

MenuItem SheetPopup() {
    return MenuPopup("S&heet", {MenuCommand("&New Library...", 32851), MenuCommand("&Set Current Library...", 7198),
                                MenuSeparator(), MenuCommand("&Add Sheet...", 7197), MenuCommand("&Edit", 32854),
                                MenuCommand("&Move", 32853), MenuCommand("&Kill", 60025),
                                MenuCommand("Kill &All", 7079), MenuSeparator(), MenuCommand("&Transfer", 60026),
                                MenuCommand("Transfer A&ll", 7295), MenuCommand("&View", 60027)});
}

MenuItem AreaSettingPopup() {
    // The same five commands serve both kinds of window, so no flag is needed.
    return MenuPopup("A&rea Setting",
                     {MenuCommand("Subdivision By &Parallel Line", 7302),
                      MenuCommand("Subdivision By Pivot &Bearing", 7341), MenuSeparator(),
                      MenuCommand("Boundary &Points", 7204), MenuCommand("Boundary &Lines", 7206),
                      MenuCommand("P&oint Pick", 7276)});
}

MenuItem QueryPopup(bool layer) {
    // "Missing Brg/Dist" runs the frame's "Compute Brg / Dist".
    std::vector<MenuItem> items{MenuCommand("&Query Pojnt", 8158), MenuCommand("&Query ", 32835),
                                MenuCommand("View 2 Pts Brg/Dist", 7348),
                                MenuCommand("Missing Brg/Dist", kCadMissingBrgDist)};
    // Added last, so the rows above keep their places in both windows.
    if (!layer) items.push_back(MenuCommand("Total Dist", 7356));
    return MenuPopup("&Query", std::move(items));
}

MenuItem PlanPopup(bool layer) {
    // Built row by row because the differences lie between common items. "Clamp Mark" in a layer
    // and "Centre Plan" in a plan take the same place, between the boundary check and "Trim
    // Block". With the six closing entries, separators included, a layer has nine and a plan
    // eleven.
    std::vector<MenuItem> items;
    if (!layer) items.push_back(MenuCommand("Edit CP &Number && Lot...", 7196));
    if (!layer) items.push_back(MenuCommand("Change &Stamp...", 7209));
    items.push_back(MenuCommand("Check &Lot Boundary ..", kCadCheckLotBoundary));
    if (layer) items.push_back(MenuCommand("Clamp Mark", 7357));
    if (!layer) items.push_back(MenuCommand("Centre Plan", 7267));
    items.push_back(MenuCommand("Trim &Block", 7207));
    // The elements of a braced list are const, so the loop takes each one by value and moves that
    // copy into the menu; a reference could not be moved from.
    for (MenuItem item : {MenuSeparator(), MenuCommand("&GPS Points", kCadGpsPoints),
                          MenuCommand("Polygon Change Rotation", kCadPolygonChangeRotation), MenuSeparator(),
                          MenuCommand("Sign &CP", kCadSignCp), MenuCommand("Sign &JK", kCadSignJk)})
        items.push_back(std::move(item));
    return MenuPopup("&Plan", std::move(items));
}

// The files written from the drawing: transfer, DXF, MapInfo, another job
// and the submission files, in a layer and a plan window alike.
MenuItem GeneratePopup() {
    return MenuPopup(
        "&Generate",
        {MenuPopup("Quillmap &xFile", {MenuCommand("&All Lots", 7191), MenuCommand("&Selected", 7192)}),
         MenuCommand("&DXF ( autocad )", 32859), MenuCommand("&MIF ( MapInfo )", 32861),
         MenuCommand("&Export File...", 7255), MenuCommand("&VARLO Files", kCadVarloFiles)});
}

MenuItem ConversionPopup() {
    return MenuPopup("Con&version",
                     {MenuCommand("CP To &Tiff File", kCadCpToTiff), MenuCommand("CP To &HPGL", kCadCpToHpgl)});
}

MenuItem FieldDiagramPopup() {
    // Only the plan bar carries this popup.
    return MenuPopup("&Field Diagram", {MenuCommand("&Point Label", 7259), MenuCommand("&Line Label", 7260),
                                        MenuCommand("&Connection Line", 7261), MenuCommand("P&A Label", 7262),
                                        MenuCommand("&Select Mark", 7263)});
}

// A layer (135) or a plan (218): every command of the drawing window.
std::vector<MenuItem> FullMenu(bool layer) {
    // Twelve popups are common to both bars. A plan then adds Field Diagram and a layer adds KWT,
    // so either has 13 before the five closing entries and 18 in all. The closing entries thus
    // keep the same positions, 13 to 17 counted from 0, in both bars; a popup added for one kind
    // alone would shift them.
    std::vector<MenuItem> menu{LayerJobPopup(), DisplayPopup(),  InputPopup(layer), EditPopup(),
                               TextInputPopup(), LabelPopup(layer), TablePopup(),     LayerPopup(),
                               SheetPopup(),     AreaSettingPopup(), QueryPopup(layer), PlanPopup(layer)};
    if (!layer) menu.push_back(FieldDiagramPopup());
    // The companion's CP numbers for the drawing's sheet library.
    if (layer) menu.push_back(MenuPopup("KWT", {MenuCommand("&Request CP", 7073), MenuCommand("&Update CP", 7075)}));
    // Copies out of a braced list, as in PlanPopup.
    for (MenuItem item : {GeneratePopup(), ConversionPopup(), ChildWindowPopup(), HelpPopup(), ExitItem()})
        menu.push_back(std::move(item));
    return menu;
}

// The sketch and submission-file windows: Regenerate, the Zoom group,
// Zoom In, Pan and Print, and their own popups. The sketch is a window of
// the open job and carries its Job popup; `job` is that popup.
std::vector<MenuItem> ViewerMenu(MenuItem job, std::vector<MenuItem> own) {
    // The caller's popups always land between Display and Window. The sketch brings two and gets
    // seven entries; the submission set brings one and gets six.
    std::vector<MenuItem> menu{
        std::move(job),
        MenuPopup("&Display", {MenuCommand("&Regenerate", kCadRegenerate), ZoomPopup(),
                               MenuCommand("Zoom &In", kCadZoomIn), MenuCommand("P&an", kCadPan)})};
    // `own` is this function's own vector, so its items can be moved out through a reference,
    // unlike those of the braced list in the next line.
    for (MenuItem& item : own) menu.push_back(std::move(item));
    for (MenuItem item : {ChildWindowPopup(), HelpPopup(), ExitItem()}) menu.push_back(std::move(item));
    return menu;
}

}  // namespace

const std::vector<MenuItem>& CadMenu135() {
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // reference. It is const and shared by the windows that use it, so the state of a single
    // window, such as greyed items, has to be kept elsewhere.
    static const std::vector<MenuItem> menu = FullMenu(true);
    return menu;
}

const std::vector<MenuItem>& CadMenu218() {
    // A separate object from the layer bar, so windows of both kinds can be open together.
    static const std::vector<MenuItem> menu = FullMenu(false);
    return menu;
}

// The field-book sketch: route picking and the station finders.
const std::vector<MenuItem>& CadMenu168() {
    // The job popup gains two entries here, the separator and Print. Print uses kCadPrintViewer,
    // not the kCadPrint of the full bars. "On/Off ID" has the same id as "Text On/Off" in
    // CadMenu178, so one command answers both captions.
    static const std::vector<MenuItem> menu = ViewerMenu(
        CadJobPopup({MenuCommand("&Print", kCadPrintViewer)}),
        {MenuPopup("&Graphic Define", {MenuCommand("&Traverse", 7324), MenuCommand("&Lot", 7352),
                                       MenuCommand("Co&nnection Line", 7353), MenuCommand("&Block", 7351),
                                       MenuSeparator(),
                                       MenuCommand("&Select Stn", 7330)}),
         MenuPopup("&Station", {MenuCommand("&Coordinates", 7325), MenuCommand("&Find ID", 7327),
                                MenuCommand("Locate &ID", 7328), MenuCommand("&On/Off ID", kCadStationIdOnOff),
                                MenuSeparator(), MenuCommand("&Line Option", 7329)})});
    return menu;
}

// A loaded submission-file set: its lots' boundary data and station ids.
// The set is no job: its Job popup only prints the drawing.
const std::vector<MenuItem>& CadMenu178() {
    // The Job popup is made directly and not through CadJobPopup, which would bring in the shell's
    // job entries.
    static const std::vector<MenuItem> menu = ViewerMenu(
        MenuPopup("&Job", {MenuCommand("&Print", kCadPrintViewer)}),
        {MenuPopup("&View",
                   {MenuCommand("&Data", kCadViewBoundaryData), MenuCommand("&Text On/Off", kCadStationIdOnOff)})});
    return menu;
}

// A plan opened for signing: the Display group with View Option and
// Extent, and the signing commands. The job is open for its plans alone:
// no Job popup.
const std::vector<MenuItem>& CadMenu182() {
    // Listed in full because ViewerMenu puts a Job popup first and has a fixed Display group
    // without Plot All, Extent and View Option. "Sign CP" and "Sign JK" share their ids with the
    // Plan popup, so a change to either command affects the full bars as well; "Insert Signature"
    // appears only here.
    static const std::vector<MenuItem> menu{
        MenuPopup("&Display", {MenuCommand("&Plot All", kCadPlotAll), MenuCommand("&Regenerate", kCadRegenerate),
                               MenuCommand("Zoom &In", kCadZoomIn), ZoomPopup(), MenuCommand("P&an", kCadPan),
                               MenuCommand("&Extent...", kCadExtent),
                               MenuCommand("View &Option...", kCadViewOption)}),
        MenuPopup("&Sign", {MenuCommand("Insert Signature", kCadInsertSignature),
                            MenuCommand("Sign &CP", kCadSignCp), MenuCommand("Sign &JK", kCadSignJk)}),
        ChildWindowPopup(), HelpPopup(), ExitItem()};
    return menu;
}
