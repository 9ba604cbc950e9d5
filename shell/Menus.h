#pragma once
// Command ids the shell knows and the main frame's menu 219 as data. No Qt
// here.

#include <string>
#include <vector>

enum ShellCommand : int {
    kCmdWindowComp = 334,
    kCmdWindowCad = 335,
    kCmdJobNew = 394,
    kCmdJobOpen = 395,
    kCmdToolBar = 7059,
    kCmdSupport = 7177,
    kCmdJobRecent = 7299,
    kCmdVarloOpenJob = 7314,
    kCmdVarloViewData = 7318,
    kCmdVarloProcessData = 7319,
    kCmdVarloViewGraphic = 7320,
    kCmdHelpOnLine = 7331,
    kCmdReadMe = 7346,
    kCmdScript = 7296,
    kCmdWorkSpace = 8164,
    kCmdSignFile = 7359,
    kCmdChangeUserPin = 7363,
    kCmdVerifyFile = 7364,
    kCmdCheckToken = 7365,
    kCmdViewCertificate = 7367,
    kCmdInstallCertificate = 7371,
    kCmdSignMultipleFiles = 7387,
    kCmdVerifyMultipleFiles = 7388,
    // The two token items have ids of their own that no other command uses.
    kCmdInitToken = 7389,
    kCmdInstallCertToToken = 7390,
    kCmdFileNew = 57600,
    kCmdFileOpen = 57601,
    kCmdAppExit = 57665,
};

struct MenuItem {
    enum class Type { Command, Separator, Popup };
    Type type = Type::Command;
    std::string text;             // with '&' before the mnemonic
    int id = 0;                   // commands only
    std::vector<MenuItem> items;  // popups only
};

MenuItem MenuCommand(const char* text, int id);
MenuItem MenuSeparator();
MenuItem MenuPopup(const char* text, std::vector<MenuItem> items);

// Menu 219: the popups Job, DigitalSignature, Varlo and Help, and the item
// Exit, in menu-bar order.
const std::vector<MenuItem>& MainFrameMenu();

// The frame's popups that every window's menu ends with, as menu 219 does.
MenuItem HelpPopup();
MenuItem ExitItem();
// The windows' Window popup: WorkSpace and Script, then `more`.
MenuItem ChildWindowPopup(std::vector<MenuItem> more = {});
// The text of that popup, under which the frame lists its open windows.
inline constexpr char kChildWindowPopupText[] = "Window";
// Every command id of a menu, its popups included, in order.
std::vector<int> MenuCommandIds(const std::vector<MenuItem>& menu);
