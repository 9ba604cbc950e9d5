/*
 * Builds the data-entry window's menus as nested MenuItem values, each leaf tying a caption to a
 * command id. BuildMenu joins the popups into a whole menu, and its region flag decides which
 * items the smaller builders put in or leave out. The functions outside the anonymous namespace
 * give single popups or item lists to other callers, or the two finished menus, which are built
 * once and then shared. Nothing here carries out a command; an entry only names the id that is
 * sent.
 */
#include "entry/ui/EntryMenus.h"

#include "entry/DataEntryView.h"
#include "shell/DataEntryCommands.h"
#include "shell/DrawingCommands.h"
#include "shell/JobCommands.h"
#include "shell/MergeCommands.h"
#include "shell/SheetCommands.h"
#include "shell/SubmissionCommands.h"
#include "shell/ToolCommands.h"

namespace {

// Region 23 gets a submenu offering all connection lines or one by one; the other regions get a
// single item. That item carries the same id as One By One, so one handler has to serve both
// layouts.
MenuItem PelanAkuiPopup(bool region23) {
    std::vector<MenuItem> items{MenuCommand("&Lot", kCmdPaLot)};
    if (region23)
        items.push_back(
            MenuPopup("Connection Line", {MenuCommand("By All", kCmdPaConnectionByAll),
                                          MenuCommand("One By One", kCmdPaConnectionOneByOne)}));
    else
        items.push_back(MenuCommand("&Connection Line...", kCmdPaConnectionOneByOne));
    return MenuPopup("Pelan Akui For Cal &Vol", std::move(items));
}

// The order of the pushes is the order on screen, so a new item belongs at the place where it
// should show. BuildMenu passes withView as true and DataEntryPopup passes false; everything else
// depends on the region alone.
std::vector<MenuItem> DataEntryItems(bool region23, bool withView) {
    std::vector<MenuItem> items{
        MenuCommand("&Surveyed Line...", kCmdSurveyedLine),
        MenuCommand("&View All...", kCmdViewAllFieldBooks),
        MenuPopup("Marker", {MenuCommand("&All Stations", kCmdAllStations),
                             MenuCommand("&Lot Stations", kCmdLotStations),
                             MenuCommand("&Total", kCmdMarkerTotals)}),
    };
    // The other regions book PO lines here; region 23 reaches the same
    // command as CP Information under Data Preparation.
    if (!region23) items.push_back(MenuCommand("&PO Line...", kCmdPoLines));
    items.push_back(MenuCommand("&AK Line...", kCmdAkLines));
    items.push_back(MenuCommand("&CompLine Reference...", kCmdCompLineReference));
    // The separator is pushed together with its command. Without the view neither is added, and
    // the separator further down follows CompLine Reference directly instead of doubling up.
    if (withView) {
        items.push_back(MenuSeparator());
        items.push_back(MenuCommand("Change Field &Book No...", kCmdEntryChangeFieldBookNo));
    }
    items.push_back(MenuSeparator());
    items.push_back(PelanAkuiPopup(region23));
    items.push_back(MenuSeparator());
    items.push_back(MenuPopup(
        "File", {MenuCommand("&VARLO Files...", kCmdImportVarlo), MenuCommand("&PMX...", kCmdImportPmx),
                 MenuSeparator(), MenuCommand("&Generate Merge File", kCmdGenerateMergeFiles),
                 MenuCommand("&Read Merge File...", kCmdReadMergeFiles), MenuSeparator(),
                 MenuPopup("&Total Station", {MenuCommand("DTM -720...", kCmdTotalStationDtm),
                                              MenuCommand("TC - 1000...", kCmdTotalStationTc)})}));
    // The sketch and the line look-up of the main frame; no menu of ours
    // held them, so they end this popup.
    items.push_back(MenuSeparator());
    items.push_back(MenuCommand("&Sketch", kCmdSketch));
    items.push_back(MenuCommand("Field Diagram", kCmdFieldDiagram));
    items.push_back(MenuCommand("&Query Line...", kCmdQueryLine));
    // The lots' UPI codes (the main frame's Multiple UPI).
    items.push_back(MenuCommand("Multiple &UPI", kCmdMultipleUpi));
    return items;
}

// Takes the job popup by value and adds to that copy, so the Print item stays out of what other
// callers of ChildJobPopup get.
MenuItem EntryJobPopup() {
    MenuItem job = ChildJobPopup();
    // Print goes after Save As, before the particulars.
    auto at = job.items.begin();
    while (at != job.items.end() && at->id != kCmdJobSaveAs) ++at;
    // Stepping past Save As makes the insertion land behind it: with Save As at index 1 of three
    // items, the separator goes to 2, Print to 3 and the old third item to 4. If Save As is not
    // found, the iterator is already at the end and must not be advanced; the two items are then
    // appended.
    if (at != job.items.end()) ++at;
    // The insertion may reallocate the vector, so the iterator is not to be used after this line.
    job.items.insert(at, {MenuSeparator(), MenuCommand("&Print...", kCmdEntryPrint)});
    return job;
}

// The vector order is the left-to-right order of the top level. Region 23 has one popup more,
// placed after View, so the entries behind it sit one index higher than in the other menu; code
// that looks up a popup by position has to allow for that.
std::vector<MenuItem> BuildMenu(bool region23) {
    std::vector<MenuItem> menu{
        EntryJobPopup(),
        MenuPopup("Edit",
                  {MenuCommand("&Copy", kCmdEntryCopy), MenuCommand("&Paste", kCmdEntryPaste),
                   MenuCommand("&Find...", kCmdEntryFind), MenuSeparator(),
                   MenuCommand("&Update", kCmdEntryUpdate), MenuCommand("&Delete", kCmdEntryDelete),
                   MenuCommand("&Refresh", kCmdEntryRefresh)}),
        MenuPopup("Data Entry", DataEntryItems(region23, true)),
        MenuPopup("&Define ", DefineItems(region23)),
        SheetPopup(region23),
        ViewPopup(),
    };
    // Only the data-entry window generates the submission files from here.
    if (region23) menu.push_back(DataPreparationPopup(true));
    menu.push_back(ChildWindowPopup(
        {MenuPopup("Option", {MenuCommand("&Page Color...", kCmdEntryPageColour),
                              MenuCommand("&Text Colour...", kCmdEntryTextColour),
                              MenuCommand("&Heading Color...", kCmdEntryHeadingColour)})}));
    menu.push_back(HelpPopup());
    menu.push_back(ExitItem());
    return menu;
}

}  // namespace

// The same items as in the window's own menu, less the field-book change and its separator.
MenuItem DataEntryPopup(bool region23) {
    return MenuPopup("Data Entry", DataEntryItems(region23, false));
}

// The VARLO submenu is built first and moved in as the last entry, so the local is spent after the
// return expression.
MenuItem ViewPopup() {
    MenuItem varlo = MenuPopup(
        "VARLO",
        {MenuCommand("Job Detail   *.JOB", kCmdVarloFileJob),
         MenuCommand("Field Book   *.BKL", kCmdVarloFileFieldBook),
         MenuCommand("Lot   *.LOT", kCmdVarloFileLot),
         MenuCommand("Boundary   *.BDY", kCmdVarloFileBoundary),
         MenuCommand("Line   *.NCP", kCmdVarloFileLine),
         MenuCommand("Route   *.TPS", kCmdVarloFileRoute), MenuSeparator(),
         MenuPopup("Copy VARLO File To", {MenuCommand("Diskette In &A:", kCmdCopyVarloToA),
                                          MenuCommand("Diskette In &B:", kCmdCopyVarloToB)})});
    return MenuPopup(
        "View",
        {MenuCommand("M&ain Sheet", kCmdViewMainSheet), MenuCommand("&Sub Sheet", kCmdViewSubSheet),
         MenuCommand("Bas&e", kCmdViewBase), MenuCommand("&Coordinates", kCmdViewCoordinates),
         MenuCommand("&All Line", kCmdViewAllLines), MenuSeparator(),
         MenuCommand("&Process Report", kCmdProcessReport), MenuSeparator(),
         // One route list a kind.
         MenuCommand("&Traverse...", kCmdRouteListTraverse),
         MenuCommand("&DirectLine...", kCmdRouteListDirectLine),
         MenuCommand("Auto&Gen Direct Line...", kCmdRouteListGeneratedDirectLine),
         MenuCommand("&Block...", kCmdRouteListBlock), MenuCommand("&Lot...", kCmdRouteListLot),
         MenuCommand("Co&nnection...", kCmdRouteListConnection),
         MenuCommand("&Mean Line...", kCmdRouteListMeanLine), MenuSeparator(), std::move(varlo)});
}

// Returns bare items, not a popup, so the caller chooses the heading; BuildMenu wraps them in its
// own.
std::vector<MenuItem> DefineItems(bool region23) {
    std::vector<MenuItem> items{
        MenuCommand("&Coordinates...", kCmdDefineCoordinates),
        MenuCommand("&Traverse... ", kCmdDefineTraverse),
        MenuCommand("&Direct Line...", kCmdDefineDirectLine),
        MenuCommand("&Block Mean Comp...", kCmdDefineBlock),
        MenuCommand("&Lot...", kCmdDefineLot),
        MenuCommand("Co&nnection...", kCmdDefineConnection),
    };
    // Follows the same region test as the Shooting Line item in SheetPopup; change both together,
    // or a region could define such lines without a sheet entry for them, or the reverse.
    if (!region23) items.push_back(MenuCommand("Shoo&ting Line", kCmdDefineShootingLine));
    return items;
}

MenuItem SheetPopup(bool region23) {
    std::vector<MenuItem> items{
        MenuCommand("&Traverse", kCmdSheetTraverse),
        MenuCommand("&Direct Line", kCmdSheetDirectLine),
        MenuCommand("&Mean Line", kCmdSheetMeanLine),
        MenuCommand("&Lot", kCmdSheetLot),
        MenuCommand("Co&nnection", kCmdSheetConnection),
        MenuCommand("Refi&x", kCmdSheetRefix),
    };
    // Added before the separator so that it stays in the group of sheets, apart from Route
    // Definition.
    if (!region23) items.push_back(MenuCommand("Shooting &Line", kCmdSheetShootingLine));
    items.push_back(MenuSeparator());
    items.push_back(MenuCommand("&Route Definition", kCmdEntryRouteDefinition));
    return MenuPopup("S&heet", std::move(items));
}

// CP Information sends the PO line command, which DataEntryItems leaves out for region 23;
// dropping it here would take away that region's counterpart of the item. With withVarloFiles
// false the popup holds just the first two commands.
MenuItem DataPreparationPopup(bool withVarloFiles) {
    std::vector<MenuItem> items{
        MenuCommand("&CP Information...", kCmdPoLines),
        MenuCommand("&Generate CP Data To Field System", kCmdGenerateFieldSystemData)};
    if (withVarloFiles) items.push_back(MenuCommand("Generate &VARLO Files", kCmdGenerateVarloFiles));
    return MenuPopup("Data Preparation", std::move(items));
}

// Takes no region flag, and BuildMenu does not add it; a caller that wants the tools places this
// popup itself.
MenuItem ToolsPopup() {
    return MenuPopup("Tools",
                     {MenuCommand("Brg/Dist By &Coordinates", kCmdToolBrgDistByCoordinates),
                      MenuCommand("Brg/Dist By &Loop", kCmdToolBrgDistByLoop),
                      MenuCommand("C&oordinates", kCmdToolCoordinates),
                      MenuCommand("Missing &Distance", kCmdToolMissingDistance),
                      MenuCommand("&Secant", kCmdToolSecant)});
}

// The menu is built on the first call and kept until the program ends, so the reference stays
// valid between calls. It is const and shared: a caller needing a variation must change a copy.
const std::vector<MenuItem>& DataEntryMenu136() {
    static const std::vector<MenuItem> menu = BuildMenu(true);
    return menu;
}

// Has its own static, separate from the region 23 menu, so both can exist side by side and neither
// call affects the other.
const std::vector<MenuItem>& DataEntryMenu180() {
    static const std::vector<MenuItem> menu = BuildMenu(false);
    return menu;
}
