/*
 * Routes printing and plan conversion for one drawing window. Printing goes straight to the view,
 * while each conversion gets a PlanConversions object of its own that lives for that run alone.
 */
#include "cad/CadRoutesPrint.h"

#include "cad/CadMenus.h"
#include "cad/CadView.h"
#include "cad/ui/PrintDlgs.h"
#include "output/PlanConversions.h"
#include "shell/CommandRouting.h"

namespace {

// The conversions on the view, a loaded submission-file set drawn again
// after each print.
template <void (PlanConversions::*Command)()>
void RunPlanConversion(CCadView& view) {
    PlanConversions conversions(view);
    // Must be set before the command runs, as it is how the conversion gets the view to redraw the
    // set.
    conversions.m_drawVarloFileSet = [&view] { view.DrawVarloFileSet(); };
    (conversions.*Command)();
}

}  // namespace

void MapPrintCommands(CommandMap& map, CCadView& view, CadViewWidget*) {
    InstallQtPrintDialogs();
    map.On(kCadPrint, [&view] { view.OnFilePrintPlan(); });
    map.On(kCadWindowPrint, [&view] { view.OnWindowPrint(); });
    map.On(kCadPrintViewer, [&view] { view.OnPrint(); });
    map.On(kCadCpToTiff, [&view] { RunPlanConversion<&PlanConversions::OnCpToTiff>(view); });
    map.On(kCadCpToHpgl, [&view] { RunPlanConversion<&PlanConversions::OnCpToHpgl>(view); });
    map.On(kCadPolygonChangeRotation,
           [&view] { RunPlanConversion<&PlanConversions::OnPolygonChangeRotation>(view); });
}
