#include "compute/ui/CalVolMenus.h"

#include "compute/CalVolReport.h"
#include "entry/ui/EntryMenus.h"
#include "shell/JobCommands.h"
#include "shell/SheetCommands.h"

namespace {

MenuItem Command(const char* text, int id) { return {MenuItem::Type::Command, text, id, {}}; }
MenuItem Separator() { return {MenuItem::Type::Separator, {}, 0, {}}; }
MenuItem Popup(const char* text, std::vector<MenuItem> items) {
    return {MenuItem::Type::Popup, text, 0, std::move(items)};
}

// The two menus differ in the text of 7359 and in the main-frame popups
// of their region.
std::vector<MenuItem> BuildMenu(const char* coordConnectionText, bool region23) {
    std::vector<MenuItem> define = DefineItems(region23);
    define.push_back(Separator());
    define.push_back(Command("&Refix", kCmdCalVolDefineRefix));
    define.push_back(Command("B&ase...", kCmdCalVolDefineBase));
    std::vector<MenuItem> menu{
        ChildJobPopup(),
        Popup("Compute", {Command("&Traverse", kCmdCalVolTraverse),
                          Command(coordConnectionText, kCmdCalVolShootingLine),
                          Command("&Direct Line", kCmdCalVolDirectLine),
                          Command("&Mean Line", kCmdCalVolMeanLine), Command("&Lot", kCmdCalVolLot),
                          Command("Co&nnection Line", kCmdCalVolConnectionLine),
                          Command("&Coordinates", kCmdCalVolCoordinates),
                          Command("B&ase", kCmdCalVolBase), Command("&Refix...", kCmdCalVolRefix),
                          Separator(), Command("&Reset Coordinates", kCmdCalVolResetCoordinates),
                          Command("&Auto Search Missing Line", kCmdCalVolAutoSearch), Separator(),
                          Command("&All", kCmdCalVolAll), Separator(), ToolsPopup()}),
        Popup("Define", std::move(define)),
        DataEntryPopup(region23),
        SheetPopup(region23),
        Popup("View",
              {Command("M&ain Sheet", kCmdViewMainSheet),
               Command("&Sub Sheet", kCmdViewSubSheet), Command("Bas&e", kCmdViewBase),
               Command("&Coordinates", kCmdViewCoordinates),
               Command("&All Line", kCmdViewAllLines), Separator(),
               Command("&Process Report", kCmdProcessReport), Separator(),
               Popup("&Route List",
                     {Command("&Traverse...", kCmdRouteListTraverse),
                      Command("&DirectLine...", kCmdRouteListDirectLine),
                      Command("Auto&Gen Direct Line...", kCmdRouteListGeneratedDirectLine),
                      Command("&Block...", kCmdRouteListBlock), Command("&Lot...", kCmdRouteListLot),
                      Command("Co&nnection...", kCmdRouteListConnection),
                      Command("&Mean Line...", kCmdRouteListMeanLine)})}),
        Popup("Report", {Command("C&lear", kCmdCalVolClear), Separator(),
                         Command("&Print...", kCmdCalVolPrint),
                         Command("Print Pre&view", kCmdCalVolPrintPreview), Separator(),
                         Command("&Text Colour", kCmdCalVolTextColour),
                         Command("&Page Color", kCmdCalVolPageColour),
                         Command("&Heading Color", kCmdCalVolHeadingColour)}),
    };
    if (region23) menu.push_back(DataPreparationPopup());
    return menu;
}

}  // namespace

const std::vector<MenuItem>& CalVolMenu147() {
    static const std::vector<MenuItem> menu = BuildMenu("Coordinates Connectivity", true);
    return menu;
}

const std::vector<MenuItem>& CalVolMenu181() {
    static const std::vector<MenuItem> menu = BuildMenu("Shooting  Line", false);
    return menu;
}
