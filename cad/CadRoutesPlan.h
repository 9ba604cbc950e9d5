#pragma once
// The drawing window's routes of the plan and CP commands: Edit CP Number
// & Lot, Trim Block, Change Stamp, Clamp Mark, Centre Plan, and the KWT
// companion's Request CP and Update CP.

class CommandMap;
class CCadView;
class CadViewWidget;

void MapPlanCommands(CommandMap& map, CCadView& view, CadViewWidget* widget);

// Centre Plan: two existing points picked (a cancelled pick ends it with
// nothing changed), the plan's sheet moved to centre their box, then Plot
// All.
void RunCentrePlan(CCadView& view);
