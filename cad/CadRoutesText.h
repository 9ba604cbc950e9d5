#pragma once
// The text commands the drawing window routes to its view, and the Qt
// text dialogs the view opens from then on.

#include "shell/CommandRouting.h"

class CCadView;
class CadViewWidget;

// Text Input > Font and the Text bar's "Set Text Font".
enum CadTextCommandId : int {
    kCadTextFont = 60021,
    kCadButtonTextFont = 690,
};

void MapTextCommands(CommandMap& map, CCadView& view, CadViewWidget* widget);
