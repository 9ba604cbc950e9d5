#pragma once
// A plan made from a sheet of a sheet library: what the drawing window's
// Transfer commands do before they open the plan's window.

#include <string>

class GraphicContainer;
class PlanRect;

// The plan number a drawing of this name carries: the name up to its first
// "_" when that is not the first character, else the whole name.
std::string PlanNumberOfName(const std::string& name);

// Makes a plan (drawing kind 41) under the sheet's next name, then gives it,
// in this order, the plan number (the name up to its first "_" when that
// is not the first character, else the whole name), the sheet's format as
// plan type, its scale, its stamp kind and its rectangle as frame. An
// auto-centred sheet fills the plan from its lot list; any other takes the
// part of the shown drawing inside the plan's drawing area (nothing without
// one). The plan, owned by the job store; null when none could be made.
GraphicContainer* MakePlanFromSheet(PlanRect& sheet, const GraphicContainer* shown);

// The two halves of MakePlanFromSheet: the plan with its particulars but
// nothing drawn in it, then its furniture and contents. Filling draws what
// it adds on the active drawing window: the Transfer commands fill the plan
// once its own window is the active one, never in the window of the sheet.
GraphicContainer* MakeEmptyPlanOfSheet(PlanRect& sheet);
void FillPlanFromSheet(GraphicContainer& plan, const PlanRect& sheet, const GraphicContainer* shown);
