/*
 * Turns a library sheet into a plan in two steps that can be called apart, so a caller may open a
 * window in between. The empty plan takes its particulars from the sheet, and filling then relies
 * on them. A plan that cannot be created stays null and is not filled.
 */
#include "plan/PlanFromSheet.h"

#include <string>

#include "drawing/ContainerFactory.h"
#include "drawing/GraphicContainer.h"
#include "drawing/PlanRect.h"

std::string PlanNumberOfName(const std::string& name) {
    // "12_3" gives "12", while "_3" and "12" come back whole.
    const size_t underscore = name.find('_');
    return underscore != std::string::npos && underscore > 0 ? name.substr(0, underscore) : name;
}

GraphicContainer* MakeEmptyPlanOfSheet(PlanRect& sheet) {
    std::string name;
    sheet.MakeNextName(name);
    GraphicContainer* plan = CreateGraphicContainer(name, kDrawingWindowPlan);
    if (!plan) return nullptr;
    plan->SetPlanNumber(PlanNumberOfName(name));
    plan->SetPlanType(sheet.GetFormat());
    plan->SetScale(sheet.GetScale());
    plan->SetStampKind(sheet.GetStampKind());
    plan->SetSheetRect(sheet);
    return plan;
}

void FillPlanFromSheet(GraphicContainer& plan, const PlanRect& sheet, const GraphicContainer* shown) {
    if (sheet.GetAutoCentre() == 1)
        plan.SetLotsFromText(sheet.GetLotList());
    else if (shown)
        plan.ClipDrawingIntoSheet(shown->GetCells());
}

GraphicContainer* MakePlanFromSheet(PlanRect& sheet, const GraphicContainer* shown) {
    GraphicContainer* plan = MakeEmptyPlanOfSheet(sheet);
    if (plan) FillPlanFromSheet(*plan, sheet, shown);
    return plan;
}
