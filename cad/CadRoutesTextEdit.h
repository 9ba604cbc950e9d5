#pragma once
// The drawing window's routes of the Text Input menu and the Text bar:
// typed texts, edit, move, delete, copy, the step modes, rotation and
// justification, the polygon text operations, Change Text Size and Sort
// Text; and the Qt dialogs 242, 104 and 215 they open from then on.

#include <cstdint>

class CommandMap;
class CCadView;
class CadViewWidget;
class GraphicContainer;

void MapTextEditCommands(CommandMap& map, CCadView& view, CadViewWidget* widget);

// The commands the view runs itself, also reached by the keys (Enter
// restarts them by id).
void RunTextInput(CCadView& view);
void RunIncremental(CCadView& view);
void RunOrthoOffset(CCadView& view);
void RunBearingSpacing(CCadView& view);
// Polygon Change Size through dialog 104 in its change mode.
void RunPolygonChangeSize(CCadView& view);
// Change Text Size through dialog 242.
void RunChangeTextSize(CCadView& view);
// Sort Text: asks, sorts the drawing's labels into its seven label layers
// and opens them as overlays (Plot All). 1 when sorted.
int16_t RunSortText(CCadView& view);
