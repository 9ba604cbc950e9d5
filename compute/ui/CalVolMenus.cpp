/*
 * Builds the computation window's two menus as plain data: nested popups whose entries carry
 * command ids. One builder makes both, so a change to a shared entry shows up in each, and its two
 * parameters cover what differs. Each menu is built at the first request and kept, and the window
 * registration stores its address.
 */
#include "compute/ui/CalVolMenus.h"

#include "compute/CalVolReport.h"
#include "entry/ui/EntryMenus.h"
#include "shell/CvCommands.h"
#include "shell/JobCommands.h"
#include "shell/SheetCommands.h"
#include "shell/SunCommand.h"
#include "shell/ToolCommands.h"

namespace {

// The two menus differ in the text of 7359 and in the main-frame popups
// of their region; the frame's Help and Exit close both, as they close
// menu 219.
std::vector<MenuItem> BuildMenu(const char* coordConnectionText, bool region23) {
    // A vector of this function's own, so the entries added below reach only this menu and not
    // other users of DefineItems.
    std::vector<MenuItem> define = DefineItems(region23);
    define.push_back(MenuSeparator());
    // The Compute popup also has Refix and Base entries, but under different ids, so the
    // definition and the computation stay separate commands.
    define.push_back(MenuCommand("&Refix", kCmdCalVolDefineRefix));
    define.push_back(MenuCommand("B&ase...", kCmdCalVolDefineBase));
    // Here define is moved into its popup, so any further Define entry has to be added above. The
    // parameter coordConnectionText changes only the wording: both menus send
    // kCmdCalVolShootingLine for that entry.
    std::vector<MenuItem> menu{
        ChildJobPopup(),
        MenuPopup(
            "Compute",
            {MenuCommand("&Traverse", kCmdCalVolTraverse),
             MenuCommand(coordConnectionText, kCmdCalVolShootingLine),
             MenuCommand("&Direct Line", kCmdCalVolDirectLine),
             MenuCommand("&Mean Line", kCmdCalVolMeanLine), MenuCommand("&Lot", kCmdCalVolLot),
             MenuCommand("Co&nnection Line", kCmdCalVolConnectionLine),
             MenuCommand("&Coordinates", kCmdCalVolCoordinates),
             MenuCommand("B&ase", kCmdCalVolBase), MenuCommand("&Refix...", kCmdCalVolRefix),
             MenuSeparator(), MenuCommand("&Reset Coordinates", kCmdCalVolResetCoordinates),
             MenuCommand("&Auto Search Missing Line", kCmdCalVolAutoSearch), MenuSeparator(),
             MenuCommand("&All", kCmdCalVolAll), MenuSeparator(), ToolsPopup(),
             MenuCommand("&Adopt Line...", kCmdAdoptLine),
             MenuCommand("Adjusted P&O Values", kCmdAdjustedPoValues),
             MenuCommand("&Search", kCmdRouteSearch), MenuCommand("&SUN", kCmdSun),
             MenuSeparator(),
             MenuPopup("&Gerenate CV", {MenuCommand("&Lot", kCmdGenerateCvLots),
                                        MenuCommand("&Traverse", kCmdGenerateCvTraverses)})}),
        MenuPopup("&Define ", std::move(define)),
        DataEntryPopup(region23),
        SheetPopup(region23),
        ViewPopup(),
        MenuPopup("Report", {MenuCommand("C&lear", kCmdCalVolClear), MenuSeparator(),
                             MenuCommand("&Print...", kCmdCalVolPrint),
                             MenuCommand("Print Pre&view", kCmdCalVolPrintPreview), MenuSeparator(),
                             MenuCommand("&Text Colour", kCmdCalVolTextColour),
                             MenuCommand("&Page Color", kCmdCalVolPageColour),
                             MenuCommand("&Heading Color", kCmdCalVolHeadingColour)}),
    };
    // Added after the list because it depends on the region mode. It lands between Report and the
    // window popup, so the first menu has one more top-level popup than the second.
    if (region23) menu.push_back(DataPreparationPopup());
    menu.push_back(ChildWindowPopup());
    menu.push_back(HelpPopup());
    menu.push_back(ExitItem());
    return menu;
}

}  // namespace

const std::vector<MenuItem>& CalVolMenu147() {
    // Built at the first call and never changed afterwards. Being static, it keeps its address
    // until the program ends, which RegisterComputationWindow needs because it stores a pointer.
    static const std::vector<MenuItem> menu = BuildMenu("Coordinates Connectivity", true);
    return menu;
}

const std::vector<MenuItem>& CalVolMenu181() {
    // A separate static from the one above, so both menus can be in use at once. False leaves out
    // the data preparation popup and is passed on to the shared popups too.
    static const std::vector<MenuItem> menu = BuildMenu("Shooting  Line", false);
    return menu;
}
