#include "shell/Menus.h"

namespace {

MenuItem Command(const char* text, int id) { return {MenuItem::Type::Command, text, id, {}}; }
MenuItem Separator() { return {MenuItem::Type::Separator, {}, 0, {}}; }
MenuItem Popup(const char* text, std::vector<MenuItem> items) {
    return {MenuItem::Type::Popup, text, 0, std::move(items)};
}

void CollectIds(const std::vector<MenuItem>& menu, std::vector<int>& ids) {
    for (const MenuItem& item : menu) {
        if (item.type == MenuItem::Type::Command) ids.push_back(item.id);
        if (item.type == MenuItem::Type::Popup) CollectIds(item.items, ids);
    }
}

}  // namespace

const std::vector<MenuItem>& MainFrameMenu() {
    static const std::vector<MenuItem> menu{
        Popup("Job",
              {Command("&New", kCmdJobNew), Command("&Open", kCmdJobOpen),
               Command("&Recent File", kCmdJobRecent),
               Popup("&Window", {Command("&COMP", kCmdWindowComp), Command("C&AD", kCmdWindowCad)}),
               Command("&Quit", kCmdAppExit)}),
        Popup("DigitalSignature",
              {Command("Install Certificate", kCmdInstallCertificate), Separator(),
               Popup("Token", {Command("Init Token", kCmdInitToken),
                               Command("Install Certificate to Token", kCmdInstallCertToToken),
                               Command("Change User Pin", kCmdChangeUserPin), Separator(),
                               Command("Check Token", kCmdCheckToken),
                               Command("View Certificate", kCmdViewCertificate)}),
               Separator(), Command("Sign File", kCmdSignFile),
               Command("Sign Multiple Files", kCmdSignMultipleFiles), Separator(),
               Command("Verify File", kCmdVerifyFile),
               Command("Verify Multiple File", kCmdVerifyMultipleFiles)}),
        Popup("&Varlo",
              {Command("&Open Job", kCmdVarloOpenJob), Command("View &Data", kCmdVarloViewData),
               Command("&Process Data", kCmdVarloProcessData),
               Command("View &Graphic", kCmdVarloViewGraphic)}),
        Popup("&Help", {Command("&On Line", kCmdHelpOnLine), Command("Su&pport", kCmdSupport)}),
        Command("&Exit", kCmdAppExit),
    };
    return menu;
}

std::vector<int> MenuCommandIds(const std::vector<MenuItem>& menu) {
    std::vector<int> ids;
    CollectIds(menu, ids);
    return ids;
}
