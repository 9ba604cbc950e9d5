#pragma once
// The drawing window's routes of the Label, Table and Field Diagram menus
// and the label buttons of the Text bar.

class CommandMap;
class CCadView;
class CadViewWidget;

void MapLabelCommands(CommandMap& map, CCadView& view, CadViewWidget* widget);

// Auto Label: the drawing's own labelling, then Sort Text in region mode
// 21. Auto Label Index Plan: the plan's labelling of lines and lots.
void RunAutoLabel(CCadView& view);
void RunAutoLabelIndexPlan(CCadView& view);
// Polygon Auto Label through dialog 244; Stone Number through 107; the
// abuttal lot numbers through 239, ending in mode 'W' after an accepted
// number; Table Text Size through 153.
void RunPolygonAutoLabel(CCadView& view);
void RunStoneNumber(CCadView& view);
void RunAbuttalLotNumber(CCadView& view);
void RunTableTextSize(CCadView& view);
// Table New, placed by a click.
void RunTableNew(CCadView& view);
