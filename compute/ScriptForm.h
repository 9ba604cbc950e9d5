#pragma once
// The "Script" dialog (238) without its widgets: seven fixed batch
// corrections over the whole job. A double click chooses a script and puts
// its text into the text box, whose quoted part is the argument; Start runs
// it on the open job. The Qt dialog is compute/ui/ScriptDlg.h.

#include <string>
#include <vector>

class ScriptForm {
public:
    enum Script : int {
        kControlLotOff = 0,
        kControlLotOn = 1,
        kDeleteText = 2,
        kSetUndefinedMarker = 3,
        kResetAllMarkers = 4,
        kAllFixed = 5,
        kAllFresh = 6,
    };
    enum : int { kText = 1000, kList = 423, kStart = 1, kExit = 2 };

    // The seven script texts, in list order.
    static const std::vector<std::string>& Scripts();
    // The text between the first and the last double quote; false when the
    // text holds none.
    static bool QuotedArgument(const std::string& text, std::string& argument);

    void OnListDoubleClick(int index);
    // Start: the chosen script on the text box's text. The dialog stays.
    void OnStart();
    // The script on the open job with its argument text.
    static void Run(int script, const std::string& text);

    // The chosen script: -1 none.
    int m_chosen = -1;
    std::string m_text;
};
