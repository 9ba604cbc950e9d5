#pragma once
// Every command id of every menu and tool bar of the program, read from the
// program's own tables: the main frame's menu, the computation, data-entry
// and drawing windows' menus of both region families, and the drawing
// windows' tool bars.

#include <initializer_list>
#include <set>
#include <vector>

#include "cad/CadMenus.h"
#include "compute/ui/CalVolMenus.h"
#include "entry/ui/EntryMenus.h"
#include "shell/Menus.h"
#include "shell/Toolbars.h"

// The command ids of the menus given and of every tool bar.
inline std::set<int> MenuAndToolBarCommands(std::initializer_list<const std::vector<MenuItem>*> menus) {
    std::set<int> ids;
    for (const std::vector<MenuItem>* menu : menus)
        for (int id : MenuCommandIds(*menu)) ids.insert(id);
    std::vector<const ToolBarDef*> bars{&ReducedDisplayBar(), &SketchBar()};
    for (const ToolBarDef& bar : MainToolBars()) bars.push_back(&bar);
    for (const ToolBarDef* bar : bars)
        for (int id : bar->buttons)
            if (id != 0) ids.insert(id);
    return ids;
}

inline std::set<int> EveryMenuAndToolBarCommand() {
    return MenuAndToolBarCommands({&MainFrameMenu(), &CalVolMenu147(), &CalVolMenu181(), &DataEntryMenu136(),
                                   &DataEntryMenu180(), &CadMenu135(), &CadMenu218(), &CadMenu168(),
                                   &CadMenu178(), &CadMenu182()});
}
