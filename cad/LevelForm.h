#pragma once
// The "Level" dialog's behaviour without the widgets: which drawings its two
// lists show, which buttons and edit it offers in each mode, and what Open
// and Remove answer. The Qt dialog (cad/ui/LevelDlg) shows it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cad/OverlayMap.h"

class GraphicContainer;
class MapObj;

// Modes the caller sets before opening.
enum LevelDialogMode : char {
    kLevelModeRemoveOverlay = '.',
    kLevelModeDeleteOverlay = '3',
    kLevelModeAddOverlay = 'F',
    kLevelModeOpen = 'G',
    kLevelModeActivateOverlay = 'P',
};

class LevelForm {
public:
    // What the caller hands in and reads back: the name, the container
    // kind (31 map, 41 plan) and the mode letter ('G' open, '.' remove).
    std::string m_levelName;
    char m_mode = 0;
    int16_t m_kind = 31;

    // Fills the lists and the offer for the mode: the job's drawings not
    // marked deleted (kind 40 under "Plan", the rest under "Map"), or, in
    // modes '.' and 'P', the view's overlays (kind 30 under "Map", the rest
    // under "Plan").
    void Open(const MapObj* store, const OverlayMap* overlays);

    std::string m_caption;
    bool m_openEnabled = true;
    bool m_removeEnabled = true;
    bool m_editReadOnly = false;
    bool m_editFocused = false;
    std::string m_edit;  // the "Selected Layer" edit
    std::vector<std::string> m_mapList;
    std::vector<std::string> m_planList;

    // An entry chosen in a list: its name in the edit, the kind 31 or 41.
    void SelectMap(const std::string& name);
    void SelectPlan(const std::string& name);
    // "&Open": false (a warning beep) while the edit holds only blanks;
    // else the trimmed name is taken, the mode becomes 'G', and the dialog
    // closes with OK.
    bool OnOpen();
    // "&Remove": false (a warning beep) with an empty edit; else the name
    // is taken, the mode becomes '.', and the dialog closes with OK.
    bool OnRemove();
    // Enter in the edit moves to "&Remove" in mode '.', else to "&Open".
    bool EnterGoesToRemove() const { return m_mode == kLevelModeRemoveOverlay; }
};
