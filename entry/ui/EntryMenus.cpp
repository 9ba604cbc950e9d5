#include "entry/ui/EntryMenus.h"

#include "entry/DataEntryView.h"
#include "shell/DataEntryCommands.h"
#include "shell/JobCommands.h"

namespace {

MenuItem Command(const char* text, int id) { return {MenuItem::Type::Command, text, id, {}}; }
MenuItem Separator() { return {MenuItem::Type::Separator, {}, 0, {}}; }
MenuItem Popup(const char* text, std::vector<MenuItem> items) {
    return {MenuItem::Type::Popup, text, 0, std::move(items)};
}

MenuItem PelanAkuiPopup(bool region23) {
    std::vector<MenuItem> items{Command("&Lot...", kCmdPaLot)};
    if (region23)
        items.push_back(Popup("Connection Line", {Command("By All", kCmdPaConnectionByAll),
                                                  Command("One By One", kCmdPaConnectionOneByOne)}));
    else
        items.push_back(Command("&Connection Line...", kCmdPaConnectionOneByOne));
    return Popup("Pelan Akui For Cal &Vol", std::move(items));
}

std::vector<MenuItem> DataEntryItems(bool region23, bool withView) {
    std::vector<MenuItem> items{
        Command("&Surveyed Line...", kCmdSurveyedLine),
        Command("&View All...", kCmdViewAllFieldBooks),
        Popup("Marker", {Command("&All Stations", kCmdAllStations),
                         Command("&Lot Stations", kCmdLotStations),
                         Command("&Total", kCmdMarkerTotals)}),
    };
    // The other regions book PO lines here; region 23 reaches the same
    // command as CP Information under Data Preparation.
    if (!region23) items.push_back(Command("&PO Line...", kCmdPoLines));
    items.push_back(Command("&AK Line...", kCmdAkLines));
    items.push_back(Command("&CompLine Reference...", kCmdCompLineReference));
    if (withView) {
        items.push_back(Separator());
        items.push_back(Command("Change Field &Book No...", kCmdEntryChangeFieldBookNo));
    }
    items.push_back(Separator());
    items.push_back(PelanAkuiPopup(region23));
    return items;
}

MenuItem EntryJobPopup() {
    MenuItem job = ChildJobPopup();
    // Print goes after Save As, before the particulars.
    auto at = job.items.begin();
    while (at != job.items.end() && at->id != kCmdJobSaveAs) ++at;
    if (at != job.items.end()) ++at;
    job.items.insert(at, {Separator(), Command("&Print...", kCmdEntryPrint)});
    return job;
}

std::vector<MenuItem> BuildMenu(bool region23) {
    std::vector<MenuItem> menu{
        EntryJobPopup(),
        Popup("Edit", {Command("&Copy", kCmdEntryCopy), Command("&Paste", kCmdEntryPaste),
                       Command("&Find...", kCmdEntryFind), Separator(),
                       Command("&Update", kCmdEntryUpdate), Command("&Delete", kCmdEntryDelete),
                       Command("&Refresh", kCmdEntryRefresh)}),
        Popup("Data Entry", DataEntryItems(region23, true)),
        Popup("&Define ", DefineItems(region23)),
        SheetPopup(region23),
    };
    if (region23) menu.push_back(DataPreparationPopup());
    menu.push_back(Popup("Window", {Popup("Option", {Command("&Page Color...", kCmdEntryPageColour),
                                                     Command("&Text Colour...", kCmdEntryTextColour),
                                                     Command("&Heading Color...",
                                                             kCmdEntryHeadingColour)})}));
    return menu;
}

}  // namespace

MenuItem DataEntryPopup(bool region23) { return Popup("Data Entry", DataEntryItems(region23, false)); }

std::vector<MenuItem> DefineItems(bool region23) {
    std::vector<MenuItem> items{
        Command("&Coordinates...", kCmdDefineCoordinates),
        Command("&Traverse... ", kCmdDefineTraverse),
        Command("&Direct Line...", kCmdDefineDirectLine),
        Command("&Block Mean Comp...", kCmdDefineBlock),
        Command("&Lot...", kCmdDefineLot),
        Command("Co&nnection...", kCmdDefineConnection),
    };
    if (!region23) items.push_back(Command("Shoo&ting Line", kCmdDefineShootingLine));
    return items;
}

MenuItem SheetPopup(bool region23) {
    std::vector<MenuItem> items{
        Command("&Traverse", kCmdSheetTraverse),   Command("&Direct Line", kCmdSheetDirectLine),
        Command("&Mean Line", kCmdSheetMeanLine),  Command("&Lot", kCmdSheetLot),
        Command("Co&nnection", kCmdSheetConnection), Command("Refi&x", kCmdSheetRefix),
    };
    if (!region23) items.push_back(Command("Shooting &Line", kCmdSheetShootingLine));
    items.push_back(Separator());
    items.push_back(Command("&Route Definition", kCmdEntryRouteDefinition));
    return Popup("S&heet", std::move(items));
}

MenuItem DataPreparationPopup() {
    return Popup("Data Preparation",
                 {Command("&CP Information...", kCmdPoLines),
                  Command("&Generate CP Data To Field System", kCmdGenerateFieldSystemData)});
}

MenuItem ToolsPopup() {
    return Popup("Tools", {Command("Brg/Dist By &Coordinates", kCmdToolBrgDistByCoordinates),
                           Command("Brg/Dist By &Loop", kCmdToolBrgDistByLoop),
                           Command("C&oordinates", kCmdToolCoordinates),
                           Command("Missing &Distance", kCmdToolMissingDistance),
                           Command("&Secant", kCmdToolSecant)});
}

const std::vector<MenuItem>& DataEntryMenu136() {
    static const std::vector<MenuItem> menu = BuildMenu(true);
    return menu;
}

const std::vector<MenuItem>& DataEntryMenu180() {
    static const std::vector<MenuItem> menu = BuildMenu(false);
    return menu;
}
