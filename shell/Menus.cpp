/*
 * Builds menus as plain trees of MenuItem values that hold text, id and children. Small builders
 * are nested to make the popups. The main frame's tree is built once and shared, while the window
 * popup is built anew on each call, around the items its caller adds. A tree is flattened back to
 * its command ids by walking it depth first.
 */
#include "shell/Menus.h"

namespace {

// Appends to ids instead of returning a list, so the recursion fills one list in menu order. A
// popup adds its items' ids but not its own 0, and a separator adds nothing: the Job popup gives
// 394, 395, 7299, 334, 335, 57665.
void CollectIds(const std::vector<MenuItem>& menu, std::vector<int>& ids) {
    for (const MenuItem& item : menu) {
        if (item.type == MenuItem::Type::Command) ids.push_back(item.id);
        if (item.type == MenuItem::Type::Popup) CollectIds(item.items, ids);
    }
}

}  // namespace

MenuItem MenuCommand(const char* text, int id) { return {MenuItem::Type::Command, text, id, {}}; }
MenuItem MenuSeparator() { return {MenuItem::Type::Separator, {}, 0, {}}; }
MenuItem MenuPopup(const char* text, std::vector<MenuItem> items) {
    return {MenuItem::Type::Popup, text, 0, std::move(items)};
}

// "&About" opens the read-me document; every Help popup carries it.
MenuItem HelpPopup() {
    return MenuPopup("&Help", {MenuCommand("&On Line", kCmdHelpOnLine), MenuCommand("Su&pport", kCmdSupport),
                               MenuCommand("&About", kCmdReadMe)});
}

MenuItem ExitItem() { return MenuCommand("&Exit", kCmdAppExit); }

MenuItem ChildWindowPopup(std::vector<MenuItem> more) {
    std::vector<MenuItem> items{MenuCommand("&WorkSpace...", kCmdWorkSpace),
                                MenuCommand("&Script", kCmdScript)};
    // The separator goes in only when items follow it, so the popup does not end in a bare line.
    if (!more.empty()) items.push_back(MenuSeparator());
    // The parameter is this function's own copy, so its items can be moved out with their
    // submenus.
    for (MenuItem& item : more) items.push_back(std::move(item));
    return MenuPopup(kChildWindowPopupText, std::move(items));
}

const std::vector<MenuItem>& MainFrameMenu() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<MenuItem> menu{
        MenuPopup("Job", {MenuCommand("&New", kCmdJobNew), MenuCommand("&Open", kCmdJobOpen),
                          MenuCommand("&Recent File", kCmdJobRecent),
                          MenuPopup("&Window", {MenuCommand("&COMP", kCmdWindowComp),
                                                MenuCommand("C&AD", kCmdWindowCad)}),
                          MenuCommand("&Quit", kCmdAppExit)}),
        MenuPopup("DigitalSignature",
                  {MenuCommand("Install Certificate", kCmdInstallCertificate), MenuSeparator(),
                   MenuPopup("Token",
                             {MenuCommand("Init Token", kCmdInitToken),
                              MenuCommand("Install Certificate to Token", kCmdInstallCertToToken),
                              MenuCommand("Change User Pin", kCmdChangeUserPin), MenuSeparator(),
                              MenuCommand("Check Token", kCmdCheckToken),
                              MenuCommand("View Certificate", kCmdViewCertificate)}),
                   MenuSeparator(), MenuCommand("Sign File", kCmdSignFile),
                   MenuCommand("Sign Multiple Files", kCmdSignMultipleFiles), MenuSeparator(),
                   MenuCommand("Verify File", kCmdVerifyFile),
                   MenuCommand("Verify Multiple File", kCmdVerifyMultipleFiles)}),
        MenuPopup("&Varlo", {MenuCommand("&Open Job", kCmdVarloOpenJob),
                             MenuCommand("View &Data", kCmdVarloViewData),
                             MenuCommand("&Process Data", kCmdVarloProcessData),
                             MenuCommand("View &Graphic", kCmdVarloViewGraphic)}),
        HelpPopup(),
        ExitItem(),
    };
    return menu;
}

// Duplicates are kept: the main frame's menu gives 57665 twice, from Quit under Job and from Exit
// at the end.
std::vector<int> MenuCommandIds(const std::vector<MenuItem>& menu) {
    std::vector<int> ids;
    CollectIds(menu, ids);
    return ids;
}
